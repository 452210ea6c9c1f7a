// The unit windows of the frame's unit slot: the player's dialog of the selected unit with its
// command and entrust pages (CUserUnitDlg and its eight kinds), the read-only panels
// (CCompUnitDlg and its eight kinds), the action menus and the target-kind question.
//
// No window keeps a unit: each reads the unit controller's selection when it refreshes, and a
// window without a selected unit shows nothing and changes nothing.
#pragma once
#include <vector>

#include "app/dialogs/StandInDlg.h"
#include "app/dialogs/Tarvas3Dlg.h"
#include "units/command/UnitWindow.h"

class CCity;
class CGeneral;
class CNation;
class CRoad;
class CTabCtrl;
class CUnit;
class CVisualObject;
class CVisualObjectList;
class CVOUpdateSink;
class CVOWindow;
class CWall;
class CDIB;

// The placement key of every unit window.
inline constexpr const char* kUnitWindowKey = "UN";

// ---- the bases ----

class CUnitDlg : public CTarvas3Dlg, public CUnitWindow {
  DECLARE_DYNAMIC(CUnitDlg)

 public:
  CUnitDlg(LPCSTR key, UINT nIDTemplate, CWnd* pParent);

  // The modeless window from the template, hidden; FALSE when it cannot be made.
  BOOL CreateWindowFor(CWnd* pParent);
  // The leader and nation lines and 장군; with update the window repaints at once.
  void Refresh(bool update) override;
  virtual bool IsCommanding() const { return false; }
  UINT TemplateId() const { return m_nTemplate; }

  // The controller's selected unit (null when none or freed).
  static CUnit* Unit();

  bool m_bDeleteOnDestroy = false;  // the object goes with its window

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  void SetText(int id, const char* text);
  void SetNumber(int id, int value);
  void Enable(int id, bool on);
  // The unit's figures of its kind into the statics the kind's templates hold.
  void ShowFigures(CUnit* unit);

  UINT m_nTemplate;
};

// The read-only panel: 닫음 and the close box cancel the selection.
class CCompUnitDlg : public CUnitDlg {
  DECLARE_DYNAMIC(CCompUnitDlg)

 public:
  using CUnitDlg::CUnitDlg;
  void Refresh(bool update) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
};

#define TARVAS3_COMP_DLG(Name)                          \
  class Name : public CCompUnitDlg {                     \
    DECLARE_DYNAMIC(Name)                                \
                                                         \
   public:                                               \
    explicit Name(CWnd* pParent = nullptr);              \
  };
TARVAS3_COMP_DLG(CCompArmyDlg)
TARVAS3_COMP_DLG(CCompTransportDlg)
TARVAS3_COMP_DLG(CCompWorkDlg)
TARVAS3_COMP_DLG(CCompAmbassadorDlg)
TARVAS3_COMP_DLG(CCompSpyDlg)
TARVAS3_COMP_DLG(CCompMoveDlg)
TARVAS3_COMP_DLG(CCompCaravanDlg)
TARVAS3_COMP_DLG(CCompMigrationDlg)
#undef TARVAS3_COMP_DLG

class CUserUnitDlg;

// A page of the tab control: its owner is the unit dialog.
class CUnitPage : public CTarvas3Page {
  DECLARE_DYNAMIC(CUnitPage)

 public:
  CUnitPage(UINT nIDTemplate, CUserUnitDlg* pOwner);
  BOOL CreatePage(CWnd* pParent);
  CUserUnitDlg* Owner() const { return m_pOwner; }
  UINT TemplateId() const { return m_nTemplate; }

 protected:
  CUserUnitDlg* m_pOwner;
  UINT m_nTemplate;
};

// The command page: its buttons go to the dialog's direct commands.
class CUnitCmdPage : public CUnitPage {
  DECLARE_DYNAMIC(CUnitCmdPage)

 public:
  using CUnitPage::CUnitPage;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

#define TARVAS3_CMD_PAGE(Name)                              \
  class Name : public CUnitCmdPage {                         \
   public:                                                   \
    explicit Name(CUserUnitDlg* pOwner);                     \
  };
TARVAS3_CMD_PAGE(CArmyCmdPage)
TARVAS3_CMD_PAGE(CTransportCmdPage)
TARVAS3_CMD_PAGE(CWorkCmdPage)
TARVAS3_CMD_PAGE(CAmbassadorCmdPage)
TARVAS3_CMD_PAGE(CSpyCmdPage)
TARVAS3_CMD_PAGE(CCaravanCmdPage)
TARVAS3_CMD_PAGE(CMigrationCmdPage)
#undef TARVAS3_CMD_PAGE

// The entrust page (242): 행동, 목표, 취소 and the order's lines.
class CUnitEntrustPage : public CUnitPage {
  DECLARE_DYNAMIC(CUnitEntrustPage)

 public:
  explicit CUnitEntrustPage(CUserUnitDlg* pOwner, UINT nIDTemplate = 242);
  void ShowOrder(u32 action, u32 targetKind, u16 targetId, bool update);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The work unit's entrust page (199) with 계속.
class CWorkEntrustPage : public CUnitEntrustPage {
  DECLARE_DYNAMIC(CWorkEntrustPage)

 public:
  explicit CWorkEntrustPage(CUserUnitDlg* pOwner);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// One object of the neighbourhood picture: its kind (0 person, 7 cell, 13 city, 14..21 a
// unit's), the record, the tag and the position (0..3 the neighbours NE, SE, SW, NW, 4 the
// unit's own cell).
struct CPictureObject {
  CVisualObject* object = nullptr;
  u32 kind = 0;
  const void* record = nullptr;
  u32 tag = 0;
  int position = 0;
  CMapPoint cell;
};

class CUserUnitDlg : public CUnitDlg {
  DECLARE_DYNAMIC(CUserUnitDlg)

 public:
  static constexpr u32 kTagCity = 0x1000;
  static constexpr u32 kTagUnit = 0x4000;
  static constexpr u32 kTagArmyMarker = 0x1000000;
  static constexpr u32 kTagTransportMarker = 0x800000;
  static constexpr u32 kTagEnvoyMarker = 0x2000000;
  static constexpr u32 kTagSpyMarker = 0x4000000;
  static constexpr u32 kTagCaravanMarker = 0x8000000;

  CUserUnitDlg(LPCSTR key, UINT nIDTemplate, CWnd* pParent);
  ~CUserUnitDlg() override;

  bool IsCommanding() const override { return true; }
  void Refresh(bool update) override;
  int GetCurrentPage() override { return m_nCurrentPage; }
  BOOL SetCurrentPage(int nPage) override;

  // ---- the dialog's operations, by kind ----
  virtual bool CancelDirectCommand(int id);
  bool OnTargetUnit(CUnit* unit) override;
  bool OnTargetCity(CCity* city) override;
  bool OnTargetCell(const CMapPoint& point) override;
  virtual bool OnPictureClick(CVisualObject* object);
  virtual void ShowOrder(bool update);
  virtual void ChooseAction() {}
  virtual void ChooseTarget();
  virtual void CancelOrder();
  virtual bool CreateCommandPage(CTabCtrl* tab);
  virtual bool CreateEntrustPage(CTabCtrl* tab);
  virtual void SetTargetGeneral(CGeneral* person, bool update);
  virtual void SetTargetUnit(CUnit* unit, bool update);
  virtual void SetTargetCity(CCity* city, bool update);
  virtual void SetTargetCell(const CMapPoint& point, bool update);
  // A command-page button; its enabling when the page opens.
  virtual void OnPageCommand(int /*id*/) {}
  virtual void EnablePage(CUnitCmdPage* /*page*/) {}
  virtual UINT HelpContext() const { return 0; }

  // The three target tests (messages only with show).
  bool CheckTargetCell(const CMapPoint& point, bool show) override;
  bool CheckTargetCity(CCity* city, bool show) override;
  bool CheckTargetUnit(CUnit* unit, bool show) override;
  // The question "목표는 어디입니까？" titled with the action: 0 first, 1 second, -1 none.
  int AskTargetKind(const char* first, const char* second, u32 action);

  // The action a target is chosen for: the pending one, else the order's.
  u32 CurrentAction() const { return m_nPendingAction != kNoAction ? m_nPendingAction : m_nOrderAction; }
  const std::vector<CPictureObject>& PictureObjects() const { return m_picture; }
  CUnitPage* Page() const { return m_pPage; }

  static constexpr u8 kNoAction = 50;
  u8 m_nPendingAction = kNoAction;
  u8 m_nOrderAction = kNoAction;
  u8 m_nTargetKind = 26;
  u16 m_nTargetId = 65535;
  int m_nPendingCommand = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The generic choice on the map: the dialog hides, the prompt opens with the action's phrase
  // and the map waits for a target.
  void PickOnMap(u32 action);
  // The pending action becomes the order's (when one is pending).
  void TakePending();
  // The neighbourhood drawn again; objects of a tag removed; a marker added.
  void DrawNeighbourhood();
  void RemovePictureObjects(u32 tag);
  void AddPictureObject(u32 kind, const void* record, u32 tag, int position, const CMapPoint& cell);
  // The cell of a position around the unit (4: its own).
  static CMapPoint PositionCell(const CUnit* unit, int position);
  // A direct command's button: false when the same command was pending (now switched off);
  // else the markers of the tag go and the pending command becomes id.
  bool BeginDirectCommand(int id, u32 tag);
  // The direct command ran: -1 shows the dialog again, else the controller ends the command.
  void EndDirectCommand(int result);
  void CheckButton(int id, bool on);
  u32 MarkerTag() const { return m_nMarkerTag; }

  CVOWindow* m_pPicture = nullptr;
  CVOUpdateSink* m_pSink = nullptr;
  CVisualObjectList* m_pObjects = nullptr;
  CDIB* m_pBackground = nullptr;
  std::vector<CPictureObject> m_picture;
  int m_nCurrentPage = -1;
  CUnitPage* m_pPage = nullptr;
  u32 m_nMarkerTag = 0;
  bool m_bOrderRead = false;  // the unit's order taken into the dialog
};

// ---- the eight kinds ----

class CUserArmyDlg : public CUserUnitDlg {
  DECLARE_DYNAMIC(CUserArmyDlg)

 public:
  explicit CUserArmyDlg(CWnd* pParent = nullptr);
  void ChooseAction() override;
  void ChooseTarget() override;
  bool CreateCommandPage(CTabCtrl* tab) override;
  bool OnPictureClick(CVisualObject* object) override;
  void OnPageCommand(int id) override;
  void EnablePage(CUnitCmdPage* page) override;
  UINT HelpContext() const override { return 4000; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CUserTransportDlg : public CUserUnitDlg {
  DECLARE_DYNAMIC(CUserTransportDlg)

 public:
  explicit CUserTransportDlg(CWnd* pParent = nullptr);
  void ChooseAction() override;
  void ChooseTarget() override;
  bool CreateCommandPage(CTabCtrl* tab) override;
  bool OnPictureClick(CVisualObject* object) override;
  void OnPageCommand(int id) override;
  void EnablePage(CUnitCmdPage* page) override;
  UINT HelpContext() const override { return 4100; }
};

class CUserSpyDlg : public CUserUnitDlg {
  DECLARE_DYNAMIC(CUserSpyDlg)

 public:
  explicit CUserSpyDlg(CWnd* pParent = nullptr);
  void ChooseAction() override;
  void ChooseTarget() override;
  bool CreateCommandPage(CTabCtrl* tab) override;
  bool OnPictureClick(CVisualObject* object) override;
  void OnPageCommand(int id) override;
  void EnablePage(CUnitCmdPage* page) override;
  UINT HelpContext() const override { return 4200; }
};

class CUserAmbassadorDlg : public CUserUnitDlg {
  DECLARE_DYNAMIC(CUserAmbassadorDlg)

 public:
  explicit CUserAmbassadorDlg(CWnd* pParent = nullptr);
  void ChooseAction() override;
  void ChooseTarget() override;
  bool CreateCommandPage(CTabCtrl* tab) override;
  bool OnPictureClick(CVisualObject* object) override;
  void OnPageCommand(int id) override;
  void EnablePage(CUnitCmdPage* page) override;
  UINT HelpContext() const override { return 4300; }
};

class CUserWorkDlg : public CUserUnitDlg {
  DECLARE_DYNAMIC(CUserWorkDlg)

 public:
  explicit CUserWorkDlg(CWnd* pParent = nullptr);
  void Refresh(bool update) override;
  void ChooseAction() override;
  void ChooseTarget() override;
  bool CreateCommandPage(CTabCtrl* tab) override;
  bool CreateEntrustPage(CTabCtrl* tab) override;
  void OnPageCommand(int id) override;
  void EnablePage(CUnitCmdPage* page) override;
  bool OnTargetCell(const CMapPoint& point) override;
  void SetTargetCell(const CMapPoint& point, bool update) override;
  void CancelOrder() override;
  void SetTargetRoad(CRoad* road, bool update);
  void SetTargetWall(CWall* wall, bool update);
  // The course laid under the road or wall bar.
  void SetTargetRoad(CRoad* road) override { SetTargetRoad(road, true); }
  void SetTargetWall(CWall* wall) override { SetTargetWall(wall, true); }
  // 계속 toggled on the entrust page.
  void ToggleContinue();
  // Releases the road and wall of the unit's former standing order (and the dialog's new ones).
  void ReleaseFormerRoad(bool keep);
  void ReleaseFormerWall(bool keep);
  void DropLoneOrderRoad() override;
  CRoad* NewRoad() const override { return m_pNewRoad; }
  UINT HelpContext() const override { return 4400; }

  CRoad* m_pNewRoad = nullptr;
  CWall* m_pNewWall = nullptr;
  u32 m_nPendingFacilityFlag = 0;
  bool m_bOrderFacilityFlag = false;
  bool m_bContinue = false;

 protected:
  void OnOK() override;
};

class CUserCaravanDlg : public CUserUnitDlg {
  DECLARE_DYNAMIC(CUserCaravanDlg)

 public:
  explicit CUserCaravanDlg(CWnd* pParent = nullptr);
  void ChooseAction() override;
  void ChooseTarget() override;
  bool CreateCommandPage(CTabCtrl* tab) override;
  bool OnPictureClick(CVisualObject* object) override;
  void OnPageCommand(int id) override;
  void EnablePage(CUnitCmdPage* page) override;
  UINT HelpContext() const override { return 4500; }
};

class CUserMoveDlg : public CUserUnitDlg {
  DECLARE_DYNAMIC(CUserMoveDlg)

 public:
  explicit CUserMoveDlg(CWnd* pParent = nullptr);
  void Refresh(bool update) override;
  void ShowOrder(bool update) override;
  void ChooseAction() override;
  UINT HelpContext() const override { return 4550; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CUserMigrationDlg : public CUserUnitDlg {
  DECLARE_DYNAMIC(CUserMigrationDlg)

 public:
  explicit CUserMigrationDlg(CWnd* pParent = nullptr);
  void ChooseAction() override;
  bool CreateCommandPage(CTabCtrl* tab) override;
  void OnPageCommand(int id) override;
  void EnablePage(CUnitCmdPage* page) override;
  UINT HelpContext() const override { return 4600; }
};

// The order's lines into statics 1601 (action) and 1602 (target) and the target's category
// word onto button 1152.
void ShowOrderLines(CWnd* wnd, u32 action, u32 targetKind, u16 targetId, bool update);

// The unit window of kind 14..21 in the variant; null for another kind.
CUnitDlg* NewUnitDialog(u8 kind, bool commanding, CWnd* parent);
// The frame's unit slot: the selected unit's window of the variant opened or refreshed (a
// window of another class destroyed first); false when none could be shown.
bool ShowUnitWindowIn(CUnitDlg*& slot, CWnd* parent, bool commanding);
// The slot emptied and its window destroyed; asked from inside a unit window's own handler the
// window hides at once and is destroyed from the queue.
void CloseUnitWindowIn(CUnitDlg*& slot);

// ---- the question and the menus ----

// 317: the two kinds of target; 0 the first button, 1 the second, -1 중지 or the close box.
class CTargetKindDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CTargetKindDlg)

 public:
  CTargetKindDlg(CWnd* pParent, const char* first, const char* second, const char* title);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override;

  const char* m_pszFirst;
  const char* m_pszSecond;
  const char* m_pszTitle;
};

// An action menu: a button ends it with its action, 중지 and the close box with 50.
class CUnitActionDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CUnitActionDlg)

 public:
  struct Row {
    int id;
    int action;
  };
  CUnitActionDlg(UINT nIDTemplate, const Row* rows, int count, CWnd* pParent);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override;
  virtual void EnableActions() {}
  // The button's answer; false keeps the menu open.
  virtual bool Answer(int id, int& answer);

  const Row* m_rows;
  int m_nRows;
};

#define TARVAS3_ACTION_DLG(Name, extra)               \
  class Name : public CUnitActionDlg {                 \
   public:                                             \
    explicit Name(CWnd* pParent = nullptr);            \
                                                       \
   protected:                                          \
    extra                                              \
  };
TARVAS3_ACTION_DLG(CArmyActionDlg, )
TARVAS3_ACTION_DLG(CTransportActionDlg, void EnableActions() override;)
TARVAS3_ACTION_DLG(CWorkActionDlg, bool Answer(int id, int& answer) override;)
TARVAS3_ACTION_DLG(CAmbassadorActionDlg, void EnableActions() override;)
TARVAS3_ACTION_DLG(CSpyActionDlg, void EnableActions() override;)
TARVAS3_ACTION_DLG(CMoveActionDlg, )
TARVAS3_ACTION_DLG(CCaravanActionDlg, void EnableActions() override;)
TARVAS3_ACTION_DLG(CMigrationActionDlg, )
#undef TARVAS3_ACTION_DLG

// ---- what the unit windows ask of dialogs that other parts own ----

// The road shape dialog (240): 0..15 a shape,
// 16 cancelled; the road and wall lists (347): -1 cancelled, 0 a new one, else the record
// through road or wall. Tests script their own.
struct CUnitDialogServices {
  int (*m_roadShape)(CUnit* work);
  int (*m_roadList)(CGeneral* leader, CRoad*& road);
  int (*m_wallList)(CGeneral* leader, CWall*& wall);
};
extern CUnitDialogServices g_UnitDialogServices;
void ResetUnitDialogServices();
