/*
 * Reads an elevation image in two stages: the header is decoded and checked, then a window of the
 * first channel is copied into the DEM. The header checks carry the later arithmetic, since window
 * fitting needs at least two columns and rows, and the row size needs a supported pack type and at
 * least one channel. A caller can take suggested options from a header, change them and pass them
 * on. The import reads the header again and fits its own copy of the window, so the options need
 * not be fitted beforehand.
 */
#include "import/erdas_lan_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/dem_dataset.h"
#include "core/lattice_resample.h"
#include "core/spacing_units.h"
#include "geodesy/projection_params.h"
#include "import/grid_file_support.h"
#include "import/grid_fit.h"
#include "shell/bytes.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

// p must hold all kLANHeaderSize bytes, as the last field ends at byte 128. Once the signature
// matches, h is filled before the checks, so it holds the file's values even when false is
// returned. A negative fileSize skips the length check.
bool DecodeLANHeader(const unsigned char* p, long long fileSize, tLANHeader& h, std::string& why) {
  if (std::memcmp(p, "HEAD74", 6) != 0) {
    why = "Invalid ERDAS format";
    return false;
  }
  h.packType = bytes::I16LE(p + 6);
  h.channels = bytes::I16LE(p + 8);
  h.cols = bytes::I32LE(p + 16);
  h.rows = bytes::I32LE(p + 20);
  h.mapType = bytes::I16LE(p + 88);
  h.mapX = bytes::F32LE(p + 112);
  h.mapY = bytes::F32LE(p + 116);
  h.cellX = bytes::F32LE(p + 120);
  h.cellY = bytes::F32LE(p + 124);
  if (h.packType != 0 && h.packType != 2) {
    why = "ERDAS pack type " + IntToText(h.packType) + " (" +
          (h.packType == 1 ? std::string("4-bit") : std::string("unknown")) +
          ") is not read; only 8-bit and 16-bit data";
    return false;
  }
  if (h.channels < 1) {
    why = "ERDAS file has " + IntToText(h.channels) + " channels";
    return false;
  }
  if (h.cols < 2 || h.rows < 2) {
    why = "ERDAS grid of " + IntToText(h.cols) + " by " + IntToText(h.rows) + " is too small";
    return false;
  }
  // The negated comparison also catches NaN, which is not greater than 0; infinity needs the
  // isfinite tests.
  if (!std::isfinite(h.mapX) || !std::isfinite(h.mapY) || !(h.cellX > 0) || !(h.cellY > 0) ||
      !std::isfinite(h.cellX) || !std::isfinite(h.cellY)) {
    why = "ERDAS map position or cell size is not usable";
    return false;
  }
  // Channels are interleaved by line: a row holds every channel's values.
  const tGridBytes grid{h.cols * h.channels, h.rows, h.BytesPerValue(), (long long)kLANHeaderSize};
  return fileSize < 0 ||
         GridFitsFile(grid, fileSize, tGridFitRule::AtLeast, tGridFitWording::HeaderNeeds, "ERDAS file", why);
}

void LogLANHeader(const tLANHeader& h) {
  LogLine("LAN DEM importing");
  LogLine(" Type data: " + IntToText(h.packType));
  LogLine(" Channels: " + IntToText(h.channels));
  LogLine("    # cols: " + IntToText(h.cols));
  LogLine("    # rows: " + IntToText(h.rows));
  LogLine("     NW X: " + RealToText(h.mapX, -1, 4));
  LogLine("     NW Y: " + RealToText(h.mapY, -1, 4));
  LogLine("   X size: " + RealToText(h.cellX, -1, 6));
  LogLine("   Y size: " + RealToText(h.cellY, -1, 6));
}

tReadResult ReadLANHeader(const std::string& path, tLANHeader& header) {
  const long long size = FileSize(path);
  tInputFile f(path);
  unsigned char raw[kLANHeaderSize];
  // The size is at least 128 once this test passes, so it is never negative and the length check
  // in DecodeLANHeader applies.
  if (!f || size < (long long)kLANHeaderSize || !f.Read(raw, kLANHeaderSize))
    return tReadResult::Failed("Invalid ERDAS format");
  std::string why;
  if (!DecodeLANHeader(raw, size, header, why)) return tReadResult::Failed(why);
  return tReadResult::Loaded();
}

tLANOptions SuggestedLANOptions(const tLANHeader& lan) {
  tLANOptions o;
  o.utmZone = Settings().DefaultUTMZone;
  if (lan.Geographic()) {
    // mapY is the north row, so a grid that straddles the equator counts as northern, and one
    // whose top row lies exactly on it as southern.
    o.hemisphere = lan.mapY > 0 ? 'N' : 'S';
    o.utmZone = UTMZoneOfLongitude(lan.mapX);
  }
  return o;
}

void FitLANWindow(const tLANHeader& h, tLANOptions& o) {
  if (!o.windowed) {
    o.left = o.top = 0;
    o.cols = std::int32_t(std::min<long long>(h.cols, kMaxDEMColumns));
    o.rows = std::int32_t(std::min<long long>(h.rows, kMaxDEMRows));
    return;
  }
  // The origin is clamped before the counts because their limits depend on it. In a file of 1000
  // columns, a left of 1500 becomes 998, which leaves a count of exactly 2. The upper limit h.cols
  // - 2 cannot fall below 0, as the header check demands two columns; clamp needs its limits in
  // order.
  o.left = std::int32_t(std::clamp<long long>(o.left, 0, h.cols - 2));
  o.top = std::int32_t(std::clamp<long long>(o.top, 0, h.rows - 2));
  o.cols = std::int32_t(std::clamp<long long>(o.cols, 2, std::min<long long>(h.cols - o.left, kMaxDEMColumns)));
  o.rows = std::int32_t(std::clamp<long long>(o.rows, 2, std::min<long long>(h.rows - o.top, kMaxDEMRows)));
}

tReadResult ReadERDASLAN(tDEMDataSet& dem, const std::string& file, const tLANOptions& options) {
  tLANHeader lan;
  if (tReadResult head = ReadLANHeader(file, lan); !head.IsLoaded()) return head;
  tInputFile f(file);
  if (!f) return tReadResult::Failed("Invalid ERDAS format");
  const bool geographic = lan.Geographic();
  tLANOptions window = options;
  FitLANWindow(lan, window);
  const std::int32_t left = window.left, top = window.top, cols = window.cols, rows = window.rows;
  LogLine("  Left col:" + IntToText(left));
  LogLine("  Top row: " + IntToText(top));

  // The corner passed is the window's south-west point. With mapY 5000, cellY 30, top 10 and 100
  // rows, it lies 109 steps down, at 1730.
  const tSpacingChoice sp = ChooseSpacingUnits(
      lan.cellX, lan.cellY, geographic, cols, rows, lan.mapX + lan.cellX * left,
      lan.mapY - lan.cellY * (rows + top - 1));
  if (!sp.ok) return tReadResult::Failed(sp.failure);
  if (!sp.exact) AddMessage(sp.note);

  dem.DEMName = "LAN import";
  tDEMHeader& h = dem.DEMHeader;
  // The map position is the centre of the file's north-west cell, so the
  // south-west grid point of the window is rows - 1 steps below its top.
  if (!ApplySpacingChoice(h, sp, lan.mapX + lan.cellX * left, lan.mapY - lan.cellY * (rows + top - 1)))
    return tReadResult::Failed("ERDAS map position does not fit a DEM header");
  h.ZUnits = kZMetres;
  h.DatumIndex = DatumIndexOfCode(options.datum);
  h.SetDatumCode(options.datum);
  h.UTMZone = std::uint8_t(options.utmZone);
  h.Hemisphere = options.hemisphere;
  // The counts must be in the header before AllocateGrid, which is given no size. FitLANWindow has
  // already held them to the DEM's limits.
  h.ColCount = std::int16_t(cols);
  h.RowCount = std::int16_t(rows);
  if (!dem.AllocateGrid()) return tReadResult::Failed();

  const int bpv = lan.BytesPerValue();
  // One record is a whole file row with all its channels, whatever the window's width.
  std::vector<std::uint8_t> record(std::size_t(lan.cols * lan.channels * bpv));
  // One seek past the header and the skipped rows is enough, because the window's rows then follow
  // one another.
  if (!f.Seek((long long)kLANHeaderSize + (long long)top * (long long)record.size()))
    return tReadResult::Failed("ERDAS data cannot be reached");
  tProgressScope progress("Processing " + file);
  for (int i = 0; i < rows; ++i) {
    if (i % 25 == 0) SetProgress(double(i) / rows);
    if (!f.Read(record.data(), record.size())) {
      progress.End();
      return tReadResult::Failed("ERDAS data cut short");
    }
    // The file runs from the north and DEM rows from the south, so the first row read goes to rows
    // - 1.
    const std::size_t r = std::size_t(rows - 1 - i);
    for (int c = 0; c < cols; ++c) {
      // The first channel's row opens the record, so no channel offset is added: a left of 10 in
      // 16-bit data starts at byte 20.
      const std::size_t at = std::size_t(left + c) * std::size_t(bpv);
      // 16-bit values are signed, while 8-bit ones are unsigned and widen to 0 to 255. Both are
      // stored as they are, without scaling.
      dem.Columns[std::size_t(c)][r] =
          bpv == 2 ? bytes::I16LE(&record[at]) : std::int16_t(record[at]);
    }
  }
  progress.End();
  std::string resampleWhy;
  // Works on the filled grid, so it has to follow the row loop.
  if (!ResampleIfChosen(dem, sp, resampleWhy)) return tReadResult::Failed(resampleWhy);
  return tReadResult::Loaded();
}

}  // namespace tv
