// Shrunk and imploded ZIP entries: archives written here by the tests' own
// encoders, accepted by the system's unzip, come out byte for byte as unzip
// gives them; damaged streams and malformed trees fail their entry and
// leave nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "support/old_zip_encoders.h"
#include "import/zip_archive.h"
#include "import/zip_explode.h"
#include "import/zip_unshrink.h"
#include "support/oracle.h"
#include "support/test_env.h"

namespace fs = std::filesystem;

namespace {

// Checks the decoders for two old ZIP methods in two ways. Samples are packed by the test
// encoders, put into an archive and unpacked both by the system's unzip and by UnzipFile, and the
// results must agree with each other and with the original bytes. Damaged archives must fail entry
// by entry without harming their neighbours. Hand-made bit streams then go straight to Unshrink
// and Explode, through InputOf and Bits, to reach errors that the encoders would not produce.
constexpr std::uint16_t kShrunk = 1, kImploded = 6;
constexpr std::uint16_t kLargeWindowFlag = 0x02, kLiteralTreeFlag = 0x04;

// The generator is used directly, without a distribution, because the standard fixes its output: a
// seed gives the same bytes with every library.
std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = char(rng() & 0xFF);
  return s;
}

// The length is tested before a whole row is added, so the text ends on a complete row and usually
// overshoots. Row 0 takes 68 bytes, so asking for 100 gives two rows and 136 bytes.
std::string ElevationText(std::size_t atLeast) {
  std::string s;
  std::mt19937 rng(7);
  for (int row = 0; s.size() < atLeast; ++row) {
    s += "row ";
    s += std::to_string(row);
    s += ':';
    for (int i = 0; i < 12; ++i) {
      s += ' ';
      s += std::to_string(1200 + int(rng() % 400));
    }
    s += "\r\n";
  }
  return s;
}

struct Sample {
  const char* name;
  std::string data;
};

// The sizes cover the limits (no bytes, one byte), text that packs well, random bytes that hardly
// pack at all, and long runs in which a copy can overlap its own output. The zeros are made by
// count, since a string literal would end at its first zero byte.
std::vector<Sample> Samples() {
  std::string zerosFirst(300, '\0');
  zerosFirst += ElevationText(5000);
  return {
      {"empty.dat", ""},
      {"one.dat", "A"},
      {"text.dem", ElevationText(200 * 1000)},
      {"random.bin", RandomBytes(100 * 1000, 1)},
      {"big.dem", ElevationText(1500 * 1000)},
      {"bigrandom.bin", RandomBytes(1100 * 1000, 2)},
      {"zeros.dat", zerosFirst},
      {"runs.dat", std::string(70000, 'z') + "end"},
  };
}

// For paths and names without a single quote in them; nothing is escaped.
std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// The archive passes the system's test, then every member unpacks to what
// the system's unzip gives for it (and to the original bytes).
void ExpectSameAsSystemUnzip(const tvtest::TempDir& dir, const std::string& zipName,
                             const std::vector<tvtest::ZipMember>& members) {
  const std::string zip = dir.File(zipName);
  tvtest::WriteFile(zip, tvtest::ZipOf(members));
  std::string said;
  // The system's verdict comes first: if unzip rejects the archive, the encoder is at fault and
  // comparing the decoder would tell nothing.
  ASSERT_EQ(tvtest::RunCommand("unzip -t " + Quoted(zip) + " 2>&1", &said), 0) << said;
  const std::string out = dir.File(zipName + ".out/");
  tv::tUnpackOptions options;
  options.targetFolder = out;
  const tv::tUnpackResult r = tv::UnzipFile(zip, options);
  std::string problems;
  for (const auto& p : r.problems) problems += p + "\n";
  EXPECT_TRUE(r.Succeeded()) << zipName << "\n" << problems;
  // Empty members count as written files too, so empty.dat must appear.
  EXPECT_EQ(r.filesWritten, int(members.size())) << zipName;
  for (const auto& m : members) {
    const std::string theirs = dir.File(zipName + "." + m.name + ".unzip-p");
    // The output goes to a file through the shell, which keeps binary members out of captured
    // text.
    ASSERT_EQ(tvtest::RunCommand("unzip -p " + Quoted(zip) + " " + Quoted(m.name) + " > " +
                                 Quoted(theirs)),
              0);
    const std::string ours = tvtest::ReadFile(out + m.name);
    // Compared inside EXPECT_TRUE so that a mismatch prints the member's name and not megabytes of
    // contents.
    EXPECT_TRUE(ours == tvtest::ReadFile(theirs)) << zipName << ": " << m.name << " differs from unzip -p";
    EXPECT_TRUE(ours == m.data) << zipName << ": " << m.name << " differs from the original";
  }
}

bool HaveUnzip() { return tvtest::HaveCommand("unzip"); }

TEST(ZipOldMethods, ShrunkEntriesMatchTheSystemUnzip) {
  if (!HaveUnzip()) TV_ORACLE_MISSING() << "unzip not installed (apt-get install unzip)";
  tvtest::TempDir dir;
  // The large samples fill the table and clear it many times over.
  std::vector<tvtest::ZipMember> members;
  for (const Sample& s : Samples())
    members.push_back({s.name, s.data, tvtest::ShrinkBytes(s.data), kShrunk, 0});
  ExpectSameAsSystemUnzip(dir, "shrunk.zip", members);
}

TEST(ZipOldMethods, ImplodedEntriesMatchTheSystemUnzipForBothWindowsAndTreeSets) {
  if (!HaveUnzip()) TV_ORACLE_MISSING() << "unzip not installed (apt-get install unzip)";
  tvtest::TempDir dir;
  // Two choices in three settings make eight archives. Each gets its own name, since all are
  // unpacked under the same folder.
  for (bool largeWindow : {false, true})
    for (bool literalTree : {false, true})
      for (bool beforeStart : {false, true}) {
        tvtest::ImplodeSettings settings{largeWindow, literalTree, beforeStart};
        // The packed bytes do not tell the window size or the number of trees; the entry's flags
        // do, so they must mirror the encoder settings. A large window with a literal tree gives
        // 0x06. The third setting has no flag.
        const std::uint16_t flags =
            (largeWindow ? kLargeWindowFlag : 0) | (literalTree ? kLiteralTreeFlag : 0);
        std::vector<tvtest::ZipMember> members;
        for (const Sample& s : Samples())
          members.push_back({s.name, s.data, tvtest::ImplodeBytes(s.data, settings), kImploded, flags});
        const std::string zip = std::string("imploded-") + (largeWindow ? "8k" : "4k") +
                                (literalTree ? "-3trees" : "-2trees") +
                                (beforeStart ? "-before-start" : "") + ".zip";
        ExpectSameAsSystemUnzip(dir, zip, members);
      }
}

TEST(ZipOldMethods, DamagedStreamsFailTheirEntryAndLeaveNoFile) {
  if (!HaveUnzip()) TV_ORACLE_MISSING() << "unzip not installed (apt-get install unzip)";
  tvtest::TempDir dir;
  const std::string text = ElevationText(300 * 1000);
  // Flips bits in eight bytes from the middle and keeps the length. The argument is a copy, and it
  // must hold at least 16 bytes for the range to fit.
  auto damage = [](std::string packed) {
    for (std::size_t i = packed.size() / 2; i < packed.size() / 2 + 8; ++i) packed[i] ^= 0x5A;
    return packed;
  };
  const tvtest::ImplodeSettings three{true, true, false};
  // The good entry stands between bad ones, so it comes out only if a failed entry does not end
  // the run. The cut entry tests a stream that stops early, as opposed to one with wrong bits.
  std::vector<tvtest::ZipMember> members = {
      {"bad-shrunk.dem", text, damage(tvtest::ShrinkBytes(text)), kShrunk, 0},
      {"good.dem", text, tvtest::ShrinkBytes(text), kShrunk, 0},
      {"bad-imploded.dem", text, damage(tvtest::ImplodeBytes(text, three)), kImploded,
       kLargeWindowFlag | kLiteralTreeFlag},
      {"cut-imploded.dem", text, tvtest::ImplodeBytes(text, three).substr(0, 1000), kImploded,
       kLargeWindowFlag | kLiteralTreeFlag},
  };
  const std::string zip = dir.File("damaged.zip");
  tvtest::WriteFile(zip, tvtest::ZipOf(members));
  // The system's unzip must object as well, which confirms that the damage is real.
  EXPECT_NE(tvtest::RunCommand("unzip -t " + Quoted(zip) + " >/dev/null 2>&1"), 0);
  tv::tUnpackOptions options;
  options.targetFolder = dir.File("out/");
  const tv::tUnpackResult r = tv::UnzipFile(zip, options);
  EXPECT_FALSE(r.stopped);
  EXPECT_EQ(r.filesWritten, 1);
  EXPECT_EQ(tvtest::ReadFile(dir.File("out/good.dem")), text);
  std::string all;
  for (const auto& p : r.problems) all += p + "\n";
  for (const char* bad : {"bad-shrunk.dem", "bad-imploded.dem", "cut-imploded.dem"}) {
    EXPECT_NE(all.find(std::string("(-1) ") + bad), std::string::npos) << all;
    EXPECT_FALSE(fs::exists(dir.File("out/") + bad)) << bad;
  }
  // Also looks for partly written files left under a temporary name. The folder is sure to exist
  // here, because good.dem was read from it.
  for (const auto& e : fs::directory_iterator(dir.File("out/")))
    EXPECT_EQ(e.path().filename().string().find(".tolvane-part"), std::string::npos);
}

// Feeds a byte string to a decoder as its whole input.
tv::tZipBitInput InputOf(const std::string& bytes) {
  // The position is shared through a pointer, so copies of the callback go on from the same place.
  // The bytes are captured by value and outlive the argument. At the end of the data the callback
  // returns 0.
  auto at = std::make_shared<std::size_t>(0);
  return tv::tZipBitInput([bytes, at](unsigned char* into, std::size_t n) -> long long {
    const std::size_t step = std::min(n, bytes.size() - *at);
    std::copy_n(bytes.data() + *at, step, into);
    *at += step;
    return (long long)step;
  });
}

// Packs values lowest bit first, filling each byte from its low end. {300, 9} gives the bytes 0x2C
// and 0x01: the low eight bits, then the ninth.
std::string Bits(const std::vector<std::pair<unsigned, unsigned>>& valuesAndWidths) {
  std::string out;
  unsigned acc = 0, used = 0;
  for (auto [value, width] : valuesAndWidths)
    for (unsigned i = 0; i < width; ++i) {
      acc |= ((value >> i) & 1u) << used;
      if (++used == 8) {
        out += char(acc);
        acc = used = 0;
      }
    }
  // The last byte is padded with zero bits, so a decoder may see a few more bits than were listed.
  if (used) out += char(acc);
  return out;
}

TEST(ZipOldMethods, MalformedStreamsAreRefusedBeforeUse) {
  // The size of 10 is what the decoder is told to produce, more than the listed codes yield, so
  // "shrunk data end early" has 2 bytes of 10. In "width past 13 bits" the pairs 256 and 1 each
  // widen the codes by a bit from 9, and the fifth pair would pass 13. The last field is a piece
  // of text that the reason must contain, which ties each row to its own check.
  struct Case {
    const char* what;
    bool shrunk;
    std::string bytes;
    std::uint64_t size;
    const char* why;
  } cases[] = {
      {"first code not a byte", true, Bits({{300, 9}}), 10, "first code"},
      {"undefined code", true, Bits({{'A', 9}, {400, 9}}), 10, "not defined"},
      {"width past 13 bits", true,
       Bits({{'A', 9}, {256, 9}, {1, 9}, {256, 10}, {1, 10}, {256, 11}, {1, 11}, {256, 12}, {1, 12},
             {256, 13}, {1, 13}}),
       10, "13 bits"},
      {"unknown control", true, Bits({{'A', 9}, {256, 9}, {7, 9}}), 10, "control"},
      {"shrunk data end early", true, Bits({{'A', 9}, {'B', 9}}), 10, "end early"},
      {"tree of too few codes", false, Bits({{0, 8}, {0x0F, 8}}), 10, "not 64"},
      {"tree of too many codes", false, std::string("\x04\xF5\xF5\xF5\xF5\xF5", 6), 10, "more than"},
      {"tree overfilling its code space", false, std::string("\x03\xF0\xF0\xF0\xF0", 5), 10,
       "overfills"},
      {"tree cut short", false, std::string("\x03\xF5", 2), 10, "cut short"},
  };
  for (const Case& c : cases) {
    tv::tZipBitInput in = InputOf(c.bytes);
    std::string why;
    std::uint64_t produced = 0;
    // The sink accepts everything, so a failure can come only from the decoder, and its count
    // shows how much was handed over.
    const tv::tDecodedSink sink = [&](const unsigned char*, std::size_t n) {
      produced += n;
      return true;
    };
    const tv::tDecodeStatus status =
        c.shrunk ? tv::Unshrink(in, c.size, sink, why) : tv::Explode(in, {}, c.size, sink, why);
    EXPECT_EQ(status, tv::tDecodeStatus::DamagedData) << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    // Even a stream that fails must not deliver more than the stated size.
    EXPECT_LE(produced, c.size) << c.what;
  }
}

}  // namespace
