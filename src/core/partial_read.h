// One rule for every reader whose file ends before its header says it
// should: the shortfall is reported in one form, and the program-wide
// policy (Flags().partial) decides whether the part that was read is kept.
#pragma once

#include <string>

namespace tv {

// How far a file got before it ended. `unitName` is what the format calls
// its units of data ("columns", "profiles", "records"), plural.
struct tShortFile {
  std::string fileName;  // as the user knows it (name and extension)
  long long unitsRead = 0;
  long long unitsExpected = 0;
  std::string unitName;
  long long cellsMissing = 0;
};

// The name a shortfall report gives a file: its name and extension, as
// written.
std::string DisplayName(const std::string& path);

// "<NAME> ends after N of M <units>; K cells missing".
std::string ShortFileText(const tShortFile& s);

// Reports the shortfall and decides by the policy: Accept reports it and
// keeps the grid; Refuse logs it as the reason the file is refused; Ask
// asks "... Keep the partial DEM" (No refuses). True means
// keep what was read; on false the reader refuses the file with the same
// text (ShortFileText) as its reason.
bool KeepPartialDEM(const tShortFile& s);

// The same rule for a shortfall that has no count of units (a compressed
// stream that ends without its trailer): `text` names the file and what is
// missing.
bool KeepPartialDEM(const std::string& text);

}  // namespace tv
