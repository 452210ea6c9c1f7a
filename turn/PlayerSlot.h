// The evaluation history of a human player: the slot of a player nation and its yearly
// records of twelve values in six categories of two.
#pragma once
#include "world/Hash.h"
#include "world/Values.h"

// One year of a player's evaluation. Values are numbered 1 to 12:
//  1 wars won, 2 battles (battle); 3 persons gained, 4 generals' worth (generals);
//  5 built, 6 held (facilities); 7 items, 8 culture level (culture);
//  9 trade, 10 diplomacy (exchange); 11 consorts, 12 family (kinship).
class CEvaluationYear {
 public:
  static constexpr u16 kUnusedYear = 65535;
  static constexpr int kValueCount = 12;
  static constexpr int kCategoryCount = 6;

  // Cleared.
  CEvaluationYear() { Clear(); }

  // Year 65535, every value 0.
  void Clear();
  bool IsUsed() const { return m_year != kUnusedYear; }

  u16& YearField() { return m_year; }
  u16 Year() const { return m_year; }
  // Value n (1..12); 0 for any other n.
  u32 Value(u32 n) const { return n >= 1 && n <= kValueCount ? m_values[n - 1] : 0; }
  // Value n (1..12). Any other n gives a spare word that reads 0 and keeps nothing written
  // to it.
  u32& ValueField(u32 n);
  // Category 0..5 (battle, generals, facilities, culture, exchange, kinship), view 0 or 1;
  // 0 for any other category or view.
  u32 CategoryValue(u32 category, u32 view) const;

  void Hash(CWorldHash& h) const;

 private:
  u16 m_year;
  u32 m_values[kValueCount];
  u32 m_spare = 0;
};

class CPlayerSlot {
 public:
  static constexpr u8 kFreeNation = 80;
  static constexpr int kYearCount = 50;

  // Free: nation 80, every record cleared.
  CPlayerSlot() { Reset(); }

  // Nation 80, every record cleared.
  void Reset();

  u8& NationField() { return m_nation; }
  u8 NationIndex() const { return m_nation; }
  // Stores the nation index, 80 (free) for any value from 80 up.
  void SetNationIndex(u32 nation) { ::SetNationIndex(m_nation, nation); }
  bool IsFree() const { return m_nation == kFreeNation; }

  // Record i (0..49), the used records first in the order of their years; null past them.
  CEvaluationYear* Year(u32 i) { return i < kYearCount ? &m_years[i] : nullptr; }
  const CEvaluationYear* Year(u32 i) const { return i < kYearCount ? &m_years[i] : nullptr; }

  void Hash(CWorldHash& h) const;

 private:
  u8 m_nation = kFreeNation;
  CEvaluationYear m_years[kYearCount];
};
