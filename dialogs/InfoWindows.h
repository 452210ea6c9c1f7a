// The information windows the main frame keeps open beside the map: the lists of nations,
// cities, generals, consorts, units, culture items and products, the culture ranking, and the
// windows of one nation, city, general, consort, culture item, product or facility.
//
// The city window and the city list are dialogs/city's, the general list and window and the
// consort list and window dialogs/person's, the culture items', products' and facilities'
// windows and lists dialogs/culture's. The others are stand-ins until the information dialogs
// are built (InfoWindowsStubs.cpp): each is the least
// window of its caption and record (app/dialogs/StandInDlg.h); a list's fill answers false when
// the world has nothing for it to show.
#pragma once
#include "app/dialogs/StandInDlg.h"
#include "dialogs/city/CityDlg.h"
#include "dialogs/city/CityLists.h"
#include "dialogs/culture/CultureDlgs.h"
#include "dialogs/person/GeneralDlg.h"
#include "dialogs/person/GeneralList.h"
#include "dialogs/person/WifeDlg.h"
#include "units/command/UnitList.h"
#include "world/map/MapPoint.h"

class CCity;
class CCultureItem;
class CGeneral;
class CNation;
class CProduct;
class CWife;

// A list: its fill (false: nothing to show).
class CInfoListStandIn : public CStandInDlg {
 public:
  CInfoListStandIn(LPCSTR key, UINT id, const char* caption, CWnd* parent, int (*count)());
  bool Fill();

 private:
  int (*m_count)();
};

class CNationListDlg : public CInfoListStandIn {
 public:
  explicit CNationListDlg(CWnd* parent = nullptr);
  // The nations seen from the acting one (null: none acts).
  bool Fill(CNation* acting);
  CNation* m_pActing = nullptr;
};

#define TARVAS3_RECORD_WINDOW(Name, Record) \
  class Name : public CRecordStandInDlg<Record> { \
   public: \
    explicit Name(CWnd* parent = nullptr); \
  };
TARVAS3_RECORD_WINDOW(CNationDlg, CNation)
#undef TARVAS3_RECORD_WINDOW
