// The evaluation graph, its scale and scroll limits, and the last year's panels.
#include "turn/evaluation/EvaluationGraph.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "dialogs/reports/ArmGroupPanels.h"
#include "framework/pictures/Canvas8.h"
#include "platform/controls/ScrollBar.h"
#include "turn/PlayerSlot.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

// Draws two kinds of 8-bit picture: a line graph of one value over the years, and a small panel
// per category with a picture and two numbers. For the graph, the points are read from a player
// slot, their largest value sets the scale, the scroll functions yield the first point shown, and
// the drawing turns values into heights. A panel first chooses its subject from the nation, then
// fetches the pixels through a replaceable table of functions, and adds the current year's values
// last. The remembered category and view are shared by the whole run.
struct CCategoryTexts {
  const char* radio;
  const char* names[2];
  const char* descriptions[2];
};
// The row index is the category number that CategoryValue and the switch in DrawEvaluationPanel
// also use, so reordering rows would pair texts with the wrong values. Within a row, index 0 or 1
// is the view.
const CCategoryTexts kCategories[kEvaluationCategories] = {
    {"전투", {"공방", "통산"}, {"자국 전투의 종합평가입니다.(5점만점)", "자국의 지금까지 전투 횟수입니다."}},
    {"장군", {"인재", "등용"}, {"장군의 숫자와 질을 평가합니다.", "장군의 등용실적에 대해 평가합니다."}},
    {"시설", {"유지", "건설"}, {"시설의 숫자와 질을 평가합니다.", "시설의 새 건설에 대해 평가합니다. "}},
    {"문화", {"문화도", "아이템"}, {"자국의 각종 문화발전을 평가합니다.", "문화 아이템을 평가합니다. "}},
    {"교류", {"교역", "외교"}, {"대상의 성과들을 평가합니다", "타국가와의 외교를 평가합니다. "}},
    {"혈연", {"일족", "왕비"}, {"국왕과 그 일족의 번영을 평가합니다. ", "왕비와의 친밀도를 평가합니다. "}},
};

constexpr u8 kGraphBackground = 68;
constexpr u8 kGridColour = 223;
constexpr u8 kTitleColour = 137;
constexpr u8 kLineColour[kEvaluationViews] = {226, 145};
constexpr u8 kFrameDark = 184;
constexpr u8 kPanelTextColour = 184;
// These rows depend on each other: 362 - 320 (kGraphRise) = 42, the first row under the two-pixel
// bar at 40, and half the rise gives the centre line, 362 - 160 = 202.
constexpr s16 kBaseLine = 362;
constexpr s16 kTopBar = 40;
constexpr s16 kCentreLine = 202;
constexpr s16 kColumnX = 12;
constexpr s16 kColumnStep = 24;
// One place more than the 22 year columns. The extra point falls at x = 12 + 24 × 22 = 540, beyond
// the width of 528, so the line runs on to the right edge when more years follow.
constexpr int kPointPlaces = 23;
constexpr int kGraphRise = 320;

int s_category = 0;
int s_view = 0;

// Every text lookup passes through here, so a category out of range reads row 0 instead of
// indexing outside the table.
int ValidCategory(int c) { return c >= 0 && c < kEvaluationCategories ? c : 0; }

// ---- the pictures from the document ----
CTarvas3Doc* Document() {
  // Without a main frame there is no document; the four readers below then report false and the
  // panel leaves the picture out.
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  return frame ? frame->GetDocument() : nullptr;
}
bool DocFace(CGeneral* person, u8* pixels) {
  CTarvas3Doc* doc = Document();
  return doc && doc->ReadFaceCell(person, pixels);
}
bool DocConsortFace(CWife* consort, u8* pixels) {
  CTarvas3Doc* doc = Document();
  return doc && doc->ReadWomanFaceCell(consort, pixels);
}
bool DocItem(CCultureItem* item, u8* pixels) {
  CTarvas3Doc* doc = Document();
  return doc && doc->ReadItemCell(item, pixels);
}
bool DocProduct(CProduct* product, u8* pixels) {
  CTarvas3Doc* doc = Document();
  return doc && doc->ReadProductCell(product, pixels);
}
constexpr CEvaluationPictureServices kDefaultPictureServices = {DocFace, DocConsortFace, DocItem, DocProduct};

constexpr s16 kFaceWidth = 64;
constexpr s16 kFaceHeight = 80;
constexpr s16 kCellSize = 80;

}  // namespace

CEvaluationPictureServices g_EvaluationPictureServices = kDefaultPictureServices;
void ResetEvaluationPictureServices() { g_EvaluationPictureServices = kDefaultPictureServices; }

const char* EvaluationCategoryText(int c) { return kCategories[ValidCategory(c)].radio; }
const char* EvaluationViewName(int c, int view) { return kCategories[ValidCategory(c)].names[view == 1 ? 1 : 0]; }
const char* EvaluationViewDescription(int c, int view) {
  return kCategories[ValidCategory(c)].descriptions[view == 1 ? 1 : 0];
}

// Takes the smallest step that holds the largest value, so the top of the graph is a round number.
// For example 450 gives 600 and 10001 gives 20000. Above 200000 it rounds up to the next 10000:
// 200001 gives 210000.
std::uint64_t EvaluationScale(std::uint64_t largest) {
  static constexpr std::uint64_t kSteps[] = {50, 100, 200, 400, 600, 800, 1000, 2000, 4000, 6000, 8000, 10000};
  for (std::uint64_t step : kSteps)
    if (largest <= step) return step;
  for (std::uint64_t step = 20000; step <= 200000; step += 20000)
    if (largest <= step) return step;
  return (largest + 9999) / 10000 * 10000;
}

int EvaluationHeight(std::uint64_t value, std::uint64_t scale) {
  if (value == 0) return 0;
  // A scale of 0 would divide by zero, so it counts as full height. With scale 600, 450 gives 240,
  // while 1 divides down to 0 and is lifted to 2 so that it differs from a true zero. A value
  // above the scale stops at 320.
  const std::uint64_t height = scale == 0 ? kGraphRise : value * kGraphRise / scale;
  return static_cast<int>(std::clamp<std::uint64_t>(height, 2, kGraphRise));
}

CEvaluationScroll EvaluationScrollFor(int points) {
  CEvaluationScroll s{};
  s.max = points > 0 ? points - 1 : 0;
  s.page = std::clamp(points, 1, kGraphColumns);
  // The last position keeps the final point in the rightmost column: 30 points give max 29, page
  // 22 and last 29 - 21 = 8, showing points 8 to 29. With 22 points or fewer it is 0 and nothing
  // scrolls.
  s.last = std::max(s.max - (kGraphColumns - 1), 0);
  return s;
}

int EvaluationScrollTo(const CEvaluationScroll& scroll, int pos, UINT code, int thumb) {
  int to = pos;
  switch (code) {
    case SB_LINELEFT: to = pos - 1; break;
    case SB_LINERIGHT: to = pos + 1; break;
    case SB_PAGELEFT: to = pos - kGraphColumns; break;
    case SB_PAGERIGHT: to = pos + kGraphColumns; break;
    case SB_THUMBPOSITION: to = thumb; break;
    // Codes without a case, SB_THUMBTRACK among them, return pos as it came, without the clamp
    // below.
    default: return pos;
  }
  return std::clamp(to, 0, scroll.last);
}

std::vector<CGraphPoint> EvaluationPoints(const CPlayerSlot* slot, int category, int view) {
  std::vector<CGraphPoint> points;
  if (!slot) return points;
  for (u32 i = 0; i < static_cast<u32>(CPlayerSlot::kYearCount); ++i) {
    const CEvaluationYear* year = slot->Year(i);
    // The first unused record ends the series, so used records must stand at the front of the slot
    // without gaps.
    if (!year || !year->IsUsed()) break;
    points.push_back({year->Year(), year->CategoryValue(static_cast<u32>(category), static_cast<u32>(view))});
  }
  return points;
}

std::uint64_t EvaluationLargest(const std::vector<CGraphPoint>& points) {
  // Starting at 1 keeps the result above zero for an empty list or one holding only zeros.
  std::uint64_t largest = 1;
  for (const CGraphPoint& p : points) largest = std::max<std::uint64_t>(largest, p.value);
  return largest;
}

void DrawEvaluationGraph(CCanvas8* canvas, const std::vector<CGraphPoint>& points, int first, std::uint64_t scale, int view,
                         const char* title) {
  // The order of drawing matters: the fill wipes the previous graph, the curve lies over the grid,
  // and the frame comes last so that nothing covers the edges.
  canvas->Fill(kGraphBackground);
  canvas->m_nColor = kGridColour;
  canvas->DrawRect(0, kTopBar, kGraphWidth, 2, 1);
  canvas->DrawRect(0, kBaseLine, kGraphWidth, 2, 1);
  canvas->DrawLine(0, kCentreLine, kGraphWidth, kCentreLine);
  canvas->m_nColor = kTitleColour;
  canvas->DrawText(2, 2, title);
  const int count = static_cast<int>(points.size());
  // Without points, or with a first index outside them, only the grid, title and frame are drawn.
  if (count > 0 && first >= 0 && first < count) {
    canvas->m_nColor = kGridColour;
    for (int column = 0; column < kGraphColumns; ++column) {
      // Years are counted on from the first point rather than read from each one, so labels also
      // appear past the last record, and they fit the curve only if the records are of consecutive
      // years. Starting at 183, columns 7 and 17 are marked 190 and 200, at x = 180 and 420.
      const u32 year = points[static_cast<std::size_t>(first)].year + static_cast<u32>(column);
      if (year % 10 != 0) continue;
      const s16 x = static_cast<s16>(kColumnX + kColumnStep * column);
      canvas->DrawLine(x, 42, x, kBaseLine);
      char text[16];
      std::snprintf(text, sizeof text, "%u", year);
      canvas->DrawText(static_cast<s16>(x - 16 < 1 ? 0 : x - 16), 22, text);
    }
    auto yOf = [scale](const CGraphPoint& p) { return static_cast<s16>(kBaseLine - EvaluationHeight(p.value, scale)); };
    canvas->m_nColor = kLineColour[view == 1 ? 1 : 0];
    // The line starts one column left of the visible area, at x = -12. When scrolled, the hidden
    // point before the first gives its height, so the curve enters from the edge; at first 0 there
    // is no such point and joined stays false.
    s16 px = kColumnX - kColumnStep;
    s16 py = first > 0 ? yOf(points[static_cast<std::size_t>(first - 1)]) : 0;
    bool joined = first > 0;
    for (int place = 0; place < kPointPlaces && first + place < count; ++place) {
      const s16 x = static_cast<s16>(kColumnX + kColumnStep * place);
      const s16 y = yOf(points[static_cast<std::size_t>(first + place)]);
      if (joined) canvas->DrawLine(px, py, x, y);
      canvas->DrawRect(static_cast<s16>(x - 1), static_cast<s16>(y - 1), 3, 3, 1);
      px = x;
      py = y;
      joined = true;
    }
  }
  canvas->m_nColor = kFrameDark;
  canvas->DrawLine(0, kGraphHeight - 1, kGraphWidth, kGraphHeight - 1);
  canvas->DrawLine(kGraphWidth - 1, 0, kGraphWidth - 1, kGraphHeight - 1);
  canvas->m_nColor = kGridColour;
  canvas->DrawLine(0, 0, kGraphWidth - 1, 0);
  canvas->DrawLine(0, 0, 0, kGraphHeight - 1);
}

// RememberEvaluation stores whatever it is given, so the range is checked here, on reading.
int RememberedEvaluationCategory() { return s_category >= 0 && s_category < kEvaluationCategories ? s_category : 0; }
int RememberedEvaluationView() { return s_view >= 0 && s_view < kEvaluationViews ? s_view : 0; }
void RememberEvaluation(int category, int view) {
  s_category = category;
  s_view = view;
}

// ---- the panels ----

u8 EvaluationBranch(const CNation* nation) {
  const CCity* capital = nation ? nation->Capital() : nullptr;
  const CGeneral* king = nation ? nation->King() : nullptr;
  if (!capital || !king) return 0;
  u8 branch = 0;
  // The capital writes its choice into branch by reference. The 0 set beforehand and the range
  // check after it keep the result usable as a branch index.
  capital->ChooseTroopBranch(branch, king, 0);
  return branch < kTroopBranchCount ? branch : 0;
}

CGeneral* EvaluationGeneral(const CNation* nation) {
  if (!nation) return nullptr;
  CGeneral* king = nation->King();
  CGeneral* best = nation->Capital() ? nation->BestGeneralInCapital(king) : nullptr;
  // Can still be null when the nation has no king; the face reader then receives null.
  return best ? best : king;
}

CCultureItem* EvaluationItem(const CNation* nation) {
  CTypedPtrList<CCultureItem> owned;
  if (nation)
    for (u32 i = 0; i < kCultureItemCount; ++i)
      if (nation->OwnsCultureItem(i)) owned.AddTail(g_World.CultureItem(i));
  // The choice is random at each call, so drawing the panel again may show another item. An empty
  // list, as for a null nation, falls through to item 0.
  CCultureItem* item = RandomListItem(owned);
  return item ? item : g_World.CultureItem(0);
}

CProduct* EvaluationProduct(const CNation* nation) {
  CTypedPtrList<CProduct> candidates;
  if (nation)
    for (const CCity* city : nation->Cities())
      for (u8 p = 0; p < CCity::kProductKinds; ++p)
        if (city->ProductSupply(p) == CCity::kSourceSupply) candidates.AddTail(g_World.Product(p));
  CProduct* product = RandomListItem(candidates);
  return product ? product : g_World.Product(0);
}

CWife* EvaluationConsort(const CNation* nation) {
  const CGeneral* king = nation ? nation->King() : nullptr;
  if (!king) return nullptr;
  CWifeList consorts;
  consorts.Collect(kWifeQueryInUse | kWifeQueryMarried, nullptr, king);
  // Must precede GetAt(0), which needs at least one element.
  if (consorts.IsEmpty()) return nullptr;
  consorts.SortByKey(1, true);
  return consorts.GetAt(0);
}

void DrawEvaluationPanel(CCanvas8* panel, CNation* nation, int category, const std::vector<u8>* background,
                         CArmGroupFile* file) {
  CCanvas8 picture(kCellSize, kCellSize);
  // Holds 80 × 80 = 6400 bytes, enough for the largest picture the services write; a face fills
  // only the first 64 × 80 = 5120.
  std::vector<u8> cell(static_cast<std::size_t>(kCellSize) * kCellSize, 0);
  switch (category) {
    case 0:
      if (file) file->Draw(ArmGroupTroopPicture(EvaluationBranch(nation), 0), &picture, -8);
      break;
    case 1:
    case 5: {
      bool read = false;
      if (category == 1) {
        read = g_EvaluationPictureServices.m_face(EvaluationGeneral(nation), cell.data());
      } else if (CWife* consort = EvaluationConsort(nation)) {
        read = g_EvaluationPictureServices.m_consortFace(consort, cell.data());
      } else {
        read = g_EvaluationPictureServices.m_face(nullptr, cell.data());
      }
      // Faces are 64 wide in a cell of 80, so an offset of 8 centres them.
      if (read) picture.Blit(8, 0, kFaceWidth, kFaceHeight, cell.data(), 0);
      break;
    }
    case 2: {
      std::vector<u8> pixels;
      CArmGroupEntry place{};
      // Culture above 6 shares the picture of 6, which keeps the index within the seven culture
      // pictures from the first one on.
      const int group = nation ? std::min<int>(nation->Culture(), 6) : 0;
      if (ReadArmGroupPanelPicture(file, kArmGroupFirstCulturePicture + group, &pixels, &place))
        picture.Blit(static_cast<s16>(place.x), static_cast<s16>(place.y), static_cast<s16>(place.width),
                     static_cast<s16>(place.height), pixels.data(), 0);
      break;
    }
    case 3:
      if (g_EvaluationPictureServices.m_item(EvaluationItem(nation), cell.data()))
        picture.Blit(0, 0, kCellSize, kCellSize, cell.data(), 0);
      break;
    case 4:
      if (g_EvaluationPictureServices.m_product(EvaluationProduct(nation), cell.data()))
        picture.Blit(0, 0, kCellSize, kCellSize, cell.data(), 0);
      break;
    default: break;
  }
  // A background shorter than 240 × 96 = 23040 bytes is skipped, as Blit would read past its end;
  // the panel then keeps what it held before.
  if (background && background->size() >= static_cast<std::size_t>(kPanelWidth) * kPanelHeight)
    panel->Blit(0, 0, kPanelWidth, kPanelHeight, background->data(), 0);
  std::vector<u8> rows(static_cast<std::size_t>(kCellSize) * kCellSize);
  // Copies row by row into one tight block for Blit, relying only on each single row of the canvas
  // being contiguous.
  for (s16 y = 0; y < kCellSize; ++y)
    std::memcpy(&rows[static_cast<std::size_t>(y) * kCellSize], picture.PixelAddress(0, y), kCellSize);
  panel->Blit(8, 8, kCellSize, kCellSize, rows.data(), 1);
  panel->m_nColor = kPanelTextColour;
  panel->DrawText(96, 8, EvaluationCategoryText(category));
  CPlayerSlot* slot = g_World.PlayerSlotOf(nation);
  CEvaluationYear* year = slot ? slot->CurrentYear() : nullptr;
  if (!year) return;
  for (int view = 0; view < kEvaluationViews; ++view) {
    char text[64];
    std::snprintf(text, sizeof text, "%s %7u", EvaluationViewName(category, view),
                  year->CategoryValue(static_cast<u32>(category), static_cast<u32>(view)));
    const int length = static_cast<int>(std::strlen(text));
    // Aligns the text to end at x = 232, counting 8 pixels per byte: 12 bytes start at 232 - 96 =
    // 136. The two views go at y = 40 and 64.
    panel->DrawText(static_cast<s16>(232 - 8 * length), static_cast<s16>(40 + 24 * view), text);
  }
}
