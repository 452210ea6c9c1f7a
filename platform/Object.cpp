// Runtime class records.
#include "platform/Object.h"

// Answers class questions from static records: each record reaches its base through a function
// pointer, so a kind test walks up that chain comparing record addresses, and creation calls the
// record's factory.
CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  if (pBaseClass == nullptr) return FALSE;
  // The walk starts at the class itself, so a class counts as derived from itself.
  for (const CRuntimeClass* c = this; c != nullptr; c = c->GetBaseClass())
    if (c == pBaseClass) return TRUE;
  return FALSE;
}

const CRuntimeClass* CObject::GetThisClass() {
  static const CRuntimeClass rc = {"CObject", static_cast<int>(sizeof(CObject)), nullptr, nullptr};
  return &rc;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return GetThisClass(); }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }
