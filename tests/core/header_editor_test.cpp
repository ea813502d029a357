/*
 * Tests the rules of the header editor apart from any real window. Some tests build a
 * tHeaderEditor from a ready header, call its setters and read Header(), which a refused value
 * must leave unchanged. The highest and lowest elevation are held as text and reach the header
 * through Accepted(). Other tests queue a scripted dialog before calling EditDEMHeader or
 * PickCorner; the scripted answers pass through the same rules, and the caller's header changes
 * only on OK.
 */
#include <gtest/gtest.h>

#include "core/header_editor.h"
#include "core_test_support.h"
#include "geodesy/latlong_entry.h"

namespace {

using tvtest::CoreTest;
using tvtest::MakeGrid;

class HeaderEditorTest : public CoreTest {
protected:
  static tv::tDEMHeader UTMHeader() {
    tv::tDEMHeader h = tv::NewDEMHeader();
    h.ColCount = 100;
    h.RowCount = 50;
    h.DatumIndex = tv::kDatumWGS84;
    h.ElevMax = 900;
    h.ElevMin = 10;
    return h;
  }
  // Starts from the UTM header and replaces what a lat/long grid needs, so the elevations and the
  // size of 100 by 50 stay the same in both.
  static tv::tDEMHeader GeoHeader() {
    tv::tDEMHeader h = UTMHeader();
    h.GridKind = tv::kLatLongBasedGrid;
    h.XYUnits = 1;
    h.SpacingX = h.SpacingY = 3;
    h.SWCornerY = 40 * 3600;
    h.SWCornerX = -112 * 3600;
    return h;
  }
};

TEST_F(HeaderEditorTest, UnitListsAcceptOnlyCodesOfTheGridKind) {
  struct Case {
    bool latLong;
    const char* item;
    bool accepted;
    // For a refused item this is the code the header had before: 1 for the lat/long header, 0 for
    // the UTM one.
    int code;
  };
  const Case cases[] = {{true, "0.1 arc sec", true, 12}, {true, "KM", false, 1},
                        {true, "Degrees", true, 7},      {false, "KM", true, 3},
                        {false, "0.1 arc sec", false, 0}, {false, "Polar Stereo 100 m", true, 10},
                        {false, "no such unit", false, 0}};
  for (const Case& c : cases) {
    tv::tHeaderEditor e(c.latLong ? GeoHeader() : UTMHeader(), true, true);
    EXPECT_EQ(e.ChooseXYUnits(c.item), c.accepted) << c.item;
    EXPECT_EQ(e.Header().XYUnits, c.code) << c.item;
  }
}

TEST_F(HeaderEditorTest, EditBoxesRefuseInvalidAndOutOfRangeText) {
  struct Case {
    bool (tv::tHeaderEditor::*set)(const std::string&);
    const char* text;
    bool accepted;
  };
  // The limits follow the stored types: 40000 exceeds a signed 16-bit count, 256 and -1 fall
  // outside a byte, and 3000000000 is above the 32-bit maximum of 2147483647, while -2000000000
  // still fits.
  const Case cases[] = {{&tv::tHeaderEditor::SetCols, "abc", false},
                        {&tv::tHeaderEditor::SetCols, "40000", false},
                        {&tv::tHeaderEditor::SetCols, "1201", true},
                        {&tv::tHeaderEditor::SetUTMZone, "256", false},
                        {&tv::tHeaderEditor::SetUTMZone, "12", true},
                        {&tv::tHeaderEditor::SetSpacingX, "-1", false},
                        {&tv::tHeaderEditor::SetSpacingY, "255", true},
                        {&tv::tHeaderEditor::SetCornerX, "3000000000", false},
                        {&tv::tHeaderEditor::SetCornerY, "-2000000000", true}};
  for (const Case& c : cases) {
    tv::tHeaderEditor e(UTMHeader(), true, true);
    const auto before = e.Header().Encode();
    // The row holds a pointer to a member function, so one loop can drive the different setters.
    EXPECT_EQ((e.*c.set)(c.text), c.accepted) << c.text;
    if (!c.accepted) {
      EXPECT_EQ(e.Header().Encode(), before) << c.text;
    }
  }
  tv::tHeaderEditor e(UTMHeader(), true, true);
  // These two setters take any text; it is judged when Accepted() builds the final header.
  e.SetMaxText("99999");
  e.SetMinText("-5");
  const tv::tDEMHeader out = e.Accepted();
  EXPECT_EQ(out.ElevMax, 900);  // out of range: unchanged
  EXPECT_EQ(out.ElevMin, -5);
  e.SetComment(std::string(40, 'c'));
  // A comment is cut to 29 characters, not refused.
  EXPECT_EQ(e.Header().Comment.size(), 29u);
}

TEST_F(HeaderEditorTest, ScriptedDialogEditsTheHeaderOnOK) {
  tv::tDEMHeader h = UTMHeader();
  script.ExpectDialog(tv::kEditHeaderDialog,
                      {{"Cols:", "x12"}, {"Rows:", "60"}, {"Hemisphere", "South"},
                       {"DEM type", "Lat/long based"}, {"Digitizing Datum for DEM", "nad27"},
                       {"Z Units", "Feet"}, {"XY Units", "Arc Seconds"}, {"Comments", "edited"}});
  ASSERT_TRUE(tv::EditDEMHeader("TILE", h, true, true));
  // "x12" is not a number, so the old count stays, yet the other answers are still taken. One bad
  // field does not undo the rest.
  EXPECT_EQ(h.ColCount, 100);
  EXPECT_EQ(h.RowCount, 60);
  EXPECT_EQ(h.Hemisphere, 'S');
  EXPECT_EQ(h.GridKind, tv::kLatLongBasedGrid);
  EXPECT_EQ(h.DatumIndex, tv::kDatumNAD27);
  EXPECT_EQ(h.ZUnits, tv::kZFeet);
  EXPECT_EQ(h.XYUnits, 0);  // opened as a UTM grid: arc seconds refused
  EXPECT_EQ(h.Comment, "edited");
  bool sawCaption = false;
  for (const auto& f : script.dialogFieldsSeen)
    sawCaption = sawCaption || f == std::string(tv::kEditHeaderDialog) + ".caption=TILE Header";
  EXPECT_TRUE(sawCaption);

  const auto before = h.Encode();
  // The closing false makes the script cancel the dialog, so the new row count must not reach the
  // header.
  script.ExpectDialog(tv::kEditHeaderDialog, {{"Rows:", "7"}}, false);
  EXPECT_FALSE(tv::EditDEMHeader("TILE", h, true, true));
  EXPECT_EQ(h.Encode(), before);
}

TEST_F(HeaderEditorTest, LockedGridKindAndDatumStayPut) {
  tv::tDEMHeader h = UTMHeader();
  script.ExpectDialog(tv::kEditHeaderDialog,
                      {{"DEM type", "Lat/long based"}, {"Digitizing Datum for DEM", "NAD83"}});
  // The two flags lock grid kind and datum. Answers for locked fields are ignored without making
  // the dialog fail.
  ASSERT_TRUE(tv::EditDEMHeader("T", h, false, false));
  EXPECT_EQ(h.GridKind, tv::kUTMBasedGrid);
  EXPECT_EQ(h.DatumIndex, tv::kDatumWGS84);
}

TEST_F(HeaderEditorTest, AutoCheckUsesSlotOneOnlyWhenOpen) {
  tv::tHeaderEditor empty(UTMHeader(), true, true);
  // With no grid open there is nothing to measure, so the texts from the header remain.
  empty.AutoCheck();
  EXPECT_EQ(empty.MaxText(), "900");
  EXPECT_EQ(empty.MinText(), "10");

  int slot = 1;
  tv::tDEMDataSet& dem = tv::NewDEMSlot(slot);
  dem.DEMHeader.ColCount = 2;
  dem.DEMHeader.RowCount = 2;
  ASSERT_TRUE(dem.AllocateGrid());
  dem.SetZ(0, 0, -7);
  dem.SetZ(1, 1, 444);
  tv::tHeaderEditor e(UTMHeader(), true, true);
  // Takes the extremes from the cells in slot 1, so -7 and 444 replace the 10 and 900 of the
  // header.
  e.AutoCheck();
  EXPECT_EQ(e.MaxText(), "444");
  EXPECT_EQ(e.MinText(), "-7");
  EXPECT_EQ(e.Accepted().ElevMax, 444);
}

TEST_F(HeaderEditorTest, CornerButtonUsesTheLatLongDialog) {
  // The button serves lat/long grids; for a UTM grid it is disabled and its text is empty.
  tv::tHeaderEditor utm(UTMHeader(), true, true);
  EXPECT_FALSE(utm.CornerButtonEnabled());
  EXPECT_EQ(utm.CornerText(), "");

  tv::tHeaderEditor geo(GeoHeader(), true, true);
  EXPECT_TRUE(geo.CornerButtonEnabled());
  EXPECT_FALSE(geo.CornerText().empty());
  // Whatever the dialog's own fields are, OK with them unchanged keeps the
  // corner; the corner is stored in the grid's units, rounded.
  script.ExpectDialog(tv::kLatLongDialog, {}, true);
  geo.PickCorner();
  EXPECT_EQ(geo.Header().SWCornerY, 40 * 3600);
  EXPECT_EQ(geo.Header().SWCornerX, -112 * 3600);
}

}  // namespace

namespace {

using tvtest::CoreTest;

class HeaderEditorCornerTest : public CoreTest {};

// A projected corner is shown and typed in metres; decimals move it into a
// unit that holds them, and the other coordinate keeps its place.
TEST_F(HeaderEditorCornerTest, ProjectedCornerInMetresWithItsDecimals) {
  tv::tDEMHeader h = tv::NewDEMHeader();
  h.SWCornerX = 500000;
  h.SWCornerY = 4000000;
  tv::tHeaderEditor e(h, true, true);
  EXPECT_EQ(e.CornerXText(), "500000");
  ASSERT_TRUE(e.SetCornerX("500000.37"));
  // 500000.37 needs two decimals, so the corner is kept in centimetres as 50000037.
  EXPECT_EQ(e.Header().CornerUnits, tv::kCornerCentimetres);
  EXPECT_DOUBLE_EQ(tv::CornerEastingM(e.Header()), 500000.37);
  EXPECT_DOUBLE_EQ(tv::CornerNorthingM(e.Header()), 4000000);
  EXPECT_EQ(e.CornerXText(), "500000.37");
  // Both coordinates share one unit, so the northing is rescaled to 400000000 and now shows two
  // decimals, though nobody typed it.
  EXPECT_EQ(e.CornerYText(), "4000000.00");
  EXPECT_FALSE(e.SetCornerY("north"));
  EXPECT_DOUBLE_EQ(tv::CornerNorthingM(e.Header()), 4000000);
}

}  // namespace
