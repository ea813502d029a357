#include "import/erdas_lan_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/dem_dataset.h"
#include "core/lattice_resample.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "core/spacing_units.h"
#include "geodesy/projection_params.h"
#include "import/grid_file_support.h"
#include "import/grid_fit.h"
#include "import/import_command_support.h"
#include "shell/bytes.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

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

namespace {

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

// The part of the file to import: all of it, or the window the user asks
// for when it is larger than a DEM can be (kept inside the file).
void AskWindow(const std::string& file, const tLANHeader& h, std::int32_t& left, std::int32_t& top,
               std::int32_t& cols, std::int32_t& rows) {
  left = top = 0;
  cols = std::int32_t(h.cols);
  rows = std::int32_t(h.rows);
  if (h.cols <= kMaxDEMColumns && h.rows <= kMaxDEMRows) return;
  AddMessage(file);
  AddMessage("# cols in file " + IntToText(h.cols));
  AddMessage("# rows in file " + IntToText(h.rows));
  cols = rows = kMaxDEMColumns;
  AskInt32("Left column", left);
  AskInt32("Top row", top);
  AskInt32("# cols", cols);
  AskInt32("# rows", rows);
  left = std::int32_t(std::clamp<long long>(left, 0, h.cols - 2));
  top = std::int32_t(std::clamp<long long>(top, 0, h.rows - 2));
  cols = std::int32_t(std::clamp<long long>(cols, 2, std::min<long long>(h.cols - left, kMaxDEMColumns)));
  rows = std::int32_t(std::clamp<long long>(rows, 2, std::min<long long>(h.rows - top, kMaxDEMRows)));
}

bool ImportOnce(const std::string& file, std::string output) {
  const long long size = FileSize(file);
  tInputFile f(file);
  unsigned char raw[kLANHeaderSize];
  if (!f || size < (long long)kLANHeaderSize || !f.Read(raw, kLANHeaderSize))
    return RefuseImport(file, "Invalid ERDAS format");
  tLANHeader lan;
  std::string why;
  if (!DecodeLANHeader(raw, size, lan, why)) return RefuseImport(file, why);
  LogLANHeader(lan);

  const bool geographic = lan.Geographic();
  char hemisphere = 'N';
  int zone = Settings().DefaultUTMZone;
  if (geographic) {
    hemisphere = lan.mapY > 0 ? 'N' : 'S';
    zone = UTMZoneOfLongitude(lan.mapX);
  }
  std::string datum = "WGS84";
  EditUTMZoneAndDatum(hemisphere, zone, datum);

  if (output.empty() && !SaveFileDialog("new DEM", kNativeDEMFilter, output)) return false;
  std::int32_t left, top, cols, rows;
  AskWindow(file, lan, left, top, cols, rows);
  LogLine("  Left col:" + IntToText(left));
  LogLine("  Top row: " + IntToText(top));

  const tSpacingChoice sp = ChooseSpacingUnits(
      lan.cellX, lan.cellY, geographic, cols, rows, lan.mapX + lan.cellX * left,
      lan.mapY - lan.cellY * (rows + top - 1));
  if (!sp.ok) return RefuseImport(file, sp.failure);
  if (!sp.exact) AddMessage(sp.note);

  int slot = 0;
  tDEMDataSet& dem = NewDEMSlot(slot);
  const tSlotCloser closer(slot);
  dem.DEMName = "LAN import";
  tDEMHeader& h = dem.DEMHeader;
  // The map position is the centre of the file's north-west cell, so the
  // south-west grid point of the window is rows - 1 steps below its top.
  if (!ApplySpacingChoice(h, sp, lan.mapX + lan.cellX * left, lan.mapY - lan.cellY * (rows + top - 1)))
    return RefuseImport(file, "ERDAS map position does not fit a DEM header");
  h.ZUnits = kZMetres;
  h.DatumIndex = DatumIndexOfCode(datum);
  h.SetDatumCode(datum);
  h.UTMZone = std::uint8_t(zone);
  h.Hemisphere = hemisphere;
  h.ColCount = std::int16_t(cols);
  h.RowCount = std::int16_t(rows);
  if (!dem.AllocateGrid()) return false;

  const int bpv = lan.BytesPerValue();
  std::vector<std::uint8_t> record(std::size_t(lan.cols * lan.channels * bpv));
  if (!f.Seek((long long)kLANHeaderSize + (long long)top * (long long)record.size()))
    return RefuseImport(file, "ERDAS data cannot be reached");
  StartProgress("Processing " + file);
  for (int i = 0; i < rows; ++i) {
    if (i % 25 == 0) SetProgress(double(i) / rows);
    if (!f.Read(record.data(), record.size())) {
      EndProgress();
      return RefuseImport(file, "ERDAS data cut short");
    }
    const std::size_t r = std::size_t(rows - 1 - i);
    for (int c = 0; c < cols; ++c) {
      const std::size_t at = std::size_t(left + c) * std::size_t(bpv);
      dem.Columns[std::size_t(c)][r] =
          bpv == 2 ? bytes::I16LE(&record[at]) : std::int16_t(record[at]);
    }
  }
  EndProgress();
  std::string resampleWhy;
  if (!ResampleIfChosen(dem, sp, resampleWhy)) return RefuseImport(file, resampleWhy);
  if (!WriteImportedDEM(dem, output)) return false;
  AddMessage("New DEM written to " + output);
  return true;
}

}  // namespace

int ImportERDASLAN(const std::string& inputPath, const std::string& outputPath) {
  std::string file;
  if (!ChooseImportInput("ERDAS data", "ERDAS LAN file|*.LAN|GIS file|*.GIS|All files|*.*",
                         inputPath, file))
    return 0;
  int written = 0;
  std::string output = outputPath;
  for (;;) {
    if (!ImportOnce(file, output)) break;
    ++written;
    if (!AskYesNo("Another import from same file", false)) break;
    output.clear();
  }
  return written;
}

}  // namespace tv
