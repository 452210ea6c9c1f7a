#include "dialogs/WarReport.h"

#include "world/Store.h"

void CWarReport::Reset() {
  m_attackingCity = nullptr;
  m_defendingCity = nullptr;
  m_attackingGeneral = nullptr;
  m_defendingGeneral = nullptr;
  m_executed.clear();
  m_recruited.RemoveAll();
  m_odds = 0;
}

void CWarReport::AddExecuted(const char* text) {
  char field[kExecutedTextMax + 1];
  StoreName(field, sizeof field, text);
  m_executed.emplace_back(field);
}

void CWarReport::Hash(CWorldHash& h) const {
  h.U8(m_odds);
  h.U16(static_cast<u16>(m_executed.size()));
  for (const std::string& text : m_executed) {
    h.U8(static_cast<u8>(text.size()));
    h.Bytes(text.data(), text.size());
  }
}
