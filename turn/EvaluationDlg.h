// The evaluation dialogs of a human player's nation. The last year's evaluation (template
// 858) shows the six categories of the year that has just ended; the new year shows it to
// every player. A stand-in (turn/TurnStubs.cpp) until the dialogs exist.
#pragma once
#include "platform/WinTypes.h"

class CNation;
class CWnd;

class CLastYearEvaluationDlg {
 public:
  CLastYearEvaluationDlg(CWnd* parent, CNation* nation);
  INT_PTR DoModal();

 private:
  CWnd* m_parent;
  CNation* m_nation;
};
