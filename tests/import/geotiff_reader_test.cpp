// Our TIFF reader on the public samples and on small files built here byte
// by byte to hold the faults a hostile or broken file may carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "core/dem_dataset.h"
#include "core/reader_registry.h"
#include "import/tiff_codecs.h"
#include "import/tiff_image.h"
#include "shell/paths.h"
#include "shell/log.h"
#include "support/oracle.h"
#include "support/scripted_session.h"
#include "support/test_env.h"

namespace {

// A little-endian TIFF of one IFD: entries are (tag, type, values); values
// that do not fit the entry go after the IFD. `data` follows at a known
// offset (kDataOffset) so strips can point at it.
struct TiffBuilder {
  // An entry carries one value list per type family, and Bytes() reads only the one that its type
  // selects; the others are ignored. The struct stays an aggregate so that tests can swap in a
  // whole entry, as in {279, 4, {8}, {}, ""}.
  struct Entry {
    std::uint16_t tag, type;
    std::vector<std::uint32_t> ints;  // SHORT/LONG values
    std::vector<double> doubles;      // DOUBLE values
    std::string text;                 // ASCII
  };
  std::vector<Entry> entries;
  // Image bytes, appended after the fixed head: byte 0 of data is file offset kDataOffset. Cutting
  // data short leaves the tags claiming more than the file holds.
  std::string data;
  std::uint32_t nextIFD = 0;  // 0 ends the chain; 8 points back at itself
  static constexpr std::uint32_t kDataOffset = 4096;

  // The number in each helper is the TIFF field type: 3 SHORT, 4 LONG, 12 DOUBLE, 2 ASCII. Each
  // returns the builder so that calls can be chained.
  TiffBuilder& Short(std::uint16_t tag, std::vector<std::uint32_t> v) { return Add({tag, 3, v, {}, ""}); }
  TiffBuilder& Long(std::uint16_t tag, std::vector<std::uint32_t> v) { return Add({tag, 4, v, {}, ""}); }
  TiffBuilder& Double(std::uint16_t tag, std::vector<double> v) { return Add({tag, 12, {}, v, ""}); }
  // The terminating NUL is part of the text, because a TIFF ASCII count includes it.
  TiffBuilder& Ascii(std::uint16_t tag, std::string t) { return Add({tag, 2, {}, {}, t + '\0'}); }
  // Entries keep the order of the calls, and tests rely on it to reach them by index. A repeated
  // tag is not caught here.
  TiffBuilder& Add(Entry e) {
    entries.push_back(std::move(e));
    return *this;
  }

  std::string Bytes() const {
    // The head is zero-filled up to kDataOffset, so unset bytes read as 0. Header, IFD and
    // outlying values must all end before that offset; a payload running past it would lengthen f
    // and push data away from where the strip offsets point.
    std::string f(kDataOffset, '\0');
    auto put16 = [&](std::size_t at, std::uint32_t v) { f[at] = char(v & 255), f[at + 1] = char(v >> 8 & 255); };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) f[at + std::size_t(i)] = char(v >> (8 * i) & 255);
    };
    // The eight-byte header: II for little-endian, the TIFF magic 42, then the offset of the first
    // IFD, which follows directly at 8.
    f[0] = f[1] = 'I';
    put16(2, 42);
    put32(4, 8);
    // TIFF wants the tags of an IFD in ascending order. Sorting a copy lets a test append or
    // replace a tag anywhere, such as 274 after 34735, while the indices into entries stay as they
    // were.
    std::vector<Entry> sorted = entries;
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    put16(8, std::uint32_t(sorted.size()));
    // First free byte after the IFD: header, entry count, 12 bytes an entry and the link to the
    // next IFD. With the 13 entries of SmallImage that is 8 + 2 + 156 + 4 = 170.
    std::size_t extra = 8 + 2 + 12 * sorted.size() + 4;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const Entry& e = sorted[i];
      const std::size_t at = 10 + 12 * i;
      std::string payload;
      // Counts values, not bytes: three doubles give a count of 3 and a payload of 24 bytes.
      std::uint32_t count = 0;
      // A SHORT keeps only the low 16 bits of its value, so anything above 65535 needs Long.
      if (e.type == 3)
        for (auto v : e.ints) payload += char(v & 255), payload += char(v >> 8 & 255), ++count;
      if (e.type == 4)
        for (auto v : e.ints) {
          for (int k = 0; k < 4; ++k) payload += char(v >> (8 * k) & 255);
          ++count;
        }
      if (e.type == 12)
        for (double d : e.doubles) {
          char b[8];
          // The bytes go out in host order, which agrees with the II mark on a little-endian host.
          std::memcpy(b, &d, 8);
          payload.append(b, 8);
          ++count;
        }
      if (e.type == 2) payload = e.text, count = std::uint32_t(e.text.size());
      put16(at, e.tag);
      put16(at + 2, e.type);
      put32(at + 4, count);
      // Up to four bytes stand in the entry itself, starting at its lowest byte; a single SHORT 3
      // becomes 3 0 0 0. Longer payloads leave an offset there instead.
      if (payload.size() <= 4) {
        for (std::size_t k = 0; k < payload.size(); ++k) f[at + 8 + k] = payload[k];
      } else {
        put32(at + 8, std::uint32_t(extra));
        f.replace(extra, payload.size(), payload);
        // Outlying values must start at an even offset, so an odd length is padded by one byte. In
        // SmallImage the pixel scale lands at 170, the tie point at 194 and the GeoKeys at 242.
        extra += payload.size() + (payload.size() & 1);
      }
    }
    // The link to the next IFD stands right behind the last entry, at 10 + 12 * 13 = 166 for
    // SmallImage.
    put32(10 + 12 * sorted.size(), nextIFD);
    return f + data;
  }
};

// A 3 x 2 Int16 UTM image (zone 18 north, WGS84) whose one strip lies at
// kDataOffset: rows 10 20 30 / 40 50 60.
TiffBuilder SmallImage() {
  // Tests change entries by position, so keep this order: 0 width, 5 strip offsets, 8 strip byte
  // counts, 10 pixel scale, 11 tie point, 12 GeoKeys. resize(12) drops the GeoKeys alone, and
  // resize(10) drops all three georeferencing tags.
  TiffBuilder b;
  b.Short(256, {3}).Short(257, {2}).Short(258, {16}).Short(259, {1}).Short(262, {1})
      .Long(273, {TiffBuilder::kDataOffset}).Short(277, {1}).Short(278, {2}).Long(279, {12})
      .Short(339, {2})
      .Double(33550, {30, 30, 0})
      .Double(33922, {0, 0, 0, 500000, 4000000, 0})
      .Short(34735, {1, 1, 0, 3, 1024, 0, 1, 1, 1025, 0, 1, 1, 3072, 0, 1, 32618});
  // Each sample is two bytes, low byte first. Six samples give the 12 bytes that tag 279 promises;
  // values must stay below 256 because the high byte is fixed at 0.
  for (int v : {10, 20, 30, 40, 50, 60}) b.data += char(v), b.data += '\0';
  return b;
}

// Tests script the expected prompts on session_ first and then call Read, since the reader asks
// its questions while it runs.
class GeoTIFFReader : public ::testing::Test {
protected:
  // The name is the same on every call, so a t.tfw or t.tfd written beforehand lies beside the
  // image and is still there for a second Read in the same test.
  tv::tReadOutcome Read(const TiffBuilder& b, tv::tDEMDataSet& dem) {
    const std::string path = tmp_.File("t.tif");
    tvtest::WriteFile(path, b.Bytes());
    last_ = tv::ReadGeoTIFF(dem, path);
    return last_.outcome;
  }
  std::string Reason() const { return last_.reason; }
  // Result of the latest Read, for Reason() to report. A direct call to ReadGeoTIFF must store its
  // result here, or Reason() still speaks of the earlier file.
  tv::tReadResult last_;
  tvtest::TempDir tmp_;
  tvtest::FreshHome home_;
  tv::ScriptedSession session_;
  // Must be declared after session_: members are built in this order and destroyed in reverse, so
  // the scope begins and ends while the session exists.
  tv::ScopedSession scoped_{session_};
};

TEST_F(GeoTIFFReader, SingleStripWhoseOffsetStandsInTheTag) {
  const std::string log = tmp_.File("session.log");
  tv::SetSessionLogFile(log);
  tv::tDEMDataSet dem;
  ASSERT_EQ(Read(SmallImage(), dem), tv::tReadOutcome::Loaded) << Reason();
  tv::SetSessionLogFile("");
  // The tag and key listing goes to the session log.
  const std::string listing = tvtest::ReadFile(log);
  for (const char* line : {" Little Endian", "Tag no/TiffTypeName/LengthIm/Offset/TiffTagName",
                           "     273 long, 4 byte              1        4096  StripOffsets",
                           "GEOTIFF Header traversed", "GEOTIFF image keys analyzed OK",
                           "   3072      0      1   32618  ProjectedCSTypeGeoKey (6.3.3.1 codes)",
                           "UTM zone: 18", "GEOTIFF registration analyzed OK"})
    EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;
  // North row first in the file; row 0 of the grid is the south.
  EXPECT_EQ(dem.Z(0, 1), 10);
  // Z takes the column first and then the row, so this is the east end of the north row.
  EXPECT_EQ(dem.Z(2, 1), 30);
  EXPECT_EQ(dem.Z(0, 0), 40);
  EXPECT_EQ(dem.Z(2, 0), 60);
  // The corner is the centre of the south-west cell, while the tie point is the outer north-west
  // corner of the image: 500000 + 15 east, and 4000000 - 2 * 30 + 15 north.
  EXPECT_EQ(dem.DEMHeader.SWCornerX, 500015);
  EXPECT_EQ(dem.DEMHeader.SWCornerY, 4000000 - 45);
  EXPECT_EQ(dem.DEMHeader.UTMZone, 18);
  EXPECT_EQ(dem.DEMHeader.ElevMax, 60);
}

// The same file is opened three times: unseen, logged and shown. The last two must give identical
// listings, and the first must give none.
TEST_F(GeoTIFFReader, TheTagListingIsMadeOnlyWhenShownOrLogged) {
  const std::string path = tmp_.File("t.tif");
  tvtest::WriteFile(path, SmallImage().Bytes());
  const std::string entryLine = "     273 long, 4 byte              1        4096  StripOffsets";
  auto contains = [](const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  bool ok = false;
  // Nobody reads it: no session log, no window.
  {
    tv::tTIFFImage image(path, false, ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(image.Listing().empty());
  }
  // A session log gets it.
  const std::string log = tmp_.File("listing.log");
  tv::SetSessionLogFile(log);
  std::vector<std::string> logged;
  {
    tv::tTIFFImage image(path, false, ok);
    // Copied out because the image ends with this block, while the lines are needed below to build
    // the expected window text.
    logged = image.Listing();
  }
  tv::SetSessionLogFile("");
  EXPECT_TRUE(contains(logged, entryLine));
  EXPECT_NE(tvtest::ReadFile(log).find(entryLine), std::string::npos);
  // The window shows the same lines.
  std::string shown = "TIFF header\r";
  for (const std::string& l : logged) shown += l + "\r";
  // The window text is one string, a title and then each line closed by a carriage return. It has
  // to be expected before the constructor runs, which is when the window appears.
  session_.ExpectInfo(shown);
  tv::tTIFFImage image(path, true, ok);
  EXPECT_EQ(image.Listing(), logged);
  // The count covers the whole test, so it also shows that the two images opened with false put up
  // no window.
  EXPECT_EQ(session_.infos.size(), 1u);
}

TEST_F(GeoTIFFReader, ALoopingIFDChainEnds) {
  TiffBuilder b = SmallImage();
  // The only IFD lies at offset 8, so it names itself as its successor. The reader has to notice
  // the repeat and still load the image rather than follow the link forever or refuse the file.
  b.nextIFD = 8;
  tv::tDEMDataSet dem;
  EXPECT_EQ(Read(b, dem), tv::tReadOutcome::Loaded) << Reason();
}

TEST_F(GeoTIFFReader, BrokenFilesAreRefusedWithTheReason) {
  // Each case damages one thing in a fresh SmallImage and names a piece of the reason it must
  // produce. The strip cases rest on 3 columns * 2 rows * 2 bytes = 12: one cuts the data to 6
  // bytes, the other declares only 8.
  struct Case {
    const char* what;
    std::function<void(TiffBuilder&)> spoil;
    const char* reason;
  } cases[] = {
      {"strip beyond the end", [](TiffBuilder& b) { b.data.resize(6); }, "beyond the end"},
      {"short strip", [](TiffBuilder& b) { b.entries[8] = {279, 4, {8}, {}, ""}; }, "holds 8 of its 12 bytes"},
      {"no strip offsets", [](TiffBuilder& b) { b.entries[5] = {300, 3, {1}, {}, ""}; }, "offsets"},
      {"width past the grid limit", [](TiffBuilder& b) { b.entries[0] = {256, 4, {9000}, {}, ""}; }, "too large"},
      {"no registration", [](TiffBuilder& b) { b.entries.resize(10); }, "no registration"},
      {"not UTM", [](TiffBuilder& b) { b.entries[12].ints.back() = 2272; }, "2272"},
      {"feet", [](TiffBuilder& b) {
         // The fourth number of the key directory is its key count. It must rise from 3 to 4 with
         // the key appended below, or that key would lie outside the declared directory.
         b.entries[12].ints[3] = 4;
         for (std::uint32_t v : {3076u, 0u, 1u, 9002u}) b.entries[12].ints.push_back(v);
       }, "not the metre"},
      {"spacing no unit holds", [](TiffBuilder& b) { b.entries[10].doubles = {0.003, 0.003, 0}; }, "0.003"},
      {"orientation", [](TiffBuilder& b) { b.Short(274, {6}); }, "orientation 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TiffBuilder b = SmallImage();
    c.spoil(b);
    tv::tDEMDataSet dem;
    EXPECT_EQ(Read(b, dem), tv::tReadOutcome::Failed);
    EXPECT_NE(Reason().find(c.reason), std::string::npos) << Reason();
    // A refused file must not leave a partly filled grid behind.
    EXPECT_FALSE(dem.HasGrid());
  }
  // A file shorter than the header, a full header whose IFD offset 8 is already the end of the
  // file, and a file of another format. The second needs its explicit length, since the string
  // would otherwise stop at the first NUL.
  for (const std::string& bytes : {std::string("II"), std::string("II+\0\x08\0\0\0", 8),
                                  std::string("GIF89a......")}) {
    tvtest::WriteFile(tmp_.File("x.tif"), bytes);
    tv::tDEMDataSet dem;
    EXPECT_EQ(tv::ReadGeoTIFF(dem, tmp_.File("x.tif")), tv::tReadOutcome::Failed);
  }
}

TEST_F(GeoTIFFReader, RegistrationQuestionWhenNoDatumIsNamed) {
  TiffBuilder b = SmallImage();
  b.entries.resize(12);  // pixel scale and tie point, no GeoKeys
  // Scale and tie point give a position but no datum or zone, so the reader first asks whether to
  // go on and then takes the projection from the dialog.
  session_.ExpectYesNo("Does this image have registration information", true)
      .ExpectDialog("Pick Projection Parameters",
                    {{"Datum", "NAS-C"}, {"UTM Zone", "17"}, {"Hemisphere", "Southern"}});
  tv::tDEMDataSet dem;
  ASSERT_EQ(Read(b, dem), tv::tReadOutcome::Loaded) << Reason();
  EXPECT_EQ(dem.DEMHeader.DatumCode(), "NAS-C");
  EXPECT_EQ(dem.DEMHeader.UTMZone, 17);
  EXPECT_EQ(dem.DEMHeader.Hemisphere, 'S');
  EXPECT_TRUE(session_.Done());

  // With the answer no, no dialog is scripted, and the read ends with the same reason as a file
  // that has no registration at all.
  session_.ExpectYesNo("Does this image have registration information", false);
  tv::tDEMDataSet refused;
  EXPECT_EQ(Read(b, refused), tv::tReadOutcome::Failed);
  EXPECT_NE(Reason().find("no registration"), std::string::npos) << Reason();
}

TEST_F(GeoTIFFReader, WorldFileAndItsProjectionCompanionPlaceAPlainTIFF) {
  TiffBuilder b = SmallImage();
  b.entries.resize(10);  // no GeoTIFF tags at all
  // Upper-left cell centre; the companion names datum, zone, hemisphere.
  tvtest::WriteFile(tmp_.File("t.tfw"), "30.0\r\n0.0\r\n0.0\r\n-30.0\r\n500015.0\r\n4000015.0\r\n");
  tvtest::WriteFile(tmp_.File("t.tfd"), "NAR-C\n17\nN\n");
  tv::tDEMDataSet dem;
  ASSERT_EQ(Read(b, dem), tv::tReadOutcome::Loaded) << Reason();
  EXPECT_EQ(dem.DEMHeader.SWCornerX, 500015);
  // World file coordinates are cell centres already, so no half cell is added: one row south of
  // 4000015 is 4000015 - 30 = 3999985.
  EXPECT_EQ(dem.DEMHeader.SWCornerY, 3999985);
  EXPECT_EQ(dem.DEMHeader.DatumCode(), "NAR-C");
  EXPECT_EQ(dem.DEMHeader.UTMZone, 17);

  // A rotated world file is reported; without the companion the values are
  // confirmed in the projection dialog and kept for next time.
  tvtest::WriteFile(tmp_.File("t.tfw"), "30.0\n0.5\n0.0\n-30.0\n500015.0\n4000015.0\n");
  // The companion from the first read would otherwise supply the projection and the dialog would
  // not be reached.
  std::remove(tmp_.File("t.tfd").c_str());
  session_.ExpectInfo("Rotation not implemented for " + tmp_.File("t.tif") +
                      "\rPlease submit a bug report so we can fix it;\rWe may also need a copy of your GEOTIFF")
      .ExpectDialog("Pick Projection Parameters", {{"UTM Zone", "18"}});
  tv::tDEMDataSet again;
  ASSERT_EQ(Read(b, again), tv::tReadOutcome::Loaded) << Reason();
  EXPECT_EQ(again.DEMHeader.UTMZone, 18);
  // The script enters only the zone; datum and hemisphere are expected in the file all the same,
  // so that the next read finds a complete companion.
  EXPECT_EQ(tvtest::ReadLines(tmp_.File("t.tfd")), (std::vector<std::string>{"WGS84", "18", "N"}));
  EXPECT_TRUE(session_.Done()) << session_.Remaining();
}

TEST_F(GeoTIFFReader, AWorldFileWhoseProjectionIsNotGivenPlacesNothing) {
  TiffBuilder b = SmallImage();
  b.entries.resize(10);  // no GeoTIFF tags at all
  tvtest::WriteFile(tmp_.File("t.tfw"), "30.0\n0.0\n0.0\n-30.0\n500015.0\n4000015.0\n");
  // The dialog is declined here. The position from the world file is then not enough, and nothing
  // may be written to t.tfd.
  session_.ExpectDialog("Pick Projection Parameters", {}, false);
  tv::tDEMDataSet dem;
  EXPECT_EQ(Read(b, dem), tv::tReadOutcome::Failed);
  EXPECT_NE(Reason().find("no registration"), std::string::npos) << Reason();
  EXPECT_FALSE(tv::FileExists(tmp_.File("t.tfd"))) << "a guess was kept for next time";
  EXPECT_TRUE(session_.Done()) << session_.Remaining();
}

TEST_F(GeoTIFFReader, PublicSamplesMatchGdal) {
  const std::string dir = tvtest::TestDataDir();
  if (dir.empty()) TV_SKIP_NO_SAMPLES() << "the shared test data folder is absent";
  // expected-gdal.jsonl: both files 20 x 20, gt (440720, 60, 0, 3751320,
  // 0, -60), NAD27 / UTM 11N, min 74, max 255; NW 107, NE 148, SW 181,
  // SE 107, (10,10) 115.
  for (const char* name : {"geotiff/int16.tif", "geotiff/float32.tif"}) {
    SCOPED_TRACE(name);
    tv::tDEMDataSet dem;
    // The folder and the name are joined as they are, so dir has to end in a separator.
    last_ = tv::ReadGeoTIFF(dem, dir + name);
    ASSERT_EQ(last_.outcome, tv::tReadOutcome::Loaded) << Reason();
    const tv::tDEMHeader& h = dem.DEMHeader;
    EXPECT_EQ(h.ColCount, 20);
    EXPECT_EQ(h.RowCount, 20);
    EXPECT_EQ(h.SpacingX, 60);
    EXPECT_EQ(h.SpacingY, 60);
    EXPECT_EQ(h.SWCornerX, 440720 + 30);
    // From the top edge down 20 rows of 60, then up half a cell to the centre of the southernmost
    // row: 3750150.
    EXPECT_EQ(h.SWCornerY, 3751320 - 20 * 60 + 30);
    EXPECT_EQ(h.DatumCode(), "NAS-C");
    EXPECT_EQ(h.DatumIndex, tv::kDatumNAD27);
    EXPECT_EQ(h.UTMZone, 11);
    // Converts the listed heights to the unit the reader chose for the grid, so the checks hold
    // for either file. A unit factor of 0.5 would turn 107 into 214.
    const double f = 1.0 / tv::ZUnitFactor(h.ZUnits);
    EXPECT_EQ(h.ElevMin, std::lround(74 * f));
    EXPECT_EQ(h.ElevMax, std::lround(255 * f));
    EXPECT_EQ(dem.Z(0, 19), std::lround(107 * f));
    EXPECT_EQ(dem.Z(19, 19), std::lround(148 * f));
    EXPECT_EQ(dem.Z(0, 0), std::lround(181 * f));
    EXPECT_EQ(dem.Z(19, 0), std::lround(107 * f));
    // GDAL counts rows from the north and the grid from the south, so its row 10 of 20 is grid row
    // 19 - 10 = 9.
    EXPECT_EQ(dem.Z(10, 9), std::lround(115 * f));
  }
}

// A full output buffer counts as success with n at the capacity, while a broken stream returns
// false; n is not checked after a failure.
TEST(TIFFCodecs, DecodersStopAtTheirCapacityAndRefuseBrokenStreams) {
  // PackBits: a literal run of 3, a repeat of 4, a no-op.
  const std::uint8_t pack[] = {2, 'a', 'b', 'c', 0xFD, 'z', 0x80};
  std::uint8_t out[16];
  std::size_t n = 0;
  // Header 2 copies 2 + 1 bytes, 0xFD is -3 and repeats the next byte 1 + 3 times, and 0x80 does
  // nothing.
  ASSERT_TRUE(tv::DecodePackBits(pack, sizeof pack, out, sizeof out, n));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), "abczzzz");
  // Room for five bytes ends the output inside the repeat, after abczz.
  ASSERT_TRUE(tv::DecodePackBits(pack, sizeof pack, out, 5, n));
  EXPECT_EQ(n, 5u);
  // Header 5 promises six literal bytes and only one follows.
  const std::uint8_t cut[] = {5, 'a'};
  EXPECT_FALSE(tv::DecodePackBits(cut, sizeof cut, out, sizeof out, n));
  // LZW: Clear, 'A', 'B', 258 ("AB"), End, packed at 9 bits.
  const std::uint8_t lzw[] = {0x80, 0x10, 0x48, 0x50, 0x28, 0x08};
  // Codes are read from the high bit down: 256, 65, 66, 258, 257. Entry 258 is formed when B
  // follows A, so it expands to AB. The 45 bits are padded with three zeros to fill the sixth
  // byte.
  ASSERT_TRUE(tv::DecodeTIFFLZW(lzw, sizeof lzw, out, sizeof out, n));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), "ABAB");
  const std::uint8_t badCode[] = {0x80, 0x1F, 0xFF, 0xFF};  // Clear then a code never defined
  // At 9 bits the stream reads 256, 127, 511. After one literal the table has no entries beyond
  // the fixed codes, so 511 cannot be resolved.
  EXPECT_FALSE(tv::DecodeTIFFLZW(badCode, sizeof badCode, out, sizeof out, n));
  const std::uint8_t junk[] = {1, 2, 3, 4};
  // The low four bits of a zlib stream's first byte name the method, 8 for deflate; here they are
  // 1.
  EXPECT_FALSE(tv::DecodeDeflate(junk, sizeof junk, out, sizeof out, n));
}

}  // namespace
