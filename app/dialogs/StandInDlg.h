// The least window the frame's modeless windows stand in with until their own dialogs are
// built: a pop-up from a template of its caption alone, titled with the caption and the name of
// the record it shows, that counts what the frame asked of it. Each stand-in class is declared
// under its owner's name in the owner's header and derives from this.
#pragma once
#include <string>

#include "app/dialogs/Tarvas3Dlg.h"
#include "platform/window/Resource.h"

class CStandInDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CStandInDlg)

 public:
  CStandInDlg(LPCSTR key, UINT nIDTemplate, const char* caption, CWnd* pParent = nullptr);

  // The window from the least template (a modeless pop-up with a caption), hidden.
  BOOL CreateStandIn(CWnd* pParent);
  // The record shown and its name in the title; the flag of the last set (0 first, 1 another).
  void SetStandInRecord(const void* record, const std::string& name, int flag);
  const void* StandInRecord() const { return m_pRecord; }
  void CountRefresh() { ++m_nRefreshes; }

  UINT TemplateId() const { return m_template.id; }
  const std::string& Caption() const { return m_strCaption; }
  int m_nSets = 0;
  int m_nLastFlag = -1;
  int m_nRefreshes = 0;
  int m_nFills = 0;

  // Test hook: while set, creating a stand-in's window fails.
  static bool s_bFailCreate;

 protected:
  BOOL OnInitDialog() override;

 private:
  std::string m_strCaption;
  std::string m_strTitle;
  DialogTemplate m_template{};
  const void* m_pRecord = nullptr;
};
