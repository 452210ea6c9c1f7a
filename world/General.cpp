/*
 * Fills, resets and checksums the record of a person, and guards the lookups by specialty,
 * aptitude and troop type against indexes out of range. Reset detaches a record from city, unit,
 * family and liege before reuse, and Hash reads the value fields in a fixed order.
 */
#include "world/General.h"

#include <cstring>

namespace {

const char* const kSpecialtyNames[CGeneral::kSpecialtyCount] = {
    "농업", "상업", "건설", "문화", "외교", "등용", "기동", "돌격", "연사", "화공", "공성", "복병",
};

const char* const kAptitudeLetters[CGeneral::kAptitudeMax + 1] = {"Ｅ", "Ｄ", "Ｃ", "Ｂ", "Ａ", "Ｓ"};

}  // namespace

void StorePersonName(char* field, const char* text) {
  // Clearing the whole field supplies the terminator and wipes any longer old name, whose leftover
  // bytes Hash would otherwise take in. The field must hold kPersonNameSize bytes.
  std::memset(field, 0, kPersonNameSize);
  if (!text) return;
  std::size_t n = 0;
  while (text[n] != '\0') {
    // A high byte right before the terminator counts as single, so the step never jumps past the
    // end of the text.
    const bool lead = static_cast<u8>(text[n]) >= 0x81 && text[n + 1] != '\0';
    const std::size_t width = lead ? 2 : 1;
    if (n + width > kPersonNameSize - 1) break;
    n += width;
  }
  std::memcpy(field, text, n);
}

const char* CGeneral::SpecialtyName(u32 n) { return n < kSpecialtyCount ? kSpecialtyNames[n] : ""; }

const char* CGeneral::TroopAptitudeLetter(u32 aptitude) {
  return aptitude <= kAptitudeMax ? kAptitudeLetters[aptitude] : "";
}

CGeneral::CGeneral()
    : m_id(0),
      m_face(0),
      m_name{},
      m_originArea(0),
      m_city(0),
      m_unit(0),
      m_position(0, 0),
      m_grandfather(kNoPerson),
      m_father(kNoPerson),
      m_liege(0),
      m_formerNation(0),
      m_birth(0),
      m_serviceYear(1188),
      m_politics(1),
      m_battle(1),
      m_wits(1),
      m_loyalty(0),
      m_merit(0),
      m_troopAptitudes{},
      m_talents(0),
      m_proficiency(0),
      m_state(0),
      m_tutor(kNoPerson) {}

void CGeneral::Reset() {
  // Face, origin area, position and birth are not touched here and keep their old values when a
  // record is reused.
  m_id = kIdMadeInPlay;
  SetName(nullptr);
  m_city = kNoCity;
  m_unit = kNoUnit;
  m_grandfather = kNoPerson;
  m_father = kNoPerson;
  m_liege = kNoPerson;
  m_tutor = kNoPerson;
  m_formerNation = kNoNation;
  m_serviceYear = kNotInService;
  m_politics = 1;
  m_battle = 1;
  m_wits = 1;
  m_loyalty = 0;
  m_merit = 0;
  for (u8& a : m_troopAptitudes) a = 0;
  for (u32 i = 0; i < kProficiencyCount; ++i) SetProficiency(i, 1);
  // Clears only the bits under the mask; the rest of the word survives the reset.
  m_talents = static_cast<u16>(m_talents & ~kTalentBitsMask);
  m_state = kBuiltInMask;
}

u8 CGeneral::BestAbility() const {
  u8 best = m_politics;
  if (m_battle > best) best = m_battle;
  if (m_wits > best) best = m_wits;
  return best;
}

u8& CGeneral::TroopAptitudeField(u32 type) {
  if (type < kTroopTypeCount) return m_troopAptitudes[type];
  // Zeroed on each such call, so a value written through an earlier out-of-range reference is not
  // read back.
  m_noTroopAptitude = 0;
  return m_noTroopAptitude;
}

void CGeneral::SetTroopAptitude(u32 type, u32 v) {
  if (type < kTroopTypeCount) m_troopAptitudes[type] = static_cast<u8>(v < kAptitudeMax ? v : kAptitudeMax);
}

void CGeneral::Hash(CWorldHash& h) const {
  h.U16(m_id);
  h.U16(m_face);
  h.Bytes(m_name, kPersonNameSize);
  h.U8(m_originArea);
  h.U8(m_city);
  h.U16(m_unit);
  h.Point(m_position);
  h.U16(m_grandfather);
  h.U16(m_father);
  h.U16(m_liege);
  h.U8(m_formerNation);
  h.U16(m_birth);
  h.U16(m_serviceYear);
  h.U8(m_politics);
  h.U8(m_battle);
  h.U8(m_wits);
  h.U8(m_loyalty);
  h.U8(m_merit);
  h.Array(m_troopAptitudes);
  h.U16(m_talents);
  h.U16(m_proficiency);
  h.U16(m_state);
  h.U16(m_tutor);
}
