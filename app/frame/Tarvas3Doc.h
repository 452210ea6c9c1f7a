// The document: the display mode every screen reads, the three full-window pictures (the movie
// backdrop, the title, the closing logo) with their palette, the tile grid of the strategic
// map's picture, the map panes' registrations and the question asked when the main window
// closes. The picture sheets, "MainCG.zd" and the layer pictures come with the frame commands.
#pragma once
#include <string>

#include "framework/app/GameDoc.h"
#include "world/Values.h"
#include "world/map/MapPoint.h"

class CDaughter;
class CFadePalette;
class CGeneral;
class CWife;
class CTarvas3View;
class CVisualObject;
struct CMapSpriteEntry;

class CTarvas3Doc : public CGameDoc {
  DECLARE_DYNCREATE(CTarvas3Doc)

 public:
  // Display modes.
  static constexpr int kDisplayStrategic = 0;
  static constexpr int kDisplayBattle = 1;
  static constexpr int kDisplayMovie = 2;
  static constexpr int kDisplayTitle = 3;
  static constexpr int kDisplayClosingLogo = 4;
  static constexpr int kDisplayNone = 5;
  static constexpr UINT kFirstPaneId = 59648;
  static constexpr UINT kLastPaneId = 59651;

  // Records itself as the world's document; the destructor takes it out again.
  CTarvas3Doc();
  ~CTarvas3Doc() override;

  int DisplayMode() const { return m_displayMode; }
  void SetDisplayMode(int mode) { m_displayMode = mode; }
  // The cell each map pane showed when the battle display began, by pane id − 59648.
  CMapPoint& SavedPaneCell(UINT paneId) { return m_paneCells[paneId >= kFirstPaneId && paneId <= kLastPaneId ? paneId - kFirstPaneId : 0]; }

  // The full-window displays; each is false when the mode is already the target one.
  bool ShowMovieScreen(bool fade);
  bool ShowTitleScreen(bool stopMusic);
  bool ShowClosingLogo();
  // Back from the battle display (or a full-window picture) to the strategic map, with a fade
  // when asked; false when the mode is already 0 or a pane's map picture cannot be loaded.
  bool LeaveWarDisplay(bool fade);
  // Into the battle display; FALSE when it shows already.
  BOOL EnterWarDisplay();
  // The 64 × 80 face of the person (face 617 without one) from the men's face sheet, of the
  // consort from the women's face sheet, top row first into 5,120 bytes; false when it could
  // not be read.
  bool ReadFaceCell(CGeneral* person, u8* destination);
  bool ReadWomanFaceCell(CWife* consort, u8* destination);
  // New 64 x 80 pictures of faces, each with no reference yet (null when none can be made): a
  // person's from the men's face sheet (none gives face 617), a consort's or a daughter's
  // from the women's, and a face of either sheet by its number.
  CDIB* CreateFaceImage(CGeneral* person);
  CDIB* CreateWomanFaceImage(CWife* consort);
  CDIB* CreateDaughterFaceImage(CDaughter* daughter);
  CDIB* CreateFaceImageOf(u32 face);
  CDIB* CreateWomanFaceImageOf(u32 face);
  // A new 280 x 160 picture of the events sheet for a notice's kind (0 cold wave, 1 drought,
  // 2 plague, 3 city title, 4 fall of a nation).
  CDIB* CreateEventPicture(int kind);

  // Pictures for a pane: black of the pane's size (at least 320 × 240) in the palette of
  // BuildPalette; a picture file centred on a field of its bottom-left pixel at least the
  // pane's size. Null on failure. Each comes with one reference.
  CDIB* CreateBlankScreen(CTarvas3View* view);
  CDIB* CreateCenteredPicture(CTarvas3View* view, const char* fileName);
  // The main view's palette with the system's colours at 0..9 and 246..255.
  bool BuildPalette(CFadePalette* palette);

  // ---- the strategic map's objects (app/map/MapObjects.cpp) ----
  // The sprite block: the pixels of the map sprite table, the first block of "MainCG.zd";
  // null while it has not been read.
  const u8* SpriteBlock();
  // The picture number of an object (tag, record, one flag bit); -1 when the record's data
  // give no picture of the table.
  static s32 MapObjectPicture(u32 tag, const void* record, u32 flags);
  // The depth of an object: the row of its cell × 15 plus its layer.
  static s32 ObjectZ(u32 tag, const void* record, u32 flags);
  // Whether the object is drawn in two frames.
  static bool IsAnimatedObject(u32 tag, const void* record, u32 flags);
  // A new object over the picture at the cell's tile (z −1: the rule's); null when the
  // picture, its second frame or the block cannot serve.
  CVisualObject* CreateMapObjectVO(s32 picture, u32 tag, const void* record, u32 flags, const CMapPoint& position,
                                   s32 z, bool animate);

  // CGameDoc
  CView* GetMainView() override;
  BOOL GetMainImageName(std::string* pName) override;
  BOOL GetMapInfo(MAPGRIDINFO* pGrid, LPCSTR lpszPath, UINT nId) override;
  void RemoveWindow(UINT nId) override;
  // CDocument
  BOOL OnNewDocument() override;
  void DeleteContents() override;
  BOOL CanCloseFrame(CFrameWnd* pFrame) override;

 private:
  // Makes the full-window picture for pane (0, 0); false (after naming the file) when it
  // cannot be made.
  bool SetPanePicture(CTarvas3View* pane, CDIB* picture, const char* fileName);

  int m_displayMode = kDisplayNone;
  CMapPoint m_paneCells[4];
  bool m_sysMenuRestored = false;
};

// Stand-ins for the face sheets until the document reads them (DocStubs.cpp); tests may
// replace the entries.
struct CFaceCellServices {
  bool (*m_readFaceCell)(CGeneral* person, u8* destination);
  bool (*m_readWomanFaceCell)(CWife* consort, u8* destination);
};
extern CFaceCellServices g_FaceCellServices;
// Puts the stand-ins back.
void ResetFaceCellServices();

// Stand-in for the sprite block until the document reads "MainCG.zd" (DocStubs.cpp): the first
// 991,044 bytes of the file, read once; null when the file is shorter or missing. Tests may
// give their own block.
struct CSpriteBlockServices {
  const u8* (*m_spriteBlock)();
};
extern CSpriteBlockServices g_SpriteBlockServices;
void ResetSpriteBlockServices();
