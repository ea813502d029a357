// The table of DEM writers. The export dispatcher offers the writers that
// have a dialog item, in item order; the batch tool finds any writer by its
// short format name. Each writer family registers itself once through
// RegisterExportWriters() (writer_registry.cpp lists them).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "export/write_options.h"

namespace tv {

class tDEMDataSet;

// What a writer did.
enum class tWriteOutcome {
  Written,    // the file is complete and in place
  Cancelled,  // the user cancelled a dialog; nothing was written
  Failed,     // an error was reported; no partial file was left behind
};

struct tDEMWriterInfo {
  // Item of the "DEM output Format" dialog (0..13), or -1 for a writer with
  // its own command (DTED).
  int item = -1;
  std::string caption;   // the dialog's item text, e.g. "USGS ASCII format"
  std::string memoText;  // message-list text after the DEM's name
  std::string cliName;   // stable short name: "native", "usgs", "dted", ...
  // Upper-case endings that suggest this writer to `tolvane-cli convert`
  // when no --format is given (e.g. {".DT0", ".DT1", ".DT2"}).
  std::vector<std::string> extensions;
  // Writes `dem` to `path` as `options` say; asks nothing and leaves the
  // DEM as it is. The DEM's geometry is the one its loader set up.
  std::function<tWriteOutcome(const tDEMDataSet& dem, const std::string& path, const tWriteOptions& options)>
      write;
};

void RegisterDEMWriter(tDEMWriterInfo writer);

// One row of a family that writes several kinds of output through one
// function (the point files, the 3D models).
template <typename Kind>
struct tWriterRow {
  Kind kind;
  int item;
  const char* caption;
  const char* memoText;
  const char* cliName;
  std::vector<std::string> extensions = {};
};

// Registers a writer for each row, writing through `write` with its kind.
template <typename Kind>
void RegisterWriterRows(std::span<const tWriterRow<Kind>> rows,
                        tWriteOutcome (*write)(Kind, const tDEMDataSet&, const std::string&,
                                               const tWriteOptions&)) {
  for (const tWriterRow<Kind>& row : rows) {
    tDEMWriterInfo w;
    w.item = row.item;
    w.caption = row.caption;
    w.memoText = row.memoText;
    w.cliName = row.cliName;
    w.extensions = row.extensions;
    const Kind kind = row.kind;
    w.write = [write, kind](const tDEMDataSet& dem, const std::string& path, const tWriteOptions& options) {
      return write(kind, dem, path, options);
    };
    RegisterDEMWriter(std::move(w));
  }
}
// Registers every writer family of the program; idempotent.
void RegisterExportWriters();
const std::vector<tDEMWriterInfo>& RegisteredWriters();
const tDEMWriterInfo* FindWriterByItem(int item);
const tDEMWriterInfo* FindWriterByName(const std::string& cliName);

}  // namespace tv
