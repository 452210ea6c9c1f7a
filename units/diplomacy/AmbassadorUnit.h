// The envoy unit (kind 17): carries gold to another nation's king and negotiates one of the six
// envoy actions with him. The spy shares its record, launch, disband and movement points.
#pragma once
#include "units/Unit.h"

class CNationList;

class CAmbassadorUnit : public CUnit {
 public:
  static constexpr u8 kKind = kUnitKindEnvoy;
  static constexpr u16 kCount = 500;
  static constexpr u16 kIdBase = 1500;
  static constexpr u16 kMaxGold = 50000;

  // A record outside the world's tables (index 500), as scenes stage one: it works like any
  // envoy but leaves the map's marks alone.
  CAmbassadorUnit() : CUnit(kCount) {}

  void Reset() override;
  // With returnGold the gold goes back to the home city (up to its cap); then the base.
  void Disband(bool returnGold, bool leaveList) override;
  int ExecuteOrder() override;
  u32 MovePoints() const override { return 30; }
  // An envoy marks its cell with the envoy mark (a spy with the spy mark) instead of taking the
  // cell's map-object field; the leader moves with it. The mark stays while another unit of
  // the kind stands there.
  void SetPosition(const CMapPoint& point) override;
  void MoveTo(const CMapPoint& point) override;
  void RemoveFromMap() override;
  u8& Kind(u8& out) const override { return out = kKind; }

  // Takes min(gold, 50000), settling the difference with the general's city (never below 0,
  // never above 50000), and puts the unit out at the point.
  void Launch(const CMapPoint& point, CGeneral* general, u32 gold);

  u16& GoldField() { return m_gold; }  // 0..50000, used by the gift
  u16 Gold() const { return m_gold; }

  // ---- proposals: the person is the king the envoy goes to ----
  // The person is in use and the king of a nation other than the envoy's own.
  bool CanApproachKing(const CGeneral* person) const;
  bool CanProposeAlliance(const CGeneral* person) const;
  bool CanProposeMarriage(const CGeneral* person) const;
  bool CanBreakRelations(const CGeneral* person) const;
  bool CanThreaten(const CGeneral* person) const;
  bool CanProposeJointWar(const CGeneral* person) const;
  bool CanGiveGift(const CGeneral* person) const;
  // The test of the action code 34..39; false for any other code.
  bool CanPropose(u32 action, const CGeneral* person) const;
  // When the king may be approached, out := the position of his city and true; otherwise
  // false and out is left alone.
  bool KingDestination(const CGeneral* person, CMapPoint& out) const;
  // Empties the list, then appends every existing nation other than the two that has a treaty
  // with neither; the count.
  static int CollectJointWarEnemies(CNationList& list, const CNation* own, const CNation* target);

  // ---- checks that show their message with show ----
  // The own king is no relative of the person (else 1037).
  bool CheckNotRelative(const CGeneral* person, bool show) const;
  // The person's nation has a treaty with the own nation (else 1039).
  bool CheckTreaty(const CGeneral* person, bool show) const;
  // A treaty (else 1289) and no pact partner (1291 when the partner is the person's nation,
  // else 1292 naming the partner's king).
  bool CheckJointWarPact(CGeneral* person, bool show) const;
  bool IsForeignPerson(const CGeneral* person) const;

  // ---- actions on a king: -1 when the proposal may not be made (the unit not marked acted),
  // else the negotiation's result ----
  int ProposeAlliance(CGeneral* king);
  int ProposeMarriage(CGeneral* king);
  int BreakRelations(CGeneral* king);
  int Threaten(CGeneral* king);
  int ProposeJointWar(CGeneral* king);
  int GiveGift(CGeneral* king);
  // The action of the order's code 34..39 on the king; 0 for any other code.
  int RunDiplomaticAction(CGeneral* king);

  void Hash(CWorldHash& h) const override;

 protected:
  // The order home; the walk starts at once when the unit has not moved from the start in this
  // step, else it has acted.
  void HeadHome(const CMapPoint& start);

 private:
  // A record of the world's tables: its map marks are the map's.
  bool IsInTable() const { return Index() < kCount; }
  // Sets or clears the cell's mark of the record's kind.
  void MarkCell(const CMapPoint& point, bool on) const;
  int Negotiate(CGeneral* king, u32 action);
  // The destination of the standing order (the king's city); false, with the action's message
  // to a player who commands the unit, when the king cannot be met or the proposal goes to
  // the nation the own nation is pledged to fight.
  bool FindDestination(CMapPoint& out);
  // The checks on arrival, with their messages.
  bool CheckOnArrival(CGeneral* king);
  int DiplomacyStep();

  u16 m_gold = 0;
};

// What the envoy asks of the scenes; tests replace entries.
struct CEnvoyServices {
  // The negotiation of the action between the envoy's nation and the nation's king.
  int (*m_negotiate)(CAmbassadorUnit* envoy, CNation* nation, u32 action);
};
extern CEnvoyServices g_EnvoyServices;
// Puts the default services back.
void ResetEnvoyServices();
