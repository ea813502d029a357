// The 16-bit band-sequential raster export (dialog item 10): a headerless
// file of little-endian signed 16-bit values, the northern row first, each
// row west to east, missing cells replaced by a value the user picks; an
// ESRI header and projection file beside it place it for GIS programs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "export/writer_registry.h"

namespace tv {

class tDEMDataSet;

// The text window shown after a BSQ export; its one field holds the lines,
// separated by "\n".
constexpr const char* kBSQDetailsDialog = "BSQ file details";
constexpr const char* kBSQDetailsField = "Text";

// Streams the raster into `sink` (a block of bytes at a time); false when
// the sink fails.
bool WriteBSQRows(const tDEMDataSet& dem, std::int16_t missingValue,
                  const std::function<bool(const char*, std::size_t)>& sink);

// The lines of the "BSQ file details" window.
std::vector<std::string> BSQDetails(const tDEMDataSet& dem, const std::string& fileName);

// Writes the ESRI ".hdr" (and ".prj" where the datum is known) beside the
// raster; returns the details' lines saying what was written.
std::vector<std::string> WriteBSQCompanions(const tDEMDataSet& dem, const std::string& fileName,
                                            std::int16_t missingValue);

// Writes the raster with options.bsqMissingValue for missing cells, then
// its companions. The details' lines go to `details` when given (the
// command shows them in the details window), else to the message list.
tWriteOutcome WriteBSQ(const tDEMDataSet& dem, const std::string& fileName, const tWriteOptions& options,
                       std::vector<std::string>* details = nullptr);

// Dialog item 10, "bsq".
void RegisterBSQWriter();

}  // namespace tv
