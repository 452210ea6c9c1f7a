// A seeded soak of the war commands on generated plain, river and castle fields: both fixture
// armies are given random valid orders (moves along the found paths, blows at the enemies and
// installations beside them, volleys at those in range and in the line of fire) until the end
// check ends the battle; the autoplayer's battle checks hold after every pass.
#include <map>

#include "battle/field/WarField.h"
#include "battle/flow/flow_fixture.h"
#include "tools/autoplay/WorldChecks.h"

namespace {

WarOrderArg Arg(const void* p) { return reinterpret_cast<WarOrderArg>(p); }

std::map<u32, int> s_queued;
int s_checks = 0;

void Queue(CWarOrderQueue& q, u32 type, const void* target, CWarCorps* corps) {
  q.Enqueue(type, Arg(target), corps);
  ++s_queued[type];
}

// One random valid order for the corps, then it is done for the day.
void RandomOrder(CWarAIState*, CWarCorps* corps) {
  CBattle& b = g_World.Battle();
  CWarOrderQueue* q = b.Queue();
  CWarField* field = b.FieldField();
  if (q == nullptr || field == nullptr || corps == nullptr) return;
  q->Clear();
  corps->SetFlag(CWarCorps::kDoneMask, 1);
  if (!corps->IsStanding()) {
    q->Enqueue(kOrderWait, 0, corps);
    q->EnqueueStop();
    return;
  }
  field->ResetSearch();
  field->ComputeMoveRange(*corps);
  const u16 r = Random(10);
  CWarCorpsList beside;
  b.CorpsField()->CollectAdjacent(beside, corps, false);
  if (corps->AttacksLeft() > 0 && !beside.IsEmpty() && r < 8) {
    CWarCorps* t = beside.GetAt(Random(static_cast<u16>(beside.GetCount())));
    const u32 type = r < 4 ? kOrderNormalAttack : r < 6 && corps->CanCharge() ? kOrderCharge : kOrderAllOutAttack;
    Queue(*q, type, t, corps);
    q->EnqueueStop();
    return;
  }
  // The gate or the palace beside an attacker.
  for (CWarInstallation* i : {field->Gate(), field->Palace()}) {
    if (i && corps->IsAttackerSide() && i->Defence() > 0 && i->IsAdjacentTo(corps->Position()) &&
        corps->AttacksLeft() > 0 && r < 8) {
      Queue(*q, kOrderNormalAttack, i, corps);
      q->EnqueueStop();
      return;
    }
  }
  // A volley at an enemy in range and in the line of fire.
  const u32 command = corps->StandardAttackCommand();
  if (command >= kOrderArchery && command <= kOrderCannon && corps->AttacksLeft() > 0 && r < 8) {
    for (CWarCorps* e : *b.CorpsField()) {
      if (e->IsSameSide(corps) || !e->IsStanding() || e->IsHidden()) continue;
      const int distance = WarCellDistance(corps->Position(), e->Position());
      if (distance > corps->MissileRange(e) || !field->CanShootAt(e, corps->Position(), *corps)) continue;
      Queue(*q, command, e, corps);
      q->EnqueueStop();
      return;
    }
  }
  // A move to a reachable cell along its path.
  std::vector<CMapPoint> cells;
  for (const CMapPoint& p : field->RangeList())
    if (p != corps->Position()) cells.push_back(p);
  if (!cells.empty()) {
    const CMapPoint target = cells[Random(static_cast<u16>(cells.size()))];
    if (field->BuildPath(*corps, target) > 0) {
      ++s_queued[kOrderMove];
      q->QueuePath(field->RangeList(), Random(5), corps);
    }
  }
  q->EnqueueStop();
}

class BattleSoakTest : public FlowTest {
 protected:
  static constexpr std::initializer_list<Troop> kArmy = {{0, 600}, {7, 400}, {2, 400}, {20, 300}, {1, 300}};
};

}  // namespace

TEST_F(BattleSoakTest, RandomOrdersOnPlainRiverAndCastleFields) {
  struct Field {
    const char* what;
    u32 land;
    bool siege;
  };
  const Field fields[] = {{"plain", kLandPlain, false}, {"river", kLandTypeFirstRiver, false}, {"castle", kLandPlain, true}};
  g_WarAIServices.m_decideCorpsAction = RandomOrder;
  s_queued.clear();
  for (const Field& f : fields) {
    for (u32 seed : {3u, 17u, 101u}) {
      SCOPED_TRACE(std::string(f.what) + " seed " + std::to_string(seed));
      g_World.Battle().CleanUp();
      SeedRandom(seed);
      const CMapPoint cell = f.siege ? m_enemyCity->Position() : kBattleCell;
      if (!f.siege) SetMapCell(cell, f.land);
      m_attacker = Unit(0, m_leader, kArmy, 1000, Step(cell, 3));
      m_defender = Unit(9, m_enemyLeader, kArmy, 1000, cell);
      ASSERT_TRUE(Begin({m_attacker, m_defender}, m_attacker, cell));
      CBattle& battle = g_World.Battle();
      bool hid = false;
      int ticks = 0;
      for (; ticks < 200000; ++ticks) {
        // Once set up, some of the defenders lie in ambush.
        if (!hid && battle.State() == kBattleNextCorps && battle.CorpsField()) {
          for (CWarCorps* c : *battle.CorpsField())
            if (!c->IsAttackerSide() && Random(3) == 0) c->SetFlag(CWarCorps::kHiddenMask, 1);
          hid = true;
        }
        if (!battle.Tick()) break;
        // Between the orders of a move the mover may pass through a friend's cell.
        CWarOrderQueue* q = battle.Queue();
        if (q && !q->IsEmpty()) continue;
        ++s_checks;
        std::string check, problem;
        ASSERT_TRUE(CheckBattle(check, problem)) << check << ": " << problem << " (tick " << ticks << ")";
      }
      EXPECT_LT(ticks, 200000) << "the battle did not end";
      EXPECT_EQ(battle.State(), kBattleIdle);
    }
  }
  for (u32 type : {kOrderMove, kOrderNormalAttack}) EXPECT_GT(s_queued[type], 0) << type;
  EXPECT_GT(s_checks, 100);
  int volleys = 0;
  for (u32 type = kOrderArchery; type <= kOrderCannon; ++type) volleys += s_queued[type];
  EXPECT_GT(volleys, 0);
}
