#include "shell/settings.h"

#include <cstdio>
#include <fstream>

#include "shell/atomic_file.h"
#include "shell/bytes.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

namespace {

using namespace bytes;

// Offsets of the fields this program uses. Everything else in the record
// belongs to the sibling program and is carried through untouched.
namespace off {
constexpr std::size_t MapDataDrive = 0, DEMDirectory = 1, ProjectDirectory = 137,
                      ImageryDirectory = 273, LastDEMDirectory = 681, WorldProjectionFile = 817,
                      DEMIndexFile = 953, DEMSelectionBaseMap = 1089, GeotransPath = 1225,
                      MapDataRoot = 1361, NIMADataDirectory = 1497, ProgramMode = 1633,
                      PrimaryDatumCode = 1634, SecondaryDatumCode = 1640, LatLongFormat = 1647,
                      DefaultDisplay = 1648, MapGridKind = 1649, SlopeAlgorithm = 1650,
                      LocationFormat = 1652, SpeedUnits = 1653, DXFMaxSegments = 1655,
                      DXFInUTM = 1659, SaveDefaultsOnExit = 1980, ToolBars = 1981,
                      DualElevations = 1985, ImportReports = 1994, DEMFilterIndex = 2031,
                      MaxDrapeWidth = 2079, MaxDrapeHeight = 2083, VectorMapWidth = 2087,
                      VectorMapHeight = 2091, DefaultMapWidth = 2095, DefaultMapHeight = 2099,
                      SamplingInterval = 2107, IHSIntensity = 2109, IHSHueRange = 2111,
                      IHSSaturation = 2113, SunAzimuth = 2142, SunElevation = 2150,
                      VertExag = 2158, MissingToSeaLevel = 2463, WrapETOPO5 = 2631,
                      MaxGapToFill = 2632, BothDatumsWhenRoaming = 2633,
                      VerifySubsetCorners = 2635, MGRSAndLatLongWhenRoaming = 2636,
                      AutoFillHolesOnMerge = 2637, VerifyCloseDEMs = 2642, DefaultUTMZone = 2653,
                      OverlayColour = 2671, MissingColour = 2675, WaterColour = 2679,
                      VerifyDatums = 2732, MaxMapSize = 2734, SphericalThreshold = 2739,
                      MapMemoryCheck = 2784;
// Map display.
constexpr std::size_t ElevMapType = 1646, SlopeColouring = 1651, GeomorphometryMenu = 1961,
                      MethodComparisonsMenu = 1963, ConversionsMenu = 1964, CartographyMenu = 1975,
                      LakeCheck = 1983, SeaLevelCheck = 1984, ColourLegend = 1988,
                      LatLongLabels = 1998, UTMLabels = 1999, ReflectanceColours = 2016,
                      ContourIntervalDefault = 2105, SlopeCategoryCount = 2115,
                      SlopeLimits = 2273, SlopeColours = 2303, ElevDisplayUnit = 2615,
                      ShowRoamOnAllMaps = 2639, UnderwaterElevs = 2738, ScaleBar = 2767;
// Map overlays and tools.
constexpr std::size_t FullUTMLabels = 2785, SecondaryGrid = 2007, GridColour = 2663,
                      SecondaryGridColour = 2667, GridWidth = 2725, SecondaryGridWidth = 2726,
                      DeclinationDiagram = 2634, TerrainCategoryLegend = 2770,
                      ContourWidth = 2103, IndexContourWidth = 2742, ContourColouring = 1654,
                      RegularContourColour = 2683, IndexContourColour = 2687,
                      HighIndexContourColour = 2691, OverlayContourColour = 2695,
                      LowIndexContourColour = 2699, ZeroContourColour = 2703,
                      LabelContours = 2741, MaxMergeSlope = 2464, CurvatureMethod = 2017,
                      RefractionK = 2117, PrinterScale = 2134, ForcePrinterBW = 1977;
// Sibling fields with a range repair after loading, and the sibling copy of
// the drive letter.
constexpr std::size_t RepairedInt16 = 2364, RepairedInt32 = 2603, SiblingDrive = 2485;
}  // namespace off

constexpr std::size_t kDatumCodeCapacity = 5;

struct PathField {
  std::size_t offset;
  const char* name;
  std::string ProgramSettings::*member;
};

const PathField kPathFields[] = {
    {off::DEMDirectory, "DEMDirectory", &ProgramSettings::DEMDirectory},
    {off::ProjectDirectory, "ProjectDirectory", &ProgramSettings::ProjectDirectory},
    {off::ImageryDirectory, "ImageryDirectory", &ProgramSettings::ImageryDirectory},
    {off::LastDEMDirectory, "LastDEMDirectory", &ProgramSettings::LastDEMDirectory},
    {off::WorldProjectionFile, "WorldProjectionFile", &ProgramSettings::WorldProjectionFile},
    {off::DEMIndexFile, "DEMIndexFile", &ProgramSettings::DEMIndexFile},
    {off::DEMSelectionBaseMap, "DEMSelectionBaseMap", &ProgramSettings::DEMSelectionBaseMap},
    {off::GeotransPath, "GeotransPath", &ProgramSettings::GeotransPath},
    {off::MapDataRoot, "MapDataRoot", &ProgramSettings::MapDataRoot},
    {off::NIMADataDirectory, "NIMADataDirectory", &ProgramSettings::NIMADataDirectory},
};

bool Bool(const std::uint8_t* p) { return p[0] != 0; }

std::string WithSlash(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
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

}  // namespace

void ProgramSettings::Decode() {
  const std::uint8_t* r = raw.data();
  MapDataDrive = r[off::MapDataDrive];
  for (const auto& f : kPathFields) this->*f.member = CountedString(r + f.offset, kPathCapacity);
  ProgramMode = r[off::ProgramMode];
  PrimaryDatumCode = CountedString(r + off::PrimaryDatumCode, kDatumCodeCapacity);
  SecondaryDatumCode = CountedString(r + off::SecondaryDatumCode, kDatumCodeCapacity);
  LatLongFormat = r[off::LatLongFormat];
  DefaultDisplay = r[off::DefaultDisplay];
  MapGridKind = r[off::MapGridKind];
  SlopeAlgorithm = r[off::SlopeAlgorithm];
  LocationFormat = r[off::LocationFormat];
  SpeedUnits = r[off::SpeedUnits];
  DXFMaxSegments = I32LE(r + off::DXFMaxSegments);
  DXFInUTM = Bool(r + off::DXFInUTM);
  SaveDefaultsOnExit = Bool(r + off::SaveDefaultsOnExit);
  ToolBars = Bool(r + off::ToolBars);
  DualElevations = Bool(r + off::DualElevations);
  ImportReports = Bool(r + off::ImportReports);
  DEMFilterIndex = I32LE(r + off::DEMFilterIndex);
  MaxDrapeWidth = I32LE(r + off::MaxDrapeWidth);
  MaxDrapeHeight = I32LE(r + off::MaxDrapeHeight);
  VectorMapWidth = I32LE(r + off::VectorMapWidth);
  VectorMapHeight = I32LE(r + off::VectorMapHeight);
  DefaultMapWidth = I32LE(r + off::DefaultMapWidth);
  DefaultMapHeight = I32LE(r + off::DefaultMapHeight);
  SamplingInterval = I16LE(r + off::SamplingInterval);
  IHSIntensity = I16LE(r + off::IHSIntensity);
  IHSHueRange = I16LE(r + off::IHSHueRange);
  IHSSaturation = I16LE(r + off::IHSSaturation);
  SunAzimuth = F64LE(r + off::SunAzimuth);
  SunElevation = F64LE(r + off::SunElevation);
  VertExag = F64LE(r + off::VertExag);
  MissingToSeaLevel = Bool(r + off::MissingToSeaLevel);
  WrapETOPO5 = Bool(r + off::WrapETOPO5);
  MaxGapToFill = r[off::MaxGapToFill];
  BothDatumsWhenRoaming = Bool(r + off::BothDatumsWhenRoaming);
  VerifySubsetCorners = Bool(r + off::VerifySubsetCorners);
  MGRSAndLatLongWhenRoaming = Bool(r + off::MGRSAndLatLongWhenRoaming);
  AutoFillHolesOnMerge = Bool(r + off::AutoFillHolesOnMerge);
  VerifyCloseDEMs = Bool(r + off::VerifyCloseDEMs);
  DefaultUTMZone = I16LE(r + off::DefaultUTMZone);
  OverlayColour = U32LE(r + off::OverlayColour);
  MissingColour = U32LE(r + off::MissingColour);
  WaterColour = U32LE(r + off::WaterColour);
  VerifyDatums = Bool(r + off::VerifyDatums);
  MaxMapSize = I16LE(r + off::MaxMapSize);
  SphericalThreshold = r[off::SphericalThreshold];
  MapMemoryCheck = r[off::MapMemoryCheck];
  ElevMapType = r[off::ElevMapType];
  SlopeColouring = r[off::SlopeColouring];
  GeomorphometryMenu = Bool(r + off::GeomorphometryMenu);
  MethodComparisonsMenu = Bool(r + off::MethodComparisonsMenu);
  ConversionsMenu = Bool(r + off::ConversionsMenu);
  CartographyMenu = Bool(r + off::CartographyMenu);
  LakeCheck = Bool(r + off::LakeCheck);
  SeaLevelCheck = Bool(r + off::SeaLevelCheck);
  ColourLegend = Bool(r + off::ColourLegend);
  LatLongLabels = Bool(r + off::LatLongLabels);
  UTMLabels = Bool(r + off::UTMLabels);
  ReflectanceColours = r[off::ReflectanceColours];
  ContourIntervalDefault = I16LE(r + off::ContourIntervalDefault);
  SlopeCategoryCount = I16LE(r + off::SlopeCategoryCount);
  for (std::size_t i = 0; i < SlopeLimits.size(); ++i) {
    SlopeLimits[i] = I16LE(r + off::SlopeLimits + 2 * i);
    SlopeColours[i] = U32LE(r + off::SlopeColours + 4 * i);
  }
  ElevDisplayUnit = r[off::ElevDisplayUnit];
  ShowRoamOnAllMaps = r[off::ShowRoamOnAllMaps];
  UnderwaterElevs = Bool(r + off::UnderwaterElevs);
  ScaleBar = Bool(r + off::ScaleBar);
  FullUTMLabels = Bool(r + off::FullUTMLabels);
  SecondaryGrid = Bool(r + off::SecondaryGrid);
  GridColour = U32LE(r + off::GridColour);
  SecondaryGridColour = U32LE(r + off::SecondaryGridColour);
  GridWidth = r[off::GridWidth];
  SecondaryGridWidth = r[off::SecondaryGridWidth];
  DeclinationDiagram = Bool(r + off::DeclinationDiagram);
  TerrainCategoryLegend = Bool(r + off::TerrainCategoryLegend);
  ContourWidth = I16LE(r + off::ContourWidth);
  IndexContourWidth = r[off::IndexContourWidth];
  ContourColouring = r[off::ContourColouring];
  RegularContourColour = U32LE(r + off::RegularContourColour);
  IndexContourColour = U32LE(r + off::IndexContourColour);
  HighIndexContourColour = U32LE(r + off::HighIndexContourColour);
  OverlayContourColour = U32LE(r + off::OverlayContourColour);
  LowIndexContourColour = U32LE(r + off::LowIndexContourColour);
  ZeroContourColour = U32LE(r + off::ZeroContourColour);
  LabelContours = Bool(r + off::LabelContours);
  MaxMergeSlope = F64LE(r + off::MaxMergeSlope);
  CurvatureMethod = r[off::CurvatureMethod];
  RefractionK = F64LE(r + off::RefractionK);
  PrinterScale = F64LE(r + off::PrinterScale);
  ForcePrinterBW = Bool(r + off::ForcePrinterBW);
}

std::array<std::uint8_t, kSettingsSize> ProgramSettings::Encode(
    std::vector<std::string>* tooLong) const {
  std::array<std::uint8_t, kSettingsSize> out = raw;
  std::uint8_t* r = out.data();
  r[off::MapDataDrive] = MapDataDrive;
  for (const auto& f : kPathFields) {
    const std::string& value = this->*f.member;
    // A path cut to its field would name another place; keep what the field
    // held instead and let the caller say why.
    if (value.size() > kPathCapacity) {
      if (tooLong) tooLong->push_back(f.name);
      continue;
    }
    PutCountedString(r + f.offset, kPathCapacity, value);
  }
  r[off::ProgramMode] = ProgramMode;
  PutCountedString(r + off::PrimaryDatumCode, kDatumCodeCapacity, PrimaryDatumCode);
  PutCountedString(r + off::SecondaryDatumCode, kDatumCodeCapacity, SecondaryDatumCode);
  r[off::LatLongFormat] = LatLongFormat;
  r[off::DefaultDisplay] = DefaultDisplay;
  r[off::MapGridKind] = MapGridKind;
  r[off::SlopeAlgorithm] = SlopeAlgorithm;
  r[off::LocationFormat] = LocationFormat;
  r[off::SpeedUnits] = SpeedUnits;
  PutI32LE(r + off::DXFMaxSegments, DXFMaxSegments);
  r[off::DXFInUTM] = DXFInUTM;
  r[off::SaveDefaultsOnExit] = SaveDefaultsOnExit;
  r[off::ToolBars] = ToolBars;
  r[off::DualElevations] = DualElevations;
  r[off::ImportReports] = ImportReports;
  PutI32LE(r + off::DEMFilterIndex, DEMFilterIndex);
  PutI32LE(r + off::MaxDrapeWidth, MaxDrapeWidth);
  PutI32LE(r + off::MaxDrapeHeight, MaxDrapeHeight);
  PutI32LE(r + off::VectorMapWidth, VectorMapWidth);
  PutI32LE(r + off::VectorMapHeight, VectorMapHeight);
  PutI32LE(r + off::DefaultMapWidth, DefaultMapWidth);
  PutI32LE(r + off::DefaultMapHeight, DefaultMapHeight);
  PutI16LE(r + off::SamplingInterval, SamplingInterval);
  PutI16LE(r + off::IHSIntensity, IHSIntensity);
  PutI16LE(r + off::IHSHueRange, IHSHueRange);
  PutI16LE(r + off::IHSSaturation, IHSSaturation);
  PutF64LE(r + off::SunAzimuth, SunAzimuth);
  PutF64LE(r + off::SunElevation, SunElevation);
  PutF64LE(r + off::VertExag, VertExag);
  r[off::MissingToSeaLevel] = MissingToSeaLevel;
  r[off::WrapETOPO5] = WrapETOPO5;
  r[off::MaxGapToFill] = MaxGapToFill;
  r[off::BothDatumsWhenRoaming] = BothDatumsWhenRoaming;
  r[off::VerifySubsetCorners] = VerifySubsetCorners;
  r[off::MGRSAndLatLongWhenRoaming] = MGRSAndLatLongWhenRoaming;
  r[off::AutoFillHolesOnMerge] = AutoFillHolesOnMerge;
  r[off::VerifyCloseDEMs] = VerifyCloseDEMs;
  PutI16LE(r + off::DefaultUTMZone, DefaultUTMZone);
  PutU32LE(r + off::OverlayColour, OverlayColour);
  PutU32LE(r + off::MissingColour, MissingColour);
  PutU32LE(r + off::WaterColour, WaterColour);
  r[off::VerifyDatums] = VerifyDatums;
  PutI16LE(r + off::MaxMapSize, MaxMapSize);
  r[off::SphericalThreshold] = SphericalThreshold;
  r[off::MapMemoryCheck] = MapMemoryCheck;
  r[off::ElevMapType] = ElevMapType;
  r[off::SlopeColouring] = SlopeColouring;
  r[off::GeomorphometryMenu] = GeomorphometryMenu;
  r[off::MethodComparisonsMenu] = MethodComparisonsMenu;
  r[off::ConversionsMenu] = ConversionsMenu;
  r[off::CartographyMenu] = CartographyMenu;
  r[off::LakeCheck] = LakeCheck;
  r[off::SeaLevelCheck] = SeaLevelCheck;
  r[off::ColourLegend] = ColourLegend;
  r[off::LatLongLabels] = LatLongLabels;
  r[off::UTMLabels] = UTMLabels;
  r[off::ReflectanceColours] = ReflectanceColours;
  PutI16LE(r + off::ContourIntervalDefault, ContourIntervalDefault);
  PutI16LE(r + off::SlopeCategoryCount, SlopeCategoryCount);
  for (std::size_t i = 0; i < SlopeLimits.size(); ++i) {
    PutI16LE(r + off::SlopeLimits + 2 * i, SlopeLimits[i]);
    PutU32LE(r + off::SlopeColours + 4 * i, SlopeColours[i]);
  }
  r[off::ElevDisplayUnit] = ElevDisplayUnit;
  r[off::ShowRoamOnAllMaps] = ShowRoamOnAllMaps;
  r[off::UnderwaterElevs] = UnderwaterElevs;
  r[off::ScaleBar] = ScaleBar;
  r[off::FullUTMLabels] = FullUTMLabels;
  r[off::SecondaryGrid] = SecondaryGrid;
  PutU32LE(r + off::GridColour, GridColour);
  PutU32LE(r + off::SecondaryGridColour, SecondaryGridColour);
  r[off::GridWidth] = GridWidth;
  r[off::SecondaryGridWidth] = SecondaryGridWidth;
  r[off::DeclinationDiagram] = DeclinationDiagram;
  r[off::TerrainCategoryLegend] = TerrainCategoryLegend;
  PutI16LE(r + off::ContourWidth, ContourWidth);
  r[off::IndexContourWidth] = IndexContourWidth;
  r[off::ContourColouring] = ContourColouring;
  PutU32LE(r + off::RegularContourColour, RegularContourColour);
  PutU32LE(r + off::IndexContourColour, IndexContourColour);
  PutU32LE(r + off::HighIndexContourColour, HighIndexContourColour);
  PutU32LE(r + off::OverlayContourColour, OverlayContourColour);
  PutU32LE(r + off::LowIndexContourColour, LowIndexContourColour);
  PutU32LE(r + off::ZeroContourColour, ZeroContourColour);
  r[off::LabelContours] = LabelContours;
  PutF64LE(r + off::MaxMergeSlope, MaxMergeSlope);
  r[off::CurvatureMethod] = CurvatureMethod;
  PutF64LE(r + off::RefractionK, RefractionK);
  PutF64LE(r + off::PrinterScale, PrinterScale);
  r[off::ForcePrinterBW] = ForcePrinterBW;
  return out;
}

ProgramSettings& Settings() {
  static ProgramSettings settings;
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
  if (s.NIMADataDirectory.empty()) s.NIMADataDirectory = p.mapDataRoot + "NimaData/";
  p.nimaFolder = s.NIMADataDirectory;
}

// The path fields that follow the map data root.
void SetRootPaths(const std::string& root) {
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

}  // namespace

void ResetSettings(bool detectPaths) {
  ProgramSettings& s = Settings();
  ProgramSettings fresh;
  fresh.raw.fill(0);
  // Sibling fields whose loaded values are range-repaired start in range.
  bytes::PutI16LE(fresh.raw.data() + off::RepairedInt16, 1);
  bytes::PutI32LE(fresh.raw.data() + off::RepairedInt32, 500);
  fresh.PrimaryDatumCode = "WGS84";
  fresh.SecondaryDatumCode = "NAS-C";
  if (!detectPaths) {
    // Without detection the path fields keep their values.
    for (const auto& f : kPathFields) fresh.*f.member = s.*f.member;
    fresh.MapDataDrive = s.MapDataDrive;
    fresh.GeotransPath = "none";
    s = fresh;
    return;
  }
  s = fresh;
  // On Linux there are no drives to search: the tree lives under the map
  // data root, ~/MapData by default, created there without a question.
  SetRootPaths(DefaultMapDataRoot());
  s.raw[off::SiblingDrive] = s.MapDataDrive;
  SetRunTimePaths();
}

void SetUpDataTree() {
  ProgramSettings& s = Settings();
  std::string root = WithSlash(s.MapDataRoot.empty() ? DefaultMapDataRoot() : s.MapDataRoot);
  for (const char* sub : kDataTree) MakeFolder(root + sub);
  std::string project = ProjectFolderDefault();
  MakeFolder(project);
  MakeFolder(project + "FANS");
  MakeFolder(project + "POINTS");
  SetRunTimePaths();
}

void PickMapDataDrive() {
  std::string folder = Paths().mapDataRoot.empty() ? DefaultMapDataRoot() : Paths().mapDataRoot;
  if (!PickFolder("Map data drive", folder)) return;
  SetRootPaths(WithSlash(folder));
  SetUpDataTree();
}

void LoadSettings() {
  ProgramSettings& s = Settings();
  std::string name = SettingsFileName();
  long long size = FileSize(name);
  bool loaded = false;
  if (size == static_cast<long long>(kSettingsSize)) {
    std::string data;
    if (ReadWholeFile(name, data) && data.size() == kSettingsSize) {
      std::copy(data.begin(), data.end(), s.raw.begin());
      // Two sibling fields are known to be saved out of range.
      if (bytes::I16LE(s.raw.data() + off::RepairedInt16) > 10)
        bytes::PutI16LE(s.raw.data() + off::RepairedInt16, 1);
      if (bytes::I32LE(s.raw.data() + off::RepairedInt32) <= 0)
        bytes::PutI32LE(s.raw.data() + off::RepairedInt32, 500);
      s.Decode();
      if (!FileExists(s.WorldProjectionFile))
        s.WorldProjectionFile = ProgramFolder() + "worldmre.prj";
      if (s.MapDataRoot.empty()) SetRootPaths(DefaultMapDataRoot());
      loaded = true;
    }
  } else if (size >= 0) {
    std::remove(name.c_str());
  }
  if (!loaded) ResetSettings(true);
  SetUpDataTree();
  Paths().moviesFolder = Paths().mapDataRoot + "MOVIES/";
  LogLine("Loaded DEM defaults");
  LogLine("  default map: " + IntToText(s.DefaultDisplay));
}

void LoadSettingsReadOnly() {
  ProgramSettings& s = Settings();
  std::string data;
  if (FileSize(SettingsFileName()) == static_cast<long long>(kSettingsSize) &&
      ReadWholeFile(SettingsFileName(), data) && data.size() == kSettingsSize) {
    std::copy(data.begin(), data.end(), s.raw.begin());
    s.Decode();
    if (s.MapDataRoot.empty()) SetRootPaths(DefaultMapDataRoot());
  } else {
    ProgramSettings fresh;
    fresh.raw.fill(0);
    fresh.PrimaryDatumCode = "WGS84";
    fresh.SecondaryDatumCode = "NAS-C";
    s = fresh;
    SetRootPaths(DefaultMapDataRoot());
  }
  SetRunTimePaths();
}

void SaveSettings() {
  ProgramSettings& s = Settings();
  std::vector<std::string> tooLong;
  auto bytes = s.Encode(&tooLong);
  for (const auto& field : tooLong)
    LogLine("Settings: " + field + " is longer than " + IntToText(kPathCapacity) +
            " characters and was not stored");
  std::string data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!WriteFileAtomically(SettingsFileName(), data)) {
    LogLine("Settings could not be written to " + SettingsFileName());
    return;
  }
  LogLine("Save defaults, now  default map: " + IntToText(s.DefaultDisplay));
}

tMapFileIndex::tMapFileIndex(const std::string& fileName) {
  auto slash = fileName.find_last_of('/');
  folder_ = slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
  std::ifstream in(fileName, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
  }
}

std::string tMapFileIndex::Resolve(const std::string& name) const {
  if (!name.empty() && name.front() == '/') return name;
  return folder_ + name;
}

}  // namespace tv
