// The questions readers ask when a file does not describe itself, by
// name: the code that asks, the batch tool that answers and the tests spell
// each prompt through these, so a reworded question cannot leave an answer
// behind.
#pragma once

namespace tv {

inline constexpr const char* kPromptFixedGridCols = "Num cols";
inline constexpr const char* kPromptFixedGridRows = "Num rows";
inline constexpr const char* kPromptFixedGridSpacingX = "x spacing";
inline constexpr const char* kPromptFixedGridSpacingY = "y spacing";
inline constexpr const char* kPromptFixedGridCornerX = "SW corner X";
inline constexpr const char* kPromptFixedGridCornerY = "SW corner Y";
inline constexpr const char* kPromptWindowLeftColumn = "Left column";
inline constexpr const char* kPromptWindowTopRow = "Top row";
inline constexpr const char* kPromptWindowCols = "# cols";
inline constexpr const char* kPromptWindowRows = "# rows";
inline constexpr const char* kPromptAnotherImport = "Another import from same file";
inline constexpr const char* kPromptUTMZone = "UTM zone";
inline constexpr const char* kPromptConvertFeet = "Convert feet to meters";
inline constexpr const char* kPromptUTMData = "UTM data";
inline constexpr const char* kPromptZMultiplier = "z Multiplier";
inline constexpr const char* kPromptFeetInput = "Feet input";

// Every prompt above, for checks that an answer names a question asked here.
inline constexpr const char* kImportPrompts[] = {
    kPromptFixedGridCols,
    kPromptFixedGridRows,
    kPromptFixedGridSpacingX,
    kPromptFixedGridSpacingY,
    kPromptFixedGridCornerX,
    kPromptFixedGridCornerY,
    kPromptWindowLeftColumn,
    kPromptWindowTopRow,
    kPromptWindowCols,
    kPromptWindowRows,
    kPromptAnotherImport,
    kPromptUTMZone,
    kPromptConvertFeet,
    kPromptUTMData,
    kPromptZMultiplier,
    kPromptFeetInput,
};

}  // namespace tv
