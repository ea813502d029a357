/*
 * Checks how numbers are pulled out of USGS DEM text in two ways: in sequence from a stream, and
 * from fixed column ranges of a record. The stream tests read several numbers from one stream, so
 * each read must stop exactly where the next number begins. Both ways give 0 where there is
 * nothing to read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/usgs_number_stream.h"

namespace {

using tv::tUSGSNumberStream;

struct IntCase {
  const char* text;
  std::vector<long> expected;
};

// A minus sign or a sixth digit ends a number, so touching fields separate; line breaks and
// letters inside one are passed over.
TEST(USGSNumberStream, IntegersTouchingAndSplitByLineBreaks) {
  const IntCase cases[] = {
      {"1234-1234 ", {1234, -1234}},
      {"123456123456 ", {123456, 123456}},
      {"     1     2   -12", {1, 2, -12}},
      {"-32767 32767  9999", {-32767, 32767, 9999}},
      {"12\r\n34 5", {1234, 5}},
      {"  abc 7x8 ", {78}},
  };
  for (const auto& c : cases) {
    tUSGSNumberStream in{std::string(c.text)};
    for (long e : c.expected) EXPECT_EQ(in.ReadInt32(), e) << c.text;
  }
}

// A minus after D or E belongs to the exponent, but after a plain digit it starts the next number,
// as in 12.5-3.0.
TEST(USGSNumberStream, RealsWithFortranExponents) {
  struct Case {
    const char* text;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {"   0.30000000000000D+02", {30}},
      {"   6.00015000000000D+05   4.00001500000000D+06", {600015, 4000015}},
      {"  -0.50000000000000D-01 7", {-0.05, 7}},
      {"   1.5E-02   2.5e+01", {0.015, 25}},
      {" .5 -.25 ", {0.5, -0.25}},
      {"  12.5-3.0 ", {12.5, -3}},
      {"   0.0   1.0D+00", {0, 1}},
  };
  for (const auto& c : cases) {
    tUSGSNumberStream in{std::string(c.text)};
    for (double e : c.expected) EXPECT_DOUBLE_EQ(in.ReadReal(), e) << c.text;
  }
}

TEST(USGSNumberStream, EndOfDataReadsZeroAndStaysAtTheEnd) {
  tUSGSNumberStream in{std::string(" 42 ")};
  EXPECT_EQ(in.ReadInt32(), 42);
  // The blank after 42 is still unread, so the end shows only after another read.
  EXPECT_FALSE(in.AtEnd());
  EXPECT_EQ(in.ReadInt32(), 0);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.ReadReal(), 0);
  EXPECT_EQ(in.ReadInt16(), 0);
}

TEST(USGSNumberStream, FixedFields) {
  std::string rec(60, ' ');
  rec.replace(0, 6, "    12");
  rec.replace(6, 6, "  x12 ");
  rec.replace(12, 24, "   3.00000000000000D+01");
  rec.replace(36, 12, "0.100000E+00");
  EXPECT_EQ(tv::FixedFieldInt(rec, 1, 6), 12);
  EXPECT_EQ(tv::FixedFieldInt(rec, 7, 12), 0);  // does not convert
  EXPECT_DOUBLE_EQ(tv::FixedFieldReal(rec, 13, 36), 30);
  EXPECT_DOUBLE_EQ(tv::FixedFieldReal(rec, 37, 48), 0.1);
  // A blank field reads as 0.
  EXPECT_EQ(tv::FixedFieldReal(rec, 49, 60), 0);
  EXPECT_EQ(tv::FixedFieldInt(rec, 100, 106), 0);  // past the end
}

}  // namespace
