/*
 * Reads a series from a file and shows it as a graph in the main window's area. The menu command
 * asks for a path and passes it to GraphSeriesFile, which can also be called with a path directly.
 * The points go through reading, fitting and display in that order, and a failure in the first two
 * leaves its reason in `why`, which is shown instead of a window.
 */
#include "commands/gui/graph_series_menu.h"

#include <QMdiArea>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "commands/gui/main_window.h"
#include "graphs/base_graph.h"
#include "graphs/gui/graph_window.h"
#include "graphs/series_file.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv::gui {

namespace {

constexpr const char* kSeriesFilter = "Series text|*.TXT;*.CSV;*.XY;*.DAT|All files|*.*";

// A file with a NUL byte in its first block is the program's own 16-byte
// records; anything else is read as text.
bool ReadAnySeries(const std::string& path, std::vector<tGraphPoint>& points, std::string& why) {
  // A file that cannot be opened stays marked as text, so the text reader is the one to report it.
  bool binary = false;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char head[512];
    const std::size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // Only the `n` bytes really read are searched; an empty file has none and counts as text.
    binary = std::memchr(head, 0, n) != nullptr;
  }
  const bool read = binary ? ReadSeriesFile(path, points, why) : ReadSeriesText(path, points, why);
  // A reader can succeed and find nothing; that counts as a failure too, and needs a reason of its
  // own.
  if (read && points.empty()) why = path + " holds no values";
  return read && !points.empty();
}

}  // namespace

bool GraphSeriesFile(Twmdem& window, const std::string& path) {
  std::vector<tGraphPoint> points;
  std::string why;
  if (!ReadAnySeries(path, points, why)) {
    ShowInfo(why);
    return false;
  }
  auto graph = std::make_unique<tBaseGraph>();
  graph->AddSeries(points);
  if (!graph->FitToData(why)) {
    ShowInfo(why);
    return false;
  }
  const PathParts parts = SplitPathKeepCase(path);
  graph->Caption = parts.name + parts.ext;
  // The window takes ownership, so the caption has to be set before the graph is moved.
  ShowGraphWindow(std::move(graph), window.MdiArea());
  return true;
}

void ConnectGraphSeriesCommand(Twmdem& window) {
  Twmdem* w = &window;
  window.SetCommand(QStringLiteral("Graphofseriesfile1"), [w] {
    std::string path = Paths().demFolder;
    int filter = 1;
    if (!OpenFileDialog("series file", kSeriesFilter, path, filter)) return;
    GraphSeriesFile(*w, path);
  });
}

}  // namespace tv::gui
