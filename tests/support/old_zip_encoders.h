// Encoders of the two oldest ZIP methods, written for the tests: what they
// produce is checked by the system's own unzip before the program reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvtest {

// Partial clears come when the table is full, as the old archivers wrote
// them.
std::string ShrinkBytes(const std::string& data);

struct ImplodeSettings {
  bool largeWindow = false;  // 8 KB window, else 4 KB
  bool literalTree = false;  // three trees, else two (raw literals)
  // Start with one match reaching before the first byte, when the data start
  // with enough zero bytes.
  bool matchBeforeStart = false;
};
std::string ImplodeBytes(const std::string& data, const ImplodeSettings& settings);

// One entry of a ZIP written by ZipOf: `packed` is the method's output.
struct ZipMember {
  std::string name;
  std::string data;    // the uncompressed bytes (for the CRC and size)
  std::string packed;  // as stored
  std::uint16_t method = 0;
  std::uint16_t flags = 0;
};
std::string ZipOf(const std::vector<ZipMember>& members);

}  // namespace tvtest
