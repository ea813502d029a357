#!/usr/bin/python3
"""Judges a GeoTIFF written from a source DEM, with GDAL's own tools.

Usage: geotiff_output_oracle.py SOURCE OUTPUT [POINTS [TOLERANCE_M]]

Prints one line per fault and exits 1 when there is any:
- gdalinfo of OUTPUT says anything on standard error (a warning);
- gdalsrsinfo -e names another system for OUTPUT than for SOURCE (when
  SOURCE has one GDAL can name);
- at POINTS (default 100) random pixel centres of OUTPUT, gdallocationinfo
  of both files at the same WGS 84 position gives different heights in
  metres (each file's scale applied) by more than TOLERANCE_M (default
  0.001; a DEM stored in whole metres rounds a finer source by up to 0.5),
  or a height where the other has none.
"""
import random
import subprocess
import sys

from osgeo import gdal, osr

gdal.UseExceptions()


def run(args, stdin=None):
    p = subprocess.run(args, input=stdin, capture_output=True, text=True)
    return p.returncode, p.stdout, p.stderr


def epsg_name(path):
    code, out, err = run(["gdalsrsinfo", "-e", path])
    for line in out.splitlines():
        if line.startswith("EPSG:") and line.strip() not in ("EPSG:-1", "EPSG:0"):
            return line.strip()
    return None


def heights(path, points):
    text = "".join(f"{lon:.12f} {lat:.12f}\n" for lon, lat in points)
    code, out, err = run(["gdallocationinfo", "-valonly", "-wgs84", path], text)
    values = out.splitlines()
    ds = gdal.Open(path)
    band = ds.GetRasterBand(1)
    scale = band.GetScale() or 1.0
    offset = band.GetOffset() or 0.0
    nodata = band.GetNoDataValue()
    result = []
    for v in values + [""] * (len(points) - len(values)):
        v = v.strip()
        if v == "" or (nodata is not None and float(v) == nodata):
            result.append(None)
        else:
            result.append(float(v) * scale + offset)
    return result


def main():
    source, output = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 100
    tolerance = float(sys.argv[4]) if len(sys.argv) > 4 else 0.001
    faults = []
    code, out, err = run(["gdalinfo", output])
    if code != 0 or err.strip():
        faults.append(f"gdalinfo: exit {code}: {err.strip()}")
    src_name, out_name = epsg_name(source), epsg_name(output)
    if out_name is None:
        faults.append("gdalsrsinfo names no EPSG system for the output")
    elif src_name is not None and src_name != out_name:
        faults.append(f"gdalsrsinfo: source {src_name}, output {out_name}")

    ds = gdal.Open(output)
    gt = ds.GetGeoTransform()
    srs = ds.GetSpatialRef()
    wgs84 = osr.SpatialReference()
    wgs84.ImportFromEPSG(4326)
    wgs84.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    srs.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    to_wgs84 = osr.CoordinateTransformation(srs, wgs84)
    rng = random.Random(ds.RasterXSize * 7919 + ds.RasterYSize)
    points = []
    for _ in range(count):
        px = rng.randrange(ds.RasterXSize) + 0.5
        py = rng.randrange(ds.RasterYSize) + 0.5
        x = gt[0] + px * gt[1] + py * gt[2]
        y = gt[3] + px * gt[4] + py * gt[5]
        lon, lat, _ = to_wgs84.TransformPoint(x, y)
        points.append((lon, lat))
    ours, theirs = heights(output, points), heights(source, points)
    for (lon, lat), a, b in zip(points, ours, theirs):
        if (a is None) != (b is None) or (a is not None and abs(a - b) > tolerance + 1e-6 * abs(b)):
            faults.append(f"at lon {lon:.9f} lat {lat:.9f}: output {a}, source {b}")
    for f in faults[:20]:
        print(f)
    print(f"{len(faults)} faults in {count} points")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
