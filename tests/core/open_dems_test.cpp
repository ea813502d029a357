/*
 * Checks LoadDEM and the table of open DEMs behind it: where the file name comes from, which
 * reader takes the file, which slot it lands in, and how slots are closed or picked. The tests
 * write real files, script the dialogs they expect, then look at the table, the log and the
 * settings. Slots count from 1 to 12, and 0 stands for none. The table, the settings and the
 * reader registry are shared, so the order of loads and closes within a test decides the slot
 * numbers it expects.
 */
#include <gtest/gtest.h>

#include "core/native_dem_file.h"
#include "core/reader_registry.h"
#include "core_test_support.h"
#include "shell/paths.h"

namespace {

using tvtest::CoreTest;
using tvtest::MakeGrid;

class LoaderTest : public CoreTest {
protected:
  std::string NativeFile(const std::string& name, int cols = 3, int rows = 2) {
    auto dem = MakeGrid(cols, rows, [](int c, int r) { return c + r; });
    std::string path = dir.File(name);
    EXPECT_TRUE(tv::WriteDEMFile(*dem, path, true));
    return path;
  }
  // LoadDEM takes the slot and the name by reference and may change both, so it gets local copies.
  // Tests that need the slot call LoadDEM themselves.
  bool Load(const std::string& path, int wanted = 0) {
    int slot = 0;
    std::string name = path;
    return tv::LoadDEM(slot, "DEM to export", name, wanted);
  }
};

TEST_F(LoaderTest, PassedInFileLoadsAndLogs) {
  const std::string path = NativeFile("ONE.DEM");
  int slot = 0;
  std::string name = path;
  ASSERT_TRUE(tv::LoadDEM(slot, "DEM to export", name));
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(tv::OpenDEMCount(), 1);
  tv::tDEMDataSet* dem = tv::OpenDEMs(1);
  ASSERT_NE(dem, nullptr);
  EXPECT_EQ(dem->DEMName, "ONE");
  EXPECT_EQ(dem->DEMFileName, path);
  // Despite its name the setting holds the full path of the last file, which is what lets the next
  // dialog start at that file.
  EXPECT_EQ(tv::Settings().DEMDirectory, path);
  EXPECT_TRUE(Logged("File passed in: " + path));
  EXPECT_TRUE(Logged("Opened DEM 1  ONE"));
}

TEST_F(LoaderTest, DialogUsesTheExactFilterAndRemembersTheFile) {
  const std::string path = NativeFile("PICKED.DEM");
  script.ExpectOpenFile("Open DEM to export", path);
  int slot = 0;
  std::string name;
  // The last argument limits the name handed back: only the first 10 characters return, while the
  // setting and the log keep the full path.
  ASSERT_TRUE(tv::LoadDEM(slot, "DEM to export", name, 0, 10));
  EXPECT_EQ(name, path.substr(0, 10));
  ASSERT_EQ(script.filtersSeen.size(), 1u);
  // First every format the readers take, then one format at a time.
  const std::string all = "All supported DEMs|" + tv::AllSupportedDEMsPatterns() + "|";
  ASSERT_EQ(script.filtersSeen[0].substr(0, all.size()), all);
  // An extension registered with a reader but absent from the combined pattern would hide its
  // files in the dialog, so the patterns are checked against the registry itself.
  for (const auto& r : tv::RegisteredReaders())
    for (const auto& e : r.extensions)
      EXPECT_NE(all.find(e), std::string::npos) << r.name << " " << e;
  EXPECT_EQ(script.filtersSeen[0].substr(all.size()),
            "Any DEM|*.DEM|Any DTED|*.DT*|DEM Index|*.DIX;*.DIN;ONC.DIR|"
            "SDTS 1:24K DEM|????CEL0.DDF;*.GZ|USGS 1:250K DEM|*.GZ|GeoTIFF|*.TIF|NGDC GRD98|*.G03|"
            "NOS EEZ Bathymetry|*.PRU|Scripps predicted bathymetry|topo_*.img|USGS ASCII CDO|*.CDO|"
            "OS 5 or 20 km tile|*.NTF|BC Grid|*.CSV|Virtural Terrain Project BT|*.BT|All files|*.*");
  EXPECT_TRUE(Logged("File selected: " + path));
  EXPECT_EQ(tv::Settings().DEMDirectory, path);

  // The next dialog starts at the file just chosen; Cancel uses no slot.
  script.ExpectOpenFile("Open DEM to export", "");
  EXPECT_FALSE(tv::LoadDEM(slot, "DEM to export", name));
  EXPECT_EQ(script.initialPathsSeen.back(), path);
  EXPECT_EQ(tv::OpenDEMCount(), 1);
}

// A name that leads nowhere does not end the load. It is logged, the dialog opens instead, and
// only the cancel there makes the call return false.
TEST_F(LoaderTest, MissingPassedInFileIsLoggedThenAsked) {
  script.ExpectOpenFile("Open DEM to export", "");
  int slot = 0;
  std::string name = dir.File("GONE.DEM");
  EXPECT_FALSE(tv::LoadDEM(slot, "DEM to export", name));
  EXPECT_TRUE(Logged("File does not exist: " + dir.File("GONE.DEM")));
}

// With all twelve slots taken, the next load closes slot 12 and uses it again, so D13 replaces D12
// and the count stays at 12.
TEST_F(LoaderTest, ThirteenthLoadReplacesSlotTwelve) {
  for (int i = 1; i <= 12; ++i) ASSERT_TRUE(Load(NativeFile("D" + std::to_string(i) + ".DEM")));
  EXPECT_EQ(tv::OpenDEMCount(), 12);
  const std::string last = NativeFile("D13.DEM");
  script.ExpectInfo("Too many open DEMs; last closed");
  int slot = 0;
  std::string name = last;
  ASSERT_TRUE(tv::LoadDEM(slot, "DEM to export", name));
  EXPECT_EQ(slot, 12);
  EXPECT_EQ(tv::OpenDEMs(12)->DEMName, "D13");
  EXPECT_EQ(tv::OpenDEMCount(), 12);
  const auto log = Log();
  auto at = std::find(log.begin(), log.end(), "Too many open DEMs:");
  ASSERT_NE(at, log.end());
  // The names must follow the heading line by line in slot order. D12 is among them, so the list
  // has to describe the table as it was before slot 12 was given up.
  for (int i = 1; i <= 12; ++i) {
    ++at;
    ASSERT_NE(at, log.end());
    EXPECT_EQ(*at, "   D" + std::to_string(i));
  }
  EXPECT_TRUE(Logged("Opened DEM 12  D13"));
}

TEST_F(LoaderTest, UnacceptableFileLeavesTheTableAsItWas) {
  ASSERT_TRUE(Load(NativeFile("KEEP.DEM")));
  const std::string text = dir.File("X.TXT");
  tvtest::WriteFile(text, "just some text\n");
  // The message is scripted before the load because it appears during it. A refused file must not
  // leave a half-filled slot behind.
  script.ExpectInfo(text + "\rNot acceptable DEM");
  EXPECT_FALSE(Load(text));
  EXPECT_EQ(tv::OpenDEMCount(), 1);
  EXPECT_EQ(tv::OpenDEMs(2), nullptr);
}

TEST_F(LoaderTest, OldPairsAreConvertedThroughTheLoader) {
  struct Case {
    std::string data, header, passed;
  };
  // Either half of the pair may be passed in. In the last two rows it is the header, and the
  // loader must find the data file from it and convert that one.
  const Case cases[] = {{"X.DEM", "X.HDR", "X.DEM"},
                        {"y.dem", "y.hdr", "y.dem"},
                        {"Z.DEM", "Z.HDR", "Z.HDR"},
                        {"w.dem", "w.hdr", "w.hdr"}};
  for (const Case& c : cases) {
    auto dem = MakeGrid(3, 2, [](int col, int r) { return 7 * col + r; });
    const auto header = dem->DEMHeader.Encode();
    std::string grid;
    for (int col = 0; col < 3; ++col)
      for (int r = 0; r < 2; ++r) grid += std::string{char(7 * col + r), '\0'};
    tvtest::WriteFile(dir.File(c.data), grid);
    tvtest::WriteFile(dir.File(c.header), std::string(header.begin(), header.end()));
    int slot = 0;
    std::string name = dir.File(c.passed);
    ASSERT_TRUE(tv::LoadDEM(slot, "DEM to export", name)) << c.passed;
    // The last cell is 7 x 2 + 1 = 15.
    EXPECT_EQ(tv::OpenDEMs(slot)->Z(2, 1), 15);
    EXPECT_FALSE(tv::FileExists(dir.File(c.header))) << c.header;
    tv::tDEMDataSet native;
    EXPECT_EQ(tv::ReadDEMFile(native, dir.File(c.data)), tv::tReadOutcome::Loaded) << c.data;
    // Closing with true asks nothing, so the next row starts from an empty table.
    tv::CloseAllDEMs(true);
  }
}

TEST_F(LoaderTest, CloseAllAskingAndPicking) {
  ASSERT_TRUE(Load(NativeFile("A.DEM")));
  ASSERT_TRUE(Load(NativeFile("B.DEM")));
  // Closing with false asks about the highest slot first, so B comes before A. The no keeps A in
  // slot 1.
  script.ExpectYesNo("Close B", true).ExpectYesNo("Close A", false);
  tv::CloseAllDEMs(false);
  EXPECT_EQ(tv::OpenDEMCount(), 1);
  EXPECT_NE(tv::OpenDEMs(1), nullptr);
  EXPECT_TRUE(Logged("All DEMs now closed"));

  ASSERT_TRUE(Load(NativeFile("C.DEM")));  // slot 2
  tv::CloseDEM(1);
  int slot = 1;
  // Slot 1 is empty now, and with false the pick moves to an open DEM without a dialog. Only slot
  // 2 qualifies.
  tv::PickOpenDEM(slot, false);
  EXPECT_EQ(slot, 2);

  // A load takes the lowest free slot, here the one A left.
  ASSERT_TRUE(Load(NativeFile("E.DEM")));  // slot 1
  script.ExpectPick("DEM desired", 2);
  slot = 1;
  tv::PickOpenDEM(slot, true);
  EXPECT_EQ(slot, 2);
  // A cancelled dialog sets the slot to 0 and does not keep the earlier 2.
  script.ExpectPick("DEM desired", 0);
  tv::PickOpenDEM(slot, true);
  EXPECT_EQ(slot, 0);
  tv::Settings().ProgramMode = tv::kProgramPAPA;
  // No pick is scripted here: in this mode the first DEM is chosen without a question, even with
  // true passed.
  tv::PickOpenDEM(slot, true);
  EXPECT_EQ(slot, 1);
  tv::Settings().ProgramMode = tv::kProgramRegular;
  // 0 and 13 lie just outside the table on either side, and closing them must change nothing.
  tv::CloseDEM(0);
  tv::CloseDEM(13);
  EXPECT_EQ(tv::OpenDEMCount(), 2);
}

// Readers registered for the test only.
class RegisteredReaderTest : public LoaderTest {
protected:
  // The registry and the index opener outlive a test, and the lambdas given to them hold
  // references to its local variables. They must be removed even when an ASSERT ends the test
  // early, which is why this happens here and not at the end of the body.
  void TearDown() override {
    for (const char* n : {"Test chain", "Test PRU", "Test GZ"}) tv::UnregisterDEMReader(n);
    tv::SetDEMIndexOpener(nullptr);
    LoaderTest::TearDown();
  }
};

TEST_F(RegisteredReaderTest, ChainOrderExtensionsAndGridlessSuccess) {
  std::vector<std::string> calls;
  // This reader joins the chain for whatever name it is asked about, and its order value puts it
  // behind the two built-in ones. It reports Loaded without allocating cells, which the loader
  // must treat as a refusal.
  tv::RegisterDEMReader({"Test chain", {}, true, 300 /* after the native readers */, {},
                         [&](const std::string&) { return true; },
                         [&](tv::tDEMDataSet& dem, const std::string&) {
                           calls.push_back("chain");
                           dem.DEMHeader.ColCount = 2;
                           dem.DEMHeader.RowCount = 2;
                           return tv::tReadOutcome::Loaded;  // but no grid
                         }});
  tv::RegisterDEMReader({"Test PRU", {".pru"}, false, 0, {}, nullptr,
                         [&](tv::tDEMDataSet& dem, const std::string&) {
                           calls.push_back("pru");
                           dem.DEMHeader.ColCount = 2;
                           dem.DEMHeader.RowCount = 2;
                           dem.AllocateGrid();
                           return tv::tReadOutcome::Loaded;
                         }});
  tv::RegisterDEMReader({"Test GZ", {".GZ"}, false, 0, {}, nullptr,
                         [&](tv::tDEMDataSet&, const std::string&) {
                           calls.push_back("gz");
                           return tv::tReadOutcome::Loaded;
                         }});
  const auto chain = tv::ReaderChainFor("A.DT1");
  ASSERT_GE(chain.size(), 3u);
  EXPECT_EQ(chain[0]->name, "Native DEM");
  EXPECT_EQ(chain[1]->name, "Old KX DEM");
  EXPECT_EQ(chain[2]->name, "Test chain");

  const std::string dt1 = dir.File("A.DT1");
  tvtest::WriteFile(dt1, "UHL1 not really");
  script.ExpectInfo(dt1 + "\rNot acceptable DEM");
  EXPECT_FALSE(Load(dt1));  // success without a grid fails the load
  EXPECT_EQ(tv::OpenDEMCount(), 0);

  const std::string pru = dir.File("b.pru");
  tvtest::WriteFile(pru, "x");
  EXPECT_TRUE(Load(pru));
  // The name shown is the base name in capitals, although the file is b.pru.
  EXPECT_EQ(tv::OpenDEMs(1)->DEMName, "B");

  const std::string tgz = dir.File("T.TAR.GZ");
  tvtest::WriteFile(tgz, "x");
  script.ExpectInfo(tgz + "\rNot acceptable DEM");
  EXPECT_FALSE(Load(tgz));
  // Three files, but only two calls. The PRU file went to its own reader without passing through
  // the chain, and the TAR.GZ file reached neither the chain nor the GZ reader.
  EXPECT_EQ(calls, (std::vector<std::string>{"chain", "pru"}));

  const std::string index = dir.File("IDX.DIX");
  tvtest::WriteFile(index, "x");
  script.ExpectInfo(index + "\rNot acceptable DEM");
  EXPECT_FALSE(Load(index));
  std::string opened;
  tv::SetDEMIndexOpener([&](const std::string& p) { opened = p; });
  // An index file opens no DEM by itself, so the load returns false even when the opener takes the
  // path. The difference is that no message appears this time.
  EXPECT_FALSE(Load(index));
  EXPECT_EQ(opened, index);
  EXPECT_EQ(tv::OpenDEMCount(), 1);
}

TEST_F(LoaderTest, ImageFileOpensItsBaseMap) {
  const std::string base = NativeFile("BASE.DEM");
  const std::string img = dir.File("topo_8.2.img");
  tvtest::WriteFile(img, "image");
  // An image has no heights of its own, so the loader asks for a DEM to go with it and opens that.
  // The choice is kept in DEMSelectionBaseMap.
  script.ExpectOpenFile("Open DEM base map", base);
  ASSERT_TRUE(Load(img));
  EXPECT_EQ(tv::OpenDEMs(1)->DEMName, "BASE");
  EXPECT_EQ(tv::OpenDEMs(1)->DEMFileName, base);
  EXPECT_EQ(tv::LoaderState().baseMapImageFile, img);
  EXPECT_EQ(tv::Settings().DEMSelectionBaseMap, base);
  ASSERT_TRUE(Load(img));  // the setting now answers without a dialog
  script.ExpectOpenFile("Open DEM base map", "");
  // A remembered base map that no longer exists brings the dialog back, and cancelling it fails
  // the load. The count is 2 because the base map was opened twice, each time in its own slot.
  tv::Settings().DEMSelectionBaseMap = dir.File("NONE.DEM");
  EXPECT_FALSE(Load(img));
  EXPECT_EQ(tv::OpenDEMCount(), 2);
}

}  // namespace
