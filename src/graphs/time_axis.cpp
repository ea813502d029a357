/*
 * Converts between calendar dates and day numbers and chooses the labels and ticks of a time axis.
 * An x value counts days after the layout's start date, so adding it to that date's day number
 * gives the instant on the calendar. TimeAxisMarks walks the ladder of steps from fine to coarse,
 * lets Instants place a step's marks in the range, and has Label write the text for the step it
 * settles on. ParseDate and CheckDate guard the dates that come in, with years from -9999 to 9999.
 */
#include "graphs/time_axis.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tv {

namespace {

const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// C++ division rounds towards zero, which would put years and days below zero into the wrong
// block: -1 / 400 is 0, while the result needed here is -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

enum class Unit { Hour, Day, Month, Year };
struct Step {
  Unit unit;
  int n;
  double days;  // rough length, to pick a step for a range
};

// From the finest step to the coarsest; every step divides the next larger
// unit, so labels fall on round instants of the calendar.
const std::vector<Step>& Ladder() {
  static const std::vector<Step> steps = [] {
    std::vector<Step> s = {
        {Unit::Hour, 1, 1 / 24.0},  {Unit::Hour, 2, 2 / 24.0},  {Unit::Hour, 3, 3 / 24.0},
        {Unit::Hour, 6, 6 / 24.0},  {Unit::Hour, 12, 12 / 24.0}, {Unit::Day, 1, 1},
        {Unit::Day, 2, 2},          {Unit::Day, 5, 5},           {Unit::Day, 10, 10},
        {Unit::Month, 1, 30.44},    {Unit::Month, 2, 60.88},     {Unit::Month, 3, 91.31},
        {Unit::Month, 6, 182.6},
    };
    // Adds steps of 1, 2, 5, 10 and so on up to 10000 years; the test drops 20000 and 50000.
    for (int p = 1; p <= 10000; p *= 10)
      for (int k : {1, 2, 5})
        if (p * k <= 10000) s.push_back({Unit::Year, p * k, 365.2425 * p * k});
    return s;
  }();
  return steps;
}

// The instants of a step from lo to hi (x values, days after `start`).
std::vector<double> Instants(const Step& s, std::int64_t start, double lo, double hi) {
  std::vector<double> out;
  // The calendar walks below start at the beginning of a month or a round year, which may lie
  // before lo, so each candidate is checked. The small allowance keeps marks that rounding puts
  // just outside an end.
  auto keep = [&](double x) {
    if (x >= lo - 1e-9 && x <= hi + 1e-9) out.push_back(x);
  };
  if (s.unit == Unit::Hour || (s.unit == Unit::Day && s.n <= 2)) {
    // Steps per day. For 6 hours this is 4, so lo = 0.3 starts at ceil(1.2) = 2, which is x = 0.5,
    // or 12:00. Dividing a whole k each time keeps rounding errors from adding up.
    const double per = s.unit == Unit::Hour ? 24.0 / s.n : 1.0 / s.n;
    for (double k = std::ceil(lo * per - 1e-9); k <= hi * per + 1e-9; k += 1) keep(k / per);
    return out;
  }
  // floor, not a plain cast: x = -0.5 lies on the day before the start date, not on the start date
  // itself.
  const tCalendarDate a = CivilFromDays(start + std::int64_t(std::floor(lo)));
  const tCalendarDate b = CivilFromDays(start + std::int64_t(std::floor(hi)));
  if (s.unit == Unit::Year) {
    // Starts at a multiple of the step at or before the first year: from 2023 in steps of 10 that
    // is 2020, so labels fall on round years.
    for (std::int64_t y = FloorDiv(a.year, s.n) * s.n; y <= b.year; y += s.n)
      keep(double(DaysFromCivil({int(y), 1, 1}) - start));
    return out;
  }
  for (int y = a.year, m = a.month; y < b.year || (y == b.year && m <= b.month);) {
    if (s.unit == Unit::Month) {
      // Counts from January, so a step of 3 marks January, April, July and October in whichever
      // month the range begins.
      if ((m - 1) % s.n == 0) keep(double(DaysFromCivil({y, m, 1}) - start));
    } else {
      // Every 5 or 10 days from the 1st, never closer than that to the
      // next month's 1st.
      for (int d = 1; d <= 26; d += s.n)
        keep(double(DaysFromCivil({y, m, d}) - start));
    }
    if (++m > 12) m = 1, ++y;
  }
  return out;
}

std::string Two(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

tTimeLabel Label(const Step& s, std::int64_t start, double x) {
  // The allowance assigns an x that rounding left just under a whole day to the day it stands for.
  const double whole = std::floor(x + 1e-9);
  const tCalendarDate d = CivilFromDays(start + std::int64_t(whole));
  const std::string day = std::to_string(d.day) + " " + kMonthNames[d.month - 1];
  const std::string year = std::to_string(d.year);
  switch (s.unit) {
    case Unit::Hour: {
      // x = 2.25 leaves 0.25 of a day and reads 06:00. The remainder turns a fraction that rounds
      // to 24 into 00.
      const int hour = int(std::lround((x - whole) * 24)) % 24;
      return {x, Two(hour) + ":00", day + " " + year};
    }
    case Unit::Day: return {x, day, year};
    case Unit::Month: return {x, kMonthNames[d.month - 1], year};
    case Unit::Year: break;
  }
  return {x, year, ""};
}

}  // namespace

// Day 0 is 1970-01-01. That date counts as year 1969 from March, giving era 4, year 369 and day
// 306 of it, so 584388 + 135080 - 719468 = 0. The date is not checked here.
std::int64_t DaysFromCivil(const tCalendarDate& date) {
  // Counting years from March, so that the leap day ends the year.
  const std::int64_t y = std::int64_t(date.year) - (date.month <= 2);
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (date.month + 9) % 12;
  // The fraction yields the days before each month counted from March: 0 for March, 31 for April,
  // 61 for May.
  const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same eras of 400 years, or 146097 days, and the same
// years from March.
tCalendarDate CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // Leap days are taken out before dividing by 365; otherwise the last days of an era would land
  // in a later year.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = int(doy - (153 * mp + 2) / 5 + 1);
  const int month = int(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the year counted from March, so they belong to the next calendar
  // year.
  return {int(yoe + era * 400 + (month <= 2)), month, day};
}

int DaysInMonth(int year, int month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // An unknown month has 0 days, which also keeps the table index in range.
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return days[month - 1] + (month == 2 && leap);
}

bool CheckDate(const tCalendarDate& d, const std::string& what, std::string& why) {
  if (d.year < -9999 || d.year > 9999) {
    why = what + ": the year must be from -9999 to 9999";
    return false;
  }
  // The month is checked before the day because the number of days depends on it.
  if (d.month < 1 || d.month > 12) {
    why = what + ": the month must be from 1 to 12";
    return false;
  }
  if (d.day < 1 || d.day > DaysInMonth(d.year, d.month)) {
    why = what + ": the day must be from 1 to " + std::to_string(DaysInMonth(d.year, d.month));
    return false;
  }
  return true;
}

bool ParseDate(const std::string& text, tCalendarDate& d) {
  int y = 0, m = 0, day = 0, used = 0;
  // "%d-%d-%d" would also take "+5-1-1" and spaces; the date is read strictly.
  const char* s = text.c_str();
  const bool negative = *s == '-';
  // The sign is taken off first because %4d counts it as one of its four characters: "-9999" would
  // be read as -999.
  if (negative) ++s;
  // %n records where reading stopped, so text after the day is refused. The widths refuse a month
  // such as "123", and d is left alone on every failure.
  if (std::sscanf(s, "%4d-%2d-%2d%n", &y, &m, &day, &used) != 3 || s[used] != 0) return false;
  for (const char* p = s; *p; ++p)
    if (!(*p == '-' || (*p >= '0' && *p <= '9'))) return false;
  tCalendarDate out{negative ? -y : y, m, day};
  std::string why;
  if (!CheckDate(out, "date", why)) return false;
  d = out;
  return true;
}

std::string DateText(const tCalendarDate& d) {
  char buf[32];
  // The sign is written apart from the digits, so year -5 comes out as "-0005" rather than "-005".
  std::snprintf(buf, sizeof buf, "%s%04d-%02d-%02d", d.year < 0 ? "-" : "", std::abs(d.year),
                d.month, d.day);
  return buf;
}

double DaysAfter(const tCalendarDate& start, const tCalendarDate& d) {
  return double(DaysFromCivil(d) - DaysFromCivil(start));
}

bool CheckTimeAxis(const tGraphLayout& g, std::string& why) {
  if (!IsTimeAxis(g)) return true;
  if (!CheckDate(g.Start, "the start date", why)) return false;
  // Written as a negated "within the limit" so that NaN, which fails every comparison, is refused
  // too.
  if (!(std::fabs(g.X.Min) <= kMaxTimeAxisDays && std::fabs(g.X.Max) <= kMaxTimeAxisDays)) {
    why = "a time axis reaches at most 10000000 days from its start date";
    return false;
  }
  return true;
}

void TimeAxisMarks(const tGraphLayout& g, int pixels, std::vector<tTimeLabel>& labels,
                   std::vector<double>& ticks, int labelPixels) {
  labels.clear();
  ticks.clear();
  const double lo = g.X.Min, hi = g.X.Max;
  // An empty, reversed, NaN or too distant range leaves both lists empty.
  if (!(hi > lo) || !(std::fabs(lo) <= kMaxTimeAxisDays && std::fabs(hi) <= kMaxTimeAxisDays))
    return;
  const std::int64_t start = DaysFromCivil(g.Start);
  const auto& ladder = Ladder();
  std::size_t li = 0;
  std::vector<double> at;
  // The finest step that gives at most ten segments.
  for (; li < ladder.size(); ++li) {
    // Skips hopeless steps before their instants are built, since a long range in hours would make
    // millions. For 30 days, steps of 1 and 2 days give 30 and 15 segments and are skipped, while
    // 5 days gives 6.
    if ((hi - lo) / ladder[li].days > 12) continue;
    // Skips steps whose labels would stand closer than labelPixels. With 30 days on 600 pixels, 5
    // days take 100 pixels, enough for labels of 80. Zero for either argument turns the test off.
    if (pixels > 0 && labelPixels > 0 && ladder[li].days / (hi - lo) * pixels < labelPixels) continue;
    at = Instants(ladder[li], start, lo, hi);
    if (at.size() <= 11) break;
  }
  // When no step qualifies, for instance on a very short axis, the coarsest one is used.
  if (li == ladder.size()) li = ladder.size() - 1, at = Instants(ladder[li], start, lo, hi);
  for (double x : at) labels.push_back(Label(ladder[li], start, x));
  // Ticks two steps finer, coarsened while they would crowd closer than a pixel.
  for (std::size_t ti = li >= 2 ? li - 2 : 0; ti <= li; ++ti) {
    // In the 30-day example labels stand every 5 days, so ticks are tried from 1 day, and 30 of
    // them fit easily on 600 pixels.
    if (pixels > 0 && (hi - lo) / ladder[ti].days > pixels) continue;
    ticks = Instants(ladder[ti], start, lo, hi);
    if (pixels <= 0 || long(ticks.size()) <= pixels) break;
  }
}

}  // namespace tv
