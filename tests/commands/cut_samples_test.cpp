// Every public sample cut short at twenty points is refused with a reason, or
// read as what the whole file holds (a cut that only drops bytes the reader
// never needs). A cut file that reads as a success with other cells, another
// datum or other units is data lost without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

std::string Tool() {
  const char* bin = std::getenv("TOLVANE_BIN_DIR");
  return bin ? std::string(bin) + "/tolvane-cli" : "";
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

struct SampleCase {
  std::string file;                     // under the samples folder
  std::string import;                   // import kind, or empty for convert
  std::vector<std::string> companions;  // files read beside it, kept whole
  std::string options = "";
};

const std::vector<SampleCase>& Samples() {
  static const std::vector<SampleCase> samples = [] {
    std::vector<SampleCase> s;
    for (const char* f : {"dted/n43.dt0", "dted/n43_bad_crc.dt0", "dted/n43_coord_inverted.dt0",
                          "dted/n43_partial_cols.dt0", "dted/n43_sparse_cols.dt0", "dted/n43_wgs72.dt0",
                          "dted/w118n033_trunc.dt1", "usgsdem/022gdeme_truncated",
                          "usgsdem/114p01_0100_deme_truncated.dem", "usgsdem/39079G6_truncated.dem",
                          "usgsdem/39109h1_truncated.dem", "usgsdem/4619old_truncated.dem",
                          "usgsdem/fema06-140cm_2995441b_truncated.dem",
                          "usgsdem/record_1025_ending_with_linefeed.dem",
                          "usgsdem/usgsdem_with_extra_values_at_end_of_profile.dem",
                          "usgsdem/usgsdem_with_spaces_after_byte_864.dem", "geotiff/float32.tif",
                          "geotiff/int16.tif", "geotiff/test_gdalwarp_lib_129_upper_left.tif",
                          "geotiff/warp_52_dem.tif", "sdts/STDS_1107834_truncated.tar.gz",
                          "gtopo30_globe/W002N52.zip"})
      s.push_back({f, "", {}});
    for (const char* f : {"arc_ascii_grid/float64.asc", "arc_ascii_grid/nodata_float.asc",
                          "arc_ascii_grid/nodata_int.asc", "arc_ascii_grid/pixel_per_line_comma.asc"})
      s.push_back({f, "arcgrid", {}, "--answer 'UTM zone=11'"});
    s.push_back({"arc_ascii_grid/pixel_per_line.asc", "arcgrid", {"arc_ascii_grid/pixel_per_line.prj"},
                 "--answer 'UTM zone=11'"});
    // This one holds no elevation at all, which the tool asks about.
    for (SampleCase& c : s)
      if (c.file == "usgsdem/114p01_0100_deme_truncated.dem") c.options = "--all-missing yes";
    s.push_back({"e00_grid/fake_e00grid.e00", "e00", {}});
    s.push_back({"erdas_lan/fakelan.lan", "lan", {}});
    s.push_back({"gtopo30_globe/W002N52/W002N52.DEM", "gtopo30",
                 {"gtopo30_globe/W002N52/W002N52.HDR", "gtopo30_globe/W002N52/W002N52.DMW",
                  "gtopo30_globe/W002N52/W002N52.PRJ", "gtopo30_globe/W002N52/W002N52.STX"}});
    return s;
  }();
  return samples;
}

struct Outcome {
  int code;
  std::string said, output;
};

// Reads `folder`/name (its companions already there) the way a user would:
// a DEM through convert, an import through its import command. A GTOPO30
// tile is imported through its header, so the cut data file is met there.
Outcome Read(const SampleCase& c, const std::string& folder, const std::string& out) {
  const std::string name = fs::path(c.file).filename().string();
  std::string input = folder + name;
  if (c.import == "gtopo30") input = folder + fs::path(c.companions[0]).filename().string();
  fs::remove(out);
  const std::string command =
      c.import.empty()
          ? Tool() + " convert " + Quote(input) + " " + Quote(out) + " --format native -q " + c.options
          : Tool() + " import " + c.import + " " + Quote(input) + " " + Quote(out) + " -q " + c.options;
  Outcome o;
  o.code = tvtest::RunCommand("timeout 60 " + command + " 2>" + Quote(folder + "said.txt") + " >/dev/null");
  o.said = tvtest::ReadFile(folder + "said.txt");
  o.output = fs::exists(out) ? tvtest::ReadFile(out) : "";
  return o;
}

TEST(CutSamples, ACutFileIsRefusedWithAReasonOrReadWhole) {
  if (Tool().empty()) GTEST_SKIP() << "TOLVANE_BIN_DIR is not set (run through ctest)";
  const std::string samples = tvtest::TestDataDir();
  if (samples.empty()) GTEST_SKIP() << "the shared sample folder is absent";
  tvtest::TempDir dir;
  for (const SampleCase& c : Samples()) {
    const std::string source = samples + "/" + c.file;
    ASSERT_TRUE(fs::exists(source)) << c.file;
    const std::string name = fs::path(c.file).filename().string();
    const std::string whole = dir.File("whole/"), cut = dir.File("cut/");
    fs::remove_all(whole);
    fs::remove_all(cut);
    fs::create_directories(whole);
    fs::create_directories(cut);
    for (const std::string& companion : c.companions) {
      fs::copy_file(samples + "/" + companion, whole + fs::path(companion).filename().string());
      fs::copy_file(samples + "/" + companion, cut + fs::path(companion).filename().string());
    }
    fs::copy_file(source, whole + name);
    const Outcome reference = Read(c, whole, dir.File("whole.out"));
    // A sample the reader refuses whole (some are cut short at the source)
    // must be refused at every cut too.
    EXPECT_NE(reference.code, 2) << c.file << " asks a question: " << reference.said;
    const std::string bytes = tvtest::ReadFile(source);
    for (int k = 1; k <= 20; ++k) {
      const std::size_t length = bytes.size() * k / 21;
      tvtest::WriteFile(cut + name, bytes.substr(0, length));
      const Outcome o = Read(c, cut, dir.File("cut.out"));
      const std::string what = c.file + " cut to " + std::to_string(length) + " of " +
                               std::to_string(bytes.size()) + " bytes";
      if (o.code == 0 && reference.code != 0) {
        ADD_FAILURE() << what << " reads although the whole file is refused";
      } else if (o.code == 0) {
        EXPECT_TRUE(o.output == reference.output) << what << " reads as a success with other contents";
      } else {
        EXPECT_EQ(o.code, 1) << what << ": " << o.said;
        EXPECT_FALSE(o.said.empty()) << what << " is refused without a reason";
      }
    }
  }
}

}  // namespace
