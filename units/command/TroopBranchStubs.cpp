// Stand-in until the troop-branch dialog exists: the choice is cancelled, the branch kept.
#include "units/command/TroopBranchDlg.h"

int CTroopBranchDlg::ChooseBranch(const std::vector<u32>&, u32, CWnd*) { return -1; }
