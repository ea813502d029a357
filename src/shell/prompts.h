// The questions the save dialog asks about an existing file, by
// name: the code that asks, the batch tool that answers and the tests spell
// each prompt through these, so a reworded question cannot leave an answer
// behind.
#pragma once

namespace tv {

inline constexpr const char* kPromptOverwriteFile = "Overwrite file";
inline constexpr const char* kPromptAppendFile = "append file";

// Every prompt above, for checks that an answer names a question asked here.
inline constexpr const char* kShellPrompts[] = {
    kPromptOverwriteFile,
    kPromptAppendFile,
};

}  // namespace tv
