// tolvane-cli formats: what the loader reads and what convert writes.
#include <ostream>

#include "commands/cli.h"
#include "commands/cli_formats.h"
#include "core/reader_registry.h"
#include "export/export_dispatcher.h"
#include "export/writer_registry.h"
#include "import/import_readers.h"

namespace tv::cli {

namespace {

// The stable names of every output format, in the dialog's order, whether or
// not its writer is part of this build yet.
struct tPlannedFormat {
  // Index into ExportFormatCaptions(), or -1 for a format that has no caption there.
  int item;
  const char* name;
};
// The names are what users type after --format and what FindWriterByName looks up, so changing one
// breaks existing command lines.
constexpr tPlannedFormat kPlanned[] = {
    {0, "native"},           {1, "usgs"},           {2, "xyz-utm"},
    {3, "xyz-latlong"},      {4, "xyz-longlat"},    {5, "mgrs"},
    {6, "generate"},         {7, "dxf-squares-utm"}, {8, "dxf-triangles-utm"},
    {9, "obj"},              {10, "bsq"},           {11, "dxf-squares-latlong"},
    {12, "dxf-triangles-latlong"}, {-1, "dted"},
};

// Fills up to `width` and then adds one more space, so a name longer than the column still stands
// apart from the next text: "usgs" at width 22 takes 23 characters.
std::string Padded(std::string s, std::size_t width) {
  if (s.size() < width) s.resize(width, ' ');
  return s + " ";
}

}  // namespace

// Registers readers and writers first, because both listings are drawn from the registries.
int RunFormats(Context& ctx) {
  RegisterCoreReaders();
  RegisterImportReaders();
  RegisterExportWriters();
  std::ostream& out = ctx.out;
  out << "Reads (by extension, else by trying each reader in turn):\n";
  for (const auto& r : RegisteredReaders()) {
    std::string how;
    for (const auto& e : r.extensions) how += (how.empty() ? "" : " ") + e;
    // A reader may be found by extension, by its turn in the chain, or both; the two descriptions
    // are then joined with "; ". An empty chainExtensions means that it is tried on any name.
    if (r.inChain) {
      std::string names;
      for (const auto& e : r.chainExtensions) names += (names.empty() ? "" : " ") + e;
      const std::string chain = names.empty() ? "any name, by content"
                                              : names + " when no other reader takes the file";
      how += how.empty() ? chain : "; " + chain;
    }
    out << "  " << Padded(r.name, 22) << how << "\n";
  }
  out << "\nWrites (convert --format NAME):\n";
  for (const auto& p : kPlanned) {
    // Null when no writer is registered under the name. The caption then comes from the dialog's
    // list, and the item >= 0 test keeps -1 from being used as an index.
    const tDEMWriterInfo* w = FindWriterByName(p.name);
    std::string caption;
    if (w) caption = w->caption;
    else if (p.item >= 0) caption = ExportFormatCaptions()[std::size_t(p.item)];
    else caption = "DTED";
    std::string line = "  " + Padded(p.name, 22) + caption;
    if (w && !w->extensions.empty()) {
      line += " (";
      for (std::size_t i = 0; i < w->extensions.size(); ++i) line += (i ? " " : "") + w->extensions[i];
      line += ")";
    }
    // A registered writer without a write function is marked just like a missing one, in line with
    // ChooseWriter, which refuses both.
    if (!w || !w->write) line += "  [not in this build yet]";
    out << line << "\n";
  }
  // Writers registered under names this list does not know yet.
  for (const auto& w : RegisteredWriters()) {
    bool known = false;
    for (const auto& p : kPlanned) known = known || w.cliName == p.name;
    if (!known) out << "  " << Padded(w.cliName, 22) << w.caption << "\n";
  }
  return kExitDone;
}

const char* const kFormatsUsage =
    "Usage: tolvane-cli formats\n"
    "Lists the DEM formats the loader reads and the names convert --format takes.\n";

}  // namespace tv::cli
