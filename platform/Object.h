// Runtime classes: the class library's records of a class's name and base, through which an
// object answers what it is (IsKindOf) and a class named by its record makes new objects
// (CreateObject), as the document template, the splitter and the templates' controls do.
//
//   class CMyView : public CWnd { DECLARE_DYNCREATE(CMyView) ... };
//   IMPLEMENT_DYNCREATE(CMyView, CWnd)
//   CObject* p = RUNTIME_CLASS(CMyView)->CreateObject();
//
// DECLARE_DYNAMIC gives a class its record without the factory (CreateObject answers null).
#pragma once
#include "platform/WinTypes.h"

class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  CObject* (*m_pfnCreateObject)();         // null for classes that cannot be made by name
  const CRuntimeClass* (*m_pfnGetBaseClass)();  // null for CObject

  // A new object of the class, or null when the class has no factory.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
  const CRuntimeClass* GetBaseClass() const { return m_pfnGetBaseClass != nullptr ? m_pfnGetBaseClass() : nullptr; }
};

class CObject {
 public:
  virtual ~CObject() = default;
  static const CRuntimeClass* GetThisClass();
  virtual const CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* pClass) const;

 protected:
  CObject() = default;
};

#define RUNTIME_CLASS(theClass) (theClass::GetThisClass())

#define DECLARE_DYNAMIC(theClass)                        \
 public:                                                 \
  static const CRuntimeClass* GetThisClass();            \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(theClass) \
  DECLARE_DYNAMIC(theClass)         \
  static CObject* CreateObject();

#define AFX_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, pfnNew)                                           \
  const CRuntimeClass* theClass::GetThisClass() {                                                         \
    static const CRuntimeClass rc = {#theClass, static_cast<int>(sizeof(theClass)), pfnNew,               \
                                     &baseClass::GetThisClass};                                           \
    return &rc;                                                                                           \
  }                                                                                                       \
  const CRuntimeClass* theClass::GetRuntimeClass() const { return theClass::GetThisClass(); }

#define IMPLEMENT_DYNAMIC(theClass, baseClass) AFX_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, nullptr)

#define IMPLEMENT_DYNCREATE(theClass, baseClass)                    \
  CObject* theClass::CreateObject() { return new theClass; }        \
  AFX_IMPLEMENT_RUNTIMECLASS(theClass, baseClass, &theClass::CreateObject)

// What a frame hands the windows it creates for a document (the view's class, the document).
class CDocument;
class CDocTemplate;
class CView;
class CFrameWnd;
struct CCreateContext {
  const CRuntimeClass* m_pNewViewClass = nullptr;
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};
