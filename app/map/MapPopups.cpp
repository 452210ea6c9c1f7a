/*
 * Shows two modal popups with a miniature of the map: each renders pictures through the document,
 * wraps them in objects of one list and hands the list and the background to the control when it
 * asks by message. OnInitDialog attaches the control, lays out the window, builds the objects and
 * starts the timer; a tick or a click ends the dialog. The rendered buffers belong to the popup
 * and must outlive the objects drawn from them, so the destructor empties the list first. One
 * helper names the hovered city, whether a mouse move arrives as the control's notification or as
 * the dialog's own message.
 */
#include "app/map/MapPopups.h"

#include <algorithm>

#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "framework/pictures/Sprite.h"
#include "platform/window/Input.h"
#include "res/Resource.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/text/Text.h"

namespace {

int MessageSpeed() { return static_cast<int>(g_World.Option(kOptionMessageSpeed)); }

CTarvas3Doc* Document() { return g_World.DocumentField(); }

}  // namespace

CCity* CityOnMiniature(int x, int y) {
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* city = g_World.City(i);
    // Only a placed city has a square; an empty slot is never named.
    if (!city->IsPlaced()) continue;
    const CMapPoint at = city->Position();
    // A column is two pixels wide and odd rows sit one pixel to the right. A city at (10, 5) takes
    // x 21..28 and y 5..12; where squares overlap, the lower slot wins.
    const int left = 2 * at.x + (at.y & 1), top = at.y;
    if (x >= left && x < left + 8 && y >= top && y < top + 8) return city;
  }
  return nullptr;
}

void ShowCityTooltipAt(CCity*& hovered, int x, int y) {
  CCity* city = CityOnMiniature(x, y);
  // Moves within one square change nothing, so the tooltip is not opened again at each mouse
  // message.
  if (city == hovered) return;
  if (city != nullptr) {
    char full[CCity::kFullNameSize + 8] = {};
    city->FormatFullName(full);
    CTarvas3Frame::ShowTooltip(full);
  } else {
    CTarvas3Frame::CloseTooltip();
  }
  hovered = city;
}

// ---------------------------------------------------------------------------------------
// What both popups share.

BEGIN_MESSAGE_MAP(CMiniMapPopup, CTarvas3Dlg)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CMiniMapPopup::CMiniMapPopup(UINT nIDTemplate, int controlId, const char* text, const char* caption, CWnd* pParent)
    : CTarvas3Dlg(nIDTemplate, pParent),
      m_sink(&m_ctrl),
      m_strText(text != nullptr ? text : ""),
      m_strCaption(caption != nullptr ? caption : ""),
      m_nControlId(controlId) {
  CVOCtrl::RegisterClass();
  m_objects.SetSink(&m_sink);
}

CMiniMapPopup::~CMiniMapPopup() {
  m_objects.RemoveAll(TRUE);
  for (u8*& picture : m_pPictures) {
    delete[] picture;
    picture = nullptr;
  }
  if (m_pBackground != nullptr) m_pBackground->Release();
}

BOOL CMiniMapPopup::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SetWindowText(m_strCaption.c_str());
  SetDlgItemText(IDC_INFO1, m_strText.c_str());
  m_ctrl.SubclassDlgItem(static_cast<UINT>(m_nControlId), this);
  CTarvas3Doc* doc = Document();
  m_ctrl.SetDocument(doc);
  m_ctrl.SetWindowId(static_cast<UINT>(m_nControlId));
  CDIB* background = doc != nullptr ? doc->LoadImage("BlankMap.bmp", FALSE, static_cast<UINT>(m_nControlId)) : nullptr;
  if (background == nullptr) {
    // Without the document the popup keeps its own picture.
    auto* own = new CDIB;
    if (own->LoadFromFile("BlankMap.bmp")) {
      own->AddRef();
      background = own;
    } else {
      delete own;
    }
  } else {
    // The document's picture gets a reference of the popup's own, as the loaded one does, so the
    // destructor's one Release fits both cases.
    background->AddRef();
  }
  m_pBackground = background;
  m_ctrl.SetBufferMode(1);
  m_ctrl.SetPaletteMode(1);
  if (m_pBackground != nullptr) m_ctrl.ResetBuffer(m_pBackground);
  m_ctrl.MoveWindow(kMargin, kMargin, kWidth, kHeight, FALSE);
  LayoutControls(static_cast<int>(CountLines(m_strText.c_str())), m_nControlId == IDC_CITY_MINIMAP ? 3 : 1);
  Rebuild();
  StartTimer();
  // The capture sends clicks and moves over the control to the dialog, where OnLButtonDown and
  // OnMouseMove wait for them.
  SetCapture();
  return TRUE;
}

void CMiniMapPopup::LayoutControls(int lines, int templateLines) {
  CWnd* text = GetDlgItem(IDC_INFO1);
  if (text == nullptr) return;
  CRect t;
  text->GetWindowRect(&t);
  // The template's text height divided by its line count gives one line's height: 36 pixels for 3
  // lines make 12, so two lines need 24. The maxima keep the line height and the line count at one
  // or more.
  const int lineHeight = std::max(1, t.Height() / std::max(1, templateLines));
  const int textHeight = std::max(1, lines) * lineHeight;
  text->MoveWindow(kMargin, kMargin + kHeight + kMargin, kWidth, textHeight, TRUE);
  const int width = kWidth + 2 * kMargin + 2 * GetSystemMetrics(SM_CXDLGFRAME);
  const int height = kHeight + textHeight + 3 * kMargin + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow();
}

// The rectangle excludes its right and bottom edges and must have the size of the buffer's
// picture. The object does not free the buffer; m_pPictures keeps it.
CVisualObject* CMiniMapPopup::MakeObject(u8* buffer, const RECT& rect, int tag, INT_PTR subTag) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (buffer == nullptr || w <= 0 || h <= 0) return nullptr;
  auto* sprite = new CSprite;
  if (!sprite->Attach8Bit(w, h, buffer)) {
    delete sprite;
    return nullptr;
  }
  sprite->m_nColorKey = 0;
  sprite->AddRef();
  auto* object = new CVisualObject;
  object->SetPos(rect.left, rect.top);
  object->SetZ(0);
  object->SetTag(tag, subTag);
  object->SetImage(sprite);
  return object;
}

void CMiniMapPopup::Rebuild() {
  if (m_ctrl.m_hWnd == nullptr) return;
  m_ctrl.BeginUpdate();
  m_objects.RemoveAll(TRUE);
  BuildObjects();
  m_ctrl.EndUpdate();
}

LRESULT CMiniMapPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The control asks for its background and list by message; lParam is the address that receives
    // the pointer, and 0 as the answer means there is none.
    case VOCM_GETIMAGE:
      if (m_pBackground == nullptr || lParam == 0) return 0;
      *reinterpret_cast<CDIB**>(lParam) = m_pBackground;
      return 1;
    case VOCM_GETVOLIST:
      if (lParam == 0) return 0;
      *reinterpret_cast<CVisualObjectList**>(lParam) = &m_objects;
      return 1;
    case VOCM_UPDATEHINT: {
      // The control is ready: the miniature is built again.
      const auto* hint = reinterpret_cast<const VOUPDATEHINT*>(lParam);
      if (static_cast<int>(wParam) == m_nControlId && hint != nullptr && hint->hint == 0) Rebuild();
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == m_nControlId) {
        const bool held = (GetKeyState(VK_LBUTTON) & 0x8000) != 0 || (GetKeyState(VK_RBUTTON) & 0x8000) != 0 ||
                          (GetKeyState(VK_SHIFT) & 0x8000) != 0 || (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        // The casts to short keep coordinates left of or above the control negative; as plain
        // words -3 would be 65533.
        if (HIWORD(wParam) == VOCN_MOUSEMOVE && !held)
          ShowCityTooltipAt(m_pHover, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
      }
      break;
    default:
      break;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

void CMiniMapPopup::OnLButtonDown(UINT, CPoint) {
  if (IsWindowVisible()) EndDialog(1);
}

void CMiniMapPopup::OnMouseMove(UINT nFlags, CPoint point) {
  if ((nFlags & (MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | 0x0010)) != 0) return;  // keys or buttons held
  if (m_ctrl.m_hWnd == nullptr) return;
  // The point is relative to the dialog, the city squares to the control, so it goes through
  // screen coordinates.
  ClientToScreen(&point);
  m_ctrl.ScreenToClient(&point);
  ShowCityTooltipAt(m_pHover, point.x, point.y);
}

void CMiniMapPopup::OnDestroy() {
  CTarvas3Dlg::OnDestroy();
  if (m_nTimer != 0) KillTimer(m_nTimer);
  m_nTimer = 0;
  // Only the popup's own capture is let go; another window may have taken it meanwhile.
  if (GetCapture() == this) ::ReleaseCapture();
}

// ---------------------------------------------------------------------------------------
// The region popup.

BEGIN_MESSAGE_MAP(CAreaMapPopup, CMiniMapPopup)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CAreaMapPopup::CAreaMapPopup(CArea* region, const char* text, const char* caption, u8 flag, CWnd* pParent)
    : CMiniMapPopup(IDD_AREA_MAP_POPUP, IDC_AREA_MINIMAP, text, caption, pParent), m_pArea(region), m_nFlag(flag) {}

// Speed 0 gives 4 seconds, speed 2 gives 12.
UINT CAreaMapPopup::Interval() { return static_cast<UINT>(MessageSpeed() + 1) * 4000; }

void CAreaMapPopup::StartTimer() { m_nTimer = SetTimer(kTimerId, Interval(), nullptr); }

void CAreaMapPopup::BuildObjects() {
  CTarvas3Doc* doc = Document();
  if (doc == nullptr) return;
  RECT rect{};
  // Region first, mask second, city squares last; a mask file that cannot be loaded leaves the
  // other two.
  doc->RenderRegionMap(&m_pPictures[0], &rect, m_pArea, m_nFlag);
  if (CVisualObject* object = MakeObject(m_pPictures[0], rect, 0, 0)) m_objects.Add(object);
  auto* mask = new CSprite;
  if (mask->LoadFromFile("MaskMap.bmp")) {
    mask->m_nColorKey = 0;
    mask->AddRef();
    auto* object = new CVisualObject;
    object->SetPos(4, 4);
    object->SetZ(0);
    object->SetTag(0, 0);
    object->SetImage(mask);
    m_objects.Add(object);
  } else {
    delete mask;
  }
  doc->RenderCityMap(&m_pPictures[1], &rect, 0, nullptr, nullptr);
  if (CVisualObject* object = MakeObject(m_pPictures[1], rect, 0, 0)) m_objects.Add(object);
}

void CAreaMapPopup::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerId) {
    CMiniMapPopup::OnTimer(nIDEvent);
    return;
  }
  EndDialog(1);
}

// ---------------------------------------------------------------------------------------
// The city popup.

BEGIN_MESSAGE_MAP(CCityMapPopup, CMiniMapPopup)
  ON_WM_TIMER()
END_MESSAGE_MAP()

CCityMapPopup::CCityMapPopup(CCity* city, const char* text, const char* caption, CWnd* pParent)
    : CMiniMapPopup(IDD_CITY_MAP_POPUP, IDC_CITY_MINIMAP, text, caption, pParent), m_pCity(city) {}

void CCityMapPopup::StartTimer() { m_nTimer = SetTimer(kTimerId, kTickMs, nullptr); }

void CCityMapPopup::BuildObjects() {
  CTarvas3Doc* doc = Document();
  if (doc == nullptr) return;
  RECT rect{};
  doc->RenderCityMap(&m_pPictures[0], &rect, 2, nullptr, m_pCity);
  if (CVisualObject* object = MakeObject(m_pPictures[0], rect, 0, 0)) m_objects.Add(object);
  ShowMarker(true);
}

bool CCityMapPopup::IsMarkerShown() const {
  CObList found;
  m_objects.CollectByTag(&found, kMarkerTag, reinterpret_cast<INT_PTR>(m_pCity));
  return !found.IsEmpty();
}

void CCityMapPopup::ShowMarker(bool on) {
  CTarvas3Doc* doc = Document();
  if (m_ctrl.m_hWnd == nullptr || m_pCity == nullptr) return;
  m_ctrl.BeginUpdate();
  if (on) {
    if (!IsMarkerShown() && doc != nullptr) {
      RECT rect{};
      // The marker is rendered once and its buffer kept for later blinks. Those get no rectangle
      // from the renderer, so it is worked out from the position here, as in CityOnMiniature.
      if (m_pPictures[1] == nullptr) doc->RenderCityMarker(&m_pPictures[1], &rect, m_pCity);
      const CMapPoint at = m_pCity->Position();
      const int left = 2 * at.x + (at.y & 1);
      rect = RECT{left, at.y, left + 8, at.y + 8};
      if (CVisualObject* object = MakeObject(m_pPictures[1], rect, kMarkerTag, reinterpret_cast<INT_PTR>(m_pCity)))
        m_objects.Add(object);
    }
  } else {
    CObList found;
    m_objects.CollectByTag(&found, kMarkerTag, reinterpret_cast<INT_PTR>(m_pCity));
    // Removes and deletes the object only; the pixels stay in m_pPictures[1].
    if (!found.IsEmpty()) m_objects.Remove(CVisualObjectList::ObjectAt(found, found.GetHeadPosition()), TRUE);
  }
  m_ctrl.EndUpdate();
}

void CCityMapPopup::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimerId) {
    CMiniMapPopup::OnTimer(nIDEvent);
    return;
  }
  const u32 m = static_cast<u32>(MessageSpeed() + 1);
  // Even ticks hide the marker and odd ones show it for the first 10 × m ticks; the last of them
  // is odd, so it stays visible after. At speed 0 the blinking ends after about 2 seconds, and
  // tick 20, the 21st message, closes the popup at about 4.2.
  if (m_nTick < 10 * m) ShowMarker((m_nTick & 1) != 0);
  if (m_nTick == 20 * m) EndDialog(1);
  ++m_nTick;
}
