// The files the running command reads from. Save dialogs refuse them as
// outputs, so that no command writes over its own input. The loader adds
// every file it opens a DEM from and removes it when the DEM is closed.
#pragma once

#include <string>

namespace tv {

void AddInputFile(const std::string& path);
void RemoveInputFile(const std::string& path);
// True when `path` names the same file as a registered input (by device
// and inode, so another spelling or a link counts too).
bool IsInputFile(const std::string& path);
void ClearInputFiles();

}  // namespace tv
