// The user's preferences: one 2810-byte record, stored as the file
// KARTOVEX.DEF in the program folder. The fields this program uses are
// decoded at their offsets (the table in settings_record.cpp); the record's
// other bytes are kept as loaded and written back unchanged, so a record
// shared with other tools loses nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "shell/data_paths.h"
#include "shell/map_file_index.h"

namespace tv {

constexpr std::size_t kSettingsSize = 2810;
constexpr std::size_t kPathCapacity = 135;  // characters of a path field

// ProgramMode codes: the menus offered ("Menus" in the options). The map
// window also reads a limited-menus code the options never store.
enum ProgramModeCode : std::uint8_t {
  kProgramRegular = 0, kProgramMGT = 1, kProgramPAPA = 2, kProgramMGTLimited = 3
};

// MapGridKind codes: the coordinate grid drawn over maps.
enum MapGridKindCode : std::uint8_t {
  kMapGridUTM = 0, kMapGridLatLong = 1, kMapGridBoth = 2, kMapGridNone = 3
};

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
  std::string GeotransPath = "none";    // 1225
  std::string MapDataRoot;              // 1361
  std::string NIMADataDirectory;        // 1497
  std::uint8_t ProgramMode = kProgramRegular;  // 1633
  std::string PrimaryDatumCode = "WGS84"; // 1634
  std::string SecondaryDatumCode = "NAS-C"; // 1640
  std::uint8_t LatLongFormat = 1;       // 1647
  std::uint8_t DefaultDisplay = 1;      // 1648
  std::uint8_t MapGridKind = kMapGridUTM;  // 1649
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

  // Map display.
  std::uint8_t ElevMapType = 0;         // 1646
  std::uint8_t SlopeColouring = 1;      // 1651
  bool GeomorphometryMenu = true;       // 1961
  bool MethodComparisonsMenu = true;    // 1963
  bool ConversionsMenu = true;          // 1964
  bool CartographyMenu = true;          // 1975
  bool LakeCheck = false;               // 1983
  bool SeaLevelCheck = false;           // 1984
  bool ColourLegend = true;             // 1988
  bool LatLongLabels = false;           // 1998
  bool UTMLabels = true;                // 1999
  std::uint8_t ReflectanceColours = 0;  // 2016: 0 Grays, 1 Blue/Green, 2 Six colors
  std::int16_t ContourIntervalDefault = 50;  // 2105
  std::int16_t SlopeCategoryCount = 5;  // 2115
  std::array<std::int16_t, 15> SlopeLimits{1, 3, 5, 10, 15, 20, 25, 30, 35, 45, 50, 60, 75, 100, 250};  // 2273
  std::array<std::uint32_t, 15> SlopeColours{0x000000, 0x003200, 0x004B00, 0x006400, 0x007D00,
                                             0x009600, 0x00C800, 0x00FF00, 0x007D7D, 0x00FFFF,
                                             0x00004B, 0x00007D, 0x0000AF, 0x0000FF, 0xFF00FF};  // 2303
  std::uint8_t ElevDisplayUnit = 0;     // 2615: 0 metres, 1 feet
  std::uint8_t ShowRoamOnAllMaps = 1;   // 2639
  bool UnderwaterElevs = false;         // 2738
  bool ScaleBar = false;                // 2767

  // Map overlays and tools.
  bool FullUTMLabels = false;           // 2785
  bool SecondaryGrid = false;           // 2007
  std::uint32_t GridColour = 0x000000;  // 2663
  std::uint32_t SecondaryGridColour = 0x0000FF;  // 2667 (red)
  std::uint8_t GridWidth = 1;           // 2725
  std::uint8_t SecondaryGridWidth = 1;  // 2726
  bool DeclinationDiagram = false;      // 2634
  bool TerrainCategoryLegend = true;    // 2770
  std::int16_t ContourWidth = 1;        // 2103
  std::uint8_t IndexContourWidth = 4;   // 2742
  std::uint8_t ContourColouring = 0;    // 1654: 0 Specified, 1 Single, 2 ChromaDepth, 3 Terrain
  std::uint32_t RegularContourColour = 0xC0C0C0;    // 2683
  std::uint32_t IndexContourColour = 0x000080;      // 2687
  std::uint32_t HighIndexContourColour = 0x00FF00;  // 2691
  std::uint32_t OverlayContourColour = 0x000080;    // 2695
  std::uint32_t LowIndexContourColour = 0x00FFFF;   // 2699
  std::uint32_t ZeroContourColour = 0xFF0000;       // 2703
  bool LabelContours = true;            // 2741
  double MaxMergeSlope = 0.45;          // 2464
  std::uint8_t CurvatureMethod = 1;     // 2017: 0 None, 1 TM5-441, 2 Radio, 3 Yoeli
  double RefractionK = 1.33;            // 2117
  double PrinterScale = 50000;          // 2134
  bool ForcePrinterBW = false;          // 1977

  // Reads every listed field from `raw` (the field table in settings_record.cpp).
  void Decode();
  // `raw` with every listed field written at its offset. A path longer than
  // its field is not stored cut: the field keeps the bytes it held, and the
  // name of each such field is added to `tooLong` when given.
  std::array<std::uint8_t, kSettingsSize> Encode(std::vector<std::string>* tooLong = nullptr) const;
};

ProgramSettings& Settings();

// The standard defaults, paths empty: the one starting point of the window
// and of the batch tool.
ProgramSettings DefaultSettings();

// One field of the record as the table in settings_record.cpp lists it: where it
// sits, what it holds and which values make sense. Fields whose value is a
// number carry their range; text fields their capacity.
struct SettingsField {
  using PS = ProgramSettings;
  using Member = std::variant<std::uint8_t PS::*, bool PS::*, std::int16_t PS::*,
                              std::int32_t PS::*, std::uint32_t PS::*, double PS::*,
                              std::string PS::*, std::array<std::int16_t, 15> PS::*,
                              std::array<std::uint32_t, 15> PS::*>;
  const char* name;
  std::size_t offset;
  Member member;
  double min = 0, max = 0;     // numbers; elements of arrays too
  std::size_t capacity = 0;    // text: characters the field holds
};
const std::vector<SettingsField>& SettingsFields();
const SettingsField* FindSettingsField(const std::string& name);  // case-insensitive

// The field's value as text: numbers in decimal, booleans 0/1, arrays as a
// comma-separated list, text as it is.
std::string SettingsFieldText(const ProgramSettings& s, const SettingsField& f);
// Parses `text` for the field and stores it when it is valid and within the
// field's range; otherwise leaves the field alone and says why.
bool SetSettingsFieldText(ProgramSettings& s, const SettingsField& f, const std::string& text,
                          std::string& why);
// Resets every field whose value is outside its range to its default and
// returns one line per field repaired ("DefaultUTMZone 300 is outside 1..60").
std::vector<std::string> RepairSettingsRanges(ProgramSettings& s);

std::string SettingsFileName();  // program folder + "KARTOVEX.DEF"

void LoadSettings();
// For the batch tool: reads the settings file when it is valid, otherwise
// uses the defaults, applies the same repairs as LoadSettings, and touches
// nothing on disk (no folders created, no file deleted, nothing logged),
// except that a damaged file is kept aside as NAME.bad and replaced by the
// defaults, with a message saying so (as LoadSettings does).
void LoadSettingsReadOnly();

// Holds the lock beside the settings file (NAME.lock) while it lives, so
// that runs which read, change and save the settings take turns and every
// change lands. Without a program folder it holds nothing.
class SettingsLock {
public:
  SettingsLock();
  ~SettingsLock();
  SettingsLock(const SettingsLock&) = delete;
  SettingsLock& operator=(const SettingsLock&) = delete;

private:
  int fd_ = -1;
};
void ResetSettings(bool detectPaths);
// Writes the record; false (and a line in the message list) when it could
// not be written.
bool SaveSettings();

}  // namespace tv
