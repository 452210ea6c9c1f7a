#include "turn/title/ScenarioSelectDlg.h"

#include "platform/controls/Button.h"
#include "platform/window/Input.h"
#include "turn/title/SerializeDlg.h"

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
}

BOOL CScenarioSelectDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  for (u32 s = 0; s < 4; ++s) {
    // An unreadable file: its button stays without a title and cannot be chosen.
    ReadScenarioTexts(s, m_texts[s]);
    SetDlgItemText(kFirstRadio + static_cast<int>(s), m_texts[s].title);
    if (CWnd* radio = GetDlgItem(kFirstRadio + static_cast<int>(s))) radio->EnableWindow(m_texts[s].readable);
  }
  if (CWnd* decide = GetDlgItem(kDecideId)) decide->SetFocus();
  for (int s = 0; s < 4; ++s) {
    if (!m_texts[s].readable) continue;
    OnScenario(static_cast<UINT>(kFirstRadio + s));
    break;
  }
  SetTimer(kScrollTimer, kScrollMs, nullptr);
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
  if (SelectedScenario() == m_shown && m_shown == s) return;
  for (int i = 0; i < 4; ++i) CheckDlgButton(kFirstRadio + i, i == s ? BST_CHECKED : BST_UNCHECKED);
  ShowScenario(s);
}

// The story of the scenario and its scroll. (The scroll's view is not yet shown over the map:
// that waits for the document's map and face pictures; the picture shows the text as it stands.)
void CScenarioSelectDlg::ShowScenario(int s) {
  SetDlgItemText(kPictureId, m_texts[s].description);
  m_scroll.Build(m_texts[s].description, static_cast<u32>(s));
  m_shown = s;
}

void CScenarioSelectDlg::OnTimer(UINT_PTR id) {
  if (id != kScrollTimer) {
    CTarvas3Dlg::OnTimer(id);
    return;
  }
  if (!m_scroll.Built()) {
    const int s = SelectedScenario();
    if (s >= 0) ShowScenario(s);
    return;
  }
  m_scroll.Step();
}

void CScenarioSelectDlg::OnDestroy() {
  KillTimer(kScrollTimer);
  CTarvas3Dlg::OnDestroy();
}

void CScenarioSelectDlg::OnDecide() {
  const int s = SelectedScenario();
  if (s < 0) return;
  EndDialog(s + 1);
}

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
  if ((msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN) return TRUE;
  return CTarvas3Dlg::PreTranslateMessage(msg);
}

void CScenarioSelectDlg::OnStop() { EndDialog(kStopResult); }
void CScenarioSelectDlg::OnOK() {}
void CScenarioSelectDlg::OnCancel() { EndDialog(kStopResult); }
