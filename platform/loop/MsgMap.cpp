// Message-map lookup and the command-update object.
#include "platform/loop/MsgMap.h"

#include "platform/window/Wnd.h"

// The root of every chain: a table holding only the end marker, and no base, which is where the
// searches stop.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage) {
  for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr)
    for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfn != nullptr; ++e)
      if (e->nMessage == nMessage && e->nMessage != WM_COMMAND) return e;
  return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
       pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfn != nullptr; ++e) {
      // For a range of 100 to 110 with CN_COMMAND, id 105 matches and 111 does not; an update for
      // 105 needs its own entry, as its code is -1.
      if (e->nMessage != WM_COMMAND || e->nCode != nCode || nID < e->nID || nID > e->nLastID) continue;
      // With pHandlerInfo given, the handler is only reported, not run.
      if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        return TRUE;
      }
      AFX_MSG_CALL call;
      call.message = WM_COMMAND;
      call.nID = nID;
      call.pExtra = pExtra;
      // The handler's return value is dropped; TRUE means an entry was found. Notification
      // handlers answer through AFX_NOTIFY's pResult.
      e->pfn(this, call);
      return TRUE;
    }
  }
  return FALSE;
}

void CCmdUI::Enable(BOOL bOn) {
  if (m_pOther != nullptr) m_pOther->EnableWindow(bOn);
  // Set even without a window, so DoUpdate knows that the state was decided.
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int) {}

// Goes through the virtual SetCheck, so a class overriding that one gets radio items too.
void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCSTR lpszText) {
  if (m_pOther != nullptr) m_pOther->SetWindowText(lpszText);
}

void CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (pTarget == nullptr) return;
  m_bEnableChanged = FALSE;
  const BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
  if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
    // Passing info makes this a question only; without it the command itself would run.
    AFX_CMDHANDLERINFO info;
    Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
  }
}
