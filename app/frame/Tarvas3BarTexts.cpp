// The status bar's texts: the date, the acting names, the prices and the cell under the mouse.
#include <cstdio>
#include <cstring>

#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3Bar.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "platform/gdi/Dc.h"
#include "platform/window/Input.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/city/Product.h"
#include "world/map/Area.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// The byte may lie outside the nation table, which here means that nobody is acting. The range
// test comes before the lookup so that such a value is never used as an index, and callers must
// handle null.
CNation* ActingNationOrNone() {
  const u8 acting = g_World.ActingNationByte();
  return acting < kNationCount ? g_World.Nation(acting) : nullptr;
}

// Phase 11 passes whatever the acting nation is; phase 3 passes only while the acting nation is
// the player's.
bool PlayerMayLook() {
  if (g_World.Phase() == 11) return true;
  const CNation* acting = ActingNationOrNone();
  return g_World.Phase() == 3 && acting != nullptr && acting->IsPlayer();
}

// Null while there is no frame or its bar has no window yet, so the Status functions below quietly
// do nothing during start-up and shutdown.
CTarvas3Bar* MainBar() {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  if (frame == nullptr || frame->GetStatusBar().m_hWnd == nullptr) return nullptr;
  return &frame->GetStatusBar();
}

// "０" .. "３".
const char* const kLevelNumerals[4] = {"０", "１", "２", "３"};

}  // namespace

// The buffer must hold kTextSize bytes. The remainder folds the season number into 0..5, so 7
// picks entry 1.
void CTarvas3Bar::FormatDate(char* text) {
  std::snprintf(text, kTextSize, "%4d년 %s", g_World.Year(), kSeasonNames[g_World.Season() % 6]);
}

// The text is emptied first, so the early return still leaves a valid string. The padding counts
// bytes, not characters: a king's name under 18 bytes puts the nation's name at byte 18.
void CTarvas3Bar::FormatNames(char* text) {
  text[0] = '\0';
  const CNation* acting = ActingNationOrNone();
  if (g_World.Phase() != 3 || acting == nullptr) return;
  const CGeneral* king = acting->King();
  std::snprintf(text, kTextSize, "%-18s%-18s", king != nullptr ? king->Name() : "", acting->Name());
}

// The rate is kept in tenths and selling is half of it, rounded down: a rate of 25 gives 12 and
// prints as 1.2 for selling and 2.5 for buying.
void CTarvas3Bar::FormatPrices(char* text) {
  const int buying = g_World.MarketRateField();
  const int selling = buying / 2;
  std::snprintf(text, kTextSize, "매각: %d.%d 구입: %d.%d", selling / 10, selling % 10, buying / 10, buying % 10);
}

// Joins the area, the land type and the road mark, then one part chosen by the facility, then the
// product. An invalid cell gives an empty string.
void CTarvas3Bar::FormatCellInfo(char* text, const CMapPoint& cell) {
  text[0] = '\0';
  if (!cell.IsValid()) return;
  CWorldMap& map = g_World.Map();
  const CMapCell& c = map.Cell(cell);
  const CArea* area = map.AreaAt(cell);
  const char* landName = LandTypeName(c.LandTypeValue());
  // A city site where no city is found keeps a null city and is described by the facility branches
  // below, like other cells.
  CCity* city = c.FacilityKindValue() == kFacilityCitySite ? map.TerritoryCityAt(cell) : nullptr;
  char part[96];
  std::snprintf(text, kTextSize, "%-15s%-5s%s", area != nullptr ? area->Name() : "", landName != nullptr ? landName : "",
                city == nullptr && c.HasRoad() ? "(가도) " : "       ");
  if (city != nullptr) {
    const CNation* owner = city->OwnerNation();
    if (owner != nullptr)
      std::snprintf(part, sizeof part, "%s %s", owner->Name(), city->Name());
    else
      std::snprintf(part, sizeof part, "%s", city->Name());
  } else if (c.FacilityKindValue() == kFacilityNone) {
    std::snprintf(part, sizeof part, "%-22s", c.IsRiver() ? "하천" : " ");
  } else if (c.FacilityKindValue() == kFacilityWall) {
    // The name and its trailing space are joined first so that the padding to 22 covers both. The
    // space still separates a long name from the product that may follow.
    char name[48];
    std::snprintf(name, sizeof name, "%s ", c.FacilityName());
    std::snprintf(part, sizeof part, "%-22s", name);
  } else {
    char name[64];
    // The mask keeps the index inside the four numerals, so a level of 5 would read entry 1.
    std::snprintf(name, sizeof name, "%s (레벨 :  %s) ", c.FacilityName(), kLevelNumerals[c.FacilityLevelValue() & 3]);
    std::snprintf(part, sizeof part, "%-22s", name);
  }
  // strncat writes its terminator beyond the count it is given, hence the extra byte held back.
  std::strncat(text, part, kTextSize - std::strlen(text) - 1);
  if (city == nullptr && c.ProductValue() != kProductNone)
    std::strncat(text, g_World.Product(c.ProductValue())->Name(), kTextSize - std::strlen(text) - 1);
}

void CTarvas3Bar::ResetPanes() {
  // Used as they stand, 96 and 528 pixels, when there is no window whose font could be measured.
  int widths[2] = {12 * 8, 66 * 8};
  if (m_hWnd != nullptr) {
    CClientDC dc(this);
    CFont* font = GetFont();
    // Text is measured in the font selected into the DC, so the bar's own font goes in first. The
    // previous one is put back before the DC is released.
    CFont* old = font != nullptr ? dc.SelectObject(font) : nullptr;
    char sample[80];
    // The format pads on the left, so the sample is eleven blanks and an M; the next one has 65
    // blanks.
    std::snprintf(sample, sizeof sample, "%12s", "M");
    widths[0] = dc.GetTextExtent(sample).cx;
    std::snprintf(sample, sizeof sample, "%66s", "M");
    widths[1] = dc.GetTextExtent(sample).cx;
    if (old != nullptr) dc.SelectObject(old);
  }
  SetPaneInfo(0, kDatePane, SBPS_NORMAL, widths[0]);
  SetPaneInfo(1, kNamesPane, SBPS_NORMAL, widths[1]);
  SetPaneInfo(2, kPricesPane, SBPS_STRETCH, 0);
  ShowDate();
  ShowNames();
  // In phase 11 the price pane is left without a text from here.
  if (g_World.Phase() != 11) ShowPrices();
  // Setting a timer whose id is already running replaces it, so repeated calls do not pile up
  // timers.
  if (m_hWnd != nullptr) SetTimer(kHoverTimer, kHoverMs, nullptr);
}

void CTarvas3Bar::ShowDate() {
  char text[kTextSize];
  FormatDate(text);
  SetPaneText(0, text);
}

void CTarvas3Bar::ShowNames() {
  char text[kTextSize];
  FormatNames(text);
  SetPaneText(1, text);
}

void CTarvas3Bar::ClearNames() { SetPaneText(1, ""); }

void CTarvas3Bar::ShowPrices() {
  char text[kTextSize];
  FormatPrices(text);
  SetPaneText(2, text);
}

// Shares pane 1 with the names: the cell's text overwrites them until ShowNames or ClearNames
// writes the pane again.
void CTarvas3Bar::ShowCellInfo(const CMapPoint& cell) {
  if (!PlayerMayLook()) return;
  CTarvas3Bar* bar = MainBar();
  if (bar == nullptr) return;
  char text[kTextSize];
  FormatCellInfo(text, cell);
  bar->SetPaneText(1, text);
}

void CTarvas3Bar::RefreshHover() {
  const CNation* acting = ActingNationOrNone();
  if (g_World.Phase() != 3 || acting == nullptr || !acting->IsPlayer()) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  // The cast gives null for no window as well as for a window of another class; both lead to the
  // names being shown again. The cursor is in screen coordinates and must be converted before the
  // view gets it.
  if (auto* view = dynamic_cast<CTarvas3View*>(CWnd::FromHandle(WindowFromPoint(cursor)))) {
    view->ScreenToClient(&cursor);
    view->OnMapMouseMove(0, cursor.x, cursor.y);
    return;
  }
  ShowNames();
}

// ---- what the phase machine and the seasons call ----

void StatusShowDate() {
  if (CTarvas3Bar* bar = MainBar()) bar->ShowDate();
}

void StatusClearMessage() {
  if (CTarvas3Bar* bar = MainBar()) bar->ClearNames();
}

// The names come from the world's acting nation, not from the argument, so the acting nation must
// be set before this call.
void StatusShowNation(CNation*) {
  if (CTarvas3Bar* bar = MainBar()) bar->ShowNames();
}

void StatusShowMarketRate() {
  if (CTarvas3Bar* bar = MainBar()) bar->ShowPrices();
}
