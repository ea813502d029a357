/*
 * Cuts DEMs out of large global and NED grids and writes them in the native format. Each import
 * chooses a file, reads into a fresh slot and ends in SaveAndClose, or closes the slot itself when
 * the read fails. GLOBE and GTOPO30 share one path, told apart by the `globe` flag: header, data
 * file, window, ExtractIntoSlot. The tile commands work in sequence: ConvertGlobalTilesToDegrees
 * cuts the listed files into one-degree DEMs under OneDegreeTileRoot, and IndexOneDegreeTiles then
 * builds an index over such a folder.
 */
#include "commands/global_grid_imports.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/dem_dataset.h"
#include "core/native_dem_file.h"
#include "core/open_dems.h"
#include "geodesy/coord_text.h"
#include "geodesy/latlong_entry.h"
#include "import/etopo5_reader.h"
#include "import/global_tile_extract.h"
#include "import/global_tile_header.h"
#include "import/ned_grid_reader.h"
#include "import/one_degree_tiles.h"
#include "shell/atomic_file.h"
#include "shell/flags.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

std::string GridName(bool globe) { return globe ? "GLOBE" : "GTOPO30"; }

std::string CornerText(double lat, double lon) {
  return LatLongText(Settings().LatLongFormat, lat, lon);
}

std::string StartFolder() {
  const std::string& last = Settings().LastDEMDirectory;
  // May be a file as well as a folder, so callers that add a name to it first reduce a file to its
  // folder.
  if (!last.empty() && (FolderExists(last) || FileExists(last))) return last;
  return Paths().demFolder;
}

// Writes the DEM in `slot` as a native DEM (asking for the name when it is
// empty) and closes it.
bool SaveAndClose(int slot, std::string name) {
  tDEMDataSet* dem = OpenDEMs(slot);
  const bool written = dem && WriteDEMFile(*dem, name);
  // Closed whether or not the write worked, so a caller must not use the slot again.
  CloseDEM(slot);
  return written;
}

// Cuts a window of a tile into a new slot. On true `slot` holds the DEM; on
// false the slot is closed, `slot` is 0 and `reason` says why.
bool ExtractIntoSlot(const std::string& dataFile, const tGlobalGridHeader& header,
                     const tGlobalTileWindow& window, int& slot, std::string& reason) {
  slot = 0;
  tDEMDataSet& dem = NewDEMSlot(slot);
  const tReadResult result = ExtractGlobalTile(dem, dataFile, header, window);
  if (result.IsLoaded()) return true;
  reason = result.reason;
  CloseDEM(slot);
  slot = 0;
  return false;
}

}  // namespace

bool ImportGlobalGridWindow(bool globe, const std::string& output) {
  const std::string name = GridName(globe);
  // The header file, then its keywords.
  std::string headerFile = StartFolder();
  int filterIndex = 1;
  if (!OpenFileDialog(name + " file", name + " header|*.HDR", headerFile, filterIndex)) return false;
  LogLine("GLOBE/GTOPO30 import: " + headerFile);

  tGlobalGridHeader header;
  std::string why;
  if (!ReadGlobalGridHeader(headerFile, globe, header, why)) {
    ShowInfo("Problem extracting from " + headerFile + "; \r" + why);
    return false;
  }
  for (const std::string& line : header.lines) LogLine(line);

  // What the file covers, so the window asked next can be chosen inside it.
  const double north = header.uly, west = header.ulx;
  const double south = header.SouthLat(), east = header.EastLong();
  AddMessage(name + " file: " + headerFile);
  AddMessage("NW corner:" + CornerText(north, west));
  AddMessage("SE corner:" + CornerText(south, east));
  // The limit in degrees is the cell size times the largest DEM: with 30 arc-second cells and 8401
  // columns, 8401 / 120 is 70.01 degrees.
  AddMessage("Max size to extract is:" + RealToText(header.xdim * kMaxDEMColumns, 8, 2) +
             "\xB0 of longitude" + RealToText(header.ydim * kMaxDEMRows, 26, 2) + "\xB0 of latitude");
  LogLine(name + " extract from file: " + headerFile);
  LogLine("   NW corner:" + CornerText(north, west));
  LogLine("   SE corner:" + CornerText(south, east));

  // The window: its south-east corner is proposed 1000 cells from the
  // north-west one, inside the file.
  double nwLat = north, nwLong = west;
  if (!GetLatLong("NW corner to extract", nwLat, nwLong)) return false;
  // Measured from the corner the user just gave, then held inside the file: from 40 N, 20 E with
  // 1/120 degree cells, 1000 cells reach 31.67 N, 28.33 E unless the file ends sooner.
  double seLat = std::max(south, nwLat - 1000 * header.ydim);
  double seLong = std::min(east, nwLong + 1000 * header.xdim);
  if (!GetLatLong("SE corner to extract", seLat, seLong)) return false;

  // The DEM to write, unless the caller named it.
  std::string outFile = output;
  if (outFile.empty()) {
    outFile = StartFolder();
    // A remembered file "/data/old.DEM" is cut to its folder, which makes the proposal
    // "/data/Extract.DEM".
    if (FileExists(outFile)) outFile = SplitPathKeepCase(outFile).dir;
    if (!outFile.empty() && outFile.back() != '/') outFile += '/';
    outFile += "Extract.DEM";
    if (!SaveFileDialog("Extracted " + name + " DEM", "DEM|*.DEM", outFile)) return false;
  }
  LogLine("   Output file: " + outFile);
  LogLine("   NW corner:" + CornerText(nwLat, nwLong));
  LogLine("   SE corner:" + CornerText(seLat, seLong));

  // The data file: the one beside the header, else asked for.
  std::string dataFile = GlobalGridDataFile(headerFile, globe);
  // No slot is open yet, so a cancel here can simply return.
  if (dataFile.empty()) {
    dataFile = SplitPathKeepCase(headerFile).dir;
    int index = 1;
    if (!OpenFileDialog("Input DEM binary file", "All files|*.*", dataFile, index)) return false;
  }

  int slot = 0;
  std::string reason;
  const PathParts outParts = SplitPath(outFile);
  // The window takes the north-west corner, then the south-east one, each as latitude and
  // longitude, and last the output file's bare name.
  if (!ExtractIntoSlot(dataFile, header, {nwLat, nwLong, seLat, seLong, outParts.name}, slot,
                       reason)) {
    ShowInfo("Problem extracting from " + headerFile + "; \r" + reason);
    LogLine("   Problem extracting");
    return false;
  }
  AddMessage("DEM written to " + outFile);
  const bool written = SaveAndClose(slot, outFile);
  if (written) LogLine("   DEM saved OK");
  return written;
}

bool ImportETOPO5(const std::string& output) {
  std::string file = StartFolder();
  int filterIndex = 1;
  if (!OpenFileDialog("ETOPO5", "ETOPO5|ETOPO5.DOS", file, filterIndex)) return false;
  tETOPO5Options options;
  options.byteSwap = AskYesNo(kPromptByteSwap, false);
  int slot = 0;
  tDEMDataSet& dem = NewDEMSlot(slot);
  const tReadResult result = ReadETOPO5(dem, file, options);
  if (!result.IsLoaded()) {
    // The slot is this function's to close until SaveAndClose takes over, so a failed read has to
    // do it here.
    CloseDEM(slot);
    ShowInfo(result.reason);
    return false;
  }
  // Yes keeps the grid as read. Moving its start comes before SetUpGeometry, so that the geometry
  // is worked out from the final layout.
  if (!AskYesNo(kPromptPrimeMeridianLeft, true)) StartETOPO5AtDateLine(dem);
  dem.SetUpGeometry();
  std::string outFile = output;
  if (outFile.empty()) {
    outFile = StartFolder();
    if (FileExists(outFile)) outFile = SplitPathKeepCase(outFile).dir;
    if (!outFile.empty() && outFile.back() != '/') outFile += '/';
    outFile += "ETOPO5.DEM";
  }
  return SaveAndClose(slot, outFile);
}

bool ImportNEDGrid(const std::string& output, const tReadWindow& window) {
  std::string file = Paths().mapDataRoot;
  int filterIndex = 1;
  if (!OpenFileDialog("NED BIL", "NED BIL|*.BIL;DEMFLOAT;*.FLT", file, filterIndex)) return false;
  int slot = 0;
  tDEMDataSet& dem = NewDEMSlot(slot);
  // The reader takes no window argument, so the window must sit on the DEM before the read.
  dem.ReadWindow = window;
  const tReadResult result = ReadNEDGrid(dem, file);
  if (!result.IsLoaded()) {
    CloseDEM(slot);
    ShowInfo(result.reason);
    return false;
  }
  // An empty `output` goes through, and SaveAndClose then asks for the name.
  return SaveAndClose(slot, output);
}

std::string OneDegreeTileRoot(bool globe) {
  std::string root = Paths().mapDataRoot;
  if (!root.empty() && root.back() != '/') root += '/';
  return root + (globe ? "globe/" : "gtopo30/");
}

std::vector<std::string> AskGlobalTileHeaders(bool globe) {
  const std::string name = GridName(globe);
  std::vector<std::string> headers;
  // Cancel is the normal way out: it ends the list, and cancelling at once returns an empty one.
  for (;;) {
    std::string h = StartFolder();
    int index = 1;
    if (!OpenFileDialog(name + " file", name + " header|*.HDR", h, index)) break;
    headers.push_back(h);
  }
  return headers;
}

void ConvertGlobalTilesToDegrees(bool globe) {
  ConvertGlobalTilesToDegrees(globe, AskGlobalTileHeaders(globe));
}

void ConvertGlobalTilesToDegrees(bool globe, const std::vector<std::string>& headers) {
  const std::string name = GridName(globe);
  // Hundreds of small tiles: a progress window per tile would only flicker.
  FlagGuard quiet(Flags().fileProgress, false);
  const std::string root = OneDegreeTileRoot(globe);
  // The root has to exist before the longitude folders are made in it.
  MakeFolder(root);
  for (const std::string& headerFile : headers) {
    tGlobalGridHeader header;
    std::string why;
    if (!ReadGlobalGridHeader(headerFile, globe, header, why)) {
      AddMessage(headerFile + ": " + why);
      // A file with a bad header, or further down one without its data file, is reported and
      // skipped; the others are still converted.
      continue;
    }
    for (const std::string& line : header.lines) LogLine(line);
    const std::string dataFile = GlobalGridDataFile(headerFile, globe);
    AddMessage(name + " file: " + headerFile);
    AddMessage("NW corner:" + CornerText(header.uly, header.ulx));
    AddMessage("SE corner:" + CornerText(header.SouthLat(), header.EastLong()));
    if (dataFile.empty()) {
      AddMessage("No data file beside " + headerFile);
      continue;
    }
    // Header edges can lie a fraction of a cell off the whole degree, so they are rounded:
    // -19.9958 becomes -20.
    const int westEdge = int(std::lround(header.ulx)), eastEdge = int(std::lround(header.EastLong()));
    const int southEdge = int(std::lround(header.SouthLat())), northEdge = int(std::lround(header.uly));
    // Tiles go by their south-west corner, hence the stop one short of the edge: 20 W to 20 E
    // gives folders for -20 to 19, and 40 N to 90 N gives 50 tries in each.
    for (int lon = westEdge; lon <= eastEdge - 1; ++lon) {
      const std::string folder = root + OneDegreeTileFolder(lon) + "/";
      MakeFolder(folder);
      int written = 0, tried = 0;
      for (int lat = southEdge; lat <= northEdge - 1; ++lat) {
        // Counted before the cut, so a degree that cannot be cut or saved shows up as the gap
        // between the two numbers.
        ++tried;
        int slot = 0;
        std::string reason;
        const std::string tile = OneDegreeTileName(globe, lat, lon);
        // The block's edges fall on cell centres (grid-point files) or half
        // a cell between them (GTOPO30, GLOBE), where rounding the edge
        // itself would go either way with the header's last digit. A
        // quarter cell inward takes exactly the cells whose centres lie in
        // the degree, both edge rows and columns for grid-point files.
        const double insetX = header.xdim / 4, insetY = header.ydim / 4;
        // For latitude 45, longitude 7 and 1/120 degree cells the inset is 1/480, about 0.0021, so
        // the window runs from 45.9979 N, 7.0021 E to 45.0021 N, 7.9979 E.
        const tGlobalTileWindow degree{lat + 1 - insetY, lon + insetX, lat + insetY,
                                       lon + 1 - insetX, SplitPath(tile).name};
        // ExtractIntoSlot has closed the slot on failure, so moving on leaves nothing open.
        if (!ExtractIntoSlot(dataFile, header, degree, slot, reason)) continue;
        std::string out = folder + tile;
        if (SaveAndClose(slot, out)) ++written;
      }
      AddMessage("SW Long: " + IntToText(lon) + "  Converted: " + IntToText(written) + "/" +
                 IntToText(tried));
    }
  }
}

void IndexOneDegreeTiles(bool globe) {
  const std::string name = GridName(globe);
  std::string base = OneDegreeTileRoot(globe);
  if (!PickFolder(name + " base directory", base)) return;
  std::vector<std::uint8_t> table;
  const int cells = BuildOneDegreeIndex(base, globe, table);
  // The index lies beside the base folder, in its real parent.
  std::string parent = base;
  while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
  // With trailing slashes gone, "/maps/globe/" yields the parent "/maps/" and a bare "globe"
  // yields "./".
  const auto slash = parent.rfind('/');
  parent = slash == std::string::npos ? std::string("./") : parent.substr(0, slash + 1);
  const std::string indexFile = parent + OneDegreeIndexFileName(globe);
  // The table is raw bytes; building the string from a range keeps zero bytes and the full length.
  if (!WriteFileAtomically(indexFile, std::string(table.begin(), table.end()))) {
    ShowInfo("Cannot write " + indexFile);
    return;
  }
  AddMessage(name + " cells found: " + IntToText(cells));
}

}  // namespace tv
