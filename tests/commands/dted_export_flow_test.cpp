// "DEM in DTED format": the loop over DEMs, the working datum held at WGS84
// while it runs and put back however it ends.
#include <gtest/gtest.h>

#include <map>

#include "cli/dted_cli_options.h"
#include "commands/dted_export_flow.h"
#include "core/core_test_support.h"
#include "core/native_dem_file.h"
#include "export/dted_writer.h"

namespace {

// Runs the DTED export command against scripted dialogs. A test sets the working datum, queues
// answers in the order the command asks for them, calls WriteDTED and then checks that the datum
// it set is back. GeographicFile supplies the input as a native file on disk, because the command
// opens its DEMs by path. The last test leaves the dialogs out: it parses command-line options,
// turns them into batch answers and asks for those answers under their prompt texts.
class DTEDExportFlowTest : public tvtest::CoreTest {
protected:
  // A native file holding a lat/long-based WGS84 DEM in arc-seconds.
  std::string GeographicFile(const std::string& name, int cols, int rows, int spacing) {
    tv::tDEMDataSet dem;
    tv::tDEMHeader& h = dem.DEMHeader;
    h.ColCount = std::int16_t(cols);
    h.RowCount = std::int16_t(rows);
    h.SpacingX = h.SpacingY = std::uint8_t(spacing);
    h.XYUnits = tv::kXYArcSeconds;
    h.GridKind = tv::kLatLongBasedGrid;
    h.DatumIndex = tv::kDatumWGS84;
    // The corner is held in arc-seconds, the unit set in XYUnits: 77 degrees west becomes -277200.
    h.SWCornerX = -77 * 3600;
    h.SWCornerY = 38 * 3600;
    EXPECT_TRUE(dem.AllocateGrid());
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r) dem.SetZ(c, r, std::int16_t(c + r));
    std::string path = dir.File(name);
    // The datum code is a shared setting that the tests set before calling this helper. It is put
    // back after the write, or their closing checks would find WGS84 instead of their own code.
    const std::string saved = tv::Settings().PrimaryDatumCode;
    tv::Settings().PrimaryDatumCode = "WGS84";
    EXPECT_TRUE(tv::WriteDEMFile(dem, path, true));
    tv::Settings().PrimaryDatumCode = saved;
    return path;
  }
};

TEST_F(DTEDExportFlowTest, CancellingTheFirstChoiceLeavesTheDatum) {
  tv::Settings().PrimaryDatumCode = "NAR-C";
  script.ExpectOpenFile("Open ", "");
  tv::WriteDTED();
  EXPECT_EQ(tv::Settings().PrimaryDatumCode, "NAR-C");
}

TEST_F(DTEDExportFlowTest, WritesEachDEMUntilCancelled) {
  tv::Settings().PrimaryDatumCode = "NAR-C";
  // 121 posts 30 seconds apart span 3600 seconds, one degree. An interval of 300 tenths is again
  // 30 seconds, so the lattice has 121 lines of 121 posts.
  const std::string in = GeographicFile("IN.DEM", 121, 121, 30);
  const std::string out = dir.File("OUT.DT0");
  // The command loops over DEMs, so a second open question follows the save, and its answer ends
  // the loop.
  script.ExpectOpenFile("Open ", in)
      .ExpectInput(tv::kDTEDLatIntervalPrompt, "300")
      .ExpectInput(tv::kDTEDLongIntervalPrompt, "300")
      .ExpectSaveFile(tv::kDTEDSaveCaption, out)
      .ExpectOpenFile("Open ", "");
  tv::WriteDTED();
  EXPECT_EQ(tv::Settings().PrimaryDatumCode, "NAR-C");
  EXPECT_EQ(tv::OpenDEMCount(), 0);
  // 3428 bytes of headers, then 121 records of 2 * 121 + 12 = 254 bytes, 34162 in all. A short
  // file stops the test here, before the header is cut out of it.
  ASSERT_EQ(tv::FileSize(out), 3428 + 121 * (2 * 121 + 12));
  // Opened in WGS84, the corner was not shifted: the origin is whole degrees.
  EXPECT_EQ(tvtest::ReadFile(out).substr(4, 16), "0770000W0380000N");
  EXPECT_EQ(CountLogged("DEM datum transformed"), 0);
}

TEST_F(DTEDExportFlowTest, TooManyRowsEndsTheCommand) {
  tv::Settings().PrimaryDatumCode = "WGS72";
  // 4001 rows at 3 seconds span 12000 seconds, which a 1-second interval turns into 12001 points.
  // No second open question is queued, since the refusal ends the loop too.
  const std::string in = GeographicFile("TALL.DEM", 41, 4001, 3);
  script.ExpectOpenFile("Open ", in)
      .ExpectInput(tv::kDTEDLatIntervalPrompt, "10")
      .ExpectInput(tv::kDTEDLongIntervalPrompt, "10")
      .ExpectInfo("Too many rows requested");
  tv::WriteDTED();
  EXPECT_EQ(tv::OpenDEMCount(), 0);
  EXPECT_EQ(tv::Settings().PrimaryDatumCode, "WGS72");
}

TEST_F(DTEDExportFlowTest, DatumIsRestoredWhenAQuestionGoesUnanswered) {
  tv::Settings().PrimaryDatumCode = "NAS-C";
  const std::string in = GeographicFile("IN.DEM", 11, 11, 3);
  // The script holds no answer for the interval questions, so the command is left by an exception.
  // The datum has to be restored on that path as well as on a normal return.
  script.ExpectOpenFile("Open ", in);
  EXPECT_THROW(tv::WriteDTED(), tv::ScriptFailure);
  EXPECT_EQ(tv::Settings().PrimaryDatumCode, "NAS-C");
}

TEST(DTEDCliOptions, AliasesBecomeAnswers) {
  struct Case {
    std::vector<std::string> argv;
    std::map<std::string, std::string> answers;
  };
  const std::string choice = "Options for very large DEM.Open DEM";
  const std::string factor = "Options for very large DEM.Thinning factor";
  const Case cases[] = {
      {{"in.dt2", "out.dem", "--read-entire"}, {{choice, "Read entire DEM"}}},
      {{"in.dt2", "out.dem", "--thin", "6"}, {{choice, "Thin"}, {factor, "6"}}},
      {{"in.dem", "out.dt1", "--lat-interval=10", "--long-interval", "20"},
       {{"Output lat interval (0.1 sec)", "10"}, {"Output long interval (0.1 sec)", "20"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> options = tv::DTEDReadValueOptions();
    options.insert(options.end(), tv::DTEDWriteValueOptions().begin(),
                   tv::DTEDWriteValueOptions().end());
    tv::cli::Args args(c.argv, options);
    EXPECT_TRUE(args.Unknown().empty());
    tv::BatchSession session;
    tv::AddDTEDAnswerAliases(args, session);
    for (const auto& [prompt, value] : c.answers) {
      EXPECT_TRUE(session.HasAnswer(prompt)) << prompt;
      // A dialog field's key is the dialog title, a dot and the field name. The test looks for the
      // title rather than for a dot, because the interval prompts contain one themselves, in "0.1
      // sec".
      if (prompt.rfind("Options for very large DEM.", 0) == 0) {
        const std::size_t dot = prompt.find('.');
        std::vector<tv::DialogField> fields = {{prompt.substr(dot + 1), ""}};
        session.RunDialog(prompt.substr(0, dot), fields);
        EXPECT_EQ(fields[0].value, value);
      } else {
        // The starting text differs from the expected answers, 10 and 20, so getting it back
        // unchanged would fail.
        std::string text = "0";
        EXPECT_EQ(session.InputText("Input Integer", prompt, text), value);
      }
    }
    // An option value taken for a file name, such as the 6 after --thin, would raise this count to
    // 3.
    EXPECT_EQ(args.Positionals().size(), 2u);
  }
}

}  // namespace
