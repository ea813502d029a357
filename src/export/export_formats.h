// The "DEM output Format" choice: the dialog's name and field, and its
// items, the captions of the writers that have one.
#pragma once

#include <string>
#include <vector>

namespace tv {

// Name of the format dialog for tv::RunDialog and its one field, which holds
// the item number (0..13) in and out.
constexpr const char* kPickFormatDialog = "DEM output Format";
constexpr const char* kPickFormatField = "DEM format";

// The dialog's items in order: the captions of the writers that have an
// item, at their item numbers (0..13).
std::vector<std::string> ExportFormatCaptions();

}  // namespace tv
