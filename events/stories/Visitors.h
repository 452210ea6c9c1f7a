// The visitors at the players' courts: a merchant, a minstrel or a blind monk offers a general,
// a consort, a sale of surplus or a new product, and a healer may save a great general.
#pragma once
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CCity;
class CEventCommand;
class CGeneral;
class CNation;
class CWife;

constexpr u8 kVisitorOfferGeneral = 0;
constexpr u8 kVisitorOfferConsort = 1;
constexpr u8 kVisitorOfferSale = 2;
constexpr u8 kVisitorOfferProduct = 3;
constexpr u8 kVisitorOfferNone = 4;

bool VisitorChance();
u8 ChooseVisitorOffer(CNation* nation);
bool WantsVisitorGeneral(CNation* nation);
bool WantsVisitorConsort(CNation* nation);
// 0 the merchant, 1 the minstrel, 2 the blind monk, by the capital's style and the culture.
u8 VisitorGroup(CNation* nation);
// A new general at the capital, or none when no record is free.
CGeneral* MakeVisitorGeneral(CCity* capital);
u8 VisitorOriginArea(const CCity* city);
u16 VisitorGeneralPrice(const CGeneral* person);
// A consort married to the husband, or none when no record is free.
CWife* MakeVisitorConsort(CGeneral* husband);
// The nation's city that sells and its product; false when none.
bool FindSurplusSale(CNation* nation, CCity*& city, u8& product);
// The product 0..30 with the largest stock above 150; 31 when none.
u8 LargestSurplusProduct(const CCity* city);
u16 SurplusSaleAmount(const CCity* city, u8 product);
void SellSurplus(CCity* city, u8 product, u16 amount);
// The nation's city where a product may be taught and the cell; none, (-1, -1) when none.
CCity* FindTeachingSite(CNation* nation, CMapPoint& cell);
// A cell of the city's territory where a product may be taught; (-1, -1) when none.
CMapPoint FindProductSite(const CCity* city);
u32 SupplyTotal(const CCity* city);
u8 PickTaughtProduct();
void TeachProduct(u8 product, const CMapPoint& cell);

// What the visits play: the script (its result, the player's answer) by default through the
// event script player. Tests and the autoplayer set their own.
struct CVisitorServices {
  int (*m_playScript)(CEventCommand* commands, int music);
};
extern CVisitorServices g_VisitorServices;
void ResetVisitorServices();

// The visits since the counts were cleared: by offer kind, refused [0] and accepted [1]; the
// cures bought.
struct CVisitorTally {
  u32 offers[4][2] = {};
  u32 cures = 0;
};
extern CVisitorTally g_VisitorTally;
