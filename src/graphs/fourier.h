// Power spectrum of one data series: the averaged periodograms of windowed,
// optionally overlapping segments of 2m values, packed two real segments per
// complex radix-2 transform; the ranked table of the strongest bins; and the
// points the spectrum graph plots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tv {

enum class FFTWindow : std::uint8_t { Parzen = 0, Square = 1, Welch = 2 };

constexpr int kMaxDefaultBins = 2048;
constexpr int kMaxBins = 4096;
constexpr long long kMinSpectrumValues = 4;

struct tFourierOptions {
  int BinCount = 0;              // m; 0 picks the default for the series
  FFTWindow WindowKind = FFTWindow::Welch;
  bool OverlapSegments = true;
  bool ZeroPadEnd = true;
  bool PeriodAxis = true;
  double SampleInterval = 1.0;   // spacing of the values
  std::string Units;             // unit of that spacing, for the axis titles
};

struct tSpectrum {
  int BinCount = 0;              // m
  long long SeriesCount = 0;     // N
  int SegmentsUsed = 0;          // real segments of 2m values transformed
  double SampleInterval = 1.0;
  std::vector<double> Power;     // P[j] for bin j = 1..m at index j - 1
  double Frequency(int bin) const { return (bin - 1) / (2.0 * BinCount * SampleInterval); }
};

// The largest power of two not above N, at most 2048.
int DefaultBinCount(long long seriesCount);
// Window weight w(j), j = 1..2m.
double WindowWeight(FFTWindow kind, int m, int j);

// In-place complex transform of n = data.size() / 2 values (real parts at
// even, imaginary parts at odd indices); n must be a power of two.
void FFTInPlace(std::vector<double>& data);

// The power estimate. Refuses (false, with the reason) a series shorter than
// 4 values and a bin count that is not a power of two from 2 to 4096. Only
// segments that hold data are transformed and counted in the normalisation,
// so the powers of a series sum to its mean square. `progress`, when given,
// is called once per transform with the fraction done.
bool ComputeSpectrum(const std::vector<double>& values, const tFourierOptions& options,
                     tSpectrum& out, std::string& why, void (*progress)(double) = nullptr);

// "Fourier.txt": bins 2..m ranked by power, largest first.
std::string RankedTable(const tSpectrum& s);

// The spectrum graph's axis ranges and points: x is the period (or the
// frequency), y the power, for bins 3..m; both axes logarithmic.
struct tSpectrumPlot {
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  std::string XLabel, YLabel = "Power";
  std::vector<std::pair<double, double>> Points;
};
tSpectrumPlot SpectrumPlot(const tSpectrum& s, const tFourierOptions& options);

}  // namespace tv
