// The manual's topics in the batch tool: every page under docs/ is a topic
// whose text is the page itself, "tolvane-cli help TOPIC" prints exactly
// that on standard output, and an unknown topic fails with the list of
// topics on standard error and nothing on standard output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "commands/cli_run.h"
#include "cli/help_topics.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDocs = fs::path(TOLVANE_SOURCE_DIR) / "docs";

std::string ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(HelpTopics, EveryManualPageIsATopicWithItsOwnText) {
  int pages = 0;
  for (const auto& entry : fs::directory_iterator(kDocs)) {
    if (entry.path().extension() != ".md") continue;
    ++pages;
    const std::string topic = entry.path().stem().string();
    auto text = tv::HelpTopicText(topic);
    ASSERT_TRUE(text) << topic;
    EXPECT_EQ(std::string(*text), ReadFile(entry.path())) << topic;
  }
  EXPECT_EQ(std::size_t(pages), tv::HelpTopicNames().size());
  EXPECT_GE(pages, 7);
}

TEST(HelpTopics, TheBatchToolPrintsATopic) {
  struct Case {
    const char* topic;
    const char* heading;
  };
  for (const Case& c : {Case{"data-folders", "# Where Tolvane keeps its files\n"}, Case{"cli", "# The batch tool\n"},
                        Case{"large-dem", "# Options for very large DEM\n"}}) {
    auto r = tvtest::RunCli({"help", c.topic});
    EXPECT_EQ(r.code, 0) << c.topic << ": " << r.err;
    EXPECT_EQ(r.out, ReadFile(kDocs / (std::string(c.topic) + ".md"))) << c.topic;
    EXPECT_EQ(r.out.rfind(c.heading, 0), 0u) << c.topic;
    EXPECT_EQ(r.err, "") << c.topic;
  }
}

TEST(HelpTopics, TheBatchToolPageHasASectionPerCommand) {
  const std::string page(*tv::HelpTopicText("cli"));
  for (const auto& command : tv::cli::Commands())
    EXPECT_NE(page.find("\n## " + std::string(command.name) + "\n"), std::string::npos)
        << command.name << " has no section in docs/cli.md";
}

TEST(HelpTopics, AnUnknownTopicFailsAndNamesTheTopics) {
  for (const char* topic : {"no-such-topic", "../README", ""}) {
    auto r = tvtest::RunCli({"help", topic});
    EXPECT_EQ(r.code, 1) << topic;
    EXPECT_EQ(r.out, "") << topic;
    EXPECT_NE(r.err.find("formats"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(tv::HelpTopicText("Formats"));  // names are exact
}

}  // namespace
