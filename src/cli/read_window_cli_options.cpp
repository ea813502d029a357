/*
 * Parses the options that select part of a grid into a tReadWindow. ReadWindowOfArgs starts from a
 * default window, lets --window or --box choose the part, and then applies --thin, which combines
 * with either or stands alone. The first malformed option ends the parse with a message in `why`.
 */
#include "cli/read_window_cli_options.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "shell/text.h"

namespace tv {

namespace {

// Comma-separated numbers; false unless exactly `count` of them parse.
bool Numbers(const std::string& text, std::size_t count, std::vector<double>& out) {
  out.clear();
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    item = Trim(item);
    char* end = nullptr;
    const double v = std::strtod(item.c_str(), &end);
    // An empty item, as in "1,,2", fails here, as does trailing text such as "5x". strtod also
    // reads "inf" and "nan", which isfinite turns away.
    if (item.empty() || *end != '\0' || !std::isfinite(v)) return false;
    out.push_back(v);
  }
  return out.size() == count;
}

// The bound keeps the later casts to long long exact and in range, since a double holds whole
// numbers exactly up to 2^53.
bool Whole(double v) { return v == std::floor(v) && std::fabs(v) < 1e12; }

}  // namespace

const std::vector<std::string>& ReadWindowValueOptions() {
  static const std::vector<std::string> options = {"--window", "--box"};
  return options;
}

const char* const kReadWindowOptionsUsage =
    "  --window L,T,C,R     read only C x R cells from column L, row T (0-based, from the\n"
    "                       north-west); for grids larger than a DEM holds\n"
    "  --box S,W,N,E        read only the cells inside the box (degrees)\n"
    "  --thin N             also: read every Nth cell of a large grid\n";

// On false the window may be half filled, for example by a good --window followed by a bad --thin,
// so callers must not use it then.
bool ReadWindowOfArgs(const cli::Args& args, tReadWindow& window, std::string& why) {
  window = {};
  std::vector<double> v;
  if (args.Has("--window") && args.Has("--box")) {
    why = "--window and --box exclude each other";
    return false;
  }
  if (args.Has("--window")) {
    // Numbers comes first because v has four elements to index once it succeeds. "10,20,300,200"
    // gives left 10, top 20, 300 columns and 200 rows.
    if (!Numbers(args.Value("--window"), 4, v) || !Whole(v[0]) || !Whole(v[1]) || !Whole(v[2]) ||
        !Whole(v[3]) || v[0] < 0 || v[1] < 0 || v[2] < 1 || v[3] < 1) {
      why = "--window wants LEFT,TOP,COLS,ROWS (whole numbers, counts of at least 1), not \"" +
            args.Value("--window") + "\"";
      return false;
    }
    window.part = tReadWindow::tPart::Cells;
    window.left = (long long)v[0], window.top = (long long)v[1];
    window.cols = (long long)v[2], window.rows = (long long)v[3];
  }
  if (args.Has("--box")) {
    // The order is S,W,N,E, so 0 pairs with 2 and 1 with 3. Latitudes are held to 90 degrees
    // either way, longitudes just to west below east.
    if (!Numbers(args.Value("--box"), 4, v) || !(v[0] < v[2]) || !(v[1] < v[3]) ||
        std::fabs(v[0]) > 90 || std::fabs(v[2]) > 90) {
      why = "--box wants S,W,N,E in degrees (south below north, west below east), not \"" +
            args.Value("--box") + "\"";
      return false;
    }
    window.part = tReadWindow::tPart::Box;
    window.southDeg = v[0], window.westDeg = v[1], window.northDeg = v[2], window.eastDeg = v[3];
  }
  if (args.Has("--thin")) {
    std::int32_t n = 0;
    if (!TextToInt32(Trim(args.Value("--thin")), n) || n < 1) {
      why = "--thin wants a whole number of at least 1, not \"" + args.Value("--thin") + "\"";
      return false;
    }
    window.thin = n;
  }
  return true;
}

}  // namespace tv
