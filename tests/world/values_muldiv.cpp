/*
 * Checks MulDiv, which multiplies two 32-bit values and divides by a third, for rounding in each
 * combination of signs, for products wider than 32 bits, for failures and for use at compile time.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "world/Values.h"

namespace {

struct MulDivCase {
  s32 a, b, c, expected;
};

}  // namespace

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  const MulDivCase cases[] = {
      {10, 1, 2, 5},   {5, 1, 2, 3},    {7, 1, 2, 4},    {3, 1, 5, 1},   {2, 1, 5, 0},
      {-5, 1, 2, -3},  {5, -1, 2, -3},  {5, 1, -2, -3},  {-5, -1, 2, 3}, {-5, 1, -2, 3},
      {1, 1, 3, 0},    {2, 1, 3, 1},    {-2, 1, 3, -1},  {0, 7, 3, 0},   {99, 1, 1, 99},
      {14, 3, 4, 11},  {-14, 3, 4, -11},
  };
  for (const MulDivCase& t : cases)
    EXPECT_EQ(MulDiv(t.a, t.b, t.c), t.expected) << t.a << " * " << t.b << " / " << t.c;
}

TEST(MulDiv, WideProductAndFailures) {
  // The product needs 64 bits; the quotient fits again.
  EXPECT_EQ(MulDiv(2000000000, 3, 4), 1500000000);
  EXPECT_EQ(MulDiv(INT32_MAX, INT32_MAX, INT32_MAX), INT32_MAX);
  EXPECT_EQ(MulDiv(INT32_MIN, 1, 1), INT32_MIN);
  // A zero divisor or a quotient outside 32 bits gives -1.
  EXPECT_EQ(MulDiv(5, 3, 0), -1);
  // The zero divisor is caught even with a zero product. As -1 is also a proper quotient (-2 * 1 /
  // 3 above), the result alone does not tell a failure.
  EXPECT_EQ(MulDiv(0, 0, 0), -1);
  EXPECT_EQ(MulDiv(INT32_MAX, 2, 1), -1);
  EXPECT_EQ(MulDiv(INT32_MIN, -1, 1), -1);
  EXPECT_EQ(MulDiv(INT32_MIN, 1, -1), -1);
}

static_assert(MulDiv(3, 1, 2) == 2, "usable in constant expressions");
