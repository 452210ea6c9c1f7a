/*
 * Generates battle field layouts from a seed and packs them, with one flat picture, into a file of
 * offsets and entries. PlanOf turns a field type into ground, river sides, style and site;
 * CLayoutBuilder then puts ground, rivers, the site and the deployment zones on one shared cell
 * grid, later steps writing over or avoiding what is already there, and gives out four bytes a
 * cell. WarMapEntries places each layout at the index of its type and the picture last. One random
 * sequence feeds all steps of a layout, so an added or removed draw changes what is drawn after
 * it.
 */
#include "tools/datagen/battle/WarMapWriter.h"

#include <algorithm>
#include <array>

#include "battle/field/WarCell.h"
#include "battle/field/WarGeometry.h"
#include "battle/field/WarTerrain.h"
#include "platform/files/Files.h"
#include "tools/datagen/GenRandom.h"

namespace {

// The literal coordinates further down, such as 7, 13 and 14, are written for a field 15 cells
// wide and do not follow a change of this size.
constexpr int N = kWarFieldSize;

enum class Ground { Sea, Coast, Plain, Desert, Forest, Jungle, Marsh, Mountains, Lake, Bay };
enum class Site { None, City, Fields, Ranch, Works, Culture };

// What a field type stands for.
struct CFieldPlan {
  Ground ground = Ground::Plain;
  u8 riverSides = 0;  // bit d: a river reaches the field's side d
  u8 style = 0;       // culture zone or building style 0..6
  Site site = Site::None;
};

// CarveRivers reads the bits as 1 for the side y = 0, 2 for x = 14, 4 for y = 14 and 8 for x = 0.
// The first six forms join two sides, the last four reach only one.
constexpr u8 kRiverForms[10] = {0x3, 0x5, 0x9, 0x6, 0xA, 0xC, 0x1, 0x2, 0x4, 0x8};
constexpr Ground kRiverTerrains[5] = {Ground::Plain, Ground::Desert, Ground::Forest, Ground::Jungle, Ground::Marsh};

Ground SiteGround(int variant) {
  switch (variant) {
    case 1: return Ground::Forest;
    case 2: return Ground::Desert;
    case 3: return Ground::Marsh;
    default: return Ground::Plain;
  }
}

// The first matching test wins, so 63 has to be taken out before the river block 20..69. Site
// types count variants within styles: type 85 is 14 past 71, which gives style 4 and variant 2, a
// desert city. Styles stay within 0..6 up to type 182.
CFieldPlan PlanOf(int type) {
  CFieldPlan plan;
  if (type == 0) plan.ground = Ground::Sea;
  else if (type == 1) plan.ground = Ground::Coast;
  else if (type <= 8) plan.ground = Ground::Plain, plan.style = static_cast<u8>(type - 2);
  else if (type == 9) plan.ground = Ground::Desert;
  else if (type <= 16) plan.ground = Ground::Forest, plan.style = static_cast<u8>(type - 10);
  else if (type == 17) plan.ground = Ground::Jungle;
  else if (type == 18) plan.ground = Ground::Marsh;
  else if (type == 19) plan.ground = Ground::Lake;
  else if (type == 63) {
    // Mountains share the layout with the jungle whose river ends coming from the south.
    plan.ground = Ground::Mountains;
    plan.riverSides = kRiverForms[8];
  } else if (type <= 69) {
    // Counts from type 20, five terrains to each river form: type 47 gives 27, so terrain 2
    // (forest) and form 5 (0xC, the sides y = 14 and x = 0).
    const int river = type - 11 - 9;
    plan.ground = kRiverTerrains[river % 5];
    plan.riverSides = kRiverForms[river / 5];
  } else if (type == 70) plan.ground = Ground::Bay;
  else if (type <= 91) {
    plan.site = Site::City;
    plan.style = static_cast<u8>((type - 71) / 3);
    plan.ground = SiteGround((type - 71) % 3);
  } else if (type <= 119) {
    plan.site = Site::Fields;
    plan.style = static_cast<u8>((type - 92) / 4);
    plan.ground = SiteGround((type - 92) % 4);
  } else {
    const int base = type <= 140 ? 120 : type <= 161 ? 141 : 162;
    plan.site = type <= 140 ? Site::Ranch : type <= 161 ? Site::Works : Site::Culture;
    plan.style = static_cast<u8>((type - base) / 3);
    plan.ground = SiteGround((type - base) % 3);
  }
  return plan;
}

// The three tile sets' bands: plain, castle interior, rough ground, stone and river.
struct CTileSet {
  u8 plain;
  u8 castle;
  u8 rough;
  u8 stone;
  u8 river;
  u8 riverCount;
};
// Each number is the first tile of its band. Plain, castle and rough bands are 25 tiles long,
// stone is a single tile and the river has riverCount: here 0..24, 25..49, 50..74, 75 and 76..87.
// The desert set shares the rough band 50..74 with this one.
constexpr CTileSet kSetEast = {0, 25, 50, 75, 76, 12};
constexpr CTileSet kSetWest = {88, 113, 138, 163, 164, 12};
constexpr CTileSet kSetDesert = {176, 201, 50, 226, 227, 13};  // "plain" is desert here

// The castle of a city site: its cells, the gate in its south wall, the palace in the middle.
constexpr int kCastleLeft = 4;
constexpr int kCastleRight = 10;
constexpr int kCastleTop = 3;
constexpr int kCastleBottom = 9;
constexpr int kGateX = 7;
constexpr int kPalaceX = 7;
constexpr int kPalaceY = 6;

bool InCastle(int x, int y) { return x >= kCastleLeft && x <= kCastleRight && y >= kCastleTop && y <= kCastleBottom; }

class CLayoutBuilder {
 public:
  // Types are far below 1000003, so each pair of seed and type starts the generator from its own
  // number (seed 1, type 5: 1000008), and a field comes out the same whether or not others are
  // generated. The set is chosen in the body because it depends on the finished plan.
  CLayoutBuilder(u32 seed, int type)
      : m_plan(PlanOf(type)), m_random(static_cast<std::uint64_t>(seed) * 1000003u + static_cast<u32>(type)) {
    m_set = m_plan.ground == Ground::Desert ? &kSetDesert : m_plan.style <= 2 ? &kSetEast : &kSetWest;
  }

  // The order matters: rivers replace ground, sites look for land that is still free, and zones
  // come last so that nothing is put on them after they are cleared. Call it once per object,
  // since FillGround does not reset installations or old ground codes.
  std::vector<u8> Build() {
    FillGround();
    CarveRivers();
    switch (m_plan.site) {
      case Site::City: BuildCastle(); break;
      case Site::Fields: Patches(4, {CWarCell::kGroundRicePaddy, CWarCell::kGroundRicePaddy, CWarCell::kGroundGrass}); break;
      case Site::Ranch: Patches(4, {8, 9, 7}); break;
      case Site::Works:
        Patches(2, {7, 6});
        Scatter(6, {3, 4, 1});
        Buildings(2);
        break;
      case Site::Culture:
        Patches(2, {7});
        Buildings(5);
        break;
      case Site::None: break;
    }
    MarkZones();
    std::vector<u8> layout(static_cast<std::size_t>(kWarCellCount) * 4);
    for (int i = 0; i < kWarCellCount; ++i) {
      const Rec& r = m_cells[static_cast<std::size_t>(i)];
      // The zone takes the upper four bits, so zone 15 gives 0xF0 before the marks are added. Both
      // marks are derived from the final terrain, so no earlier step has to keep them up to date.
      u8 marks = static_cast<u8>(r.zone << 4);
      if (WarTerrainClass(r.terrain) == kWarClassWater) marks |= CWarCell::kMarkWater;
      if (WarTerrainMark(r.terrain) == CWarCell::kMarkCastle) marks |= CWarCell::kMarkCastle;
      layout[4 * static_cast<std::size_t>(i) + 0] = r.terrain;
      layout[4 * static_cast<std::size_t>(i) + 1] = r.installation;
      layout[4 * static_cast<std::size_t>(i) + 2] = r.ground;
      layout[4 * static_cast<std::size_t>(i) + 3] = marks;
    }
    return layout;
  }

 private:
  struct Rec {
    u8 terrain = 0;
    u8 installation = 0;
    u8 ground = 0;
    u8 zone = 0;
  };

  Rec& At(int x, int y) { return m_cells[static_cast<std::size_t>(y * N + x)]; }
  bool IsWater(int x, int y) { return WarTerrainClass(At(x, y).terrain) == kWarClassWater; }
  u8 Pick(u8 first, u8 count) { return static_cast<u8>(first + m_random.Below(count)); }
  u8 PlainTile() { return Pick(m_set->plain, 25); }
  u8 RiverTile() { return Pick(m_set->river, m_set->riverCount); }

  void FillGround() {
    for (int y = 0; y < N; ++y) {
      for (int x = 0; x < N; ++x) {
        Rec& r = At(x, y);
        r.terrain = PlainTile();
        // The tile and the roll are drawn for every cell, even on sea or lake fields that do not
        // use them. The roll is compared with rising limits, so on desert 0..2 gives stone and
        // 3..7 rough ground, 3 and 5 percent.
        const u32 roll = m_random.Below(100);
        switch (m_plan.ground) {
          case Ground::Sea: r.terrain = kWarTerrainSea; break;
          case Ground::Coast:
            // Sea covers the rows 0..10, but only 0..9 in every third column, which makes the
            // shore uneven.
            if (y + (x % 3 == 0 ? 1 : 0) < 11) r.terrain = kWarTerrainSea;
            break;
          case Ground::Plain:
            if (roll < 8) r.terrain = Pick(m_set->rough, 25);
            break;
          case Ground::Desert:
            if (roll < 3) r.terrain = m_set->stone;
            else if (roll < 8) r.terrain = Pick(kSetEast.rough, 25);
            break;
          case Ground::Forest:
            if (roll < 18) r.ground = static_cast<u8>(1 + m_random.Below(2));
            break;
          case Ground::Jungle:
            if (roll < 30) r.ground = static_cast<u8>(1 + m_random.Below(2));
            else if (roll < 50) r.terrain = Pick(m_set->rough, 25);
            break;
          case Ground::Marsh:
            if (roll < 60) r.terrain = Pick(kWarTerrainMarshFirst, 9);
            else if (roll < 65) r.ground = 1;
            break;
          case Ground::Mountains:
            r.terrain = Pick(m_set->rough, 25);
            if (roll < 12) r.terrain = m_set->stone;
            else if (roll < 25) r.ground = static_cast<u8>(3 + m_random.Below(3));
            break;
          case Ground::Lake: {
            const int dx = x - 7;
            const int dy = y - 7;
            // A disc round (7, 7): (11, 9) gives 16 + 4 = 20 and is lake, (12, 7) gives 25 and is
            // land.
            if (dx * dx + dy * dy <= 20) r.terrain = kWarTerrainLake;
            break;
          }
          case Ground::Bay:
            if (x < 4 + (y > 3 && y < 11 ? 2 : 0)) r.terrain = kWarTerrainSea;
            break;
        }
      }
    }
  }

  void River(int x, int y) {
    Rec& r = At(x, y);
    r.terrain = RiverTile();
    r.ground = 0;
  }

  void CarveRivers() {
    if (m_plan.riverSides == 0) return;
    // Each arm is two cells wide and runs from its side to the middle. With k going up to 7 every
    // arm includes the cell (7, 7), so two arms always meet there, whichever sides they come from;
    // a smaller limit would break the river.
    for (int k = 0; k <= 7; ++k) {
      if (m_plan.riverSides & 0x1) River(6, k), River(7, k);
      if (m_plan.riverSides & 0x2) River(14 - k, 7), River(14 - k, 8);
      if (m_plan.riverSides & 0x4) River(7, 14 - k), River(8, 14 - k);
      if (m_plan.riverSides & 0x8) River(k, 6), River(k, 7);
    }
    // A river that only reaches one side ends in a pool.
    if (m_plan.riverSides == 0x1 || m_plan.riverSides == 0x2 || m_plan.riverSides == 0x4 || m_plan.riverSides == 0x8)
      for (int y = 6; y <= 8; ++y)
        for (int x = 6; x <= 8; ++x) River(x, y);
  }

  void BuildCastle() {
    for (int y = kCastleTop; y <= kCastleBottom; ++y) {
      for (int x = kCastleLeft; x <= kCastleRight; ++x) {
        Rec& r = At(x, y);
        r.terrain = Pick(m_set->castle, 25);
        r.ground = 0;
        const bool north = y == kCastleTop;
        const bool south = y == kCastleBottom;
        const bool west = x == kCastleLeft;
        const bool east = x == kCastleRight;
        // Corners are tested first because a corner cell also lies on two sides. The codes go
        // clockwise from the top side: 5, corner 6, 7, corner 8, 9, corner 10, 11, corner 12. The
        // gate later replaces the 9 at its cell.
        if (north && west) r.installation = 12;
        else if (north && east) r.installation = 6;
        else if (south && east) r.installation = 8;
        else if (south && west) r.installation = 10;
        else if (north) r.installation = 5;
        else if (east) r.installation = 7;
        else if (south) r.installation = 9;
        else if (west) r.installation = 11;
      }
    }
    At(kGateX, kCastleBottom).installation = CWarCell::kInstallationGate;
    At(kPalaceX, kPalaceY).installation = 1;
    // The way from the gate to the palace and the palace's neighbours stay free; two houses
    // of each level take other cells inside the walls.
    std::vector<std::pair<int, int>> sites;
    // Leaving out the gate's column keeps 20 of the 25 inner cells, and the palace's neighbours go
    // as well. The placing loop needs at least six entries; k % 3 gives the codes 10, 11 and 12
    // twice each.
    for (int y = kCastleTop + 1; y < kCastleBottom; ++y)
      for (int x = kCastleLeft + 1; x < kCastleRight; ++x)
        if (x != kGateX && WarCellDistance(CMapPoint(static_cast<s16>(x), static_cast<s16>(y)), CMapPoint(kPalaceX, kPalaceY)) > 1)
          sites.emplace_back(x, y);
    m_random.Shuffle(sites);
    for (int k = 0; k < 6; ++k) At(sites[static_cast<std::size_t>(k)].first, sites[static_cast<std::size_t>(k)].second).ground = static_cast<u8>(10 + k % 3);
    // The town outside.
    const std::pair<int, int> town[] = {{2, 5}, {12, 5}, {2, 9}, {12, 9}};
    // These four cells lie outside the walls and outside the zones of ZoneOf, so the houses take
    // no deployment cell.
    for (const auto& [x, y] : town) {
      Rec& r = At(x, y);
      if (IsWater(x, y)) continue;
      r.ground = 0;
      r.installation = static_cast<u8>(2 + m_random.Below(3));
    }
  }

  bool IsFreeLand(int x, int y) {
    const Rec& r = At(x, y);
    return !IsWater(x, y) && r.installation == 0 && r.ground == 0 && !InCastleSite(x, y);
  }
  bool InCastleSite(int x, int y) { return m_plan.site == Site::City && InCastle(x, y); }

  // Rectangles of ground pictures on free land.
  void Patches(int count, std::initializer_list<u8> codes) {
    for (int k = 0; k < count; ++k) {
      const u8 code = *(codes.begin() + m_random.Below(static_cast<u32>(codes.size())));
      const int w = 3 + static_cast<int>(m_random.Below(3));
      const int h = 2 + static_cast<int>(m_random.Below(3));
      // The rectangle is 3..5 cells wide and 2..4 high and stays within 2..11 both ways. The codes
      // 6..9 may be overwritten, so a later patch can cover an earlier one, while ground codes
      // 1..5 are kept. A code listed twice is drawn twice as often.
      const int x0 = 2 + static_cast<int>(m_random.Below(static_cast<u32>(N - 4 - w)));
      const int y0 = 2 + static_cast<int>(m_random.Below(static_cast<u32>(N - 4 - h)));
      for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
          if (IsFreeLand(x, y) || (At(x, y).ground >= 6 && At(x, y).ground <= 9)) At(x, y).ground = code;
    }
  }

  // Obstacles on free land, a share in percent.
  void Scatter(u32 percent, std::initializer_list<u8> codes) {
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x)
        if (IsFreeLand(x, y) && m_random.Percent(percent))
          At(x, y).ground = *(codes.begin() + m_random.Below(static_cast<u32>(codes.size())));
  }

  // Houses standing as installations on free land away from the entry zones.
  void Buildings(int count) {
    // Cells are tried at random within 3..11, and of the zones only the middle one, 5..9, can
    // reject a cell there. After 200 tries the search gives up, so a crowded field may get fewer
    // houses than asked for.
    for (int tries = 0; count > 0 && tries < 200; ++tries) {
      const int x = 3 + static_cast<int>(m_random.Below(N - 6));
      const int y = 3 + static_cast<int>(m_random.Below(N - 6));
      if (!IsFreeLand(x, y) || ZoneOf(x, y) != 0) continue;
      At(x, y).installation = static_cast<u8>(2 + m_random.Below(3));
      --count;
    }
  }

  // The deployment zone a cell is given: the entry sides, then the middle.
  u8 ZoneOf(int x, int y) const {
    const bool alongRow = x >= 3 && x <= 11;
    const bool alongColumn = y >= 3 && y <= 11;
    if (y <= 1 && alongRow) return 1;
    if (x >= 13 && alongColumn) return 2;
    if (y >= 13 && alongRow) return 4;
    if (x <= 1 && alongColumn) return 8;
    // The sides have the zones 1, 2, 4 and 8, and 15 has all four bits set. In a city the castle
    // fills the middle, so this zone moves to the rows 11 and 12 in front of the gate.
    if (m_plan.site == Site::City) return y >= 11 && y <= 12 && x >= 4 && x <= 10 ? 15 : 0;
    return x >= 5 && x <= 9 && y >= 5 && y <= 9 ? 15 : 0;
  }

  // Zone cells are kept free of obstacles and stone; castle cells without a building get
  // the middle zone with the castle mark.
  void MarkZones() {
    for (int y = 0; y < N; ++y) {
      for (int x = 0; x < N; ++x) {
        Rec& r = At(x, y);
        if (InCastleSite(x, y)) {
          // Houses inside the walls are ground codes 10..12, the palace is installation 1. Wall
          // codes are not in this test, so a wall cell gets zone 15 like an empty one.
          const bool building = r.ground != 0 || (r.installation >= 1 && r.installation <= 4) ||
                                r.installation == CWarCell::kInstallationGate;
          r.zone = building ? 0 : 15;
          continue;
        }
        r.zone = ZoneOf(x, y);
        if (r.zone == 0) continue;
        // Only ground codes 6..9, which Patches may overwrite, survive on a zone cell. Terrain is
        // replaced only when it is stone, so water keeps both its tile and its zone number.
        if ((r.ground >= 1 && r.ground <= 5) || r.ground >= 10) r.ground = 0;
        if (WarTerrainClass(r.terrain) == kWarClassStone) r.terrain = PlainTile();
      }
    }
  }

  CFieldPlan m_plan;
  CGenRandom m_random;
  const CTileSet* m_set;
  std::array<Rec, kWarCellCount> m_cells{};
};

// A flat picture: one colour round the field and another on its diamond.
void PutPicture(std::vector<u8>& out) {
  for (int row = 0; row < kWarPictureHeight; ++row) {
    const int y = kWarPictureHeight - 1 - row;  // bottom row first
    for (int x = 0; x < kWarPictureWidth; ++x) {
      // The call gets copies, so the loop's own x and y stay intact whatever it does with its
      // arguments.
      s32 cx = x;
      s32 cy = y;
      out.push_back(ScreenToCell(cx, cy) ? 2 : 1);
    }
  }
}

// Lowest byte first, written over bytes that already exist: the caller has to size the buffer
// beforehand.
void PutU32(std::vector<u8>& out, std::size_t at, u32 v) {
  for (int k = 0; k < 4; ++k) out[at + static_cast<std::size_t>(k)] = static_cast<u8>(v >> (8 * k));
}

}  // namespace

std::vector<u8> GenerateWarLayout(u32 seed, int fieldType) { return CLayoutBuilder(seed, fieldType).Build(); }

std::vector<u8> WarFieldPictureImage() {
  std::vector<u8> picture;
  picture.reserve(static_cast<std::size_t>(kWarPictureWidth) * kWarPictureHeight);
  PutPicture(picture);
  return picture;
}

std::vector<u8> BattlePackImage(const std::vector<std::vector<u8>>& entries) {
  const std::size_t count = entries.size();
  // There is one offset more than entries, so an entry's length is the next offset less its own.
  // Entries of 10 and 6 bytes give a head of 16 bytes and the offsets 16, 26 and 32; an empty
  // entry shares its offset with the next. Each offset is taken before its entry is appended.
  std::vector<u8> image(4 + 4 * (count + 1), 0);
  PutU32(image, 0, static_cast<u32>(count));
  for (std::size_t n = 0; n < count; ++n) {
    PutU32(image, 4 + 4 * n, static_cast<u32>(image.size()));
    image.insert(image.end(), entries[n].begin(), entries[n].end());
  }
  PutU32(image, 4 + 4 * count, static_cast<u32>(image.size()));
  return image;
}

std::vector<std::vector<u8>> WarMapEntries(u32 seed) {
  std::vector<std::vector<u8>> entries;
  entries.reserve(kWarMapEntries);
  for (int type = 0; type < kWarMapLayouts; ++type) entries.push_back(GenerateWarLayout(seed, type));
  entries.push_back(WarFieldPictureImage());
  return entries;
}

bool WriteBattlePack(const std::string& folder, const char* name, const std::vector<std::vector<u8>>& entries) {
  if (!MakeFolders(folder)) return false;
  const std::vector<u8> image = BattlePackImage(entries);
  return WriteFileReplacingAtPath(folder + "/" + name, image.data(), image.size()) != FALSE;
}

bool WriteWarMap(const std::string& folder, u32 seed) { return WriteBattlePack(folder, "WarMap.zd", WarMapEntries(seed)); }
