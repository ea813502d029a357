#include "cli/archive_input.h"

#include <algorithm>
#include <filesystem>

#include "commands/uncompress_flows.h"
#include "core/partial_read.h"
#include "core/reader_registry.h"
#include "shell/batch_session.h"
#include "shell/paths.h"
#include "shell/session.h"
#include "shell/text.h"

namespace tv {

const char* const kArchiveMemberOptionUsage =
    "  --member NAME        the DEM to read from an archive (.zip, .gz, .tar.gz)\n"
    "                       that holds several, by its name inside the archive\n";

namespace {

// Members of an SDTS transfer: its own reader takes the whole archive.
constexpr const char* kSDTSModuleEnding = ".DDF";
// The readers' companions carry extensions a reader is bound to too; they
// are never the DEM the user means.
constexpr const char* kCompanionHeaderEnding = ".HDR";

int& UnpackCount() {
  static int count = 0;
  return count;
}

// Whether `path` names a file the loader reads whole, compressed, by the
// archive's own name: any reader bound to a longer ending than the archive
// kind's (".BT.GZ", "TAR.GZ"), or a compressed file whose own name has no
// reader's ending (a USGS DEM read from its stream).
bool ReaderTakesArchiveWhole(const std::string& path, tArchiveKind kind) {
  if (kind != tArchiveKind::Gzip) return false;
  const tDEMReaderInfo* own = FindReaderForPath(path);
  if (own && own != FindReaderForPath("x.gz")) return true;
  const std::string inner = UpperCase(path.substr(0, path.size() - 3));
  // A gzip USGS DEM (".dem.gz") is read from its stream by its own reader.
  return EndsWith(inner, ".DEM") || !LooksLikeDEMMember(inner);
}

std::string RelativeName(const std::string& full, const std::string& folder) {
  return full.compare(0, folder.size(), folder) == 0 ? full.substr(folder.size()) : full;
}

}  // namespace

bool LooksLikeDEMMember(const std::string& name) {
  const std::string upper = UpperCase(name);
  if (EndsWith(upper, kCompanionHeaderEnding)) return false;
  if (FindReaderForPath(upper) && !EndsWith(upper, ".GZ")) return true;
  const std::string ext = SplitPath(upper).ext;
  for (const tDEMReaderInfo* r : ReaderChainFor(upper))
    if (std::find(r->chainExtensions.begin(), r->chainExtensions.end(), ext) != r->chainExtensions.end())
      return true;
  // The native and USGS DEMs and DTED cells are told by content, under
  // their usual endings.
  return ext == ".DEM" || ext == ".DT0" || ext == ".DT1" || ext == ".DT2";
}

tArchiveInput::~tArchiveInput() {
  if (unpackFolder_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(unpackFolder_, ec);
}

bool tArchiveInput::Open(const std::string& path) {
  std::string& loadPath = loadPath_;
  loadPath = path;
  const tArchiveKind kind = ArchiveKindOf(path);
  if (kind == tArchiveKind::Unknown || ReaderTakesArchiveWhole(path, kind)) return true;

  tUnpackOptions options;
  options.targetFolder = TempFolder() + "archive-" + IntToText(++UnpackCount()) + "/";
  unpackFolder_ = options.targetFolder;
  const tUnpackResult unpacked = UnpackArchive(path, options);
  std::vector<std::string> members;
  bool sdtsTransfer = false;
  for (const std::string& file : unpacked.written) {
    const std::string name = RelativeName(file, options.targetFolder);
    if (EndsWith(UpperCase(name), kSDTSModuleEnding)) sdtsTransfer = true;
    if (LooksLikeDEMMember(name)) members.push_back(name);
  }
  if (sdtsTransfer && FindReaderForPath(path)) return true;  // the transfer's reader takes it whole
  for (const std::string& problem : unpacked.problems) AddMessage(DisplayName(path) + ": " + problem);
  if (members.empty()) {
    if (!unpacked.Succeeded()) {
      ShowInfo(DisplayName(path) + " could not be unpacked");
      return false;
    }
    // Nothing with a DEM's name: the loader may still know the file.
    if (unpacked.written.size() != 1) {
      ShowInfo(DisplayName(path) + " holds no DEM the program reads");
      return false;
    }
    loadPath = unpacked.written.front();
    return true;
  }
  int chosen = 1;
  if (members.size() > 1) {
    std::string list;
    for (const std::string& m : members) list += (list.empty() ? "" : ", ") + m;
    AddMessage(DisplayName(path) + " holds " + IntToText(long(members.size())) + " DEMs: " + list);
    if (!PickFromList(kArchiveMemberPrompt, chosen, members)) return false;
    if (chosen < 1 || chosen > int(members.size())) return false;
  }
  loadPath = options.targetFolder + members[std::size_t(chosen - 1)];
  AddMessage("Reading " + members[std::size_t(chosen - 1)] + " from " + DisplayName(path));
  return true;
}

void AddArchiveMemberAnswer(const cli::Args& args, BatchSession& session) {
  if (args.Has(kArchiveMemberOption)) session.SetAnswer(kArchiveMemberPrompt, args.Value(kArchiveMemberOption));
}

}  // namespace tv
