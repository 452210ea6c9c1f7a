// The class library's single-document skeleton.
//
// A document template names a resource id and the runtime classes of a document, its frame and
// its view. The application keeps its templates (AddDocTemplate); ProcessShellCommand, from the
// parsed command line, asks for a new document (ID_FILE_NEW) or opens the file named there. A
// single-document template then makes the document, the frame (LoadFrame with the resource id
// and a CCreateContext, whose OnCreateClient makes the view), runs OnNewDocument or
// OnOpenDocument, and gives the frame its first update (the views' OnInitialUpdate). The first
// frame becomes the application's main window. A second new document reuses the one document and
// frame. Closing the main window closes every document (CFrameWnd::OnClose), which ends the loop.
#pragma once
#include <string>
#include <vector>

#include "platform/window/Document.h"

// The class library's command ids.
constexpr UINT ID_FILE_NEW = 0xE100;   // 57600
constexpr UINT ID_FILE_OPEN = 0xE101;  // 57601
constexpr UINT ID_APP_EXIT = 0xE141;   // 57665

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 public:
  ~CDocTemplate() override;  // closes the documents still open

  UINT GetResourceId() const { return m_nIDResource; }
  virtual POSITION GetFirstDocPosition() const = 0;
  virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
  virtual void AddDocument(CDocument* pDoc);     // the document knows its template
  virtual void RemoveDocument(CDocument* pDoc);
  // A new document of the template's class; null when it cannot be made.
  virtual CDocument* CreateNewDocument();
  // A new frame for the document, with its view made from the template's view class.
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
  // A new document (null path) or the file opened; null when it failed, nothing left behind.
  virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  virtual void CloseAllDocuments(BOOL bEndSession);
  virtual BOOL SaveAllModified();

  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;

 protected:
  CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
               const CRuntimeClass* pViewClass);

  UINT m_nIDResource;
};

class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)

 public:
  CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                     const CRuntimeClass* pViewClass);
  ~CSingleDocTemplate() override;

  POSITION GetFirstDocPosition() const override;
  CDocument* GetNextDoc(POSITION& rPos) const override;
  void AddDocument(CDocument* pDoc) override;
  void RemoveDocument(CDocument* pDoc) override;
  CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;

 protected:
  CDocument* m_pOnlyDoc = nullptr;
};

// What the command line asks for.
class CCommandLineInfo : public CObject {
 public:
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing = -1 } m_nShellCommand =
      FileNew;
  std::string m_strFileName;    // the first plain argument
  std::vector<std::string> m_flags;  // the arguments given as "-flag" or "/flag", without their mark
  BOOL m_bShowSplash = TRUE;

  // One argument; bFlag for "-" or "/" arguments (given without the mark), bLast for the last.
  virtual void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast);
};

// The program's arguments after its name (main's argv from 1), for ParseCommandLine.
void AfxSetCommandLine(int argc, const char* const* argv);
const std::vector<std::string>& AfxGetCommandLine();

// Part n (0: the frame's title, 1: the document's name) of a template's string "a\nb\n...";
// FALSE when there is no such string or part.
BOOL LoadDocTemplateString(UINT nIDResource, int index, std::string& rString);
