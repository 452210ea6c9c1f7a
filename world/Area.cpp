/*
 * Stores a region's name within its fixed field, reduces the raw class byte to a yield class and
 * feeds the record to the checksum.
 */
#include "world/Area.h"

#include <cstring>

CArea::CArea() : m_code(0), m_name{}, m_landmass(0), m_cultureZone(0), m_class(0), m_plague(0) {}

void CArea::SetName(const char* text) {
  std::memset(m_name, 0, sizeof m_name);
  if (!text) return;
  int n = 0;
  while (text[n] != '\0') {
    // A byte from 0x81 up pairs with the next. At n = 13 a pair would need 15 bytes, so it is
    // dropped whole.
    const bool lead = static_cast<u8>(text[n]) >= 0x81 && text[n + 1] != '\0';
    const int width = lead ? 2 : 1;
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

void CArea::Hash(CWorldHash& h) const {
  h.U8(m_code);
  h.Bytes(m_name, sizeof m_name);
  h.U8(m_landmass);
  h.U8(m_cultureZone);
  h.U8(m_class);
  h.U8(m_plague);
}
