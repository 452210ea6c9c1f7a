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
