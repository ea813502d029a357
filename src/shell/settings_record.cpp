// The settings record: one table of the fields this program reads and
// writes, and the fixed-layout encoding, text form and range repair that
// all follow from it.
#include "shell/settings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

#include "shell/bytes.h"
#include "shell/data_paths.h"
#include "shell/text.h"

namespace tv {

namespace {

using namespace bytes;

// Two fields of the record this program does not use but repairs after
// loading, as the record is known to be saved with them out of range.
constexpr std::size_t kRepairedInt16Offset = 2364, kRepairedInt32Offset = 2603;

// Each text field takes one byte more than its capacity: the datum codes at 1634 and 1640 are 5 +
// 1 bytes apart, as the path fields at 1 and 137 are 135 + 1.
constexpr std::size_t kDatumCodeCapacity = 5;
// Table ranges are doubles, which hold the largest 32-bit integer exactly.
constexpr double kInt32Max = 2147483647.0;

using PS = ProgramSettings;

// Every field this program reads or writes: decoding, encoding, range repair,
// the options dialog and the batch tool's "settings" command all walk this
// one table, so they cannot disagree about an offset or a range.
// A function-local table: settings may be read while other files' statics
// are being initialised.
const std::vector<SettingsField>& Table() {
  // The type of the member pointer sets how many bytes a field takes, so an entry's offset and
  // member type must fit together without overlapping a neighbour: SlopeLimits at 2273 takes 15 *
  // 2 bytes and ends where SlopeColours starts, at 2303. Text entries leave the range at 0, 0
  // because InRange doesn't look at it for text. The order of entries decides only the order of
  // repair messages and of names in `tooLong`, not the layout.
  static const std::vector<SettingsField> fields = {
    {"MapDataDrive", 0, &PS::MapDataDrive, 0, 255},
    {"DEMDirectory", 1, &PS::DEMDirectory, 0, 0, kPathCapacity},
    {"ProjectDirectory", 137, &PS::ProjectDirectory, 0, 0, kPathCapacity},
    {"ImageryDirectory", 273, &PS::ImageryDirectory, 0, 0, kPathCapacity},
    {"LastDEMDirectory", 681, &PS::LastDEMDirectory, 0, 0, kPathCapacity},
    {"WorldProjectionFile", 817, &PS::WorldProjectionFile, 0, 0, kPathCapacity},
    {"DEMIndexFile", 953, &PS::DEMIndexFile, 0, 0, kPathCapacity},
    {"DEMSelectionBaseMap", 1089, &PS::DEMSelectionBaseMap, 0, 0, kPathCapacity},
    {"GeotransPath", 1225, &PS::GeotransPath, 0, 0, kPathCapacity},
    {"MapDataRoot", 1361, &PS::MapDataRoot, 0, 0, kPathCapacity},
    {"NIMADataDirectory", 1497, &PS::NIMADataDirectory, 0, 0, kPathCapacity},
    {"ProgramMode", 1633, &PS::ProgramMode, kProgramRegular, kProgramPAPA},
    {"PrimaryDatumCode", 1634, &PS::PrimaryDatumCode, 0, 0, kDatumCodeCapacity},
    {"SecondaryDatumCode", 1640, &PS::SecondaryDatumCode, 0, 0, kDatumCodeCapacity},
    {"ElevMapType", 1646, &PS::ElevMapType, 0, 20},
    {"LatLongFormat", 1647, &PS::LatLongFormat, 0, 2},
    {"DefaultDisplay", 1648, &PS::DefaultDisplay, 0, 3},
    {"MapGridKind", 1649, &PS::MapGridKind, kMapGridUTM, kMapGridNone},
    {"SlopeAlgorithm", 1650, &PS::SlopeAlgorithm, 0, 7},
    {"SlopeColouring", 1651, &PS::SlopeColouring, 0, 5},
    {"LocationFormat", 1652, &PS::LocationFormat, 0, 3},
    {"SpeedUnits", 1653, &PS::SpeedUnits, 0, 3},
    {"DXFMaxSegments", 1655, &PS::DXFMaxSegments, 1, kInt32Max},
    {"DXFInUTM", 1659, &PS::DXFInUTM, 0, 1},
    {"GeomorphometryMenu", 1961, &PS::GeomorphometryMenu, 0, 1},
    {"MethodComparisonsMenu", 1963, &PS::MethodComparisonsMenu, 0, 1},
    {"ConversionsMenu", 1964, &PS::ConversionsMenu, 0, 1},
    {"CartographyMenu", 1975, &PS::CartographyMenu, 0, 1},
    {"SaveDefaultsOnExit", 1980, &PS::SaveDefaultsOnExit, 0, 1},
    {"ToolBars", 1981, &PS::ToolBars, 0, 1},
    {"LakeCheck", 1983, &PS::LakeCheck, 0, 1},
    {"SeaLevelCheck", 1984, &PS::SeaLevelCheck, 0, 1},
    {"DualElevations", 1985, &PS::DualElevations, 0, 1},
    {"ColourLegend", 1988, &PS::ColourLegend, 0, 1},
    {"ImportReports", 1994, &PS::ImportReports, 0, 1},
    {"LatLongLabels", 1998, &PS::LatLongLabels, 0, 1},
    {"UTMLabels", 1999, &PS::UTMLabels, 0, 1},
    {"ReflectanceColours", 2016, &PS::ReflectanceColours, 0, 2},
    {"DEMFilterIndex", 2031, &PS::DEMFilterIndex, 1, 1000},
    {"MaxDrapeWidth", 2079, &PS::MaxDrapeWidth, 1, 6000},
    {"MaxDrapeHeight", 2083, &PS::MaxDrapeHeight, 1, 6000},
    {"VectorMapWidth", 2087, &PS::VectorMapWidth, 1, 16000},
    {"VectorMapHeight", 2091, &PS::VectorMapHeight, 1, 16000},
    {"DefaultMapWidth", 2095, &PS::DefaultMapWidth, 1, 16000},
    {"DefaultMapHeight", 2099, &PS::DefaultMapHeight, 1, 16000},
    {"ContourIntervalDefault", 2105, &PS::ContourIntervalDefault, 1, 32767},
    {"SamplingInterval", 2107, &PS::SamplingInterval, 1, 15},
    {"IHSIntensity", 2109, &PS::IHSIntensity, 0, 255},
    {"IHSHueRange", 2111, &PS::IHSHueRange, 0, 255},
    {"IHSSaturation", 2113, &PS::IHSSaturation, 0, 255},
    {"SlopeCategoryCount", 2115, &PS::SlopeCategoryCount, 0, 15},
    {"SunAzimuth", 2142, &PS::SunAzimuth, 0, 360},
    {"SunElevation", 2150, &PS::SunElevation, 0, 90},
    {"VertExag", 2158, &PS::VertExag, 0.001, 1000},
    {"SlopeLimits", 2273, &PS::SlopeLimits, 0, 32767},
    {"SlopeColours", 2303, &PS::SlopeColours, 0, 0xFFFFFF},
    {"MissingToSeaLevel", 2463, &PS::MissingToSeaLevel, 0, 1},
    {"ElevDisplayUnit", 2615, &PS::ElevDisplayUnit, 0, 1},
    {"WrapETOPO5", 2631, &PS::WrapETOPO5, 0, 1},
    {"MaxGapToFill", 2632, &PS::MaxGapToFill, 0, 255},
    {"BothDatumsWhenRoaming", 2633, &PS::BothDatumsWhenRoaming, 0, 1},
    {"VerifySubsetCorners", 2635, &PS::VerifySubsetCorners, 0, 1},
    {"MGRSAndLatLongWhenRoaming", 2636, &PS::MGRSAndLatLongWhenRoaming, 0, 1},
    {"AutoFillHolesOnMerge", 2637, &PS::AutoFillHolesOnMerge, 0, 1},
    {"ShowRoamOnAllMaps", 2639, &PS::ShowRoamOnAllMaps, 0, 2},
    {"VerifyCloseDEMs", 2642, &PS::VerifyCloseDEMs, 0, 1},
    {"DefaultUTMZone", 2653, &PS::DefaultUTMZone, 1, 60},
    {"OverlayColour", 2671, &PS::OverlayColour, 0, 0xFFFFFF},
    {"MissingColour", 2675, &PS::MissingColour, 0, 0xFFFFFF},
    {"WaterColour", 2679, &PS::WaterColour, 0, 0xFFFFFF},
    {"VerifyDatums", 2732, &PS::VerifyDatums, 0, 1},
    {"MaxMapSize", 2734, &PS::MaxMapSize, 1, 16000},
    {"UnderwaterElevs", 2738, &PS::UnderwaterElevs, 0, 1},
    {"SphericalThreshold", 2739, &PS::SphericalThreshold, 1, 255},
    {"ScaleBar", 2767, &PS::ScaleBar, 0, 1},
    {"MapMemoryCheck", 2784, &PS::MapMemoryCheck, 0, 255},
    // Map overlays and tools.
    {"FullUTMLabels", 2785, &PS::FullUTMLabels, 0, 1},
    {"SecondaryGrid", 2007, &PS::SecondaryGrid, 0, 1},
    {"GridColour", 2663, &PS::GridColour, 0, 0xFFFFFF},
    {"SecondaryGridColour", 2667, &PS::SecondaryGridColour, 0, 0xFFFFFF},
    {"GridWidth", 2725, &PS::GridWidth, 1, 50},
    {"SecondaryGridWidth", 2726, &PS::SecondaryGridWidth, 1, 50},
    {"DeclinationDiagram", 2634, &PS::DeclinationDiagram, 0, 1},
    {"TerrainCategoryLegend", 2770, &PS::TerrainCategoryLegend, 0, 1},
    {"ContourWidth", 2103, &PS::ContourWidth, 1, 50},
    {"IndexContourWidth", 2742, &PS::IndexContourWidth, 1, 50},
    {"ContourColouring", 1654, &PS::ContourColouring, 0, 3},
    {"RegularContourColour", 2683, &PS::RegularContourColour, 0, 0xFFFFFF},
    {"IndexContourColour", 2687, &PS::IndexContourColour, 0, 0xFFFFFF},
    {"HighIndexContourColour", 2691, &PS::HighIndexContourColour, 0, 0xFFFFFF},
    {"OverlayContourColour", 2695, &PS::OverlayContourColour, 0, 0xFFFFFF},
    {"LowIndexContourColour", 2699, &PS::LowIndexContourColour, 0, 0xFFFFFF},
    {"ZeroContourColour", 2703, &PS::ZeroContourColour, 0, 0xFFFFFF},
    {"LabelContours", 2741, &PS::LabelContours, 0, 1},
    {"MaxMergeSlope", 2464, &PS::MaxMergeSlope, 0, 1000},
    {"CurvatureMethod", 2017, &PS::CurvatureMethod, 0, 3},
    {"RefractionK", 2117, &PS::RefractionK, 0.01, 100},
    {"PrinterScale", 2134, &PS::PrinterScale, 1, 1e9},
    {"ForcePrinterBW", 1977, &PS::ForcePrinterBW, 0, 1},
};
  return fields;
}

// Tells the array fields from single values, so that the templates below can go through the
// elements one by one.
template <class T>
constexpr bool kIsArray = false;
template <class T, std::size_t N>
constexpr bool kIsArray<std::array<T, N>> = true;

// Decoding and encoding of one value at its offset.
template <class T>
T ReadValue(const std::uint8_t* p, std::size_t capacity) {
  // Any nonzero byte reads as true, while WriteValue stores true as 1, so a flag loaded as 255 is
  // written back as 1. A flag can therefore never be out of range after decoding.
  if constexpr (std::is_same_v<T, std::string>) return CountedString(p, capacity);
  else if constexpr (std::is_same_v<T, bool>) return p[0] != 0;
  else if constexpr (std::is_same_v<T, std::uint8_t>) return p[0];
  else if constexpr (std::is_same_v<T, std::int16_t>) return I16LE(p);
  else if constexpr (std::is_same_v<T, std::int32_t>) return I32LE(p);
  else if constexpr (std::is_same_v<T, std::uint32_t>) return U32LE(p);
  else if constexpr (std::is_same_v<T, double>) return F64LE(p);
  else {
    T a{};
    using E = typename T::value_type;
    // Elements are packed without gaps, so SlopeColours[2] is read at 2303 + 2 * 4 = 2311. The
    // capacity is 0 because elements are numbers, not text.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = ReadValue<E>(p + i * sizeof(E), 0);
    return a;
  }
}

// Mirror of ReadValue: a type added to one needs the same width and byte order in the other, or a
// saved record reads back differently.
template <class T>
void WriteValue(std::uint8_t* p, std::size_t capacity, const T& v) {
  if constexpr (std::is_same_v<T, std::string>) PutCountedString(p, capacity, v);
  else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t>) p[0] = std::uint8_t(v);
  else if constexpr (std::is_same_v<T, std::int16_t>) PutI16LE(p, v);
  else if constexpr (std::is_same_v<T, std::int32_t>) PutI32LE(p, v);
  else if constexpr (std::is_same_v<T, std::uint32_t>) PutU32LE(p, v);
  else if constexpr (std::is_same_v<T, double>) PutF64LE(p, v);
  else {
    using E = typename T::value_type;
    for (std::size_t i = 0; i < v.size(); ++i) WriteValue<E>(p + i * sizeof(E), 0, v[i]);
  }
}

template <class T>
bool InRange(const T& v, const SettingsField& f) {
  // Text has no numeric range. Its length is checked by SetSettingsFieldText and Encode instead.
  if constexpr (std::is_same_v<T, std::string>) return true;
  else if constexpr (kIsArray<T>) {
    // One bad element fails the whole array, so RepairSettingsRanges then resets all 15 elements,
    // not just that one.
    for (auto e : v)
      if (!InRange(e, f)) return false;
    return true;
  } else {
    // The integer fields have at most 32 bits and convert to double without rounding, so the
    // limits themselves are accepted exactly.
    double d = static_cast<double>(v);
    return d >= f.min && d <= f.max;  // false for NaN
  }
}

// Formats numbers for messages and for the text form of fields. Whole values below 1e15 come out
// plain, so PrinterScale gives "50000" and not "5e+04".
std::string NumberText(double v) {
  char buf[40];
  if (v == std::trunc(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  // Kept for NaN, which equals nothing, itself included, and so never leaves the loop below early.
  // Other doubles read back exactly with 17 digits at the latest.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  // The shortest text that reads back as the same double.
  for (int p = 1; p <= 17; ++p) {
    char shorter[40];
    // For 0.45 one digit gives "0.5", which differs, and two digits give "0.45", which reads back
    // the same and is returned.
    std::snprintf(shorter, sizeof shorter, "%.*g", p, v);
    if (std::strtod(shorter, nullptr) == v) return shorter;
  }
  return buf;
}

std::string RangeText(const SettingsField& f) {
  return NumberText(f.min) + ".." + NumberText(f.max);
}

// Integers are widened before printing so that byte fields appear as numbers: a MapDataDrive of
// 'C' gives "67". The result for an array is in the form ParseValue accepts.
template <class T>
std::string ValueText(const T& v) {
  if constexpr (std::is_same_v<T, std::string>) return v;
  else if constexpr (kIsArray<T>) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) out += ',';
      out += ValueText(v[i]);
    }
    return out;
  } else if constexpr (std::is_same_v<T, double>) return NumberText(v);
  else return std::to_string(static_cast<long long>(v));
}

// Turns text into a value of the field's type and leaves `out` untouched on failure. It checks
// what the type can hold, but not the field's range, which is left to InRange.
template <class T>
bool ParseValue(const std::string& text, T& out) {
  std::string t = Trim(text);
  if constexpr (std::is_same_v<T, std::string>) {
    // Text keeps its leading and trailing spaces, unlike numbers, which are parsed from the
    // trimmed copy.
    out = text;
    return true;
  } else if constexpr (kIsArray<T>) {
    T a{};
    std::size_t i = 0, start = 0;
    while (true) {
      auto comma = t.find(',', start);
      // The index is tested first, so a sixteenth element fails before a[i] is touched. With no
      // further comma, `comma - start` is a huge count that substr cuts to the end of the text. An
      // empty element, as in "1,,3" or after a trailing comma, fails in the nested call.
      if (i >= a.size() || !ParseValue(t.substr(start, comma - start), a[i])) return false;
      ++i;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // Too short a list is refused as well. The elements went into a local array, so a list that
    // fails halfway changes nothing in `out`.
    if (i != a.size()) return false;
    out = a;
    return true;
  } else if constexpr (std::is_same_v<T, double>) {
    char* end = nullptr;
    if (t.empty()) return false;
    double d = std::strtod(t.c_str(), &end);
    // The whole text must be used up, so "45deg" fails. strtod also accepts "inf" and "nan" and
    // returns infinity on overflow, and the finite test turns these away.
    if (*end != '\0' || !std::isfinite(d)) return false;
    out = d;
    return true;
  } else {
    char* end = nullptr;
    if (t.empty()) return false;
    // strtoll reports overflow through errno and doesn't clear it on success, so a value left by
    // an earlier call would look like a failure.
    errno = 0;
    long long n = std::strtoll(t.c_str(), &end, 10);
    if (*end != '\0' || errno != 0) return false;
    // Without this test the cast below would wrap: 300 would become 44 in a byte field. For bool
    // the limits are 0 and 1, so "2" is refused.
    if (n < static_cast<long long>(std::numeric_limits<T>::min()) ||
        n > static_cast<long long>(std::numeric_limits<T>::max()))
      return false;
    out = static_cast<T>(n);
    return true;
  }
}

}  // namespace

const std::vector<SettingsField>& SettingsFields() { return Table(); }

// The pointer refers to the static table and stays valid for the rest of the run. An unknown name
// gives nullptr.
const SettingsField* FindSettingsField(const std::string& name) {
  std::string wanted = UpperCase(name);
  for (const auto& f : Table())
    if (UpperCase(f.name) == wanted) return &f;
  return nullptr;
}

// The visit picks the ValueText instance that matches the member's type. The text comes from the
// decoded member, not from `raw`.
std::string SettingsFieldText(const ProgramSettings& s, const SettingsField& f) {
  return std::visit([&](auto m) { return ValueText(s.*m); }, f.member);
}

// Parses into a temporary, checks it and only then stores it, so every failure leaves the field as
// it was. Only the member changes; `raw` keeps the old bytes until an Encode result is put there.
// `why` is written only on failure.
bool SetSettingsFieldText(ProgramSettings& s, const SettingsField& f, const std::string& text,
                          std::string& why) {
  return std::visit(
      [&](auto m) {
        using T = std::remove_cvref_t<decltype(s.*m)>;
        T v{};
        // A number too large for the type already fails here: GridWidth "300" doesn't fit a byte
        // and gets the "wants" message, while DefaultUTMZone "300" fits 16 bits and gets the "must
        // be in" message below.
        if (!ParseValue(text, v)) {
          why = std::string(f.name) + " wants " +
                (std::is_same_v<T, double> ? "a number"
                 : kIsArray<T>             ? "15 comma-separated whole numbers"
                                           : "a whole number") +
                " in " + RangeText(f) + ", not \"" + text + "\"";
          return false;
        }
        if constexpr (std::is_same_v<T, std::string>) {
          // The length is counted in bytes, so a non-ASCII character in UTF-8 uses up more than
          // one. Text with an embedded NUL is refused too.
          if (v.size() > f.capacity || v.find('\0') != std::string::npos) {
            why = std::string(f.name) + " holds at most " + std::to_string(f.capacity) +
                  " characters";
            return false;
          }
          // MapDataRoot has a further condition of its own: an empty result from
          // MapDataRootProblem means the path is accepted, any other result completes the message.
          if (std::string(f.name) == "MapDataRoot" && !MapDataRootProblem(v).empty()) {
            why = "MapDataRoot \"" + v + "\" " + MapDataRootProblem(v);
            return false;
          }
        } else if (!InRange(v, f)) {
          why = std::string(f.name) + " must be in " + RangeText(f) + ", not " + Trim(text);
          return false;
        }
        s.*m = v;
        return true;
      },
      f.member);
}

ProgramSettings DefaultSettings() {
  ProgramSettings d;  // the member initialisers hold the listed defaults
  d.raw.fill(0);
  // The unused fields that are repaired after loading start in range.
  bytes::PutI16LE(d.raw.data() + kRepairedInt16Offset, 1);
  bytes::PutI32LE(d.raw.data() + kRepairedInt32Offset, 500);
  // Encode starts from the `raw` prepared above, so the two unlisted values survive and the listed
  // defaults are added. After this `raw` and the members agree.
  d.raw = d.Encode();
  return d;
}

// Works on decoded members, so Decode must have run first. The repaired values reach the record's
// bytes with the next Encode.
std::vector<std::string> RepairSettingsRanges(ProgramSettings& s) {
  std::vector<std::string> repaired;
  // Built on the first call and reused, since the defaults don't change.
  static const ProgramSettings defaults = DefaultSettings();
  for (const auto& f : Table()) {
    std::visit(
        [&](auto m) {
          // This also catches a NaN in the double fields, because InRange is false for it.
          if (!InRange(s.*m, f)) {
            repaired.push_back(std::string(f.name) + " " + ValueText(s.*m) + " is outside " +
                               RangeText(f) + "; using " + ValueText(defaults.*m));
            s.*m = defaults.*m;
          }
        },
        f.member);
  }
  // An empty datum code names no datum; the map and the readouts need one.
  if (s.PrimaryDatumCode.empty()) s.PrimaryDatumCode = defaults.PrimaryDatumCode;
  // Empty text passes InRange, so both codes need this separate test. These replacements add no
  // line to the returned list.
  if (s.SecondaryDatumCode.empty()) s.SecondaryDatumCode = defaults.SecondaryDatumCode;
  // Two fields this program does not use are known to be saved out of range.
  if (bytes::I16LE(s.raw.data() + kRepairedInt16Offset) > 10)
    bytes::PutI16LE(s.raw.data() + kRepairedInt16Offset, 1);
  // These two values have no member, so they are changed in `raw` directly, and Encode carries
  // them over with its copy. They are not reported either.
  if (bytes::I32LE(s.raw.data() + kRepairedInt32Offset) <= 0)
    bytes::PutI32LE(s.raw.data() + kRepairedInt32Offset, 500);
  return repaired;
}

// Overwrites every listed member with what `raw` holds, without checking ranges, so a loaded
// record needs RepairSettingsRanges afterwards.
void ProgramSettings::Decode() {
  for (const auto& f : Table())
    std::visit(
        [&](auto m) {
          using T = std::remove_cvref_t<decltype(this->*m)>;
          this->*m = ReadValue<T>(raw.data() + f.offset, f.capacity);
        },
        f.member);
}

std::array<std::uint8_t, kSettingsSize> ProgramSettings::Encode(
    std::vector<std::string>* tooLong) const {
  // Starting from a copy of `raw` is what preserves the bytes outside the table. `raw` itself
  // stays as it was; a caller that wants it current must assign the result.
  std::array<std::uint8_t, kSettingsSize> out = raw;
  for (const auto& f : Table())
    std::visit(
        [&](auto m) {
          using T = std::remove_cvref_t<decltype(this->*m)>;
          if constexpr (std::is_same_v<T, std::string>) {
            // A path cut to its field would name another place; keep what
            // the field held instead and let the caller say why.
            if ((this->*m).size() > f.capacity) {
              if (tooLong) tooLong->push_back(f.name);
              // Leaves only the lambda for this field; the loop goes on with the next one.
              return;
            }
          }
          WriteValue<T>(out.data() + f.offset, f.capacity, this->*m);
        },
        f.member);
  return out;
}

// The one shared, changeable settings object, built from the defaults on first use, so it can be
// called while other statics are still being initialised.
ProgramSettings& Settings() {
  static ProgramSettings settings = DefaultSettings();
  return settings;
}

}  // namespace tv
