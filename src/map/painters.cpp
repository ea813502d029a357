#include "map/painters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/dem_dataset.h"
#include "core/open_dems.h"
#include "map/colour_scales.h"
#include "map/map_draw.h"
#include "map/relief.h"
#include "shell/flags.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/worker_pool.h"

namespace tv {

namespace {

// Lines a worker paints between two looks at the progress window. Long
// runs matter: the DEM is stored by columns, so the painters walk a run of
// screen rows column by column, and a longer run reads a longer piece of
// each column buffer per visit.
constexpr int kLinesPerStep = 1024;
constexpr int kBand = kLinesPerStep;

// Fewer lines are not worth a thread.
constexpr int kMinLinesPerWorker = 50;

int gThreads = 0;

int WorkerCount(int lines) {
  if (gThreads > 0) return gThreads;
  return lines < 2 * kMinLinesPerWorker ? 1 : PoolThreads();
}

// A colour packed as red | green << 8 | blue << 16, with a flag in the top
// byte.
inline std::uint32_t Pack(tRGB c, bool flag = false) {
  return ValueFromColour(c) | (flag ? 0x1000000u : 0u);
}

// The three kinds of target pixel (see tRowTarget).
enum class tPixel { kRgb, kBgr, kIndex };
template <tPixel P>
constexpr int kPixelBytes = P == tPixel::kIndex ? 1 : 3;

// A packed colour, or with kIndex the colour table index in its low byte.
template <tPixel P>
inline void Store(std::uint8_t* p, std::uint32_t v) {
  if constexpr (P == tPixel::kIndex) {
    p[0] = std::uint8_t(v);
  } else {
    p[P == tPixel::kBgr ? 2 : 0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[P == tPixel::kBgr ? 0 : 2] = std::uint8_t(v >> 16);
  }
}

// Calls paint.template operator()<P>(args...) with the pixel kind of `out`.
template <class Paint>
inline void ForTargetPixels(const Paint& paint, int r0, int r1, const tRowTarget& out) {
  if (out.indexed)
    paint.template operator()<tPixel::kIndex>(r0, r1, out);
  else if (out.bgr)
    paint.template operator()<tPixel::kBgr>(r0, r1, out);
  else
    paint.template operator()<tPixel::kRgb>(r0, r1, out);
}

// Paints the rows [r0, r1) of a target through a small buffer, a tile of
// kBand rows by kTileColumns columns at a time. The painters read the DEM
// down its columns but the target is stored by rows; writing each pixel
// straight into its row would touch a new memory page at every pixel.
// tile(band, bandEnd, t0, t1, buffer, tileStride) sets every pixel (i, a)
// of its rows and columns at buffer + (i - band) * tileStride + PB (a - t0),
// PB being the bytes of a pixel.
// A tile row is 96 bytes, so that its copies to the target are not tiny.
template <int PB, class Tile>
void PaintTiles(int r0, int r1, int width, const tRowTarget& out, const Tile& tile) {
  constexpr int kTileColumns = 96 / PB;
  std::vector<std::uint8_t> buffer(std::size_t(kBand) * kTileColumns * PB);
  for (int band = r0; band < r1; band += kBand) {
    const int bandEnd = std::min(r1, band + kBand);
    for (int t0 = 0; t0 < width; t0 += kTileColumns) {
      const int t1 = std::min(width, t0 + kTileColumns);
      const std::size_t bytes = std::size_t(t1 - t0) * PB;
      tile(band, bandEnd, t0, t1, buffer.data(), bytes);
      for (int i = band; i < bandEnd; ++i)
        std::memcpy(out.Row(i) + PB * t0, buffer.data() + (i - band) * bytes, bytes);
    }
  }
}

// A pixel the tile does not paint keeps the target's.
template <int PB>
inline void KeepColumn(const tRowTarget& out, int band, int bandEnd, int a, std::uint8_t* p,
                       std::size_t tileStride) {
  for (int i = band; i < bandEnd; ++i, p += tileStride) std::memcpy(p, out.Row(i) + PB * a, PB);
}

// The DEM row of each screen row of the map.
std::vector<int> GridRows(const tMapDraw& map, int rows) {
  std::vector<int> out(std::size_t(std::max(map.MapHeight, 0)));
  for (int r = 0; r < map.MapHeight; ++r) out[r] = std::clamp(map.RowLookup[r], 0, rows - 1);
  return out;
}

}  // namespace

void SetPainterThreads(int count) { gThreads = count < 0 ? 0 : count; }
int PainterWorkers(int lines) { return WorkerCount(lines); }

bool ForEachLineBlock(int count, const std::function<void(int, int)>& body) {
  return ForEachLineBlock(0, count, count, 0, body);
}

bool ForEachLineBlock(int first, int last, int total, int doneBefore,
                      const std::function<void(int, int)>& body) {
  if (last <= first) return true;
  const int workers = WorkerCount(last - first);
  const int step = kLinesPerStep * workers;
  for (int a = first; a < last; a += step) {
    const int b = std::min(last, a + step);
    // The calling thread paints a share itself. The progress window runs
    // pending events, so it moves only while no worker paints.
    const int per = (b - a + workers - 1) / workers;
    RunTasks(workers, [&](int w) {
      const int x = a + w * per, y = std::min(b, x + per);
      if (x < y) body(x, y);
    });
    if (total > 0) SetProgress(double(doneBefore + b - first) / total);
    if (AbortRequested()) return false;
  }
  return true;
}

// ---- elevation -------------------------------------------------------------

void BuildMapPalette(int mapType, tPalette& pal, tPalette& sea) {
  pal.fill(kWhite);
  sea.fill(kWhite);
  for (int i = 0; i <= 255; ++i) {
    switch (mapType) {
      case kMapElevChroma: case kMapElevChromaInterp: pal[i] = ChromaDepthColour(254, 1, i); break;
      case kMapElevTerrain: case kMapElevTerrainInterp: pal[i] = TerrainColour(254, 1, i); break;
      case kMapElevLandSea:
        pal[i] = TerrainColour(254, 1, i);
        sea[i] = SeaColour(254, 1, i);
        break;
      case kMapElevSpectrum: pal[i] = SpectrumColour(254, 1, i); break;
      case kMapElevGrey: case kMapElevGreyInterp:
        pal[i] = tRGB{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
        break;
      case kMapElevColourBands: pal[i] = ColourBandTable[i / 18]; break;
      default: break;
    }
  }
  if (mapType != kMapElevGrey && mapType != kMapElevGreyInterp && mapType != kMapElevColourBands)
    pal[255] = kWhite;
  if (mapType == kMapElevBands) {
    pal[1] = kLime;
    pal[2] = kGreen;
  }
  pal[0] = ColourFromValue(Settings().MissingColour);
}

int ElevationIndex(double z, int minZ, int maxZ) {
  long k = RoundEven((z - minZ) * 253.0 / double(maxZ - minZ));
  return int(std::clamp(k, 1L, 254L));
}

namespace {

// The colour of every stored value for the map types whose pixel depends
// on nothing else (and the lake test, flagged where it may turn a value
// into water), indexed by the value as unsigned 16 bits.
std::vector<std::uint32_t> StoredValueColours(const tMapDraw& map, const tDEMDataSet& dem,
                                              const tPalette& pal, const tPalette& sea) {
  const ProgramSettings& s = Settings();
  const int type = map.MapType;
  const tRGB water = ColourFromValue(s.WaterColour);
  const bool waterChecks = type == kMapElevGrey || type == kMapElevTerrain || type == kMapElevColourBands;
  const bool seaCheck = waterChecks && s.SeaLevelCheck, lakeCheck = waterChecks && s.LakeCheck;
  const int minZ = map.MinZShown, maxZ = map.MaxZShown;
  const int interval = map.ContourInterval;
  std::vector<std::uint32_t> lut(65536);
  for (int u = 0; u < 65536; ++u) {
    const std::int16_t stored = std::int16_t(std::uint16_t(u));
    tRGB colour;
    bool lakeTest = false;
    if (type == kMapElevBands) {
      if (stored == kMissingElev)
        colour = pal[0];
      else if (interval == 0)
        colour = pal[2];  // no bands to alternate
      else
        colour = (stored / interval) % 2 != 0 ? pal[1] : pal[2];
    } else {
      double z = stored >= kMissingThreshold ? double(stored) : stored * dem.ElevFactor;
      if (z > kGroundCeiling) {
        colour = pal[0];
      } else if (type == kMapElevSpectrum) {
        colour = SpectrumColour(maxZ, minZ, z);
      } else if (type == kMapElevLandSea) {
        if (z > 0) {
          long k = maxZ > 0 ? RoundEven(z * 253 / maxZ) : 254;
          colour = pal[std::clamp(k, 1L, 254L)];
        } else {
          long k = minZ == 0 ? RoundEven((z - minZ) * 253) : RoundEven((z - minZ) * 253 / -double(minZ));
          colour = sea[std::clamp(k, 1L, 254L)];
        }
      } else if (seaCheck && stored == 0) {
        colour = water;
      } else {
        colour = pal[ElevationIndex(z, minZ, maxZ)];
        lakeTest = lakeCheck;
      }
    }
    lut[u] = Pack(colour, lakeTest);
  }
  return lut;
}

}  // namespace

tRowPainter PrepareElevationPainter(tMapDraw& map, tColourTable* indexed) {
  tDEMDataSet* dem = map.DEM();
  if (!dem || map.MaxZShown == map.MinZShown) return {};
  if (map.MapType == kMapElevLandSea && (map.MinZShown > 0 || map.MaxZShown < 0))
    map.MapType = kMapElevTerrain;
  const int type = map.MapType;
  auto pal = std::make_shared<tPalette>(), sea = std::make_shared<tPalette>();
  BuildMapPalette(type, *pal, *sea);

  const ProgramSettings& s = Settings();
  const int cols = dem->DEMHeader.ColCount, rows = dem->DEMHeader.RowCount;
  // The DEM column of each screen column (-1 off the grid), its real
  // position, and the DEM row of each screen row.
  auto colOf = std::make_shared<std::vector<int>>(map.MapWidth);
  auto xOf = std::make_shared<std::vector<double>>(map.MapWidth);
  for (int e = 0; e < map.MapWidth; ++e) {
    (*xOf)[e] = e * map.ColsPerPixel + map.GridColMin;
    long c = RoundEven((*xOf)[e]);
    (*colOf)[e] = c < 0 || c >= cols ? -1 : int(c);
  }
  auto rowOf = std::make_shared<std::vector<int>>(GridRows(map, rows));
  const int width = map.MapWidth;

  if (type == kMapElevGreyInterp || type == kMapElevChromaInterp || type == kMapElevTerrainInterp) {
    const int minZ = map.MinZShown, maxZ = map.MaxZShown, height = map.MapHeight;
    const double rowsPerPixel = map.RowsPerPixel, gridRowMin = map.GridRowMin;
    return [=](int r0, int r1, const tRowTarget& out) {
      for (int band = r0; band < r1; band += kBand) {
        const int bandEnd = std::min(r1, band + kBand);
        for (int e = 0; e < width; ++e) {
          if ((*colOf)[e] < 0) continue;
          for (int r = band; r < bandEnd; ++r) {
            double z;
            dem->ElevAtPosition((*xOf)[e], (height - r) * rowsPerPixel + gridRowMin, z);
            out.Put(out.Row(r) + 3 * e, z > kGroundCeiling ? (*pal)[0] : (*pal)[ElevationIndex(z, minZ, maxZ)]);
          }
        }
      }
    };
  }

  if (type == kMapElevIHS) {
    const tReliefTerms relief = PrepareRelief(*dem, s.SunAzimuth, s.SunElevation, s.VertExag);
    const int minZ = map.MinZShown, maxZ = map.MaxZShown;
    const double ihsI = s.IHSIntensity, ihsS = s.IHSSaturation, hueRange = s.IHSHueRange / 255.0;
    const bool ihsFromRefl = map.IHSSaturationFromReflectance;
    return [=](int r0, int r1, const tRowTarget& out) {
      for (int band = r0; band < r1; band += kBand) {
        const int bandEnd = std::min(r1, band + kBand);
        for (int e = 0; e < width; ++e) {
          const int c = (*colOf)[e];
          if (c < 0) continue;
          const std::int16_t* column = dem->Columns[c].data();
          for (int r = band; r < bandEnd; ++r) {
            const int gridRow = (*rowOf)[r];
            int rho = ReflectanceValue(*dem, relief, c, gridRow);
            if (rho == kNoValue) continue;
            double sat = ihsFromRefl ? rho * ihsS / 255 : ihsS;
            double z = column[gridRow];
            double hue = 360 - (z - minZ) / double(maxZ - minZ) * 360 * hueRange;
            out.Put(out.Row(r) + 3 * e, IHSToRGB(ihsI, sat, hue));
          }
        }
      }
    };
  }

  // Every other scale colours a grid point by its stored value alone.
  auto lut = std::make_shared<std::vector<std::uint32_t>>(StoredValueColours(map, *dem, *pal, *sea));
  const tRGB water = ColourFromValue(s.WaterColour);
  // For indexed targets, a second table whose entries hold colour table
  // indices in place of colours (the lake flag stays).
  auto indexLut = std::make_shared<std::vector<std::uint32_t>>();
  std::uint32_t wetIndex = 0;
  if (indexed) {
    // White for the pixels left alone, water where a lake may be found.
    std::vector<std::uint32_t> used{Pack(kWhite)};
    for (std::uint32_t v : *lut) used.push_back(v & 0xFFFFFFu);
    if (std::any_of(lut->begin(), lut->end(), [](std::uint32_t v) { return v >> 24; }))
      used.push_back(Pack(water));
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    if (used.size() <= 256) {
      const bool greys = std::all_of(used.begin(), used.end(), [](std::uint32_t v) {
        const tRGB c = ColourFromValue(v);
        return c.r == c.g && c.g == c.b;
      });
      if (greys) {
        *indexed = GreyColourTable();
      } else {
        for (std::uint32_t v : used) indexed->push_back(ColourFromValue(v));
      }
      auto indexOf = [&](std::uint32_t v) -> std::uint32_t {
        v &= 0xFFFFFFu;
        if (greys) return v & 0xFFu;
        return std::uint32_t(std::lower_bound(used.begin(), used.end(), v) - used.begin());
      };
      indexLut->resize(lut->size());
      for (std::size_t u = 0; u < lut->size(); ++u)
        (*indexLut)[u] = indexOf((*lut)[u]) | ((*lut)[u] & 0xFF000000u);
      wetIndex = indexOf(Pack(water));
    }
  }
  auto paint = [=]<tPixel P>(int r0, int r1, const tRowTarget& out) {
    constexpr int PB = kPixelBytes<P>;
    const std::uint32_t* colours = P == tPixel::kIndex ? indexLut->data() : lut->data();
    const std::uint32_t wet = P == tPixel::kIndex ? wetIndex : Pack(water);
    const int* colAt = colOf->data();
    const int* rowAt = rowOf->data();
    PaintTiles<PB>(r0, r1, width, out, [&](int band, int bandEnd, int t0, int t1, std::uint8_t* tile, std::size_t ts) {
      for (int a = t0; a < t1; ++a) {
        const int c = colAt[a];
        std::uint8_t* p = tile + PB * (a - t0);
        if (c < 0) {
          KeepColumn<PB>(out, band, bandEnd, a, p, ts);
          continue;
        }
        const std::int16_t* column = dem->Columns[c].data();
        for (int i = band; i < bandEnd; ++i, p += ts) {
          const int gridRow = rowAt[i];
          std::uint32_t v = colours[std::uint16_t(column[gridRow])];
          if ((v >> 24) && IsLakePoint(*dem, c, gridRow)) v = wet;
          Store<P>(p, v);
        }
      }
    });
  };
  return [paint](int r0, int r1, const tRowTarget& out) { ForTargetPixels(paint, r0, r1, out); };
}

// ---- reflectance -------------------------------------------------------------

tRowPainter PrepareReflectancePainter(tMapDraw& map, tColourTable* indexed) {
  tDEMDataSet* dem = map.DEM();
  if (!dem) return {};
  const ProgramSettings& s = Settings();
  const tReliefTerms relief = PrepareRelief(*dem, s.SunAzimuth, s.SunElevation, s.VertExag);
  const tRGB water = ColourFromValue(s.WaterColour), missing = ColourFromValue(s.MissingColour);
  const int colours = s.ReflectanceColours;
  const bool greys = colours == 0;
  const bool seaCheck = greys && s.SeaLevelCheck, lakeCheck = greys && s.LakeCheck;
  const bool underwater = s.UnderwaterElevs;
  const double factor = dem->ElevFactor;
  const long lowest = RoundEven(dem->DEMHeader.ElevMin * factor);
  const long highest = RoundEven(dem->DEMHeader.ElevMax * factor);
  const int cols = dem->DEMHeader.ColCount, rows = dem->DEMHeader.RowCount;
  const int width = map.MapWidth;

  // Every DEM column is painted, the last one too: where the reflectance
  // has no neighbour to be computed from, the pixel takes the missing
  // colour, not whatever the picture held.
  auto colOf = std::make_shared<std::vector<int>>(width);
  for (int a = 0; a < width; ++a) {
    long c = RoundEven(a * map.ColsPerPixel + map.GridColMin);
    (*colOf)[a] = c < 0 || c >= cols ? -1 : int(c);
  }
  auto rowOf = std::make_shared<std::vector<int>>(GridRows(map, rows));
  // A table pays for itself only on a large map.
  std::shared_ptr<const tReflectanceTable> table;
  if (double(width) * map.MapHeight >= 1 << 20) table = std::make_shared<tReflectanceTable>(relief);

  auto rhoAt = [=](int c, int r) { return ReflectanceValue(*dem, relief, c, r, table.get()); };

  if (greys && !seaCheck && !lakeCheck && !underwater) {
    // Plain shaded relief: a grey by reflectance, or the missing colour.
    // Along one DEM column the two differences come from running sums of
    // the three columns, H = west + 2 middle + east and D = west - east,
    // and the missing test from their running maximum M:
    // dp = H(r+1) - H(r-1), dq = D(r+1) + 2 D(r) + D(r-1).
    // Every pixel is grey when the missing colour is: the grey levels are
    // then the indices of an indexed target.
    if (indexed && missing.r == missing.g && missing.g == missing.b) *indexed = GreyColourTable();
    auto paint = [=]<tPixel P>(int r0, int r1, const tRowTarget& out) {
      constexpr int PB = kPixelBytes<P>;
      auto putGrey = [](std::uint8_t* p, std::uint8_t v) {
        p[0] = v;
        if constexpr (PB == 3) p[1] = p[2] = v;
      };
      std::vector<int> sums;
      const int* colAt = colOf->data();
      const int* rowAt = rowOf->data();
      const std::uint8_t missingBytes[3] = {P == tPixel::kBgr ? missing.b : missing.r, missing.g,
                                            P == tPixel::kBgr ? missing.r : missing.b};
      PaintTiles<PB>(r0, r1, width, out, [&](int band, int bandEnd, int t0, int t1, std::uint8_t* tile, std::size_t ts) {
        const auto [lo, hi] = std::minmax_element(rowAt + band, rowAt + bandEnd);
        const int glo = std::max(*lo, 1) - 1, ghi = std::min(*hi, rows - 2) + 1;
        const int span = ghi - glo + 1;
        // Zoomed far out, the rows drawn are too sparse for running sums.
        const bool runs = table && span >= 3 && span <= 3 * (bandEnd - band) + 3;
        if (runs) sums.resize(std::size_t(3) * span);
        int* H = sums.data();
        int* D = H + (runs ? span : 0);
        int* M = D + (runs ? span : 0);
        for (int a = t0; a < t1; ++a) {
          const int c = colAt[a];
          std::uint8_t* p = tile + PB * (a - t0);
          if (c < 0) {
            KeepColumn<PB>(out, band, bandEnd, a, p, ts);
            continue;
          }
          if (!runs || c < 1 || c > cols - 2) {
            for (int i = band; i < bandEnd; ++i, p += ts) {
              const int rho = rhoAt(c, rowAt[i]);
              if (rho == kNoValue)
                std::memcpy(p, missingBytes, PB);
              else
                putGrey(p, std::uint8_t(rho));
            }
            continue;
          }
          const std::int16_t* w = dem->Columns[c - 1].data() + glo;
          const std::int16_t* m = dem->Columns[c].data() + glo;
          const std::int16_t* e = dem->Columns[c + 1].data() + glo;
          for (int k = 0; k < span; ++k) {
            const int x = w[k], y = m[k], z = e[k];
            H[k] = x + 2 * y + z;
            D[k] = x - z;
            M[k] = std::max(std::max(x, y), z);
          }
          for (int i = band; i < bandEnd; ++i, p += ts) {
            const int r = rowAt[i];
            const int k = r - glo;
            if (r < 1 || r > rows - 2 ||
                std::max(std::max(M[k - 1], M[k]), M[k + 1]) >= kMissingThreshold) {
              std::memcpy(p, missingBytes, PB);
              continue;
            }
            putGrey(p, std::uint8_t((*table)(H[k + 1] - H[k - 1], D[k + 1] + 2 * D[k] + D[k - 1])));
          }
        }
      });
    };
    return [paint](int r0, int r1, const tRowTarget& out) { ForTargetPixels(paint, r0, r1, out); };
  }

  return [=](int r0, int r1, const tRowTarget& out) {
    for (int band = r0; band < r1; band += kBand) {
      const int bandEnd = std::min(r1, band + kBand);
      for (int a = 0; a < width; ++a) {
        const int c = (*colOf)[a];
        if (c < 0) continue;
        const std::int16_t* column = dem->Columns[c].data();
        for (int i = band; i < bandEnd; ++i) {
          const int r = (*rowOf)[i];
          std::int16_t stored = column[r];
          double z = stored >= kMissingThreshold ? double(stored) : stored * factor;
          tRGB colour;
          if ((seaCheck && std::fabs(z) < 0.001) || (lakeCheck && IsLakePoint(*dem, c, r))) {
            colour = water;
          } else {
            int rho = rhoAt(c, r);
            std::uint8_t v = std::uint8_t(rho == kNoValue ? 0 : rho);
            if (rho == kNoValue) {
              colour = missing;
            } else if (underwater && z < 0) {
              colour = ChromaDepthColour(0, double(lowest), z);
            } else if (colours == 1) {
              colour = z > 0 ? tRGB{0, v, 0} : tRGB{0, 0, v};
            } else if (colours == 2) {
              // A flat DEM has one class, not a division by zero.
              long n = highest == lowest ? 0 : ((RoundEven(z) - lowest) * 6) / (highest - lowest);
              colour = tRGB{std::uint8_t(n >= 3 && n <= 6 ? v : 0),
                            std::uint8_t(n >= 1 && n <= 3 ? v : 0),
                            std::uint8_t(n < 2 || n == 5 || n == 6 ? v : 0)};
            } else {
              colour = tRGB{v, v, v};
            }
          }
          out.Put(out.Row(i) + 3 * a, colour);
        }
      }
    }
  };
}

// ---- slope and aspect ---------------------------------------------------------

std::array<tRGB, 101> SlopeColourTable(int colouring) {
  ProgramSettings& s = Settings();
  std::vector<std::pair<int, tRGB>> categories;
  if (colouring != 0) {
    categories = {{1, kBlack}, {30, kLime}, {45, kYellow}, {254, kRed}};
    s.SlopeCategoryCount = 3;
  } else {
    for (std::size_t i = 0; i < s.SlopeLimits.size(); ++i)
      categories.push_back({s.SlopeLimits[i], ColourFromValue(s.SlopeColours[i])});
    while (!categories.empty() && categories.back().first > 254) categories.pop_back();
    s.SlopeCategoryCount = std::int16_t(categories.size()) - 1;
  }
  std::array<tRGB, 101> t;
  for (int p = 0; p <= 100; ++p) {
    switch (colouring) {
      case 2: {
        auto g = std::uint8_t(p * 255 / 100);
        t[p] = tRGB{g, g, g};
        break;
      }
      case 3: t[p] = ChromaDepthColour(100, 0, p); break;
      case 4:
        t[p] = IHSToRGB(120, s.IHSSaturation, 360 - p / 100.0 * 360 * s.IHSHueRange / 255);
        break;
      case 5: t[p] = p < 30 ? tRGB{147, 230, 153} : tRGB{252, 113, 106}; break;
      default: {
        tRGB colour = categories.empty() ? kBlack : categories.back().second;
        for (const auto& [limit, c] : categories)
          if (limit >= p) {
            colour = c;
            break;
          }
        t[p] = colour;
      }
    }
  }
  return t;
}

tRowPainter PrepareSlopeOrAspectPainter(tMapDraw& map) {
  tDEMDataSet* dem = map.DEM();
  if (!dem || !map.ScreenToGrid({double(map.LeftMargin), 0})) return {};
  const ProgramSettings& s = Settings();
  const bool slopeMap = map.MapType == kMapSlope;
  const auto table = std::make_shared<std::array<tRGB, 101>>(SlopeColourTable(s.SlopeColouring));
  const int method = s.SlopeAlgorithm;
  const int cols = dem->DEMHeader.ColCount, rows = dem->DEMHeader.RowCount;
  const int width = map.MapWidth;
  // The grid point of each screen column and row as ScreenToGrid finds it
  // (-1 off the grid).
  auto colOf = std::make_shared<std::vector<int>>(width);
  for (int e = 0; e < width; ++e) {
    const double col = map.ScreenToGrid({double(e + map.LeftMargin), 0}).value_or(tGridPoint{}).column;
    long c = RoundEven(col);
    (*colOf)[e] = c < 0 || c >= cols ? -1 : int(c);
  }
  auto rowOf = std::make_shared<std::vector<int>>(std::size_t(std::max(map.MapHeight, 0)));
  for (int y = 0; y < map.MapHeight; ++y) {
    const double row = map.ScreenToGrid({double(map.LeftMargin), double(y)}).value_or(tGridPoint{}).row;
    long r = RoundEven(row);
    (*rowOf)[y] = r < 0 || r >= rows ? -1 : int(r);
  }
  return [=](int y0, int y1, const tRowTarget& out) {
    for (int y = y0; y < y1; ++y) {
      const int r = (*rowOf)[y];
      if (r < 0) continue;
      std::uint8_t* line = out.Row(y);
      for (int e = 0; e < width; ++e) {
        const int c = (*colOf)[e];
        if (c < 0) continue;
        tSlopeAspect sa = SlopeAndAspect(*dem, c, r, method);
        if (!sa.Valid()) continue;
        if (slopeMap) {
          long p = std::min(100L, RoundEven(100 * sa.slope));
          out.Put(line + 3 * e, (*table)[std::max(0L, p)]);
        } else if (sa.aspect < kMissingThreshold) {
          double a = sa.aspect + 180;
          if (a > 360) a -= 360;
          out.Put(line + 3 * e, ChromaDepthColour(360, 0, a));
        }
      }
    }
  };
}

tRowPainter PrepareMapPainter(tMapDraw& map, tColourTable* indexed) {
  if (indexed) indexed->clear();
  if (IsElevationMapType(map.MapType)) return PrepareElevationPainter(map, indexed);
  if (map.MapType == kMapReflectance) return PrepareReflectancePainter(map, indexed);
  if (map.MapType == kMapSlope || map.MapType == kMapAspect) return PrepareSlopeOrAspectPainter(map);
  return {};
}

}  // namespace tv
