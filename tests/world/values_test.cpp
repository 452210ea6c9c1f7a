/*
 * Pins the arithmetic the world is built on: integer roots, the random generator, capped sums and
 * differences, clamped and packed fields, and the geometry of map cells. The generator keeps one
 * shared state, so each random test sets it before drawing and reads it back to count the draws.
 * The clamped wrappers and field references hold no value of their own here: they are bound to a
 * local variable, and the tests look at that variable after writing through them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "world/map/MapPoint.h"
#include "world/Values.h"

TEST(ISqrtU16, ExactForEverySixteenBitValue) {
  for (u32 v = 0; v <= 0xFFFF; ++v) {
    // The floating-point root is only a first guess. The two loops move it to the largest r with r
    // * r <= v, so 15 gives 3 and 16 gives 4.
    u32 r = static_cast<u32>(std::sqrt(static_cast<double>(v)));
    while (r * r > v) --r;
    while ((r + 1) * (r + 1) <= v) ++r;
    ASSERT_EQ(ISqrtU16(static_cast<u16>(v)), r) << "v = " << v;
  }
}

TEST(Random, DrawsFromKnownState) {
  // state = state * 214013 + 2531011; result = bits 16..30.
  SetRandomState(0);
  // From state 0 the first step leaves 2531011, and 2531011 >> 16 is 38.
  EXPECT_EQ(RandomRaw(), 38);
  EXPECT_EQ(RandomState(), 2531011u);
  EXPECT_EQ(RandomRaw(), 7719);
  EXPECT_EQ(RandomRaw(), 21238);
  SetRandomState(12345);
  const u32 expected = 12345u * 214013u + 2531011u;
  EXPECT_EQ(Random(1000), ((expected >> 16) & 0x7FFF) % 1000);
}

TEST(Random, ZeroDrawsNothingOneDrawsOnce) {
  SetRandomState(777);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(RandomState(), 777u);
  // The answer can only be 0, yet the state moves on. Replacing such a call by a constant would
  // shift every later draw of a seeded sequence.
  EXPECT_EQ(Random(1), 0);
  EXPECT_NE(RandomState(), 777u);
}

TEST(Random, ChanceAlwaysDrawsOnce) {
  for (u16 p : {u16(0), u16(100), u16(250)}) {
    SetRandomState(99);
    const bool hit = Chance(p);
    EXPECT_EQ(hit, p != 0) << p;
    EXPECT_EQ(RandomState(), 99u * 214013u + 2531011u) << p;
  }
}

TEST(Arithmetic, SaturatesAndClamps) {
  EXPECT_EQ(AddCapU8(200, 100, 255), 255);
  EXPECT_EQ(AddCapU8(20, 10, 255), 30);
  EXPECT_EQ(AddCapU16(60000, 60000, 50000), 50000);
  EXPECT_EQ(AddCapU32(0xFFFFFFFFu, 2, 10), 1u);  // the sum wraps
  EXPECT_EQ(AddCapU32Safe(0xFFFFFFFFu, 2, 10), 10u);
  EXPECT_EQ(AddCapU32Safe(3, 4, 10), 7u);
  EXPECT_EQ(SubSatU8(3, 5), 0);
  EXPECT_EQ(SubSatU16(5, 3), 2);
  EXPECT_EQ(SubSatU32(3, 3), 0u);
  EXPECT_EQ(SubMinU16(10, 5, 7), 7);
  EXPECT_EQ(SubMinU16(20, 5, 7), 15);
  // 250 - 250 is 0, below the minimum, so 10 comes back. In eight bits 250 + 10 would wrap to 4
  // and the minimum would be missed.
  EXPECT_EQ(SubMinU8(250, 250, 10), 10);  // b + m compared without wrap-around
  EXPECT_EQ(SubMinU16(65535, 65535, 1), 1);
  EXPECT_EQ(SubMinU32(20, 5, 7), 15u);
  EXPECT_EQ(WeightedMean(10, 0, 20, 0), 0u);
  // (10 * 1 + 20 * 3) / 4 is 17.5, cut to 17.
  EXPECT_EQ(WeightedMean(10, 1, 20, 3), 17u);
}

TEST(Arithmetic, ScalingAndZeroDivisors) {
  // A zero divisor gives the largest value of the result type here, not the -1 of MulDiv.
  EXPECT_EQ(MulDivU16(123, 456, 0), 65535);
  EXPECT_EQ(MulDivU32(123, 456, 0), 0xFFFFFFFFu);
  EXPECT_EQ(MulDivU16(300, 200, 100), 600);
  EXPECT_EQ(PercentOf(5000, 30), 1500);
  // A product above 2^31 - 1 is formed without overflow.
  EXPECT_EQ(MulDivU16(60000, 60000, 60000), 60000);
  EXPECT_EQ(MulDivU16(50000, 60000, 50000), 60000);
  EXPECT_EQ(MulDivU32(0x10000, 0x10000, 1), 0u);  // modulo 2^32
}

TEST(ClampedValues, IndexesAndFields) {
  EXPECT_EQ(CIndex80(200).Get(), 80);
  EXPECT_EQ(CIndex80(79).Get(), 79);
  EXPECT_EQ(CAreaIndex(56).Get(), 56);
  EXPECT_EQ(CTroopSlotIndex(70000).Get(), 5u);
  u16 person = 0;
  SetPersonIndex(person, 600);
  EXPECT_EQ(person, 500);
  u8 nation = 0;
  SetNationIndex(nation, 79);
  EXPECT_EQ(nation, 79);
  SetNationIndex(nation, 81);
  EXPECT_EQ(nation, 80);
  u8 area = 0;
  // The limit is applied before the value is narrowed: 300 cut to a byte would be 44 and pass as a
  // proper index.
  SetAreaIndex(area, 300);
  EXPECT_EQ(area, 56);
  u8 pct = 0;
  CByteMax100(pct).Assign(250);
  EXPECT_EQ(pct, 100);
  u16 soldiers = 0;
  CWordMax1000(soldiers).Assign(5000);
  EXPECT_EQ(soldiers, 1000);
}

TEST(PackedFields, ReadWriteByMask) {
  u32 word = 0xFFFFFFFFu;
  const u32 mask = BitsMask<u32>(4, 11);
  EXPECT_EQ(mask, 0xFF0u);
  EXPECT_EQ(GetFieldU32(word, mask), 0xFFu);
  // Only bits 4 to 11 change: 0x12 moves up to 0x120, and the bits outside the mask stay set.
  SetFieldU32(word, mask, 0x12);
  EXPECT_EQ(word, 0xFFFFF12Fu);
  EXPECT_EQ(GetFieldU32(word, 0), 0u);
  SetFieldU32(word, 0, 5);  // a mask of 0 changes nothing
  EXPECT_EQ(word, 0xFFFFF12Fu);

  u16 w16 = 0;
  CFieldRef16 ref;
  ref.Bind(w16, BitsMask<u16>(12, 15));
  ref.Set(9);
  EXPECT_EQ(w16, 0x9000);
  EXPECT_EQ(ref.Get(), 9);
  u8 flag = 0;
  CFieldRef8 bit(flag, 0x80);
  CFieldRef16 top(w16, 0x8000);
  // The flag is carried over as set or clear, not by position: bit 15 of 0x9000 sets bit 7 of the
  // byte.
  bit.AssignFlag(top);
  EXPECT_EQ(flag, 0x80);
  EXPECT_EQ(BitsMask<u32>(28, 31), 0xF0000000u);
}

TEST(MapPoint, GeometryAndArithmetic) {
  EXPECT_EQ(MapDistance({10, 4}, {10, 5}), 1);
  // Rows are staggered by half a cell, so the next cell in the same row is two steps away, while a
  // cell in the row below can be one.
  EXPECT_EQ(MapDistance({10, 4}, {11, 4}), 2);
  EXPECT_EQ(MapDistance({10, 4}, {10, 6}), 2);
  EXPECT_TRUE(CMapPoint(10, 4).IsAdjacentTo({9, 5}));
  EXPECT_FALSE(CMapPoint(10, 4).IsAdjacentTo({11, 4}));
  EXPECT_EQ(DivideMapPoint({-3, 5}, 2), CMapPoint(-1, 2));
  EXPECT_EQ(AddMapPoints({1, 2}, {3, 4}), CMapPoint(4, 6));
  EXPECT_EQ(SubtractMapPoints({1, 2}, {3, 4}), CMapPoint(-2, -2));
  EXPECT_EQ(ScaleMapPoint({3, -4}, 3), CMapPoint(9, -12));
  EXPECT_TRUE(CMapPoint(249, 0).IsValid());
  // Even rows reach x 249, odd rows only 248.
  EXPECT_FALSE(CMapPoint(249, 1).IsValid());
  EXPECT_TRUE(CMapPoint(248, 1).IsValid());
  EXPECT_FALSE(CMapPoint(0, 225).IsValid());
  EXPECT_FALSE(CMapPoint(-1, -1).IsValid());
  s32 px = 0, py = 0;
  CMapPoint(3, 5).ToPixel(px, py);
  // An odd row starts 32 pixels further right: 3 * 64 + 32 = 224. Rows lie 16 pixels apart
  // although a cell is 32 high, so they overlap.
  EXPECT_EQ(px, 7 * 32);
  EXPECT_EQ(py, 80);
  const CPixelRect r = CMapPoint(3, 4).ToPixelRect();
  EXPECT_EQ(r.left, 192);
  EXPECT_EQ(r.top, 64);
  EXPECT_EQ(r.right, 256);
  EXPECT_EQ(r.bottom, 96);
}

TEST(ClampedValues, GoldAndFoodStopAt50000) {
  u16 gold = 49000;
  CWordMax50000(gold).Add(2000);
  EXPECT_EQ(gold, 50000);
  CWordMax50000(gold).Assign(70000);
  EXPECT_EQ(gold, 50000);
  gold = 10;
  CWordMax50000(gold).Add(0x10005);  // the gain is not taken modulo 65536
  EXPECT_EQ(gold, 50000);
}
