// The questions asked when opening, thinning and cutting DEMs, by
// name: the code that asks, the batch tool that answers and the tests spell
// each prompt through these, so a reworded question cannot leave an answer
// behind.
#pragma once

namespace tv {

inline constexpr const char* kPromptAllMissingProceed = "DEM is all missing data.  Proceed";
inline constexpr const char* kPromptThinFactor = "thin factor";
inline constexpr const char* kPromptThinAgain = "Thin same DEM again";
inline constexpr const char* kPromptSubsetLeftLimit = "Left limit (grid)";
inline constexpr const char* kPromptSubsetRightLimit = "Right limit (grid)";
inline constexpr const char* kPromptSubsetBottomLimit = "Bottom limit (grid)";
inline constexpr const char* kPromptSubsetTopLimit = "Top limit (grid)";
inline constexpr const char* kPromptSubsetAcceptable = "Acceptable";
inline constexpr const char* kPromptDEMDesired = "DEM desired";
inline constexpr const char* kPromptSaveWithoutProjection =
    "A native DEM file keeps no projection; this DEM's projection would be lost (GeoTIFF "
    "keeps it).  Save without the projection";

// Every prompt above, for checks that an answer names a question asked here.
inline constexpr const char* kCorePrompts[] = {
    kPromptAllMissingProceed,
    kPromptThinFactor,
    kPromptThinAgain,
    kPromptSubsetLeftLimit,
    kPromptSubsetRightLimit,
    kPromptSubsetBottomLimit,
    kPromptSubsetTopLimit,
    kPromptSubsetAcceptable,
    kPromptDEMDesired,
    kPromptSaveWithoutProjection,
};

}  // namespace tv
