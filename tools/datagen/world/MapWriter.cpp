/*
 * Generates a whole game map from one seed, then packs it into map file bytes or loads it into the
 * world. CMapBuilder runs a fixed chain of steps over shared cell arrays: heights decide land and
 * sea, mountains, terrain and rivers reshape the land, then regions, cities, bays, sea nodes and
 * products are laid on top, and a layer for each scenario adds facilities, levels and roads. Later
 * steps read what earlier ones left in m_map, and several draw from one shared generator, so
 * reordering them changes or breaks the map. The image functions split the finished CGeneratedMap
 * into a fixed part and a scenario part, which are written to disk or decoded into g_World.
 */
#include "tools/datagen/world/MapWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

#include "platform/files/Files.h"
#include "tools/datagen/GenRandom.h"
#include "turn/scenario/ScenarioFile.h"
#include "world/World.h"
#include "world/map/WorldMap.h"

namespace {

// Read as three rows of four, north to south and west to east within a row; Regions picks the
// entry by row * 4 + column. Code 18 is absent from the run, so it belongs to a land region.
constexpr u8 kSeaRegionCodes[12] = {14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26};
// The 12 is the length of kSeaRegionCodes; the two must change together, or landCodes in Regions
// no longer has one code for each seed.
constexpr int kLandRegions = kGeneratedRegions - 12;
constexpr int kProducts = 31;
// More than the 100 nodes need, so that some bays end up in baysWithoutNode. A short coast can
// yield fewer.
constexpr int kBaysWanted = 112;
constexpr int kNoOwner = -1;

// Mixes a lattice point and a salt into 32 bits. It works in unsigned arithmetic, where overflow
// wraps, so a point gives the same value on each call and nothing has to be stored.
u32 HashLattice(int ix, int iy, u32 salt) {
  u32 h = static_cast<u32>(ix) * 0x8DA6B343u ^ static_cast<u32>(iy) * 0xD8163841u ^ salt * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

// Dividing by 2^32 gives a value from 0 up to but not including 1.
double Lattice(int ix, int iy, u32 salt) { return HashLattice(ix, iy, salt) / 4294967296.0; }

// Eases t from 0 to 1 with zero slope at both ends, so the noise shows no creases along lattice
// lines.
double Smooth(double t) { return t * t * (3 - 2 * t); }

int FloorInt(double v) {
  // The cast rounds towards zero, so negative fractions need one less: -0.5 casts to 0 and becomes
  // -1, while -2.0 stays -2.
  const int i = static_cast<int>(v);
  return v < i ? i - 1 : i;
}

// Blends the random values at the four lattice corners around (u, v), first along u, then along v.
// With spacing 110, u = 165 lies between lattice columns 1 and 2, at fraction 0.5. A larger
// spacing gives broader shapes.
double ValueNoise(double u, double v, double spacing, u32 salt) {
  const double fu = u / spacing;
  const double fv = v / spacing;
  const int iu = FloorInt(fu);
  const int iv = FloorInt(fv);
  const double tu = Smooth(fu - iu);
  const double tv = Smooth(fv - iv);
  const double a = Lattice(iu, iv, salt), b = Lattice(iu + 1, iv, salt);
  const double c = Lattice(iu, iv + 1, salt), d = Lattice(iu + 1, iv + 1, salt);
  return (a + (b - a) * tu) * (1 - tv) + (c + (d - c) * tu) * tv;
}

// Four octaves, 0..1.
double Fractal(double u, double v, u32 salt) {
  double sum = 0;
  double weight = 0;
  double amplitude = 1;
  double spacing = 110;
  // The spacings run 110, 55, 27.5, 13.75 and 6.875, with weights falling by 0.55 each time. The
  // salt moves on by 7919 for each octave so that the layers do not repeat one another's pattern.
  for (int octave = 0; octave < 5; ++octave) {
    sum += amplitude * ValueNoise(u, v, spacing, salt + static_cast<u32>(octave) * 7919u);
    weight += amplitude;
    amplitude *= 0.55;
    spacing *= 0.5;
  }
  // Dividing by the summed weights brings the result back to the 0..1 range of a single noise.
  return sum / weight;
}

// ---- the grid ----

// The value below which p percent of the values lie.
double Quantile(std::vector<double> values, int p) {
  // With 1000 values and p = 58 this is the element at index 580 in sorted order. The list must
  // not be empty and p must be below 100, so that an element exists there. The vector is taken by
  // value because nth_element reorders it.
  const auto at = values.begin() + static_cast<std::ptrdiff_t>(values.size() * static_cast<std::size_t>(p) / 100);
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

bool InMap(int x, int y) {
  // Odd rows are one cell shorter than even ones. Their last slot still exists in the cell arrays,
  // so an index alone does not prove that a cell is on the map.
  return y >= 0 && y < kMapHeight && x >= 0 && x < kMapWidth - (y & 1);
}
int Index(int x, int y) { return x + kMapWidth * y; }
int ColumnOf(int x, int y) { return 2 * x + (y & 1); }  // doubled column: every step moves it by one

template <class F>
void ForEachCell(F f) {
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kMapWidth - (y & 1); ++x) f(x, y);
}

// The game's step table, inlined: the generator walks the grid millions of times.
template <class F>
void ForEachNeighbour(int x, int y, F f) {
  for (u32 d = 0; d < kDirectionCount; ++d) {
    // The offsets depend on the parity of the row being left, since odd rows lie half a cell to
    // the side. Neighbours come in table order, which settles ties for callers that keep the first
    // match; a return inside f skips one neighbour, not the rest.
    const CMapStep& step = kMapDirectionTable[y & 1][d];
    const int nx = x + step.dx;
    const int ny = y + step.dy;
    if (InMap(nx, ny)) f(nx, ny, d);
  }
}

// River cells count as ground, so regions, products and roads may use them; mountains and lakes do
// not.
bool IsGround(u8 t) { return t >= kLandPlain && t <= kLandTypeLastRiver && t != kLandMountains && t != kLandLake; }
bool IsSeaWater(u8 t) { return IsSeaLandType(t); }
bool IsShipWater(u8 t) { return IsSeaLandType(t) || IsBayLandType(t); }

// The terrain 0..4 (plain, desert, forest, jungle, marsh) of a ground cell.
int TerrainOf(u8 t) { return t <= kLandMarsh ? t - kLandPlain : (t - kLandTypeFirstRiver) % 5; }

// The ten river forms: the six pairs of directions, then the four single directions.
int RiverForm(u32 dirs) {
  // Bit d stands for direction d, and the position in the table is the form number: a river
  // joining directions 1 and 2 has mask 0x6 and form 3. The order fixes the land type written to
  // the map.
  static const u32 kForms[kRiverForms] = {0x3, 0x5, 0x9, 0x6, 0xA, 0xC, 0x1, 0x2, 0x4, 0x8};
  for (int f = 0; f < kRiverForms; ++f)
    if (kForms[f] == dirs) return f;
  // A mask outside the table, such as one with three directions, falls back to form 0.
  return 0;
}

// Gives the direction that leads from a to b, or -1 when they are not neighbours. Callers shift a
// bit by the result, so they must pass adjacent cells.
int DirectionBetween(int ax, int ay, int bx, int by) {
  for (int d = 0; d < kDirectionCount; ++d) {
    const CMapStep& step = kMapDirectionTable[ay & 1][d];
    if (ax + step.dx == bx && ay + step.dy == by) return d;
  }
  return -1;
}

// The map distance, as MapDistance gives it.
int Distance(int ax, int ay, int bx, int by) {
  // In doubled columns a step changes the row and the column by one each, so the larger difference
  // is the number of steps. The next cell in the same row is two columns away and therefore at
  // distance 2.
  const int dx = std::abs(ColumnOf(ax, ay) - ColumnOf(bx, by));
  const int dy = std::abs(ay - by);
  return dx > dy ? dx : dy;
}
int DistanceOf(int a, int b) { return Distance(a % kMapWidth, a / kMapWidth, b % kMapWidth, b / kMapWidth); }

CMapPoint PointOf(int i) { return CMapPoint(static_cast<s16>(i % kMapWidth), static_cast<s16>(i / kMapWidth)); }

class CMapBuilder {
 public:
  // The arrays start as a map of open ocean in the first sea region with no products, so the steps
  // fill in just what differs.
  explicit CMapBuilder(u32 seed) : m_random(seed), m_seed(seed) {
    m_map.seed = seed;
    m_map.land.assign(kMapCellCount, kLandOcean);
    m_map.region.assign(kMapCellCount, kSeaRegionCodes[0]);
    m_map.product.assign(kMapCellCount, 255);
    m_height.assign(kMapCellCount, 0.0);
  }

  // Runs the steps in the order their inputs need: Terrain gives the ground its type before Rivers
  // encodes it, Regions must precede MakeBay, which copies a region code, and Cities sets m_isCity
  // before Products and the road search read it. The map is moved out at the end, so a builder
  // serves for one call.
  CGeneratedMap Build() {
    Heights();
    LandAndWater();
    Mountains();
    Terrain();
    Rivers();
    Regions();
    Cities();
    Bays();
    Nodes();
    Products();
    for (int s = 0; s < kGeneratedScenarios; ++s) Layer(s);
    return std::move(m_map);
  }

 private:
  u8& Land(int x, int y) { return m_map.land[static_cast<std::size_t>(Index(x, y))]; }

  void Heights() {
    ForEachCell([&](int x, int y) {
      const double u = ColumnOf(x, y);  // 0..498; one column is as wide on screen as a row is high
      const double v = y;
      double h = Fractal(u, v, m_seed);
      // Falls from 1 inside the map to 0 at its rim, over 60 columns at the sides and 25 rows at
      // top and bottom. The penalty grows with its square: at column 30 in a middle row edge is
      // 0.5 and the height loses 0.1, at the rim 0.4. This pushes land away from the borders.
      const double edge = std::min({u / 60.0, (498 - u) / 60.0, v / 25.0, (224 - v) / 25.0, 1.0});
      h -= (1 - edge) * (1 - edge) * 0.4;
      m_height[static_cast<std::size_t>(Index(x, y))] = h;
    });
  }

  void LandAndWater() {
    std::vector<double> sorted;
    ForEachCell([&](int x, int y) { sorted.push_back(m_height[static_cast<std::size_t>(Index(x, y))]); });
    // About 58 percent of the cells fall below this height and become ocean, whatever the seed's
    // noise looks like. The forced border takes a little more.
    const double threshold = Quantile(sorted, 58);
    ForEachCell([&](int x, int y) {
      // A strip of ocean round the map, whatever the height, keeps land cells off the map's edge.
      const bool border = y < 2 || y > kMapHeight - 3 || ColumnOf(x, y) < 4 || ColumnOf(x, y) > 494;
      Land(x, y) = !border && m_height[static_cast<std::size_t>(Index(x, y))] >= threshold ? kLandPlain : kLandOcean;
    });
    // Islets sink; small inland waters become lakes.
    Components([](u8 t) { return t == kLandPlain; }, [&](const std::vector<int>& cells, bool) {
      // Sinking comes before the lake pass, so a small island inside a lake counts as part of its
      // water.
      if (cells.size() < 40)
        for (int i : cells) m_map.land[static_cast<std::size_t>(i)] = kLandOcean;
    });
    Components([](u8 t) { return t == kLandOcean; }, [&](const std::vector<int>& cells, bool border) {
      // Enclosed water of more than 300 cells stays ocean and is later treated as sea.
      if (!border && cells.size() <= 300)
        for (int i : cells) m_map.land[static_cast<std::size_t>(i)] = kLandLake;
    });
    // Coastal sea: sea within two steps of land.
    std::vector<int> depth(kMapCellCount, -1);
    // The search starts from all land cells at once, so a cell's depth is its distance to the
    // nearest of them. It relies on land still being plain everywhere, as it is before Mountains
    // and Terrain run.
    std::vector<int> queue;
    ForEachCell([&](int x, int y) {
      if (Land(x, y) == kLandPlain) {
        depth[static_cast<std::size_t>(Index(x, y))] = 0;
        queue.push_back(Index(x, y));
      }
    });
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int i = queue[head];
      const int di = depth[static_cast<std::size_t>(i)];
      // Cells at depth 2 are already coastal but pass nothing on, which limits the belt to two
      // steps.
      if (di == 2) continue;
      ForEachNeighbour(i % kMapWidth, i / kMapWidth, [&](int nx, int ny, u32) {
        const int n = Index(nx, ny);
        // Lakes are no longer kLandOcean here, so they never turn into coastal sea.
        if (depth[static_cast<std::size_t>(n)] >= 0 || m_map.land[static_cast<std::size_t>(n)] != kLandOcean) return;
        depth[static_cast<std::size_t>(n)] = di + 1;
        m_map.land[static_cast<std::size_t>(n)] = kLandCoastalSea;
        queue.push_back(n);
      });
    }
  }

  // Calls done(cells, touches the border) for each 4-connected component of cells passing test.
  template <class Test, class Done>
  void Components(Test test, Done done) {
    // Cells are marked when queued, so each enters one component once. A component is complete
    // before done is called, and done may change the land of its cells, since marked cells are not
    // tested again.
    std::vector<char> seen(kMapCellCount, 0);
    ForEachCell([&](int x, int y) {
      const int start = Index(x, y);
      if (seen[static_cast<std::size_t>(start)] || !test(m_map.land[static_cast<std::size_t>(start)])) return;
      std::vector<int> cells{start};
      seen[static_cast<std::size_t>(start)] = 1;
      bool border = false;
      for (std::size_t k = 0; k < cells.size(); ++k) {
        const int cx = cells[k] % kMapWidth;
        const int cy = cells[k] / kMapWidth;
        // The last column is 249 on even rows and 248 on odd ones, so the test takes both.
        if (cy == 0 || cy == kMapHeight - 1 || cx == 0 || cx >= kMapWidth - 2) border = true;
        ForEachNeighbour(cx, cy, [&](int nx, int ny, u32) {
          const int n = Index(nx, ny);
          if (seen[static_cast<std::size_t>(n)] || !test(m_map.land[static_cast<std::size_t>(n)])) return;
          seen[static_cast<std::size_t>(n)] = 1;
          cells.push_back(n);
        });
      }
      done(cells, border);
    });
  }

  bool NextToWater(int x, int y) const {
    bool water = false;
    ForEachNeighbour(x, y, [&](int nx, int ny, u32) {
      const u8 t = m_map.land[static_cast<std::size_t>(Index(nx, ny))];
      water = water || IsWaterLandType(t);
    });
    return water;
  }

  void Mountains() {
    std::vector<double> heights;
    ForEachCell([&](int x, int y) {
      if (Land(x, y) == kLandPlain) heights.push_back(m_height[static_cast<std::size_t>(Index(x, y))]);
    });
    // The median is taken over the land cells alone, so the sea's low heights do not pull it down.
    const double median = Quantile(heights, 50);
    // Ridges: where a noise of its own crosses its middle, on the upper half of the land.
    ForEachCell([&](int x, int y) {
      if (Land(x, y) != kLandPlain || m_height[static_cast<std::size_t>(Index(x, y))] < median || NextToWater(x, y)) return;
      // The ridge value peaks at 1 where the noise is 0.5. The limit of 0.94 keeps noise between
      // 0.47 and 0.53, a thin band that winds over the map like a mountain chain.
      const double ridge = 1 - std::abs(2 * ValueNoise(ColumnOf(x, y), y, 45, m_seed ^ 0xA11u) - 1);
      if (ridge > 0.94) Land(x, y) = kLandMountains;
    });
  }

  void Terrain() {
    ForEachCell([&](int x, int y) {
      if (Land(x, y) != kLandPlain) return;
      // A second fractal with its own salt serves as moisture, independent of the heights.
      const double m = Fractal(ColumnOf(x, y), y, m_seed ^ 0x5EEDu);
      const double south = y / 224.0;
      u8 t = kLandPlain;
      // The first matching test wins. In row 200 a moisture of 0.7 gives jungle, not marsh,
      // because the southern test comes first. Desert is limited to rows 45 to 190, and in rows 0
      // to 40 all that is not marsh becomes forest, so no plain remains there.
      if (south > 0.72 && m > 0.47) t = kLandJungle;
      else if (m < 0.38 && south > 0.2 && south < 0.85) t = kLandDesert;
      else if (m > 0.66) t = kLandMarsh;
      else if (m > 0.55 || south < 0.18) t = kLandForest;
      Land(x, y) = t;
    });
  }

  void Rivers() {
    std::vector<int> sources;
    ForEachCell([&](int x, int y) {
      if (!IsGround(Land(x, y))) return;
      bool byMountain = false;
      ForEachNeighbour(x, y, [&](int nx, int ny, u32) { byMountain = byMountain || Land(nx, ny) == kLandMountains; });
      if (byMountain) sources.push_back(Index(x, y));
    });
    // Rivers are tried in random order, so the 28 that are made do not gather in the first rows
    // scanned.
    m_random.Shuffle(sources);
    std::vector<char> river(kMapCellCount, 0);
    int made = 0;
    for (int source : sources) {
      if (made == 28) break;
      if (river[static_cast<std::size_t>(source)]) continue;
      std::vector<int> path{source};
      int end = -1;  // the water or river cell the last cell runs into
      // Each turn adds the lowest free neighbour, even if it lies higher than the current cell, so
      // a course can cross a rise. It ends at water or another river, at a dead end, or at 120
      // cells.
      while (path.size() < 120 && end < 0) {
        const int cx = path.back() % kMapWidth;
        const int cy = path.back() / kMapWidth;
        int next = -1;
        double lowest = 1e9;
        ForEachNeighbour(cx, cy, [&](int nx, int ny, u32) {
          const int n = Index(nx, ny);
          const u8 t = Land(nx, ny);
          if (end >= 0) return;
          // A source may lie beside an existing river without joining it at once; from the second
          // cell on, touching a river ends the course.
          if (IsWaterLandType(t) || (river[static_cast<std::size_t>(n)] && path.size() > 1)) {
            end = n;
            return;
          }
          // Cells already in the path are barred, so a course cannot loop back on itself.
          if (!IsGround(t) || river[static_cast<std::size_t>(n)] || std::find(path.begin(), path.end(), n) != path.end()) return;
          // The random part adds less than 0.03, enough to bend the course where heights are
          // nearly equal.
          const double h = m_height[static_cast<std::size_t>(n)] + m_random.Below(1000) * 0.00003;
          if (h < lowest) {
            lowest = h;
            next = n;
          }
        });
        if (end >= 0 || next < 0) break;
        path.push_back(next);
      }
      // Courses that reach no water or river, or have fewer than six cells, are dropped before the
      // map is touched. Only kept ones count towards the 28.
      if (end < 0 || path.size() < 6) continue;
      // The end cell is appended to give the last river cell its outflow direction. The loop below
      // stops before it, so the water or older river there keeps its type.
      path.push_back(end);
      for (std::size_t k = 0; k + 1 < path.size(); ++k) {
        const int cx = path[k] % kMapWidth;
        const int cy = path[k] / kMapWidth;
        u32 dirs = 0;
        // The source has no previous cell, so its mask holds one direction and selects one of the
        // last four forms.
        if (k > 0) dirs |= 1u << DirectionBetween(cx, cy, path[k - 1] % kMapWidth, path[k - 1] / kMapWidth);
        dirs |= 1u << DirectionBetween(cx, cy, path[k + 1] % kMapWidth, path[k + 1] / kMapWidth);
        // TerrainOf reads the cell before it is overwritten, so the ground shows through: forest,
        // 2, with form 3 gives kLandTypeFirstRiver + 17.
        Land(cx, cy) = static_cast<u8>(kLandTypeFirstRiver + TerrainOf(Land(cx, cy)) + 5 * RiverForm(dirs));
        river[static_cast<std::size_t>(path[k])] = 1;
      }
      ++made;
    }
  }

  void Regions() {
    // Land regions grow from seeds spread as far from each other as they can be.
    std::vector<int> ground;
    ForEachCell([&](int x, int y) {
      if (IsGround(Land(x, y))) ground.push_back(Index(x, y));
    });
    std::vector<int> sample;
    // Every fifth ground cell is enough to place seeds and cuts the distance work by the same
    // factor. There must be some ground, or the first draw has nothing to pick from.
    for (std::size_t k = 0; k < ground.size(); k += 5) sample.push_back(ground[k]);
    std::vector<int> seeds{sample[m_random.Below(static_cast<u32>(sample.size()))]};
    std::vector<int> nearest(sample.size(), 1 << 30);
    while (static_cast<int>(seeds.size()) < kLandRegions) {
      std::size_t best = 0;
      for (std::size_t k = 0; k < sample.size(); ++k) {
        // nearest keeps each sample's distance to its closest seed so far, so comparing with the
        // newest seed is enough. The sample with the largest value becomes the next seed.
        nearest[k] = std::min(nearest[k], DistanceOf(sample[k], seeds.back()));
        if (nearest[k] > nearest[best]) best = k;
      }
      seeds.push_back(sample[best]);
    }
    // East first, so the codes run from the east to the west.
    std::sort(seeds.begin(), seeds.end(), [](int a, int b) {
      const int ca = ColumnOf(a % kMapWidth, a / kMapWidth), cb = ColumnOf(b % kMapWidth, b / kMapWidth);
      // Equal columns fall back to the cell index, so the order, and with it the codes, is the
      // same on each run.
      return ca != cb ? ca > cb : a < b;
    });
    // Seed k takes the k-th code that is not a sea code: seeds 0 to 13 get codes 0 to 13, and seed
    // 14 gets 18.
    std::vector<u8> landCodes;
    for (u32 code = 0; code < kGeneratedRegions; ++code)
      if (!IsGeneratedSeaRegion(code)) landCodes.push_back(static_cast<u8>(code));

    // Mountains and lakes belong to land regions too, and the flood passes through them.
    auto isLandish = [](u8 t) { return !IsSeaWater(t); };
    std::vector<int> owner(kMapCellCount, kNoOwner);
    std::vector<int> queue;
    for (int k = 0; k < kLandRegions; ++k) {
      owner[static_cast<std::size_t>(seeds[static_cast<std::size_t>(k)])] = k;
      queue.push_back(seeds[static_cast<std::size_t>(k)]);
    }
    // All seeds share one queue, so the regions grow at the same pace and meet about halfway. A
    // cell keeps its first owner.
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int i = queue[head];
      ForEachNeighbour(i % kMapWidth, i / kMapWidth, [&](int nx, int ny, u32) {
        const int n = Index(nx, ny);
        if (owner[static_cast<std::size_t>(n)] != kNoOwner || !isLandish(Land(nx, ny))) return;
        owner[static_cast<std::size_t>(n)] = owner[static_cast<std::size_t>(i)];
        queue.push_back(n);
      });
    }
    ForEachCell([&](int x, int y) {
      const std::size_t i = static_cast<std::size_t>(Index(x, y));
      if (IsSeaWater(Land(x, y))) {
        // Cuts the sea into a grid of 4 by 3. Column 300 in row 100 gives column 2, row 1, entry
        // 6, so region 21.
        const int column = ColumnOf(x, y) * 4 / 500;
        const int row = y * 3 / kMapHeight;
        m_map.region[i] = kSeaRegionCodes[row * 4 + column];
        return;
      }
      // This happens on landmasses without a seed, so one region can cover several islands. Ties
      // go to the lower seed number.
      if (owner[i] == kNoOwner) {  // land that no seed reached: the nearest seed's
        int best = 0;
        for (int k = 1; k < kLandRegions; ++k)
          if (Distance(x, y, seeds[static_cast<std::size_t>(k)] % kMapWidth, seeds[static_cast<std::size_t>(k)] / kMapWidth) <
              Distance(x, y, seeds[static_cast<std::size_t>(best)] % kMapWidth, seeds[static_cast<std::size_t>(best)] / kMapWidth))
            best = k;
        owner[i] = best;
      }
      m_map.region[i] = landCodes[static_cast<std::size_t>(owner[i])];
    });

    // Landmasses, numbered from 1; culture zones by the seed's place on the map.
    std::vector<u8> mass(kMapCellCount, 0);
    u8 masses = 0;
    Components(isLandish, [&](const std::vector<int>& cells, bool) {
      ++masses;
      for (int i : cells) mass[static_cast<std::size_t>(i)] = masses;
    });
    for (int k = 0; k < kLandRegions; ++k) {
      const int seed = seeds[static_cast<std::size_t>(k)];
      const u8 code = landCodes[static_cast<std::size_t>(k)];
      // A region takes the landmass of its seed, even when some of its cells lie on another one.
      m_map.regionLandmass[code] = mass[static_cast<std::size_t>(seed)];
      m_map.regionCultureZone[code] = CultureZoneAt(ColumnOf(seed % kMapWidth, seed / kMapWidth), seed / kMapWidth);
      m_regionSeeds[code] = seed;
    }
  }

  // 0 Japan, 1 China, 2 Mongolia, 3 India, 4 Islam, 5 Eastern Europe, 6 Western Europe.
  static u8 CultureZoneAt(int column, int y) {
    // The bands run from east to west, and the two middle ones split north from south at different
    // rows. Column 350 gives 0.70: row 60 yields zone 2, row 100 zone 1.
    const double east = column / 498.0;
    if (east > 0.86) return 0;
    if (east > 0.62) return y < 80 ? 2 : 1;
    if (east > 0.44) return y < 95 ? 2 : 3;
    if (east > 0.27) return 4;
    if (east > 0.13) return 5;
    return 6;
  }

  // A city stands on plain, desert, forest or marsh: land its territory claims.
  bool CanHoldCity(int i) const {
    const int x = i % kMapWidth;
    const int y = i / kMapWidth;
    const u8 t = m_map.land[static_cast<std::size_t>(i)];
    const bool claimable = t == kLandPlain || t == kLandDesert || t == kLandForest || t == kLandMarsh;
    // The margins here and below keep the cells within two steps of a city, where Layer puts
    // facilities, inside the map.
    if (!claimable || y < 4 || y > kMapHeight - 5) return false;
    const int column = ColumnOf(x, y);
    if (column < 8 || column > 490) return false;
    // Compares with all sites placed so far, using the current m_citySpacing, so the answer can
    // change as Cities lowers the spacing.
    for (const CMapPoint& p : m_map.citySites)
      if (Distance(x, y, p.x, p.y) < m_citySpacing) return false;
    return true;
  }

  void Cities() {
    // One city for each land region first, as near its seed as the spacing allows.
    std::array<std::vector<int>, kGeneratedRegions> cellsOf;
    ForEachCell([&](int x, int y) {
      const int i = Index(x, y);
      if (IsGround(Land(x, y))) cellsOf[m_map.region[static_cast<std::size_t>(i)]].push_back(i);
    });
    // These sites come first in citySites, and Layer uses a leading part of that list, so a
    // scenario with few cities still spreads them over the regions.
    for (u32 code = 0; code < kGeneratedRegions; ++code) {
      if (IsGeneratedSeaRegion(code)) continue;
      const int seed = m_regionSeeds[code];
      int best = -1;
      int bestDistance = 1 << 30;
      for (int i : cellsOf[code]) {
        const int d = DistanceOf(i, seed);
        // The cheap distance test goes first, since CanHoldCity walks the list of sites.
        if (d < bestDistance && CanHoldCity(i)) {
          bestDistance = d;
          best = i;
        }
      }
      // A region with no suitable cell simply gets no city here.
      if (best >= 0) m_map.citySites.push_back(PointOf(best));
    }
    // Then anywhere, the spacing shrinking while the sites do not reach 80.
    std::vector<int> ground;
    ForEachCell([&](int x, int y) {
      if (IsGround(Land(x, y))) ground.push_back(Index(x, y));
    });
    m_random.Shuffle(ground);
    // Each round walks the same shuffled cells with a spacing one smaller, from 7 down to 2. At 2
    // it stops, so no two cities touch, even if fewer than the wanted sites were found.
    while (static_cast<int>(m_map.citySites.size()) < kGeneratedCitySites && m_citySpacing > 1) {
      for (int i : ground) {
        if (static_cast<int>(m_map.citySites.size()) == kGeneratedCitySites) break;
        if (CanHoldCity(i)) m_map.citySites.push_back(PointOf(i));
      }
      --m_citySpacing;
    }
    m_isCity.assign(kMapCellCount, 0);
    for (const CMapPoint& p : m_map.citySites) m_isCity[static_cast<std::size_t>(Index(p.x, p.y))] = 1;
  }

  // Turns a sea cell into a bay whose type names the side where its land lies. The bay leaves its
  // sea region and joins that neighbour's, so landDirection must lead to a cell on the map with
  // its region already set.
  void MakeBay(int x, int y, u32 landDirection) {
    Land(x, y) = static_cast<u8>(kLandTypeFirstBay + landDirection);
    s16 lx = static_cast<s16>(x);
    s16 ly = static_cast<s16>(y);
    StepMapXY(lx, ly, landDirection);
    m_map.region[static_cast<std::size_t>(Index(x, y))] = m_map.region[static_cast<std::size_t>(Index(lx, ly))];
    m_bays.push_back(Index(x, y));
  }

  void Bays() {
    // Every city by the sea gets a bay for its port.
    m_portBay.assign(m_map.citySites.size(), -1);
    for (std::size_t c = 0; c < m_map.citySites.size(); ++c) {
      const CMapPoint city = m_map.citySites[c];
      ForEachNeighbour(city.x, city.y, [&](int nx, int ny, u32 d) {
        // A bay is no longer coastal sea, so when two cities touch the same cell the earlier one
        // gets it and the other must find a different cell or stay without a port.
        if (m_portBay[c] >= 0 || Land(nx, ny) != kLandCoastalSea) return;
        // d leads from the city to the sea; the bay needs the way back.
        MakeBay(nx, ny, ReverseDirection(d));
        m_portBay[c] = Index(nx, ny);
      });
    }
    // Then bays along the coasts, apart from each other.
    std::vector<int> shore;
    // Collected after the ports are made, so their cells are not offered again.
    ForEachCell([&](int x, int y) {
      if (Land(x, y) != kLandCoastalSea) return;
      bool byGround = false;
      ForEachNeighbour(x, y, [&](int nx, int ny, u32) { byGround = byGround || IsGround(Land(nx, ny)); });
      if (byGround) shore.push_back(Index(x, y));
    });
    m_random.Shuffle(shore);
    for (int i : shore) {
      if (static_cast<int>(m_bays.size()) >= kBaysWanted) break;
      const int x = i % kMapWidth;
      const int y = i / kMapWidth;
      bool apart = true;
      // Ports count here as well, so a new bay keeps seven steps from them; ports themselves are
      // not held apart.
      for (int b : m_bays) apart = apart && Distance(x, y, b % kMapWidth, b / kMapWidth) >= 7;
      if (!apart) continue;
      // kDirectionCount means none found yet. Shore cells touch ground and MakeBay changes only
      // sea cells, so a direction is found.
      u32 toLand = kDirectionCount;
      ForEachNeighbour(x, y, [&](int nx, int ny, u32 d) {
        if (toLand == kDirectionCount && IsGround(Land(nx, ny))) toLand = d;
      });
      MakeBay(x, y, toLand);
    }
  }

  void Nodes() {
    // The first 100 bays carry the nodes, the ports first.
    std::vector<int> nodeCells;
    // m_bays holds the ports first, and a bay's place in it becomes its node number.
    for (int b : m_bays) {
      if (static_cast<int>(nodeCells.size()) < kSeaRouteNodeCount) nodeCells.push_back(b);
      else m_map.baysWithoutNode.push_back(PointOf(b));
    }
    m_map.nodeCount = static_cast<int>(nodeCells.size());
    std::vector<int> nodeAt(kMapCellCount, -1);
    for (std::size_t n = 0; n < nodeCells.size(); ++n) nodeAt[static_cast<std::size_t>(nodeCells[n])] = static_cast<int>(n);

    // Each node links the three nearest nodes through the sea, and is linked back while it
    // has room.
    std::vector<std::vector<int>> links(nodeCells.size());
    for (std::size_t n = 0; n < nodeCells.size(); ++n) {
      NewSearch();
      std::vector<int> queue{nodeCells[n]};
      Reach(nodeCells[n], -1, 0);
      // The breadth-first search meets nodes in order of sea distance, so the first three found
      // are the nearest. Cells 90 steps out are still looked at but not expanded, so a remote node
      // may have fewer links.
      for (std::size_t head = 0; head < queue.size() && links[n].size() < 3; ++head) {
        const int i = queue[head];
        const int found = nodeAt[static_cast<std::size_t>(i)];
        if (found >= 0 && found != static_cast<int>(n)) links[n].push_back(found);
        if (m_depth[static_cast<std::size_t>(i)] >= 90) continue;
        ForEachNeighbour(i % kMapWidth, i / kMapWidth, [&](int nx, int ny, u32) {
          const int c = Index(nx, ny);
          if (Reached(c) || !IsShipWater(Land(nx, ny))) return;
          Reach(c, i, m_depth[static_cast<std::size_t>(i)] + 1);
          queue.push_back(c);
        });
      }
    }
    for (std::size_t n = 0; n < links.size(); ++n)
      for (int m : std::vector<int>(links[n])) {
        std::vector<int>& back = links[static_cast<std::size_t>(m)];
        // A full neighbour is left as it is, and that link then runs one way. The find keeps pairs
        // that chose each other from being listed twice.
        if (back.size() < kSeaRouteLinkCount && std::find(back.begin(), back.end(), static_cast<int>(n)) == back.end())
          back.push_back(static_cast<int>(n));
      }
    for (std::size_t n = 0; n < nodeCells.size(); ++n) {
      CSeaRouteFileRecord& record = m_map.nodes[n];
      record.x = nodeCells[n] % kMapWidth;
      record.y = nodeCells[n] / kMapWidth;
      for (std::size_t k = 0; k < links[n].size() && k < kSeaRouteLinkCount; ++k) {
        // Links are stored as the coordinates of the target node, not its number; slots without a
        // link keep the record's initial values.
        record.linkX[k] = nodeCells[static_cast<std::size_t>(links[n][k])] % kMapWidth;
        record.linkY[k] = nodeCells[static_cast<std::size_t>(links[n][k])] / kMapWidth;
      }
    }
  }

  void Products() {
    std::vector<int> ground;
    ForEachCell([&](int x, int y) {
      if (IsGround(Land(x, y)) && !m_isCity[static_cast<std::size_t>(Index(x, y))]) ground.push_back(Index(x, y));
    });
    m_random.Shuffle(ground);
    // One running position serves all products, so a cell gets at most one. With enough ground, 31
    // products in three cells each take 93 cells; otherwise the last ones go short.
    std::size_t next = 0;
    for (int p = 0; p < kProducts; ++p)
      for (int k = 0; k < 3 && next < ground.size(); ++k) m_map.product[static_cast<std::size_t>(ground[next++])] = static_cast<u8>(p);
  }

  // A road course between two city sites over ground, past no other site, at most 64 steps;
  // empty when there is none. The same for every scenario.
  const std::vector<int>& RoadCourse(int cityA, int cityB) {
    // The smaller number goes first, so both directions of a pair share one cached course.
    const std::pair<int, int> key(std::min(cityA, cityB), std::max(cityA, cityB));
    auto known = m_courses.find(key);
    if (known != m_courses.end()) return known->second;
    const CMapPoint a = m_map.citySites[static_cast<std::size_t>(key.first)];
    const CMapPoint b = m_map.citySites[static_cast<std::size_t>(key.second)];
    // An empty result is cached too, so a failed search is not repeated. The returned reference
    // stays valid when later courses are added, since std::map does not move its entries.
    return m_courses[key] = SearchCourse(Index(a.x, a.y), Index(b.x, b.y));
  }

  std::vector<int> SearchCourse(int from, int to) {
    NewSearch();
    std::vector<int> queue{from};
    Reach(from, -1, 0);
    for (std::size_t head = 0; head < queue.size(); ++head) {
      const int i = queue[head];
      if (i == to) break;
      // Cells at depth 64 are not expanded, which limits a course to 64 steps, or 65 cells with
      // both ends.
      if (m_depth[static_cast<std::size_t>(i)] >= 64) continue;
      ForEachNeighbour(i % kMapWidth, i / kMapWidth, [&](int nx, int ny, u32) {
        const int c = Index(nx, ny);
        if (Reached(c) || !IsGround(m_map.land[static_cast<std::size_t>(c)])) return;
        // m_isCity marks all sites, even those a scenario does not use, which is why a course can
        // be shared between scenarios.
        if (c != to && m_isCity[static_cast<std::size_t>(c)]) return;  // no road through a city
        Reach(c, i, m_depth[static_cast<std::size_t>(i)] + 1);
        queue.push_back(c);
      });
    }
    std::vector<int> course;
    if (!Reached(to)) return course;
    // Walks back from to, so the course lists its cells in reverse. Layer marks both ends of each
    // step and does not mind the order.
    for (int i = to; i != -1; i = m_previous[static_cast<std::size_t>(i)]) course.push_back(i);
    return course;
  }

  // Breadth-first searches share one scratch: a cell is reached in the current search when
  // its stamp is the search's.
  void NewSearch() {
    // The arrays are made once. Raising the stamp then makes all older marks stale without
    // clearing them; fresh stamps are 0 and the first search uses 1. Reached and Reach need this
    // call first.
    if (m_stamps.empty()) {
      m_stamps.assign(kMapCellCount, 0);
      m_depth.assign(kMapCellCount, 0);
      m_previous.assign(kMapCellCount, -1);
    }
    ++m_stamp;
  }
  bool Reached(int i) const { return m_stamps[static_cast<std::size_t>(i)] == m_stamp; }
  void Reach(int i, int previous, int depth) {
    m_stamps[static_cast<std::size_t>(i)] = m_stamp;
    m_previous[static_cast<std::size_t>(i)] = previous;
    m_depth[static_cast<std::size_t>(i)] = depth;
  }

  void Layer(int scenario) {
    // A generator of its own, so a layer depends on the seed and its scenario number but not on
    // draws made elsewhere. Seed 2 starts its layers at 63 to 66 and seed 3 at 94 to 97, so
    // neighbouring seeds do not share a layer's start.
    CGenRandom random(static_cast<std::uint64_t>(m_seed) * 31 + static_cast<std::uint64_t>(scenario) + 1);
    std::vector<u8>& facility = m_map.facility[static_cast<std::size_t>(scenario)];
    std::vector<u8>& level = m_map.level[static_cast<std::size_t>(scenario)];
    std::vector<u8>& roads = m_map.roads[static_cast<std::size_t>(scenario)];
    facility.assign(kMapCellCount, 255);
    level.assign(kMapCellCount, 0);
    roads.assign(kMapCellCount, kMapFileNoRoads);
    const int cities = GeneratedCityCount(scenario);
    auto levelByte = [&]() -> u8 {
      // Later scenarios shift the roll upwards. In scenario 0 the levels 10, 20 and 30 come up in
      // 50, 35 and 15 percent of cases; in scenario 3 in 14, 35 and 51.
      const u32 r = random.Below(100) + static_cast<u32>(scenario) * 12;
      return r < 50 ? 10 : r < 85 ? 20 : 30;
    };

    // All cities and ports are entered before any facility, so the next loop sees them as taken.
    for (int c = 0; c < cities; ++c) {
      const CMapPoint city = m_map.citySites[static_cast<std::size_t>(c)];
      facility[static_cast<std::size_t>(Index(city.x, city.y))] = kFacilityCitySite;
      const int bay = m_portBay[static_cast<std::size_t>(c)];
      if (bay >= 0) {
        facility[static_cast<std::size_t>(bay)] = kFacilityPort;
        level[static_cast<std::size_t>(bay)] = levelByte();
      }
    }
    // Facilities within two steps of each city.
    for (int c = 0; c < cities; ++c) {
      const CMapPoint city = m_map.citySites[static_cast<std::size_t>(c)];
      // The square is wider than needed: a cell two places along the row is at distance 4, and the
      // test on d drops it.
      for (int y = city.y - 2; y <= city.y + 2; ++y)
        for (int x = city.x - 2; x <= city.x + 2; ++x) {
          if (!InMap(x, y)) continue;
          const int d = Distance(x, y, city.x, city.y);
          const std::size_t i = static_cast<std::size_t>(Index(x, y));
          const u8 t = m_map.land[i];
          // A cell near two cities goes to the first that fills it.
          if (d == 0 || d > 2 || !IsGround(t) || facility[i] != 255) continue;
          // One roll runs through the whole chain. On plain next to a city, below 25 gives a
          // settlement, 25 to 54 fields, 55 to 69 a ranch, 70 to 79 one of kinds 3 to 9, and from
          // 80 on the cell stays empty.
          const u32 r = random.Below(100);
          u8 kind = 255;
          if (d == 1 && r < 25) kind = scenario >= 2 && r < 8 ? 10 : 11;  // downtown or village
          else if (IsPlainLandType(t) && r < 55) kind = 1;                // fields
          else if ((IsPlainLandType(t) || IsDesertLandType(t)) && r < 70) kind = 2;  // ranch
          else if (r < 80) kind = static_cast<u8>(3 + random.Below(7));   // arms works .. craft workshop
          if (kind == 255) continue;
          facility[i] = kind;
          level[i] = levelByte();
        }
    }
    // Roads to the two nearest cities.
    std::vector<u32> dirs(kMapCellCount, 0);
    for (int c = 0; c < cities; ++c) {
      const CMapPoint a = m_map.citySites[static_cast<std::size_t>(c)];
      std::vector<std::pair<int, int>> near;
      for (int o = 0; o < cities; ++o) {
        const CMapPoint b = m_map.citySites[static_cast<std::size_t>(o)];
        const int d = MapDistance(a, b);
        if (o != c && d <= 40) near.emplace_back(d, o);
      }
      // Sorts by distance, then by city number, so ties are settled the same way each time.
      std::sort(near.begin(), near.end());
      for (std::size_t k = 0; k < near.size() && k < 2; ++k) {
        const std::vector<int>& course = RoadCourse(c, near[k].second);
        // An empty course, when no way over ground exists, gives no turns here.
        for (std::size_t s = 0; s + 1 < course.size(); ++s) {
          const int p = course[s], q = course[s + 1];
          const int d = DirectionBetween(p % kMapWidth, p / kMapWidth, q % kMapWidth, q / kMapWidth);
          // Both cells of a step record it, each from its own side. Roads that share a cell add
          // their bits together, which makes the junctions.
          dirs[static_cast<std::size_t>(p)] |= 1u << d;
          dirs[static_cast<std::size_t>(q)] |= 1u << ReverseDirection(static_cast<u32>(d));
        }
      }
    }
    // The file byte is the mask less one: directions 0 and 2, mask 5, are stored as 4. Cells
    // without road keep kMapFileNoRoads.
    for (int i = 0; i < kMapCellCount; ++i)
      if (dirs[static_cast<std::size_t>(i)] != 0) roads[static_cast<std::size_t>(i)] = static_cast<u8>(dirs[static_cast<std::size_t>(i)] - 1);
    // A few walls north-east of some cities, on ground without road, product or facility.
    if (scenario >= 1) {
      // Takes city 3 and each tenth after it, in scenarios 1 and up.
      for (int c = 3; c < cities; c += 10) {
        CMapPoint p = m_map.citySites[static_cast<std::size_t>(c)];
        for (int k = 0; k < 3; ++k) StepMapPoint(p, kDirectionNorthEast);
        // The step sits in the loop header, so a blocked cell is skipped by continue and leaves a
        // gap in the wall, while leaving the map ends it.
        for (int k = 0; k < 5; ++k, StepMapPoint(p, kDirectionNorthWest)) {
          if (!InMap(p.x, p.y)) break;
          const std::size_t i = static_cast<std::size_t>(Index(p.x, p.y));
          if (!IsGround(m_map.land[i]) || dirs[i] != 0 || facility[i] != 255 || m_map.product[i] != 255) continue;
          facility[i] = kFacilityWall;
          level[i] = 30;  // a wall is always read at level 0
        }
      }
    }
  }

  CGenRandom m_random;
  u32 m_seed;
  CGeneratedMap m_map;
  std::vector<double> m_height;
  // By region code; the entries of sea regions stay 0 and are not read.
  std::array<int, kGeneratedRegions> m_regionSeeds{};
  // The least distance between two city sites; Cities lowers it as it runs out of room.
  int m_citySpacing = 7;
  // Cell indexes in the order the bays were made, which Nodes relies on.
  std::vector<int> m_bays;
  std::vector<int> m_portBay;  // by city site, -1 for a city inland
  std::vector<char> m_isCity;
  std::map<std::pair<int, int>, std::vector<int>> m_courses;
  std::vector<int> m_stamps;
  std::vector<int> m_depth;
  std::vector<int> m_previous;
  int m_stamp = 0;
};

void PutHeader(std::vector<u8>& image, const char* text) {
  // Copies the text without its closing zero and cuts it at the header size. The rest of the
  // header stays zero because the images start out zeroed.
  std::memcpy(image.data(), text, std::min<std::size_t>(std::strlen(text), kMapFileHeaderSize));
}

}  // namespace

int GeneratedCityCount(int scenario) {
  // A number out of range gives 0 cities. Layer indexes the city sites by this count, so it must
  // not exceed the sites placed.
  return scenario >= 0 && scenario < kGeneratedScenarios ? ScenarioCityCount(static_cast<u32>(scenario)) : 0;
}

bool IsGeneratedSeaRegion(u32 code) {
  return std::find(std::begin(kSeaRegionCodes), std::end(kSeaRegionCodes), code) != std::end(kSeaRegionCodes);
}

CGeneratedMap GenerateMap(u32 seed) { return CMapBuilder(seed).Build(); }

std::vector<u8> MapFixImage(const CGeneratedMap& map) {
  std::vector<u8> image(kMapFixFileSize, 0);
  PutHeader(image, "TARVAS3-FIX");
  for (int i = 0; i < kMapCellCount; ++i) {
    // Three bytes for each cell slot in index order, after the header. Cell (1, 1) has index 251
    // and starts 753 bytes past it.
    u8* triple = &image[kMapFileHeaderSize + 3 * static_cast<std::size_t>(i)];
    // The spare slot at the end of odd rows is written too, with filler, so that later cells keep
    // their offsets.
    const bool inMap = InMap(i % kMapWidth, i / kMapWidth);
    triple[0] = inMap ? map.land[static_cast<std::size_t>(i)] : 0;
    triple[1] = inMap ? map.region[static_cast<std::size_t>(i)] : 255;
    triple[2] = inMap ? map.product[static_cast<std::size_t>(i)] : 255;
  }
  const CSeaRouteFileRecord unused;
  for (std::size_t n = 0; n < kSeaRouteRecordCount; ++n) {
    // Records past the nodes are written from a default record, which fills the table to its full
    // length.
    const CSeaRouteFileRecord& record = n < kSeaRouteNodeCount ? map.nodes[n] : unused;
    record.Write(&image[kSeaRouteRecordOffset + kSeaRouteRecordSize * n]);
  }
  return image;
}

std::vector<u8> MapVarImage(const CGeneratedMap& map, int scenario) {
  std::vector<u8> image(kMapVarFileSize, 0);
  PutHeader(image, "TARVAS3-VAR");
  // A scenario out of range falls back to the first one.
  const std::size_t s = static_cast<std::size_t>(scenario >= 0 && scenario < kGeneratedScenarios ? scenario : 0);
  for (int i = 0; i < kMapCellCount; ++i) {
    u8* triple = &image[kMapFileHeaderSize + 3 * static_cast<std::size_t>(i)];
    const bool inMap = InMap(i % kMapWidth, i / kMapWidth);
    triple[0] = inMap ? map.facility[s][static_cast<std::size_t>(i)] : 255;
    triple[1] = inMap ? map.level[s][static_cast<std::size_t>(i)] : 0;
    triple[2] = inMap ? map.roads[s][static_cast<std::size_t>(i)] : kMapFileNoRoads;
  }
  return image;
}

bool WriteMapFileImage(const std::string& folder, const char* name, const std::vector<u8>& image) {
  if (!MakeFolders(folder)) return false;
  return WriteFileReplacingAtPath(folder + "/" + name, image.data(), image.size()) != FALSE;
}

bool WriteMapFiles(const std::string& folder, const CGeneratedMap& map) {
  static const char* const kVarNames[kGeneratedScenarios] = {"MapVar1.zd", "MapVar2.zd", "MapVar3.zd", "MapVar4.zd"};
  bool ok = WriteMapFileImage(folder, "MapFix.zd", MapFixImage(map));
  // The write stands before && ok, so a failure does not stop the remaining files from being
  // tried; the result is true when all succeeded.
  for (int s = 0; s < kGeneratedScenarios; ++s) ok = WriteMapFileImage(folder, kVarNames[s], MapVarImage(map, s)) && ok;
  return ok;
}

bool WriteMapFiles(const std::string& folder, u32 seed) { return WriteMapFiles(folder, GenerateMap(seed)); }

void BuildGeneratedMapInWorld(const CGeneratedMap& map, int scenario) {
  for (u32 code = 0; code < kGeneratedRegions; ++code) {
    CArea* area = g_World.Area(code);
    area->CodeField() = static_cast<u8>(code);
    area->LandmassField() = map.regionLandmass[code];
    area->CultureZoneField() = map.regionCultureZone[code];
  }
  auto stage = std::make_unique<CMapStage>();
  // The stage starts from the world's present state, is changed by the two decoders, and then goes
  // back as a whole.
  stage->CopyFromWorld();
  // Goes through the same byte images that WriteMapFiles puts on disk, so the world is built from
  // the file layout and not from a second conversion.
  const std::vector<u8> fix = MapFixImage(map);
  const std::vector<u8> var = MapVarImage(map, scenario);
  DecodeMapFix(fix.data(), fix.size(), *stage);
  DecodeMapVar(var.data(), var.size(), *stage);
  stage->CopyToWorld();
}
