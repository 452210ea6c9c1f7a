// The scene window: a 640 × 480 stage of visual objects over a background picture, an exit
// button, a help button and, for the banquet, a gauge. It knows its client only through five
// operations (attach, play, step, can-exit, click) and turns the client's stage commands into
// visual objects; its 660 ms timer plays the client on the first tick and steps it after.
#pragma once
#include <memory>

#include "app/dialogs/Tarvas3Dlg.h"
#include "events/scenes/Scene.h"
#include "events/scenes/ScenePictures.h"
#include "framework/visual/VOCtrl.h"

class CCanvas8;

// The gauge's picture and bar.
struct CGaugeDescriptor {
  u8* picture = nullptr;  // 432 × 32, owned by the scene window
  s16 width = 432;
  s16 height = 32;
  s16 barX = 16;
  s16 barY = 8;
  s32 length = 400;
  s32 step = 4;
  s32 barHeight = 16;
};

class CSceneGauge : public CTarvas3Dlg {
 public:
  static constexpr int kControl = 1128;

  CSceneGauge(UINT windowId, const CGaugeDescriptor& gauge, int level, int effect);
  ~CSceneGauge() override;
  BOOL CreateIn(CWnd* parent, int x, int y);
  // Moves the level one point at a time to the value (0..100), at least 12 ms a point.
  void MoveTo(int value);
  // Sets the level at once, redrawing when asked.
  void SetLevel(int value, bool redraw);
  int Level() const { return m_level; }
  // The bar's part beyond the level, filled with 223.
  RECT FillRect() const;
  CCanvas8* Canvas() const { return m_canvas; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  void Draw();

  UINT m_windowId;
  CGaugeDescriptor m_gauge;
  int m_level;
  int m_effect;
  CCanvas8* m_canvas = nullptr;
  CDIB* m_image = nullptr;
  CVisualObjectList m_objects;
  CVOCtrl m_ctrl;
};

class CDinnerDlg : public CTarvas3Dlg {
 public:
  static constexpr UINT_PTR kTimer = 227;
  static constexpr UINT kTickMs = 660;
  static constexpr int kExitButton = 1063;
  static constexpr int kGaugeHost = 1282;
  static constexpr int kSidePicture = 1358;
  static constexpr UINT kGaugeWindowId = 234;

  // The client's operations; each caller binds them to the scene's slots.
  struct CClient {
    void* object;
    void (*attach)(void* client, CDinnerDlg* window);
    void (*play)(void* client);
    void (*step)(void* client);
    int (*canExit)(void* client);
    int (*click)(void* client, int kind, void* object);
  };
  static CClient SceneClient(CScene* scene);

  CDinnerDlg(CScene* scene, int gauge, const char* caption, CWnd* parent);
  CDinnerDlg(const CClient& client, int gauge, const char* caption, CWnd* parent);
  ~CDinnerDlg() override;

  int StageCommand(const StageCommand& command);
  void SetBackground(u32 id);
  void FadeToBackground(u32 id);
  // The whole stage redrawn in one update.
  void RedrawStage();
  void ResetPictures();
  void EnableExit(BOOL enable);
  void SetGauge(int value);
  BOOL IsSpeechShown() const;

  u32 m_bTooltips = 1;
  CVOCtrl& Stage() { return m_stage; }
  CSceneBackground& Background() { return m_background; }
  CSceneProps& Props() { return m_props; }
  CSceneSprites& Sprites() { return m_sprites; }
  CSceneGauge* Gauge() const { return m_pGauge; }
  CVisualObjectList& Objects() { return m_objects; }
  bool Started() const { return m_bStarted != 0; }
  // The flushes of the stage so far (every begin-update/end-update pair that drew).
  int Flushes() const { return m_nFlushes; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnTimer(UINT_PTR nIDEvent);
  void OnExit();
  void OnHelp() {}
  void OnDestroy();
  void OnOK() override {}
  void OnCancel() override {}

  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  CVisualObject* MakeObject(u32 kind, void* object, u32 extra);
  int Add(u32 kind, void* object, u32 extra, bool queue);
  int Remove(u32 kind, void* object, u32 extra);
  void FlushRows(LONG top, LONG bottom);

  const char* m_caption;
  CSceneGauge* m_pGauge = nullptr;
  CSceneBackground m_background;
  CSceneProps m_props;
  CSceneSprites m_sprites;
  CClient m_client;
  u32 m_bStarted = 0;
  CVOCtrl m_stage;
  CVOUpdateSink m_sink;
  CGaugeDescriptor m_gauge;
  bool m_bGauge;
  u8* m_pSidePicture = nullptr;
  CDIB* m_pSideImage = nullptr;
  CVOCtrl m_side;
  CDIB* m_pStageImage = nullptr;
  CVisualObjectList m_objects;
  // Sprites over the scene's canvases, one per stage object that shows a canvas.
  int m_nFlushes = 0;
};

// Shows the current scene in the scene window.
void RunCurrentScene();
