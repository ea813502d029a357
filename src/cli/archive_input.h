// A DEM handed to the batch tool inside an archive (".zip", ".gz",
// ".tar.gz", ".tgz", ".tar"): the archive is unpacked into the run's private
// folder with the safe unpacking every extraction uses, and the DEM inside is
// loaded from there. An archive holding several DEMs asks which one (the
// --member option answers); one that a reader takes whole (an SDTS transfer,
// a USGS DEM compressed on its own, a ".bt.gz") is left to that reader.
#pragma once

#include <string>
#include <vector>

#include "cli/cli.h"

namespace tv {

constexpr const char* kArchiveMemberOption = "--member";
extern const char* const kArchiveMemberOptionUsage;
// The question of an archive with several DEMs; its items are the members'
// names inside the archive.
constexpr const char* kArchiveMemberPrompt = "DEM in the archive";

// Whether a member's name looks like a DEM the loader reads (by its
// ending).
bool LooksLikeDEMMember(const std::string& name);

// The file the loader is to read for a path given to a command: the path
// itself unless it is an archive to unpack, else the chosen member's
// unpacked copy. The unpacked files are removed when the object goes (the
// DEM is in memory by then), so nothing stays behind in the private folder.
class tArchiveInput {
public:
  tArchiveInput() = default;
  ~tArchiveInput();
  tArchiveInput(const tArchiveInput&) = delete;
  tArchiveInput& operator=(const tArchiveInput&) = delete;

  // False (after a message) when the archive cannot be unpacked, holds no
  // DEM, or the question was cancelled.
  bool Open(const std::string& path);
  const std::string& LoadPath() const { return loadPath_; }

private:
  std::string loadPath_, unpackFolder_;
};

// Turns --member NAME into the answer of kArchiveMemberPrompt.
void AddArchiveMemberAnswer(const cli::Args& args, BatchSession& session);

}  // namespace tv
