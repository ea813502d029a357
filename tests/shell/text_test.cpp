/*
 * Pins down the conversions between text and numbers, the splitting and comparing of paths, and
 * the change between Latin-1 and UTF-8. The functions get literal input and their exact results
 * are compared, so padding, rounding and letter case are all fixed here. For the number parsers
 * the tests also check that a refused text leaves the caller's variable alone. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include "shell/paths.h"
#include "shell/text.h"

namespace {

TEST(TextToNumber, BlanksAreRemovedAndInvalidTextLeavesTheTarget) {
  std::int32_t v = 7;
  EXPECT_TRUE(tv::TextToInt32(" 1 2 ", v));
  EXPECT_EQ(v, 12);
  EXPECT_FALSE(tv::TextToInt32("12a", v));
  EXPECT_EQ(v, 12);
  EXPECT_FALSE(tv::TextToInt32("", v));
  // Larger than the 32-bit maximum 2147483647, so it must be refused, not wrapped or clamped.
  EXPECT_FALSE(tv::TextToInt32("99999999999", v));
  EXPECT_EQ(v, 12);
}

TEST(TextToNumber, EightAndSixteenBitTargetsRefuseOutOfRange) {
  struct Case {
    const char* text;
    bool byteOk;
    bool int16Ok;
  } cases[] = {
      {"0", true, true},        {"255", true, true},       {"256", false, true},
      {"-1", false, true},      {"32767", false, true},    {"32768", false, false},
      {"-32768", false, true},  {"-32769", false, false},  {"1.5", false, false},
  };
  for (const auto& c : cases) {
    // None of the texts means 42, so a refused conversion that still stored something would show:
    // "256" cut to eight bits would leave 0.
    std::uint8_t b = 42;
    std::int16_t s = 42;
    EXPECT_EQ(tv::TextToByte(c.text, b), c.byteOk) << c.text;
    EXPECT_EQ(tv::TextToInt16(c.text, s), c.int16Ok) << c.text;
    if (!c.byteOk) { EXPECT_EQ(b, 42) << c.text; }
    if (!c.int16Ok) { EXPECT_EQ(s, 42) << c.text; }
  }
}

TEST(TextToNumber, Reals) {
  double d = 1;
  EXPECT_TRUE(tv::TextToReal(" -12.5e2 ", d));
  EXPECT_DOUBLE_EQ(d, -1250);
  EXPECT_TRUE(tv::TextToReal(".5", d));
  EXPECT_DOUBLE_EQ(d, 0.5);
  // The C function strtod takes "nan", "inf" and "0x10" and reads the 1 of "1e", so handing the
  // text to it without further checks would fail here.
  for (const char* bad : {"", "-", "1e", "abc", "nan", "inf", "0x10", "1,5"}) {
    d = 3;
    EXPECT_FALSE(tv::TextToReal(bad, d)) << bad;
    EXPECT_EQ(d, 3) << bad;
  }
}

TEST(NumberToText, WidthsDecimalsAndTheExponentForm) {
  struct Case {
    double value;
    // A positive width pads on the left; zero or less adds no blanks. Negative decimals are an
    // upper limit with trailing zeros dropped: at -4, 2.5 stays "2.5" and 2.0 becomes "2".
    int width, decimals;
    // Shows a value too small for the decimals as a bare power of ten, the nearest by logarithm:
    // 0.0004 has a log10 of about -3.4 and gives 1e-3.
    bool exp;
    const char* expected;
  } cases[] = {
      {3.14159, 8, 3, true, "   3.142"},
      {3.14159, -8, 3, true, "3.142"},
      {2.5, 8, -4, true, "     2.5"},
      {2.0, -1, -4, true, "2"},
      {120.0, 0, -2, true, "120"},
      {0.0004, 8, 2, true, "    1e-3"},     // below one unit of the last place
      {-0.0004, -8, 2, true, "-1e-3"},
      {0.0004, 8, 2, false, "    0.00"},
      {0.3, 4, 0, true, "1e-1"},            // no decimals: below 1
      {0.0, 6, 2, true, "  0.00"},          // zero is not tiny
      {1e-16, 6, 2, true, "  0.00"},
      {-0.001, 6, 2, false, "  0.00"},      // no "-0.00"
  };
  for (const auto& c : cases)
    EXPECT_EQ(tv::RealToText(c.value, c.width, c.decimals, c.exp), c.expected)
        << c.value << " w" << c.width << " d" << c.decimals;
  EXPECT_LE(tv::RealToText(1e300, 0, 2).size(), 35u);
  EXPECT_EQ(tv::IntToText(42, 5), "   42");
  EXPECT_EQ(tv::IntToText(-42, -5), "-42");
  // A number wider than its field keeps all its digits.
  EXPECT_EQ(tv::IntToText(12345, 3), "12345");
}

// FixedText is the plain C form the readouts and the batch tool print: unlike
// RealToText it keeps the sign of a negative zero, never switches to the
// exponent form and does not cut long numbers short.
TEST(NumberToText, FixedTextIsThePlainCForm) {
  EXPECT_EQ(tv::FixedText(3.14159, 8, 3), "   3.142");
  EXPECT_EQ(tv::FixedText(3.14159, 0, 2), "3.14");
  EXPECT_EQ(tv::FixedText(-0.001, 0, 2), "-0.00");
  EXPECT_EQ(tv::FixedText(0.0004, 6, 2), "  0.00");
  // 301 digits, the point and two decimals make 304.
  EXPECT_EQ(tv::FixedText(1e300, 0, 2).size(), 304u);
}

TEST(PathSplit, UpperCaseForComparisonsCaseKeptForAccess) {
  auto p = tv::SplitPath("/home/ann/Data/n38w077.dem");
  EXPECT_EQ(p.dir, "/HOME/ANN/DATA/");
  EXPECT_EQ(p.name, "N38W077");
  EXPECT_EQ(p.ext, ".DEM");
  auto k = tv::SplitPathKeepCase("/home/ann/Data/n38w077.tar.gz");
  EXPECT_EQ(k.dir, "/home/ann/Data/");
  // Only the last dot starts the extension.
  EXPECT_EQ(k.name, "n38w077.tar");
  EXPECT_EQ(k.ext, ".gz");
  auto h = tv::SplitPathKeepCase("/a/.hidden");
  // A dot at the start of the name belongs to the name.
  EXPECT_EQ(h.name, ".hidden");
  EXPECT_EQ(h.ext, "");
}

// An empty folder name stays empty: "/" would send files to the root.
TEST(PathSplit, WithSlashEndsAFolderNameOnce) {
  EXPECT_EQ(tv::WithSlash(""), "");
  EXPECT_EQ(tv::WithSlash("/"), "/");
  EXPECT_EQ(tv::WithSlash("/home/ann"), "/home/ann/");
  EXPECT_EQ(tv::WithSlash("MapData/"), "MapData/");
}

TEST(PathSplit, EndingsAndCaseBlindNames) {
  EXPECT_TRUE(tv::EndsWith("N38.TAR.GZ", "TAR.GZ"));
  EXPECT_TRUE(tv::EndsWith("TAR.GZ", "TAR.GZ"));
  EXPECT_FALSE(tv::EndsWith("A.GZ", "TAR.GZ"));  // shorter than the ending
  EXPECT_FALSE(tv::EndsWith("a.tar.gz", "TAR.GZ"));
  EXPECT_TRUE(tv::SameIgnoringCase("Nad27", "NAD27"));
  EXPECT_FALSE(tv::SameIgnoringCase("NAD27", "NAD 27"));
}

TEST(Encoding, DegreeSignRoundTrip) {
  // The literal is split because a hex escape takes all hex digits that follow; unsplit, it would
  // swallow the 30.
  std::string latin1 = "45\xB0" "30'";
  EXPECT_EQ(tv::Latin1ToUtf8(latin1), "45\xC2\xB0" "30'");
  EXPECT_EQ(tv::Utf8ToLatin1(tv::Latin1ToUtf8(latin1)), latin1);
  // A UTF-8 path beside a Latin-1 degree sign: the path stays as it is.
  EXPECT_EQ(tv::Latin1ToUtf8("Z\xC3\xBCrich.dem 45\xB0"), "Z\xC3\xBCrich.dem 45\xC2\xB0");
  EXPECT_EQ(tv::Latin1ToUtf8("\xE6\x9D\xB1\xE4\xBA\xAC"), "\xE6\x9D\xB1\xE4\xBA\xAC");
  // E6 announces three bytes but only 9D follows, so both are taken as Latin-1 and become two
  // bytes apiece.
  EXPECT_EQ(tv::Latin1ToUtf8("cut \xE6\x9D"), "cut \xC3\xA6\xC2\x9D");
}

}  // namespace
