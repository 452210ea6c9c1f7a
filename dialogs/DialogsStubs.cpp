// Stand-ins until the information dialogs and reports exist.
#include "dialogs/Chronicle.h"
#include "dialogs/Dialogs.h"
#include "dialogs/WarReport.h"
#include "platform/dialog/Dialog.h"
#include "world/World.h"

CChronicleDlg::CChronicleDlg(CNation* nation, CWnd* parent) : m_nation(nation), m_parent(parent) {}
INT_PTR CChronicleDlg::DoModal() { return IDOK; }

void ShowHarvestReport() {}
