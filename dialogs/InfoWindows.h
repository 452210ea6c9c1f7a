// The information windows the main frame keeps open beside the map: the lists of nations,
// cities, generals, consorts, units, culture items and products, the culture ranking, and the
// windows of one nation, city, general, consort, culture item, product or facility.
//
// The city window and list are dialogs/city's; the general, consort and children windows and
// lists dialogs/person's; the nation window and list dialogs/nation's; the culture items',
// products' and facilities' windows and lists dialogs/culture's.
#pragma once
#include "dialogs/city/CityDlg.h"
#include "dialogs/city/CityLists.h"
#include "dialogs/culture/CultureDlgs.h"
#include "dialogs/nation/NationDlg.h"
#include "dialogs/nation/NationList.h"
#include "dialogs/person/GeneralDlg.h"
#include "dialogs/person/GeneralList.h"
#include "dialogs/person/WifeDlg.h"
#include "units/command/UnitList.h"
#include "world/map/MapPoint.h"
