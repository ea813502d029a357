// The outcome of each input of a many-file conversion, and the report file
// (CSV or JSON) with one row per input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv::cli {

struct tBatchRow {
  std::string input, output;
  std::string status;  // "converted", "skipped" or "failed"
  std::string reason;  // why it failed or was skipped; empty when converted
  std::int64_t cells = 0;
  double seconds = 0;
};

// Writes the rows to `path`: JSON when it ends in ".json", else CSV with a
// header line. False with `error` set when the file could not be written.
bool WriteBatchReport(const std::string& path, const std::vector<tBatchRow>& rows,
                      std::string& error);

// Whether `path` names a report format: ".csv" or ".json" (any case).
bool IsReportName(const std::string& path);

}  // namespace tv::cli
