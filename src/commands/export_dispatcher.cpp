/*
 * Carries one export from the format choice to the closing of every DEM. The dispatcher shows the
 * dialog, looks the chosen item up among the writers and, if that one can write, runs its flow on
 * the slot and reports a written file. Two function-local statics outlive a run: the item to
 * preselect next, and the output file name, which is cleared before each run so that the flow asks
 * for one.
 */
#include "commands/export_dispatcher.h"

#include "commands/format_export_flows.h"

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "shell/log.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

std::string& OutputFileName() {
  static std::string name;
  return name;
}

int& LastExportFormat() {
  static int item = 0;
  return item;
}

bool PickExportFormat(int& item) {
  std::vector<DialogField> fields = {{kPickFormatField, IntToText(item)}};
  if (!RunDialog(kPickFormatDialog, fields)) return false;
  const std::string chosen = Trim(FieldValue(fields, kPickFormatField, IntToText(item)));
  std::int32_t n = -1;
  if (!TextToInt32(chosen, n)) {
    // A caption or a short format name serves as well as a number.
    const auto& captions = ExportFormatCaptions();
    for (std::size_t i = 0; i < captions.size(); ++i)
      if (UpperCase(captions[i]) == UpperCase(chosen)) n = std::int32_t(i);
    // Looked up last, so a writer's short name wins over a caption that reads the same.
    if (const tDEMWriterInfo* w = FindWriterByName(chosen)) n = w->item;
  }
  item = n;
  return true;
}

tWriteOutcome RunExportWriter(const tDEMWriterInfo& writer, int slot, std::string& fileName) {
  tDEMDataSet* dem = OpenDEMs(slot);
  const std::string name = dem ? dem->DEMName : std::string();
  tWriteOutcome outcome = RunFormatExport(writer, slot, fileName);
  // Only a file that is really there is reported as saved.
  if (outcome == tWriteOutcome::Written)
    AddMessage(name + writer.memoText + (writer.item == 0 ? fileName : std::string()));
  return outcome;
}

void ExportDEMDispatcher(int slot) {
  int item = LastExportFormat();
  const bool chosen = PickExportFormat(item);
  OutputFileName().clear();
  if (chosen) {
    // Only a dialog item: -1 belongs to the writer with its own command.
    const tDEMWriterInfo* writer = item >= 0 ? FindWriterByItem(item) : nullptr;
    if (!writer || !writer->write) {
      ShowInfo("not implemented yet");
    } else {
      // Remembered only for a format that can be written, so a refused choice is not preselected
      // next time.
      LastExportFormat() = item;
      RunExportWriter(*writer, slot, OutputFileName());
    }
  }
  LogLine("Closing pick format form", true);
  LogLine("Closed pick format form", true);
  CloseAllDEMs();
  LogLine("All done", true);
}

}  // namespace tv
