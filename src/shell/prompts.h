// Every question the program asks through the session, by name. The code
// that asks, the batch tool's answers (--answer "PROMPT=VALUE" and the
// options that stand for them) and the tests spell each prompt through
// these, so a reworded question cannot leave an answer behind.
#pragma once

namespace tv {

// The questions the save dialog asks about an existing file.
inline constexpr const char* kPromptOverwriteFile = "Overwrite file";
// Asked before the overwrite question, and only where the caller of the save dialog allows
// appending; No leads on to the overwrite question. Neither text ends in a question mark, because
// the session shows a yes/no text followed by "?".
inline constexpr const char* kPromptAppendFile = "append file";

// The questions asked for the ellipsoid of a custom projection.
inline constexpr const char* kPromptEquatorialRadius = "a (equatorial radius)";
// The eccentricity of an ellipsoid is 0 for a sphere and stays below 1; for an Earth ellipsoid it
// is near 0.08.
inline constexpr const char* kPromptEccentricity = "e (eccentricity)";
// The square of the value asked for above: an e of 0.08 is 0.0064 here. Both are small fractions,
// so an answer given to the wrong one of the two does not stand out as wrong.
inline constexpr const char* kPromptEccentricitySquared = "e2";

// The questions asked when opening, thinning and cutting DEMs.
inline constexpr const char* kPromptAllMissingProceed = "DEM is all missing data.  Proceed";
inline constexpr const char* kPromptThinFactor = "thin factor";
inline constexpr const char* kPromptThinAgain = "Thin same DEM again";
// These four limits are worded differently from the "Subset left grid column" group further down,
// although the constant names are close. They are separate questions, and an answer prepared for
// one group does not name a question of the other.
inline constexpr const char* kPromptSubsetLeftLimit = "Left limit (grid)";
inline constexpr const char* kPromptSubsetRightLimit = "Right limit (grid)";
inline constexpr const char* kPromptSubsetBottomLimit = "Bottom limit (grid)";
inline constexpr const char* kPromptSubsetTopLimit = "Top limit (grid)";
inline constexpr const char* kPromptSubsetAcceptable = "Acceptable";
inline constexpr const char* kPromptDEMDesired = "DEM desired";
// The two literals join into one string without a line break, so the blank that ends the first is
// what separates "GeoTIFF" from "keeps". Moving the split must keep that blank, or the prompt's
// text changes.
inline constexpr const char* kPromptSaveWithoutProjection =
    "A native DEM file keeps no projection; this DEM's projection would be lost (GeoTIFF "
    "keeps it).  Save without the projection";

// The questions readers ask when a file does not describe itself.
inline constexpr const char* kPromptFixedGridCols = "Num cols";
inline constexpr const char* kPromptFixedGridRows = "Num rows";
inline constexpr const char* kPromptFixedGridSpacingX = "x spacing";
inline constexpr const char* kPromptFixedGridSpacingY = "y spacing";
inline constexpr const char* kPromptFixedGridCornerX = "SW corner X";
inline constexpr const char* kPromptFixedGridCornerY = "SW corner Y";
// This group asks for a starting column and row and then for a size, not for two opposite edges as
// the subset questions do.
inline constexpr const char* kPromptWindowLeftColumn = "Left column";
inline constexpr const char* kPromptWindowTopRow = "Top row";
inline constexpr const char* kPromptWindowCols = "# cols";
inline constexpr const char* kPromptWindowRows = "# rows";
inline constexpr const char* kPromptAnotherImport = "Another import from same file";
// UTM numbers its zones 1 to 60 eastward from 180 degrees west, 6 degrees each: longitude -105 is
// 75 degrees along, 75 / 6 = 12.5, so it lies in zone 13.
inline constexpr const char* kPromptUTMZone = "UTM zone";
inline constexpr const char* kPromptConvertFeet = "Convert feet to meters";
inline constexpr const char* kPromptUTMData = "UTM data";
inline constexpr const char* kPromptZMultiplier = "z Multiplier";
// A separate question from "Convert feet to meters", so an answer to one does not stand for the
// other.
inline constexpr const char* kPromptFeetInput = "Feet input";

// The questions writers ask.
inline constexpr const char* kPromptMissingValue = "Missing value";

// The questions the map window and its tools ask.
inline constexpr const char* kPromptZoomInFactor = "zoom in factor";
inline constexpr const char* kPromptZoomOutFactor = "zoom out factor";
// The range is only part of the text. The number boxes check no more than the limits of their type
// (a byte box takes 0 to 255), so 1 to 100 has to be kept by the code that asks.
inline constexpr const char* kPromptCompression = "Compression (1-100)";
inline constexpr const char* kPromptHighMissing = "Hi z value to mark as missing";
inline constexpr const char* kPromptLowMissing = "Lo z value to mark as missing";
inline constexpr const char* kPromptMapWidth = "Map width (pixels)";
inline constexpr const char* kPromptMapHeight = "Map height (pixels)";
// A slope in percent is rise over run times 100: 100 means 45 degrees, and steeper slopes go above
// 100.
inline constexpr const char* kPromptMaxMergeSlope = "Max slope on merge (%)";
inline constexpr const char* kPromptReachDistance = "Distance to go out (m)";
// \xB0 is the degree sign as one Latin-1 byte, not the two bytes UTF-8 uses, so code that shows or
// compares this text has to work in the same encoding. The ")" after it also ends the escape: a
// hex digit in that place would be read as part of it.
inline constexpr const char* kPromptAzimuthIncrement = "Azimuth increment (\xB0)";
inline constexpr const char* kPromptAnotherOffset = "Another offset with same parameters";
inline constexpr const char* kPromptOffsetDistance = "Distance (km)";
// Holds the same single-byte degree sign as the azimuth prompt.
inline constexpr const char* kPromptOffsetBearing = "Bearing (\xB0)";
inline constexpr const char* kPromptAnotherLocation = "Another location";
// The text already supplies the "1:", so the answer is the denominator alone: 24000 for a scale of
// 1:24000.
inline constexpr const char* kPromptPrinterScale = "Map scale on printer, 1:";
// Differs from the printer question in more than its capital letter, so the two scales are
// answered separately.
inline constexpr const char* kPromptMapScale = "map scale, 1:";
inline constexpr const char* kPromptRedrawDiagram = "Redraw diagram";

// The questions graphs ask.
inline constexpr const char* kPromptAveragingLength = "Averaging filter length";

// The questions the flows shared by the menus and the batch tool ask.
inline constexpr const char* kPromptByteSwap = "Must data be byte swapped for \"wrong-endian\" file";
inline constexpr const char* kPromptPrimeMeridianLeft = "Prime meridian left side of map";
inline constexpr const char* kPromptSubsetLeftColumn = "Subset left grid column";
inline constexpr const char* kPromptSubsetRightColumn = "Subset right grid column";
inline constexpr const char* kPromptSubsetTopRow = "Subset top grid row";
inline constexpr const char* kPromptSubsetBottomRow = "Subset bottom grid row";
// The third pair of width and height questions follows below; this one, "Map width (pixels)" and
// "Default map width" are three texts, and each needs its own answer.
inline constexpr const char* kPromptVectorMapWidth = "Vector map width";
inline constexpr const char* kPromptVectorMapHeight = "Vector map height";
inline constexpr const char* kPromptDefaultMapWidth = "Default map width";
inline constexpr const char* kPromptDefaultMapHeight = "Default map height";
inline constexpr const char* kPromptSlopeAlgorithm = "Slope Algorithm";
// One Yes covers all three steps that the text lists.
inline constexpr const char* kPromptConfirmModeSwitch = "Confirm close open data, switch program mode, and close program";
inline constexpr const char* kPromptSaveNewDEM = "Save new DEM";
inline constexpr const char* kPromptConfirmDeleteDEM = "Confirm delete DEM";
// A prompt added to this header must also be entered by hand in kAllPrompts below. Nothing ties
// the two together, and a check against that list would treat an answer to a prompt left out of it
// as naming no question.
inline constexpr const char* kPromptRewriteDEM = "Rewrite DEM";

// Every prompt above, for checks that an answer names a question the
// program asks.
inline constexpr const char* kAllPrompts[] = {
    kPromptOverwriteFile,
    kPromptAppendFile,
    kPromptEquatorialRadius,
    kPromptEccentricity,
    kPromptEccentricitySquared,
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
    kPromptMissingValue,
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
    kPromptAveragingLength,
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
