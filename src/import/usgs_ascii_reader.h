// USGS ASCII DEM: logical record A (the first 1024 bytes) and one record B
// per profile, for the UTM quadrangles (metres or feet) and the geographic
// 1-degree blocks (arc-seconds), also gzip-compressed.
#pragma once

#include <cstdio>
#include <string>

#include "core/reader_registry.h"

namespace tv {

class tDEMDataSet;

// Reads `fileName` into `dem`. NotThisFormat when record A fails the validity test;
// Failed after a message when the file is this format but cannot be used.
tReadResult ReadUSGSASCIIDEM(tDEMDataSet& dem, const std::string& fileName);

// The same over an open stream positioned at its start (the fuzz target
// reads from memory through it).
tReadResult ReadUSGSASCIIStream(tDEMDataSet& dem, std::FILE* file);

// A ".GZ" file: decompressed into the run's private temporary folder, read,
// and the copy removed.
tReadResult ExtractUSGS250K(tDEMDataSet& dem, const std::string& fileName);

// Cheap test of the first 1024 bytes (levels, pattern and system codes): the
// reader's identify hook in the loader's chain, and the first check of
// record A on every path into the reader.
bool LooksLikeUSGSRecordA(const std::string& recordA);

// Adds the reader to the loader's chain and binds ".GZ" to it.
void RegisterUSGSReader();

}  // namespace tv
