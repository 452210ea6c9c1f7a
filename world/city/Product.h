// A specialty product: one of the 31 goods that cells of the map bear and cities stock. The
// scenario file fills the record whole, 21 bytes in field order.
#pragma once
#include "world/Hash.h"
#include "world/Store.h"
#include "world/Values.h"

class CProduct {
 public:
  static constexpr int kNameSize = 11;
  static constexpr int kZoneCount = 7;  // decline bytes, one per culture zone 0..6

  // Empty name, the two bytes after it 1 and 1, the eight bytes behind them 0.
  CProduct()
      : m_name{}, m_byte11(1), m_baseValue(1), m_technology(0), m_decline{}, m_spare(0) {}

  // A zero-terminated text of code page 949 in an 11-byte field.
  char* NameField() { return m_name; }
  const char* Name() const { return m_name; }
  void SetName(const char* text) { StoreName(m_name, kNameSize, text); }

  // The byte that follows the name; nothing reads it.
  u8& Byte11Field() { return m_byte11; }
  u8 Byte11() const { return m_byte11; }

  // The base value ("가치", "기준가치"); production takes it as the yield of a source cell.
  u8& BaseValueField() { return m_baseValue; }
  u8 BaseValue() const { return m_baseValue; }

  // The technology 0..9 whose level raises the yield ("영향문화").
  u8& TechnologyField() { return m_technology; }
  u8 Technology() const { return m_technology; }

  // How fast the supply falls in a city of culture zone z (0..6). Another zone reads 0, and
  // its field is a scratch byte that is cleared each time it is handed out.
  u8& DeclineField(u32 zone) {
    if (zone < kZoneCount) return m_decline[zone];
    m_spare = 0;
    return m_spare;
  }
  u8 Decline(u32 zone) const { return zone < kZoneCount ? m_decline[zone] : u8(0); }

  void Hash(CWorldHash& h) const {
    h.Bytes(m_name, kNameSize);
    h.U8(m_byte11);
    h.U8(m_baseValue);
    h.U8(m_technology);
    h.Array(m_decline);
  }

 private:
  char m_name[kNameSize + 1];  // one byte more, always 0, ends even a full field
  u8 m_byte11;
  u8 m_baseValue;
  u8 m_technology;
  u8 m_decline[kZoneCount];
  u8 m_spare;  // not part of the record
};
