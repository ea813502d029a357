// What the subcommands that write a DEM share: the writer chosen by
// --format or by OUT's extension, loading an input, and writing a slot.
#pragma once

#include <string>

#include "cli/cli.h"
#include "export/writer_registry.h"

namespace tv::cli {

// The writer for OUT: --format NAME, else OUT's extension. Null after a
// message on standard error.
const tDEMWriterInfo* ChooseWriter(Context& ctx, const std::string& command,
                                   const std::string& out);

// Loads IN into a slot; 0 after a message when it cannot be read.
int LoadInput(Context& ctx, const std::string& command, const std::string& in,
              const std::string& caption);

// Writes the DEM in `slot` to OUT, closes every DEM and returns the exit
// code.
int WriteSlot(Context& ctx, const std::string& command, const tDEMWriterInfo& writer, int slot,
              const std::string& out);

// "A:B" as two integers.
bool ParseRange(const std::string& text, int& a, int& b);

}  // namespace tv::cli
