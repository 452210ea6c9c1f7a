/*
 * Turns the facts gathered during one battle into chronicle lines for the player nations
 * concerned. Each line is a numbered message filled with cities, nations or generals and goes
 * through Write into the world's chronicle, either as a headline (nation and war history) or as a
 * detail (war history only). The writers read the cities, the generals, the odds and both lists,
 * so Reset must wait until the last nation has been written.
 */
#include "dialogs/WarReport.h"

#include "dialogs/Chronicle.h"
#include "world/Store.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

constexpr u8 kHeadline = kChronicleNation | kChronicleWar;
constexpr u8 kDetail = kChronicleWar;

void Write(u8 kind, const char* text, CNation* nation) { g_World.Chronicle().AddEvent(kind, text, nation); }

}  // namespace

// The two sides are tested separately, so a battle between two player nations gives one line to
// each. The defender's line names the attacking general and is left out without one.
void CWarReport::WriteAttackNotice() {
  CCity* a = m_attackingCity;
  CCity* d = m_defendingCity;
  CGeneral* ga = m_attackingGeneral;
  if (d && ga && d->IsPlayerCity() && d->OwnerNation() && d->OwnerNation()->IsPlayer())
    Write(kHeadline, MessageTextPC(9286, ga, d), d->OwnerNation());
  if (a && d && a->IsPlayerCity() && a->OwnerNation() && d->OwnerNation() && a->OwnerNation()->IsPlayer())
    Write(kHeadline, MessageTextCN(9274, d, d->OwnerNation()), a->OwnerNation());
}

// The outcome is found by comparing winnerCity with the two cities; when it is neither, nothing is
// written. Owners are read from the cities at the time of the call, so a captured city must not
// change hands before this has run.
void CWarReport::WriteForNation(CCity* winnerCity, bool lastCity, CNation* nation) {
  if (!nation || !nation->IsPlayer()) return;
  CCity* a = m_attackingCity;
  CCity* d = m_defendingCity;
  CNation* na = a ? a->OwnerNation() : nullptr;
  CNation* nd = d ? d->OwnerNation() : nullptr;
  CGeneral* ga = m_attackingGeneral;
  CGeneral* gd = m_defendingGeneral;
  const bool attackWon = winnerCity && winnerCity == a;
  const bool defenceHeld = winnerCity && winnerCity == d;
  const int recruited = m_recruited.GetCount();
  // The recruits besides the one named: 4 recruits give 3. The test keeps an empty list from
  // wrapping -1 to 65535.
  const u16 others = static_cast<u16>(recruited > 0 ? recruited - 1 : 0);
  auto firstTitle = [this]() {
    CGeneral* first = m_recruited.GetAt(0);
    return first ? first->ClassTitle() : "";
  };

  if (nation == na) {
    if (attackWon) {
      Write(kHeadline, nd ? MessageTextCN(9260, d, nd) : MessageTextC(9261, d), nation);
      // At most one line about the odds is written; with both bits set the attacker's bit decides.
      if (m_odds & kAttackerFarStronger)
        Write(kDetail, MessageText(9262), nation);
      else if (m_odds & kDefenderFarStronger)
        Write(kDetail, MessageTextP(9263, ga), nation);
      if (lastCity && nd) Write(kDetail, MessageTextN(9264, nd), nation);
      if (recruited == 1) {
        Write(kDetail, MessageTextP(9266, m_recruited.GetAt(0)), nation);
      } else if (recruited > 1) {
        // Sorts the report's own list, and must come before GetAt(0), which picks the general the
        // line names.
        m_recruited.SortByKey(5, true);
        Write(kDetail, MessageTextPV(9267, m_recruited.GetAt(0), others), nation);
      }
    } else if (defenceHeld) {
      if (nd) Write(kHeadline, MessageTextCN(9268, d, nd), nation);
      if (m_odds & kAttackerFarStronger)
        Write(kDetail, MessageText(9269), nation);
      else if (m_odds & kDefenderFarStronger)
        Write(kDetail, MessageText(9270), nation);
      if (recruited == 1)
        Write(kDetail, MessageTextPS(9271, m_recruited.GetAt(0), firstTitle()), nation);
      else if (recruited > 1)
        Write(kDetail, MessageTextPSV(9272, m_recruited.GetAt(0), firstTitle(), others), nation);
      // Only the losing side's account lists the executed, one line for each text.
      for (const std::string& text : m_executed) Write(kDetail, MessageTextS(9273, text.c_str()), nation);
    }
  }
  if (nation == nd) {
    if (defenceHeld) {
      Write(kHeadline, MessageTextCN(9275, d, na), nation);
      // The attacker's bit is also set when no general defended. There is then nobody to name, and
      // the other bit is tested instead.
      if ((m_odds & kAttackerFarStronger) && gd)
        Write(kDetail, MessageTextPS(9276, gd, gd->ClassTitle()), nation);
      else if (m_odds & kDefenderFarStronger)
        Write(kDetail, MessageText(9277), nation);
      if (recruited == 1) {
        Write(kDetail, MessageTextP(9278, m_recruited.GetAt(0)), nation);
      } else if (recruited > 1) {
        m_recruited.SortByKey(5, true);
        Write(kDetail, MessageTextPV(9279, m_recruited.GetAt(0), others), nation);
      }
    } else if (attackWon) {
      Write(kHeadline, MessageTextCN(9280, d, na), nation);
      if (m_odds & kAttackerFarStronger)
        Write(kDetail, MessageText(9281), nation);
      else if (m_odds & kDefenderFarStronger)
        Write(kDetail, MessageTextP(9282, ga), nation);
      if (recruited == 1)
        Write(kDetail, MessageTextPS(9283, m_recruited.GetAt(0), firstTitle()), nation);
      else if (recruited > 1)
        Write(kDetail, MessageTextPSV(9284, m_recruited.GetAt(0), firstTitle(), others), nation);
      for (const std::string& text : m_executed) Write(kDetail, MessageTextS(9285, text.c_str()), nation);
    }
  }
}

void CWarReport::Reset() {
  m_attackingCity = nullptr;
  m_defendingCity = nullptr;
  m_attackingGeneral = nullptr;
  m_defendingGeneral = nullptr;
  m_executed.clear();
  m_recruited.RemoveAll();
  m_odds = 0;
}

// The field has one byte more than the longest text, for the terminator. The cut also keeps each
// length within the single byte that Hash writes.
void CWarReport::AddExecuted(const char* text) {
  char field[kExecutedTextMax + 1];
  StoreName(field, sizeof field, text);
  m_executed.emplace_back(field);
}

// The number of texts and each text's length go in ahead of the bytes, so "ab","c" and "a","bc"
// feed the hash differently.
void CWarReport::Hash(CWorldHash& h) const {
  h.U8(m_odds);
  h.U16(static_cast<u16>(m_executed.size()));
  for (const std::string& text : m_executed) {
    h.U8(static_cast<u8>(text.size()));
    h.Bytes(text.data(), text.size());
  }
}
