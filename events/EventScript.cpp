#include "events/EventScript.h"

#include <cstring>

void CEventCommand::Release() {
  delete[] m_text;
  m_text = nullptr;
  m_person = nullptr;
  m_op = kOpEnd;
  m_a = 0;
  m_b = 0;
}

void CEventCommand::SetEnd() { Release(); }

void CEventCommand::SetText(u32 speaker, const char* text) {
  Release();
  m_op = kOpText;
  m_a = speaker;
  const std::size_t length = text ? std::strlen(text) : 0;
  m_text = new char[length + 1];
  if (length) std::memcpy(m_text, text, length);
  m_text[length] = '\0';
}

void CEventCommand::SetCentreMap(const CMapPoint& point) {
  Release();
  m_op = kOpCentreMap;
  m_a = static_cast<u32>(static_cast<s32>(point.x));
  m_b = static_cast<u32>(static_cast<s32>(point.y));
}

void CEventCommand::SetPersonCard1(CGeneral* person) {
  Release();
  m_op = kOpPersonCard1;
  m_person = person;
}

void CEventCommand::SetPersonCard2(CGeneral* person) {
  Release();
  m_op = kOpPersonCard2;
  m_person = person;
}

void CEventCommand::SetPlayEffect(u32 effect) {
  Release();
  m_op = kOpPlayEffect;
  m_a = effect;
}

// Stand-ins until the scenes exist.
void CEventScript::Play(CEventCommand* commands, int) {
  m_current = commands;
  m_result = 0;
  m_pendingEffect = -1;
  m_pendingMusic = -1;
}
