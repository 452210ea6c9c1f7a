// The evaluation dialogs of a human player's nation: the graph of one value of a category over
// the years (template 857), and the last year's evaluation (template 858), the six categories
// of the year that has just ended, which the new year shows to every player.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "app/dialogs/PictureControls.h"
#include "app/dialogs/Tarvas3Dlg.h"
#include "dialogs/reports/ArmGroupFile.h"
#include "framework/visual/VOCtrl.h"
#include "platform/controls/ScrollBar.h"
#include "turn/evaluation/EvaluationGraph.h"

class CCanvas8;
class CDIB;
class CFont;
class CNation;
class CPalette;

class CEvaluationDlg : public CTarvas3Dlg {
 public:
  CEvaluationDlg(CWnd* parent, CNation* nation);
  ~CEvaluationDlg() override;

  void SelectCategory(int category, bool redraw);
  void SelectView(int view, bool redraw);
  void UpdateLabels();
  void DrawGraph(bool rebuild);

  int Category() const { return m_category; }
  int View() const { return m_view; }
  int FirstShown() const { return m_first; }
  std::uint64_t Scale() const { return m_scale; }
  const CCanvas8* Canvas() const { return m_canvas; }
  const std::vector<CGraphPoint>& Points() const { return m_points; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  void OnDestroy();
  void OnCategory(UINT id);
  void OnView(UINT id);
  void OnClose();
  void OnHelp();
  DECLARE_MESSAGE_MAP()

 private:
  void Place(int id, int x, int y, int w, int h);

  CNation* m_nation;
  CVOCtrl m_graph;
  CCanvas8* m_canvas = nullptr;
  CDIB* m_image = nullptr;
  CScrollBar m_scroll;
  std::vector<CGraphPoint> m_points;
  int m_category = -1;
  int m_view = -1;
  int m_first = 0;
  std::uint64_t m_scale = 50;
  CFont* m_font = nullptr;
};

class CLastYearEvaluationDlg : public CTarvas3Dlg {
 public:
  static constexpr int kFirstPanel = 1375;

  CLastYearEvaluationDlg(CWnd* parent, CNation* nation);
  ~CLastYearEvaluationDlg() override;

  void BuildPanels();
  void DrawPanel(int category);
  const CCanvas8* Panel(int category) const {
    return category >= 0 && category < kEvaluationCategories ? m_canvases[category].get() : nullptr;
  }

 protected:
  BOOL OnInitDialog() override;

 private:
  CNation* m_nation;
  // The panels' pixels, which the pictures' images lie over: they outlive the controls.
  std::unique_ptr<CCanvas8> m_canvases[kEvaluationCategories];
  CDIBStatic m_pictures[kEvaluationCategories];
  std::vector<u8> m_background;
  CArmGroupFile m_file;
  CFont* m_font = nullptr;
};

// Shows the nation's evaluation graph modally (the information menu's, a court scene's).
void ShowEvaluationDlg(CNation* nation, CWnd* parent = nullptr);
