// Every question text the program asks through the session, gathered from
// the layers that ask them, so that an answer the batch tool gives by name
// can be checked against the questions that exist.
#pragma once

#include <string_view>
#include <vector>

namespace tv::cli {

// The prompts of every layer, each once.
const std::vector<std::string_view>& KnownPrompts();

bool IsKnownPrompt(std::string_view prompt);

}  // namespace tv::cli
