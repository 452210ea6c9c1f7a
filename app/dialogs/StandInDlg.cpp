/*
 * Builds a small captioned pop-up from a template kept in the object, which the constructor fills
 * and CreateStandIn hands to CreateIndirect.
 */
#include "app/dialogs/StandInDlg.h"


IMPLEMENT_DYNAMIC(CStandInDlg, CTarvas3Dlg)

bool CStandInDlg::s_bFailCreate = false;

CStandInDlg::CStandInDlg(LPCSTR key, UINT nIDTemplate, const char* caption, CWnd* pParent)
    : CTarvas3Dlg(key, nIDTemplate, pParent), m_strCaption(caption != nullptr ? caption : ""), m_strTitle(m_strCaption) {
  m_template.id = nIDTemplate;
  m_template.caption = m_strTitle.c_str();
  m_template.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  m_template.cx = 160;
  m_template.cy = 60;
  m_template.fontFace = "";
  m_template.pointSize = 9;
}

BOOL CStandInDlg::CreateStandIn(CWnd* pParent) {
  if (s_bFailCreate) return FALSE;
  return CreateIndirect(&m_template, pParent);
}

BOOL CStandInDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  // FALSE lets the saved position move the window, not just a saved size.
  RestorePlacement(FALSE);
  return TRUE;
}

void CStandInDlg::SetStandInRecord(const void* record, const std::string& name, int flag) {
  m_pRecord = record;
  m_nLastFlag = flag;
  ++m_nSets;
  // Caption "City" and name "Alba" give "City Alba"; an empty name gives the caption without a
  // trailing space.
  m_strTitle = name.empty() ? m_strCaption : m_strCaption + " " + name;
  if (m_hWnd != nullptr) SetWindowText(m_strTitle.c_str());
}
