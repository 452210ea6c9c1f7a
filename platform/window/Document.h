// The document and its views, as the class library has them: a document holds the data a
// program shows and knows its views; a view is a child window that draws the document
// (OnDraw, from WM_PAINT) and is told of its changes (OnUpdate).
//
// A view created with a CCreateContext naming a document (the lpParam of Create) joins that
// document's views when its window is created, and leaves them when the view object goes.
// Views delete themselves when their window is destroyed, as frames do.
//
// A document deletes itself when OnCloseDocument ends or its last view leaves, unless
// m_bAutoDelete is cleared (a document that lives elsewhere, such as one on the stack).
#pragma once
#include <string>

#include "platform/Collections.h"
#include "platform/window/FrameWnd.h"

class CDocTemplate;
class CView;

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument();
  ~CDocument() override;  // lets its views go (they keep no pointer to it)

  BOOL m_bAutoDelete = TRUE;
  CDocTemplate* m_pDocTemplate = nullptr;  // the template that made it (DocTemplate.h); null for none
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

  // Views.
  virtual void AddView(CView* pView);  // takes the view from a document it had before
  void RemoveView(CView* pView);
  POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
  CView* GetNextView(POSITION& rPosition) const;
  // OnUpdate of every view but the sender.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

  // State.
  virtual BOOL IsModified() { return m_bModified; }
  virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
  const std::string& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(LPCSTR lpszTitle);
  const std::string& GetPathName() const { return m_strPathName; }
  virtual void SetPathName(LPCSTR lpszPathName);

  // The document's life. DeleteContents empties the document (nothing in the base).
  virtual void DeleteContents();
  // An empty document: DeleteContents, not modified; TRUE.
  virtual BOOL OnNewDocument();
  // A document from a file of the game's folders: FALSE (nothing changed) when it cannot be
  // opened; otherwise DeleteContents, the path kept, not modified; TRUE. Reading its contents
  // is the derived document's.
  virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
  // Destroys the frames (or, without one, the windows) of its views, DeleteContents, and
  // deletes the document when m_bAutoDelete is set.
  virtual void OnCloseDocument();
  // Whether a frame showing the document may close: TRUE while another frame shows it too,
  // else SaveModified.
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
  // TRUE: the game saves through its own commands.
  virtual BOOL SaveModified();
  // The view list changed: with no view left, an auto-deleting document closes.
  virtual void OnChangedViewList();

 protected:
  std::string m_strTitle;
  std::string m_strPathName;
  BOOL m_bModified = FALSE;
  CPtrList m_viewList;
  BOOL m_bClosing = FALSE;
};

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  CView();
  ~CView() override;  // destroys a window still attached, leaves its document

  CDocument* GetDocument() const { return m_pDocument; }

  // The first update after the view was made and joined its document (a frame's
  // WM_INITIALUPDATE): OnUpdate(null, 0, null).
  virtual void OnInitialUpdate();
  // The document changed (from UpdateAllViews): the base repaints the whole view.
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  // The frame made the view active (or took that away): the base takes the focus when activated.
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  virtual void OnPrepareDC(CDC* pDC);
  virtual void OnDraw(CDC* pDC) = 0;
  // A pane of a splitter scrolls with the splitter's bars of its row and column.
  CScrollBar* GetScrollBarCtrl(int nBar) const override;

  void PostNcDestroy() override;  // deletes the view

 protected:
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnDestroy();
  void OnPaint();
  int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  LRESULT OnInitialUpdateMessage(WPARAM wParam, LPARAM lParam);

  CDocument* m_pDocument = nullptr;
  BOOL m_bDeleting = FALSE;  // the object is being deleted: its window's end must not delete it again

  friend class CDocument;
  DECLARE_MESSAGE_MAP()
};
