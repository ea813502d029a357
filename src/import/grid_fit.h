// Whether a file is large enough for the grid its header states, checked
// before a reader allocates anything: columns x rows cells of a fixed size
// after a header, in arithmetic that cannot overflow whatever the counts.
#pragma once

#include <string>

namespace tv {

// The grid a header states: `cols` x `rows` cells of `bytesPerCell` bytes
// after `headerBytes` bytes (a text reader passes the fewest characters a
// line or value takes).
struct tGridBytes {
  long long cols = 0, rows = 0;
  long long bytesPerCell = 0;
  long long headerBytes = 0;
};

// Whether the file must hold the grid and may hold more, or hold exactly it.
enum class tGridFitRule { AtLeast, Exactly };

// How a refusal is worded, each reader keeping its own phrase after the
// subject ("BT file", "The data file", ...):
enum class tGridFitWording {
  HeaderNeeds,      // "<subject> holds N bytes, its header needs M"
  HoldsOf,          // "<subject> holds N of M bytes"
  BytesOf,          // "<subject> holds N bytes of M"
  NotTheDescribed,  // "<subject> holds N bytes, not the M its description gives"
  NotTheProduct     // "<subject> holds N bytes, not C x R x B = M"
};

struct tGridFit {
  bool fits = false;
  // The counts are negative, or their product leaves 64-bit arithmetic: no
  // file holds such a grid.
  bool impossible = false;
  // Header plus cells in bytes; meaningful unless `impossible`.
  long long neededBytes = 0;
};

// The bytes a grid needs; false (and `needed` untouched) when a count is
// negative or the total does not fit in 64 bits.
bool GridBytesNeeded(const tGridBytes& grid, long long& needed);

// Checks a file of `fileBytes` bytes against the grid.
tGridFit CheckGridFit(const tGridBytes& grid, long long fileBytes,
                      tGridFitRule rule = tGridFitRule::AtLeast);

// Why a file of `fileBytes` bytes does not hold the grid, subject first, in
// the reader's wording. For a grid no file holds, M is the product worked in
// floating point, written out in full.
std::string GridFitReason(const tGridBytes& grid, long long fileBytes, tGridFitWording wording,
                          const std::string& subject);

// Checks, and on failure puts GridFitReason in `why`.
bool GridFitsFile(const tGridBytes& grid, long long fileBytes, tGridFitRule rule,
                  tGridFitWording wording, const std::string& subject, std::string& why);

}  // namespace tv
