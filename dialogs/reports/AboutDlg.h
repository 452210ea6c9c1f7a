// The about box: the program's name, closed by 확인.
#pragma once
#include "platform/dialog/Dialog.h"

class CAboutDlg : public CDialog {
 public:
  CAboutDlg();
};
