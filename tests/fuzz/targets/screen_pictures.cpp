// The whole-window and map-layer pictures the screens read by name: the first byte chooses the
// file the rest becomes. The title "ZD.bmp" (0) and the closing picture "Tovi.bmp" (1) are
// centred by the document on a field as the title and the logo show them; the small map
// "SmallMap.bmp" (2) is read with its palette and drawn as the small map window draws it; the
// middle map's region and mask layers "AreaMap.bmp" (3) and "MaskMap.bmp" (4) are read as
// sprites and drawn with their colour key; the popups' "BlankMap.bmp" (5) as a picture.
#include <cstdlib>

#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3View.h"
#include "framework/pictures/DIB.h"
#include "framework/pictures/FadePalette.h"
#include "framework/pictures/Sprite.h"
#include "framework/pictures/dib_bmp.h"
#include "platform/gdi/Dc.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const char* const kNames[] = {"ZD.bmp", "Tovi.bmp", "SmallMap.bmp", "AreaMap.bmp", "MaskMap.bmp", "BlankMap.bmp"};
constexpr int kNameCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

// Draws the picture onto a small screen at a few places, clipped.
void DrawOnScreen(CDIB& picture) {
  CDIB screen;
  if (!MakeImage(&screen, 40, 30, 8)) return;
  if (CDC* dc = screen.GetMemoryDC(nullptr)) {
    for (const POINT& at : {POINT{0, 0}, POINT{-5, 3}, POINT{20, -7}}) picture.Draw(dc, at.x, at.y);
    screen.GetBitsFromBitmap();
    screen.ReleaseMemoryDC();
  }
}

void Centred(CTarvas3Doc& doc, CTarvas3View& view, const char* name) {
  CDIB* shown = doc.CreateCenteredPicture(&view, name);
  CDIB picture;
  const bool read = picture.LoadFromFile(name) && picture.GetBitCount() == 8;
  if (shown == nullptr) return;
  FuzzCheck(read, "a centred picture is an 8-bit picture read");
  const int w = picture.GetWidth();
  const int h = std::abs(picture.GetHeight());
  FuzzCheck(shown->GetWidth() >= w && std::abs(shown->GetHeight()) >= h, "the field holds the picture");
  DWORD a = 0, b = 0;
  const int dx = (shown->GetStride() - w) / 2;
  const int dy = std::abs(shown->GetHeight()) - h - (std::abs(shown->GetHeight()) - h) / 2;
  if (picture.GetPixelValue(w / 2, h / 2, &a) && shown->GetPixelValue(dx + w / 2, dy + h / 2, &b))
    FuzzCheck(a == b, "the picture's middle at the field's middle");
  DrawOnScreen(*shown);
  shown->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CTarvas3Doc* doc = nullptr;
  static CTarvas3View* view = nullptr;
  if (doc == nullptr) {
    FuzzSetUpFolders();
    FuzzStartHeadless();
    doc = new CTarvas3Doc;
    view = new CTarvas3View;
  }
  if (size == 0) return 0;
  const int which = data[0] % kNameCount;
  const char* name = kNames[which];
  FuzzWriteDataFile(name, data + 1, size - 1);
  if (which <= 1) {
    Centred(*doc, *view, name);
  } else if (which == 2) {
    CDIB picture;
    if (picture.LoadFromFile(name)) {
      CFadePalette palette;
      if (palette.CreateFromDIB(&picture)) DrawOnScreen(picture);
    }
  } else if (which <= 4) {
    CSprite sprite;
    if (sprite.LoadFromFile(name)) {
      sprite.m_nColorKey = 0;
      DrawOnScreen(sprite);
    }
  } else {
    CDIB picture;
    if (picture.LoadFromFile(name)) DrawOnScreen(picture);
  }
  FuzzRemoveDataFile(name);
  return 0;
}
