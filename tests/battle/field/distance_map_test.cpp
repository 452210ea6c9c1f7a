// The distance maps of the battle's computer player and the threat marks round enemies, the
// palace and the gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "battle/field/search_fixture.h"
#include "tools/datagen/GenRandom.h"
#include "tools/datagen/battle/WarMapWriter.h"

namespace {

constexpr u16 kUnreached = CWarField::kUnreached;

class DistanceMapTest : public FieldSearchTest {
 protected:
  // The queue of the searches as it was first built: a cell whose distance drops is queued
  // again as a new entry, the old one staying; an unbounded array here. Returns the entries
  // used; the distances are left in out.
  static int OriginalDistanceMapTo(CWarField& field, const CWarCorps& corps, const CWarInstallation& target,
                                   std::vector<u16>& out) {
    out.assign(kWarCellCount, kUnreached);
    std::vector<int> queue;
    std::size_t head = 0;
    auto insert = [&](int i) {
      std::size_t j = queue.size();
      queue.push_back(i);
      while (j > head && out[static_cast<std::size_t>(queue[j - 1])] > out[static_cast<std::size_t>(i)]) {
        queue[j] = queue[j - 1];
        --j;
      }
      queue[j] = i;
    };
    const CMapPoint at = target.Position();
    out[static_cast<std::size_t>(WarCellIndex(at))] = 0;
    if (target.IsPalace()) {
      for (u8 d = 0; d < 4; ++d) {
        CMapPoint n = at;
        if (!StepWarCell(n, d) || field.Cell(n).IsImpassable()) continue;
        out[static_cast<std::size_t>(WarCellIndex(n))] = 127;
        insert(WarCellIndex(n));
      }
    } else {
      insert(WarCellIndex(at));
    }
    const u32 allowance = corps.DayMovement();
    const u32 left = corps.MovementLeft();
    while (head < queue.size()) {
      const int index = queue[head++];
      const CMapPoint cell = WarCellPoint(index);
      const u32 d0 = out[static_cast<std::size_t>(index)];
      u8 d = WarDirectionTo(cell, corps.Position());
      if (d > 3) d = 0;
      for (int turn = 0; turn < 4; ++turn, d = NextWarDirection(d)) {
        CMapPoint n = cell;
        if (!StepWarCell(n, d) || field.Cell(n).IsImpassable()) continue;
        const s8 k = field.MoveStepCost(corps, n, OppositeWarDirection(d));
        u32 nd = 0;
        bool queued = true;
        if (k > 0) nd = d0 + static_cast<u32>(k);
        else if (k == 0) nd = 4094, queued = false;
        else if (static_cast<u32>(-k) < left) nd = d0 + 4 <= allowance ? allowance : d0 + left;
        else nd = d0 + 768, queued = false;
        u16& dn = out[static_cast<std::size_t>(WarCellIndex(n))];
        if (nd >= dn) continue;
        dn = static_cast<u16>(nd);
        if (queued) insert(WarCellIndex(n));
      }
    }
    return static_cast<int>(queue.size());
  }
};

}  // namespace

TEST_F(DistanceMapTest, FromTheCorpsFriendsCostMoreAndEnemiesReadTheCellBeside) {
  // A siege: the enemy on (7, 7) behind a wall on its north edge, which the corps breaches.
  SetSiege(true);
  m_leader->SiegeRef().Set(1);
  std::vector<CWarCorps*> own = Side(true, {{0, P(5, 7)}, {0, P(5, 12)}}, 10);
  SetMovement(own[0], 10, 4);
  CWarCorps* enemy = One(false, 0, P(7, 7));
  Wall(P(7, 7), kWarNorth);

  m_field->DistanceMapFrom(*own[0], true);
  EXPECT_EQ(Dist(5, 12), 10);
  // Over the wall from (7, 6) at 6 the step ends the move: 6 + 4 movement left, cheaper than
  // 2 + 127 from (6, 7).
  EXPECT_EQ(Dist(7, 6), 6);
  EXPECT_EQ(Dist(6, 7), 2);
  EXPECT_EQ(Dist(7, 7), 10);
  EXPECT_EQ(CameFrom(7, 7), kWarNorth);

  m_field->DistanceMapFrom(*own[0], false);
  EXPECT_EQ(Dist(5, 12), 42);
  EXPECT_EQ(Dist(7, 7), 2);
  EXPECT_EQ(CameFrom(7, 7), kWarWest);
  (void)enemy;
}

TEST_F(DistanceMapTest, TowardThePalace) {
  Build({"", "", "", "", "", "", "......cPc", "", "", "", "", "", "", "", "......T.T"});
  SetSiege(true);
  ASSERT_NE(m_field->Palace(), nullptr);
  CWarCorps* corps = One(true, 0, P(1, 1), 10);
  m_field->DistanceMapTo(*corps, *m_field->Palace());
  EXPECT_EQ(Dist(7, 6), 0);
  for (const CMapPoint& n : {P(7, 5), P(8, 6), P(7, 7), P(6, 6)}) EXPECT_EQ(m_field->Distance(n), 127);
  for (int i = 0; i < kWarCellCount; ++i) {
    const CMapPoint p = WarCellPoint(i);
    if (WarCellDistance(p, P(7, 6)) > 1 && m_field->Distance(p) != kUnreached) {
      EXPECT_GT(m_field->Distance(p), 127);
    }
  }
}

TEST_F(DistanceMapTest, ACellWhoseOnlyStepIsImpassableReads4094) {
  // (0, 14) has one passable neighbour, (0, 13), behind a wall it cannot cross.
  Build({"", "", "", "", "", "", "", "", "", "", "", "", "", "", ".T"});
  SetSiege(true);
  CWarInstallation* gate = m_field->Installations().AddTail(new CWarInstallation(*m_field));
  gate->PlaceAt(P(7, 3));
  gate->SetVariant(15);
  gate->SetDefence(100);
  CWarCorps* corps = One(true, 0, P(1, 1), 10);
  Wall(P(0, 14), kWarNorth);
  m_field->DistanceMapTo(*corps, *gate);
  EXPECT_EQ(Dist(7, 3), 0);
  EXPECT_EQ(Dist(7, 4), 2);
  EXPECT_EQ(Dist(0, 14), 4094);
}

TEST_F(DistanceMapTest, DistanceMapFillsTheFieldTowardTheTarget) {
  // Rough ground costs infantry and archers 2, cavalry its base cost 3.
  struct Case {
    u8 branch;
    u16 acrossRough;
  };
  for (const Case& c : {Case{7, 8}, Case{6, 9}}) {
    SCOPED_TRACE(int(c.branch));
    m_day.RemoveAll();
    m_armies.DeleteAll();
    Build({"", "", "", "", "", "", "", "rrrrrrrrrrrrrrr"});
    CWarCorps* corps = One(true, c.branch, P(0, 0), 6);
    m_field->DistanceMap(*corps, P(4, 4));
    EXPECT_EQ(Dist(4, 4), 0);
    EXPECT_EQ(Dist(0, 0), 16);
    EXPECT_EQ(Dist(4, 8), c.acrossRough);
    EXPECT_EQ(Dist(14, 0), 2 * 14);
  }
}

TEST_F(DistanceMapTest, DistanceMapToMovesEntriesInsteadOfQueueingAgain) {
  // A field where distances drop again and again: rough bands, trees, enemies and friends in
  // the way, the castle of a generated city layout.
  SetSiege(true);
  const std::vector<u8> layout = GenerateWarLayout(kDefaultWarMapSeed, 77);
  CWarFieldChoice choice;
  choice.fieldType = 77;
  choice.houseLevel = 3;
  choice.palaceDefence = 300;
  choice.gateDefence = 200;
  m_field->BuildFromLayout(layout.data(), choice);
  for (int i = 0; i < kWarCellCount; ++i)
    if (!m_field->Cell(i).IsImpassable() && !m_field->Cell(i).IsWater() && i % 7 == 3)
      m_field->Cell(i).SetSearch(CWarCell::kSearchBesideContact);
  std::vector<CWarCorps*> own = Side(true, {{0, P(7, 13)}, {6, P(2, 12)}, {0, P(12, 12)}}, 10);
  Side(false, {{0, P(7, 11)}, {0, P(6, 12)}, {0, P(8, 12)}});
  ASSERT_NE(m_field->Gate(), nullptr);
  ASSERT_NE(m_field->Palace(), nullptr);
  for (const CWarInstallation* target : {m_field->Gate(), m_field->Palace()}) {
    for (CWarCorps* corps : own) {
      std::vector<u16> original;
      const int entries = OriginalDistanceMapTo(*m_field, *corps, *target, original);
      m_field->DistanceMapTo(*corps, *target);
      EXPECT_TRUE(std::equal(original.begin(), original.end(), m_field->Distances().begin()));
      EXPECT_GE(entries, m_field->QueueTail());
      EXPECT_LE(m_field->QueueTail(), kWarCellCount);
    }
  }
}

TEST_F(DistanceMapTest, DistanceMapToNeverWritesPastTheQueue) {
  // Crowded fields: enemies on a third of the cells, rough ground and desert, cells beside
  // enemies. Queueing each drop again needs more than the queue's 450 entries on some.
  CWarCorps* corps = One(true, 6, P(0, 0), 10);
  CWarArmy* enemyArmy = One(false, 0, P(14, 14))->Army();
  CGenRandom random(5);
  int most = 0;
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE(trial);
    std::vector<u8> layout(kWarLayoutSize, 0);
    for (int i = 0; i < kWarCellCount; ++i) {
      if (random.Below(100) < 42) layout[static_cast<std::size_t>(4 * i)] = kTerrainRough;
      if (random.Below(100) < 22) layout[static_cast<std::size_t>(4 * i)] = 176;  // desert
    }
    m_field->BuildFromLayout(layout.data(), CWarFieldChoice{});
    std::vector<std::unique_ptr<CWarCorps>> enemies;
    for (int i = 1; i < kWarCellCount; ++i) {
      if (random.Below(100) < 25) m_field->Cell(i).SetSearch(CWarCell::kSearchBesideContact);
      if (random.Below(100) < 38 && i != WarCellIndex(P(7, 7))) {
        enemies.push_back(std::make_unique<CWarCorps>());
        enemies.back()->AttachToArmy(enemyArmy, 0);
        enemies.back()->PlaceAt(WarCellPoint(i));
        m_field->Cell(i).OccupantField() = enemies.back().get();
      }
    }
    m_field->Cell(P(0, 0)).OccupantField() = corps;
    CWarInstallation gate(*m_field);
    gate.PlaceAt(P(7, 7));
    gate.SetVariant(15);
    std::vector<u16> original;
    const int entries = OriginalDistanceMapTo(*m_field, *corps, gate, original);
    most = std::max(most, entries);
    m_field->DistanceMapTo(*corps, gate);
    EXPECT_TRUE(std::equal(original.begin(), original.end(), m_field->Distances().begin()));
    EXPECT_LE(m_field->QueueTail(), kWarCellCount);
    for (int i = 0; i < kWarCellCount; ++i) m_field->Cell(i).OccupantField() = nullptr;
  }
  EXPECT_GT(most, CWarField::kSearchQueueSize);
}

TEST_F(DistanceMapTest, ThreatsRoundVisibleAndHiddenEnemies) {
  // The river east of (7, 7) is open to passage but closed to contact.
  Build({"", "", "", "", "", "", "", "........~", "", "", "", "", "", "", ""});
  CWarCorps* mover = One(true, 0, P(1, 1));
  std::vector<CWarCorps*> enemies = Side(false, {{0, P(7, 7)}, {0, P(3, 11)}});
  enemies[1]->SetFlag(CWarCorps::kHiddenMask, 1);
  m_field->Cell(P(3, 10)).BaseCostField() = 19;
  m_field->EdgeRef(P(3, 11), kWarEast).Clear(CWarEdge::kOpenToContact);
  m_field->ResetSearch();
  m_field->MarkThreats(mover);
  constexpr u16 kVisible = CWarCell::kSearchBesideVisible;
  constexpr u16 kContact = CWarCell::kSearchBesideContact | CWarCell::kSearchThreatened;
  EXPECT_EQ(CellsWith(kVisible), (std::vector<std::string>{"7,6", "6,7", "8,7", "7,8"}));
  EXPECT_EQ(CellsWith(kContact), (std::vector<std::string>{"7,6", "6,7", "7,8"}));
  // The hidden enemy: not across the edge closed to contact, not into the blocked cell.
  EXPECT_EQ(CellsWith(CWarCell::kSearchBesideHidden), (std::vector<std::string>{"2,11", "3,12"}));
  // Its own side marks nothing for it.
  m_field->ResetSearch();
  m_field->MarkThreats(enemies[0]);
  EXPECT_EQ(CellsWith(kVisible), (std::vector<std::string>{"1,0", "0,1", "2,1", "1,2"}));
  // Every corps marks for none.
  m_field->ResetSearch();
  m_field->MarkThreats(nullptr);
  EXPECT_EQ(CellsWith(kVisible).size(), 8u);
}

TEST_F(DistanceMapTest, SiegeThreatsRoundThePalaceAndTheGate) {
  Build({".......P", "", "", "", "", "", "", "", "", "...G"});
  SetSiege(true);
  CWarCorps* mover = One(true, 0, P(12, 12));
  ASSERT_NE(m_field->Palace(), nullptr);
  ASSERT_NE(m_field->Gate(), nullptr);
  m_field->ResetSearch();
  m_field->MarkThreats(mover);
  // On the border the palace's own cell stands for its missing northern neighbour.
  EXPECT_EQ(CellsWith(CWarCell::kSearchThreatened),
            (std::vector<std::string>{"6,0", "7,0", "8,0", "7,1", "3,9", "3,10"}));
  m_field->Palace()->SetBurning(true);
  m_field->Gate()->SetDefence(0);
  m_field->ResetSearch();
  m_field->MarkThreats(mover);
  EXPECT_TRUE(CellsWith(CWarCell::kSearchThreatened).empty());
  // Outside a siege neither marks.
  m_field->Palace()->SetBurning(false);
  SetSiege(false);
  m_field->ResetSearch();
  m_field->MarkThreats(mover);
  EXPECT_TRUE(CellsWith(CWarCell::kSearchThreatened).empty());
}

TEST_F(DistanceMapTest, ClearOfEnemiesAndOpenCells) {
  Build({"", "", "", "", "", "", "", "", "", "", "ccc", "ccc"});
  CWarCorps* corps = One(true, 0, P(1, 1));
  One(false, 0, P(7, 7));
  EXPECT_TRUE(m_field->IsClearOfEnemies(*corps, P(5, 7)));
  EXPECT_FALSE(m_field->IsClearOfEnemies(*corps, P(6, 7)));
  EXPECT_FALSE(m_field->IsClearOfEnemies(*corps, P(1, 10)));
  corps->SetFlag(CWarCorps::kAboardMask, 1);
  EXPECT_FALSE(m_field->IsClearOfEnemies(*corps, P(5, 7)));
  m_field->ResetSearch();
  m_field->MarkThreats(corps);
  EXPECT_TRUE(m_field->IsOpenCell(P(5, 7)));
  EXPECT_FALSE(m_field->IsOpenCell(P(6, 7)));
  EXPECT_FALSE(m_field->IsOpenCell(P(1, 10)));
}
