#include "shell/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <type_traits>

#include "shell/atomic_file.h"
#include "shell/bytes.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

using namespace bytes;

// Sibling fields with a range repair after loading, and the sibling copy of
// the drive letter. Everything else outside the table below belongs to the
// sibling program and is carried through untouched.
namespace off {
constexpr std::size_t RepairedInt16 = 2364, RepairedInt32 = 2603, SiblingDrive = 2485;
}  // namespace off

// Longest code text that fits its field. The two codes start at 1634 and 1640, 6 bytes apart, so
// the text can take 5 of them.
constexpr std::size_t kDatumCodeCapacity = 5;
constexpr double kInt32Max = 2147483647.0;

using PS = ProgramSettings;
using F = SettingsField;

// Every field this program reads or writes: decoding, encoding, range repair,
// the options dialog and the batch tool's "settings" command all walk this
// one table, so they cannot disagree about an offset or a range.
// A function-local table: settings may be read while other files' statics
// are being initialised.
const std::vector<SettingsField>& Table() {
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

// Tells std::array members from single values, so that the functions below can treat them element
// by element.
template <class T>
constexpr bool kIsArray = false;
template <class T, std::size_t N>
constexpr bool kIsArray<std::array<T, N>> = true;

// Decoding and encoding of one value at its offset.
template <class T>
T ReadValue(const std::uint8_t* p, std::size_t capacity) {
  if constexpr (std::is_same_v<T, std::string>) return CountedString(p, capacity);
  else if constexpr (std::is_same_v<T, bool>) return p[0] != 0;
  else if constexpr (std::is_same_v<T, std::uint8_t>) return p[0];
  else if constexpr (std::is_same_v<T, std::int16_t>) return I16LE(p);
  else if constexpr (std::is_same_v<T, std::int32_t>) return I32LE(p);
  else if constexpr (std::is_same_v<T, std::uint32_t>) return U32LE(p);
  else if constexpr (std::is_same_v<T, double>) return F64LE(p);
  else {
    // Whatever has no branch above is taken to be a std::array. A member of another type without
    // value_type stops the build here, so a new field type needs its own branch in both ReadValue
    // and WriteValue.
    T a{};
    using E = typename T::value_type;
    // Elements are packed without gaps: with 2-byte elements, element 3 is read at p + 6. The
    // capacity matters only to strings, hence the 0.
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = ReadValue<E>(p + i * sizeof(E), 0);
    return a;
  }
}

// The inverse of ReadValue, with the same offsets and widths; a change to one must be made in the
// other, or a saved record decodes to different values.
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
  if constexpr (std::is_same_v<T, std::string>) return true;
  else if constexpr (kIsArray<T>) {
    // One bad element makes the whole array fail, and RepairSettingsRanges then replaces all of
    // it.
    for (auto e : v)
      if (!InRange(e, f)) return false;
    return true;
  } else {
    // Every integer type in use here has at most 32 bits, which a double holds exactly, so the
    // conversion cannot move a value across a limit.
    double d = static_cast<double>(v);
    return d >= f.min && d <= f.max;  // false for NaN
  }
}

std::string NumberText(double v) {
  char buf[40];
  // Whole numbers are printed without exponent or decimals, so the limit 1e9 reads "1000000000".
  // Larger magnitudes and fractions go through the search below.
  if (v == std::trunc(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.17g", v);
  // The shortest text that reads back as the same double.
  for (int p = 1; p <= 17; ++p) {
    // For 0.001 one digit is enough and the loop ends at p = 1. NaN equals nothing, not even
    // itself, so it runs through the loop and comes back as the text in buf.
    char shorter[40];
    std::snprintf(shorter, sizeof shorter, "%.*g", p, v);
    if (std::strtod(shorter, nullptr) == v) return shorter;
  }
  return buf;
}

std::string RangeText(const SettingsField& f) {
  return NumberText(f.min) + ".." + NumberText(f.max);
}

// Gives the form that ParseValue reads back: a bool becomes 0 or 1, and array elements are joined
// with commas without blanks.
template <class T>
std::string ValueText(const T& v) {
  if constexpr (std::is_same_v<T, std::string>) return v;
  else if constexpr (kIsArray<T>) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + ValueText(v[i]);
    return out;
  } else if constexpr (std::is_same_v<T, double>) return NumberText(v);
  else return std::to_string(static_cast<long long>(v));
}

// Converts the whole text or nothing: on false, out keeps its value. It checks only what the type
// can hold; the field's own range is left to InRange.
template <class T>
bool ParseValue(const std::string& text, T& out) {
  std::string t = Trim(text);
  if constexpr (std::is_same_v<T, std::string>) {
    // Strings take the text as given, blanks included, since a path may begin or end with one; the
    // trimmed copy serves the other types.
    out = text;
    return true;
  } else if constexpr (kIsArray<T>) {
    T a{};
    std::size_t i = 0, start = 0;
    while (true) {
      auto comma = t.find(',', start);
      // The count test comes first, so a surplus element is refused before a[i] could reach past
      // the array. At the last element comma is npos, and substr cuts the resulting large length
      // to what is left. An empty element, as in "1,,3", fails in the nested call.
      if (i >= a.size() || !ParseValue(t.substr(start, comma - start), a[i])) return false;
      ++i;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // Too few elements are refused as well, so a short list never leaves the rest at zero.
    if (i != a.size()) return false;
    out = a;
    return true;
  } else if constexpr (std::is_same_v<T, double>) {
    char* end = nullptr;
    if (t.empty()) return false;
    double d = std::strtod(t.c_str(), &end);
    // "12x" leaves end at the x and is refused. The second test turns down "inf", "nan" and
    // overflowing text such as "1e999", which strtod accepts.
    if (*end != '\0' || !std::isfinite(d)) return false;
    out = d;
    return true;
  } else {
    char* end = nullptr;
    if (t.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so a value left by an
    // earlier call would refuse a good number.
    errno = 0;
    long long n = std::strtoll(t.c_str(), &end, 10);
    if (*end != '\0' || errno != 0) return false;
    // Keeps the cast below from wrapping: 300 for a one-byte field is refused instead of becoming
    // 44. For a bool the limits are 0 and 1, so "2" is no bool.
    if (n < static_cast<long long>(std::numeric_limits<T>::min()) ||
        n > static_cast<long long>(std::numeric_limits<T>::max()))
      return false;
    out = static_cast<T>(n);
    return true;
  }
}

// The map data tree, one level at a time, in the order it is created.
const char* const kDataTree[] = {
    "",          "DEMS",          "SATS",          "MOVIES",        "IMAGES",
    "DataBase",  "Gazetteer",     "DXF",           "TIGER",         "USGSData",
    "USGSData/DEM-NED",           "USGSData/DEM-24K",              "USGSData/DEM-100K",
    "USGSData/DEM-250K",          "USGSData/DRG-24K",              "USGSData/DRG-100K",
    "USGSData/DRG-250K",          "USGSData/DOQQ", "NimaData",     "NimaData/VPF-shapes",
    "NimaData/rpf",               "NimaData/dted",
};

std::string DefaultMapDataRoot() { return HomeFolder() + "MapData/"; }

std::string ProjectFolderDefault() { return ProgramFolder() + "kx-proj/"; }

// Why a map data root cannot be used, or empty when it can. A relative root
// would grow the tree in whatever folder the program started from, and one
// written on another system ("C:\MapData\") is not a path here at all.
std::string MapDataRootProblem(const std::string& root) {
  if (root.empty()) return "is empty";
  if (root.find('\0') != std::string::npos) return "holds a NUL character";
  if (root.front() != '/') return "is not an absolute path";
  return "";
}

}  // namespace

const std::vector<SettingsField>& SettingsFields() { return Table(); }

// Upper and lower case count as equal. The result points into the static table, so it stays valid
// and must not be freed; null means that no field has the name.
const SettingsField* FindSettingsField(const std::string& name) {
  std::string wanted = UpperCase(name);
  for (const auto& f : Table())
    if (UpperCase(f.name) == wanted) return &f;
  return nullptr;
}

// The visit turns the stored member pointer back into its real type, which selects the matching
// ValueText.
std::string SettingsFieldText(const ProgramSettings& s, const SettingsField& f) {
  return std::visit([&](auto m) { return ValueText(s.*m); }, f.member);
}

// Changes one field from text. The new value is built in v and assigned only after all tests, so
// on false the settings are unchanged and why holds the reason.
bool SetSettingsFieldText(ProgramSettings& s, const SettingsField& f, const std::string& text,
                          std::string& why) {
  return std::visit(
      [&](auto m) {
        using T = std::remove_cvref_t<decltype(s.*m)>;
        T v{};
        if (!ParseValue(text, v)) {
          why = std::string(f.name) + " wants " +
                (std::is_same_v<T, double> ? "a number"
                 : kIsArray<T>             ? "15 comma-separated whole numbers"
                                           : "a whole number") +
                " in " + RangeText(f) + ", not \"" + text + "\"";
          return false;
        }
        if constexpr (std::is_same_v<T, std::string>) {
          if (v.size() > f.capacity || v.find('\0') != std::string::npos) {
            why = std::string(f.name) + " holds at most " + std::to_string(f.capacity) +
                  " characters";
            return false;
          }
          if (std::string(f.name) == "MapDataRoot" && !MapDataRootProblem(v).empty()) {
            why = "MapDataRoot \"" + v + "\" " + MapDataRootProblem(v);
            return false;
          }
        } else if (!InRange(v, f)) {
          // Reached by numbers that fit the type but not the field: SunElevation "95" parses and
          // is then refused for 0..90.
          why = std::string(f.name) + " must be in " + RangeText(f) + ", not " + Trim(text);
          return false;
        }
        s.*m = v;
        return true;
      },
      f.member);
}

// Also serves as the source of replacement values for RepairSettingsRanges, so the defaults must
// themselves lie within the table's ranges.
ProgramSettings DefaultSettings() {
  ProgramSettings d;  // the member initialisers hold the listed defaults
  d.raw.fill(0);
  // Sibling fields whose loaded values are range-repaired start in range.
  bytes::PutI16LE(d.raw.data() + off::RepairedInt16, 1);
  bytes::PutI32LE(d.raw.data() + off::RepairedInt32, 500);
  // Encode starts from raw, so the two values just written survive while the member defaults are
  // laid over the zeros. Afterwards raw and the members agree.
  d.raw = d.Encode();
  return d;
}

// Brings s into range in place and returns one line for each table field it replaced. Filling an
// empty datum code and resetting the two sibling values are done without a line.
std::vector<std::string> RepairSettingsRanges(ProgramSettings& s) {
  std::vector<std::string> repaired;
  static const ProgramSettings defaults = DefaultSettings();
  for (const auto& f : Table()) {
    std::visit(
        [&](auto m) {
          if (!InRange(s.*m, f)) {
            repaired.push_back(std::string(f.name) + " " + ValueText(s.*m) + " is outside " +
                               RangeText(f) + "; using " + ValueText(defaults.*m));
            // An array is replaced as a whole, even when only one element was out of range.
            s.*m = defaults.*m;
          }
        },
        f.member);
  }
  // An empty datum code names no datum; the map and the readouts need one.
  if (s.PrimaryDatumCode.empty()) s.PrimaryDatumCode = defaults.PrimaryDatumCode;
  if (s.SecondaryDatumCode.empty()) s.SecondaryDatumCode = defaults.SecondaryDatumCode;
  // Two sibling fields are known to be saved out of range.
  if (bytes::I16LE(s.raw.data() + off::RepairedInt16) > 10)
    bytes::PutI16LE(s.raw.data() + off::RepairedInt16, 1);
  // These two values have no member, so they are changed directly in raw; Encode copies them from
  // there into the saved record.
  if (bytes::I32LE(s.raw.data() + off::RepairedInt32) <= 0)
    bytes::PutI32LE(s.raw.data() + off::RepairedInt32, 500);
  return repaired;
}

// Overwrites all members listed in the table from raw, so raw must be filled first and unsaved
// changes to those members are lost. Ranges are not looked at; RepairSettingsRanges has to follow.
void ProgramSettings::Decode() {
  for (const auto& f : Table())
    std::visit(
        [&](auto m) {
          using T = std::remove_cvref_t<decltype(this->*m)>;
          this->*m = ReadValue<T>(raw.data() + f.offset, f.capacity);
        },
        f.member);
}

// Builds the record without changing raw, so a caller can try to write it and adopt it only on
// success. A null tooLong is allowed and merely drops the names of strings that did not fit.
std::array<std::uint8_t, kSettingsSize> ProgramSettings::Encode(
    std::vector<std::string>* tooLong) const {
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
              return;
            }
          }
          WriteValue<T>(out.data() + f.offset, f.capacity, this->*m);
        },
        f.member);
  return out;
}

// Created with defaults on first use, so it is usable before any load, though its paths are then
// not yet set up for this machine.
ProgramSettings& Settings() {
  static ProgramSettings settings = DefaultSettings();
  return settings;
}

DataPaths& Paths() {
  static DataPaths paths;
  return paths;
}

std::string SettingsFileName() { return ProgramFolder() + "KARTOVEX.DEF"; }

namespace {

// The run-time paths follow the map data root.
void SetRunTimePaths() {
  ProgramSettings& s = Settings();
  DataPaths& p = Paths();
  // An empty root falls back to the default one. Most folders below come from this root and not
  // from the path fields in the settings, so a changed DEMDirectory does not move demFolder.
  p.mapDataRoot = WithSlash(s.MapDataRoot.empty() ? DefaultMapDataRoot() : s.MapDataRoot);
  p.demFolder = p.mapDataRoot + "DEMS/";
  p.imageryFolder = p.mapDataRoot + "SATS/";
  p.moviesFolder = p.mapDataRoot + "MOVIES/";
  p.imagesFolder = p.mapDataRoot + "IMAGES/";
  p.gazetteerFolder = p.mapDataRoot + "Gazetteer/";
  p.databaseFolder = p.mapDataRoot + "DataBase/";
  p.vectorShapesFolder = p.mapDataRoot + "NimaData/VPF-shapes/";
  p.symbolsFolder = p.mapDataRoot + "geosym/";
  p.projectFolder = ProjectFolderDefault();
  // This also fills the setting itself, so the next save stores it. A value already set is kept,
  // even when it lies outside the root.
  if (s.NIMADataDirectory.empty()) s.NIMADataDirectory = p.mapDataRoot + "NimaData/";
  p.nimaFolder = s.NIMADataDirectory;
}

// The path fields that follow the map data root.
void SetRootPaths(const std::string& root) {
  // The root must already end with '/', because the sub-folder names are simply appended: "/data/"
  // gives "/data/DEMS/". Paths() is not updated here; SetRunTimePaths has to follow.
  ProgramSettings& s = Settings();
  s.MapDataRoot = root;
  s.DEMDirectory = root + "DEMS/";
  s.ImageryDirectory = root + "SATS/";
  s.LastDEMDirectory = root + "DEMS/";
  s.NIMADataDirectory = root + "NimaData/";
  s.ProjectDirectory = ProjectFolderDefault();
  s.WorldProjectionFile = ProgramFolder() + "worldmre.prj";
  // The outside coordinate converter has no Linux build; its path is only
  // remembered for the sibling program.
  s.GeotransPath = "none";
}

enum class SettingsFileState { Absent, Used, Damaged };

// Fields whose stored bytes no writer of the record produces: a text whose
// length byte runs past its field or that holds control characters.
int GarbledTextFields(const std::array<std::uint8_t, kSettingsSize>& raw) {
  int garbled = 0;
  for (const auto& f : Table()) {
    if (!std::holds_alternative<std::string PS::*>(f.member)) continue;
    const std::uint8_t* p = raw.data() + f.offset;
    bool bad = p[0] > f.capacity;
    for (std::size_t i = 1; !bad && i <= std::min<std::size_t>(p[0], f.capacity); ++i)
      bad = p[i] < 0x20 || p[i] == 0x7F;
    garbled += bad;
  }
  return garbled;
}

// A record this damaged was not saved by any version of the program: a
// truncated copy, a file of another kind, random bytes. Fewer faults are the
// known slips of old versions, repaired quietly.
constexpr int kDamagedFieldCount = 3;

// Reads the settings file into `s` and repairs what it holds. Absent when
// there is no file; Damaged (with `damage` saying how) when it is not one
// record long or too many fields hold what no version saved. The notes say
// what was repaired, for the log of the caller that keeps one.
SettingsFileState ReadSettingsFile(ProgramSettings& s, std::vector<std::string>& notes,
                                   std::string& damage) {
  std::string name = SettingsFileName();
  const long long size = FileSize(name);
  if (size < 0) return SettingsFileState::Absent;
  std::string data;
  if (size != static_cast<long long>(kSettingsSize) || !ReadWholeFile(name, data) ||
      data.size() != kSettingsSize) {
    damage = IntToText(size) + " bytes long, not " + IntToText(kSettingsSize);
    return SettingsFileState::Damaged;
  }
  std::copy(data.begin(), data.end(), s.raw.begin());
  const int garbled = GarbledTextFields(s.raw);
  s.Decode();
  notes = RepairSettingsRanges(s);
  if (garbled + int(notes.size()) >= kDamagedFieldCount) {
    damage = IntToText(garbled + int(notes.size())) + " fields hold values no version saves";
    return SettingsFileState::Damaged;
  }
  std::string problem = MapDataRootProblem(s.MapDataRoot);
  if (!problem.empty()) {
    if (!s.MapDataRoot.empty())
      notes.push_back("MapDataRoot \"" + s.MapDataRoot + "\" " + problem + "; using " +
                      DefaultMapDataRoot());
    SetRootPaths(DefaultMapDataRoot());
  }
  return SettingsFileState::Used;
}

// Puts a damaged settings file aside as NAME.bad, writes the defaults in its
// place and says so once: the next start finds the repaired file.
void ReplaceDamagedSettings(const std::string& damage) {
  const std::string name = SettingsFileName();
  const std::string kept = name + ".bad";
  ResetSettings(true);
  std::string line = "Settings file " + name + " is damaged (" + damage + "): ";
  if (std::rename(name.c_str(), kept.c_str()) == 0)
    line += "kept as " + kept + ", ";
  else
    line += "it could not be kept aside (" + std::string(std::strerror(errno)) + "), ";
  const auto bytes = Settings().Encode();
  if (WriteFileAtomically(name, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) {
    Settings().raw = bytes;
    line += "the defaults written in its place";
  } else {
    line += "the defaults used for this run";
  }
  LogLine(line);
  AddMessage(line);
}

}  // namespace

// With detectPaths, everything returns to its default and the paths are built anew from the
// default root. Without it, the path fields and both drive values survive. Either way raw is
// replaced too, so the sibling program's other bytes go back to their starting values.
void ResetSettings(bool detectPaths) {
  ProgramSettings& s = Settings();
  ProgramSettings fresh = DefaultSettings();
  if (!detectPaths) {
    // Without detection the path fields keep their values.
    for (const auto& f : Table())
      if (auto* m = std::get_if<std::string PS::*>(&f.member); m && f.capacity == kPathCapacity)
        fresh.*(*m) = s.*(*m);
    // The loop above passes over the datum codes, whose capacity differs from that of a path, so
    // they do return to their defaults. The drive is no string and is carried over by hand.
    fresh.MapDataDrive = s.MapDataDrive;
    fresh.raw[off::SiblingDrive] = s.raw[off::SiblingDrive];
    fresh.GeotransPath = "none";
    s = fresh;
    return;
  }
  s = fresh;
  // On Linux there are no drives to search: the tree lives under the map
  // data root, ~/MapData by default, created there without a question.
  SetRootPaths(DefaultMapDataRoot());
  // The sibling's copy has no table entry, so Encode would not bring it into step with
  // MapDataDrive.
  s.raw[off::SiblingDrive] = s.MapDataDrive;
  SetRunTimePaths();
}

// Can run again at any time: folders that exist are left as they are, and the run-time paths are
// then set from the current root.
void SetUpDataTree() {
  ProgramSettings& s = Settings();
  std::string root = WithSlash(s.MapDataRoot.empty() ? DefaultMapDataRoot() : s.MapDataRoot);
  // MakeFolder creates one level only, so the list names each parent before its children, starting
  // with "" for the root itself. A new entry has to come after its parent.
  for (const char* sub : kDataTree) MakeFolder(root + sub);
  // The project folder lies inside the program folder, which must therefore exist before the next
  // calls.
  EnsureProgramFolder();
  std::string project = ProjectFolderDefault();
  MakeFolder(project);
  MakeFolder(project + "FANS");
  MakeFolder(project + "POINTS");
  SetRunTimePaths();
}

// Cancelling, or choosing a folder that cannot serve as root, changes nothing. An accepted root
// takes effect at once but is not written to disk here; that takes a SaveSettings.
void PickMapDataDrive() {
  std::string folder = Paths().mapDataRoot.empty() ? DefaultMapDataRoot() : Paths().mapDataRoot;
  if (!PickFolder("Map data drive", folder)) return;
  std::string root = WithSlash(folder);
  std::string problem = MapDataRootProblem(root);
  if (!problem.empty()) {
    ShowInfo("The map data folder \"" + folder + "\" " + problem);
    return;
  }
  SetRootPaths(root);
  SetUpDataTree();
}

SettingsLock::SettingsLock() {
  EnsureProgramFolder();
  fd_ = open((SettingsFileName() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

SettingsLock::~SettingsLock() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}

void LoadSettings() {
  ProgramSettings& s = Settings();
  std::string name = SettingsFileName();
  std::vector<std::string> notes;
  std::string damage;
  const SettingsFileState state = ReadSettingsFile(s, notes, damage);
  if (state == SettingsFileState::Used) {
    for (const auto& n : notes) LogLine("Settings: " + n);
    if (!FileExists(s.WorldProjectionFile))
      s.WorldProjectionFile = ProgramFolder() + "worldmre.prj";
  } else if (state == SettingsFileState::Damaged) {
    ReplaceDamagedSettings(damage);
  } else {
    ResetSettings(true);
  }
  SetUpDataTree();
  Paths().moviesFolder = Paths().mapDataRoot + "MOVIES/";
  LogLine("Loaded DEM defaults");
  LogLine("  default map: " + IntToText(s.DefaultDisplay));
}

void LoadSettingsReadOnly() {
  ProgramSettings& s = Settings();
  std::vector<std::string> notes;
  std::string damage;
  // ResetSettings only sets fields and run-time paths; the tree is created
  // by SetUpDataTree, which the batch tool never calls. A damaged file is
  // the one thing it writes: put aside and replaced, once.
  const SettingsFileState state = ReadSettingsFile(s, notes, damage);
  if (state == SettingsFileState::Damaged) {
    SettingsLock lock;
    // Another run may have repaired it meanwhile.
    if (ReadSettingsFile(s, notes, damage) == SettingsFileState::Damaged)
      ReplaceDamagedSettings(damage);
  } else if (state == SettingsFileState::Absent) {
    ResetSettings(true);
  }
  SetRunTimePaths();
}

// False means the file was not written, and the user has been told. A string that does not fit is
// only logged: the rest is saved, and that field keeps its earlier bytes.
bool SaveSettings() {
  ProgramSettings& s = Settings();
  std::vector<std::string> tooLong;
  auto bytes = s.Encode(&tooLong);
  for (const auto& field : tooLong)
    LogLine("Settings: " + field + " is longer than " + IntToText(kPathCapacity) +
            " characters and was not stored");
  std::string data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  EnsureProgramFolder();
  if (!WriteFileAtomically(SettingsFileName(), data)) {
    // The user believes the options are kept; say plainly that they are not.
    std::string line = "Settings could not be saved to " + SettingsFileName();
    LogLine(line);
    AddMessage(line);
    return false;
  }
  // Done only after the write succeeded, so raw keeps matching what was last stored and a string
  // too long next time falls back to that.
  s.raw = bytes;
  LogLine("Save defaults, now  default map: " + IntToText(s.DefaultDisplay));
  return true;
}

// Reads all lines into memory at once. A file that cannot be opened gives an index without lines,
// not an error.
tMapFileIndex::tMapFileIndex(const std::string& fileName) {
  auto slash = fileName.find_last_of('/');
  // The slash is kept so that Resolve can simply append: "maps/list.txt" gives "maps/", and a bare
  // "list.txt" gives an empty folder, which leaves names relative to the current one.
  folder_ = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
  std::ifstream in(fileName, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // getline removes only the '\n', so lines ending in CR LF would otherwise keep a '\r' that
    // becomes part of a file name. Blank lines are stored too, which keeps line positions as in
    // the file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
  }
}

// Names are relative to the index file's folder, not to the one the program was started in: with
// "maps/", "a.dem" becomes "maps/a.dem". Whether the file exists is not checked.
std::string tMapFileIndex::Resolve(const std::string& name) const {
  if (!name.empty() && name.front() == '/') return name;
  return folder_ + name;
}

}  // namespace tv
