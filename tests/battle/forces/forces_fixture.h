// Battles for the forces' tests: the army tests' two nations with their cities and generals, a
// plain battle field, the battle's army list and day order owned by the test, and what the
// battle showed and played: the game message boxes with their kind and sound, the portrait
// boxes (on the standard error stream), the battle sounds and the war-situation refreshes.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/WarScreens.h"
#include "battle/scripted_animator.h"
#include "turn/PlayerSlot.h"
#include "units/army/army_fixture.h"

struct CShownBox {
  std::string text;
  int kind;
  int effect;
};

class ForcesTest : public ArmyTest {
 protected:
  static constexpr u32 kActAtAll = CWarCorps::kActNotBurning | CWarCorps::kActNormal | CWarCorps::kActNotHidden;

  void SetUp() override {
    ArmyTest::SetUp();
    s_boxes.clear();
    s_sounds.clear();
    s_stops.clear();
    s_refreshes = 0;
    s_situationVisible = false;
    g_GameMessageServices.m_showGameMessage = [](const char* text, int kind, int effect) {
      s_boxes.push_back({text ? text : "", kind, effect});
      return 1;
    };
    CScriptedAnimator::ResetScript();
    CScriptedAnimator::s_play = [](int id, BOOL, int, int) { s_sounds.push_back(id); };
    CScriptedAnimator::s_stop = [](int id, int, BOOL) { s_stops.push_back(id); };
    g_BattleScore.Init();
    g_BattleScore.m_firstCap = g_BattleScore.m_secondCap = 100;

    std::vector<u8> layout(kWarLayoutSize, 0);
    m_field = new CWarField;
    m_field->BuildFromLayout(layout.data(), CWarFieldChoice{});
    CBattle& battle = g_World.Battle();
    battle.FieldField() = m_field;
    battle.ArmiesField() = &m_armies;
    battle.CorpsField() = &m_day;
    battle.AnimatorField() = &m_animator;
    battle.InfoDlgField() = &m_infoDlg;
    battle.Cell() = kBattleCell;

    m_leader = MakeGeneral(10, m_city, 50, 60, 40);
    m_enemyLeader = MakeGeneral(40, m_enemyCity, 50, 50, 50);
    m_leader->SetName("Leader");
    m_enemyLeader->SetName("Enemy");
  }
  void TearDown() override {
    CBattle& battle = g_World.Battle();
    battle.FieldField() = nullptr;
    battle.ArmiesField() = nullptr;
    battle.CorpsField() = nullptr;
    battle.AnimatorField() = nullptr;
    battle.InfoDlgField() = nullptr;
    battle.CurrentCorpsField() = nullptr;
    m_day.RemoveAll();
    m_armies.DeleteAll();
    delete m_field;
    m_field = nullptr;
    CScriptedAnimator::ResetScript();
    ResetGameMessageServices();
    ArmyTest::TearDown();
  }

  static void SetShown(bool on) { SetFieldU32(g_World.Battle().FlagsField(), CBattle::kShownMask, on ? 1 : 0); }
  static void SetSiege(bool on) { SetFieldU32(g_World.Battle().FlagsField(), CBattle::kSiegeMask, on ? 1 : 0); }
  static void SetWeather(u32 weather) { SetFieldU32(g_World.Battle().FlagsField(), CBattle::kWeatherMask, weather); }

  struct Troop {
    u8 branch;
    u16 soldiers;
    u8 morale = 80;
    u8 strength = 50;
  };
  // Army record i of the leader out on the map at the point, its slots filled in order.
  static CArmyUnit* Unit(u16 i, CGeneral* leader, std::initializer_list<Troop> troops, u16 food = 1000,
                         const CMapPoint& at = kField) {
    CArmyUnit* army = g_World.ArmyUnit(i);
    for (u32 k = 0; k < CArmyUnit::kSlotCount; ++k) army->TroopSlot(k).Clear();
    u32 k = 0;
    for (const Troop& t : troops) {
      CTroopSlot& slot = army->TroopSlot(k++);
      slot.BranchField().Assign(t.branch);
      slot.SoldiersField().Assign(t.soldiers);
      slot.MoraleField().Assign(t.morale);
      slot.StrengthField().Assign(t.strength);
    }
    army->FoodField() = food;
    army->CUnit::Launch(at, leader);
    return army;
  }
  // The unit joins the battle; its battle army.
  CWarArmy* Join(CUnit* unit, bool attacker, bool support = false, u32 entry = CWarArmy::kEntryOnBattleCell) {
    EXPECT_TRUE(m_armies.AddArmy(unit, entry, attacker, support));
    for (CWarArmy* a : m_armies)
      if (a->General() == unit->Leader()) return a;
    return nullptr;
  }
  // The attacker's army of the leader's unit 0 (branch, soldiers) and the defender's of unit 9.
  CWarArmy* Attackers(std::initializer_list<Troop> troops) {
    return Join(Unit(0, m_leader, troops, 1000, P(70, 60)), true);
  }
  CWarArmy* Defenders(std::initializer_list<Troop> troops) {
    return Join(Unit(9, m_enemyLeader, troops, 1000, P(76, 60)), false);
  }
  CWarArmy* Attackers() { return Attackers({{0, 500}}); }
  CWarArmy* Defenders() { return Defenders({{0, 500}}); }

  // The corps stands on the field's cell.
  void Place(CWarCorps* corps, const CMapPoint& at) {
    corps->PlaceAt(at);
    m_field->Cell(at).OccupantField() = corps;
  }
  static CTroopSlot& SlotOf(const CWarCorps* corps) { return corps->ArmyUnit()->TroopSlot(corps->Number()); }

  // The generator's next draws of the ranges, read ahead; the generator stays where it was.
  static std::vector<u16> Ahead(std::initializer_list<u16> ranges) {
    const u32 state = RandomState();
    std::vector<u16> draws;
    for (u16 r : ranges) draws.push_back(Random(r));
    SetRandomState(state);
    return draws;
  }
  // The portrait boxes shown while the function ran.
  template <class F>
  static std::string Portraits(F&& f) {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
  }
  // "id/effect" of each game message box shown, the texts starting "M<id>".
  static std::vector<std::string> Boxes() {
    std::vector<std::string> v;
    for (const CShownBox& b : s_boxes) {
      const std::string id = b.text.substr(1, b.text.find(' ') == std::string::npos ? std::string::npos : b.text.find(' ') - 1);
      v.push_back(id + "/" + std::to_string(b.effect));
    }
    return v;
  }

  static constexpr CMapPoint kBattleCell{70, 61};
  static constexpr CMapPoint kField{70, 60};

  CWarField* m_field = nullptr;
  CWarArmyList m_armies;
  CWarCorpsList m_day;
  CScriptedAnimator m_animator;
  // The war-situation window as the test sets it: visible or not, its refreshes counted.
  class CCountingSituation : public CWarSituationDlg {
   public:
    void Refresh() override { ++s_refreshes; }
  };
  class CTestInfoDlg : public CWarInfoDlg {
   public:
    bool IsSituationVisible() const override { return s_situationVisible; }
    CWarSituationDlg& SituationDlg() override { return m_counting; }
    CCountingSituation m_counting;
  };
  CTestInfoDlg m_infoDlg;
  CGeneral* m_leader = nullptr;
  CGeneral* m_enemyLeader = nullptr;

  static inline std::vector<CShownBox> s_boxes;
  static inline std::vector<int> s_sounds;
  static inline std::vector<int> s_stops;
  static inline int s_refreshes = 0;
  static inline bool s_situationVisible = false;
};
