// The join dialog: a player picks which of his side's armies round the target take part.
#pragma once
#include "app/dialogs/Tarvas3Dlg.h"
#include "world/Lists.h"

class CUnit;

struct CJoinWarSlot {
  CUnit* unit = nullptr;  // none: an empty slot
  int side = 0;           // 0 the attacker's side, 1 the target's candidates
  BOOL chosen = FALSE;
};

class CJoinWarDlg : public CTarvas3Dlg {
 public:
  static constexpr UINT kTemplate = 292;
  static constexpr int kFirstCheck = 1761;
  static constexpr int kFirstBox = 1841;
  static constexpr int kFirstNation = 1926;
  static constexpr int kFirstFace = 1931;
  static constexpr int kHelpTopic = 2230;

  // The attacker's candidates, then the attacker, then the target's candidates go to the slot
  // of their direction from the target; a later unit in a direction replaces an earlier one.
  CJoinWarDlg(int side, CUnit* target, CUnit* attacker, const CUnitList& attackerCandidates,
              const CUnitList& defenderCandidates, CUnitList* result, CWnd* pParent = nullptr);
  ~CJoinWarDlg() override;

  const CJoinWarSlot& Slot(int i) const { return m_slots[i]; }

  int m_side;
  CUnit* m_target;
  CUnit* m_attacker;
  CJoinWarSlot m_slots[4];
  CUnitList* m_result;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;  // the close box and Escape do nothing
  void OnToggle(UINT nID);
  void OnHelp();

  DECLARE_MESSAGE_MAP()

 private:
  // The slot's group box ("side word" and the leader's name; the target's, slot 4, only the
  // name), nation and rows. The faces wait for the document's face pictures.
  void FillSlot(int slot, CUnit* unit, const char* sideWord);
};
