#include "import/bt_reader.h"

#include <zlib.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/dem_dataset.h"
#include "core/height_scale.h"
#include "core/lattice_resample.h"
#include "core/read_window.h"
#include "core/spacing_units.h"
#include "import/bt_georeference.h"
#include "import/grid_file_support.h"
#include "import/grid_fit.h"
#include "shell/bytes.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr std::size_t kBTHeaderSize = 256;
// The largest grid the program holds, as 32-bit values, plus the header: a
// ".BTZ" that inflates past this is not a BT file this program can use, and
// stopping there keeps a tiny archive from filling the disk.
constexpr long long kMaxBTBytes = 256LL + 8401LL * 8401LL * 4LL;
// The longest axis a BT file may state; beyond it the file is refused.
constexpr long long kMaxBTAxis = 10'000'000;

// The value the format's own tools write for a point without elevation.
constexpr std::int16_t kBTVoid = -32768;

struct tBTHeader {
  int version = 0;  // 10, 11, 12, 13
  long long cols = 0, rows = 0;
  int dataSize = 0;
  bool isFloat = false;
  int horizUnits = 0;  // 0 degrees, 1 metres, 2 international feet, 3 US survey feet
  int zone = 0;        // negative: southern hemisphere
  int datum = 0;       // datum code, from version 1.1 on
  double left = 0, right = 0, bottom = 0, top = 0;
  float verticalScale = 1;
  bool externalProjection = false;  // a ".prj" beside the file describes it
};

// Field positions differ between the first version (32-bit sizes and float
// extents) and later ones (16-bit sizes, a float flag beside them, double
// extents).
bool DecodeBTHeader(const std::uint8_t* p, tBTHeader& h, std::string& why) {
  if (std::memcmp(p, "binterr1.", 9) != 0) {
    why = "Not a BT file (no \"binterr\" signature)";
    return false;
  }
  const char v = char(p[9]);
  if (v < '0' || v > '3') {
    why = std::string("BT version 1.") + (v >= 32 && v < 127 ? std::string(1, v) : "?") +
          " is not known";
    return false;
  }
  h.version = 10 + (v - '0');
  h.cols = bytes::I32LE(p + 10);
  h.rows = bytes::I32LE(p + 14);
  if (h.version == 10) {
    h.dataSize = bytes::I32LE(p + 18);
    h.horizUnits = bytes::I16LE(p + 22);
    h.zone = bytes::I16LE(p + 24);
    h.left = bytes::F32LE(p + 26);
    h.right = bytes::F32LE(p + 30);
    h.bottom = bytes::F32LE(p + 34);
    h.top = bytes::F32LE(p + 38);
    h.isFloat = bytes::I16LE(p + 42) == 1;
  } else {
    h.dataSize = bytes::I16LE(p + 18);
    h.isFloat = bytes::I16LE(p + 20) == 1;
    h.horizUnits = bytes::I16LE(p + 22);
    h.zone = bytes::I16LE(p + 24);
    h.datum = bytes::I16LE(p + 26);
    h.left = bytes::F64LE(p + 28);
    h.right = bytes::F64LE(p + 36);
    h.bottom = bytes::F64LE(p + 44);
    h.top = bytes::F64LE(p + 52);
    if (h.version >= 12) h.externalProjection = bytes::I16LE(p + 60) == 1;
    if (h.version == 13) h.verticalScale = bytes::F32LE(p + 62);
  }
  if (h.dataSize == 2 && h.isFloat) h.dataSize = 0;  // contradiction caught below
  if (h.dataSize != 2 && h.dataSize != 4) {
    why = "BT data size " + IntToText(h.dataSize) + " is not 2 or 4 bytes";
    return false;
  }
  if (h.horizUnits < 0 || h.horizUnits > 3) {
    why = "BT horizontal units " + IntToText(h.horizUnits) + " are not known";
    return false;
  }
  if (!(std::isfinite(h.left) && std::isfinite(h.right) && std::isfinite(h.bottom) &&
        std::isfinite(h.top))) {
    why = "BT extents are not numbers";
    return false;
  }
  if (!(h.verticalScale > 0) || !std::isfinite(h.verticalScale)) h.verticalScale = 1;
  return true;
}

// Tests the stored value before any vertical scale, since the marker itself is not scaled. -32768
// is exact in a 32-bit float, so plain equality is enough.
bool IsVoid(const std::uint8_t* p, const tBTHeader& bt) {
  if (bt.dataSize == 2) return bytes::I16LE(p) == kBTVoid;
  if (bt.isFloat) return bytes::F32LE(p) == float(kBTVoid);
  return bytes::I32LE(p) == kBTVoid;
}

// Inflates a ".BTZ" into the run's private folder, stopping at the cap.
std::string InflateBTZ(const std::string& path, std::string& why) {
  // Returns the path of the inflated file, which the caller has to delete, or an empty string with
  // why. gzopen also reads data that is not compressed, so a plain file under a compressed name
  // comes through unchanged.
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) {
    why = "Can't open: " + path;
    return "";
  }
  const std::string dest = TempFolder() + "inflated.bt";
  std::FILE* out = std::fopen(dest.c_str(), "wb");
  if (!out) {
    gzclose(in);
    why = "Can't open: " + dest;
    return "";
  }
  std::vector<char> chunk(65536);
  long long total = 0;
  bool ok = true;
  for (;;) {
    int n = gzread(in, chunk.data(), unsigned(chunk.size()));
    if (n < 0) {
      why = "The compressed BT file is damaged";
      ok = false;
      break;
    }
    if (n == 0) break;
    total += n;
    // Checked before the chunk is written, so the output never grows past the limit.
    if (total > kMaxBTBytes) {
      why = "The compressed BT file inflates past the largest grid the program holds";
      ok = false;
      break;
    }
    if (std::fwrite(chunk.data(), 1, std::size_t(n), out) != std::size_t(n)) {
      why = "Could not write " + dest;
      ok = false;
      break;
    }
  }
  // Buffered bytes may reach the disk only at fclose, so a full disk can first show up here.
  if (std::fclose(out) != 0) ok = false;
  // gzclose reports a stream that ended in the middle, which gzread may have passed off as a
  // normal end. An earlier failure keeps its own message.
  if (gzclose(in) != Z_OK && ok) {
    why = "The compressed BT file is damaged";
    ok = false;
  }
  if (!ok) {
    std::remove(dest.c_str());
    return "";
  }
  return dest;
}

tReadResult ReadBTData(tDEMDataSet& dem, const std::string& path, const std::string& shownName) {
  tInputFile f(path);
  if (!f) return RefuseGrid("Can't open: " + shownName);
  std::uint8_t raw[kBTHeaderSize];
  if (!f.Read(raw, kBTHeaderSize)) return RefuseGrid("BT header is cut short");
  tBTHeader bt;
  std::string why;
  if (!DecodeBTHeader(raw, bt, why)) return RefuseGrid(why);
  // Grids larger than a DEM holds are read in a part or thinned; the bound
  // keeps the size arithmetic below in range.
  if (bt.cols < 2 || bt.rows < 2 || bt.cols > kMaxBTAxis || bt.rows > kMaxBTAxis)
    return RefuseGrid("BT grid of " + IntToText(bt.cols) + " by " + IntToText(bt.rows) +
                      " points is outside 2 to " + IntToText(kMaxBTAxis));
  if (!GridFitsFile({bt.cols, bt.rows, bt.dataSize, (long long)kBTHeaderSize}, FileSize(path),
                    tGridFitRule::AtLeast, tGridFitWording::HeaderNeeds, "BT file", why))
    return RefuseGrid(why);

  tBTPlacementFields fields;
  fields.version = bt.version;
  fields.horizUnits = bt.horizUnits;
  fields.zone = bt.zone;
  fields.datum = bt.datum;
  fields.externalProjection = bt.externalProjection;
  fields.left = bt.left, fields.right = bt.right, fields.bottom = bt.bottom, fields.top = bt.top;
  tBTPlacement place;
  if (!PlaceBTGrid(fields, shownName, place, why)) return RefuseGrid(why);

  tDEMHeader& h = dem.DEMHeader;
  const bool geographic = place.geographic;
  const double toMetres = geographic ? 1 : place.metresPerUnit;
  // GDAL writes and reads the extents of version 1.1 to 1.3 files as the
  // outer edges of the cells (a cell is (right - left) / columns wide), so
  // the first grid point lies half a cell in. Version 1.0 files, which GDAL
  // does not place at all, came from tools that gave the outermost grid
  // points themselves ((right - left) / (columns - 1)): they keep that.
  const bool edges = bt.version >= 11;
  const double dx = (bt.right - bt.left) / double(edges ? bt.cols : bt.cols - 1) * toMetres;
  const double dy = (bt.top - bt.bottom) / double(edges ? bt.rows : bt.rows - 1) * toMetres;
  const double fileWest = bt.left * toMetres + (edges ? dx / 2 : 0);
  const double fileSouth = bt.bottom * toMetres + (edges ? dy / 2 : 0);
  if (!(dx > 0 && dy > 0)) return RefuseGrid("BT extents give no positive spacing");
  // The cells kept: all, or the part the load names (asked for when the
  // grid is larger than a DEM holds).
  tFileGridFrame frame;
  frame.cols = bt.cols, frame.rows = bt.rows;
  frame.westCentre = fileWest, frame.northCentre = fileSouth + double(bt.rows - 1) * dy;
  frame.dx = dx, frame.dy = dy;
  frame.geographic = geographic;
  tKeptCells kept;
  if (!ChooseKeptCells(dem.ReadWindow, frame, kMaxDEMColumns, kMaxDEMRows, kept, why))
    return RefuseGrid(why);
  const double west = kept.WestCentre(frame), south = kept.SouthCentre(frame);
  // The true spacing: the unit chooser decides whether any unit holds it
  // (and what to do when none does), and says why when it refuses.
  const tSpacingChoice sp =
      ChooseSpacingUnits(kept.Dx(frame), kept.Dy(frame), geographic, int(kept.cols), int(kept.rows), west,
                         south);
  if (!sp.ok) return RefuseGrid(sp.failure);
  if (!sp.exact) AddMessage(sp.note);
  if (!ApplySpacingChoice(h, sp, west, south)) return RefuseGrid("BT corner is off the globe");
  h.DatumIndex = place.datumIndex;
  h.SetDatumCode(DatumCodeOfIndex(place.datumIndex));
  if (!place.note.empty()) AddMessage(place.note);
  h.ZUnits = kZMetres;
  if (geographic) {
    h.UTMZone = std::uint8_t(UTMZoneOfLongitude(west + 0.05));
    h.Hemisphere = south < 0 ? 'S' : 'N';
  } else {
    h.UTMZone = std::uint8_t(place.utmZone);
    h.Hemisphere = place.hemisphere;
  }
  dem.DEMName = SplitPath(shownName).name;
  if (dem.DEMName.size() > 3 && EndsWith(dem.DEMName, ".BT"))
    dem.DEMName.resize(dem.DEMName.size() - 3);
  if (tReadResult ready = PrepareGrid(dem, kept.cols, kept.rows); !ready.IsLoaded()) return ready;
  if (!WantGrid()) return tReadResult::Loaded();

  // Columns run from the south: kept row r (from the south) is value
  // first + r * step of the file column, read as one span.
  const std::size_t rows = std::size_t(kept.rows);
  const std::size_t step = std::size_t(kept.step);
  const long long first = bt.rows - 1 - kept.FileRow(kept.rows - 1);
  std::vector<std::uint8_t> column(((rows - 1) * step + 1) * std::size_t(bt.dataSize));
  auto readColumn = [&](long long i) {
    const long long at =
        (long long)kBTHeaderSize + (kept.FileCol(i) * bt.rows + first) * (long long)bt.dataSize;
    return f.Seek(at) && f.Read(column.data(), column.size());
  };
  const bool scaled = bt.verticalScale != 1;
  if (bt.dataSize == 2 && !bt.isFloat && !scaled) {
    for (long long c = 0; c < kept.cols; ++c) {
      if (!readColumn(c)) return RefuseGrid("BT data cut short");
      const auto col = dem.Columns[std::size_t(c)];
      for (std::size_t r = 0; r < rows; ++r) {
        const std::int16_t v = bytes::I16LE(&column[2 * r * step]);
        col[r] = v == kBTVoid ? kMissingElev : v;
      }
    }
    dem.ComputeElevExtremes();
    if (!ResampleIfChosen(dem, sp, why)) return RefuseGrid(why);
    return tReadResult::Loaded();
  }
  auto value = [&](std::size_t r) -> double {
    const std::uint8_t* p = &column[r * step * std::size_t(bt.dataSize)];
    if (IsVoid(p, bt)) return std::nan("");
    if (bt.dataSize == 2) return bytes::I16LE(p) * double(bt.verticalScale);
    if (bt.isFloat) return double(bytes::F32LE(p)) * bt.verticalScale;
    return double(bytes::I32LE(p)) * bt.verticalScale;
  };
  double factor = 1;
  if (bt.isFloat || scaled) {
    // First pass: the largest absolute value fixes the storage factor.
    double largest = 0;
    for (long long c = 0; c < kept.cols; ++c) {
      if (!readColumn(c)) return RefuseGrid("BT data cut short");
      for (std::size_t r = 0; r < rows; ++r) {
        const double v = value(r);
        if (std::isfinite(v) && std::fabs(v) > largest && std::fabs(v) < 1e30) largest = std::fabs(v);
      }
    }
    const tHeightScale scale = ChooseHeightScale(0, largest);
    factor = scale.factor;
    h.ZUnits = scale.zUnits;
  }
  tElevScaler scaler(factor);
  for (long long c = 0; c < kept.cols; ++c) {
    if (!readColumn(c)) return RefuseGrid("BT data cut short");
    const auto col = dem.Columns[std::size_t(c)];
    for (std::size_t r = 0; r < rows; ++r) col[r] = scaler.Store(value(r));
  }
  scaler.LogOutOfRange();
  dem.ComputeElevExtremes();
  if (!ResampleIfChosen(dem, sp, why)) return RefuseGrid(why);
  return tReadResult::Loaded();
}

}  // namespace

tReadResult ReadBTFile(tDEMDataSet& dem, const std::string& path) {
  dem.DEMFileName = path;
  const std::string upper = UpperCase(path);
  if (!EndsWith(upper, ".BTZ") && !EndsWith(upper, ".BT.GZ")) return ReadBTData(dem, path, path);
  std::string why;
  const std::string plain = InflateBTZ(path, why);
  if (plain.empty()) return RefuseGrid(why);
  const tReadResult r = ReadBTData(dem, plain, path);
  std::remove(plain.c_str());
  return r;
}

void RegisterBTReader() {
  RegisterExtensionReader("BT", {".BT", ".BTZ", ".BT.GZ"}, ReadBTFile);
}

}  // namespace tv
