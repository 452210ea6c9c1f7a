// The prompt bars of the frame's prompt slot: a small modeless bar over the map with a prompt
// line and "중지" while the player picks something on the map. CTargetDlg asks for a unit
// command's target; CFavoriteDlg for a map bookmark; CNewCityDlg for a new ruler's capital;
// CTargetRoadDlg and CTargetWallDlg lay a new road's or wall's course leg by leg.
#pragma once
#include <string>

#include "app/dialogs/Tarvas3Dlg.h"
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CNation;
class CRoad;
class CWall;

// 245: the target bar.
class CTargetDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CTargetDlg)

 public:
  explicit CTargetDlg(CWnd* pParent = nullptr) : CTargetDlg(245, pParent) {}

  // The window, modeless over the parent, hidden; FALSE when it cannot be made.
  BOOL CreateBar(CWnd* pParent);
  // The prompt line; with repaint the bar repaints at once.
  virtual void SetPrompt(const char* text, bool repaint);
  const std::string& Prompt() const { return m_strPrompt; }

  void OnOK() override;      // Enter: nothing
  void OnCancel() override;  // "중지", Escape: the target picking ends

  // Test hook: while set, creating a bar's window fails.
  static bool s_bFailCreate;

 protected:
  CTargetDlg(UINT nIDTemplate, CWnd* pParent);
  BOOL OnInitDialog() override;

  std::string m_strPrompt;
};

// 516: a map bookmark's position.
class CFavoriteDlg : public CTargetDlg {
  DECLARE_DYNAMIC(CFavoriteDlg)

 public:
  explicit CFavoriteDlg(int bookmark, CWnd* pParent = nullptr);
  // The bookmark the pick fills, 0..3.
  int Bookmark() const { return m_nBookmark; }
  void OnCancel() override;  // closes the bar, the information windows shown again

 private:
  int m_nBookmark;
};

// 516: the site of a new ruler's capital.
class CNewCityDlg : public CTargetDlg {
  DECLARE_DYNAMIC(CNewCityDlg)

 public:
  explicit CNewCityDlg(CWnd* pParent = nullptr);
  void OnCancel() override;  // the new ruler is given up: back to the title

 protected:
  BOOL OnInitDialog() override;
};

// What the road and wall bars share: the course in the map's highlighted-cell list, the way
// points into it and the stage (the way points laid).
class CTargetRouteDlg : public CTargetDlg {
  DECLARE_DYNAMIC(CTargetRouteDlg)

 public:
  static constexpr int kMaxStage = 100;

  // Stage 0: "결정" and "뒤로" disabled and the start prompt; later: the extension prompt.
  void SetStage(int stage, bool repaint);
  void SetPrompt(const char* text, bool repaint) override;
  // The clicked cell during the pick; true when it joined the course.
  bool AddPoint(const CMapPoint& cell);
  // "뒤로": the last leg removed.
  void OnBack();

  int Stage() const { return m_nStage; }
  int WayPoint(int stage) const { return stage >= 0 && stage < kMaxStage ? m_wayPoints[stage] : -1; }

 protected:
  CTargetRouteDlg(bool road, CWnd* pParent);
  BOOL OnInitDialog() override;
  // The nation laying the course: the selected unit's.
  static CNation* LayingNation();
  // The unit window takes the finished course; the picking ends and the bar closes.
  void HandOver(CRoad* road, CWall* wall);

  bool m_bRoad;
  int m_wayPoints[kMaxStage] = {};
  int m_nStage = 0;

  DECLARE_MESSAGE_MAP()
};

// 316: a new road's course.
class CTargetRoadDlg : public CTargetRouteDlg {
  DECLARE_DYNAMIC(CTargetRoadDlg)

 public:
  explicit CTargetRoadDlg(CRoad* road, CWnd* pParent = nullptr) : CTargetRouteDlg(true, pParent), m_pRoad(road) {}
  void OnOK() override;  // "결정"
  CRoad* Road() const { return m_pRoad; }

 private:
  CRoad* m_pRoad;
};

// 316: a new wall's course.
class CTargetWallDlg : public CTargetRouteDlg {
  DECLARE_DYNAMIC(CTargetWallDlg)

 public:
  explicit CTargetWallDlg(CWall* wall, CWnd* pParent = nullptr) : CTargetRouteDlg(false, pParent), m_pWall(wall) {}
  void OnOK() override;  // "결정"
  CWall* Wall() const { return m_pWall; }

 private:
  CWall* m_pWall;
};
