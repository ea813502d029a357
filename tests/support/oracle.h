// What a test needs from outside the project: the reference tools (GDAL,
// PROJ, GMT, GeographicLib's tools, python modules, ...) it compares with,
// and the shared public samples it reads.
//
// A missing tool skips the test, or fails it when TOLVANE_STRICT_TESTS=1
// (the full run installs every tool, so a missing one there means the test
// would silently check less). A missing sample folder is always a skip; each
// test program says at its end how many tests skipped for that.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "support/test_env.h"

namespace tvtest {

// One thing a test runs: a command on PATH, or a module of /usr/bin/python3.
struct Tool {
  Tool(const char* command) : name(command) {}  // NOLINT: a plain name is a command
  static Tool PythonModule(const char* module) {
    Tool t(module);
    t.pythonModule = true;
    return t;
  }
  std::string name;
  bool pythonModule = false;
};

inline Tool PythonModule(const char* module) { return Tool::PythonModule(module); }

// The tools of the list that are missing, as "gdal_translate, python3 numpy";
// empty when all are there. Each is looked up once per program.
std::string MissingTools(std::initializer_list<Tool> tools);
bool HavePythonModule(const std::string& module);

// Marks a skip as one for absent shared samples, so the program's closing
// count finds it.
inline constexpr const char* kNoSamplesMark = "[no shared samples] ";

// Installs the listener that counts sample skips and reports them once when
// the program ends. test_main calls it.
void CountSampleSkips();

}  // namespace tvtest

// Skips the test (fails it in strict mode) unless every listed tool is there:
//   TV_REQUIRE_TOOLS("gdal_translate", tvtest::PythonModule("numpy"));
// Usable in a test body, SetUp or any function returning void.
#define TV_REQUIRE_TOOLS(...)                                                       \
  do {                                                                              \
    const std::string tvMissingTools = ::tvtest::MissingTools({__VA_ARGS__});       \
    if (!tvMissingTools.empty()) {                                                  \
      if (::tvtest::StrictTests())                                                  \
        FAIL() << "not installed (TOLVANE_STRICT_TESTS is set): " << tvMissingTools; \
      GTEST_SKIP() << "not installed: " << tvMissingTools;                          \
    }                                                                               \
  } while (false)

// The same for a test that finds its tool its own way, or whose tool is there
// but could not do its part (say, its python bindings refused to write a
// file): a skip, or a failure in strict mode. Streams a message:
//   if (!HaveGdal()) TV_ORACLE_MISSING() << "GDAL is not installed";
#define TV_ORACLE_MISSING()                                                  \
  return GTEST_MESSAGE_AT_(__FILE__, __LINE__,                                \
                           ::tvtest::StrictTests() ? "TOLVANE_STRICT_TESTS is set" : "", \
                           ::tvtest::StrictTests()                            \
                               ? ::testing::TestPartResult::kFatalFailure     \
                               : ::testing::TestPartResult::kSkip)

// Skips for an absent shared sample (the folder, or one file of it), in any
// mode. Streams a message: TV_SKIP_NO_SAMPLES() << "dted/n43.dt0 is absent";
#define TV_SKIP_NO_SAMPLES() GTEST_SKIP() << ::tvtest::kNoSamplesMark
