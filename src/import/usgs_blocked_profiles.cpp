/*
 * Runs in two passes: a serial one hops from header to header and notes where each profile begins,
 * then one pool task per profile converts its numbers. The first pass has to finish before the
 * tasks start, because it fixes the byte range each task copies and the slot of `out` it fills.
 */
#include "import/usgs_blocked_profiles.h"

#include <atomic>

#include "import/usgs_number_stream.h"
#include "shell/worker_pool.h"

namespace tv {

namespace {

constexpr std::size_t kRecordBytes = 1024;
constexpr long kValuesInFirstRecord = 146;
constexpr long kValuesInLaterRecords = 170;

// Rounds the remainder up to whole records: 146 elevations take 1 record, 147 take 1 + (1 + 169) /
// 170 = 2, and 317 take 3.
std::size_t RecordsOfProfile(long m) {
  if (m <= kValuesInFirstRecord) return 1;
  return 1 + std::size_t((m - kValuesInFirstRecord + kValuesInLaterRecords - 1) / kValuesInLaterRecords);
}

bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The header of the profile at `at`: the element count when it names row 1
// and column `k`, else -1.
long HeaderCount(const char* bytes, std::size_t n, std::size_t at, int k) {
  if (at + kRecordBytes > n || (at > 0 && !IsBlank(bytes[at - 1]))) return -1;
  tUSGSNumberStream in(std::string(bytes + at, 48));
  const std::int16_t row = in.ReadInt16(), column = in.ReadInt16(), m = in.ReadInt16();
  if (in.AtEnd() || row != 1 || column != k || m < 0) return -1;
  return m;
}

}  // namespace

bool ParseBlockedProfiles(const char* bytes, std::size_t n, int cols, std::vector<tParsedProfile>& out) {
  if (cols <= 0) return false;
  std::vector<std::size_t> starts(std::size_t(cols) + 1);
  std::size_t at = 0;
  for (int k = 1; k <= cols; ++k) {
    const long m = HeaderCount(bytes, n, at, k);
    if (m < 0) return false;
    starts[std::size_t(k - 1)] = at;
    at += RecordsOfProfile(m) * kRecordBytes;
  }
  // The loop checked only the first record of the last profile against `n`, so its further records
  // are checked here, before a task copies them.
  if (at > n || !IsBlank(bytes[at - 1])) return false;
  starts[std::size_t(cols)] = at;

  out.assign(std::size_t(cols), tParsedProfile{});
  std::atomic<bool> fits{true};
  RunTasks(cols, [&](int i) {
    if (!fits.load(std::memory_order_relaxed)) return;
    const std::size_t from = starts[std::size_t(i)], to = starts[std::size_t(i) + 1];
    // The stream ends with the profile's own records, so a profile short of values meets the end
    // instead of taking numbers from its neighbour.
    tUSGSNumberStream in(std::string(bytes + from, to - from));
    tParsedProfile& p = out[std::size_t(i)];
    (void)in.ReadInt16();  // row
    (void)in.ReadInt16();  // column
    p.m = in.ReadInt16();
    (void)in.ReadInt16();  // n
    p.x = in.ReadReal();
    p.y = in.ReadReal();
    p.datumElev = in.ReadReal();
    (void)in.ReadReal();  // profile minimum
    (void)in.ReadReal();  // profile maximum
    bool whole = !in.AtEnd();
    if (whole && p.m > 0) {
      p.values.resize(std::size_t(p.m));
      whole = in.ReadInt32s(p.values.data(), p.m) == p.m;
    }
    if (!whole || in.AtEnd() || !in.OnlyBlanksLeft()) fits.store(false);
  });
  if (!fits.load()) out.clear();
  return fits.load();
}

}  // namespace tv
