// The questions the flows shared by the menus and the batch tool ask, by
// name: the code that asks, the batch tool that answers and the tests spell
// each prompt through these, so a reworded question cannot leave an answer
// behind.
#pragma once

namespace tv {

inline constexpr const char* kPromptByteSwap = "Must data be byte swapped for \"wrong-endian\" file";
inline constexpr const char* kPromptPrimeMeridianLeft = "Prime meridian left side of map";
inline constexpr const char* kPromptSubsetLeftColumn = "Subset left grid column";
inline constexpr const char* kPromptSubsetRightColumn = "Subset right grid column";
inline constexpr const char* kPromptSubsetTopRow = "Subset top grid row";
inline constexpr const char* kPromptSubsetBottomRow = "Subset bottom grid row";
inline constexpr const char* kPromptVectorMapWidth = "Vector map width";
inline constexpr const char* kPromptVectorMapHeight = "Vector map height";
inline constexpr const char* kPromptDefaultMapWidth = "Default map width";
inline constexpr const char* kPromptDefaultMapHeight = "Default map height";
inline constexpr const char* kPromptSlopeAlgorithm = "Slope Algorithm";
inline constexpr const char* kPromptConfirmModeSwitch = "Confirm close open data, switch program mode, and close program";
inline constexpr const char* kPromptSaveNewDEM = "Save new DEM";
inline constexpr const char* kPromptConfirmDeleteDEM = "Confirm delete DEM";
inline constexpr const char* kPromptRewriteDEM = "Rewrite DEM";

// Every prompt above, for checks that an answer names a question asked here.
inline constexpr const char* kCommandsPrompts[] = {
    kPromptByteSwap,
    kPromptPrimeMeridianLeft,
    kPromptSubsetLeftColumn,
    kPromptSubsetRightColumn,
    kPromptSubsetTopRow,
    kPromptSubsetBottomRow,
    kPromptVectorMapWidth,
    kPromptVectorMapHeight,
    kPromptDefaultMapWidth,
    kPromptDefaultMapHeight,
    kPromptSlopeAlgorithm,
    kPromptConfirmModeSwitch,
    kPromptSaveNewDEM,
    kPromptConfirmDeleteDEM,
    kPromptRewriteDEM,
};

}  // namespace tv
