// ERDAS 7.4 LAN/GIS images holding elevations: a 128-byte little-endian
// header ("HEAD74"), then the rows from the north, each holding every
// channel's row in turn (8-bit or 16-bit); the first channel is imported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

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

// Writes the header's fields to the log.
void LogLANHeader(const tLANHeader& h);

// Reads and checks a LAN file's header; Failed with the reason otherwise.
tReadResult ReadLANHeader(const std::string& path, tLANHeader& header);

// What the import's questions answer: the projection and the part of the
// file to take.
struct tLANOptions {
  char hemisphere = 'N';
  int utmZone = 0;
  std::string datum = "WGS84";
  // With `windowed`, the left column, top row and counts from the
  // north-west; without, the whole file, cut to what a DEM holds.
  bool windowed = false;
  std::int32_t left = 0, top = 0, cols = 0, rows = 0;
};

// The projection a header suggests: a geographic file's hemisphere and the
// zone of its corner, else the default zone; the whole file.
tLANOptions SuggestedLANOptions(const tLANHeader& header);

// Sets the part of the file to take: the window kept inside the file and
// inside what a DEM holds (at least two columns and rows), or the whole
// file cut to a DEM's size.
void FitLANWindow(const tLANHeader& header, tLANOptions& options);

// Fills `dem` (empty) with the first channel of the window of the file.
// Failed with the reason for a file that cannot be read, without one when
// memory ran out.
tReadResult ReadERDASLAN(tDEMDataSet& dem, const std::string& path, const tLANOptions& options);

}  // namespace tv
