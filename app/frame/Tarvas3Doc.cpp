/*
 * Switches the main window to the movie backdrop, the title, the closing logo or back to the
 * strategic map, and builds the pictures those displays need. Each switch refuses when its mode is
 * already showing; otherwise it clears away the old display's windows and toolbars, fades, records
 * the new mode and then fills the panes. The old mode decides what has to be hidden, so it must be
 * read before m_displayMode is overwritten. The document also registers itself with the world,
 * through which other code reads the mode.
 */
#include "app/frame/Tarvas3Doc.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "app/sound/SoundManager.h"
#include "battle/Battle.h"
#include "battle/screen/WarWindows.h"
#include "platform/loop/App.h"
#include "framework/pictures/FadePalette.h"
#include "world/World.h"

IMPLEMENT_DYNCREATE(CTarvas3Doc, CGameDoc)

namespace {

constexpr const char* s_titleName = "ZD.bmp";
constexpr const char* s_logoName = "Tovi.bmp";

// Pane (0, 0) carries the full-window pictures. Callers must test for null, as there may be no
// frame yet.
CTarvas3View* MainPane() {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  return frame != nullptr ? frame->GetSplitter().GetPaneSafe(0, 0) : nullptr;
}

// The switches leave the toolbars alone while this is true. A missing main window counts as not
// minimised.
bool MainWindowMinimised() {
  CWnd* main = AfxGetMainWnd();
  return main != nullptr && main->m_hWnd != nullptr && main->IsIconic();
}

void StopSounds(bool music) {
  if (music) theSoundManager.StopMusic(0);
  theSoundManager.StopEffect(theSoundManager.LastEffect(), 0, TRUE);
}

void ClearStatusPanes() {
  if (CTarvas3Frame* frame = CTarvas3Frame::Main()) frame->GetStatusBar().ClearPanes();
}

}  // namespace

CTarvas3Doc::CTarvas3Doc() { g_World.DocumentField() = this; }

CTarvas3Doc::~CTarvas3Doc() {
  ClosePictureFiles();
  // The test keeps a document that is being destroyed from wiping out the entry of another one
  // that has registered since.
  if (g_World.DocumentField() == this) g_World.DocumentField() = nullptr;
}

BOOL CTarvas3Doc::OnNewDocument() {
  if (!CGameDoc::OnNewDocument()) return FALSE;
  // Must follow the base call: CDocument's OnNewDocument empties the document through
  // DeleteContents, which here closes the picture files.
  if (!OpenPictureFiles()) return FALSE;
  m_sysMenuRestored = false;
  return TRUE;
}

void CTarvas3Doc::DeleteContents() {
  g_World.DocumentField() = this;
  ClosePictureFiles();
  CGameDoc::DeleteContents();
}

BOOL CTarvas3Doc::CanCloseFrame(CFrameWnd* pFrame) {
  if (!CGameDoc::CanCloseFrame(pFrame)) return FALSE;
  // No question is asked during the movie. The movie is stopped only once closing is agreed, so a
  // refusal leaves everything running.
  if (m_displayMode != kDisplayMovie && !GameAskYesNo("게임을\n종료하시겠습니까?")) return FALSE;
  StopMovie();
  return TRUE;
}

CView* CTarvas3Doc::GetMainView() {
  POSITION pos = GetFirstViewPosition();
  return pos != nullptr ? GetNextView(pos) : nullptr;
}

BOOL CTarvas3Doc::GetMainImageName(std::string*) { return FALSE; }

BOOL CTarvas3Doc::GetMapInfo(MAPGRIDINFO* pGrid, LPCSTR lpszPath, UINT) {
  if (lpszPath == nullptr) return FALSE;
  // Only the name after the last backslash is compared, and case matters. Any other picture gets
  // FALSE and so no tile grid.
  const char* name = std::strrchr(lpszPath, '\\');
  name = name != nullptr ? name + 1 : lpszPath;
  if (std::strcmp(name, CTarvas3View::MapPictureName()) != 0) return FALSE;
  if (pGrid != nullptr) {
    // The map picture is 16000 × 3616 pixels, which makes 50 columns and 16 rows of 320 × 226
    // tiles. A null pGrid merely asks whether the picture is the tiled map.
    pGrid->nColumns = 16000 / 320;
    pGrid->nRows = 3616 / 226;
    pGrid->nCellWidth = 320;
    pGrid->nCellHeight = 226;
    pGrid->bDiamond = FALSE;
    pGrid->pCellTable = nullptr;
  }
  return TRUE;
}

void CTarvas3Doc::RemoveWindow(UINT nId) {
  CVOWindow* window = nullptr;
  // A registered map pane, id 59648 to 59651, keeps its registration; other windows are removed by
  // the base class.
  if (m_windows.Lookup(nId, window) && nId >= kFirstPaneId && nId <= kLastPaneId) return;
  CGameDoc::RemoveWindow(nId);
}

// ---------------------------------------------------------------------------------------
// Pictures.

bool CTarvas3Doc::BuildPalette(CFadePalette* palette) {
  auto* view = dynamic_cast<CVOWindow*>(GetMainView());
  if (palette == nullptr || view == nullptr || !palette->CreateFromDIB(view->GetImage())) return false;
  // The screen keeps no system palette (it is true colour): its reserved entries read black.
  PALETTEENTRY entries[256] = {};
  PALETTEENTRY own[256] = {};
  palette->GetPaletteEntries(0, 256, own);
  // Only the animated range takes the image's colours. PC_RESERVED marks these entries for palette
  // animation, which GDI allows on no others.
  for (int i = CFadePalette::kFirstAnimated; i < CFadePalette::kFirstAnimated + CFadePalette::kAnimatedCount; ++i) {
    entries[i] = own[i];
    entries[i].peFlags = PC_RESERVED;
  }
  return palette->SetPaletteEntries(0, 256, entries) != 0;
}

CDIB* CTarvas3Doc::CreateBlankScreen(CTarvas3View* view) {
  if (view == nullptr) return nullptr;
  RECT client{};
  if (view->m_hWnd != nullptr) view->GetClientRect(&client);
  // Without a window the client rectangle stays zero and the minimum applies; a client of 200 ×
  // 600 gives a 320 × 600 picture.
  const int width = std::max<int>(client.right, 320);
  const int height = std::max<int>(client.bottom, 240);
  CFadePalette palette;
  if (!BuildPalette(&palette)) return nullptr;
  auto image = std::make_unique<CDIB>();
  const BYTE black = static_cast<BYTE>(palette.GetNearestPaletteIndex(RGB(0, 0, 0)));
  if (!image->CreateWithPalette(&palette, width, height, black)) return nullptr;
  // Until here the unique_ptr frees the image on failure; from here the caller owns the one
  // reference.
  CDIB* p = image.release();
  p->AddRef();
  return p;
}

CDIB* CTarvas3Doc::CreateCenteredPicture(CTarvas3View* view, const char* fileName) {
  if (view == nullptr || fileName == nullptr) return nullptr;
  CDIB picture;
  // The row copy below moves one byte per pixel, so other colour depths are refused.
  if (!picture.LoadFromFile(fileName) || picture.GetBitCount() != 8) return nullptr;
  CFadePalette palette;
  if (!palette.CreateFromDIB(&picture)) return nullptr;
  RECT client{};
  if (view->m_hWnd != nullptr) view->GetClientRect(&client);
  const int w = picture.GetWidth();
  const int h = std::abs(picture.GetHeight());
  const int width = std::max<int>(client.right, w);
  const int height = std::max<int>(client.bottom, h);
  auto image = std::make_unique<CDIB>();
  // The fill index 10 does not last: the memset below covers the whole buffer, row padding
  // included.
  if (!image->CreateWithPalette(&palette, width, height, 10)) return nullptr;
  const int stride = image->GetStride();
  const int from = picture.GetStride();
  BYTE* bits = image->GetBits();
  const BYTE* source = picture.GetBits();
  // The field takes the picture's first stored pixel (its bottom-left one).
  std::memset(bits, source[0], static_cast<std::size_t>(stride) * height);
  // Half of the spare room goes on each side: a 640 × 480 picture in a 1000 × 700 pane starts at
  // row 110, byte 180. Both sizes are at least the picture's, so neither offset is negative.
  const int top = (height - h) / 2;
  const int left = (stride - w) / 2;
  for (int row = 0; row < h; ++row)
    std::memcpy(bits + static_cast<std::size_t>(top + row) * stride + left, source + static_cast<std::size_t>(row) * from,
                static_cast<std::size_t>(w));
  image->OnChanged();
  CDIB* p = image.release();
  p->AddRef();
  return p;
}

bool CTarvas3Doc::SetPanePicture(CTarvas3View* pane, CDIB* picture, const char* fileName) {
  // The picture makers report failure as null, so their result can be passed in directly and the
  // message is given in one place.
  if (picture == nullptr) {
    GameMessageBox("%sがオ―プン出來ません", fileName);
    return false;
  }
  SetImage(picture, pane->GetWindowId());
  return true;
}

// ---------------------------------------------------------------------------------------
// The full-window displays.

bool CTarvas3Doc::ShowMovieScreen(bool fade) {
  if (m_displayMode == kDisplayMovie) return false;
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  CTarvas3Frame::CloseTooltip();
  CTarvas3Frame::CloseInfoWindows(1);
  if (frame != nullptr && !MainWindowMinimised()) frame->HideStrategicToolbars(FALSE);
  if (frame != nullptr) frame->GetSplitter().LockSinglePane();
  StopSounds(true);
  if (frame != nullptr) {
    if (fade)
      frame->FadeOut(54, 12, 1);
    else
      frame->FadeOut(1, 1, 1);
  }
  ClearStatusPanes();
  if (frame != nullptr) {
    frame->RemoveSysCommand(SC_CLOSE);
    frame->RemoveSysCommand(5);
    frame->RemoveSysCommand(SC_MAXIMIZE);
    frame->RemoveSysCommand(SC_MINIMIZE);
  }
  // Makes the next title screen put back the system commands just removed.
  m_sysMenuRestored = false;
  m_displayMode = kDisplayMovie;
  if (frame != nullptr) frame->RecordMovieFrameSize();
  CTarvas3View* pane = MainPane();
  if (pane == nullptr) return true;
  pane->SetViewOrigin(POINT{0, 0});
  pane->SetRequestedOrigin(POINT{0, 0});
  if (pane->GetImage() == nullptr) return true;
  CDIB* blank = CreateBlankScreen(pane);
  // The mode is already the movie's by now, so false here means only that the backdrop failed, not
  // that the switch was undone.
  if (blank == nullptr) return false;
  SetImage(blank, pane->GetWindowId());
  return true;
}

bool CTarvas3Doc::ShowTitleScreen(bool stopMusic) {
  if (m_displayMode == kDisplayTitle) return false;
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  // The flag keeps the commands from being added twice when the title is shown again without a
  // movie in between.
  if (!m_sysMenuRestored && frame != nullptr) {
    frame->AddSysCommand(SC_MINIMIZE);
    frame->AddSysCommand(SC_MAXIMIZE);
    frame->AddSysCommand(0);
    frame->AddSysCommand(SC_CLOSE);
    m_sysMenuRestored = true;
  }
  CTarvas3Frame::CloseTooltip();
  CTarvas3Frame::CloseInfoWindows(1);
  if (frame != nullptr && m_displayMode == kDisplayStrategic && !MainWindowMinimised()) frame->HideStrategicToolbars(FALSE);
  if (frame != nullptr) frame->GetSplitter().LockSinglePane();
  StopSounds(stopMusic);
  if (frame != nullptr) frame->FadeOut(54, 12, 1);
  // Map objects are taken out of each view while the screen is faded out, before the title
  // replaces the picture beneath them.
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;)
    if (auto* view = dynamic_cast<CTarvas3View*>(GetNextView(pos)))
      if (CVisualObjectList* list = view->GetVOList()) list->RemoveAll(TRUE);
  CTarvas3View* pane = MainPane();
  if (pane != nullptr) pane->SetRequestedOrigin(POINT{0, 0});
  m_displayMode = kDisplayTitle;
  // A title that cannot be shown is named; the fade still ends, so the frame takes input.
  const bool shown = pane != nullptr && SetPanePicture(pane, CreateCenteredPicture(pane, s_titleName), s_titleName);
  if (frame != nullptr) frame->FadeIn(1, 1, 1);
  ClearStatusPanes();
  return shown;
}

bool CTarvas3Doc::ShowClosingLogo() {
  if (m_displayMode == kDisplayClosingLogo) return false;
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  CTarvas3Frame::CloseTooltip();
  CTarvas3Frame::CloseInfoWindows(1);
  if (frame != nullptr) {
    // At most one of these two applies, by the mode being left; the mode is overwritten only
    // further down.
    if (m_displayMode == kDisplayStrategic && !MainWindowMinimised()) frame->HideStrategicToolbars(FALSE);
    if (m_displayMode == kDisplayBattle && !MainWindowMinimised()) frame->HideWarToolbars(FALSE);
    frame->GetSplitter().LockSinglePane();
  }
  StopSounds(true);
  if (frame != nullptr) frame->FadeOut(54, 12, 1);
  CTarvas3View* pane = MainPane();
  if (m_displayMode == kDisplayBattle && pane != nullptr) {
    pane->SetBufferMode(1);
    if (CVisualObjectList* list = pane->GetVOList()) list->RemoveAll(TRUE);
  }
  ClearStatusPanes();
  // The close command is only disabled here, whereas the movie screen removes it from the menu.
  if (frame != nullptr) frame->EnableSysCommand(SC_CLOSE, FALSE);
  m_displayMode = kDisplayClosingLogo;
  if (pane != nullptr) pane->SetRequestedOrigin(POINT{0, 0});
  const bool shown = pane != nullptr && SetPanePicture(pane, CreateCenteredPicture(pane, s_logoName), s_logoName);
  if (frame != nullptr) frame->FadeIn(54, 12, 1);
  return shown;
}

bool CTarvas3Doc::LeaveWarDisplay(bool fade) {
  if (m_displayMode == kDisplayStrategic) return false;
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  CTarvas3Frame::CloseTooltip();
  if (m_displayMode == kDisplayBattle)
    if (CWarInfoDlg* info = g_World.Battle().InfoDlg()) info->HideBattleWindows();
  if (frame != nullptr && m_displayMode == kDisplayBattle && !MainWindowMinimised()) frame->HideWarToolbars(FALSE);
  if (frame != nullptr) {
    // One pane is left for the fade; splitting is allowed again after it, before the map is
    // loaded.
    frame->GetSplitter().CollapseToOnePane();
    if (fade) frame->FadeOut(54, 12, 1);
    frame->GetSplitter().AllowSplitting();
  }
  m_displayMode = kDisplayStrategic;
  bool ok = true;
  for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
    auto* view = dynamic_cast<CTarvas3View*>(GetNextView(pos));
    if (view == nullptr) continue;
    // Forgets the hover position of the earlier display; -1 is no position on the map.
    view->m_nHoverX = view->m_nHoverY = -1;
    view->SetBufferMode(1);
    if (LoadImage(CTarvas3View::MapPictureName(), TRUE, view->GetWindowId()) == nullptr) {
      // A map picture that cannot be read is named; the frame still fades back in.
      GameMessageBox("%sがオ―プン出來ません", CTarvas3View::MapPictureName());
      ok = false;
      break;
    }
    // Centring needs the map picture in place, so it follows the load. The cell saved under the
    // pane's id is used: 59649 reads entry 1. A failed rebuild afterwards spoils the result but
    // does not stop the other panes.
    view->CentreOn(SavedPaneCell(view->GetWindowId()), true);
    if (!view->RebuildVOs()) ok = false;
  }
  if (frame != nullptr) {
    frame->SetMenu(&frame->GetMainMenu());
    // Gives the panes back their date, names and prices, which the battle had replaced.
    frame->GetStatusBar().ResetPanes();
    // A frame that is still busy is faded in even when no fade was asked for.
    if (fade || frame->IsBusy()) frame->FadeIn(54, 12, 1);
    if (!MainWindowMinimised()) frame->ShowStrategicToolbars(FALSE);
  }
  // The information windows return only after every step succeeded and while no unit is selected.
  if (ok && g_World.UnitController().SelectedUnit() == nullptr) CTarvas3Frame::ShowInfoWindows();
  return ok;
}
