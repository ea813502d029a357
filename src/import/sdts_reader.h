// SDTS raster DEM transfers: a set of ISO 8211 modules sharing a
// four-character prefix ("1107IDEN.DDF", ..., "1107CEL0.DDF"), read through
// any one of them, or packed as a gzip-compressed tar archive.
#pragma once

#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

// Reads the transfer that `fileName` (any module of the set) belongs to.
// Failed, with the reason in the result, when a module is missing,
// too large or damaged, a label is not one the reader knows, or the cells
// end early ("Unexpected end CEL0: ..."). A loaded transfer whose quality
// module names its level reports it ("Level 2").
tReadResult ReadSDTSDEM(tDEMDataSet& dem, const std::string& fileName);

// Unpacks `archive` into a fresh folder inside the run's private temporary
// folder and returns the path of its first ".DDF" module; `folder` is the
// folder made (empty when none was). Empty, with `why`, on failure (the
// folder is then already removed).
std::string UnpackSDTSArchive(const std::string& archive, std::string& folder, std::string& why);

// The archive path of the loader: unpack, read, remove that one folder.
tReadResult ReadSDTSArchive(tDEMDataSet& dem, const std::string& archive);

// Binds ".DDF" and "TAR.GZ" to the reader.
void RegisterSDTSReader();

}  // namespace tv
