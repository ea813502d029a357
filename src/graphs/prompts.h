// The questions graphs ask, by
// name: the code that asks, the batch tool that answers and the tests spell
// each prompt through these, so a reworded question cannot leave an answer
// behind.
#pragma once

namespace tv {

inline constexpr const char* kPromptAveragingLength = "Averaging filter length";

// Every prompt above, for checks that an answer names a question asked here.
inline constexpr const char* kGraphsPrompts[] = {
    kPromptAveragingLength,
};

}  // namespace tv
