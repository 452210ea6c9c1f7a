// A numbered message with its slots filled in order of kind: persons, cities, nations,
// strings, numbers and consorts, each kind from its first slot on.
#pragma once
#include "world/text/Message.h"
#include "world/Values.h"

class CSceneText {
 public:
  explicit CSceneText(u32 number) : m_number(number) {
    for (const char*& s : m_strings) s = "";
  }
  CSceneText& P(CGeneral* p) {
    if (m_np < kSlots) m_persons[m_np++] = p;
    return *this;
  }
  CSceneText& C(CCity* c) {
    if (m_nc < kSlots) m_cities[m_nc++] = c;
    return *this;
  }
  CSceneText& N(CNation* n) {
    if (m_nn < kSlots) m_nations[m_nn++] = n;
    return *this;
  }
  CSceneText& S(const char* s) {
    if (m_ns < kSlots) m_strings[m_ns++] = s ? s : "";
    return *this;
  }
  CSceneText& V(u32 v) {
    if (m_nv < kSlots) m_numbers[m_nv++] = static_cast<u16>(v < 65535 ? v : 65535);
    return *this;
  }
  CSceneText& W(CWife* w) {
    if (m_nw < kSlots) m_consorts[m_nw++] = w;
    return *this;
  }
  // The text, valid until the next message is formatted.
  const char* Text() const {
    return g_MessageEngine.Format(m_number, m_persons, m_cities, m_nations, m_strings, m_numbers, m_consorts);
  }

 private:
  static constexpr int kSlots = CMessageEngine::kSlotCount;
  u32 m_number;
  CGeneral* m_persons[kSlots] = {};
  CCity* m_cities[kSlots] = {};
  CNation* m_nations[kSlots] = {};
  const char* m_strings[kSlots];
  u16 m_numbers[kSlots] = {};
  CWife* m_consorts[kSlots] = {};
  int m_np = 0, m_nc = 0, m_nn = 0, m_ns = 0, m_nv = 0, m_nw = 0;
};
