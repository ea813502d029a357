// On/off dialog fields: written as "1"/"0", and only "1" reads as on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/dialog_fields.h"

namespace {

TEST(DialogFields, FlagsRoundTripThroughTheirText) {
  // One flag starts on and one off, so a reader that gave the same answer for both would fail.
  std::vector<tv::DialogField> f = {tv::FlagField("Label", true), tv::FlagField("Grid", false)};
  EXPECT_EQ(tv::FieldValue(f, "Label"), "1");
  EXPECT_EQ(tv::FieldValue(f, "Grid"), "0");
  EXPECT_TRUE(tv::FieldFlag(f, "Label"));
  EXPECT_FALSE(tv::FieldFlag(f, "Grid"));
  tv::SetFieldFlag(f, "Label", false);
  tv::SetFieldFlag(f, "Legend", true);  // a new field is added
  // Setting Label replaces its text in place and setting Legend appends, so two fields become
  // three.
  EXPECT_EQ(f.size(), 3u);
  EXPECT_FALSE(tv::FieldFlag(f, "Label"));
  EXPECT_TRUE(tv::FieldFlag(f, "Legend"));
  // A name that is not in the list reads as off.
  EXPECT_FALSE(tv::FieldFlag(f, "Absent"));
}

TEST(DialogFields, OnlyOneReadsAsOn) {
  struct Case {
    const char* text;
    bool on;
  };
  // The whole text has to match: "11" begins with a 1 and " 1" only adds a space, and both read as
  // off.
  const Case cases[] = {{"1", true}, {"0", false}, {"", false}, {"yes", false}, {"11", false}, {" 1", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(tv::FlagOn(c.text), c.on) << '"' << c.text << '"';
    EXPECT_EQ(tv::FieldFlag({{"F", c.text}}, "F"), c.on) << '"' << c.text << '"';
  }
  EXPECT_EQ(tv::FlagText(true), "1");
  EXPECT_EQ(tv::FlagText(false), "0");
}

TEST(DialogFields, NumbersReadAsTheirTextConverts) {
  const std::vector<tv::DialogField> f = {{"Zone", "17"}, {"Easting", "512345.5"}, {"Bad", "12x"}, {"Empty", ""}};
  std::int32_t zone = -1;
  EXPECT_TRUE(tv::FieldInt32(f, "Zone", zone));
  EXPECT_EQ(zone, 17);
  double easting = 0;
  EXPECT_TRUE(tv::FieldReal(f, "Easting", easting));
  EXPECT_DOUBLE_EQ(easting, 512345.5);
  for (const char* name : {"Bad", "Empty", "Absent"}) {
    // The starting values 42 and 4.5 show whether a failed read touched its output. A reader that
    // stopped at the x of "12x" and stored 12 would be caught here.
    std::int32_t n = 42;
    double x = 4.5;
    EXPECT_FALSE(tv::FieldInt32(f, name, n)) << name;
    EXPECT_FALSE(tv::FieldReal(f, name, x)) << name;
    EXPECT_EQ(n, 42) << name;
    EXPECT_EQ(x, 4.5) << name;
  }
}

}  // namespace
