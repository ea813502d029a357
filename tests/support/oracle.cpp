/*
 * Finds out which outside tools a test can use and counts the tests skipped for lack of samples.
 * Questions about tools go through Present, which does the lookup once and then answers from a
 * map. The counter is a gtest listener that inspects finished tests and prints a single line at
 * the end, or nothing if the count is zero.
 */
#include "support/oracle.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "support/test_env.h"

namespace tvtest {

namespace {

// Lookups cost a process each; a tool's presence does not change while a
// test program runs.
bool Present(const Tool& tool) {
  static std::mutex mutex;
  static std::map<std::string, bool> known;
  // The prefix keeps a command and a python module of the same name apart.
  const std::string key = (tool.pythonModule ? "py:" : "cmd:") + tool.name;
  // Held during the lookup too, so two threads never start the same one twice.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = known.find(key);
  if (it != known.end()) return it->second;
  const bool there =
      tool.pythonModule
          ? RunCommand("/usr/bin/python3 -c 'import " + tool.name + "' >/dev/null 2>&1") == 0
          : HaveCommand(tool.name);
  known.emplace(key, there);
  return there;
}

class SampleSkipCounter : public ::testing::EmptyTestEventListener {
public:
  void OnTestEnd(const ::testing::TestInfo& info) override {
    const ::testing::TestResult* result = info.result();
    if (!result || !result->Skipped()) return;
    for (int i = 0; i < result->total_part_count(); ++i) {
      const ::testing::TestPartResult& part = result->GetTestPartResult(i);
      if (part.skipped() && std::string(part.message()).find(kNoSamplesMark) != std::string::npos) {
        ++count_;
        // One marked part is enough; going on could count the test twice.
        return;
      }
    }
  }
  void OnTestProgramEnd(const ::testing::UnitTest& /*unit*/) override {
    if (count_ == 0) return;
    std::printf("%d test%s skipped because the shared samples (%s) are absent or incomplete\n",
                count_, count_ == 1 ? "" : "s", TOLVANE_TESTDATA_DIR);
    std::fflush(stdout);
  }

private:
  int count_ = 0;
};

}  // namespace

bool HavePythonModule(const std::string& module) {
  return Present(Tool::PythonModule(module.c_str()));
}

std::string MissingTools(std::initializer_list<Tool> tools) {
  std::string missing;
  for (const Tool& t : tools) {
    if (Present(t)) continue;
    if (!missing.empty()) missing += ", ";
    missing += t.pythonModule ? "python3 " + t.name : t.name;
  }
  return missing;
}

// gtest owns the appended listener and deletes it. A second call would add a second counter and
// print the line twice.
void CountSampleSkips() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new SampleSkipCounter);
}

}  // namespace tvtest
