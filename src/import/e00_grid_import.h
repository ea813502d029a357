// ARC/Info export (".e00") grids: a "GRD" section whose next three lines give
// the size, the spacing and the outer south-west corner, then the rows from
// the north in fixed-width reals, each row starting a new line.
#pragma once

#include <string>

namespace tv {

// The "ASCII .E00 grid" import: repeats until the open dialog is cancelled
// (a given input is imported once). The PRJ section after the grid gives the
// UTM zone, hemisphere and datum; without it "UTM zone" is asked for a
// projected grid. Heights are stored in the finest unit their range fits
// (the header editor may change it). Returns the number of DEMs written.
int ImportE00Grids(const std::string& inputPath = "", const std::string& outputPath = "");

}  // namespace tv
