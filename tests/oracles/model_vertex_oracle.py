"""Every vertex of an OBJ or DXF model against the source post it stands on:
its x, y within 0.5 m of cs2cs's conversion of the post into TARGET, and its
z equal to the post's height (as GDAL reads it) times METRES_PER_UNIT
within Z_TOLERANCE.

usage: model_vertex_oracle.py MODEL.obj|MODEL.dxf SOURCE SOURCE_PROJ TARGET METRES_PER_UNIT Z_TOLERANCE
SOURCE_PROJ and TARGET are PROJ strings; TARGET "zone-of-centre" is UTM on
WGS84 of the zone holding the source's centre, south when its south edge
is. Prints "VERTICES FAR WRONG_Z MAX_DISTANCE MAX_DZ TARGET".
"""
import math
import subprocess
import sys

from osgeo import gdal

model, source, src_proj, target, metres_per_unit, z_tol = sys.argv[1:7]
metres_per_unit, z_tol = float(metres_per_unit), float(z_tol)


def cs2cs(src, dst, points):
    text = ''.join('%.10f %.10f\n' % p for p in points)
    out = subprocess.run(['cs2cs', '-f', '%.10f'] + src.split() + ['+to'] + dst.split(),
                         input=text, capture_output=True, text=True, check=True).stdout
    return [tuple(map(float, line.split()[:2])) for line in out.splitlines()]


ds = gdal.Open(source)
band = ds.GetRasterBand(1)
heights = band.ReadAsArray()
nodata = band.GetNoDataValue()
gt = ds.GetGeoTransform()
rows, cols = heights.shape

if target == 'zone-of-centre':
    lon, lat = cs2cs(src_proj, '+proj=longlat +datum=WGS84',
                     [(gt[0] + gt[1] * cols / 2, gt[3] + gt[5] * rows / 2)])[0]
    zone = int(math.floor((lon + 180) / 6)) + 1
    south = gt[3] + gt[5] * rows < 0
    target = '+proj=utm +zone=%d%s +datum=WGS84' % (zone, ' +south' if south else '')

vertices = set()
if model.lower().endswith('.obj'):
    for line in open(model):
        if line.startswith('v '):
            vertices.add(tuple(map(float, line.split()[1:4])))
else:
    import ezdxf
    for face in ezdxf.readfile(model).modelspace().query('3DFACE'):
        for v in (face.dxf.vtx0, face.dxf.vtx1, face.dxf.vtx2, face.dxf.vtx3):
            vertices.add((v[0], v[1], v[2]))
vertices = sorted(vertices)

# The post nearest to each vertex, found through the inverse conversion,
# then converted forward for the distance. GDAL puts posts at pixel centres.
at = cs2cs(target, src_proj, [(v[0], v[1]) for v in vertices])
posts = []
for x, y in at:
    c = round((x - gt[0]) / gt[1] - 0.5)
    r = round((y - gt[3]) / gt[5] - 0.5)
    posts.append((min(max(c, 0), cols - 1), min(max(r, 0), rows - 1)))
utm = cs2cs(src_proj, target, [(gt[0] + gt[1] * (c + 0.5), gt[3] + gt[5] * (r + 0.5)) for c, r in posts])
far = wrong = 0
worst_xy = worst_z = 0.0
for v, (c, r), (e, n) in zip(vertices, posts, utm):
    d = math.hypot(v[0] - e, v[1] - n)
    worst_xy = max(worst_xy, d)
    far += d > 0.5
    h = heights[r, c]
    if nodata is not None and h == nodata:
        wrong += 1
        continue
    dz = abs(v[2] - h * metres_per_unit)
    worst_z = max(worst_z, dz)
    wrong += dz > z_tol
print(len(vertices), far, wrong, '%.3f %.3f' % (worst_xy, worst_z), target)
