// The user's preferences: one 2810-byte record, stored as the file
// KARTOVEX.DEF in the program folder. The record is shared with a larger
// sibling program; the fields this program uses are decoded at their offsets
// and every other byte is kept and written back unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tv {

constexpr std::size_t kSettingsSize = 2810;
constexpr std::size_t kPathCapacity = 135;  // characters of a path field

struct ProgramSettings {
  // Every byte as loaded; Encode() writes the named fields over a copy.
  std::array<std::uint8_t, kSettingsSize> raw{};

  std::uint8_t MapDataDrive = 'C';      // 0
  std::string DEMDirectory;             // 1
  std::string ProjectDirectory;         // 137
  std::string ImageryDirectory;         // 273
  std::string LastDEMDirectory;         // 681
  std::string WorldProjectionFile;      // 817
  std::string DEMIndexFile;             // 953
  std::string DEMSelectionBaseMap;      // 1089
  std::string GeotransPath;             // 1225
  std::string MapDataRoot;              // 1361
  std::string NIMADataDirectory;        // 1497
  std::uint8_t ProgramMode = 0;         // 1633
  std::string PrimaryDatumCode;         // 1634
  std::string SecondaryDatumCode;       // 1640
  std::uint8_t LatLongFormat = 1;       // 1647
  std::uint8_t DefaultDisplay = 1;      // 1648
  std::uint8_t MapGridKind = 0;         // 1649
  std::uint8_t SlopeAlgorithm = 1;      // 1650
  std::uint8_t LocationFormat = 2;      // 1652
  std::uint8_t SpeedUnits = 1;          // 1653
  std::int32_t DXFMaxSegments = 25000;  // 1655
  bool DXFInUTM = false;                // 1659
  bool SaveDefaultsOnExit = true;       // 1980
  bool ToolBars = true;                 // 1981
  bool DualElevations = false;          // 1985
  bool ImportReports = false;           // 1994
  std::int32_t DEMFilterIndex = 1;      // 2031
  std::int32_t MaxDrapeWidth = 2000;    // 2079
  std::int32_t MaxDrapeHeight = 2000;   // 2083
  std::int32_t VectorMapWidth = 640;    // 2087
  std::int32_t VectorMapHeight = 480;   // 2091
  std::int32_t DefaultMapWidth = 640;   // 2095
  std::int32_t DefaultMapHeight = 480;  // 2099
  std::int16_t SamplingInterval = 1;    // 2107
  std::int16_t IHSIntensity = 210;      // 2109
  std::int16_t IHSHueRange = 195;       // 2111
  std::int16_t IHSSaturation = 40;      // 2113
  double SunAzimuth = 335;              // 2142
  double SunElevation = 45;             // 2150
  double VertExag = 1;                  // 2158
  bool MissingToSeaLevel = true;        // 2463
  bool WrapETOPO5 = true;               // 2631
  std::uint8_t MaxGapToFill = 2;        // 2632
  bool BothDatumsWhenRoaming = false;   // 2633
  bool VerifySubsetCorners = false;     // 2635
  bool MGRSAndLatLongWhenRoaming = false;  // 2636
  bool AutoFillHolesOnMerge = true;     // 2637
  bool VerifyCloseDEMs = false;         // 2642
  std::int16_t DefaultUTMZone = 11;     // 2653
  std::uint32_t OverlayColour = 0;      // 2671, red in the low byte
  std::uint32_t MissingColour = 0;      // 2675
  std::uint32_t WaterColour = 0xFF0000; // 2679 (blue)
  bool VerifyDatums = false;            // 2732
  std::int16_t MaxMapSize = 7500;       // 2734
  std::uint8_t SphericalThreshold = 25; // 2739
  std::uint8_t MapMemoryCheck = 4;      // 2784

  // Reads every listed field from `raw`.
  void Decode();
  // `raw` with every listed field written at its offset. A path longer than
  // its field is not stored cut: the field keeps the bytes it held, and the
  // name of each such field is added to `tooLong` when given.
  std::array<std::uint8_t, kSettingsSize> Encode(std::vector<std::string>* tooLong = nullptr) const;
};

ProgramSettings& Settings();

// Run-time paths set from the map data root; not stored in the record.
struct DataPaths {
  std::string mapDataRoot;  // ~/MapData/ unless the settings say otherwise
  std::string demFolder, imageryFolder, moviesFolder, imagesFolder, gazetteerFolder,
      databaseFolder, vectorShapesFolder, symbolsFolder, projectFolder, nimaFolder;
};
DataPaths& Paths();

std::string SettingsFileName();  // program folder + "KARTOVEX.DEF"

void LoadSettings();
void ResetSettings(bool detectPaths);
void SaveSettings();
void SetUpDataTree();
// Asks for the map data root with the folder picker "Map data drive" and sets
// up the tree there.
void PickMapDataDrive();

// A text file loaded line by line, remembering its folder so that names in
// the lines can be resolved against it.
class tMapFileIndex {
public:
  explicit tMapFileIndex(const std::string& fileName);
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::string& Folder() const { return folder_; }
  std::string Resolve(const std::string& name) const;

private:
  std::vector<std::string> lines_;
  std::string folder_;
};

}  // namespace tv
