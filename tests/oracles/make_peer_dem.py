"""DEMs written by GDAL from numpy arrays for the export tests.

usage: make_peer_dem.py KIND PATH
KIND:
  dted        level-0 DTED cell n38 w078 (121 x 121 posts, 30"), one void
  gtiff-south GeoTIFF, WGS84 geographic, 30" posts, 41 x 31, south of the equator
  arcgrid     ARC ASCII grid in degrees (one-minute cells), 37 x 29
  usgs-m      USGS DEM, UTM zone 17 on WGS84, 30 m, heights in metres
  usgs-dm     the same with a vertical resolution of 0.1 m
  usgs-ft     the same in feet (the record A unit code set to feet)
  usgs-tenthft  feet with a vertical resolution of 0.1 ft
  plane-utm-nad27, plane-utm-wgs84
              USGS DEM, UTM zone 17 on NAD27 or WGS84, 30 m, a 7.5' quad's
              worth of posts on an inclined plane
  plane-geo-nad27
              GeoTIFF, NAD27 geographic, 3" posts on an inclined plane
"""
import sys

import numpy as np
from osgeo import gdal, osr

kind, path = sys.argv[1], sys.argv[2]


def write(cols, rows, gt, epsg, values, driver, options=(), data_type=gdal.GDT_Int16):
    ds = gdal.GetDriverByName('MEM').Create('', cols, rows, 1, data_type)
    ds.SetGeoTransform(gt)
    srs = osr.SpatialReference()
    srs.ImportFromEPSG(epsg)
    ds.SetProjection(srs.ExportToWkt())
    band = ds.GetRasterBand(1)
    band.SetNoDataValue(-32767)
    band.WriteArray(values)
    gdal.GetDriverByName(driver).CreateCopy(path, ds, options=list(options))


def relief(cols, rows):
    y, x = np.mgrid[0:rows, 0:cols]
    return (x * 37 + y * 11) % 3000 - 400 + 7 * ((x * y) % 5)


def set_feet(path):
    # Record A bytes 535-540 (1-based) hold the elevation unit: 1 feet, 2 metres.
    with open(path, 'r+b') as f:
        f.seek(534)
        f.write(b'     1')


if kind == 'dted':
    n = 121
    px = 1.0 / (n - 1)
    v = relief(n, n).astype(np.int16)
    v[60, 40] = -32767
    write(n, n, [-78 - px / 2, px, 0, 39 + px / 2, 0, -px], 4326, v, 'DTED')
elif kind == 'gtiff-south':
    px = 30 / 3600.0
    write(41, 31, [150.5 - px / 2, px, 0, -33.5 + px / 2, 0, -px], 4326,
          relief(41, 31).astype(np.int16), 'GTiff')
elif kind == 'arcgrid':
    px = 1 / 60.0
    write(37, 29, [-105.5, px, 0, 40.5, 0, -px], 4326, relief(37, 29).astype(np.int16), 'AAIGrid')
elif kind in ('usgs-m', 'usgs-dm', 'usgs-ft', 'usgs-tenthft'):
    tenths = kind in ('usgs-dm', 'usgs-tenthft')
    # Tenths keep the values within what 16 bits of tenths hold.
    v = relief(9, 11) * (0.1 if tenths else 1) + (0.3 if tenths else 0)
    write(9, 11, [599985, 30, 0, 4000005 + 11 * 30, 0, -30], 32617, v.astype(np.float32), 'USGSDEM',
          ['ZRESOLUTION=0.1'] if tenths else [], gdal.GDT_Float32)
    if kind in ('usgs-ft', 'usgs-tenthft'):
        set_feet(path)
elif kind in ('plane-utm-nad27', 'plane-utm-wgs84'):
    # A 7.5' quad's worth of 30 m posts (10.4 x 14 km, about 43.0-43.13N
    # 79.88-79.75W), heights rising 1 m per metre east and 0.5 m per metre
    # north, so that a post sampled off its place shows in its height.
    cols, rows = 348, 467
    y, x = np.mgrid[0:rows, 0:cols]
    v = 1000 + x * 30.0 + 0.5 * (rows - 1 - y) * 30.0
    write(cols, rows, [591000 - 15, 30, 0, 4761000 + (rows - 1) * 30 + 15, 0, -30],
          26717 if kind == 'plane-utm-nad27' else 32617, v.astype(np.float32), 'USGSDEM', [],
          gdal.GDT_Float32)
elif kind == 'plane-geo-nad27':
    # 3" posts on NAD27 over 5' x 5', heights rising about 1 m per metre
    # east and 0.5 m per metre north.
    px = 3 / 3600.0
    cols = rows = 101
    y, x = np.mgrid[0:rows, 0:cols]
    v = 1000 + x * 68.0 + (rows - 1 - y) * 46.0
    write(cols, rows, [-79.875 - px / 2, px, 0, 43.0 + (rows - 1) * px + px / 2, 0, -px], 4267,
          v.astype(np.int16), 'GTiff')
else:
    sys.exit('unknown kind ' + kind)
