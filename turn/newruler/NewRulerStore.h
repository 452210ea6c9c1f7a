// The new-game setup: up to three rulers the player founds before a game starts (each a
// capital, a nation, a king and up to three generals kept outside the world's tables), the
// scenario chosen and the ruler chosen for each of the eight player seats. The world owns one.
#pragma once
#include "world/Lists.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CTarvas3View;

class CNewRulerStore {
 public:
  static constexpr int kSlotCount = 3;
  static constexpr int kGeneralCount = 3;  // per slot
  static constexpr int kSeatCount = 8;
  static constexpr u32 kSeatFree = 65535;
  static constexpr u32 kCreatedRulerId = 10000;  // + slot: the ruler id of a created ruler
  // A general's flag word.
  static constexpr u32 kGeneralEmptyMask = BitsMask<u32>(0, 0);  // no general in this place
  static constexpr u32 kGeneralPrinceMask = BitsMask<u32>(1, 1);
  static constexpr u32 kTalentTypeMask = BitsMask<u32>(2, 7);  // 0..5
  // Slot types.
  static constexpr u8 kTypeStandard = 0;
  static constexpr u8 kTypeCulture = 1;
  static constexpr u8 kTypeEconomy = 2;
  static constexpr u8 kTypeBeginner = 3;

  // Empty lists, not initialised, no scenario, seats free, no selection, no site.
  CNewRulerStore();
  ~CNewRulerStore();
  CNewRulerStore(const CNewRulerStore&) = delete;
  CNewRulerStore& operator=(const CNewRulerStore&) = delete;

  // Frees every record the store holds and empties its lists: no slot used, not initialised,
  // no scenario, seats free, no selection.
  void Reset();
  // True while the store is not yet initialised.
  bool NeedsInit() const { return m_initialized == 0; }
  // Initialises the store: creates the records of the three slots, each empty.
  void Init();

  // Slot back to empty: not used, type 0, the king, nation and city without names, the king
  // without a face, the generals empty.
  void ResetSlot(u32 slot);
  // General j of the slot an empty person, flag word 1.
  void ResetGeneral(u32 slot, u32 j);
  // The slot's records; null before Init or for another slot.
  CCity* City(u32 slot) const { return m_cities.GetAt(SlotIndex(slot)); }
  CNation* Nation(u32 slot) const { return m_nations.GetAt(SlotIndex(slot)); }
  CGeneral* King(u32 slot) const { return m_kings.GetAt(SlotIndex(slot)); }
  CGeneral* General(u32 slot, u32 j) const {
    return slot < kSlotCount ? m_generals[slot].GetAt(j < kGeneralCount ? static_cast<int>(j) : -1) : nullptr;
  }
  int CountUsedSlots() const;
  // The present generals of a committed slot; 0 for a slot not committed.
  int CountGenerals(u32 slot) const;

  // The slot being placed or edited: 0..2, any other value none.
  void Select(u32 slot) { m_selected = slot < kSlotCount ? static_cast<s32>(slot) : -1; }
  void ClearSelection() { m_selected = -1; }
  s32 Selected() const { return m_selected; }

  // Forgets the site mark's pane, cell and validity (the mark itself is not erased).
  void ResetMarker();
  // The site mark's pane, if any, clears its marks.
  void EraseMarker();
  // Every seat that holds the selected ruler (10000 + the slot) becomes free.
  void ReleaseSeats();
  // Tests the cell as the selected ruler's capital; with ask the player is told of a refusal
  // and asked to confirm. A valid (and confirmed) site is taken.
  bool CheckCapitalSite(const CMapPoint& point, bool ask);
  // The same test without messages; a valid site is taken at once.
  bool PlaceCapital(const CMapPoint& point);
  // The first rule the cell breaks, as its refusal text: a product source, a land that is not
  // plain, desert or forest, a placed city within distance 8; null for a valid site.
  static const char* SiteRefusal(const CMapPoint& point);
  // The selected city at the point, named "신도시", the slot's type standard.
  void StoreSite(const CMapPoint& point);
  // The site mark that follows the cursor in the pane.
  void TrackSite(CTarvas3View* pane, const CMapPoint& point);
  // Prepares the selected ruler's city, nation, king and generals at the stored site: the
  // area's culture, the king's age, face and abilities, then the city's, the nation's and the
  // king's names, drawn by the namers.
  void PrepareSelected();
  // The editor's OK: the selected slot becomes used, its capital's defence and scale by type.
  void CommitSelected();

  // ---- the selected slot ----
  CCity* SelectedCity() const { return m_selected < 0 ? nullptr : City(static_cast<u32>(m_selected)); }
  CNation* SelectedNation() const { return m_selected < 0 ? nullptr : Nation(static_cast<u32>(m_selected)); }
  CGeneral* SelectedKing() const { return m_selected < 0 ? nullptr : King(static_cast<u32>(m_selected)); }
  CGeneral* SelectedGeneral(u32 j) const { return m_selected < 0 ? nullptr : General(static_cast<u32>(m_selected), j); }
  // The selected slot's type; 0 without a selection.
  u8 SlotType() const { return m_selected < 0 ? kTypeStandard : m_type[m_selected]; }
  void SetSlotType(u32 type);
  // General j of the selected slot is present (his empty bit clear).
  bool HasGeneral(u32 j) const;
  void SetGeneralPresent(u32 j, bool present);
  // General j enters the game as the king's son.
  bool IsPrince(u32 j) const;
  void SetPrince(u32 j, bool on);
  // General j's talent type 0..5.
  u32 TalentType(u32 j) const;
  void SetTalentType(u32 j, u32 type);
  // General j's abilities, each stored within 1..100.
  void SetGeneralPolitics(u32 j, u32 value);
  void SetGeneralBattle(u32 j, u32 value);
  void SetGeneralWits(u32 j, u32 value);
  // The age within 16..80 turned into the selected king's birth year by the scenario's start.
  void SetKingAge(u32 age);
  // The selected king's abilities (the sum above 247 reduced), code, aptitudes and specialties
  // drawn anew.
  void RandomizeKing();

  // No slot uses the text: the nations' names, the cities' names, the kings' and generals'.
  bool IsNationNameFree(const char* text) const;
  bool IsCityNameFree(const char* text) const;
  bool IsPersonNameFree(const char* text) const;

  // The start year of scenario 0..3; scenario 0's for any other.
  static u16 ScenarioStartYear(s32 scenario);

  // ---- fields ----
  CCityList& Cities() { return m_cities; }
  CNationList& Nations() { return m_nations; }
  CGeneralList& Kings() { return m_kings; }
  // The generals of slot i (0..2); slot 2's for any other i.
  CGeneralList& Generals(u32 slot) { return m_generals[SlotOf(slot)]; }

  u32& UsedField(u32 slot) { return m_used[SlotOf(slot)]; }
  bool IsSlotUsed(u32 slot) const { return slot < kSlotCount && m_used[slot] != 0; }
  // Scenario 0..3 chosen in the game-select dialog, -1 none.
  s32& ScenarioField() { return m_scenario; }
  s32 Scenario() const { return m_scenario; }
  // The ruler chosen for seat i (0..7), 65535 free; the last seat for any other i.
  u32& SeatField(u32 seat) { return m_seats[seat < kSeatCount ? seat : kSeatCount - 1]; }
  u8& TypeField(u32 slot) { return m_type[SlotOf(slot)]; }
  u32& GeneralFlagsField(u32 slot, u32 j) {
    return m_generalFlags[SlotOf(slot)][j < kGeneralCount ? j : kGeneralCount - 1];
  }

  CTarvas3View* MarkerPane() const { return m_markerPane; }
  const CMapPoint& MarkerPoint() const { return m_markerPoint; }
  // 1 valid, 0 invalid, -1 none.
  s32 MarkerValid() const { return m_markerValid; }

 private:
  static u32 SlotOf(u32 slot) { return slot < kSlotCount ? slot : kSlotCount - 1; }
  static int SlotIndex(u32 slot) { return slot < kSlotCount ? static_cast<int>(slot) : -1; }
  // A confirmed site: stored, the mark erased, on to the editor's phase.
  void TakeSite(const CMapPoint& point);
  // Deletes the records behind the lists (the lists are emptied by the caller).
  void FreeRecords();

  CCityList m_cities;
  CNationList m_nations;
  CGeneralList m_kings;
  CGeneralList m_generals[kSlotCount];
  u32 m_used[kSlotCount] = {};
  u32 m_initialized = 0;
  s32 m_scenario = -1;
  u32 m_seats[kSeatCount];
  s32 m_selected = -1;
  u8 m_type[kSlotCount] = {};
  u32 m_generalFlags[kSlotCount][kGeneralCount] = {};
  CTarvas3View* m_markerPane = nullptr;
  CMapPoint m_markerPoint;
  s32 m_markerValid = -1;
};
