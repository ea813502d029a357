// Temporary names beside a target stay within the folder's name limit, and
// files remembered for a signal are removed when asked.
#include <gtest/gtest.h>

#include <limits.h>

#include <filesystem>
#include <string>

#include "shell/atomic_file.h"
#include "shell/temp_files.h"
#include "support/test_env.h"

namespace {

// The lead byte gives a character's length: one byte below 0x80, otherwise two to four by its top
// bits. For example 0xE2 >> 4 is 14, so three bytes are due, and a name cut after two of them
// fails on i + n > s.size().
bool IsWholeUTF8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// The suffix takes 11 bytes. Where NAME_MAX is 255, a name of 244 bytes still fits whole and one
// of 245 must be cut. Units of one, two and three bytes make the cut fall inside a character
// unless the code steps back.
TEST(TempNames, StayWithinTheNameLimitAndCutNoCharacter) {
  tvtest::TempDir dir;
  const std::string suffix = ".tmp-XXXXXX";
  for (std::size_t length : {1u, 100u, 244u, 245u, 250u, 254u, 255u}) {
    for (const std::string unit : {"a", "\xc3\xbc", "\xe2\x82\xac"}) {
      std::string name;
      while (name.size() + unit.size() <= length) name += unit;
      const std::string temp = tv::TempNameBeside(dir.File(name), suffix);
      ASSERT_EQ(temp.rfind(dir.Path(), 0), 0u) << "beside its target";
      const std::string file = temp.substr(dir.Path().size());
      EXPECT_LE(file.size(), std::size_t(NAME_MAX)) << length;
      // The suffix has to survive complete at the end, so a cut may shorten just the part taken
      // from the target's name.
      EXPECT_EQ(file.substr(file.size() - suffix.size()), suffix);
      EXPECT_TRUE(IsWholeUTF8(file)) << length << " " << unit.size();
      if (name.size() + suffix.size() <= NAME_MAX) {
        EXPECT_EQ(file, name + suffix) << "a short name is kept whole";
      }
    }
  }
}

// The target already uses the full name limit, so writing it works only if the temporary name
// beside it is shortened.
TEST(TempNames, AnAtomicFileOfAMaximalNameIsWrittenAndARememberedFileRemoved) {
  tvtest::TempDir dir;
  const std::string target = dir.File(std::string(NAME_MAX, 'n'));
  ASSERT_TRUE(tv::WriteFileAtomically(target, "held"));
  EXPECT_EQ(tvtest::ReadFile(target), "held");

  const std::string left = dir.File("left.tmp-123456");
  tvtest::WriteFile(left, "x");
  tv::RememberTempFile(left);
  tv::RemoveRememberedTempFiles();
  EXPECT_FALSE(std::filesystem::exists(left));
  // The same path is forgotten and then written again, so its survival below shows that the list
  // no longer holds it.
  tv::ForgetTempFile(left);
  // A forgotten file is left alone.
  tvtest::WriteFile(left, "y");
  tv::RemoveRememberedTempFiles();
  EXPECT_TRUE(std::filesystem::exists(left));
}

}  // namespace
