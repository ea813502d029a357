// The export dispatcher: the "DEM output Format" choice, the chosen
// format's questions and writer, the message-list line, and the closing of
// every open DEM.
#pragma once

#include <string>
#include <vector>

#include "export/export_formats.h"
#include "export/writer_registry.h"

namespace tv {

// Asks for the format; `item` holds the preselected item in and the choice
// out. False when the session gave no choice (the window always gives one).
bool PickExportFormat(int& item);

// Runs `writer`, with its questions, on the DEM of `slot` into `fileName`
// (empty: asked for) and, when the file was written, adds the DEM's name
// and the writer's memo text to the message list.
tWriteOutcome RunExportWriter(const tDEMWriterInfo& writer, int slot, std::string& fileName);

// The whole dispatcher on the DEM of `slot`: format dialog, writer, memo
// line, the closing log lines, every DEM closed, "All done".
void ExportDEMDispatcher(int slot);

// The item the dialog preselects next (the last one chosen in this run).
int& LastExportFormat();

// The main window's output file name: empty means "ask".
std::string& OutputFileName();

}  // namespace tv
