// Installations, obstacles and effects on the field: codes and types, defence bounds, gate
// states and their edges, fire, the chance to put it out, adjacency; effects; cells' terrain
// factors; position lists and zone cells.
#include <gtest/gtest.h>

#include "battle/field/WarPointList.h"
#include "battle/field/field_fixture.h"

namespace {

// The three bits that opening or destroying a gate puts on its edge and closing takes off.
constexpr u8 kOpenBits = CWarEdge::kPassable | CWarEdge::kOpenToContact | CWarEdge::kOpenToSight;

// Works on installations put into a field by hand. Most tests never load a layout, so the field
// holds just what Make adds; the tests that need a whole castle write the pack and call Load
// themselves. GoogleTest builds a new fixture for each test, so no edge or installation carries
// over.
class WarInstallationTest : public WarFieldTest {
 protected:
  // An installation of the code on the cell, appended to the field.
  CWarInstallation* Make(u8 code, const CMapPoint& at, u32 defence = 0) {
    // The defence is set last because a defence of 0 can destroy a gate and open its edge, and
    // that edge follows from the position and the code.
    CWarInstallation* installation = m_field.Installations().AddTail(new CWarInstallation(m_field));
    installation->PlaceAt(at);
    installation->SetVariant(code);
    installation->SetDefence(defence);
    return installation;
  }
  // The edge that a gate of code 15 faces. It is a reference into the field, so a test sees later
  // changes through a new call or a kept one. Use it only for a gate above the last row, as a gate
  // on row 14 faces off the field.
  CWarEdge& South(const CWarInstallation* gate) { return *m_field.EdgeAt(gate->Position(), kWarSouth); }

  CWarField m_field;
};

}  // namespace

// SetVariant takes the code, counted from 1, and Variant gives it back counted from 0. Name tells
// only gates from the rest: houses and wall pieces answer with the palace's name, unlike
// WarInstallationName, which has a name for each of them.
TEST_F(WarInstallationTest, CodesTypesNamesAndPictures) {
  const struct {
    u8 code;
    u8 type;
    const char* name;
  } cases[] = {{1, CWarInstallation::kPalace, "궁전"},    {2, CWarInstallation::kHouse, "궁전"},
               {4, CWarInstallation::kHouse, "궁전"},     {5, CWarInstallation::kWallPiece, "궁전"},
               {12, CWarInstallation::kWallPiece, "궁전"}, {13, CWarInstallation::kGate, "성문"},
               {15, CWarInstallation::kGate, "성문"},     {16, CWarInstallation::kGate, "성문"}};
  for (const auto& c : cases) {
    CWarInstallation* installation = Make(c.code, P(3, 4), 10);
    EXPECT_EQ(installation->Kind(), kWarObjectInstallation);
    EXPECT_EQ(installation->Variant(), c.code - 1);
    EXPECT_EQ(installation->Code(), c.code);
    EXPECT_EQ(installation->Type(), c.type) << int(c.code);
    EXPECT_STREQ(installation->Name(), c.name) << int(c.code);
    EXPECT_EQ(installation->Position(), P(3, 4));
    // Cell (3, 4) projects to x = 768 + 48 * (3 - 4) = 720 and y = 48 + 24 * (3 + 4) = 216; the
    // picture starts 32 pixels above that point.
    EXPECT_EQ(installation->PicturePosition(), P(15 * 48, 9 * 24 - 32));
    EXPECT_EQ(installation->DisplayKey(), -1);
  }
  CWarObstacle obstacle;
  obstacle.SetVariant(4);
  EXPECT_EQ(obstacle.Variant(), 3);
  EXPECT_EQ(obstacle.Kind(), kWarObjectObstacle);
  obstacle.MarksField() = 0xFF;
  obstacle.ResetMarks();
  // The reset clears bits 0, 1 and 3 (0x0B) and must leave the other marks as they were.
  EXPECT_EQ(obstacle.Marks(), 0xF4);
}

// Defence is held between 0 and 800 for every type tried here, and reaching 0 is also a change of
// state: a palace falls, a gate is destroyed, and a fire on the palace goes out.
TEST_F(WarInstallationTest, DefenceBounds) {
  CWarInstallation* palace = Make(1, P(7, 6));
  EXPECT_EQ(palace->State(), CWarInstallation::kPalaceFallen);
  palace->SetDefence(900);
  EXPECT_EQ(palace->Defence(), 800);
  // The defence lies above the six low bits of the word, so the cap also bounds the word: 800 << 6
  // is 51200, which still fits in 16 bits.
  EXPECT_EQ(palace->Word() >> 6, 800);
  EXPECT_EQ(palace->State(), CWarInstallation::kPalaceStanding);
  palace->SetBurning(true);
  EXPECT_EQ(palace->ReduceDefence(300), 500);
  // 500 - 600 must stop at 0; an unsigned result that wrapped around would leave a palace at full
  // strength.
  EXPECT_EQ(palace->ReduceDefence(600), 0);
  EXPECT_EQ(palace->State(), CWarInstallation::kPalaceFallen);
  EXPECT_FALSE(palace->IsBurning());

  CWarInstallation* gate = Make(15, P(7, 9), 50);
  gate->CloseGate();
  // Compared whole, so closing may take off the three open bits but must keep the other bits of a
  // new edge.
  EXPECT_EQ(South(gate).bits, CWarEdge::kNew & ~kOpenBits);
  gate->SetDefence(0);
  EXPECT_EQ(gate->State(), CWarInstallation::kGateDestroyed);
  EXPECT_TRUE(gate->IsGateOpen());
  EXPECT_TRUE(IsEdgePassable(&South(gate), false));

  CWarInstallation* wall = Make(7, P(2, 2), 0);
  wall->SetDefence(65535);
  EXPECT_EQ(wall->Defence(), 800);
  EXPECT_EQ(wall->Type(), CWarInstallation::kWallPiece);
}

TEST_F(WarInstallationTest, GateStatesAndTheirEdges) {
  CWarInstallation* gate = Make(15, P(7, 3), 200);
  gate->CloseGate();
  EXPECT_FALSE(gate->IsGateOpen());
  EXPECT_EQ(gate->State(), CWarInstallation::kGateClosed);
  EXPECT_FALSE(South(gate).Has(kOpenBits));
  // A closed gate refuses passage even with the second argument set.
  EXPECT_FALSE(IsEdgePassable(&South(gate), true));
  gate->OpenGate();
  EXPECT_TRUE(gate->IsGateOpen());
  EXPECT_EQ(gate->State(), CWarInstallation::kGateOpen);
  EXPECT_EQ(South(gate).bits & kOpenBits, kOpenBits);
  gate->CloseGate();
  // A state past the last one counts as destroyed, the same as state 2.
  gate->SetGateState(5);
  EXPECT_EQ(gate->State(), CWarInstallation::kGateDestroyed);
  EXPECT_TRUE(gate->IsGateOpen());
  EXPECT_TRUE(IsEdgePassable(&South(gate), false));

  // A destroyed gate opens the edge it faces: 13 north, 14 east; one facing off the field
  // touches nothing.
  CWarInstallation* north = Make(13, P(3, 3), 10);
  // Starting from no bits shows that destruction sets all three open bits itself; the east gate
  // below starts from a burning edge to show that the fire is cleared as well.
  m_field.EdgeAt(P(3, 3), kWarNorth)->bits = 0;
  north->SetGateState(2);
  EXPECT_EQ(m_field.EdgeAt(P(3, 3), kWarNorth)->bits, kOpenBits);
  CWarInstallation* east = Make(14, P(11, 11), 10);
  m_field.EdgeAt(P(11, 11), kWarEast)->bits = CWarEdge::kBurning;
  east->SetGateState(2);
  EXPECT_EQ(m_field.EdgeAt(P(11, 11), kWarEast)->bits, kOpenBits);
  // Copies, not references, so that they keep the edges as they were before the gates at the
  // border change state.
  const std::array<CWarEdge, kWarEdgeCount> vertical = m_field.VerticalEdges();
  const std::array<CWarEdge, kWarEdgeCount> horizontal = m_field.HorizontalEdges();
  Make(13, P(3, 0), 10)->SetGateState(2);
  Make(14, P(14, 3), 10)->SetGateState(2);
  CWarInstallation* last = Make(15, P(7, 14), 10);
  // Goes through every change that normally touches an edge, since each has to cope with a gate
  // that faces off the field.
  last->CloseGate();
  last->SetBurning(true);
  last->OpenGate();
  last->SetGateState(2);
  EXPECT_EQ(last->State(), CWarInstallation::kGateDestroyed);
  for (int i = 0; i < kWarEdgeCount; ++i) {
    EXPECT_EQ(m_field.VerticalEdges()[static_cast<std::size_t>(i)].bits, vertical[static_cast<std::size_t>(i)].bits) << i;
    EXPECT_EQ(m_field.HorizontalEdges()[static_cast<std::size_t>(i)].bits, horizontal[static_cast<std::size_t>(i)].bits) << i;
  }
}

TEST_F(WarInstallationTest, ABurningClosedGateBlocksItsEdgeUntilTheFireIsOut) {
  CWarInstallation* gate = Make(15, P(7, 9), 300);
  gate->CloseGate();
  gate->SetBurning(true);
  EXPECT_TRUE(gate->IsBurning());
  EXPECT_TRUE(South(gate).Has(CWarEdge::kBurning));
  EXPECT_FALSE(South(gate).Has(CWarEdge::kOpenToContact));
  gate->OpenGate();
  // Opening gives the edge its three bits back even during the fire, but the burning bit alone
  // still blocks passage, so the bits and IsEdgePassable must be checked separately.
  EXPECT_EQ(South(gate).bits & kOpenBits, kOpenBits);
  EXPECT_FALSE(IsEdgePassable(&South(gate), true));
  gate->SetBurning(false);
  EXPECT_TRUE(IsEdgePassable(&South(gate), false));

  // A fire on an open gate also takes contact; put out, the open edge gets it back.
  gate->SetBurning(true);
  EXPECT_FALSE(South(gate).Has(CWarEdge::kOpenToContact));
  gate->SetBurning(false);
  EXPECT_TRUE(South(gate).Has(CWarEdge::kOpenToContact));
  // Destroyed while burning: the fire is out and the edge open.
  gate->CloseGate();
  gate->SetBurning(true);
  // Destruction has to clear the fire too; otherwise the edge would have its open bits and still
  // be blocked.
  gate->SetDefence(0);
  EXPECT_FALSE(gate->IsBurning());
  EXPECT_TRUE(IsEdgePassable(&South(gate), false));
}

// Predicts each step by making the same draws from the same seed: first Random(100) against the
// chance, then, only if the fire goes on, Random(26). The second draw is added to the 70 percent
// that is kept, so a higher draw means less damage: a draw of 10 leaves 500 * 80 / 100 = 400.
TEST_F(WarInstallationTest, BurnStepFromAKnownGeneratorState) {
  // No city on the battle cell: architecture 0, the cell's style 2 (factor 0).
  SetBattleCell(kFacilityNone, kLandPlain, 2, 0);
  CWarInstallation* gate = Make(15, P(7, 9), 500);
  gate->CloseGate();
  // The prediction below has 50 written into it, so the test stops here if the chance, 500 / 10
  // with nothing added, is different.
  ASSERT_EQ(gate->ExtinguishChance(), 50);
  int burnt = 0;
  int out = 0;
  for (u32 seed = 1; seed <= 40; ++seed) {
    // Each round may lower the defence or put the fire out, and the chance depends on the defence,
    // so both are set again before the seed.
    gate->SetDefence(500);
    gate->SetBurning(true);
    SeedRandom(seed);
    const bool goesOut = Random(100) < 50;
    const u32 afterChance = RandomState();
    const u16 loss = Random(26);
    const u32 afterLoss = RandomState();
    SeedRandom(seed);
    const bool burning = gate->BurnStep(false);
    // The generator's state shows how many draws were made: one if the fire goes out, two if it
    // burns on. A draw too many would shift all later random results.
    EXPECT_EQ(RandomState(), goesOut ? afterChance : afterLoss) << seed;
    if (goesOut) {
      ++out;
      EXPECT_FALSE(burning);
      EXPECT_FALSE(gate->IsBurning());
      EXPECT_EQ(gate->Defence(), 500);
    } else {
      ++burnt;
      EXPECT_TRUE(burning);
      EXPECT_TRUE(gate->IsBurning());
      EXPECT_EQ(gate->Defence(), 500 * (70 + loss) / 100) << seed;
    }
  }
  // Makes sure that the seeds reached both branches, so that neither passes untested.
  EXPECT_GT(burnt, 5);
  EXPECT_GT(out, 5);

  // Rain puts the fire out without a draw; a fire that leaves nothing destroys the gate.
  gate->SetBurning(true);
  const u32 state = RandomState();
  EXPECT_FALSE(gate->BurnStep(true));
  EXPECT_EQ(RandomState(), state);
  EXPECT_FALSE(gate->IsBurning());
  // With a defence of 1 even the mildest loss leaves nothing, since whole-number division gives 1
  // * 95 / 100 = 0.
  gate->SetDefence(1);
  gate->SetBurning(true);
  SeedRandom(7);
  // Looks for a state whose next draw is 50 or more and puts that state back, so that BurnStep
  // makes the same draw and the fire goes on.
  while (true) {
    const u32 before = RandomState();
    if (Random(100) >= 50) {
      SetRandomState(before);
      break;
    }
  }
  EXPECT_FALSE(gate->BurnStep(false));
  EXPECT_EQ(gate->Defence(), 0);
  EXPECT_EQ(gate->State(), CWarInstallation::kGateDestroyed);
}

// The chance is the installation's own defence / 10, plus architecture / 5, plus a value for the
// style, capped at 100; the fortification item's 20 comes after the cap. The styles used show 10
// for style 0, 0 for style 2 and 20 for styles 3 and 4.
TEST_F(WarInstallationTest, ExtinguishChanceByTheCityOnTheBattleCell) {
  CCity* city = SetBattleCell(kFacilityCitySite, kLandPlain, 3, 0, 500);
  CWarInstallation* palace = Make(1, P(7, 6), 800);
  city->TechLevelField(CCity::kTechArchitecture) = 100;
  EXPECT_EQ(palace->ExtinguishChance(), 100);  // 80 + 20 + 20, capped
  CNation* owner = g_World.Nation(4);
  city->OwnerNationField() = 4;
  for (u32 i = 0; i < kCultureItemCount; ++i) g_World.CultureItem(i)->CodeField() = static_cast<u8>(100 + i % 100);
  g_World.CultureItem(9)->CodeField() = CWarInstallation::kFortificationItemCode;
  // The item exists but the city's owner does not have it yet, so nothing is added.
  EXPECT_EQ(palace->ExtinguishChance(), 100);
  owner->GiveCultureItem(9);
  EXPECT_EQ(palace->ExtinguishChance(), 120);

  city->StyleField() = 2;
  palace->SetDefence(300);
  city->TechLevelField(CCity::kTechArchitecture) = 24;
  // 300 / 10, then 24 / 5 rounded down to 4, then 0 for style 2, then 20 for the item the owner
  // still has.
  EXPECT_EQ(palace->ExtinguishChance(), 30 + 4 + 0 + 20);
  city->StyleField() = 7;  // no style: counted as 0
  EXPECT_EQ(palace->ExtinguishChance(), 30 + 4 + 10 + 20);

  // Without a city: no architecture, the cell's style, no culture item.
  SetBattleCell(kFacilityNone, kLandPlain, 4, 0);
  EXPECT_EQ(palace->ExtinguishChance(), 30 + 20);
  SetBattleCell(kFacilityNone, kLandPlain, 7, 0);
  EXPECT_EQ(palace->ExtinguishChance(), 30 + 10);
  // With no battle cell there is no style to read, and the result is that of style 0.
  g_World.Battle().Cell() = CBattle::kNoCell;
  EXPECT_EQ(palace->ExtinguishChance(), 30 + 10);
}

// A gate is adjacent to its own cell and to the one it faces. A palace is adjacent to its side
// neighbours but neither to its own cell nor to a diagonal one. The house and the wall piece do
// not count as adjacent even to a side neighbour.
TEST_F(WarInstallationTest, AdjacencyOfGatesAndPalaces) {
  const CWarInstallation* gate = Make(15, P(7, 3), 10);
  EXPECT_TRUE(gate->IsAdjacentTo(P(7, 3)));
  EXPECT_TRUE(gate->IsAdjacentTo(P(7, 4)));
  EXPECT_FALSE(gate->IsAdjacentTo(P(7, 2)));
  EXPECT_FALSE(gate->IsAdjacentTo(P(6, 3)));
  EXPECT_FALSE(gate->IsAdjacentTo(P(8, 4)));
  const CWarInstallation* palace = Make(1, P(5, 5), 10);
  EXPECT_TRUE(palace->IsAdjacentTo(P(5, 4)));
  EXPECT_TRUE(palace->IsAdjacentTo(P(6, 5)));
  EXPECT_FALSE(palace->IsAdjacentTo(P(5, 5)));
  EXPECT_FALSE(palace->IsAdjacentTo(P(6, 6)));
  EXPECT_FALSE(Make(9, P(2, 2))->IsAdjacentTo(P(2, 3)));
  EXPECT_FALSE(Make(3, P(2, 2))->IsAdjacentTo(P(2, 3)));
}

TEST_F(WarInstallationTest, TheDaysFireOfTheGateAndThePalace) {
  WriteGenerated();
  SetBattleCell(kFacilityCitySite, kLandPlain, 0, 0, 600);
  std::string messages;
  ASSERT_TRUE(Load(m_field, &messages)) << messages;
  m_field.BurnInstallations(false);  // nothing burns: no draw
  m_field.Gate()->SetBurning(true);
  m_field.Palace()->SetBurning(true);
  // Taken while both fires burn; rain must put them out without a draw, so the state has to stay
  // the same.
  const u32 state = RandomState();
  m_field.BurnInstallations(true);
  EXPECT_EQ(RandomState(), state);
  EXPECT_FALSE(m_field.Gate()->IsBurning());
  EXPECT_FALSE(m_field.Palace()->IsBurning());
  m_field.Palace()->SetBurning(true);
  m_field.BurnInstallations(false);
  EXPECT_NE(RandomState(), state);
}

TEST_F(WarInstallationTest, CollectZoneCellsInASiegeAndInTheField) {
  WriteGenerated();
  SetBattleCell(kFacilityCitySite, kLandPlain, 0, 0, 600);
  std::string messages;
  ASSERT_TRUE(Load(m_field, &messages)) << messages;
  CWarPointList list;
  // A leftover point: collecting replaces the list's contents, so this must not survive into the
  // result.
  list.AddTailCopy(P(1, 1));
  const int all = list.CollectZoneCells(m_field, 15, false);
  int castle = 0;
  int previous = -1;
  for (const CMapPoint& p : list) {
    EXPECT_EQ(m_field.Cell(p).Zone(), 15);
    EXPECT_GT(WarCellIndex(p), previous);  // row by row
    previous = WarCellIndex(p);
    if (m_field.Cell(p).IsCastleInterior()) ++castle;
  }
  EXPECT_GT(castle, 5);
  // Zone 15 reaches beyond the castle, and that is what makes the siege check below meaningful:
  // during a siege only the interior cells may remain.
  EXPECT_GT(all, castle);

  g_World.Battle().FlagsField() |= CBattle::kSiegeMask;
  EXPECT_EQ(list.CollectZoneCells(m_field, 15, false), castle);
  for (const CMapPoint& p : list) EXPECT_TRUE(m_field.Cell(p).IsCastleInterior());
  EXPECT_EQ(list.CollectZoneCells(m_field, 1, false), 0);  // an entry zone holds no castle cell
  // The call for zone 1 left the list empty, so it is filled again, and the assertion guards
  // GetAt(0).
  ASSERT_EQ(list.CollectZoneCells(m_field, 15, false), castle);
  const CMapPoint first = list.GetAt(0);
  CWarObstacle standIn;
  m_field.Cell(first).OccupantField() = &standIn;
  // With the last argument set, occupied cells are left out, so exactly the one cell with an
  // occupant is missing.
  EXPECT_EQ(list.CollectZoneCells(m_field, 15, true), castle - 1);
  EXPECT_NE(list.GetAt(0), first);
  g_World.Battle().FlagsField() &= ~CBattle::kSiegeMask;
  EXPECT_EQ(list.CollectZoneCells(m_field, 3, false), 0);
  EXPECT_TRUE(list.IsEmpty());
}

TEST(WarPointList, CopiesAtHeadAndTailAndRemovals) {
  CWarPointList a;
  a.AddTailCopy(CMapPoint(1, 1));
  a.AddTailCopy(CMapPoint(2, 2));
  a.AddHeadCopy(CMapPoint(0, 0));
  CWarPointList b;
  b.AddTailCopy(CMapPoint(9, 9));
  b.AppendAll(a);
  // Appending a list to itself has to stop after the four points it held at the start; a walk to
  // the moving tail would never end.
  b.AppendAll(b);
  ASSERT_EQ(b.GetCount(), 8);
  EXPECT_EQ(b.GetAt(1), CMapPoint(0, 0));
  EXPECT_EQ(b.GetAt(7), CMapPoint(2, 2));
  b.RemoveAtAndFree(0);
  b.RemoveAtAndFree(-1);
  // Index 7 was valid before the first removal, but only 0 to 6 are left; it and -1 must be
  // ignored.
  b.RemoveAtAndFree(7);
  ASSERT_EQ(b.GetCount(), 7);
  EXPECT_EQ(b.GetAt(0), CMapPoint(0, 0));
  EXPECT_EQ(a.GetCount(), 3);
}

// The high byte of a request is the effect kind, capped at 127 (0xC8 is 200), and the low byte
// must be 3 for an effect to be made. Requests ending in 1 and 4 give null and add nothing.
TEST(WarEffectList, EffectsByRequest) {
  CWarEffectList list;
  CWarEffect* effect = list.AddEffect(0x0503, CMapPoint(100, 200), 77);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->Kind(), kWarObjectEffect);
  EXPECT_EQ(effect->EffectKind(), 5);
  EXPECT_FALSE(effect->HasMark(CWarFieldObject::kMarkContactTarget));
  EXPECT_EQ(effect->Parameter(), 77u);
  EXPECT_EQ(effect->PicturePosition(), CMapPoint(100, 200));
  EXPECT_EQ(list.AddEffect(0xC803, CMapPoint(0, 0), 0)->EffectKind(), 127);
  EXPECT_EQ(list.AddEffect(0x0501, CMapPoint(0, 0), 0), nullptr);
  EXPECT_EQ(list.AddEffect(0x0504, CMapPoint(0, 0), 0), nullptr);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.RemoveObject(effect, true), 0);
  EXPECT_EQ(list.GetCount(), 1);
  CWarObstacle stranger;
  // The result is 0 here as well as for a real removal, so only the count tells whether something
  // was taken off.
  EXPECT_EQ(list.RemoveObject(&stranger, true), 0);
  EXPECT_EQ(list.GetCount(), 1);
  list.DeleteAll();
  EXPECT_TRUE(list.IsEmpty());
}

// Purposes 0 to 2 look at what is on the cell, whatever the season; 5 and 6 also weigh the season
// for paddy and grass; 3, 4 and 7 answer 3 even on a gate or water.
TEST(WarCell, EffectClassByPurposeAndSeason) {
  struct Case {
    const char* name;
    u8 terrain;
    u8 installation;
    u8 ground;
    u8 marks;
    u8 purpose;
    u8 season;
    u8 expected;
  };
  const Case cases[] = {
      {"gate charge", 0, 15, 0, 0, 0, 0, 1},         {"gate bar", 0, 15, 0, 0, 1, 0, 1},
      {"gate power", 0, 15, 0, 0, 2, 0, 1},          {"free water", 240, 0, 0, 0x02, 0, 0, 2},
      {"water bar", 240, 0, 0, 0x02, 1, 0, 2},       {"paddy", 0, 0, 6, 0, 0, 0, 3},
      {"paddy bar", 0, 0, 6, 0, 1, 0, 3},            {"marsh 243", 243, 0, 0, 0, 0, 0, 3},
      {"marsh 242 acts as plain", 242, 0, 0, 0, 2, 0, 2}, {"plain", 0, 0, 0, 0, 1, 0, 2},
      {"fire paddy late summer", 0, 0, 6, 0, 5, 3, 1}, {"fire paddy autumn", 0, 0, 6, 0, 5, 4, 3},
      {"fire paddy spring", 0, 0, 6, 0, 5, 1, 2},    {"fire grass late summer", 0, 0, 7, 0, 5, 3, 2},
      {"fire grass autumn", 0, 0, 7, 0, 5, 4, 3},    {"fire water", 240, 0, 0, 0x02, 5, 4, 1},
      {"fire marsh", 250, 0, 0, 0, 5, 0, 1},         {"fire plain", 0, 0, 0, 0, 5, 0, 2},
      {"season paddy", 0, 0, 6, 0, 6, 3, 1},         {"season grass", 0, 0, 7, 0, 6, 3, 1},
      {"season plain", 0, 0, 0, 0, 6, 3, 3},         {"season paddy winter", 0, 0, 6, 0, 6, 5, 3},
      {"purpose 3", 0, 15, 6, 0, 3, 0, 3},           {"purpose 4", 240, 0, 0, 0x02, 4, 0, 3},
      {"purpose 7", 0, 0, 6, 0, 7, 3, 3},
  };
  for (const Case& c : cases) {
    // EffectClass reads the season from the world, so it must be set before the call.
    g_World.SeasonField() = c.season;
    CWarCell cell;
    cell.SetFromLayout(c.terrain, c.installation, c.ground, c.marks);
    EXPECT_EQ(cell.EffectClass(c.purpose), c.expected) << c.name;
  }
  // Occupied water answers as free water until the corps' navy aptitude is there.
  CWarCell water;
  water.SetFromLayout(240, 0, 0, CWarCell::kMarkWater);
  CWarObstacle occupant;
  water.OccupantField() = &occupant;
  EXPECT_EQ(water.EffectClass(0), 2);
  // This test has no fixture to reset the world, so it puts the season back itself for the tests
  // that follow.
  g_World.SeasonField() = 0;
}
