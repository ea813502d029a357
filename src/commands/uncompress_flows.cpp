#include "commands/uncompress_flows.h"

#include <filesystem>
#include <vector>

#include "import/gzip_file.h"
#include "import/gzip_stream.h"
#include "import/tar_archive.h"
#include "import/zip_archive.h"
#include "shell/log.h"
#include "shell/paths.h"
#include "shell/progress_scope.h"
#include "shell/prompts.h"
#include "shell/session.h"
#include "shell/settings.h"
#include "shell/text.h"

namespace tv {

namespace {

// The window's way with an existing file: ask, naming it in the message list.
tUnpackOptions WindowOptions(const std::string& folder) {
  tUnpackOptions options;
  options.targetFolder = folder;
  options.confirmOverwrite = [](const std::string& path) {
    AddMessage("   exists: " + path);
    return AskYesNo(kPromptOverwriteFile, false);
  };
  options.progress = [](double fraction) { SetProgress(fraction); };
  return options;
}

// Problems are listed even when the result counts as a success. Problems and failures go to the
// log as well as the message list; the success text goes to the list alone.
void ReportOutcome(const tUnpackResult& result, const std::string& doneText) {
  for (const std::string& line : result.problems) {
    AddMessage("   " + line);
    LogLine("   " + line);
  }
  if (result.Succeeded()) {
    AddMessage(doneText);
  } else {
    const std::string failed = "   failed: " + std::to_string(result.filesWritten) +
                               " file(s) written, " +
                               std::to_string(result.problems.size()) + " problem(s)";
    AddMessage(failed);
    LogLine(failed);
  }
}

// Asks where to extract `archive`, proposing a new folder named after it
// beside it. The proposal is made first so that the folder dialog can show
// it, and removed again (when still empty) if another folder is chosen or
// the dialog is cancelled.
bool AskExtractFolder(const std::string& archive, std::string& folder) {
  const PathParts parts = SplitPathKeepCase(archive);
  const std::string proposed = WithSlash(parts.dir + parts.name);
  const bool made = !FolderExists(proposed) && MakeFolder(proposed);
  std::string chosen = proposed;
  const bool ok = PickFolder("Extract " + parts.name + parts.ext + " into", chosen);
  if (made && (!ok || !SameFile(chosen, proposed))) {
    std::error_code ec;
    std::filesystem::remove(proposed, ec);  // refuses a folder that is not empty
  }
  if (!ok) return false;
  folder = chosen;
  return true;
}

// Runs `each` for every file chosen, until the open dialog is cancelled.
template <typename Each>
void ForEachChosenFile(const std::string& caption, const std::string& filter, Each each) {
  for (;;) {
    std::vector<std::string> paths = {Settings().DEMDirectory};
    int filterIndex = 1;
    if (!OpenFilesDialog(caption, filter, paths, filterIndex) || paths.empty()) return;
    Settings().DEMDirectory = paths.front();
    for (const std::string& path : paths) {
      // Large archives take a while; the window shows how far it got.
      tProgressScope progress(SplitPathKeepCase(path).name + SplitPathKeepCase(path).ext);
      each(path);
    }
  }
}

}  // namespace

void FollowEntriesInProgress(tUnpackOptions& options, const std::string& caption) {
  options.entryEvent = [caption](int event, const std::string& name) {
    switch (event) {
      case zip_code::Starting: StartProgress(caption + ": starting"); break;
      case zip_code::FileStarting: StartProgress(caption + ": " + name); break;
      case zip_code::FileSkipped: StartProgress(caption + ": " + name + " skipped"); break;
      case zip_code::FileCompleted: StartProgress(caption + ": " + name + " done"); break;
      case zip_code::FileFailed: StartProgress(caption + ": " + name + " failed"); break;
      case zip_code::AllCompleted:
        StartProgress(caption + ": all done");
        SetProgress(1.0);
        break;
      default: break;
    }
  };
}

tArchiveKind ArchiveKindOf(const std::string& path) {
  const std::string upper = UpperCase(path);
  if (EndsWith(upper, ".ZIP")) return tArchiveKind::Zip;
  // Must be tested before ".GZ", which "x.tar.gz" also ends in; the other way round it would come
  // out as a plain gzip file.
  if (EndsWith(upper, ".TAR.GZ") || EndsWith(upper, ".TGZ")) return tArchiveKind::TarGz;
  if (EndsWith(upper, ".GZ")) return tArchiveKind::Gzip;
  if (EndsWith(upper, ".TAR")) return tArchiveKind::Tar;
  return tArchiveKind::Unknown;
}

tUnpackResult UnpackArchive(const std::string& archive, const tUnpackOptions& options) {
  switch (ArchiveKindOf(archive)) {
    case tArchiveKind::Zip: return UnzipFile(archive, options, "*.*");
    case tArchiveKind::Tar:
    case tArchiveKind::TarGz: {
      // Told apart by content, not name: a ".tar" that is compressed and a
      // ".tgz" that is not both open.
      return UntarFile(archive, options);
    }
    case tArchiveKind::Gzip: {
      // The name part lacks the last extension, so "x.gz" is written as "x" in the target folder.
      const PathParts parts = SplitPathKeepCase(archive);
      return GunzipInto(archive, parts.name, options);
    }
    case tArchiveKind::Unknown: break;
  }
  // An unknown ending yields a stopped result with a message, and the archive is not opened.
  tUnpackResult result;
  result.Stop("not an archive this program unpacks (.zip, .gz, .tar, .tgz, .tar.gz): " + archive);
  return result;
}

void UncompressZIPFiles() {
  ForEachChosenFile("ZIP file", "ZIP file|*.ZIP", [](const std::string& path) {
    std::string folder;
    if (!AskExtractFolder(path, folder)) return;
    AddMessage("Unzip: " + path);
    tUnpackOptions options = WindowOptions(folder);
    const PathParts parts = SplitPathKeepCase(path);
    FollowEntriesInProgress(options, parts.name + parts.ext);
    ReportOutcome(UnzipFile(path, options, "*.*"), "   done");
  });
}

void UncompressGzipFiles() {
  ForEachChosenFile("UNIX gzipped file", "GZIP files|*.gz;*.tgz", [](const std::string& path) {
    AddMessage("expanding UNIX GZIP file: " + path);
    // The destination is split because GunzipInto takes the folder from the options and the file
    // name separately. A ".tgz" is only decompressed here; its entries stay inside the resulting
    // tar file.
    const PathParts out = SplitPathKeepCase(DefaultGunzipDestination(path));
    const tUnpackOptions options = WindowOptions(out.dir);
    ReportOutcome(GunzipInto(path, out.name + out.ext, options),
                  "  done; original file unchanged");
  });
}

void ExpandTarFiles() {
  ForEachChosenFile("TAR file to expand", "TAR file|*.TAR", [](const std::string& path) {
    std::string folder;
    if (!AskExtractFolder(path, folder)) return;
    AddMessage("EXTAR: " + path);
    const tUnpackOptions options = WindowOptions(folder);
    ReportOutcome(UntarFile(path, options), "   done");
  });
}

}  // namespace tv
