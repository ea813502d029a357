// The Uncompress menu's three commands and the one-archive unpacking that
// the command-line tool shares with them.
#pragma once

#include <string>

#include "import/unpack_target.h"

namespace tv {

enum class tArchiveKind { Zip, Gzip, Tar, TarGz, Unknown };

// By the name's ending, ignoring case: ".zip", ".gz", ".tar", ".tgz" and
// ".tar.gz".
tArchiveKind ArchiveKindOf(const std::string& path);

// Unpacks one archive of any kind into options.targetFolder: a ZIP or tar
// archive entry by entry (".tgz" and ".tar.gz" decompressed on the way), a
// single gzip file into the name without ".gz".
tUnpackResult UnpackArchive(const std::string& archive, const tUnpackOptions& options);

// Makes the progress window follow an extraction entry by entry: its
// caption becomes `caption` followed by the step (starting, each entry as
// it starts, is skipped, done or failed, all done).
void FollowEntriesInProgress(tUnpackOptions& options, const std::string& caption);

// Uncompress "ZIP file": every entry of each chosen archive into the folder
// asked for ("Extract NAME.zip into", proposing a new folder named after the
// archive), until the open dialog is cancelled.
void UncompressZIPFiles();
// Uncompress "Unix GZ file": each chosen file decompressed beside it (x.gz
// to x, x.tgz to x.TAR); the source stays.
void UncompressGzipFiles();
// Uncompress "Unix Tar File": each chosen archive extracted into the folder
// asked for, as for ZIP files.
void ExpandTarFiles();

}  // namespace tv
