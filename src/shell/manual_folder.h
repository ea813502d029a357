// Where the HTML manual is: installed beside the programs
// (bin/../share/doc/tolvane/html/), at the configured prefix, or, for
// programs run from their build tree, the manual built there.
#pragma once

#include <string>

namespace tv {

// The folder (ending in '/') that holds index.html; empty when none does.
std::string ManualFolder();
// The page of a manual topic ("formats" -> ".../formats.html"); empty when
// the manual or the page is missing.
std::string ManualPage(const std::string& topic);

}  // namespace tv
