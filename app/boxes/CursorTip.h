// The cursor tooltip: a borderless pop-up holding one text (template 409).
//
// A stand-in until the message boxes' tip is built (CursorTipStubs.cpp): the least window
// titled with the text (app/dialogs/StandInDlg.h).
#pragma once
#include <string>

#include "app/dialogs/StandInDlg.h"

class CCursorTipDlg : public CStandInDlg {
 public:
  CCursorTipDlg(const char* text, CWnd* parent);
  BOOL Create(CWnd* parent) { return CreateStandIn(parent); }
  const std::string& Text() const { return m_strText; }

 private:
  std::string m_strText;
};
