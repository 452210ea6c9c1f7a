// The war commands on a small field: the forces' two armies of three corps each, placed by the
// test, the queue of the information window, the texts the commands show, and a count of the
// generator's draws.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/commands/WarOrderQueue.h"
#include "battle/forces/forces_fixture.h"

class CommandsTest : public ForcesTest {
 protected:
  void SetUp() override {
    ForcesTest::SetUp();
    std::vector<std::pair<u32, const char*>> texts = {
        {3094, "M3094 {person1}"}, {3095, "M3095 {person1}"}, {3097, "M3097 {person1}"}, {3098, "M3098 {person1}"},
        {3101, "M3101 {person1}"}, {3103, "M3103 {person1}"}, {3104, "M3104 {person1}"}, {3105, "M3105 {person1}"},
        {3107, "M3107 {person1}"}, {3112, "M3112 {person1}"}, {3113, "M3113 {person1}"}, {3115, "M3115 {person1}"},
        {3117, "M3117 {person1}"}};
    texts.push_back({3096, "M3096 {string1}"});
    texts.push_back({3102, "M3102 {person1} {string1}"});
    texts.push_back({3110, "M3110 {person1} {string1}"});
    texts.push_back({3111, "M3111 {person1} {string1}"});
    texts.push_back({3114, "M3114 {person1} {string1}"});
    texts.push_back({3116, "M3116 {person1} {string1}"});
    texts.push_back({3118, "M3118 {person1} {string1}"});
    LoadTexts(texts);
    m_attackers = Attackers({{0, 500}, {0, 500}, {0, 500}});
    m_defenders = Defenders({{0, 500}, {0, 500}, {0, 500}});
    for (u32 i = 0; i < 3; ++i) {
      for (CWarArmy* army : {m_attackers, m_defenders}) {
        CWarCorps* c = army->Corps(i);
        c->StartDay();
        c->SetFlag(CWarCorps::kMovementLeftMask, 10);
        c->SetFlag(CWarCorps::kAttacksLeftMask, 2);
        c->SetFlag(CWarCorps::kDoneMask, 0);
        m_day.AddTail(c);
        // Off the field's cells until placed.
        c->PlaceAt(CMapPoint(0, 14 - static_cast<s16>(i) - (army == m_attackers ? 3 : 0)));
      }
    }
    for (CWarArmy* army : {m_attackers, m_defenders})
      for (u32 i = 0; i < 3; ++i) Place(army->Corps(i), CMapPoint(static_cast<s16>(i), army == m_attackers ? 13 : 14));
  }
  CWarOrderQueue& Queue() { return m_infoDlg.Queue(); }
  CWarCorps* A(u32 i) const { return m_attackers->Corps(i); }
  CWarCorps* D(u32 i) const { return m_defenders->Corps(i); }
  // The corps leaves its cell for the one given.
  void MoveTo(CWarCorps* corps, const CMapPoint& at) {
    if (m_field->Cell(corps->Position()).Occupant() == corps) m_field->Cell(corps->Position()).OccupantField() = nullptr;
    Place(corps, at);
  }
  static void Hide(CWarCorps* c) { c->SetFlag(CWarCorps::kHiddenMask, 1); }
  static void SetInitiative(CWarCorps* c, u16 v) { SetFieldU16(c->WordField(), CWarCorps::kInitiativeMask, v); }

  // The passes until the queue runs dry or stops.
  int Run(int bound = 1000) {
    for (int i = 0; i < bound; ++i)
      if (!Queue().Step()) return i + 1;
    ADD_FAILURE() << "the queue did not stop";
    return bound;
  }
  // The draws the generator made from one state to another.
  static int DrawsBetween(u32 from, u32 to) {
    const u32 keep = RandomState();
    SetRandomState(from);
    int n = 0;
    while (RandomState() != to && n < 10000) {
      RandomRaw();
      ++n;
    }
    SetRandomState(keep);
    return n;
  }
  // The orders of the queue as "type:argument" (cells as x,y; corps as A0..D2; -1 as -1).
  std::string Orders() const;
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }

  CWarArmy* m_attackers = nullptr;
  CWarArmy* m_defenders = nullptr;
};

inline std::string CommandsTest::Orders() const {
  std::string s;
  CWarOrderQueue& q = const_cast<CommandsTest*>(this)->m_infoDlg.Queue();
  for (int i = 0; i < q.GetCount(); ++i) {
    const CWarOrder* o = q.GetAt(i);
    if (!s.empty()) s += ' ';
    s += std::to_string(o->m_type & 0xFFFF);
    if (o->m_type >> 16) s += "." + std::to_string(o->m_type >> 16);
    s += ':';
    const WarOrderArg a = o->m_argument;
    std::string arg = std::to_string(a);
    for (u32 k = 0; k < 3; ++k) {
      if (a == reinterpret_cast<WarOrderArg>(A(k))) arg = "A" + std::to_string(k);
      if (a == reinterpret_cast<WarOrderArg>(D(k))) arg = "D" + std::to_string(k);
    }
    if (o->m_type == kOrderMove) arg = std::to_string(a & 0xFFFF) + "," + std::to_string(a >> 16);
    if (a == 0xFFFFFFFFu) arg = "-1";
    s += arg;
  }
  return s;
}
