// Helpers of the visual-object tests: pictures and sprites of the test colour table, a
// recording sink, and a headless screen with a parent window, a document and windows on it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/pictures/dib_bmp.h"
#include "framework/app/GameDoc.h"
#include "framework/pictures/Sprite.h"
#include "framework/visual/VOCtrl.h"
#include "platform/backend/Headless.h"
#include "platform/Platform.h"
#include "platform/window/Screen.h"

// The screen colour of index i of the test table.
inline COLORREF TableRgb(int i) {
  const RGBQUAD c = TableColour(i);
  return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

// An 8-bit picture of the test table (reference count 0), pixels from the function.
template <class T = CDIB>
T* MakePicture(int width, int height, std::function<DWORD(int, int)> pixel) {
  BmpFile f;
  f.width = width;
  f.height = height;
  f.bits = 8;
  f.colours = 256;
  f.pixel = std::move(pixel);
  const Bytes b = f.Build();
  auto* image = new T;
  EXPECT_TRUE(image->LoadFromMemory(b.data(), static_cast<DWORD>(b.size())));
  return image;
}

// A sprite of one colour with transparent (key 0) pixels where hole says so.
inline CSprite* MakeSprite(int width, int height, int colour, std::function<bool(int, int)> hole = nullptr) {
  auto* sprite = MakePicture<CSprite>(width, height, [=](int x, int y) {
    return hole != nullptr && hole(x, y) ? 0u : static_cast<DWORD>(colour);
  });
  sprite->m_nColorKey = 0;
  return sprite;
}

inline CVisualObject* MakeObject(CDIB* image, int x, int y, int z) {
  auto* o = new CVisualObject;
  if (image != nullptr) {
    image->AddRef();
    o->SetImage(image);
  }
  o->SetPos(x, y);
  o->SetZ(z);
  return o;
}

struct SinkNote {
  CVisualObject* object;
  UINT codes;
  int tag;
  RECT rect;
  bool second;
  RECT rect2;
};

class CRecordingSink : public CVOUpdateSink {
 public:
  void Notify(CVisualObject* pObject, UINT nCodes, int nSinkTag, const RECT* pRect, const RECT* pRect2) override {
    notes.push_back(SinkNote{pObject, nCodes, nSinkTag, pRect != nullptr ? *pRect : RECT{}, pRect2 != nullptr,
                             pRect2 != nullptr ? *pRect2 : RECT{}});
    CVOUpdateSink::Notify(pObject, nCodes, nSinkTag, pRect, pRect2);
  }
  std::vector<SinkNote> notes;
};

inline void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right, right);
  EXPECT_EQ(r.bottom, bottom);
}

// The screen colour at a client point of a window.
inline COLORREF At(CWnd* w, int x, int y) {
  POINT p{x, y};
  w->ClientToScreen(&p);
  return GetScreenPixel(p.x, p.y);
}

// A headless screen with a parent window at (0, 0), 400 x 300, and a document.
class VOTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PlatformInit(BackendKind::Headless));
    ASSERT_TRUE(CVOCtrl::RegisterClass());
    HeadlessRunUntilIdle();
    m_parent = std::make_unique<CWnd>();
    ASSERT_TRUE(m_parent->CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
    m_parent->SetBackgroundColor(RGB(1, 2, 3));
    m_parent->Invalidate(TRUE);
    doc = new CGameDoc;
    doc->m_bAutoDelete = FALSE;
    HeadlessRunUntilIdle();
  }
  void TearDown() override {
    delete doc;  // before the windows and the sinks
    doc = nullptr;
    PlatformShutdown();
    m_parent.reset();
    m_sinks.clear();
  }

  // A visual-object window at the client rectangle of the parent, registered under the id,
  // its list reporting to it. It deletes itself with its window.
  template <class W = CVOWindow>
  W* MakeWindow(UINT id, const RECT& r, CDIB* picture = nullptr, DWORD style = 0) {
    auto* w = new W;
    EXPECT_TRUE(w->Create(nullptr, "", WS_CHILD | WS_VISIBLE | style, r, m_parent.get(), id));
    doc->RegisterWindow(w, id);
    Bind(w);
    if (picture != nullptr) {
      picture->AddRef();
      doc->SetImage(picture, id);
    }
    HeadlessRunUntilIdle();
    return w;
  }
  // The window's list, reporting to the window.
  CVisualObjectList* Bind(CVOWindow* w) {
    m_sinks.push_back(std::make_unique<CVOUpdateSink>(w));
    CVisualObjectList* list = doc->GetOrCreateVOList(w->GetWindowId());
    list->SetSink(m_sinks.back().get());
    return list;
  }
  // Changes in one batch of the window, drawn at its end.
  template <class Fn>
  static void Batch(CVOWindow* w, Fn fn) {
    w->BeginUpdate();
    fn();
    w->EndUpdate();
  }

  CGameDoc* doc = nullptr;
  std::unique_ptr<CWnd> m_parent;
  std::vector<std::unique_ptr<CVOUpdateSink>> m_sinks;
};
