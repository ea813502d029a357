// "-" as a file name: standard input for a DEM that is read, standard output
// for one written by a writer that writes a stream (the XYZ point lists and
// USGS ASCII). The loader and the writers work on files, so the data goes
// through a file in the run's private temporary folder.
#pragma once

#include <iosfwd>
#include <string>

#include "export/writer_registry.h"

namespace tv::cli {

constexpr const char* kStandardStream = "-";

// Copies `in` to a new file and sets `path` to it; false with `error` set.
bool StandardInputToFile(std::istream& in, std::string& path, std::string& error);

// Whether `writer` writes a stream that may go to standard output.
bool WritesAStream(const tDEMWriterInfo& writer);

// A name for a writer's output that is then copied to standard output.
std::string StandardOutputStandIn();

// Copies the file at `path` to `out` and removes it; false when it cannot
// be read (a write error on `out` is left for the caller's check).
bool FileToStandardOutput(const std::string& path, std::ostream& out);

}  // namespace tv::cli
