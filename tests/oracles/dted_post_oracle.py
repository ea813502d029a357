"""A DTED file against its source, both read by GDAL: every post the DTED
header places inside the source (one source cell from its edges) must hold
the source's bilinear interpolation at that post, every post outside it by
more than a cell the DTED null. The post's position in the source comes
from cs2cs (WGS84 latitude/longitude into SOURCE_PROJ).

usage: dted_post_oracle.py OUT.dt1 SOURCE SOURCE_PROJ TOLERANCE_M
Prints "CHECKED WRONG NULLS_INSIDE FILLED_OUTSIDE MAX_DZ ORIGIN_ON_WHOLE_SECONDS".
"""
import math
import subprocess
import sys

import numpy as np
from osgeo import gdal

out, source, src_proj, tolerance = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])

dted = gdal.Open(out)
posts = dted.GetRasterBand(1).ReadAsArray().astype(float)
null = dted.GetRasterBand(1).GetNoDataValue()
dgt = dted.GetGeoTransform()
prow, pcol = posts.shape
# GDAL puts DTED posts at pixel centres: the origin is half a pixel in.
origin_lon, origin_lat = dgt[0] + dgt[1] / 2, dgt[3] + dgt[5] * (prow - 0.5)
whole = all(abs(v * 3600 - round(v * 3600)) < 1e-6 for v in (origin_lon, origin_lat))

src = gdal.Open(source)
heights = src.GetRasterBand(1).ReadAsArray().astype(float)
sgt = src.GetGeoTransform()
srow, scol = heights.shape

rr, cc = np.mgrid[0:prow, 0:pcol]
lon = dgt[0] + dgt[1] * (cc + 0.5)
lat = dgt[3] + dgt[5] * (rr + 0.5)
text = ''.join('%.12f %.12f\n' % p for p in zip(lon.ravel(), lat.ravel()))
res = subprocess.run(['cs2cs', '-f', '%.10f', '+proj=longlat', '+datum=WGS84', '+to'] + src_proj.split(),
                     input=text, capture_output=True, text=True, check=True).stdout
xy = np.array([list(map(float, l.split()[:2])) for l in res.splitlines()])
fx = (xy[:, 0] - sgt[0]) / sgt[1] - 0.5
fy = (xy[:, 1] - sgt[3]) / sgt[5] - 0.5
inside = (fx >= 1) & (fy >= 1) & (fx <= scol - 2) & (fy <= srow - 2)
outside = (fx < -1) | (fy < -1) | (fx > scol) | (fy > srow)
c0 = np.clip(np.floor(fx).astype(int), 0, scol - 2)
r0 = np.clip(np.floor(fy).astype(int), 0, srow - 2)
ex, ey = fx - c0, fy - r0
expected = (heights[r0, c0] * (1 - ex) * (1 - ey) + heights[r0, c0 + 1] * ex * (1 - ey) +
            heights[r0 + 1, c0] * (1 - ex) * ey + heights[r0 + 1, c0 + 1] * ex * ey)
got = posts.ravel()
is_null = got == null
dz = np.abs(got - expected)
checked = inside & ~is_null
wrong = int((checked & (dz > tolerance)).sum())
print(int(checked.sum()), wrong, int((inside & is_null).sum()), int((outside & ~is_null).sum()),
      '%.3f' % (dz[checked].max() if checked.any() else 0), int(whole))
