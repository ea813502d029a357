// The program's own DEM file ("*KARTOVEX DEM"): a CR-ended text prologue, the
// 132-byte header, the grid column by column (row 0 first, 16-bit
// little-endian), and optionally the 1024-byte USGS record A. Also the old
// two-file form (grid file + 132-byte header file), converted in place.
#pragma once

#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

constexpr const char* kNativeFirstLine = "*KARTOVEX DEM";
constexpr const char* kNativeDEMFilter = "DEM|*.DEM";

// Set while the header editor's rewrite saves and while an old pair is
// converted in place: the stored DatumIndex is then kept as it is.
bool& KeepDatumOnWrite();
// Whether reading an old two-file DEM replaces the pair by a native file
// (the window program); the batch tool turns it off and never rewrites a
// file it was only asked to read.
bool& ConvertOldPairsInPlace();

// Writes the dataset as a native file. An empty `fileName` asks first (save
// dialog "new DEM"); the chosen name is returned in it. Recomputes the
// extremes when asked, asks before writing a grid with a projection of its
// own (the file cannot keep it) and before writing an all-missing grid, relabels
// DatumIndex to the working datum when the set-up moved the corner there
// (never a Sphere grid, nor under KeepDatumOnWrite),
// replaces the file atomically and deletes a companion ".HDR". True when the
// file was written.
bool WriteDEMFile(tDEMDataSet& dem, std::string& fileName, bool recomputeExtremes = true);
// What WriteDEMFile does once it has a name and has asked its question:
// writes `dem`'s grid behind `header` (normally the DEM's own header, the
// extremes as they should be stored), asking nothing.
struct tDEMHeader;
bool WriteDEMFileWithHeader(const tDEMDataSet& dem, const tDEMHeader& header, const std::string& fileName);

// The prologue text that precedes the header (exposed for tests and tools).
std::string NativePrologue(bool withRecordA, long long recordAOffset);

// Reads a native file. NotThisFormat (dataset untouched) when the file is
// missing or its first line is not "*KARTOVEX DEM"; Failed after a message
// when the header or the grid cannot be read (bad counts or spacing, data
// past the end of the file, too large to load); Loaded otherwise. Honours
// Flags().readGrid.
tReadResult ReadDEMFile(tDEMDataSet& dem, const std::string& fileName);

// The header file of an old two-file DEM: .DSW→.HSW, .DSE→.HSE, .DNE→.HNE,
// .DNW→.HNW, anything else .HDR; the letters follow the case of the data
// file's extension, and an existing file differing only in case is found.
std::string OldKXHeaderName(const std::string& dataFileName);

// Reads an old two-file DEM and, once the whole grid is in memory, rewrites
// it in place as one native file and deletes the header file.
// NotThisFormat when the header file is missing or not 132 bytes.
tReadResult ReadOldKXDEM(tDEMDataSet& dem, const std::string& dataFileName);

}  // namespace tv
