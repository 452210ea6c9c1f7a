/*
 * Works out two rankings and shows them: nations by power on a drawn board, cities by technology
 * level on a tabbed page. PowerRankOrder and CultureRankOrder only read the world and return rows;
 * the dialogs turn those rows into pixels or control texts and blank the places left over. The
 * power board is composed once, saved in m_base, and from then on the timer only swaps the troop
 * frames over that saved picture. The culture dialog has one page for all its tabs, and SelectTab
 * refills it at each change.
 */
#include "dialogs/reports/Rankings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/frame/Tarvas3Doc.h"
#include "events/EventPictureDlg.h"
#include "framework/pictures/Canvas8.h"
#include "framework/pictures/DIB.h"
#include "framework/pictures/TextPanels.h"
#include "framework/visual/VOCtrl.h"
#include "platform/controls/ProgressCtrl.h"
#include "res/Resource.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr int kRows = 5;
constexpr int kCultureRows = 10;
constexpr u8 kPanelText = 184;
constexpr u8 kPanelDots = 223;
constexpr const char* kNumerals[kRows] = {"１", "２", "３", "４", "５"};

// Tops are 8, 96, 184, 272 and 360, so the last panel of 80 ends at 440, inside the board's 448.
s16 RowTop(int i) { return static_cast<s16>(88 * i + 8); }

}  // namespace

// Clipping is done pixel by pixel: a position without an address on either side is skipped. Colour
// 0 is copied like the others, so the face covers its whole rectangle.
void CopyFace(CDIB* face, CCanvas8* canvas, s16 left, s16 top) {
  for (int y = 0; y < face->GetHeight(); ++y)
    for (int x = 0; x < face->GetWidth(); ++x) {
      const BYTE* from = face->GetPixelAddress(x, y);
      u8* to = canvas->PixelAddress(static_cast<s16>(left + x), static_cast<s16>(top + y));
      if (from != nullptr && to != nullptr) *to = *from;
    }
}

namespace {

}  // namespace

std::vector<CPowerRank> PowerRankOrder() {
  CNationList list;
  list.Collect(kNationQueryExists);
  // The power times ten leaves the last digit free for the tie-break: at power 300 a player's
  // nation has key 3001 and another 3000, while power 301 gives 3010 and still beats both.
  SortPtrListByKey(list, [](CNation* n, u32) { return static_cast<u32>(n->Power()) * 10u + (n->IsPlayer() ? 1u : 0u); },
                   0, true);
  std::vector<CPowerRank> order;
  int rank = 0;
  for (CNation* n : list) order.push_back({n, ++rank});
  return order;
}

std::vector<CCultureRank> CultureRankOrder(int technology, int count) {
  std::vector<CCultureRank> order;
  for (u32 c = 0; c < kCityCount; ++c) {
    CCity* city = g_World.City(c);
    if (!city->IsPlaced()) continue;
    const int level = city->TechLevel(static_cast<u8>(technology));
    const bool facility = city->HasFacility(static_cast<u32>(technology));
    // Inserting in place keeps the list sorted. A city with the facility goes before the first row
    // of its own level or lower, one without goes behind its equals. With A (no facility), B and C
    // (both with it) all at level 120, the list grows as A, then B A, then C B A.
    auto at = std::find_if(order.begin(), order.end(), [&](const CCultureRank& r) {
      return facility ? r.level <= level : r.level < level;
    });
    order.insert(at, CCultureRank{city, level, 0});
  }
  // The cut comes after all cities are placed, since a late city may still belong at the top. A
  // negative count is taken as 0 before the cast to an unsigned size.
  if (static_cast<int>(order.size()) > count) order.resize(static_cast<std::size_t>(std::max(count, 0)));
  int rank = 0;
  // Starting above 200, the top of the page's bars, makes the first row open rank 1. Levels 150,
  // 150, 140 then get ranks 1, 1, 2.
  int previous = 201;
  for (CCultureRank& r : order) {
    if (r.level < previous) {
      ++rank;
      previous = r.level;
    }
    r.rank = rank;
  }
  return order;
}

// ---- the power ranking ----

BEGIN_MESSAGE_MAP(CPowerRankDlg, CTarvas3Dlg)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CPowerRankDlg::CPowerRankDlg(CWnd* parent) : CTarvas3Dlg(IDD_POWER_RANK, parent) { CVOCtrl::RegisterClass(); }

// Gives back the reference taken in OnInitDialog; the canvases belong to the dialog alone, and
// those never created are null, which delete accepts.
CPowerRankDlg::~CPowerRankDlg() {
  if (m_boardImage != nullptr) m_boardImage->Release();
  delete m_board;
  for (CCanvas8* c : m_troops) delete c;
  for (CCanvas8* c : m_emblems) delete c;
}

BOOL CPowerRankDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  // The rectangle is the wanted client area; AdjustWindowRectEx adds the border and caption for
  // the window's style. The height is the button row's top 456, its 28 and a margin of 4.
  RECT frame{0, 0, kBoardWidth, 456 + 28 + 4};
  AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (CWnd* close = GetDlgItem(IDCANCEL)) close->MoveWindow(kBoardWidth - 4 - 16 - 4 - 64, 456, 64, 28, FALSE);
  if (CWnd* help = GetDlgItem(IDC_HELP_BUTTON)) help->MoveWindow(kBoardWidth - 4 - 16, 456, 16, 28, FALSE);

  m_board = new CCanvas8(kBoardWidth, kBoardHeight);
  m_tile.assign(64 * 64, 0);
  if (LoadDefaultPanelBackground(m_tile.data())) m_board->TileImage(64, 64, m_tile.data(), 0);
  const std::vector<CPowerRank> order = PowerRankOrder();
  CArmGroupFile pictures;
  pictures.Open();
  for (int i = 0; i < kRows; ++i) {
    // Null stands for a place no nation fills. The pointer looks into the order vector, which must
    // stay unchanged while the rows are drawn.
    const CPowerRank* row = i < static_cast<int>(order.size()) ? &order[static_cast<std::size_t>(i)] : nullptr;
    DrawRow(i, row);
    m_troops[i] = new CCanvas8(kArmGroupTroopWidth, kArmGroupTroopHeight);
    m_emblems[i] = new CCanvas8(kArmGroupEmblemSize, kArmGroupEmblemSize);
    if (row != nullptr) {
      // Branch 0 is the fallback for a nation without capital or king, or when the choice is out
      // of range. The null tests come first because the call is made on the capital.
      u8 branch = 0;
      CCity* capital = row->nation->Capital();
      CGeneral* king = row->nation->King();
      if (capital == nullptr || king == nullptr || capital->ChooseTroopBranch(branch, king, 0) >= kArmGroupBranchCount)
        branch = 0;
      pictures.DrawTroop(branch, m_troops[i]);
    }
    // The emblem goes by the place, not by the nation, so empty rows have one too; their troop
    // canvas is left undrawn.
    pictures.DrawEmblem(i, m_emblems[i]);
  }
  // Left of each panel the king's face (face 617 for an empty row).
  if (CTarvas3Doc* doc = g_World.DocumentField(); doc != nullptr) {
    for (int i = 0; i < kRows; ++i) {
      const CPowerRank* row = i < static_cast<int>(order.size()) ? &order[static_cast<std::size_t>(i)] : nullptr;
      if (CDIB* face = doc->CreateFaceImage(row != nullptr ? row->nation->King() : nullptr)) {
        CopyFace(face, m_board, static_cast<s16>(112 + i), RowTop(i));
        face->Release();
      }
    }
  }
  // The snapshot must follow the rows and faces and precede DrawTroops. Taken earlier, it would
  // lose what was not yet drawn; taken later, the first troop frame would stay visible under each
  // following one.
  m_base.assign(m_board->m_pPixels, m_board->m_pPixels + static_cast<std::size_t>(m_board->m_nStride) * kBoardHeight);
  DrawTroops();
  m_boardImage = m_board->MakeDIB(ScenePalette());
  if (m_boardImage != nullptr) m_boardImage->AddRef();
  if (auto* window = dynamic_cast<CVOWindow*>(GetDlgItem(IDC_POWER_BOARD))) {
    window->MoveWindow(0, 0, kBoardWidth, kBoardHeight, FALSE);
    window->SetPaletteMode(1);
    window->ResetBuffer(m_boardImage);
    window->FitWindowToImage(0);
  }
  SetTimer(kTimer, kTimerMs);
  return TRUE;
}

// Draws the fixed part of one place: a checkered panel, the place's number and the texts, or
// dashes when row is null. All is shifted right by i pixels, so the panels start at 184, 185 and
// so on to 188, in step with the faces and troops.
void CPowerRankDlg::DrawRow(int i, const CPowerRank* row) {
  const s16 y = RowTop(i);
  u8 pattern[32];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 8; ++c) pattern[r * 8 + c] = (r + c) % 2 == 0 ? kPanelDots : 0;
  m_board->FillPattern(static_cast<s16>(184 + i), y, 200, 80, pattern, 1);
  m_board->m_nColor = kPanelText;
  char text[64];
  std::snprintf(text, sizeof text, "제%s위", kNumerals[i]);
  m_board->DrawText(static_cast<s16>(192 + i), static_cast<s16>(y + 8), text);
  if (row == nullptr) {
    m_board->DrawText(static_cast<s16>(192 + i), static_cast<s16>(y + 24), "－－－－－－－－－");
    m_board->DrawText(static_cast<s16>(192 + i), static_cast<s16>(y + 40), "－－－－－－－－");
    m_board->DrawText(static_cast<s16>(312 + i), static_cast<s16>(y + 56), "국력－－");
    return;
  }
  m_board->DrawText(static_cast<s16>(192 + i), static_cast<s16>(y + 24), row->nation->Name());
  CGeneral* king = row->nation->King();
  m_board->DrawText(static_cast<s16>(192 + i), static_cast<s16>(y + 40), king != nullptr ? king->Name() : "");
  std::snprintf(text, sizeof text, "국력%4d", static_cast<int>(row->nation->Power()));
  m_board->DrawText(static_cast<s16>(312 + i), static_cast<s16>(y + 56), text);
}

// The troops' frame of the current phase at each row's left, the emblems over them.
void CPowerRankDlg::DrawTroops() {
  // Called once while the board is built and then at each timer tick; it needs m_base filled.
  const std::size_t stride = static_cast<std::size_t>(m_board->m_nStride);
  std::vector<u8> half(static_cast<std::size_t>(kArmGroupFrameShift) * kArmGroupTroopHeight);
  for (int i = 0; i < kRows; ++i) {
    const s16 x = static_cast<s16>(8 + i);
    const s16 y = RowTop(i);
    // Wipes the previous frame by copying back the saved background, only as wide as one frame and
    // no lower than the board's edge.
    for (int r = 0; r < kArmGroupTroopHeight && y + r < kBoardHeight; ++r)
      std::memcpy(m_board->m_pPixels + (y + r) * stride + x, m_base.data() + (y + r) * stride + x, kArmGroupFrameShift);
    if (m_troops[i] != nullptr) {
      // The two frames lie side by side in the troop canvas: phase 0 starts at column 0, phase 1
      // at kArmGroupFrameShift. The chosen one is packed into a buffer without gaps between its
      // rows before it is blitted.
      for (int r = 0; r < kArmGroupTroopHeight; ++r)
        std::memcpy(half.data() + static_cast<std::size_t>(r) * kArmGroupFrameShift,
                    m_troops[i]->PixelAddress(static_cast<s16>(m_phase * kArmGroupFrameShift), static_cast<s16>(r)), kArmGroupFrameShift);
      m_board->Blit(x, y, kArmGroupFrameShift, kArmGroupTroopHeight, half.data(), 1);
    }
    // The emblem overlaps the troop, so it has to be drawn again after it. It goes one row at a
    // time straight from its canvas, whose row stride then does not matter, and stays at x 6 in
    // all rows.
    if (m_emblems[i] != nullptr)
      for (int r = 0; r < kArmGroupEmblemSize; ++r)
        m_board->Blit(6, static_cast<s16>(y + 30 + r), kArmGroupEmblemSize, 1, m_emblems[i]->PixelAddress(0, static_cast<s16>(r)), 1);
  }
}

void CPowerRankDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimer || m_board == nullptr) return;
  // Alternates between 0 and 1.
  m_phase = 1 - m_phase;
  DrawTroops();
  if (auto* window = dynamic_cast<CVOWindow*>(GetDlgItem(IDC_POWER_BOARD))) {
    // The board image is not made anew; marking the whole area dirty has the window paint again.
    RECT all{0, 0, kBoardWidth, kBoardHeight};
    window->AddDirtyRect(&all);
  }
}

void CPowerRankDlg::OnDestroy() {
  KillTimer(kTimer);
  CTarvas3Dlg::OnDestroy();
}

// Answers the board window's questions to its parent: the image is handed over through the pointer
// in lParam, and there is no list of visual objects. Before the image exists the request goes on
// to the base class.
LRESULT CPowerRankDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case VOCM_GETIMAGE:
      if (m_boardImage == nullptr) break;
      *reinterpret_cast<CDIB**>(lParam) = m_boardImage;
      return 1;
    case VOCM_GETVOLIST:
    case VOCM_UPDATEHINT:
      return 0;
    default:
      break;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

BOOL CPowerRankDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == IDC_HELP_BUTTON) return TRUE;  // topic 6040: no help file
  return CTarvas3Dlg::OnCommand(wParam, lParam);
}

void ShowPowerRanking(CWnd* parent) {
  CPowerRankDlg dlg(parent);
  dlg.DoModal();
}

// ---- the culture ranking ----

CCultureRankPage::CCultureRankPage(CWnd* parent) : CTarvas3Page(IDD_CULTURE_RANK_PAGE, parent) {}

BOOL CCultureRankPage::OnInitDialog() {
  CTarvas3Page::OnInitDialog();
  // The bars run over the levels 0 to 200, so Fill can pass a level as the position unchanged.
  for (int k = 0; k < kCultureRows; ++k)
    SendDlgItemMessage(IDC_RANK_BAR + k, PBM_SETRANGE32, 0, 200);
  return TRUE;
}

void CCultureRankPage::Fill(int technology) {
  const std::vector<CCultureRank> order = CultureRankOrder(technology, kCultureRows);
  for (int k = 0; k < kCultureRows; ++k) {
    // Rows beyond the placed cities are emptied, their bars at 0.
    const CCultureRank* r = k < static_cast<int>(order.size()) ? &order[static_cast<std::size_t>(k)] : nullptr;
    char text[16];
    std::snprintf(text, sizeof text, "%d", r != nullptr ? r->rank : 0);
    SetDlgItemText(IDC_RANK_NUMBER + k, r != nullptr ? text : "");
    SetDlgItemText(IDC_RANK_NAME + k, r != nullptr ? r->city->Name() : "");
    std::snprintf(text, sizeof text, "%d", r != nullptr ? r->level : 0);
    SetDlgItemText(IDC_RANK_LEVEL + k, r != nullptr ? text : "");
    SendDlgItemMessage(IDC_RANK_BAR + k, PBM_SETPOS, static_cast<WPARAM>(r != nullptr ? r->level : 0), 0);
  }
}

CCultureRankDlg::CCultureRankDlg(CWnd* parent) : CTarvas3Dlg("CLT", IDD_CULTURE_RANK, parent), m_owner(parent) {}

CCultureRankDlg::~CCultureRankDlg() {
  // The window is destroyed while its object still exists; the page may also be null when its
  // creation failed.
  if (m_page != nullptr && m_page->m_hWnd != nullptr) m_page->DestroyWindow();
  delete m_page;
}

// Opens the dialog modeless. A null parent leaves the owner given to the constructor in place, so
// OnOK still has someone to tell.
BOOL CCultureRankDlg::CreateWindowFor(CWnd* parent) {
  if (parent != nullptr) m_owner = parent;
  return Create(IDD_CULTURE_RANK, parent);
}

BOOL CCultureRankDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  m_tabs.SubclassDlgItem(IDC_RANK_TABS, this);
  for (u32 t = 0; t < CCity::kTechCount; ++t) m_tabs.InsertItem(static_cast<int>(t), TechnologyName(t));
  // The page has to exist before a tab is selected: SelectTab records the tab even without a page,
  // and a second call for the same tab would return before filling it.
  m_page = new CCultureRankPage(this);
  if (!m_page->Create(IDD_CULTURE_RANK_PAGE, this)) {
    delete m_page;
    m_page = nullptr;
  } else {
    m_page->CenterInTabCtrl(&m_tabs);
    ::SetWindowPos(m_page->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  RestorePlacement(TRUE);
  RestorePage();
  // Still -1 means no tab has been chosen so far, so the first is shown.
  if (m_tab < 0) SelectTab(0);
  if (CWnd* close = GetDlgItem(IDCANCEL)) GotoDlgCtrl(close);
  // FALSE tells the dialog manager that the focus has been set here and must be left alone.
  return FALSE;
}

BOOL CCultureRankDlg::SetCurrentPage(int nPage) {
  // A page number outside the tabs falls back to the first.
  SelectTab(nPage >= 0 && nPage < CCity::kTechCount ? nPage : 0);
  return TRUE;
}

void CCultureRankDlg::SelectTab(int t) {
  if (t < 0 || t >= CCity::kTechCount || t == m_tab) return;
  // Setting the selection by code sends no TCN_SELCHANGE, so this does not call back into
  // SelectTab; after a user's click it merely repeats the state.
  m_tabs.SetCurSel(t);
  if (m_page != nullptr) {
    m_page->Fill(t);
    m_page->ShowWindow(SW_SHOW);
  }
  m_tab = t;
}

BOOL CCultureRankDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header != nullptr && header->idFrom == static_cast<UINT_PTR>(IDC_RANK_TABS) && header->code == TCN_SELCHANGE) {
    SelectTab(m_tabs.GetCurSel());
    return TRUE;
  }
  return CTarvas3Dlg::OnNotify(wParam, lParam, pResult);
}

// The dialog does not close itself: it posts command 377 to its owner and leaves the rest to it.
// Posting lets this handler return before the command is handled. Without an owner window nothing
// happens.
void CCultureRankDlg::OnOK() {
  if (m_owner != nullptr && m_owner->m_hWnd != nullptr) m_owner->PostMessage(WM_COMMAND, 377, 0);
}

void CCultureRankDlg::OnCancel() { OnOK(); }
