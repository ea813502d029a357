/*
 * Finds the HTML manual by testing a short list of folders, in order of preference, for an
 * index.html, and builds page paths from topic names. Nothing is cached, so each call looks at the
 * disk again.
 */
#include "shell/manual_folder.h"

#include <filesystem>
#include <system_error>

#include "shell/paths.h"

namespace fs = std::filesystem;

namespace tv {

namespace {

std::string ProgramPath() {
  // On Linux this link names the running executable. A failed read gives an empty string, which
  // matches no build folder.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.string();
}

// Whether the running program lies inside `folder` (its build tree): only
// such programs may use what the build left there.
bool RunsFrom(const std::string& folder) {
  // The closing slash keeps "/b/build" from matching a program in "/b/build2/".
  const std::string exe = ProgramPath(), prefix = WithSlash(folder);
  return !prefix.empty() && exe.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string ManualFolder() {
  const std::string exe = ProgramPath();
  std::string candidates[] = {
      exe.empty() ? "" : WithSlash(fs::path(exe).parent_path().string()) + "../share/doc/tolvane/html/",
#ifdef TOLVANE_DOC_DIR
      WithSlash(std::string(TOLVANE_DOC_DIR) + "/html"),
#endif
#ifdef TOLVANE_BUILD_DIR
      RunsFrom(TOLVANE_BUILD_DIR) ? WithSlash(std::string(TOLVANE_BUILD_DIR) + "/docs/html") : "",
#endif
  };
  for (const auto& c : candidates)
    if (!c.empty() && FileExists(c + "index.html")) return c;
  return "";
}

std::string ManualPage(const std::string& topic) {
  const std::string folder = ManualFolder();
  // A topic is a single file name; a slash could lead out of the manual's folder.
  if (folder.empty() || topic.empty() || topic.find('/') != std::string::npos) return "";
  const std::string page = folder + topic + ".html";
  return FileExists(page) ? page : "";
}

}  // namespace tv
