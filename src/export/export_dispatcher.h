// The export dispatcher: the "DEM output Format" choice, the writer of the
// chosen item, the message-list line, and the closing of every open DEM.
#pragma once

#include <string>
#include <vector>

#include "export/writer_registry.h"

namespace tv {

// Name of the format dialog for tv::RunDialog and its one field, which holds
// the item number (0..13) in and out.
constexpr const char* kPickFormatDialog = "DEM output Format";
constexpr const char* kPickFormatField = "DEM format";

// The dialog's items in order: the captions of the writers that have an
// item, at their item numbers (0..13).
std::vector<std::string> ExportFormatCaptions();

// Asks for the format; `item` holds the preselected item in and the choice
// out. False when the session gave no choice (the window always gives one).
bool PickExportFormat(int& item);

// Runs `writer` on the DEM of `slot` into `fileName` (empty: the writer
// asks) and, when the file was written, adds the DEM's name and the
// writer's memo text to the message list.
tWriteOutcome RunExportWriter(const tDEMWriterInfo& writer, int slot, std::string& fileName);

// The whole dispatcher on the DEM of `slot`: format dialog, writer, memo
// line, the closing log lines, every DEM closed, "All done".
void ExportDEMDispatcher(int slot);

// The item the dialog preselects next (the last one chosen in this run).
int& LastExportFormat();

}  // namespace tv
