// The general window: one person on six pages (profile, abilities, domestic and battle skills,
// biography, relatives). CCompGeneralDlg (template 173) only shows; CUserGeneralDlg (172) adds
// marriage and banishment for the player's own general. Modeless under "GR" as the frame's
// general window, or modal over another dialog; modal use is told by the main frame being
// disabled, and every picture control of the pages exists twice, once for each use.
#pragma once
#include <string>

#include "app/dialogs/ListBases.h"
#include "app/dialogs/PictureControls.h"
#include "app/dialogs/Tarvas3Dlg.h"
#include "platform/controls/TabCtrl.h"
#include "world/Values.h"

class CChildrenDlg;
class CGeneral;
class CGeneralDlg;
class CWifeListDlg;

// The relatives of one person: every general, free person or king related to him by the first
// relation that holds, with its word.
class CRelationListCtrl : public CListCtrlProfile {
  DECLARE_DYNCREATE(CRelationListCtrl)

 public:
  static constexpr int kListNumber = 4;

  // The relation of other to the shown person ("조부" .. "사위") and its sort rank; null (rank
  // 0) when none holds.
  static const char* RelationOf(const CGeneral* shown, const CGeneral* other, int* rank);
  void Fill(CGeneral* person);
  void SortByColumn(int nColumn) override;
  CGeneral* Person() const { return m_pPerson; }

 private:
  CGeneral* m_pPerson = nullptr;
};

class CGeneralPage : public CTarvas3Page {
  DECLARE_DYNAMIC(CGeneralPage)

 public:
  static constexpr int kPageCount = 6;
  // The page template of a tab.
  static UINT TemplateOf(int index);

  CGeneralPage(int index, CGeneralDlg* owner);
  ~CGeneralPage() override;
  void ShowPerson(CGeneral* person);
  int Index() const { return m_nIndex; }
  CRelationListCtrl& Relatives() { return m_relatives; }
  CGaugeCtrl& Gauge(int i) { return m_gauges[i]; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void ShowPicture(int id, int picture);
  void ShowFace(CGeneral* person);
  void Number(int id, int value);

  int m_nIndex;
  CGeneralDlg* m_pOwner;
  bool m_bModal = false;
  CDIBStatic m_face;
  CDIBStatic m_pictures[16];
  int m_nPictures = 0;
  CGaugeCtrl m_gauges[4];
  CRelationListCtrl m_relatives;
};

class CGeneralDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CGeneralDlg)

 public:
  static constexpr UINT kTabsId = 1851;

  // Modeless under the key; face: the face may be changed.
  CGeneralDlg(UINT nIDTemplate, LPCSTR key, CWnd* owner, bool face);
  // Modal, without a key.
  CGeneralDlg(UINT nIDTemplate, CGeneral* person, CWnd* owner, bool face);
  ~CGeneralDlg() override;

  BOOL CreateWindowFor(CWnd* parent);
  virtual void ShowPerson(CGeneral* person, bool redraw);
  // The person no longer a general or a king: the window closes; else shown again.
  void Refresh();
  CGeneral* GetRecord() const { return m_pPerson; }
  // The main frame is disabled while a modal dialog runs.
  static bool IsModalUse();
  bool FaceAllowed() const { return m_bFace; }

  int GetCurrentPage() override { return m_nPage; }
  BOOL SetCurrentPage(int nPage) override;
  CGeneralPage* Page() const { return m_pPage; }

  // The face choice for the person, then his question with the new face.
  void ChangeFace();
  // Modeless: the children window or the consort list beside this one, closed when it has
  // nothing to show; modal: the children window, or the consort choice and then her window,
  // run over this one.
  void OnChildren();
  void OnConsorts();
  CChildrenDlg* ChildrenWindow() const { return m_pChildren; }
  CWifeListDlg* ConsortList() const { return m_pConsorts; }
  // The owned windows hide and show with this one.
  BOOL Hide() override;
  BOOL Show() override;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void EnableItem(int id, bool enable);

  CGeneral* m_pPerson = nullptr;
  CGeneralPage* m_pPage = nullptr;
  int m_nPage = -1;
  UINT m_nTemplate;
  bool m_bFace;
  CWnd* m_pOwner;
  CTabCtrl m_tabs;
  CChildrenDlg* m_pChildren = nullptr;
  CWifeListDlg* m_pConsorts = nullptr;
};

class CCompGeneralDlg : public CGeneralDlg {
  DECLARE_DYNAMIC(CCompGeneralDlg)

 public:
  explicit CCompGeneralDlg(CWnd* owner, LPCSTR key = "GR", bool face = true);
  CCompGeneralDlg(CGeneral* person, CWnd* owner, bool face = true);
};

class CUserGeneralDlg : public CGeneralDlg {
  DECLARE_DYNAMIC(CUserGeneralDlg)

 public:
  explicit CUserGeneralDlg(CWnd* owner, LPCSTR key = "GR", bool face = true);
  void ShowPerson(CGeneral* person, bool redraw) override;
  bool Marry();
  bool Banish();

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// The biography page's two texts: the title and the story. A scenario person's come from
// messages 7000 + id and 6000 + id (7662 + id from id 338); a number past the message file gives
// an empty text.
std::string BiographyTitle(CGeneral* person);
std::string BiographyText(CGeneral* person);
// The message number of a scenario person's story, computed wide.
u32 BiographyMessageNumber(u32 id);

// The face choice is the game's (ChoosePersonFace); tests answer it here.
struct CGeneralDlgServices {
  int (*m_chooseFace)(CGeneral* person, bool allFaces, CWnd* parent);
};
extern CGeneralDlgServices g_GeneralDlgServices;
void ResetGeneralDlgServices();
