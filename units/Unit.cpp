#include "units/Unit.h"

#include "app/Tarvas3App.h"
#include "units/AmbassadorUnit.h"
#include "units/ArmyUnit.h"
#include "units/CaravanUnit.h"
#include "units/MigrationUnit.h"
#include "units/MoveUnit.h"
#include "units/SpyUnit.h"
#include "units/TransportUnit.h"
#include "world/World.h"

namespace {

constexpr u16 kKindIdBases[kUnitKindCount] = {0, 500, 1000, 1500, 2000, 2500, 3000, 4000};
constexpr u16 kKindTableSizes[kUnitKindCount] = {500, 500, 500, 500, 500, 500, 1000, 80};

const char* const kKindNames[kUnitKindCount] = {"군대", "수송", "노동", "사신", "간첩", "이동", "대상", "이주"};
const char* const kShipNames[kUnitKindCount] = {"수군",   "수송선", "노동유닛", "사절선",
                                                "밀정선", "배",     "대상",     "이주선"};
const char* const kGroupNames[kUnitKindCount] = {"군대", "수송대", "노동유닛", "사절단",
                                                 "간첩", "이동",   "대상",     "이주단"};

const char* const kActionNames[kUnitActionNone + 1] = {"공격",           "약탈",           "보급",
                                                       "증축",           "시설(논밭)",     "시설(목장)",
                                                       "시설(무기공장)", "시설(훈련소)",   "시설(제재소)",
                                                       "시설(대학)",     "시설(미술공방)", "시설(병원)",
                                                       "시설(공예소)",   "시설(번화가)",   "시설(마을)",
                                                       "시설(항구)",     "방벽건설",       "방벽철거",
                                                       "가도",           "가도",           "가도",
                                                       "가도",           "가도",           "가도",
                                                       "가도",           "가도",           "가도",
                                                       "가도",           "가도",           "가도",
                                                       "가도",           "가도",           "가도",
                                                       "가도",           "동맹",           "혼인",
                                                       "단교",           "협박",           "공투",
                                                       "증정",           "배반",           "반란",
                                                       "유언",           "분쟁",           "암살",
                                                       "파괴",           "교란",           "정주",
                                                       "교역",           "이동",           ""};

const char* KindTableEntry(const char* const (&table)[kUnitKindCount], u32 kind) {
  return IsUnitKind(kind) ? table[kind - kFirstUnitKind] : "";
}

}  // namespace

u16 UnitKindIdBase(u32 kind) { return IsUnitKind(kind) ? kKindIdBases[kind - kFirstUnitKind] : kUnitIdNone; }
u16 UnitKindTableSize(u32 kind) { return IsUnitKind(kind) ? kKindTableSizes[kind - kFirstUnitKind] : 0; }

const char* UnitKindName(u32 kind) { return KindTableEntry(kKindNames, kind); }
const char* UnitShipName(u32 kind) { return KindTableEntry(kShipNames, kind); }
const char* UnitGroupName(u32 kind) { return KindTableEntry(kGroupNames, kind); }
const char* UnitActionName(u32 action) { return kActionNames[action < kUnitActionNone ? action : kUnitActionNone]; }

CUnit::CUnit(u16 index) : m_index(index) {}

void CUnit::SetOrderTo(u32 action, u32 targetKind, const CMapPoint& point) {
  StoreOrder(action, targetKind, PackedTargetPoint(point));
}

void CUnit::SetOrder(u32 action, u32 targetKind, u16 id) { StoreOrder(action, targetKind, id); }

// The base's clearing on purpose: a work unit keeps its continue flag for a new work order.
void CUnit::StoreOrder(u32 action, u32 targetKind, u16 id) {
  CUnit::ClearOrder(true);
  SetStandingOrder();
  SetAction(action);
  m_targetKind = static_cast<u8>(targetKind < kTargetKindNone ? targetKind : kTargetKindNone);
  m_targetId = id;
}

void CUnit::Reset() {
  m_culture = kUnitCultureFree;
  m_general = kUnitLeaderNone;
  m_position = CMapPoint();
  SetAction(kUnitActionNone);
  ClearStandingOrder();
  ClearActedBit();
  m_targetKind = kTargetKindNone;
  m_targetId = kTargetIdNone;
}

void CUnit::Disband(bool, bool) {}  // stand-in until the unit orders exist

// The nation of the leader's city; none for a free record.
CNation* CUnit::Nation() const {
  const CCity* city = IsUsed() ? HomeCity() : nullptr;
  return city && !city->IsUnowned() ? g_World.Nation(city->OwnerIndex()) : nullptr;
}

// The leader's city.
CCity* CUnit::HomeCity() const {
  return m_general < kUnitLeaderNone ? g_World.General(m_general)->City() : nullptr;
}

void CUnit::OnNationChanged() {}  // stand-in until the unit orders exist

void CUnit::TransferToCity(CCity*, bool) {}  // stand-in until the unit orders exist

void CUnit::SetPosition(const CMapPoint&) {}  // stand-in until the unit orders exist

void CUnit::MoveTo(const CMapPoint&) {}  // stand-in until the unit orders exist

void CUnit::RemoveFromMap() {}  // stand-in until the unit orders exist

void CUnit::LeaveHomeCity() {}  // stand-in until the unit orders exist

void CUnit::EnterCity(CCity*) {}  // stand-in until the unit orders exist

void CUnit::GoIntoCity(CCity*) {}  // stand-in until the unit orders exist

void CUnit::ClearOrder(bool withAction) {
  m_targetKind = kTargetKindNone;
  m_targetId = kTargetIdNone;
  if (withAction) {
    SetAction(kUnitActionNone);
    ClearStandingOrder();
  }
}

// stand-in until the unit orders exist
CMapPoint CUnit::FindFreeCellNear(const CMapPoint&) const { return m_position; }

CGeneral* CUnit::Leader() const { return m_general < kUnitLeaderNone ? g_World.General(m_general) : nullptr; }

void CUnit::CentreView(bool force) const {
  CTarvas3App::SendCommandToMainView(force ? 246 : 146, reinterpret_cast<LPARAM>(this));
}

void CUnit::OrderReturnHome() { SetOrder(kUnitActionMove, kTargetKindCity, g_World.IndexOf(HomeCity())); }

// stand-in until the unit orders exist
CMoveUnit* CreateMoveUnitFor(CGeneral*) { return nullptr; }

void CUnit::SetIndex(u16 index) {
  u8 kind = 0;
  const u16 count = UnitKindTableSize(Kind(kind));
  m_index = index < count ? index : count;
}

u16 CUnit::GlobalId(u16& out) const {
  u8 kind = 0;
  Kind(kind);
  const u16 index = Index();
  // The spare record of a table would otherwise take the first id of the next kind.
  out = index < UnitKindTableSize(kind) ? static_cast<u16>(UnitKindIdBase(kind) + index) : kUnitIdNone;
  return out;
}

bool CUnit::IsEnvoySpyOrMove() const {
  u8 kind = 0;
  return IsEnvoySpyOrMoveKind(Kind(kind));
}

const char* CUnit::KindName() const {
  u8 kind = 0;
  return UnitKindName(Kind(kind));
}

const char* CUnit::ShipName() const {
  u8 kind = 0;
  return UnitShipName(Kind(kind));
}

const char* CUnit::GroupName() const {
  u8 kind = 0;
  return UnitGroupName(Kind(kind));
}

u16* CUnit::GoldCargoField() {
  u8 kind = 0;
  switch (Kind(kind)) {
    case kUnitKindTransport:
      return &static_cast<CTransportUnit*>(this)->GoldField();
    case kUnitKindEnvoy:
      return &static_cast<CAmbassadorUnit*>(this)->GoldField();
    case kUnitKindSpy:
      return &static_cast<CSpyUnit*>(this)->GoldField();
    case kUnitKindCaravan:
      return &static_cast<CCaravanUnit*>(this)->GoldField();
    case kUnitKindMigration:
      return &static_cast<CMigrationUnit*>(this)->GoldField();
    default:
      return nullptr;
  }
}

u16* CUnit::FoodCargoField() {
  u8 kind = 0;
  switch (Kind(kind)) {
    case kUnitKindArmy:
      return &static_cast<CArmyUnit*>(this)->FoodField();
    case kUnitKindTransport:
      return &static_cast<CTransportUnit*>(this)->FoodField();
    case kUnitKindMigration:
      return &static_cast<CMigrationUnit*>(this)->FoodField();
    default:
      return nullptr;
  }
}

void CUnit::Hash(CWorldHash& h) const {
  h.U8(m_culture);
  h.U16(m_general);
  h.Point(m_position);
  h.U8(m_order);
  h.U8(m_targetKind);
  h.U16(m_targetId);
}
