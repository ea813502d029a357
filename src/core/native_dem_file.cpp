#include "core/native_dem_file.h"

#include <algorithm>
#include <bit>
#include <array>
#include <cstdio>
#include <fstream>
#include <span>
#include <utility>
#include <vector>

#include "core/companion_files.h"
#include "core/dem_dataset.h"
#include "core/dem_placement_check.h"
#include "core/partial_read.h"
#include "core/reader_registry.h"
#include "shell/atomic_file.h"
#include "shell/bytes.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

constexpr long long kPlainHeaderOffset = 60, kPlainDataOffset = 192;
constexpr long long kWithAHeaderOffset = 97, kWithADataOffset = 229;
constexpr long long kHeaderBytes = kDEMHeaderSize;
// The grid follows the header at once in both layouts.
static_assert(kPlainDataOffset == kPlainHeaderOffset + kHeaderBytes);
static_assert(kWithADataOffset == kWithAHeaderOffset + kHeaderBytes);
constexpr int kETOPO5Columns = 4320, kETOPO5WrappedColumns = 5420;

long long GridBytes(const tDEMHeader& h) {
  return 2LL * std::max<int>(h.ColCount, 0) * std::max<int>(h.RowCount, 0);
}

// A header no grid can be read with: refused before anything is allocated.
bool HeaderUnusable(const tDEMHeader& h) {
  return h.ColCount < 1 || h.RowCount < 1 || h.SpacingX == 0 || h.SpacingY == 0;
}

// A corner and extent off the globe would make the geometry set-up's
// latitudes and UTM squares meaningless: refused, saying where it lies.
// Empty when the placement is possible, else the refusal (logged).
std::string PlacementProblem(const tDEMHeader& h, const std::string& fileName) {
  const std::string problem = DEMPlacementProblem(h);
  if (problem.empty()) return "";
  LogLine("Native DEM header refused: " + problem + ": " + fileName);
  return "Native DEM header refused: " + problem;
}

// Columns are read and written this many bytes at a time (at least one
// column): blocks large enough that the calls cost nothing beside the
// copying, small enough for a progress bar to move.
constexpr std::size_t kBlockBytes = std::size_t(8) << 20;

int ColumnsPerBlock(const tDEMDataSet& dem) {
  return int(std::max<std::size_t>(1, kBlockBytes / (2 * dem.Columns.Rows())));
}

// Reads `cols` columns from `in`, which stands at the first of them, into
// the grid: the file's column order is the grid's, so on a little-endian
// host the file's bytes are the cells and go straight into them.
bool ReadColumns(std::istream& in, tDEMDataSet& dem, int cols, bool progress) {
  const int step = ColumnsPerBlock(dem);
  for (int c = 0; c < cols; c += step) {
    if (progress) SetProgress(double(c) / cols);
    const std::span<std::int16_t> run =
        dem.Columns.ColumnRun(std::size_t(c), std::size_t(std::min(step, cols - c)));
    if (!in.read(reinterpret_cast<char*>(run.data()), std::streamsize(run.size_bytes())))
      return false;
    if constexpr (std::endian::native != std::endian::little)
      for (std::int16_t& v : run) v = bytes::I16LE(reinterpret_cast<const std::uint8_t*>(&v));
  }
  return true;
}

// A whole number at the start of `text` after leading blanks; 0 otherwise.
long long LeadingNumber(const std::string& text) {
  const std::string t = Trim(text);
  std::size_t end = 0;
  while (end < t.size() && t[end] != ' ') ++end;
  std::int32_t v = 0;
  if (!TextToInt32(t.substr(0, end), v)) return 0;
  return v;
}

// Splits the prologue into lines ended by CR or LF (CR LF counts as one end).
std::vector<std::string> PrologueLines(const std::string& head) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < head.size(); ++i) {
    const char c = head[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      if (c == '\r' && i + 1 < head.size() && head[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  lines.push_back(line);  // an unterminated tail
  return lines;
}

}  // namespace

bool& KeepDatumOnWrite() {
  static bool keep = false;
  return keep;
}

bool& ConvertOldPairsInPlace() {
  static bool convert = true;
  return convert;
}

std::string NativePrologue(bool withRecordA, long long recordAOffset) {
  std::string p = std::string(kNativeFirstLine) + "\r";
  if (withRecordA) {
    p += "97   Offset to Header\r";
    p += "229  Offset to DEM\r";
    p += IntToText(recordAOffset, 9) + " Offset to Logical Record A\r";
  } else {
    p += "60   Offset to Header\r";
    p += "192  Offset to DEM\r";
  }
  p += "*END\r";
  return p;
}

bool WriteDEMFile(tDEMDataSet& dem, std::string& fileName, bool recomputeExtremes) {
  if (fileName.empty()) {
    std::string chosen = ProposeOutputName(dem.DEMFileName.empty() ? dem.DEMName : dem.DEMFileName,
                                           "DEM", Paths().demFolder);
    if (!SaveFileDialog("new DEM", kNativeDEMFilter, chosen)) return false;
    fileName = chosen;
  }
  if (!dem.HasGrid()) {
    // A dataset whose grid was refused or never read has nothing to store.
    LogLine("No grid to write for " + dem.DEMName);
    return false;
  }
  // The header has no room for a projection of the grid's own: saving
  // would leave a file whose coordinates nothing can place, so it is done
  // only when the user says so.
  if (dem.DEMProjection) {
    if (!AskYesNo(kPromptSaveWithoutProjection, false)) {
      AddMessage("Not saved: " + fileName + " (a native DEM file keeps no projection; GeoTIFF keeps it)");
      return false;
    }
  }
  if (recomputeExtremes) dem.ComputeElevExtremes();
  const tDEMHeader& h = dem.DEMHeader;
  if (h.ElevMax == kNoElevMax && h.ElevMin == kNoElevMin &&
      !AskYesNo(kPromptAllMissingProceed, false))
    return false;
  const bool written = WriteDEMFileWithHeader(dem, h, fileName);
  if (written && dem.DEMProjection) LogLine("Saved without its projection: " + fileName);
  return written;
}

bool WriteDEMFileWithHeader(const tDEMDataSet& dem, const tDEMHeader& h, const std::string& fileName) {
  const PathParts parts = SplitPathKeepCase(fileName);
  LogLine("Starting DEM write " + fileName);

  const bool withA = dem.USGSRecordA != nullptr;
  const long long gridBytes = GridBytes(h);
  AtomicFile out(fileName);
  // Waiting for the disk costs more than all the rest of a large write, so
  // only a file that replaces another is forced onto it first: there a
  // system crash could otherwise lose the old contents with the new. A new
  // file lost that way is made again from its source.
  out.SetSync(FileExists(fileName));
  out.Write(NativePrologue(withA, kWithADataOffset + gridBytes));

  // The stored index names the datum the stored corner is in: the working
  // datum only when the set-up moved this corner there. A geographic corner,
  // or one the shift skips (rectangular, local, spherical), keeps its own.
  tDEMHeader stored = h;
  const bool relabel = dem.CornerInWorkingDatum && h.DatumIndex != kDatumSphere &&
                       !KeepDatumOnWrite();
  if (relabel) {
    stored.DatumIndex = DatumIndexOfCode(Settings().PrimaryDatumCode);
    EncodeDatumPrefix(dem.DEMDatumRec, stored.DatumParams.data());
  }
  out.Write(stored.Encode().data(), kDEMHeaderSize);
  LogLine("Original digitizing datum: " + DatumName(h.DatumIndex));
  LogLine("Rewritten datum: " + (relabel ? Settings().PrimaryDatumCode : DatumName(h.DatumIndex)));

  const bool progress = Flags().fileProgress;
  tProgressScope progressBox("Writing new DEM", progress ? tProgressKind::Plain : tProgressKind::None);
  // The grid's column order is the file's: on a little-endian host its
  // cells are the file's bytes and are written as they lie.
  const int cols = h.ColCount, step = ColumnsPerBlock(dem);
  std::vector<std::uint8_t> buffer;
  for (int c = 0; c < cols; c += step) {
    if (progress) SetProgress(double(c) / cols);
    const std::span<const std::int16_t> run =
        std::as_const(dem.Columns).ColumnRun(std::size_t(c), std::size_t(std::min(step, cols - c)));
    if constexpr (std::endian::native == std::endian::little) {
      out.Write(run.data(), run.size_bytes());
    } else {
      buffer.resize(run.size_bytes());
      for (std::size_t i = 0; i < run.size(); ++i) bytes::PutI16LE(&buffer[2 * i], std::uint16_t(run[i]));
      out.Write(buffer.data(), buffer.size());
    }
  }
  progressBox.End();
  if (withA) out.Write(dem.USGSRecordA->data(), kUSGSRecordASize);
  if (!out.Commit()) {
    ShowInfo("Could not write " + fileName + "\r" + out.Error());
    return false;
  }

  const std::string companion = CompanionFile(parts.dir, parts.name, ".HDR", parts.ext);
  if (companion != fileName && FileExists(companion)) std::remove(companion.c_str());
  LogLine("Ending DEM write");
  return true;
}

tReadResult ReadDEMFile(tDEMDataSet& dem, const std::string& fileName) {
  if (!FileExists(fileName)) return tReadResult::NotThisFormat();
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return tReadResult::NotThisFormat();
  std::string head(256, '\0');
  in.read(head.data(), 256);
  head.resize(std::size_t(in.gcount()));
  const std::vector<std::string> lines = PrologueLines(head);
  if (Trim(lines[0]) != kNativeFirstLine) return tReadResult::NotThisFormat();

  dem.DEMName = SplitPath(fileName).name;
  const long long headerOffset = lines.size() > 1 ? LeadingNumber(lines[1]) : 0;
  const long long dataOffset = lines.size() > 2 ? LeadingNumber(lines[2]) : 0;
  const long long recordAOffset =
      dataOffset > kPlainDataOffset && lines.size() > 3 ? LeadingNumber(lines[3]) : 0;

  const long long fileSize = FileSize(fileName);
  if (headerOffset < 0 || headerOffset + kHeaderBytes > fileSize) {
    LogLine("Native DEM header beyond end of file: " + fileName);
    return tReadResult::Failed();
  }
  in.clear();
  in.seekg(headerOffset);
  std::uint8_t raw[kDEMHeaderSize];
  if (!in.read(reinterpret_cast<char*>(raw), kDEMHeaderSize)) return tReadResult::Failed();
  dem.DEMHeader = tDEMHeader::Decode(raw);
  tDEMHeader& h = dem.DEMHeader;
  ApplyCoarseGridDatumRule(h);
  if (HeaderUnusable(h)) {
    LogLine("Native DEM header refused (" + IntToText(h.ColCount) + " cols, " +
            IntToText(h.RowCount) + " rows, spacing " + IntToText(h.SpacingX) + "/" +
            IntToText(h.SpacingY) + "): " + fileName);
    return tReadResult::Failed();
  }

  // A global 4320-column grid gets 1100 repeated columns so that maps can
  // run across the date line; any other width would overrun the table.
  const int storedCols = h.ColCount;
  bool wrap = false;
  if (Settings().WrapETOPO5 && UpperCase(dem.DEMName).compare(0, 5, "ETOPO") == 0 &&
      h.ColCount == kETOPO5Columns) {
    h.ColCount = kETOPO5WrappedColumns;
    wrap = true;
  }

  if (!Flags().readGrid) {
    if (const std::string problem = PlacementProblem(h, fileName); !problem.empty())
      return tReadResult::Failed(problem);
  }
  if (Flags().readGrid) {
    const long long gridStart = headerOffset + kHeaderBytes;
    const long long columnBytes = 2LL * h.RowCount;
    // Whole columns the file holds; a file cut inside its grid keeps them
    // when the partial-file policy says so, the rest of the grid missing.
    const int presentCols = int(std::clamp<long long>(
        (fileSize - gridStart) / columnBytes, 0, storedCols));
    const bool cutShort = presentCols < storedCols;
    // Counts beyond any grid, or not one column in the file, describe no
    // part of a DEM worth keeping.
    if (cutShort && (presentCols == 0 || storedCols > kMaxDEMColumns || h.RowCount > kMaxDEMRows)) {
      LogLine("Native DEM grid runs past end of file: " + fileName);
      return tReadResult::Failed();
    }
    if (const std::string problem = PlacementProblem(h, fileName); !problem.empty())
      return tReadResult::Failed(problem);
    const tShortFile shortFile{DisplayName(fileName), presentCols, storedCols, "columns",
                               (long long)(storedCols - presentCols) * h.RowCount};
    if (cutShort && !KeepPartialDEM(shortFile)) return tReadResult::Failed(ShortFileText(shortFile));
    if (!dem.AllocateGridForEveryCell()) return tReadResult::Failed();
    const bool progress = static_cast<long long>(h.ColCount) * h.RowCount > 50000;
    tProgressScope progressBox("Reading DEM " + dem.DEMName,
                               progress ? tProgressKind::Plain : tProgressKind::None);
    const bool ok = ReadColumns(in, dem, presentCols, progress);
    progressBox.End();
    if (!ok) {
      dem.Free();
      return tReadResult::Failed();
    }
    if (cutShort)
      std::ranges::fill(dem.Columns.ColumnRun(std::size_t(presentCols),
                                              std::size_t(storedCols - presentCols)),
                        kMissingElev);
    if (wrap) {
      const std::size_t repeated = std::size_t(h.ColCount - kETOPO5Columns);
      std::ranges::copy(dem.Columns.ColumnRun(0, repeated),
                        dem.Columns.ColumnRun(kETOPO5Columns, repeated).begin());
    }
  }

  // Record A follows the grid; a file that ends before its end lost its
  // tail. (An offset anywhere else is not this program's and is skipped.)
  const bool recordAAfterGrid =
      recordAOffset == headerOffset + kHeaderBytes + 2LL * storedCols * h.RowCount;
  if (recordAAfterGrid && Flags().readGrid &&
      recordAOffset + (long long)kUSGSRecordASize > fileSize) {
    const long long held = std::max(0LL, fileSize - recordAOffset);
    const tShortFile shortFile{DisplayName(fileName), held, (long long)kUSGSRecordASize,
                               "bytes of record A", 0};
    if (!KeepPartialDEM(shortFile)) {
      dem.Free();
      return tReadResult::Failed(ShortFileText(shortFile));
    }
  }
  if (recordAOffset > 0 && recordAOffset < fileSize) {
    std::array<char, kUSGSRecordASize> recordA{};
    in.clear();
    in.seekg(recordAOffset);
    in.read(recordA.data(), kUSGSRecordASize);
    if (in.gcount() > 149) {
      if (recordA[149] == '1') dem.USGSLevel = 1;
      if (recordA[149] == '2') dem.USGSLevel = 2;
    }
  }
  return tReadResult::Loaded();
}

std::string OldKXHeaderName(const std::string& dataFileName) {
  const PathParts parts = SplitPathKeepCase(dataFileName);
  const std::string ext = UpperCase(parts.ext);
  std::string headerExt = ".HDR";
  if (ext == ".DSW") headerExt = ".HSW";
  else if (ext == ".DSE") headerExt = ".HSE";
  else if (ext == ".DNE") headerExt = ".HNE";
  else if (ext == ".DNW") headerExt = ".HNW";
  return CompanionFile(parts.dir, parts.name, headerExt, parts.ext);
}

tReadResult ReadOldKXDEM(tDEMDataSet& dem, const std::string& dataFileName) {
  const std::string headerName = OldKXHeaderName(dataFileName);
  if (!FileExists(headerName) || FileSize(headerName) != kHeaderBytes)
    return tReadResult::NotThisFormat();
  std::string raw;
  if (!ReadWholeFile(headerName, raw) || raw.size() != kDEMHeaderSize)
    return tReadResult::NotThisFormat();
  dem.DEMName = SplitPath(dataFileName).name;
  dem.DEMHeader = tDEMHeader::Decode(reinterpret_cast<const std::uint8_t*>(raw.data()));
  tDEMHeader& h = dem.DEMHeader;
  if (h.DatumIndex != kDatumSphere && h.DatumIndex != kDatumRect) {
    tDatumRecord r;
    DefineDatum(Settings().PrimaryDatumCode, h.UTMZone, r);
    EncodeDatumPrefix(r, h.DatumParams.data());
  }
  LogLine("Reading old KX DEM " + dataFileName);
  if (HeaderUnusable(h)) {
    LogLine("Old KX DEM header refused: " + headerName);
    return tReadResult::Failed();
  }
  if (const std::string problem = DEMPlacementProblem(h); !problem.empty()) {
    LogLine("Old KX DEM header refused: " + problem + ": " + headerName);
    return tReadResult::Failed("Old KX DEM header refused: " + problem);
  }
  // Without the grid there is nothing to convert; the pair stays as it is.
  if (!Flags().readGrid) return tReadResult::Loaded();

  if (!FileExists(dataFileName) || FileSize(dataFileName) < GridBytes(h)) {
    LogLine("Old KX DEM grid shorter than its header claims: " + dataFileName);
    return tReadResult::Failed();
  }
  if (!dem.AllocateGridForEveryCell()) return tReadResult::Failed();
  {
    std::ifstream in(dataFileName, std::ios::binary);
    const bool progress = Flags().fileProgress;
    tProgressScope progressBox("Loading DEM", progress ? tProgressKind::Plain : tProgressKind::None);
    const bool ok = in && ReadColumns(in, dem, h.ColCount, progress);
    progressBox.End();
    if (!ok) {
      dem.Free();
      return tReadResult::Failed();
    }
  }

  // A read-only use (the batch tool's info, convert, render) converts in
  // memory and leaves the user's pair as it is.
  if (!ConvertOldPairsInPlace()) {
    LogLine("Old KX DEM converted in memory only: " + dataFileName);
    return tReadResult::Loaded();
  }
  // The whole grid is in memory: only now is the pair replaced, and the
  // header file goes only once the native file is complete. The corner is
  // still the file's own, so the file's own datum stays with it.
  std::string target = dataFileName;
  FlagGuard keep(KeepDatumOnWrite(), true);
  if (WriteDEMFile(dem, target, true)) {
    if (FileExists(headerName)) std::remove(headerName.c_str());
  } else {
    LogLine("Old KX DEM left unconverted: " + dataFileName);
  }
  return tReadResult::Loaded();
}

void RegisterCoreReaders() {
  static bool done = false;
  if (done) return;
  done = true;
  // The native file comes first in the chain: its header is checked exactly,
  // and it is the format most often opened. The old pair follows.
  constexpr int kNativeOrder = 100;
  constexpr int kOldNativeOrder = 200;
  RegisterDEMReader({"Native DEM", {}, true, kNativeOrder, {}, nullptr,
                     [](tDEMDataSet& dem, const std::string& path) {
                       return ReadDEMFile(dem, path);
                     }});
  RegisterDEMReader({"Old KX DEM", {}, true, kOldNativeOrder, {}, nullptr,
                     [](tDEMDataSet& dem, const std::string& path) {
                       return ReadOldKXDEM(dem, path);
                     }});
  // A ".HDR" names the header of an old pair whose grid is the ".DEM" beside it.
  RegisterDEMReader({"Old KX DEM header", {".HDR"}, false, kOldNativeOrder, {}, nullptr,
                     [](tDEMDataSet& dem, const std::string& path) {
                       const PathParts p = SplitPathKeepCase(path);
                       const std::string data = CompanionFile(p.dir, p.name, ".DEM", p.ext);
                       dem.DEMFileName = data;
                       return ReadOldKXDEM(dem, data);
                     }});
}

}  // namespace tv
