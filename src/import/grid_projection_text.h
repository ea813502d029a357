// The projection a GIS grid states beside its data: a ".prj" file (the WKT
// form GIS packages write, or the older keyword form "Projection UTM /
// Zone 10 / Datum NAD83 / Units METERS") or the PRJ section of an export
// file, which holds the keyword form. Only what a DEM header can carry is
// taken out: geographic or UTM, the zone and hemisphere, and the datum.
#pragma once

#include <string>

namespace tv {

struct tGridProjection {
  enum class Kind { Unknown, Geographic, UTM, Other };
  Kind kind = Kind::Unknown;
  int zone = 0;                 // 1..60 when kind is UTM
  bool south = false;
  int datumIndex = -1;          // kDatum... code, -1 when not named or not held
  std::string datumText;        // the datum as the text names it (for messages)
  std::string projectionText;   // the projection as the text names it
  std::string problem;          // why a stated projection cannot be used as is
};

// Reads WKT (a text starting with PROJCS[ or GEOGCS[, any case) or keyword
// lines. Returns Unknown when the text states nothing usable; Other (with
// `problem`) for projections or units a DEM header cannot hold.
tGridProjection ParseGridProjection(const std::string& text);

// One line: "UTM zone 10, north, NAD83" and the like.
std::string DescribeGridProjection(const tGridProjection& p);

}  // namespace tv
