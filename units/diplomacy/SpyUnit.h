// The spy unit (kind 18): the envoy's record, with a fund for bribes, working against other
// nations in seven missions (40 betrayal .. 46 disruption).
#pragma once
#include "units/diplomacy/AmbassadorUnit.h"

class CArmyUnit;
class CCultureItem;

class CSpyUnit : public CAmbassadorUnit {
 public:
  static constexpr u8 kKind = kUnitKindSpy;
  static constexpr u16 kCount = 500;
  static constexpr u16 kIdBase = 2000;
  // What one attempt spends of the fund at most.
  static constexpr u16 kBribe = 200;

  CSpyUnit() = default;

  int ExecuteOrder() override;
  u8& Kind(u8& out) const override { return out = kKind; }

  // ---- target tests without messages ----
  // A general in use of a hostile nation, not free, commanding no unit in the field.
  bool CanWinOver(const CGeneral* person) const;
  bool CanIncite(const CGeneral* person) const { return CanWinOver(person); }
  // A king in use of a hostile nation, not free, commanding no unit in the field, while at
  // least three nations exist.
  bool CanStirDispute(const CGeneral* person) const;
  // In use, of a hostile nation, not free, commanding no unit in the field.
  bool CanAssassinate(const CGeneral* person) const;
  // The cell holds a facility that is a wall or lies in no nation's territory or in a hostile
  // one's.
  bool CanSabotageCellAt(const CMapPoint& point) const;
  // The city has no owner or a hostile one, and its defence is not 1.
  bool CanSabotageCity(const CCity* city) const;
  // A used army out of its home city, of a hostile nation.
  bool CanDisrupt(const CUnit* unit) const;
  // The first city site of the four neighbour cells (north-east first) that may be sabotaged.
  CCity* FindNeighbourCityToSabotage() const;
  // A neighbour city or the spy's own cell may be sabotaged.
  bool CanSabotageHere() const;
  // Empties the list and appends the armies that may be disrupted on the four neighbour cells,
  // then on the spy's own cell; the count.
  int CollectArmiesToDisrupt(CUnitList& list) const;

  // ---- target checks that show their message with show ----
  bool CheckGeneralTarget(const CGeneral* person, bool show) const;
  bool CheckGeneralTarget2(const CGeneral* person, bool show) const { return CheckGeneralTarget(person, show); }
  bool CheckKingTarget(const CGeneral* person, bool show) const;
  bool CheckRulerTarget(const CGeneral* person, bool show) const;
  bool CheckCellTarget(const CMapPoint& point, bool show) const;
  bool CheckCityTarget(const CCity* city, bool show) const;
  bool CheckArmyTarget(const CUnit* unit, bool show) const;

  // The mission of the order's action on the order's target; -1 for an action outside
  // 40..46.
  int RunMission();

  // ---- the missions (SpyMissions.cpp): 1 success, 0 failed (the spy unnoticed or escaping
  // notice), 2 the spy was discovered and dealt with; the dispute gives -1 when no nation was
  // chosen. Each pays its bribe and marks the spy acted first ----
  int Betrayal(CGeneral* person);
  int Revolt(CGeneral* person);
  int Rumour(CGeneral* person);
  int Dispute(CGeneral* king);
  int Assassination(CGeneral* person);
  int SabotageCity(CCity* city);
  int SabotageCell(const CMapPoint& point);
  int Disruption(CArmyUnit* army);
  // The one who noticed the spy acts: 1 when he captured it or drove it off, 0 otherwise.
  int Discovered(CGeneral* noticer);
  // A wise general of the target's city warns a player of the plot (betrayal, revolt, rumour,
  // assassination).
  void WarnTargetNation(CGeneral* person, u32 action);

  // ---- chances in percent; leader L, target p, bribe x ----
  static bool IsSusceptible(const CGeneral* person);
  static bool CanBeIncited(const CGeneral* person);
  static u32 BetrayalChance(const CGeneral* leader, const CGeneral* person, u32 bribe);
  static u32 RevoltChance(const CGeneral* leader, const CGeneral* person, u32 bribe);
  static u32 RumourChance(const CGeneral* leader, const CGeneral* person, u32 bribe);
  static u32 AssassinationChance(const CGeneral* leader, const CGeneral* person, u32 bribe);
  static u32 CitySabotageChance(const CCity* city, const CGeneral* leader, u32 bribe);
  static u32 CellSabotageChance(const CMapPoint& point, const CGeneral* leader, u32 bribe);
  // The nation a computer spy sets the king's nation against; none when there is none.
  CNation* ChooseDisputeNation(const CGeneral* king) const;
  // In a capital: the item of its slots that the spy's nation does not own, of the smallest
  // grade (the first slot of equals); none otherwise.
  CCultureItem* PickCultureItemToSteal(const CCity* city) const;

 private:
  // The nation exists, is not the spy's, and has no treaty with it.
  bool IsHostile(const CNation* nation) const;
  // Another nation and a hostile one; otherwise false, showing with show the message for the
  // own nation or for one that is not hostile.
  bool CheckHostileNation(const CNation* nation, bool show, u32 notHostile, u32 own = 1022) const;
  // 0 the target is valid, 1 the order is dropped, 2 the spy goes home.
  int CheckOrderTarget();
  void FollowUp(int result);
  // A mission without a target or without a leader (a damaged order) only marks the spy acted.
  bool Lacks(const void* target);
  // The view turns to the spy and its leader says the text.
  void Speak(const char* text);
  // x := min(fund, 200), taken from the fund; the spy marked acted.
  u16 PayBribe();
  int AfterFailure(CGeneral* noticer) { return Discovered(noticer) ? 2 : 0; }
};

// What the spy asks of the battle and the dialogs; tests replace entries.
struct CSpyServices {
  // The fate of the spy's leader in the hands of the city that caught him.
  int (*m_decidePrisonerFate)(CCity* holder, CGeneral* prisoner);
  // The nation the player sets the king's nation against; none when he cancels.
  CNation* (*m_chooseNation)(CNationList& list, const char* prompt, CNation* reference);
};
extern CSpyServices g_SpyServices;
// Puts the default services back.
void ResetSpyServices();
