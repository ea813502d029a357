// Table set-ups shared by the geodesy tests.
#pragma once

#include <string>

#include "geodesy/datum.h"
#include "geodesy/datum_tables.h"

namespace tvtest {

inline std::string ShippedTable(const std::string& name) {
  return std::string(TOLVANE_SOURCE_DIR) + "/data/" + name;
}

// The tables as shipped with the program.
inline void UseShippedTables() {
  tv::LoadDatumTables(ShippedTable("GT_datum.dat"), ShippedTable("GT_ellip.dat"));
}

// Only the built-in datums and ellipsoids, as without any table file.
inline void UseBuiltInTables() { tv::LoadDatumTables("", ""); }

inline tv::tDatumRecord Datum(const std::string& code, int zone) {
  tv::tDatumRecord r;
  tv::DefineDatum(code, zone, r);
  return r;
}

}  // namespace tvtest
