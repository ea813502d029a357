/*
 * Builds the whole report in memory as text, then hands it to an AtomicFile in one write and one
 * commit. The ending of the path alone picks the layout: JSON for ".json", CSV for anything else,
 * even endings that IsReportName rejects. Text fields pass through the escaping helper of their
 * layout.
 */
#include "cli/batch_report.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "shell/atomic_file.h"

namespace tv::cli {

namespace {

// A path shorter than n gives an empty string, which matches no ending.
std::string LowerEnding(const std::string& path, std::size_t n) {
  std::string end = path.size() >= n ? path.substr(path.size() - n) : "";
  for (auto& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
  return end;
}

bool IsJSONName(const std::string& path) { return LowerEnding(path, 5) == ".json"; }

// Quotes only when needed, doubling inner quotes: a"b becomes "a""b".
std::string CSVField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Paths and reasons are UTF-8 already; only quotes, backslashes and control
// characters need escapes.
std::string JSONString(const std::string& text) {
  std::string s = "\"";
  // Unsigned, so that UTF-8 bytes from 0x80 up don't turn negative and fall into the control
  // character branch.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      s += '\\';
      s += char(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      s += buf;
    } else {
      s += char(c);
    }
  }
  return s + "\"";
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", s);
  return buf;
}

}  // namespace

bool IsReportName(const std::string& path) {
  return IsJSONName(path) || LowerEnding(path, 4) == ".csv";
}

bool WriteBatchReport(const std::string& path, const std::vector<tBatchRow>& rows,
                      std::string& error) {
  std::ostringstream text;
  if (IsJSONName(path)) {
    text << "[\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto& r = rows[i];
      text << "  {\"input\": " << JSONString(r.input) << ", \"output\": " << JSONString(r.output)
           << ", \"status\": " << JSONString(r.status) << ", \"reason\": " << JSONString(r.reason)
           << ", \"cells\": " << r.cells << ", \"seconds\": " << Seconds(r.seconds) << "}"
           << (i + 1 < rows.size() ? ",\n" : "\n");
    }
    text << "]\n";
  } else {
    text << "input,output,status,reason,cells,seconds\n";
    // Status skips CSVField, so its words must stay free of commas, quotes and line breaks.
    for (const auto& r : rows)
      text << CSVField(r.input) << "," << CSVField(r.output) << "," << r.status << ","
           << CSVField(r.reason) << "," << r.cells << "," << Seconds(r.seconds) << "\n";
  }
  AtomicFile file(path);
  // Commit runs only after a successful Write; error is left untouched on success.
  if (file.Write(text.str()) && file.Commit()) return true;
  error = file.Error();
  return false;
}

}  // namespace tv::cli
