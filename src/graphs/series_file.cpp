/*
 * Stores graph points as fixed-size binary records, reads them back whole or in blocks, parses the
 * text form and smooths a series. PutRecord and GetRecord alone define the byte layout, so the
 * writer and both readers agree through them. ReadSeriesText loads a file and leaves the parsing
 * to ParseSeriesText. Functions with a `why` argument fill it when they return false, and their
 * points should be used only after true.
 */
#include "graphs/series_file.h"
#include "graphs/time_axis.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>

#include "shell/atomic_file.h"
#include "shell/bytes.h"
#include "shell/paths.h"

namespace tv {

namespace {

// Each value is placed at a fixed offset in a fixed byte order, so the file does not depend on the
// machine or on how the struct is laid out.
void PutRecord(std::uint8_t* r, const tGraphPoint& p) {
  bytes::PutF64LE(r, p.x);
  bytes::PutF64LE(r + 8, p.y);
}

tGraphPoint GetRecord(const std::uint8_t* r) { return {bytes::F64LE(r), bytes::F64LE(r + 8)}; }

// A comma counts as a blank, so "1,2" and "1 2" read alike. Skipping the carriage return lets
// lines with Windows endings through.
const char* SkipBlanks(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == ',')) ++p;
  return p;
}

// One number at p; advances p. std::from_chars does not take a leading '+'.
bool Number(const char*& p, const char* end, double& v) {
  if (p < end && *p == '+') ++p;
  auto [next, ec] = std::from_chars(p, end, v);
  // from_chars also accepts "inf" and "nan", which are turned away here.
  if (ec != std::errc() || !std::isfinite(v)) return false;
  p = next;
  return true;
}

// A date "YYYY-MM-DD" at p, as days after `dayZero`; advances p.
bool DateValue(const char*& p, const char* end, const tCalendarDate& dayZero, double& v) {
  const char* e = p;
  while (e < end && *e != ' ' && *e != '\t' && *e != '\r' && *e != ',') ++e;
  tCalendarDate d;
  // On failure p has not moved, so the caller can still try the same text as a number. The length
  // test avoids copying a long word that cannot be a date.
  if (e - p > 16 || !ParseDate(std::string(p, e), d)) return false;
  v = DaysAfter(dayZero, d);
  p = e;
  return true;
}

}  // namespace

std::string NewSeriesFileName(const std::string& stem) {
  // Atomic, so threads asking at the same time get different numbers. The name is unique within
  // this process; no file is created.
  static std::atomic<int> counter{0};
  return TempFolder() + stem + "-" + std::to_string(++counter) + ".ser";
}

bool WriteSeriesFile(const std::string& path, const std::vector<tGraphPoint>& points) {
  std::string data(points.size() * kSeriesRecordSize, '\0');
  auto* r = reinterpret_cast<std::uint8_t*>(data.data());
  for (std::size_t i = 0; i < points.size(); ++i) PutRecord(r + i * kSeriesRecordSize, points[i]);
  return WriteFileAtomically(path, data);
}

bool ReadSeriesFile(const std::string& path, std::vector<tGraphPoint>& points, std::string& why) {
  long long size = FileSize(path);
  if (size < 0) {
    why = "cannot read " + path;
    return false;
  }
  // For example, 40 bytes would be two records and a half, and are refused.
  if (size % kSeriesRecordSize != 0) {
    why = path + " holds " + std::to_string(size) + " bytes, not a whole number of " +
          std::to_string(kSeriesRecordSize) + "-byte records";
    return false;
  }
  std::string data;
  // The size is compared again because the file may have changed between the two calls.
  if (!ReadWholeFile(path, data) || data.size() != static_cast<std::size_t>(size)) {
    why = "cannot read " + path;
    return false;
  }
  points.resize(data.size() / kSeriesRecordSize);
  auto* r = reinterpret_cast<const std::uint8_t*>(data.data());
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = GetRecord(r + i * kSeriesRecordSize);
  return true;
}

tSeriesReader::tSeriesReader(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}

tSeriesReader::~tSeriesReader() {
  if (file_) std::fclose(file_);
}

// With the default count, 1200 records come as 500, 500 and 200, and the next call returns false.
// A file that did not open also gives false, so IsOpen is needed to tell it from an empty one.
// Bytes of an incomplete last record are dropped.
bool tSeriesReader::Next(std::vector<tGraphPoint>& block, std::size_t count) {
  block.clear();
  if (!file_) return false;
  std::vector<std::uint8_t> buf(count * kSeriesRecordSize);
  std::size_t got = std::fread(buf.data(), kSeriesRecordSize, count, file_);
  for (std::size_t i = 0; i < got; ++i) block.push_back(GetRecord(buf.data() + i * kSeriesRecordSize));
  return got > 0;
}

bool ParseSeriesText(const std::string& text, std::vector<tGraphPoint>& points, std::string& why,
                     const tCalendarDate* dayZero) {
  points.clear();
  const char* p = text.data();
  const char* end = p + text.size();
  // One point a line at most: reserving once spares the copies of growing.
  std::size_t lines = 1;
  for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '\n', std::size_t(end - q)))); ++q)
    ++lines;
  points.reserve(lines);
  long long lineNo = 0, values = 0;
  int columns = 0;  // 1 or 2, fixed by the first line with data
  while (p < end) {
    ++lineNo;
    const char* eol = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
    if (!eol) eol = end;
    const char* q = SkipBlanks(p, eol);
    if (q < eol && *q != '#') {
      double v[2];
      int n = 0;
      // A pair fills v, and anything left on the line brings a third pass whose sole purpose is to
      // refuse it. The test for n == 2 comes before Number, so v[2] is never touched. Text stuck
      // to a number, as in "12abc", fails in the same way on the following pass.
      while (q < eol && n < 3) {
        const bool date = n == 0 && dayZero && DateValue(q, eol, *dayZero, v[0]);
        if (n == 2 || (!date && !Number(q, eol, v[n]))) {
          why = "line " + std::to_string(lineNo) + " is not one value or an \"x y\" pair";
          return false;
        }
        ++n;
        q = SkipBlanks(q, eol);
      }
      if (columns == 0) columns = n;
      if (n != columns) {
        why = "line " + std::to_string(lineNo) + " holds " + std::to_string(n) +
              (n == 1 ? " value" : " values") + " where the lines before hold " +
              std::to_string(columns);
        return false;
      }
      ++values;
      points.push_back(n == 1 ? tGraphPoint{double(values), v[0]} : tGraphPoint{v[0], v[1]});
    }
    p = eol < end ? eol + 1 : end;
  }
  return true;
}

bool ReadSeriesText(const std::string& path, std::vector<tGraphPoint>& points, std::string& why,
                    const tCalendarDate* dayZero) {
  std::string text;
  if (!ReadWholeFile(path, text)) {
    why = "cannot read " + path;
    return false;
  }
  if (!ParseSeriesText(text, points, why, dayZero)) {
    why = path + ": " + why;
    return false;
  }
  return true;
}

// Example: y values 1, 2, 6, 4 with n = 3 give two points, with means 3 and 4. `in` and `out` must
// be different vectors, since `out` is cleared before `in` is read. An empty series is refused for
// any n.
bool MovingAverage(const std::vector<tGraphPoint>& in, int n, std::vector<tGraphPoint>& out,
                   std::string& why) {
  const long long count = static_cast<long long>(in.size());
  if (n < 1 || n > count) {
    why = "the filter length must be from 1 to " + std::to_string(count) + ", not " +
          std::to_string(n);
    return false;
  }
  out.clear();
  out.reserve(std::size_t(count - n + 1));
  // Summed afresh for each window: a running sum would drift from the plain
  // mean over long series.
  for (long long i = 0; i + n <= count; ++i) {
    double sx = 0, sy = 0;
    for (int k = 0; k < n; ++k) {
      sx += in[std::size_t(i + k)].x;
      sy += in[std::size_t(i + k)].y;
    }
    out.push_back({sx / n, sy / n});
  }
  return true;
}

}  // namespace tv
