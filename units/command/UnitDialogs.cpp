// The unit windows' bases: CUnitDlg, the read-only panel, the player's dialog with its pages,
// the neighbourhood picture, the order built, tested and written, the target-kind question and
// the frame's unit slot.
#include "units/command/UnitDialogs.h"

#include <cstdio>
#include <cstring>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "framework/visual/VOCtrl.h"
#include "framework/visual/VisualObject.h"
#include "platform/controls/Button.h"
#include "platform/controls/TabCtrl.h"
#include "units/army/ArmyUnit.h"
#include "res/Resource.h"
#include "units/command/UnitController.h"
#include "units/diplomacy/SpyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/MigrationUnit.h"
#include "units/transport/TransportUnit.h"
#include "units/work/WorkUnit.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/map/CellRules.h"
#include "world/city/City.h"
#include "world/city/Product.h"
#include "world/city/TroopBranch.h"
#include "world/map/WorldMap.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

// Goes to the main window as the WM_COMMAND id, with a CGeneral pointer in lParam;
// CUnitDlg::OnCommand sends it for the leader button.
constexpr UINT kCommandPersonWindow = 156;
constexpr UINT kTabId = 1851;
constexpr UINT kPictureId = 1316;
// Posted by CloseUnitWindowIn to a window that could not be destroyed on the spot;
// CUnitDlg::WindowProc answers it with DestroyWindow.
constexpr UINT kDestroyLater = WM_APP + 0x57;

// Pixel offsets of the five positions in the picture: NE, SE, SW, NW, the unit's own cell.
constexpr POINT kPositionOffset[5] = {{64, 16}, {64, 48}, {0, 48}, {0, 16}, {32, 32}};

CUnitController& Controller() { return g_World.UnitController(); }

// The phrase of the map prompt by action.
const char* TargetPhrase(u32 action) {
  // The phrase lands in front of "를 선택하십시오." in PickOnMap, so it has to be a noun phrase. An
  // action without a case gives an empty string.
  switch (action) {
    case 0: return "공격할 상대";
    case 1: return "약탈할 장소";
    case 2: return "보급용의 군대 유닛";
    case 4: return "논밭의 위치";
    case 5: return "목장의 위치";
    case 6: return "무기공장의 위치";
    case 7: return "훈련소의 위치";
    case 8: return "제재소의 위치";
    case 9: return "대학의 위치";
    case 10: return "미술공방의 위치";
    case 11: return "병원의 위치";
    case 12: return "공예소의 위치";
    case 13: return "번화가의 위치";
    case 14: return "마을의 위치";
    case 15: return "항구의 위치";
    case 40: return "배반시킬 상대";
    case 41: return "반란을 일으킬 상대";
    case 42: return "악평을 퍼뜨릴 상대";
    case 44: return "암살할 상대";
    case 45: return "파괴할 시설";
    case 46: return "교란할 상대";
    case 47: return "정주할 장소";
    case 49: return "이동목표";
    default: return "";
  }
}

// The spy's person missions: the mission's target test of a person, without messages unless
// show.
bool PassesMissionTest(const CUnit* unit, u32 action, const CGeneral* person, bool show) {
  // The kind test must come before the cast below: the record is a CSpyUnit only when its kind
  // says so. A null person fails here, so callers may pass the leader of a unit that has none.
  if (person == nullptr || UnitKindOf(unit) != kUnitKindSpy) return false;
  const auto* spy = static_cast<const CSpyUnit*>(unit);
  switch (action) {
    case 40: return spy->CheckGeneralTarget(person, show);
    case 41:
    case 42: return spy->CheckGeneralTarget2(person, show);
    case 43: return spy->CheckKingTarget(person, show);
    case 44: return spy->CheckRulerTarget(person, show);
    default: return false;
  }
}

// These actions aim at a person, so a clicked city or unit stands for the people in it or for its
// leader. Actions 45 and 46 are outside the range: they take a cell and an army.
bool IsPersonMission(u32 action) { return action >= 40 && action <= 44; }

// Windows asked to close while one of the unit windows handles a message wait for the message
// to end: hidden at once, destroyed from the queue.
int g_nDispatchDepth = 0;

}  // namespace

// ---------------------------------------------------------------- CUnitDlg

IMPLEMENT_DYNAMIC(CUnitDlg, CTarvas3Dlg)

CUnitDlg::CUnitDlg(LPCSTR key, UINT nIDTemplate, CWnd* pParent) : CTarvas3Dlg(key, nIDTemplate, pParent), m_nTemplate(nIDTemplate) {}

// Uses the template id kept by the constructor, so the object can exist for a while without a
// window; ShowUnitWindowIn relies on that to compare classes first.
BOOL CUnitDlg::CreateWindowFor(CWnd* pParent) { return Create(m_nTemplate, pParent); }

// The window keeps no unit pointer of its own. Handlers ask here each time they run, and a
// selected record that is no longer in use counts as no unit, so callers must handle null.
CUnit* CUnitDlg::Unit() {
  CUnit* unit = Controller().SelectedUnit();
  return unit != nullptr && unit->IsUsed() ? unit : nullptr;
}

// A control the template lacks is skipped. That lets Refresh and ShowFigures write the same ids
// for windows with different templates. Null text clears the control.
void CUnitDlg::SetText(int id, const char* text) {
  if (m_hWnd != nullptr && GetDlgItem(id) != nullptr) SetDlgItemText(id, text != nullptr ? text : "");
}

// The longest int, "-2147483648", takes 12 bytes with its terminator, so the buffer has room to
// spare.
void CUnitDlg::SetNumber(int id, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  SetText(id, text);
}

void CUnitDlg::Enable(int id, bool on) {
  if (m_hWnd == nullptr) return;
  if (CWnd* item = GetDlgItem(id)) item->EnableWindow(on ? TRUE : FALSE);
}

// The part common to the unit windows: the leader and the nation. Derived classes fill in their
// own controls first and call this last, because the immediate repaint at its end then covers
// their changes too.
void CUnitDlg::Refresh(bool update) {
  CUnit* unit = Unit();
  CGeneral* leader = unit != nullptr ? unit->Leader() : nullptr;
  SetText(1217, leader != nullptr ? leader->Name() : "장군이 없습니다");
  // Button 1106 opens the leader's window through OnCommand, so it is disabled when there is no
  // leader to pass.
  Enable(1106, leader != nullptr);
  CNation* nation = unit != nullptr ? unit->Nation() : nullptr;
  SetText(1112, nation != nullptr ? nation->Name() : "");
  if (update && m_hWnd != nullptr) UpdateWindow();
}

// An army has its own set of figures and returns early; the other kinds show whichever cargo
// fields they have.
void CUnitDlg::ShowFigures(CUnit* unit) {
  if (unit == nullptr) return;
  u8 kind = 0;
  unit->Kind(kind);
  if (kind == kUnitKindArmy) {
    const auto* army = static_cast<const CArmyUnit*>(unit);
    // Slot i fills the pair 1603 + i (branch name) and 1608 + i (soldiers): slot 2 goes to 1605
    // and 1610. An empty slot clears both, since the same window is reused for another army and
    // would otherwise keep the old text.
    for (int i = 0; i < 5; ++i) {
      const CTroopSlot& slot = army->TroopSlot(CTroopSlotIndex(static_cast<u32>(i)));
      const CTroopBranch* branch = slot.HasSoldiers() ? slot.Branch() : nullptr;
      SetText(1603 + i, branch != nullptr ? branch->Name() : "");
      if (slot.HasSoldiers())
        SetNumber(1608 + i, slot.Soldiers());
      else
        SetText(1608 + i, "");
    }
    SetNumber(1149, army->AverageMorale());
    SetNumber(1266, army->Food());
    SetText(1357, army->HasDisruptedTroops() ? "혼란상태입니다" : "―――");
    return;
  }
  // A null field pointer means that this kind carries no such cargo, and the control is left
  // alone.
  if (const u16* gold = unit->GoldCargoField()) SetNumber(1265, *gold);
  if (const u16* food = unit->FoodCargoField()) SetNumber(1266, *food);
  if (kind == kUnitKindCaravan) {
    const auto* caravan = static_cast<const CCaravanUnit*>(unit);
    // The product index is checked against the table size before the lookup; an index outside it
    // shows as an empty name.
    SetText(1198, caravan->Product() < kProductCount ? g_World.Product(caravan->Product())->Name() : "");
    SetNumber(1268, caravan->Amount());
  }
}

// Counts how deep the unit windows are in message handling, which is what CloseUnitWindowIn looks
// at before destroying a window. The counter is a global and not a member: handling the window's
// last message can delete this object, and the decrement after it must still work.
LRESULT CUnitDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled before the counter is raised. DestroyWindow leads to PostNcDestroy, which may delete
  // this object, so no member may be used after the call.
  if (message == kDestroyLater) {
    DestroyWindow();
    return 0;
  }
  ++g_nDispatchDepth;
  LRESULT result = 0;
  // Closing goes straight to OnCancel, so the controller decides whether the window goes. If it
  // does, the raised counter makes CloseUnitWindowIn hide it now and destroy it later.
  if (message == WM_CLOSE)
    OnCancel();
  else
    result = CTarvas3Dlg::WindowProc(message, wParam, lParam);
  --g_nDispatchDepth;
  return result;
}

// The object deletes itself only when CloseUnitWindowIn has set the flag. Without the flag its
// holder still owns it, as in ShowUnitWindowIn, which deletes the object itself after a failed
// creation.
void CUnitDlg::PostNcDestroy() {
  CTarvas3Dlg::PostNcDestroy();
  if (m_bDeleteOnDestroy) delete this;
}

BOOL CUnitDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The click counts as handled even when the unit or its leader has gone since the last refresh;
  // then nothing opens.
  if (LOWORD(wParam) == 1106 && HIWORD(wParam) == BN_CLICKED) {
    CUnit* unit = Unit();
    CGeneral* leader = unit != nullptr ? unit->Leader() : nullptr;
    if (leader != nullptr)
      if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, kCommandPersonWindow, reinterpret_cast<LPARAM>(leader));
    return TRUE;
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------- the read-only panels

IMPLEMENT_DYNAMIC(CCompUnitDlg, CUnitDlg)

BOOL CCompUnitDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  RestorePlacement(FALSE);
  if (CWnd* close = GetDlgItem(IDOK)) GotoDlgCtrl(close);
  // FALSE tells the dialog manager that the focus has already been set; TRUE would move it to the
  // default control.
  return FALSE;
}

// Without a unit, EndSelection can close this very window and empty the slot that holds it, hence
// the immediate return. ShowUnitWindowIn checks its slot again after calling Refresh for the same
// reason.
void CCompUnitDlg::Refresh(bool update) {
  CUnit* unit = Unit();
  if (unit == nullptr) {
    // The unit went while its window showed (a war, an event): the selection goes with it.
    Controller().EndSelection(false, false, 3, false);
    return;
  }
  ShowFigures(unit);
  CUnitDlg::Refresh(update);
}

// The panel edits nothing, so OK and Cancel both just end the selection through the controller.
void CCompUnitDlg::OnOK() { Controller().Cancel(false); }
void CCompUnitDlg::OnCancel() { Controller().Cancel(false); }

// The panels differ only in template, yet each kind needs its own class: ShowUnitWindowIn compares
// the dynamic types to tell whether the open window fits the newly selected unit.
#define TARVAS3_COMP_DLG(Name, id)       \
  IMPLEMENT_DYNAMIC(Name, CCompUnitDlg) \
  Name::Name(CWnd* pParent) : CCompUnitDlg(kUnitWindowKey, id, pParent) {}
TARVAS3_COMP_DLG(CCompArmyDlg, 205)
TARVAS3_COMP_DLG(CCompTransportDlg, 211)
TARVAS3_COMP_DLG(CCompWorkDlg, 212)
TARVAS3_COMP_DLG(CCompAmbassadorDlg, 206)
TARVAS3_COMP_DLG(CCompSpyDlg, 210)
TARVAS3_COMP_DLG(CCompMoveDlg, 209)
TARVAS3_COMP_DLG(CCompCaravanDlg, 207)
TARVAS3_COMP_DLG(CCompMigrationDlg, 208)
#undef TARVAS3_COMP_DLG

// ---------------------------------------------------------------- pages

IMPLEMENT_DYNAMIC(CUnitPage, CTarvas3Page)
IMPLEMENT_DYNAMIC(CUnitCmdPage, CUnitPage)
IMPLEMENT_DYNAMIC(CUnitEntrustPage, CUnitPage)
IMPLEMENT_DYNAMIC(CWorkEntrustPage, CUnitEntrustPage)

CUnitPage::CUnitPage(UINT nIDTemplate, CUserUnitDlg* pOwner)
    : CTarvas3Page(nIDTemplate, pOwner), m_pOwner(pOwner), m_nTemplate(nIDTemplate) {}

BOOL CUnitPage::CreatePage(CWnd* pParent) { return Create(m_nTemplate, pParent); }

// Runs inside the page's creation, while SetCurrentPage still has m_nCurrentPage at -1, so
// EnablePage must work from the page it is given and not from the page number.
BOOL CUnitCmdPage::OnInitDialog() {
  CTarvas3Page::OnInitDialog();
  m_pOwner->EnablePage(this);
  return FALSE;
}

BOOL CUnitCmdPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // OK and Cancel are left to the base class; other button clicks go to the owner and count as
  // handled whatever it does with them.
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) {
    // Button clicks arrive at the page's own window and do not pass through CUnitDlg::WindowProc,
    // so the counter is raised by hand. Otherwise a command that closes the unit window would
    // destroy this page in the middle of its own handler.
    ++g_nDispatchDepth;
    m_pOwner->OnPageCommand(LOWORD(wParam));
    --g_nDispatchDepth;
    return TRUE;
  }
  return CTarvas3Page::OnCommand(wParam, lParam);
}

#define TARVAS3_CMD_PAGE(Name, id) \
  Name::Name(CUserUnitDlg* pOwner) : CUnitCmdPage(id, pOwner) {}
TARVAS3_CMD_PAGE(CArmyCmdPage, 574)
TARVAS3_CMD_PAGE(CTransportCmdPage, 579)
TARVAS3_CMD_PAGE(CWorkCmdPage, 580)
TARVAS3_CMD_PAGE(CAmbassadorCmdPage, 576)
TARVAS3_CMD_PAGE(CSpyCmdPage, 578)
TARVAS3_CMD_PAGE(CCaravanCmdPage, 577)
TARVAS3_CMD_PAGE(CMigrationCmdPage, 581)
#undef TARVAS3_CMD_PAGE

CUnitEntrustPage::CUnitEntrustPage(CUserUnitDlg* pOwner, UINT nIDTemplate) : CUnitPage(nIDTemplate, pOwner) {}

BOOL CUnitEntrustPage::OnInitDialog() {
  CTarvas3Page::OnInitDialog();
  // This reaches the new page through the owner's m_pPage, so that pointer must be set before the
  // page's window is created, as CreateEntrustPage does.
  m_pOwner->ShowOrder(false);
  if (CWnd* action = GetDlgItem(1130)) GotoDlgCtrl(action);
  return FALSE;
}

// The three buttons of the order are carried out by the owner, with the dispatch counter raised
// for the same reason as in CUnitCmdPage. A click on another control leaves handled false and goes
// on to the base class, after the counter is back down.
BOOL CUnitEntrustPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    ++g_nDispatchDepth;
    bool handled = true;
    switch (LOWORD(wParam)) {
      case 1130: m_pOwner->ChooseAction(); break;
      case 1152: m_pOwner->ChooseTarget(); break;
      case 1129: m_pOwner->CancelOrder(); break;
      default: handled = false;
    }
    --g_nDispatchDepth;
    if (handled) return TRUE;
  }
  return CTarvas3Page::OnCommand(wParam, lParam);
}

// The order's lines: the action's name, the target's name and its category on 목표.
void ShowOrderLines(CWnd* wnd, u32 action, u32 targetKind, u16 targetId, bool update) {
  // Works on a plain window so that it can serve more than the entrust page. An action of 50 or
  // more leaves the first line empty, and the name buffer starts zeroed, so a target without a
  // name shows as an empty line.
  if (wnd == nullptr || wnd->m_hWnd == nullptr) return;
  wnd->SetDlgItemText(1601, action < 50 ? UnitActionName(action) : "");
  char name[128] = {};
  const char* word = UnitTargetText(targetKind, targetId, name, sizeof name);
  wnd->SetDlgItemText(1602, name);
  wnd->SetDlgItemText(1152, word != nullptr ? word : "목표");
  if (update) wnd->UpdateWindow();
}

void CUnitEntrustPage::ShowOrder(u32 action, u32 targetKind, u16 targetId, bool update) {
  ShowOrderLines(this, action, targetKind, targetId, update);
}

CWorkEntrustPage::CWorkEntrustPage(CUserUnitDlg* pOwner) : CUnitEntrustPage(pOwner, 199) {}

BOOL CWorkEntrustPage::OnInitDialog() {
  CUnitEntrustPage::OnInitDialog();
  // The owner holds the state and the check box mirrors it, so the setting survives the page being
  // destroyed and rebuilt on a change of tab.
  if (auto* work = dynamic_cast<CUserWorkDlg*>(m_pOwner)) CheckDlgButton(225, work->m_bContinue ? 1 : 0);
  return FALSE;
}

BOOL CWorkEntrustPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Box 225 is taken here before the entrust page's switch sees it. The owner flips its own flag;
  // this handler does not read the box.
  if (LOWORD(wParam) == 225 && HIWORD(wParam) == BN_CLICKED) {
    if (auto* work = dynamic_cast<CUserWorkDlg*>(m_pOwner)) {
      ++g_nDispatchDepth;
      work->ToggleContinue();
      --g_nDispatchDepth;
    }
    return TRUE;
  }
  return CUnitEntrustPage::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------- CUserUnitDlg

IMPLEMENT_DYNAMIC(CUserUnitDlg, CUnitDlg)

CUserUnitDlg::CUserUnitDlg(LPCSTR key, UINT nIDTemplate, CWnd* pParent) : CUnitDlg(key, nIDTemplate, pParent) {}

// The order matters: the page goes first because it points back to this dialog, then the objects
// and their list, and the sink after the list that refers to it. The background is released rather
// than deleted because it is reference counted.
CUserUnitDlg::~CUserUnitDlg() {
  if (m_pPage != nullptr) {
    // The page's window is normally gone already, destroyed together with the dialog, so the
    // handle is tested.
    if (m_pPage->m_hWnd != nullptr) m_pPage->DestroyWindow();
    delete m_pPage;
  }
  if (m_pObjects != nullptr) m_pObjects->RemoveAll(TRUE);
  delete m_pObjects;
  delete m_pSink;
  if (m_pBackground != nullptr) m_pBackground->Release();
}

BOOL CUserUnitDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  // Gives null when the template has no picture control or the control is of another class. Later
  // uses of m_pPicture therefore test it.
  m_pPicture = dynamic_cast<CVOWindow*>(CWnd::FromHandle(GetDlgItem(kPictureId) != nullptr ? GetDlgItem(kPictureId)->m_hWnd : nullptr));
  m_pObjects = new CVisualObjectList;
  m_pSink = new CVOUpdateSink(m_pPicture);
  m_pObjects->SetSink(m_pSink);
  if (CTarvas3Doc* doc = g_World.DocumentField()) {
    m_pBackground = doc->CreateSmallPicture(1);
    if (m_pPicture != nullptr) {
      m_pPicture->SetBufferMode(2);
      if (m_pBackground != nullptr) m_pPicture->ResetBuffer(m_pBackground);
    }
  }
  // The tab indices are the page numbers of SetCurrentPage: 0 for commands, 1 for the entrusted
  // order.
  if (CWnd* tab = GetDlgItem(kTabId)) {
    auto* tabs = static_cast<CTabCtrl*>(tab);
    tabs->InsertItem(0, "명령");
    tabs->InsertItem(1, "위임");
  }
  RestorePlacement(FALSE);
  CUnit* unit = Unit();
  // A unit that already has a standing order opens on the order page. The order itself has not
  // been read yet; the first Refresh reads it and fills in the lines.
  if (GetDlgItem(kTabId) != nullptr) SetCurrentPage(unit != nullptr && unit->HasStandingOrder() ? 1 : 0);
  if (CWnd* ok = GetDlgItem(IDOK)) GotoDlgCtrl(ok);
  return FALSE;
}

LRESULT CUserUnitDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The picture control asks its parent for its objects and its image: the answer goes through
  // lParam, and the result says whether there is one.
  if (message == VOCM_GETVOLIST && wParam == kPictureId) {
    *reinterpret_cast<CVisualObjectList**>(lParam) = m_pObjects;
    return m_pObjects != nullptr;
  }
  if (message == VOCM_GETIMAGE && wParam == kPictureId) {
    *reinterpret_cast<CDIB**>(lParam) = m_pBackground;
    return m_pBackground != nullptr;
  }
  // Hint 0 asks for the whole picture to be built again; other hints fall through to the base
  // class.
  if (message == VOCM_UPDATEHINT && wParam == kPictureId) {
    const auto* hint = reinterpret_cast<const VOUPDATEHINT*>(lParam);
    if (hint != nullptr && hint->hint == 0) {
      DrawNeighbourhood();
      return 1;
    }
  }
  // Here lParam is a visual object and not a window handle, so the message must not reach the
  // ordinary WM_COMMAND handling, even when the object is null. As this bypasses
  // CUnitDlg::WindowProc, the dispatch counter is raised by hand around the click.
  if (message == WM_COMMAND && LOWORD(wParam) == kPictureId && HIWORD(wParam) == VOCN_LBUTTONDOWN) {
    if (auto* object = reinterpret_cast<CVisualObject*>(lParam)) {
      ++g_nDispatchDepth;
      OnPictureClick(object);
      --g_nDispatchDepth;
    }
    return 0;
  }
  if (message == WM_DESTROY) {
    // The picture control goes with the window: its objects stop telling it.
    if (m_pSink != nullptr) m_pSink->m_pWindow = nullptr;
    m_pPicture = nullptr;
  }
  return CUnitDlg::WindowProc(message, wParam, lParam);
}

BOOL CUserUnitDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == kTabId && header->code == TCN_SELCHANGE) {
    if (auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kTabId))) SetCurrentPage(tab->GetCurSel());
    return TRUE;
  }
  return CUnitDlg::OnNotify(wParam, lParam, pResult);
}

// Replaces the page: the old one is destroyed before the new one is made, and FALSE is returned
// when the page is already current or could not be made.
BOOL CUserUnitDlg::SetCurrentPage(int nPage) {
  if (nPage == m_nCurrentPage) return FALSE;
  // Must run while the old page still exists, since it unchecks a button there. The id 0 cannot
  // equal a pending command, so the command is dropped and not taken as a second press of its
  // button.
  if (m_nPendingCommand != 0) CancelDirectCommand(0);
  if (m_pPage != nullptr) {
    if (m_pPage->m_hWnd != nullptr) m_pPage->DestroyWindow();
    delete m_pPage;
    m_pPage = nullptr;
  }
  // Stays at -1 until the new page is shown. After a failure a further call with the same number
  // is then not mistaken for the current page and tries again.
  m_nCurrentPage = -1;
  auto* tab = static_cast<CTabCtrl*>(GetDlgItem(kTabId));
  if (tab == nullptr) return FALSE;
  tab->SetCurSel(nPage);
  const bool made = nPage == 0 ? CreateCommandPage(tab) : CreateEntrustPage(tab);
  if (!made || m_pPage == nullptr) return FALSE;
  m_pPage->CenterInTabCtrl(tab);
  m_pPage->BringWindowToTop();
  m_pPage->ShowWindow(SW_SHOW);
  m_nCurrentPage = nPage;
  tab->SetFocus();
  return TRUE;
}

// The base has no command page, so page 0 stays empty unless a derived window overrides this.
bool CUserUnitDlg::CreateCommandPage(CTabCtrl*) { return false; }

// The dialog is the page's parent, not the tab control. On failure the pointer is cleared again,
// because SetCurrentPage and the destructor both look at it.
bool CUserUnitDlg::CreateEntrustPage(CTabCtrl*) {
  m_pPage = new CUnitEntrustPage(this);
  if (!m_pPage->CreatePage(this)) {
    delete m_pPage;
    m_pPage = nullptr;
    return false;
  }
  return true;
}

void CUserUnitDlg::Refresh(bool update) {
  CUnit* unit = Unit();
  if (unit == nullptr) {
    // The unit went while its window showed (a war, an event): the selection goes with it.
    Controller().EndSelection(false, false, 3, false);
    return;
  }
  DrawNeighbourhood();
  // The unit's order is read once, when the window takes the selection; later refreshes (the
  // map pick's end, a war's aftermath) keep the order being built.
  if (!m_bOrderRead) {
    m_bOrderRead = true;
    if (unit->HasStandingOrder()) {
      m_nOrderAction = unit->Action();
      // Kinds above 25 are folded into 26, so 30 is kept as 26; OnOK turns such a value into
      // kTargetKindNone when it writes the order back.
      m_nTargetKind = unit->TargetKind() > 25 ? 26 : unit->TargetKind();
      m_nTargetId = unit->TargetId();
    } else {
      m_nOrderAction = kNoAction;
    }
  }
  if (m_nCurrentPage == 1) ShowOrder(true);
  // Leaving the city (1132) and disbanding (1133) are open only to a unit that has not acted yet
  // and is inside its home city.
  const bool inside = !unit->HasActed() && unit->IsInHomeCity();
  Enable(1132, inside);
  Enable(1133, inside);
  ShowFigures(unit);
  CUnitDlg::Refresh(update);
}

void CUserUnitDlg::ShowOrder(bool update) {
  // Does nothing while the command page or no page is up. The target setters can therefore call it
  // at any time; the order stays in the members and is drawn when the page appears.
  if (auto* page = dynamic_cast<CUnitEntrustPage*>(m_pPage)) page->ShowOrder(m_nOrderAction, m_nTargetKind, m_nTargetId, update);
}

// ---- the picture ----

CMapPoint CUserUnitDlg::PositionCell(const CUnit* unit, int position) {
  // Positions 0 to 3 are the neighbours and 4 is the unit's own cell, the same numbering as in
  // kPositionOffset.
  if (position == 4) return unit->Position();
  return unit->NeighbourCell(static_cast<u32>(position));
}

// Adds one object to the picture and notes what it stands for in m_picture, so that a click or a
// removal by tag can find the record, position and cell behind it.
void CUserUnitDlg::AddPictureObject(u32 kind, const void* record, u32 tag, int position, const CMapPoint& cell) {
  if (m_pObjects == nullptr) return;
  CVisualObject* object = nullptr;
  const u32 pictureTag = kind == kTargetKindCell ? kTargetKindCell : kind;
  if (CTarvas3Doc* doc = g_World.DocumentField()) {
    const s32 picture = CTarvas3Doc::MapObjectPicture(pictureTag, record, 0);
    if (picture >= 0) object = doc->CreateMapObjectVO(picture, pictureTag, record, 0, cell, -1, false);
  }
  // Without a document or a picture a bare object takes its place, so the entry in m_picture has
  // an object in either case.
  if (object == nullptr) object = new CVisualObject;
  object->SetTag(static_cast<int>(tag), reinterpret_cast<INT_PTR>(record));
  object->SetPos(kPositionOffset[position].x, kPositionOffset[position].y);
  // Objects stack in the order they are added, and tags from 0x800000 up are lifted by 100 above
  // the map objects. With two entries present, the next one gets z 2, or 102 if it has such a tag.
  object->SetZ(static_cast<int>(m_picture.size()) + (tag >= 0x800000 ? 100 : 0));
  m_pObjects->Add(object);
  m_picture.push_back({object, kind, record, tag, position, cell});
}

// Takes out every object with the tag, from the list and from m_picture together, so that no entry
// points to a removed object. The update bracket groups the removals into one change of the
// picture.
void CUserUnitDlg::RemovePictureObjects(u32 tag) {
  if (m_pPicture != nullptr) m_pPicture->BeginUpdate();
  for (auto it = m_picture.begin(); it != m_picture.end();) {
    if (it->tag == tag) {
      if (m_pObjects != nullptr) m_pObjects->Remove(it->object, TRUE);
      it = m_picture.erase(it);
    } else {
      ++it;
    }
  }
  if (m_pPicture != nullptr) m_pPicture->EndUpdate();
}

// Builds the picture anew from the map. The object list and m_picture are emptied together, since
// the entries point to the objects; markers added for a direct command go as well. Without a unit
// the picture is left empty.
void CUserUnitDlg::DrawNeighbourhood() {
  CUnit* unit = Unit();
  if (m_pPicture != nullptr) m_pPicture->BeginUpdate();
  if (m_pObjects != nullptr) m_pObjects->RemoveAll(TRUE);
  m_picture.clear();
  if (unit != nullptr && m_pObjects != nullptr) {
    const CWorldMap& map = g_World.Map();
    // From back to front: NW, NE, the own cell, SW, SE. Their y offsets are 16, 16, 32, 48, 48,
    // and as z follows the order of adding, nearer objects cover those behind them.
    static constexpr int kOrder[5] = {3, 0, 4, 2, 1};
    for (int position : kOrder) {
      const CMapPoint cell = PositionCell(unit, position);
      if (position == 4) {
        // A unit inside its home city is not drawn itself; the city takes its place in the middle.
        if (unit->IsInHomeCity()) {
          if (CCity* home = unit->HomeCity()) AddPictureObject(kTargetKindCity, home, kTagCity, 4, cell);
          continue;
        }
        u8 kind = 0;
        // These kinds can stand on a cell where the map lists a different unit. That one is added
        // first, so the selected unit lies on top of it.
        if (unit->IsEnvoySpyOrMove())
          if (CUnit* there = map.UnitAt(cell); there != nullptr && there != unit)
            AddPictureObject(there->Kind(kind), there, kTagUnit, 4, cell);
        AddPictureObject(unit->Kind(kind), unit, kTagUnit, 4, cell);
        continue;
      }
      // At the edge of the map a neighbour may not exist; its place in the picture stays empty.
      if (!cell.IsValid()) continue;
      // A city site wins over a unit on the same cell, so each neighbour adds at most one object.
      if (CCity* city = map.CitySiteAt(cell)) {
        AddPictureObject(kTargetKindCity, city, kTagCity, position, cell);
      } else if (CUnit* there = map.UnitAt(cell)) {
        u8 kind = 0;
        AddPictureObject(there->Kind(kind), there, kTagUnit, position, cell);
      }
    }
  }
  if (m_pPicture != nullptr) {
    m_pPicture->EndUpdate();
    m_pPicture->RedrawAll();
  }
}

// ---- direct commands ----

bool CUserUnitDlg::CancelDirectCommand(int id) {
  // Removes the markers and ends the pending command. True means that id was the pending command
  // itself, a second press of its button. With 1200 pending, id 1200 gives true, while id 1201 or
  // 0 unchecks 1200 and gives false.
  if (m_nMarkerTag == 0) return false;
  RemovePictureObjects(m_nMarkerTag);
  if (m_nPendingCommand == 0) return false;
  if (id != m_nPendingCommand) {
    if (m_nPendingCommand != 0) CheckButton(m_nPendingCommand, false);
    if (m_hWnd != nullptr) Invalidate();
    m_nPendingCommand = 0;
    return false;
  }
  m_nPendingCommand = 0;
  return true;
}

void CUserUnitDlg::CheckButton(int id, bool on) {
  // The button lives on the page, which may be absent or without this control; then there is
  // nothing to check.
  if (m_pPage != nullptr && m_pPage->m_hWnd != nullptr && m_pPage->GetDlgItem(id) != nullptr)
    m_pPage->SendDlgItemMessage(id, BM_SETCHECK, on ? 1 : 0);
}

// A button works as a switch: pressing it again ends its command and gives false, while another
// button makes its own command the pending one and gives true. The caller should add markers only
// on true.
bool CUserUnitDlg::BeginDirectCommand(int id, u32 tag) {
  // Set before the cancel, which gives up at once while the tag is 0 and removes the objects that
  // carry this tag.
  m_nMarkerTag = tag;
  if (CancelDirectCommand(id)) return false;
  m_nPendingCommand = id;
  return true;
}

bool CUserUnitDlg::OnPictureClick(CVisualObject*) { return false; }

void CUserUnitDlg::EndDirectCommand(int result) {
  // With -1 the command was not carried out, so the window comes back and the selection goes on.
  // Other results finish the command and end the unit's order with it.
  if (result == -1) {
    Show();
    return;
  }
  Controller().FinishCommand(true);
}

// ---- the order ----

void CUserUnitDlg::TakePending() {
  // A pending action enters the order only together with a target, because the target setters call
  // this first. If the target pick is given up, the order keeps its former action and target.
  if (m_nPendingAction == kNoAction) return;
  m_nOrderAction = m_nPendingAction;
  m_nPendingAction = kNoAction;
}

void CUserUnitDlg::SetTargetGeneral(CGeneral* person, bool update) {
  TakePending();
  m_nTargetKind = kTargetKindGeneral;
  // The order stores the index of the record and not a pointer, as the unit's own target field
  // does; a missing person becomes kTargetIdNone.
  m_nTargetId = person != nullptr ? static_cast<u16>(g_World.IndexOf(person)) : kTargetIdNone;
  ShowOrder(update);
}

void CUserUnitDlg::SetTargetUnit(CUnit* unit, bool update) {
  TakePending();
  // The unit's own kind serves as the target kind, and its global id as the target id. For a null
  // unit both stay at their "none" values.
  u8 kind = kTargetKindNone;
  u16 id = kTargetIdNone;
  if (unit != nullptr) {
    unit->Kind(kind);
    unit->GlobalId(id);
  }
  m_nTargetKind = kind;
  m_nTargetId = id;
  ShowOrder(update);
}

void CUserUnitDlg::SetTargetCity(CCity* city, bool update) {
  TakePending();
  m_nTargetKind = kTargetKindCity;
  m_nTargetId = city != nullptr ? static_cast<u16>(g_World.IndexOf(city)) : kTargetIdNone;
  ShowOrder(update);
}

void CUserUnitDlg::SetTargetCell(const CMapPoint& point, bool update) {
  TakePending();
  m_nTargetKind = kTargetKindCell;
  // A cell has no record index, so its coordinates are packed into the same 16-bit id; the kind
  // tells how the id is to be read.
  m_nTargetId = PackedTargetPoint(point);
  ShowOrder(update);
}

// Clears only the order being built. The unit keeps its standing order until OnOK writes the
// change.
void CUserUnitDlg::CancelOrder() {
  m_nPendingAction = kNoAction;
  m_nOrderAction = kNoAction;
  m_nTargetKind = kTargetKindNone;
  m_nTargetId = kTargetIdNone;
  ShowOrder(true);
}

int CUserUnitDlg::AskTargetKind(const char* first, const char* second, u32 action) {
  // Gives 0 for the first button, 1 for the second and -1 when the question was closed without an
  // answer.
  CTargetKindDlg dlg(this, first, second, UnitActionName(action));
  return static_cast<int>(dlg.DoModal());
}

// Starts the pick and returns at once: the window hides so that the map is free, and the chosen
// target is delivered later through the OnTarget functions.
void CUserUnitDlg::PickOnMap(u32 action) {
  char text[128];
  std::snprintf(text, sizeof text, "%s를 선택하십시오.", TargetPhrase(action));
  Hide();
  CTarvas3Frame::OpenTargetPrompt(text);
  g_World.Map().DisplayStateField() |= CWorldMap::kDisplayPicking;
}

void CUserUnitDlg::ChooseTarget() {
  // A pick is already under way, and a second prompt must not open on top of it.
  if (CTarvas3Frame::IsPromptOpen()) return;
  CUnit* unit = Unit();
  if (unit == nullptr) return;
  const u32 action = CurrentAction();
  // The action has to be known first, because it decides which targets are valid and how the
  // prompt reads.
  if (action == kNoAction) {
    GameMessage("행동을 입력 한\n다음 목표를\n정하세요.");
    return;
  }
  // A move can go to a city, a cell or a unit. Cities are chosen from a list here, while cells and
  // units are picked on the map like the targets of the other actions.
  if (action == kUnitActionMove) {
    const int answer = AskTargetKind("도시", "좌표 유닛", kUnitActionMove);
    if (answer == 0) {
      CCityList cities;
      for (u32 i = 0; i < kCityCount; ++i) {
        CCity* city = g_World.City(i);
        // The list offers placed cities that the unit accepts as its own. The test is silent,
        // since a refusal here just leaves the city out.
        if (city->IsPlaced() && unit->IsOwnCity(city, false)) cities.AddTail(city);
      }
      char prompt[128];
      std::snprintf(prompt, sizeof prompt, "%s도시를 선택하세요.", UnitActionName(kUnitActionMove));
      if (CCity* city = ChooseCity(cities, nullptr, prompt, 0, true)) SetTargetCity(city, true);
      return;
    }
    // The question was closed: the pending action is dropped, and the order built so far stays as
    // it was.
    if (answer != 1) {
      m_nPendingAction = kNoAction;
      return;
    }
  }
  PickOnMap(action);
}

// ---- the three target tests ----

bool CUserUnitDlg::CheckTargetCell(const CMapPoint& point, bool show) {
  // Picks the rule by action and kind together. The kind must be tested before each cast, and a
  // pair that does not match is refused. The rules themselves belong to the unit classes, and show
  // lets them tell the player why a cell was refused.
  CUnit* unit = Unit();
  if (unit == nullptr || !point.IsValid()) return false;
  const u32 action = CurrentAction();
  u8 kind = 0;
  unit->Kind(kind);
  if (action == kUnitActionPlunder && kind == kUnitKindArmy)
    return static_cast<CArmyUnit*>(unit)->CanPlunderCell(point, show);
  if (IsFacilityAction(action) && kind == kUnitKindWork)
    return static_cast<CWorkUnit*>(unit)->ValidateWorkOrder(action, point, show);
  if (action == kUnitActionSabotage && kind == kUnitKindSpy)
    return static_cast<CSpyUnit*>(unit)->CheckCellTarget(point, show);
  if (action == kUnitActionSettle && kind == kUnitKindMigration)
    return static_cast<CMigrationUnit*>(unit)->CheckSettleSite(point, show);
  // The unit's own cell is no destination, and that refusal comes without a message.
  if (action == kUnitActionMove) return point != unit->Position() && unit->CanEnterCell(point, show);
  return false;
}

bool CUserUnitDlg::CheckTargetCity(CCity* city, bool show) {
  CUnit* unit = Unit();
  if (unit == nullptr || city == nullptr) return false;
  const u32 action = CurrentAction();
  if (IsPersonMission(action)) {
    // A city is a valid target when at least one person in it passes. The persons are tested
    // silently, so one message speaks for the whole city instead of one for each person refused.
    for (CGeneral* person : city->Persons())
      if (PassesMissionTest(unit, action, person, false)) return true;
    if (show) GameMessage(MessageText(1024));
    return false;
  }
  if (action == kUnitActionMove) return unit->IsOwnCity(city, show);
  return false;
}

bool CUserUnitDlg::CheckTargetUnit(CUnit* target, bool show) {
  CUnit* unit = Unit();
  if (unit == nullptr || target == nullptr || !target->IsUsed()) return false;
  const u32 action = CurrentAction();
  u8 kind = 0;
  unit->Kind(kind);
  switch (action) {
    case kUnitActionAttack:
      return kind == kUnitKindArmy && static_cast<CArmyUnit*>(unit)->CanAttackUnit(target, show);
    case kUnitActionSupply:
      return kind == kUnitKindTransport && static_cast<CTransportUnit*>(unit)->CheckArmyTarget(target, show);
    case 40:
    case 41:
    case 42:
    case 43:
    // Person missions against a unit aim at its leader; a unit without one is refused by
    // PassesMissionTest.
    case 44: return PassesMissionTest(unit, action, target->Leader(), show);
    case kUnitActionDisruption:
      return kind == kUnitKindSpy && static_cast<CSpyUnit*>(unit)->CheckArmyTarget(target, show);
    case kUnitActionMove: return unit->CanTargetUnit(target, show);
    default: return false;
  }
}

// A refused cell shows its reason and leaves the order, including a pending action, unchanged.
bool CUserUnitDlg::OnTargetCell(const CMapPoint& point) {
  if (!CheckTargetCell(point, true)) return false;
  SetTargetCell(point, false);
  return true;
}

bool CUserUnitDlg::OnTargetCity(CCity* city) {
  CUnit* unit = Unit();
  if (unit == nullptr || city == nullptr) return false;
  const u32 action = CurrentAction();
  if (IsPersonMission(action)) {
    // The list holds all persons of the city, even those the mission cannot target. The test runs
    // on the one chosen, this time with its message, and an empty city or a closed list sets no
    // target.
    CGeneralList persons;
    for (CGeneral* person : city->Persons()) persons.AddTail(person);
    if (persons.IsEmpty()) return false;
    CGeneral* person = ShowGeneralList(persons, true, 0);
    if (person == nullptr || !PassesMissionTest(unit, action, person, true)) return false;
    SetTargetGeneral(person, false);
    return true;
  }
  if (!CheckTargetCity(city, true)) return false;
  SetTargetCity(city, false);
  return true;
}

bool CUserUnitDlg::OnTargetUnit(CUnit* target) {
  if (!CheckTargetUnit(target, true)) return false;
  // The leader cannot be null here, since the check above has already refused such a target for
  // these missions.
  if (IsPersonMission(CurrentAction()))
    SetTargetGeneral(target->Leader(), false);
  else
    SetTargetUnit(target, false);
  return true;
}

// ---- 결정, 중지, 출성, 해체 ----

void CUserUnitDlg::OnOK() {
  // A direct command still waiting for its click must be finished or switched off before the
  // window can be confirmed.
  if (m_nPendingCommand != 0) {
    GameMessage(MessageText(1190));
    return;
  }
  CUnit* unit = Unit();
  if (unit == nullptr) {
    Controller().EndSelection(false, false, 3, false);
    return;
  }
  const bool was = unit->HasStandingOrder();
  const bool has = m_nOrderAction != kNoAction;
  // The value 26 that Refresh uses for an unusual kind is not stored in the unit; it becomes
  // kTargetKindNone.
  const u8 kind = m_nTargetKind > 25 ? kTargetKindNone : m_nTargetKind;
  // Compared before the unit is written below, while it still holds the former order. Removing an
  // order does not count as a change here, so the leader has nothing to answer.
  const bool changed = has && (!was || unit->Action() != m_nOrderAction || unit->TargetKind() != kind ||
                               unit->TargetId() != m_nTargetId);
  // A unit that had no order and gets none is left untouched. Otherwise the fields are written
  // first, and then the standing order is set or cleared.
  if (was || has) {
    unit->SetAction(m_nOrderAction < kNoAction ? m_nOrderAction : kNoAction);
    unit->TargetKindField() = kind;
    unit->TargetIdRef() = m_nTargetId;
    if (has)
      unit->SetStandingOrder();
    else
      unit->ClearStandingOrder();
  }
  Hide();
  // The leader confirms a new or altered order, with one message for moves and another for the
  // rest. Confirming the window without a change stays silent.
  if (changed)
    if (CGeneral* leader = unit->Leader())
      ShowPersonMessage(leader, MessageTextP(m_nOrderAction == kUnitActionMove ? 1188 : 1186, leader), 8, -1);
  // False keeps the order just written; true would end it.
  Controller().FinishCommand(false);
}

void CUserUnitDlg::OnCancel() { Controller().Cancel(false); }

// Both unit commands below can close this window. That is allowed here because the message came
// through CUnitDlg::WindowProc, so the destruction waits in the queue.
BOOL CUserUnitDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case 1132: {  // 출성
        CUnit* unit = Unit();
        if (unit == nullptr) return TRUE;
        Hide();
        // The record must be saved before the placement starts, so that a cancel can put the unit
        // back as it was.
        Controller().SaveUnit(unit, false);
        CGeneral* leader = unit->Leader();
        // Passing the unit as its own replacement marks it as leaving its city rather than newly
        // formed. On false the placement cannot go on, and undoing it is left to this caller.
        if (!Controller().BeginPlacement(unit, unit, leader != nullptr && leader->IsCityLord())) Controller().Cancel(false);
        return TRUE;
      }
      case 1133: {  // 해체
        CUnit* unit = Unit();
        if (unit == nullptr) return TRUE;
        unit->Disband(true, false);
        // The selection ends after the disbanding, since its unit no longer exists; the
        // information windows are refreshed and shown again to reflect that.
        Controller().EndSelection(true, true, 3, false);
        return TRUE;
      }
      case IDC_HELP_BUTTON:
        CTarvas3App::ShowHelpContext(HelpContext());
        return TRUE;
      default: break;
    }
  }
  return CUnitDlg::OnCommand(wParam, lParam);
}

// ---------------------------------------------------------------- CTargetKindDlg

IMPLEMENT_DYNAMIC(CTargetKindDlg, CTarvas3Dlg)

CTargetKindDlg::CTargetKindDlg(CWnd* pParent, const char* first, const char* second, const char* title)
    : CTarvas3Dlg(317, pParent), m_pszFirst(first), m_pszSecond(second), m_pszTitle(title) {}

BOOL CTargetKindDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SetDlgItemText(1701, m_pszFirst);
  SetDlgItemText(1702, m_pszSecond);
  SetWindowText(m_pszTitle != nullptr ? m_pszTitle : "");
  return TRUE;
}

BOOL CTargetKindDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The results 0 and 1 are the ones AskTargetKind hands on: 0 for the first choice, 1 for the
  // second.
  if (HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == 1701) {
      EndDialog(0);
      return TRUE;
    }
    if (LOWORD(wParam) == 1702) {
      EndDialog(1);
      return TRUE;
    }
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

// The standard cancel would end with IDCANCEL, which is 2; -1 keeps a closed question clearly
// apart from the two answers.
void CTargetKindDlg::OnCancel() { EndDialog(-1); }

// ---------------------------------------------------------------- the frame's slot

CUnitDlg* NewUnitDialog(u8 kind, bool commanding, CWnd* parent) {
  switch (kind) {
    case kUnitKindArmy: return commanding ? static_cast<CUnitDlg*>(new CUserArmyDlg(parent)) : new CCompArmyDlg(parent);
    case kUnitKindTransport: return commanding ? static_cast<CUnitDlg*>(new CUserTransportDlg(parent)) : new CCompTransportDlg(parent);
    case kUnitKindWork: return commanding ? static_cast<CUnitDlg*>(new CUserWorkDlg(parent)) : new CCompWorkDlg(parent);
    case kUnitKindEnvoy: return commanding ? static_cast<CUnitDlg*>(new CUserAmbassadorDlg(parent)) : new CCompAmbassadorDlg(parent);
    case kUnitKindSpy: return commanding ? static_cast<CUnitDlg*>(new CUserSpyDlg(parent)) : new CCompSpyDlg(parent);
    case kUnitKindMove: return commanding ? static_cast<CUnitDlg*>(new CUserMoveDlg(parent)) : new CCompMoveDlg(parent);
    case kUnitKindCaravan: return commanding ? static_cast<CUnitDlg*>(new CUserCaravanDlg(parent)) : new CCompCaravanDlg(parent);
    case kUnitKindMigration: return commanding ? static_cast<CUnitDlg*>(new CUserMigrationDlg(parent)) : new CCompMigrationDlg(parent);
    default: return nullptr;
  }
}

// Brings the window in the slot into line with the selected unit: reuses it when its class fits,
// replaces it otherwise. The result says whether a window is left in the slot.
bool ShowUnitWindowIn(CUnitDlg*& slot, CWnd* parent, bool commanding) {
  CUnit* unit = CUnitDlg::Unit();
  if (unit == nullptr) return false;
  u8 kind = 0;
  unit->Kind(kind);
  // Built before it is known whether it is needed, as its dynamic type shows which class the unit
  // calls for. If the open window already has that class, this object is deleted unused.
  CUnitDlg* wanted = NewUnitDialog(kind, commanding, parent);
  if (wanted == nullptr) return false;
  if (slot != nullptr && typeid(*slot) != typeid(*wanted)) CloseUnitWindowIn(slot);
  if (slot != nullptr) {
    delete wanted;
    slot->Refresh(true);
    // Refresh may have ended the selection and emptied the slot, which is a reference to the
    // holder's own pointer, so it is tested again before use.
    if (slot != nullptr && !slot->IsWindowVisible()) slot->Show();
    return slot != nullptr;
  }
  slot = wanted;
  if (!slot->CreateWindowFor(parent)) {
    delete slot;
    slot = nullptr;
    return false;
  }
  CUnitDlg* shown = slot;
  slot->Refresh(false);
  // Shown only if the slot still holds the same window; Refresh can have closed or replaced it.
  // The copy is used just for this comparison and must not be dereferenced.
  if (slot == shown) slot->Show();
  return slot != nullptr;
}

void CloseUnitWindowIn(CUnitDlg*& slot) {
  CUnitDlg* window = slot;
  // Emptied before anything else happens, so a nested call during the destruction finds no window
  // and cannot close it twice. A new window can also take the slot while the old one still waits
  // to be destroyed.
  slot = nullptr;
  if (window == nullptr) return;
  // Without a window there will be no PostNcDestroy to delete the object, so it is deleted here.
  if (window->m_hWnd == nullptr) {
    delete window;
    return;
  }
  if (g_nDispatchDepth > 0) {
    // Asked from inside one of the unit windows' handlers: hidden now, destroyed from the queue.
    window->ShowWindow(SW_HIDE);
    window->m_bDeleteOnDestroy = true;
    window->PostMessage(kDestroyLater);
    return;
  }
  // From here on the window owns its object, and PostNcDestroy deletes it during the call below,
  // so the pointer is dead afterwards.
  window->m_bDeleteOnDestroy = true;
  window->DestroyWindow();
}
