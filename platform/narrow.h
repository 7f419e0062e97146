// Narrowing to the 16-bit values of coordinates and window words: Clamp16 saturates
// at the ends of int16_t, Wrap16 keeps the low 16 bits as the 16-bit code did.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>

template <std::integral T>
constexpr int16_t Clamp16(T v) {
  using Wide = std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>;
  if constexpr (std::is_signed_v<T>) {
    return static_cast<int16_t>(std::clamp<Wide>(v, INT16_MIN, INT16_MAX));
  } else {
    return static_cast<int16_t>(std::min<Wide>(v, INT16_MAX));
  }
}

// A fraction is cut toward zero first; NaN gives 0.
constexpr int16_t Clamp16(double v) {
  if (!(v == v)) return 0;
  return static_cast<int16_t>(std::clamp(v, double{INT16_MIN}, double{INT16_MAX}));
}

template <std::integral T>
constexpr int16_t Wrap16(T v) {
  return static_cast<int16_t>(v);
}
