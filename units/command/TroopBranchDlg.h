// The troop-branch dialog the forming dialogs pick a branch with.
#pragma once
#include <vector>

#include "world/Values.h"

class CWnd;

class CTroopBranchDlg {
 public:
  // The branch chosen among the list (current selected first); -1 when cancelled.
  static int ChooseBranch(const std::vector<u32>& branches, u32 current, CWnd* pParent);
};
