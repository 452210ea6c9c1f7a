/*
 * Lets the player send generals from one city to others of the same owner, and turns the choices
 * into move units. Each list row packs a person's id and a destination index into its item data,
 * which is what sorting, assigning and "OK" read. A click on the map picture gives the clicked
 * city to the selected rows. On "OK" the assigned rows become orders, and LaunchMoveOrders reuses
 * or creates a unit for each. The map picture is drawn once at start and handed to its control on
 * request.
 */
#include "units/command/MoveUnitDlg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "framework/pictures/DIB.h"
#include "framework/visual/VOCtrl.h"
#include "res/Resource.h"
#include "turn/save/SaveSlots.h"
#include "units/MoveUnit.h"
#include "units/Unit.h"
#include "world/city/City.h"
#include "world/person/General.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

constexpr char kProfile[] = "MV";
constexpr int kList = 1114;
constexpr int kPicture = 1351;
constexpr int kClear = 1701;
constexpr int kPictureWidth = 508, kPictureHeight = 233;

// Indices from kCityCount up mean no destination and give an empty name; OnOK uses the same test
// to skip such rows.
const char* DestinationName(u32 city) { return city < kCityCount ? g_World.City(city)->Name() : ""; }

const char* PersonName(u16 id) {
  const CGeneral* person = FindGeneralById(id);
  return person != nullptr ? person->Name() : "";
}

// The sort callback has one free argument, taken by the column, so the list is passed here. It is
// set just for the length of SortItems.
const CMoveGeneralListCtrl* g_sorted = nullptr;  // the list being sorted

// The two values compared are the rows' item data, not row numbers, so the names are looked up
// again from the packed ids.
int CompareRows(LPARAM a, LPARAM b, LPARAM sort) {
  const int column = static_cast<int>(sort);
  const auto da = static_cast<DWORD_PTR>(a), db = static_cast<DWORD_PTR>(b);
  const int order = column == 0 ? CompareNamesIgnoringCase(PersonName(CMoveGeneralListCtrl::PersonOf(da)),
                                                           PersonName(CMoveGeneralListCtrl::PersonOf(db)))
                                : CompareNamesIgnoringCase(DestinationName(CMoveGeneralListCtrl::DestinationOf(da)),
                                                           DestinationName(CMoveGeneralListCtrl::DestinationOf(db)));
  return g_sorted != nullptr && g_sorted->IsColumnDescending(column) ? -order : order;
}

}  // namespace

// ---- the list ----

IMPLEMENT_DYNCREATE(CMoveGeneralListCtrl, CListCtrlProfile)

void CMoveGeneralListCtrl::InitColumns() {
  CRect client;
  GetClientRect(&client);
  // Leaves room for the vertical scroll bar. Of a remaining 360 pixels the columns take 160 and
  // 200.
  const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
  const CListColumn columns[] = {{LVCFMT_LEFT, width * 16 / 36, "장군"}, {LVCFMT_LEFT, width * 20 / 36, "이동선"}};
  InsertColumns(kProfile, kNoSub, columns, 2);
}

void CMoveGeneralListCtrl::Fill(CGeneralList& generals) {
  DeleteAllItems();
  int row = 0;
  for (CGeneral* person : generals) {
    // The index the control returns is used from here on, since it decides where the row really
    // lands.
    const int at = InsertItem(row++, person->Name());
    SetItemText(at, 1, "");
    SetItemData(at, Pack(person->Id(), kNoDestination));
  }
}

void CMoveGeneralListCtrl::SortByColumn(int nColumn) {
  g_sorted = this;
  SortItems(CompareRows, nColumn);
  g_sorted = nullptr;
}

bool CMoveGeneralListCtrl::SetSelectedDestination(const CCity* city) {
  // A null city clears the destination through the same path.
  const u32 index = city != nullptr ? g_World.IndexOf(city) : kNoDestination;
  bool changed = false;
  for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED)) {
    const DWORD_PTR data = GetItemData(row);
    // Rows that already hold this destination are skipped, so the result is true only when some
    // row really changed.
    if (DestinationOf(data) == index) continue;
    SetItemData(row, Pack(PersonOf(data), index));
    SetItemText(row, 1, city != nullptr ? city->Name() : "");
    changed = true;
  }
  if (changed) Invalidate(FALSE);
  return changed;
}

// ---- making the units ----

bool LaunchMoveOrders(CCity* source, const std::vector<CMoveOrder>& orders, CUnitList& made) {
  bool done = false;
  for (const CMoveOrder& order : orders) {
    if (order.person == nullptr || order.destination == nullptr) continue;
    CUnit* former = order.person->Unit();
    u8 kind = 0;
    // A person already leading a move unit keeps it, and it is launched anew with the new target.
    CMoveUnit* unit = former != nullptr && former->Kind(kind) == kUnitKindMove ? static_cast<CMoveUnit*>(former) : nullptr;
    if (unit == nullptr) {
      // The slot is taken before the former unit is disbanded, so when none is free the person
      // stays where they were.
      unit = static_cast<CMoveUnit*>(g_World.FreeUnitSlot(kUnitKindMove));
      if (unit == nullptr) {
        GameMessage("%s", "이동 유닛을\n더 이상\n작성할 수 없습니다.");
        return true;
      }
      if (former != nullptr) former->Disband(true, true);
    }
    // Launch places the unit at the source with its person; the order and target are set on it
    // afterwards.
    unit->Launch(source->Position(), order.person);
    unit->SetOrder(kUnitActionMove, kTargetKindCity, g_World.IndexOf(order.destination));
    unit->SetTargetCity(order.destination);
    unit->SetStandingOrder();
    made.AddTail(unit);
    done = true;
  }
  return done;
}

CCity* CityAtMapPixel(int x, int y) {
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* city = g_World.City(i);
    if (!city->IsPlaced()) continue;
    const CMapPoint at = city->Position();
    // A map column is two pixels wide and odd rows are shifted right by one. A city at x 10, y 5
    // starts at pixel 21, 5 and answers up to 29, 13. Where boxes overlap, the lower city index
    // wins.
    const int left = 2 * at.x + (at.y & 1), top = at.y;
    if (x >= left && x <= left + 8 && y >= top && y <= top + 8) return city;
  }
  return nullptr;
}

// ---- the dialog ----

IMPLEMENT_DYNAMIC(CMoveUnitDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CMoveUnitDlg, CTarvas3Dlg)
  ON_MESSAGE(VOCM_GETIMAGE, OnGetImage)
  ON_BN_CLICKED(kClear, OnClearDestination)
  ON_NOTIFY(LVN_COLUMNCLICK, kList, OnColumnClick)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CMoveUnitDlg::CMoveUnitDlg(CCity* source, CWnd* pParent) : CTarvas3Dlg(IDD_MOVE_UNIT, pParent), m_pSource(source) {
  for (u32 i = 0; i < kCityCount; ++i) {
    CCity* city = g_World.City(i);
    // Only other cities of the source's owner qualify. With a null source the list stays empty.
    if (city != source && source != nullptr && !city->IsUnowned() && city->OwnerIndex() == source->OwnerIndex())
      m_destinations.AddTail(city);
  }
}

CMoveUnitDlg::~CMoveUnitDlg() {
  // The picture is reference counted, while the pixel buffer is a plain array owned by the dialog.
  if (m_pPicture != nullptr) m_pPicture->Release();
  delete[] m_pPixels;
}

void CMoveUnitDlg::DoDataExchange(CDataExchange* pDX) {
  CTarvas3Dlg::DoDataExchange(pDX);
  DDX_Control(pDX, kList, m_list);
}

BOOL CMoveUnitDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  // Drawn before the control is given its buffer below; if drawing fails, the control is left as
  // it is.
  RenderPicture();
  if (auto* picture = dynamic_cast<CVOWindow*>(GetDlgItem(kPicture)); picture != nullptr && m_pPicture != nullptr) {
    picture->ResetBuffer(m_pPicture);
    picture->InvalidateRect(nullptr, FALSE);
  }
  m_list.InitColumns();
  CGeneralList generals;
  generals.CollectInCity(m_pSource, kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing |
                                        kPersonQueryAmongGenerals | kPersonQueryNotActed);
  m_list.Fill(generals);
  m_list.SortByColumn(0);
  if (CWnd* stop = GetDlgItem(IDCANCEL)) stop->SetFocus();
  // FALSE tells the dialog manager that the focus was already set, so that it does not move it.
  return FALSE;
}

// Returns an image holding one reference for the caller to release, or null when no image could be
// created. The pixel buffer comes back through the reference parameter and stays the caller's to
// free, even on null.
CDIB* RenderCityMapPicture(CCityList* marked, CCity* selected, u8*& pixels) {
  CTarvas3Doc* doc = g_World.DocumentField();
  RECT rect{};
  if (doc != nullptr) doc->RenderCityMap(&pixels, &rect, 0, marked, selected);
  auto image = new CDIB;
  image->AddRef();
  CPalette* palette = nullptr;
  if (doc != nullptr)
    if (auto* view = dynamic_cast<CVOWindow*>(doc->GetMainView())) palette = view->GetPalette();
  // Declared at function level because palette may point to it until the image is created.
  CPalette spread;
  if (palette == nullptr) {
    // Without the map's palette: the colours spread over the hues.
    std::vector<WORD> record(2 + 2 * 256);
    auto* log = reinterpret_cast<LOGPALETTE*>(record.data());
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    auto* entries = reinterpret_cast<PALETTEENTRY*>(record.data() + 2);
    for (int i = 1; i < 256; ++i)
      entries[i] = PALETTEENTRY{static_cast<BYTE>(i * 53 % 256), static_cast<BYTE>(i * 97 % 256), static_cast<BYTE>(i * 31 % 256), 0};
    if (spread.CreatePalette(log)) palette = &spread;
  }
  // A negative height asks for a top-down bitmap, so row 0 is the top row, as in the source
  // pixels.
  if (palette == nullptr || !image->CreateWithPalette(palette, kPictureWidth, -kPictureHeight, 0)) {
    image->Release();
    return nullptr;
  }
  if (pixels != nullptr && rect.right > rect.left) {
    // Source rows are as long as the rectangle is wide, while image rows are a stride apart, so
    // they are copied one by one and cut to the picture's size.
    const int length = static_cast<int>(rect.right - rect.left);
    for (int y = 0; y < kPictureHeight && y < rect.bottom - rect.top; ++y)
      std::memcpy(image->GetBits() + y * image->GetStride(), pixels + y * length,
                  static_cast<std::size_t>(std::min(length, kPictureWidth)));
  }
  return image;
}

void CMoveUnitDlg::RenderPicture() {
  // A copy, so that the source is marked on the map without becoming a valid destination for
  // clicks.
  CCityList marked = m_destinations;
  if (m_pSource != nullptr) marked.AddTail(m_pSource);
  CDIB* image = RenderCityMapPicture(&marked, m_pSource, m_pPixels);
  // On failure the previous picture is kept; it is released only once a new one exists.
  if (image == nullptr) return;
  if (m_pPicture != nullptr) m_pPicture->Release();
  m_pPicture = image;
}

// Hands out the pointer without adding a reference, so the dialog's own reference must last as
// long as the picture is in use.
LRESULT CMoveUnitDlg::OnGetImage(WPARAM wParam, LPARAM lParam) {
  auto** answer = reinterpret_cast<CDIB**>(lParam);
  if (static_cast<int>(wParam) != kPicture || answer == nullptr || m_pPicture == nullptr) return 0;
  *answer = m_pPicture;
  return 1;
}

BOOL CMoveUnitDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Other controls go to the base class, which also runs the message map; without this their
  // buttons would not respond.
  if (LOWORD(wParam) != kPicture) return CTarvas3Dlg::OnCommand(wParam, lParam);
  // The cast to short keeps the sign of coordinates left of or above the picture.
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  CCity* city = CityAtMapPixel(x, y);
  switch (HIWORD(wParam)) {
    case VOCN_LBUTTONDOWN:
      // The source is marked on the map too, but it is not in m_destinations, so clicking it does
      // nothing.
      if (city != nullptr && m_destinations.Find(city) >= 0) m_list.SetSelectedDestination(city);
      break;
    case VOCN_MOUSEMOVE:
      // Acts only when the city under the mouse changes, so the tooltip is not rebuilt on each
      // mouse move.
      if (city != m_pHovered) {
        if (city == nullptr) {
          CTarvas3Frame::CloseTooltip();
        } else {
          char name[64];
          CTarvas3Frame::ShowTooltip(city->FormatFullName(name));
        }
        m_pHovered = city;
      }
      break;
    default: break;
  }
  return TRUE;
}

void CMoveUnitDlg::OnHelp() { CTarvas3App::ShowHelpContext(3762); }

void CMoveUnitDlg::OnClearDestination() { m_list.SetSelectedDestination(nullptr); }

void CMoveUnitDlg::OnColumnClick(NMHDR* header, LRESULT* result) {
  const auto* view = reinterpret_cast<const NMLISTVIEW*>(header);
  m_list.SortByColumn(view->iSubItem);
  *result = 0;
}

void CMoveUnitDlg::OnOK() {
  std::vector<CMoveOrder> orders;
  for (int row = 0; row < m_list.GetItemCount(); ++row) {
    const DWORD_PTR data = m_list.GetItemData(row);
    const u32 city = CMoveGeneralListCtrl::DestinationOf(data);
    // Rows without a destination are left out; those generals stay where they are.
    if (city >= kCityCount) continue;
    orders.push_back({FindGeneralById(CMoveGeneralListCtrl::PersonOf(data)), g_World.City(city)});
  }
  // With no row assigned the launch returns false and the dialog stays open.
  if (LaunchMoveOrders(m_pSource, orders, m_made)) EndDialog(1);
}

void CMoveUnitDlg::OnDestroy() {
  // Saved before the base handler, while the list's window and its columns still exist.
  m_list.SaveProfile(kProfile, CListCtrlProfile::kNoSub);
  CTarvas3Dlg::OnDestroy();
}

int RunMoveUnitDialog(CCity* source) {
  if (source == nullptr) return 0;
  // Must come before DoModal, as the dialog cannot be created while its template names an
  // unregistered window class.
  CVOCtrl::RegisterClass();  // the picture's class, made once
  CMoveUnitDlg dlg(source, GameDialogParent());
  const INT_PTR result = dlg.DoModal();
  CTarvas3Frame::PumpPendingMessages();
  // Cancelling, or a dialog that could not be created, gives 0.
  return result == 1 ? 1 : 0;
}
