// Loading the field from "WarMap.zd": the castle at two city defences, walls and gates at the
// field's edge, water and desert, a destroyed gate, every generated layout, and missing and
// damaged packs.
#include <gtest/gtest.h>

#include <utility>

#include "battle/field/BattlePack.h"
#include "battle/field/WarTerrain.h"
#include "battle/field/field_fixture.h"
#include "framework/data/File.h"

namespace {

// Checks how a battlefield is read from its map pack and turned into cells, edges, houses, walls,
// a gate and a palace. A test writes a pack, generated or edited byte by byte, describes the
// battle cell, loads a field and compares it with the layout's bytes. The battle cell has to be
// set before the load, because it decides which layout is read and how much defence the castle
// gets. Failed loads must report the missing map file and leave nothing of an earlier field
// behind. The last test needs no pack and covers how cells and edges are addressed, including
// positions off the field.
constexpr char kNoMapFile[] = "マップファイルがありません";

// The houses that stand for the layout's ground code (10..12) of their cell.
int CountGroundHouses(const CWarField& field, u8 ground) {
  // Ground codes 10, 11 and 12 become installation codes 2, 3 and 4. The cell's ground code is
  // compared too, because a house set through the installation byte can carry the same code
  // without that ground.
  int n = 0;
  for (const CWarInstallation* installation : field.Installations())
    if (installation->Code() == ground - 8 && field.Cell(installation->Position()).GroundCode() == ground) ++n;
  return n;
}

// Counts what the loaded cells hold, not the layout's bytes, so a house that vanished while
// loading is no longer counted under its code.
int CountCells(const CWarField& field, u8 layoutGround) {
  int n = 0;
  for (int i = 0; i < kWarCellCount; ++i)
    if (field.Cell(i).GroundCode() == layoutGround) ++n;
  return n;
}

// Every edge of the field in turn, with the two cells it lies between.
template <class F>
void ForEachEdge(const CWarField& field, F f) {
  for (int y = 0; y < kWarFieldSize; ++y)
    for (int x = 0; x < kWarFieldSize; ++x) {
      const CMapPoint p(static_cast<s16>(x), static_cast<s16>(y));
      // East and south are enough: the west and north edges of a cell are the east and south edges
      // of its neighbours, so an edge shared by two cells comes up once. The step fails at the
      // border, and EdgeAt is then not dereferenced.
      for (u8 d : {kWarEast, kWarSouth}) {
        CMapPoint q = p;
        if (StepWarCell(q, d)) f(*field.EdgeAt(p, d), field.Cell(p), field.Cell(q));
      }
    }
}

void ExpectEmpty(const CWarField& field) {
  EXPECT_TRUE(field.Installations().IsEmpty());
  EXPECT_TRUE(field.Obstacles().IsEmpty());
  EXPECT_EQ(field.Palace(), nullptr);
  EXPECT_EQ(field.Gate(), nullptr);
  for (int i = 0; i < kWarCellCount; ++i) {
    EXPECT_EQ(field.Cell(i).TerrainCode(), 0);
    EXPECT_EQ(field.Cell(i).Marks(), 0);
    EXPECT_EQ(field.Cell(i).InstallationCode(), 0);
  }
  // An empty field has open edges: kNew is a set of bits, not zero.
  for (const CWarEdge& edge : field.VerticalEdges()) EXPECT_EQ(edge.bits, CWarEdge::kNew);
}

}  // namespace

TEST_F(WarFieldTest, CastleAtDefence150And400) {
  WriteGenerated();
  const std::vector<u8>& layout = Generated()[71];
  int layoutHouses[3] = {0, 0, 0};
  for (int i = 0; i < kWarCellCount; ++i) {
    const u8 ground = layout[static_cast<std::size_t>(4 * i + 2)];
    // The index stays within the three counters because generated ground codes end at 12, which
    // EveryGeneratedLayoutLoadsWithItsZones checks.
    if (ground >= 10) ++layoutHouses[ground - 10];
  }
  ASSERT_GT(layoutHouses[0], 0);
  ASSERT_GT(layoutHouses[1], 0);
  ASSERT_GT(layoutHouses[2], 0);

  // The palace gets two thirds of the city's defence, rounded down, plus 1, and the gate gets the
  // rest. For 250 that is 500 / 3 = 166, plus 1 = 167, and 250 - 167 = 83.
  const struct {
    u16 defence;
    u16 palace;
    u16 gate;
    bool level2;
    bool level3;
  } cases[] = {{150, 101, 49, false, false}, {400, 267, 133, true, true}, {250, 167, 83, true, false}};
  for (const auto& c : cases) {
    SetBattleCell(kFacilityCitySite, kLandPlain, 0, 5, c.defence);
    CWarField field;
    std::string messages;
    ASSERT_TRUE(Load(field, &messages)) << messages;
    EXPECT_EQ(field.FieldType(), 71);
    ASSERT_NE(field.Palace(), nullptr);
    ASSERT_NE(field.Gate(), nullptr);
    EXPECT_EQ(field.Palace(), field.FindPalace());
    EXPECT_EQ(field.Gate(), field.FindGate());
    EXPECT_EQ(field.Palace()->Defence(), c.palace) << c.defence;
    EXPECT_EQ(field.Gate()->Defence(), c.gate) << c.defence;
    EXPECT_EQ(field.Palace()->State(), CWarInstallation::kPalaceStanding);
    EXPECT_EQ(field.Gate()->State(), CWarInstallation::kGateClosed);
    EXPECT_FALSE(field.Gate()->IsGateOpen());

    // Houses of levels 2 and 3 stand only at those levels; a vanished house leaves ground 0.
    EXPECT_EQ(CountGroundHouses(field, 10), layoutHouses[0]) << c.defence;
    EXPECT_EQ(CountGroundHouses(field, 11), c.level2 ? layoutHouses[1] : 0) << c.defence;
    EXPECT_EQ(CountGroundHouses(field, 12), c.level3 ? layoutHouses[2] : 0) << c.defence;
    EXPECT_EQ(CountCells(field, 11), c.level2 ? layoutHouses[1] : 0) << c.defence;
    EXPECT_EQ(CountCells(field, 12), c.level3 ? layoutHouses[2] : 0) << c.defence;
    for (int i = 0; i < kWarCellCount; ++i) {
      const u8 ground = layout[static_cast<std::size_t>(4 * i + 2)];
      const CWarCell& cell = field.Cell(i);
      if (ground < 10) continue;
      const bool stands = cell.GroundCode() != 0;
      // A house that stands blocks its cell. Where it vanished, the cost falls back to the class
      // of the terrain below, as if the layout had no house there.
      EXPECT_EQ(cell.BaseCost(), stands ? CWarCell::kBlockedCost : WarTerrainClass(cell.TerrainCode())) << i;
      if (!stands) continue;
      // Passing true forgives a missing contact bit, so a false result means the edge is closed
      // outright. At the field's border EdgeAt gives null, which also counts as not passable.
      for (u8 d = 0; d < 4; ++d) EXPECT_FALSE(IsEdgePassable(field.EdgeAt(WarCellPoint(i), d), true)) << i;
    }

    // The palace blocks its cell and the edges round it; the gate's south edge is the gate
    // edge, closed, with its wall-side bit clear.
    const CMapPoint palace = field.Palace()->Position();
    EXPECT_EQ(field.Cell(palace).BaseCost(), CWarCell::kBlockedCost);
    for (u8 d = 0; d < 4; ++d) {
      const CWarEdge* edge = field.EdgeAt(palace, d);
      ASSERT_NE(edge, nullptr);
      EXPECT_FALSE(edge->Has(CWarEdge::kPassable | CWarEdge::kOpenToSight));
      EXPECT_TRUE(edge->Has(CWarEdge::kOpenToContact));
    }
    const CMapPoint gate = field.Gate()->Position();
    const CWarEdge* gateEdge = field.EdgeAt(gate, kWarSouth);
    ASSERT_NE(gateEdge, nullptr);
    // The exact comparison matters: a closed gate has neither the passable bit nor the contact and
    // sight bits, just the one that names it the gate edge.
    EXPECT_EQ(gateEdge->bits, CWarEdge::kGateEdge);
    EXPECT_EQ(field.WallDirectionOf(gate, 15), kWarSouth);

    // Pictures: the palace 10 pixels up, the gate by the building style 0.
    const CMapPoint palaceBox = CellToScreenPoint(palace);
    EXPECT_EQ(field.Palace()->PicturePosition(), P(palaceBox.x, palaceBox.y - 42));
    const CMapPoint gateBox = CellToScreenPoint(gate);
    EXPECT_EQ(field.Gate()->PicturePosition(), P(gateBox.x - 20, gateBox.y - 22));
  }
}

TEST_F(WarFieldTest, WallPiecesCloseTheirEdgesAndRecordTheirSide) {
  WriteGenerated();
  SetBattleCell(kFacilityCitySite, kLandForest, 3, 0, 300);
  CWarField field;
  std::string messages;
  ASSERT_TRUE(Load(field, &messages)) << messages;
  EXPECT_EQ(field.FieldType(), 71 + 9 + 1);
  // Sides closed by installation codes 5 to 12, with bit d standing for direction d: north 1, east
  // 2, south 4, west 8. Code 6 has 0x3 and closes north and east. Odd codes close one side, even
  // codes are corners that close two.
  static const u8 kDirections[8] = {0x1, 0x3, 0x2, 0x6, 0x4, 0xC, 0x8, 0x9};
  int walls = 0;
  for (int i = 0; i < kWarCellCount; ++i) {
    const u8 code = field.Cell(i).InstallationCode();
    if (code < 5 || code > 12) continue;
    ++walls;
    const CMapPoint p = WarCellPoint(i);
    for (u8 d = 0; d < 4; ++d) {
      if ((kDirections[code - 5] & (1u << d)) == 0) continue;
      const CWarEdge* edge = field.EdgeAt(p, d);
      ASSERT_NE(edge, nullptr);
      EXPECT_TRUE(edge->Has(CWarEdge::kWall)) << i << " d" << int(d);
      EXPECT_FALSE(edge->Has(CWarEdge::kPassable | CWarEdge::kOpenToContact | CWarEdge::kOpenToSight));
      // The wall belongs to the side of the cell that holds the piece, and the same edge seen from
      // the opposite side must deny it. Lines of fire depend on this difference.
      EXPECT_TRUE(IsWallOnSide(edge, d)) << i << " d" << int(d);
      EXPECT_FALSE(IsWallOnSide(edge, OppositeWarDirection(d)));
    }
    if (code == 5 || code == 7 || code == 9 || code == 11) {
      const u8 d = field.WallDirectionOf(p, code);
      EXPECT_EQ(1u << d, kDirections[code - 5]) << i;
    } else {
      // A corner has two sides, so no single direction can be given for it.
      EXPECT_EQ(field.WallDirectionOf(p, code), kWarSameCell);
    }
  }
  // Keeps the loop from passing on a layout that has hardly any walls.
  EXPECT_GE(walls, 20);
  EXPECT_EQ(field.Gate()->Defence(), 99);  // 300 - (300 * 2 / 3 + 1)
}

TEST_F(WarFieldTest, WallsAndGatesOnTheFieldsEdgeTouchOnlyExistingEdges) {
  std::vector<u8> layout = PlainLayout();
  Byte(layout, 4, 0, 1) = 6;    // north and east: only the east edge exists
  Byte(layout, 14, 5, 1) = 8;   // east and south: only the south edge
  Byte(layout, 0, 14, 1) = 10;  // south and west: neither
  Byte(layout, 7, 14, 1) = 15;  // a gate without a south edge
  WriteWithLayout(2, layout);
  SetBattleCell(kFacilityNone, kLandPlain, 0, 0);
  CWarField field;
  std::string messages;
  ASSERT_TRUE(Load(field, &messages)) << messages;
  EXPECT_EQ(field.EdgeAt(P(4, 0), kWarNorth), nullptr);
  // Both walls belong to the first cell of their edge, yet the bits differ: the west cell's wall
  // on a vertical edge sets kWallSide, while the north cell's wall on a horizontal edge leaves it
  // clear.
  EXPECT_EQ(field.EdgeAt(P(4, 0), kWarEast)->bits, CWarEdge::kWall | CWarEdge::kWallSide);
  EXPECT_EQ(field.EdgeAt(P(14, 5), kWarSouth)->bits, CWarEdge::kWall);
  EXPECT_EQ(field.EdgeAt(P(4, 0), kWarWest)->bits, CWarEdge::kNew);
  int closed = 0;
  ForEachEdge(field, [&](const CWarEdge& edge, const CWarCell&, const CWarCell&) {
    if (edge.bits != CWarEdge::kNew) ++closed;
  });
  // Just the two edges above may have changed. The corner on (0, 14) and the gate on (7, 14) have
  // no edge to close and must not touch a neighbour's.
  EXPECT_EQ(closed, 2);
  ASSERT_NE(field.Gate(), nullptr);
  EXPECT_EQ(field.Gate()->State(), CWarInstallation::kGateDestroyed);  // not a city: defence 0
  // Closing, burning and changing the state would each act on the gate's south edge, which does
  // not exist here. The calls must cope with that, and the spare edge must still read 0
  // afterwards.
  field.Gate()->CloseGate();
  field.Gate()->SetBurning(true);
  field.Gate()->SetGateState(2);
  EXPECT_EQ(field.EdgeRef(P(7, 14), kWarSouth).bits, 0);  // the spare edge: closed to everything
}

TEST_F(WarFieldTest, AGateOfDefence0StartsDestroyed) {
  std::vector<u8> layout = PlainLayout();
  Byte(layout, 7, 5, 1) = 15;
  Byte(layout, 6, 5, 1) = 9;
  Byte(layout, 8, 5, 1) = 9;
  WriteWithLayout(2, layout);
  SetBattleCell(kFacilityNone, kLandPlain, 0, 0);
  CWarField field;
  std::string messages;
  ASSERT_TRUE(Load(field, &messages)) << messages;
  ASSERT_NE(field.Gate(), nullptr);
  EXPECT_EQ(field.Gate()->Defence(), 0);
  EXPECT_EQ(field.Gate()->State(), CWarInstallation::kGateDestroyed);
  EXPECT_TRUE(field.Gate()->IsGateOpen());
  const CWarEdge* edge = field.EdgeAt(P(7, 5), kWarSouth);
  // A destroyed gate leaves its edge open like a new one but still marked as the gate edge,
  // whereas a closed gate has the mark alone.
  EXPECT_EQ(edge->bits, CWarEdge::kNew | CWarEdge::kGateEdge);
  EXPECT_TRUE(IsEdgePassable(edge, false));

  // A city of defence 0: the gate's share is clamped at 0.
  WriteGenerated();
  SetBattleCell(kFacilityCitySite, kLandPlain, 0, 0, 0);
  CWarField city;
  ASSERT_TRUE(Load(city, &messages)) << messages;
  // The palace still gets 0 * 2 / 3 + 1 = 1, which would leave 0 - 1 = -1 for the gate without the
  // clamp.
  EXPECT_EQ(city.Palace()->Defence(), 1);
  EXPECT_EQ(city.Gate()->Defence(), 0);
  EXPECT_EQ(city.Gate()->State(), CWarInstallation::kGateDestroyed);
  EXPECT_TRUE(IsEdgePassable(city.EdgeAt(city.Gate()->Position(), kWarSouth), false));
}

TEST_F(WarFieldTest, RiverAndPlainEdgesLackTheContactBit) {
  WriteGenerated();
  SetBattleCell(kFacilityNone, 9, 0, 0);  // a plain with a river, form 0
  CWarField field;
  std::string messages;
  ASSERT_TRUE(Load(field, &messages)) << messages;
  EXPECT_EQ(field.FieldType(), 20);
  EXPECT_EQ(field.LandTerrain(), kLandPlain);
  int mixed = 0;
  int bothWater = 0;
  ForEachEdge(field, [&](const CWarEdge& edge, const CWarCell& a, const CWarCell& b) {
    // An edge between water and land loses the contact bit, so IsEdgePassable refuses it unless
    // its second argument is true. Edges between two water cells or two land cells keep the bit,
    // and the counts below make sure that both sorts of water edge were met.
    if (a.IsWater() != b.IsWater()) {
      ++mixed;
      EXPECT_FALSE(edge.Has(CWarEdge::kOpenToContact));
    } else {
      if (a.IsWater()) ++bothWater;
      EXPECT_TRUE(edge.Has(CWarEdge::kOpenToContact));
    }
  });
  EXPECT_GT(mixed, 10);
  EXPECT_GT(bothWater, 10);
  for (int i = 0; i < kWarCellCount; ++i) {
    const CWarCell& cell = field.Cell(i);
    if (WarTerrainClass(cell.TerrainCode()) != kWarClassWater) continue;
    EXPECT_TRUE(cell.IsWater());
    EXPECT_EQ(cell.BaseCost(), 0);
  }
}

TEST_F(WarFieldTest, DesertWaterRoughGroundAndGroundPictureCosts) {
  std::vector<u8> layout = PlainLayout();
  // Columns are x, terrain code, ground code, expected cost and expected marks, for cells in row
  // 3. Ground can raise the cost, as with terrain 10, which costs 3 under ground 6 and 19 under
  // ground 3. It does not do so on water: the tree on x = 3 leaves the cost at 0.
  const struct {
    int x;
    u8 terrain;
    u8 ground;
    s8 cost;
    u8 marks;
  } cells[] = {
      {0, 176, 0, 3, CWarCell::kMarkDesert}, {1, 200, 6, 3, CWarCell::kMarkDesert},
      {2, 240, 0, 0, CWarCell::kMarkWater},  {3, 241, 1, 0, CWarCell::kMarkWater},  // a tree in a lake
      {4, 80, 0, 0, CWarCell::kMarkWater},   {5, 50, 0, 3, CWarCell::kMarkRough},
      {6, 30, 0, 2, CWarCell::kMarkCastle},  {7, 75, 0, 20, 0},
      {8, 10, 6, 3, 0},                      {9, 10, 7, 3, 0},
      {10, 10, 8, 2, 0},                     {11, 245, 0, 3, 0},
      {12, 10, 3, 19, 0},                    {13, 251, 13, 2, 0},  // past their tables: plain, none
  };
  for (const auto& c : cells) {
    Byte(layout, c.x, 3, 0) = c.terrain;
    Byte(layout, c.x, 3, 2) = c.ground;
  }
  Byte(layout, 14, 3, 1) = 16;  // an installation code past the table: none
  Byte(layout, 14, 3, 3) = 0x80;
  WriteWithLayout(2, layout);
  CWarField field;
  std::string messages;
  ASSERT_TRUE(Load(field, &messages)) << messages;
  for (const auto& c : cells) {
    const CWarCell& cell = field.Cell(P(c.x, 3));
    EXPECT_EQ(cell.BaseCost(), c.cost) << c.x;
    EXPECT_EQ(cell.Marks(), c.marks) << c.x;
  }
  EXPECT_EQ(field.Cell(P(13, 3)).TerrainCode(), 0);
  EXPECT_EQ(field.Cell(P(13, 3)).GroundCode(), 0);
  EXPECT_EQ(field.Cell(P(14, 3)).InstallationCode(), 0);
  // The zone sits in the upper four bits of the record's last byte: 0x80 gives 8.
  EXPECT_EQ(field.Cell(P(14, 3)).Zone(), 8);
  EXPECT_EQ(field.Installations().GetCount(), 0);
  // The two obstacles come from ground 1 on x = 3 and ground 3 on x = 12. The variant is the
  // ground code less 1, and the list follows the order of the cells.
  EXPECT_EQ(field.Obstacles().GetCount(), 2);
  EXPECT_EQ(field.Obstacles().GetAt(0)->Variant(), 0);
  EXPECT_EQ(field.Obstacles().GetAt(1)->Variant(), 2);
  EXPECT_EQ(field.Obstacles().GetAt(1)->Position(), P(12, 3));
}

TEST_F(WarFieldTest, EveryGeneratedLayoutLoadsWithItsZones) {
  WriteGenerated();
  CFile file;
  ASSERT_TRUE(file.Open(kWarMapFileName, CFile::modeRead));
  std::vector<u8> picture;
  EXPECT_EQ(ReadPackEntry(file, kWarMapPictureEntry, picture), kWarPictureWidth * kWarPictureHeight);
  for (int type = 0; type < kWarMapLayouts; ++type) {
    std::vector<u8> layout;
    ASSERT_EQ(ReadPackEntry(file, static_cast<u32>(type), layout), kWarLayoutSize) << type;
    // The choice is filled in by hand and the layout goes straight to BuildFromLayout, so all
    // layouts can be tried without a battle cell that leads to each of them.
    CWarFieldChoice choice;
    choice.fieldType = static_cast<u8>(type);
    choice.houseLevel = 1;
    choice.palaceDefence = 100;
    choice.gateDefence = 100;
    CWarField field;
    field.BuildFromLayout(layout.data(), choice);
    int zones[16] = {};
    int castle = 0;
    for (int i = 0; i < kWarCellCount; ++i) {
      const CWarCell& cell = field.Cell(i);
      const u8 record[4] = {layout[4 * static_cast<std::size_t>(i)], layout[4 * static_cast<std::size_t>(i) + 1],
                            layout[4 * static_cast<std::size_t>(i) + 2], layout[4 * static_cast<std::size_t>(i) + 3]};
      // Codes past these limits would be read as 0 while loading, and a mistake in a generated
      // layout would go unnoticed.
      ASSERT_LE(record[0], kWarTerrainLast) << type;
      ASSERT_LE(record[1], 15) << type;
      ASSERT_LE(record[2], 12) << type;
      EXPECT_EQ((record[3] & CWarCell::kMarkWater) != 0, WarTerrainClass(record[0]) == kWarClassWater) << type << " " << i;
      if (cell.Zone() == 0) continue;
      EXPECT_FALSE(cell.IsImpassable()) << type << " " << i;
      // Zone 15 occurs inside the castle and outside it. The two are counted apart, so that cells
      // of the interior cannot make up for missing ones on the open field.
      if (cell.Zone() == 15 && cell.IsCastleInterior()) ++castle;
      else ++zones[cell.Zone()];
    }
    for (int zone : {1, 2, 4, 8, 15}) EXPECT_GE(zones[zone], 5) << type << " zone " << zone;
    const bool city = type >= 71 && type <= 91;
    if (city) {
      EXPECT_GE(castle, 5) << type;
      ASSERT_NE(field.Gate(), nullptr) << type;
      ASSERT_NE(field.Palace(), nullptr) << type;
      EXPECT_LT(field.Gate()->Position().y, kWarFieldSize - 1);
      EXPECT_TRUE(field.EdgeAt(field.Gate()->Position(), kWarSouth)->Has(CWarEdge::kGateEdge));
      // The four neighbours of the palace must exist, be passable and hold no installation, so
      // that its sides can be reached.
      for (u8 d = 0; d < 4; ++d) {
        CMapPoint q = field.Palace()->Position();
        ASSERT_TRUE(StepWarCell(q, d));
        EXPECT_FALSE(field.Cell(q).IsImpassable()) << type;
        EXPECT_EQ(field.Cell(q).InstallationCode(), 0) << type;
      }
    } else {
      EXPECT_EQ(castle, 0) << type;
    }
  }
  file.Close();
}

TEST_F(WarFieldTest, MissingFileShowsTheMessageAndLeavesTheFieldEmpty) {
  CWarField field;
  std::string messages;
  EXPECT_FALSE(Load(field, &messages));
  EXPECT_NE(messages.find(kNoMapFile), std::string::npos) << messages;
  ExpectEmpty(field);

  // A field loaded before is emptied by a failed load.
  WriteGenerated();
  SetBattleCell(kFacilityCitySite, kLandPlain, 0, 0, 300);
  ASSERT_TRUE(Load(field, &messages));
  // Without something loaded, the check after the failed load would prove nothing.
  ASSERT_FALSE(field.Installations().IsEmpty());
  std::remove((m_folder + "/" + kWarMapFileName).c_str());
  EXPECT_FALSE(Load(field, &messages));
  ExpectEmpty(field);
}

TEST_F(WarFieldTest, DamagedPacksShowTheMessageAndLeaveTheFieldEmpty) {
  SetBattleCell(kFacilityCitySite, kLandPlain, 0, 0, 300);  // field type 71
  // Keeps layouts 0 to 70, so the one this battle cell asks for is not among them.
  std::vector<std::vector<u8>> few(Generated().begin(), Generated().begin() + 71);
  std::vector<std::vector<u8>> shortLayout = Generated();
  shortLayout[71].resize(899);
  std::vector<std::vector<u8>> longLayout = Generated();
  longLayout[71].push_back(0);
  std::vector<u8> reversed = BattlePackImage(Generated());
  // The pack starts with a count of four bytes, followed by offsets of four bytes each, so offset
  // 71 begins at 4 + 4 * 71 = 288. After the swap entry 71 starts behind entry 72.
  for (int k = 0; k < 4; ++k) std::swap(reversed[4 + 4 * 71 + k], reversed[4 + 4 * 72 + k]);  // offsets 71 and 72 swapped
  std::vector<u8> cut = BattlePackImage(Generated());
  // Count and table take 4 + 4 * 185 = 744 bytes and the 71 layouts before the wanted one 71 *
  // 900. The cut leaves 450 of its 900 bytes.
  cut.resize(4 + 4 * 185 + 71 * 900 + 450);  // entry 71 reaches past the file's end
  std::vector<u8> bigCount = BattlePackImage(Generated());
  // Byte 3 is the highest byte of the count, so the count grows by 0x40000000.
  bigCount[3] = 0x40;  // the table would reach past the file

  const struct {
    const char* name;
    std::vector<u8> bytes;
  } cases[] = {
      {"entry past the count", BattlePackImage(few)}, {"short layout", BattlePackImage(shortLayout)},
      {"long layout", BattlePackImage(longLayout)},   {"offsets out of order", reversed},
      {"offsets past the end", cut},                  {"count past the file", bigCount},
      {"empty file", {}},                             {"count only", {1, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    WriteBytes(c.bytes);
    CWarField field;
    std::string messages;
    EXPECT_FALSE(Load(field, &messages)) << c.name;
    EXPECT_NE(messages.find(kNoMapFile), std::string::npos) << c.name;
    ExpectEmpty(field);
  }
}

TEST_F(WarFieldTest, CellsAndEdgesByPosition) {
  CWarField field;
  for (int i = 0; i < kWarCellCount; ++i) {
    EXPECT_EQ(&field.Cell(WarCellPoint(i)), &field.Cell(i));
    EXPECT_EQ(field.CellPosition(field.Cell(i)), WarCellPoint(i));
  }
  const CWarCell stranger;
  EXPECT_EQ(field.CellPosition(stranger), CMapPoint());
  // Off the field: a spare cell that reads empty and blocked, whatever was written to it.
  field.Cell(P(15, 0)).TerrainCodeField() = 240;
  EXPECT_EQ(field.Cell(P(-1, 3)).TerrainCode(), 0);
  EXPECT_TRUE(field.Cell(225).IsImpassable());
  EXPECT_EQ(field.CellPosition(field.Cell(-1)), CMapPoint());

  // The edge tables: vertical y × 14 + x east of (x, y), horizontal y × 15 + x south of it.
  EXPECT_EQ(field.EdgeAt(P(3, 5), kWarEast), &field.VerticalEdges()[5 * 14 + 3]);
  EXPECT_EQ(field.EdgeAt(P(4, 5), kWarWest), &field.VerticalEdges()[5 * 14 + 3]);
  EXPECT_EQ(field.EdgeAt(P(3, 5), kWarSouth), &field.HorizontalEdges()[5 * 15 + 3]);
  EXPECT_EQ(field.EdgeAt(P(3, 6), kWarNorth), &field.HorizontalEdges()[5 * 15 + 3]);
  // EdgeRef has to return a reference, so off the field it hands out one shared spare edge where
  // EdgeAt returns null.
  EXPECT_EQ(&field.EdgeRef(P(14, 14), kWarSouth), &field.EdgeRef(P(0, 0), kWarWest));
  EXPECT_EQ(field.EdgeAt(P(14, 5), kWarEast), nullptr);
  EXPECT_EQ(field.EdgeAt(P(3, 5), 4), nullptr);
  EXPECT_EQ(field.EdgeAt(P(20, 5), kWarWest), nullptr);
  EXPECT_FALSE(IsEdgePassable(nullptr, true));
  EXPECT_FALSE(IsWallOnSide(nullptr, kWarNorth));
  CWarEdge edge;
  EXPECT_TRUE(IsEdgePassable(&edge, false));
  // Without the contact bit an edge is passable only when the second argument is true. Fire closes
  // it even then.
  edge.Clear(CWarEdge::kOpenToContact);
  EXPECT_FALSE(IsEdgePassable(&edge, false));
  EXPECT_TRUE(IsEdgePassable(&edge, true));
  edge.Set(CWarEdge::kBurning);
  EXPECT_FALSE(IsEdgePassable(&edge, true));
}
