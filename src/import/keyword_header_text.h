// Reading the plain-text headers that sit beside binary grids: one
// "KEYWORD value" per line (a blank, a tab or "=" between them), numbers
// in decimal text.
#pragma once

#include <string>
#include <vector>

namespace tv {

// The file's lines without their ends (LF or CR LF).
std::vector<std::string> ReadTextLines(const std::string& path);

// "KEYWORD value" as the upper-case keyword and the trimmed value; false for
// a line that holds no keyword and value.
bool KeywordLine(const std::string& line, std::string& key, std::string& value);

// A finite number (blanks inside ignored); `v` is left as it was otherwise.
bool KeywordNumber(const std::string& text, double& v);
// A whole number of at most 1e9 in size; `v` is left as it was otherwise.
bool KeywordWholeNumber(const std::string& text, int& v);

}  // namespace tv
