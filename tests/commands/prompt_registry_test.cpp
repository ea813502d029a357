// The batch tool answers some questions through options of its own; each
// such question must be one the program really asks, under the same text.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "cli/cli.h"
#include "cli/cli_questions.h"
#include "cli/prompt_registry.h"
#include "shell/prompts.h"
#include "shell/session.h"

namespace {

TEST(PromptRegistry, EveryDedicatedOptionAnswersAKnownPrompt) {
  ASSERT_FALSE(tv::cli::DedicatedOptions().empty());
  for (const auto& d : tv::cli::DedicatedOptions())
    EXPECT_TRUE(tv::cli::IsKnownPrompt(d.prompt)) << "\"" << d.prompt << "\" (" << d.option
                                                  << ") is asked nowhere";
}

TEST(PromptRegistry, PromptsAreNamedOnceAndNotEmpty) {
  std::set<std::string> seen;
  for (const auto prompt : tv::cli::KnownPrompts()) {
    EXPECT_FALSE(prompt.empty());
    EXPECT_TRUE(seen.insert(std::string(prompt)).second) << "\"" << prompt << "\" is declared twice";
  }
  EXPECT_FALSE(tv::cli::IsKnownPrompt("a question nobody asks"));
}

// An unanswered dedicated question names its option; an existing output is
// a refusal whatever was given.
TEST(PromptRegistry, UnansweredDedicatedQuestionNamesItsOption) {
  const tv::cli::Args none({}, {});
  for (const auto& d : tv::cli::DedicatedOptions()) {
    std::ostringstream err;
    const int code = tv::cli::ReportUnansweredQuestion("convert", tv::UnansweredQuestion(d.prompt), none, err);
    if (std::string(d.prompt) == tv::kPromptOverwriteFile) {
      EXPECT_EQ(code, tv::cli::kExitFailed);
      EXPECT_NE(err.str().find("--overwrite replaces it"), std::string::npos) << err.str();
      continue;
    }
    EXPECT_EQ(code, tv::cli::kExitNeedsAnswer) << d.prompt;
    EXPECT_NE(err.str().find(d.form), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(std::string("--answer \"") + d.prompt + "=...\""), std::string::npos) << err.str();
  }
}

}  // namespace
