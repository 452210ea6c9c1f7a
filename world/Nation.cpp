/*
 * Sets up, clears and hashes a nation's record and packs its stances and culture items into bits.
 * The constructor starts nearly everything at zero, while Reset writes the named "none" values and
 * calls the smaller clearing methods for their parts. Stance and SetStance share one bit layout
 * and must change together. Hash reads the stored fields directly, so it sees the packed form.
 */
#include "world/Nation.h"

#include <cstring>

CNation::CNation()
    : m_code(0),
      m_name{},
      m_king(kNoKing),
      m_culture(0),
      m_relations{},
      m_stances{},
      m_pactState(0),
      m_pactPartner(0),
      m_cultureItems{},
      m_target(0),
      m_power(0),
      m_epithet(0),
      m_reignStatistic1(0),
      m_reignStatistic2(0),
      m_reignStatistic3(0),
      m_reignStatistic4(0),
      m_generalsDismissed(0),
      m_reignStatistic5(0),
      m_citiesAbandoned(0),
      m_warsFought(0),
      m_warsWon(0),
      m_reignStatistic6(0),
      m_warsFoughtUnderKing(0),
      m_warsWonUnderKing(0),
      m_successionRelation(0),
      m_predecessorName{},
      m_childrenAtAccession(0),
      m_accessionYear(0),
      m_reignSeasons(0) {}

// The details of the succession, such as the predecessor's name and the accession year, are left
// alone here; Reset clears them itself.
void CNation::ClearReignStatistics() {
  m_reignStatistic1 = 0;
  m_reignStatistic2 = 0;
  StoreByte(m_reignStatistic3, 0);
  StoreByte(m_reignStatistic4, 0);
  StoreByte(m_generalsDismissed, 0);
  StoreByte(m_reignStatistic5, 0);
  StoreByte(m_citiesAbandoned, 0);
  m_warsFought = 0;
  m_warsWon = 0;
  m_reignStatistic6 = 0;
  StoreByte(m_warsFoughtUnderKing, 0);
  StoreByte(m_warsWonUnderKing, 0);
}

void CNation::Reset() {
  m_code = kNoCode;
  SetName(nullptr);
  m_king = kNoKing;
  for (u32 i = 0; i < kRelationCount; ++i) {
    FriendshipRef(i).Set(0);
    TreatyTurnsRef(i).Set(0);
    AllianceBitRef(i).Set(0);
  }
  ClearStances();
  m_pactState = kPactNone;
  m_pactPartner = kNoNation;
  ClearCultureItems();
  m_target = kNoNation;
  m_cities.RemoveAll();
  m_power = 0;
  m_epithet = kNoEpithet;
  ClearReignStatistics();
  m_successionRelation = 0;
  SetPredecessorName(nullptr);
  StoreByte(m_childrenAtAccession, 0);
  m_accessionYear = 0;
  StoreCappedAt30(m_reignSeasons, 0);
}

u8 CNation::Stance(u32 other) const {
  if (other >= kRelationCount) return 0;
  // Eight nations share three bytes, and byte k holds bit k of each stance. Nation 10 has group 1
  // and bit 2, so stance 5 sets bit 2 in bytes 3 and 5.
  const u32 group = other / 8;
  const u32 bit = other % 8;
  u8 value = 0;
  for (u32 k = 0; k < 3; ++k)
    if ((m_stances[3 * group + k] >> bit) & 1u) value = static_cast<u8>(value | (1u << k));
  return value < kMaxStance ? value : kMaxStance;
}

void CNation::SetStance(u32 other, u32 value) {
  if (other >= kRelationCount) return;
  const u32 group = other / 8;
  const u8 bit = static_cast<u8>(1u << (other % 8));
  // Only the low three bits of value are stored, so 9 is kept as 1. The limit kMaxStance is
  // applied on reading, not here.
  for (u32 k = 0; k < 3; ++k) {
    u8& byte = m_stances[3 * group + k];
    byte = static_cast<u8>((value >> k) & 1u ? byte | bit : byte & ~bit);
  }
}

void CNation::ClearStances() { std::memset(m_stances, 0, sizeof m_stances); }

bool CNation::OwnsCultureItem(u32 item) const {
  // The range test guards the array access. Item 35 is bit 3 of word 2.
  return item < 16u * kCultureItemWords && (m_cultureItems[item / 16] >> (item % 16)) & 1u;
}

void CNation::GiveCultureItem(u32 item) {
  if (item >= 16u * kCultureItemWords) return;
  m_cultureItems[item / 16] = static_cast<u16>(m_cultureItems[item / 16] | (1u << (item % 16)));
}

void CNation::ClearCultureItems() { std::memset(m_cultureItems, 0, sizeof m_cultureItems); }

void CNation::Hash(CWorldHash& h) const {
  // The order and width of these calls shape the hash, so changing either changes the result for
  // the same nation. The city list is not included.
  h.U8(m_code);
  h.Bytes(m_name, kNameSize);
  h.U16(m_king);
  h.U8(m_culture);
  h.Array(m_relations);
  h.Array(m_stances);
  h.U8(m_pactState);
  h.U8(m_pactPartner);
  h.Array(m_cultureItems);
  h.U8(m_target);
  h.U16(m_power);
  h.U8(m_epithet);
  h.U16(m_reignStatistic1);
  h.U16(m_reignStatistic2);
  h.U8(m_reignStatistic3);
  h.U8(m_reignStatistic4);
  h.U8(m_generalsDismissed);
  h.U8(m_reignStatistic5);
  h.U8(m_citiesAbandoned);
  h.U16(m_warsFought);
  h.U16(m_warsWon);
  h.U16(m_reignStatistic6);
  h.U8(m_warsFoughtUnderKing);
  h.U8(m_warsWonUnderKing);
  h.U8(m_successionRelation);
  h.Bytes(m_predecessorName, kPredecessorNameSize);
  h.U8(m_childrenAtAccession);
  h.U16(m_accessionYear);
  h.U8(m_reignSeasons);
}
