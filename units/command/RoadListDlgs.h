// The lists of a nation's roads and walls under construction, on a small map with the list
// beside it. The join dialogs (347) open from the work unit's command page: the player joins a
// road or wall in progress or asks for a new one. The stop dialogs (764) open from the city
// window: the player stops the construction of a chosen road or wall.
#pragma once
#include <string>
#include <vector>

#include "app/dialogs/ListBases.h"
#include "framework/visual/VOCtrl.h"
#include "framework/visual/VisualObject.h"
#include "world/Lists.h"
#include "world/map/RoadDialogs.h"

class CDIB;
class CGeneral;
class CNation;
class CRoad;
class CTarvas3Doc;
class CWall;

// The list's controls and the settings keys of the dialogs.
constexpr int kConstructionList = 1054;
constexpr int kConstructionPicture = 1272;
constexpr int kConstructionShowAll = 1761;
constexpr int kConstructionShowBuilt = 1762;
constexpr int kConstructionNew = 1062;
constexpr int kConstructionStop = 1701;
constexpr int kConstructionPrompt = 1601;
constexpr int kConstructionAllTag = 6;  // the picture of all roads or walls
constexpr int kConstructionRoadTag = 8;
constexpr int kConstructionWallTag = 25;

class CRoadListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CRoadListCtrl)

 public:
  // Each column's stored width, or its share of the client width less a scroll bar.
  void InitColumns(LPCSTR key, int sub);
  // One row a road, then sorted by the section column.
  void Fill(const CRoadList& roads, LPCSTR key, int sub);
  void SortByColumn(int nColumn) override;

  const CGeneral* m_pExcluded = nullptr;  // his own unit is not counted among the generals
};

class CWallListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CWallListCtrl)

 public:
  void InitColumns(LPCSTR key, int sub);
  void Fill(const CWallList& walls, LPCSTR key, int sub);
  void SortByColumn(int nColumn) override;

  const CGeneral* m_pExcluded = nullptr;
};

// What a road dialog and a wall dialog say and keep.
struct CConstructionTexts {
  const char* caption;
  const char* showAll;
  const char* showBuilt;
  const char* joinPrompt;
  const char* stopButton;
  const char* noSelection;
  const char* joinShowAllKey;
  const char* joinShowBuiltKey;
  const char* stopShowAllKey;
  const char* stopShowBuiltKey;
  const char* joinListKey;
  DWORD help;
  int recordTag;
};
extern const CConstructionTexts kRoadTexts;
extern const CConstructionTexts kWallTexts;

// The machinery of the four dialogs over records of either kind: the picture, the check boxes,
// the selection, the buttons and the settings.
class CConstructionDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CConstructionDlg)

 public:
  ~CConstructionDlg() override;

  bool ShowAll() const { return m_bShowAll; }
  bool ShowBuilt() const { return m_bShowBuilt; }
  void* Selected() const { return m_pSelected; }
  bool Changed() const { return m_bChanged; }
  CVisualObjectList& Objects() { return m_objects; }
  // The object of the tag and record on the picture, null when none.
  CVisualObject* FindObject(int tag, const void* record);

  // The check boxes' actions.
  void SetShowAll(bool on);
  void SetShowBuilt(bool on);
  // The row's record becomes the selected one (its picture and the old one's renewed).
  void SelectRecord(void* record);

  void OnOK() override;
  void OnCancel() override;

 protected:
  CConstructionDlg(const CConstructionTexts& texts, bool stop, std::string listKey, CWnd* pParent);

  virtual CListCtrlProfile& List() = 0;
  virtual void FillList() = 0;
  virtual void InitListColumns() = 0;
  virtual void Render(CTarvas3Doc* doc, u8** buffer, RECT* rect, void* record) = 0;  // null: all of them
  virtual bool StopRecord(void* record) = 0;
  virtual int RecordCount() const = 0;
  virtual void* Record(int i) const = 0;

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Arrange();
  void Rebuild();
  void AddObject(int tag, void* record);
  void RemoveObject(int tag, void* record);
  void RenewObject(int tag, void* record);
  u8*& PictureOf(void* record);
  void OnShowAll();
  void OnShowBuilt();
  void OnNew();
  void OnStop();
  void OnHelp();
  void OnListClick(NMHDR* header, LRESULT* result);
  void OnListDoubleClick(NMHDR* header, LRESULT* result);
  void OnColumnClick(NMHDR* header, LRESULT* result);
  void OnDestroy();

  const CConstructionTexts& m_texts;
  const bool m_bStop;
  std::string m_strListKey;
  CVOUpdateSink m_sink;
  CVOCtrl m_picture;
  CVisualObjectList m_objects;
  CDIB* m_pBackground = nullptr;
  bool m_bShowAll = false;
  bool m_bShowBuilt = false;
  bool m_bChanged = false;
  void* m_pSelected = nullptr;
  std::vector<void*> m_pictureRecords;
  std::vector<u8*> m_pictures;
  u8* m_pAllPicture = nullptr;

  DECLARE_MESSAGE_MAP()
};

class CRoadDlg : public CConstructionDlg {
  DECLARE_DYNAMIC(CRoadDlg)

 public:
  ~CRoadDlg() override;
  CRoadListCtrl& RoadList() { return m_list; }

 protected:
  CRoadDlg(const CRoadList& roads, bool stop, std::string listKey, const CGeneral* excluded, CWnd* pParent);
  void DoDataExchange(CDataExchange* pDX) override;
  CListCtrlProfile& List() override { return m_list; }
  void FillList() override;
  void InitListColumns() override;
  void Render(CTarvas3Doc* doc, u8** buffer, RECT* rect, void* record) override;
  bool StopRecord(void* record) override;
  int RecordCount() const override { return static_cast<int>(m_roads.size()); }
  void* Record(int i) const override { return m_roads[static_cast<std::size_t>(i)]; }

  CRoadListCtrl m_list;
  CRoadList m_shown;
  std::vector<CRoad*> m_roads;
};

class CWallDlg : public CConstructionDlg {
  DECLARE_DYNAMIC(CWallDlg)

 public:
  ~CWallDlg() override;
  CWallListCtrl& WallList() { return m_list; }

 protected:
  CWallDlg(const CWallList& walls, bool stop, std::string listKey, const CGeneral* excluded, CWnd* pParent);
  void DoDataExchange(CDataExchange* pDX) override;
  CListCtrlProfile& List() override { return m_list; }
  void FillList() override;
  void InitListColumns() override;
  void Render(CTarvas3Doc* doc, u8** buffer, RECT* rect, void* record) override;
  bool StopRecord(void* record) override;
  int RecordCount() const override { return static_cast<int>(m_walls.size()); }
  void* Record(int i) const override { return m_walls[static_cast<std::size_t>(i)]; }

  CWallListCtrl m_list;
  CWallList m_shown;
  std::vector<CWall*> m_walls;
};

// Modal run → 1 with the chosen record in Selected(), 0 for "신규", -1 for "중지" and the close
// box.
class CRoadJoinDlg : public CRoadDlg {
 public:
  explicit CRoadJoinDlg(const CRoadList& roads, CWnd* pParent = nullptr);
};
class CWallJoinDlg : public CWallDlg {
 public:
  explicit CWallJoinDlg(const CWallList& walls, CWnd* pParent = nullptr);
};
// Modal run → 1 when a construction was stopped, else 0.
class CRoadStopDlg : public CRoadDlg {
 public:
  CRoadStopDlg(const CRoadList& roads, LPCSTR listKey, CWnd* pParent = nullptr);
};
class CWallStopDlg : public CWallDlg {
 public:
  CWallStopDlg(const CWallList& walls, LPCSTR listKey, CWnd* pParent = nullptr);
};

// The launchers. The join lists over the roads or walls the leader's nation builds: -1
// cancelled, 0 a new one, 1 the chosen record through road or wall. The stop lists over the
// nation's: IDOK when a construction was stopped, else IDCANCEL.
int RunRoadJoinDialog(CGeneral* leader, CRoad*& road);
int RunWallJoinDialog(CGeneral* leader, CWall*& wall);
int RunRoadStopDialog(CNation* nation, LPCSTR listKey, CWnd* parent);
int RunWallStopDialog(CNation* nation, LPCSTR listKey, CWnd* parent);
