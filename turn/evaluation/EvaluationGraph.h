// What the evaluation dialogs draw, apart from their windows: the graph of one value of one
// category over the years with its scale and scroll limits, the six panels of the last year,
// and the category and view remembered for the run.
#pragma once
#include <vector>

#include <cstdint>

#include "platform/WinTypes.h"
#include "world/Values.h"


class CArmGroupFile;
class CCanvas8;
class CCultureItem;
class CGeneral;
class CNation;
class CPlayerSlot;
class CProduct;
class CWife;

constexpr int kEvaluationCategories = 6;
constexpr int kEvaluationViews = 2;
constexpr s16 kGraphWidth = 528;
constexpr s16 kGraphHeight = 370;
constexpr int kGraphColumns = 22;
constexpr s16 kPanelWidth = 240;
constexpr s16 kPanelHeight = 96;

// The texts of category c (0..5): its radio text, the names and descriptions of its views.
const char* EvaluationCategoryText(int c);
const char* EvaluationViewName(int c, int view);
const char* EvaluationViewDescription(int c, int view);

// The value at the top of the graph for the largest value shown.
std::uint64_t EvaluationScale(std::uint64_t largest);
// A value's height above the base line: value × 320 / scale, at least 2 for a value not 0.
int EvaluationHeight(std::uint64_t value, std::uint64_t scale);

// The scroll bar over n points: range 0 .. max, the page, and the last position reached.
struct CEvaluationScroll {
  int max;
  int page;
  int last;
};
CEvaluationScroll EvaluationScrollFor(int points);
// The position after the scroll code (SB_LINELEFT .. SB_THUMBTRACK) from pos; other codes keep it.
int EvaluationScrollTo(const CEvaluationScroll& scroll, int pos, UINT code, int thumb);

struct CGraphPoint {
  u16 year;
  u32 value;
};
// The used records of the slot in order with the category's value of the view; none without a
// slot.
std::vector<CGraphPoint> EvaluationPoints(const CPlayerSlot* slot, int category, int view);
// The largest value of the points, at least 1.
std::uint64_t EvaluationLargest(const std::vector<CGraphPoint>& points);

// Draws the graph: the grid, the title, from point `first` on the year columns and the line
// of the view, the frame.
void DrawEvaluationGraph(CCanvas8* canvas, const std::vector<CGraphPoint>& points, int first, std::uint64_t scale, int view,
                         const char* title);

// The category and view shown last; a remembered value out of range reads 0.
int RememberedEvaluationCategory();
int RememberedEvaluationView();
void RememberEvaluation(int category, int view);

// What the last year's panels show of the nation.
// The troop branch the capital would give the king (0 when none).
u8 EvaluationBranch(const CNation* nation);
// The best general in the capital, else the king.
CGeneral* EvaluationGeneral(const CNation* nation);
// A random culture item owned, else item 0.
CCultureItem* EvaluationItem(const CNation* nation);
// A random product at supply 40 in one of the nation's cities (once per city), else product 0.
CProduct* EvaluationProduct(const CNation* nation);
// The king's married consort of the highest sort key 1; none without one.
CWife* EvaluationConsort(const CNation* nation);

// Where the panels get their pictures from: the document's sheets and the picture file by
// default; tests replace the entries. Each fills width × height bytes, false when it cannot.
struct CEvaluationPictureServices {
  bool (*m_face)(CGeneral* person, u8* pixels);  // 64 × 80; null person: the face of no one
  bool (*m_consortFace)(CWife* consort, u8* pixels);
  bool (*m_item)(CCultureItem* item, u8* pixels);  // 80 × 80
  bool (*m_product)(CProduct* product, u8* pixels);
};
extern CEvaluationPictureServices g_EvaluationPictureServices;
void ResetEvaluationPictureServices();

// Panel of the category on a 240 × 96 canvas: the background picture (null: none), the
// category's picture, its name and, with a current-year record, its two values. The picture
// file may be null or fail; those pictures are left out.
void DrawEvaluationPanel(CCanvas8* panel, CNation* nation, int category, const std::vector<u8>* background,
                         CArmGroupFile* file);
