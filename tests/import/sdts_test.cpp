// The SDTS reader against GDAL's reading of the same transfer: the public
// sample (through a .DDF module, and packed as .tar.gz through the loader)
// and a float-cell transfer rewritten from it here by a small script.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "import/iso8211.h"
#include "import/sdts_reader.h"
#include "import/unpack_target.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

// Loads SDTS transfers through the program's loader and compares cells, corner, spacing and unit
// with GDAL's reading, or with fixed numbers where GDAL has no part. Load runs each file under a
// temporary session and datum, copies the result out and puts the global state back. Tests that
// alter a transfer first take a writable copy with CopySample, and the float tests then rewrite
// that copy with MakeFloatTransfer before anything reads it. The last test feeds the ISO 8211
// parser directly, with no files.
const char* const kSample = "sdts/STDS_1107834_truncated/";

struct GdalGrid {
  int cols = 0, rows = 0;
  // gt[0] and gt[3] are the west and north outer edges, gt[1] the cell width and gt[5] the row
  // step, negative because rows run southward.
  double gt[6] = {};
  std::vector<double> values;  // row-major from the north
};

// GDAL's reading of a transfer through its catalog module.
bool ReadWithGdal(const std::string& catd, GdalGrid& g) {
  std::string out;
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys; from osgeo import gdal; d=gdal.Open(sys.argv[1]); "
      "a=d.GetRasterBand(1).ReadAsArray().astype(float); print(d.RasterXSize, d.RasterYSize); "
      "print(*d.GetGeoTransform()); print(*a.ravel().tolist())\" " +
      catd + " 2>/dev/null";
  // If GDAL cannot open the transfer, the script fails on the missing dataset and exits non-zero,
  // which callers treat as an absent driver.
  if (tvtest::RunCommand(cmd, &out) != 0) return false;
  std::istringstream in(out);
  in >> g.cols >> g.rows;
  for (double& v : g.gt) in >> v;
  // Sized from the printed dimensions, which also fixes how many values are read next.
  g.values.resize(std::size_t(g.cols) * std::size_t(g.rows));
  for (double& v : g.values) {
    // Read as text first because extracting straight into a double fails on "nan".
    std::string t;
    in >> t;
    v = t == "nan" ? NAN : std::stod(t);
  }
  return bool(in);
}

// Takes every information box (the digitization report, refusals) without
// expecting it.
class InfoTakingSession : public tv::ScriptedSession {
public:
  // Only information boxes are taken this way. Other calls keep the scripted session's handling,
  // and a ScriptFailure from them is caught in Load.
  void ShowInfo(const std::string& text) override { infos.push_back(text); }
};

// Loads `path` through the loader in a fresh scripted session.
std::unique_ptr<tv::tDEMDataSet> Load(const std::string& path, std::string* reason = nullptr) {
  InfoTakingSession session;
  // The session is a local object, so the previous one has to be back in place before this
  // function returns.
  tv::SessionServices* old = tv::SetSession(&session);
  // The corner stays in the transfer's own datum, so it can be compared.
  const std::string oldDatum = tv::Settings().PrimaryDatumCode;
  tv::Settings().PrimaryDatumCode = "NAS-C";
  int slot = 0;
  std::string name = path;
  std::unique_ptr<tv::tDEMDataSet> dem;
  bool ok = false;
  // A script failure counts as a failed load. Catching it here also lets the clean-up below run,
  // so the next test does not inherit this session or datum.
  try {
    ok = tv::LoadDEM(slot, "DEM for test", name);
  } catch (const tv::ScriptFailure&) {
  }
  if (ok) {
    // The loader's DEM is closed below, so what the tests need is copied into a dataset of its
    // own. A field not listed here keeps its default in the result, so a test that checks another
    // one must add it.
    dem = std::make_unique<tv::tDEMDataSet>();
    tv::tDEMDataSet* loaded = tv::OpenDEMs(slot);
    dem->DEMHeader = loaded->DEMHeader;
    dem->DEMName = loaded->DEMName;
    dem->Columns = loaded->Columns;
    dem->USGSLevel = loaded->USGSLevel;
    dem->ElevFactor = loaded->ElevFactor;
  }
  if (reason) *reason = tv::LoaderState().failureReason;
  // Closed while the temporary session is still installed, and after the copy and the reason have
  // been taken.
  tv::CloseAllDEMs(true);
  tv::SetSession(old);
  tv::Settings().PrimaryDatumCode = oldDatum;
  return dem;
}

// Every cell against GDAL: missing where GDAL has NaN or a value below
// -32000, else equal within `tolerance` after the unit factor.
void ExpectSameCells(const tv::tDEMDataSet& dem, const GdalGrid& g, double tolerance) {
  // The sizes must agree before the loops index GDAL's values. A failed assertion leaves only this
  // helper, and the calling test goes on.
  ASSERT_EQ(dem.DEMHeader.ColCount, g.cols);
  ASSERT_EQ(dem.DEMHeader.RowCount, g.rows);
  int mismatches = 0;
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.cols; ++c) {
      const double want = g.values[std::size_t(r) * std::size_t(g.cols) + std::size_t(c)];
      // GDAL's row 0 is the northernmost and the DEM's row 0 the southernmost: with 25 rows, r = 0
      // reads DEM row 24.
      const std::int16_t got = dem.Z(c, g.rows - 1 - r);
      const bool missing = std::isnan(want) || want < -32000;
      const bool ok = missing ? got == tv::kMissingElev
                              : got < tv::kMissingThreshold &&
                                    std::fabs(got * dem.ElevFactor - want) <= tolerance;
      // The first four mismatches are described and the rest only counted, so a wholly wrong grid
      // does not flood the log.
      if (!ok && ++mismatches < 5)
        ADD_FAILURE() << "row " << r << " col " << c << ": " << got << " vs GDAL " << want;
    }
  EXPECT_EQ(mismatches, 0);
}

void ExpectSameGeometry(const tv::tDEMDataSet& dem, const GdalGrid& g) {
  const auto& h = dem.DEMHeader;
  // GDAL's transform gives the outer edge; the header holds cell centres.
  EXPECT_EQ(h.SWCornerX, std::lround(g.gt[0] + g.gt[1] / 2));
  // The centre of the last row lies rows - 0.5 steps below the north edge, 24.5 steps for 25 rows.
  EXPECT_EQ(h.SWCornerY, std::lround(g.gt[3] + g.gt[5] * (g.rows - 0.5)));
  EXPECT_EQ(h.SpacingX, std::lround(g.gt[1]));
  EXPECT_EQ(h.SpacingY, std::lround(-g.gt[5]));
  EXPECT_EQ(h.GridKind, tv::kUTMBasedGrid);
  EXPECT_EQ(h.UTMZone, 16);
  EXPECT_EQ(h.DatumIndex, tv::kDatumNAD27);
}

// The returned path ends in a slash, because callers append module names to it directly.
std::string CopySample(const tvtest::TempDir& dir) {
  const std::string copy = dir.File("set/");
  fs::create_directories(copy);
  for (const auto& e : fs::directory_iterator(tvtest::TestDataDir() + kSample)) {
    fs::copy_file(e.path(), copy + e.path().filename().string());
    // The sample's files are read-only and the copy takes over their permissions, so writing is
    // enabled for the tests that edit or cut modules.
    fs::permissions(copy + e.path().filename().string(), fs::perms::owner_write, fs::perm_options::add);
  }
  return copy;
}

TEST(SDTS, SampleReadsAsGdalReadsItThroughAnyModuleAndThePackedTransfer) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "shared testdata folder absent";
  GdalGrid g;
  if (!ReadWithGdal(data + kSample + "1107CATD.DDF", g)) TV_ORACLE_MISSING() << "GDAL's SDTS driver absent";
  // Pins the sample itself, so a different transfer in the data folder is noticed here.
  ASSERT_EQ(g.cols, 339);
  // The loader's temporary folder holds a file of someone else's: the packed
  // transfer's clean-up must leave it.
  const std::string planted = tv::TempFolder() + "SOMEONE.DDF";
  tvtest::WriteFile(planted, "keep me");
  const std::string tempBefore = tv::TempFolder();
  // Any module of the set should lead to the whole transfer, and the archive has to be unpacked
  // first. All three must give the same DEM.
  for (const std::string file : {"sdts/STDS_1107834_truncated/1107CEL0.DDF",
                                 "sdts/STDS_1107834_truncated/1107IDEN.DDF",
                                 "sdts/STDS_1107834_truncated.tar.gz"}) {
    SCOPED_TRACE(file);
    std::string reason;
    auto dem = Load(data + file, &reason);
    ASSERT_TRUE(dem) << reason;
    // No tolerance, since the sample's cells are 16-bit integers in metres and nothing is rounded.
    ExpectSameCells(*dem, g, 0);
    ExpectSameGeometry(*dem, g);
    EXPECT_EQ(dem->DEMHeader.ZUnits, tv::kZMetres);
    EXPECT_EQ(dem->USGSLevel, 2);
    EXPECT_EQ(dem->DEMName, "ALANSON, MI-24000");
  }
  EXPECT_EQ(tvtest::ReadFile(planted), "keep me");
  for (const auto& e : fs::directory_iterator(tempBefore))
    EXPECT_EQ(e.path().filename().string().rfind("sdts-", 0), std::string::npos)
        << "left behind: " << e.path();
  // Removed only after the checks, which need it present to show that the clean-up spared it.
  fs::remove(planted);
  // The user's files keep their permissions.
  EXPECT_EQ(fs::status(data + kSample + "1107CEL0.DDF").permissions() & fs::perms::owner_write,
            fs::perms::none);
}

// Rewrites the sample's modules with Python: the cells as big-endian 32-bit
// floats (value + 0.25, one NaN), the format "BFP32", optionally in feet.
void MakeFloatTransfer(const std::string& set, bool feet) {
  const std::string script = set + "tofloat.py";
  // The script splits a module into records, changes fields and writes it back. A leader marked
  // "R" means later records repeat the same layout without a leader, so parse slices them by the
  // remembered lengths. Since cells grow from two to four bytes, serialize gives every record a
  // new leader and directory: a field of 339 cells goes from 679 to 1357 bytes, terminator
  // included. Values below -32000 stay as they are, and one cell at index 200 becomes NaN.
  tvtest::WriteFile(script, R"PY(
import struct, sys, math
d, feet = sys.argv[1], sys.argv[2] == "1"
def parse(b):
    recs, pos, reuse = [], 0, None
    while pos < len(b):
        if reuse:
            tags, lens = reuse
            fields, p = [], pos
            for t, n in zip(tags, lens):
                fields.append((t, b[p:p + n])); p += n
            recs.append((b" D     ", fields)); pos = p; continue
        L = b[pos:pos + 24]
        reclen, base = int(L[0:5]), int(L[12:17]); sl, sp, st = L[20] - 48, L[21] - 48, L[23] - 48
        fields, e = [], pos + 24
        while b[e] != 0x1e:
            t = b[e:e + st]; n = int(b[e + st:e + st + sl]); o = int(b[e + st + sl:e + st + sl + sp])
            fields.append((t, b[pos + base + o:pos + base + o + n])); e += st + sl + sp
        recs.append((L[5:12], fields))
        if L[6:7] == b"R": reuse = ([t for t, _ in fields], [len(x) for _, x in fields])
        pos += reclen
    return recs
def serialize(recs):
    out = b""
    for i, (lead, fields) in enumerate(recs):
        if i > 0: lead = b" D     "
        sl = max(len(str(len(x))) for _, x in fields); sp = max(len(str(sum(len(x) for _, x in fields))), 1)
        dirn, area = b"", b""
        for t, x in fields:
            dirn += t + str(len(x)).zfill(sl).encode() + str(len(area)).zfill(sp).encode(); area += x
        dirn += b"\x1e"; base = 24 + len(dirn)
        L = str(base + len(area)).zfill(5).encode() + lead + str(base).zfill(5).encode() + b"   " + \
            str(sl).encode() + str(sp).encode() + b"04"
        out += L + dirn + area
    return out
p = d + "1107DDSH.DDF"; r = parse(open(p, "rb").read())
r[1] = (r[1][0], [(t, x.replace(b"BI16", b"BFP32").replace(b"METERS", b"FEET" if feet else b"METERS")) for t, x in r[1][1]])
open(p, "wb").write(serialize(r))
p = d + "1107CEL0.DDF"; r = parse(open(p, "rb").read())
r[0] = (r[0][0], [(t, x.replace(b"(B(16))", b"(B(32))")) for t, x in r[0][1]])
first = True
for k in range(1, len(r)):
    fields = []
    for t, x in r[k][1]:
        if t == b"CVLS":
            v = struct.unpack(">%dh" % ((len(x) - 1) // 2), x[:-1])
            f = [float(a) if a < -32000 else a + 0.25 for a in v]
            if first and len(f) > 200 and f[200] > -32000: f[200] = float("nan"); first = False
            x = struct.pack(">%df" % len(f), *f) + b"\x1e"
        fields.append((t, x))
    r[k] = (r[k][0], fields)
open(p, "wb").write(serialize(r))
)PY");
  // A failure here ends only this helper, so the calling test still runs on.
  ASSERT_EQ(tvtest::RunCommand("/usr/bin/python3 " + script + " " + set + (feet ? " 1" : " 0")), 0);
}

TEST(SDTS, FloatCellsReadAsGdalReadsThemInAFinerUnitOfTheSameKind) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "shared testdata folder absent";
  for (bool feet : {false, true}) {
    SCOPED_TRACE(feet ? "feet" : "metres");
    tvtest::TempDir dir;
    const std::string set = CopySample(dir);
    MakeFloatTransfer(set, feet);
    GdalGrid g;
    if (!ReadWithGdal(set + "1107CATD.DDF", g)) TV_ORACLE_MISSING() << "GDAL's SDTS driver absent";
    std::string reason;
    auto dem = Load(set + "1107CEL0.DDF", &reason);
    ASSERT_TRUE(dem) << reason;
    // Largest value 340.25: decimetres, or tenths of feet.
    EXPECT_EQ(dem->DEMHeader.ZUnits, feet ? tv::kZTenthFeet : tv::kZDecimetres);
    // 340.25 is 3402.5 tenths, which rounds up to 3403.
    EXPECT_EQ(dem->DEMHeader.ElevMax, 3403);
    GdalGrid scaled = g;
    if (feet)
      for (double& v : scaled.values)
        if (v > -32000) v *= 0.3048;
    // Adding 0.25 puts cells halfway between two tenths, so the rounding error is the full 0.05.
    // The extra 1e-6 absorbs floating-point noise. For feet both sides are compared in metres, as
    // the stored value times ElevFactor is, so the tolerance is scaled by 0.3048 as well.
    ExpectSameCells(*dem, scaled, feet ? 0.05 * 0.3048 + 1e-6 : 0.05 + 1e-6);
    ExpectSameGeometry(*dem, g);
  }
}

TEST(SDTS, WithoutARasterDefinitionTheOutlineSnappedToTheGridPlacesTheCorner) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "shared testdata folder absent";
  tvtest::TempDir dir;
  const std::string set = CopySample(dir);
  // Without this module the reader has no raster origin to take and must work from the outline.
  // GDAL is not consulted, so the expected corner is given as numbers.
  fs::remove(set + "1107RSDF.DDF");
  std::string reason;
  auto dem = Load(set + "1107IDEN.DDF", &reason);
  ASSERT_TRUE(dem) << reason;
  // Smallest outline corner (666023.8, 5026588.6) snapped up to 30 m. The
  // sample keeps only the northern 25 rows of its quadrangle, which is why
  // GDAL, reading the raster's own origin, places it elsewhere.
  EXPECT_EQ(dem->DEMHeader.SWCornerX, 666030);
  // 5026588.6 / 30 is about 167552.95, and the next whole step is 167553 * 30 = 5026590.
  EXPECT_EQ(dem->DEMHeader.SWCornerY, 5026590);
}

TEST(SDTS, TheLevelIsTheDigitAfterTheWordsOnly) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "shared testdata folder absent";
  tvtest::TempDir dir;
  const std::string set = CopySample(dir);
  // The comment goes on "... with no errors greater than one contour": a
  // stray digit later in the prose is no level.
  std::string dqpa = tvtest::ReadFile(set + "1107DQPA.DDF");
  // Both replacements keep the text's length, so the lengths recorded in the module still fit. If
  // a phrase were not found, replace would throw instead of leaving the sample unedited.
  dqpa.replace(dqpa.find("DEM LEVEL  2"), 12, "DEM LEVEL  3");
  dqpa.replace(dqpa.find("half of"), 7, "1 and 2");
  tvtest::WriteFile(set + "1107DQPA.DDF", dqpa);
  std::string reason;
  auto dem = Load(set + "1107CEL0.DDF", &reason);
  ASSERT_TRUE(dem) << reason;
  // The unedited sample gives 2. Zero shows that neither the 3 nor the later "1 and 2" was taken
  // as a level.
  EXPECT_EQ(dem->USGSLevel, 0);
}

TEST(SDTS, DamagedTransfersAreRefusedWithTheirReason) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "shared testdata folder absent";
  // The bare 16-bit cells need 339 * 25 * 2 = 16950 bytes, so the file cut to 17000 is still
  // longer than its cells alone. It is short only once the record overhead is counted.
  struct Case {
    const char* what;
    bool floats;
    std::function<void(const std::string& set)> damage;
    const char* reason;
  } cases[] = {
      {"BI16 cells cut short", false,
       [](const std::string& s) { fs::resize_file(s + "1107CEL0.DDF", 17000); },
       "Unexpected end CEL0: 17000 bytes, for  339 cols and 25 rows"},
      {"BFP32 cells cut short", true,
       [](const std::string& s) { fs::resize_file(s + "1107CEL0.DDF", 30000); },
       "Unexpected end CEL0: 30000 bytes, for  339 cols and 25 rows"},
      {"missing module", false, [](const std::string& s) { fs::remove(s + "1107LDEF.DDF"); },
       "Missing SDTS module"},
      {"oversized module", false,
       [](const std::string& s) { fs::resize_file(s + "1107XREF.DDF", tv::kSDTSMaxModuleBytes + 1); },
       "File too large: "},
      {"unknown unit", false,
       [](const std::string& s) {
         std::string b = tvtest::ReadFile(s + "1107DDSH.DDF");
         // Both words have six letters, so only the unit changes and the module's structure stays
         // intact.
         b.replace(b.find("METERS"), 6, "INCHES");
         tvtest::WriteFile(s + "1107DDSH.DDF", b);
       },
       "Unsupported SDTS UNIT: INCHES"},
      {"damaged leader", false,
       [](const std::string& s) {
         std::string b = tvtest::ReadFile(s + "1107IREF.DDF");
         // The first five bytes of a leader give the record's length, here made 99999.
         b.replace(0, 5, "99999");
         tvtest::WriteFile(s + "1107IREF.DDF", b);
       },
       "not an ISO 8211 module"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tvtest::TempDir dir;
    // Each case starts from a new copy, so one case's damage does not reach the next.
    const std::string set = CopySample(dir);
    // The float rewrite comes before the damage: its script has to parse whole modules, and the
    // 30000-byte cut is meant for the larger float file.
    if (c.floats) MakeFloatTransfer(set, false);
    c.damage(set);
    std::string reason;
    EXPECT_FALSE(Load(set + "1107CEL0.DDF", &reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
  }
}

TEST(ISO8211, FormatControlsAndBoundsOfHostileModules) {
  std::vector<std::pair<char, int>> items;
  ASSERT_TRUE(tv::ParseISO8211Formats("(A(4),3I(5))", items));
  // The repeat count is expanded into separate items: one A(4) and three I(5) make four.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], std::make_pair('A', 4));
  EXPECT_EQ(items[3], std::make_pair('I', 5));
  ASSERT_TRUE(tv::ParseISO8211Formats("(B(16))", items));
  EXPECT_EQ(items[0], std::make_pair('B', 16));
  ASSERT_TRUE(tv::ParseISO8211Formats("(A,I,11A)", items));
  // 1 + 1 + 11 items. The count also shows that the call replaces the list left by the parse
  // before it.
  EXPECT_EQ(items.size(), 13u);
  // An item without a width in brackets is reported as -1.
  EXPECT_EQ(items[2].second, -1);
  // In order: no text at all, empty items, a repeat count of 9999, a zero width, and a count with
  // no type letter.
  for (const char* bad : {"", "(,)", "(9999A)", "(A0)", "(3)"})
    EXPECT_FALSE(tv::ParseISO8211Formats(bad, items)) << bad;

  // Leaders and directories that point outside the bytes give an error, not
  // a read past the end.
  for (const std::string& bytes :
       {std::string(""), std::string("00010"), std::string("000302L 1 0600099   2304") + "x",
        std::string("002752L 1 0600061   2304") + "0000999000\x1e"}) {
    // The first two inputs are shorter than the 24-byte leader. The third claims a 30-byte record
    // with data from byte 99, but has 25 bytes. The last claims 275 bytes in 35, and its directory
    // entry points to 99 bytes at offset 900.
    tv::tSDTStable t(bytes, "test");
    EXPECT_FALSE(t.Ok());
    // A preset value shows that a failed lookup leaves the caller's string untouched.
    std::string v = "unchanged";
    EXPECT_FALSE(t.Lookup("TITL", "", v));
    EXPECT_EQ(v, "unchanged");
  }
}

}  // namespace
