// The evaluation dialogs: the graph over the years and the last year's six panels.
#include "turn/evaluation/EvaluationDlg.h"

#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "dialogs/reports/ArmGroupPanels.h"
#include "framework/pictures/Canvas8.h"
#include "framework/pictures/DIB.h"
#include "framework/visual/VOWindow.h"
#include "platform/gdi/Dc.h"
#include "res/Resource.h"
#include "turn/PlayerSlot.h"
#include "world/World.h"
#include "world/nation/Nation.h"

namespace {

// Width and height of the client area before the scroll bar's height is added; the controls are
// placed against these numbers.
constexpr int kClientWidth = 688;
constexpr int kClientHeight = 450;
constexpr int kGraphId = 1428;
constexpr int kScrollId = 410;
// The category buttons have consecutive ids, and code adds or subtracts the category index. The
// message map repeats the range as plain numbers, so both must change together.
constexpr int kFirstCategoryRadio = 1741;
// The two view buttons follow the same scheme, with 1429 for view 0 and 1430 for view 1.
constexpr int kFirstViewRadio = 1429;
constexpr int kScaleLabel = 1606;
constexpr int kHalfScaleLabel = 1607;
constexpr int kNowLabel0 = 1604;
constexpr int kNowLabel1 = 1605;
constexpr int kName0 = 1601;
constexpr int kName1 = 1602;
constexpr int kValue0 = 1608;
constexpr int kValue1 = 1609;
constexpr int kDescription = 1603;
constexpr int kClose = 1701;
constexpr int kHelpTopic = 6020;

// Any missing link, or a main view of another class, gives null. The palette stays the view's
// property, so callers do not delete it.
CPalette* MainViewPalette() {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  CTarvas3Doc* doc = frame ? frame->GetDocument() : nullptr;
  auto* view = doc ? dynamic_cast<CVOWindow*>(doc->GetMainView()) : nullptr;
  return view ? view->GetPalette() : nullptr;
}

// The dialog's font with height 16, normal weight and face "굴림체"; null when it cannot be made.
CFont* MakeDialogFont(CWnd* dialog) {
  CFont* font = dialog->GetFont();
  LOGFONT lf{};
  if (font == nullptr || font->GetLogFont(&lf) == 0) return nullptr;
  // A negative height asks GDI for the character height rather than the cell height.
  lf.lfHeight = -16;
  lf.lfWeight = 400;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "굴림체");
  auto* made = new CFont;
  if (!made->CreateFontIndirect(&lf)) {
    delete made;
    return nullptr;
  }
  return made;
}

void SetFontOfAll(CWnd* dialog, CFont* font) {
  // When no font could be made, the controls simply keep theirs.
  if (font == nullptr) return;
  dialog->SetFont(font);
  // Only controls that exist now are reached, so this has to run after the last one is created.
  for (CWnd* child = dialog->GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
    child->SetFont(font);
}

void SizeClient(CWnd* dialog, int width, int height) {
  RECT window{}, client{};
  dialog->GetWindowRect(&window);
  dialog->GetClientRect(&client);
  // SetWindowPos takes the outer size, so the frame and caption are measured as window minus
  // client and added. Centering comes last because it depends on the final size.
  const int dw = (window.right - window.left) - (client.right - client.left);
  const int dh = (window.bottom - window.top) - (client.bottom - client.top);
  dialog->SetWindowPos(nullptr, 0, 0, width + dw, height + dh, SWP_NOMOVE | SWP_NOZORDER);
  dialog->CenterWindow();
}

}  // namespace

// ---- the graph ----

BEGIN_MESSAGE_MAP(CEvaluationDlg, CTarvas3Dlg)
  ON_WM_HSCROLL()
  ON_WM_DESTROY()
  ON_COMMAND_RANGE(1741, 1746, OnCategory)
  ON_COMMAND_RANGE(1429, 1430, OnView)
  ON_BN_CLICKED(1701, OnClose)
  ON_BN_CLICKED(1360, OnHelp)
END_MESSAGE_MAP()

CEvaluationDlg::CEvaluationDlg(CWnd* parent, CNation* nation) : CTarvas3Dlg(IDD_EVALUATION, parent), m_nation(nation) {}

CEvaluationDlg::~CEvaluationDlg() {
  // This balances the AddRef in OnInitDialog.
  if (m_image != nullptr) m_image->Release();
  delete m_canvas;
  delete m_font;
}

void CEvaluationDlg::Place(int id, int x, int y, int w, int h) {
  // A control missing from the template is skipped without notice.
  if (CWnd* item = GetDlgItem(id)) item->MoveWindow(x, y, w, h, FALSE);
}

BOOL CEvaluationDlg::OnInitDialog() {
  // The base class goes first. The radio buttons, labels and graph control come from the template,
  // and only the scroll bar is created here.
  CTarvas3Dlg::OnInitDialog();
  char caption[96];
  std::snprintf(caption, sizeof caption, "%s평가", m_nation ? m_nation->Name() : "");
  SetWindowText(caption);
  const int bar = GetSystemMetrics(SM_CYHSCROLL);
  // The height of a horizontal scroll bar depends on the system's settings, so the client area
  // grows by it and the bottom row is placed from the enlarged height.
  SizeClient(this, kClientWidth, kClientHeight + bar);
  const int cw = kClientWidth, ch = kClientHeight + bar;
  m_scroll.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, RECT{80, 410, 80 + kGraphWidth, 410 + bar}, this, kScrollId);
  for (int c = 0; c < kEvaluationCategories; ++c) {
    Place(kFirstCategoryRadio + c, 80 + 64 * c, 8, 64, 24);
    SetDlgItemText(kFirstCategoryRadio + c, EvaluationCategoryText(c));
  }
  Place(kGraphId, 80, 40, kGraphWidth, kGraphHeight);
  Place(kScaleLabel, 8, 70, 64, 24);
  Place(kHalfScaleLabel, 8, 230, 64, 24);
  Place(kNowLabel0, cw - 72, 48, 64, 16);
  Place(kNowLabel1, cw - 72, 128, 64, 16);
  Place(kName0, cw - 72, 64, 64, 16);
  Place(kName1, cw - 72, 144, 64, 16);
  Place(kValue0, cw - 72, 88, 64, 24);
  Place(kValue1, cw - 72, 168, 64, 24);
  Place(kFirstViewRadio, 80, ch - 32, 96, 24);
  Place(kFirstViewRadio + 1, 176, ch - 32, 96, 24);
  Place(kDescription, 276, ch - 32, 320, 24);
  Place(kClose, cw - 88, ch - 32, 64, 24);
  Place(IDC_HELP_BUTTON, cw - 24, ch - 32, 16, 24);
  m_canvas = new CCanvas8(kGraphWidth, kGraphHeight);
  m_canvas->Fill(68);
  // The image is made once from the canvas. Later drawing goes to the canvas, after which
  // DrawGraph hands this same image to the graph control again.
  m_image = m_canvas->MakeDIB(MainViewPalette());
  if (m_image != nullptr) m_image->AddRef();
  // The control of the template is taken over by m_graph, and only from then on can DrawGraph
  // reset its buffer.
  m_graph.SubclassDlgItem(kGraphId, this);
  m_graph.SetPaletteMode(1);
  m_font = MakeDialogFont(this);
  SetFontOfAll(this, m_font);
  // Both selections are restored without redrawing, so the graph is built once, below, when
  // category and view are both settled.
  SelectCategory(RememberedEvaluationCategory(), false);
  SelectView(RememberedEvaluationView(), false);
  UpdateLabels();
  DrawGraph(true);
  GotoDlgCtrl(GetDlgItem(kClose));
  // FALSE tells the framework that the focus was set by hand and should not be moved to the first
  // control.
  return FALSE;
}

LRESULT CEvaluationDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The picture is handed over through the pointer in lParam, and 1 reports it as answered. Before
  // the image exists the message goes to the base class.
  if (message == VOCM_GETIMAGE && m_image != nullptr) {
    *reinterpret_cast<CDIB**>(lParam) = m_image;
    return 1;
  }
  if (message == VOCM_UPDATEHINT) return 0;
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

void CEvaluationDlg::SelectCategory(int category, bool redraw) {
  // The current category is ignored, so clicking the chosen button again neither rebuilds the
  // graph nor scrolls it back to the start.
  if (category < 0 || category >= kEvaluationCategories || category == m_category) return;
  m_category = category;
  CheckRadioButton(kFirstCategoryRadio, kFirstCategoryRadio + kEvaluationCategories - 1, kFirstCategoryRadio + category);
  // A view still unset becomes 0, so a valid category always comes with a valid view.
  if (m_view < 0) m_view = 0;
  if (!redraw) return;
  UpdateLabels();
  DrawGraph(true);
}

void CEvaluationDlg::SelectView(int view, bool redraw) {
  if (view < 0 || view >= kEvaluationViews || view == m_view) return;
  m_view = view;
  CheckRadioButton(kFirstViewRadio, kFirstViewRadio + 1, kFirstViewRadio + view);
  if (!redraw) return;
  UpdateLabels();
  DrawGraph(true);
}

// The two view buttons take their names from the category, so they change with it. An unset
// category or view is read as 0.
void CEvaluationDlg::UpdateLabels() {
  const int c = m_category < 0 ? 0 : m_category;
  SetDlgItemText(kFirstViewRadio, EvaluationViewName(c, 0));
  SetDlgItemText(kFirstViewRadio + 1, EvaluationViewName(c, 1));
  SetDlgItemText(kDescription, EvaluationViewDescription(c, m_view < 0 ? 0 : m_view));
}

void CEvaluationDlg::DrawGraph(bool rebuild) {
  if (m_canvas == nullptr) return;
  const int c = m_category < 0 ? 0 : m_category;
  const int v = m_view < 0 ? 0 : m_view;
  CPlayerSlot* slot = g_World.PlayerSlotOf(m_nation);
  // A rebuild is needed when category or view changes: it fetches the points, fits the scale and
  // sets the scroll range. Scrolling passes false and reuses m_points and m_scale.
  if (rebuild) {
    m_points = EvaluationPoints(slot, c, v);
    m_scale = EvaluationScale(EvaluationLargest(m_points));
    char text[32];
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(m_scale));
    SetDlgItemText(kScaleLabel, text);
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(m_scale / 2));
    SetDlgItemText(kHalfScaleLabel, text);
    const CEvaluationScroll s = EvaluationScrollFor(static_cast<int>(m_points.size()));
    if (m_scroll.m_hWnd != nullptr) {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
      // The range is set from the new number of points and starts at 0. m_first is reset to match,
      // so that thumb and drawing agree.
      info.nMin = 0;
      info.nMax = s.max;
      info.nPage = static_cast<UINT>(s.page);
      info.nPos = 0;
      m_scroll.SetScrollInfo(&info, TRUE);
    }
    m_first = 0;
  }
  char title[128];
  std::snprintf(title, sizeof title, "∼%s의 %s(%s) 평가∼", m_nation ? m_nation->Name() : "", EvaluationCategoryText(c),
                EvaluationViewName(c, v));
  DrawEvaluationGraph(m_canvas, m_points, m_first, m_scale, v, title);
  SetDlgItemText(kName0, EvaluationViewName(c, 0));
  SetDlgItemText(kName1, EvaluationViewName(c, 1));
  // The labels show the current year, whichever part of the graph is scrolled into view. Without a
  // slot or a year both values stay blank.
  CEvaluationYear* year = slot ? slot->CurrentYear() : nullptr;
  char value[16] = "";
  if (year) std::snprintf(value, sizeof value, "%u", year->CategoryValue(static_cast<u32>(c), 0));
  SetDlgItemText(kValue0, value);
  if (year) std::snprintf(value, sizeof value, "%u", year->CategoryValue(static_cast<u32>(c), 1));
  SetDlgItemText(kValue1, value);
  if (m_graph.m_hWnd != nullptr && m_image != nullptr) m_graph.ResetBuffer(m_image);
}

void CEvaluationDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // Messages from other scroll bars, or sent without one, are ignored.
  if (bar == nullptr || bar->m_hWnd != m_scroll.m_hWnd) return;
  const CEvaluationScroll s = EvaluationScrollFor(static_cast<int>(m_points.size()));
  const int to = EvaluationScrollTo(s, m_first, code, static_cast<int>(pos));
  // At either end of the range the position does not change, and the drawing is saved.
  if (to == m_first) return;
  m_first = to;
  DrawGraph(false);
  m_scroll.SetScrollPos(to, TRUE);
}

void CEvaluationDlg::OnDestroy() {
  // The choice is stored while the dialog closes, and the next OnInitDialog starts from it.
  RememberEvaluation(m_category, m_view);
  CTarvas3Dlg::OnDestroy();
}

// The button id is turned back into an index: 1743 - 1741 gives category 2.
void CEvaluationDlg::OnCategory(UINT id) { SelectCategory(static_cast<int>(id) - kFirstCategoryRadio, true); }
void CEvaluationDlg::OnView(UINT id) { SelectView(static_cast<int>(id) - kFirstViewRadio, true); }
void CEvaluationDlg::OnClose() { EndDialog(IDOK); }
void CEvaluationDlg::OnHelp() { CTarvas3App::ShowHelpContext(kHelpTopic); }

void ShowEvaluationDlg(CNation* nation, CWnd* parent) {
  // The control class has to be registered before the dialog template is instantiated, which
  // happens inside DoModal.
  CVOCtrl::RegisterClass();
  CEvaluationDlg dialog(parent != nullptr ? parent : AfxGetMainWnd(), nation);
  dialog.DoModal();
}

// ---- the last year ----

CLastYearEvaluationDlg::CLastYearEvaluationDlg(CWnd* parent, CNation* nation)
    : CTarvas3Dlg(IDD_LAST_YEAR_EVALUATION, parent), m_nation(nation) {}

CLastYearEvaluationDlg::~CLastYearEvaluationDlg() { delete m_font; }

// The six panels are created as child windows, filled by BuildPanels, and only then given the font
// and shown.
BOOL CLastYearEvaluationDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SizeClient(this, 504, 384);
  for (int c = 0; c < kEvaluationCategories; ++c) {
    // Three panels stand in each of two columns. Category 4 falls in column 1, row 1, which gives
    // x = 256 and y = 136.
    const int x = (c / 3) * 248 + 8, y = (c % 3) * 104 + 32;
    m_pictures[c].Create("", WS_CHILD | WS_VISIBLE, RECT{x, y, x + kPanelWidth, y + kPanelHeight}, this,
                         static_cast<UINT>(kFirstPanel + c));
  }
  if (CWnd* title = GetDlgItem(1601)) title->MoveWindow(8, 8, 320, 16, FALSE);
  if (CWnd* close = GetDlgItem(IDCANCEL)) close->MoveWindow(220, 348, 64, 24, FALSE);
  BuildPanels();
  m_font = MakeDialogFont(this);
  SetFontOfAll(this, m_font);
  SetWindowText("평가");
  char title[96];
  std::snprintf(title, sizeof title, "%s의 전년 평가", m_nation ? m_nation->Name() : "");
  SetDlgItemText(1601, title);
  for (CDIBStatic& picture : m_pictures) picture.ShowWindow(SW_SHOW);
  GotoDlgCtrl(GetDlgItem(IDCANCEL));
  return FALSE;
}

void CLastYearEvaluationDlg::BuildPanels() {
  // The background picture is read once; a file that cannot be opened or is short is told once.
  bool told = false;
  // A file already open is used again, so a repeated call does not reopen it.
  const bool opened = m_file.IsOpen() || m_file.Open();
  if (!opened) {
    GameMessageBox("%sがオ―プン出來ません", kArmGroupFileName);
    told = true;
  }
  // The picture is read only while the buffer is empty. Without an open file the reader is given
  // null, and the panels are still built.
  if (m_background.empty()) ReadArmGroupPanelPicture(opened ? &m_file : nullptr, kArmGroupPanelPicture, &m_background, nullptr);
  if (opened && !told) {
    std::vector<u8> probe;
    // One troop picture is read as a sample to find a short file; its contents are dropped. After
    // a failed opening this is skipped, so the player gets one message, not two.
    if (!m_file.Read(ArmGroupTroopPicture(EvaluationBranch(m_nation), 0), &probe))
      GameMessageBox("%sのサイズが變更されています", kArmGroupFileName);
  }
  CPalette* palette = MainViewPalette();
  for (int c = 0; c < kEvaluationCategories; ++c) {
    // The control lets go of its picture before the canvas is replaced, because assigning the new
    // canvas destroys the old one.
    if (m_pictures[c].m_hWnd != nullptr) m_pictures[c].SetImage(nullptr, palette, 0);
    m_canvases[c] = std::make_unique<CCanvas8>(kPanelWidth, kPanelHeight);
    DrawPanel(c);
    // The canvas is drawn even without a window; only handing the picture over needs one.
    if (m_pictures[c].m_hWnd == nullptr) continue;
    if (CDIB* image = m_canvases[c]->MakeDIB(palette)) {
      image->AddRef();
      m_pictures[c].SetImage(image, palette, 0);
    }
  }
}

void CLastYearEvaluationDlg::DrawPanel(int category) {
  // The canvas must have been made by BuildPanels first; a category outside the range or without a
  // canvas draws nothing.
  if (category < 0 || category >= kEvaluationCategories || !m_canvases[category]) return;
  DrawEvaluationPanel(m_canvases[category].get(), m_nation, category, &m_background, m_file.IsOpen() ? &m_file : nullptr);
}
