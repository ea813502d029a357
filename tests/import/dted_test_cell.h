// Small DTED cells built in memory for the reader tests, and the GDAL
// oracle helpers shared by the DTED tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/test_env.h"

namespace tvtest {

struct DTEDTestCell {
  std::string lonOrigin = "0770000W";  // UHL DDDMMSSH
  std::string latOrigin = "0380000N";
  int lonTenths = 30, latTenths = 30;
  int cols = 3, rows = 3;
  std::string horizontalDatum = "WGS84";
  // Raw stored word of column c (west to east), row r (south to north).
  std::function<std::uint16_t(int c, int r)> word = [](int c, int r) {
    return std::uint16_t(100 * c + r);
  };
  // Records actually written (fewer than cols makes a short file).
  int recordsWritten = -1;
};

inline std::string Digits(int v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d", width, v);
  return buf;
}

inline std::string BuildDTEDCell(const DTEDTestCell& c) {
  std::string uhl(80, ' '), dsi(648, ' '), acc(2700, ' ');
  uhl.replace(0, 4, "UHL1");
  uhl.replace(4, 8, c.lonOrigin);
  uhl.replace(12, 8, c.latOrigin);
  uhl.replace(20, 4, Digits(c.lonTenths, 4));
  uhl.replace(24, 4, Digits(c.latTenths, 4));
  uhl.replace(28, 4, "0024");
  uhl.replace(32, 3, "U  ");
  uhl.replace(47, 4, Digits(c.cols, 4));
  uhl.replace(51, 4, Digits(c.rows, 4));
  uhl.replace(55, 1, "0");
  dsi.replace(0, 4, "DSIU");
  dsi.replace(59, 5, "DTED1");
  dsi.replace(144, 5, c.horizontalDatum);
  acc.replace(0, 3, "ACC");
  std::string out = uhl + dsi + acc;
  const int records = c.recordsWritten < 0 ? c.cols : c.recordsWritten;
  std::string rec(std::size_t(2 * c.rows + 12), '\0');
  for (int col = 0; col < records; ++col) {
    rec[0] = char(0xAA);
    rec[4] = char(col >> 8);
    rec[5] = char(col);
    for (int r = 0; r < c.rows; ++r) {
      const std::uint16_t w = c.word(col, r);
      rec[std::size_t(8 + 2 * r)] = char(w >> 8);
      rec[std::size_t(9 + 2 * r)] = char(w & 0xFF);
    }
    out += rec;
  }
  return out;
}

// A python with GDAL's bindings and numpy, or empty.
inline std::string GdalPython() {
  static std::string found = [] {
    for (const char* py : {"/usr/bin/python3", "python3"}) {
      const std::string cmd =
          std::string(py) + " -c 'from osgeo import gdal; import numpy' >/dev/null 2>&1";
      if (RunCommand(cmd) == 0) return std::string(py);
    }
    return std::string();
  }();
  return found;
}

inline bool HaveGdal() { return !GdalPython().empty() && HaveCommand("gdal_translate"); }

// Reads a raster with GDAL (checksums verified): the geotransform and the
// cells, row 0 at the north, as written by the script below.
struct GdalRaster {
  int width = 0, height = 0;
  double gt[6] = {};
  std::vector<std::int16_t> cells;  // row-major, north first
  std::int16_t At(int col, int rowFromNorth) const {
    return cells[std::size_t(rowFromNorth) * std::size_t(width) + std::size_t(col)];
  }
};

inline bool ReadWithGdal(const std::string& file, const TempDir& dir, GdalRaster& out,
                         std::string* error = nullptr) {
  const std::string script = dir.File("gdal_dump.py");
  WriteFile(script,
            "import sys\n"
            "from osgeo import gdal\n"
            "gdal.UseExceptions()\n"
            "gdal.SetConfigOption('DTED_VERIFY_CHECKSUM', 'YES')\n"
            "ds = gdal.Open(sys.argv[1])\n"
            "a = ds.GetRasterBand(1).ReadAsArray().astype('<i2')\n"
            "a.tofile(sys.argv[2])\n"
            "print(ds.RasterXSize, ds.RasterYSize, ' '.join(repr(v) for v in ds.GetGeoTransform()))\n");
  const std::string bin = dir.File("gdal_dump.bin");
  std::string text;
  const int rc = RunCommand(GdalPython() + " " + script + " '" + file + "' " + bin + " 2>&1", &text);
  if (rc != 0) {
    if (error) *error = text;
    return false;
  }
  if (std::sscanf(text.c_str(), "%d %d %lf %lf %lf %lf %lf %lf", &out.width, &out.height,
                  &out.gt[0], &out.gt[1], &out.gt[2], &out.gt[3], &out.gt[4], &out.gt[5]) != 8) {
    if (error) *error = text;
    return false;
  }
  const std::string data = ReadFile(bin);
  out.cells.resize(data.size() / 2);
  for (std::size_t i = 0; i < out.cells.size(); ++i)
    out.cells[i] = std::int16_t(std::uint8_t(data[2 * i]) | (std::uint8_t(data[2 * i + 1]) << 8));
  return int(out.cells.size()) == out.width * out.height;
}

}  // namespace tvtest
