// The battle information window: a corps on two pages, a gate or palace on the gate panel.
#include <cstdio>

#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "battle/Battle.h"
#include "battle/field/FieldObject.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/screen/BattleMessages.h"
#include "battle/screen/WarGraphics.h"
#include "battle/screen/WarScreens.h"
#include "battle/screen/WarWindows.h"
#include "framework/pictures/DIB.h"
#include "framework/visual/VOCtrl.h"
#include "framework/visual/VOWindow.h"
#include "res/Resource.h"
#include "world/World.h"
#include "world/text/Message.h"
#include "world/city/TroopBranch.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr int kFireSound = 33;
constexpr int kTabs = 1851;

// The index starts at 0, so a corps whose Number() is 0 is shown as "１" and one with 9 as "１０".
const char* const kNumerals[10] = {"１", "２", "３", "４", "５", "６", "７", "８", "９", "１０"};

bool FrameMinimised() {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  return frame != nullptr && frame->m_hWnd != nullptr && frame->IsIconic();
}

void ReleaseDib(CDIB*& dib) {
  if (dib != nullptr) dib->Release();
  dib = nullptr;
}

// The picture control of the id shows the picture (the window keeps its reference).
void ShowDib(CWnd* dialog, int id, CDIB*& slot, CDIB* picture) {
  // Without a new picture, the old one stays in its slot and on the screen.
  if (picture == nullptr) return;
  ReleaseDib(slot);
  // The slot takes over the caller's reference and does not add one. The picture is stored before
  // the control is looked up, because WindowProc answers the control's image request from the
  // slot.
  slot = picture;
  auto* control = dynamic_cast<CVOWindow*>(dialog->GetDlgItem(id));
  if (control == nullptr) return;
  control->ResetBuffer(picture);
  control->FitWindowToImage(0);
  control->InvalidateRect(nullptr, FALSE);
}

void SetNumber(CWnd* dialog, int id, long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%ld", value);
  dialog->SetDlgItemText(id, text);
}

}  // namespace

// ---- the pages ----

IMPLEMENT_DYNCREATE(CWarInfoCorps, CTarvas3Page)
IMPLEMENT_DYNCREATE(CWarInfoGeneral, CTarvas3Page)

CWarInfoCorps::CWarInfoCorps() : CTarvas3Page(kTemplate) {}
CWarInfoCorps::~CWarInfoCorps() { ReleaseDib(m_picture); }

void CWarInfoCorps::DoDataExchange(CDataExchange* pDX) {
  CTarvas3Page::DoDataExchange(pDX);
  DDX_Control(pDX, 1833, m_morale);
  DDX_Control(pDX, 1832, m_strength);
  DDX_Control(pDX, 1831, m_soldiers);
}

// Does nothing until the page has a window and the battle is shown. The numbers, bars and texts
// are filled first, and the page becomes visible at the end.
void CWarInfoCorps::ShowCorps(CWarCorps* corps) {
  if (corps == nullptr || m_hWnd == nullptr || !g_World.Battle().IsShown()) return;
  SetNumber(this, 1150, corps->Soldiers());
  m_soldiers.SetRange(0, 1000);
  m_soldiers.SetPos(corps->Soldiers());
  SetNumber(this, 1151, corps->Strength());
  m_strength.SetRange(0, 100);
  m_strength.SetPos(corps->Strength());
  SetNumber(this, 1149, corps->Morale());
  m_morale.SetRange(0, 100);
  m_morale.SetPos(corps->Morale());
  // Rampage is tested only for a disrupted corps, so "혼란" covers the other disruptions.
  SetDlgItemText(1270, !corps->IsDisrupted() ? "통상" : corps->Has(CWarCorps::kRampageMask) ? "폭주" : "혼란");
  if (CWarGraphics* graphics = g_World.Battle().GraphicsField()) {
    // Pose 0 with frame 1 and not 0, because 0 would follow the animation clock and the picture
    // could differ from one call to the next.
    CDIB* sprite = graphics->GetSprite(CorpsSpriteCode(corps->BranchIndex(), 0, 2, 1), kWarSpriteCorps);
    if (sprite != nullptr) {
      // The page keeps a copy of its own with the size of one frame, because the corps sprite
      // holds the rows of all facings and is given up below.
      auto* picture = new CDIB;
      if (picture->CreateLike(sprite->GetHeader(), sprite->GetWidth(), sprite->GetHeight(), 0)) {
        sprite->Blit(picture, 0, 0, sprite->GetWidth(), sprite->GetHeight(), 0, 0, CDIB::kNoKey);
        // This reference passes to m_picture through ShowDib and is released when the next picture
        // replaces it or the page is destroyed.
        picture->AddRef();
        ShowDib(this, 1875, m_picture, picture);
      } else {
        delete picture;
      }
      // A corps sprite comes without a reference.
      sprite->AddRef();
      sprite->Release();
    }
  }
  const CTroopBranch* branch = corps->Branch();
  char text[32];
  std::snprintf(text, sizeof text, "%2u / %2u", corps->AttacksLeft(), branch ? branch->Attacks() : 0u);
  SetDlgItemText(1159, text);
  // Aboard ship the maximum is the fixed kShipMovement instead of the corps's own movement for the
  // day.
  std::snprintf(text, sizeof text, "%2u / %2u", corps->MovementLeft(),
                corps->IsAboard() ? CWarCorps::kShipMovement : corps->DayMovement());
  SetDlgItemText(1076, text);
  SetDlgItemText(1602, corps->IsBurning() ? "불 붙음" : "");
  ShowWindow(SW_SHOW);
}

namespace {

// The picture a visual-object control asks its dialog for.
LRESULT AnswerImage(LPARAM lParam, CDIB* image) {
  // The control passes the address of a pointer in lParam. The result 1 says that it was filled; 0
  // leaves it untouched.
  auto** answer = reinterpret_cast<CDIB**>(lParam);
  if (answer == nullptr || image == nullptr) return 0;
  *answer = image;
  return 1;
}

}  // namespace

LRESULT CWarInfoCorps::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == VOCM_GETIMAGE) return wParam == 1875 ? AnswerImage(lParam, m_picture) : 0;
  return CTarvas3Page::WindowProc(message, wParam, lParam);
}

// Maps a control id to the slot that ShowGeneral filled: 1867 gives 1 + 2 = 3, 1862 gives 5 + 1 =
// 6 and 1871 gives 9 + 2 = 11. Both methods must keep the same layout.
LRESULT CWarInfoGeneral::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == VOCM_GETIMAGE) {
    const int id = static_cast<int>(wParam);
    int slot = -1;
    if (id == 1931) slot = 0;
    else if (id >= 1865 && id <= 1868) slot = 1 + id - 1865;
    else if (id >= 1861 && id <= 1864) slot = 5 + id - 1861;
    else if (id >= 1869 && id <= 1874) slot = 9 + id - 1869;
    return slot >= 0 && slot < kPictures ? AnswerImage(lParam, m_pictures[slot]) : 0;
  }
  return CTarvas3Page::WindowProc(message, wParam, lParam);
}

CWarInfoGeneral::CWarInfoGeneral() : CTarvas3Page(kTemplate) {}
CWarInfoGeneral::~CWarInfoGeneral() {
  for (CDIB*& p : m_pictures) ReleaseDib(p);
}

void CWarInfoGeneral::ShowGeneral(CWarCorps* corps) {
  CGeneral* general = corps ? corps->General() : nullptr;
  if (general == nullptr || m_hWnd == nullptr) return;
  SetNumber(this, 1601, general->Battle());
  SetNumber(this, 1602, general->Wits());
  // Status class 0 shows a dash in place of the loyalty value.
  if (general->StatusClass() == 0)
    SetDlgItemText(1603, "―");
  else
    SetNumber(this, 1603, general->Loyalty());
  CTarvas3Doc* doc = g_World.DocumentField();
  if (doc != nullptr) {
    ShowDib(this, 1931, m_pictures[0], doc->CreateFaceImage(general));
    // Each troop type fills two controls: slots 1..4 show the general's aptitude, with the picture
    // number rising from 19, and slots 5..8 the type itself, with pictures 15..18.
    for (u32 type = 0; type < 4; ++type) {
      const u32 aptitude = general->TroopAptitude(type);
      ShowDib(this, 1865 + static_cast<int>(type), m_pictures[1 + type], doc->CreateSmallPicture(19 + static_cast<int>(aptitude)));
      ShowDib(this, 1861 + static_cast<int>(type), m_pictures[5 + type], doc->CreateSmallPicture(15 + static_cast<int>(type)));
    }
    for (u32 s = 6; s < 12; ++s) {
      // The pictures come in pairs, not held and then held. Specialty 8 gives 37 + 4 = 41 without
      // it and 42 with it.
      const int n = 37 + 2 * static_cast<int>(s - 6) + (general->HasSpecialty(s) ? 1 : 0);
      // The last six slots hold the specialties.
      CDIB* picture = doc->CreateSmallPicture(n);
      const int slot = 9 + static_cast<int>(s - 6);
      // A picture that has no slot to own it is released here, since ShowDib would otherwise have
      // taken over its reference.
      if (slot < kPictures) ShowDib(this, 1869 + static_cast<int>(s - 6), m_pictures[slot], picture);
      else if (picture) picture->Release();
    }
  }
  ShowWindow(SW_SHOW);
}

// ---- the gate panel ----

BEGIN_MESSAGE_MAP(CWarGateDlg, CTarvas3Dlg)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

CWarGateDlg::CWarGateDlg() : CTarvas3Dlg("WIS", kTemplate) {}

// Gates and palaces share the same controls. A gate reports fire in 1602 because 1270 shows its
// state, while a palace uses 1270 for the fire. Another kind of installation leaves the panel as
// it was.
void CWarGateDlg::ShowInstallation(CWarInstallation* installation) {
  if (installation == nullptr || m_hWnd == nullptr || !g_World.Battle().IsShown()) return;
  if (installation->IsGate()) {
    SetNumber(this, 1271, installation->Defence());
    SetDlgItemText(1600, "성문");
    SetDlgItemText(1601, "상태");
    SetDlgItemText(1602, installation->IsBurning() ? "불 붙음" : "");
    // Defence 0 is tested first, so a destroyed gate reads "파괴" whether it is open or not.
    SetDlgItemText(1270, installation->Defence() == 0 ? "파괴" : installation->IsGateOpen() ? "개문" : "폐문");
  } else if (installation->IsPalace()) {
    SetNumber(this, 1271, installation->Defence());
    SetDlgItemText(1600, "궁전");
    SetDlgItemText(1601, "");
    SetDlgItemText(1602, "");
    SetDlgItemText(1270, installation->IsBurning() ? "불 붙음" : "");
  } else {
    return;
  }
  if (installation->IsBurning()) PlayBattleEffect(kFireSound, true);
  ShowWindow(SW_SHOW);
}

// Hides the panel instead of ending the dialog, so the same window can serve the next
// installation. The fire sound that ShowInstallation may have started stops here.
void CWarGateDlg::OnOK() {
  StopBattleEffect(kFireSound);
  ShowWindow(SW_HIDE);
}

void CWarGateDlg::OnClose() { OnOK(); }

// ---- the information window ----

BEGIN_MESSAGE_MAP(CWarInfoDlg, CTarvas3Dlg)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CWarInfoDlg::CWarInfoDlg(CWnd* pParent) : CTarvas3Dlg("WAM", kTemplate, pParent) {}

// The window goes before the pages are deleted, because its destruction runs OnDestroy, which
// still uses both page pointers.
CWarInfoDlg::~CWarInfoDlg() {
  DestroyTargetPrompt();
  if (m_hWnd != nullptr) DestroyWindow();
  delete m_corpsPage;
  delete m_generalPage;
}

void CWarInfoDlg::DestroyWindows() {
  if (m_hWnd != nullptr) DestroyWindow();
}

BOOL CWarInfoDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  // The tab control must be attached before labels can be inserted. The two labels hold their
  // places until ShowObject writes the names of the branch and the general over them.
  m_tabs.SubclassDlgItem(kTabs, this);
  m_tabs.InsertItem(0, "병과명");
  m_tabs.InsertItem(1, "장군명");
  m_gate.Create(CWarGateDlg::kTemplate);
  m_corpsList.Create(CWarCorpsListDlg::kTemplate);
  m_situation.Create(CWarSituationDlg::kTemplate);
  RestorePlacement(TRUE);
  RestorePage();
  return TRUE;
}

// Closes the windows that belong to this one but leaves the page objects alone; the destructor
// deletes those. The handle checks allow for windows that were never created or are already gone.
void CWarInfoDlg::OnDestroy() {
  CTarvas3Dlg::OnDestroy();
  if (m_gate.m_hWnd != nullptr) m_gate.DestroyWindow();
  if (m_corpsList.m_hWnd != nullptr) m_corpsList.DestroyWindow();
  if (m_situation.m_hWnd != nullptr) m_situation.DestroyWindow();
  DestroyTargetPrompt();
  if (m_corpsPage != nullptr && m_corpsPage->m_hWnd != nullptr) m_corpsPage->DestroyWindow();
  if (m_generalPage != nullptr && m_generalPage->m_hWnd != nullptr) m_generalPage->DestroyWindow();
  if (m_tabs.m_hWnd != nullptr) m_tabs.UnsubclassWindow();
}

void CWarInfoDlg::OnClose() { OnOK(); }

int CWarInfoDlg::GetCurrentPage() { return m_tabs.m_hWnd != nullptr ? m_tabs.GetCurSel() : -1; }

// TRUE means that the selection changed. Selecting a tab from code sends no TCN_SELCHANGE, so the
// page itself does not change here and the caller still has to call ShowPage.
BOOL CWarInfoDlg::SetCurrentPage(int nPage) {
  if (m_tabs.m_hWnd == nullptr || m_tabs.GetCurSel() == nPage) return FALSE;
  m_tabs.SetCurSel(nPage);
  return TRUE;
}

BOOL CWarInfoDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == static_cast<UINT_PTR>(kTabs) && header->code == TCN_SELCHANGE) {
    ShowPage(m_tabs.GetCurSel());
    return TRUE;
  }
  return CTarvas3Dlg::OnNotify(wParam, lParam, pResult);
}

bool CWarInfoDlg::IsSituationVisible() const {
  return m_situation.m_hWnd != nullptr && m_situation.IsWindowVisible();
}

bool CWarInfoDlg::IsCorpsListVisible() const {
  return m_corpsList.m_hWnd != nullptr && m_corpsList.IsWindowVisible();
}

// Shows an installation on the gate panel and a corps in this window, hiding the other of the two.
// A null object stops the fire sound and clears m_shown but hides no window. An installation
// leaves m_shown as it was.
void CWarInfoDlg::ShowObject(CWarFieldObject* object, BOOL show) {
  CBattle& battle = g_World.Battle();
  if (object != nullptr && object->Kind() == kWarObjectInstallation) {
    if (m_hWnd != nullptr) {
      ShowWindow(SW_HIDE);
      // The sound of the earlier object has to stop before ShowInstallation, which starts the same
      // sound again if the new one burns.
      StopBattleEffect(kFireSound);
    }
    m_gate.ShowInstallation(static_cast<CWarInstallation*>(object));
    if (show && !FrameMinimised() && m_gate.m_hWnd != nullptr) m_gate.ShowWindow(SW_SHOW);
    return;
  }
  CWarCorps* corps = nullptr;
  if (object == nullptr) {
    StopBattleEffect(kFireSound);
  } else if (object->Kind() == kWarObjectCorps) {
    corps = static_cast<CWarCorps*>(object);
    if (m_gate.m_hWnd != nullptr) {
      m_gate.ShowWindow(SW_HIDE);
      StopBattleEffect(kFireSound);
    }
    // Comes after the stop above, so a burning corps keeps its sound when the view changes over
    // from the gate panel.
    if (corps->IsBurning()) PlayBattleEffect(kFireSound, true);
  } else {
    return;
  }
  m_shown = corps;
  // m_shown is already set at this point, so the corps is remembered even when there is no window
  // to show it in.
  if (!battle.IsShown() || m_shown == nullptr || m_hWnd == nullptr) return;
  const CTroopBranch* branch = m_shown->Branch();
  const CGeneral* general = m_shown->General();
  TCITEM item{};
  item.mask = TCIF_TEXT;
  // The cast is needed because TCITEM has one non-const text pointer for reading and writing.
  // SetItem only reads from it.
  item.pszText = const_cast<char*>(branch ? branch->Name() : "");
  m_tabs.SetItem(0, &item);
  item.pszText = const_cast<char*>(general ? general->Name() : "");
  m_tabs.SetItem(1, &item);
  const CNation* nation = general ? general->Nation() : nullptr;
  char caption[64];
  std::snprintf(caption, sizeof caption, "%s 제 %2s부대", nation ? nation->Name() : "", kNumerals[m_shown->Number() % 10]);
  SetWindowText(caption);
  // With the frame minimised, the labels and caption are up to date, but no page is shown and no
  // window is brought up.
  if (FrameMinimised()) return;
  // GetCurSel gives -1 when no tab is selected; the corps page is the default then.
  ShowPage(m_tabs.GetCurSel() < 0 ? 0 : m_tabs.GetCurSel());
  Invalidate(TRUE);
  UpdateWindow();
  if (show) ShowWindow(SW_SHOW);
}

// Hides the other page first, since both lie on the same tab control. A page is created at its
// first use and kept, and later calls just fill it again for m_shown.
void CWarInfoDlg::ShowPage(int page) {
  if (m_tabs.m_hWnd == nullptr || (page != 0 && page != 1)) return;
  if (page == 0) {
    if (m_generalPage != nullptr && m_generalPage->m_hWnd != nullptr) m_generalPage->ShowWindow(SW_HIDE);
    if (m_corpsPage == nullptr) {
      m_corpsPage = new CWarInfoCorps;
      m_corpsPage->Create(CWarInfoCorps::kTemplate, &m_tabs);
      m_corpsPage->CenterInTabCtrl(&m_tabs);
    }
    m_corpsPage->ShowCorps(m_shown);
  } else {
    if (m_corpsPage != nullptr && m_corpsPage->m_hWnd != nullptr) m_corpsPage->ShowWindow(SW_HIDE);
    if (m_generalPage == nullptr) {
      m_generalPage = new CWarInfoGeneral;
      m_generalPage->Create(CWarInfoGeneral::kTemplate, &m_tabs);
      m_generalPage->CenterInTabCtrl(&m_tabs);
    }
    m_generalPage->ShowGeneral(m_shown);
  }
}

// Leaves the situation window, the direction window and the target prompt as they are;
// HideBattleWindows hides those too.
void CWarInfoDlg::HideWindows() {
  if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
  if (m_gate.m_hWnd != nullptr) m_gate.ShowWindow(SW_HIDE);
  if (m_corpsList.m_hWnd != nullptr) m_corpsList.ShowWindow(SW_HIDE);
}

void CWarInfoDlg::HideBattleWindows() {
  if (m_gate.m_hWnd != nullptr) m_gate.ShowWindow(SW_HIDE);
  if (m_situation.m_hWnd != nullptr) m_situation.ShowWindow(SW_HIDE);
  if (m_direction.m_hWnd != nullptr) m_direction.ShowWindow(SW_HIDE);
  if (m_corpsList.m_hWnd != nullptr) m_corpsList.ShowWindow(SW_HIDE);
  if (m_prompt != nullptr && m_prompt->m_hWnd != nullptr) m_prompt->ShowWindow(SW_HIDE);
  if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
}

// Without a current corps the call has no effect, and the window stays open. Otherwise the window
// is hidden and the current corps, which need not be the one shown, becomes m_selected before the
// command is sent. SendMessage waits for the handler, so m_selected must be set first.
void CWarInfoDlg::OnOK() {
  CBattle& battle = g_World.Battle();
  if (battle.CurrentCorps() == nullptr) return;
  if (m_hWnd != nullptr) ShowWindow(SW_HIDE);
  if (m_shown != nullptr && m_shown->IsBurning()) StopBattleEffect(kFireSound);
  m_selected = battle.CurrentCorps();
  SendMessage(WM_COMMAND, kWarCommandBase + kWarInfo, 4);
}

// The prompt is created without blocking, so the player can pick a target while it is up. One that
// is still open is replaced, and after a failed Create m_prompt is null again.
BOOL CWarInfoDlg::ShowTargetPrompt(u32 command) {
  DestroyTargetPrompt();
  m_prompt = new CWarTargetPromptDlg(MessageText(command == kWarConfusion ? 3158 : 3159));
  if (!m_prompt->Create(IDD_MESSAGE_BOX)) {
    delete m_prompt;
    m_prompt = nullptr;
    return FALSE;
  }
  return TRUE;
}

void CWarInfoDlg::DestroyTargetPrompt() {
  if (m_prompt == nullptr) return;
  CWarTargetPromptDlg* prompt = m_prompt;
  // The member is cleared before the window is destroyed, so code that runs during the destruction
  // finds no prompt and cannot delete it a second time.
  m_prompt = nullptr;
  if (prompt->m_hWnd != nullptr) prompt->DestroyWindow();
  delete prompt;
}

// ---- the target prompt ----

CWarTargetPromptDlg::CWarTargetPromptDlg(const char* text) : CMessageBoxDlg(text, 7, -1) {}

BOOL CWarTargetPromptDlg::OnInitDialog() {
  const BOOL result = CMessageBoxDlg::OnInitDialog();
  SetDlgItemText(1701, "중지");
  return result;
}

BOOL CWarTargetPromptDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The button, Enter and Escape all end in OnCancel, so there is no way to confirm through this
  // box.
  if (LOWORD(wParam) == 1701 || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) {
    OnCancel();
    return TRUE;
  }
  return CMessageBoxDlg::OnCommand(wParam, lParam);
}

void CWarTargetPromptDlg::OnCancel() {
  // The message is posted and not sent, so its handler runs after this method has returned and may
  // then delete the prompt. Here the prompt is just hidden; DestroyTargetPrompt frees it.
  if (CWarInfoDlg* info = g_World.Battle().InfoDlg(); info != nullptr && info->m_hWnd != nullptr)
    info->PostMessage(WM_COMMAND, kWarCommandBase + kWarConfusion, 1);
  ShowWindow(SW_HIDE);
}
