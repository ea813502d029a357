// The map data tree: the folders under the map data root where DEMs,
// imagery and pictures go, the settings fields that name them, and the
// run-time paths derived from them.
#pragma once

#include <string>

namespace tv {

// Run-time paths set from the map data root; not stored in the settings.
struct DataPaths {
  std::string mapDataRoot;  // ~/MapData/ unless the settings say otherwise
  std::string demFolder, imageryFolder, moviesFolder, imagesFolder, gazetteerFolder,
      databaseFolder, vectorShapesFolder, symbolsFolder, projectFolder, nimaFolder;
};
DataPaths& Paths();

// ~/MapData/.
std::string DefaultMapDataRoot();
// Why a map data root cannot be used ("is not an absolute path"), or empty
// when it can.
std::string MapDataRootProblem(const std::string& root);

// Sets the map data root in the settings and every path field that follows
// it.
void SetRootPaths(const std::string& root);
// Sets Paths() from the settings' map data root.
void SetRunTimePaths();

// Creates the map data tree and the project folders (those missing), then
// sets the run-time paths.
void SetUpDataTree();
// Asks for the map data root with the folder picker "Map data drive" and sets
// up the tree there.
void PickMapDataDrive();

}  // namespace tv
