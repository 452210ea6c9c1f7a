// The two directions in which the save game's field lists (SaveRecords.h) are walked. A field
// list names every field of a record once, in file order, at its width, with what it may hold;
// the writer appends the fields little-endian as they stand, the reader takes them back in the
// same order and checks each against what it may hold.
//
// The reader runs twice over a file: first over scratch records, without a world, only to
// check (the world is not touched); then, once everything checked out, into the world, where
// it also rebuilds the lists the file keeps as index arrays.
#pragma once
#include <cstddef>
#include <vector>

#include "world/Lists.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CWorld;

class CSaveWriter {
 public:
  static constexpr bool kReading = false;

  // Appends to out; list entries are named by their indexes in the world's tables.
  CSaveWriter(std::vector<u8>& out, CWorld& world) : m_out(out), m_world(world) {}

  void U8(const u8& v) { m_out.push_back(v); }
  void U16(const u16& v) {
    m_out.push_back(static_cast<u8>(v));
    m_out.push_back(static_cast<u8>(v >> 8));
  }
  void U32(const u32& v) {
    U16(static_cast<u16>(v));
    U16(static_cast<u16>(v >> 16));
  }
  void S16(const s16& v) { U16(static_cast<u16>(v)); }
  void S32(const s32& v) { U32(static_cast<u32>(v)); }
  // The whole field, the bytes behind the terminator included.
  void Text(const char* field, std::size_t size) {
    const u8* p = reinterpret_cast<const u8*>(field);
    m_out.insert(m_out.end(), p, p + size);
  }
  // Bytes nobody reads: zeros.
  void Reserved(std::size_t n) { m_out.insert(m_out.end(), n, 0); }

  // Checked fields are written as they stand.
  void Index(const u8& v, u32 /*none*/) { U8(v); }
  void Index(const u16& v, u32 /*none*/) { U16(v); }
  void Range(const u8& v, u32 /*lo*/, u32 /*hi*/) { U8(v); }
  void RangeS32(const s32& v, s32 /*lo*/, s32 /*hi*/) { S32(v); }
  void PersonLink(const u16& v) { U16(v); }
  void Point(const CMapPoint& p) {
    S16(p.x);
    S16(p.y);
  }
  void MapCell(const CMapPoint& p) { Point(p); }
  void Count(const u16& n, std::size_t /*bytesEach*/) { U16(n); }
  void Require(bool /*holds*/) {}

  // The lists as fixed arrays: the indexes in list order, then the none value up to the end.
  void PersonList(const CGeneralList& list);  // 500 person indexes
  void UnitList(const CUnitList& list);       // 4080 global unit ids
  void CityList(const CCityList& list);       // 80 city indexes

 private:
  void Put(u8 v) { U8(v); }
  void Put(u16 v) { U16(v); }
  template <class T, class L, class F>
  void WriteList(const L& list, int entries, T none, F index);

  std::vector<u8>& m_out;
  CWorld& m_world;
};

class CSaveReader {
 public:
  static constexpr bool kReading = true;

  // Reads the bytes; with a world the lists are rebuilt from its records, without one they are
  // only checked. The bytes must outlive the reader.
  CSaveReader(const u8* data, std::size_t size, CWorld* world) : m_data(data), m_size(size), m_world(world) {}

  // A read ran past the end or a value broke its field's rule; every read after that gives 0.
  bool Failed() const { return m_failed; }
  // Where the first failure was found (the offset of the field behind it).
  std::size_t FailedAt() const { return m_failedAt; }
  std::size_t Position() const { return m_pos; }
  bool AtEnd() const { return m_pos == m_size; }

  void U8(u8& v);
  void U16(u16& v);
  void U32(u32& v);
  void S16(s16& v);
  void S32(s32& v);
  void Text(char* field, std::size_t size);
  void Reserved(std::size_t n);

  // An index of a table of `none` records: below none, or none itself.
  void Index(u8& v, u32 none);
  void Index(u16& v, u32 none);
  void Range(u8& v, u32 lo, u32 hi);
  void RangeS32(s32& v, s32 lo, s32 hi);
  // A family link: a person index, 500 (none) or a dead id (601 and up) that names no record.
  void PersonLink(u16& v);
  void Point(CMapPoint& p);
  // A road or wall cell: a point on the map.
  void MapCell(CMapPoint& p);
  // The number of parts that follow, each bytesEach bytes: they must fit in what is left.
  void Count(u16& n, std::size_t bytesEach);
  void Require(bool holds) {
    if (!holds) Fail();
  }

  void PersonList(CGeneralList& list);
  void UnitList(CUnitList& list);
  void CityList(CCityList& list);

 private:
  // The next n bytes, or null (and failed) when fewer are left.
  const u8* Take(std::size_t n);
  void Fail();
  void Get(u8& v) { U8(v); }
  void Get(u16& v) { U16(v); }
  // Entries up to the first none name records; each is checked, and with a world appended.
  template <class T, class L, class F>
  void ReadList(L& list, int entries, T none, F record);

  const u8* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
  CWorld* m_world;
  bool m_failed = false;
  std::size_t m_failedAt = 0;
  std::size_t m_fieldStart = 0;
};
