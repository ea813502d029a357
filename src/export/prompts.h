// The questions writers ask, by
// name: the code that asks, the batch tool that answers and the tests spell
// each prompt through these, so a reworded question cannot leave an answer
// behind.
#pragma once

namespace tv {

inline constexpr const char* kPromptMissingValue = "Missing value";

// Every prompt above, for checks that an answer names a question asked here.
inline constexpr const char* kExportPrompts[] = {
    kPromptMissingValue,
};

}  // namespace tv
