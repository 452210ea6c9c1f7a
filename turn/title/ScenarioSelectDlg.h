// The first dialog of the title: the four scenarios as radio buttons with their titles, the
// story of the one checked, and the ways on: decide, load a save, stop.
#pragma once
#include <string>

#include "app/dialogs/Tarvas3Dlg.h"
#include "framework/visual/VOCtrl.h"
#include "turn/title/ScenarioScroll.h"
#include "turn/title/ScenarioTexts.h"

class CScenarioSelectDlg : public CTarvas3Dlg {
 public:
  static constexpr UINT kTemplate = 849;
  static constexpr int kPictureId = 1409;
  static constexpr int kFirstRadio = 1741;  // scenarios 0..3: 1741..1744
  static constexpr int kStopId = 1701;
  static constexpr int kDecideId = 1702;
  static constexpr int kLoadId = 1703;
  // The results: 1..4 scenario 0..3 decided, 5 a save chosen to load, -1 stop.
  static constexpr int kLoadResult = 5;
  static constexpr int kStopResult = -1;
  static constexpr UINT_PTR kScrollTimer = 849;
  static constexpr UINT kScrollMs = 110;
  static constexpr POINT kViewAt{30, 35};  // the view in the picture

  // The load name is emptied.
  CScenarioSelectDlg(std::string* loadName, CWnd* parent = nullptr);
  ~CScenarioSelectDlg() override;

  // The first checked radio button's scenario, -1 when none is.
  int SelectedScenario();
  int ShownScenario() const { return m_shown; }
  const CScenarioTexts& Texts(int s) const { return m_texts[s & 3]; }
  const CScenarioScroll& Scroll() const { return m_scroll; }
  // The picture: "MidMap.bmp" under its checker, the view's object over it.
  CVOCtrl& Picture() { return m_picture; }
  CDIB* MapImage() const { return m_mapImage; }
  CVisualObject* ViewObject() const { return m_viewObject; }
  // Enter is swallowed: it neither decides nor presses the focused button.
  BOOL PreTranslateMessage(MSG* msg) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;      // Enter does nothing
  void OnCancel() override;  // the close box and Escape: stop
  void OnDecide();
  void OnLoad();
  void OnStop();
  void OnScenario(UINT id);
  void ShowScenario(int s);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The view's object anew over the scroll's view canvas.
  void ShowView();

  DECLARE_MESSAGE_MAP()

 private:
  std::string* m_loadName;
  CScenarioTexts m_texts[4];
  int m_shown = -1;
  CScenarioScroll m_scroll;
  CVOCtrl m_picture;
  CVOUpdateSink m_sink;
  CVisualObjectList m_objects;
  CDIB* m_mapImage = nullptr;
  CVisualObject* m_viewObject = nullptr;
};
