#include "graphs/fourier.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace tv {

namespace {

bool IsPowerOfTwo(long long n) { return n > 0 && (n & (n - 1)) == 0; }

// Starts of the real segments of 2m values that hold data. Overlapping
// segments advance by m, the others by 2m. The first segment is always used
// (a series shorter than it is padded with zeros); a later one only when it
// brings values no earlier segment held: with zero padding when those start
// inside the series, without it when the whole segment lies inside.
std::vector<long long> SegmentStarts(long long n, int m, bool overlap, bool zeroPad) {
  std::vector<long long> starts;
  const long long len = 2LL * m, step = overlap ? m : len;
  for (long long s = 0;; s += step) {
    long long fresh = overlap && s > 0 ? s + m : s;  // first value no earlier segment held
    bool use = s == 0 || (zeroPad ? fresh < n : s + len <= n);
    if (!use) break;
    starts.push_back(s);
  }
  return starts;
}

}  // namespace

int DefaultBinCount(long long seriesCount) {
  int m = 1;
  while (m * 2LL <= seriesCount && m < kMaxDefaultBins) m *= 2;
  return m;
}

double WindowWeight(FFTWindow kind, int m, int j) {
  const double a = m - 0.5, b = 1.0 / (m + 0.5);
  const double t = ((j - 1) - a) * b;
  switch (kind) {
    case FFTWindow::Parzen: return 1.0 - std::fabs(t);
    case FFTWindow::Square: return 1.0;
    case FFTWindow::Welch: return 1.0 - t * t;
  }
  return 1.0;
}

// Iterative radix-2 transform: bit-reversal reordering, then butterflies of
// spans 2, 4, ..., with the twiddle factor advanced by a recurrence rather
// than a sine per step.
void FFTInPlace(std::vector<double>& d) {
  const std::size_t nn = d.size();  // 2n reals
  std::size_t j = 1;
  for (std::size_t i = 1; i < nn; i += 2) {
    if (j > i) {
      std::swap(d[j - 1], d[i - 1]);
      std::swap(d[j], d[i]);
    }
    std::size_t m = nn >> 1;
    while (m >= 2 && j > m) {
      j -= m;
      m >>= 1;
    }
    j += m;
  }
  std::size_t mmax = 2;
  while (nn > mmax) {
    const std::size_t step = mmax << 1;
    const double theta = 2.0 * M_PI / double(mmax);
    const double s = std::sin(0.5 * theta);
    const double wpr = -2.0 * s * s, wpi = std::sin(theta);
    double wr = 1.0, wi = 0.0;
    for (std::size_t m = 1; m < mmax; m += 2) {
      for (std::size_t i = m; i <= nn; i += step) {
        const std::size_t k = i + mmax;
        const double tr = wr * d[k - 1] - wi * d[k];
        const double ti = wr * d[k] + wi * d[k - 1];
        d[k - 1] = d[i - 1] - tr;
        d[k] = d[i] - ti;
        d[i - 1] += tr;
        d[i] += ti;
      }
      const double wt = wr;
      wr = wr * wpr - wi * wpi + wr;
      wi = wi * wpr + wt * wpi + wi;
    }
    mmax = step;
  }
}

bool ComputeSpectrum(const std::vector<double>& values, const tFourierOptions& options,
                     tSpectrum& out, std::string& why, void (*progress)(double)) {
  const long long n = static_cast<long long>(values.size());
  if (n < kMinSpectrumValues) {
    why = "a spectrum needs at least " + std::to_string(kMinSpectrumValues) +
          " values; the series holds " + std::to_string(n);
    return false;
  }
  const int m = options.BinCount == 0 ? DefaultBinCount(n) : options.BinCount;
  if (!IsPowerOfTwo(m) || m < 2 || m > kMaxBins) {
    why = "the number of bins must be a power of two from 2 to " + std::to_string(kMaxBins) +
          ", not " + std::to_string(m);
    return false;
  }
  if (!(options.SampleInterval > 0) || !std::isfinite(options.SampleInterval)) {
    why = "the sample interval must be a positive number";
    return false;
  }
  const int len = 2 * m;
  std::vector<double> w(len);
  double sumW2 = 0;
  for (int j = 1; j <= len; ++j) {
    w[j - 1] = WindowWeight(options.WindowKind, m, j);
    sumW2 += w[j - 1] * w[j - 1];
  }
  const std::vector<long long> starts =
      SegmentStarts(n, m, options.OverlapSegments, options.ZeroPadEnd);
  std::vector<double> p(m, 0.0), x(2 * len);
  const std::size_t pairs = (starts.size() + 1) / 2;
  for (std::size_t pair = 0; pair < pairs; ++pair) {
    // Two real segments in one complex transform: the first in the real
    // parts, the second (or zeros) in the imaginary parts.
    for (int part = 0; part < 2; ++part) {
      std::size_t seg = 2 * pair + part;
      long long s = seg < starts.size() ? starts[seg] : -1;
      for (int j = 0; j < len; ++j) {
        long long at = s + j;
        double v = s >= 0 && at < n ? values[static_cast<std::size_t>(at)] : 0.0;
        x[2 * j + part] = v * w[j];
      }
    }
    FFTInPlace(x);
    p[0] += x[0] * x[0] + x[1] * x[1];
    for (int j = 1; j < m; ++j) {
      const int k = len - j;
      p[j] += x[2 * j] * x[2 * j] + x[2 * j + 1] * x[2 * j + 1] + x[2 * k] * x[2 * k] +
              x[2 * k + 1] * x[2 * k + 1];
    }
    if (progress) progress(double(pair + 1) / double(pairs));
  }
  // Each real segment contributes its window's weight once; a transform
  // holds two of them, so the divisor counts segments, not transforms.
  const double d = double(starts.size()) * sumW2 * 2.0 * m;
  for (double& v : p) v /= d;
  out.BinCount = m;
  out.SeriesCount = n;
  out.SegmentsUsed = static_cast<int>(starts.size());
  out.SampleInterval = options.SampleInterval;
  out.Power = std::move(p);
  return true;
}

std::string RankedTable(const tSpectrum& s) {
  const int m = s.BinCount;
  std::vector<int> bins;
  for (int j = 2; j <= m; ++j) bins.push_back(j);
  std::stable_sort(bins.begin(), bins.end(),
                   [&](int a, int b) { return s.Power[a - 1] > s.Power[b - 1]; });
  std::size_t lines = m <= 32 ? std::size_t(m) : std::size_t(m / 2);
  lines = std::min(lines, bins.size());
  std::string out = "\n\nBin    Frequency        Period              Power\n";
  char buf[128];
  for (std::size_t i = 0; i < lines; ++i) {
    int j = bins[i];
    double f = s.Frequency(j);
    std::snprintf(buf, sizeof buf, "%5d%10.5f%18.6f%18.6f\n", j - 1, f, 1.0 / f, s.Power[j - 1]);
    out += buf;
  }
  return out;
}

tSpectrumPlot SpectrumPlot(const tSpectrum& s, const tFourierOptions& options) {
  tSpectrumPlot plot;
  const int m = s.BinCount;
  const double dt = s.SampleInterval;
  // The y axis runs over the ranked bins; a zero power has no place on a
  // logarithmic axis, so the axis starts at the smallest positive one.
  double lo = 0, hi = 0;
  for (int j = 2; j <= m; ++j) {
    double v = s.Power[j - 1];
    if (v > 0 && (lo == 0 || v < lo)) lo = v;
    hi = std::max(hi, v);
  }
  if (hi <= 0) lo = 1e-12, hi = 1;
  plot.YMin = lo;
  plot.YMax = hi;
  if (options.PeriodAxis) {
    plot.XMin = 2 * m * dt / (m - 1);
    plot.XMax = 2 * m * dt;
    plot.XLabel = "Period " + options.Units;
  } else {
    plot.XMin = 1.0 / (2 * (m + 1) * dt);
    plot.XMax = (m - 1) / (2.0 * m * dt);
    plot.XLabel = "Frequency " + options.Units + "^-1";
  }
  for (int j = 3; j <= m; ++j) {
    double f = s.Frequency(j);
    plot.Points.push_back({options.PeriodAxis ? 1.0 / f : f, s.Power[j - 1]});
  }
  return plot;
}

}  // namespace tv
