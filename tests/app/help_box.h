// No help viewer comes with the program: a help call shows a box naming the help file. This
// answers the next such box and keeps its text.
#pragma once
#include <string>

#include "platform/backend/Headless.h"
#include "platform/dialog/Dialog.h"

inline std::string& HelpBoxText() {
  static std::string text;
  return text;
}

inline void AnswerHelpBox() {
  HelpBoxText().clear();
  HeadlessSchedule(10, [] {
    if (CDialog* box = HeadlessFindDialog(kMessageBoxTemplateId)) {
      if (CWnd* item = box->GetDlgItem(0xFFFF)) HelpBoxText() = item->GetWindowText();
      box->EndDialog(IDOK);
    }
  });
}
