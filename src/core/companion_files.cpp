/*
 * Finds a file whose name may be on disk in another case: the exact name is tried first, then a
 * scan of the folder, and failing both a name is built that need not exist.
 */
#include "core/companion_files.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "shell/paths.h"
#include "shell/text.h"

namespace tv {

namespace {
bool AllLetterLower(const std::string& s) {
  // Stays false for a string without letters, such as "" or ".01", which therefore does not count
  // as lower case.
  bool any = false;
  for (unsigned char c : s) {
    if (std::isupper(c)) return false;
    if (std::islower(c)) any = true;
  }
  return any;
}
std::string LowerCase(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::string CompanionFile(const std::string& dir, const std::string& base, const std::string& ext,
                          const std::string& caseModel) {
  const std::string exact = dir + base + ext;
  if (FileExists(exact)) return exact;
  const std::string wanted = UpperCase(base + ext);
  std::error_code ec;
  // An empty path cannot be listed, so "." stands in for it; the result is still built from the
  // caller's `dir`.
  const std::filesystem::path folder = dir.empty() ? std::filesystem::path(".") : std::filesystem::path(dir);
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (UpperCase(name) == wanted && it->is_regular_file(ec)) return dir + name;
  }
  return dir + base + (AllLetterLower(caseModel) ? LowerCase(ext) : ext);
}

}  // namespace tv
