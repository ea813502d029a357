/*
 * Takes header text apart in steps: file to lines, line to keyword and value, value to number.
 */
#include "import/keyword_header_text.h"

#include <cmath>
#include <fstream>

#include "shell/text.h"

namespace tv {

std::vector<std::string> ReadTextLines(const std::string& path) {
  std::vector<std::string> lines;
  // Binary mode keeps the CR of a CR LF end for the loop below to strip. A file that does not open
  // gives no lines, like an empty one.
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool KeywordLine(const std::string& line, std::string& key, std::string& value) {
  const std::string t = Trim(line);
  const auto space = t.find_first_of(" \t=");
  if (t.empty() || space == std::string::npos) return false;
  key = UpperCase(t.substr(0, space));
  value = t.substr(space);
  while (!value.empty() && (value[0] == ' ' || value[0] == '\t' || value[0] == '=')) value.erase(0, 1);
  value = Trim(value);
  return true;
}

bool KeywordNumber(const std::string& text, double& v) {
  double d = 0;
  if (!TextToReal(RemoveBlanks(text), d) || !std::isfinite(d)) return false;
  v = d;
  return true;
}

bool KeywordWholeNumber(const std::string& text, int& v) {
  double d = 0;
  // The size test guards the cast: 1e9 fits an int, while converting a double beyond int's range
  // is undefined.
  if (!KeywordNumber(text, d) || d != std::floor(d) || std::fabs(d) > 1e9) return false;
  v = int(d);
  return true;
}

}  // namespace tv
