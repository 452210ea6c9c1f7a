// The document and its views.
#include "platform/window/Document.h"

#include <vector>

#include "platform/gdi/Dc.h"
#include "platform/window/DocTemplate.h"
#include "platform/files/Files.h"
#include "platform/frame/Splitter.h"

// Links a document and its views in both directions: the document lists them in m_viewList and
// they point back through m_pDocument. AddView and RemoveView change the pair together and report
// to OnChangedViewList, which closes an auto-deleting document once the list is empty. A view
// joins in OnCreate, from the CCreateContext, and leaves in its destructor, which PostNcDestroy
// brings about when the window ends. Either object can therefore be gone when a call on it
// returns.
IMPLEMENT_DYNCREATE(CObList, CObject)
IMPLEMENT_DYNCREATE(CPtrList, CObject)

// ---------------------------------------------------------------------------------------
// CDocument

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() = default;

// The back pointers are cleared directly, not through RemoveView, so OnChangedViewList does not
// run on a document already being destroyed.
CDocument::~CDocument() {
  if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
  while (!m_viewList.IsEmpty()) static_cast<CView*>(m_viewList.RemoveHead())->m_pDocument = nullptr;
}

void CDocument::AddView(CView* pView) {
  if (pView == nullptr || m_viewList.Find(pView) != nullptr) return;
  // Leaving the former document can close and delete it, if this was its last view and it deletes
  // itself.
  if (pView->m_pDocument != nullptr && pView->m_pDocument != this) pView->m_pDocument->RemoveView(pView);
  m_viewList.AddTail(pView);
  pView->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
  if (pView == nullptr) return;
  const POSITION pos = m_viewList.Find(pView);
  if (pView->m_pDocument == this) pView->m_pDocument = nullptr;
  if (pos == nullptr) return;  // a window that was given the document without joining its views
  m_viewList.RemoveAt(pos);
  // May delete this document, so nothing after it may touch a member.
  OnChangedViewList();
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
  return rPosition != nullptr ? static_cast<CView*>(m_viewList.GetNext(rPosition)) : nullptr;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  // A view may go while another is told: each is checked against the list before its turn.
  std::vector<CView*> views;
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) views.push_back(GetNextView(pos));
  for (CView* pView : views)
    if (pView != pSender && m_viewList.Find(pView) != nullptr) pView->OnUpdate(pSender, lHint, pHint);
}

void CDocument::SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle != nullptr ? lpszTitle : ""; }

void CDocument::SetPathName(LPCSTR lpszPathName) { m_strPathName = lpszPathName != nullptr ? lpszPathName : ""; }

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
  std::string path;
  // The path found only proves that the file exists; the document keeps the name the caller gave.
  // The test precedes DeleteContents so that a failed open leaves the old contents alone.
  if (lpszPathName == nullptr || !FindFileForReading(lpszPathName, &path)) return FALSE;
  DeleteContents();
  SetPathName(lpszPathName);
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  // Destroying a frame can lead back here; the flag turns the nested call into nothing.
  if (m_bClosing) return;
  m_bClosing = TRUE;
  const BOOL bAutoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;  // the views leaving must not delete the document meanwhile
  // The head is fetched afresh on each turn because one frame may take several views with it.
  while (!m_viewList.IsEmpty()) {
    CView* pView = static_cast<CView*>(m_viewList.GetHead());
    CFrameWnd* pFrame = pView->GetParentFrame();
    if (pFrame != nullptr)
      pFrame->DestroyWindow();
    else
      pView->DestroyWindow();
    // pView may already be deleted here, so it is only compared until it proves to be still in the
    // list.
    if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView) RemoveView(pView);  // a view without a window
  }
  m_bAutoDelete = bAutoDelete;
  m_bClosing = FALSE;
  DeleteContents();
  // The caller must not use the document after this call when m_bAutoDelete is set.
  if (m_bAutoDelete) delete this;
}

// With two views in pFrame alone, SaveModified decides; one view in a second frame gives TRUE
// without asking it.
BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CView* pView = GetNextView(pos);
    CFrameWnd* pOther = pView->GetParentFrame();
    if (pOther != nullptr && pOther != pFrame) return TRUE;  // another frame keeps showing the document
  }
  return SaveModified();
}

BOOL CDocument::SaveModified() { return TRUE; }

void CDocument::OnChangedViewList() {
  if (m_viewList.IsEmpty() && m_bAutoDelete && !m_bClosing) OnCloseDocument();
}

// ---------------------------------------------------------------------------------------
// CView

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
    m_bDeleting = TRUE;
    DestroyWindow();
  }
  // Comes after the window has ended, and may close the document if this was its last view.
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
  if (bActivate && pActivateView == this && m_hWnd != nullptr) SetFocus();
}

void CView::OnPrepareDC(CDC*) {}

CScrollBar* CView::GetScrollBarCtrl(int nBar) const { return CSplitterWnd::GetPaneScrollBar(this, nBar); }

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

void CView::PostNcDestroy() {
  if (!m_bDeleting) delete this;
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The creation parameter is cast unchecked: a view's window must be created with a
  // CCreateContext or null there.
  const auto* context = lpCreateStruct != nullptr ? static_cast<const CCreateContext*>(lpCreateStruct->lpCreateParams)
                                                  : nullptr;
  if (context != nullptr && context->m_pCurrentDoc != nullptr) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  // Makes the frame forget the window handle while it still exists; this view still hears
  // OnActivateView(FALSE).
  if (CFrameWnd* pFrame = GetParentFrame(); pFrame != nullptr && pFrame->GetActiveView() == this)
    pFrame->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
  const int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
  if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame == nullptr) return result;
  const HWND hFocus = ::GetFocus();
  // SetActiveView returns at once for a view that is already active, so a lost focus is regained
  // by calling OnActivateView directly. Focus in a child of the view counts as the view's own and
  // stays there.
  if (pFrame->GetActiveView() == this && hFocus != m_hWnd && !::IsChild(m_hWnd, hFocus))
    OnActivateView(TRUE, this, this);
  else
    pFrame->SetActiveView(this);
  return result;
}
