// A region of the map. Each map cell names its region; the region gives its landmass, its
// culture zone (the building style and pictures of its facilities), the yield class of its
// cells and the plague flag.
#pragma once
#include "world/Hash.h"
#include "world/Values.h"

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
