// Regions: band algebra, the shapes of ellipses and rounded rectangles, and the region functions.
#include <algorithm>
#include <cmath>

#include "platform/gdi/GdiInternal.h"

namespace {

// Represents a region as bands of rows running from top to bottom, each with sorted spans [left,
// right) that do not touch, and builds set operations, shapes and the handle functions on that
// form. Builders produce rows or spans and pass them to Region::Append, which joins equal
// neighbouring bands, so a given set of pixels has one representation. Combine sweeps two regions
// by bands and leaves the work within a band to CombineSpans. The handle functions look up a
// RegionObject, act on the region inside it and mostly report its kind.
constexpr LONG kMaxShape = 32768;  // larger ellipses and rounded corners are not drawn

using Spans = std::vector<Region::Span>;

// Decides one cell of a combination from whether it lies in a and in b. RGN_DIFF is the one mode
// here where the order of the operands matters.
bool Inside(bool a, bool b, int mode) {
  switch (mode) {
    case RGN_AND:
      return a && b;
    case RGN_OR:
      return a || b;
    case RGN_XOR:
      return a != b;
    case RGN_DIFF:
      return a && !b;
    default:
      return a;
  }
}

// Cuts the line at each edge of both inputs and tests the pieces in turn. For [0, 10) XOR [5, 15)
// the cuts are 0, 5, 10 and 15; the middle piece lies in both and drops out, leaving [0, 5) and
// [10, 15). Both inputs must be sorted, since ia and ib only move forward.
Spans CombineSpans(const Spans& a, const Spans& b, int mode) {
  std::vector<LONG> xs;
  xs.reserve(2 * (a.size() + b.size()));
  for (const auto& s : a) {
    xs.push_back(s.left);
    xs.push_back(s.right);
  }
  for (const auto& s : b) {
    xs.push_back(s.left);
    xs.push_back(s.right);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  Spans out;
  std::size_t ia = 0, ib = 0;
  for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
    const LONG x0 = xs[k], x1 = xs[k + 1];
    while (ia < a.size() && a[ia].right <= x0) ++ia;
    while (ib < b.size() && b[ib].right <= x0) ++ib;
    // Testing the left end is enough: every edge is a cut, so no span starts or stops inside a
    // piece.
    const bool inA = ia < a.size() && a[ia].left <= x0;
    const bool inB = ib < b.size() && b[ib].left <= x0;
    if (!Inside(inA, inB, mode)) continue;
    // Joins pieces that touch, so cuts that change nothing leave no trace in the result.
    if (!out.empty() && out.back().right == x0)
      out.back().right = x1;
    else
      out.push_back(Region::Span{x0, x1});
  }
  return out;
}

// Brings spans in any order into the form the bands need. Empty ones go, and touching or
// overlapping ones merge: [0, 5) and [5, 8) become [0, 8). Taking the larger right end matters
// when one span lies inside another.
Spans Normalised(Spans spans) {
  spans.erase(std::remove_if(spans.begin(), spans.end(), [](const Region::Span& s) { return s.right <= s.left; }),
              spans.end());
  std::sort(spans.begin(), spans.end(), [](const Region::Span& a, const Region::Span& b) { return a.left < b.left; });
  Spans out;
  for (const auto& s : spans) {
    if (!out.empty() && s.left <= out.back().right)
      out.back().right = std::max(out.back().right, s.right);
    else
      out.push_back(s);
  }
  return out;
}

// The pixels [left, right) of row j of the ellipse filling a w × h box: those whose centre lies
// inside it, X²h² + Y²w² <= w²h² in doubled coordinates from the box's centre.
bool EllipseRow(LONG w, LONG h, LONG j, LONG* left, LONG* right) {
  // Doubling keeps pixel centres whole numbers. For a 4 × 4 box and row 0, Y is -3 and rhs is 16 *
  // (16 - 9) = 112; X = 1 fits with 16 and X = 3 fails with 144, so the row is [1, 3). With sides
  // up to kMaxShape the products reach at most 2^60, which fits in 64 bits.
  const std::int64_t W = w, H = h, Y = 2 * static_cast<std::int64_t>(j) + 1 - H;
  const std::int64_t rhs = W * W * (H * H - Y * Y);
  if (rhs < 0) return false;
  auto fits = [&](std::int64_t X) { return X * X * H * H <= rhs; };
  // X = 2x + 1 - w for pixel x of the row; the right half's last pixel.
  std::int64_t x =
      static_cast<std::int64_t>((std::sqrt(static_cast<double>(rhs)) / static_cast<double>(H) + W - 1) / 2);
  // The square root is only a first guess in floating point; the two loops after the clamp settle
  // the last pixel with exact integers. x ends at -1 if no pixel fits.
  x = std::clamp<std::int64_t>(x, 0, W - 1);
  while (x + 1 < W && fits(2 * (x + 1) + 1 - W)) ++x;
  while (x >= 0 && !fits(2 * x + 1 - W)) --x;
  // The left end mirrors the right one, which makes each row symmetric.
  const std::int64_t l = W - 1 - x;
  // Near the tips of a narrow ellipse a row may hold no pixel centre, as in row 0 of a box 2 wide
  // and 8 high.
  if (x < l) return false;
  *left = static_cast<LONG>(l);
  *right = static_cast<LONG>(x + 1);
  return true;
}

void Order(LONG& a, LONG& b) {
  if (a > b) std::swap(a, b);
}

}  // namespace

// An empty rectangle gives a region without bands, the one form an empty region has.
Region::Region(const RECT& r) {
  if (!IsRectEmpty(&r)) m_bands.push_back(Band{r.top, r.bottom, {Span{r.left, r.right}}});
}

// Bands must arrive from top to bottom, as only the last one is compared. Rows 0 and 1 with equal
// spans become one band [0, 2), and rows without spans leave a gap.
void Region::Append(LONG top, LONG bottom, std::vector<Span>&& spans) {
  if (spans.empty() || top >= bottom) return;
  if (!m_bands.empty() && m_bands.back().bottom == top && m_bands.back().spans == spans) {
    m_bands.back().bottom = bottom;
    return;
  }
  m_bands.push_back(Band{top, bottom, std::move(spans)});
}

Region Region::FromRows(LONG top, const std::vector<std::vector<Span>>& rows) {
  Region r;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LONG y = top + static_cast<LONG>(i);
    r.Append(y, y + 1, Normalised(rows[i]));
  }
  return r;
}

// Sorting by y and then x lets one pass build the rows. Points at x = 3, 4, 4 and 7 give [3, 5)
// and [7, 8), so duplicates do no harm.
Region Region::FromPoints(std::vector<POINT> points) {
  std::sort(points.begin(), points.end(),
            [](const POINT& a, const POINT& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  Region r;
  std::size_t i = 0;
  while (i < points.size()) {
    const LONG y = points[i].y;
    Spans spans;
    for (; i < points.size() && points[i].y == y; ++i) {
      const LONG x = points[i].x;
      if (!spans.empty() && x <= spans.back().right)
        spans.back().right = std::max(spans.back().right, x + 1);
      else
        spans.push_back(Span{x, x + 1});
    }
    r.Append(y, y + 1, std::move(spans));
  }
  return r;
}

// Does with rows what CombineSpans does with columns: between two neighbouring cuts neither region
// changes, so one span list covers the whole strip. RGN_COPY returns a and ignores b.
Region Region::Combine(const Region& a, const Region& b, int mode) {
  if (mode == RGN_COPY) return a;
  std::vector<LONG> ys;
  ys.reserve(2 * (a.m_bands.size() + b.m_bands.size()));
  for (const Band& band : a.m_bands) {
    ys.push_back(band.top);
    ys.push_back(band.bottom);
  }
  for (const Band& band : b.m_bands) {
    ys.push_back(band.top);
    ys.push_back(band.bottom);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  // Gives the references below something to bind to where a region has no band.
  static const Spans kNone;
  Region out;
  std::size_t ia = 0, ib = 0;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    const LONG y0 = ys[k], y1 = ys[k + 1];
    while (ia < a.m_bands.size() && a.m_bands[ia].bottom <= y0) ++ia;
    while (ib < b.m_bands.size() && b.m_bands[ib].bottom <= y0) ++ib;
    const Spans& sa = ia < a.m_bands.size() && a.m_bands[ia].top <= y0 ? a.m_bands[ia].spans : kNone;
    const Spans& sb = ib < b.m_bands.size() && b.m_bands[ib].top <= y0 ? b.m_bands[ib].spans : kNone;
    // Skips strips that must come out empty. With nothing in a, only RGN_OR and RGN_XOR can still
    // take pixels from b.
    if (sa.empty() && (sb.empty() || mode == RGN_AND || mode == RGN_DIFF)) continue;
    out.Append(y0, y1, CombineSpans(sa, sb, mode));
  }
  return out;
}

// SIMPLEREGION means exactly one rectangle. This relies on Append having joined equal bands, as a
// split rectangle would count as complex.
int Region::Kind() const {
  if (m_bands.empty()) return NULLREGION;
  return m_bands.size() == 1 && m_bands.front().spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Top and bottom come from the first and last band, but left and right need a look at all bands,
// since any of them may reach furthest.
RECT Region::Box() const {
  if (m_bands.empty()) return RECT{};
  RECT r{m_bands.front().spans.front().left, m_bands.front().top, m_bands.front().spans.back().right,
         m_bands.back().bottom};
  for (const Band& b : m_bands) {
    r.left = std::min(r.left, b.spans.front().left);
    r.right = std::max(r.right, b.spans.back().right);
  }
  return r;
}

bool Region::Contains(LONG x, LONG y) const {
  // Finds the first band ending below y. With bands [0, 5) and [10, 15), y = 5 finds the second,
  // and the test on its top then rejects the gap.
  auto it = std::upper_bound(m_bands.begin(), m_bands.end(), y, [](LONG v, const Band& b) { return v < b.bottom; });
  if (it == m_bands.end() || y < it->top) return false;
  for (const Span& s : it->spans)
    if (x >= s.left && x < s.right) return true;
  return false;
}

bool Region::Intersects(const RECT& r) const {
  if (IsRectEmpty(&r)) return false;
  for (const Band& b : m_bands) {
    if (b.bottom <= r.top || b.top >= r.bottom) continue;
    for (const Span& s : b.spans)
      if (s.left < r.right && s.right > r.left) return true;
  }
  return false;
}

// Moves all edges by the same amount, so order and gaps are kept and nothing has to be merged
// again.
void Region::Offset(LONG dx, LONG dy) {
  for (Band& b : m_bands) {
    b.top += dy;
    b.bottom += dy;
    for (Span& s : b.spans) {
      s.left += dx;
      s.right += dx;
    }
  }
}

// Comparing band by band is enough because equal pixel sets are stored in the same way.
bool Region::operator==(const Region& o) const {
  if (m_bands.size() != o.m_bands.size()) return false;
  for (std::size_t i = 0; i < m_bands.size(); ++i)
    if (m_bands[i].top != o.m_bands[i].top || m_bands[i].bottom != o.m_bands[i].bottom ||
        m_bands[i].spans != o.m_bands[i].spans)
      return false;
  return true;
}

Region EllipseRegion(LONG l, LONG t, LONG r, LONG b) {
  Order(l, r);
  Order(t, b);
  const LONG w = r - l, h = b - t;
  if (w <= 0 || h <= 0 || w > kMaxShape || h > kMaxShape) return Region();
  std::vector<Spans> rows(static_cast<std::size_t>(h));
  for (LONG j = 0; j < h; ++j) {
    LONG left, right;
    if (EllipseRow(w, h, j, &left, &right))
      rows[static_cast<std::size_t>(j)].push_back(Region::Span{l + left, l + right});
  }
  return Region::FromRows(t, rows);
}

// Rows near the top and bottom take their ends from an ew × eh ellipse, and the rows between run
// the full width. Corner sizes may be negative and are limited to the rectangle; below 2 the
// result is a plain rectangle.
Region RoundRectRegion(LONG l, LONG t, LONG r, LONG b, LONG ew, LONG eh) {
  Order(l, r);
  Order(t, b);
  const LONG w = r - l, h = b - t;
  if (w <= 0 || h <= 0) return Region();
  ew = std::min(ew < 0 ? -ew : ew, w);
  eh = std::min(eh < 0 ? -eh : eh, h);
  if (ew < 2 || eh < 2) return Region(RECT{l, t, r, b});
  if (ew > kMaxShape || eh > kMaxShape || h > kMaxShape) return Region();
  std::vector<Spans> rows(static_cast<std::size_t>(h));
  for (LONG y = t; y < b; ++y) {
    // Maps the row to one of the corner ellipse. With eh = 6, the top three rows use ellipse rows
    // 0 to 2 and the bottom three use 3 to 5; for the others row stays -1.
    const LONG k = y - t, fromBottom = b - 1 - y;
    LONG row = -1;
    if (k < eh / 2)
      row = k;
    else if (fromBottom < eh / 2)
      row = eh - 1 - fromBottom;
    // The right end is the ellipse's, moved to the right edge. With l = 0, r = 20 and ew = 6,
    // ellipse row [1, 5) gives [1, 19).
    Spans& spans = rows[static_cast<std::size_t>(k)];
    LONG left, right;
    if (row < 0)
      spans.push_back(Region::Span{l, r});
    else if (EllipseRow(ew, eh, row, &left, &right))
      spans.push_back(Region::Span{l + left, r - ew + right});
  }
  return Region::FromRows(t, rows);
}

// A pixel is inner if its four direct neighbours also belong to the shape, which intersecting with
// four shifted copies tests at once. What remains is a border one pixel thick: a 5 × 5 square
// loses its inner 3 × 3 and keeps 16 pixels.
Region OutlineOf(const Region& shape) {
  Region inner = shape;
  for (const POINT d : {POINT{1, 0}, POINT{-1, 0}, POINT{0, 1}, POINT{0, -1}}) {
    Region moved = shape;
    moved.Offset(d.x, d.y);
    inner = Region::Combine(inner, moved, RGN_AND);
  }
  return Region::Combine(shape, inner, RGN_DIFF);
}

// ---------------------------------------------------------------------------------------
// The region functions.

namespace {

// An empty region also gets a real handle, so callers can use it as a destination for CombineRgn.
HRGN NewRegion(Region r) {
  auto object = std::make_unique<RegionObject>();
  object->region = std::move(r);
  return static_cast<HRGN>(AddObject(std::move(object)));
}

// Lets the two corners come in any order; without it, swapped corners would read as an empty
// rectangle.
RECT Ordered(int x1, int y1, int x2, int y2) {
  LONG l = x1, t = y1, r = x2, b = y2;
  Order(l, r);
  Order(t, b);
  return RECT{l, t, r, b};
}

}  // namespace

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) { return NewRegion(Region(Ordered(x1, y1, x2, y2))); }

HRGN CreateRectRgnIndirect(const RECT* lprect) {
  return lprect != nullptr ? CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int x1, int y1, int x2, int y2) { return NewRegion(EllipseRegion(x1, y1, x2, y2)); }

HRGN CreateEllipticRgnIndirect(const RECT* lprect) {
  return lprect != nullptr ? CreateEllipticRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int x1, int y1, int x2, int y2, int w, int h) {
  return NewRegion(RoundRectRegion(x1, y1, x2, y2, w, h));
}

// The result is computed in full before it is assigned, so the destination may also be one of the
// sources. hrgnSrc2 may be null for RGN_COPY alone.
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  RegionObject* dst = FindRegion(hrgnDst);
  RegionObject* a = FindRegion(hrgnSrc1);
  RegionObject* b = FindRegion(hrgnSrc2);
  if (dst == nullptr || a == nullptr || iMode < RGN_AND || iMode > RGN_COPY) return ERROR;
  if (iMode != RGN_COPY && b == nullptr) return ERROR;
  dst->region = iMode == RGN_COPY ? a->region : Region::Combine(a->region, b->region, iMode);
  // An empty result is reported as NULLREGION, which is a success and distinct from ERROR.
  return dst->region.Kind();
}

// Replaces the contents in place, so the handle stays the same.
BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  RegionObject* r = FindRegion(hrgn);
  if (r == nullptr) return FALSE;
  r->region = Region(Ordered(left, top, right, bottom));
  return TRUE;
}

int OffsetRgn(HRGN hrgn, int x, int y) {
  RegionObject* r = FindRegion(hrgn);
  if (r == nullptr) return ERROR;
  r->region.Offset(x, y);
  return r->region.Kind();
}

BOOL PtInRegion(HRGN hrgn, int x, int y) {
  RegionObject* r = FindRegion(hrgn);
  return r != nullptr && r->region.Contains(x, y);
}

BOOL RectInRegion(HRGN hrgn, const RECT* lprect) {
  RegionObject* r = FindRegion(hrgn);
  return r != nullptr && lprect != nullptr && r->region.Intersects(*lprect);
}

int GetRgnBox(HRGN hrgn, RECT* lprc) {
  RegionObject* r = FindRegion(hrgn);
  if (r == nullptr || lprc == nullptr) return ERROR;
  *lprc = r->region.Box();
  return r->region.Kind();
}

// An unknown handle gives FALSE, even when both arguments are the same bad handle.
BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  RegionObject* a = FindRegion(hrgn1);
  RegionObject* b = FindRegion(hrgn2);
  return a != nullptr && b != nullptr && a->region == b->region;
}
