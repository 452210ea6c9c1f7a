// The modal dialogs of the city window's commands: the delegation of a city to the computer,
// the confirmation of a banishment, the preparation of a banquet and a princess's marriage.
#pragma once
#include "app/dialogs/ListBases.h"
#include "app/dialogs/PictureControls.h"
#include "app/dialogs/Tarvas3Dlg.h"
#include "world/Lists.h"

class CCity;
class CDaughter;
class CGeneral;
class CNation;

class CDelegationDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CDelegationDlg)

 public:
  static constexpr u16 kPolicies = 5;
  CDelegationDlg(CCity* city, CWnd* pParent = nullptr);
  // Chooses policy 0..4 (a target first for the attack and transport policies); false when it
  // was not accepted (nothing to choose from, or the choice cancelled).
  bool SelectPolicy(u16 policy);
  u16 Policy() const { return m_nPolicy; }
  CCity* Target() const { return m_pTarget; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowPolicy();
  CCity* m_pCity;
  CCity* m_pTarget;
  u16 m_nPolicy;  // a save may carry 5..7: then no button is marked until one is chosen
};

class CBanishDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CBanishDlg)

 public:
  CBanishDlg(CGeneral* person, CWnd* pParent = nullptr);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CGeneral* m_pPerson;
  CDIBStatic m_face;
};

class CBanquetPrepDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CBanquetPrepDlg)

 public:
  static constexpr int kMaxGuests = 8;
  static constexpr int kConsortCost = 500, kGeneralCost = 100;
  CBanquetPrepDlg(CCity* city, CWifeList& consorts, CGeneralList& generals, CWnd* pParent = nullptr);
  // Moves the first selected row of list 1821 (consorts) or 1822 (generals) to the invited;
  // false when nothing was selected or it was refused (with its message).
  bool Invite(int sourceId);
  void Uninvite(int invitedId);
  int Cost() const;
  int InvitedCount() const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void UpdateLabels();
  CListCtrlEx& ListOf(int id);
  CCity* m_pCity;
  CWifeList& m_consorts;
  CGeneralList& m_generals;
  CListCtrlEx m_lists[4];
};

class CMarriageDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CMarriageDlg)

 public:
  // From the city window: the nation's king gives a daughter; from the general window: the
  // general is the husband.
  explicit CMarriageDlg(CNation* nation, CWnd* pParent = nullptr);
  explicit CMarriageDlg(CGeneral* general, CWnd* pParent = nullptr);
  CGeneral* Husband() const { return m_pHusband; }
  CDaughter* Wife() const { return m_pWife; }
  bool ChooseHusband();
  bool ChooseWife();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowHusband();
  void ShowWife();
  CNation* m_pNation;
  CGeneral* m_pHusband = nullptr;
  CDaughter* m_pWife = nullptr;
  CDIBStatic m_husbandFace, m_wifeFace;
};

// The banquet preparation as the banquet command runs it (1 on OK, 0 when called off).
int RunBanquetPreparation(CCity* city, CWifeList& consorts, CGeneralList& guests);
