// The Uncompress menu's commands driven through the scripted session: their
// dialogs, message lines, destinations, the "Overwrite file" question, and
// "done" only after success.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/uncompress_flows.h"
#include "shell/prompts.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

// Drives the gzip, zip and tar commands without a user: a scripted session answers their dialogs
// and records their messages and progress captions. While a Scripted lives it is the current
// session, and its destructor puts the previous one back, so nested ones must end in reverse
// order. Each test queues its answers before calling a command, then checks that the whole script
// was used and looks at the files on disk. The archives are made by the system's own tools in a
// temporary folder.
struct Scripted {
  tv::ScriptedSession s;
  tv::SessionServices* old = tv::SetSession(&s);
  ~Scripted() { tv::SetSession(old); }
};

bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(UncompressCommands, GzipWritesBesideTheSourceAndSaysDoneOnlyOnSuccess) {
  tvtest::TempDir dir;
  // The unpacked dem is renamed afterwards, so its name is free and the first run meets no
  // overwrite question. fake.gz holds plain text under a gzip name, to make one of the three files
  // fail.
  ASSERT_EQ(tvtest::RunCommand("cd " + dir.Path() +
                               " && printf 'dem text' > dem && gzip -k dem && mv dem dem.orig"
                               " && printf 'tar bytes' > x && gzip -c x > x.tgz && rm x"
                               " && printf 'plain' > fake.gz"),
            0);
  Scripted run;
  // The command opens its file dialog again after each batch; the empty list stands for the user
  // picking nothing, which ends it.
  run.s.ExpectOpenFiles("Open UNIX gzipped file",
                        {dir.File("dem.gz"), dir.File("x.tgz"), dir.File("fake.gz")})
      .ExpectOpenFiles("Open UNIX gzipped file", {});
  tv::UncompressGzipFiles();
  EXPECT_TRUE(run.s.Done()) << run.s.Remaining();
  EXPECT_EQ(tvtest::ReadFile(dir.File("dem")), "dem text");
  // A .tgz becomes a .TAR, since what remains after gzip is a tar file.
  EXPECT_EQ(tvtest::ReadFile(dir.File("x.TAR")), "tar bytes");
  EXPECT_TRUE(fs::exists(dir.File("dem.gz")) && fs::exists(dir.File("x.tgz")));
  // The failed file must leave no output under its name.
  EXPECT_FALSE(fs::exists(dir.File("fake")));
  const auto& m = run.s.messages;
  // Two lines for each file, the name and then the outcome, so the three files give at least six;
  // the check also guards the indexing below.
  ASSERT_GE(m.size(), 6u);
  EXPECT_EQ(m[0], "expanding UNIX GZIP file: " + dir.File("dem.gz"));
  EXPECT_EQ(m[1], "  done; original file unchanged");
  EXPECT_EQ(m[3], "  done; original file unchanged");
  EXPECT_EQ(m[4], "expanding UNIX GZIP file: " + dir.File("fake.gz"));
  // Two of three: the failed file must not be reported as done.
  EXPECT_EQ(std::count(m.begin(), m.end(), "  done; original file unchanged"), 2);
  // rfind with position 0 looks only at the start of the line, so this is a prefix test that
  // allows a reason to follow.
  EXPECT_EQ(m.back().rfind("   failed", 0), 0u) << m.back();

  // Again: the files exist now, and No keeps them.
  tvtest::WriteFile(dir.File("dem"), "mine");
  // Starts with an empty script and no messages while the first session is still alive. It is
  // declared later and so destroyed first, which hands the session back to run and then to the
  // original.
  Scripted again;
  again.s.ExpectOpenFiles("Open UNIX gzipped file", {dir.File("dem.gz")})
      .ExpectYesNo(tv::kPromptOverwriteFile, false)
      .ExpectOpenFiles("Open UNIX gzipped file", {});
  tv::UncompressGzipFiles();
  EXPECT_TRUE(again.s.Done()) << again.s.Remaining();
  // Different text from what the archive holds, so an overwrite despite the No would show.
  EXPECT_EQ(tvtest::ReadFile(dir.File("dem")), "mine");
  EXPECT_FALSE(Has(again.s.messages, "  done; original file unchanged"));
}

TEST(UncompressCommands, ZipAndTarExtractIntoTheArchivesFolder) {
  tvtest::TempDir dir;
  // Each archive is moved into a folder of its own, so the a.dem found beside one cannot have come
  // from the other.
  ASSERT_EQ(tvtest::RunCommand("cd " + dir.Path() +
                               " && mkdir src && printf 'a' > src/a.dem && printf 'b' > src/b.hdr"
                               " && (cd src && zip -q ../pack.zip a.dem b.hdr && tar -cf ../pack.tar a.dem)"
                               " && mkdir z t && mv pack.zip z/ && mv pack.tar t/"),
            0);
  Scripted run;
  // Told to extract beside the archive; the proposed new folder is not left behind.
  run.s.ExpectOpenFiles("Open ZIP file", {dir.File("z/pack.zip")})
      .ExpectFolder("Extract pack.zip into", dir.File("z"))
      .ExpectOpenFiles("Open ZIP file", {});
  tv::UncompressZIPFiles();
  // The first command has used up its answers by now, so the tar command's can be added to the
  // same session. Messages and captions therefore run on from the zip ones in the lists below.
  run.s.ExpectOpenFiles("Open TAR file to expand", {dir.File("t/pack.tar")})
      .ExpectFolder("Extract pack.tar into", dir.File("t"))
      .ExpectOpenFiles("Open TAR file to expand", {});
  tv::ExpandTarFiles();
  EXPECT_TRUE(run.s.Done()) << run.s.Remaining();
  // The folder proposed was z/pack, but the answer was z, so nothing may remain under the proposed
  // name.
  EXPECT_FALSE(fs::exists(dir.File("z/pack")));
  EXPECT_FALSE(fs::exists(dir.File("t/pack")));
  EXPECT_EQ(tvtest::ReadFile(dir.File("z/a.dem")), "a");
  EXPECT_EQ(tvtest::ReadFile(dir.File("z/b.hdr")), "b");
  EXPECT_EQ(tvtest::ReadFile(dir.File("t/a.dem")), "a");
  // The ZIP extraction shows each entry as it goes.
  EXPECT_EQ(run.s.progressCaptions,
            (std::vector<std::string>{"pack.zip", "pack.zip: starting", "pack.zip: a.dem",
                                      "pack.zip: a.dem done", "pack.zip: b.hdr", "pack.zip: b.hdr done",
                                      "pack.zip: all done", "pack.tar"}));
  // The progress display must be closed again when the commands return.
  EXPECT_FALSE(run.s.progressVisible);
  EXPECT_EQ(run.s.messages, (std::vector<std::string>{"Unzip: " + dir.File("z/pack.zip"), "   done",
                                                       "EXTAR: " + dir.File("t/pack.tar"), "   done"}));
}

// Enter on the folder question extracts into a new folder named after the
// archive; Escape extracts nothing and leaves no folder.
TEST(UncompressCommands, ExtractionProposesANewFolderNamedAfterTheArchive) {
  tvtest::TempDir dir;
  ASSERT_EQ(tvtest::RunCommand("cd " + dir.Path() +
                               " && mkdir src && printf 'a' > src/a.dem"
                               " && (cd src && zip -q ../pack.zip a.dem && tar -cf ../other.tar a.dem)"),
            0);
  Scripted run;
  // Enter takes the folder the question proposes, which for pack.zip is pack beside the archive.
  run.s.ExpectOpenFiles("Open ZIP file", {dir.File("pack.zip")})
      .ExpectEnter(tv::ScriptedSession::Kind::Folder, "Extract pack.zip into")
      .ExpectOpenFiles("Open ZIP file", {});
  tv::UncompressZIPFiles();
  run.s.ExpectOpenFiles("Open TAR file to expand", {dir.File("other.tar")})
      .ExpectEscape(tv::ScriptedSession::Kind::Folder, "Extract other.tar into")
      .ExpectOpenFiles("Open TAR file to expand", {});
  tv::ExpandTarFiles();
  // Checked after Escape too: the tar command must still come back to its file dialog and use the
  // last, empty answer.
  EXPECT_TRUE(run.s.Done()) << run.s.Remaining();
  EXPECT_EQ(tvtest::ReadFile(dir.File("pack/a.dem")), "a");
  // The entry belongs in the new folder only, not beside the archive as well.
  EXPECT_FALSE(fs::exists(dir.File("a.dem")));
  EXPECT_FALSE(fs::exists(dir.File("other")));
}

}  // namespace
