#!/usr/bin/env bash
# fuzz/make_seeds.sh BUILD   writes the seeds of the loader fuzz targets:
# small grids made by GDAL and numpy, converted by BUILD's tolvane-cli where
# the program is the only writer of a format. Run from the project folder;
# the files land in fuzz/seeds/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$1/src/app/tolvane-cli
seeds=fuzz/seeds
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config

# Two small grids: geographic (3 arc-seconds, WGS84) and UTM zone 17 (30 m).
/usr/bin/python3 - "$work" <<'PY'
import sys, numpy as np
from osgeo import gdal, osr
gdal.UseExceptions()
w = sys.argv[1]
z = (np.arange(35, dtype=np.int16).reshape(5, 7) * 7 + 120)
z[2, 3] = -32767
for name, epsg, gt in (("geo", 4326, (-77.0, 3 / 3600, 0, 38.0 + 5 * 3 / 3600, 0, -3 / 3600)),
                       ("utm", 32617, (500000, 30, 0, 4200150, 0, -30))):
    d = gdal.GetDriverByName("GTiff").Create(f"{w}/{name}.tif", 7, 5, 1, gdal.GDT_Int16,
                                             options=["TFW=YES"])
    d.SetGeoTransform(gt)
    s = osr.SpatialReference(); s.ImportFromEPSG(epsg)
    d.SetProjection(s.ExportToWkt())
    d.GetRasterBand(1).WriteArray(z)
    d.GetRasterBand(1).SetNoDataValue(-32767)
    d = None
    gdal.Translate(f"{w}/{name}.bmp", f"{w}/{name}.tif", format="BMP", outputType=gdal.GDT_Byte,
                   scaleParams=[[]])
PY

mkdir -p "$seeds"/{usgs_reader,usgs_gz,gzip_input,tiff_reader,companions,old_pair,write_everything,dted_reader,bmp,dem_index,etopo5,map_area,settings_file,sdts_archive}
for g in geo utm; do
  "$cli" convert "$work/$g.tif" "$work/$g.dem" --format native --quiet
  "$cli" convert "$work/$g.tif" "$work/$g.usgs" --format usgs --quiet
  cp "$work/$g.usgs" "$seeds/usgs_reader/$g.dem"
  gzip -9nc "$work/$g.usgs" > "$seeds/usgs_gz/$g.gz"
  gzip -9nc "$work/$g.tif" > "$seeds/gzip_input/$g.tif.gz"
  cp "$work/$g.tif" "$seeds/tiff_reader/$g.tif"
  # Valid files go to the corpus: the seeds of this target are all refused.
  mkdir -p fuzz/corpus/native_reader && cp "$work/$g.dem" fuzz/corpus/native_reader/$g.dem
  cp "$work/$g.dem" "$seeds/old_pair/$g.pair"  # header then grid, as the pair holds them
  cp "$work/$g.bmp" "$seeds/bmp/$g.bmp"
  # The first byte picks the pair (even: GeoTIFF and world file), the next
  # two give the TIFF's length.
  /usr/bin/python3 -c "
import sys, struct
a, b = open('$work/$g.tif', 'rb').read(), open('$work/$g.tfw', 'rb').read()
open('$seeds/companions/$g.tif_tfw', 'wb').write(b'\x00' + struct.pack('<H', len(a)) + a + b)"
done
"$cli" convert "$work/geo.tif" "$work/N38.DT1" --format dted --quiet 2>/dev/null || true
[ -f "$work/N38.DT1" ] && cp "$work/N38.DT1" "$seeds/dted_reader/geo.dt1"
# The writing target's first byte picks the name the input is given.
printf '\x00' | cat - "$work/geo.dem" > "$seeds/write_everything/native_geo"
printf '\x00' | cat - "$work/utm.dem" > "$seeds/write_everything/native_utm"
printf '\x01' | cat - "$work/geo.tif" > "$seeds/write_everything/tiff_geo"
printf '\x01' | cat - "$work/utm.tif" > "$seeds/write_everything/tiff_utm"
printf '\x00' | cat - "$work/geo.usgs" > "$seeds/write_everything/usgs_geo"
# Index files: an index line per DEM, and a disc list of a longitude folder
# and its cells.
printf '\x00  38.0000  -77.0000  38.0042  -76.9942   geo.dem\r\n  40 -80 41 -79  N40W080.DEM\r\n' > "$seeds/dem_index/index_dix"
printf '\x01W077\r\nN38.DT1\r\nN39.DT1\r\nW076\r\nN38.DT1\r\n' > "$seeds/dem_index/disc_list"
printf '\x03W077\r\nN38.DT1\r\n' > "$seeds/dem_index/disc_list_loaded"
# ETOPO5: a short grid in both byte orders (refused), as numpy writes it.
/usr/bin/python3 -c "
import numpy as np, sys
z = (np.arange(4320 * 4, dtype=np.int16) % 4000 - 1000)
open('$seeds/etopo5/rows_le', 'wb').write(b'\x00' + z.astype('<i2').tobytes())
open('$seeds/etopo5/rows_be', 'wb').write(b'\x03' + z.astype('>i2').tobytes())"
# The settings record as the program saves it.
"$cli" settings reset >/dev/null 2>&1 || true
[ -f "$XDG_CONFIG_HOME/tolvane/KARTOVEX.DEF" ] && cp "$XDG_CONFIG_HOME/tolvane/KARTOVEX.DEF" "$seeds/settings_file/defaults.def"
# An SDTS transfer as a .tar.gz: the modules the SDTS target makes around
# the cell module of its largest seed (the seed's first five bytes give the
# grid size and the cell format).
/usr/bin/python3 - "$seeds" "$work" <<'PY'
import os, sys, tarfile
seeds, work = sys.argv[1], sys.argv[2]
def record(kind, fields):
    d, area = b"", b""
    for tag, data in fields:
        d += b"%s%03d%04d" % (tag, len(data), len(area))
        area += data
    d += b"\x1e"
    base = 24 + len(d)
    return b"%05d%s%05d   3404" % (base + len(area), kind, base) + d + area
def module(tag, labels, formats, values):
    desc = b"1600;&" + tag + b"\x1f" + labels + b"\x1f" + formats + b"\x1e"
    data = b"\x1f".join(values) + b"\x1e"
    return record(b"2L 1 06", [(tag, desc)]) + record(b" D     ", [(tag, data)])
folder = os.path.join(seeds, "sdts_reader")
name = max(os.listdir(folder), key=lambda n: os.path.getsize(os.path.join(folder, n)))
raw = open(os.path.join(folder, name), "rb").read()
cols = 1 + ((raw[0] | raw[1] << 8) % 512); rows = 1 + ((raw[2] | raw[3] << 8) % 512)
floats, feet = raw[4] & 1, raw[4] & 2
mods = {
    "IDEN": module(b"IDEN", b"MODN!TITL", b"(2A)", [b"IDEN", b"FUZZ"]),
    "IREF": module(b"IREF", b"XLBL!XHRS!YHRS", b"(A,2R)", [b"EASTING", b"30", b"30"]),
    "RSDF": module(b"SADR", b"X!Y", b"(2R)", [b"500000", b"4000000"]),
    "XREF": module(b"XREF", b"HDAT!ZONE", b"(2A)", [b"NAS", b"16"]),
    "DQPA": module(b"DQPA", b"COMT", b"(A)", [b"DEM LEVEL 2"]),
    "LDEF": module(b"LDEF", b"NROW!NCOL", b"(2I)", [b"%d" % rows, b"%d" % cols]),
    "DDSH": module(b"DDSH", b"UNIT!FMT", b"(2A)", [b"FEET" if feet else b"METERS", b"BFP32" if floats else b"BI16"]),
    "CEL0": raw[5:],
}
with tarfile.open(os.path.join(seeds, "sdts_archive", "transfer.tar.gz"), "w:gz") as t:
    for key, data in mods.items():
        path = os.path.join(work, "FUZZ" + key + ".DDF")
        open(path, "wb").write(data)
        t.add(path, arcname="FUZZ" + key + ".DDF")
PY
# A map area record for the DEM the map-area target makes ("FUZZ").
/usr/bin/python3 -c "open('$seeds/map_area/zero_view', 'wb').write(b'\x01' + b'\x00' * 156)"
echo "seeds written under $seeds"
