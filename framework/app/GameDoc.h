// The game's document base: the pictures, files, windows and visual-object lists that windows
// and game logic share, each kept under a window id, and the routes by which update hints and
// palette messages reach the windows.
//
// The five registries are the class library's hash maps of 17 buckets ((id / 16) mod 17, nodes
// in blocks of 10); walks over them go bucket by bucket. An image stored here carries one
// reference that the document releases when the image is replaced or removed and at
// DeleteContents. Registered windows are visual-object windows that are not the document's
// views (controls in dialogs, panes); the document does not own them.
//
// The hints and messages go to the document's game views (CGameView) first, then to the
// registered windows, over a snapshot taken at the start: a window that goes meanwhile (a hint
// may close windows) is passed over, and one registered meanwhile waits for the next round.
#pragma once
#include <string>
#include <vector>

#include "framework/pictures/BufferedDIB.h"
#include "framework/visual/VOWindow.h"

class CGameDoc : public CDocument {
  DECLARE_DYNCREATE(CGameDoc)

 public:
  static constexpr UINT kMainViewId = 59648;  // the first pane's id
  static constexpr UINT kAllWindows = 0xFFFFFFFF;

  CGameDoc();
  // Frees every list's objects and every stored picture and file; registered windows and
  // views forget the document.
  ~CGameDoc() override;

  virtual CView* GetMainView() { return FindView(kMainViewId); }
  virtual CVOWindow* GetWindow(UINT nId);
  // Null (nothing stored) unless the window is a CVOWindow; otherwise it gets this document
  // and is stored under the id; answers the window stored there before, which forgets the
  // document.
  virtual CVOWindow* RegisterWindow(CWnd* pWindow, UINT nId);
  // The registered window forgets the document and RemoveWindow runs; FALSE when none is there.
  virtual BOOL UnregisterWindow(UINT nId);

  virtual CDIB* GetImage(UINT nId);
  // Stores the image with the caller's reference (the one stored before is released unless it
  // is the same; a plain image's file is closed), then gives it to the view or registered
  // window of the id (ResetBuffer), answering its result; TRUE without such a window.
  virtual BOOL SetImage(CDIB* pImage, UINT nId);
  virtual void RemoveImage(UINT nId);  // the image released and the file closed
  virtual CDIB* GetExtraImage(UINT nId);
  virtual void SetExtraImage(CDIB* pImage, UINT nId);  // marks the document modified
  virtual void RemoveExtraImage(UINT nId);
  // A picture file of the game's folders, as a plain image or, buffered, as a buffered image
  // (a tile map when GetMapInfo describes one) reading from the file kept open under the id.
  // Null, with nothing left behind, when it cannot be read.
  virtual CDIB* LoadImage(LPCSTR lpszPath, BOOL bBuffered, UINT nId);
  virtual CDIB* LoadExtraImage(LPCSTR lpszPath, int nIgnored, UINT nId);
  // The file of the main view's picture; none here.
  virtual BOOL GetMainImageName(std::string* pName);
  // A tile grid for the file under the id; none here.
  virtual BOOL GetMapInfo(MAPGRIDINFO* pGrid, LPCSTR lpszPath, UINT nId);

  // The list under the id, made (with GetUpdateSink and the id as its tag) when there is none.
  virtual CVisualObjectList* GetOrCreateVOList(UINT nId);
  virtual BOOL RemoveVOList(UINT nId);  // its objects deleted, the list too; FALSE when none
  virtual CVisualObjectList* GetVOList(UINT nId);

  // An update hint to the window of the id (its answer), or with kAllWindows to every window
  // (the answers or-ed together).
  virtual LRESULT UpdateWindows(int nHint, LPARAM a, LPARAM b, LPARAM c, UINT nId);
  // A message to the window of the id (its answer), or with kAllWindows to each in turn until
  // one answers non-zero (then 1). WM_PALETTECHANGED from one of these windows goes nowhere
  // (unless a broadcast runs); WM_QUERYNEWPALETTE runs as a broadcast and, to every window,
  // stops with 0 at a view whose frame is the active window.
  virtual LRESULT SendToWindows(UINT message, WPARAM wParam, LPARAM lParam, UINT nId);
  virtual void OnViewRectChanged(const RECT* pRect, UINT nId);
  // What a window that goes leaves: its registration (for a view, its extra image), its file,
  // its image and its list.
  virtual void RemoveWindow(UINT nId);
  virtual void FreeVOList(UINT nId, CVisualObjectList* pList);
  // The sink new lists get; none here.
  virtual CVOUpdateSink* GetUpdateSink() { return nullptr; }

  // A window object that goes: its registrations are dropped, nothing else (another object may
  // have taken its window over, with the window's picture and list).
  void ForgetWindow(CVOWindow* pWindow);
  // The first game view of the window id, or the first other view of that control id.
  CView* FindView(UINT nId);
  CFile* GetFile(UINT nId);
  void SetFile(CFile* pFile, UINT nId);  // the file stored there before is closed and deleted
  void RemoveFile(UINT nId);
  BOOL IsInPaletteBroadcast() const { return m_bInPaletteBroadcast; }

  void DeleteContents() override;  // registered windows stay
  BOOL OnNewDocument() override;
  BOOL OnOpenDocument(LPCSTR lpszPathName) override;

 protected:
  CMap<UINT, UINT, CDIB*, CDIB*> m_images;
  CMap<UINT, UINT, CDIB*, CDIB*> m_extraImages;
  CMap<UINT, UINT, CFile*, CFile*> m_files;
  CMap<UINT, UINT, CVOWindow*, CVOWindow*> m_windows;
  CMap<UINT, UINT, CVisualObjectList*, CVisualObjectList*> m_voLists;
  BOOL m_bInPaletteBroadcast = FALSE;

 private:
  struct Target {
    CVOWindow* pWindow;
    BOOL bView;
    UINT nId;  // a registered window's key
  };
  std::vector<Target> SnapshotWindows();
  BOOL StillHere(const Target& target);
  // The view or registered window of the id.
  CVOWindow* WindowOfId(UINT nId);
};
