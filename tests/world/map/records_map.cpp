/*
 * Checks the packed bit layout of a map cell and the behaviour of the records around it: the world
 * map, sea-route nodes, regions, roads and walls. The cell tests fix where each field lies and how
 * values outside its range are limited; the map tests then reach the same cells through CWorldMap,
 * whose accessors return references into its cell array or, for points off the map, a spare cell.
 * The record tests cover construction, clamping and reset. HashOf ties them together: equal hashes
 * show that a reset left nothing behind, and differing hashes show that a changed field is
 * covered.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "world/map/Area.h"
#include "world/map/MapCell.h"
#include "world/map/Road.h"
#include "world/map/SeaRouteNode.h"
#include "world/map/Wall.h"
#include "world/map/WorldMap.h"

namespace {

// Runs a record through a new CWorldHash, so results depend on that record alone and can be
// compared between objects. Works for every type with a Hash(CWorldHash&) const member.
template <class T>
std::uint64_t HashOf(const T& record) {
  CWorldHash h;
  record.Hash(h);
  return h.Result();
}

}  // namespace

// ---- map cells ----

TEST(MapCell, ConstructedWordsAreTheSaveFormat) {
  // The none values are nonzero, so a constructed cell is not an all-zero one. The first word adds
  // up as 0x380 + 0x7000 + 0xF8000 = 0xFF380, the second as 0x37 + 0x1400 + 0x1FE0000 = 0x1FE1437.
  // Changing a default here changes the saved words.
  const CMapCell cell;
  // facility 14 << 6, style 7 << 12, product 31 << 15
  EXPECT_EQ(cell.FirstWord(), 0x000FF380u);
  // region 55, territory 80 << 6, map object 4080 << 13
  EXPECT_EQ(cell.SecondWord(), 0x01FE1437u);
  EXPECT_EQ(cell.LandTypeValue(), 0);
  EXPECT_EQ(cell.FacilityKindValue(), kFacilityNone);
  EXPECT_FALSE(cell.HasFacility());
  EXPECT_EQ(cell.FacilityLevelValue(), 0);
  EXPECT_EQ(cell.StyleValue(), kStyleNone);
  EXPECT_EQ(cell.ProductValue(), kProductNone);
  EXPECT_EQ(cell.RoadDirectionsValue(), 0);
  EXPECT_EQ(cell.PlannedRoadDirectionsValue(), 0);
  // Region 55 is the highest value that reads back unchanged; raw values from 56 up read as 56.
  EXPECT_EQ(cell.AreaValue(), 55);
  EXPECT_EQ(cell.TerritoryCityValue(), kTerritoryCityNone);
  EXPECT_EQ(cell.UnitValue(), kMapObjectNone);
  EXPECT_EQ(cell.FacilityName(), nullptr);
}

// Sets each field in an all-zero and in an all-ones cell. The first shows bits set outside the
// field, the second shows bits wrongly cleared.
TEST(MapCell, FieldsLieAtTheirBitPositions) {
  struct Case {
    const char* name;
    std::function<void(CMapCell&)> set;
    int word;  // 0 first, 1 second
    // The bits the field owns within its word; used to work out what an all-ones cell must look
    // like after the write.
    u32 mask;
    u32 expected;
  };
  using C = CMapCell;
  // The numbers lie within each field's limits, so clamping plays no part here. Roads and planned
  // roads take four bits each, and the sea-route node covers the same eight bits.
  const std::vector<Case> cases = {
      {"land type", [](C& c) { c.LandTypeAssign(62); }, 0, 0x0000003Fu, 62u},
      {"facility", [](C& c) { c.FacilityKindAssign(13); }, 0, 0x000003C0u, 13u << 6},
      {"level", [](C& c) { c.FacilityLevelAssign(2); }, 0, 0x00000C00u, 2u << 10},
      {"style", [](C& c) { c.StyleAssign(6); }, 0, 0x00007000u, 6u << 12},
      {"product", [](C& c) { c.ProductAssign(30); }, 0, 0x000F8000u, 30u << 15},
      {"roads", [](C& c) { c.RoadDirectionsAssign(9); }, 0, 0x00F00000u, 9u << 20},
      {"planned roads", [](C& c) { c.PlannedRoadDirectionsAssign(6); }, 0, 0x0F000000u, 6u << 24},
      {"sea-route node", [](C& c) { c.SeaRouteNodeAssign(99); }, 0, 0x0FF00000u, 99u << 20},
      {"highlight", [](C& c) { c.SetHighlighted(true); }, 0, 1u << 28, 1u << 28},
      {"move unit", [](C& c) { c.SetMoveUnitFlag(true); }, 0, 1u << 31, 1u << 31},
      {"region", [](C& c) { c.AreaAssign(41); }, 1, 0x0000003Fu, 41u},
      {"territory", [](C& c) { c.TerritoryCityAssign(79); }, 1, 0x00001FC0u, 79u << 6},
      {"map object", [](C& c) { c.UnitAssign(4079); }, 1, 0x01FFE000u, 4079u << 13},
      {"bumper harvest", [](C& c) { c.SetBumperHarvestMark(true); }, 1, 1u << 25, 1u << 25},
      {"poor harvest", [](C& c) { c.SetPoorHarvestMark(true); }, 1, 1u << 26, 1u << 26},
      {"cold wave", [](C& c) { c.SetColdWaveMark(true); }, 1, 1u << 27, 1u << 27},
      {"spy", [](C& c) { c.SetSpyUnitFlag(true); }, 1, 1u << 28, 1u << 28},
      {"envoy", [](C& c) { c.SetEnvoyUnitFlag(true); }, 1, 1u << 29, 1u << 29},
      {"disaster hit", [](C& c) { c.SetDisasterHitMark(true); }, 1, 1u << 30, 1u << 30},
      {"planned wall", [](C& c) { c.SetPlannedWall(true); }, 1, 1u << 31, 1u << 31},
  };
  for (const Case& k : cases) {
    CMapCell zero(0, 0);
    k.set(zero);
    EXPECT_EQ(k.word == 0 ? zero.FirstWord() : zero.SecondWord(), k.expected) << k.name;
    // The other word must stay untouched, which catches a setter that writes to the wrong half of
    // the cell.
    EXPECT_EQ(k.word == 0 ? zero.SecondWord() : zero.FirstWord(), 0u) << k.name;
    // Writing into a full cell changes only the field's own bits.
    CMapCell full(0xFFFFFFFFu, 0xFFFFFFFFu);
    k.set(full);
    // For level 2 the mask is 0xC00 and the expected bits are 0x800, so an all-ones word must
    // become 0xFFFFF3FF | 0x800 = 0xFFFFFBFF.
    EXPECT_EQ(k.word == 0 ? full.FirstWord() : full.SecondWord(), ~k.mask | k.expected) << k.name;
    EXPECT_EQ(k.word == 0 ? full.SecondWord() : full.FirstWord(), 0xFFFFFFFFu) << k.name;
  }
  // Flags clear again without touching their neighbours.
  CMapCell cell(0xFFFFFFFFu, 0xFFFFFFFFu);
  // Both flags are the top bit of their word, so clearing each one leaves 0x7FFFFFFF.
  cell.SetMoveUnitFlag(false);
  cell.SetPlannedWall(false);
  EXPECT_EQ(cell.FirstWord(), 0x7FFFFFFFu);
  EXPECT_EQ(cell.SecondWord(), 0x7FFFFFFFu);
  // The class's masks are the same bits.
  EXPECT_EQ(CMapCell::kMapObjectMask, 0x01FFE000u);
  EXPECT_EQ(CMapCell::kSeaRouteNodeMask, CMapCell::kRoadDirectionsMask | CMapCell::kPlannedRoadDirectionsMask);
}

// Shows that too large a value is clamped to the field's limit, not cut to its low bits. Region
// 200 would become 8 if masked to six bits, but reads 56; land type 90 would become 26, but reads
// 63.
TEST(MapCell, AssignmentsClampAndReadsSaturate) {
  struct Case {
    const char* name;
    std::function<void(CMapCell&, u32)> set;
    std::function<u32(const CMapCell&)> get;
    u32 in;
    u32 out;
  };
  // Some limits lie below what the bits can hold: facility 15 fits in four bits yet becomes 14,
  // and map object 4095 fits in twelve yet becomes 4080.
  const std::vector<Case> cases = {
      {"facility", [](CMapCell& c, u32 v) { c.FacilityKindAssign(v); },
       [](const CMapCell& c) { return u32(c.FacilityKindValue()); }, 15, 14},
      {"level", [](CMapCell& c, u32 v) { c.FacilityLevelAssign(v); },
       [](const CMapCell& c) { return u32(c.FacilityLevelValue()); }, 9, 3},
      {"style", [](CMapCell& c, u32 v) { c.StyleAssign(v); }, [](const CMapCell& c) { return u32(c.StyleValue()); },
       200, 7},
      {"product", [](CMapCell& c, u32 v) { c.ProductAssign(v); },
       [](const CMapCell& c) { return u32(c.ProductValue()); }, 255, 31},
      {"territory", [](CMapCell& c, u32 v) { c.TerritoryCityAssign(v); },
       [](const CMapCell& c) { return u32(c.TerritoryCityValue()); }, 127, 80},
      {"map object", [](CMapCell& c, u32 v) { c.UnitAssign(v); }, [](const CMapCell& c) { return u32(c.UnitValue()); },
       4095, 4080},
      {"roads", [](CMapCell& c, u32 v) { c.RoadDirectionsAssign(v); },
       [](const CMapCell& c) { return u32(c.RoadDirectionsValue()); }, 31, 15},
      {"sea-route node", [](CMapCell& c, u32 v) { c.SeaRouteNodeAssign(v); },
       [](const CMapCell& c) { return u32(c.SeaRouteNodeValue()); }, 250, 100},
      {"region 55", [](CMapCell& c, u32 v) { c.AreaAssign(v); }, [](const CMapCell& c) { return u32(c.AreaValue()); },
       55, 55},
      {"region 200", [](CMapCell& c, u32 v) { c.AreaAssign(v); }, [](const CMapCell& c) { return u32(c.AreaValue()); },
       200, 56},
      {"land type", [](CMapCell& c, u32 v) { c.LandTypeAssign(v); },
       [](const CMapCell& c) { return u32(c.LandTypeValue()); }, 90, 63},
  };
  for (const Case& k : cases) {
    CMapCell cell;
    k.set(cell, k.in);
    EXPECT_EQ(k.get(cell), k.out) << k.name;
  }
  // Raw values beyond the field's range read as none.
  for (u32 raw = 56; raw <= 63; ++raw) EXPECT_EQ(CMapCell(0, raw).AreaValue(), 56) << raw;
  EXPECT_EQ(CMapCell(0, 55).AreaValue(), 55);
  // All eight node bits set make 255, which the reader limits to 100. Raw words built this way
  // skip the setters, so the reader needs its own limit.
  EXPECT_EQ(CMapCell(0xFFu << 20, 0).SeaRouteNodeValue(), 100);
  // The region field reference reads and writes the raw six bits.
  CMapCell cell(0, 0);
  CFieldRef32 ref = cell.AreaRef();
  ref.Set(60);
  EXPECT_EQ(ref.Get(), 60u);
  // The stored bits still hold 60; the limit is applied on reading and does not change the cell.
  EXPECT_EQ(cell.AreaValue(), 56);
}

// A bay keeps its node index in the bits other cells use for built and planned roads, so code must
// check IsBay before trusting either reading.
TEST(MapCell, BaysShareTheRoadBitsWithTheirNode) {
  // Tries all 64 values the six-bit field can hold, so both edges of the range 59 to 62 are
  // covered.
  for (u32 t = 0; t < 64; ++t) EXPECT_EQ(CMapCell(t, 0).IsBay(), t >= 59 && t <= 62) << t;
  CMapCell bay;
  bay.LandTypeAssign(60);
  bay.SeaRouteNodeAssign(0x5A);
  // The low four bits of 0x5A, 0xA, fall on the built roads, and the high four, 0x5, on the
  // planned ones.
  EXPECT_EQ(bay.RoadDirectionsValue(), 0xA);
  EXPECT_EQ(bay.PlannedRoadDirectionsValue(), 0x5);
}

TEST(MapCell, NameTables) {
  struct Case {
    u32 value;
    const char* name;
  };
  const Case lands[] = {{0, "원양"}, {1, "근해"}, {2, "평지"}, {7, "산맥"}, {8, "호수"},  {9, "평지"},
                        {10, "사막"}, {11, "산림"}, {12, "밀림"}, {13, "습지"}, {14, "평지"}, {58, "습지"},
                        {59, "만"},   {61, "만"},   {62, ""}};
  for (const Case& k : lands) {
    ASSERT_NE(LandTypeName(k.value), nullptr) << k.value;
    EXPECT_STREQ(LandTypeName(k.value), k.name) << k.value;
  }
  // 63 still fits in the land type field, so a caller that looks up a cell's name can meet a null
  // pointer.
  EXPECT_EQ(LandTypeName(63), nullptr);
  EXPECT_EQ(LandTypeName(1000), nullptr);

  const Case facilities[] = {{0, "도시"}, {1, "논밭"}, {6, "대학"}, {12, "항구"}, {13, "방벽"}};
  for (const Case& k : facilities) EXPECT_STREQ(FacilityKindName(k.value), k.name) << k.value;
  // 14 is the kind that means no facility, which is why FacilityName of a constructed cell is null
  // as well.
  for (u32 k = 14; k < 16; ++k) EXPECT_EQ(FacilityKindName(k), nullptr);
  CMapCell port;
  port.FacilityKindAssign(12);
  EXPECT_STREQ(port.FacilityName(), "항구");
}

// ---- the map ----

class WorldMapTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no test sees another's cells. The map starts
  // with zeroed cells, not constructed ones, so tests that need the none values assign CMapCell()
  // first.
  std::unique_ptr<CWorldMap> m_map = std::make_unique<CWorldMap>();
};

TEST_F(WorldMapTest, StartsZeroedAndIdle) {
  // ASSERT stops at the first bad cell, where EXPECT could print a failure for each of the 56250.
  for (const CMapCell& cell : m_map->Cells()) ASSERT_EQ(cell, CMapCell(0, 0));
  EXPECT_EQ(m_map->DisplayStateField(), 0);
  EXPECT_FALSE(m_map->IsDisplayBit0Set());
  EXPECT_FALSE(m_map->IsDisplayBit1Set());
  EXPECT_FALSE(m_map->IsDisplayBit2Set());
  EXPECT_TRUE(m_map->Highlights().IsEmpty());
}

TEST_F(WorldMapTest, CellsLieAtIndexXPlus250Y) {
  m_map->CellXY(3, 2).FacilityKindAssign(6);
  // Row 2 starts at slot 500, so the cell is slot 503.
  EXPECT_EQ(m_map->Cells()[3 + 250 * 2].FacilityKindValue(), 6);
  EXPECT_EQ(&m_map->Cell(CMapPoint(248, 224)), &m_map->Cells()[248 + 250 * 224]);
  EXPECT_EQ(m_map->PointOfCell(m_map->Cells()[3 + 250 * 2]), CMapPoint(3, 2));
  // The last slot is 56249 = 249 + 250 * 224, and row 224 is even, so x 249 is a real column
  // there.
  EXPECT_EQ(m_map->PointOfCell(m_map->Cells()[kMapCellCount - 1]), CMapPoint(249, 224));
  const CMapCell stray;
  // A cell that does not live in the map's array has no position, so the default point comes back.
  // The next test uses this to recognise the spare cell.
  EXPECT_EQ(m_map->PointOfCell(stray), CMapPoint());
}

TEST_F(WorldMapTest, PointsOutsideTheMapGiveASpareCell) {
  // Odd rows are one cell shorter: x runs to 249 in even rows and to 248 in odd ones.
  const CMapPoint inside[] = {{0, 0}, {249, 0}, {248, 1}, {249, 224}, {0, 224}};
  for (const CMapPoint& p : inside) EXPECT_EQ(m_map->PointOfCell(m_map->Cell(p)), p) << p.x << "," << p.y;

  // Several of these would still give an index inside the array. (249, 1) would be slot 499, and
  // (250, 0) would be slot 250, which belongs to (0, 1), so a check on the index alone is not
  // enough.
  const CMapPoint outside[] = {{249, 1}, {-1, 0}, {0, -1}, {250, 0}, {0, 225}, {-1, -1}, {32767, 32767}, {-32768, 5}};
  const CWorldMap& constMap = *m_map;
  for (const CMapPoint& p : outside) {
    CMapCell& spare = m_map->Cell(p);
    EXPECT_EQ(m_map->PointOfCell(spare), CMapPoint()) << p.x << "," << p.y;
    EXPECT_EQ(spare.AreaValue(), kCellAreaNone);
    EXPECT_FALSE(spare.HasFacility());
    EXPECT_EQ(spare.UnitValue(), kMapObjectNone);
    // A write to the spare cell is dropped: it reaches neither the map nor the next reader.
    spare.FacilityKindAssign(0);
    spare.UnitAssign(7);
    m_map->SetMoveUnitFlag(p);
    // The cell is looked up again instead of read through the old reference, because each lookup
    // of an outside point must hand back the none values. A reference to the spare cell is
    // therefore no place to keep data.
    EXPECT_EQ(m_map->Cell(p).FacilityKindValue(), kFacilityNone);
    EXPECT_EQ(constMap.FacilityKindAt(p), kFacilityNone);
    EXPECT_EQ(m_map->Cell(p).UnitValue(), kMapObjectNone);
    EXPECT_FALSE(m_map->HasMoveUnit(p));
    EXPECT_FALSE(constMap.IsOccupied(p));
    EXPECT_EQ(constMap.Cell(p).AreaValue(), kCellAreaNone);
  }
  // Slot 249 of an odd row is never touched.
  EXPECT_EQ(m_map->Cells()[249 + 250 * 1], CMapCell(0, 0));
}

TEST_F(WorldMapTest, ReadersForwardToTheCell) {
  const CMapPoint p(10, 5);
  CMapCell& cell = m_map->Cell(p);
  cell = CMapCell();
  cell.LandTypeAssign(4);
  cell.FacilityKindAssign(2);
  cell.FacilityLevelAssign(2);
  cell.StyleAssign(3);
  cell.RoadDirectionsAssign(5);
  cell.SetPoorHarvestMark(true);
  EXPECT_EQ(m_map->LandTypeAt(p), 4);
  EXPECT_EQ(m_map->LandTypeAtXY(10, 5), 4);
  EXPECT_EQ(m_map->FacilityKindAtXY(10, 5), 2);
  EXPECT_TRUE(m_map->HasFacilityAt(p));
  EXPECT_EQ(m_map->FacilityLevelAt(p), 2);
  EXPECT_EQ(m_map->RoadDirectionsAt(p), 5);
  EXPECT_TRUE(m_map->HasPoorHarvestMark(p));
  EXPECT_FALSE(m_map->HasBumperHarvestMark(p));
  EXPECT_FALSE(m_map->HasDisasterMark27(p));
  u8 style = 0;
  m_map->StyleAt(p, style);
  EXPECT_EQ(style, 3);
  // The style still holds 3 from the call before, so this shows that the reader writes the none
  // value for an outside point and does not leave the argument alone.
  m_map->StyleAtXY(249, 1, style);
  EXPECT_EQ(style, kStyleNone);
  // 50 is clamped to 7, the none value of the style field.
  m_map->SetStyleXY(10, 5, 50);
  m_map->StyleAtXY(10, 5, style);
  EXPECT_EQ(style, kStyleNone);

  // On a bay the shared bits are the node, not roads.
  cell.LandTypeAssign(61);
  // 37 is 0x25, so its low four bits would read as road directions 5 if the map did not check for
  // a bay.
  cell.SeaRouteNodeAssign(37);
  EXPECT_EQ(m_map->RoadDirectionsAt(p), 0);
  // The call must do nothing on a bay. Merging 5 | 1 into the planned bits would turn node 0x25
  // into 0x55, which is 85.
  m_map->AddPlannedRoadDirections(p, 1);
  EXPECT_EQ(cell.SeaRouteNodeValue(), 37);
}

TEST_F(WorldMapTest, UnitFlagsAndOccupation) {
  const CMapPoint p(20, 20);
  // A zeroed cell carries map object 0, which counts as a unit, so it must be replaced before the
  // cell can read as unoccupied.
  m_map->Cell(p) = CMapCell();
  EXPECT_FALSE(m_map->IsOccupied(p));
  using Setter = void (CWorldMap::*)(const CMapPoint&);
  using Reader = bool (CWorldMap::*)(const CMapPoint&) const;
  const std::pair<Setter, Reader> flags[] = {{&CWorldMap::SetMoveUnitFlag, &CWorldMap::HasMoveUnit},
                                             {&CWorldMap::SetSpyUnitFlag, &CWorldMap::HasSpyUnit},
                                             {&CWorldMap::SetEnvoyUnitFlag, &CWorldMap::HasEnvoyUnit}};
  for (const auto& [set, read] : flags) {
    // Starting again from a constructed cell leaves one flag set at a time, so that flag alone
    // must make the cell occupied.
    m_map->Cell(p) = CMapCell();
    (m_map.get()->*set)(p);
    EXPECT_TRUE((m_map.get()->*read)(p));
    EXPECT_TRUE(m_map->IsOccupiedXY(20, 20));
    EXPECT_EQ(m_map->Cell(p).UnitValue(), kMapObjectNone);
  }
  m_map->Cell(p) = CMapCell();
  // Object 0 is a valid index: occupation is judged against kMapObjectNone, not against zero.
  m_map->Cell(p).UnitAssign(0);
  EXPECT_TRUE(m_map->IsOccupied(p));
}

TEST_F(WorldMapTest, LevelsAndPlannedRoads) {
  const CMapPoint p(7, 8);
  CMapCell& cell = m_map->Cell(p);
  cell = CMapCell();
  // Each pair is the amount added and the level expected after it, starting from 0 and stopping at
  // 3. The last amount guards against wrapping: 3 + 0xFFFFFFFF in 32 bits would give 2 and lower
  // the level.
  const std::pair<u32, u8> raises[] = {{1, 1}, {1, 2}, {5, 3}, {0xFFFFFFFFu, 3}};
  for (const auto& [amount, level] : raises) {
    m_map->RaiseFacilityLevel(p, amount);
    EXPECT_EQ(cell.FacilityLevelValue(), level) << amount;
  }
  // Planned directions start from the built ones.
  cell.RoadDirectionsAssign(1);
  cell.PlannedRoadDirectionsAssign(8);
  m_map->AddPlannedRoadDirections(p, 2);
  // 1 | 2 = 3: the earlier planned value 8 is dropped, as keeping it would give 11.
  EXPECT_EQ(cell.PlannedRoadDirectionsValue(), 3);
  m_map->AddPlannedRoadDirections(p, 0x30);
  // 0x30 has none of the four direction bits, yet the result is 15, because the merged 0x31 is
  // clamped and not masked.
  EXPECT_EQ(cell.PlannedRoadDirectionsValue(), 15);
  EXPECT_EQ(cell.RoadDirectionsValue(), 1);
}

TEST_F(WorldMapTest, ClearHighlightsClearsTheListedCells) {
  const CMapPoint a(1, 1), b(2, 2), unlisted(3, 3);
  for (const CMapPoint& p : {a, b, unlisted}) m_map->Cell(p).SetHighlighted(true);
  m_map->Highlights().AddCopy(a);
  m_map->Highlights().AddCopy(b);
  m_map->Highlights().AddCopy(CMapPoint(249, 1));  // outside: ignored
  // Works from the list and does not scan the map, so a cell highlighted without being listed
  // keeps its bit.
  m_map->ClearHighlights();
  EXPECT_TRUE(m_map->Highlights().IsEmpty());
  EXPECT_FALSE(m_map->Cell(a).IsHighlighted());
  EXPECT_FALSE(m_map->Cell(b).IsHighlighted());
  EXPECT_TRUE(m_map->Cell(unlisted).IsHighlighted());
}

// The display state and the highlight list stay out of the hash, but the highlight bit inside a
// cell is part of its word and does count.
TEST_F(WorldMapTest, HashCoversEveryCellButNotScreenState) {
  const std::uint64_t start = HashOf(*m_map);
  m_map->DisplayStateField() = CWorldMap::kDisplayPicking;
  m_map->Highlights().AddCopy(CMapPoint(4, 4));
  EXPECT_TRUE(m_map->IsDisplayBit2Set());
  EXPECT_EQ(HashOf(*m_map), start);
  m_map->Cells()[kMapCellCount - 1].SetPlannedWall(true);
  const std::uint64_t last = HashOf(*m_map);
  EXPECT_NE(last, start);
  // Puts the last cell back to zero, so the next difference can come from the first cell alone.
  m_map->Cells()[kMapCellCount - 1] = CMapCell(0, 0);
  m_map->Cells()[0].SetHighlighted(true);
  EXPECT_NE(HashOf(*m_map), start);
  EXPECT_NE(HashOf(*m_map), last);
}

// ---- sea-route nodes ----

TEST(SeaRouteNode, ConstructedUnplacedWithoutLinks) {
  const CSeaRouteNode node;
  EXPECT_EQ(node.Position(), CMapPoint(-1, -1));
  EXPECT_FALSE(node.IsPlaced());
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(node.Link(i), kSeaRouteLinkNone);
}

TEST(SeaRouteNode, PlacedWhenEitherCoordinateIsSet) {
  // Just the pair (-1, -1) means unplaced. This is no bounds check: (-2, -1) counts as placed
  // although it lies off the map.
  const std::pair<CMapPoint, bool> cases[] = {
      {{-1, -1}, false}, {{0, -1}, true}, {{-1, 0}, true}, {{12, 34}, true}, {{-2, -1}, true}};
  for (const auto& [p, placed] : cases) {
    CSeaRouteNode node;
    node.Position() = p;
    EXPECT_EQ(node.IsPlaced(), placed) << p.x << "," << p.y;
  }
}

TEST(SeaRouteNode, LinksClampAndStayInsideTheRecord) {
  CSeaRouteNode node;
  node.SetLink(0, 5);
  node.SetLink(1, 100);
  node.SetLink(2, 255);
  node.LinkField(3) = 99;
  node.SetLink(4, 7);  // past the links: nothing
  EXPECT_EQ(node.Link(0), 5);
  EXPECT_EQ(node.Link(1), 100);
  EXPECT_EQ(node.Link(2), 100);
  EXPECT_EQ(node.Link(3), 99);
  EXPECT_EQ(node.Link(4), kSeaRouteLinkNone);
  // An index past the four links yields a reference whose writes are lost, so the next call reads
  // none again and link 3 keeps its 99.
  node.LinkField(9) = 3;
  EXPECT_EQ(node.LinkField(9), kSeaRouteLinkNone);
  EXPECT_EQ(node.Link(3), 99);
}

// ---- regions ----

TEST(Area, ConstructedEmpty) {
  CArea area;
  EXPECT_EQ(area.Code(), 0);
  EXPECT_STREQ(area.Name(), "");
  // Checks the whole field, since bytes behind the terminator are hashed too and leftovers there
  // would make equal regions differ.
  for (int i = 0; i < kAreaNameSize; ++i) EXPECT_EQ(area.NameField()[i], 0);
  EXPECT_EQ(area.Landmass(), 0);
  EXPECT_EQ(area.CultureZone(), 0);
  EXPECT_EQ(area.ClassField(), 0);
  EXPECT_EQ(area.Plague(), 0);
}

TEST(Area, ClassFromTheClassByte) {
  // The values sit at the edges of the ranges: 0-1 give class 0, 2-3 class 1, 4-7 class 2, 8-10
  // class 3, and 11 upwards class 4.
  const std::pair<u8, u8> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {7, 2},
                                     {8, 3}, {10, 3}, {11, 4}, {255, 4}};
  for (const auto& [raw, cls] : cases) {
    CArea area;
    area.ClassField() = raw;
    EXPECT_EQ(area.Class(), cls) << int(raw);
  }
}

// A name holds at most 14 bytes, and a two-byte character that does not fit whole is left out, so
// one byte can stay unused.
TEST(Area, NameFitsItsFieldWholeCharactersOnly) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"고려", "고려"},
      {"abcdefghijklmn", "abcdefghijklmn"},
      {"abcdefghijklmnop", "abcdefghijklmn"},
      {"가나다라마바사", "가나다라마바사"},     // 14 bytes
      {"a가나다라마바사", "a가나다라마바"},     // the seventh character would need bytes 13-14
      {"", ""},
  };
  for (const Case& k : cases) {
    CArea area;
    // Filling the field with 'x' first exposes a missing terminator, which a zeroed field would
    // hide.
    std::memset(area.NameField(), 'x', kAreaNameSize);
    area.SetName(k.in);
    EXPECT_STREQ(area.Name(), k.out) << k.in;
    EXPECT_EQ(area.NameField()[kAreaNameSize - 1], 0);
  }
  CArea area;
  area.SetName(nullptr);
  EXPECT_STREQ(area.Name(), "");
}

// ---- roads and walls ----

TEST(Road, ConstructedAndResetFree) {
  CRoad road;
  EXPECT_EQ(road.Owner(), kRoadOwnerFree);
  EXPECT_FALSE(road.InUse());
  EXPECT_EQ(road.CellCount(), 0);
  EXPECT_EQ(road.Cell(0), nullptr);

  road.SetOwner(3);
  road.AllocateCells(3);
  EXPECT_TRUE(road.InUse());
  ASSERT_EQ(road.CellCount(), 3);
  for (u32 i = 0; i < 3; ++i) {
    ASSERT_NE(road.Cell(i), nullptr);
    EXPECT_EQ(*road.Cell(i), CRoadCell());
    EXPECT_EQ(road.Cell(i)->position, CMapPoint(-1, -1));
  }
  EXPECT_EQ(road.Cell(3), nullptr);
  // Marks a cell of the old array, then allocates again to show that earlier contents are not
  // carried over.
  road.Cell(2)->directions = 4;
  road.AllocateCells(2);  // a new array, fresh cells
  EXPECT_EQ(road.Cell(1)->directions, 0);

  road.Reset();
  EXPECT_EQ(road.Owner(), kRoadOwnerFree);
  EXPECT_EQ(road.CellCount(), 0);
  EXPECT_EQ(road.Cell(0), nullptr);
  // The hash covers the owner and the cells, so a match with a new road means Reset left no trace
  // in either.
  EXPECT_EQ(HashOf(road), HashOf(CRoad()));
}

TEST(Wall, ConstructedAndResetFree) {
  CWall wall;
  EXPECT_EQ(wall.Owner(), kWallOwnerFree);
  EXPECT_FALSE(wall.InUse());
  EXPECT_EQ(wall.Count(), 0);

  wall.SetOwner(79);
  wall.AddCopy(CMapPoint(5, 6));
  // Points() gives access to the same list that AddCopy fills, hence the count of 2.
  wall.Points().AddCopy(CMapPoint(5, 7));
  EXPECT_TRUE(wall.InUse());
  EXPECT_EQ(wall.Count(), 2);
  EXPECT_TRUE(wall.Contains(CMapPoint(5, 7)));
  // The coordinates are swapped on purpose: x and y must each match.
  EXPECT_FALSE(wall.Contains(CMapPoint(7, 5)));

  wall.Reset();
  EXPECT_EQ(wall.Owner(), kWallOwnerFree);
  EXPECT_EQ(wall.Count(), 0);
  EXPECT_FALSE(wall.Contains(CMapPoint(5, 6)));
  EXPECT_EQ(HashOf(wall), HashOf(CWall()));
}

TEST(RoadAndWall, OwnerClampsToFree) {
  // 300 shows that the clamp comes before narrowing to a byte; cut to eight bits first, it would
  // become 44 and pass for a real owner.
  const std::pair<u32, u8> cases[] = {{0, 0}, {79, 79}, {80, 80}, {81, 80}, {300, 80}};
  for (const auto& [in, out] : cases) {
    CRoad road;
    CWall wall;
    road.SetOwner(in);
    wall.SetOwner(in);
    EXPECT_EQ(road.Owner(), out) << in;
    EXPECT_EQ(wall.Owner(), out) << in;
  }
}

// ---- checksums see every saved field ----

TEST(MapRecords, HashSeesEveryField) {
  // Each lambda starts from a new region and changes one field, so a hash equal to the untouched
  // region's names the field that Hash leaves out.
  const std::vector<std::pair<const char*, std::function<std::uint64_t()>>> changes = {
      {"area code", [] { CArea a; a.CodeField() = 1; return HashOf(a); }},
      {"area name end", [] { CArea a; a.NameField()[14] = 'z'; return HashOf(a); }},
      {"area landmass", [] { CArea a; a.LandmassField() = 1; return HashOf(a); }},
      {"area zone", [] { CArea a; a.CultureZoneField() = 1; return HashOf(a); }},
      {"area class", [] { CArea a; a.ClassField() = 1; return HashOf(a); }},
      {"area plague", [] { CArea a; a.PlagueField() = 1; return HashOf(a); }},
  };
  const std::uint64_t area = HashOf(CArea());
  for (const auto& [name, hash] : changes) EXPECT_NE(hash(), area) << name;

  const std::uint64_t node = HashOf(CSeaRouteNode());
  // Fields 0 and 1 are the coordinates, 2 to 5 the four links. Zero differs from the constructed
  // value in each case, so writing it is a real change.
  for (int field = 0; field < 6; ++field) {
    CSeaRouteNode n;
    if (field == 0) n.Position().x = 0;
    if (field == 1) n.Position().y = 0;
    if (field >= 2) n.SetLink(static_cast<u32>(field - 2), 0);
    EXPECT_NE(HashOf(n), node) << field;
  }

  CRoad road;
  road.SetOwner(1);
  // A road without cells has nothing to alter, so one is allocated before the reference hash is
  // taken.
  road.AllocateCells(1);
  const std::uint64_t roadHash = HashOf(road);
  road.Cell(0)->directions = 1;
  EXPECT_NE(HashOf(road), roadHash);
  // Undoes the change to the directions, so the next mismatch is due to the position alone.
  road.Cell(0)->directions = 0;
  road.Cell(0)->position.y = 3;
  EXPECT_NE(HashOf(road), roadHash);

  CWall wall;
  wall.AddCopy(CMapPoint(1, 2));
  const std::uint64_t wallHash = HashOf(wall);
  // GetAt returns a reference into the wall's own list, so this write changes the wall itself.
  wall.GetAt(0).y = 3;
  EXPECT_NE(HashOf(wall), wallHash);
  wall.SetOwner(2);
  EXPECT_NE(HashOf(wall), wallHash);
}
