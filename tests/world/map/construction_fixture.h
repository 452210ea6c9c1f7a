// Roads, walls, ports and sea-route nodes on the small maps of the path tests, for the
// planner, road, wall and road-link tests.
#pragma once
#include <initializer_list>
#include <utility>
#include <vector>

#include "world/map/Planner.h"
#include "world/map/Road.h"
#include "world/map/SeaRouteNode.h"
#include "world/map/Wall.h"
#include "world/map/path_fixture.h"

namespace maptest {

class CConstructionTest : public CMapTest {
 protected:
  // The cells from the start along the legs (direction, steps), the start first.
  static std::vector<CMapPoint> Walk(CMapPoint p, std::initializer_list<std::pair<u8, int>> legs) {
    std::vector<CMapPoint> cells{p};
    for (const auto& [d, n] : legs)
      for (int i = 0; i < n; ++i) {
        StepMapPoint(p, d);
        cells.push_back(p);
      }
    return cells;
  }
  static CMapPointList ListOf(const std::vector<CMapPoint>& cells) {
    CMapPointList list;
    for (const CMapPoint& p : cells) list.AddCopy(p);
    return list;
  }
  static std::vector<CMapPoint> Cells(const CMapPointList& list) { return {list.begin(), list.end()}; }

  // Built road along the cells: each cell gets the directions toward its neighbours on the
  // line (added to what it has). Bays are left alone: their road bits hold their node.
  static void BuildRoad(const std::vector<CMapPoint>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (At(cells[i]).IsBay()) continue;
      u32 bits = At(cells[i]).RoadDirectionsValue();
      if (i > 0) bits |= RoadDirectionBitToward(cells[i], cells[i - 1]);
      if (i + 1 < cells.size()) bits |= RoadDirectionBitToward(cells[i], cells[i + 1]);
      At(cells[i]).RoadDirectionsAssign(bits);
    }
  }

  // Node n stands on a bay at p, a port when asked, linked to the nodes given.
  static void PlaceNode(u8 n, const CMapPoint& p, std::initializer_list<u8> links, bool port = false) {
    At(p).LandTypeAssign(kLandTypeFirstBay);
    At(p).SeaRouteNodeAssign(n);
    if (port) At(p).FacilityKindAssign(kFacilityPort);
    CSeaRouteNode* node = g_World.SeaRouteNode(n);
    node->Position() = p;
    u32 k = 0;
    for (u8 link : links) node->SetLink(k++, link);
  }

  // Road record r of the owner over the cells.
  static CRoad* MakeRoad(u8 r, u8 owner, const std::vector<CMapPoint>& cells) {
    CRoad* road = g_World.Road(r);
    EXPECT_EQ(road->SetPath(ListOf(cells)), 1);
    road->SetOwner(owner);
    return road;
  }

  // Work unit w led by person p (of city c), with action, target kind and id, standing order.
  static CWorkUnit* MakeWorker(u16 w, u16 p, u8 c, u8 action, u8 targetKind, u16 targetId) {
    CWorkUnit* unit = g_World.WorkUnit(w);
    MakeGeneral(p, c);
    unit->CultureField().Assign(0);
    unit->GeneralField() = p;
    u16 id = 0;
    g_World.General(p)->UnitField() = unit->GlobalId(id);
    unit->SetOrder(action, targetKind, targetId);
    return unit;
  }

  // Every step of the route goes to a neighbour or hops between linked nodes.
  static void ExpectConnected(const CMapPointList& route) {
    for (int i = 0; i + 1 < route.GetCount(); ++i) {
      const CMapPoint& p = route.GetAt(i);
      const CMapPoint& q = route.GetAt(i + 1);
      if (MapDistance(p, q) == 1) continue;
      bool linked = false;
      for (const CMapPoint& from : {p, q}) {
        const CMapPoint& to = from == p ? q : p;
        const CSeaRouteNode* node = g_World.Map().SeaRouteNodeAt(from);
        for (u32 k = 0; node && k < kSeaRouteLinkCount; ++k)
          linked = linked || (node->LinkedNode(k) && node->LinkedNode(k)->Position() == to);
      }
      EXPECT_TRUE(linked) << "step " << i << " from (" << p.x << ", " << p.y << ") to (" << q.x << ", " << q.y << ")";
    }
  }
};

}  // namespace maptest
