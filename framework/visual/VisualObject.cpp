// Visual objects, their lists and the window sink.
#include "framework/visual/VisualObject.h"

#include "framework/pictures/Sprite.h"
#include "framework/visual/VOWindow.h"

namespace {

// Keeps pictures placed in image coordinates in a list of ascending z and turns their changes into
// dirty rectangles. An object reports the areas it covered or covers through its sink, which
// queues them in the window and, after a change of z, has the window's list sort the object in
// again. The list hands its own sink to an object on entry and takes it away when the object
// leaves undeleted. Painting order runs from head to tail, so searches for the topmost object run
// from the tail.
BOOL SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }

}  // namespace

// ---------------------------------------------------------------------------------------
// CVOUpdateSink

IMPLEMENT_DYNAMIC(CVOUpdateSink, CObject)

void CVOUpdateSink::Notify(CVisualObject* pObject, UINT nCodes, int, const RECT* pRect, const RECT* pRect2) {
  if (m_pWindow == nullptr) return;
  if (nCodes & VOCHANGE_ZORDER) {
    // Resort takes the object out and adds it again, and both steps report its area through the
    // list's sink if it has one. An object that is not in the list stays out.
    if (CVisualObjectList* list = m_pWindow->GetVOList(); list != nullptr && pObject != nullptr) list->Resort(pObject);
    if (pRect != nullptr) m_pWindow->AddDirtyRect(pRect);
  }
  if (nCodes & VOCHANGE_MOVED) {
    if (pRect != nullptr) m_pWindow->AddDirtyRect(pRect);
    if (pRect2 != nullptr) m_pWindow->AddDirtyRect(pRect2);
  }
  if ((nCodes & VOCHANGE_AREA) && pRect != nullptr) m_pWindow->AddDirtyRect(pRect);
}

// ---------------------------------------------------------------------------------------
// CVisualObject

IMPLEMENT_DYNCREATE(CVisualObject, CObject)

CVisualObject::~CVisualObject() {
  if (m_pImage != nullptr) m_pImage->Release();
}

void CVisualObject::Tell(UINT nCodes, const RECT* pRect, const RECT* pRect2) {
  if (m_pSink != nullptr) m_pSink->Notify(this, nCodes, m_nSinkTag, pRect, pRect2);
}

// Both rectangles are reported, so that the old place is repainted as well as the new one. Without
// an image both are empty and equal, and the object moves silently.
void CVisualObject::SetPos(int x, int y) {
  RECT before;
  GetRect(&before);
  m_x = x;
  m_y = y;
  RECT after;
  GetRect(&after);
  if (!SameRect(before, after)) Tell(VOCHANGE_MOVED, &before, &after);
}

void CVisualObject::SetZ(int z) {
  if (z == m_z) return;
  // The new z has to be stored before the sink is told, since the list reads it back while sorting
  // the object in.
  m_z = z;
  RECT area;
  GetRect(&area);
  Tell(VOCHANGE_ZORDER, &area, nullptr);
}

// The caller's reference passes to the object, which releases it on replacement or in its
// destructor. The phase starts again from the one the image has now.
void CVisualObject::SetImage(CDIB* pImage) {
  // The object held one reference of its image: a different image replacing it must not
  // leave that reference behind.
  if (m_pImage != nullptr && m_pImage != pImage) m_pImage->Release();
  m_pImage = pImage;
  m_nPhase = pImage != nullptr ? pImage->GetPhase() : CDIB::kNoPhase;
  RECT area;
  GetRect(&area);
  Tell(VOCHANGE_AREA, &area, nullptr);
}

// The area is taken while the image is still there, because GetRect is empty without one. The
// reference goes to the caller, who has to release it.
CDIB* CVisualObject::DetachImage() {
  RECT area;
  GetRect(&area);
  Tell(VOCHANGE_AREA, &area, nullptr);
  CDIB* image = m_pImage;
  m_pImage = nullptr;
  return image;
}

int CVisualObject::GetTag(INT_PTR* pSubTag) const {
  if (pSubTag != nullptr) *pSubTag = m_nSubTag;
  return m_nTag;
}

void CVisualObject::SetTag(int nTag, INT_PTR nSubTag) {
  m_nTag = nTag;
  m_nSubTag = nSubTag;
}

// A negative z hides the object. Clip and origin rectangles are both in image coordinates, and a
// null one does not limit the drawing.
void CVisualObject::Draw(CDIB* pDestination, const RECT* pClip, const RECT* pOrigin) {
  if (m_pImage == nullptr || m_z < 0 || pDestination == nullptr) return;
  RECT full;
  GetRect(&full);
  RECT area = full;
  if (pClip != nullptr && !IntersectRect(&area, &area, pClip)) return;
  if (pOrigin != nullptr && !IntersectRect(&area, &area, pOrigin)) return;
  if (IsRectEmpty(&area)) return;
  // The source offset is what clipping cut off at the left and top. An object at x 100 clipped
  // from 120 starts at source column 20, and with an origin at 90 it lands at 30 in the
  // destination.
  const int sx = area.left - full.left, sy = area.top - full.top;
  if (pOrigin != nullptr) OffsetRect(&area, -pOrigin->left, -pOrigin->top);
  // The phase is kept per object and put into the image just before drawing, so objects sharing
  // one image can show different phases.
  if (m_nPhase != CDIB::kNoPhase) m_pImage->SetPhase(m_nPhase);
  m_pImage->Blit(pDestination, area.left, area.top, area.right - area.left, area.bottom - area.top, sx, sy,
                 CDIB::kNoKey);
}

void CVisualObject::GetRect(RECT* pRect) const {
  if (m_pImage == nullptr) {
    SetRectEmpty(pRect);
    return;
  }
  RECT r;
  m_pImage->GetRect(&r);
  SetRect(pRect, m_x, m_y, m_x + (r.right - r.left), m_y + (r.bottom - r.top));
}

// The rectangle test comes first and also rejects objects without an image. A sprite then decides
// for itself, with the point made relative to its corner; other images count as solid.
BOOL CVisualObject::HitTest(int x, int y) const {
  RECT r;
  GetRect(&r);
  if (!PtInRect(&r, POINT{x, y})) return FALSE;
  const auto* sprite = dynamic_cast<const CSprite*>(m_pImage);
  return sprite == nullptr || sprite->HitTest(x - m_x, y - m_y);
}

void CVisualObject::SetSink(CVOUpdateSink* pSink, int nSinkTag) {
  m_pSink = pSink;
  m_nSinkTag = nSinkTag;
}

void CVisualObject::SetPhase(int nPhase) {
  if (m_pImage == nullptr) return;
  // -1 asks for the next phase and wraps: with 4 phases, 3 becomes 4 and then 0.
  if (nPhase == -1) {
    nPhase = m_nPhase + 1;
    if (nPhase >= m_pImage->GetPhaseCount()) nPhase = 0;
  }
  m_nPhase = nPhase;
  RECT before;
  GetRect(&before);
  if (m_pImage->SetPhase(nPhase) == CDIB::kNoPhase || m_pSink == nullptr) return;
  RECT after;
  GetRect(&after);
  // Phases may differ in size, so the old area is reported too when it is not the same as the new
  // one.
  if (!SameRect(before, after)) Tell(VOCHANGE_AREA, &before, nullptr);
  Tell(VOCHANGE_AREA, &after, nullptr);
}

void CVisualObject::OnImageChanged() {
  if (auto* sprite = dynamic_cast<CSprite*>(m_pImage)) sprite->OnChanged();
}

// ---------------------------------------------------------------------------------------
// CVisualObjectList

IMPLEMENT_DYNCREATE(CVisualObjectList, CObList)

BOOL CVisualObjectList::Add(CVisualObject* pObject) {
  if (pObject == nullptr) return FALSE;
  pObject->SetSink(m_pSink, m_nTag);
  const int z = pObject->GetZ();
  POSITION pos = GetTailPosition();
  // The search from the tail stops at the first object whose z is not above the new one, so equals
  // keep their order of arrival: adding 3 to 1, 3, 5 puts it after the old 3. After an insertion
  // pos is still set; null means that all present are higher or the list is empty.
  while (pos != nullptr) {
    const POSITION at = pos;
    if (ObjectAt(*this, at)->GetZ() <= z) {
      InsertAfter(at, pObject);
      break;
    }
    GetPrev(pos);
  }
  if (pos == nullptr) AddHead(pObject);
  if (m_pSink != nullptr) {
    RECT area;
    pObject->GetRect(&area);
    m_pSink->Notify(pObject, VOCHANGE_AREA, m_nTag, &area, nullptr);
  }
  return TRUE;
}

// The first hit from the tail is the topmost. Objects with a negative z are skipped, as Draw does
// not show them, and a maximum z lets a caller search below a given layer.
CVisualObject* CVisualObjectList::FindAt(int x, int y, const int* pMaxZ) const {
  for (POSITION pos = GetTailPosition(); pos != nullptr;) {
    auto* object = static_cast<CVisualObject*>(GetPrev(pos));
    const int z = object->GetZ();
    if (z >= 0 && (pMaxZ == nullptr || z <= *pMaxZ) && object->HitTest(x, y)) return object;
  }
  return nullptr;
}

BOOL CVisualObjectList::CollectAt(CObList* pOut, int x, int y, const int* pMaxZ) const {
  if (pOut == nullptr) return FALSE;
  const INT_PTR before = pOut->GetCount();
  for (POSITION pos = GetTailPosition(); pos != nullptr;) {
    auto* object = static_cast<CVisualObject*>(GetPrev(pos));
    // Walking down from the top and adding at the head leaves the hits in ascending z, ahead of
    // what the output list already held. Hidden objects are included, unlike in FindAt.
    if ((pMaxZ == nullptr || object->GetZ() <= *pMaxZ) && object->HitTest(x, y)) pOut->AddHead(object);
  }
  return pOut->GetCount() > before;
}

// Null means that the object was not in this list. After a deletion the returned pointer only says
// that it was found and must not be dereferenced.
CVisualObject* CVisualObjectList::Remove(CVisualObject* pObject, BOOL bDelete) {
  const POSITION pos = pObject != nullptr ? Find(pObject) : nullptr;
  if (pos == nullptr) return nullptr;
  RemoveAt(pos);
  if (m_pSink != nullptr) {
    RECT area;
    pObject->GetRect(&area);
    m_pSink->Notify(pObject, VOCHANGE_AREA, m_nTag, &area, nullptr);
  }
  if (bDelete)
    delete pObject;
  else
    pObject->SetSink(nullptr, m_nTag);
  return pObject;
}

void CVisualObjectList::Resort(CVisualObject* pObject) {
  if (Remove(pObject, FALSE) != nullptr) Add(pObject);
}

void CVisualObjectList::RemoveAll(BOOL bDelete) {
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    auto* object = static_cast<CVisualObject*>(GetNext(pos));
    if (m_pSink != nullptr) {
      RECT area;
      object->GetRect(&area);
      m_pSink->Notify(object, VOCHANGE_AREA, m_nTag, &area, nullptr);
    }
    if (bDelete)
      delete object;
    else
      object->SetSink(nullptr, m_nTag);
  }
  CObList::RemoveAll();
}

// Objects found in this list are deleted, others are left alone. The other list keeps its entries,
// so its pointers to deleted objects must not be used afterwards.
void CVisualObjectList::RemoveEach(const CObList& other) {
  for (POSITION pos = other.GetHeadPosition(); pos != nullptr;)
    Remove(static_cast<CVisualObject*>(other.GetNext(pos)), TRUE);
}

BOOL CVisualObjectList::CollectByTag(CObList* pOut, int nTag, INT_PTR nSubTag) const {
  if (pOut == nullptr) return FALSE;
  const INT_PTR before = pOut->GetCount();
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    auto* object = static_cast<CVisualObject*>(GetNext(pos));
    INT_PTR sub = 0;
    // A sub-tag of 0 matches any sub-tag, so objects whose own sub-tag is 0 cannot be asked for
    // separately.
    if (object->GetTag(&sub) == nTag && (nSubTag == 0 || sub == nSubTag)) pOut->AddTail(object);
  }
  return pOut->GetCount() > before;
}

BOOL CVisualObjectList::CollectByFlags(CObList* pOut, DWORD dwMask, int nMode) const {
  if (pOut == nullptr) return FALSE;
  const INT_PTR before = pOut->GetCount();
  for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
    auto* object = static_cast<CVisualObject*>(GetNext(pos));
    // For mask 6 and flags 2 the bits are 2, which matches ANY and NOTALL but neither ALL nor
    // NONE. An empty mask matches every object under ALL and NONE; an unknown mode matches
    // nothing.
    const DWORD bits = object->GetFlags() & dwMask;
    bool match = false;
    switch (nMode) {
      case VOFLAGS_ANY:
        match = bits != 0;
        break;
      case VOFLAGS_ALL:
        match = bits == dwMask;
        break;
      case VOFLAGS_NONE:
        match = bits == 0;
        break;
      case VOFLAGS_NOTALL:
        match = bits != dwMask;
        break;
      default:
        break;
    }
    if (match) pOut->AddTail(object);
  }
  return pOut->GetCount() > before;
}
