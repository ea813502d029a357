// Conversion of a value computed from a file's contents to an integer type.
// A cast of a double the type cannot hold is undefined behaviour, and a file
// can declare anything: every such conversion goes through here and is
// refused (an empty result) when the value is not finite or out of range.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>

namespace tv {

// The value truncated toward zero, as a cast would, when the type holds it.
template <std::integral Int>
std::optional<Int> CheckedInteger(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double truncated = std::trunc(value);
  // The limits of a 64-bit type are not all doubles: compare against the
  // powers of two that bound them, which are.
  const double below = std::ldexp(1.0, std::numeric_limits<Int>::digits);
  const double lowest = std::numeric_limits<Int>::is_signed ? -below : 0.0;
  if (truncated < lowest || truncated >= below) return std::nullopt;
  return static_cast<Int>(truncated);
}

}  // namespace tv
