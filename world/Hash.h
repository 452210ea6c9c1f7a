// The world's checksum: every table, field by field, in a fixed order. Two games with the
// same tables give the same value whatever the memory layout.
#pragma once
#include <cstddef>
#include <cstdint>

#include "world/map/MapPoint.h"
#include "world/Values.h"

class CWorldHash {
 public:
  void U8(u8 v) { Byte(v); }
  void U16(u16 v) {
    Byte(static_cast<u8>(v));
    Byte(static_cast<u8>(v >> 8));
  }
  void U32(u32 v) {
    U16(static_cast<u16>(v));
    U16(static_cast<u16>(v >> 16));
  }
  void S16(s16 v) { U16(static_cast<u16>(v)); }
  void S32(s32 v) { U32(static_cast<u32>(v)); }
  void Point(const CMapPoint& p) {
    S16(p.x);
    S16(p.y);
  }
  void Bytes(const void* data, std::size_t n) {
    const u8* p = static_cast<const u8*>(data);
    for (std::size_t i = 0; i < n; ++i) Byte(p[i]);
  }
  template <class T, std::size_t N>
  void Array(const T (&a)[N]) {
    for (const T& v : a) Value(v);
  }
  void Value(u8 v) { U8(v); }
  void Value(u16 v) { U16(v); }
  void Value(u32 v) { U32(v); }
  void Value(s16 v) { S16(v); }
  void Value(s32 v) { S32(v); }
  void Value(char v) { U8(static_cast<u8>(v)); }
  void Value(const CMapPoint& p) { Point(p); }

  std::uint64_t Result() const { return m_hash; }

 private:
  void Byte(u8 b) {
    m_hash ^= b;
    m_hash *= 0x100000001B3ull;
  }
  std::uint64_t m_hash = 0xCBF29CE484222325ull;
};
