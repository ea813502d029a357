#!/usr/bin/python3
"""Writes an SRTM height tile with GDAL's SRTMHGT driver, and GDAL's reading of it.

Usage: make_srtm_tile.py OUT.hgt POSTS

The tile's corner comes from OUT's name (N46E007.hgt), POSTS is 1201 or
3601. The heights are a rough surface with a block of voids and values at
both ends of the 16-bit range. Beside OUT go OUT.i16 (GDAL's reading: int16,
native order, the northern row first) and OUT.txt (its geotransform).
"""
import os
import sys

import numpy as np
from osgeo import gdal, osr

gdal.UseExceptions()
out, posts = sys.argv[1], int(sys.argv[2])
name = os.path.basename(out)
lat = int(name[1:3]) * (-1 if name[0] in "sS" else 1)
lon = int(name[4:7]) * (-1 if name[3] in "wW" else 1)
step = 1.0 / (posts - 1)
rng = np.random.default_rng(abs(posts + lat * 1000 + lon))
y, x = np.mgrid[0:posts, 0:posts]
z = (1200 + 900 * np.sin(x / 97.0) * np.cos(y / 61.0) + rng.integers(-40, 40, (posts, posts))).astype(np.int16)
z[10:14, 20:31] = -32768  # voids
z[0, 0] = -32767
z[1, 1] = 32765
mem = gdal.GetDriverByName("MEM").Create("", posts, posts, 1, gdal.GDT_Int16)
mem.SetGeoTransform((lon - step / 2, step, 0, lat + 1 + step / 2, 0, -step))
srs = osr.SpatialReference()
srs.ImportFromEPSG(4326)
mem.SetProjection(srs.ExportToWkt())
band = mem.GetRasterBand(1)
band.WriteArray(z)
band.SetNoDataValue(-32768)
gdal.Translate(out, mem, format="SRTMHGT")

ds = gdal.Open(out)
assert ds.GetDriver().ShortName == "SRTMHGT", ds.GetDriver().ShortName
ds.GetRasterBand(1).ReadAsArray().astype(np.int16).tofile(out + ".i16")
with open(out + ".txt", "w") as f:
    f.write(" ".join(repr(v) for v in ds.GetGeoTransform()) + "\n")
