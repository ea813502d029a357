// The map data tree under a chosen root: the folders created, the settings
// fields that follow the root and the run-time paths.
#include <gtest/gtest.h>

#include "shell/data_paths.h"
#include "shell/paths.h"
#include "shell/settings.h"
#include "support/test_env.h"

namespace {

// The table checks both the settings fields and the run-time paths after SetRootPaths and then
// SetRunTimePaths. Nearly all of them move with the root, but the project folder and the world
// projection file stay under the program folder, and GeotransPath holds the word "none" rather
// than a path.
TEST(DataPaths, ANewRootSetsEveryPathUnderIt) {
  tvtest::FreshHome home;
  tv::ResetSettings(false);
  // The expected values are made by plain joining, as in root + "DEMS/", so the root must end in a
  // slash.
  const std::string root = home.Home() + "Elsewhere/";
  tv::SetRootPaths(root);
  tv::SetRunTimePaths();
  const tv::ProgramSettings& s = tv::Settings();
  const tv::DataPaths& p = tv::Paths();
  // Each pair copies its string when the table is built, so the table has to come after both path
  // calls.
  const std::pair<std::string, std::string> cases[] = {
      {s.MapDataRoot, root},
      {s.DEMDirectory, root + "DEMS/"},
      {s.LastDEMDirectory, root + "DEMS/"},
      {s.ImageryDirectory, root + "SATS/"},
      {s.NIMADataDirectory, root + "NimaData/"},
      {s.ProjectDirectory, home.ProgramFolder() + "kx-proj/"},
      {s.WorldProjectionFile, home.ProgramFolder() + "worldmre.prj"},
      {s.GeotransPath, "none"},
      {p.mapDataRoot, root},
      {p.demFolder, root + "DEMS/"},
      {p.imageryFolder, root + "SATS/"},
      {p.moviesFolder, root + "MOVIES/"},
      {p.imagesFolder, root + "IMAGES/"},
      {p.gazetteerFolder, root + "Gazetteer/"},
      {p.databaseFolder, root + "DataBase/"},
      {p.vectorShapesFolder, root + "NimaData/VPF-shapes/"},
      {p.symbolsFolder, root + "geosym/"},
      {p.projectFolder, home.ProgramFolder() + "kx-proj/"},
      {p.nimaFolder, root + "NimaData/"},
  };
  for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(DataPaths, ANimaFolderOfTheUsersOwnIsKept) {
  tvtest::FreshHome home;
  tv::ResetSettings(false);
  tv::SetRootPaths(home.Home() + "Root/");
  // A folder outside the root survives SetRunTimePaths and is passed on to the run-time path.
  tv::Settings().NIMADataDirectory = "/data/nima/";
  tv::SetRunTimePaths();
  EXPECT_EQ(tv::Paths().nimaFolder, "/data/nima/");
  // An empty setting is filled in from the root, and the default is written back to the setting as
  // well as to the run-time path.
  tv::Settings().NIMADataDirectory.clear();
  tv::SetRunTimePaths();
  EXPECT_EQ(tv::Settings().NIMADataDirectory, home.Home() + "Root/NimaData/");
  EXPECT_EQ(tv::Paths().nimaFolder, home.Home() + "Root/NimaData/");
}

TEST(DataPaths, TheTreeIsCreatedWithoutTheSymbolsFolder) {
  tvtest::FreshHome home;
  tv::ResetSettings(false);
  const std::string root = home.Home() + "Tree/";
  tv::SetRootPaths(root);
  tv::SetUpDataTree();
  // The empty entry stands for the root folder itself.
  for (const char* sub :
       {"", "DEMS", "SATS", "MOVIES", "IMAGES", "DataBase", "Gazetteer", "DXF", "TIGER", "USGSData",
        "USGSData/DEM-NED", "USGSData/DEM-24K", "USGSData/DEM-100K", "USGSData/DEM-250K",
        "USGSData/DRG-24K", "USGSData/DRG-100K", "USGSData/DRG-250K", "USGSData/DOQQ", "NimaData",
        "NimaData/VPF-shapes", "NimaData/rpf", "NimaData/dted"})
    EXPECT_TRUE(tv::FolderExists(root + sub)) << sub;
  // The run-time paths name a geosym folder, yet SetUpDataTree does not make it.
  EXPECT_FALSE(tv::FolderExists(root + "geosym"));
  for (const char* sub : {"kx-proj", "kx-proj/FANS", "kx-proj/POINTS"})
    EXPECT_TRUE(tv::FolderExists(home.ProgramFolder() + sub)) << sub;
}

TEST(DataPaths, OnlyAnAbsoluteRootIsARoot) {
  EXPECT_EQ(tv::MapDataRootProblem("/home/u/MapData/"), "");
  EXPECT_EQ(tv::MapDataRootProblem(""), "is empty");
  EXPECT_EQ(tv::MapDataRootProblem("MapData/"), "is not an absolute path");
  EXPECT_EQ(tv::MapDataRootProblem("C:\\MapData\\"), "is not an absolute path");
  // The explicit length of 4 keeps the NUL and the "b" after it; without it the string would end
  // at "/a" and hold no NUL.
  EXPECT_EQ(tv::MapDataRootProblem(std::string("/a\0b", 4)), "holds a NUL character");
}

}  // namespace
