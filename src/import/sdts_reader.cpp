/*
 * Loads an SDTS raster transfer into a tDEMDataSet, from any one module of the set or from a
 * packed archive. ReadTransfer opens the header modules in turn and gathers their values in a
 * local header, stores that in the data set, then has ReadCells fill the grid from CEL0. Helpers
 * report a problem by throwing through Refuse, and ReadSDTSDEM turns the throw into a Failed
 * result. The archive route unpacks into a temporary folder, reads through the same ReadSDTSDEM
 * and then removes the folder. RegisterSDTSReader chooses between the two routes by the file's
 * ending.
 */
#include "import/sdts_reader.h"

#include <stdlib.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/dem_dataset.h"
#include "core/height_scale.h"
#include "import/grid_fit.h"
#include "import/iso8211.h"
#include "import/tar_archive.h"
#include "shell/bytes.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/text.h"

namespace tv {

namespace {

// Compared before the factor is applied, so the limit is in the file's own unit; -32000 itself
// still counts as an elevation.
constexpr double kMissingBelow = -32000;

// Thrown by Refuse and caught in ReadSDTSDEM; the reason becomes both the log line and the text of
// the failed result.
struct tSDTSFailure {
  std::string reason;
};

[[noreturn]] void Refuse(const std::string& reason) { throw tSDTSFailure{reason}; }

// The module `code` ("IDEN", ...) of the set `fileName` belongs to, in the
// case the set's names are written in.
std::string ModulePath(const std::string& fileName, const std::string& code) {
  // The last eight characters are a four-letter code and ".DDF", so "1107CEL0.DDF" asked for
  // "IDEN" gives "1107IDEN.DDF". A shorter name would make the subtraction wrap around;
  // ReadTransfer refuses such names before calling this.
  const std::string prefix = fileName.substr(0, fileName.size() - 8);
  const std::string given = fileName.substr(fileName.size() - 8);
  const std::string upper = code + ".DDF";
  std::string lower = upper;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  // One lower-case letter in the given name is enough to try the lower-case spelling first.
  const bool givenLower = given != UpperCase(given);
  const std::string first = prefix + (givenLower ? lower : upper);
  const std::string second = prefix + (givenLower ? upper : lower);
  // The other case is used only when it alone exists. With neither present the first spelling is
  // returned, so an error names the file in the case the user gave.
  return !FileExists(first) && FileExists(second) ? second : first;
}

// The result is never null: a module that cannot be read throws instead, so callers use the
// pointer unchecked.
std::unique_ptr<tSDTStable> OpenModule(const std::string& fileName, const std::string& code) {
  auto table = std::make_unique<tSDTStable>(ModulePath(fileName, code));
  if (!table->Ok()) Refuse(table->Error());
  return table;
}

// For optional labels: whether the lookup succeeded is not reported, so callers test for an empty
// string and keep their default.
std::string Value(const tSDTStable& t, const std::string& label, const std::string& prefix = "") {
  std::string v;
  t.Lookup(label, prefix, v);
  return Trim(v);
}

// Only a missing label is refused here. One that is present but blank comes back empty, and the
// comparisons on XLBL, UNIT and FMT then refuse it.
std::string Required(const tSDTStable& t, const std::string& label) {
  std::string v;
  if (!t.Lookup(label, "", v)) Refuse("No " + label + " in " + t.Name());
  return Trim(v);
}

// NaN and infinities are refused along with unreadable text, so range tests on the result behave
// normally; `what` serves only the message.
double Number(const std::string& text, const std::string& what) {
  double v = 0;
  if (!TextToReal(text, v) || !std::isfinite(v)) Refuse("Bad " + what + ": \"" + text + "\"");
  return v;
}

int WholeNumber(const std::string& text, const std::string& what, int lo, int hi) {
  // Both bounds are inclusive and tested before rounding, so the result cannot leave lo..hi and
  // the callers' narrowing casts to 8 bits lose nothing. The tolerance accepts "30.0000001" as 30
  // but refuses "30.5".
  double v = Number(text, what);
  if (v < lo || v > hi || std::fabs(v - std::round(v)) > 1e-6)
    Refuse(what + " " + text + " outside " + std::to_string(lo) + ".." + std::to_string(hi));
  return int(std::lround(v));
}

// A spatial-address subfield: text, or a 32-bit big-endian integer when the
// module declares it binary.
bool AddressValue(const tSDTStable& t, const std::string& label, double& value) {
  // Failure is returned rather than thrown, because the caller can still place the grid from the
  // outline in SPDM.
  std::string raw;
  if (!t.Lookup(label, "", raw)) return false;
  const tSDTSFieldDef* def = t.FieldDef("SADR");
  bool binary = false;
  // The subfield's label is upper-cased but `label` is not, so callers must pass it in capitals.
  if (def)
    for (const auto& sf : def->subfields)
      if (UpperCase(sf.label) == label) binary = sf.format == 'B';
  if (binary) {
    // A binary address has to be exactly four bytes; 00 00 01 2C reads as 300.
    if (raw.size() != 4) return false;
    value = bytes::I32BE(reinterpret_cast<const std::uint8_t*>(raw.data()));
    return true;
  }
  return TextToReal(Trim(raw), value) && std::isfinite(value);
}

// The smallest x and y of the four corners after "EXTERNAL" in SPDM.
void ExternalRingMinimum(const tSDTStable& spdm, double& minX, double& minY) {
  // Works on the module's raw bytes, not on labels: after the word, values are the runs of text
  // between the ISO 8211 terminators 0x1E (field) and 0x1F (subfield).
  const std::string& s = spdm.Bytes();
  std::size_t at = s.find("EXTERNAL");
  if (at == std::string::npos) Refuse("No EXTERNAL ring in " + spdm.Name());
  at += 8;
  std::vector<double> values;
  while (values.size() < 8 && at < s.size()) {
    while (at < s.size() && (s[at] == 0x1E || s[at] == 0x1F)) ++at;
    std::size_t end = at;
    while (end < s.size() && s[end] != 0x1E && s[end] != 0x1F) ++end;
    // Separators were just skipped, so an empty run can only mean the end of the bytes; the count
    // check below then refuses the ring.
    if (end == at) break;
    double v = 0;
    if (!TextToReal(Trim(s.substr(at, end - at)), v) || !std::isfinite(v))
      Refuse("Bad EXTERNAL ring in " + spdm.Name());
    values.push_back(v);
    at = end;
  }
  if (values.size() < 8) Refuse("Short EXTERNAL ring in " + spdm.Name());
  // Values alternate x, y, so even indexes are the x of the four corners and odd ones the y.
  minX = std::min(std::min(values[0], values[2]), std::min(values[4], values[6]));
  minY = std::min(std::min(values[1], values[3]), std::min(values[5], values[7]));
}

// The smallest multiple of `spacing` at or above `value` (whole units).
std::int32_t SnapUp(double value, int spacing) {
  // Division truncates toward zero, so only positive values can land too low: 100 with spacing 30
  // gives 90 and is raised to 120, while -100 gives -90, already above. Callers limit the value to
  // 2e9 either way, so the result fits 32 bits, and spacing is at least 1.
  const long long v = (long long)std::floor(value);
  long long snapped = v / spacing * spacing;
  if (snapped < v) snapped += spacing;
  return std::int32_t(snapped);
}

// One wording for three refusals: the fit check before allocation, and in ReadCells a missing row
// and a short one.
std::string UnexpectedEnd(std::size_t fileLength, int cols, int rows) {
  return "Unexpected end CEL0: " + std::to_string(fileLength) + " bytes, for  " +
         std::to_string(cols) + " cols and " + std::to_string(rows) + " rows";
}

// The tag of the field holding the cell values: the one labelled
// ELEVATION, else the module's last field.
std::string CellFieldTag(const tSDTStable& cel0) {
  for (const auto& f : cel0.Fields())
    for (const auto& sf : f.subfields)
      if (UpperCase(sf.label) == "ELEVATION") return f.tag;
  return cel0.Fields().empty() ? "" : cel0.Fields().back().tag;
}

// Fills the grid from CEL0, rows from the north; values times `factor`,
// rounded. NaN, values below -32000 and values the grid cannot hold are
// missing.
void ReadCells(tDEMDataSet& dem, const tSDTStable& cel0, bool floats, double factor) {
  // Each call walks the module from its start and overwrites every cell, so it can be run again
  // with another factor. The grid must already be allocated to the header's size.
  const int cols = dem.DEMHeader.ColCount, rows = dem.DEMHeader.RowCount;
  const std::size_t cellBytes = floats ? 4 : 2;
  const std::string tag = CellFieldTag(cel0);
  const std::string& s = cel0.Bytes();
  tSDTStable::tRecordWalk walk(cel0);
  std::vector<tSDTSFieldRef> fields;
  // Row 0 is the southernmost, so the first record with cells goes to the highest index.
  for (int row = rows - 1; row >= 0; --row) {
    const tSDTSFieldRef* cells = nullptr;
    // Records without the cell field are passed over. `cells` points into `fields`, which the next
    // call of walk.Next refills, so it is valid for this row only.
    while (!cells) {
      if (!walk.Next(fields)) Refuse(UnexpectedEnd(s.size(), cols, rows));
      for (const auto& f : fields)
        if (f.tag == tag) cells = &f;
    }
    // The field may end in its terminator's place: what counts is the bytes.
    if (std::size_t(cols) * cellBytes > s.size() - cells->offset)
      Refuse(UnexpectedEnd(s.size(), cols, rows));
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data()) + cells->offset;
    for (int c = 0; c < cols; ++c) {
      double v = floats ? double(bytes::F32BE(p + 4 * c)) : double(bytes::I16BE(p + 2 * c));
      std::int16_t stored = kMissingElev;
      if (!std::isnan(v) && v >= kMissingBelow) {
        const double scaled = std::round(v * factor);
        // The range is tested after scaling: the cast needs a value that fits 16 bits, and one at
        // or above kMissingThreshold would be taken for a missing cell.
        if (scaled >= -32768 && scaled < kMissingThreshold) stored = std::int16_t(scaled);
      }
      dem.Columns[std::size_t(c)][std::size_t(row)] = stored;
    }
  }
}

// Returns the quality level as text, or an empty string when none is found. The steps depend on
// each other: the spacing from IREF and the row count from LDEF are needed to place the corner,
// and the format from DDSH to read the cells.
std::string ReadTransfer(tDEMDataSet& dem, const std::string& fileName) {
  std::string report;
  if (fileName.size() < 8 || UpperCase(fileName.substr(fileName.size() - 4)) != ".DDF")
    Refuse("Not an SDTS module name: " + fileName);
  // Works on a copy, so a refusal in a header module leaves dem.DEMHeader as it was. Fields that
  // the transfer does not state, such as a blank ZONE, keep the value they came with.
  tDEMHeader h = dem.DEMHeader;

  {
    auto iden = OpenModule(fileName, "IDEN");
    std::string title = Value(*iden, "TITL");
    if (!title.empty()) dem.DEMName = UpperCase(title);
  }
  // With these defaults a transfer that states no scale or origin has its raster addresses used as
  // they are.
  double scaleX = 1, scaleY = 1, originX = 0, originY = 0;
  {
    auto iref = OpenModule(fileName, "IREF");
    const std::string xlbl = UpperCase(Required(*iref, "XLBL"));
    if (xlbl == "EASTING") {
      h.GridKind = kUTMBasedGrid;
      h.XYUnits = kXYMeters;
    } else if (xlbl == "LONGITUDE") {
      h.GridKind = kLatLongBasedGrid;
      h.XYUnits = kXYArcSeconds;
    } else {
      Refuse("Unsupported SDTS XLBL: " + xlbl);
    }
    h.SpacingX = std::uint8_t(WholeNumber(Required(*iref, "XHRS"), "XHRS", 1, 255));
    h.SpacingY = std::uint8_t(WholeNumber(Required(*iref, "YHRS"), "YHRS", 1, 255));
    std::string v;
    if (!(v = Value(*iref, "SFAX")).empty()) scaleX = Number(v, "SFAX");
    if (!(v = Value(*iref, "SFAY")).empty()) scaleY = Number(v, "SFAY");
    if (!(v = Value(*iref, "XORG")).empty()) originX = Number(v, "XORG");
    if (!(v = Value(*iref, "YORG")).empty()) originY = Number(v, "YORG");
  }
  {
    auto ldef = OpenModule(fileName, "LDEF");
    h.RowCount = std::int16_t(WholeNumber(Required(*ldef, "NROW"), "NROW", 1, kMaxDEMRows));
    h.ColCount = std::int16_t(WholeNumber(Required(*ldef, "NCOL"), "NCOL", 1, kMaxDEMColumns));
  }
  std::string format;
  {
    auto ddsh = OpenModule(fileName, "DDSH");
    const std::string unit = UpperCase(Required(*ddsh, "UNIT"));
    if (unit == "METERS")
      h.ZUnits = kZMetres;
    else if (unit == "FEET")
      h.ZUnits = kZFeet;
    else
      Refuse("Unsupported SDTS UNIT: " + unit);
    // The cut to eight characters only shortens the message below; neither accepted format is that
    // long.
    format = UpperCase(Required(*ddsh, "FMT")).substr(0, 8);
    if (format != "BI16" && format != "BFP32") Refuse("Unsupported SDTS cell format: " + format);
  }
  if (h.GridKind == kLatLongBasedGrid) {
    auto spdm = OpenModule(fileName, "SPDM");
    // The limits are arc seconds: 180 degrees is 648000 and 90 degrees is 324000.
    h.SWCornerX = WholeNumber(Required(*spdm, "X"), "X", -648000, 648000);
    h.SWCornerY = WholeNumber(Required(*spdm, "Y"), "Y", -324000, 324000);
  } else {
    // The raster's own origin (the centre of its north-west cell) places the
    // grid exactly; the quadrangle's outline only bounds it, so it serves
    // when the raster definition is absent.
    double x = 0, y = 0;
    std::unique_ptr<tSDTStable> rsdf;
    // RSDF may be absent, but one that exists and cannot be opened refuses the whole transfer
    // instead of falling back.
    if (FileExists(ModulePath(fileName, "RSDF"))) rsdf = OpenModule(fileName, "RSDF");
    if (rsdf && AddressValue(*rsdf, "X", x) && AddressValue(*rsdf, "Y", y)) {
      x = originX + scaleX * x;
      // The address is that of the northernmost row, so the southern one lies RowCount - 1
      // spacings lower: with 466 rows of 30 m, 4500000 becomes 4500000 - 13950 = 4486050.
      y = originY + scaleY * y - double(h.RowCount - 1) * h.SpacingY;
      // Written so that a NaN is refused too.
      if (!(std::fabs(x) <= 2e9 && std::fabs(y) <= 2e9)) Refuse("Raster origin out of range");
      h.SWCornerX = std::int32_t(std::lround(x));
      h.SWCornerY = std::int32_t(std::lround(y));
    } else {
      auto spdm = OpenModule(fileName, "SPDM");
      ExternalRingMinimum(*spdm, x, y);
      // Written so that a NaN is refused too.
      if (!(std::fabs(x) <= 2e9 && std::fabs(y) <= 2e9)) Refuse("EXTERNAL ring out of range");
      // The outline need not fall on grid lines, so its lowest x and y are moved up to the next
      // multiple of the spacing.
      h.SWCornerX = SnapUp(x, h.SpacingX);
      h.SWCornerY = SnapUp(y, h.SpacingY);
    }
  }
  {
    auto xref = OpenModule(fileName, "XREF");
    const std::string datum = UpperCase(Value(*xref, "HDAT"));
    // A code not listed here is no error; the datum then stays as it was.
    if (datum == "NAS") h.DatumIndex = kDatumNAD27;
    else if (datum == "NAX") h.DatumIndex = kDatumNAD83;
    else if (datum == "WGC") h.DatumIndex = kDatumWGS72;
    else if (datum == "WGE") h.DatumIndex = kDatumWGS84;
    else if (datum == "PRD") h.DatumIndex = kDatumPUR;
    const std::string zone = Value(*xref, "ZONE");
    if (!zone.empty()) h.UTMZone = std::uint8_t(WholeNumber(zone, "ZONE", 0, 60));
  }
  {
    auto dqpa = OpenModule(fileName, "DQPA");
    const std::string comment = Value(*dqpa, "COMT", "DEM LEVEL");
    // The level is the digit right after the words; a 1 or 2 further on
    // belongs to the prose, so anything else there gives no level.
    const std::size_t digit = comment.find_first_not_of(' ', 9);
    // Nine is the length of "DEM LEVEL": in "DEM LEVEL 2" the search starts at the blank and finds
    // the 2, giving "Level 2".
    if (comment.size() > 9 && digit != std::string::npos &&
        (comment[digit] == '1' || comment[digit] == '2')) {
      report = std::string("Level ") + comment[digit];
      dem.USGSLevel = comment[digit] - '0';
    }
  }

  // Has to precede AllocateGrid and ReadCells, which take the grid's size from the data set and
  // not from arguments.
  dem.DEMHeader = h;
  // A header-only read ends here, so CEL0 is not opened at all.
  if (!Flags().readGrid) return report;
  auto cel0 = OpenModule(fileName, "CEL0");
  const bool floats = format == "BFP32";
  // The grid is allocated only when the cells can be there at all.
  if (!CheckGridFit({h.ColCount, h.RowCount, floats ? 4 : 2, 0}, (long long)cel0->Bytes().size()).fits)
    Refuse(UnexpectedEnd(cel0->Bytes().size(), h.ColCount, h.RowCount));
  if (!dem.AllocateGrid()) Refuse("DEM too large to load");
  // This first pass rounds to whole units; its extremes are what the choice of a finer unit rests
  // on.
  ReadCells(dem, *cel0, floats, 1);
  dem.ComputeElevExtremes();
  // The second test skips a grid in which no valid cell was found.
  if (floats && dem.DEMHeader.ElevMax > kNoElevMax) {
    // Small float values keep their fraction in a finer unit of the same
    // kind: feet stay feet (tenths), metres become decimetres or centimetres.
    // The highest value picks the unit; one whose lowest value would not
    // fit keeps the unit as read.
    tHeightScaleRule rule;
    rule.feet = dem.DEMHeader.ZUnits == kZFeet;
    rule.basis = tHeightScaleBasis::Highest;
    const tHeightScale scale = ChooseHeightScale(dem.DEMHeader.ElevMin, dem.DEMHeader.ElevMax, rule);
    if (scale.factor != 1) {
      dem.DEMHeader.ZUnits = scale.zUnits;
      // Read again from the module because the first pass lost the fractions: 12.34 m was stored
      // as 12, and with factor 10 it becomes 123 decimetres. Unit, cells and extremes must change
      // together.
      ReadCells(dem, *cel0, floats, scale.factor);
      dem.ComputeElevExtremes();
    }
  }
  return report;
}

}  // namespace

// After a failure `dem` may be partly changed, since the name, level, header or grid set before
// the refusal are not undone. Exceptions other than tSDTSFailure pass through.
tReadResult ReadSDTSDEM(tDEMDataSet& dem, const std::string& fileName) {
  LogLine("Read SDTS DEM " + fileName);
  try {
    return tReadResult::Loaded(ReadTransfer(dem, fileName));
  } catch (const tSDTSFailure& f) {
    LogLine(f.reason);
    return tReadResult::Failed(f.reason);
  }
}

std::string UnpackSDTSArchive(const std::string& archive, std::string& folder, std::string& why) {
  namespace fs = std::filesystem;
  folder.clear();
  std::string templ = TempFolder() + "sdts-XXXXXX";
  // mkdtemp writes the unique name over the X's in place, so `templ` holds the real path
  // afterwards.
  if (!mkdtemp(templ.data())) {
    why = "Cannot create a temporary folder";
    return "";
  }
  folder = templ + "/";
  tUnpackOptions options;
  options.targetFolder = folder;
  const tUnpackResult result = UntarFile(archive, options);
  for (const std::string& line : result.problems) LogLine("Unpack " + archive + ": " + line);
  std::string module;
  // An archive that stopped early is refused even if some modules were written, since the set may
  // be incomplete. Lesser problems are only logged.
  if (!result.stopped)
    for (const std::string& path : result.written)
      if (path.size() >= 4 && UpperCase(path.substr(path.size() - 4)) == ".DDF") {
        // Any module will do, because ReadTransfer finds the others from the shared prefix.
        module = path;
        break;
      }
  if (module.empty()) {
    why = result.stopped ? "Archive refused: " + result.problems.back()
                         : "No SDTS module (.DDF) in " + archive;
    // The error_code form keeps a failed removal from throwing and hiding `why`.
    std::error_code ec;
    fs::remove_all(folder, ec);
    folder.clear();
  }
  return module;
}

tReadResult ReadSDTSArchive(tDEMDataSet& dem, const std::string& archive) {
  LogLine("Unpack SDTS transfer " + archive);
  std::string folder, why;
  const std::string module = UnpackSDTSArchive(archive, folder, why);
  if (module.empty()) {
    LogLine(why);
    return tReadResult::Failed(why);
  }
  // Put back after the read, so the data set cannot be left naming a module in the folder removed
  // below.
  const std::string keptName = dem.DEMFileName;
  tReadResult outcome = ReadSDTSDEM(dem, module);
  dem.DEMFileName = keptName;
  std::error_code ec;
  // Reached after a failed read too, because ReadSDTSDEM returns its refusals as a result.
  std::filesystem::remove_all(folder, ec);
  return outcome;
}

void RegisterSDTSReader() {
  tDEMReaderInfo info;
  info.name = "SDTS";
  info.extensions = {".DDF", "TAR.GZ"};
  info.read = [](tDEMDataSet& dem, const std::string& path) {
    // The upper-case copy serves only the test of the ending; the reader gets the path as given,
    // since file names may be case-sensitive.
    const std::string upper = UpperCase(path);
    if (EndsWith(upper, "TAR.GZ"))
      return ReadSDTSArchive(dem, path);
    return ReadSDTSDEM(dem, path);
  };
  RegisterDEMReader(std::move(info));
}

}  // namespace tv
