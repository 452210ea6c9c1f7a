// The flag words of the record queries. A requirement bit rejects every record without the
// property; a selection group admits a record with at least one of the selected properties
// and, with none of its bits set, every record. Callers throughout the game pass these words
// as plain numbers, so every bit below is fixed.
#pragma once
#include "world/Lists.h"
#include "world/Values.h"

// ---- nations (CNationList::Collect) ----
constexpr u32 kNationQueryExists = 1u << 0;
constexpr u32 kNationQueryPlayer = 1u << 1;
constexpr u32 kNationQueryNotPlayer = 1u << 2;

// ---- cities (CCityList::Collect, CollectNear) ----
constexpr u32 kCityQueryPlaced = 1u << 0;
constexpr u32 kCityQueryOwned = 1u << 1;
constexpr u32 kCityQueryUnowned = 1u << 2;

// ---- persons (CGeneralList) ----
// Requirements are tested in the order in use, lord, unit sent out, among the generals, in the
// city, leads a unit, not acted, incited, prince of age, no pupil; then the kind group, then the
// specialty group.
constexpr u32 kPersonQueryInUse = 1u << 0;
// Selection group by kind; bit 6 selects nothing.
constexpr u32 kPersonQueryKindFreeSlot = 1u << 1;
constexpr u32 kPersonQueryKindAwaitingDebut = 1u << 2;
constexpr u32 kPersonQueryKindGeneral = 1u << 3;
constexpr u32 kPersonQueryKindFree = 1u << 4;
constexpr u32 kPersonQueryKindKing = 1u << 5;
constexpr u32 kPersonQueryKindNone = 1u << 6;
constexpr u32 kPersonQueryKindChild = 1u << 7;
constexpr u32 kPersonQueryKindGroup = BitsMask<u32>(1, 7);
// He is his city's lord (the first of its list of generals).
constexpr u32 kPersonQueryLord = 1u << 8;
// Selection group by specialty: bit 9 + n for specialty n (0 agriculture .. 11 ambush).
constexpr u32 PersonQuerySpecialty(u32 n) { return n < 12 ? 1u << (9 + n) : 0u; }
constexpr u32 kPersonQuerySpecialtyGroup = BitsMask<u32>(9, 20);
// He has a city and his unit stands in that city's list of units sent out.
constexpr u32 kPersonQueryUnitSentOut = 1u << 21;
// He has a city and stands in its list of generals.
constexpr u32 kPersonQueryAmongGenerals = 1u << 22;
// A general or king stands in his city's list of generals; anyone else has a city and stands
// on its position.
constexpr u32 kPersonQueryInCity = 1u << 23;
constexpr u32 kPersonQueryLeadsUnit = 1u << 24;
constexpr u32 kPersonQueryNotActed = 1u << 25;
constexpr u32 kPersonQueryIncited = 1u << 26;
// His father exists and is a king, and he is 3, 5 or 7 years old.
constexpr u32 kPersonQueryPrinceOfAge = 1u << 27;
// He tutors no child.
constexpr u32 kPersonQueryNoPupil = 1u << 28;

// ---- consorts (CWifeList::Collect) ----
constexpr u32 kWifeQueryInUse = 1u << 0;
constexpr u32 kWifeQueryFreeSlot = 1u << 1;
constexpr u32 kWifeQueryMarried = 1u << 2;
constexpr u32 kWifeQueryPregnant = 1u << 3;
constexpr u32 kWifeQueryNotPregnant = 1u << 4;
constexpr u32 kWifeQueryStateBit5 = 1u << 5;  // a son on the way
constexpr u32 kWifeQueryStateBit6 = 1u << 6;  // a daughter on the way

// ---- daughters (CDaughterList::Collect) ----
constexpr u32 kDaughterQueryInUse = 1u << 0;
// Selection group by state.
constexpr u32 kDaughterQueryGrown = 1u << 1;
constexpr u32 kDaughterQueryChild = 1u << 2;
constexpr u32 kDaughterQueryStateGroup = BitsMask<u32>(1, 2);

// ---- units of any kind (CUnitList::CollectAll) ----
constexpr u32 kUnitQueryInUse = 1u << 0;
// Selection group by kind.
constexpr u32 kUnitQueryArmy = 1u << 1;
constexpr u32 kUnitQueryWork = 1u << 2;
constexpr u32 kUnitQueryTransport = 1u << 3;
constexpr u32 kUnitQueryEnvoy = 1u << 4;
constexpr u32 kUnitQuerySpy = 1u << 5;
constexpr u32 kUnitQueryMove = 1u << 6;
constexpr u32 kUnitQueryCaravan = 1u << 7;
constexpr u32 kUnitQueryMigration = 1u << 8;
constexpr u32 kUnitQueryKindGroup = BitsMask<u32>(1, 8);
// Inside its home city: not in that city's list of units sent out.
constexpr u32 kUnitQueryInsideHome = 1u << 9;
// In its home city's list of units sent out.
constexpr u32 kUnitQuerySentOut = 1u << 10;
// A work unit without a job; other kinds pass.
constexpr u32 kUnitQueryNoJob = 1u << 11;
constexpr u32 kUnitQueryNoStandingOrder = 1u << 12;
constexpr u32 kUnitQueryNotActed = 1u << 13;

// ---- army units (CArmyUnitList::Collect) ----
constexpr u32 kArmyQueryInUse = 1u << 0;
// On a cell of land type 0, 1 or 8.
constexpr u32 kArmyQueryOnWater = 1u << 1;
constexpr u32 kArmyQueryInsideHome = 1u << 2;
constexpr u32 kArmyQuerySentOut = 1u << 3;

// ---- work units (CWorkUnitList::Collect) ----
constexpr u32 kWorkQueryInUse = 1u << 0;
constexpr u32 kWorkQueryStandingOrder = 1u << 1;
constexpr u32 kWorkQueryInsideHome = 1u << 2;
constexpr u32 kWorkQuerySentOut = 1u << 3;
constexpr u32 kWorkQueryHasJob = 1u << 4;

// ---- envoys, spies, move units, caravans (their Collect); migrations know bit 0 only ----
constexpr u32 kFieldUnitQueryInUse = 1u << 0;
constexpr u32 kFieldUnitQueryInsideHome = 1u << 1;
constexpr u32 kFieldUnitQuerySentOut = 1u << 2;

// ---- roads and walls (their Collect): the owner is not 80 ----
constexpr u32 kRoadQueryInUse = 1u << 0;
constexpr u32 kWallQueryInUse = 1u << 0;
