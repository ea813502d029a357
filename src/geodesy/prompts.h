// The questions asked for the ellipsoid of a custom projection, by
// name: the code that asks, the batch tool that answers and the tests spell
// each prompt through these, so a reworded question cannot leave an answer
// behind.
#pragma once

namespace tv {

inline constexpr const char* kPromptEquatorialRadius = "a (equatorial radius)";
inline constexpr const char* kPromptEccentricity = "e (eccentricity)";
inline constexpr const char* kPromptEccentricitySquared = "e2";

// Every prompt above, for checks that an answer names a question asked here.
inline constexpr const char* kGeodesyPrompts[] = {
    kPromptEquatorialRadius,
    kPromptEccentricity,
    kPromptEccentricitySquared,
};

}  // namespace tv
