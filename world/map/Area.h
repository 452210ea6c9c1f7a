// A region of the map. Each map cell names its region; the region gives its landmass, its
// culture zone (the building style and pictures of its facilities), the yield class of its
// cells and the plague flag.
#pragma once
#include "world/Hash.h"
#include "world/Values.h"

class CGeneral;
class CNation;

constexpr u8 kAreaCount = 56;  // index 56 = none
constexpr int kAreaNameSize = 15;

class CArea {
 public:
  // Code 0, empty name, landmass, culture zone, class and plague 0.
  CArea();

  u8& CodeField() { return m_code; }
  u8 Code() const { return m_code; }
  // The name: a zero-terminated text in a 15-byte field.
  char* NameField() { return m_name; }
  const char* Name() const { return m_name; }
  // Copies at most 14 bytes, never half of a double-byte character, and terminates.
  void SetName(const char* text);
  u8& LandmassField() { return m_landmass; }
  u8 Landmass() const { return m_landmass; }
  u8& CultureZoneField() { return m_cultureZone; }
  u8 CultureZone() const { return m_cultureZone; }
  // The raw class byte (0..10 in the data).
  u8& ClassField() { return m_class; }
  // The yield class: 0-1 give 0, 2-3 give 1, 4-7 give 2, 8-10 give 3, anything else 4.
  u8 Class() const;
  u8& PlagueField() { return m_plague; }
  u8 Plague() const { return m_plague; }

  // ---- tests ----
  // The record's index 0..55 in the world's table, 56 for the spare record; written to out
  // and returned.
  u8 Index(u8& out) const;
  // 1 when the culture zone is 2, 4, 5 or 6 (the facilities' map pictures come from the
  // second picture set), else 0; written to out and returned.
  u8 UsesAltPictureSet(u8& out) const;
  u8 UsesAltPictureSet2(u8& out) const { return UsesAltPictureSet(out); }
  bool SameLandmass(const CArea* other) const { return other && other->m_landmass == m_landmass; }
  // Whether the two regions border each other, by their codes; a region with neighbours is
  // its own neighbour, the codes 14-17 and 19-26 have none. False for a code above 55.
  bool IsAdjacent(const CArea* other) const;
  // The nation that owns every owned city standing in this region (cities in index order,
  // the unowned skipped); 80 when there is none or there are cities of two nations. Written
  // to out and returned.
  u8 SoleOwnerNation(u8& out) const;
  // Some placed, owned city of the nation stands in this region.
  bool HasCityOf(const CNation* nation) const;
  // |this region's culture zone − the culture zone of the person's origin region|.
  u8 ZoneDistance(const CGeneral* person) const;
  // The fixed groups of region codes that the events test.
  bool IsEventExcluded() const;  // 14-17, 19-26: the cold wave and the visitors skip them
  bool IsInGroup1() const;       // 1-12, 18, 27-36
  bool IsInGroup2() const;       // 10-13, 28-30, 32, 36, 46-55
  bool IsInGroup3() const;       // 1, 2
  bool IsInGroup4() const;       // 37, 39-48, 50-53, 55

  void Hash(CWorldHash& h) const;

 private:
  u8 m_code;
  char m_name[kAreaNameSize];
  u8 m_landmass;
  u8 m_cultureZone;
  // Also the climate kind by which a battle draws its weather and picks its field pictures.
  u8 m_class;
  u8 m_plague;
};
