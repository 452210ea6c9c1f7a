// The main frame's modeless windows: the twenty slots, their opening, refresh and closing, the
// city, general and unit variants, the maps, the tooltip, the prompts, and the window commands
// with which the windows ask to be opened or closed.
#include <cstring>

#include "app/boxes/FaceChoiceDlg.h"
#include "res/Resource.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "app/map/MapWindows.h"
#include "dialogs/InfoWindows.h"
#include "dialogs/reports/Rankings.h"
#include "units/Unit.h"
#include "units/command/UnitController.h"
#include "units/command/TargetDlgs.h"
#include "units/command/UnitDialogs.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// RefreshGeneralWindow compares the phase with this on its own, while Commands combines it with
// the checks on the acting nation.
constexpr int kCommandPhase = 3;
// Together with kMarkCityCode this goes to UpdatePanes whenever a city enters or leaves the city
// window, so the panes can redraw that city.
constexpr u32 kHintMarkCity = 18;
constexpr u32 kMarkCityCode = 13;
// WM_COMMAND id that OpenCityWindow sends to the splitter's pane at row 0, column 0, with the city
// pointer in lParam.
constexpr UINT kCentreOnCity = 243;

// A byte at or above kNationCount stands for no acting nation and gives null, so callers have to
// test the result before using it.
CNation* ActingNation() {
  const u8 acting = g_World.ActingNationByte();
  return acting < kNationCount ? g_World.Nation(acting) : nullptr;
}

// Phase 3 and the acting nation is a human player's and the given one.
bool Commands(CNation* nation) {
  // The null test must come before IsPlayer, which is called through the pointer. Because acting
  // is known to be non-null by the last comparison, a null nation gives false here instead of
  // matching a missing acting nation.
  CNation* acting = ActingNation();
  return g_World.Phase() == kCommandPhase && acting != nullptr && acting->IsPlayer() && acting == nation;
}

// Shows a window that is not visible.
void ShowHidden(CTarvas3Dlg* window) {
  // The handle is tested before IsWindowVisible, so an object whose window does not exist is left
  // alone.
  if (window != nullptr && window->m_hWnd != nullptr && !window->IsWindowVisible()) window->Show();
}

// The window of a slot's object over its dialog's template.
template <class T>
BOOL CreateSlotWindow(T* window, CWnd* parent) {
  // With s_bFailCreate set, creation counts as failed without CreateWindowFor being called, and
  // the callers then take their normal clean-up path.
  return !CStandInDlg::s_bFailCreate && window->CreateWindowFor(parent);
}

// Creates the slot's window when it is empty; false (the slot cleared) when it cannot be made.
template <class T, class Make>
bool EnsureWindow(T*& slot, CWnd* parent, Make make) {
  // The slot is taken by reference and already holds the object while its window is being created.
  // On failure the slot itself is handed to DestroyModelessDlg, so the member is cleared and the
  // next attempt starts from an empty slot. An occupied slot returns true at once, without calling
  // make.
  if (slot != nullptr) return true;
  slot = make();
  if (slot == nullptr) return false;
  if (!CreateSlotWindow(slot, parent)) {
    DestroyModelessDlg(slot);
    return false;
  }
  return true;
}

// Form for dialogs whose constructor takes just the parent window.
template <class T>
bool EnsureWindow(T*& slot, CWnd* parent) {
  return EnsureWindow(slot, parent, [parent] { return new T(parent); });
}

// A list: created when missing, filled and shown when not visible; closed when the fill fails.
template <class T, class Fill>
void OpenList(T*& slot, CWnd* parent, Fill fill) {
  // A visible list returns before the fill, so opening it again does not update its rows; that is
  // the work of the refresh functions. A hidden one is filled again before it reappears, so it
  // does not come back with old rows.
  if (!EnsureWindow(slot, parent)) return;
  if (slot->IsWindowVisible()) return;
  if (!fill(*slot)) {
    DestroyModelessDlg(slot);
    return;
  }
  slot->Show();
}

// Fills an existing list whether or not it is visible and creates nothing when the slot is empty.
// A false from the fill closes the window, so the next opening builds a new one.
template <class T, class Fill>
void RefreshList(T*& slot, Fill fill) {
  if (slot != nullptr && !fill(*slot)) DestroyModelessDlg(slot);
}

// A window of one record: given the record (flag 0 new, 1 another), shown, pumped.
template <class T, class R>
void OpenRecordWindow(T*& slot, CWnd* parent, R* record) {
  // The flag follows from the slot: with an empty slot, opening A gives SetRecord(A, 0); opening B
  // next gives SetRecord(B, 1); opening B again skips SetRecord and just shows the window. The
  // pumping comes last, so nothing here touches the slot after other messages have been handled.
  if (slot == nullptr) {
    if (!EnsureWindow(slot, parent)) return;
    slot->SetRecord(record, 0);
  } else if (slot->GetRecord() != record) {
    slot->SetRecord(record, 1);
  }
  slot->Show();
  CTarvas3Frame::PumpPendingMessages();
}

// A null record means whichever record is shown. With a record given, a window showing a different
// one stays open, so a late request to close A cannot close a window that has moved on to B. An
// empty slot also reaches DestroyModelessDlg, which therefore has to accept one.
template <class T, class R>
void CloseRecordWindow(T*& slot, R* record) {
  if (record != nullptr && slot != nullptr && slot->GetRecord() != record) return;
  DestroyModelessDlg(slot);
}

// Uses the same matching rule as closing: null refreshes whatever is shown, and another record's
// window is left untouched. The record in the window is not changed.
template <class T, class R>
void RefreshRecordWindow(T*& slot, R* record) {
  if (slot == nullptr || (record != nullptr && slot->GetRecord() != record)) return;
  slot->Refresh();
  CTarvas3Frame::PumpPendingMessages();
}

}  // namespace

// ---- lists ----

#define TARVAS3_FRAME(f) \
  CTarvas3Frame* f = CTarvas3Frame::Main(); \
  if (f == nullptr) return

// Like the other window functions this is static and finds the frame through Main(); without a
// main frame the macro returns and nothing happens. ActingNation may be null here and is passed on
// as it is.
void CTarvas3Frame::OpenNationList() {
  TARVAS3_FRAME(f);
  OpenList(f->m_slots.nationList, f, [](CNationListDlg& w) { return w.ShowNations(ActingNation()); });
}
void CTarvas3Frame::OpenCityList() {
  TARVAS3_FRAME(f);
  OpenList(f->m_slots.cityList, f, [](CCityListDlg& w) { return w.ShowAllCities(); });
}
void CTarvas3Frame::OpenGeneralList() {
  TARVAS3_FRAME(f);
  OpenList(f->m_slots.generalList, f, [](CGeneralListDlg& w) { return w.ShowAll(); });
}
void CTarvas3Frame::OpenWifeList() {
  TARVAS3_FRAME(f);
  OpenList(f->m_slots.wifeList, f, [](CWifeListDlg& w) { return w.ShowAllWives(); });
}
void CTarvas3Frame::OpenUnitList() {
  TARVAS3_FRAME(f);
  // Written out in place of OpenList because this dialog takes the "UL" argument and is created
  // through CreateList, so s_bFailCreate is not consulted here. The order matches OpenList:
  // create, leave a visible window alone, fill, then show.
  CUnitListDlg*& slot = f->m_slots.unitList;
  if (slot == nullptr) {
    slot = new CUnitListDlg(f, "UL");
    if (!slot->CreateList(f)) {
      DestroyModelessDlg(slot);
      return;
    }
  }
  if (slot->IsWindowVisible()) return;
  if (!slot->ShowAll()) {
    DestroyModelessDlg(slot);
    return;
  }
  slot->Show();
}
void CTarvas3Frame::OpenItemList() {
  TARVAS3_FRAME(f);
  OpenList(f->m_slots.itemList, f, [](CItemListDlg& w) { return w.Fill(); });
}
void CTarvas3Frame::OpenProductList() {
  TARVAS3_FRAME(f);
  OpenList(f->m_slots.productList, f, [](CProductListDlg& w) { return w.Fill(); });
}
// There is no fill step, so nothing after creation can close the window, and Show is called even
// when it is already visible.
void CTarvas3Frame::OpenCultureRanking() {
  TARVAS3_FRAME(f);
  if (!EnsureWindow(f->m_slots.cultureRanking, f)) return;
  f->m_slots.cultureRanking->Show();
}
void CTarvas3Frame::RefreshNationList() {
  TARVAS3_FRAME(f);
  RefreshList(f->m_slots.nationList, [](CNationListDlg& w) { return w.ShowNations(ActingNation()); });
}
void CTarvas3Frame::RefreshCityList() {
  TARVAS3_FRAME(f);
  RefreshList(f->m_slots.cityList, [](CCityListDlg& w) { return w.ShowAllCities(); });
}
void CTarvas3Frame::RefreshGeneralList() {
  TARVAS3_FRAME(f);
  RefreshList(f->m_slots.generalList, [](CGeneralListDlg& w) { return w.ShowAll(); });
}
void CTarvas3Frame::RefreshWifeList() {
  TARVAS3_FRAME(f);
  RefreshList(f->m_slots.wifeList, [](CWifeListDlg& w) { return w.ShowAllWives(); });
}
void CTarvas3Frame::RefreshUnitList() {
  TARVAS3_FRAME(f);
  RefreshList(f->m_slots.unitList, [](CUnitListDlg& w) { return w.ShowAll(); });
}
// The close functions pass the member itself, not a copy of the pointer, so that
// DestroyModelessDlg can clear it and later null tests see an empty slot.
void CTarvas3Frame::CloseNationList() { TARVAS3_FRAME(f); DestroyModelessDlg(f->m_slots.nationList); }
void CTarvas3Frame::CloseCityList() { TARVAS3_FRAME(f); DestroyModelessDlg(f->m_slots.cityList); }
void CTarvas3Frame::CloseGeneralList() { TARVAS3_FRAME(f); DestroyModelessDlg(f->m_slots.generalList); }
void CTarvas3Frame::CloseWifeList() { TARVAS3_FRAME(f); DestroyModelessDlg(f->m_slots.wifeList); }
void CTarvas3Frame::CloseUnitList() { TARVAS3_FRAME(f); DestroyModelessDlg(f->m_slots.unitList); }
void CTarvas3Frame::CloseItemList() { TARVAS3_FRAME(f); DestroyModelessDlg(f->m_slots.itemList); }
void CTarvas3Frame::CloseProductList() { TARVAS3_FRAME(f); DestroyModelessDlg(f->m_slots.productList); }
void CTarvas3Frame::CloseCultureRanking() { TARVAS3_FRAME(f); DestroyModelessDlg(f->m_slots.cultureRanking); }

// ---- windows of one record ----

void CTarvas3Frame::OpenNationWindow(CNation* nation) { TARVAS3_FRAME(f); OpenRecordWindow(f->m_slots.nationWindow, f, nation); }
void CTarvas3Frame::RefreshNationWindow(CNation* nation) { TARVAS3_FRAME(f); RefreshRecordWindow(f->m_slots.nationWindow, nation); }
void CTarvas3Frame::CloseNationWindow(CNation* nation) { TARVAS3_FRAME(f); CloseRecordWindow(f->m_slots.nationWindow, nation); }
// Follows OpenRecordWindow step for step, but the record goes in through SetWife, with false for a
// new window and true for a change of record.
void CTarvas3Frame::OpenWifeWindow(CWife* consort) {
  TARVAS3_FRAME(f);
  CWifeDlg*& slot = f->m_slots.wifeWindow;
  if (slot == nullptr) {
    if (!EnsureWindow(slot, f)) return;
    slot->SetWife(consort, false);
  } else if (slot->GetRecord() != consort) {
    slot->SetWife(consort, true);
  }
  slot->Show();
  PumpPendingMessages();
}
void CTarvas3Frame::RefreshWifeWindow(CWife* consort) { TARVAS3_FRAME(f); RefreshRecordWindow(f->m_slots.wifeWindow, consort); }
void CTarvas3Frame::CloseWifeWindow(CWife* consort) { TARVAS3_FRAME(f); CloseRecordWindow(f->m_slots.wifeWindow, consort); }
// Same steps as OpenRecordWindow, with SetItem taking the record; an item already shown is not set
// again.
void CTarvas3Frame::OpenItemWindow(CCultureItem* item) {
  TARVAS3_FRAME(f);
  CCultureItemDlg*& slot = f->m_slots.itemWindow;
  if (slot == nullptr) {
    if (!EnsureWindow(slot, f)) return;
    slot->SetItem(item, 0);
  } else if (slot->GetRecord() != item) {
    slot->SetItem(item, 1);
  }
  slot->Show();
  PumpPendingMessages();
}
void CTarvas3Frame::CloseItemWindow(CCultureItem* item) { TARVAS3_FRAME(f); CloseRecordWindow(f->m_slots.itemWindow, item); }
// Same pattern with SetProduct. OpenProductByNumber also ends here when a map pane asks for a
// product by number.
void CTarvas3Frame::OpenProductWindow(CProduct* product) {
  TARVAS3_FRAME(f);
  CProductDlg*& slot = f->m_slots.productWindow;
  if (slot == nullptr) {
    if (!EnsureWindow(slot, f)) return;
    slot->SetProduct(product, 0);
  } else if (slot->GetRecord() != product) {
    slot->SetProduct(product, 1);
  }
  slot->Show();
  PumpPendingMessages();
}
void CTarvas3Frame::CloseProductWindow(CProduct* product) { TARVAS3_FRAME(f); CloseRecordWindow(f->m_slots.productWindow, product); }

// The facility window is identified by its map position, compared by value, so two separate
// CMapPoint objects for the same place count as the same record.
void CTarvas3Frame::OpenFacilityWindow(const CMapPoint& position) {
  TARVAS3_FRAME(f);
  CFacilityDlg*& slot = f->m_slots.facilityWindow;
  if (slot == nullptr) {
    if (!EnsureWindow(slot, f)) return;
    slot->SetPosition(position, 0);
  } else if (!(slot->Position() == position)) {
    slot->SetPosition(position, 1);
  }
  slot->Show();
  PumpPendingMessages();
}
// The position is a reference, so unlike the other refresh functions there is no null form for
// whatever is shown: the window is refreshed just when its position equals the given one.
void CTarvas3Frame::RefreshFacilityWindow(const CMapPoint& position) {
  TARVAS3_FRAME(f);
  CFacilityDlg* slot = f->m_slots.facilityWindow;
  if (slot == nullptr || !(slot->Position() == position)) return;
  slot->Refresh();
  PumpPendingMessages();
}
// Takes a pointer so that null can mean any position, which CloseInfoWindows relies on. The
// position is compared before the window is destroyed.
void CTarvas3Frame::CloseFacilityWindow(const CMapPoint* position) {
  TARVAS3_FRAME(f);
  CFacilityDlg*& slot = f->m_slots.facilityWindow;
  if (position != nullptr && slot != nullptr && !(slot->Position() == *position)) return;
  DestroyModelessDlg(slot);
}

// ---- the city window ----

void CTarvas3Frame::OpenCityWindow(CCity* city) {
  // The command variant needs all that Commands checks: phase 3, and a human acting nation that
  // owns the city. For example, the player's own city opened in phase 2 gets the CCompCityDlg
  // variant, and so does a null city.
  TARVAS3_FRAME(f);
  if (city != nullptr && Commands(city->OwnerNation())) {
    OpenUserCityWindow(city);
  } else {
    OpenCompCityWindow(city);
  }
  CloseTooltip();
  // The recorder is told before the pane is looked up, so it sees the request even when there is
  // no such pane.
  if (s_paneRecorder != nullptr) s_paneRecorder(WM_COMMAND, kCentreOnCity, city, 0);
  // SendMessage returns after the pane has handled the command, so the pointer in lParam is used
  // while the caller still holds the city.
  if (CTarvas3View* pane = f->m_wndSplitter.GetPaneSafe(0, 0)) pane->SendMessage(WM_COMMAND, kCentreOnCity, reinterpret_cast<LPARAM>(city));
}

namespace {

// The slot has the base type, and dynamic_cast tells which variant it holds. One of the wrong kind
// is closed through CloseCityWindow, which also updates the panes for its city; the cleared slot
// then ends the loop and a new window is made below.
template <class Wanted>
void OpenCityVariant(CTarvas3Frame* f, CCity* city) {
  CCityDlg*& slot = f->Slots().cityWindow;
  while (slot != nullptr && dynamic_cast<Wanted*>(slot) == nullptr) CTarvas3Frame::CloseCityWindow(nullptr);
  if (slot == nullptr) {
    // The derived pointer is kept beside the slot so that CreateWindowFor is called on the Wanted
    // type.
    auto* window = new Wanted(f);
    slot = window;
    if (CStandInDlg::s_bFailCreate || !window->CreateWindowFor(f)) {
      DestroyModelessDlg(slot);
      return;
    }
    // The city is set before the panes are updated, because CityWindowCity reads it from the slot
    // and is among the services given to the map panes.
    slot->SetCity(city, FALSE);
    f->UpdatePanes(kHintMarkCity, kMarkCityCode, city, 0);
  } else if (slot->GetCity() != city) {
    // The old city has to be read before SetCity replaces it. Going from A to B updates the panes
    // for both, A because it is no longer the shown city and B because it now is.
    CCity* old = slot->GetCity();
    slot->SetCity(city, TRUE);
    f->UpdatePanes(kHintMarkCity, kMarkCityCode, old, 0);
    f->UpdatePanes(kHintMarkCity, kMarkCityCode, city, 0);
  }
  slot->Show();
  CTarvas3Frame::PumpPendingMessages();
}

// The general's counterpart of OpenCityVariant, without pane updates. The loop closes a window of
// the other variant, and ShowPerson gets false for a new window and true for a change of person.
template <class Wanted>
void OpenGeneralVariant(CTarvas3Frame* f, CGeneral* person) {
  CGeneralDlg*& slot = f->Slots().generalWindow;
  while (slot != nullptr && dynamic_cast<Wanted*>(slot) == nullptr) CTarvas3Frame::CloseGeneralWindow(nullptr);
  if (slot == nullptr) {
    auto* window = new Wanted(f);
    slot = window;
    if (CStandInDlg::s_bFailCreate || !window->CreateWindowFor(f)) {
      DestroyModelessDlg(slot);
      return;
    }
    slot->ShowPerson(person, false);
  } else if (slot->GetRecord() != person) {
    slot->ShowPerson(person, true);
  }
  slot->Show();
  CTarvas3Frame::PumpPendingMessages();
}

}  // namespace

void CTarvas3Frame::OpenUserCityWindow(CCity* city) { TARVAS3_FRAME(f); OpenCityVariant<CUserCityDlg>(f, city); }
void CTarvas3Frame::OpenCompCityWindow(CCity* city) { TARVAS3_FRAME(f); OpenCityVariant<CCompCityDlg>(f, city); }

// Keeps the variant in step with ownership. If the acting nation owns the city and CUserCityDlg is
// open, or neither holds, the window is refreshed in place. Otherwise, as when the city has just
// changed hands, it is closed and opened as the other variant. With no acting nation it is closed.
void CTarvas3Frame::RefreshCityWindow(CCity* city) {
  TARVAS3_FRAME(f);
  CCityDlg* slot = f->m_slots.cityWindow;
  if (slot == nullptr || (city != nullptr && slot->GetCity() != city)) return;
  CNation* acting = ActingNation();
  if (acting == nullptr) {
    CloseCityWindow(nullptr);
    return;
  }
  // Read before any closing, since slot is a local copy of the pointer and must not be used once
  // CloseCityWindow has destroyed the window. The city is needed afterwards to open the other
  // variant.
  CCity* shown = slot->GetCity();
  const bool owns = shown != nullptr && shown->OwnerNation() == acting;
  const bool commanding = dynamic_cast<CUserCityDlg*>(slot) != nullptr;
  if (owns == commanding) {
    slot->Refresh();
    PumpPendingMessages();
    return;
  }
  CloseCityWindow(nullptr);
  if (owns) {
    OpenUserCityWindow(shown);
  } else {
    OpenCompCityWindow(shown);
  }
}

// The shown city is remembered before the window goes, and the panes are updated after it, so a
// pane asking CityWindowCity during the update gets null and not the city just closed. An empty
// slot causes no update.
void CTarvas3Frame::CloseCityWindow(CCity* city) {
  TARVAS3_FRAME(f);
  CCityDlg*& slot = f->m_slots.cityWindow;
  if (city != nullptr && slot != nullptr && slot->GetCity() != city) return;
  CCity* shown = slot != nullptr ? slot->GetCity() : nullptr;
  DestroyModelessDlg(slot);
  if (shown != nullptr) f->UpdatePanes(kHintMarkCity, kMarkCityCode, shown, 0);
}

// ---- the general window ----

void CTarvas3Frame::OpenGeneralWindow(CGeneral* person) {
  // Chooses the variant by the same test as OpenCityWindow, here on the general's nation; a null
  // person gets the CCompGeneralDlg variant.
  TARVAS3_FRAME(f);
  if (person != nullptr && Commands(person->Nation())) {
    OpenUserGeneralWindow(person);
  } else {
    OpenCompGeneralWindow(person);
  }
}
void CTarvas3Frame::OpenUserGeneralWindow(CGeneral* person) { TARVAS3_FRAME(f); OpenGeneralVariant<CUserGeneralDlg>(f, person); }
void CTarvas3Frame::OpenCompGeneralWindow(CGeneral* person) { TARVAS3_FRAME(f); OpenGeneralVariant<CCompGeneralDlg>(f, person); }

// A general with no nation, or a window with no person, is closed instead of refreshed. Otherwise
// the window is refreshed in place if its variant still fits, and reopened as the other if not.
void CTarvas3Frame::RefreshGeneralWindow(CGeneral* person) {
  TARVAS3_FRAME(f);
  CGeneralDlg* slot = f->m_slots.generalWindow;
  if (slot == nullptr || (person != nullptr && slot->GetRecord() != person)) return;
  CGeneral* shown = slot->GetRecord();
  CNation* nation = shown != nullptr ? shown->Nation() : nullptr;
  if (nation == nullptr) {
    CloseGeneralWindow(nullptr);
    return;
  }
  // Outside the command phase acting is null, and since nation is non-null by now, own is false. A
  // CUserGeneralDlg still open when phase 3 ends is therefore replaced by a CCompGeneralDlg for
  // the same person at the next refresh.
  CNation* acting = g_World.Phase() == kCommandPhase ? ActingNation() : nullptr;
  const bool own = acting == nation;
  const bool commanding = dynamic_cast<CUserGeneralDlg*>(slot) != nullptr;
  if (own == commanding) {
    slot->Refresh();
    PumpPendingMessages();
    return;
  }
  CloseGeneralWindow(nullptr);
  if (own) {
    OpenUserGeneralWindow(shown);
  } else {
    OpenCompGeneralWindow(shown);
  }
}

void CTarvas3Frame::CloseGeneralWindow(CGeneral* person) {
  TARVAS3_FRAME(f);
  CloseRecordWindow(f->m_slots.generalWindow, person);
}

// ---- the unit window ----

void CTarvas3Frame::OpenUnitWindow() {
  TARVAS3_FRAME(f);
  CUnit* unit = g_World.UnitController().SelectedUnit();
  if (unit == nullptr || !unit->IsUsed()) return;
  const bool commanding = Commands(unit->Nation());
  if (!ShowUnitWindowIn(f->m_slots.unitWindow, f, commanding)) return;
  if (commanding) PumpPendingMessages();
}

void CTarvas3Frame::CloseUnitWindow() { TARVAS3_FRAME(f); CloseUnitWindowIn(f->m_slots.unitWindow); }

// Null means either no main frame or no open unit window; the frame keeps ownership.
CUnitWindow* CTarvas3Frame::UnitWindow() {
  CTarvas3Frame* f = Main();
  return f != nullptr ? f->m_slots.unitWindow : nullptr;
}

// ---- maps and tooltip ----

void CTarvas3Frame::OpenMiddleMap() {
  // CMiddleMapDlg is created through its own Create, so EnsureWindow is not used. ShowHidden skips
  // Show for a map that is already visible.
  TARVAS3_FRAME(f);
  CMiddleMapDlg*& slot = f->m_slots.middleMap;
  if (slot == nullptr) {
    slot = new CMiddleMapDlg(f);
    if (!slot->Create(f)) {
      DestroyModelessDlg(slot);
      return;
    }
  }
  ShowHidden(slot);
  PumpPendingMessages();
}
void CTarvas3Frame::RefreshMiddleMap() {
  TARVAS3_FRAME(f);
  if (f->m_slots.middleMap == nullptr) return;
  f->m_slots.middleMap->Refresh();
  PumpPendingMessages();
}
void CTarvas3Frame::CloseMiddleMap() { TARVAS3_FRAME(f); DestroyModelessDlg(f->m_slots.middleMap); }

// Views are attached and the placement restored just once, when the window is created; opening an
// existing map only makes it visible.
void CTarvas3Frame::OpenSmallMap() {
  TARVAS3_FRAME(f);
  CSmallMapWnd*& slot = f->m_slots.smallMap;
  if (slot == nullptr) {
    slot = new CSmallMapWnd(f);
    if (!slot->Create(f)) {
      CloseSmallMap();
      return;
    }
    // Goes through the whole splitter grid and skips cells for which GetPaneSafe gives no view, so
    // the map is linked to every pane present at this moment.
    for (int row = 0; row < f->m_wndSplitter.GetRowCount(); ++row)
      for (int col = 0; col < f->m_wndSplitter.GetColumnCount(); ++col)
        if (CTarvas3View* pane = f->m_wndSplitter.GetPaneSafe(row, col)) slot->AttachView(pane);
    // Comes after Create, since it needs a real window, and before ShowWindow, so the map first
    // appears in its restored place. The "SM" key has to match the one in CloseSmallMap.
    RestoreWindowPlacement(slot, "SM", FALSE);
  }
  if (!slot->IsWindowVisible()) slot->ShowWindow(SW_SHOW);
  PumpPendingMessages();
}
void CTarvas3Frame::CloseSmallMap() {
  TARVAS3_FRAME(f);
  DestroyModelessDlgWithPlacement(f->m_slots.smallMap, "SM");
}

// Null text closes the tip, so callers can pass on "nothing under the cursor" without a separate
// call.
void CTarvas3Frame::ShowTooltip(const char* text) {
  TARVAS3_FRAME(f);
  if (text == nullptr) {
    CloseTooltip();
    return;
  }
  CCursorTipDlg*& slot = f->m_slots.tooltip;
  // Repeated calls with the same text keep the present window instead of rebuilding it. A tip
  // object without a window handle does not count and is replaced.
  if (slot != nullptr && slot->m_hWnd != nullptr && slot->Text() == text) return;
  CloseTooltip();
  slot = new CCursorTipDlg(text, f);
  if (!slot->Create(IDD_CURSOR_TIP, f)) {
    CloseTooltip();
    return;
  }
  // Shown without activation, so the tip does not take the keyboard focus from the window in use.
  slot->ShowWindow(SW_SHOWNOACTIVATE);
}
void CTarvas3Frame::CloseTooltip() { TARVAS3_FRAME(f); DestroyModelessDlg(f->m_slots.tooltip); }

// ---- prompts ----

namespace {

// A prompt into the empty slot: an open one is closed first, so none is orphaned.
bool PlacePrompt(CTarvas3Frame* f, CTargetDlg* prompt) {
  // Takes ownership of the prompt. After false it has been destroyed and the slot is empty, so
  // callers must not touch either; after true the slot holds exactly the object passed in, which
  // is what makes the static_casts in the road and wall functions valid.
  CTargetDlg*& slot = f->Slots().prompt;
  DestroyModelessDlg(slot);
  slot = prompt;
  if (!slot->CreateBar(f)) {
    DestroyModelessDlg(slot);
    return false;
  }
  return true;
}

// Without a prompt the player could not go on to pick a target, so the controller's marks are
// cleared too.
void TargetPromptFailed() { g_World.UnitController().ClearMarks(); }

}  // namespace

// The text is set before Show, so the bar does not appear without it.
void CTarvas3Frame::OpenTargetPrompt(const char* text) {
  TARVAS3_FRAME(f);
  if (!PlacePrompt(f, new CTargetDlg(f))) return TargetPromptFailed();
  f->m_slots.prompt->SetPrompt(text, false);
  f->m_slots.prompt->Show();
}
void CTarvas3Frame::OpenRoadTargetPrompt(CRoad* road) {
  TARVAS3_FRAME(f);
  if (!PlacePrompt(f, new CTargetRoadDlg(road, f))) return TargetPromptFailed();
  // SetStage belongs to the derived class, hence the cast. It takes the place of SetPrompt here,
  // and the prompt starts at stage 0.
  static_cast<CTargetRoadDlg*>(f->m_slots.prompt)->SetStage(0, false);
  f->m_slots.prompt->Show();
}
void CTarvas3Frame::OpenWallTargetPrompt(CWall* wall) {
  TARVAS3_FRAME(f);
  if (!PlacePrompt(f, new CTargetWallDlg(wall, f))) return TargetPromptFailed();
  static_cast<CTargetWallDlg*>(f->m_slots.prompt)->SetStage(0, false);
  f->m_slots.prompt->Show();
}
void CTarvas3Frame::OpenNewCityPrompt() {
  TARVAS3_FRAME(f);
  // On failure this just returns: unlike the target prompts, it has no controller marks to clear.
  if (!PlacePrompt(f, new CNewCityDlg(f))) return;
  f->m_slots.prompt->SetPrompt("도시를 배치할 장소를 정해주십시오.", false);
  f->m_slots.prompt->Show();
}
void CTarvas3Frame::OpenBookmarkPrompt(int index) {
  TARVAS3_FRAME(f);
  // If the prompt cannot be made, the existing windows are shown again, which undoes an earlier
  // HideInfoWindows.
  if (!PlacePrompt(f, new CFavoriteDlg(index, f))) return ShowInfoWindows();
  f->m_slots.prompt->SetPrompt("지도 위치를\n지정하십시오.", false);
  f->m_slots.prompt->Show();
}
void CTarvas3Frame::ClosePromptWindow() { TARVAS3_FRAME(f); DestroyModelessDlg(f->m_slots.prompt); }
// An empty slot needs no test of its own, since dynamic_cast of a null pointer gives null.
bool CTarvas3Frame::IsBookmarkPromptOpen() {
  CTarvas3Frame* f = Main();
  return f != nullptr && dynamic_cast<CFavoriteDlg*>(f->m_slots.prompt) != nullptr;
}
bool CTarvas3Frame::IsNewCityPromptOpen() {
  CTarvas3Frame* f = Main();
  return f != nullptr && dynamic_cast<CNewCityDlg*>(f->m_slots.prompt) != nullptr;
}
// Returns 0 both for bookmark 0 and when no bookmark prompt is open, so callers that need the
// difference have to ask IsBookmarkPromptOpen first.
u32 CTarvas3Frame::BookmarkPromptNumber() {
  CTarvas3Frame* f = Main();
  const auto* prompt = f != nullptr ? dynamic_cast<const CFavoriteDlg*>(f->m_slots.prompt) : nullptr;
  return prompt != nullptr ? static_cast<u32>(prompt->Bookmark()) : 0;
}
CCity* CTarvas3Frame::CityWindowCity() {
  CTarvas3Frame* f = Main();
  return f != nullptr && f->m_slots.cityWindow != nullptr ? f->m_slots.cityWindow->GetCity() : nullptr;
}
bool CTarvas3Frame::IsPromptOpen() {
  CTarvas3Frame* f = Main();
  return f != nullptr && f->m_slots.prompt != nullptr;
}

// ---- every window ----

void CTarvas3Frame::RefreshInfoWindows(bool mapsToo, CNation* nation, CCity* city, CGeneral* person, CWife* consort,
                                       const CMapPoint& position) {
  // Null records refresh whatever their windows show, while the facility window needs a matching
  // position. The item, product, ranking and unit windows and the small map are not covered.
  TARVAS3_FRAME(f);
  if (mapsToo) RefreshMiddleMap();
  RefreshNationList();
  RefreshCityList();
  RefreshGeneralList();
  RefreshWifeList();
  RefreshUnitList();
  RefreshNationWindow(nation);
  RefreshCityWindow(city);
  RefreshGeneralWindow(person);
  RefreshWifeWindow(consort);
  RefreshFacilityWindow(position);
}

// Covers all twenty slots, with nulls so that the record windows close whatever they show. The
// small map stays when the argument is 0. A new slot needs its own line here, or its window would
// survive DestroyWindowSlots.
void CTarvas3Frame::CloseInfoWindows(int smallMapToo) {
  TARVAS3_FRAME(f);
  if (smallMapToo != 0) CloseSmallMap();
  CloseMiddleMap();
  CloseTooltip();
  CloseNationList();
  CloseCityList();
  CloseGeneralList();
  CloseWifeList();
  CloseUnitList();
  CloseItemList();
  CloseProductList();
  CloseCultureRanking();
  CloseNationWindow(nullptr);
  CloseCityWindow(nullptr);
  CloseGeneralWindow(nullptr);
  CloseWifeWindow(nullptr);
  CloseItemWindow(nullptr);
  CloseProductWindow(nullptr);
  CloseFacilityWindow(nullptr);
  CloseUnitWindow();
  ClosePromptWindow();
}

namespace {

template <class F>
void ForEachDialog(CTarvas3Frame::CWindowSlots& s, F f) {
  // The array is a copy of the slot pointers made before the loop, so the callback must not close
  // windows: a later entry could then point to a destroyed one. The small map is handled by the
  // callers, and the tooltip is left out.
  CTarvas3Dlg* const windows[] = {s.middleMap,     s.nationList,   s.cityList,       s.generalList, s.wifeList,
                                  s.unitList,      s.itemList,     s.productList,    s.cultureRanking,
                                  s.nationWindow,  s.cityWindow,   s.generalWindow,  s.wifeWindow,  s.itemWindow,
                                  s.productWindow, s.facilityWindow, s.unitWindow,   s.prompt};
  for (CTarvas3Dlg* w : windows)
    if (w != nullptr) f(w);
}

}  // namespace

void CTarvas3Frame::HideInfoWindows() {
  TARVAS3_FRAME(f);
  if (f->m_slots.smallMap != nullptr) f->m_slots.smallMap->ShowWindow(SW_HIDE);
  ForEachDialog(f->m_slots, [](CTarvas3Dlg* w) { w->Hide(); });
}

// Shows every window that ForEachDialog finds, including one that was already hidden before
// HideInfoWindows ran, because no earlier visibility is kept.
void CTarvas3Frame::ShowInfoWindows() {
  TARVAS3_FRAME(f);
  if (f->m_slots.smallMap != nullptr) f->m_slots.smallMap->ShowWindow(SW_SHOW);
  ForEachDialog(f->m_slots, [](CTarvas3Dlg* w) { w->Show(); });
}

// The close functions work on the slots of Main(), not of this object. The test keeps a frame that
// is not the main one from closing the main frame's windows.
void CTarvas3Frame::DestroyWindowSlots() {
  if (Main() == this) {
    CloseInfoWindows(1);
    return;
  }
}

#undef TARVAS3_FRAME

// ---- the window commands ----

LRESULT CTarvas3Frame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The low word of wParam is the command and lParam carries the record pointer. The casts from
  // void* are unchecked, so a sender must pair each number with the right type. For the record
  // windows a zero lParam closes whatever is shown: 107 with 0 closes the city window for any
  // city.
  if (message != WM_COMMAND) return CGameFrame::WindowProc(message, wParam, lParam);
  void* record = reinterpret_cast<void*>(lParam);
  switch (LOWORD(wParam)) {
    case 105: CloseNationWindow(static_cast<CNation*>(record)); return 0;
    case 107: CloseCityWindow(static_cast<CCity*>(record)); return 0;
    case 109: CloseGeneralWindow(static_cast<CGeneral*>(record)); return 0;
    case 113: CloseWifeWindow(static_cast<CWife*>(record)); return 0;
    case 114: OpenWifeWindow(static_cast<CWife*>(record)); return 0;
    case 117: CloseItemWindow(static_cast<CCultureItem*>(record)); return 0;
    case 119: CloseProductWindow(static_cast<CProduct*>(record)); return 0;
    case 120: OpenProductWindow(static_cast<CProduct*>(record)); return 0;
    case 123: CloseGeneralList(); return 0;
    case 125: CloseUnitList(); return 0;
    case 129: CloseWifeList(); return 0;
    case 131: CloseNationList(); return 0;
    case 133: CloseCityList(); return 0;
    case 135: CloseItemList(); return 0;
    case 137: CloseProductList(); return 0;
    case 154: OpenNationWindow(static_cast<CNation*>(record)); return 0;
    case 156: OpenGeneralWindow(static_cast<CGeneral*>(record)); return 0;
    case 157: OpenItemWindow(static_cast<CCultureItem*>(record)); return 0;
    case 158: OpenCityWindow(static_cast<CCity*>(record)); return 0;
    case 206: CloseMiddleMap(); return 0;
    // Leaves the switch instead of returning 0, so the base class also receives this command after
    // the small map is closed.
    case 226:
      CloseSmallMap();
      break;
    // lParam points to a CMapPoint that is read during the call, so the sender must keep it alive
    // until the command is handled; null closes the window at any position.
    case 375: CloseFacilityWindow(static_cast<const CMapPoint*>(record)); return 0;
    case 377: CloseCultureRanking(); return 0;
    default:
      break;
  }
  return CGameFrame::WindowProc(message, wParam, lParam);
}

// ---- what the map panes ask of the windows ----

namespace {

// Checks the number before it is used as an index. As it is unsigned, a negative value converted
// on the way in becomes very large and is rejected too.
void OpenProductByNumber(u32 product) {
  if (product < kProductCount) CTarvas3Frame::OpenProductWindow(g_World.Product(product));
}
// Gives -1 for no prompt, which keeps that case apart from bookmark number 0.
int BookmarkPromptOrNone() {
  return CTarvas3Frame::IsBookmarkPromptOpen() ? static_cast<int>(CTarvas3Frame::BookmarkPromptNumber()) : -1;
}

// The entries are matched to the fields of CMapWindowServices by position, so their order must
// follow the struct. Two functions of the same signature, such as the parameterless ones, could be
// swapped without a compile error.
constexpr CMapWindowServices kMapWindows{CTarvas3Frame::ShowTooltip,         CTarvas3Frame::OpenCityWindow,
                                         CTarvas3Frame::OpenFacilityWindow,  OpenProductByNumber,
                                         BookmarkPromptOrNone,               CTarvas3Frame::IsNewCityPromptOpen,
                                         CTarvas3Frame::ClosePromptWindow,   CTarvas3Frame::CityWindowCity,
                                         CTarvas3Bar::ShowCellInfo};

}  // namespace

// A changeable copy of the constant table, so single services can be replaced at run time while
// kMapWindows keeps the defaults.
CMapWindowServices g_MapWindowServices = kMapWindows;
// Restores all the services at once, whichever of them were replaced.
void ResetMapWindowServices() { g_MapWindowServices = kMapWindows; }
