/*
 * Turns record lists into fixed-length index arrays for a save, and reads saved fields back with
 * checks. Each read goes through Take, which advances the position or fails; after the first
 * failure numeric reads give 0 and the position stands still, so a caller can read on and test
 * Failed at the end.
 */
#include "turn/save/SaveArchive.h"

#include <cstring>

#include "world/World.h"

namespace {

constexpr int kListPersons = kPersonCount;
constexpr int kListUnits = kUnitIdNone;
constexpr int kListCities = kCityCount;
constexpr u16 kFirstDeadId = 601;

u16 UnitIdOf(const CUnit* unit) {
  u16 id = kUnitIdNone;
  return unit ? unit->GlobalId(id) : kUnitIdNone;
}

}  // namespace

// ---- writer ----

template <class T, class L, class F>
void CSaveWriter::WriteList(const L& list, int entries, T none, F index) {
  // A shorter list is padded and a longer one cut, so the array keeps its size: three cities give
  // 3 indexes and then 77 times the none value 80.
  int n = 0;
  for (const auto* record : list) {
    if (n == entries) break;
    Put(index(record));
    ++n;
  }
  for (; n < entries; ++n) Put(none);
}

void CSaveWriter::PersonList(const CGeneralList& list) {
  WriteList(list, kListPersons, static_cast<u16>(kPersonCount), [this](const CGeneral* g) { return m_world.IndexOf(g); });
}

void CSaveWriter::UnitList(const CUnitList& list) {
  WriteList(list, kListUnits, kUnitIdNone, UnitIdOf);
}

void CSaveWriter::CityList(const CCityList& list) {
  WriteList(list, kListCities, static_cast<u8>(kCityCount), [this](const CCity* c) { return m_world.IndexOf(c); });
}

// ---- reader ----

void CSaveReader::Fail() {
  if (m_failed) return;
  m_failed = true;
  m_failedAt = m_fieldStart;
}

const u8* CSaveReader::Take(std::size_t n) {
  m_fieldStart = m_pos;
  if (m_failed) return nullptr;
  // Compared by subtraction: m_pos never exceeds m_size, so this cannot wrap, while m_pos + n
  // could.
  if (n > m_size - m_pos) {
    Fail();
    return nullptr;
  }
  const u8* p = m_data + m_pos;
  m_pos += n;
  return p;
}

void CSaveReader::U8(u8& v) {
  const u8* p = Take(1);
  v = p ? p[0] : u8(0);
}

void CSaveReader::U16(u16& v) {
  const u8* p = Take(2);
  v = p ? static_cast<u16>(p[0] | (p[1] << 8)) : u16(0);
}

void CSaveReader::U32(u32& v) {
  const u8* p = Take(4);
  v = p ? static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
              (static_cast<u32>(p[3]) << 24)
        : 0u;
}

void CSaveReader::S16(s16& v) {
  u16 w = 0;
  U16(w);
  v = static_cast<s16>(w);
}

void CSaveReader::S32(s32& v) {
  u32 w = 0;
  U32(w);
  v = static_cast<s32>(w);
}

void CSaveReader::Text(char* field, std::size_t size) {
  const u8* p = Take(size);
  // After a failure the field keeps what it held; it is not zeroed as the numbers are.
  if (p) std::memcpy(field, p, size);
}

void CSaveReader::Reserved(std::size_t n) { Take(n); }

void CSaveReader::Index(u8& v, u32 none) {
  U8(v);
  Require(v <= none);
}

void CSaveReader::Index(u16& v, u32 none) {
  U16(v);
  Require(v <= none);
}

void CSaveReader::Range(u8& v, u32 lo, u32 hi) {
  U8(v);
  Require(v >= lo && v <= hi);
}

void CSaveReader::RangeS32(s32& v, s32 lo, s32 hi) {
  S32(v);
  Require(v >= lo && v <= hi);
}

void CSaveReader::PersonLink(u16& v) {
  U16(v);
  // 500 passes as none and 601 and up as dead ids; 501 to 600 are refused.
  Require(v <= kPersonCount || v >= kFirstDeadId);
}

void CSaveReader::Point(CMapPoint& p) {
  S16(p.x);
  S16(p.y);
}

void CSaveReader::MapCell(CMapPoint& p) {
  const std::size_t start = m_pos;
  Point(p);
  m_fieldStart = start;  // a failure names the point, not its y
  Require(IsMapPointInMap(p));
}

void CSaveReader::Count(u16& n, std::size_t bytesEach) {
  U16(n);
  // Ten parts of 6 bytes need 60, so with 50 left this fails, and the 0 set below gives a loop
  // over the count nothing to do.
  if (!m_failed && static_cast<std::size_t>(n) * bytesEach > m_size - m_pos) Fail();
  if (m_failed) n = 0;
}

template <class T, class L, class F>
void CSaveReader::ReadList(L& list, int entries, T none, F record) {
  if (m_world) list.RemoveAll();
  bool ended = false;
  for (int i = 0; i < entries; ++i) {
    T v = 0;
    // Taken even after the end, as the position must pass the whole array: a city list fills 80
    // bytes even with two cities in it.
    Get(v);
    if (ended) continue;  // what follows the first none is not read
    if (v == none) {
      ended = true;
    } else {
      Require(v < none);
      // After a failed read v is 0, a valid index, so without the m_failed test record 0 would be
      // appended again and again.
      if (m_world && !m_failed) list.AddTail(record(v));
    }
  }
}

void CSaveReader::PersonList(CGeneralList& list) {
  ReadList(list, kListPersons, static_cast<u16>(kPersonCount), [this](u16 i) { return m_world->General(i); });
}

void CSaveReader::UnitList(CUnitList& list) {
  ReadList(list, kListUnits, kUnitIdNone, [this](u16 id) { return m_world->UnitById(id); });
}

void CSaveReader::CityList(CCityList& list) {
  ReadList(list, kListCities, static_cast<u8>(kCityCount), [this](u8 i) { return m_world->City(i); });
}
