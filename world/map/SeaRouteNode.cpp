/*
 * Stores the links between sea-route nodes and turns them into map cells for the road search. A
 * link is a table index, resolved through g_World at each use, so nodes hold no pointers to each
 * other.
 */
#include "world/map/SeaRouteNode.h"

#include "world/World.h"

CSeaRouteNode::CSeaRouteNode() {
  m_position.SetBoth(-1);
  for (u8& link : m_links) link = kSeaRouteLinkNone;
}

bool CSeaRouteNode::IsPlaced() const {
  // The constructor's -1 reads as 65535 unsigned, so one coordinate other than -1 is enough to
  // count as placed.
  return static_cast<u16>(m_position.x) < 0xFFFF || static_cast<u16>(m_position.y) < 0xFFFF;
}

u8& CSeaRouteNode::LinkField(u32 i) {
  static u8 noLink;
  if (i < kSeaRouteLinkCount) return m_links[i];
  // The spare byte is shared by all nodes and set again on each call, which discards earlier
  // writes.
  noLink = kSeaRouteLinkNone;
  return noLink;
}

void CSeaRouteNode::SetLink(u32 i, u32 node) {
  // The comparison comes before the narrowing, so 300 becomes 100 (none) and not 44.
  if (i < kSeaRouteLinkCount) m_links[i] = static_cast<u8>(node < kSeaRouteLinkNone ? node : kSeaRouteLinkNone);
}

CSeaRouteNode* CSeaRouteNode::LinkedNode(u32 i) const {
  const u8 link = Link(i);
  return link < kSeaRouteLinkNone ? g_World.SeaRouteNode(link) : nullptr;
}

u8 CSeaRouteNode::Index(u8& out) const {
  out = g_World.IndexOf(this);
  return out;
}

void CSeaRouteNode::Hash(CWorldHash& h) const {
  h.Point(m_position);
  h.Array(m_links);
}

CSeaRouteNode* SeaRouteNodeOfCell(const CMapCell& cell) {
  // On other cells the same bits hold road directions and would be misread as a node index.
  if (!cell.IsBay()) return nullptr;
  const u8 node = cell.SeaRouteNodeValue();
  return node < kSeaRouteNodeCount ? g_World.SeaRouteNode(node) : nullptr;
}

s32 LinkedNodeCellIndex(const CSeaRouteNode& node, u32 i) {
  const CSeaRouteNode* linked = node.LinkedNode(i);
  if (!linked) return -1;
  const CMapPoint& m = linked->Position();
  // Cell (3, 2) gives 3 + 250 * 2 = 503. SearchRoads stops at -1 but passes over -2, so links
  // after an empty slot are not followed.
  return IsMapPointInMap(m) ? m.x + kMapWidth * m.y : -2;
}
