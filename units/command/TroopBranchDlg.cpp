/*
 * Runs a modal picker over a list of troop branches and hands back the chosen record. The grid
 * control keeps no content of its own here: it asks the dialog by message for the picture to draw
 * into and for the object list, which ReadPictures fills with cells, name labels and figures.
 * Clicks come back through OnCommand, go to Select and from there to ShowSelection and Redraw,
 * while a timer drives SwitchPoses. Pictures are made once per branch, reference-counted and
 * shared by the objects, so the objects must go before the dialog's own references do.
 */
#include "units/command/TroopBranchDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Doc.h"
#include "dialogs/reports/ArmGroupFile.h"
#include "events/EventPictureDlg.h"
#include "framework/pictures/Canvas8.h"
#include "framework/pictures/Sprite.h"
#include "framework/visual/VOCtrl.h"
#include "res/Resource.h"
#include "world/city/TroopBranch.h"
#include "world/World.h"

namespace {

constexpr u8 kFrameColour = 70;
constexpr u8 kCheckerColour = 223;
constexpr u8 kNameColour = 184;
// The frame covers a 96-pixel cell and the 2-pixel gap on either side: 2 + 96 + 2 = 100.
constexpr int kFrameSize = 100;
constexpr int kMargin = 8;

// The main view's palette, the scenes' one without a main view.
CPalette* GridPalette() {
  // Each step may fail (no document, a main view that is not a CVOWindow, a view without a
  // palette), and every such case falls through to the scenes' palette.
  if (CTarvas3Doc* doc = g_World.DocumentField())
    if (auto* view = dynamic_cast<CVOWindow*>(doc->GetMainView()))
      if (CPalette* palette = view->GetPalette()) return palette;
  return ScenePalette();
}

}  // namespace

IMPLEMENT_DYNAMIC(CTroopBranchDlg, CTarvas3Dlg)

BEGIN_MESSAGE_MAP(CTroopBranchDlg, CTarvas3Dlg)
  ON_MESSAGE(VOCM_GETIMAGE, OnGetImage)
  ON_MESSAGE(VOCM_GETVOLIST, OnGetList)
  ON_MESSAGE(VOCM_UPDATEHINT, OnUpdateHint)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CTroopBranchDlg::CTroopBranchDlg(const std::vector<u32>& branches, CWnd* pParent)
    : CTarvas3Dlg(IDD_TROOP_BRANCH, pParent) {
  // The control's window class must be registered before DoModal creates the window, since a
  // dialog holding a control of an unregistered class cannot be created.
  CVOCtrl::RegisterClass();
  // Indexes out of range are dropped and the later ones move up, so a cell number is a position in
  // m_branches and not necessarily in the caller's list.
  for (u32 b : branches)
    if (b < kTroopBranchCount) m_branches.push_back(g_World.TroopBranch(b));
  // Rows are rounded up: 6 branches give 5 / 6 + 1 = 1, 7 give 6 / 6 + 1 = 2. An empty list still
  // gets one row, of empty cells.
  m_nRows = m_branches.empty() ? 1 : (static_cast<int>(m_branches.size()) - 1) / kColumns + 1;
  m_pSelected = m_branches.empty() ? nullptr : m_branches.front();
}

// The objects go first, as they show the pictures released below. Those releases give back only
// the reference NewPicture took for the dialog; the one AddObject adds belongs to the object.
CTroopBranchDlg::~CTroopBranchDlg() {
  m_objects.RemoveAll(TRUE);
  m_pFrameObject = nullptr;
  m_poses.clear();
  for (CDIB* image : {static_cast<CDIB*>(m_pFrame), m_pCell, m_pHatched, m_pGridImage})
    if (image != nullptr) image->Release();
  for (CSprite* label : m_labels)
    if (label != nullptr) label->Release();
  for (auto& poses : m_poseImages)
    for (CSprite* pose : poses)
      if (pose != nullptr) pose->Release();
}

// The result is a record of the world, not of the dialog, so it outlives the local dlg. Confirming
// an empty list gives null, just as cancelling does.
CTroopBranch* CTroopBranchDlg::ChooseBranch(const std::vector<u32>& branches, CWnd* pParent) {
  CTroopBranchDlg dlg(branches, pParent);
  return dlg.DoModal() == IDOK ? dlg.Selected() : nullptr;
}

// Returns a picture with one reference, which the caller must release, or null without a palette
// or when the picture cannot be made. With null pixels the picture is made but not filled.
CDIB* CTroopBranchDlg::NewPicture(int width, int height, const u8* pixels, bool sprite) {
  CDIB* image = sprite ? new CSprite : new CDIB;
  image->AddRef();
  // A negative height makes the rows run from the top down, in the order of the source pixels.
  if (m_pPalette == nullptr || !image->CreateWithPalette(m_pPalette, width, -height, 0)) {
    image->Release();
    return nullptr;
  }
  // Copied row by row through the row's address, because bitmap rows are padded to four bytes and
  // a single copy would slant any width that is not a multiple of four.
  if (pixels != nullptr)
    for (int y = 0; y < height; ++y)
      if (BYTE* row = image->GetPixelAddress(0, y))
        std::memcpy(row, pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width), static_cast<std::size_t>(width));
  // Colour index 0 becomes the transparent one, so the zero background of labels and the frame
  // lets the cell show through.
  if (sprite) static_cast<CSprite*>(image)->m_nColorKey = 0;
  return image;
}

// A missing picture adds nothing and gives null, so callers can pass a picture that failed to
// load. The z order used by the callers is 1 for cells, 2 for labels and the frame, 3 for figures.
CVisualObject* CTroopBranchDlg::AddObject(CDIB* image, int x, int y, int z, int kind, CTroopBranch* branch) {
  if (image == nullptr) return nullptr;
  image->AddRef();  // the object's own reference
  auto* object = new CVisualObject;
  object->SetImage(image);
  object->SetPos(x, y);
  object->SetZ(z);
  object->SetTag(kind, reinterpret_cast<INT_PTR>(branch));
  m_objects.Add(object);
  return object;
}

// The order matters: NewPicture needs m_pPalette, ShowSelection needs the frame picture, and the
// grid can only be fitted once its picture exists. Without the grid control the dialog still
// opens, and the timer then finds no figures to switch.
BOOL CTroopBranchDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  Layout();
  m_pPalette = GridPalette();
  // The selection frame: two outlines in colour 70 on a transparent 100 × 100 picture.
  {
    CCanvas8 frame(kFrameSize, kFrameSize);
    frame.m_nColor = kFrameColour;
    frame.DrawRect(0, 0, 99, 99, 0);
    frame.DrawRect(1, 1, 97, 97, 0);
    std::vector<u8> pixels(static_cast<std::size_t>(kFrameSize) * kFrameSize);
    for (int y = 0; y < kFrameSize; ++y)
      std::memcpy(pixels.data() + static_cast<std::size_t>(y) * kFrameSize, frame.PixelAddress(0, static_cast<s16>(y)), kFrameSize);
    m_pFrame = static_cast<CSprite*>(NewPicture(kFrameSize, kFrameSize, pixels.data(), true));
  }
  auto* grid = dynamic_cast<CVOWindow*>(GetDlgItem(kGrid));
  if (grid != nullptr) {
    // One row gives a height of 98 + 2 = 100, two give 198; the extra 2 pixels close the last gap.
    // The width follows the same rule: 6 * 98 + 2 = 590.
    m_pGridImage = NewPicture(kGridWidth, kCellPitch * m_nRows + 2, nullptr, false);
    ReadPictures();
    ShowSelection();
    grid->ResetBuffer(m_pGridImage);
    grid->FitWindowToImage(0);
    Redraw();
  }
  SetTimer(kTimerId, kTimerMs, nullptr);
  return TRUE;
}

// Places the controls from the top down around a grid whose height depends on the row count, then
// sizes the window to fit. If one of the controls is missing, the template's layout stays as it
// is.
void CTroopBranchDlg::Layout() {
  CWnd* grid = GetDlgItem(kGrid);
  CWnd* title = GetDlgItem(1375);
  CWnd* line = GetDlgItem(kBranchLine);
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  if (grid == nullptr || title == nullptr || line == nullptr || ok == nullptr || cancel == nullptr) return;
  CRect titleRect, lineRect, button;
  title->GetWindowRect(&titleRect);
  line->GetWindowRect(&lineRect);
  ok->GetWindowRect(&button);
  const int gridHeight = kCellPitch * m_nRows + 2;
  const int width = kGridWidth + 2 * kMargin;
  title->MoveWindow(kMargin, kMargin, titleRect.Width(), titleRect.Height(), TRUE);
  const int gridTop = kMargin + titleRect.Height() + 4;
  grid->MoveWindow(kMargin, gridTop, kGridWidth, gridHeight, TRUE);
  const int row = gridTop + gridHeight + kMargin;
  line->MoveWindow(kMargin, row + (button.Height() - lineRect.Height()) / 2, lineRect.Width(), lineRect.Height(), TRUE);
  // The buttons are set from the right edge leftwards, both in the size of the OK button. With a
  // width of 606 and 80-pixel buttons, cancel starts at 598 - 80 = 518 and OK at 518 - 8 - 80 =
  // 430.
  int x = width - kMargin;
  for (CWnd* b : {cancel, ok}) {
    x -= button.Width();
    b->MoveWindow(x, row, button.Width(), button.Height(), TRUE);
    x -= kMargin;
  }
  RECT frame{0, 0, width, row + button.Height() + kMargin};
  // The rectangle so far is the client area; this adds caption and borders for SetWindowPos, which
  // takes outer sizes.
  AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
  SetWindowPos(nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  CenterWindow();
}

// Fills m_objects cell by cell. The flag told is shared with the reader below, so the player sees
// at most one message however many pictures fail.
void CTroopBranchDlg::ReadPictures() {
  CArmGroupFile file;
  bool told = false;
  if (!file.Open()) {
    GameMessageBox("%sがオ―プン出來ません", kArmGroupFileName);
    told = true;
  }
  // A picture that cannot be read whole is told once and left out.
  auto read = [&file, &told](int picture, std::vector<u8>* pixels) {
    const CArmGroupEntry* entry = ArmGroupEntry(picture);
    if (entry != nullptr && file.Read(picture, pixels) && pixels->size() == entry->Size()) return true;
    pixels->clear();
    if (!told && file.IsOpen()) {
      GameMessageBox("%sのサイズが變更されています", kArmGroupFileName);
      told = true;
    }
    return false;
  };
  // The cell's ground, and its copy under a checker of colour 223 for the empty cells; without
  // the picture both are left blank.
  std::vector<u8> ground;
  if (!read(0, &ground)) ground.assign(static_cast<std::size_t>(kCellSize) * kCellSize, 0);
  std::vector<u8> hatched = ground;
  // Starting at y % 2 shifts odd rows by one pixel: row 0 colours columns 0, 2, 4 and row 1
  // columns 1, 3, 5.
  for (int y = 0; y < kCellSize; ++y)
    for (int x = (y % 2); x < kCellSize; x += 2) hatched[static_cast<std::size_t>(y) * kCellSize + static_cast<std::size_t>(x)] = kCheckerColour;
  m_pCell = NewPicture(kCellSize, kCellSize, ground.data(), false);
  m_pHatched = NewPicture(kCellSize, kCellSize, hatched.data(), false);

  // Runs over whole rows, so 7 branches fill cells 0 to 6 and leave 7 to 11 hatched. Those carry a
  // null branch, which makes OnCommand ignore clicks on them.
  for (int cell = 0; cell < m_nRows * kColumns; ++cell) {
    const POINT origin = CellOrigin(cell);
    if (cell >= static_cast<int>(m_branches.size())) {
      AddObject(m_pHatched, origin.x, origin.y, 1, kKindCell, nullptr);
      continue;
    }
    CTroopBranch* branch = m_branches[static_cast<std::size_t>(cell)];
    const u32 b = branch->GetIndex();
    AddObject(m_pCell, origin.x, origin.y, 1, kKindCell, branch);
    // Label and poses are made when the branch first appears; a second cell of the same branch
    // reuses them through objects of its own.
    if (m_labels[b] == nullptr) {
      CCanvas8 label(kCellSize, kLabelHeight);
      label.m_nColor = kNameColour;
      // Centres the name at 8 pixels per byte: 6 bytes take 48 pixels and start at (96 - 48) / 2 =
      // 24.
      label.DrawText(static_cast<s16>((kCellSize - 8 * static_cast<int>(std::strlen(branch->Name()))) / 2), 0, branch->Name());
      std::vector<u8> pixels(static_cast<std::size_t>(kCellSize) * kLabelHeight);
      for (int y = 0; y < kLabelHeight; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * kCellSize, label.PixelAddress(0, static_cast<s16>(y)), kCellSize);
      m_labels[b] = static_cast<CSprite*>(NewPicture(kCellSize, kLabelHeight, pixels.data(), true));
      for (int pose = 0; pose < 2; ++pose) {
        const int picture = ArmGroupTroopPicture(static_cast<int>(b), pose);
        const CArmGroupEntry* entry = ArmGroupEntry(picture);
        std::vector<u8> pixels2;
        // A successful read has already found the entry for this picture, so entry is not null
        // when its size is used.
        if (file.IsOpen() && read(picture, &pixels2))
          m_poseImages[b][static_cast<std::size_t>(pose)] =
              static_cast<CSprite*>(NewPicture(entry->width, entry->height, pixels2.data(), true));
      }
    }
    AddObject(m_labels[b], origin.x, origin.y + 2, 2, kKindCell, branch);
    // A figure only when both poses were read whole.
    CSprite* poseA = m_poseImages[b][0];
    // SwitchPoses alternates between the two, so a branch with only one pose shows its label
    // without a figure.
    if (poseA == nullptr || m_poseImages[b][1] == nullptr) continue;
    const CArmGroupEntry* place = ArmGroupEntry(ArmGroupTroopPicture(static_cast<int>(b), 0));
    if (CVisualObject* object =
            AddObject(poseA, origin.x + place->x, origin.y + kLabelHeight + place->y, 3, kKindPose, branch))
      m_poses.push_back(CPoseObject{object, cell, b, 0});
  }
}

// Brings the frame and the text line in step with m_pSelected; the caller has to redraw. The frame
// object is made on the first call and only moved afterwards.
void CTroopBranchDlg::ShowSelection() {
  if (m_pSelected == nullptr) {
    SetDlgItemText(kBranchLine, "－－－－－");
    return;
  }
  const auto at = std::find(m_branches.begin(), m_branches.end(), m_pSelected);
  if (at == m_branches.end()) return;
  const int cell = static_cast<int>(at - m_branches.begin());
  // The frame sits 2 pixels up and left of CellOrigin: cell 7 gives 98, 98 here and 100, 100
  // there. For a branch listed twice it marks the first of its cells.
  const int x = kCellPitch * (cell % kColumns), y = kCellPitch * (cell / kColumns);
  if (m_pFrameObject == nullptr) {
    m_pFrameObject = AddObject(m_pFrame, x, y, 2, kKindFrame, nullptr);
  } else {
    m_pFrameObject->SetPos(x, y);
  }
  char text[64];
  std::snprintf(text, sizeof text, "공격력 %2d 이동력 %2d 공격횟수 %d회", m_pSelected->BaseStrength(), m_pSelected->Movement(),
                m_pSelected->Attacks());
  SetDlgItemText(kBranchLine, text);
}

// A branch outside the list is ignored. Before the window exists only the choice is stored, and
// OnInitDialog shows it later.
void CTroopBranchDlg::Select(CTroopBranch* branch) {
  if (branch != nullptr && std::find(m_branches.begin(), m_branches.end(), branch) == m_branches.end()) return;
  m_pSelected = branch;
  if (m_hWnd == nullptr || GetDlgItem(kGrid) == nullptr) return;
  ShowSelection();
  Redraw();
}

void CTroopBranchDlg::SwitchPoses() {
  for (CPoseObject& p : m_poses) {
    const int pose = p.pose == 0 ? 1 : 0;
    CSprite* image = m_poseImages[p.branch][static_cast<std::size_t>(pose)];
    // Each pose has its own offset within the cell, so the object is moved together with the
    // change of picture.
    const CArmGroupEntry* place = ArmGroupEntry(ArmGroupTroopPicture(static_cast<int>(p.branch), pose));
    if (image == nullptr || place == nullptr) continue;
    const POINT origin = CellOrigin(p.cell);
    // As in AddObject, the object needs a reference of its own, besides the one kept in
    // m_poseImages.
    image->AddRef();
    p.object->SetImage(image);
    p.object->SetPos(origin.x + place->x, origin.y + kLabelHeight + place->y);
    p.pose = pose;
  }
  if (!m_poses.empty()) Redraw();
}

void CTroopBranchDlg::Redraw() {
  if (auto* grid = dynamic_cast<CVOWindow*>(GetDlgItem(kGrid))) {
    grid->RedrawAll();
    // FALSE leaves the background unerased, which would otherwise flicker at every pose change.
    grid->InvalidateRect(nullptr, FALSE);
  }
}

// Answers through the pointer in lParam and returns 1 only when it was filled in. No reference is
// added for the receiver; the picture stays the dialog's.
LRESULT CTroopBranchDlg::OnGetImage(WPARAM wParam, LPARAM lParam) {
  auto** answer = reinterpret_cast<CDIB**>(lParam);
  if (static_cast<int>(wParam) != kGrid || answer == nullptr || m_pGridImage == nullptr) return 0;
  *answer = m_pGridImage;
  return 1;
}

LRESULT CTroopBranchDlg::OnGetList(WPARAM wParam, LPARAM lParam) {
  auto** answer = reinterpret_cast<CVisualObjectList**>(lParam);
  if (static_cast<int>(wParam) != kGrid || answer == nullptr) return 0;
  *answer = &m_objects;
  return 1;
}

LRESULT CTroopBranchDlg::OnUpdateHint(WPARAM, LPARAM) { return 0; }

// The grid's notifications carry a CVisualObject pointer in lParam, where the base class expects a
// control's window handle. They are therefore all answered here and never passed on.
BOOL CTroopBranchDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != kGrid) return CTarvas3Dlg::OnCommand(wParam, lParam);
  const WORD code = HIWORD(wParam);
  auto* object = reinterpret_cast<CVisualObject*>(lParam);
  if ((code != VOCN_LBUTTONDOWN && code != VOCN_LBUTTONDBLCLK) || object == nullptr) return TRUE;
  INT_PTR branch = 0;
  const int kind = object->GetTag(&branch);
  // The frame's objects and the empty cells end here, so clicking them keeps the present choice.
  if ((kind != kKindCell && kind != kKindPose) || branch == 0) return TRUE;
  Select(reinterpret_cast<CTroopBranch*>(branch));
  if (code == VOCN_LBUTTONDBLCLK) OnOK();
  return TRUE;
}

void CTroopBranchDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerId) SwitchPoses();
}

// The timer is stopped while the window still exists.
void CTroopBranchDlg::OnDestroy() {
  KillTimer(kTimerId);
  CTarvas3Dlg::OnDestroy();
}

void CTroopBranchDlg::OnOK() { EndDialog(IDOK); }

// The selection is not reset; ChooseBranch turns any result other than IDOK into null.
void CTroopBranchDlg::OnCancel() { EndDialog(IDCANCEL); }
