// "이동 유닛 작성" (687): generals of one city sent to other cities of its nation. The player
// selects generals in the list and clicks their destination on the picture of the cities; on
// "실행" each general with a destination leads a move unit ordered to walk there.
#pragma once
#include <vector>

#include "app/dialogs/ListBases.h"
#include "app/dialogs/Tarvas3Dlg.h"
#include "world/Lists.h"
#include "world/Values.h"

class CCity;
class CDIB;
class CGeneral;

// The generals and their destinations, profile "MV": item data = person id | destination
// city index << 16 (80 none).
class CMoveGeneralListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CMoveGeneralListCtrl)

 public:
  static constexpr u32 kNoDestination = 80;
  static DWORD_PTR Pack(u16 person, u32 city) { return static_cast<DWORD_PTR>(person) | static_cast<DWORD_PTR>(city) << 16; }
  static u16 PersonOf(DWORD_PTR data) { return static_cast<u16>(data & 0xFFFF); }
  static u32 DestinationOf(DWORD_PTR data) { return static_cast<u32>(data >> 16 & 0xFFFF); }

  void InitColumns();
  void Fill(CGeneralList& generals);
  void SortByColumn(int nColumn) override;
  // Every selected row takes the city (null: loses its destination); true when one changed.
  bool SetSelectedDestination(const CCity* city);
};

// A general and the city he is to walk to.
struct CMoveOrder {
  CGeneral* person;
  CCity* destination;
};

// The move units for the orders from the source city: a general who leads a move unit keeps
// it, one who leads another kind of unit has it disbanded; each unit leaves the city ordered to
// walk to the destination (action 49, standing). The units made are appended to made. When
// no record is free the message is shown once and the loop stops. True when a unit was made
// or the message shown (the dialog then ends).
bool LaunchMoveOrders(CCity* source, const std::vector<CMoveOrder>& orders, CUnitList& made);

class CMoveUnitDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CMoveUnitDlg)

 public:
  explicit CMoveUnitDlg(CCity* source, CWnd* pParent = nullptr);
  ~CMoveUnitDlg() override;

  void OnOK() override;
  CMoveGeneralListCtrl& List() { return m_list; }
  CCityList& Destinations() { return m_destinations; }
  CUnitList& MadeUnits() { return m_made; }
  CCity* HoveredCity() const { return m_pHovered; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnGetImage(WPARAM wParam, LPARAM lParam);
  void OnClearDestination();
  void OnHelp();
  void OnColumnClick(NMHDR* header, LRESULT* result);
  void OnDestroy();
  void RenderPicture();

  CMoveGeneralListCtrl m_list;
  CCityList m_destinations;
  CUnitList m_made;
  CCity* m_pSource;
  CCity* m_pHovered = nullptr;
  CDIB* m_pPicture = nullptr;
  u8* m_pPixels = nullptr;

  DECLARE_MESSAGE_MAP()
};

// The first city, in table order, whose 8 × 8 square on the 508 × 233 picture of the cities
// holds the pixel; null when none.
CCity* CityAtMapPixel(int x, int y);

// The picture of the 80 cities (508 × 233) coloured by owner, the marked ones framed and the
// selected one in its own frame, into a new image (one reference, the caller's) over the
// rendered pixels (kept in pixels, the caller's to free); null when it cannot be made.
CDIB* RenderCityMapPicture(CCityList* marked, CCity* selected, u8*& pixels);

// The dialog for the city's generals; 1 when units were made.
int RunMoveUnitDialog(CCity* source);
