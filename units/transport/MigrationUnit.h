// The migration unit (kind 21): settlers with gold and food who found a city. It has the
// transport's record, launch and disband.
#pragma once
#include "units/transport/TransportUnit.h"

class CArea;
class CMapPointList;

class CMigrationUnit : public CTransportUnit {
 public:
  static constexpr u8 kKind = kUnitKindMigration;
  static constexpr u16 kCount = 80;
  static constexpr u16 kIdBase = 4000;
  // No placed city may stand within this distance of a new city.
  static constexpr int kCityDistance = 8;
  static constexpr int kSiteCount = 80;

  CMigrationUnit() : CTransportUnit(kCount) {}

  // The record's place in the world's table of migration units; 80 for anything else.
  static u16 IndexOf(const CMigrationUnit* record);

  int ExecuteOrder() override;
  u32 MovePoints() const override { return 18; }
  u8& Kind(u8& out) const override { return out = kKind; }

  // Plain, desert or forest, without a river.
  static bool IsSettleableLand(const CMapPoint& p);
  // No product source, settleable land, and no placed city within distance 8.
  static bool CanSettleAt(const CMapPoint& p);
  // The unit may go there and settle; with show a refusal shows its message (1052 a city too
  // near, 1053 the land, 1054 a product).
  bool CheckSettleSite(const CMapPoint& p, bool show) const;
  // Empties the list and fills it with the fixed new-city sites of the region (any region for
  // none) that are no city site and have no placed city within distance 8, nearest to the
  // point first; the count.
  static int CollectCitySites(CMapPointList& list, const CMapPoint& from, const CArea* region);
  // Fixed new-city site i (0..79); (-1, -1) past them.
  static CMapPoint CitySite(int i);
  // Founds the city where the unit stands: 1, or -1 (nothing changed) when no city record is
  // free.
  int Settle(bool announce);

 private:
  // On the way to the site: the land must be settleable and no owned city may have come too
  // near (reported, 2225 friendly or 2226 hostile).
  bool CheckSiteOnTheWay(const CMapPoint& p);
  void SettleStep();
};
