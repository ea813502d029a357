// Writes one synthetic terrain grid twice: as a native DEM for Tolvane and as
// an ENVI raw file (16-bit, with its .hdr) for GDAL's tools, so both render
// the same values. Usage: bench_make_grid SIZE OUT_PREFIX
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "geodesy/datum_tables.h"
#include "shell/settings.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bench_make_grid SIZE OUT_PREFIX\n");
    return 1;
  }
  // The size and the prefix come from the command line. SIZE is the number of posts along each
  // side of a square grid.
  const int n = std::atoi(argv[1]);
  const std::string prefix = argv[2];
  tv::ResetSettings(false);
  tv::Settings().PrimaryDatumCode = "WGS84";
  tv::LoadDatumTables("", "");
  int slot = 0;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  dem.DEMHeader.ColCount = std::int16_t(n);
  dem.DEMHeader.RowCount = std::int16_t(n);
  dem.DEMHeader.SpacingX = dem.DEMHeader.SpacingY = 30;
  dem.DEMHeader.SWCornerX = 400000;
  dem.DEMHeader.SWCornerY = 4000000;
  dem.DEMHeader.UTMZone = 11;
  dem.DEMHeader.DatumIndex = tv::kDatumWGS84;
  dem.DEMName = "BENCH";
  // AllocateGrid takes no size of its own, so both counts must be in the header by now, and SetZ
  // needs the grid it makes.
  if (!dem.AllocateGrid()) return 1;
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) {
      // The waves follow the post index, not SIZE. A larger grid therefore covers more of the same
      // terrain instead of sampling it more finely.
      double x = c / 300.0, y = r / 300.0;
      // The four amplitudes add up to 755, so z stays between 445 and 1955 and fits 16 bits after
      // rounding.
      double z = 1200 + 500 * std::sin(x) * std::cos(0.7 * y) + 180 * std::sin(3.1 * x + 1.3 * y) +
                 60 * std::cos(7.3 * y - 2.1 * x) + 15 * std::sin(23.0 * x) * std::sin(19.0 * y);
      dem.SetZ(c, r, std::int16_t(std::lrint(z)));
    }
  dem.ComputeElevExtremes();
  dem.SetUpGeometry();
  std::string native = prefix + ".DEM";
  if (!tv::WriteDEMFile(dem, native, true)) return 1;
  // ENVI: north row first, little-endian int16.
  std::ofstream raw(prefix + ".bil", std::ios::binary);
  std::vector<std::int16_t> row(n);
  // Row 0 is the southern edge, at the corner's northing, so counting down puts the north row
  // first in the file.
  for (int r = n - 1; r >= 0; --r) {
    for (int c = 0; c < n; ++c) row[c] = dem.Z(c, r);
    raw.write(reinterpret_cast<const char*>(row.data()), std::streamsize(n * 2));
  }
  std::ofstream hdr(prefix + ".hdr");
  // The tie point is the northernmost row: with n = 1001 its northing is 4000000 + 30 * 1000 =
  // 4030000.
  hdr << "ENVI\nsamples = " << n << "\nlines = " << n << "\nbands = 1\nheader offset = 0\n"
      << "file type = ENVI Standard\ndata type = 2\ninterleave = bsq\nbyte order = 0\n"
      << "map info = {UTM, 1, 1, 400000, " << 4000000 + 30 * (n - 1) << ", 30, 30, 11, North, WGS-84}\n";
  std::printf("%s %s.bil\n", native.c_str(), prefix.c_str());
  tv::CloseDEM(slot);
  return 0;
}
