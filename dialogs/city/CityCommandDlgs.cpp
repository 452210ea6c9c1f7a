/*
 * Runs the dialogs for delegating a city, banishing a person, inviting banquet guests and
 * arranging a marriage. Each holds the player's choice in its own members or list controls while
 * it is open, so cancelling changes nothing in the world. OnOK then differs: delegation writes the
 * policy and target to the city and adjusts its work units, the banquet hands over the guests and
 * takes the gold, banishing only sends a command to the main frame, and marriage just closes with
 * the couple in its members.
 */
#include "dialogs/city/CityCommandDlgs.h"

#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "dialogs/Dialogs.h"
#include "framework/pictures/DIB.h"
#include "res/Resource.h"
#include "units/work/WorkUnit.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

CTarvas3Doc* Document() { return g_World.DocumentField(); }

// A 64-bit long needs at most 21 bytes with sign and terminator, so the text is never cut.
void SetNumber(CWnd* dlg, int id, long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", value);
  dlg->SetDlgItemText(id, text);
}

// Callers hand the face over and do not release it themselves. Without a control window nothing
// can take it, so it is released here; a null face leaves the control as it was.
void ShowFace(CDIBStatic& control, CDIB* face) {
  if (face == nullptr) return;
  if (control.m_hWnd == nullptr) {
    face->Release();
    return;
  }
  // GetWindowRect gives screen coordinates, but MoveWindow places a child in its parent's client
  // area, hence the conversion. Only the corner is kept; the size comes from the picture.
  CRect rect;
  control.GetWindowRect(&rect);
  control.GetParent()->ScreenToClient(&rect);
  control.MoveWindow(rect.left, rect.top, face->GetWidth(), face->GetHeight(), TRUE);
  control.SetImage(face, nullptr, 5);
  control.ShowWindow(SW_SHOW);
}

constexpr UINT kCloseGeneralWindow = 109;
constexpr int kFirstPolicyButton = 1741;

}  // namespace

// ---- CDelegationDlg ----

IMPLEMENT_DYNAMIC(CDelegationDlg, CTarvas3Dlg)

CDelegationDlg::CDelegationDlg(CCity* city, CWnd* pParent)
    : CTarvas3Dlg(IDD_DELEGATION, pParent),
      m_pCity(city),
      m_pTarget(city != nullptr ? city->DelegationTarget() : nullptr),
      m_nPolicy(city != nullptr ? city->Policy() : 0) {}

// Sets every button, so exactly the one of the current policy is checked, and none when the policy
// is not below kPolicies.
void CDelegationDlg::ShowPolicy() {
  for (u16 p = 0; p < kPolicies; ++p) CheckDlgButton(kFirstPolicyButton + p, p == m_nPolicy ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(1601, m_pTarget != nullptr ? m_pTarget->Name() : "");
  Invalidate();
}

BOOL CDelegationDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  ShowPolicy();
  if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->SetFocus();
  // FALSE tells Windows that the focus was set here; with TRUE it would move to the dialog's
  // default control.
  return FALSE;
}

// Direct and domestic need no target and drop the one chosen before. Any other policy below
// kPolicies needs a city picked from the candidates; with no candidate or a cancelled choice it is
// refused, and the old policy and target both stay.
bool CDelegationDlg::SelectPolicy(u16 policy) {
  bool accepted = false;
  CCity* target = nullptr;
  if (policy == CCity::kPolicyDirect || policy == CCity::kPolicyDomestic) {
    accepted = true;
  } else if (policy < kPolicies && m_pCity != nullptr) {
    CNation* owner = m_pCity->OwnerNation();
    CCityList candidates;
    for (u32 c = 0; c < kCityCount; ++c) {
      CCity* city = g_World.City(c);
      // Without an owner every city is skipped, so the list stays empty and the chooser never
      // opens.
      if (city == m_pCity || city->IsUnowned() || owner == nullptr) continue;
      // Transport offers the owner's other cities; each remaining policy counts as an attack and
      // offers the cities of hostile nations.
      const bool attack = policy != CCity::kPolicyTransport;
      if (attack ? owner->IsHostileTo(city->OwnerNation()) : city->OwnerNation() == owner) candidates.AddTail(city);
    }
    if (!candidates.IsEmpty()) {
      char prompt[64];
      std::snprintf(prompt, sizeof prompt, "%s도시를 선택하세요.", policy == CCity::kPolicyTransport ? "수송하는" : "공격하는");
      target = ChooseCity(candidates, nullptr, prompt, 0, true);
      accepted = target != nullptr;
    }
  }
  if (accepted) {
    // Both change together, so a target never stays behind with a policy it was not chosen for.
    m_pTarget = target;
    m_nPolicy = policy;
  }
  // Runs after a refusal too, so that the buttons show the policy still held and not the one
  // clicked.
  if (m_hWnd != nullptr) ShowPolicy();
  return accepted;
}

BOOL CDelegationDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // The button ids follow the policy numbers: 1742 is policy 1.
  if (id >= kFirstPolicyButton && id < kFirstPolicyButton + kPolicies) {
    SelectPolicy(static_cast<u16>(id - kFirstPolicyButton));
    return TRUE;
  }
  if (id == 1701) {
    // Selecting the current policy again reopens the city choice when that policy needs a target.
    SelectPolicy(m_nPolicy < kPolicies ? m_nPolicy : 0);
    return TRUE;
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

// The city is changed only here. Any policy but direct also alters the orders of the work units
// collected for this city.
void CDelegationDlg::OnOK() {
  if (m_pCity != nullptr) {
    m_pCity->SetDelegationTarget(m_pTarget);
    const u16 policy = m_nPolicy < kPolicies ? m_nPolicy : CCity::kPolicyDomestic;
    m_pCity->PolicyAssign(policy);
    if (policy != CCity::kPolicyDirect) {
      CWorkUnitList works;
      works.Collect(kUnitQueryInUse, nullptr, m_pCity);
      for (CWorkUnit* work : works) {
        // Clears bits 10 and 11 and keeps the rest: 0x0C05 becomes 0x0005.
        work->JobWordField() = static_cast<u16>(work->JobWord() & ~((1u << 10) | (1u << 11)));
        // A standing order that has a target is left in force.
        if (work->HasStandingOrder() && work->TargetKind() == kTargetKindNone) work->ClearOrder(true);
      }
    }
  }
  EndDialog(IDOK);
}

// ---- CBanishDlg ----

IMPLEMENT_DYNAMIC(CBanishDlg, CTarvas3Dlg)

CBanishDlg::CBanishDlg(CGeneral* person, CWnd* pParent) : CTarvas3Dlg(IDD_BANISH, pParent), m_pPerson(person) {}

BOOL CBanishDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  // Must come before ShowFace, which discards the picture when the control has no window.
  m_face.SubclassDlgItem(1306, this);
  m_face.ShowWindow(SW_HIDE);  // shown once it holds the face
  if (m_pPerson != nullptr) {
    if (CTarvas3Doc* doc = Document()) ShowFace(m_face, doc->CreateFaceImage(m_pPerson));
    SetDlgItemText(1601, m_pPerson->Name());
    SetNumber(this, 1602, m_pPerson->Age());
    SetNumber(this, 1603, m_pPerson->Politics());
    SetNumber(this, 1604, m_pPerson->Battle());
    SetNumber(this, 1605, m_pPerson->Wits());
  }
  if (CWnd* run = GetDlgItem(IDOK)) run->SetFocus();
  return FALSE;
}

BOOL CBanishDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_DETAILS && m_pPerson != nullptr) {
    CCompGeneralDlg(m_pPerson, this).DoModal();
    return TRUE;
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

// The person is not changed here; IDOK alone carries the decision. SendMessage returns after the
// frame has handled the command, so that is done before the dialog ends.
void CBanishDlg::OnOK() {
  if (CWnd* frame = CTarvas3Frame::Main())
    frame->SendMessage(WM_COMMAND, kCloseGeneralWindow, reinterpret_cast<LPARAM>(m_pPerson));
  EndDialog(IDOK);
}

// ---- CBanquetPrepDlg ----

IMPLEMENT_DYNAMIC(CBanquetPrepDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CBanquetPrepDlg, CTarvas3Dlg)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CBanquetPrepDlg::CBanquetPrepDlg(CCity* city, CWifeList& consorts, CGeneralList& generals, CWnd* pParent)
    : CTarvas3Dlg(IDD_BANQUET_PREP, pParent), m_pCity(city), m_consorts(consorts), m_generals(generals) {}

// Ids 1821 to 1824 are lists 0 to 3: consorts offered, generals offered, consorts invited,
// generals invited. An offered list and its invited list are therefore two ids apart. Any other id
// gives list 0, which keeps the index inside the array.
CListCtrlEx& CBanquetPrepDlg::ListOf(int id) { return m_lists[id >= 1821 && id <= 1824 ? id - 1821 : 0]; }

BOOL CBanquetPrepDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  for (int i = 0; i < 4; ++i) {
    CListCtrlEx& list = m_lists[i];
    list.SubclassDlgItem(static_cast<UINT>(1821 + i), this);
    list.InsertColumn(0, "이름", LVCFMT_LEFT, 130);
    // Lists 0 and 2 hold consorts and have a second column for the years of marriage.
    if (i % 2 == 0) list.InsertColumn(1, "년수", LVCFMT_CENTER, 60);
  }
  for (CWife* consort : m_consorts) {
    // Each row carries its record's pointer as item data. OnOK and the details button get the
    // person back from it, so a row that moves between lists must take it along.
    const int row = m_lists[0].InsertItem(LVIF_TEXT | LVIF_PARAM, m_lists[0].GetItemCount(), consort->Name(), 0, 0, 0,
                                          reinterpret_cast<LPARAM>(consort));
    char years[16];
    std::snprintf(years, sizeof years, "%d", consort->YearsMarried());
    m_lists[0].SetItemText(row, 1, years);
  }
  for (CGeneral* person : m_generals)
    m_lists[1].InsertItem(LVIF_TEXT | LVIF_PARAM, m_lists[1].GetItemCount(), person->Name(), 0, 0, 0,
                          reinterpret_cast<LPARAM>(person));
  UpdateLabels();
  if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->SetFocus();
  return FALSE;
}

// The rows themselves are the count, so this and Cost work only while the list windows exist.
int CBanquetPrepDlg::InvitedCount() const { return m_lists[2].GetItemCount() + m_lists[3].GetItemCount(); }

// A consort counts as five generals: 2 consorts and 3 generals cost 13 times kGeneralCost. Invite
// tests a new consort with kConsortCost, so the factor 5 and that constant must change together.
int CBanquetPrepDlg::Cost() const {
  return (5 * m_lists[2].GetItemCount() + m_lists[3].GetItemCount()) * kGeneralCost;
}

void CBanquetPrepDlg::UpdateLabels() {
  SetNumber(this, 1601, InvitedCount());
  SetNumber(this, 1602, Cost());
  SetNumber(this, 1603, (m_pCity != nullptr ? m_pCity->Gold() : 0) - Cost());
}

// Moves the first selected row of an offered list to its invited list, one guest a call. False
// when nothing is selected, and after a message when the seats or the gold do not suffice.
bool CBanquetPrepDlg::Invite(int sourceId) {
  CListCtrlEx& source = ListOf(sourceId);
  const int row = source.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return false;
  if (InvitedCount() >= kMaxGuests) {
    GameMessage("자리가 없어서\n연회에 초대할 수 없습니다.");
    return false;
  }
  const bool consort = sourceId == 1821;
  // The price includes the new guest before anything moves; a cost equal to the city's gold is
  // still accepted.
  const int cost = Cost() + (consort ? kConsortCost : kGeneralCost);
  if (m_pCity == nullptr || cost > m_pCity->Gold()) {
    GameMessage("금이 부족하여\n연회에 초대할 수 없습니다.");
    return false;
  }
  CListCtrlEx& invited = ListOf(sourceId + 2);
  // Text and data are read before DeleteItem, since the row is gone afterwards.
  const std::string name = source.GetItemText(row, 0);
  const std::string years = consort ? source.GetItemText(row, 1) : std::string();
  const DWORD_PTR data = source.GetItemData(row);
  source.DeleteItem(row);
  const int at = invited.InsertItem(LVIF_TEXT | LVIF_PARAM, invited.GetItemCount(), name.c_str(), 0, 0, 0,
                                    static_cast<LPARAM>(data));
  if (consort) invited.SetItemText(at, 1, years.c_str());
  UpdateLabels();
  return true;
}

void CBanquetPrepDlg::Uninvite(int invitedId) {
  CListCtrlEx& invited = ListOf(invitedId);
  CListCtrlEx& source = ListOf(invitedId - 2);
  // Runs from the bottom because a deletion shifts the rows below it: with rows 1 and 3 selected,
  // removing 3 leaves 1 in place. The guests are appended to the offered list in that reversed
  // order.
  for (int row = invited.GetItemCount() - 1; row >= 0; --row) {
    if ((invited.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) == 0) continue;
    const std::string name = invited.GetItemText(row, 0);
    const std::string years = invitedId == 1823 ? invited.GetItemText(row, 1) : std::string();
    const DWORD_PTR data = invited.GetItemData(row);
    invited.DeleteItem(row);
    const int at = source.InsertItem(LVIF_TEXT | LVIF_PARAM, source.GetItemCount(), name.c_str(), 0, 0, 0,
                                     static_cast<LPARAM>(data));
    if (invitedId == 1823) source.SetItemText(at, 1, years.c_str());
  }
  UpdateLabels();
}

BOOL CBanquetPrepDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case 1701:
      // A general is tried only when no consort moved, whether none was selected or the invitation
      // was refused, so one press invites at most one guest.
      if (!Invite(1821)) Invite(1822);
      return TRUE;
    case 1702:
      Uninvite(1823);
      Uninvite(1824);
      return TRUE;
    case IDC_DETAILS: {
      DWORD_PTR data = 0;
      // Looks only at the generals still offered; a selection in the other lists opens nothing.
      if (m_lists[1].GetFirstSelectedData(&data) >= 0 && data != 0)
        CCompGeneralDlg(reinterpret_cast<CGeneral*>(data), this).DoModal();
      return TRUE;
    }
    default: break;
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

BOOL CBanquetPrepDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // A double click moves guests across without the buttons: out of an offered list the first
  // selected one, out of an invited list all selected ones.
  if (header != nullptr && header->code == NM_DBLCLK) {
    const int id = static_cast<int>(header->idFrom);
    if (id == 1821 || id == 1822) Invite(id);
    if (id == 1823 || id == 1824) Uninvite(id);
    *pResult = 0;
    return TRUE;
  }
  return CTarvas3Dlg::OnNotify(wParam, lParam, pResult);
}

void CBanquetPrepDlg::OnOK() {
  // Without a guest the dialog stays open.
  if (InvitedCount() == 0) return;
  // The lists held the candidates until now; from here on they hold only the invited, rebuilt from
  // the row data.
  m_consorts.RemoveAll();
  m_generals.RemoveAll();
  for (int row = 0; row < m_lists[2].GetItemCount(); ++row)
    m_consorts.AddTail(reinterpret_cast<CWife*>(m_lists[2].GetItemData(row)));
  for (int row = 0; row < m_lists[3].GetItemCount(); ++row)
    m_generals.AddTail(reinterpret_cast<CGeneral*>(m_lists[3].GetItemData(row)));
  if (m_pCity != nullptr) {
    const int cost = Cost();
    // Gold is a 16-bit field, so the result is held at 0: 100 less 120 would otherwise be stored
    // as 65516.
    m_pCity->GoldField() = static_cast<u16>(m_pCity->Gold() > cost ? m_pCity->Gold() - cost : 0);
  }
  EndDialog(IDOK);
}

void CBanquetPrepDlg::OnDestroy() { CTarvas3Dlg::OnDestroy(); }

// 1 when the banquet was confirmed, else 0. The lists are refilled only on confirmation.
int RunBanquetPreparation(CCity* city, CWifeList& consorts, CGeneralList& guests) {
  CBanquetPrepDlg dlg(city, consorts, guests, GameDialogParent());
  return dlg.DoModal() == IDOK ? 1 : 0;
}

// ---- CMarriageDlg ----

IMPLEMENT_DYNAMIC(CMarriageDlg, CTarvas3Dlg)

CMarriageDlg::CMarriageDlg(CNation* nation, CWnd* pParent) : CTarvas3Dlg(IDD_MARRIAGE, pParent), m_pNation(nation) {}

// The nation comes from the husband. A null general leaves it null, and both choices then return
// false.
CMarriageDlg::CMarriageDlg(CGeneral* general, CWnd* pParent)
    : CTarvas3Dlg(IDD_MARRIAGE, pParent), m_pNation(general != nullptr ? general->Nation() : nullptr), m_pHusband(general) {}

BOOL CMarriageDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  m_husbandFace.SubclassDlgItem(1307, this);
  m_wifeFace.SubclassDlgItem(1308, this);
  m_husbandFace.ShowWindow(SW_HIDE);  // each shown once it holds a face
  m_wifeFace.ShowWindow(SW_HIDE);
  if (m_pHusband != nullptr) ShowHusband();
  if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->SetFocus();
  return FALSE;
}

// Without a window this does nothing, so a choice can be stored before the dialog is shown;
// OnInitDialog then displays a husband already set.
void CMarriageDlg::ShowHusband() {
  if (m_pHusband == nullptr || m_hWnd == nullptr) return;
  if (CTarvas3Doc* doc = Document()) ShowFace(m_husbandFace, doc->CreateFaceImage(m_pHusband));
  SetDlgItemText(1601, m_pHusband->Name());
  SetDlgItemText(1602, m_pNation != nullptr ? m_pNation->Name() : "");
  SetNumber(this, 1603, m_pHusband->Age());
  SetNumber(this, 1604, m_pHusband->Politics());
  SetNumber(this, 1605, m_pHusband->Battle());
  SetNumber(this, 1606, m_pHusband->Wits());
}

void CMarriageDlg::ShowWife() {
  if (m_pWife == nullptr || m_hWnd == nullptr) return;
  if (CTarvas3Doc* doc = Document()) ShowFace(m_wifeFace, doc->CreateDaughterFaceImage(m_pWife));
  SetDlgItemText(1607, m_pWife->Name());
  const CWife* mother = m_pWife->Mother();
  SetDlgItemText(1608, mother != nullptr ? mother->Name() : "");
  SetNumber(this, 1609, m_pWife->Age());
}

// Collects the nation's generals and offers those that CanMarryPrincess accepts. Cancelling keeps
// the husband chosen earlier.
bool CMarriageDlg::ChooseHusband() {
  if (m_pNation == nullptr) return false;
  CGeneralList all, list;
  all.CollectOfNation(m_pNation, kPersonQueryInUse);
  for (CGeneral* person : all)
    if (m_pNation->CanMarryPrincess(person)) list.AddTail(person);
  CGeneral* chosen = ShowGeneralList(list, true, 0);
  if (chosen == nullptr) return false;
  m_pHusband = chosen;
  ShowHusband();
  return true;
}

bool CMarriageDlg::ChooseWife() {
  if (m_pNation == nullptr) return false;
  CDaughterList list;
  // Both query bits together limit the list to this nation's grown daughters.
  list.Collect(kDaughterQueryInUse | kDaughterQueryGrown, m_pNation);
  CDaughter* chosen = ShowDaughterList(list, true);
  if (chosen == nullptr) return false;
  m_pWife = chosen;
  ShowWife();
  return true;
}

BOOL CMarriageDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case 1701: ChooseHusband(); return TRUE;
    case 1702: ChooseWife(); return TRUE;
    default: break;
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

void CMarriageDlg::OnOK() {
  // The dialog closes with OK only once both partners are chosen; the marriage itself is not made
  // here.
  if (m_pHusband == nullptr || m_pWife == nullptr) return;
  EndDialog(IDOK);
}
