// A culture item: one of the 80 treasures that cities keep and nations own. The scenario file
// fills the record whole, 26 bytes in field order.
#pragma once
#include "world/Hash.h"
#include "world/Store.h"
#include "world/Values.h"

class CCultureItem {
 public:
  static constexpr int kNameSize = 23;
  // The second attribute byte: the amount in bits 0-3, the weight an envoy quotes for the item
  // as a gift in bits 4-6 (the lists call the amount the item's grade).
  static constexpr u8 kAmountMask = BitsMask<u8>(0, 3);
  static constexpr u8 kGiftWeightMask = BitsMask<u8>(4, 6);

  // Code 0, empty name, both attribute bytes 0.
  CCultureItem() : m_code(0), m_name{}, m_technology(0), m_attributes(0) {}

  // The item's code from the scenario; story and troop rules name items by it.
  u8& CodeField() { return m_code; }
  u8 Code() const { return m_code; }

  // A zero-terminated text of code page 949 in a 23-byte field.
  char* NameField() { return m_name; }
  const char* Name() const { return m_name; }
  void SetName(const char* text) { StoreName(m_name, kNameSize, text); }

  // The technology 0..9 that the item raises.
  u8& TechnologyField() { return m_technology; }
  u8 Technology() const { return m_technology; }

  u8& AttributesField() { return m_attributes; }
  u8 Attributes() const { return m_attributes; }
  u8 Amount() const { return GetFieldU8(m_attributes, kAmountMask); }
  u8 GiftWeight() const { return GetFieldU8(m_attributes, kGiftWeightMask); }

  void Hash(CWorldHash& h) const {
    h.U8(m_code);
    h.Bytes(m_name, kNameSize);
    h.U8(m_technology);
    h.U8(m_attributes);
  }

 private:
  u8 m_code;
  char m_name[kNameSize + 1];  // one byte more, always 0, ends even a full field
  u8 m_technology;
  u8 m_attributes;
};
