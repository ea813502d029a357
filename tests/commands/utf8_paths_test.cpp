// Paths and names are UTF-8 end to end: what the file system calls a file
// is what the batch tool prints, in its data and in its messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "cli_run.h"
#include "support/test_env.h"

namespace {

TEST(Utf8Paths, NamesPrintAsTheFileSystemHasThem) {
  tvtest::TempDir dir;
  const std::string name = "Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC";  // Zürich 東京
  const std::string in = dir.File(name + ".dem"), out = dir.File(name + " 2.dem");
  std::filesystem::copy_file(std::string(TOLVANE_SOURCE_DIR) + "/samples/synthetic_ridge.dem", in);
  const auto info = tvtest::RunCli({"info", "--json", in});
  ASSERT_EQ(info.code, 0) << info.err;
  EXPECT_NE(info.out.find("\"file\": \"" + in + "\""), std::string::npos) << info.out;
  EXPECT_EQ(info.out.find("\xC3\x83"), std::string::npos) << info.out;  // no doubly encoded bytes

  const auto convert = tvtest::RunCli({"convert", in, out});
  ASSERT_EQ(convert.code, 0) << convert.err;
  EXPECT_NE(convert.err.find(out), std::string::npos) << convert.err;
}

}  // namespace
