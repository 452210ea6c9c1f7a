// The new ruler's capital site: its three rules, the confirmation, and the mark that follows
// the cursor in phase 11.
#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3View.h"
#include "turn/newruler/NewRulerStore.h"
#include "world/Lists.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/MapCell.h"
#include "world/map/WorldMap.h"

namespace {

constexpr int kNearestCityDistance = 8;
constexpr s32 kPhaseEditor = 12;
constexpr u32 kHintMarksGone = 4;
constexpr u32 kHintSiteMark = 20;
constexpr u32 kMarkKindCell = 7;
constexpr u32 kSiteMarkBits = 0xC0000000;

}  // namespace

const char* CNewRulerStore::SiteRefusal(const CMapPoint& point) {
  // The point is tested against the map first, because the lookups after it read the map at that
  // point. The order also picks the message when a cell breaks more than one rule.
  if (!IsMapPointInMap(point)) return "그곳엔\n만들수 없습니다";
  CWorldMap& map = g_World.Map();
  if (map.ProductAt(point) != nullptr) return "특산품 위에\n만들수 없습니다 ";
  const u8 land = map.LandTypeAt(point);
  if (land != kLandPlain && land != kLandDesert && land != kLandForest) return "그곳엔\n만들수 없습니다";
  CCityList near;
  if (near.CollectNear(0, point, kNearestCityDistance) > 0) return "타 도시와\n가깝습니다";
  return nullptr;
}

// Without ask this is only a test: it returns true for a valid site and stores nothing.
// PlaceCapital is the way to take a site without a question.
bool CNewRulerStore::CheckCapitalSite(const CMapPoint& point, bool ask) {
  if (const char* refusal = SiteRefusal(point)) {
    if (ask) GameMessage("%s", refusal);
    return false;
  }
  if (!ask) return true;
  if (!GameAskYesNo("%s", "이 장소로 좋습니까?")) return false;
  TakeSite(point);
  return true;
}

bool CNewRulerStore::PlaceCapital(const CMapPoint& point) {
  if (SiteRefusal(point) != nullptr) return false;
  TakeSite(point);
  return true;
}

void CNewRulerStore::TakeSite(const CMapPoint& point) {
  StoreSite(point);
  EraseMarker();
  g_World.SetPhase(kPhaseEditor);
}

void CNewRulerStore::StoreSite(const CMapPoint& point) {
  if (m_selected < 0) return;
  const u32 slot = static_cast<u32>(m_selected);
  if (CCity* city = City(slot)) {
    city->Position() = point;
    city->SetName("신도시");
  }
  // Placing the site puts the type back to standard, whatever the slot had before.
  m_type[slot] = kTypeStandard;
}

// A hint is sent only when pane, cell or validity differs from the last call, so moving within one
// cell sends nothing. When the pane changes, or becomes null, the old pane's marks are cleared
// first. After ResetMarker the stored pane is null, so the next call with a pane sends its hint.
void CNewRulerStore::TrackSite(CTarvas3View* pane, const CMapPoint& point) {
  if (m_markerPane != nullptr && m_markerPane != pane) m_markerPane->OnUpdateHint(kHintMarksGone, 0u, nullptr, kSiteMarkBits);
  const s32 valid = SiteRefusal(point) == nullptr ? 1 : 0;
  if (pane != nullptr && (pane != m_markerPane || point != m_markerPoint || valid != m_markerValid))
    pane->OnUpdateHint(kHintSiteMark, kMarkKindCell, &point, static_cast<u32>(valid));
  m_markerPane = pane;
  m_markerPoint = point;
  m_markerValid = valid;
}
