#!/usr/bin/python3
"""Writes a small GeoTIFF with GDAL in a given EPSG system, for the export tests.

Usage: make_placed_geotiff.py EPSG OUT

61 x 47 Int16 cells (a tilted surface, negatives, a block of nodata -32767)
placed at a spot inside the system's area: 30 m cells for projected
systems, 3" for geographic ones.
"""
import sys

import numpy as np
from osgeo import gdal, osr

gdal.UseExceptions()
epsg, out = int(sys.argv[1]), sys.argv[2]
# North-west corner of the grid in each system's own coordinates.
corners = {
    32632: (500010.0, 5200020.0), 32733: (300000.0, 8000010.0), 32217: (600000.0, 4000020.0),
    26717: (600000.0, 4000020.0), 26910: (500010.0, 5000040.0),
    4326: (7.25, 46.75), 4269: (-100.5, 40.25), 4267: (-90.0, 35.5),
}
west, north = corners[epsg]
srs = osr.SpatialReference()
srs.ImportFromEPSG(epsg)
step = 3.0 / 3600 if srs.IsGeographic() else 30.0
cols, rows = 61, 47
y, x = np.mgrid[0:rows, 0:cols]
z = (250 + 13 * x - 7 * y + (x * y) % 17 - 120).astype(np.int16)
z[20:24, 30:35] = -32767
mem = gdal.GetDriverByName("MEM").Create("", cols, rows, 1, gdal.GDT_Int16)
mem.SetGeoTransform((west, step, 0, north, 0, -step))
mem.SetProjection(srs.ExportToWkt())
band = mem.GetRasterBand(1)
band.WriteArray(z)
band.SetNoDataValue(-32767)
gdal.Translate(out, mem, format="GTiff")
