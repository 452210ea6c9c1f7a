/*
 * Shows the save slots in a sortable list and returns the base name of the one picked, for loading
 * or for saving. OnInitDialog fills m_items once and gives the list rows pointers into it; sorting
 * and OnOK both go through those pointers, so the vector must not change while the list is in use.
 * RunSaveSlotDialog wraps the modal run, and RunSaveSlotDlg offers the same to callers with a
 * character buffer.
 */
#include "turn/title/SerializeDlg.h"

#include <cstring>

#include "app/boxes/GameMessages.h"
#include "app/frame/PhaseDialogs.h"
#include "app/frame/Tarvas3App.h"
#include "platform/window/Wnd.h"

IMPLEMENT_DYNAMIC(CSerializeListCtrl, CListCtrlProfile)

namespace {

// The list being sorted: the compare reads its column's direction.
const CSerializeListCtrl* g_sorting = nullptr;

// The two row values are the item pointers stored at insertion; the third is the column to
// compare.
int CompareRows(LPARAM a, LPARAM b, LPARAM sort) {
  const int column = static_cast<int>(sort);
  return CompareSaveSlotItems(*reinterpret_cast<const CSaveSlotItem*>(a), *reinterpret_cast<const CSaveSlotItem*>(b),
                              column, g_sorting != nullptr && g_sorting->DirectionBit(column));
}

}  // namespace

void CSerializeListCtrl::SortByColumn(int column) {
  if (column < 0 || column >= kSaveSlotColumnCount) return;
  // The callback has room for one extra value, which the column takes, so the list itself travels
  // through this global for the length of the sort.
  g_sorting = this;
  SortItems(CompareRows, column);
  g_sorting = nullptr;
}

BEGIN_MESSAGE_MAP(CSerializeDlg, CTarvas3Dlg)
  ON_WM_DESTROY()
  ON_BN_CLICKED(1360, OnHelp)
  ON_NOTIFY(LVN_COLUMNCLICK, CSerializeDlg::kListId, OnColumnClick)
END_MESSAGE_MAP()

CSerializeDlg::CSerializeDlg(int mode, std::string* result, CWnd* parent)
    : CTarvas3Dlg(kTemplate, parent), m_mode(mode), m_result(result) {}

CSerializeDlg::~CSerializeDlg() = default;

void CSerializeDlg::OnDestroy() {
  // On WM_DESTROY the child windows still exist, so the list's columns can still be read here.
  if (m_list.m_hWnd != nullptr) m_list.SaveProfile(CSerializeListCtrl::kProfileName, CSerializeListCtrl::kProfileSub);
  CTarvas3Dlg::OnDestroy();
}

void CSerializeDlg::DoDataExchange(CDataExchange* pDX) {
  CTarvas3Dlg::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CSerializeDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  const bool save = m_mode == 1;
  SetWindowText(save ? "저장" : "로드");
  SetDlgItemText(kPromptId, save ? "저장할 파일을 선택해 주십시오." : "불러올 파일을 선택해 주십시오.");

  m_items = SaveSlotRows(save);
  // When saving, row 0 is the new entry. Its header name is replaced by a label for display; the
  // real name is made in OnOK.
  if (save && !m_items.empty()) {
    CSaveHeader& header = m_items[0].Header();
    std::strncpy(header.NameField(), kNewSaveEntryName, CSaveHeader::kNameSize);
    header.NameField()[CSaveHeader::kNameSize] = '\0';
  }

  RECT client{};
  m_list.GetClientRect(&client);
  const int room = (client.right - client.left) - GetSystemMetrics(SM_CXVSCROLL);
  for (int c = 0; c < kSaveSlotColumnCount; ++c) {
    int width = CTarvas3App::GetColumnWidthSetting(CSerializeListCtrl::kProfileName, 0, c);
    // Without a stored width the column takes its share of the room, in 84ths: a weight of 21 in a
    // room of 420 gives 105.
    if (width <= 0) width = kSaveSlotColumns[c].weight * room / 84;
    m_list.InsertColumn(c, kSaveSlotColumns[c].title, kSaveSlotColumns[c].centred ? LVCFMT_CENTER : LVCFMT_LEFT, width);
  }
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    const CSaveSlotItem& item = m_items[i];
    auto text = std::make_unique<char[]>(260);
    SaveSlotColumnText(item, 0, text.get(), 260);
    const int row = m_list.InsertItem(LVIF_TEXT | LVIF_PARAM, static_cast<int>(i), text.get(), 0, 0, 0,
                                      reinterpret_cast<LPARAM>(&m_items[i]));
    // The buffer moves into m_texts and so lives as long as the dialog; moving the pointer does
    // not move the characters.
    m_texts.push_back(std::move(text));
    // The new entry has no save behind it, so its other columns stay blank.
    if (item.IsNewEntry()) continue;
    for (int c = 1; c < kSaveSlotColumnCount; ++c) {
      char cell[64];
      SaveSlotColumnText(item, c, cell, sizeof cell);
      m_list.SetItemText(row, c, cell);
    }
  }
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->SetFocus();
  return FALSE;
}

// Without a selected row the window stays open. Loading returns the slot's name at once; saving
// over an existing slot asks first, and a refusal also leaves the window open.
void CSerializeDlg::OnOK() {
  const int row = m_list.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  auto* item = reinterpret_cast<CSaveSlotItem*>(m_list.GetItemData(row));
  if (item == nullptr) return;
  char name[CSaveHeader::kNameSize + 1];
  std::strncpy(name, item->Header().Name(), sizeof name - 1);
  name[sizeof name - 1] = '\0';
  if (m_mode == 1) {
    if (!item->IsNewEntry()) {
      if (!GameAskOkCancel("%sp에 겹쳐쓰겠습니다.\n좋습니까?", name)) return;
    } else {
      // The new entry's header holds the display label, so a fresh base name has to take its
      // place.
      char fresh[16];
      NewSaveBaseName(fresh);
      std::strncpy(name, fresh, sizeof name - 1);
      name[sizeof name - 1] = '\0';
    }
  }
  if (m_result) *m_result = name;
  EndDialog(1);
}

void CSerializeDlg::OnCancel() { EndDialog(0); }

void CSerializeDlg::OnHelp() {
  if (auto* app = dynamic_cast<CTarvas3App*>(AfxGetApp())) app->ShowHelpContext(m_mode == 1 ? kSaveHelp : kLoadHelp);
}

void CSerializeDlg::OnColumnClick(NMHDR* header, LRESULT* result) {
  m_list.SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
  *result = 0;
}

int RunSaveSlotDialog(bool load, std::string& result) {
  result.clear();
  CSerializeDlg dlg(load ? 0 : 1, &result);
  if (dlg.DoModal() != 1) {
    result.clear();
    return 0;
  }
  // A slot with an empty name counts as no choice, even after OK.
  return result.empty() ? 0 : 1;
}

// The buffer must hold 260 bytes: up to 259 of the name and the terminator. It is emptied first,
// so a cancel leaves an empty string; a null buffer still runs the window and gets just the
// answer.
int RunSaveSlotDlg(bool load, char* fileName) {
  if (fileName) fileName[0] = '\0';
  std::string name;
  if (!RunSaveSlotDialog(load, name)) return 0;
  if (fileName) {
    std::strncpy(fileName, name.c_str(), 259);
    fileName[259] = '\0';
  }
  return 1;
}
