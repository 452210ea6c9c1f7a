/*
 * Answers questions about one map region: which regions it borders, which nations hold cities in
 * it, how far its culture zone lies from a person's, and which fixed code groups it falls in.
 * Borders are folded at compile time from a table into one bit mask per region code, so a border
 * test is a single shift. Ownership is not stored in the region: it is worked out afresh by
 * walking the world's cities and comparing the region under each with this one by address.
 */
#include "world/map/Area.h"

#include <cstdint>
#include <cstring>

#include "world/World.h"

namespace {

// The neighbours of each region code with a row of the border table, itself included; the
// relation is symmetric. Codes without a row (14-17, 19-26) border nothing, not even
// themselves; 37-55 border only themselves.
struct CAreaBorders {
  u8 code;
  // Must match the number of codes listed. Unlisted slots are 0, so a larger count would make
  // region 0 a neighbour.
  u8 count;
  u8 neighbours[7];
};

// IsAdjacent reads the row of one region only, so a border has to be entered in both rows.
constexpr CAreaBorders kAreaBorders[] = {
    {0, 1, {0}},
    {1, 7, {1, 2, 3, 4, 31, 33, 35}},
    {2, 4, {1, 2, 3, 18}},
    {3, 7, {1, 2, 3, 5, 6, 18, 33}},
    {4, 5, {1, 4, 27, 33, 35}},
    {5, 5, {3, 5, 6, 18, 34}},
    {6, 7, {3, 5, 6, 27, 32, 33, 34}},
    {7, 4, {7, 8, 11, 34}},
    {8, 3, {7, 8, 9}},
    {9, 2, {8, 9}},
    {10, 4, {10, 11, 28, 29}},
    {11, 7, {7, 10, 11, 28, 32, 34, 36}},
    {12, 4, {12, 28, 29, 30}},
    {13, 1, {13}},
    {18, 4, {2, 3, 5, 18}},
    {27, 6, {4, 6, 27, 32, 33, 35}},
    {28, 5, {10, 11, 12, 28, 29}},
    {29, 4, {10, 12, 28, 29}},
    {30, 2, {12, 30}},
    {31, 2, {1, 31}},
    {32, 4, {6, 11, 27, 32}},
    {33, 6, {1, 3, 4, 6, 27, 33}},
    {34, 5, {5, 6, 7, 11, 34}},
    {35, 4, {1, 4, 27, 35}},
    {36, 2, {11, 36}},
};

// One bit per neighbouring code, by code.
struct CAreaAdjacency {
  std::uint64_t m_bits[kAreaCount];
  constexpr CAreaAdjacency() : m_bits{} {
    // Code 9 with neighbours 8 and 9 gets bits 8 and 9, the mask 0x300.
    for (const CAreaBorders& row : kAreaBorders)
      for (u8 i = 0; i < row.count; ++i) m_bits[row.code] |= std::uint64_t(1) << row.neighbours[i];
    for (u8 code = 37; code < kAreaCount; ++code) m_bits[code] |= std::uint64_t(1) << code;
  }
};

constexpr CAreaAdjacency kAreaAdjacency;

constexpr bool CodeIn(u8 code, u8 first, u8 last) { return code >= first && code <= last; }

// The region of the map cell a placed city stands on; null for a city off the map.
const CArea* AreaOfCity(const CCity* city) {
  // The bounds test comes before the map lookup, so AreaAt is asked about map cells only.
  if (!city->IsPlaced() || !IsMapPointInMap(city->Position())) return nullptr;
  return g_World.Map().AreaAt(city->Position());
}

}  // namespace

CArea::CArea() : m_code(0), m_name{}, m_landmass(0), m_cultureZone(0), m_class(0), m_plague(0) {}

void CArea::SetName(const char* text) {
  // Clearing the whole field supplies the terminator and leaves no old bytes for Hash to pick up.
  // The text must not point into this field.
  std::memset(m_name, 0, sizeof m_name);
  if (!text) return;
  int n = 0;
  while (text[n] != '\0') {
    // A lead byte just before the terminator counts as a single byte, so the scan never steps over
    // the end.
    const bool lead = static_cast<u8>(text[n]) >= 0x81 && text[n + 1] != '\0';
    const int width = lead ? 2 : 1;
    // With 13 bytes taken, a double-byte character would reach 15, over the limit of 14, so the
    // name ends at 13.
    if (n + width > kAreaNameSize - 1) break;
    n += width;
  }
  std::memcpy(m_name, text, static_cast<std::size_t>(n));
}

u8 CArea::Class() const {
  if (m_class <= 1) return 0;
  if (m_class <= 3) return 1;
  if (m_class <= 7) return 2;
  if (m_class <= 10) return 3;
  return 4;
}

u8 CArea::Index(u8& out) const { return out = g_World.IndexOf(this); }

u8 CArea::UsesAltPictureSet(u8& out) const {
  const u8 zone = m_cultureZone;
  return out = (zone == 2 || zone == 4 || zone == 5 || zone == 6) ? 1 : 0;
}

bool CArea::IsAdjacent(const CArea* other) const {
  // Codes above 55 have no mask, and the check also keeps the shift below 64.
  if (!other || m_code >= kAreaCount || other->m_code >= kAreaCount) return false;
  return (kAreaAdjacency.m_bits[m_code] >> other->m_code) & 1u;
}

u8 CArea::SoleOwnerNation(u8& out) const {
  // kNationCount stands for no owner found yet, and is also the answer for two owners.
  u8 owner = kNationCount;
  for (u32 i = 0; i < kCityCount; ++i) {
    const CCity* city = g_World.City(i);
    if (city->IsUnowned() || AreaOfCity(city) != this) continue;
    if (owner == kNationCount)
      owner = city->OwnerIndex();
    else if (owner != city->OwnerIndex())
      return out = kNationCount;
  }
  return out = owner;
}

bool CArea::HasCityOf(const CNation* nation) const {
  if (!nation) return false;
  const u8 index = g_World.IndexOf(nation);
  if (index >= kNationCount) return false;
  for (u32 i = 0; i < kCityCount; ++i) {
    const CCity* city = g_World.City(i);
    if (city->OwnerIndex() == index && AreaOfCity(city) == this) return true;
  }
  return false;
}

u8 CArea::ZoneDistance(const CGeneral* person) const {
  if (!person) return 0;
  const int zone = person->OriginCulture();
  // The subtraction is done in int, so zones 2 and 5 give -3 and then 3 instead of wrapping.
  const int d = int(m_cultureZone) - zone;
  return static_cast<u8>(d < 0 ? -d : d);
}

bool CArea::IsEventExcluded() const { return CodeIn(m_code, 14, 17) || CodeIn(m_code, 19, 26); }

bool CArea::IsInGroup1() const { return CodeIn(m_code, 1, 12) || m_code == 18 || CodeIn(m_code, 27, 36); }

bool CArea::IsInGroup2() const {
  return CodeIn(m_code, 10, 13) || CodeIn(m_code, 28, 30) || m_code == 32 || m_code == 36 || CodeIn(m_code, 46, 55);
}

bool CArea::IsInGroup3() const { return m_code == 1 || m_code == 2; }

bool CArea::IsInGroup4() const {
  return m_code == 37 || CodeIn(m_code, 39, 48) || CodeIn(m_code, 50, 53) || m_code == 55;
}

void CArea::Hash(CWorldHash& h) const {
  h.U8(m_code);
  // The full array is hashed, including bytes after the terminator.
  h.Bytes(m_name, sizeof m_name);
  h.U8(m_landmass);
  h.U8(m_cultureZone);
  h.U8(m_class);
  h.U8(m_plague);
}
