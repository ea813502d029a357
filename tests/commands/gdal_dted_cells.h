// DTED level-0 cells written by GDAL at test time, for the many-file tests.
#pragma once

#include <string>

#include "support/test_env.h"

namespace tvtest {

// Writes `count` cells c000.dt0, c001.dt0... into the existing `folder`
// (heights differ per cell). False when GDAL's Python bindings are absent.
inline bool MakeDTEDCells(const std::string& folder, int count) {
  TempDir scratch;
  const std::string script = scratch.File("make_cells.py");
  WriteFile(script,
            "import sys\n"
            "from osgeo import gdal\n"
            "import numpy as np\n"
            "gdal.UseExceptions()\n"
            "mem = gdal.GetDriverByName('MEM')\n"
            "n, out = int(sys.argv[1]), sys.argv[2]\n"
            "for i in range(n):\n"
            "    lon, lat = -180 + i % 360, 10 + i // 360\n"
            "    ds = mem.Create('', 121, 121, 1, gdal.GDT_Int16)\n"
            "    ds.SetGeoTransform([lon - 0.5/120, 1/120, 0, lat + 1 + 0.5/120, 0, -1/120])\n"
            "    ds.SetProjection('EPSG:4326')\n"
            "    z = (np.arange(121*121).reshape(121, 121) * 7 + 13 * i) % 2900 - 40\n"
            "    ds.GetRasterBand(1).WriteArray(z.astype(np.int16))\n"
            "    gdal.Translate('%s/c%03d.dt0' % (out, i), ds, format='DTED')\n");
  return RunCommand("/usr/bin/python3 '" + script + "' " + std::to_string(count) + " '" + folder +
                    "' 2>/dev/null") == 0;
}

// The path of cell `i` in `folder` without its ".dt0".
inline std::string DTEDCellStem(const std::string& folder, int i) {
  char name[16];
  std::snprintf(name, sizeof name, "c%03d", i);
  return folder + "/" + name;
}

}  // namespace tvtest
