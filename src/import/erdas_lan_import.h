// ERDAS 7.4 LAN/GIS images holding elevations: a 128-byte little-endian
// header ("HEAD74"), then the rows from the north, each holding every
// channel's row in turn (8-bit or 16-bit); the first channel is imported.
#pragma once

#include <string>

namespace tv {

constexpr std::size_t kLANHeaderSize = 128;

struct tLANHeader {
  int packType = 0;  // 0 8-bit, 1 4-bit, 2 16-bit
  int channels = 0;
  long long cols = 0, rows = 0;
  int mapType = 0;
  double mapX = 0, mapY = 0, cellX = 0, cellY = 0;  // centre of the north-west cell
  bool Geographic() const { return mapType == 0 || mapType == 100; }
  int BytesPerValue() const { return packType == 2 ? 2 : 1; }
};

// Decodes and checks the header; `why` says what is wrong otherwise.
bool DecodeLANHeader(const unsigned char* p, long long fileSize, tLANHeader& h, std::string& why);

// The "ERDAS LAN DEM" import: asks for the file and the output unless given,
// the projection parameters and, for files larger than 8401, the window.
// Returns the number of DEMs written.
int ImportERDASLAN(const std::string& inputPath = "", const std::string& outputPath = "");

}  // namespace tv
