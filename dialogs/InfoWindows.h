// The information windows the main frame keeps open beside the map: the lists of nations,
// cities, generals, consorts, units, culture items and products, the culture ranking, and the
// windows of one nation, city, general, consort, culture item, product or facility.
//
// The city window and the city list are dialogs/city's, the general list dialogs/person's, the
// nation window and the nation list dialogs/nation's. The others are stand-ins until the
// information dialogs are built (InfoWindowsStubs.cpp): each is the least
// window of its caption and record (app/dialogs/StandInDlg.h); a list's fill answers false when
// the world has nothing for it to show.
#pragma once
#include "app/dialogs/StandInDlg.h"
#include "dialogs/city/CityDlg.h"
#include "dialogs/city/CityLists.h"
#include "dialogs/nation/NationDlg.h"
#include "dialogs/nation/NationList.h"
#include "dialogs/person/GeneralDlg.h"
#include "dialogs/person/GeneralList.h"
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

#define TARVAS3_INFO_LIST(Name) \
  class Name : public CInfoListStandIn { \
   public: \
    explicit Name(CWnd* parent = nullptr); \
  };
TARVAS3_INFO_LIST(CWifeListDlg)
TARVAS3_INFO_LIST(CItemListDlg)
TARVAS3_INFO_LIST(CProductListDlg)
#undef TARVAS3_INFO_LIST

#define TARVAS3_RECORD_WINDOW(Name, Record) \
  class Name : public CRecordStandInDlg<Record> { \
   public: \
    explicit Name(CWnd* parent = nullptr); \
  };
TARVAS3_RECORD_WINDOW(CWifeDlg, CWife)
TARVAS3_RECORD_WINDOW(CItemDlg, CCultureItem)
TARVAS3_RECORD_WINDOW(CProductDlg, CProduct)
#undef TARVAS3_RECORD_WINDOW

// The facility window of a map position (compared by both values).
class CFacilityDlg : public CRecordStandInDlg<const CMapPoint> {
 public:
  explicit CFacilityDlg(CWnd* parent = nullptr);
  void SetPosition(const CMapPoint& position, int flag);
  const CMapPoint& Position() const { return m_position; }

 private:
  CMapPoint m_position;
};
