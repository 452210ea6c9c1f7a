// The field list of every record the save game holds: one list per layout, walked by the
// writer and by the reader (SaveArchive.h) alike, so the two cannot disagree. Each list names
// the record's fields in file order at their widths; the numbers in the comments are the
// record's size in the file.
#pragma once
#include "dialogs/Chronicle.h"
#include "turn/PlayerSlot.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/army/ArmyUnit.h"
#include "units/transport/CaravanUnit.h"
#include "units/transport/MigrationUnit.h"
#include "units/MoveUnit.h"
#include "units/diplomacy/SpyUnit.h"
#include "units/transport/TransportUnit.h"
#include "units/work/WorkUnit.h"
#include "world/World.h"

// ---- tables the scenario fills ----

template <class A>
void AreaFields(A& a, CArea& r) {  // 20
  // The code, like the other plain bytes of this record, is taken as it is, without a range check.
  a.U8(r.CodeField());
  a.Text(r.NameField(), kAreaNameSize);
  a.U8(r.LandmassField());
  a.U8(r.CultureZoneField());
  a.U8(r.ClassField());
  a.U8(r.PlagueField());
}

// The value fields are single bytes, and the declines follow one byte per zone, so the length
// depends on the zone count.
template <class A>
void ProductFields(A& a, CProduct& r) {  // 21
  a.Text(r.NameField(), CProduct::kNameSize);
  a.U8(r.Byte11Field());
  a.U8(r.BaseValueField());
  a.U8(r.TechnologyField());
  for (u32 z = 0; z < CProduct::kZoneCount; ++z) a.U8(r.DeclineField(z));
}

template <class A>
void CultureItemFields(A& a, CCultureItem& r) {  // 26
  // The name comes before the code in the file.
  a.Text(r.NameField(), CCultureItem::kNameSize);
  a.U8(r.CodeField());
  a.U8(r.TechnologyField());
  a.U8(r.AttributesField());
}

template <class A>
void TroopBranchFields(A& a, CTroopBranch& r) {  // 18
  a.Text(r.NameField(), CTroopBranch::kNameSize);
  a.U8(r.KindField());
  a.U8(r.BaseStrengthField());
  a.U8(r.CostUnitField());
  a.U8(r.MovementField());
  a.U8(r.AttacksField());
}

// ---- persons, consorts, daughters, debuts ----

template <class A>
void PersonFields(A& a, CGeneral& r) {  // 57
  // The id and face words are taken unchecked; the references to other tables below are the fields
  // that can make a file fail.
  a.U16(r.IdField());
  a.U16(r.FaceField());
  a.Text(r.NameField(), kPersonNameSize);
  // The limit given to Index is itself allowed and stands for none: an origin area equal to
  // kAreaCount passes, one more does not. The city and the unit follow the same rule with their
  // own tables' values.
  a.Index(r.OriginAreaField(), kAreaCount);
  a.Index(r.CityField(), kCityCount);
  a.Index(r.UnitField(), kUnitIdNone);
  a.Point(r.PositionField());
  a.PersonLink(r.GrandfatherField());
  a.PersonLink(r.FatherField());
  a.PersonLink(r.LiegeField());
  a.Index(r.FormerNationField(), kNationCount);
  a.U16(r.BirthWordField());
  a.U16(r.ServiceYearField().Ref());
  a.U8(r.PoliticsField());
  a.U8(r.BattleField());
  a.U8(r.WitsField());
  a.U8(r.LoyaltyField().Ref());
  a.U8(r.MeritField().Ref());
  // One byte per troop type with no count before them, so the number of types is part of the
  // file's layout.
  for (u32 t = 0; t < CGeneral::kTroopTypeCount; ++t) a.U8(r.TroopAptitudeField(t));
  a.U16(r.TalentsField());
  a.U16(r.ProficiencyField());
  a.U16(r.StateField());
  a.PersonLink(r.TutorField());
}

template <class A>
void WifeFields(A& a, CWife& r) {  // 28
  a.U8(r.IdField());
  a.U8(r.FaceField());
  a.Text(r.NameField(), kPersonNameSize);
  a.Index(r.OriginAreaField(), kAreaCount);
  // The husband is held to the person table's range by a plain index, while the father goes
  // through the same kind of link as a general's relatives.
  a.Index(r.HusbandField(), kPersonCount);
  a.PersonLink(r.FatherField());
  a.Index(r.SkillField().Ref(), CWife::kNoSkill);
  a.U8(r.StateByteField());
  a.U16(r.MarriageYearField().Ref());
}

template <class A>
void DaughterFields(A& a, CDaughter& r) {  // 21
  a.Text(r.NameField(), kPersonNameSize);
  a.Index(r.MotherField(), CDaughter::kNoMother);
  a.U16(r.BirthYearField());
  a.U8(r.StateByteField());
}

template <class A>
void DebutFields(A& a, CDebutEntry& r) {  // 5
  // An entry takes 5 bytes: two for the person, two for the year, one for the nation. The year is
  // not checked.
  a.Index(r.m_person, kPersonCount);
  a.U16(r.m_year);
  a.Index(r.m_nation, kNationCount);
}

// ---- the map's records ----

template <class A>
void RoadFields(A& a, CRoad& r) {  // 3 + 6 a cell
  // Owner and count pass through local copies. A writer takes them from the road; a reader
  // overwrites them and stores them below. A road of two cells takes 3 + 2 * 6 = 15 bytes.
  u8 owner = r.Owner();
  a.Index(owner, kRoadOwnerFree);
  u16 count = r.CellCount();
  a.Count(count, 6);
  // The cells must be allocated before the loop, which fills them in place through Cell(i). The
  // owner's free value is within range, so an unused road loads as well.
  if constexpr (A::kReading) {
    r.SetOwner(owner);
    r.AllocateCells(count);
  }
  for (u16 i = 0; i < count; ++i) {
    CRoadCell& cell = *r.Cell(i);
    a.MapCell(cell.position);
    a.U8(cell.directions);
    // Completes the 6 bytes of a cell after four for the position and one for the directions.
    a.Reserved(1);
  }
}

template <class A>
void SeaRouteNodeFields(A& a, CSeaRouteNode& r) {  // 8
  // The position and the links use a fixed room, so a node with fewer links fills the rest with
  // kSeaRouteLinkNone, which the check lets through.
  a.Point(r.Position());
  for (u32 i = 0; i < kSeaRouteLinkCount; ++i) a.Index(r.LinkField(i), kSeaRouteLinkNone);
}

template <class A>
void WallFields(A& a, CWall& r) {  // 3 + 4 a point
  // A wall of three points takes 3 + 3 * 4 = 15 bytes. The count is 16 bits wide in the file,
  // which limits a wall to 65535 points.
  u8 owner = r.Owner();
  a.Index(owner, kWallOwnerFree);
  u16 count = static_cast<u16>(r.Count());
  a.Count(count, 4);
  if constexpr (A::kReading) {
    r.SetOwner(owner);
    // Points are appended one by one, so the list must start empty. During a check all walls share
    // one scratch record, which would otherwise keep the points of the walls before.
    r.RemoveAll();
  }
  for (u16 i = 0; i < count; ++i) {
    // A reader starts from an empty point and appends it once it is filled; asking for point i
    // then would reach past the i points added so far. A writer works on a copy, so the wall stays
    // unchanged.
    CMapPoint p = A::kReading ? CMapPoint() : r.GetAt(i);
    a.MapCell(p);
    if constexpr (A::kReading) r.AddCopy(p);
  }
}

// The two words of a map cell. A cell on the map names a city, a unit and (on a bay) a
// sea-route node of their tables; the storage slots off the map are kept as they are.
template <class A>
void MapCellFields(A& a, CMapCell& c, u32 index) {  // 8
  // Both words are written as they stand, so every bit of a cell survives a save, including those
  // the checks below don't look at.
  u32 first = c.FirstWord();
  u32 second = c.SecondWord();
  a.U32(first);
  a.U32(second);
  if constexpr (A::kReading) {
    // The words must be in the cell before the check, which asks the cell itself for its city, its
    // unit and whether it is a bay.
    c.SetWords(first, second);
    // Cells are stored row by row: index kMapWidth + 2 is x 2, y 1.
    const s16 x = static_cast<s16>(index % kMapWidth);
    const s16 y = static_cast<s16>(index / kMapWidth);
    // The values for no city, no unit and no node are allowed as the upper limits. The node bits
    // are tested on a bay only, so a cell that isn't one may hold anything there without failing.
    a.Require(!IsMapXYInMap(x, y) ||
              (c.TerritoryCityValue() <= kTerritoryCityNone && c.UnitValue() <= kMapObjectNone &&
               (!c.IsBay() || GetFieldU32(first, CMapCell::kSeaRouteNodeMask) <= kSeaRouteNodeNone)));
  }
}

// ---- units ----

// An order's target id names a record of the table its kind gives (or that table's none, or
// 65535); a cell or no target may hold anything.
inline bool IsTargetInRange(u8 kind, u16 id) {
  // Comes before the kinds, so 65535 passes for each of them although it lies far beyond the
  // tables.
  if (id == kTargetIdNone) return true;
  switch (kind) {
    // The count itself is allowed as the table's none: for a road target kRoadCount passes and
    // kRoadCount + 1 fails.
    case kTargetKindGeneral: return id <= kPersonCount;
    case kTargetKindRoad: return id <= kRoadCount;
    case kTargetKindCity: return id <= kCityCount;
    case kTargetKindWall: return id <= kWallCount;
    // The unit kinds share one id range; any other kind has no table to check against and passes.
    default: return !IsUnitKind(kind) || id <= kUnitIdNone;
  }
}

template <class A>
void UnitBaseFields(A& a, CUnit& u) {  // 11
  // Shared by all eight unit layouts, so a change here shifts every unit table. The 11 bytes are
  // one for the culture, two for the leader, four for the position, one each for order and target
  // kind, two for the target id.
  a.Index(u.CultureField().Ref(), kUnitCultureFree);
  a.Index(u.GeneralField(), kUnitLeaderNone);
  a.Point(u.PositionField());
  a.U8(u.OrderField());
  a.Index(u.TargetKindField(), kTargetKindNone);
  a.U16(u.TargetIdRef());
  // Must follow both target fields, because the kind decides the range of the id. The order byte
  // itself is not checked.
  a.Require(IsTargetInRange(u.TargetKind(), u.TargetId()));
}

// Six bytes: the branch, two for the soldiers, then strength, morale and flags. An empty slot
// carries kNoBranch and is still written in full.
template <class A>
void TroopSlotFields(A& a, CTroopSlot& s) {  // 6
  a.Index(s.BranchField().Ref(), CTroopSlot::kNoBranch);
  a.U16(s.SoldiersField().Ref());
  a.U8(s.StrengthField().Ref());
  a.U8(s.MoraleField().Ref());
  a.U8(s.FlagsField());
}

template <class A>
void ArmyUnitFields(A& a, CArmyUnit& u) {  // 43
  UnitBaseFields(a, u);
  // Every slot is written, used or not, which keeps the record at one length: 11 + 5 * 6 + 2 = 43
  // bytes.
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) TroopSlotFields(a, u.TroopSlot(i));
  // The food comes after the slots in the file.
  a.U16(u.FoodField());
}

// Transports and migrations: gold and food.
template <class A, class U>
void CargoUnitFields(A& a, U& u) {  // 15
  // One template serves both types because their records differ in nothing but the class; 11 + 2 +
  // 2 gives the 15 bytes.
  UnitBaseFields(a, u);
  a.U16(u.GoldField());
  a.U16(u.FoodField());
}

template <class A>
void WorkUnitFields(A& a, CWorkUnit& u) {  // 13
  UnitBaseFields(a, u);
  a.U16(u.JobWordField());
}

// Envoys and spies: gold.
template <class A, class U>
void GoldUnitFields(A& a, U& u) {  // 13
  UnitBaseFields(a, u);
  a.U16(u.GoldField());
}

template <class A>
void CaravanUnitFields(A& a, CCaravanUnit& u) {  // 26
  // The city of origin and the product may be none. The goods close the record with one byte per
  // technology, so that count is part of the layout.
  UnitBaseFields(a, u);
  a.Index(u.OriginCityField(), CCaravanUnit::kNoCity);
  a.U16(u.GoldField());
  a.Index(u.ProductField().Ref(), CCaravanUnit::kNoProduct);
  a.U8(u.AmountField().Ref());
  for (u32 i = 0; i < CCaravanUnit::kTechCount; ++i) a.U8(u.GoodsField(i));
}

// ---- cities and nations ----

template <class A>
void CityFields(A& a, CCity& r) {  // 9298
  // The many plain bytes and words of a city are not checked; what can make the file fail are its
  // references: owner, style, culture items, policy target and the two lists at the end.
  a.U8(r.CodeField());
  a.Text(r.NameField(), CCity::kNameSize);
  a.Index(r.OwnerNationField(), CCity::kNoNation);
  a.U8(r.ScaleRef());
  a.U16(r.DefenceField());
  a.U16(r.GoldField());
  a.U16(r.FoodRef());
  a.U16(r.SoldiersField());
  a.U16(r.WoundedField());
  // The stocks of all products come first and their states after them, not in pairs, so the two
  // loops can't be merged.
  for (u32 i = 0; i < CCity::kProductKinds; ++i) a.U8(r.ProductStockField(i));
  for (u32 i = 0; i < CCity::kProductKinds; ++i) a.U8(r.ProductStateField(i));
  a.Point(r.Position());
  a.Index(r.StyleField(), kStyleNone);
  for (u32 i = 0; i < CCity::kTechCount; ++i) a.U8(r.TechLevelField(i));
  for (u32 i = 0; i < CCity::kCultureSlots; ++i) a.Index(r.CultureItemSlotField(i), CCity::kNoCultureItem);
  a.U16(r.TitlesField());
  a.U32(r.BranchesField());
  for (u32 w = 0; w < CCity::kRoadLinkWords; ++w) a.U16(r.RoadLinkWordField(w));
  a.Index(r.PolicyTargetField(), CCity::kNoCity);
  a.U16(r.FlagsField());
  // The lists take the same room however many entries they hold; road cells and wall points alone
  // make a state file's length vary.
  a.PersonList(r.Persons());
  a.UnitList(r.Units());
}

template <class A>
void NationFields(A& a, CNation& r) {  // 348
  a.U8(r.CodeField());
  a.Text(r.NameField(), CNation::kNameSize);
  // The king, the culture, the pact partner, the target and the epithet each have their own none
  // value, which the check accepts.
  a.Index(r.KingIdField(), CNation::kNoKing);
  a.Index(r.CultureField(), kStyleNone);
  for (u32 i = 0; i < CNation::kRelationCount; ++i) a.U16(r.RelationWordField(i));
  for (u32 i = 0; i < CNation::kStanceBytes; ++i) a.U8(r.StanceByteField(i));
  a.U8(r.PactStateField());
  a.Index(r.PactPartnerField(), CNation::kNoNation);
  for (u32 w = 0; w < CNation::kCultureItemWords; ++w) a.U16(r.CultureItemWordField(w));
  a.Index(r.TargetField(), CNation::kNoNation);
  // The list sits in the middle of the record, so its room in the file decides where all the reign
  // figures after it begin.
  a.CityList(r.Cities());
  a.U16(r.PowerField());
  a.Index(r.EpithetField(), CNation::kNoEpithet);
  a.U16(r.ReignStatistic1Field());
  a.U16(r.ReignStatistic2Field());
  a.U8(r.ReignStatistic3Field());
  a.U8(r.ReignStatistic4Field());
  a.U8(r.GeneralsDismissedField());
  a.U8(r.ReignStatistic5Field());
  a.U8(r.CitiesAbandonedField());
  a.U16(r.WarsFoughtField());
  a.U16(r.WarsWonField());
  a.U16(r.ReignStatistic6Field());
  a.U8(r.WarsFoughtUnderKingField());
  a.U8(r.WarsWonUnderKingField());
  a.U8(r.SuccessionRelationField());
  a.Text(r.PredecessorNameField(), CNation::kPredecessorNameSize);
  a.U8(r.ChildrenAtAccessionField());
  a.U16(r.AccessionYearField());
  a.U8(r.ReignSeasonsField());
}

template <class A>
void PlayerSlotFields(A& a, CPlayerSlot& r) {  // 2601
  // A free slot passes with kFreeNation, and its years are still written, so the record's length
  // doesn't depend on the number of players.
  a.Index(r.NationField(), CPlayerSlot::kFreeNation);
  for (u32 i = 0; i < CPlayerSlot::kYearCount; ++i) {
    CEvaluationYear& y = *r.Year(i);
    a.U16(y.YearField());
    // Two filler bytes stand between the 16-bit year and the 32-bit values.
    a.Reserved(2);
    // The values are numbered from 1, so the last one is kValueCount itself.
    for (u32 n = 1; n <= CEvaluationYear::kValueCount; ++n) a.U32(y.ValueField(n));
  }
}

// ---- the chronicle file ----

template <class A>
void ChronicleEventFields(A& a, CChronicleEvent& r) {  // 90
  // Nothing in an event is range-checked, so odd codes load as they are. The reserved word at the
  // end is a field of the record and is kept through a load and a save.
  a.U16(r.YearField());
  a.U8(r.NationCodeField());
  a.U8(r.SeasonField());
  a.U8(r.KindField());
  a.Text(r.TextField(), CChronicleEvent::kTextSize);
  a.U16(r.ReservedField());
}

template <class A>
void ChronicleReignFields(A& a, CChronicleReign& r) {  // 296
  // The texts have fixed room between the numbers; LoadGame calls TerminateTexts after reading,
  // since a text field in the file may be filled to its last byte.
  a.U8(r.NationCodeField());
  a.U8(r.ReignNumberField());
  a.Text(r.NameField(), CChronicleReign::kNameSize);
  a.U16(r.AccessionYearField());
  a.U16(r.EndYearField());
  a.U16(r.FaceField());
  a.Text(r.EpithetField(), CChronicleReign::kEpithetSize);
  a.U32(r.PowerField());
  a.Text(r.PredecessorField(), CChronicleReign::kPredecessorSize);
  a.U8(r.RelationField());
  a.U8(r.EndReasonField());
  a.U8(r.ReignCounterField());
  a.Text(r.SummaryField(), CChronicleReign::kSummarySize);
}

template <class A>
void ChronicleFields(A& a, CChronicle& c) {  // 373,000
  // All events come first, then all reigns, used or not. This gives the chronicle file its one
  // length, which LoadGame tests before it reads the file through this list.
  for (u32 i = 0; i < CChronicle::kEventCount; ++i) ChronicleEventFields(a, *c.Event(i));
  for (u32 i = 0; i < CChronicle::kReignCount; ++i) ChronicleReignFields(a, *c.Reign(i));
}
