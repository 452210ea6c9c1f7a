// The single-document skeleton: templates, the command line and the shell command.
#include "platform/window/DocTemplate.h"

#include <strings.h>

#include <algorithm>

#include "platform/loop/App.h"
#include "platform/window/FrameWnd.h"

// ---------------------------------------------------------------------------------------
// CDocTemplate

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass), m_nIDResource(nIDResource) {}

CDocTemplate::~CDocTemplate() = default;

// The base class only sets the document's way back to its template; a derived template also has to
// keep the document itself.
void CDocTemplate::AddDocument(CDocument* pDoc) {
  if (pDoc != nullptr) pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  if (pDoc != nullptr && pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (m_pDocClass == nullptr) return nullptr;
  CObject* object = m_pDocClass->CreateObject();
  // The class given may create something that is no document; that object is deleted and the
  // caller gets null.
  auto* doc = dynamic_cast<CDocument*>(object);
  if (doc == nullptr) {
    delete object;
    return nullptr;
  }
  // The call is virtual, so a single-document template also stores the new document as its only
  // one.
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  if (m_pFrameClass == nullptr) return nullptr;
  CObject* object = m_pFrameClass->CreateObject();
  auto* frame = dynamic_cast<CFrameWnd*>(object);
  if (frame == nullptr) {
    delete object;
    return nullptr;
  }
  // Tells the frame, while its window is made, which view class to create and which document it
  // belongs to.
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  // A frame whose window fails is deleted by the window's end (frames delete themselves).
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  if (pFrame != nullptr) pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::CloseAllDocuments(BOOL) {
  // A document may close others as it goes: each round takes the first one left.
  for (int guard = 0; guard < 1000; ++guard) {
    // Asked for afresh each round, because closing may have deleted the document that an older
    // position stood for.
    POSITION pos = GetFirstDocPosition();
    if (pos == nullptr) return;
    CDocument* doc = GetNextDoc(pos);
    doc->OnCloseDocument();
    // A document that stays (not auto-deleting) leaves the template.
    pos = GetFirstDocPosition();
    // The document may be deleted by now, so only its address is compared. Taking out one that
    // stayed lets the loop come to an end.
    if (pos != nullptr && GetNextDoc(pos) == doc) RemoveDocument(doc);
  }
}

// Stops at the first document that refuses. Unmodified ones are not asked.
BOOL CDocTemplate::SaveAllModified() {
  for (POSITION pos = GetFirstDocPosition(); pos != nullptr;) {
    CDocument* doc = GetNextDoc(pos);
    if (doc->IsModified() && !doc->SaveModified()) return FALSE;
  }
  return TRUE;
}

// ---------------------------------------------------------------------------------------
// CSingleDocTemplate

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
  if (m_pOnlyDoc != nullptr) {
    CDocument* doc = m_pOnlyDoc;
    // Taken out before it is closed, so the document no longer points to a template that is going
    // away. One that does not delete itself is left to its owner.
    RemoveDocument(doc);
    if (doc->m_bAutoDelete) doc->OnCloseDocument();
  }
}

// The position is only a mark that a document exists, not an address; GetNextDoc clears it, so a
// walk ends after one step.
POSITION CSingleDocTemplate::GetFirstDocPosition() const {
  return m_pOnlyDoc != nullptr ? reinterpret_cast<POSITION>(1) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
  CDocument* doc = rPos == reinterpret_cast<POSITION>(1) ? m_pOnlyDoc : nullptr;
  rPos = nullptr;
  return doc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
  if (pDoc == nullptr || m_pOnlyDoc == pDoc) return;
  CDocTemplate::AddDocument(pDoc);
  m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
  if (pDoc == nullptr || pDoc != m_pOnlyDoc) return;
  CDocTemplate::RemoveDocument(pDoc);
  m_pOnlyDoc = nullptr;
}

// Uses the present document and its frame again, or makes both, and then loads the file or starts
// an empty document. Null means that saving was refused, that something could not be made or that
// loading failed; what was newly made is taken down again.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
  CDocument* doc = m_pOnlyDoc;
  CFrameWnd* frame = nullptr;
  BOOL created = FALSE;
  if (doc != nullptr) {
    // The one document is used again: it may refuse to let its contents go.
    if (!doc->SaveModified()) return nullptr;
    // The frame is found through the first view. A document without a view gets a new frame below.
    POSITION pos = doc->GetFirstViewPosition();
    if (CView* view = doc->GetNextView(pos)) frame = view->GetParentFrame();
  } else {
    doc = CreateNewDocument();
    if (doc == nullptr) return nullptr;
    created = TRUE;
  }
  // The document stays while its first frame is made (its views come and may go meanwhile).
  const BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;
  if (frame == nullptr) {
    frame = CreateNewFrame(doc, nullptr);
    if (frame == nullptr) {
      // The document's own setting is put back on this path as well, before it is deleted or left.
      doc->m_bAutoDelete = autoDelete;
      if (created) {
        RemoveDocument(doc);
        delete doc;
      }
      return nullptr;
    }
  }
  doc->m_bAutoDelete = autoDelete;
  // Kept as a handle because loading may destroy the window; the handle can still be tested then,
  // the frame pointer cannot.
  const HWND hFrame = frame->m_hWnd;
  const BOOL ok = lpszPathName == nullptr ? doc->OnNewDocument() : doc->OnOpenDocument(lpszPathName);
  if (!ok) {
    // A new frame goes with its document; an old one stays with what it shows.
    if (created && ::IsWindow(hFrame)) {
      // Destroying the frame also ends its views, and the document could delete itself with the
      // last of them. Holding it back leaves it whole for the two steps that follow.
      doc->m_bAutoDelete = FALSE;
      frame->DestroyWindow();
      doc->m_bAutoDelete = autoDelete;
      RemoveDocument(doc);
      delete doc;
    }
    return nullptr;
  }
  // Set only after the file was opened, so a failed load does not change the path.
  if (lpszPathName != nullptr) doc->SetPathName(lpszPathName);
  CWinApp* app = AfxGetApp();
  // The first frame becomes the main window, unless the application has already chosen one.
  if (created && app != nullptr && app->m_pMainWnd == nullptr) app->m_pMainWnd = frame;
  if (::IsWindow(hFrame)) InitialUpdateFrame(frame, doc, bMakeVisible);
  return doc;
}

// ---------------------------------------------------------------------------------------
// The command line.

namespace {

std::vector<std::string>& CommandLine() {
  static std::vector<std::string> args;
  return args;
}

}  // namespace

void AfxSetCommandLine(int argc, const char* const* argv) {
  // A second call replaces the arguments of the first.
  CommandLine().clear();
  for (int i = 0; i < argc; ++i)
    if (argv[i] != nullptr) CommandLine().emplace_back(argv[i]);
}

const std::vector<std::string>& AfxGetCommandLine() { return CommandLine(); }

void CCommandLineInfo::ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL) {
  if (pszParam == nullptr) return;
  if (bFlag) {
    // Each flag is kept without its leading sign, also those that nothing here acts on.
    m_flags.emplace_back(pszParam);
    if (strcasecmp(pszParam, "nologo") == 0) m_bShowSplash = FALSE;
  } else if (m_strFileName.empty()) {
    // Only the first plain parameter names a file and turns the command into an open; later ones
    // are ignored.
    m_strFileName = pszParam;
    m_nShellCommand = FileOpen;
  }
}

BOOL LoadDocTemplateString(UINT, int, std::string& rString) {
  // The program carries no template strings: frames keep the title they were given.
  rString.clear();
  return FALSE;
}

// ---------------------------------------------------------------------------------------
// The application's share.

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
  if (pTemplate != nullptr && std::find(m_templates.begin(), m_templates.end(), pTemplate) == m_templates.end())
    m_templates.push_back(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
  return m_templates.empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& rPos) const {
  // A position is the index plus one, since 0 means the end. With two templates, 1 gives the first
  // and moves on to 2, and 2 gives the second and ends the walk.
  const auto index = reinterpret_cast<std::uintptr_t>(rPos);
  if (index == 0 || index > m_templates.size()) {
    rPos = nullptr;
    return nullptr;
  }
  rPos = index < m_templates.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
  return m_templates[index - 1];
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  // A copy is walked, so the loop holds even if closing changes the list.
  const std::vector<CDocTemplate*> templates = m_templates;
  for (CDocTemplate* t : templates) t->CloseAllDocuments(bEndSession);
}

BOOL CWinApp::SaveAllModified() {
  for (CDocTemplate* t : m_templates)
    if (!t->SaveAllModified()) return FALSE;
  return TRUE;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
  const std::vector<std::string> args = AfxGetCommandLine();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool last = i + 1 == args.size();
    // "-nologo" is passed on as the flag "nologo". A lone dash is too short for a flag and goes
    // through as a plain parameter.
    if (arg.size() > 1 && (arg[0] == '-' || arg[0] == '/'))
      rCmdInfo.ParseParam(arg.c_str() + 1, TRUE, last);
    else
      rCmdInfo.ParseParam(arg.c_str(), FALSE, last);
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
  switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
      // The command handlers get the first chance; the default runs only if none took the command.
      if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
      // Neither way of making a new document reports success, so the main window is the test.
      return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
      return OpenDocumentFile(rCmdInfo.m_strFileName.c_str()) != nullptr && m_pMainWnd != nullptr;
    case CCommandLineInfo::FileNothing:
      return TRUE;
    default:
      return FALSE;  // printing, DDE and unregistering are not served
  }
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
  // The first template added opens every file; the others are not asked.
  return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(lpszFileName);
}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) { m_strRegistryKey = lpszRegistryKey != nullptr ? lpszRegistryKey : ""; }

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) { m_nMaxMRU = nMaxMRU; }

void CWinApp::OnFileNew() {
  // A null path makes the template start an empty document.
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {}

void CWinApp::OnAppExit() {
  // Sent as a message, so leaving takes the same way as closing the main window by hand.
  if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}
