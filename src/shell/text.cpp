/*
 * Converts numbers to text and back, trims and compares strings, splits paths, and recodes between
 * Latin-1 and UTF-8. IntToText and RealToText build their text and hand it to Finish, which
 * applies the width rule and the length limit. In the other direction the TextTo functions strip
 * blanks, check the spelling themselves, and only then call the C library, because strtoll and
 * strtod accept a valid start and ignore what follows it. The caller's variable is written last,
 * after every check has passed. The functions share no state of their own.
 */
#include "shell/text.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tv {

// Only the space character goes; tabs and line ends stay. Number parsing relies on this, so "1
// 000" reads as 1000 while a tab between digits is refused.
std::string RemoveBlanks(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != ' ') out += c;
  return out;
}

std::string Trim(const std::string& s) {
  // The casts matter because isspace is undefined for a negative char, which bytes from 0x80 up
  // can be. For blank-only text the first loop stops at `e`, and the result is empty.
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::string TrimRight(const std::string& s) {
  std::size_t e = s.size();
  while (e > 0 && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(0, e);
}

std::string UpperCase(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return UpperCase(a) == UpperCase(b);
}

bool EndsWith(const std::string& text, const std::string& ending) {
  // The sizes are compared first because the unsigned subtraction would wrap round for a text
  // shorter than its ending.
  return text.size() >= ending.size() &&
         text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

namespace {

// Text already as wide as `width` is returned whole, never cut, and so is any text when the width
// is zero or negative.
std::string PadLeft(const std::string& s, int width) {
  if (width > 0 && int(s.size()) < width) return std::string(width - s.size(), ' ') + s;
  return s;
}

std::string Finish(std::string s, int width) {
  if (width < 0)
    s = RemoveBlanks(s);
  else
    s = PadLeft(s, width);
  // The cut comes after the padding and keeps the leftmost 35 characters.
  if (s.size() > 35) s.resize(35);
  return s;
}

// True when `text` is an optional sign followed by digits only.
bool IsIntegerText(const std::string& t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  // Refuses empty text and a lone sign, which strtoll would turn into 0 without reporting an
  // error.
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  return true;
}

// Decimal real: sign, digits with an optional point, optional exponent.
bool IsRealText(const std::string& t) {
  std::size_t i = 0, n = t.size();
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  // Set by digits on either side of the point, so "5." and ".5" pass but "." does not.
  bool digits = false;
  while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, digits = true;
  }
  if (!digits) return false;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    bool exp = false;
    while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, exp = true;
    // An "e" needs at least one digit after it; for "1e+" strtod would quietly stop early and
    // return 1.
    if (!exp) return false;
  }
  return i == n;
}

// Parses as long long and then checks the range of T, so "300" for a byte is refused instead of
// wrapping to 44.
template <typename T>
bool TextToIntegral(const std::string& text, T& value) {
  std::string t = RemoveBlanks(text);
  if (!IsIntegerText(t)) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would make a
  // good number fail.
  errno = 0;
  long long v = std::strtoll(t.c_str(), nullptr, 10);
  if (errno == ERANGE) return false;
  if (v < (long long)std::numeric_limits<T>::min() || v > (long long)std::numeric_limits<T>::max())
    return false;
  value = T(v);
  return true;
}

}  // namespace

std::string IntToText(long long value, int width) {
  return Finish(std::to_string(value), width);
}

std::string RealToText(double value, int width, int decimals, bool allowExpForm) {
  int places = decimals < 0 ? -decimals : decimals;
  // With at most 18 places, the largest double (309 digits before the point) still fits in `buf`.
  if (places > 18) places = 18;
  double unit = std::pow(10.0, -places);
  double mag = std::fabs(value);
  std::string s;
  // Values that would round away keep their order of magnitude. With two places the unit is 0.01,
  // so 0.004 has a log10 of about -2.4 and becomes "1e-2". Zero, NaN and infinity fail these tests
  // and take the other branch.
  if (allowExpForm && mag > 1e-15 && mag < unit) {
    long power = std::lround(std::log10(mag));
    s = (value < 0 ? "-1e" : "1e") + std::to_string(power);
  } else {
    if (!std::isfinite(value)) {
      s = std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    } else {
      char buf[400];
      std::snprintf(buf, sizeof buf, "%.*f", places, value);
      s = buf;
      if (s == "-0" || (s.rfind("-0.", 0) == 0 && s.find_first_not_of("-0.") == std::string::npos))
        s.erase(0, 1);  // no "-0.00" for tiny negatives
    }
    // Requiring a point limits the trimming to fraction digits. With decimals -3, 2.5 goes from
    // "2.500" to "2.5", and 3 goes from "3.000" through "3." to "3".
    if (decimals < 0 && s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
  }
  return Finish(s, width);
}

std::string FixedText(double value, int width, int decimals) {
  char buf[400];
  // Finish is not used here, so the 35-character limit does not apply, and printf reads a negative
  // width as left-justified.
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
  return buf;
}

bool TextToByte(const std::string& text, std::uint8_t& value) { return TextToIntegral(text, value); }
bool TextToInt16(const std::string& text, std::int16_t& value) { return TextToIntegral(text, value); }
bool TextToInt32(const std::string& text, std::int32_t& value) { return TextToIntegral(text, value); }

bool TextToReal(const std::string& text, double& value) {
  std::string t = RemoveBlanks(text);
  if (!IsRealText(t)) return false;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // Well-formed text can still overflow: "1e999" becomes infinity and is refused.
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

PathParts SplitPathKeepCase(const std::string& path) {
  PathParts p;
  auto slash = path.find_last_of('/');
  std::string file = path;
  if (slash != std::string::npos) {
    p.dir = path.substr(0, slash + 1);
    file = path.substr(slash + 1);
  }
  // The dot is searched for after the folder is split off, so a dot in a folder name is not taken
  // for an extension.
  auto dot = file.find_last_of('.');
  // A leading dot belongs to the name, so ".rc" has no extension; "a.tar.gz" splits into "a.tar"
  // and ".gz".
  if (dot != std::string::npos && dot > 0) {
    p.name = file.substr(0, dot);
    p.ext = file.substr(dot);
  } else {
    p.name = file;
  }
  return p;
}

PathParts SplitPath(const std::string& path) {
  PathParts p = SplitPathKeepCase(path);
  p.dir = UpperCase(p.dir);
  p.name = UpperCase(p.name);
  p.ext = UpperCase(p.ext);
  return p;
}

namespace {

// The length of the well-formed UTF-8 sequence starting at `i`, or 0.
std::size_t Utf8SequenceAt(const std::string& s, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  std::size_t n = 0;
  // 0xC0 and 0xC1 could only start overlong forms, and lead bytes above 0xF4 would go past
  // U+10FFFF, so none of them starts a sequence.
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3;
  else if (c >= 0xF0 && c <= 0xF4) n = 4;
  else return 0;
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string Latin1ToUtf8(const std::string& s) {
  // Paths and names from the file system are UTF-8 already and pass as
  // they are; the program's own texts use Latin-1 bytes (such as the degree
  // sign), which never form a UTF-8 sequence.
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += char(c);
    } else if (const std::size_t n = Utf8SequenceAt(s, i)) {
      out.append(s, i, n);
      i += n - 1;
    } else {
      // Splits the byte into its top two and low six bits: 0xB0 becomes 0xC2 0xB0.
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToLatin1(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    unsigned char c = s[i];
    if (c < 0x80) {
      out += char(c);
    } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
      // Joins five and six payload bits: 0xC2 0xB0 gives 0xB0, while 0xC5 0x81 gives 0x141, which
      // is outside Latin-1 and becomes "?".
      unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
      out += cp < 0x100 ? char(cp) : '?';
      ++i;
    } else {
      // Longer sequences have no Latin-1 form.
      while (i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) ++i;
      out += '?';
    }
  }
  return out;
}

}  // namespace tv
