// The new-ruler editor: the frame with the names and the type, the king's panel under his
// points, and three panels for the generals. Every change goes at once into the slot's records.
#pragma once
#include "app/dialogs/PictureControls.h"
#include "app/dialogs/Tarvas3Dlg.h"
#include "platform/gdi/Dc.h"
#include "turn/newruler/NewKingModel.h"

class CGeneral;
class CNewRulerStore;

// General j's abilities drawn anew (the sum above 237 reduced alike), and his talent type by
// the draw and his strongest ability.
void RollGeneralAbilities(CNewRulerStore* store, u32 j);

class CNewKingPanel : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CNewKingPanel)

 public:
  explicit CNewKingPanel(CNewRulerStore* store, CWnd* pParent = nullptr);
  ~CNewKingPanel() override;

  CNewKingModel& Model() { return m_model; }
  bool PointsRemain() const { return m_model.PointsRemain(); }
  void ToggleSpecialty(int specialty);
  // Every row, text and button as the model stands.
  void Refresh();

  void OnOK() override {}
  void OnCancel() override {}

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnSliderMoved(WPARAM wParam, LPARAM lParam);
  void OnSpin(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
  void SetAge(int age);
  int Age() const;
  void ShowSmall(CDIBStatic& control, int picture);
  void ShowFace();

  CNewRulerStore* m_pStore;
  CNewKingModel m_model;
  CDIBStatic m_face;
  CDIBStatic m_troops[4];
  CDIBStatic m_aptitudes[4];
  CDIBStatic m_specialties[12];
  CDIBStatic m_abilityIcons[3];

  DECLARE_MESSAGE_MAP()
};

class CNewGeneralPanel : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CNewGeneralPanel)

 public:
  CNewGeneralPanel(CNewRulerStore* store, u32 j, CWnd* pParent = nullptr);
  ~CNewGeneralPanel() override;

  void RollAbilities();
  void Refresh();

  void OnOK() override {}
  void OnCancel() override {}

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void ShowFace();

  CNewRulerStore* m_pStore;
  u32 m_nIndex;
  CGeneral* m_pGeneral;
  CDIBStatic m_face;
  CDIBStatic m_abilityIcons[3];

  DECLARE_MESSAGE_MAP()
};

class CNewRulerDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CNewRulerDlg)

 public:
  explicit CNewRulerDlg(CNewRulerStore* store, CWnd* pParent = nullptr);
  ~CNewRulerDlg() override;

  CNewKingPanel& KingPanel() { return m_king; }
  CNewGeneralPanel& GeneralPanel(int j) { return *m_generals[j >= 0 && j < 3 ? j : 2]; }

  void OnOK() override;
  void OnCancel() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDestroy();

  CNewRulerStore* m_pStore;
  CNewKingPanel m_king;
  CNewGeneralPanel m_general0;
  CNewGeneralPanel m_general1;
  CNewGeneralPanel m_general2;
  CNewGeneralPanel* m_generals[3];
  CFont m_font;

  DECLARE_MESSAGE_MAP()
};
