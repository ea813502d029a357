/*
 * Converts the per-series marker styles between memory, a line-based text and the settings file,
 * and answers the painter's questions about a series' style, a cell's colour and a label's
 * wording. Text written by MarkerSpecText can be read back by ParseMarkerSpec, which hands its
 * entries to ParseEntry and changes the caller's styles only once the whole text has passed.
 * Loading relies on that, so refused text leaves the defaults standing.
 */
#include "graphs/graph_decor.h"

#include <cstdio>
#include <cstdlib>

#include "map/colour_scales.h"
#include "shell/atomic_file.h"
#include "shell/paths.h"
#include "shell/text.h"

namespace tv {

// Position 0 means no symbol, so the other names stand one place after their tMarkerSymbol value;
// ParseEntry and MarkerSpecText both depend on that shift.
const char* const kMarkerSymbolNames[8] = {"line",     "disc",    "circle", "square",
                                           "triangle", "diamond", "cross",  "plus"};

// A short style list repeats: with 3 styles, index 4 takes Styles[1]. The reference can point into
// the decor, so it must not outlive a change to that list.
const tSeriesStyle& SeriesStyleOf(const tGraphDecor* decor, int index) {
  if (decor && !decor->Styles.empty())
    return decor->Styles[std::size_t(index) % decor->Styles.size()];
  return DefaultSeriesStyle(index);
}

unsigned DensityColour(int count, int max) {
  // The top is raised to 2 so that the scale keeps two distinct ends when the fullest cell holds
  // one point.
  const tRGB c = SpectrumColour(max > 1 ? max : 2, 1, count);
  return (unsigned(c.r) << 16) | (unsigned(c.g) << 8) | unsigned(c.b);
}

std::string PointLabelText(const tGraphPoint& p) {
  return ExactNumberText(p.x) + ", " + ExactNumberText(p.y);
}

namespace {

bool ParseInt(const std::string& t, int lo, int hi, int& v) {
  char* end = nullptr;
  long n = std::strtol(t.c_str(), &end, 10);
  // Leftover characters, as in "12px", refuse the text, and v then keeps its old value.
  if (t.empty() || *end || n < lo || n > hi) return false;
  v = int(n);
  return true;
}

bool ParseEntry(const std::string& entry, std::vector<tSeriesStyle>& styles, std::string& why) {
  const std::size_t eq = entry.find('=');
  int series = 0;
  if (eq == std::string::npos || !ParseInt(Trim(entry.substr(0, eq)), 1, kSeriesStyleCount, series)) {
    why = "a marker entry starts with a series number 1.." + std::to_string(kSeriesStyleCount) +
          " and '=': \"" + entry + "\"";
    return false;
  }
  std::vector<std::string> f;
  std::string rest = entry.substr(eq + 1);
  // Empty fields are kept, so "2=,8" gives "" and "8", and f has at least one element for the f[0]
  // below.
  for (std::size_t at = 0;;) {
    std::size_t comma = rest.find(',', at);
    f.push_back(Trim(rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  if (f.size() > 4) {
    why = "a marker entry has at most symbol, size, colour and width: \"" + entry + "\"";
    return false;
  }
  // Changes go to a copy, so blank fields keep the current value and a refused entry alters
  // nothing.
  tSeriesStyle s = styles[std::size_t(series - 1)];
  if (!f[0].empty()) {
    int symbol = -1;
    for (int i = 0; i < 8; ++i)
      if (UpperCase(f[0]) == UpperCase(kMarkerSymbolNames[i])) symbol = i;
    if (symbol < 0) {
      why = "unknown marker symbol \"" + f[0] + "\" (line, disc, circle, square, triangle, diamond, cross, plus)";
      return false;
    }
    // "line" just switches the symbols off and keeps the stored one; "square", position 3, becomes
    // tMarkerSymbol 2.
    s.points = symbol > 0;
    if (symbol > 0) s.symbol = tMarkerSymbol(symbol - 1);
  }
  if (f.size() > 1 && !f[1].empty() && !ParseInt(f[1], 1, 64, s.symbolSize)) {
    why = "a marker size is 1..64 pixels, not \"" + f[1] + "\"";
    return false;
  }
  if (f.size() > 2 && !f[2].empty()) {
    char* end = nullptr;
    std::string hex = f[2][0] == '#' ? f[2].substr(1) : f[2];
    unsigned long rgb = std::strtoul(hex.c_str(), &end, 16);
    if (hex.size() != 6 || *end) {
      why = "a marker colour is six hexadecimal digits RRGGBB, not \"" + f[2] + "\"";
      return false;
    }
    s.colour = unsigned(rgb);
  }
  if (f.size() > 3 && !f[3].empty() && !ParseInt(f[3], 1, 20, s.lineWidth)) {
    why = "a line width is 1..20 pixels, not \"" + f[3] + "\"";
    return false;
  }
  styles[std::size_t(series - 1)] = s;
  return true;
}

}  // namespace

bool ParseMarkerSpec(const std::string& spec, std::vector<tSeriesStyle>& styles, std::string& why) {
  // The working list has kSeriesStyleCount styles whatever the caller passed; a series named twice
  // is changed twice, the later entry building on the earlier.
  std::vector<tSeriesStyle> out(kSeriesStyleCount);
  for (int i = 0; i < kSeriesStyleCount; ++i)
    out[std::size_t(i)] = i < int(styles.size()) ? styles[std::size_t(i)] : DefaultSeriesStyle(i);
  std::string entry;
  // Blank entries and those starting with # are skipped; such a comment ends at ';' as well as at
  // a line break.
  auto flush = [&]() {
    const std::string e = Trim(entry);
    entry.clear();
    return e.empty() || e[0] == '#' || ParseEntry(e, out, why);
  };
  for (char c : spec) {
    if (c == ';' || c == '\n' || c == '\r') {
      if (!flush()) return false;
    } else {
      entry += c;
    }
  }
  if (!flush()) return false;
  styles = out;
  return true;
}

std::string MarkerSpecText(const std::vector<tSeriesStyle>& styles) {
  std::string out;
  for (std::size_t i = 0; i < styles.size() && i < std::size_t(kSeriesStyleCount); ++i) {
    const tSeriesStyle& s = styles[i];
    char colour[16];
    std::snprintf(colour, sizeof colour, "%06X", s.colour & 0xFFFFFFu);
    // A line series is written without its symbol: the first default style gives
    // "1=line,12,0000FF,3".
    out += std::to_string(i + 1) + "=" + kMarkerSymbolNames[s.points ? int(s.symbol) + 1 : 0] + "," +
           std::to_string(s.symbolSize) + "," + colour + "," + std::to_string(s.lineWidth) + "\n";
  }
  return out;
}

std::string MarkerSettingsPath() { return WithSlash(ProgramFolder()) + "GRAPHMARKERS.TXT"; }

std::vector<tSeriesStyle> LoadMarkerSettings() {
  std::vector<tSeriesStyle> styles;
  for (int i = 0; i < kSeriesStyleCount; ++i) styles.push_back(DefaultSeriesStyle(i));
  std::string text, why;
  // An empty file, or one of 65536 bytes or more, is not read and the defaults apply.
  if (FileSize(MarkerSettingsPath()) > 0 && FileSize(MarkerSettingsPath()) < 65536 &&
      ReadWholeFile(MarkerSettingsPath(), text)) {
    std::vector<tSeriesStyle> read = styles;
    if (ParseMarkerSpec(text, read, why)) styles = read;
  }
  return styles;
}

bool SaveMarkerSettings(const std::vector<tSeriesStyle>& styles) {
  return EnsureProgramFolder() && WriteFileAtomically(MarkerSettingsPath(), MarkerSpecText(styles));
}

}  // namespace tv
