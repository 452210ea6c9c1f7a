// Person, nation and city operations that the city's rules and the units use and their records
// do not give yet. Each is named after the operation of the record it stands for and takes
// that record first.
#pragma once
#include "world/Values.h"

class CCity;
class CCultureItem;
class CGeneral;
class CNation;
class CUnit;

namespace CityNeeds {

// ---- persons ----
// He goes out of his city with the unit: the recruiting mark cleared, out of the generals
// (the city re-sorts them when he was its lord), the unit into the list of units sent out,
// the unit marked acted when he has acted, his position the unit's.
void LeaveCityWithUnit(CGeneral* person, CUnit* unit);
// He changes city (none: he is left without one): a unit of his that is sent out moves to
// the new city's units sent out; when he stands among his city's generals he joins the new
// city's, his unit inside going with him; a king moving ends the new city's delegation.
// Without a present and a new city nothing happens.
void MoveToCity(CGeneral* person, CCity* city);

// ---- cities ----
// Defence falls by n, never below 1; when the scale falls with it the territory shrinks, the
// product sources are counted again and the owner's work units check their sites (told with
// notify).
void ReduceDefense(CCity* city, u32 n, bool notify);

// ---- nations ----
// Gives the nation an item it does not own: every city of the nation but the spared one that
// does not hold the item gains the item's amount in the item's technology (announced with
// announce, and with the centring of the view with scene as well); then the nation owns it.
// True when one of the rises was a first crossing of level 20.
bool AcquireCultureItem(CNation* nation, CCultureItem* item, bool announce, bool scene, const CCity* spared);

}  // namespace CityNeeds
