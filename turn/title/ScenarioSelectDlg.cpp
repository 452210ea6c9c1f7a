/*
 * Lets the player pick one of four scenarios while its story scrolls over a map picture.
 * OnInitDialog reads the texts, prepares the picture and selects the first readable scenario;
 * OnScenario keeps the radio buttons exclusive and has ShowScenario rebuild the scroll. A timer
 * then steps the scroll, whose view canvas the sprite uses directly, so the sprite must be gone
 * before that canvas is rebuilt or freed. The dialog ends with a result code, and a chosen save's
 * name goes out through the caller's string.
 */
#include "turn/title/ScenarioSelectDlg.h"

#include "framework/pictures/DIB.h"
#include "framework/pictures/Sprite.h"
#include "platform/controls/Button.h"
#include "platform/window/Input.h"
#include "turn/title/SerializeDlg.h"
#include "turn/title/TitleMap.h"

BEGIN_MESSAGE_MAP(CScenarioSelectDlg, CTarvas3Dlg)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_BN_CLICKED(CScenarioSelectDlg::kDecideId, OnDecide)
  ON_BN_CLICKED(CScenarioSelectDlg::kLoadId, OnLoad)
  ON_BN_CLICKED(CScenarioSelectDlg::kStopId, OnStop)
  ON_CONTROL_RANGE(BN_CLICKED, CScenarioSelectDlg::kFirstRadio, CScenarioSelectDlg::kFirstRadio + 3, OnScenario)
END_MESSAGE_MAP()

CScenarioSelectDlg::CScenarioSelectDlg(std::string* loadName, CWnd* parent)
    : CTarvas3Dlg(kTemplate, parent), m_loadName(loadName) {
  if (m_loadName) m_loadName->clear();
  CVOCtrl::RegisterClass();
  m_sink.m_pWindow = &m_picture;
  m_objects.SetSink(&m_sink);
}

CScenarioSelectDlg::~CScenarioSelectDlg() {
  // The view's sprite lies over the scroll's canvas: the objects go first.
  m_objects.SetSink(nullptr);
  m_objects.RemoveAll(TRUE);
  m_viewObject = nullptr;
  if (m_mapImage != nullptr) m_mapImage->Release();
}

// Hands out the map image and the object list by writing a pointer through lParam and answering 1.
// The dialog keeps ownership of both. Until the map image exists, that query goes to the base
// class.
LRESULT CScenarioSelectDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case VOCM_GETIMAGE:
      if (m_mapImage == nullptr) break;
      *reinterpret_cast<CDIB**>(lParam) = m_mapImage;
      return 1;
    case VOCM_GETVOLIST:
      *reinterpret_cast<CVisualObjectList**>(lParam) = &m_objects;
      return 1;
    case VOCM_UPDATEHINT:
      return 0;
    default:
      break;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

BOOL CScenarioSelectDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  for (u32 s = 0; s < 4; ++s) {
    // An unreadable file: its button stays without a title and cannot be chosen.
    ReadScenarioTexts(s, m_texts[s]);
    SetDlgItemText(kFirstRadio + static_cast<int>(s), m_texts[s].title);
    if (CWnd* radio = GetDlgItem(kFirstRadio + static_cast<int>(s))) radio->EnableWindow(m_texts[s].readable);
  }
  m_mapImage = CreateTitleMapPicture(true);
  if (m_picture.SubclassDlgItem(kPictureId, this)) {
    m_picture.SetPaletteMode(1);
    m_picture.ResetBuffer(m_mapImage);
    m_picture.FitWindowToImage(0);
  }
  if (CWnd* decide = GetDlgItem(kDecideId)) decide->SetFocus();
  // The first readable scenario starts out selected. If none is readable nothing is checked, and
  // both the timer and the decide button do nothing.
  for (int s = 0; s < 4; ++s) {
    if (!m_texts[s].readable) continue;
    OnScenario(static_cast<UINT>(kFirstRadio + s));
    break;
  }
  SetTimer(kScrollTimer, kScrollMs, nullptr);
  // FALSE keeps the focus that was set by hand above; TRUE would let the dialog manager move it.
  return FALSE;
}

int CScenarioSelectDlg::SelectedScenario() {
  for (int s = 0; s < 4; ++s)
    if (IsDlgButtonChecked(kFirstRadio + s) == BST_CHECKED) return s;
  return -1;
}

void CScenarioSelectDlg::OnScenario(UINT id) {
  const int s = static_cast<int>(id) - kFirstRadio;
  if (s < 0 || s > 3) return;
  // A click on the scenario already shown must not restart its scroll.
  if (SelectedScenario() == m_shown && m_shown == s) return;
  for (int i = 0; i < 4; ++i) CheckDlgButton(kFirstRadio + i, i == s ? BST_CHECKED : BST_UNCHECKED);
  ShowScenario(s);
}

// The story of the scenario and its scroll, shown through the view over the map.
void CScenarioSelectDlg::ShowScenario(int s) {
  if (m_picture.m_hWnd == nullptr) return;
  m_picture.BeginUpdate();
  // The old sprite lies over the view canvas that Build replaces, so the objects have to go before
  // it runs.
  m_objects.RemoveAll(TRUE);
  m_viewObject = nullptr;
  m_scroll.Build(m_texts[s].description, static_cast<u32>(s));
  ShowView();
  m_shown = s;
  m_picture.EndUpdate();
}

// Leaves m_viewObject null when there is no view or the sprite cannot attach; OnTimer takes that
// as the sign to build again.
void CScenarioSelectDlg::ShowView() {
  CCanvas8* view = m_scroll.View();
  if (view == nullptr) return;
  auto* sprite = new CSprite;
  if (!sprite->Attach8Bit(view->m_nWidth, view->m_nHeight, view->m_pPixels)) {
    delete sprite;
    return;
  }
  // Pixels of 0 are transparent, so the map shows between the letters and through the dimmed edge
  // bands.
  sprite->m_nColorKey = 0;
  sprite->AddRef();  // the object's reference
  m_viewObject = new CVisualObject;
  m_viewObject->SetImage(sprite);
  m_viewObject->SetPos(kViewAt.x, kViewAt.y);
  m_viewObject->SetZ(1);
  m_objects.Add(m_viewObject);
}

void CScenarioSelectDlg::OnTimer(UINT_PTR id) {
  if (id != kScrollTimer) {
    CTarvas3Dlg::OnTimer(id);
    return;
  }
  // Without a view object the tick goes to another attempt at showing the checked scenario;
  // scrolling starts with the next tick.
  if (m_viewObject == nullptr || !m_scroll.Built()) {
    const int s = SelectedScenario();
    if (s >= 0) ShowScenario(s);
    return;
  }
  // Step changes the pixels under the sprite, so marking the object's rectangle dirty is enough;
  // no new sprite is needed.
  m_scroll.Step();
  RECT r{};
  m_viewObject->GetRect(&r);
  m_picture.BeginUpdate();
  m_picture.AddDirtyRect(&r);
  m_picture.EndUpdate();
}

void CScenarioSelectDlg::OnDestroy() {
  KillTimer(kScrollTimer);
  CTarvas3Dlg::OnDestroy();
}

void CScenarioSelectDlg::OnDecide() {
  const int s = SelectedScenario();
  if (s < 0) return;
  // The result is one above the index: scenario 2 ends the dialog with 3.
  EndDialog(s + 1);
}

// Ends the dialog when a save was chosen. After a cancel the name is emptied and the dialog stays
// open with its scenario.
void CScenarioSelectDlg::OnLoad() {
  std::string name;
  if (RunSaveSlotDialog(true, name)) {
    if (m_loadName) *m_loadName = name;
    EndDialog(kLoadResult);
    return;
  }
  if (m_loadName) m_loadName->clear();
}

BOOL CScenarioSelectDlg::PreTranslateMessage(MSG* msg) {
  // Both messages are caught before the base class can pass them to the dialog's keyboard
  // handling, which would turn Enter into a button press.
  if ((msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN) return TRUE;
  return CTarvas3Dlg::PreTranslateMessage(msg);
}

void CScenarioSelectDlg::OnStop() { EndDialog(kStopResult); }
void CScenarioSelectDlg::OnOK() {}
void CScenarioSelectDlg::OnCancel() { EndDialog(kStopResult); }
