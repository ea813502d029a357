// Text <-> number conversions and the path split used throughout.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

// Integer right-justified in `width`; a negative width removes every blank.
std::string IntToText(long long value, int width = 0);

// Fixed-point real right-justified in `width` with `decimals` places.
// A negative width removes every blank; negative decimals keep |decimals|
// places, then drop trailing zeros and a trailing point. A value whose
// magnitude is above 1e-15 but below one unit of the last place is written
// "1e<power>" (with "-" for negatives) unless allowExpForm is false.
// At most 35 characters.
std::string RealToText(double value, int width, int decimals, bool allowExpForm = true);

// The C library's fixed-point form ("%*.*f"): `decimals` places,
// right-justified in `width`, without RealToText's exponent form or its
// dropping of "-" from a negative zero.
std::string FixedText(double value, int width, int decimals);

// Every blank is removed first. On invalid or out-of-range text the target
// is left unchanged and false is returned.
bool TextToByte(const std::string& text, std::uint8_t& value);
bool TextToInt16(const std::string& text, std::int16_t& value);
bool TextToInt32(const std::string& text, std::int32_t& value);
bool TextToReal(const std::string& text, double& value);

std::string RemoveBlanks(const std::string& s);
std::string Trim(const std::string& s);
std::string TrimRight(const std::string& s);
std::string UpperCase(std::string s);
// Case-blind equality (ASCII letters), as names typed by users are compared.
bool SameIgnoringCase(const std::string& a, const std::string& b);
// Whether `text` ends with `ending`, exactly (upper-case both for a
// case-blind test).
bool EndsWith(const std::string& text, const std::string& ending);

// Directory (with trailing '/'), base name and extension (with '.'), all upper
// case: for comparisons, DEM names and logs, never for opening files.
struct PathParts {
  std::string dir, name, ext;
};
PathParts SplitPath(const std::string& path);
// The same split keeping the case, for building companion file names.
PathParts SplitPathKeepCase(const std::string& path);

// Latin-1 (the byte encoding of the program's files) <-> UTF-8 (the screen).
// Text that holds UTF-8 already (paths, names from the file system) keeps it.
std::string Latin1ToUtf8(const std::string& s);
std::string Utf8ToLatin1(const std::string& s);

}  // namespace tv
