/*
 * Sorts the point records of a fixed-column text file into five output files by feature code.
 * ImportAlbertaDEM opens all five outputs before it reads a record, then goes through the input
 * line by line: the record type decides whether a line sets the current code and whether it may
 * hold a second point, and PointLine turns each point into a line of x, y and z. The current code
 * is carried from line to line, so the records have to be taken in file order. The outputs are
 * committed after the whole input has been read.
 */
#include "import/alberta_import.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "import/grid_file_support.h"
#include "import/import_command_support.h"
#include "shell/atomic_file.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

// A feature code as it stands in a record, and the file that collects its points. The outputs are
// kept in the same order, so an index into the table is also an index into them.
struct tFeatureFile {
  const char* code;
  const char* name;
};
constexpr std::array<tFeatureFile, 5> kFeatureFiles = {{
    {"HA35000000", "Reg grid point.xyz"},
    {"HA28200000", "Spot height.xyz"},
    {"HA35500000", "Sharp breakline.xyz"},
    {"HA35500100", "Round breakline.xyz"},
    {"HA36000000", "DEM structure line.xyz"},
}};

// A fixed-column number (1-based columns) divided by 1000; false when the
// record is too short for the field or the field is not a number.
bool Coordinate(const std::string& line, std::size_t first, std::size_t last, double& v) {
  // The columns are inclusive, so 16 to 24 takes nine characters from offset 15; a field of
  // 500123400 gives 500123.4.
  if (line.size() < last) return false;
  const std::string t = Trim(line.substr(first - 1, last - first + 1));
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtod(t.c_str(), &end);
  if (*end != 0 || !std::isfinite(v)) return false;
  v /= 1000;
  return true;
}

// One point as a line of the output: x, y and z in widths 8, 10 and 8 with
// one decimal, a blank between them so that full-width numbers stay apart.
bool PointLine(const std::string& line, std::size_t x0, std::size_t x1, std::size_t y0,
               std::size_t y1, std::size_t z0, std::size_t z1, std::string& out) {
  double x, y, z;
  if (!Coordinate(line, x0, x1, x) || !Coordinate(line, y0, y1, y) || !Coordinate(line, z0, z1, z))
    return false;
  out = RealToText(x, 8, 1, false) + " " + RealToText(y, 10, 1, false) + " " +
        RealToText(z, 8, 1, false) + "\n";
  return true;
}

}  // namespace

long ImportAlbertaDEM(const std::string& inputPath, const std::string& outputFolder) {
  std::string file;
  if (!ChooseImportInput("Alberta DEM", "Alberta DEM|*.DD1", inputPath, file)) return 0;
  tInputFile in(file);
  if (!in) {
    RefuseImport(file, "Can't open: " + file);
    return -1;
  }
  std::string folder = outputFolder.empty() ? Paths().demFolder : outputFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::array<std::unique_ptr<AtomicFile>, kFeatureFiles.size()> outs;
  for (std::size_t i = 0; i < outs.size(); ++i) {
    outs[i] = std::make_unique<AtomicFile>(folder + kFeatureFiles[i].name);
    if (!outs[i]->IsOpen()) {
      RefuseImport(file, "Can't create " + folder + kFeatureFiles[i].name);
      return -1;
    }
  }
  std::string line, code, text;
  long records = 0, points = 0, skipped = 0;
  while (in.Line(line, 4096)) {
    if (++records % 100 == 0) SetStatusPanel(0, IntToText(records) + " processed");
    if (line.size() < 2) continue;
    const std::string type = line.substr(0, 2);
    if (type != "00" && type != "01" && type != "02") continue;  // "07" and the others
    // A 00 record goes on with the code of the last 01 or 02 record. A 01 or 02 too short to hold
    // a code clears it, so the 00 records that follow match no table entry and are passed over
    // instead of landing in the previous feature's file.
    if (type != "00") code = line.size() >= 13 ? line.substr(3, 10) : std::string();
    std::size_t which = kFeatureFiles.size();
    for (std::size_t i = 0; i < kFeatureFiles.size(); ++i)
      if (code == kFeatureFiles[i].code) which = i;
    if (which == kFeatureFiles.size()) continue;
    if (PointLine(line, 16, 24, 26, 35, 37, 44, text)) {
      outs[which]->Write(text);
      ++points;
    } else {
      ++skipped;
    }
    // Types 00 and 02 may carry a second point in columns 47 to 75, while a 01 record is read for
    // one point only.
    if (type != "01" && line.size() > 70) {
      if (PointLine(line, 47, 55, 57, 66, 68, 75, text)) {
        outs[which]->Write(text);
        ++points;
      } else {
        ++skipped;
      }
    }
  }
  for (auto& o : outs)
    if (!o->Commit()) {
      RefuseImport(file, "Can't write " + o->Target() + ": " + o->Error());
      return -1;
    }
  if (skipped > 0) LogLine(IntToText(skipped) + " Alberta records too short for their point skipped");
  LogLine("Alberta DEM " + file + ": " + IntToText(points) + " points written to " + folder);
  return points;
}

}  // namespace tv
