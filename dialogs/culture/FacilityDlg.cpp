// The facility window: the name, level and technology of a cell's facility, what it brings its
// territory city, and its picture from the map sprites; the numerals the culture windows share.
#include <cstdio>
#include <iterator>

#include "app/frame/Tarvas3Doc.h"
#include "app/map/MapSprites.h"
#include "dialogs/culture/CultureDlgs.h"
#include "framework/pictures/DIB.h"
#include "platform/window/Look.h"
#include "res/Resource.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/MapCell.h"
#include "world/map/WorldMap.h"

namespace {

constexpr UINT kCloseFacilityWindow = 375;
constexpr const char* kDash = "―";
constexpr int kSpriteDrop = 16;

CTarvas3Doc* Document() { return g_World.DocumentField(); }

// Kind 0 means that the cell has no facility; Refresh uses this to decide whether the window still
// has something to show.
bool HoldsFacility(u32 kind) { return kind >= 1 && kind <= kFacilityWall; }

}  // namespace

// 0 to 10 come from the table, so 3 gives "３"; from 11 on the number is written in ordinary
// digits.
std::string FullWidthNumeral(u32 n) {
  static const char* const kNumerals[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９", "１０"};
  if (n < std::size(kNumerals)) return kNumerals[n];
  return std::to_string(n);
}

// The kind is the index, so the order of the names matters. Kinds 10, 11 and 13 show a dash, while
// 0 and anything past 13 give empty text.
const char* FacilityTechnologyName(u32 kind) {
  static const char* const kNames[] = {"",     "농경", "목축", "무기", "전술", "건축", "학술",
                                       "예술", "의술", "공예", "――",  "――",  "항해", "――"};
  return kind < std::size(kNames) ? kNames[kind] : "";
}

IMPLEMENT_DYNAMIC(CFacilityDlg, CTarvas3Dlg)

CFacilityDlg::CFacilityDlg(CWnd* parent, LPCSTR key) : CTarvas3Dlg(key, IDD_FACILITY, parent), m_pOwner(parent) {}

BOOL CFacilityDlg::CreateWindowFor(CWnd* parent) { return Create(IDD_FACILITY, parent); }

BOOL CFacilityDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SetWindowText("시설정보");
  if (CWnd* area = GetDlgItem(kPictureId)) {
    // The control's original place is kept in client coordinates, because ShowFacility moves the
    // control. Each picture is placed from this fixed corner; measuring from the control's present
    // place would add up the offsets.
    area->GetWindowRect(&m_pictureArea);
    ScreenToClient(&m_pictureArea);
    m_picture.SubclassDlgItem(kPictureId, this);
  }
  RestorePlacement(FALSE);
  if (CWnd* close = GetDlgItem(IDCANCEL)) GotoDlgCtrl(close);
  return FALSE;
}

// The position is stored even without a window, but OnInitDialog does not draw it. A window
// created afterwards stays unfilled until this or Refresh is called again.
void CFacilityDlg::SetPosition(const CMapPoint& position, int flag) {
  m_position = position;
  if (m_hWnd == nullptr) return;
  ShowFacility();
  if (flag != 0) UpdateWindow();
}

void CFacilityDlg::ShowFacility() {
  const CWorldMap& map = g_World.Map();
  // A position off the map leaves the controls as they were.
  if (!m_position.IsValid() || !IsMapPointInMap(m_position)) return;
  const CMapCell& cell = map.Cell(m_position);
  const u32 kind = cell.FacilityKindValue();
  const u32 level = cell.FacilityLevelValue();
  CCity* city = map.TerritoryCityAt(m_position);
  SetDlgItemText(1601, FacilityKindName(kind));
  // A wall shows the word without a number; other kinds add the numeral, so level 3 reads "레벨３".
  // The temporary string lives until the call ends, which keeps the c_str() pointer valid.
  SetDlgItemText(1602, kind == kFacilityWall ? "레벨" : ("레벨" + FullWidthNumeral(level)).c_str());
  SetDlgItemText(1603, FacilityTechnologyName(kind));
  // Kinds 1 and 2 bring food and the rest gold. The flag picks both the label and the city's
  // calculation, so the two agree.
  const bool food = kind == 1 || kind == 2;
  SetDlgItemText(1604, food ? "식량 수입" : "금 수입");
  char text[16];
  if (city != nullptr) {
    // Kinds from the wall upward are calculated with a cell value of 0. A cell outside any city's
    // territory shows a dash instead of an income.
    const u32 value = kind >= kFacilityWall ? 0 : map.CellValueAt(m_position);
    const u32 income = food ? city->CellFood(m_position, kind, value, false) : city->CellGold(m_position, kind, value);
    std::snprintf(text, sizeof text, "%u", income);
    SetDlgItemText(1605, text);
  } else {
    SetDlgItemText(1605, kDash);
  }
  // Only kind 11 shows the city's growth per village, and only where there is a city.
  if (kind == 11 && city != nullptr) {
    std::snprintf(text, sizeof text, "%u", city->GrowthPerVillage());
    SetDlgItemText(1606, text);
  } else {
    SetDlgItemText(1606, kDash);
  }
  // The cell's picture at its sprite's offset from the tile, a little lower.
  CTarvas3Doc* doc = Document();
  const s32 picture = CTarvas3Doc::MapObjectPicture(7, &cell, 64);
  // A negative picture number means no sprite, and it must be caught before the cast to unsigned
  // turns it into a huge index.
  const CMapSpriteEntry* entry = picture >= 0 ? MapSpriteEntry(static_cast<u32>(picture)) : nullptr;
  // The dialog's face colour is the background, so the picture blends into the window.
  CDIB* image = doc != nullptr && entry != nullptr ? doc->CreateMapSpriteImage(picture, ::GetSysColor(COLOR_3DFACE)) : nullptr;
  if (m_picture.m_hWnd == nullptr) {
    if (image != nullptr) image->Release();
    return;
  }
  // The old picture is dropped and the control hidden, or the previous cell's facility would stay
  // visible.
  if (image == nullptr) {
    m_picture.SetImage(nullptr, nullptr, 5);
    m_picture.ShowWindow(SW_HIDE);
    return;
  }
  // The sprite's own offset is added to the saved corner, with 16 more pixels downward: a top of
  // 40 and an m_y of 5 give 61. Negative results are set to 0 to keep the picture's corner inside
  // the window.
  int x = m_pictureArea.left + entry->m_x;
  int y = m_pictureArea.top + entry->m_y + kSpriteDrop;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  m_picture.MoveWindow(x, y, image->GetWidth(), image->GetHeight(), TRUE);
  m_picture.SetImage(image, nullptr, 5);
  m_picture.ShowWindow(SW_SHOW);
}

// Called when the map may have changed. If the position is off the map or its facility is gone,
// the window asks to be closed; otherwise it is filled again, with an immediate repaint only if
// visible.
void CFacilityDlg::Refresh() {
  const CWorldMap& map = g_World.Map();
  const bool inMap = m_position.IsValid() && IsMapPointInMap(m_position);
  if (!inMap || !HoldsFacility(map.FacilityKindAt(m_position))) {
    OnCancel();
    return;
  }
  SetPosition(m_position, IsWindowVisible() ? 1 : 0);
}

// The window does not destroy itself; it posts a request and the owner closes it. Without an owner
// nothing happens.
void CFacilityDlg::OnCancel() {
  if (m_pOwner != nullptr) m_pOwner->PostMessage(WM_COMMAND, kCloseFacilityWindow, 0);
}

LRESULT CFacilityDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    OnCancel();
    return 0;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}
