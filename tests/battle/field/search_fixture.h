// Small fields for the field searches: a layout drawn from rows of characters, corps of either
// side placed on it and listed in the battle, and readers of the searches' results.
//
// Layout characters: '.' plain, '~' river, 'r' rough ground, 'T' a tree, 'H' a house, 'P' the
// palace, 'G' the gate (facing south), 'c' a castle cell; '-' and '|' are not cells (walls are
// set on edges by the tests).
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "battle/forces/forces_fixture.h"

class FieldSearchTest : public ForcesTest {
 protected:
  static constexpr u8 kTerrainRiver = 76;
  static constexpr u8 kTerrainRough = 50;
  static constexpr u8 kTerrainCastle = 25;

  void SetUp() override {
    ForcesTest::SetUp();
    SetWeather(0);
  }

  // A field from up to 15 rows of up to 15 characters; the rest is plain.
  void Build(std::initializer_list<const char*> rows, u16 palaceDefence = 300, u16 gateDefence = 200) {
    std::vector<u8> layout(kWarLayoutSize, 0);
    int y = 0;
    for (const char* row : rows) {
      if (y >= kWarFieldSize) break;
      for (int x = 0; row[x] != 0 && x < kWarFieldSize; ++x) {
        u8* r = &layout[static_cast<std::size_t>(4 * (y * kWarFieldSize + x))];
        switch (row[x]) {
          case '~': r[0] = kTerrainRiver; break;
          case 'r': r[0] = kTerrainRough; break;
          case 'T': r[2] = 1; break;
          case 'H': r[1] = 2; break;
          case 'P': r[0] = kTerrainCastle, r[1] = 1; break;
          case 'G': r[0] = kTerrainCastle, r[1] = 15; break;
          case 'c': r[0] = kTerrainCastle; break;
          default: break;
        }
      }
      ++y;
    }
    CWarFieldChoice choice;
    choice.palaceDefence = palaceDefence;
    choice.gateDefence = gateDefence;
    choice.houseLevel = 3;
    m_field->BuildFromLayout(layout.data(), choice);
  }
  // A wall on the edge from the cell in the direction, recorded from that cell.
  void Wall(const CMapPoint& p, u8 d) {
    CWarEdge& e = m_field->EdgeRef(p, d);
    e.Set(CWarEdge::kWall);
    e.Assign(CWarEdge::kWallSide, d == kWarNorth || d == kWarEast);
    e.Clear(CWarEdge::kPassable | CWarEdge::kOpenToContact | CWarEdge::kOpenToSight);
  }

  // The attackers' (unit 0) or the defenders' (unit 9) corps of the branches; each stands on
  // its cell, with the movement and attacks given, and is listed in the battle.
  struct Troop {
    u8 branch;
    CMapPoint at;
  };
  std::vector<CWarCorps*> Side(bool attacker, std::initializer_list<Troop> troops, u32 movement = 10, u32 attacks = 1) {
    CArmyUnit* unit = g_World.ArmyUnit(attacker ? 0 : 9);
    for (u32 k = 0; k < CArmyUnit::kSlotCount; ++k) unit->TroopSlot(k).Clear();
    u32 k = 0;
    for (const Troop& t : troops) {
      CTroopSlot& slot = unit->TroopSlot(k++);
      slot.BranchField().Assign(t.branch);
      slot.SoldiersField().Assign(500);
      slot.MoraleField().Assign(80);
      slot.StrengthField().Assign(50);
    }
    unit->FoodField() = 1000;
    unit->CUnit::Launch(attacker ? P(70, 60) : P(76, 60), attacker ? m_leader : m_enemyLeader);
    CWarArmy* army = Join(unit, attacker);
    std::vector<CWarCorps*> out;
    u32 n = 0;
    for (const Troop& t : troops) {
      CWarCorps* c = army->Corps(n++);
      Place(c, t.at);
      SetMovement(c, movement, movement);
      c->SetFlag(CWarCorps::kAttacksLeftMask, attacks);
      m_day.AddTail(c);
      out.push_back(c);
    }
    return out;
  }
  CWarCorps* One(bool attacker, u8 branch, const CMapPoint& at, u32 movement = 10, u32 attacks = 1) {
    return Side(attacker, {{branch, at}}, movement, attacks)[0];
  }

  static CMapPoint P(int x, int y) { return CMapPoint(static_cast<s16>(x), static_cast<s16>(y)); }
  static void SetMovement(CWarCorps* c, u32 allowance, u32 left) {
    c->SetFlag(CWarCorps::kDayMovementMask, allowance);
    c->SetFlag(CWarCorps::kMovementLeftMask, left);
  }
  u16 Dist(int x, int y) const { return m_field->Distance(P(x, y)); }
  u16 Flags(int x, int y) const { return m_field->Cell(P(x, y)).SearchFlags(); }
  bool Has(int x, int y, u16 mask) const { return (Flags(x, y) & mask) != 0; }
  u8 CameFrom(int x, int y) const { return m_field->Cell(P(x, y)).CameFrom(); }
  // The cells of the field carrying the flag, as "x,y" row by row.
  std::vector<std::string> CellsWith(u16 mask) const {
    std::vector<std::string> v;
    for (int i = 0; i < kWarCellCount; ++i)
      if (m_field->Cell(i).SearchFlags() & mask)
        v.push_back(std::to_string(i % kWarFieldSize) + "," + std::to_string(i / kWarFieldSize));
    return v;
  }
  std::vector<std::string> RangeList() const {
    std::vector<std::string> v;
    for (const CMapPoint& p : m_field->RangeList()) v.push_back(std::to_string(p.x) + "," + std::to_string(p.y));
    return v;
  }
};
