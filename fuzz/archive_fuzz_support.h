// What the archive fuzz targets share: the input as an archive file and a
// fresh target folder in the run's private folder, removed after each run,
// and a low output cap so that bombs end quickly.
#pragma once

#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "import/unpack_target.h"

namespace tvfuzz {

template <typename Unpack>
void UnpackInput(const char* name, const std::uint8_t* data, std::size_t size, Unpack unpack) {
  static SilentSession session;
  InstallOnce(session);
  const std::string archive = WriteInput(name, data, size);
  if (archive.empty()) return;
  tv::tUnpackOptions options;
  options.targetFolder = tv::TempFolder() + "fuzz-target/";
  options.maxTotalBytes = 1 << 20;
  options.confirmOverwrite = [](const std::string&) { return true; };
  unpack(archive, options);
  std::error_code ec;
  std::filesystem::remove_all(options.targetFolder, ec);
}

}  // namespace tvfuzz
