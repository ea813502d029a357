#!/usr/bin/python3
"""Writes data/SPCS_TM_83.dbf, the table of the state-plane picker: every
NAD83 (EPSG:4269) projected system of PROJ's database that is a Transverse
Mercator in metres (UTM excluded), one row per zone.

Columns: ZONE (the EPSG code), NAME, SCALE, LAT_0, LONG_0 (decimal degrees),
FALSE_E, FALSE_N (metres). Run once when PROJ's database changes:
    scripts/make_spcs_table.py [proj.db] [output.dbf]
"""
import datetime
import os
import sqlite3
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
db = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/proj/proj.db"
out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "data", "SPCS_TM_83.dbf")

DEGREE, SEXAGESIMAL_DMS, METRE = 9102, 9110, 9001
LATITUDE_OF_ORIGIN, CENTRAL_MERIDIAN, SCALE, FALSE_E, FALSE_N = 8801, 8802, 8805, 8806, 8807


def degrees(value, uom):
    """EPSG's sexagesimal DDD.MMSSsss unit, or plain degrees."""
    if uom == DEGREE:
        return value
    if uom != SEXAGESIMAL_DMS:
        raise ValueError("unexpected angle unit %d" % uom)
    sign = -1 if value < 0 else 1
    text = "%.10f" % abs(value)
    d, frac = text.split(".")
    minutes, seconds = int(frac[:2]), float(frac[2:4] + "." + frac[4:])
    return sign * (int(d) + minutes / 60 + seconds / 3600)


con = sqlite3.connect(db)
rows = []
query = """
select p.code, p.name, cv.param1_code, cv.param1_value, cv.param1_uom_code,
       cv.param2_code, cv.param2_value, cv.param2_uom_code,
       cv.param3_code, cv.param3_value, cv.param4_code, cv.param4_value, cv.param4_uom_code,
       cv.param5_code, cv.param5_value, cv.param5_uom_code
from projected_crs p join conversion_table cv
  on p.conversion_auth_name = cv.auth_name and p.conversion_code = cv.code
where p.auth_name = 'EPSG' and p.geodetic_crs_auth_name = 'EPSG'
  and p.geodetic_crs_code = '4269' and cv.method_code = '9807' and p.deprecated = 0
order by p.name"""
for (code, name, c1, lat0, u1, c2, lon0, u2, c3, k0, c4, fe, u4, c5, fn, u5) in con.execute(query):
    if (c1, c2, c3, c4, c5) != (LATITUDE_OF_ORIGIN, CENTRAL_MERIDIAN, SCALE, FALSE_E, FALSE_N):
        continue
    if u4 != METRE or u5 != METRE or "UTM" in name:
        continue
    rows.append((str(code), name.replace("NAD83 / ", ""), k0, degrees(lat0, u1),
                 degrees(lon0, u2), fe, fn))

fields = [("ZONE", "C", 8, 0), ("NAME", "C", 40, 0), ("SCALE", "N", 14, 11),
          ("LAT_0", "N", 18, 12), ("LONG_0", "N", 18, 12), ("FALSE_E", "N", 14, 3),
          ("FALSE_N", "N", 14, 3)]
record_length = 1 + sum(f[2] for f in fields)
header_length = 32 + 32 * len(fields) + 1
today = datetime.date(2000, 1, 1)  # fixed, so that a rerun gives the same bytes
with open(out, "wb") as f:
    f.write(struct.pack("<BBBBIHH20x", 3, today.year - 1900, today.month, today.day,
                        len(rows), header_length, record_length))
    for name, kind, length, decimals in fields:
        f.write(struct.pack("<11sc4xBB14x", name.encode(), kind.encode(), length, decimals))
    f.write(b"\r")
    for row in rows:
        f.write(b" ")
        for value, (name, kind, length, decimals) in zip(row, fields):
            if kind == "C":
                text = value[:length].ljust(length)
            else:
                text = ("%.*f" % (decimals, value)).rjust(length)
                if len(text) > length:
                    raise ValueError("%s does not fit %s" % (text, name))
            f.write(text.encode("latin-1"))
    f.write(b"\x1a")
print("%d zones written to %s" % (len(rows), out))
