// The face choice: the player gives a person or a consort another portrait from a grid of
// faces of the record's culture (or, for a person when asked, of nearly all faces), the
// record's scenario portrait first. And the cursor tip: a short text beside the mouse cursor
// for four seconds.
#pragma once
#include <string>
#include <vector>

#include "app/dialogs/Tarvas3Dlg.h"
#include "framework/visual/VisualObject.h"
#include "world/Values.h"

class CDIB;
class CGeneral;
class CSprite;
class CWife;

class CFaceChoiceDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CFaceChoiceDlg)

 public:
  static constexpr int kColumns = 6;
  static constexpr int kRows = 5;
  static constexpr int kPerPage = kColumns * kRows;
  static constexpr int kCellWidth = 66;
  static constexpr int kCellHeight = 82;
  static constexpr int kGridWidth = 398;
  static constexpr int kGridHeight = 412;

  explicit CFaceChoiceDlg(CWnd* pParent = nullptr);
  ~CFaceChoiceDlg() override;

  void PreviousPage();  // from the first page to the last
  void NextPage();      // from the last page to the first
  virtual void ShowPage();
  // A click on a face of the grid (a double click ends the dialog with it); blank cells do
  // nothing.
  void OnGridClick(CVisualObject* pObject, bool doubleClick);
  void MarkChoice();

  int Page() const { return m_nPage; }
  int PageCount() const { return m_nPageCount; }
  int ChosenFace() const { return m_nChosenFace; }
  const std::string& CounterText() const { return m_strCounter; }
  virtual int FaceCount() const = 0;
  virtual u16 FaceAt(int index) const = 0;
  CVisualObjectList& GridObjects() { return m_objects; }

  void OnOK() override;
  void OnCancel() override;

 protected:
  BOOL OnInitDialog() override;
  void OnDestroy();
  void OnPrevious() { PreviousPage(); }
  void OnNext() { NextPage(); }
  void OnHelpButton();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnGetImage(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetList(WPARAM wParam, LPARAM lParam);
  // A new picture of face number n of the variant's sheet.
  virtual CDIB* CreateFace(u16 face) const = 0;
  void Layout();
  void BuildImages();
  void ClearGrid();
  void Redraw();

  CDIB* m_pBackground = nullptr;
  CSprite* m_pFrame = nullptr;
  CDIB* m_pBlank = nullptr;
  CVisualObjectList m_objects;
  CVisualObject* m_pMark = nullptr;
  int m_nPage = 0;
  int m_nPageCount = 1;
  int m_nChosenIndex = -1;
  int m_nChosenCell = -1;
  int m_nChosenFace = -1;
  std::string m_strCounter;

  DECLARE_MESSAGE_MAP()
};

class CPersonFaceDlg : public CFaceChoiceDlg {
 public:
  CPersonFaceDlg(CGeneral* person, bool allFaces, CWnd* pParent = nullptr);
  int FaceCount() const override { return static_cast<int>(m_faces.size()); }
  u16 FaceAt(int index) const override { return m_faces[static_cast<std::size_t>(index)]; }

 protected:
  CDIB* CreateFace(u16 face) const override;

  CGeneral* m_pPerson;
  bool m_bAllFaces;
  std::vector<u16> m_faces;
};

class CConsortFaceDlg : public CFaceChoiceDlg {
 public:
  CConsortFaceDlg(CWife* consort, CWnd* pParent = nullptr);
  int FaceCount() const override { return static_cast<int>(m_faces.size()); }
  u16 FaceAt(int index) const override { return m_faces[static_cast<std::size_t>(index)]; }

 protected:
  CDIB* CreateFace(u16 face) const override;

  CWife* m_pConsort;
  std::vector<u8> m_faces;
};

// The face choices: the chosen face number, -1 when cancelled.
int ChoosePersonFace(CGeneral* person, bool allFaces, CWnd* pParent);
int ChooseConsortFace(CWife* consort, CWnd* pParent);

// The faces offered, the scenario portrait first.
std::vector<u16> PersonFaceList(const CGeneral* person, bool allFaces);
std::vector<u8> ConsortFaceList(const CWife* consort);
// The face stored with the person of the scenario id (the consort of the code) in the current
// scenario's file, the fixed ones first; false when the file cannot be read, the record is not
// there or its face lies off the sheet.
bool ScenarioPersonFace(u16 id, u16* face);
bool ScenarioConsortFace(u8 code, u8* face);

class CCursorTipDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CCursorTipDlg)

 public:
  static constexpr UINT_PTR kTimerId = 401;
  static constexpr UINT kShowMs = 4000;

  CCursorTipDlg(const char* text, CWnd* pParent = nullptr);
  const std::string& Text() const { return m_strText; }
  // Where a tip of the size goes for the cursor in the work area.
  static CPoint TipPosition(POINT cursor, SIZE size, const RECT& workArea);

 protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  void OnTimer(UINT_PTR nIDEvent);
  void OnDestroy();
  void PostNcDestroy() override;
  CFont* TipFont();

  std::string m_strText;
  CFont m_font;

  DECLARE_MESSAGE_MAP()
};
