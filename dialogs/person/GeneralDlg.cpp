// The general window: its six pages, the relatives list, the face change, the biography texts
// and the commands of the player's own general.
#include "dialogs/person/GeneralDlg.h"

#include <cstdio>
#include <iterator>

#include "app/boxes/FaceChoiceDlg.h"
#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "dialogs/city/CityCommandDlgs.h"
#include "dialogs/person/ChildrenDlg.h"
#include "dialogs/person/WifeDlg.h"
#include "framework/pictures/DIB.h"
#include "platform/controls/CommCtrl.h"
#include "res/Resource.h"
#include "turn/save/SaveSlots.h"
#include "units/Unit.h"
#include "units/command/UnitController.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/WorldRules.h"
#include "world/city/City.h"
#include "world/map/Area.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/text/Message.h"

namespace {

// Posted to the owner by OnCancel with the person as lParam. The next two ids travel the other
// way: OnCommand receives them and closes the owned children window or consort list.
constexpr UINT kCloseGeneralWindow = 109;
constexpr UINT kCloseChildren = 378;
constexpr UINT kCloseConsorts = 129;
constexpr DWORD kHelpContext = 2142;
constexpr const char* kDash1 = "―";
constexpr const char* kDash3 = "―――";
// A person with this id has no numbered texts of his own. BiographyTitle and BiographyText build
// his page from the shared messages 6338 to 6342 instead.
constexpr u16 kMadeInPlay = 0xFFFF;

// Face 396 in modal use, 397 modeless; then per page the picture controls of each use.
constexpr int kFaceModal = 396, kFaceModeless = 397;

// May be null, so ShowFace and ShowPicture test it before they ask for an image.
CTarvas3Doc* Document() { return g_World.DocumentField(); }

// One row of the relation table: the test, called on the shown person with the other as its
// argument, the word for the list, and the rank by which the relation column sorts.
struct Relation {
  bool (CGeneral::*holds)(const CGeneral*) const;
  const char* word;
  int rank;
};
// The first that holds names the relative: other is the shown person's grandfather, father ...
constexpr Relation kRelations[] = {
    {&CGeneral::IsGrandfather, "조부", 7}, {&CGeneral::IsFather, "아버지", 9},  {&CGeneral::IsFatherInLaw, "장인", 2},
    {&CGeneral::IsSon, "아들", 8},         {&CGeneral::IsGrandson, "손자", 6},  {&CGeneral::IsBrother, "형제", 5},
    {&CGeneral::IsUncle, "숙부", 4},       {&CGeneral::IsNephew, "조카", 3},   {&CGeneral::IsSonInLaw, "사위", 1},
};

// The list being sorted. The list control hands its compare function two item values and one
// parameter, and that parameter already carries the column, so the list itself has to come through
// here. Set only while SortItems runs.
thread_local const CRelationListCtrl* t_sorting = nullptr;

// Orders two rows from their item data, which Fill sets to the person pointers. Column 0 compares
// names. Any other column works out both relations anew and subtracts their ranks, so a father (9)
// and a brother (5) differ by 4.
int CompareRelatives(LPARAM a, LPARAM b, LPARAM column) {
  if (t_sorting == nullptr) return 0;
  const auto* pa = reinterpret_cast<const CGeneral*>(a);
  const auto* pb = reinterpret_cast<const CGeneral*>(b);
  int result = 0;
  if (column == 0) {
    result = CompareNamesIgnoringCase(pa->Name(), pb->Name());
  } else {
    int ra = 0, rb = 0;
    CRelationListCtrl::RelationOf(t_sorting->Person(), pa, &ra);
    CRelationListCtrl::RelationOf(t_sorting->Person(), pb, &rb);
    result = ra - rb;
  }
  return t_sorting->IsColumnDescending(static_cast<int>(column)) ? result : -result;
}

// Constructing a std::string from a null pointer is undefined, so a message without text becomes
// an empty string here.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// One ability is enough, and it must be above 80: exactly 80 does not count.
bool HasHighAbility(const CGeneral* p) { return p->Politics() > 80 || p->Battle() > 80 || p->Wits() > 80; }
bool HasTopAptitude(const CGeneral* p) {
  for (u32 t = 0; t < CGeneral::kTroopTypeCount; ++t)
    if (p->TroopAptitude(t) == CGeneral::kAptitudeMax) return true;
  return false;
}

// The page's picture controls: (first id in modal use, first id modeless, count, picture of i).
struct PictureRun {
  int modal, modeless, count;
};

}  // namespace

// ---- biography ----

u32 BiographyMessageNumber(u32 id) { return id < 338 ? 6000u + id : 7662u + id; }

std::string BiographyTitle(CGeneral* person) {
  if (person == nullptr) return "";
  // This id must be caught before the sum below, which would otherwise ask for message 7000 +
  // 65535 = 72535.
  if (person->Id() == kMadeInPlay) return Text(MessageTextP(6338, person));
  return Text(MessageTextP(7000u + person->Id(), person));
}

std::string BiographyText(CGeneral* person) {
  if (person == nullptr) return "";
  // The numbering jumps at id 338 because 6000 + 338 = 6338 is where the shared texts begin: id
  // 337 reads message 6337, id 338 reads 7662 + 338 = 8000.
  if (person->Id() != kMadeInPlay) return Text(MessageTextP(BiographyMessageNumber(person->Id()), person));
  // The story grows from one fixed opening by up to three independent sentences: a known father, a
  // high ability, a top troop aptitude. With none of them the opening stands alone.
  std::string text = Text(MessageTextP(6339, person));
  if (person->Father() != nullptr) text += Text(MessageTextP(6340, person));
  if (HasHighAbility(person)) text += Text(MessageTextP(6341, person));
  if (HasTopAptitude(person)) text += Text(MessageTextP(6342, person));
  return text;
}

// ---- CRelationListCtrl ----

IMPLEMENT_DYNCREATE(CRelationListCtrl, CListCtrlProfile)

const char* CRelationListCtrl::RelationOf(const CGeneral* shown, const CGeneral* other, int* rank) {
  // Cleared before any early return, so a caller that ignores the returned word, as
  // CompareRelatives does, still reads a defined rank.
  if (rank != nullptr) *rank = 0;
  if (shown == nullptr || other == nullptr || shown == other) return nullptr;
  // The order of the table decides when two relations hold at once: the search stops at the first
  // match. Moving a row can therefore change the word shown, while the ranks affect only sorting.
  for (const Relation& r : kRelations) {
    if ((shown->*r.holds)(other)) {
      if (rank != nullptr) *rank = r.rank;
      return r.word;
    }
  }
  return nullptr;
}

void CRelationListCtrl::Fill(CGeneral* person) {
  // Set before any sorting, because the compare function measures both rows against Person().
  m_pPerson = person;
  // The columns go in on the first fill only. A later fill for another person finds the header
  // populated and replaces just the rows.
  if (GetHeaderCtrl() == nullptr || GetHeaderCtrl()->GetItemCount() == 0) {
    CRect client;
    GetClientRect(&client);
    // Room for a vertical scroll bar is left out of the shared width. With 200 pixels remaining,
    // the name column gets 200 * 16 / 20 = 160 and the relation 40; multiplying first keeps the
    // integer division from giving 0.
    const int width = client.Width() - ::GetSystemMetrics(SM_CXVSCROLL);
    const CListColumn columns[2] = {{LVCFMT_LEFT, width * 16 / 20, "이름"}, {LVCFMT_CENTER, width * 4 / 20, "관계"}};
    InsertColumns("RL", kListNumber, columns, 2);
  }
  DeleteAllItems();
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* other = g_World.General(i);
    // Persons who are neither general, free nor king are passed over even if they are related.
    if (!other->IsGeneral() && !other->IsFree() && !other->IsKing()) continue;
    const char* word = RelationOf(person, other, nullptr);
    if (word == nullptr) continue;
    // The person pointer becomes the item data that CompareRelatives casts back, so the two must
    // keep the same type.
    const int row = InsertItem(LVIF_TEXT | LVIF_PARAM, GetItemCount(), other->Name(), 0, 0, 0, reinterpret_cast<LPARAM>(other));
    if (row >= 0) SetItemText(row, 1, word);
  }
  // Comes last because sorting arranges the rows already in the list; rows added afterwards would
  // stay where they were inserted.
  RestoreSort(1, "RL", kListNumber);
}

// SortItems calls the compare function before it returns, so the pointer is needed just for that
// call and is cleared right after it.
void CRelationListCtrl::SortByColumn(int nColumn) {
  t_sorting = this;
  SortItems(CompareRelatives, nColumn);
  t_sorting = nullptr;
}

// ---- CGeneralPage ----

IMPLEMENT_DYNAMIC(CGeneralPage, CTarvas3Page)

UINT CGeneralPage::TemplateOf(int index) {
  // The order here must match the tab captions in CGeneralDlg::OnInitDialog and the cases in
  // ShowPerson, since one index serves all three.
  static constexpr UINT kTemplates[kPageCount] = {IDD_GENERAL_PROFILE, IDD_GENERAL_ABILITIES, IDD_GENERAL_DOMESTIC,
                                                  IDD_GENERAL_BATTLE,  IDD_GENERAL_BIOGRAPHY, IDD_GENERAL_RELATIVES};
  return index >= 0 && index < kPageCount ? kTemplates[index] : 0;
}

CGeneralPage::CGeneralPage(int index, CGeneralDlg* owner)
    : CTarvas3Page(TemplateOf(index), owner), m_nIndex(index), m_pOwner(owner) {}

CGeneralPage::~CGeneralPage() = default;

BOOL CGeneralPage::OnInitDialog() {
  CTarvas3Page::OnInitDialog();
  // Read once when the page is created and kept, so the page goes on using the same set of picture
  // controls for its whole life.
  m_bModal = CGeneralDlg::IsModalUse();
  // The controls of the other use stay hidden.
  const int faceOther = m_bModal ? kFaceModeless : kFaceModal;
  if (CWnd* other = GetDlgItem(faceOther)) other->ShowWindow(SW_HIDE);
  m_face.SubclassDlgItem(m_bModal ? kFaceModal : kFaceModeless, this);
  // Gauge controls are attached where the template has them. Page 1 fills three and page 2 four,
  // and the remaining pages do not touch the array.
  for (int g = 0; g < 4; ++g)
    if (GetDlgItem(1831 + g) != nullptr) m_gauges[g].SubclassDlgItem(1831 + g, this);
  // On the other pages the list never gets a window, and WindowProc relies on that null handle to
  // know there is nothing to save.
  if (m_nIndex == 5) m_relatives.SubclassDlgItem(1821, this);
  return TRUE;
}

void CGeneralPage::Number(int id, int value) {
  // The longest int, -2147483648, takes 11 characters and the terminator, so 16 are enough.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  SetDlgItemText(id, text);
}

void CGeneralPage::ShowFace(CGeneral* person) {
  CTarvas3Doc* doc = Document();
  if (doc == nullptr || m_face.m_hWnd == nullptr) return;
  // When no image can be made, the control keeps the picture it had.
  if (CDIB* face = doc->CreateFaceImage(person)) {
    CRect rect;
    // GetWindowRect answers in screen coordinates while MoveWindow expects those of the parent,
    // hence the conversion. The top left corner stays put and the size follows the image.
    m_face.GetWindowRect(&rect);
    ScreenToClient(&rect);
    m_face.MoveWindow(rect.left, rect.top, face->GetWidth(), face->GetHeight(), TRUE);
    m_face.SetImage(face, nullptr, 5);
  }
}

// Puts a numbered picture into a control, taking a slot in m_pictures the first time that control
// is used. Page 3 needs the most slots, 4 + 4 + 6 = 14 of 16.
void CGeneralPage::ShowPicture(int id, int picture) {
  CWnd* item = GetDlgItem(id);
  CTarvas3Doc* doc = Document();
  if (item == nullptr || doc == nullptr || m_nPictures >= static_cast<int>(std::size(m_pictures))) return;
  CDIBStatic* control = nullptr;
  // ShowPerson runs again on every refresh, but a control may be subclassed just once. The slot
  // already attached to this window is found by its handle and reused.
  for (int i = 0; i < m_nPictures; ++i)
    if (m_pictures[i].m_hWnd == item->m_hWnd) control = &m_pictures[i];
  if (control == nullptr) {
    control = &m_pictures[m_nPictures++];
    control->SubclassDlgItem(id, this);
  }
  if (CDIB* image = doc->CreateSmallPicture(picture)) {
    // The control fitted to the picture: the page's ground shows round it.
    CRect rect;
    control->GetWindowRect(&rect);
    ScreenToClient(&rect);
    control->MoveWindow(rect.left, rect.top, image->GetWidth(), image->GetHeight(), TRUE);
    control->SetImage(image, nullptr, 5);
  }
}

// Fills the page from the person and may be repeated at any time after creation. Without a person
// or a window it does nothing, so a page opened before a person is chosen keeps its template
// texts.
void CGeneralPage::ShowPerson(CGeneral* p) {
  if (p == nullptr || m_hWnd == nullptr) return;
  ShowFace(p);
  // The picture runs of this page: both uses' ids exist; the other use's are hidden.
  auto run = [this](int modalFirst, int modelessFirst, int count, auto picture) {
    // On page 1 the call with 1861, 1864 and 3 shows 1861 to 1863 in modal use and hides 1864 to
    // 1866; modeless it is the other way round.
    for (int i = 0; i < count; ++i) {
      if (CWnd* other = GetDlgItem((m_bModal ? modelessFirst : modalFirst) + i)) other->ShowWindow(SW_HIDE);
      ShowPicture((m_bModal ? modalFirst : modelessFirst) + i, picture(i));
    }
  };
  switch (m_nIndex) {
    case 0: {
      SetDlgItemText(1217, p->Name());
      const CCity* city = p->City();
      const CNation* nation = p->Nation();
      SetDlgItemText(1124, city != nullptr ? city->Name() : kDash3);
      SetDlgItemText(1112, nation != nullptr ? nation->Name() : kDash3);
      const CArea* area = p->OriginArea();
      SetDlgItemText(1300, area != nullptr ? area->Name() : "");
      SetDlgItemText(1363, area != nullptr ? CultureRegionName(area->CultureZone()) : "");
      // A status past the last named class shows a dash, so StatusClassName is not asked for a
      // value beyond its range.
      const u8 status = p->StatusClass();
      SetDlgItemText(1364, status <= CGeneral::kStatusOtherCulture ? CGeneral::StatusClassName(status) : kDash1);
      // Merit, loyalty and years of service are shown for generals; anyone else, a king included
      // if he does not count as a general, gets dashes.
      if (p->IsGeneral()) {
        Number(1365, p->Merit());
        Number(1366, p->Loyalty());
        Number(1368, p->YearsOfService());
      } else {
        for (int id : {1365, 1366, 1368}) SetDlgItemText(id, kDash1);
      }
      Number(1367, p->Age());
      // The button is live only modeless and when the owner was built with the face change
      // allowed. ChangeFace tests the same conditions again.
      if (CWnd* face = GetDlgItem(1380)) face->EnableWindow(m_pOwner != nullptr && m_pOwner->FaceAllowed() && !m_bModal);
      break;
    }
    case 1: {
      const int values[3] = {p->Politics(), p->Battle(), p->Wits()};
      for (int g = 0; g < 3; ++g) {
        m_gauges[g].SetRange(0, 100);
        m_gauges[g].SetPos(values[g]);
        Number(1601 + g, values[g]);
      }
      run(1861, 1864, 3, [](int i) { return 53 + i; });
      break;
    }
    case 2:
      for (int g = 0; g < 4; ++g) {
        m_gauges[g].SetRange(0, 10);
        m_gauges[g].SetPos(p->Proficiency(static_cast<u32>(g)));
      }
      run(1867, 1871, 4, [](int i) { return 49 + i; });
      // Pictures come in pairs, the odd number for a specialty he lacks and the next for one he
      // has: specialty 2 shows 29 or 30.
      run(1901, 1913, 6, [p](int i) { return 25 + 2 * i + (p->HasSpecialty(static_cast<u32>(i)) ? 1 : 0); });
      break;
    case 3:
      run(1875, 1879, 4, [](int i) { return 15 + i; });
      // Aptitude picks the picture counting up from 19, and a value above the maximum is cut to it
      // so that the number cannot run past the aptitude pictures.
      run(1951, 1955, 4, [p](int i) {
        const u8 a = p->TroopAptitude(static_cast<u32>(i));
        return 19 + (a <= CGeneral::kAptitudeMax ? a : CGeneral::kAptitudeMax);
      });
      run(1907, 1919, 6, [p](int i) { return 25 + 2 * i + (p->HasSpecialty(static_cast<u32>(6 + i)) ? 1 : 0); });
      break;
    case 4:
      SetDlgItemText(1217, BiographyTitle(p).c_str());
      SetDlgItemText(1138, BiographyText(p).c_str());
      break;
    case 5: m_relatives.Fill(p); break;
    default: break;
  }
}

BOOL CGeneralPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The button belongs to the page, so its click arrives here; the change is left to the owner,
  // which holds the person and refreshes every view of him.
  if (LOWORD(wParam) == 1380 && HIWORD(wParam) == BN_CLICKED) {
    if (m_pOwner != nullptr) m_pOwner->ChangeFace();
    return TRUE;
  }
  return CTarvas3Page::OnCommand(wParam, lParam);
}

BOOL CGeneralPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == 1821 && header->code == LVN_COLUMNCLICK) {
    m_relatives.SortByColumn(reinterpret_cast<const NMLISTVIEW*>(lParam)->iSubItem);
    return TRUE;
  }
  return CTarvas3Page::OnNotify(wParam, lParam, pResult);
}

LRESULT CGeneralPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Saved before the base class handles the message. A parent receives WM_DESTROY before its
  // children are destroyed, so the list can still be read. Changing tabs destroys the page and
  // therefore saves as well.
  if (message == WM_DESTROY && m_relatives.m_hWnd != nullptr) m_relatives.SaveProfile("RL", CRelationListCtrl::kListNumber);
  return CTarvas3Page::WindowProc(message, wParam, lParam);
}

// ---- CGeneralDlg ----

IMPLEMENT_DYNAMIC(CGeneralDlg, CTarvas3Dlg)

CGeneralDlg::CGeneralDlg(UINT nIDTemplate, LPCSTR key, CWnd* owner, bool face)
    : CTarvas3Dlg(key, nIDTemplate, owner), m_nTemplate(nIDTemplate), m_bFace(face), m_pOwner(owner) {}

CGeneralDlg::CGeneralDlg(UINT nIDTemplate, CGeneral* person, CWnd* owner, bool face)
    : CTarvas3Dlg(nIDTemplate, owner), m_pPerson(person), m_nTemplate(nIDTemplate), m_bFace(face), m_pOwner(owner) {}

CGeneralDlg::~CGeneralDlg() {
  DestroyModelessDlg(m_pChildren);
  DestroyModelessDlg(m_pConsorts);
  delete m_pPage;
}

BOOL CGeneralDlg::CreateWindowFor(CWnd* parent) { return Create(m_nTemplate, parent); }

// Answers for the moment of the call and not for this window: a modeless general window also gets
// true while some modal dialog keeps the main frame disabled. Without a main window the answer is
// false.
bool CGeneralDlg::IsModalUse() {
  CWnd* main = AfxGetMainWnd();
  return main != nullptr && main->m_hWnd != nullptr && !main->IsWindowEnabled();
}

BOOL CGeneralDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  m_tabs.SubclassDlgItem(kTabsId, this);
  static const char* const kTabs[CGeneralPage::kPageCount] = {"일반", "능력", "내정", "전투", "열전", "혈연"};
  for (int t = 0; t < CGeneralPage::kPageCount; ++t) m_tabs.InsertItem(t, kTabs[t]);
  // Only the modal constructor supplies a person this early. No page exists yet, so this sets the
  // caption and buttons; SetCurrentPage hands the person to the page later.
  if (m_pPerson != nullptr) ShowPerson(m_pPerson, true);
  RestorePlacement(FALSE);
  // A window with a key returns to its saved page. If that opened none, m_nPage is still -1 and
  // the first page is taken.
  if (m_pszPlacementKey != nullptr) {
    RestorePage();
    if (m_nPage < 0) SetCurrentPage(0);
  } else {
    SetCurrentPage(0);
  }
  // The focus is placed by hand, and returning FALSE tells the dialog manager not to move it.
  if (CWnd* close = GetDlgItem(IDCANCEL)) GotoDlgCtrl(close);
  return FALSE;
}

void CGeneralDlg::EnableItem(int id, bool enable) {
  if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

// Stores the person first, so a call made before the window exists is not lost. The caption, the
// open page, the buttons and any owned windows then follow him.
void CGeneralDlg::ShowPerson(CGeneral* person, bool redraw) {
  m_pPerson = person;
  if (m_hWnd == nullptr || person == nullptr) return;
  char caption[96];
  std::snprintf(caption, sizeof caption, "장군정보  : %s", person->Name());
  SetWindowText(caption);
  if (m_pPage != nullptr) m_pPage->ShowPerson(person);
  const CUnit* unit = person->Unit();
  // The unit button needs a unit the player may see, and it is off in modal use, where OnCommand
  // would ignore it too.
  EnableItem(151, !IsModalUse() && unit != nullptr && unit->IsShownToPlayer(true));
  // Daughters count here only for a king; for anyone else the button depends on sons alone.
  EnableItem(1348, person->HasSon(true) || (person->IsKing() && person->HasDaughter(false)));
  EnableItem(1122, person->HasWife());
  if (redraw) UpdateWindow();
  // An open children window moves on to the new person, and one with nothing to show for him is
  // closed. The consort list follows the same rule.
  if (m_pChildren != nullptr && !m_pChildren->ShowChildrenOf(person)) DestroyModelessDlg(m_pChildren);
  if (m_pConsorts != nullptr && !m_pConsorts->ShowWivesOf(person)) DestroyModelessDlg(m_pConsorts);
}

void CGeneralDlg::Refresh() {
  // A person can lose his standing while the window is open. OnCancel ends a modal window at once,
  // but for a modeless one it merely asks the owner to close it.
  if (m_pPerson == nullptr || (!m_pPerson->IsGeneral() && !m_pPerson->IsKing())) {
    OnCancel();
    return;
  }
  ShowPerson(m_pPerson, IsWindowVisible() != FALSE);
}

// Swaps the page by destroying the old one and creating the new, so at most one page exists.
// Asking for the current page succeeds without rebuilding it, and an index outside 0 to 5 is
// refused.
BOOL CGeneralDlg::SetCurrentPage(int nPage) {
  if (m_hWnd == nullptr || nPage < 0 || nPage >= CGeneralPage::kPageCount) return FALSE;
  if (nPage == m_nPage) return TRUE;
  if (m_pPage != nullptr) {
    m_pPage->DestroyWindow();
    delete m_pPage;
    m_pPage = nullptr;
  }
  // Cleared before the attempt, so that after a failed creation no page counts as current and
  // asking for the same index tries again.
  m_nPage = -1;
  // Setting the selection from code sends no TCN_SELCHANGE, so this does not come back through
  // OnNotify.
  m_tabs.SetCurSel(nPage);
  m_tabs.Invalidate(TRUE);  // the old page's ground, cleared before the new page's controls
  m_tabs.UpdateWindow();
  auto* page = new CGeneralPage(nPage, this);
  // The tab control is the page's parent window, while its C++ owner stays this dialog, through
  // which the page reaches ChangeFace.
  if (!page->Create(CGeneralPage::TemplateOf(nPage), &m_tabs)) {
    if (page->m_hWnd != nullptr) page->DestroyWindow();
    delete page;
    return FALSE;
  }
  m_pPage = page;
  m_nPage = nPage;
  // Must follow Create, because ShowPerson returns at once on a page without a window.
  page->ShowPerson(m_pPerson);
  page->CenterInTabCtrl(&m_tabs);
  page->ShowWindow(SW_SHOW);
  page->Invalidate(TRUE);
  for (CWnd* child = page->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT)) child->Invalidate(TRUE);
  return TRUE;
}

void CGeneralDlg::OnCancel() {
  // No key means the window runs modally and can end its own loop. EndDialog is not meant for a
  // modeless dialog, so that case goes to the owner.
  if (m_pszPlacementKey == nullptr) {
    EndDialog(IDCANCEL);
    return;
  }
  // Posted rather than sent, so the handler running here finishes before the owner acts on the
  // command.
  if (m_pOwner != nullptr) m_pOwner->PostMessage(WM_COMMAND, kCloseGeneralWindow, reinterpret_cast<LPARAM>(m_pPerson));
}

void CGeneralDlg::ChangeFace() {
  CGeneral* p = m_pPerson;
  if (p == nullptr || !m_bFace || IsModalUse()) return;
  // Goes through the service table, so the choice can be answered without opening the dialog. A
  // negative answer, or the face he already has, ends the change.
  const int chosen = g_GeneralDlgServices.m_chooseFace(p, p->IsKing(), this);
  if (chosen < 0 || chosen == p->Face()) return;
  const u16 old = p->Face();
  // Written before the question so that he asks it with the new face; the old number is kept to
  // put back if the answer is no.
  p->FaceField() = static_cast<u16>(chosen);
  if (!p->Ask("저의 얼굴을 이것으로 바꿀까요?")) {
    p->FaceField() = old;
    ShowPerson(p, true);
    return;
  }
  // The other windows hear of the change only after a yes. While the question was open, the new
  // face was still provisional.
  CTarvas3Frame::RefreshInfoWindows(false, nullptr, nullptr, p);
  ShowPerson(p, true);
}

void CGeneralDlg::OnChildren() {
  if (m_pPerson == nullptr) return;
  // In modal use the lists are collected up front and shown in a dialog on the stack, which is
  // gone when DoModal returns. The modeless branch keeps one window in m_pChildren and reuses it.
  if (IsModalUse()) {
    CGeneralList sons;
    CDaughterList daughters;
    CChildrenDlg::CollectChildren(m_pPerson, sons, daughters);
    CChildrenDlg dlg(sons, daughters, nullptr, this);
    dlg.DoModal();
    return;
  }
  if (m_pChildren == nullptr) {
    m_pChildren = new CChildrenDlg("GCL", this);
    if (!m_pChildren->CreateWindowFor(this)) {
      DestroyModelessDlg(m_pChildren);
      return;
    }
  }
  // Filled before it is shown, so an empty children window never appears: with no children it is
  // destroyed again, even if it was just created.
  if (!m_pChildren->ShowChildrenOf(m_pPerson)) {
    DestroyModelessDlg(m_pChildren);
    return;
  }
  m_pChildren->Show();
}

void CGeneralDlg::OnConsorts() {
  if (m_pPerson == nullptr) return;
  if (IsModalUse()) {
    CWifeList consorts;
    consorts.Collect(kWifeQueryInUse, nullptr, m_pPerson);
    CWifeListDlg choice(consorts, true, nullptr, this);
    // Two dialogs in a row: the choice must end with OK and a consort selected before her own
    // window opens. Cancelling the first leaves nothing to undo.
    if (choice.DoModal() != IDOK || choice.Chosen() == nullptr) return;
    CWifeDlg window(choice.Chosen(), this);
    window.DoModal();
    return;
  }
  // Same course as the children window: create once, fill for this person, destroy if there is
  // nobody to list, otherwise show.
  if (m_pConsorts == nullptr) {
    m_pConsorts = new CWifeListDlg(this, "CWL");
    if (!m_pConsorts->CreateWindowFor(this)) {
      DestroyModelessDlg(m_pConsorts);
      return;
    }
  }
  if (!m_pConsorts->ShowWivesOf(m_pPerson)) {
    DestroyModelessDlg(m_pConsorts);
    return;
  }
  m_pConsorts->Show();
}

BOOL CGeneralDlg::Hide() {
  if (m_pChildren != nullptr) m_pChildren->Hide();
  if (m_pConsorts != nullptr) m_pConsorts->Hide();
  return CTarvas3Dlg::Hide();
}

BOOL CGeneralDlg::Show() {
  const BOOL shown = CTarvas3Dlg::Show();
  if (m_pChildren != nullptr) m_pChildren->Show();
  if (m_pConsorts != nullptr) m_pConsorts->Show();
  return shown;
}

BOOL CGeneralDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // BN_CLICKED is 0, so this admits button clicks and commands sent with an empty high word, and
  // through the second test those without a control, such as accelerators. Other control
  // notifications go to the base class.
  if (HIWORD(wParam) == BN_CLICKED || lParam == 0) {
    switch (LOWORD(wParam)) {
      case 151:
        // Tested again at the click, because the unit may have gone since ShowPerson enabled the
        // button.
        if (!IsModalUse() && m_pPerson != nullptr && m_pPerson->Unit() != nullptr)
          g_World.UnitController().Select(m_pPerson->Unit(), true);
        return TRUE;
      case 1348: OnChildren(); return TRUE;
      case 1122: OnConsorts(); return TRUE;
      case IDC_HELP_BUTTON: CTarvas3App::ShowHelpContext(kHelpContext); return TRUE;
      case kCloseChildren: DestroyModelessDlg(m_pChildren); return TRUE;
      case kCloseConsorts: DestroyModelessDlg(m_pConsorts); return TRUE;
      // Passed up to this window's own owner with the same id and lParam. Without an lParam there
      // is nothing to pass on, and the command is swallowed.
      case 113:
      case 114:
        if (lParam != 0 && m_pOwner != nullptr) m_pOwner->SendMessage(WM_COMMAND, LOWORD(wParam), lParam);
        return TRUE;
      default: break;
    }
  }
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

BOOL CGeneralDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == kTabsId && header->code == TCN_SELCHANGE) {
    // The notification arrives after the tab has changed, so the current selection is already the
    // new page.
    SetCurrentPage(m_tabs.GetCurSel());
    return TRUE;
  }
  return CTarvas3Dlg::OnNotify(wParam, lParam, pResult);
}

LRESULT CGeneralDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Closing by the title bar takes the same path as Cancel, and the message stops here so that
  // default handling cannot destroy the window behind the owner's back.
  if (message == WM_CLOSE) {
    OnCancel();
    return 0;
  }
  // The owned windows go while this one still has its handle. The destructor does the same for an
  // object whose window was never destroyed this way.
  if (message == WM_DESTROY) {
    DestroyModelessDlg(m_pChildren);
    DestroyModelessDlg(m_pConsorts);
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

// ---- the variants ----

IMPLEMENT_DYNAMIC(CCompGeneralDlg, CGeneralDlg)

CCompGeneralDlg::CCompGeneralDlg(CWnd* owner, LPCSTR key, bool face) : CGeneralDlg(IDD_COMP_GENERAL, key, owner, face) {}
CCompGeneralDlg::CCompGeneralDlg(CGeneral* person, CWnd* owner, bool face)
    : CGeneralDlg(IDD_COMP_GENERAL, person, owner, face) {}

IMPLEMENT_DYNAMIC(CUserGeneralDlg, CGeneralDlg)

CUserGeneralDlg::CUserGeneralDlg(CWnd* owner, LPCSTR key, bool face) : CGeneralDlg(IDD_USER_GENERAL, key, owner, face) {}

void CUserGeneralDlg::ShowPerson(CGeneral* person, bool redraw) {
  // The two extra buttons are set under the same conditions as the base class display. The base
  // call stays outside the test because it must store the person even without a window.
  if (m_hWnd != nullptr && person != nullptr) {
    CNation* nation = person->Nation();
    EnableItem(1061, nation != nullptr && nation->CanMarryPrincess(person));
    // Banish requires IsGeneral for the same person, so the button and the action agree.
    EnableItem(1103, nation != nullptr && person->IsGeneral());
  }
  CGeneralDlg::ShowPerson(person, redraw);
}

bool CUserGeneralDlg::Marry() {
  CGeneral* person = m_pPerson;
  if (person == nullptr || person->Nation() == nullptr) return false;
  CMarriageDlg dlg(person, this);
  if (dlg.DoModal() != IDOK || dlg.Husband() == nullptr || dlg.Wife() == nullptr) return false;
  // The nation is taken from the husband the dialog returned, who need not be the person this
  // window shows.
  CNation* nation = dlg.Husband()->Nation();
  if (nation == nullptr) return false;
  nation->MarryPrincess(dlg.Husband(), dlg.Wife());
  CTarvas3Frame::RefreshInfoWindows(false, nation);
  return true;
}

bool CUserGeneralDlg::Banish() {
  CGeneral* person = m_pPerson;
  CNation* nation = person != nullptr ? person->Nation() : nullptr;
  if (nation == nullptr || !person->IsGeneral()) return false;
  if (!GameAskYesNo("정말 추방하시겠습니까?")) return false;
  // Read before the dismissal, so the refresh below can name the city he was in beforehand,
  // whatever the dismissal changes.
  CCity* city = person->City();
  // Any selected unit is released first, not just his, so no selection is held across the
  // dismissal.
  if (g_World.UnitController().SelectedUnit() != nullptr) g_World.UnitController().Cancel(true);
  nation->DismissGeneral(person);
  CTarvas3Frame::RefreshInfoWindows(false, nation, city, person);
  return true;
}

BOOL CUserGeneralDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Just the two extra buttons are handled here. Everything else, including the close commands
  // from owned windows, goes on to the base class.
  if (HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == 1061) {
      Marry();
      return TRUE;
    }
    if (LOWORD(wParam) == 1103) {
      Banish();
      return TRUE;
    }
  }
  return CGeneralDlg::OnCommand(wParam, lParam);
}

// ---- services ----

namespace {

// Used both for the initial value and for the reset, so ResetGeneralDlgServices returns exactly to
// the starting state.
constexpr CGeneralDlgServices kDefaults{ChoosePersonFace};

}  // namespace

CGeneralDlgServices g_GeneralDlgServices = kDefaults;

void ResetGeneralDlgServices() { g_GeneralDlgServices = kDefaults; }
