// The questions the map window and its tools ask, by
// name: the code that asks, the batch tool that answers and the tests spell
// each prompt through these, so a reworded question cannot leave an answer
// behind.
#pragma once

namespace tv {

inline constexpr const char* kPromptZoomInFactor = "zoom in factor";
inline constexpr const char* kPromptZoomOutFactor = "zoom out factor";
inline constexpr const char* kPromptCompression = "Compression (1-100)";
inline constexpr const char* kPromptHighMissing = "Hi z value to mark as missing";
inline constexpr const char* kPromptLowMissing = "Lo z value to mark as missing";
inline constexpr const char* kPromptMapWidth = "Map width (pixels)";
inline constexpr const char* kPromptMapHeight = "Map height (pixels)";
inline constexpr const char* kPromptMaxMergeSlope = "Max slope on merge (%)";
inline constexpr const char* kPromptReachDistance = "Distance to go out (m)";
inline constexpr const char* kPromptAzimuthIncrement = "Azimuth increment (\xB0)";
inline constexpr const char* kPromptAnotherOffset = "Another offset with same parameters";
inline constexpr const char* kPromptOffsetDistance = "Distance (km)";
inline constexpr const char* kPromptOffsetBearing = "Bearing (\xB0)";
inline constexpr const char* kPromptAnotherLocation = "Another location";
inline constexpr const char* kPromptPrinterScale = "Map scale on printer, 1:";
inline constexpr const char* kPromptMapScale = "map scale, 1:";
inline constexpr const char* kPromptRedrawDiagram = "Redraw diagram";

// Every prompt above, for checks that an answer names a question asked here.
inline constexpr const char* kMapPrompts[] = {
    kPromptZoomInFactor,
    kPromptZoomOutFactor,
    kPromptCompression,
    kPromptHighMissing,
    kPromptLowMissing,
    kPromptMapWidth,
    kPromptMapHeight,
    kPromptMaxMergeSlope,
    kPromptReachDistance,
    kPromptAzimuthIncrement,
    kPromptAnotherOffset,
    kPromptOffsetDistance,
    kPromptOffsetBearing,
    kPromptAnotherLocation,
    kPromptPrinterScale,
    kPromptMapScale,
    kPromptRedrawDiagram,
};

}  // namespace tv
