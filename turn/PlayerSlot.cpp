#include "turn/PlayerSlot.h"

void CEvaluationYear::Clear() {
  m_year = kUnusedYear;
  for (u32& v : m_values) v = 0;
}

u32& CEvaluationYear::ValueField(u32 n) {
  if (n >= 1 && n <= kValueCount) return m_values[n - 1];
  m_spare = 0;
  return m_spare;
}

u32 CEvaluationYear::CategoryValue(u32 category, u32 view) const {
  // The value numbers of view 0 and view 1 of each category.
  static constexpr u8 kValues[kCategoryCount][2] = {{1, 2}, {4, 3},  {6, 5},
                                                    {8, 7}, {9, 10}, {12, 11}};
  if (category >= kCategoryCount || view > 1) return 0;
  return Value(kValues[category][view]);
}

void CEvaluationYear::Hash(CWorldHash& h) const {
  h.U16(m_year);
  h.Array(m_values);
}

void CPlayerSlot::Reset() {
  m_nation = kFreeNation;
  for (CEvaluationYear& y : m_years) y.Clear();
}

void CPlayerSlot::Hash(CWorldHash& h) const {
  h.U8(m_nation);
  for (const CEvaluationYear& y : m_years) y.Hash(h);
}
