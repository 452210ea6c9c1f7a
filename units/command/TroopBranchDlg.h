// "병과선택" (826): the troop branch of an army's slot, picked from a grid of pictures six to a
// row, each cell with the branch's name and its figure switching between two poses; a frame
// marks the chosen cell and a line gives its attack, movement and attacks per turn. The
// pictures come from "ArmGroup.zd".
#pragma once
#include <array>
#include <string>
#include <vector>

#include "app/dialogs/Tarvas3Dlg.h"
#include "framework/visual/VisualObject.h"
#include "world/Values.h"

class CDIB;
class CPalette;
class CSprite;
class CTroopBranch;

class CTroopBranchDlg : public CTarvas3Dlg {
  DECLARE_DYNAMIC(CTroopBranchDlg)

 public:
  static constexpr int kColumns = 6;
  static constexpr int kCellPitch = 98;  // a 96-pixel cell and its 2-pixel gap
  static constexpr int kCellSize = 96;
  static constexpr int kGridWidth = 590;
  static constexpr int kLabelHeight = 16;
  static constexpr int kGrid = 1381;
  static constexpr int kBranchLine = 1376;
  static constexpr UINT_PTR kTimerId = 826;
  static constexpr UINT kTimerMs = 400;
  // The grid's objects carry their kind as tag and their branch as sub-tag (0 for none).
  static constexpr int kKindCell = 1;
  static constexpr int kKindPose = 2;
  static constexpr int kKindFrame = 3;

  // The candidate branches by index, in grid order; the first is chosen at the start.
  explicit CTroopBranchDlg(const std::vector<u32>& branches, CWnd* pParent = nullptr);
  ~CTroopBranchDlg() override;

  // Runs the dialog over the branches: the chosen record on "실행", null when cancelled.
  static CTroopBranch* ChooseBranch(const std::vector<u32>& branches, CWnd* pParent);

  int RowCount() const { return m_nRows; }
  CTroopBranch* Selected() const { return m_pSelected; }
  // Selects a branch of the list (null: none) and shows it.
  void Select(CTroopBranch* branch);
  // Every pose sprite to its other pose.
  void SwitchPoses();
  CVisualObjectList& GridObjects() { return m_objects; }
  CDIB* GridImage() const { return m_pGridImage; }
  // The cell origin of grid cell i in the grid's picture.
  static POINT CellOrigin(int i) { return POINT{kCellPitch * (i % kColumns) + 2, kCellPitch * (i / kColumns) + 2}; }

  void OnOK() override;
  void OnCancel() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT OnGetImage(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetList(WPARAM wParam, LPARAM lParam);
  LRESULT OnUpdateHint(WPARAM wParam, LPARAM lParam);
  void OnTimer(UINT_PTR nIDEvent);
  void OnDestroy();
  void Layout();
  void ReadPictures();
  void ShowSelection();
  void Redraw();
  CVisualObject* AddObject(CDIB* image, int x, int y, int z, int kind, CTroopBranch* branch);
  CDIB* NewPicture(int width, int height, const u8* pixels, bool sprite);

  // A figure of the grid: its object, its cell and branch, and which pose it shows.
  struct CPoseObject {
    CVisualObject* object;
    int cell;
    u32 branch;
    int pose;
  };

  std::vector<CTroopBranch*> m_branches;
  int m_nRows = 1;
  CTroopBranch* m_pSelected = nullptr;
  CPalette* m_pPalette = nullptr;
  CDIB* m_pGridImage = nullptr;
  CSprite* m_pFrame = nullptr;
  CDIB* m_pCell = nullptr;
  CDIB* m_pHatched = nullptr;
  CVisualObject* m_pFrameObject = nullptr;
  CVisualObjectList m_objects;
  std::vector<CPoseObject> m_poses;
  // Per branch index: the name label and the two poses read (null when not read whole).
  std::array<CSprite*, 24> m_labels{};
  std::array<std::array<CSprite*, 2>, 24> m_poseImages{};

  DECLARE_MESSAGE_MAP()
};
