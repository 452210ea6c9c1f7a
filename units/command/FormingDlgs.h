// The forming dialogs' windows over their models: each fills the caller's copy on "실행" and
// ends with 0; "중지" and the close box end with -1.
#pragma once
#include "app/dialogs/Tarvas3Dlg.h"
#include "units/command/FormingModels.h"

// Forward declarations are enough here, because the dialogs hold these units by reference; code
// that reads their fields needs the full headers.
class CAmbassadorUnit;
class CMigrationUnit;
class CSpyUnit;
class CTransportUnit;
struct NMHDR;

// What the forming dialogs share: sliders 1771.., spins 1721.. and edits 1791.. by quantity.
class CFormingDlg : public CTarvas3Dlg {
  // A quantity's index is added to the three id bases, so index 2 is slider 1773, spin 1723 and
  // edit 1793. The template of a derived dialog must keep those ids in step.
  DECLARE_DYNAMIC(CFormingDlg)

 public:
  CFormingDlg(UINT nIDTemplate, CGeneral* general, CCity* city, CWnd* pParent);

  void OnCancel() override;  // "중지", Escape: -1
  bool Initialised() const { return m_bInitialised; }
  // The help topic of button 1360; 0: none.
  virtual DWORD HelpContext() const { return 0; }

 protected:
  // The quantity on slider 1771 + index; its value.
  virtual void SetAmount(int index, s64 value) = 0;
  virtual s64 Amount(int index) const = 0;
  // Indices passed to SetAmount and Amount run from 0 to this count less one.
  virtual int AmountCount() const = 0;

  void SetNumber(int id, s64 value);
  // The bounds travel with the value because they are not fixed: in the army model one slot's
  // maximum falls as the other slots take soldiers or gold.
  void ShowAmount(int index, s64 lo, s64 hi, s64 value);
  void MoveAmount(int index, s64 value);
  LRESULT OnSliderMoved(WPARAM wParam, LPARAM lParam);
  void OnSpin(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
  void OnEditChange(UINT id);
  void OnClose();
  void OnHelp();
  void FocusCancel();

  // The models accept null for both: without a general the limit is CTroopSlot::kMaxSoldiers, and
  // without a city the stocks count as 0.
  CGeneral* m_pGeneral;
  CCity* m_pCity;
  bool m_bInitialised = false;

  DECLARE_MESSAGE_MAP()
};

// 267 "군대 유닛 작성".
class CCreateArmyDlg : public CFormingDlg {
  DECLARE_DYNAMIC(CCreateArmyDlg)

 public:
  // The copy is held by reference, so it must outlive the dialog.
  CCreateArmyDlg(CArmyUnit& copy, CGeneral* general, CCity* city, bool flag, CWnd* pParent = nullptr);
  DWORD HelpContext() const override { return 3710; }
  void OnOK() override;
  CArmyFormingModel& Model() { return m_model; }

 protected:
  BOOL OnInitDialog() override;
  void SetAmount(int index, s64 value) override;
  s64 Amount(int index) const override;
  // Five troop slots and the food.
  int AmountCount() const override { return 6; }
  void ShowSlot(int i);
  // Totals depend on all five slots, so a change in any one of them makes the shown gold and
  // soldiers stale.
  void ShowTotals();
  void OnChooseBranch(UINT id);
  void OnAllBranches();
  void OnMaximum();
  // CWnd::OnClose is not virtual; a handler in this class is reached through its own message map,
  // which MFC searches before the base class's.
  void OnClose();

  CArmyUnit& m_copy;
  // Reads the unit's old troops and food in its constructor and works on its own values from then
  // on; WriteTo is what changes a unit.
  CArmyFormingModel m_model;
  bool m_bFlag;

  DECLARE_MESSAGE_MAP()
};

// 573 "제 %s부대 작성".
class CCreateCorpsDlg : public CFormingDlg {
  DECLARE_DYNAMIC(CCreateCorpsDlg)

 public:
  CCreateCorpsDlg(u32 slot, CTroopSlot& copy, CGeneral* general, CCity* city, CWnd* pParent = nullptr);
  void OnOK() override;
  CCorpsFormingModel& Model() { return m_model; }

 protected:
  BOOL OnInitDialog() override;
  void SetAmount(int index, s64 value) override;
  s64 Amount(int index) const override;
  int AmountCount() const override { return 1; }
  void Refresh();
  void OnChooseBranch();

  u32 m_slot;
  CTroopSlot& m_copy;
  // Starts at branch 0 with no soldiers, whatever the slot held, since its constructor takes no
  // slot.
  CCorpsFormingModel m_model;

  DECLARE_MESSAGE_MAP()
};

// 269 "수송 유닛 작성" and 272 "이주 유닛": gold and food.
class CCreateTransportDlg : public CFormingDlg {
  DECLARE_DYNAMIC(CCreateTransportDlg)

 public:
  CCreateTransportDlg(CTransportUnit& copy, CGeneral* general, CCity* city, CWnd* pParent = nullptr);
  DWORD HelpContext() const override { return 3720; }
  void OnOK() override;
  CShareModel& Gold() { return m_gold; }
  CShareModel& Food() { return m_food; }

 protected:
  // Lets the migration dialog reuse this one under its own template id.
  CCreateTransportDlg(UINT nIDTemplate, CTransportUnit& copy, CGeneral* general, CCity* city, CWnd* pParent);
  BOOL OnInitDialog() override;
  void SetAmount(int index, s64 value) override;
  s64 Amount(int index) const override;
  // Two shares with two sides each. The sides of a share are tied: of 1000 gold, 300 for the unit
  // means 700 for the city, so moving one must also redraw the other.
  int AmountCount() const override { return 4; }
  void Refresh();
  // The wordings differ in their condition: TransportQuestion speaks when gold and food are both
  // 0, MigrationQuestion as soon as either is.
  virtual std::string Question() const;

  CTransportUnit& m_copy;
  CShareModel m_gold;
  CShareModel m_food;
};

// Bounds, display and the write on "실행" are inherited, so a change to the transport dialog reaches
// this one too.
class CCreateMigrationDlg : public CCreateTransportDlg {
  DECLARE_DYNAMIC(CCreateMigrationDlg)

 public:
  CCreateMigrationDlg(CMigrationUnit& copy, CGeneral* general, CCity* city, CWnd* pParent = nullptr);
  DWORD HelpContext() const override { return 3770; }

 protected:
  std::string Question() const override;
};

// 270 "사신 유닛 작성" and 271 "간첩 유닛 작성": gold.
class CCreateAmbassadorDlg : public CFormingDlg {
  DECLARE_DYNAMIC(CCreateAmbassadorDlg)

 public:
  CCreateAmbassadorDlg(CAmbassadorUnit& copy, CGeneral* general, CCity* city, CWnd* pParent = nullptr);
  DWORD HelpContext() const override { return 3740; }
  void OnOK() override;
  CShareModel& Gold() { return m_gold; }

 protected:
  CCreateAmbassadorDlg(UINT nIDTemplate, CAmbassadorUnit& copy, CGeneral* general, CCity* city, CWnd* pParent);
  BOOL OnInitDialog() override;
  void SetAmount(int index, s64 value) override;
  s64 Amount(int index) const override;
  // The unit's side and the city's side of the one gold share.
  int AmountCount() const override { return 2; }
  void Refresh();

  CAmbassadorUnit& m_copy;
  CShareModel m_gold;
};

// Adds just a constructor and a help topic; the gold handling is the ambassador dialog's.
class CCreateSpyDlg : public CCreateAmbassadorDlg {
  DECLARE_DYNAMIC(CCreateSpyDlg)

 public:
  CCreateSpyDlg(CSpyUnit& copy, CGeneral* general, CCity* city, CWnd* pParent = nullptr);
  DWORD HelpContext() const override { return 3730; }
};

// 273 "대상 유닛 편성": the product and its amount.
class CCreateCaravanDlg : public CFormingDlg {
  DECLARE_DYNAMIC(CCreateCaravanDlg)

 public:
  CCreateCaravanDlg(CCaravanUnit& copy, CGeneral* general, CCity* city, CWnd* pParent = nullptr);
  DWORD HelpContext() const override { return 3760; }
  void OnOK() override;
  CCaravanFormingModel& Model() { return m_model; }

 protected:
  BOOL OnInitDialog() override;
  void SetAmount(int index, s64 value) override;
  s64 Amount(int index) const override;
  int AmountCount() const override { return 2; }
  void Refresh();
  // SelectProduct replaces the share with one of another total, so bounds read before the change
  // no longer hold.
  void OnProductChange();

  CCaravanUnit& m_copy;
  CCaravanFormingModel m_model;

  DECLARE_MESSAGE_MAP()
};
