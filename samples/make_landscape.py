#!/usr/bin/python3
"""Writes a generated landscape as a USGS ASCII DEM, the sample that the first
run converts and draws.

    /usr/bin/python3 samples/make_landscape.py OUT.dem [--size 1201] [--seed 7]

The terrain is 1201 x 1201 points at 30 m spacing (36 km a side) on UTM zone
10 north, WGS84. A sea covers the west; the land rises eastwards into a ridged
range cut by river valleys that drain to the coast, and a few patches of cells
are left void, as radar gaps are in real survey data. The heights come from
fractal noise built in the frequency domain, so the same seed always gives
the same file.

Needs numpy and GDAL's Python bindings (python3-numpy, python3-gdal).
"""
import argparse
import os

import numpy as np
from osgeo import gdal, osr

SPACING_M = 30.0
WEST_M, SOUTH_M = 400020.0, 4800000.0      # the south-west grid point
UTM_ZONE_10N_WGS84 = 32610
NODATA = -32767


def fractal_noise(rng, size, slope):
    """Noise whose power falls as 1/f^slope, scaled to [-1, 1]."""
    f = np.fft.fftfreq(size)
    fx, fy = np.meshgrid(f, f)
    radius = np.hypot(fx, fy)
    radius[0, 0] = 1.0
    spectrum = (rng.normal(size=(size, size)) + 1j * rng.normal(size=(size, size)))
    spectrum *= radius ** (-slope / 2.0)
    spectrum[0, 0] = 0
    field = np.real(np.fft.ifft2(spectrum))
    return field / np.abs(field).max()


def terrain(size, seed):
    rng = np.random.default_rng(seed)
    y, x = np.mgrid[0:size, 0:size].astype(float) / (size - 1)   # x east, y north

    # A coast that wanders north-south about a fifth of the way in.
    coast = 0.22 + 0.08 * fractal_noise(rng, size, 3.2)[:, :1].repeat(size, 1)
    inland = np.clip((x - coast) / (1 - coast), -1, 1)

    # Rolling land everywhere, sharp ridges further inland.
    rolling = fractal_noise(rng, size, 3.9)
    ridged = 1.0 - np.abs(fractal_noise(rng, size, 3.9))
    ridged = ridged ** 4
    z = 40 + 2300 * np.clip(inland, 0, None) ** 1.3
    z += 260 * rolling + 800 * ridged * np.clip(inland, 0, None)

    # River valleys: where a smooth field crosses zero, cut a trench that
    # deepens inland, so the rivers run down to the sea.
    for amplitude in (0.8, 0.5):
        flow = fractal_noise(rng, size, 4.2) + 0.3 * (y - 0.5)
        trench = np.exp(-(flow / 0.07) ** 2)
        z -= amplitude * trench * (60 + 380 * np.clip(inland, 0, None))

    z -= 450 * np.clip(-inland, 0, None)            # the sea floor drops away
    z = np.where(z < 0, 0, z)                       # the sea itself is at 0 m

    # Void patches where the land is steep, as radar shadows leave them.
    voids = np.zeros_like(z, dtype=bool)
    for _ in range(6):
        cx, cy = rng.uniform(0.45, 0.95), rng.uniform(0.1, 0.9)
        r = rng.uniform(0.006, 0.018)
        blob = ((x - cx) ** 2 + (y - cy) ** 2) < r * r * (1 + 0.5 * rolling)
        voids |= blob
    z = np.round(z).astype(np.int16)
    z[voids] = NODATA
    return z[::-1]                                  # north row first for GDAL


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out")
    parser.add_argument("--size", type=int, default=1201)
    parser.add_argument("--seed", type=int, default=7)
    args = parser.parse_args()
    if args.size < 64 or args.size > 8001:
        parser.error("--size wants 64 to 8001 points")

    heights = terrain(args.size, args.seed)
    mem = gdal.GetDriverByName("MEM").Create("", args.size, args.size, 1, gdal.GDT_Int16)
    # Cell centres on the grid points: the raster's edge is half a step out.
    mem.SetGeoTransform((WEST_M - SPACING_M / 2, SPACING_M, 0,
                         SOUTH_M + (args.size - 1) * SPACING_M + SPACING_M / 2, 0, -SPACING_M))
    srs = osr.SpatialReference()
    srs.ImportFromEPSG(UTM_ZONE_10N_WGS84)
    mem.SetProjection(srs.ExportToWkt())
    band = mem.GetRasterBand(1)
    band.SetNoDataValue(NODATA)
    band.WriteArray(heights)
    gdal.GetDriverByName("USGSDEM").CreateCopy(args.out, mem,
                                               options=["PRODUCER=Tolvane sample"])
    aux = args.out + ".aux.xml"
    if os.path.exists(aux):
        os.remove(aux)
    land = heights[heights != NODATA]
    print(f"wrote {args.out}: {args.size} x {args.size} points, heights "
          f"{land.min()} to {land.max()} m, {np.count_nonzero(heights == NODATA)} void cells")


if __name__ == "__main__":
    main()
