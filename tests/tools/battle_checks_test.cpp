// The autoplayer's battle checks catch what the war commands must never leave behind: a corps
// off its army's side, a burning corps free to act, a retreated army on the field, a gate whose
// edge does not follow it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "tools/autoplay/WorldChecks.h"
#include "world/World.h"

namespace {

class BattleChecksTest : public testing::Test {
 protected:
  void SetUp() override {
    CBattle& battle = g_World.Battle();
    m_saved = {battle.FieldField(), battle.ArmiesField(), battle.CorpsField()};
    std::vector<u8> layout(kWarLayoutSize, 0);
    layout[static_cast<std::size_t>(4 * WarCellIndex(CMapPoint(7, 5)) + 1)] = CWarCell::kInstallationGate;
    CWarFieldChoice choice;
    choice.gateDefence = 100;
    m_field.BuildFromLayout(layout.data(), choice);
    battle.FieldField() = &m_field;
    battle.ArmiesField() = &m_armies;
    battle.CorpsField() = &m_day;
  }
  void TearDown() override {
    CBattle& battle = g_World.Battle();
    battle.FieldField() = m_saved.field;
    battle.ArmiesField() = m_saved.armies;
    battle.CorpsField() = m_saved.corps;
    m_day.RemoveAll();
    m_armies.DeleteAll();
  }
  // An army of no unit on the side, holding a corps of its own on the field.
  CWarCorps* ArmyWithCorps(bool attackers) {
    CWarArmy* army = new CWarArmy(nullptr, CWarArmy::kEntryOnBattleCell, attackers, false);
    m_armies.AddTail(army);
    CWarCorps* corps = new CWarCorps;
    corps->SetFlag(CWarCorps::kOnFieldMask, 1);
    corps->AttachToArmy(army, 0);
    army->CorpsList().AddTail(corps);
    m_day.AddTail(corps);
    return corps;
  }
  static std::string Failed() {
    std::string check, problem;
    return CheckBattle(check, problem) ? "" : check;
  }

  struct {
    CWarField* field;
    CWarArmyList* armies;
    CWarCorpsList* corps;
  } m_saved{};
  CWarField m_field;
  CWarArmyList m_armies;
  CWarCorpsList m_day;
};

}  // namespace

TEST_F(BattleChecksTest, EachCheckCatchesItsBreach) {
  CWarCorps* corps = ArmyWithCorps(true);
  ArmyWithCorps(false);
  EXPECT_EQ(Failed(), "");

  // A corps of the list that stands on the other side.
  CWarArmy* army = m_armies.GetAt(0);
  CWarCorps* stray = new CWarCorps;
  stray->AttachToArmy(m_armies.GetAt(1), 1);
  army->CorpsList().AddTail(stray);
  EXPECT_EQ(Failed(), "every army's corps on its side, a betrayed army on its new side");
  army->CorpsList().RemoveCorps(stray, true);
  EXPECT_EQ(Failed(), "");

  corps->SetMark(CWarFieldObject::kMarkBurning, true);
  EXPECT_EQ(Failed(), "a burning corps is done for the day");
  corps->SetFlag(CWarCorps::kDoneMask, 1);
  EXPECT_EQ(Failed(), "");

  army->SetRetreated(true);
  EXPECT_EQ(Failed(), "a retreated army's corps are off the field");
  corps->SetFlag(CWarCorps::kOnFieldMask, 0);
  EXPECT_EQ(Failed(), "");

  CWarInstallation* gate = m_field.Gate();
  ASSERT_NE(gate, nullptr);
  CWarEdge* edge = m_field.EdgeAt(gate->Position(), kWarSouth);
  edge->Set(CWarEdge::kPassable);
  EXPECT_EQ(Failed(), "the gate's open and burning states match its edge");
  gate->CloseGate();
  EXPECT_EQ(Failed(), "");
  edge->Set(CWarEdge::kBurning);
  EXPECT_EQ(Failed(), "the gate's open and burning states match its edge");
  gate->SetBurning(true);
  EXPECT_EQ(Failed(), "");
}
