#!/usr/bin/python3
"""Makes samples/synthetic_ridge.dem: a small synthetic terrain written as a
USGS ASCII DEM (UTM zone 11, WGS84, 30 m spacing, 161 x 161 points).

The terrain is a few smooth hills on a tilted plain with a ridge and a small
closed basin whose floor is left void, so a viewer shows missing cells too.
Grid points lie on multiples of the spacing, as the USGS standard has them.

Needs numpy and GDAL's Python bindings (python3-numpy, python3-gdal).
Run from anywhere: /usr/bin/python3 samples/make_sample.py
"""
import os

import numpy as np
from osgeo import gdal, osr

SIZE = 161
SPACING = 30.0
WEST, SOUTH = 420000.0, 3900000.0  # the south-west grid point
NODATA = -32767


def terrain():
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(float) / (SIZE - 1)
    z = 900 + 350 * x + 150 * y                      # tilted plain
    for cx, cy, h, r in ((0.3, 0.7, 700, 0.18), (0.7, 0.35, 900, 0.12),
                         (0.55, 0.8, 400, 0.1)):
        z += h * np.exp(-((x - cx) ** 2 + (y - cy) ** 2) / (2 * r * r))
    z += 120 * np.sin(6 * x + 3 * y) * np.exp(-((y - 0.5) ** 2) / 0.05)
    basin = np.exp(-((x - 0.2) ** 2 + (y - 0.2) ** 2) / 0.004)
    z -= 250 * basin
    z = np.round(z).astype(np.int16)
    z[basin > 0.8] = NODATA                          # the basin floor is void
    return z[::-1]                                   # north row first for GDAL


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "synthetic_ridge.dem")
    mem = gdal.GetDriverByName("MEM").Create("", SIZE, SIZE, 1, gdal.GDT_Int16)
    # Cell centres on the grid points: the raster's edge is half a step out.
    mem.SetGeoTransform((WEST - SPACING / 2, SPACING, 0,
                         SOUTH + (SIZE - 1) * SPACING + SPACING / 2, 0, -SPACING))
    srs = osr.SpatialReference()
    srs.ImportFromEPSG(32611)
    mem.SetProjection(srs.ExportToWkt())
    band = mem.GetRasterBand(1)
    band.SetNoDataValue(NODATA)
    band.WriteArray(terrain())
    gdal.GetDriverByName("USGSDEM").CreateCopy(out, mem, options=["PRODUCER=Tolvane sample"])
    aux = out + ".aux.xml"
    if os.path.exists(aux):
        os.remove(aux)
    print("wrote", out, os.path.getsize(out), "bytes")


if __name__ == "__main__":
    main()
