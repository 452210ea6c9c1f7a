// The document: the display mode every screen reads, the three full-window pictures (the movie
// backdrop, the title, the closing logo) with their palette, the tile grid of the strategic
// map's picture, the map panes' registrations and the question asked when the main window
// closes; the five picture sheets, read one cell at a time, and the two picture blocks of
// "MainCG.zd"; the layer pictures of the middle map and the popups (app/map/LayerPictures.cpp).
#pragma once
#include <string>

#include "framework/app/GameDoc.h"
#include "framework/data/DataFile.h"
#include "world/Values.h"
#include "world/map/MapPoint.h"

class CArea;
class CCity;
class CCityList;
class CCultureItem;
class CDaughter;
class CFadePalette;
class CGeneral;
class CProduct;
class CRoad;
class CWall;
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
  // ---- picture sheets and small pictures (Tarvas3DocPictures.cpp) ----
  // The sheets in the order they are opened.
  enum ESheet { kMenSheet, kWomenSheet, kProductSheet, kItemSheet, kEventSheet, kSheetCount };
  static constexpr u32 kSpriteBlockBytes = 991044;
  static constexpr u32 kSmallPictureBlockBytes = 64768;
  static constexpr int kSmallPictureCount = 56;
  static constexpr int kNoPersonFace = 617;
  static const char* SheetName(int sheet);
  static const char* DataFileName() { return "MainCG.zd"; }

  // The 64 × 80 face of the person (face 617 without one) from the men's face sheet, through
  // the one-face cache; of the consort, or the daughter (her mother's culture zone), from the
  // women's face sheet. 80 × 80 pictures of a product and a culture item, event picture 0..4 of
  // 280 × 160. Each top row first into width × height bytes; false without a record or when
  // the cell could not be read whole.
  bool ReadFaceCell(CGeneral* person, u8* destination);
  bool ReadWomanFaceCell(CWife* consort, u8* destination);
  bool ReadDaughterFaceCell(CDaughter* daughter, u8* destination);
  bool ReadProductCell(CProduct* product, u8* destination);
  bool ReadItemCell(CCultureItem* item, u8* destination);
  bool ReadEventCell(int n, u8* destination);
  // The couple's picture of the consort: cell face + 182 of the women's sheet (its second
  // half), her face number at most 181.
  bool ReadCoupleFaceCell(CWife* consort, u8* destination);
  // Top-down 8-bit images of those cells in the main view's palette, with one reference; null
  // on failure.
  CDIB* CreateFaceImage(CGeneral* person);
  CDIB* CreateWomanFaceImage(CWife* consort);
  CDIB* CreateDaughterFaceImage(CDaughter* daughter);
  CDIB* CreateProductImage(CProduct* product);
  CDIB* CreateItemImage(CCultureItem* item);
  CDIB* CreateEventImage(int n);
  // 64 x 80 faces of either sheet by their number, one reference; null on failure.
  CDIB* CreateFaceImageOf(u32 face);
  CDIB* CreateWomanFaceImageOf(u32 face);
  // Small picture n (0..55) of "MainCG.zd" over the block's memory, bottom-up; the block must
  // outlive the image. Null for another n or before the file is read.
  CDIB* CreateSmallPicture(int n);
  // Map sprite `picture` copied into a top-down image of the main view's palette, its
  // transparent pixels in the palette's colour nearest to `ground`, one reference; null for a
  // picture outside the table or before the sprite block is read.
  CDIB* CreateMapSpriteImage(s32 picture, COLORREF ground);
  // The sprite pixels of "MainCG.zd" (the map's sprite table addresses them).
  CGlobalBlock& SpriteMemory() { return m_spriteBlock; }
  CGlobalBlock& SmallPictureMemory() { return m_smallPictureBlock; }
  // ---- layer pictures of the middle map and the popups (app/map/LayerPictures.cpp) ----
  // Each frees the buffer found at *buffer, stores a new zero-filled one (rows top first, the
  // rectangle's width raised to a multiple of 4) and its rectangle in middle-map picture
  // coordinates. Colour 0 is transparent.
  void RenderRuleMap(u8** buffer, RECT* rect);
  void RenderRegionMap(u8** buffer, RECT* rect, CArea* region, u8 colour);
  void RenderCityMap(u8** buffer, RECT* rect, int mode, CCityList* highlight, CCity* selected);
  void RenderCitySquares(int scenario, CCity* first, int count, u8** buffer, RECT* rect, int mode,
                         CCityList* highlight, CCity* selected);
  void RenderCityMarker(u8** buffer, RECT* rect, CCity* city);
  void RenderAllRoads(u8** buffer, RECT* rect);
  void RenderAllWalls(u8** buffer, RECT* rect);
  void RenderSeaRoutes(u8** buffer, RECT* rect);
  // One road's or wall's cells over the construction lists' map: the selected one in its own
  // colours, the built cells in another when they are shown.
  void RenderRoad(u8** buffer, RECT* rect, const CRoad* road, bool selected, bool showBuilt);
  void RenderWall(u8** buffer, RECT* rect, const CWall* wall, bool selected, bool showBuilt);
  // The 8 × 8 legend square of kind 0, 1 or another, top-down in the main view's palette.
  CDIB* CreateLegendMarker(int kind);
  // The palette index of the nation in the scenario's colour table.
  static u8 NationColour(int scenario, u32 nation);

  bool SheetOpen(int sheet) const { return sheet >= 0 && sheet < kSheetCount && m_sheets[sheet] != INVALID_HANDLE_VALUE; }
  // Checks and opens the five sheets and reads "MainCG.zd" whole (the new document's step);
  // the first sheet that fails its check, or a "MainCG.zd" that cannot be opened or is shorter
  // than its two blocks, is named in its message and gives false. Files opened before stay
  // open until ClosePictureFiles.
  bool OpenPictureFiles();
  void ClosePictureFiles();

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

  bool ReadCell(int sheet, int cell, u8* destination);
  // A top-down image of the size in the main view's palette whose bits the reader fills.
  template <typename Reader>
  CDIB* CreateCellImage(int width, int height, Reader read);

  HANDLE m_sheets[kSheetCount] = {INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE,
                                  INVALID_HANDLE_VALUE};
  HANDLE m_dataFile = INVALID_HANDLE_VALUE;
  CGlobalBlock m_spriteBlock;
  CGlobalBlock m_smallPictureBlock;

  int m_displayMode = kDisplayNone;
  CMapPoint m_paneCells[4];
  bool m_sysMenuRestored = false;
};

// The sheet check: the file opened for reading into the handle (which stays open in every
// case), an 8-bit BMP with a 40-byte information header of the given size; otherwise its
// message with the file name and false.
bool CheckSheetFile(HANDLE* handle, const char* name, int width, int height);
// Cell i of a sheet of C × R cells of w × h bytes (pixels from byte 1078, bottom row first),
// top row first into the destination; false, the destination's contents undefined, when a
// move or a read falls short.
bool ReadSheetCell(HANDLE file, int w, int h, int columns, int rows, int cell, u8* destination);
// The sea-route line from cell a to cell b in the layer's pixels (two per cell), clipped to
// the layer of the row length and height.
void DrawRouteLine(const CMapPoint& a, const CMapPoint& b, u8 colour, u8* pixels, int rowLength, int height = 225);
// Forgets the face the one-face cache holds (the sheets closed or changed).
void EmptyFaceCache();

// Tests may read faces of their own: an entry left null reads the document's sheets.
struct CFaceCellServices {
  bool (*m_readFaceCell)(CGeneral* person, u8* destination);
  bool (*m_readWomanFaceCell)(CWife* consort, u8* destination);
};
extern CFaceCellServices g_FaceCellServices;
void ResetFaceCellServices();

// Tests may give a sprite block of their own: null reads the document's, from "MainCG.zd".
struct CSpriteBlockServices {
  const u8* (*m_spriteBlock)();
};
extern CSpriteBlockServices g_SpriteBlockServices;
void ResetSpriteBlockServices();
