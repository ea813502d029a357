// Graph series: files of 16-byte records (x, y as little-endian doubles) in
// the run's private temporary folder, the text form the batch tool reads,
// and the running-mean filter.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tv {

struct tGraphPoint {
  double x = 0, y = 0;
};

constexpr std::size_t kSeriesRecordSize = 16;
// A y value above this lifts the pen: the next point starts a new line.
constexpr double kPenLiftY = 2147483646.0;
inline bool IsPenLift(const tGraphPoint& p) { return p.y > kPenLiftY; }

// A fresh name in the temporary folder; `stem` says whose file it is.
std::string NewSeriesFileName(const std::string& stem);
bool WriteSeriesFile(const std::string& path, const std::vector<tGraphPoint>& points);
// The whole file; false (with the reason) when it cannot be read or its
// length is not a whole number of records.
bool ReadSeriesFile(const std::string& path, std::vector<tGraphPoint>& points, std::string& why);

// Reads a series file in blocks, as the plotter does.
class tSeriesReader {
public:
  explicit tSeriesReader(const std::string& path);
  ~tSeriesReader();
  tSeriesReader(const tSeriesReader&) = delete;
  tSeriesReader& operator=(const tSeriesReader&) = delete;
  bool IsOpen() const { return file_ != nullptr; }
  // Up to `count` records; false at the end of the file.
  bool Next(std::vector<tGraphPoint>& block, std::size_t count = 500);

private:
  std::FILE* file_ = nullptr;
};

// A text series: one value per line (x is then the line's number among the
// values, from 1) or one "x y" pair per line; blank lines and lines starting
// with '#' are skipped. A line that is neither is refused with its number.
// With `dayZero`, an x written as a date YYYY-MM-DD counts the days after it
// (a time axis).
struct tCalendarDate;
bool ParseSeriesText(const std::string& text, std::vector<tGraphPoint>& points, std::string& why,
                     const tCalendarDate* dayZero = nullptr);
bool ReadSeriesText(const std::string& path, std::vector<tGraphPoint>& points, std::string& why,
                    const tCalendarDate* dayZero = nullptr);

// The running mean of n consecutive points, x and y averaged separately:
// N - n + 1 points. Refuses n outside 1..N.
bool MovingAverage(const std::vector<tGraphPoint>& in, int n, std::vector<tGraphPoint>& out,
                   std::string& why);

}  // namespace tv
