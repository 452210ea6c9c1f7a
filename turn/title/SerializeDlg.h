// The save and load window: the valid save slots in a list, a new slot first when saving; the
// chosen slot's base name goes back to the caller.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/Tarvas3Dlg.h"
#include "app/dialogs/ListBases.h"
#include "turn/save/SaveSlots.h"

// The slot list, owner-drawn: sorts its rows by a column, the column's direction bit flipped
// each time; its widths and sort kept under "SRZ".
class CSerializeListCtrl : public CListCtrlProfile {
  DECLARE_DYNAMIC(CSerializeListCtrl)

 public:
  static constexpr const char* kProfileName = "SRZ";
  static constexpr int kProfileSub = 0;
  void SortByColumn(int column) override;
  bool DirectionBit(int column) const { return IsColumnDescending(column) != FALSE; }
};

class CSerializeDlg : public CTarvas3Dlg {
 public:
  static constexpr UINT kTemplate = 216;
  static constexpr int kListId = 1821;
  static constexpr int kPromptId = 1601;
  static constexpr DWORD kLoadHelp = 1070;
  static constexpr DWORD kSaveHelp = 1060;

  // Mode 0 load, 1 save; the chosen base name goes into result.
  CSerializeDlg(int mode, std::string* result, CWnd* parent = nullptr);
  ~CSerializeDlg() override;

  CSerializeListCtrl m_list;
  int m_mode;
  std::string* m_result;
  std::vector<CSaveSlotItem> m_items;
  std::vector<std::unique_ptr<char[]>> m_texts;  // the first column's texts

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnHelp();
  void OnColumnClick(NMHDR* header, LRESULT* result);
  void OnDestroy();

  DECLARE_MESSAGE_MAP()
};

// Runs the window in load or save mode; 1 with the chosen base name in result, 0 when cancelled.
int RunSaveSlotDialog(bool load, std::string& result);
