// Small value types of the world's records: clamped indexes and fields, packed bit fields,
// the game's random generator and the saturating arithmetic the rules use everywhere.
#pragma once
#include <cstdint>

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using s16 = std::int16_t;
using s32 = std::int32_t;

// ---- clamped indexes: constructing stores min(value, none) ----

template <u32 None, class T = u8>
class CClampedIndex {
 public:
  static constexpr T kNone = static_cast<T>(None);
  constexpr CClampedIndex() = default;
  constexpr CClampedIndex(u32 v) : m_value(static_cast<T>(v < None ? v : None)) {}
  constexpr T Get() const { return m_value; }
  constexpr operator T() const { return m_value; }
  constexpr bool IsNone() const { return m_value == kNone; }
  constexpr void Copy(const CClampedIndex& other) { m_value = other.m_value; }

 private:
  T m_value = kNone;
};

using CIndex80 = CClampedIndex<80>;          // nations and cities
using CAreaIndex = CClampedIndex<56>;        // regions
using CProductIndex = CClampedIndex<31>;     // specialty products
using CTechIndex = CClampedIndex<10>;        // the ten technologies
using CTroopTypeIndex = CClampedIndex<4>;    // infantry, archers, cavalry, navy
using CMapObjectKind = CClampedIndex<26>;    // 14..21 are the unit kinds
using CIndex8 = CClampedIndex<8>;
using CTroopSlotIndex = CClampedIndex<5, u32>;  // the five troop slots of an army

// ---- clamped fields: a reference to a record field that stores min(value, Max) ----

template <class T, u32 Max>
class CClampedField {
 public:
  explicit CClampedField(T& field) : m_field(field) {}
  void Assign(u32 v) { m_field = static_cast<T>(v < Max ? v : Max); }
  T Get() const { return m_field; }
  // The stored value itself, for the save game's reader and writer.
  T& Ref() { return m_field; }

 private:
  T& m_field;
};

using CByteMax7 = CClampedField<u8, 7>;
using CByteMax10 = CClampedField<u8, 10>;
using CByteMax24 = CClampedField<u8, 24>;
using CByteMax31 = CClampedField<u8, 31>;
using CByteMax100 = CClampedField<u8, 100>;
using CByteMax255 = CClampedField<u8, 255>;
using CWordMax1000 = CClampedField<u16, 1000>;

constexpr u16 AddCapU16(u16 a, u16 b, u16 cap);

// A city's gold or food: gains stop at 50000.
class CWordMax50000 : public CClampedField<u16, 50000> {
 public:
  explicit CWordMax50000(u16& field) : CClampedField(field), m_word(field) {}
  void Add(u32 v) { m_word = AddCapU16(m_word, static_cast<u16>(v < 50000 ? v : 50000), 50000); }

 private:
  u16& m_word;
};

inline void SetAreaIndex(u8& field, u32 v) { field = static_cast<u8>(v < 56 ? v : 56); }
inline void SetNationIndex(u8& field, u32 v) { field = static_cast<u8>(v < 80 ? v : 80); }
inline void SetPersonIndex(u16& field, u32 v) { field = static_cast<u16>(v < 500 ? v : 500); }

// ---- packed bit fields: a field is a word and a mask of contiguous bits ----

template <class W>
constexpr W LowestBit(W mask) {
  return static_cast<W>(mask & static_cast<W>(~mask + 1));
}

template <class W>
constexpr W GetField(W word, W mask) {
  return mask == 0 ? W(0) : static_cast<W>((word & mask) / LowestBit(mask));
}

// The value is not masked: callers clamp it to the field's range first.
template <class W>
constexpr void SetField(W& word, W mask, u32 v) {
  word = static_cast<W>((word & static_cast<W>(~mask)) | static_cast<W>(v * LowestBit(mask)));
}

constexpr u8 GetFieldU8(u8 word, u8 mask) { return GetField<u8>(word, mask); }
constexpr u16 GetFieldU16(u16 word, u16 mask) { return GetField<u16>(word, mask); }
constexpr u32 GetFieldU32(u32 word, u32 mask) { return GetField<u32>(word, mask); }
constexpr void SetFieldU8(u8& word, u8 mask, u32 v) { SetField<u8>(word, mask, v); }
constexpr void SetFieldU16(u16& word, u16 mask, u32 v) { SetField<u16>(word, mask, v); }
constexpr void SetFieldU32(u32& word, u32 mask, u32 v) { SetField<u32>(word, mask, v); }

// A reference bound to one packed field of a record word.
template <class W>
class CFieldRef {
 public:
  constexpr CFieldRef() = default;
  constexpr CFieldRef(W& word, W mask) : m_word(&word), m_mask(mask) {}
  constexpr void Bind(W& word, W mask) {
    m_word = &word;
    m_mask = mask;
  }
  constexpr W Get() const { return m_word ? GetField<W>(*m_word, m_mask) : W(0); }
  constexpr void Set(u32 v) const {
    if (m_word) SetField<W>(*m_word, m_mask, v);
  }
  // Copies a one-bit flag from another one-bit field.
  template <class V>
  constexpr void AssignFlag(const CFieldRef<V>& other) const {
    Set(other.Get() & 1u);
  }
  constexpr W Mask() const { return m_mask; }

  // Boolean assigners of one bit of a word (the number is the bit): any non-zero value
  // stores 1, zero stores 0.
  template <unsigned Bit>
  static constexpr void AssignBit(W& word, u32 v) {
    SetField<W>(word, static_cast<W>(1u << Bit), v != 0 ? 1u : 0u);
  }
  static constexpr void AssignBit3(W& word, u32 v) { AssignBit<3>(word, v); }
  static constexpr void AssignBit4(W& word, u32 v) { AssignBit<4>(word, v); }
  static constexpr void AssignBit5(W& word, u32 v) { AssignBit<5>(word, v); }
  static constexpr void AssignBit6(W& word, u32 v) { AssignBit<6>(word, v); }
  static constexpr void AssignBit7(W& word, u32 v) { AssignBit<7>(word, v); }
  static constexpr void AssignBit8(W& word, u32 v) { AssignBit<8>(word, v); }
  static constexpr void AssignBit10(W& word, u32 v) { AssignBit<10>(word, v); }
  static constexpr void AssignBit11(W& word, u32 v) { AssignBit<11>(word, v); }
  static constexpr void AssignBit12(W& word, u32 v) { AssignBit<12>(word, v); }
  static constexpr void AssignBit13(W& word, u32 v) { AssignBit<13>(word, v); }
  static constexpr void AssignBit14(W& word, u32 v) { AssignBit<14>(word, v); }
  static constexpr void AssignBit15(W& word, u32 v) { AssignBit<15>(word, v); }

 private:
  W* m_word = nullptr;
  W m_mask = 0;
};

using CFieldRef8 = CFieldRef<u8>;
using CFieldRef16 = CFieldRef<u16>;
using CFieldRef32 = CFieldRef<u32>;

// A mask of the bits lo..hi of a word.
template <class W>
constexpr W BitsMask(unsigned lo, unsigned hi) {
  return static_cast<W>(((hi >= 31 ? 0xFFFFFFFFu : ((1u << (hi + 1)) - 1u)) >> lo) << lo);
}

// ---- the game's one random generator ----

void SeedRandom(u32 seed);
u32 RandomState();
void SetRandomState(u32 state);
u16 RandomRaw();                 // one draw, 0..32767
u16 Random(u16 n);               // 0..n-1; 0 without a draw for n = 0
bool Chance(u16 percent);        // Random(100) < percent, always one draw

// ---- saturating and scaling arithmetic (all unsigned) ----

constexpr u32 WeightedMean(u32 a, u32 wa, u32 b, u32 wb) {
  const u32 w = wa + wb;
  return w == 0 ? 0 : (a * wa + b * wb) / w;
}

constexpr u8 AddCapU8(u8 a, u8 b, u8 cap) {
  const u32 s = u32(a) + b;
  return static_cast<u8>(s < cap ? s : cap);
}
constexpr u16 AddCapU16(u16 a, u16 b, u16 cap) {
  const u32 s = u32(a) + b;
  return static_cast<u16>(s < cap ? s : cap);
}
constexpr u32 AddCapU32(u32 a, u32 b, u32 cap) {
  const u32 s = a + b;  // wraps, as the rules expect
  return s < cap ? s : cap;
}
constexpr u32 AddCapU32Safe(u32 a, u32 b, u32 cap) { return (a > cap || b > cap - a) ? cap : a + b; }

constexpr u8 SubSatU8(u8 a, u8 b) { return a > b ? static_cast<u8>(a - b) : 0; }
constexpr u16 SubSatU16(u16 a, u16 b) { return a > b ? static_cast<u16>(a - b) : 0; }
constexpr u32 SubSatU32(u32 a, u32 b) { return a > b ? a - b : 0; }

constexpr u8 SubMinU8(u8 a, u8 b, u8 m) { return u32(a) > u32(b) + m ? static_cast<u8>(a - b) : m; }
constexpr u16 SubMinU16(u16 a, u16 b, u16 m) { return u32(a) > u32(b) + m ? static_cast<u16>(a - b) : m; }
constexpr u32 SubMinU32(u32 a, u32 b, u32 m) { return a > b + m ? a - b : m; }

// The product is formed in 64 bits, so 60000 × 60000 does not overflow.
constexpr u16 MulDivU16(u16 a, u16 b, u16 c) {
  if (c == 0) return 0xFFFF;
  return static_cast<u16>((std::int64_t(a) * b) / c);
}
constexpr u32 MulDivU32(u32 a, u32 b, u32 c) { return c == 0 ? 0xFFFFFFFFu : (a * b) / c; }
// a × b / c as the Windows kernel computes it: a 64-bit product, the quotient rounded to the
// nearest integer with halves away from zero; -1 for c = 0 or a result outside 32 bits.
constexpr s32 MulDiv(s32 a, s32 b, s32 c) {
  if (c == 0) return -1;
  const std::int64_t product = std::int64_t(a) * b;
  const std::int64_t divisor = c;
  std::int64_t quotient = product / divisor;
  const std::int64_t rest = product % divisor;
  const std::int64_t twiceRest = 2 * (rest < 0 ? -rest : rest);
  if (twiceRest >= (divisor < 0 ? -divisor : divisor)) quotient += (product < 0) != (divisor < 0) ? -1 : 1;
  if (quotient > INT32_MAX || quotient < INT32_MIN) return -1;
  return static_cast<s32>(quotient);
}
constexpr u16 PercentOf(u16 v, u16 p) { return MulDivU16(v, p, 100); }

// Newton's iteration; exact for every 16-bit value.
constexpr u16 ISqrtU16(u16 v) {
  if (v < 2) return v;
  u32 x = 1;
  for (u32 half = v; x < half; half >>= 1) x <<= 1;
  for (;;) {
    const u32 next = (v / x + x) / 2;
    if (next >= x) return static_cast<u16>(x);
    x = next;
  }
}
