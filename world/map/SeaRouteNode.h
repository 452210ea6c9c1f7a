// A node of the sea routes: a bay cell whose ships link it to up to four other nodes. A placed
// node stands on a bay whose sea-route node field holds the node's index.
#pragma once
#include "world/Hash.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

constexpr u8 kSeaRouteNodeCount = 100;  // index 100 = none
constexpr u8 kSeaRouteLinkNone = 100;
constexpr int kSeaRouteLinkCount = 4;

class CMapCell;

class CSeaRouteNode {
 public:
  // Not placed, no links.
  CSeaRouteNode();

  CMapPoint& Position() { return m_position; }
  const CMapPoint& Position() const { return m_position; }
  // x or y, read as unsigned 16 bits, is below 65535.
  bool IsPlaced() const;

  // Link byte i (0..3): the index of a linked node, 100 = none. An index past the four
  // links gives a spare byte that reads as none and keeps nothing written to it.
  u8& LinkField(u32 i);
  u8 Link(u32 i) const { return i < kSeaRouteLinkCount ? m_links[i] : kSeaRouteLinkNone; }
  void SetLink(u32 i, u32 node);
  // The node that link i names in the world's table; null when the link is none.
  CSeaRouteNode* LinkedNode(u32 i) const;

  // The node's index in the world's table (100 for the spare node or a node outside the
  // table), written to out and returned.
  u8 Index(u8& out) const;

  void Hash(CWorldHash& h) const;

 private:
  CMapPoint m_position;
  u8 m_links[kSeaRouteLinkCount];
};

// The node that a bay's node field names; null for other cells and for a bay without a node.
CSeaRouteNode* SeaRouteNodeOfCell(const CMapCell& cell);
// The cell index (x + 250·y) of the node that link i of the node names: -1 when the link
// names no node, -2 when that node does not stand on the map.
s32 LinkedNodeCellIndex(const CSeaRouteNode& node, u32 i);
