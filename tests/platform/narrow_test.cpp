// Narrowing to 16 bits: saturating at the ends, or keeping the low bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "platform/narrow.h"

namespace {

TEST(NarrowTest, Clamp16SaturatesEveryWidth) {
  const struct {
    int64_t value;
    int16_t clamped;
  } cases[] = {{0, 0},           {-5, -5},         {32767, 32767},     {32768, 32767},
               {-32768, -32768}, {-32769, -32768}, {INT64_MAX, 32767}, {INT64_MIN, -32768}};
  for (const auto& c : cases) {
    EXPECT_EQ(Clamp16(c.value), c.clamped) << c.value;
    // The 32-bit form is tried only where the cast keeps the value: INT64_MAX cut to 32 bits is
    // -1, which would clamp to -1 and not to 32767.
    if (c.value >= INT32_MIN && c.value <= INT32_MAX) {
      EXPECT_EQ(Clamp16(static_cast<int32_t>(c.value)), c.clamped) << c.value;
    }
  }
  EXPECT_EQ(Clamp16(uint32_t{40000}), 32767);
  // Read as a signed 16-bit number these bits would be -1; the unsigned value must saturate
  // instead.
  EXPECT_EQ(Clamp16(uint16_t{65535}), 32767);
}

// Flooring would turn -1.9 into -2. NAN compares false with both limits, so it needs an answer of
// its own, 0.
TEST(NarrowTest, Clamp16OfADoubleCutsTowardZero) {
  const struct {
    double value;
    int16_t clamped;
  } cases[] = {{1.9, 1}, {-1.9, -1}, {1e9, 32767}, {-1e9, -32768}, {INFINITY, 32767}, {NAN, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(Clamp16(c.value), c.clamped) << c.value;
}

TEST(NarrowTest, Wrap16KeepsTheLowBits) {
  EXPECT_EQ(Wrap16(int32_t{0x12345}), 0x2345);
  // 32768 is 0x8000, whose top bit is the sign in 16 bits.
  EXPECT_EQ(Wrap16(int32_t{32768}), -32768);
  EXPECT_EQ(Wrap16(int32_t{-1}), -1);
}

}  // namespace
