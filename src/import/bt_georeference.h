// Where a BT file's grid lies on the earth: geographic or UTM (zone and
// hemisphere) and on which datum, from the header's fields and, when the
// header says so, the ".prj" file beside it. GDAL, the common writer of
// these files, leaves marks of its own that are read for what they mean:
// every file marked as metres, the UTM zone's sign reversed, and the datum
// code shifted by 2000.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

// The header fields that place a BT grid.
struct tBTPlacementFields {
  int version = 10;            // 10 to 13
  int horizUnits = 0;          // 0 degrees, 1 metres, 2 international feet, 3 US survey feet
  int zone = 0;                // UTM zone; negative in the southern hemisphere
  int datum = 0;               // datum code (versions 1.1 and later)
  bool externalProjection = false;
  double left = 0, right = 0, bottom = 0, top = 0;
};

struct tBTPlacement {
  bool geographic = false;
  double metresPerUnit = 1;    // projected grids: metres per header unit
  int utmZone = 0;             // 1 to 60 for projected grids, 0 for geographic
  char hemisphere = 'N';
  std::uint8_t datumIndex = 0; // DatumIndexCode
  std::string note;            // set when the datum is not one this program converts
};

// EPSG geodetic datum codes that version 1.2 and later files hold.
enum tBTDatumCode : int {
  kBTDatumNAD27 = 6267, kBTDatumNAD83 = 6269, kBTDatumWGS72 = 6322, kBTDatumWGS84 = 6326
};
// The older USGS datum numbers of version 1.1 files.
enum tBTOldDatumCode : int {
  kBTOldDatumNAD27 = 13, kBTOldDatumNAD83 = 14, kBTOldDatumWGS72 = 22, kBTOldDatumWGS84 = 23
};
// GDAL writes the EPSG datum code plus this (8267 for NAD27); no datum code
// of either table lies in that range, so such a value also marks the file
// as GDAL's.
constexpr int kGdalBTDatumOffset = 2000;

// The DatumIndex of a BT datum field (either table, or GDAL's shifted
// codes); false when it names no datum this program converts.
bool DatumIndexOfBTCode(int code, std::uint8_t& datumIndex);

// The DatumIndex a projection file's DATUM names (by its EPSG code or its
// name); false when it names none this program converts.
bool DatumIndexOfProjectionText(const std::string& wkt, std::uint8_t& datumIndex);

// Places the grid of the BT file at `path`; false with `why` set when the
// file names no place this program can hold (a projected grid without a
// UTM zone).
bool PlaceBTGrid(const tBTPlacementFields& fields, const std::string& path, tBTPlacement& out,
                 std::string& why);

}  // namespace tv
