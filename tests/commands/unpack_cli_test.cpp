// tolvane-cli unpack, and the hostile archives through both the unpack
// command and the loader ("info"): exit 1 with the reason, nothing written
// outside the target, no links, no partial files.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/cli.h"
#include "import/unpack_target.h"
#include "shell/paths.h"
#include "commands/cli_run.h"
#include "support/old_zip_encoders.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

using tvtest::CliRun;
using tvtest::RunCli;

// Gives every entry below `root` as a sorted relative path, with " (link)" appended to symbolic
// links. Directory order is unspecified, so the sort is what lets two listings be compared with
// ==. The error-code overloads make a missing `root` yield an empty list instead of throwing.
std::vector<std::string> Tree(const std::string& root) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
       it.increment(ec))
    out.push_back(fs::relative(it->path(), root).string() + (it->is_symlink() ? " (link)" : ""));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(UnpackCli, SampleUnpacksAndExistingFilesNeedOverwrite) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "shared testdata folder absent";
  tvtest::TempDir dir;
  const std::string zip = data + "gtopo30_globe/W002N52.zip";
  CliRun first = RunCli({"unpack", zip, "--into", dir.File("out"), "--quiet"});
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(tvtest::ReadFile(dir.File("out/W002N52.DEM")),
            tvtest::ReadFile(data + "gtopo30_globe/W002N52/W002N52.DEM"));
  // Changing one unpacked file makes the next two runs tell apart: the refused one must leave
  // "mine" in place, the --overwrite one must bring back the sample's bytes.
  tvtest::WriteFile(dir.File("out/W002N52.HDR"), "mine");
  CliRun again = RunCli({"unpack", zip, "--into", dir.File("out"), "--quiet"});
  EXPECT_EQ(again.code, 1);
  EXPECT_NE(again.err.find("exists"), std::string::npos) << again.err;
  EXPECT_EQ(tvtest::ReadFile(dir.File("out/W002N52.HDR")), "mine");
  CliRun forced = RunCli({"unpack", zip, "--into", dir.File("out"), "--overwrite", "--quiet"});
  EXPECT_EQ(forced.code, 0) << forced.err;
  EXPECT_EQ(tvtest::ReadFile(dir.File("out/W002N52.HDR")),
            tvtest::ReadFile(data + "gtopo30_globe/W002N52/W002N52.HDR"));

  // A single gzip file and a packed transfer.
  const std::string tgz = data + "sdts/STDS_1107834_truncated.tar.gz";
  CliRun tar = RunCli({"unpack", tgz, "--into", dir.File("sdts"), "--quiet"});
  EXPECT_EQ(tar.code, 0) << tar.err;
  EXPECT_TRUE(fs::exists(dir.File("sdts")));
  CliRun plain = RunCli({"unpack", data + "gtopo30_globe/W002N52/W002N52.HDR", "--into", dir.File("x")});
  EXPECT_EQ(plain.code, 1);
}

TEST(UnpackCli, HostileArchivesFailThroughUnpackAndThroughTheLoader) {
  const std::string data = tvtest::TestDataDir();
  if (data.empty()) TV_SKIP_NO_SAMPLES() << "shared testdata folder absent";
  // The `info` run below passes no --max-output, so the 1048576 bytes given to `unpack` are set
  // here as the default too (1 << 20). The setting outlives this test, hence the saved value; the
  // checks in the loop are non-fatal EXPECTs, so a failed one still reaches the restore.
  const std::uint64_t oldCap = tv::DefaultUnpackLimit();
  tv::DefaultUnpackLimit() = 1 << 20;
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(data + "hostile-archives")) {
    const std::string path = entry.path().string();
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ++seen;
    // A fresh sandbox for each archive, with the target one level down: an entry that climbs out
    // through ".." lands beside "in", where the listing still sees it.
    tvtest::TempDir sandbox;
    const std::string target = sandbox.File("in/");
    CliRun r = RunCli({"unpack", path, "--into", target, "--max-output", "1048576", "--quiet"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(name), std::string::npos) << r.err;
    for (const std::string& p : Tree(sandbox.Path())) {
      EXPECT_EQ(p.rfind("in", 0), 0u) << "outside the target: " << p;
      EXPECT_EQ(p.find("(link)"), std::string::npos) << p;
      EXPECT_EQ(p.find(".tolvane-part"), std::string::npos) << p;
    }
    // Listed just before the loader runs, so files already in the temp folder don't count. Nothing
    // else may change that folder until the second listing.
    const std::vector<std::string> tempBefore = Tree(tv::TempFolder());
    CliRun info = RunCli({"info", path, "--quiet"});
    EXPECT_EQ(info.code, 1);
    EXPECT_EQ(Tree(tv::TempFolder()), tempBefore) << "the loader left files behind";
  }
  tv::DefaultUnpackLimit() = oldCap;
  // An empty folder would pass the loop without checking anything.
  EXPECT_GE(seen, 8);
}

TEST(UnpackCli, ShrunkAndImplodedEntriesUnpackAsTheSystemUnzipGivesThem) {
  if (!tvtest::HaveCommand("unzip")) TV_ORACLE_MISSING() << "unzip not installed (apt-get install unzip)";
  tvtest::TempDir dir;
  std::string text;
  for (int row = 0; text.size() < 300000; ++row) text += "row " + std::to_string(row) + ": 1203 1187\n";
  // The first two are ZIP method numbers, the third is the entry's flag word: bit 1 (2) for the 8K
  // dictionary plus bit 2 (4) for three trees gives 6. It must agree with the options passed to
  // ImplodeBytes.
  constexpr std::uint16_t kShrunk = 1, kImploded = 6, kEightKAndThreeTrees = 0x06;
  const std::vector<tvtest::ZipMember> members = {
      {"old/shrunk.dem", text, tvtest::ShrinkBytes(text), kShrunk, 0},
      {"old/imploded.dem", text, tvtest::ImplodeBytes(text, {true, true, false}), kImploded,
       kEightKAndThreeTrees},
  };
  const std::string zip = dir.File("old-methods.zip");
  tvtest::WriteFile(zip, tvtest::ZipOf(members));
  // Proves the archive built here is valid to the system's unzip before the tool is judged on it.
  ASSERT_EQ(tvtest::RunCommand("unzip -tq " + zip + " >/dev/null"), 0);
  CliRun r = RunCli({"unpack", zip, "--into", dir.File("out"), "--quiet"});
  EXPECT_EQ(r.code, 0) << r.err;
  // Standard output names each written file on its own line, in archive order.
  EXPECT_EQ(r.out, dir.File("out/old/shrunk.dem") + "\n" + dir.File("out/old/imploded.dem") + "\n");
  for (const auto& m : members) {
    // Dropping the folder, "old/shrunk.dem" becomes "shrunk.dem.unzip", so the shell redirect
    // needs no "old" folder in `dir`.
    const std::string theirs = dir.File(fs::path(m.name).filename().string() + ".unzip");
    ASSERT_EQ(tvtest::RunCommand("unzip -p " + zip + " " + m.name + " > " + theirs), 0);
    // EXPECT_TRUE on == keeps a mismatch from printing both 300 KB texts.
    EXPECT_TRUE(tvtest::ReadFile(dir.File("out/" + m.name)) == tvtest::ReadFile(theirs)) << m.name;
  }
}

}  // namespace
