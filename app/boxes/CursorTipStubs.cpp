// Stand-in for the cursor tooltip until the message boxes' tip exists.
#include "app/boxes/CursorTip.h"

CCursorTipDlg::CCursorTipDlg(const char* text, CWnd* parent)
    : CStandInDlg(nullptr, 409, text != nullptr ? text : "", parent), m_strText(text != nullptr ? text : "") {}
