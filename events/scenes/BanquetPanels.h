// The banquet's two small panels over the scene window: the guest's (template 411: face, name,
// origin, years of service, loyalty, age and the talk button) and the consort's (template
// 412: face, name and origin, the favour gauge, speak, listen and gift).
#pragma once
#include "app/dialogs/Tarvas3Dlg.h"
#include "events/scenes/DinnerDlg.h"
#include "framework/visual/VOCtrl.h"

class CBanquetScene;
class CCanvas8;
class CConsortFigure;
class CDIB;
class CGeneral;
class CGeneralFigure;

// What both panels share: a modeless child of the scene window with a 64 × 80 face.
class CBanquetPanel : public CTarvas3Dlg {
 public:
  CBanquetPanel(UINT templateId, int faceId, CDinnerDlg* window, CGeneralFigure* host, CBanquetScene* scene);
  ~CBanquetPanel() override;
  BOOL CreateIn(CDinnerDlg* window);
  bool IsShown() const { return m_hWnd != nullptr && IsWindowVisible(); }
  // At the stage's upper right corner, kept on the screen.
  void Place();
  CCanvas8* Face() const { return m_face; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override;
  virtual void OnButton(int id) = 0;
  virtual void Close() = 0;
  void DrawFace();

  CDinnerDlg* m_window;
  CGeneralFigure* m_host;
  CBanquetScene* m_scene;
  UINT m_templateId;
  int m_faceId;
  CCanvas8* m_face = nullptr;
  CDIB* m_image = nullptr;
  CVisualObjectList m_objects;
  CVOCtrl m_faceCtrl;
};

class CBanquetGeneralDlg : public CBanquetPanel {
 public:
  static constexpr int kTalk = 1296;
  CBanquetGeneralDlg(CDinnerDlg* window, CGeneralFigure* host, CBanquetScene* scene);
  void ShowPerson(CGeneral* person);
  // Hidden, the person forgotten.
  void HidePanel();
  void Refresh();
  CGeneral* Person() const { return m_person; }

 protected:
  void OnButton(int id) override;
  void Close() override { HidePanel(); }

 private:
  CGeneral* m_person = nullptr;
};

class CBanquetConsortDlg : public CBanquetPanel {
 public:
  static constexpr int kSpeak = 1296;
  static constexpr int kListen = 4;
  static constexpr int kGift = 5;
  static constexpr int kClose = 2;
  static constexpr UINT kGaugeWindowId = 235;
  CBanquetConsortDlg(CDinnerDlg* window, CGeneralFigure* host, CBanquetScene* scene);
  ~CBanquetConsortDlg() override;
  void ShowConsort(CConsortFigure* consort);
  // Hidden, the consort and her favour copy forgotten.
  void HidePanel();
  void Refresh();
  // The buttons by the host's stamina left.
  void EnableButtons();
  CConsortFigure* Consort() const { return m_consort; }
  CSceneGauge* Gauge() const { return m_gauge; }
  // What the gauge shows for a favour: its bar is full from 50 on.
  static int GaugeLevel(int favour) { return favour < 50 ? favour : 50; }

 protected:
  BOOL OnInitDialog() override;
  void OnButton(int id) override;
  void Close() override { HidePanel(); }

 private:
  CConsortFigure* m_consort = nullptr;
  u32 m_shown = 0;
  u8* m_gaugePicture = nullptr;
  CGaugeDescriptor m_descriptor;
  CSceneGauge* m_gauge = nullptr;
  u8 m_favour = 0;
};
