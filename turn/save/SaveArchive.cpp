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

void CSaveWriter::PersonList(const CGeneralList& list) {
  int n = 0;
  for (const CGeneral* g : list) {
    if (n == kListPersons) break;
    U16(m_world.IndexOf(g));
    ++n;
  }
  for (; n < kListPersons; ++n) U16(static_cast<u16>(kPersonCount));
}

void CSaveWriter::UnitList(const CUnitList& list) {
  int n = 0;
  for (const CUnit* u : list) {
    if (n == kListUnits) break;
    U16(UnitIdOf(u));
    ++n;
  }
  for (; n < kListUnits; ++n) U16(kUnitIdNone);
}

void CSaveWriter::CityList(const CCityList& list) {
  int n = 0;
  for (const CCity* c : list) {
    if (n == kListCities) break;
    U8(m_world.IndexOf(c));
    ++n;
  }
  for (; n < kListCities; ++n) U8(static_cast<u8>(kCityCount));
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
  if (!m_failed && static_cast<std::size_t>(n) * bytesEach > m_size - m_pos) Fail();
  if (m_failed) n = 0;
}

void CSaveReader::PersonList(CGeneralList& list) {
  if (m_world) list.RemoveAll();
  bool ended = false;
  for (int i = 0; i < kListPersons; ++i) {
    u16 index = 0;
    U16(index);
    if (ended) continue;
    if (index == kPersonCount) {
      ended = true;
    } else {
      Require(index < kPersonCount);
      if (m_world && !m_failed) list.AddTail(m_world->General(index));
    }
  }
}

void CSaveReader::UnitList(CUnitList& list) {
  if (m_world) list.RemoveAll();
  bool ended = false;
  for (int i = 0; i < kListUnits; ++i) {
    u16 id = 0;
    U16(id);
    if (ended) continue;
    if (id == kUnitIdNone) {
      ended = true;
    } else {
      Require(id < kUnitIdNone);
      if (m_world && !m_failed) list.AddTail(m_world->UnitById(id));
    }
  }
}

void CSaveReader::CityList(CCityList& list) {
  if (m_world) list.RemoveAll();
  bool ended = false;
  for (int i = 0; i < kListCities; ++i) {
    u8 index = 0;
    U8(index);
    if (ended) continue;
    if (index == kCityCount) {
      ended = true;
    } else {
      Require(index < kCityCount);
      if (m_world && !m_failed) list.AddTail(m_world->City(index));
    }
  }
}
