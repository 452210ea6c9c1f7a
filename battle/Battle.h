// The one battle object of the game: everything a battle needs from the moment an army attacks
// until the strategic map has the result. It lives inside the world for the whole run.
#pragma once
#include "battle/forces/WarLists.h"
#include "world/Hash.h"
#include "world/Lists.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CArmyUnit;
class CNation;
class CCity;
class CUnit;
class CWarAnimator;
class CWarAIState;
class CWarInfoDlg;
class CWarCorps;
class CWarArmyList;
class CWarCorpsList;
class CWarGraphics;
class CWarField;
class CWarFieldObject;
class CWarInstallation;
class CWarArmy;
class CWarOrderQueue;
class CWarCell;

// Who won: the flag word's bits 9-10.
enum BattleOutcome : u8 {
  kOutcomeDefendersWon = 0,
  kOutcomeAttackersWon = 1,
  kOutcomeNoWinner = 2,
};

enum BattleState : u8 {
  kBattleIdle = 0,
  kBattleSetUp = 1,
  kBattleDayStart = 2,
  kBattleNextCorps = 3,
  kBattleCorpsTurn = 4,       // the corps' turn, fresh
  kBattleCorpsTurnAgain = 5,  // the corps acts again after its orders ran
  kBattleOrdersRun = 6,
  kBattleFinish = 7,
};

enum BattleSubState : u8 {
  kSubStateAwaitCommand = 0,  // waiting for the player's command
  kSubStateStarted = 2,
  kSubStateOrdersSet = 3,  // the current corps' orders are set
  kSubStateChoosingTarget = 4,
  kSubStateOpeningOrders = 5,  // the day's opening orders are running
};

// The sides of a battle, as in the army flag.
constexpr u8 kSideDefenders = 0;
constexpr u8 kSideAttackers = 1;

class CBattle {
 public:
  // Bits of the flag word.
  static constexpr u32 kSiegeMask = BitsMask<u32>(8, 8);     // the battle cell is a city site
  static constexpr u32 kOutcomeMask = BitsMask<u32>(9, 10);  // BattleOutcome
  static constexpr u32 kShownMask = BitsMask<u32>(11, 11);   // a human player watches it
  static constexpr u32 kShowSoldiersMask = BitsMask<u32>(12, 12);
  static constexpr u32 kShowMoveRangeMask = BitsMask<u32>(13, 13);
  static constexpr u32 kShowFireRangeMask = BitsMask<u32>(14, 14);
  static constexpr u32 kCastleHeldMask = BitsMask<u32>(15, 15);  // the defenders hold the castle
  static constexpr u32 kWeatherMask = BitsMask<u32>(16, 17);  // 0 clear, 1 cloudy, 2 rain, 3 snow
  // During set-up the next set-up pass (0..3); afterwards the day (1..10).
  static constexpr u32 kDayCounterMask = BitsMask<u32>(28, 31);

  static constexpr u32 kFlagsAtConstruction = 0x1000;  // only the soldier-count overlay
  static constexpr CMapPoint kNoCell{250, 225};
  static constexpr int kNoPosition = -1;

  // Every pointer none, the flag word 0x1000, state and sub-state 0; then Reset.
  CBattle();
  // Clean-up, then the person lists go.
  ~CBattle();
  CBattle(const CBattle&) = delete;
  CBattle& operator=(const CBattle&) = delete;

  // Empties the three person lists, outcome none, cell (250, 225). Nothing else is touched.
  void Reset();
  // Deletes the armies, corps list, graphics, field, information window, AI record and
  // animator, each pointer set to none.
  void CleanUp();

  // An army attacks: sets the battle up. False when an army cannot be created.
  bool Start(CUnitList* participants, CUnit* attackingUnit, const CMapPoint& cell);
  // One step of the state machine; true while the battle goes on.
  bool Tick();
  // A side is out: 0 defenders, 1 attackers, 2 both.
  void End(u32 outSide);

  // The overlays; each tells the battle panes.
  void ShowSoldierCounts(u32 on);
  void ShowMoveRange(u32 on);
  void ShowFiringRange(u32 on);

  // ---- the start (battle/flow/BattleStart.cpp) ----
  // Shown when a human player's army takes part and the own-wars option says watch, or ask
  // and the player says yes; otherwise every corps is delegated to the computer.
  void DecideShown();
  // In a siege the castle bit (held or the defenders come out) and the defenders' nation;
  // true for a siege.
  bool DecideCastleDefence();

  // ---- the set-up (battle/flow/BattleSetUp.cpp) ----
  // One set-up pass; false when the field could not be loaded.
  bool SetUpStep();
  bool CreateField();
  // Every army's corps on its zone.
  void Deploy();
  // That corps of the army stands on the cell with its facing.
  void PlaceCorps(const CMapPoint& position, CWarArmy* army, u32 number);

  // ---- the days (battle/flow/BattleDay.cpp) ----
  void StartDay();
  void RollWeather();
  void BuildDayOrder();
  void NextCorps();
  void CorpsActs();
  void RunOrders();
  void StepOrders();
  void PrepareCorpsTurn();
  void MarkShootTargets();
  void SetSubState(u32 n);
  void SetCurrentCorps(CWarCorps* corps);
  void ClearMarks();
  // The player's commands: the corps waits; a target is chosen for the command (13 or 21);
  // the corps moves to the cell.
  void CorpsWaits();
  void BeginTargetChoice(u32 command);
  void OrderMoveTo(const CMapPoint& cell);
  // The first day's weather row and the day's: p0, p1, p2 of the next weather 0, 1, 2 (the
  // rest snow) for the scenery class (0..10), the season (0..5) and the weather (0..3).
  static const u8* WeatherRow(u32 sceneryClass, u32 season, u32 weather);
  // The next weather from the row and a draw r of Random(100).
  static u8 NextWeather(const u8* row, s32 r);

  // ---- the daily orders and the end check (battle/flow/DailyOrders.cpp) ----
  // The queue of the information window; null while the battle has none.
  CWarOrderQueue* Queue() const;
  void StartBattleDay(CWarCorpsList* list);   // order 32
  void DailyCorpsStatus(CWarCorpsList* list); // order 33
  void ConsumeFood(CWarArmyList* list);       // order 34
  void RevealAmbushers(CWarCorps* corps);     // order 48
  // After an order that may have removed corps: who leaves, and whether a side is out. Each
  // of the three may be none.
  void CheckBattleEnd(CWarArmy* x, CWarArmy* y, CWarCorpsList* l);
  // The corps of the day order marked to leave, into the list; true when any.
  bool AnyCorpsLeaving(CWarCorpsList& list) const;
  void AllLeaveFieldOf(CWarCorpsList& list);
  // The fire or blow of the corps' command reaches the gate or palace.
  static bool InstallationHitChance(const CWarCorps* corps, const CWarInstallation* installation, u32 command);

  // ---- the write-back (battle/flow/WriteBack.cpp) ----
  void WriteBack();
  void DamageFieldFacility(CWarArmy* attackers, CWarArmy* defenders);

  // ---- fields ----
  CMapPoint& Cell() { return m_cell; }
  const CMapPoint& Cell() const { return m_cell; }
  CNation*& SideNationField() { return m_sideNation; }
  CUnit*& AttackingUnitField() { return m_attackingUnit; }
  CUnit*& DefendingUnitField() { return m_defendingUnit; }
  CCity*& AttackerCityField() { return m_attackerCity; }
  CCity*& DefenderCityField() { return m_defenderCity; }
  CNation* SideNation() const { return m_sideNation; }
  CUnit* AttackingUnit() const { return m_attackingUnit; }
  CUnit* DefendingUnit() const { return m_defendingUnit; }
  CCity* AttackerCity() const { return m_attackerCity; }
  CCity* DefenderCity() const { return m_defenderCity; }

  // 0 the defenders' captives, 1 the attackers' captives, any other value the released.
  CGeneralList& PersonList(u32 k);
  CGeneralList& AttackersCaptives() { return m_attackersCaptives; }
  CGeneralList& DefendersCaptives() { return m_defendersCaptives; }
  CGeneralList& Released() { return m_released; }
  const CGeneralList& AttackersCaptives() const { return m_attackersCaptives; }
  const CGeneralList& DefendersCaptives() const { return m_defendersCaptives; }
  const CGeneralList& Released() const { return m_released; }

  CWarAnimator*& AnimatorField() { return m_animator; }
  CWarAIState*& AIStateField() { return m_aiState; }
  CWarInfoDlg*& InfoDlgField() { return m_infoDlg; }
  CWarCorps*& CurrentCorpsField() { return m_currentCorps; }
  CWarArmyList*& ArmiesField() { return m_armies; }
  CWarCorpsList*& CorpsField() { return m_corps; }
  CWarGraphics*& GraphicsField() { return m_graphics; }
  CWarField*& FieldField() { return m_field; }
  CWarCorps* CurrentCorps() const { return m_currentCorps; }
  CWarInfoDlg* InfoDlg() const { return m_infoDlg; }
  // Index of the next entry of the day order; kNoPosition when every corps had its turn.
  int& DayPositionField() { return m_dayPosition; }

  // A human player's army takes part: noted when the battle starts, read by the victory score.
  bool& PlayerTookPartField() { return m_playerTookPart; }

  u32& FlagsField() { return m_flags; }
  u32 Flags() const { return m_flags; }
  CFieldRef32 DayCounterRef() { return CFieldRef32(m_flags, kDayCounterMask); }
  // The siege bit: set when the battle is fought on a city site (the frame's context help
  // reads it under this name).
  CFieldRef32 PlayerInvolvedRef() { return CFieldRef32(m_flags, kSiegeMask); }
  CFieldRef32 OutcomeRef() { return CFieldRef32(m_flags, kOutcomeMask); }
  u8 Outcome() const { return static_cast<u8>(GetFieldU32(m_flags, kOutcomeMask)); }
  // Stores min(v, 2).
  void SetOutcome(u32 v) { SetFieldU32(m_flags, kOutcomeMask, v < 2 ? v : 2); }
  bool IsShown() const { return (m_flags & kShownMask) != 0; }
  bool IsSiege() const { return (m_flags & kSiegeMask) != 0; }
  // 0 clear, 1 cloudy, 2 rain, 3 snow.
  u8 Weather() const { return static_cast<u8>(GetFieldU32(m_flags, kWeatherMask)); }
  // Rain or snow.
  bool IsWet() const { return Weather() >= 2; }

  // A corps leaves the field: it is taken out of the day order (the next entry moves past it
  // when it was the one) and is done for the day.
  void RemoveFromDayOrder(CWarCorps* corps);
  void SetState(u32 state) { m_state = static_cast<u8>(state); }
  u8 DayCounter() const { return static_cast<u8>(GetFieldU32(m_flags, kDayCounterMask)); }
  void SetDayCounter(u32 day) { SetFieldU32(m_flags, kDayCounterMask, day < 10 ? day : 10); }
  void SetWeather(u32 weather) { SetFieldU32(m_flags, kWeatherMask, weather & 3u); }
  bool HoldsCastle() const { return (m_flags & kCastleHeldMask) != 0; }

  // The sub-state is the byte the battle window tests as busy: 0 while the battle waits for
  // the player's command.
  u8& SubStateField() { return m_subState; }
  u8 SubState() const { return m_subState; }
  u8& StateField() { return m_state; }
  u8 State() const { return m_state; }

  // The value fields; the world hashes the person lists and the records pointed to itself.
  void Hash(CWorldHash& h) const;

 private:
  CMapPoint m_cell;
  CNation* m_sideNation = nullptr;
  CUnit* m_attackingUnit = nullptr;
  CUnit* m_defendingUnit = nullptr;
  CCity* m_attackerCity = nullptr;
  CCity* m_defenderCity = nullptr;
  CGeneralList m_attackersCaptives;
  CGeneralList m_defendersCaptives;
  CGeneralList m_released;
  CWarAnimator* m_animator = nullptr;
  CWarAIState* m_aiState = nullptr;
  CWarInfoDlg* m_infoDlg = nullptr;
  CWarCorps* m_currentCorps = nullptr;
  CWarArmyList* m_armies = nullptr;
  CWarCorpsList* m_corps = nullptr;
  CWarGraphics* m_graphics = nullptr;
  CWarField* m_field = nullptr;
  // The daily orders' lists for their events: fires gone out, fires burning on, ambushers
  // revealed.
  CTypedPtrList<CWarFieldObject> m_firesOut;
  CTypedPtrList<CWarFieldObject> m_burning;
  CWarCorpsList m_revealed;
  int m_dayPosition = kNoPosition;
  u32 m_flags = kFlagsAtConstruction;
  u8 m_subState = 0;
  u8 m_state = kBattleIdle;
  bool m_playerTookPart = false;
};

// What a run of battles is watched by: after every corps' turn (the battle's checks), and when
// an army runs out of food. Both do nothing unless set.
struct CBattleHooks {
  void (*m_afterCorpsTurn)(CWarCorps* corps);
  void (*m_outOfFood)(CWarArmy* army);
};
extern CBattleHooks g_BattleHooks;

// The text of the battle's status bar for a field cell under the mouse and the picture hit
// there (null when none): the name alone, or the name with the movement and the effect; empty
// when neither names anything.
void FormatCellText(char* buffer, unsigned size, const CWarCell* cell, const CWarFieldObject* picture);

// The preparation of an army's attack on a unit: the battles fought are counted, the support
// units around the target join a side, and the participants list is filled (the attacker's
// side first, the target last). 1 a battle is to be started; 0 none (a raid on a non-combat
// unit is settled at once, and envoys, spies and move units are never fought).
int PrepareUnitBattle(CArmyUnit* attacker, CUnit* target, CUnitList& participants);
// The preparation of an army's attack on a city, its defending army raised: 2 the city has no
// defending army, else 1 with the participants.
int PrepareCityBattle(CArmyUnit* attacker, CCity* city, CUnitList& participants);

// The chance, in percent, that a prisoner refuses to serve the city's owner.
u16 RefusalChance(CCity* captorCity, CGeneral* prisoner);
// The fate of a captive held by the city: 0 recruited, 1 executed, 2 released. War: taken in
// a battle rather than caught in a raid; last: the occupied city was his nation's last.
int HandleCaptive(CCity* captorCity, CGeneral* captive, bool war, bool last, CCity* occupied);
// The aftermath on the strategic map of the war that has just ended.
void WarAftermath();
