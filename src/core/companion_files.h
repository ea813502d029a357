// Companion files (an old header beside its grid, a stale ".HDR" beside a
// native DEM) are named by extension rules written in upper case, while on
// Linux the files on disk keep whatever case they were given.
#pragma once

#include <string>

namespace tv {

// `dir` + `base` + `ext` when that file exists; otherwise the first entry of
// `dir` whose name equals base + ext ignoring case; otherwise the name built
// with `ext` in the case of `caseModel` (lower case when caseModel has
// letters and all of them are lower case). `dir` ends with '/' or is empty.
std::string CompanionFile(const std::string& dir, const std::string& base, const std::string& ext,
                          const std::string& caseModel);

}  // namespace tv
