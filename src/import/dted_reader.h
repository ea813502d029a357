// DTED cells: a user header label (UHL), a data set identification record
// (DSI), an accuracy record (ACC), then one record per meridian, west to east,
// each holding big-endian signed-magnitude elevations from south to north.
// The reader has no extension of its own: it sits in the loader's chain
// before the USGS ASCII reader and recognises a cell by its "UHL1" sentinel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

constexpr std::size_t kDTEDUHLSize = 80;
constexpr std::size_t kDTEDDSISize = 648;
constexpr std::size_t kDTEDACCSize = 2700;
constexpr std::size_t kDTEDDSIOffset = kDTEDUHLSize;
constexpr std::size_t kDTEDACCOffset = kDTEDUHLSize + kDTEDDSISize;
constexpr std::size_t kDTEDDataOffset = kDTEDUHLSize + kDTEDDSISize + kDTEDACCSize;  // 3428
// The record and profile buffers hold at most this many latitude points.
constexpr int kDTEDMaxLatPoints = 7201;
// Cells with this many columns and rows or more are never read whole
// without asking.
constexpr int kDTEDLargeCellPoints = 1501;
// The DTED null elevation as stored (signed magnitude -32767).
constexpr std::uint16_t kDTEDNullWord = 0xFFFF;

// Record length for `latPoints` elevations: 8-byte record header, the
// elevations, the 4-byte checksum.
inline std::size_t DTEDRecordLength(int latPoints) { return std::size_t(2 * latPoints + 12); }

// One stored elevation word: bit 15 the sign, bits 0-14 the metres. A
// magnitude of 9999 or 32767 (the DTED null) gives the missing value 32767.
std::int16_t DecodeDTEDElevation(std::uint16_t word);

// What the UHL says about a cell, with the spacings already in the header's
// units: whole arc-seconds when both intervals are multiples of ten tenths,
// otherwise tenths of a second for both (so that one unit serves both axes).
struct tDTEDCellHeader {
  int lonIntervalTenths = 0, latIntervalTenths = 0;
  int lonLines = 0;   // ColCount of the whole cell
  int latPoints = 0;  // RowCount of the whole cell, points per record
  std::uint8_t xyUnits = 1;  // 1 arc seconds or 12 tenths of a second
  std::uint8_t spacingX = 0, spacingY = 0;
  std::int32_t originX = 0, originY = 0;  // south-west corner in xyUnits
  std::string cellName;        // e.g. "N38W077", from the two origins
  std::string horizontalDatum; // DSI field, e.g. "WGS84"
};

// Reads the UHL and DSI fields out of the first `n` bytes of a file. False,
// with the reason, when the bytes are not a cell this reader can hold (no
// sentinel, counts outside 2..7201 latitude points or below one longitude
// line, intervals of 0 or spacings that do not fit the header's one-byte
// fields).
bool ParseDTEDHeader(const std::uint8_t* p, std::size_t n, tDTEDCellHeader& cell,
                     std::string& why);

// The session-log listing of the header fields: an empty line, one line per
// field ("Long origin: 0800000W", ...), two empty lines. `p` holds at least
// the UHL and DSI.
std::vector<std::string> DTEDHeaderListing(const std::uint8_t* p);

// True when the file starts with "UHL1".
bool IsDTEDFile(const std::string& path);

// Reads a cell into `dem` (created empty in its slot by the loader), asking
// the large-cell questions for cells of 1501 x 1501 points or more and
// taking a subset in a second pass when asked to.
tReadResult ReadDTED(tDEMDataSet& dem, const std::string& path);

// Adds the reader to the loader's chain and, unless one is set, the DEM
// index opener that turns a DTED disc list into "DTED.DIN".
void RegisterDTEDReader();

// ---- DTED disc lists (dted_disc_index.cpp) ----------------------------------
// The list file "ONC.DIR" of a DTED disc names longitude folders ("W077")
// and, below each, cell files ("N38.DT1"). The conversion writes one index
// line per cell file.
struct tDTEDDiscIndex {
  std::vector<std::string> lines;  // the "DTED.DIN" lines
  int minLat = 0, minLong = 0, maxLat = 0, maxLong = 0;  // cells' bounds
};
// Builds the index of a list file's lines; cell paths are resolved below
// `dataFolder` (ends with '/').
tDTEDDiscIndex BuildDTEDDiscIndex(const std::vector<std::string>& listLines,
                                  const std::string& dataFolder);
// Where a disc list's cells are: the "DTED" folder beside the list's own
// folder ("/cd/ONC/ONC.DIR" lists cells under "/cd/DTED/").
std::string DTEDDataFolderOfList(const std::string& listFile);
// Converts the list file into TempFolder() + "DTED.DIN" and returns that
// path; empty (after a message) when the list cannot be read or written.
std::string ConvertDTEDDiscList(const std::string& listFile);
// The index file to open for a DEM index path: a ".DIR" disc list is
// converted first; ".DIX" and ".DIN" files are their own index.
std::string DEMIndexFileFor(const std::string& indexPath);

}  // namespace tv
