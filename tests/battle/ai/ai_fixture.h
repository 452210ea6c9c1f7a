// The battle's computer player on small fields: the tactician's work record beside the search
// fixture, danger values set by hand, and the queued orders read back as text.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/ai/WarAI.h"
#include "battle/commands/WarOrderQueue.h"
#include "battle/field/search_fixture.h"

class AITest : public FieldSearchTest {
 protected:
  void SetUp() override {
    FieldSearchTest::SetUp();
    m_ai.FillDanger(CWarAIState::kBaseDanger);
    Queue().Clear();
  }
  void TearDown() override {
    Queue().Clear();
    FieldSearchTest::TearDown();
  }
  void Fresh(std::initializer_list<const char*> rows = {}) {
    m_day.RemoveAll();
    m_armies.DeleteAll();
    g_World.Battle().CurrentCorpsField() = nullptr;
    Build(rows);
    m_ai.FillDanger(CWarAIState::kBaseDanger);
    Queue().Clear();
  }
  CWarOrderQueue& Queue() { return m_infoDlg.Queue(); }
  void Danger(int x, int y, u16 v) { m_ai.SetDanger(P(x, y), v); }
  static std::string Cell(const CMapPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  // Each order as "type" with ":x,y" for a move, ":d" for a turn, ":#n" for a corps target.
  std::vector<std::string> Orders() const {
    std::vector<std::string> v;
    CWarOrderQueue& q = const_cast<AITest*>(this)->m_infoDlg.Queue();
    for (int i = 0; i < q.GetCount(); ++i) {
      const CWarOrder* o = q.GetAt(i);
      const u32 type = o->m_type & 0xFFFFu;
      std::string s = std::to_string(type);
      if (type == kOrderMove) {
        s += ":" + std::to_string(o->m_argument & 0xFFFFu) + "," + std::to_string((o->m_argument >> 16) & 0xFFFFu);
      } else if (type == kOrderTurn) {
        s += ":" + std::to_string(o->m_argument);
      } else if (o->m_argument != 0) {
        const CWarFieldObject* t = reinterpret_cast<const CWarFieldObject*>(o->m_argument);
        s += t->Kind() == kWarObjectCorps ? ":#" + std::to_string(static_cast<const CWarCorps*>(t)->Number())
                                          : ":@" + Cell(t->Position());
      }
      v.push_back(s);
    }
    return v;
  }
  static CWarPointList Points(std::initializer_list<CMapPoint> ps) {
    CWarPointList l;
    for (const CMapPoint& p : ps) l.AddTailCopy(p);
    return l;
  }
  static CWarPointList RangePoints(const CWarField& field) {
    CWarPointList l;
    for (const CMapPoint& p : field.RangeList()) l.AddTailCopy(p);
    return l;
  }

  CWarAIState m_ai;
};
