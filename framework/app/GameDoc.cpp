// The game's document base: its registries and the routes to its windows.
#include "framework/app/GameDoc.h"

#include <memory>

#include "framework/views/GameView.h"

namespace {

template <class VALUE, class Fn>
void ForEachValue(CMap<UINT, UINT, VALUE, VALUE>& map, Fn fn) {
  // GetNextAssoc has already moved pos on when fn runs, so fn must not remove entries from the map
  // being walked. ForgetWindow therefore gathers its ids first and removes them after the walk.
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    UINT key = 0;
    VALUE value{};
    map.GetNextAssoc(pos, key, value);
    fn(key, value);
  }
}

void ReleaseImage(CDIB* image) {
  if (image != nullptr) image->Release();
}

void CloseAndDelete(CFile* file) {
  if (file == nullptr) return;
  file->Close();
  delete file;
}

}  // namespace

IMPLEMENT_DYNCREATE(CGameDoc, CDocument)

CGameDoc::CGameDoc() = default;

// The lists go first, while the windows still have their document. FreeVOList is virtual, but
// inside this destructor the call reaches CGameDoc's own version, so an override in a derived
// document does not run here.
CGameDoc::~CGameDoc() {
  ForEachValue(m_voLists, [this](UINT id, CVisualObjectList* list) {
    FreeVOList(id, list);
    delete list;
  });
  // The lists are deleted by now; emptying the map keeps a later GetVOList from handing out a dead
  // pointer.
  m_voLists.RemoveAll();
  // Pictures and files that no DeleteContents took.
  ForEachValue(m_images, [](UINT, CDIB* image) { ReleaseImage(image); });
  ForEachValue(m_extraImages, [](UINT, CDIB* image) { ReleaseImage(image); });
  ForEachValue(m_files, [](UINT, CFile* file) { CloseAndDelete(file); });
  // A registered window outliving the document must not call back into it.
  ForEachValue(m_windows, [this](UINT, CVOWindow* window) {
    // A window that has since been given to another document keeps that one.
    if (window != nullptr && window->GetDocument() == this) window->SetDocument(nullptr);
  });
}

// ---------------------------------------------------------------------------------------
// Windows.

CView* CGameDoc::FindView(UINT nId) {
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    CView* view = GetNextView(pos);
    // A game view is judged by its window id alone, even before it has a window handle. The
    // control id is tried only for views of other classes, and those need a handle.
    if (auto* window = dynamic_cast<CGameView*>(view)) {
      if (window->GetWindowId() == nId) return view;
    } else if (view->m_hWnd != nullptr && static_cast<UINT>(view->GetDlgCtrlID()) == nId) {
      return view;
    }
  }
  return nullptr;
}

CVOWindow* CGameDoc::GetWindow(UINT nId) {
  CVOWindow* window = nullptr;
  return m_windows.Lookup(nId, window) ? window : nullptr;
}

CVOWindow* CGameDoc::RegisterWindow(CWnd* pWindow, UINT nId) {
  // The class check must come before the static_cast, which tests nothing itself.
  if (pWindow == nullptr || !pWindow->IsKindOf(RUNTIME_CLASS(CVOWindow))) return nullptr;
  auto* window = static_cast<CVOWindow*>(pWindow);
  // Read before SetAt overwrites the entry. A window registered again under its own id is its own
  // predecessor: it keeps the document and is returned.
  CVOWindow* before = GetWindow(nId);
  // The window replaced forgets the document: going later, it would take the newcomer's
  // registration, picture and list with it.
  if (before != nullptr && before != window && before->GetDocument() == this) before->SetDocument(nullptr);
  window->SetDocument(this);
  m_windows.SetAt(nId, window);
  return before;
}

BOOL CGameDoc::UnregisterWindow(UINT nId) {
  CVOWindow* window = GetWindow(nId);
  if (window == nullptr) return FALSE;
  window->SetDocument(nullptr);
  RemoveWindow(nId);
  return TRUE;
}

void CGameDoc::ForgetWindow(CVOWindow* pWindow) {
  // One window may be registered under several ids, so the walk goes on after the first match and
  // every such key is dropped.
  std::vector<UINT> ids;
  ForEachValue(m_windows, [&ids, pWindow](UINT id, CVOWindow* window) {
    if (window == pWindow) ids.push_back(id);
  });
  for (UINT id : ids) m_windows.RemoveKey(id);
}

CVOWindow* CGameDoc::WindowOfId(UINT nId) {
  // A view wins over a registered window with the same id. A view that is not a CVOWindow fails
  // the cast, and the registration is tried instead.
  if (auto* view = dynamic_cast<CVOWindow*>(FindView(nId))) return view;
  return GetWindow(nId);
}

void CGameDoc::RemoveWindow(UINT nId) {
  if (FindView(nId) != nullptr)
    RemoveExtraImage(nId);
  else
    m_windows.RemoveKey(nId);
  RemoveImage(nId);
  RemoveVOList(nId);
}

// ---------------------------------------------------------------------------------------
// Images and files.

CDIB* CGameDoc::GetImage(UINT nId) {
  CDIB* image = nullptr;
  return m_images.Lookup(nId, image) ? image : nullptr;
}

BOOL CGameDoc::SetImage(CDIB* pImage, UINT nId) {
  // A buffered image goes on reading from the file stored under its id, so that file must stay
  // open. For a null image the cast also gives null, so clearing the picture closes the file too.
  if (dynamic_cast<CBufferedDIB*>(pImage) == nullptr) RemoveFile(nId);
  CDIB* before = GetImage(nId);
  // The same pointer stored again is not released, since the map goes on holding it.
  if (before != nullptr && before != pImage) before->Release();
  if (pImage != nullptr)
    m_images.SetAt(nId, pImage);
  else
    m_images.RemoveKey(nId);
  // The map is already up to date here, so a window that asks GetImage during ResetBuffer gets the
  // new picture.
  if (CVOWindow* window = WindowOfId(nId)) return window->ResetBuffer(pImage);
  return TRUE;
}

void CGameDoc::RemoveImage(UINT nId) {
  if (CDIB* image = GetImage(nId)) {
    m_images.RemoveKey(nId);
    image->Release();
  }
  // Closed after the image is released, because a buffered image reads from this file. It runs
  // even when no image was stored.
  RemoveFile(nId);
}

CDIB* CGameDoc::GetExtraImage(UINT nId) {
  CDIB* image = nullptr;
  return m_extraImages.Lookup(nId, image) ? image : nullptr;
}

// Takes over the caller's reference as SetImage does, but neither touches the file of the id nor
// tells a window.
void CGameDoc::SetExtraImage(CDIB* pImage, UINT nId) {
  CDIB* before = GetExtraImage(nId);
  if (before != nullptr && before != pImage) before->Release();
  if (pImage != nullptr)
    m_extraImages.SetAt(nId, pImage);
  else
    m_extraImages.RemoveKey(nId);
  SetModifiedFlag();
}

void CGameDoc::RemoveExtraImage(UINT nId) {
  if (CDIB* image = GetExtraImage(nId)) {
    m_extraImages.RemoveKey(nId);
    image->Release();
  }
}

CFile* CGameDoc::GetFile(UINT nId) {
  CFile* file = nullptr;
  return m_files.Lookup(nId, file) ? file : nullptr;
}

void CGameDoc::SetFile(CFile* pFile, UINT nId) {
  CFile* before = GetFile(nId);
  // Storing the same file again must stop here, or the next step would delete the very file being
  // stored. Null over an empty entry ends here too.
  if (before == pFile) return;
  CloseAndDelete(before);
  if (pFile != nullptr)
    m_files.SetAt(nId, pFile);
  else
    m_files.RemoveKey(nId);
}

void CGameDoc::RemoveFile(UINT nId) {
  if (CFile* file = GetFile(nId)) {
    m_files.RemoveKey(nId);
    CloseAndDelete(file);
  }
}

CDIB* CGameDoc::LoadImage(LPCSTR lpszPath, BOOL bBuffered, UINT nId) {
  if (lpszPath == nullptr) return nullptr;
  if (!bBuffered) {
    auto image = std::make_unique<CDIB>();
    if (!image->LoadFromFile(lpszPath)) return nullptr;
    CDIB* p = image.release();
    // This reference is the one the document keeps and later releases. The caller gets a borrowed
    // pointer and must take its own reference to hold the image longer.
    p->AddRef();
    SetImage(p, nId);
    return p;
  }
  MAPGRIDINFO grid;
  std::unique_ptr<CBufferedDIB> image;
  CMapDIB* tiles = nullptr;
  if (GetMapInfo(&grid, lpszPath, nId)) {
    auto map = std::make_unique<CMapDIB>();
    if (!map->SetGridFrom(grid)) return nullptr;
    // A plain pointer to the tile map, kept because ownership moves to the base-class pointer
    // next. It stays null for an ordinary buffered image, which skips the cell check below.
    tiles = map.get();
    image = std::move(map);
  } else {
    image = std::make_unique<CBufferedDIB>();
  }
  auto file = std::make_unique<CFile>();
  if (!file->Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite)) return nullptr;
  // A document's map picture cut short is refused whole, not shown with cells missing.
  if (!image->Read(file.get()) || (tiles != nullptr && !tiles->HoldsEveryCell(file.get()))) {
    // Nothing has been stored yet, so a failed load leaves the former picture and file of the id
    // in place.
    file->Close();
    return nullptr;
  }
  // The file goes in before the picture, so it is already stored under the id when SetImage passes
  // the picture to a window. SetImage leaves it open because the image is buffered.
  SetFile(file.release(), nId);
  CDIB* p = image.release();
  p->AddRef();
  SetImage(p, nId);
  return p;
}

CDIB* CGameDoc::LoadExtraImage(LPCSTR lpszPath, int, UINT nId) {
  auto image = std::make_unique<CDIB>();
  if (lpszPath == nullptr || !image->LoadFromFile(lpszPath)) return nullptr;
  CDIB* p = image.release();
  p->AddRef();
  SetExtraImage(p, nId);
  return p;
}

BOOL CGameDoc::GetMainImageName(std::string*) { return FALSE; }

BOOL CGameDoc::GetMapInfo(MAPGRIDINFO*, LPCSTR, UINT) { return FALSE; }

// ---------------------------------------------------------------------------------------
// Object lists.

CVisualObjectList* CGameDoc::GetVOList(UINT nId) {
  CVisualObjectList* list = nullptr;
  return m_voLists.Lookup(nId, list) ? list : nullptr;
}

CVisualObjectList* CGameDoc::GetOrCreateVOList(UINT nId) {
  if (CVisualObjectList* list = GetVOList(nId)) return list;
  auto* list = new CVisualObjectList;
  // Sink and tag are set before the list is stored, so GetVOList cannot return a half-prepared
  // one.
  list->SetSink(GetUpdateSink());
  list->SetTag(static_cast<int>(nId));
  m_voLists.SetAt(nId, list);
  return list;
}

BOOL CGameDoc::RemoveVOList(UINT nId) {
  CVisualObjectList* list = GetVOList(nId);
  if (list == nullptr) return FALSE;
  m_voLists.RemoveKey(nId);  // out of reach before its objects go, in case a sink asks
  // FreeVOList only empties the list, and a derived document may override how; the list object
  // itself is deleted here.
  FreeVOList(nId, list);
  delete list;
  return TRUE;
}

void CGameDoc::FreeVOList(UINT, CVisualObjectList* pList) {
  if (pList != nullptr) pList->RemoveAll(TRUE);
}

// ---------------------------------------------------------------------------------------
// Hints and messages.

std::vector<CGameDoc::Target> CGameDoc::SnapshotWindows() {
  std::vector<Target> targets;
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;)
    if (auto* window = dynamic_cast<CGameView*>(GetNextView(pos))) targets.push_back(Target{window, TRUE, 0});
  ForEachValue(m_windows, [&targets](UINT id, CVOWindow* window) { targets.push_back(Target{window, FALSE, id}); });
  return targets;
}

BOOL CGameDoc::StillHere(const Target& target) {
  // Only pointers are compared, so the check works for a window already destroyed. A registered
  // window must also still be the one under its id: one replaced meanwhile counts as gone.
  if (target.bView) return m_viewList.Find(target.pWindow) != nullptr;
  return GetWindow(target.nId) == target.pWindow;
}

LRESULT CGameDoc::UpdateWindows(int nHint, LPARAM a, LPARAM b, LPARAM c, UINT nId) {
  if (nId != kAllWindows) {
    CVOWindow* window = WindowOfId(nId);
    return window != nullptr ? window->OnUpdateHint(nHint, a, b, c) : 0;
  }
  // The answers are combined bit by bit: 1 from one window and 4 from another give 5.
  LRESULT result = 0;
  for (const Target& t : SnapshotWindows())
    if (StillHere(t)) result |= t.pWindow->OnUpdateHint(nHint, a, b, c);
  return result;
}

LRESULT CGameDoc::SendToWindows(UINT message, WPARAM wParam, LPARAM lParam, UINT nId) {
  // Lowers the broadcast flag on every return path after the object is made.
  struct ClearOnReturn {
    BOOL& flag;
    ~ClearOnReturn() { flag = FALSE; }
  };
  if (message == WM_PALETTECHANGED && !m_bInPaletteBroadcast) {
    // With no window named as the changer, nothing matches and the message goes out to all.
    const HWND changer = reinterpret_cast<HWND>(wParam);
    for (const Target& t : SnapshotWindows())
      if (changer != nullptr && t.pWindow->m_hWnd == changer) {
        m_bInPaletteBroadcast = FALSE;
        return 0;
      }
  }
  const bool query = message == WM_QUERYNEWPALETTE;
  // While the flag is up, a WM_PALETTECHANGED sent from within the query skips the test above and
  // reaches the windows even when one of them caused it.
  if (query) m_bInPaletteBroadcast = TRUE;
  ClearOnReturn clear{m_bInPaletteBroadcast};
  if (nId != kAllWindows) {
    CVOWindow* window = WindowOfId(nId);
    return window != nullptr && window->m_hWnd != nullptr ? ::SendMessage(window->m_hWnd, message, wParam, lParam) : 0;
  }
  for (const Target& t : SnapshotWindows()) {
    // StillHere must come first: an earlier window's handler may have destroyed this one, and then
    // its handle cannot be read.
    if (!StillHere(t) || t.pWindow->m_hWnd == nullptr) continue;
    if (query && t.bView) {
      CFrameWnd* frame = t.pWindow->GetParentFrame();
      // Views stand first in the snapshot, so returning here also keeps the query from the
      // registered windows.
      if (frame != nullptr && frame->m_hWnd == ::GetActiveWindow()) return 0;
    }
    if (::SendMessage(t.pWindow->m_hWnd, message, wParam, lParam) != 0) return 1;
  }
  return 0;
}

void CGameDoc::OnViewRectChanged(const RECT*, UINT) {}

// ---------------------------------------------------------------------------------------
// The document's life.

void CGameDoc::DeleteContents() {
  ForEachValue(m_images, [](UINT, CDIB* image) { ReleaseImage(image); });
  m_images.RemoveAll();
  ForEachValue(m_extraImages, [](UINT, CDIB* image) { ReleaseImage(image); });
  m_extraImages.RemoveAll();
  ForEachValue(m_files, [](UINT, CFile* file) { CloseAndDelete(file); });
  m_files.RemoveAll();
  // The lists are emptied but stay under their ids, so pointers to them remain valid for the next
  // contents.
  ForEachValue(m_voLists, [this](UINT id, CVisualObjectList* list) { FreeVOList(id, list); });
  CDocument::DeleteContents();
}

BOOL CGameDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  std::string name;
  // A document without a main picture is still a good new document; a named picture that cannot be
  // loaded makes the creation fail.
  if (!GetMainImageName(&name)) return TRUE;
  return LoadImage(name.c_str(), TRUE, kMainViewId) != nullptr;
}

BOOL CGameDoc::OnOpenDocument(LPCSTR lpszPathName) {
  std::string name;
  // A main picture takes precedence: the given path is then ignored and the base class's opening
  // does not run.
  if (GetMainImageName(&name)) return LoadImage(name.c_str(), TRUE, kMainViewId) != nullptr;
  if (lpszPathName == nullptr) return TRUE;
  return CDocument::OnOpenDocument(lpszPathName);
}
