// The king panel's points: the bonus budgets of abilities, troop aptitudes and specialties,
// what has been spent of each, and the floor the panel's opening left (a copy of the king).
// The panel's buttons act and enable through it; it needs no window.
#pragma once
#include <string>

#include "world/Values.h"
#include "world/person/General.h"

class CNewRulerStore;

class CNewKingModel {
 public:
  static constexpr int kAbilities = 0;
  static constexpr int kAptitudes = 1;
  static constexpr int kSpecialties = 2;

  // The king of the selected slot; none without a selection.
  explicit CNewKingModel(CNewRulerStore* store);

  CGeneral* King() const { return m_king; }
  const CGeneral& Snapshot() const { return m_snapshot; }
  // The king drawn anew by the store, the snapshot taken, the budgets drawn ("능력자동" and the
  // panel's opening).
  void Reroll();
  // The snapshot taken of the king as he is.
  void TakeSnapshot();
  // The budgets drawn, the spent counters 0.
  void SetBudgets();
  // The king as the snapshot holds him, the spent counters 0 ("이전설정").
  void Restore();

  int Budget(int pair) const { return pair >= 0 && pair < 3 ? m_budget[pair] : 0; }
  int Spent(int pair) const { return pair >= 0 && pair < 3 ? m_spent[pair] : 0; }
  // A budget not fully spent.
  bool PointsRemain() const;
  // Something spent: "이전설정" enabled.
  bool CanRestore() const;

  // Ability 0 politics, 1 battle, 2 wits.
  static u8 AbilityOf(const CGeneral& person, int ability);
  bool CanRaiseAbility(int ability) const;
  bool CanLowerAbility(int ability) const;
  bool RaiseAbility(int ability);
  bool LowerAbility(int ability);
  // Troop type 0..3.
  bool CanRaiseAptitude(int type) const;
  bool CanLowerAptitude(int type) const;
  bool RaiseAptitude(int type);
  bool LowerAptitude(int type);
  // A specialty the snapshot holds stays; one gained here goes and returns a point; one he
  // lacks comes while points remain. True when it changed.
  bool ToggleSpecialty(int specialty);

  // "남은 능력 %2d/%2d", "남은 숙련도 %d/%d", "남은 특기 %d/%d".
  std::string PointsText(int pair) const;

 private:
  void SetAbility(int ability, u32 value);
  bool Spend(int pair);
  bool Return(int pair);

  CNewRulerStore* m_store;
  CGeneral* m_king;
  CGeneral m_snapshot;
  int m_budget[3] = {};
  int m_spent[3] = {};
};
