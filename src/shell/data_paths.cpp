#include "shell/data_paths.h"

#include <array>

#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"

namespace tv {

namespace {

using PS = ProgramSettings;

// One folder of the map data tree: where it is under the root, whether the
// tree is created with it, the run-time path that names it and the settings
// fields that are set to it when the root changes.
struct tDataFolder {
  const char* sub;  // under the root, with its slash; empty for the root
  bool created;
  std::string DataPaths::* runTime;
  std::array<std::string PS::*, 2> settings;
};

// In the order the folders are created, parents first.
const tDataFolder kDataFolders[] = {
    {"", true, &DataPaths::mapDataRoot, {}},
    {"DEMS/", true, &DataPaths::demFolder, {&PS::DEMDirectory, &PS::LastDEMDirectory}},
    {"SATS/", true, &DataPaths::imageryFolder, {&PS::ImageryDirectory}},
    {"MOVIES/", true, &DataPaths::moviesFolder, {}},
    {"IMAGES/", true, &DataPaths::imagesFolder, {}},
    {"DataBase/", true, &DataPaths::databaseFolder, {}},
    {"Gazetteer/", true, &DataPaths::gazetteerFolder, {}},
    {"DXF/", true, nullptr, {}},
    {"TIGER/", true, nullptr, {}},
    {"USGSData/", true, nullptr, {}},
    {"USGSData/DEM-NED/", true, nullptr, {}},
    {"USGSData/DEM-24K/", true, nullptr, {}},
    {"USGSData/DEM-100K/", true, nullptr, {}},
    {"USGSData/DEM-250K/", true, nullptr, {}},
    {"USGSData/DRG-24K/", true, nullptr, {}},
    {"USGSData/DRG-100K/", true, nullptr, {}},
    {"USGSData/DRG-250K/", true, nullptr, {}},
    {"USGSData/DOQQ/", true, nullptr, {}},
    // The NIMA folder's run-time path is the settings field, which the user
    // may point elsewhere.
    {"NimaData/", true, nullptr, {&PS::NIMADataDirectory}},
    {"NimaData/VPF-shapes/", true, &DataPaths::vectorShapesFolder, {}},
    {"NimaData/rpf/", true, nullptr, {}},
    {"NimaData/dted/", true, nullptr, {}},
    // Map symbols are looked for here but installed by hand.
    {"geosym/", false, &DataPaths::symbolsFolder, {}},
};

const char kNimaFolder[] = "NimaData/";

std::string ProjectFolderDefault() { return ProgramFolder() + "kx-proj/"; }

std::string RootOf(const ProgramSettings& s) {
  return WithSlash(s.MapDataRoot.empty() ? DefaultMapDataRoot() : s.MapDataRoot);
}

}  // namespace

DataPaths& Paths() {
  static DataPaths paths;
  return paths;
}

std::string DefaultMapDataRoot() { return HomeFolder() + "MapData/"; }

// A relative root would grow the tree in whatever folder the program
// started from, and one written on another system ("C:\MapData\") is not a
// path here at all.
std::string MapDataRootProblem(const std::string& root) {
  if (root.empty()) return "is empty";
  if (root.find('\0') != std::string::npos) return "holds a NUL character";
  if (root.front() != '/') return "is not an absolute path";
  return "";
}

void SetRunTimePaths() {
  ProgramSettings& s = Settings();
  DataPaths& p = Paths();
  const std::string root = RootOf(s);
  for (const tDataFolder& folder : kDataFolders)
    if (folder.runTime) p.*folder.runTime = root + folder.sub;
  p.projectFolder = ProjectFolderDefault();
  if (s.NIMADataDirectory.empty()) s.NIMADataDirectory = root + kNimaFolder;
  p.nimaFolder = s.NIMADataDirectory;
}

void SetRootPaths(const std::string& root) {
  ProgramSettings& s = Settings();
  s.MapDataRoot = root;
  for (const tDataFolder& folder : kDataFolders)
    for (std::string PS::* field : folder.settings)
      if (field) s.*field = root + folder.sub;
  s.ProjectDirectory = ProjectFolderDefault();
  s.WorldProjectionFile = ProgramFolder() + "worldmre.prj";
  // The outside coordinate converter has no Linux build; the field keeps
  // the value that says so.
  s.GeotransPath = "none";
}

void SetUpDataTree() {
  const std::string root = RootOf(Settings());
  for (const tDataFolder& folder : kDataFolders)
    if (folder.created) MakeFolder(root + folder.sub);
  EnsureProgramFolder();
  std::string project = ProjectFolderDefault();
  MakeFolder(project);
  MakeFolder(project + "FANS");
  MakeFolder(project + "POINTS");
  SetRunTimePaths();
}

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

}  // namespace tv
