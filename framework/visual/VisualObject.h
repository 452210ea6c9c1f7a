// Visual objects: each places one image at a position and a depth (z) in a window's picture
// and reports every change to an update sink, which turns it into dirty rectangles of the
// window. A visual-object list holds a window's objects in ascending z.
//
// Positions are image coordinates of the window. A negative z hides an object: it is neither
// drawn nor found under a point (CollectAt still collects it). Among objects of equal z the
// one added later lies nearer the tail: drawn later, found first.
#pragma once
#include "framework/pictures/DIB.h"
#include "platform/Collections.h"

class CVisualObject;
class CVOWindow;

// Change codes of a notification.
constexpr UINT VOCHANGE_ZORDER = 1;  // the depth changed: the object must be sorted again
constexpr UINT VOCHANGE_MOVED = 2;   // it moved: the first rectangle is its old area, the second the new
constexpr UINT VOCHANGE_AREA = 4;    // its area changed: one rectangle, the second is null

// The sink of a window: what its objects' changes become. It re-sorts the object in the
// window's list and marks the first rectangle dirty (code 1), marks both rectangles (code 2),
// marks the first rectangle (code 4); the codes are handled in that order and may come together.
// Its owner, a window that shows visual objects (a view, a dialog with a visual-object control),
// stores the window in it and makes it the sink of the window's list. Another sink derives from
// it and answers Notify its own way.
class CVOUpdateSink : public CObject {
  DECLARE_DYNAMIC(CVOUpdateSink)

 public:
  explicit CVOUpdateSink(CVOWindow* pWindow = nullptr) : m_pWindow(pWindow) {}

  // nSinkTag is the tag given with the sink (the list's tag); rectangles in image coordinates.
  virtual void Notify(CVisualObject* pObject, UINT nCodes, int nSinkTag, const RECT* pRect, const RECT* pRect2);

  CVOWindow* m_pWindow;
};

class CVisualObject : public CObject {
  DECLARE_DYNCREATE(CVisualObject)

 public:
  CVisualObject() = default;
  ~CVisualObject() override;  // releases the object's reference of its image
  CVisualObject(const CVisualObject&) = delete;
  CVisualObject& operator=(const CVisualObject&) = delete;

  virtual int GetX() const { return m_x; }
  virtual int GetY() const { return m_y; }
  virtual int GetZ() const { return m_z; }
  // Moves the object; the sink hears of it (code 2) when its area changed.
  virtual void SetPos(int x, int y);
  // A new depth: the sink hears of it (code 1) unless it is the same.
  virtual void SetZ(int z);
  // The image and the caller's reference of it (none is added); a different image held before
  // loses the object's reference. The phase becomes the image's; the sink hears (code 4).
  virtual void SetImage(CDIB* pImage);
  // The image, with the object's reference, for the caller; the sink hears (code 4) first.
  virtual CDIB* DetachImage();
  // The tag; the sub-tag is pointer-sized (the map's objects keep their record's address there).
  virtual int GetTag(INT_PTR* pSubTag) const;
  virtual void SetTag(int nTag, INT_PTR nSubTag);
  virtual DWORD GetFlags() const { return m_dwFlags; }
  virtual void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
  // Draws into a window's back buffer: the area cut to the clip rectangle and to the origin
  // rectangle (the window's visible part, image coordinates), moved by minus the origin's
  // top-left. Nothing without an image or with a negative z.
  virtual void Draw(CDIB* pDestination, const RECT* pClip, const RECT* pOrigin);
  // The image's rectangle (a phased sprite's cell) moved to the position; empty without an image.
  virtual void GetRect(RECT* pRect) const;
  // Inside the rectangle (left and top inclusive), and on a pixel of a sprite that is not its key.
  virtual BOOL HitTest(int x, int y) const;
  // Sets both and tells nobody.
  virtual void SetSink(CVOUpdateSink* pSink, int nSinkTag);
  virtual int GetPhase() const { return m_nPhase; }
  // -1 is the next phase (0 after the last); the sink hears of the old and the new area (code 4).
  virtual void SetPhase(int nPhase);
  // A sprite's image changed: its key and cells are taken again.
  virtual void OnImageChanged();

  CDIB* GetImage() const { return m_pImage; }
  CVOUpdateSink* GetSink() const { return m_pSink; }
  int GetSinkTag() const { return m_nSinkTag; }

 protected:
  void Tell(UINT nCodes, const RECT* pRect, const RECT* pRect2);

  int m_x = 0;
  int m_y = 0;
  int m_z = 0;
  int m_nPhase = CDIB::kNoPhase;
  CDIB* m_pImage = nullptr;
  CVOUpdateSink* m_pSink = nullptr;
  int m_nTag = 0;
  INT_PTR m_nSubTag = 0;
  DWORD m_dwFlags = 0;
  int m_nSinkTag = 0;
};

// CollectByFlags modes.
constexpr int VOFLAGS_ANY = 1;      // any bit of the mask set
constexpr int VOFLAGS_ALL = 2;      // every bit of the mask set
constexpr int VOFLAGS_NONE = 3;     // no bit of the mask set
constexpr int VOFLAGS_NOTALL = 4;   // not every bit of the mask set

// The objects of one window, head to tail in ascending z. The list holds pointers: whether
// removing deletes an object is the caller's choice, and the list's destructor deletes none.
// Walk it with the list's positions (GetHeadPosition/GetNext in ascending z, GetTailPosition/
// GetPrev from the top-most object down). The out lists of the collectors are plain lists: the
// objects there keep their sinks.
class CVisualObjectList : public CObList {
  DECLARE_DYNCREATE(CVisualObjectList)

 public:
  static constexpr int kDefaultTag = 59648;  // the first pane's id

  CVisualObjectList() : CObList(10) {}
  ~CVisualObjectList() override = default;

  // Gives the object the list's sink and tag, puts it after the last object of a z not above
  // its own, and tells the sink of its area (code 4). TRUE.
  virtual BOOL Add(CVisualObject* pObject);
  // The top-most object with 0 <= z (<= the maximum, when given) whose hit test holds there.
  virtual CVisualObject* FindAt(int x, int y, const int* pMaxZ = nullptr) const;
  // Every object there (z at most the maximum, when given; negative z too), in ascending z at
  // the head of the out list. TRUE when the out list grew.
  virtual BOOL CollectAt(CObList* pOut, int x, int y, const int* pMaxZ = nullptr) const;
  // Null when the object is not here. Otherwise takes it out, tells the sink of its area
  // (code 4), then deletes it or unties it from the sink; answers the pointer it was given.
  virtual CVisualObject* Remove(CVisualObject* pObject, BOOL bDelete);
  // The objects already in the list keep their sinks.
  virtual void SetSink(CVOUpdateSink* pSink) { m_pSink = pSink; }

  // Takes the object out and adds it again at its place by z (what code 1 asks for).
  void Resort(CVisualObject* pObject);
  // Every object, from the head: the sink told of its area, then deleted or untied.
  void RemoveAll(BOOL bDelete);
  // Remove(object, TRUE) for every object of the other list (which keeps its pointers).
  void RemoveEach(const CObList& other);
  // Appends, from the head, every object of the tag (and of the sub-tag unless it is 0).
  BOOL CollectByTag(CObList* pOut, int nTag, INT_PTR nSubTag) const;
  // Appends, from the head, the objects whose flags match the mask by the mode (VOFLAGS_...).
  BOOL CollectByFlags(CObList* pOut, DWORD dwMask, int nMode) const;

  int GetTag() const { return m_nTag; }
  void SetTag(int nTag) { m_nTag = nTag; }
  CVOUpdateSink* GetSink() const { return m_pSink; }

  static CVisualObject* ObjectAt(const CObList& list, POSITION pos) {
    return static_cast<CVisualObject*>(list.GetAt(pos));
  }

 private:
  int m_nTag = kDefaultTag;
  CVOUpdateSink* m_pSink = nullptr;
};
