// The layers of src/ stack: a file includes only its own layer and the
// layers below it, and Qt (and any gui/ header) only from a gui/ folder or
// the programs in app/. The build links each layer only with those below,
// but a header-only climb would still compile; this scan catches it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each layer and the layers it may include, itself among them.
const std::map<std::string, std::set<std::string>>& Allowed() {
  static const std::map<std::string, std::set<std::string>> allowed = [] {
    std::map<std::string, std::set<std::string>> a;
    a["shell"] = {"shell"};
    a["geodesy"] = {"geodesy", "shell"};
    a["core"] = {"core", "geodesy", "shell"};
    for (const char* sibling : {"import", "export", "map"}) a[sibling] = {sibling, "core", "geodesy", "shell"};
    a["graphs"] = {"graphs", "map", "core", "geodesy", "shell"};
    a["commands"] = {"commands", "import", "export", "map", "graphs", "core", "geodesy", "shell"};
    a["cli"] = {"cli", "commands", "import", "export", "map", "graphs", "core", "geodesy", "shell"};
    a["app"] = {"app", "cli", "commands", "import", "export", "map", "graphs", "core", "geodesy", "shell"};
    return a;
  }();
  return allowed;
}

TEST(LayerRule, IncludesNeverClimbAndQtStaysInGuiFolders) {
  const fs::path src = fs::path(TOLVANE_SOURCE_DIR) / "src";
  const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const fs::path rel = fs::relative(entry.path(), src);
    const std::string layer = rel.begin()->string();
    if (!Allowed().count(layer)) continue;
    ++files;
    const bool inGui = rel.string().find("/gui/") != std::string::npos || layer == "app";
    std::ifstream in(entry.path());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1];
      const std::string where = rel.string() + ":" + std::to_string(number) + " includes " + target;
      const auto slash = target.find('/');
      const std::string top = slash == std::string::npos ? "" : target.substr(0, slash);
      if (Allowed().count(top)) {
        EXPECT_TRUE(Allowed().at(layer).count(top)) << where << " (a layer above " << layer << ")";
        EXPECT_TRUE(inGui || target.find("/gui/") == std::string::npos) << where << " outside a gui folder";
      }
      const bool qt = target.rfind("Q", 0) == 0 || target.rfind("qt", 0) == 0;
      EXPECT_TRUE(inGui || !qt) << where << ": Qt outside a gui folder";
    }
  }
  EXPECT_GT(files, 100);
}

// The batch tool's subcommands live in cli/, above the flows they share with
// the menus: commands/ never reaches up to them.
TEST(LayerRule, BatchToolSitsAboveTheSharedFlows) {
  EXPECT_FALSE(Allowed().at("commands").count("cli"));
  EXPECT_TRUE(Allowed().at("cli").count("commands"));
  EXPECT_TRUE(Allowed().at("app").count("cli"));
  const fs::path src = fs::path(TOLVANE_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src / "cli"));
  for (const auto& entry : fs::directory_iterator(src / "commands"))
    EXPECT_NE(entry.path().filename().string().rfind("cli", 0), 0u)
        << entry.path().filename() << " is a batch-tool file outside cli/";
}

}  // namespace
