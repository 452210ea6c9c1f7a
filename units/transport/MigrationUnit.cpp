/*
 * Tells where a new city may stand and brings a settling unit there. The point tests build on one
 * another: land alone, then land, product and nearby cities together. ExecuteOrder sends a settle
 * order to SettleStep, which makes a light test of the site before walking and the full test once
 * the unit stands on it, and only then calls Settle. An order that has not arrived stays in place,
 * so the same steps run again on the next call.
 */
#include "units/transport/MigrationUnit.h"

#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "app/frame/Tarvas3Frame.h"
#include "turn/PlayerSlot.h"
#include "world/map/CellRules.h"
#include "world/text/Message.h"
#include "world/World.h"
#include "world/WorldRules.h"

namespace {

constexpr s16 kSites[CMigrationUnit::kSiteCount][2] = {
    {227, 13},  {58, 14},   {33, 24},   {25, 34},   {217, 38},  {196, 39},  {48, 40},   {158, 41},  {48, 48},
    {236, 46},  {211, 49},  {35, 50},   {62, 50},   {75, 53},   {226, 64},  {21, 68},   {37, 68},   {142, 68},
    {213, 69},  {107, 70},  {122, 74},  {151, 78},  {53, 79},   {79, 79},   {4, 80},    {23, 81},   {90, 81},
    {216, 82},  {197, 87},  {6, 88},    {107, 89},  {35, 93},   {178, 97},  {170, 98},  {154, 99},  {140, 101},
    {200, 102}, {217, 104}, {122, 105}, {48, 106},  {77, 107},  {229, 107}, {93, 108},  {12, 110},  {68, 121},
    {218, 122}, {31, 133},  {116, 134}, {134, 135}, {180, 140}, {43, 141},  {239, 141}, {102, 143}, {91, 147},
    {153, 148}, {172, 153}, {131, 156}, {214, 157}, {71, 160},  {62, 166},  {99, 166},  {190, 166}, {137, 168},
    {113, 171}, {200, 172}, {78, 174},  {215, 175}, {146, 176}, {157, 179}, {236, 191}, {158, 197}, {74, 202},
    {211, 206}, {90, 207},  {243, 212}, {63, 213},  {204, 213}, {231, 214}, {163, 217}, {73, 219},
};
// An entry with this x is skipped.
constexpr s16 kNoSite = -1;

constexpr int kEffectFounding = 5;

// No owner is looked at here, so an unowned city in the collected list blocks a site just as an
// owned one does.
bool HasCityNear(const CMapPoint& p) {
  CCityList near;
  return near.CollectNear(0, p, CMigrationUnit::kCityDistance) > 0;
}

}  // namespace

CMapPoint CMigrationUnit::CitySite(int i) {
  if (i < 0 || i >= kSiteCount) return CMapPoint(-1, -1);
  return CMapPoint(kSites[i][0], kSites[i][1]);
}

bool CMigrationUnit::IsSettleableLand(const CMapPoint& p) {
  if (!IsMapPointInMap(p)) return false;
  const u8 land = g_World.Map().LandTypeAt(p);
  return land == kLandPlain || land == kLandDesert || land == kLandForest;
}

bool CMigrationUnit::CanSettleAt(const CMapPoint& p) {
  return IsSettleableLand(p) && !g_World.Map().ProductAt(p) && !HasCityNear(p);
}

// The unit's own right to enter the cell comes first, with whatever CanEnterCell shows. After that
// one reason is given, in the order product, land, city: a river cell with a product shows 1054,
// not 1053.
bool CMigrationUnit::CheckSettleSite(const CMapPoint& p, bool show) const {
  if (!CanEnterCell(p, show)) return false;
  u32 refusal = 0;
  if (g_World.Map().ProductAt(p))
    refusal = 1054;
  else if (!IsSettleableLand(p))
    refusal = 1053;
  else if (HasCityNear(p))
    refusal = 1052;
  if (refusal == 0) return true;
  if (show) GameMessage("%s", MessageText(refusal));
  return false;
}

int CMigrationUnit::CollectCitySites(CMapPointList& list, const CMapPoint& from, const CArea* region) {
  list.RemoveAll();
  const CWorldMap& map = g_World.Map();
  for (int i = 0; i < kSiteCount; ++i) {
    const CMapPoint site = CitySite(i);
    if (site.x == kNoSite || !IsMapPointInMap(site)) continue;
    if (region && map.AreaAt(site) != region) continue;
    // Land type and product are not tested here, so a listed site can still fail CanSettleAt.
    if (map.IsCitySite(site) || HasCityNear(site)) continue;
    list.AddCopy(site);
  }
  list.SortByDistance(from, false);
  return list.GetCount();
}

int CMigrationUnit::Settle(bool announce) {
  CCity* city = g_World.FreeCitySlot();
  CNation* nation = Nation();
  if (!city || !nation || !HomeCity()) return -1;
  AddNewCityScore(nation);
  if (!NewCityFromMigration(city, this)) return -1;
  // The count stops at 255 instead of wrapping to 0.
  nation->ReignStatistic5Field() = AddCapU8(nation->ReignStatistic5Field(), 1, 255);
  city->NotifyMainWindow(true);
  // The lord is read from the city after it has been founded. He may be null, in which case the
  // speech is left out but the sound still plays.
  CGeneral* lord = city->Lord();
  if (announce) {
    theSoundManager.PauseMusic();
    theSoundManager.PlayEffect(kEffectFounding, FALSE, 1, 0);
    if (lord) lord->Say(MessageTextPC(1154, lord, city));
    theSoundManager.WaitEffect(kEffectFounding, 0);
    theSoundManager.ResumeMusic();
  }
  GameMessage("%s", MessageTextPC(1153, lord, city));
  CTarvas3Frame::RefreshInfoWindows(true);
  return 1;
}

// Lighter than CanSettleAt: products and unowned cities do not stop the walk and are judged on
// arrival. The first owned city found decides the message, and bad land fails without one.
bool CMigrationUnit::CheckSiteOnTheWay(const CMapPoint& p) {
  if (!IsSettleableLand(p)) return false;
  CCityList near;
  near.CollectNear(0, p, kCityDistance);
  for (const CCity* city : near) {
    const CNation* owner = city->OwnerNation();
    if (!owner) continue;
    const u32 text = owner->IsHostileTo(Nation()) ? 2226 : 2225;
    ReportWithEffect1(MessageTextP(text, Leader()), true, true);
    return false;
  }
  return true;
}

int CMigrationUnit::ExecuteOrder() {
  if (!HasTarget()) {
    MarkActed();
    return 0;
  }
  switch (Action()) {
    case kUnitActionSettle:
      SettleStep();
      return 0;
    case kUnitActionMove:
      return WalkToTarget();
    default:
      return 0;
  }
}

void CMigrationUnit::SettleStep() {
  CMapPoint site;
  TargetPoint(site);
  if (!CheckSiteOnTheWay(site)) {
    ClearOrderAndMarkActed(true);
    return;
  }
  WalkToward(site, nullptr);
  if (Position() != site) {
    MarkActed();
    return;
  }
  // A site that has become unfit drops the order, while a failed founding only ends this step and
  // keeps the order for another try.
  if (!CanSettleAt(site))
    ClearOrderAndMarkActed(true);
  else if (Settle(false) == -1)
    MarkActed();
}

// Compares addresses, not contents. The result 80 is one past the last valid index, so callers
// must test for it before using it.
u16 CMigrationUnit::IndexOf(const CMigrationUnit* record) {
  for (u16 i = 0; i < kCount; ++i)
    if (g_World.MigrationUnit(i) == record) return i;
  return kCount;
}
