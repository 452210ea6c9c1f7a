// The player's created rulers entering a new game: each used slot of the new-ruler store
// becomes a nation with its capital, king and generals, drawn where the slot leaves them open.
#pragma once
#include "world/Values.h"

class CCity;
class CGeneral;
class CNation;
class CNewRulerStore;
struct CMapPoint;

// The nation record from the slot's nation: code 255, relations to every other nation neutral,
// the reign's counters cleared.
void InitCreatedNation(CNation* nation, CNewRulerStore* store);
// The selected slot's capital in the first free city record: amounts by the slot's type,
// technologies and troop branches drawn by its style. Null when no record is free.
CCity* CreateCapitalCity(CNewRulerStore* store);
// The selected slot's king, general j, in the first free person record. Null when none is free.
CGeneral* CreateRulerKing(CNewRulerStore* store);
CGeneral* CreateRulerGeneral(CNewRulerStore* store, u32 j);
// Abilities from the template, troop aptitudes and specialties drawn by the talent type.
void SetCreatedGeneralTraits(CGeneral* person, const CGeneral* model, u32 talentType);
// 0..7, leaning toward the person's strengths.
u8 PickPersonality(const CGeneral* person);
// Walks the two shuffled lists of specialties, giving each with the type's chance.
void DrawSpecialtiesType0(CGeneral* person, const u8* domestic, const u8* battle);
void DrawSpecialtiesType1(CGeneral* person, const u8* domestic, const u8* battle);
void DrawSpecialtiesType2(CGeneral* person, const u8* domestic, const u8* battle);
void DrawSpecialtiesType3(CGeneral* person, const u8* domestic, const u8* battle);
void DrawSpecialtiesType4(CGeneral* person, const u8* domestic, const u8* battle);
void DrawSpecialtiesType5(CGeneral* person, const u8* domestic, const u8* battle);
// Level-1 facilities on the capital's territory, 9 at most for a beginner, else 5; the count.
int PlaceCapitalFacilities(CCity* city, bool beginner);
// The cell's land suits the facility kind.
bool CellSuitsFacility(u32 kind, const CMapPoint& point);
