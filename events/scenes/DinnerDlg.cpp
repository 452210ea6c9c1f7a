/*
 * Runs a modal window on which a client stages figures, speech and pictures, and sends the user's
 * clicks back to that client. Commands reach WindowProc as VOCM_UPDATEHINT, and StageCommand turns
 * them into visual objects in m_objects, which the stage control shows over the background. Each
 * object stores the command's kind, client pointer and extra value: Remove matches on those three,
 * and clicks hand back the first two. OnInitDialog attaches the client before it sets the timer,
 * and stage clicks are forwarded from the first visible tick on. Images are made over pixel
 * buffers held elsewhere, so the order of destruction matters.
 */
#include "events/scenes/DinnerDlg.h"

#include <algorithm>
#include <cstring>

#include "app/frame/MainFrame.h"
#include "app/frame/Tarvas3Frame.h"
#include "events/EventPictureDlg.h"
#include "events/EventScript.h"
#include "events/Events.h"
#include "events/scenes/SceneFigure.h"
#include "framework/pictures/Canvas8.h"
#include "framework/pictures/Sprite.h"
#include "platform/loop/App.h"
#include "platform/loop/Clock.h"
#include "res/Resource.h"

namespace {

// A sprite over a canvas's pixels, with the object's reference.
CSprite* CanvasSprite(CCanvas8* canvas) {
  // Without pixels, or when attaching fails, the result is null and nothing stays allocated.
  // MakeObject then still creates its object, just without an image.
  if (canvas == nullptr || canvas->m_pPixels == nullptr) return nullptr;
  auto* sprite = new CSprite;
  if (!sprite->Attach8Bit(canvas->m_nWidth, canvas->m_nHeight, canvas->m_pPixels)) {
    delete sprite;
    return nullptr;
  }
  sprite->m_nColorKey = 0;
  sprite->AddRef();
  return sprite;
}

int NonNegative(int v) { return v < 0 ? 0 : v; }

}  // namespace

// ---- the gauge ----

CSceneGauge::CSceneGauge(UINT windowId, const CGaugeDescriptor& gauge, int level, int effect)
    : CTarvas3Dlg(IDD_SCENE_GAUGE, nullptr), m_windowId(windowId), m_gauge(gauge), m_level(level), m_effect(effect) {
  m_canvas = new CCanvas8(m_gauge.width, m_gauge.height);
}

CSceneGauge::~CSceneGauge() {
  // The image was made from the canvas, so the canvas goes last.
  m_objects.RemoveAll(TRUE);
  if (m_image != nullptr) m_image->Release();
  delete m_canvas;
}

BOOL CSceneGauge::CreateIn(CWnd* parent, int x, int y) {
  const DialogTemplate* t = FindDialogTemplate(IDD_SCENE_GAUGE);
  if (t == nullptr) return FALSE;
  // The template is changed in a copy, so the shared popup template stays as it was for later
  // dialogs. FALSE comes back when the template is missing or the window cannot be created.
  DialogTemplate child = *t;
  child.style = (child.style & ~WS_POPUP) | WS_CHILD | WS_VISIBLE;
  if (!CreateIndirect(&child, parent)) return FALSE;
  SetDlgCtrlID(static_cast<int>(m_windowId));
  MoveWindow(x, y, m_gauge.width, m_gauge.height);
  return TRUE;
}

BOOL CSceneGauge::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  m_ctrl.SubclassDlgItem(kControl, this);
  m_ctrl.MoveWindow(0, 0, m_gauge.width, m_gauge.height, FALSE);
  // The image is made once. Draw later writes to the canvas and marks the control dirty without
  // making it again, so the gauge relies on the image showing the canvas's own pixels.
  m_image = m_canvas->MakeDIB(ScenePalette());
  if (m_image != nullptr) m_image->AddRef();
  m_ctrl.SetPaletteMode(1);
  Draw();
  m_ctrl.ResetBuffer(m_image);
  return TRUE;
}

// The picture control asks its parent for what it shows: the image and the object list go back
// through the pointer in lParam. Update hints are answered with 0, as the gauge takes no stage
// commands.
LRESULT CSceneGauge::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case VOCM_GETIMAGE:
      if (m_image == nullptr) break;
      *reinterpret_cast<CDIB**>(lParam) = m_image;
      return 1;
    case VOCM_GETVOLIST:
      *reinterpret_cast<CVisualObjectList**>(lParam) = &m_objects;
      return 1;
    case VOCM_UPDATEHINT: return 0;
    default: break;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

RECT CSceneGauge::FillRect() const {
  // Level 60 at step 4 gives 240 filled, so with the default bar the rectangle runs from x 256 to
  // 416 and y 8 to 24. Level 100 gives 400 and an empty rectangle; the minimum stops a larger
  // product from passing the bar's end.
  const int filled = std::min(m_level * m_gauge.step, m_gauge.length);
  return RECT{m_gauge.barX + filled, m_gauge.barY, m_gauge.barX + m_gauge.length, m_gauge.barY + m_gauge.barHeight};
}

void CSceneGauge::Draw() {
  // The whole picture is laid down first, wiping the previous fill. Without it a rising level
  // would leave the old 223 pixels standing.
  if (m_gauge.picture != nullptr)
    m_canvas->Blit(0, 0, m_gauge.width, m_gauge.height, m_gauge.picture, 0);
  const RECT r = FillRect();
  m_canvas->m_nColor = 223;
  m_canvas->DrawRect(static_cast<s16>(r.left), static_cast<s16>(r.top), static_cast<s16>(r.right - r.left),
                     static_cast<s16>(r.bottom - r.top), 1);
  // Before the control exists just the canvas is updated; OnInitDialog shows it afterwards.
  if (m_ctrl.m_hWnd != nullptr) {
    const RECT all{0, 0, m_gauge.width, m_gauge.height};
    m_ctrl.BeginUpdate();
    m_ctrl.AddDirtyRect(&all);
    m_ctrl.EndUpdate();
  }
}

void CSceneGauge::SetLevel(int value, bool redraw) {
  m_level = std::clamp(value, 0, 100);
  if (redraw) Draw();
}

// Blocks the caller until the level arrives: from 100 down to 90 is ten redraws and at least 120
// ms. The clamp also guarantees that the loop ends, since steps of one are sure to meet a value in
// 0..100.
void CSceneGauge::MoveTo(int value) {
  value = std::clamp(value, 0, 100);
  while (m_level != value) {
    // Unsigned subtraction of tick counts stays right when the counter wraps round.
    const DWORD start = GetTickCount();
    m_level += m_level < value ? 1 : -1;
    Draw();
    // A step can land on 100 only from below, so the effect marks a gauge that has just filled. A
    // gauge already at 100 does not enter the loop and stays silent, as does one with effect -1.
    if (m_level == 100 && m_effect != -1) g_EventScriptServices.m_playEffect(m_effect);
    while (GetTickCount() - start < 12) Sleep(1);
  }
}

// ---- the scene window ----

BEGIN_MESSAGE_MAP(CDinnerDlg, CTarvas3Dlg)
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_BN_CLICKED(kExitButton, OnExit)
  ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

CDinnerDlg::CClient CDinnerDlg::SceneClient(CScene* scene) {
  // Lambdas without captures convert to plain function pointers, and each calls the scene's
  // virtual method. The scene is not owned here and must outlive the window.
  CClient c;
  c.object = scene;
  c.attach = [](void* s, CDinnerDlg* w) { static_cast<CScene*>(s)->AttachWindow(w); };
  c.play = [](void* s) { static_cast<CScene*>(s)->Play(); };
  c.step = [](void* s) { static_cast<CScene*>(s)->Step(); };
  c.canExit = [](void* s) { return static_cast<CScene*>(s)->CanExit(); };
  c.click = [](void* s, int kind, void* o) { return static_cast<CScene*>(s)->OnClick(kind, o); };
  return c;
}

CDinnerDlg::CDinnerDlg(CScene* scene, int gauge, const char* caption, CWnd* parent)
    : CDinnerDlg(SceneClient(scene), gauge, caption, parent) {}

// The caption is kept as a bare pointer and read in OnInitDialog, so the caller's buffer must live
// at least that long.
CDinnerDlg::CDinnerDlg(const CClient& client, int gauge, const char* caption, CWnd* parent)
    : CTarvas3Dlg(IDD_DINNER, parent), m_caption(caption), m_client(client), m_bGauge(gauge != 0) {
  CVOCtrl::RegisterClass();
  m_sink.m_pWindow = &m_stage;
  m_objects.SetSink(&m_sink);
  // The size must match the descriptor's default width and height, because the gauge blits that
  // many pixels from this buffer.
  if (m_bGauge) m_gauge.picture = new u8[432 * 32]();
  m_pSidePicture = new u8[64 * 32]();
}

CDinnerDlg::~CDinnerDlg() {
  // Detached first, so that emptying the list does not send updates through the sink to the stage
  // control.
  m_objects.SetSink(nullptr);
  m_objects.RemoveAll(TRUE);  // before the pictures they show
  // The gauge's copy of the descriptor points at m_gauge.picture, so the gauge goes before that
  // buffer is freed.
  delete m_pGauge;
  if (m_pStageImage != nullptr) m_pStageImage->Release();
  if (m_pSideImage != nullptr) m_pSideImage->Release();
  delete[] m_gauge.picture;
  delete[] m_pSidePicture;
}

BOOL CDinnerDlg::OnInitDialog() {
  SetWindowText(m_caption != nullptr ? m_caption : "");
  CTarvas3Dlg::OnInitDialog();
  m_stage.SubclassDlgItem(IDC_SCENE_STAGE, this);
  if (m_bGauge) {
    // Loaded before CreateIn, whose OnInitDialog already draws from this picture.
    LoadSceneBackground(kGaugeEntry, m_gauge.picture);
    // The starting level is 400 / 4 = 100, a full gauge, and -1 means no effect sound.
    m_pGauge = new CSceneGauge(kGaugeWindowId, m_gauge, m_gauge.length / m_gauge.step, -1);
    m_pGauge->CreateIn(this, 88, 490);
    LoadSceneBackground(kGaugeSideEntry, m_pSidePicture);
    m_side.SubclassDlgItem(kSidePicture, this);
    CCanvas8 side(64, 32, m_pSidePicture);
    m_pSideImage = side.MakeDIB(ScenePalette());
    if (m_pSideImage != nullptr) {
      m_pSideImage->AddRef();
      m_side.SetOwnImage(m_pSideImage);
      m_pSideImage->AddRef();
      m_side.ResetBuffer(m_pSideImage);
    }
  }
  Layout();
  m_background.Load(kPlainBackground);
  // The stage image is made once, over the background's pixels. SetBackground and FadeToBackground
  // change those pixels and just mark rows dirty, so the image must go on showing the same buffer.
  CCanvas8 over(kStageWidth, kStageHeight, m_background.Pixels());
  m_pStageImage = over.MakeDIB(ScenePalette());
  if (m_pStageImage != nullptr) m_pStageImage->AddRef();
  m_stage.SetPaletteMode(1);
  m_stage.ResetBuffer(m_pStageImage);
  // Attached once the stage has its image and before the timer starts, so the client knows its
  // window before the first play or step.
  if (m_client.attach) m_client.attach(m_client.object, this);
  SetTimer(kTimer, kTickMs);
  EnableExit(FALSE);
  return TRUE;
}

void CDinnerDlg::Layout() {
  // The 42 extra rows hold the gauge, the side picture and the two buttons below the stage.
  const int height = m_bGauge ? 527 : 485;
  RECT frame{0, 0, 649, height};
  // Enlarges the rectangle by borders and caption, so that 649 by height is left as client area.
  AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
  const int w = frame.right - frame.left;
  const int h = frame.bottom - frame.top;
  m_stage.MoveWindow(4, 4, kStageWidth, kStageHeight, FALSE);
  const int controls[] = {kSidePicture, kExitButton, IDC_HELP_BUTTON};
  for (int id : controls)
    if (CWnd* c = GetDlgItem(id)) c->ShowWindow(m_bGauge ? SW_SHOW : SW_HIDE);
  // The gauge stands in the host's place; the host itself is never seen.
  if (CWnd* c = GetDlgItem(kGaugeHost)) c->ShowWindow(SW_HIDE);
  if (m_bGauge) {
    if (CWnd* c = GetDlgItem(kSidePicture)) c->MoveWindow(16, 490, 64, 32, FALSE);
    if (CWnd* c = GetDlgItem(kExitButton)) c->MoveWindow(534, 490, 80, 32, FALSE);
    if (CWnd* c = GetDlgItem(IDC_HELP_BUTTON)) c->MoveWindow(616, 490, 24, 32, FALSE);
    // With the default 432 × 32 gauge this gives x = 104 - 16 = 88 and y = 490, the place CreateIn
    // used. A larger gauge stays centred on the same spot.
    if (m_pGauge != nullptr && m_pGauge->m_hWnd != nullptr)
      m_pGauge->MoveWindow(NonNegative(104 - NonNegative(m_gauge.width - 400) / 2), NonNegative(490 - NonNegative(m_gauge.height - 32) / 2),
                           m_gauge.width, m_gauge.height, FALSE);
  }
  RECT owner{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr && main != this) main->GetWindowRect(&owner);
  int x = (owner.left + owner.right - w) / 2;
  int y = (owner.top + owner.bottom - h) / 2;
  RECT work;
  GetWorkAreaRect(&work);
  // The left and top limits are applied last, so a window larger than the work area keeps its
  // upper left corner visible.
  x = std::max<int>(work.left, std::min<int>(x, work.right - w));
  y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
  MoveWindow(x, y, w, h, FALSE);
}

void CDinnerDlg::OnDestroy() {
  CTarvas3Frame::CloseTooltip();
  KillTimer(kTimer);
  // Just the window goes here; the gauge object itself is deleted in the destructor.
  if (m_pGauge != nullptr && m_pGauge->m_hWnd != nullptr) m_pGauge->DestroyWindow();
  CTarvas3Dlg::OnDestroy();
}

void CDinnerDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTimer) return;
  if (!IsWindowVisible()) return;
  if (!m_bStarted) {
    // Set before the call, because play may run long and handle messages: a tick arriving
    // meanwhile then goes to step instead of starting the scene twice.
    m_bStarted = 1;
    if (m_client.play) m_client.play(m_client.object);
  } else if (m_client.step) {
    m_client.step(m_client.object);
  }
}

void CDinnerDlg::OnExit() {
  // A client without canExit may be closed at once. OnOK and OnCancel are empty, so Enter and
  // Escape do not end the dialog.
  if (m_client.canExit == nullptr || m_client.canExit(m_client.object)) EndDialog(0);
}

LRESULT CDinnerDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == VOCM_UPDATEHINT && wParam == static_cast<WPARAM>(IDC_SCENE_STAGE))
    return lParam != 0 ? StageCommand(*reinterpret_cast<const ::StageCommand*>(lParam)) : 0;
  if (message == VOCM_GETIMAGE && m_pStageImage != nullptr) {
    *reinterpret_cast<CDIB**>(lParam) = m_pStageImage;
    return 1;
  }
  if (message == VOCM_GETVOLIST) {
    *reinterpret_cast<CVisualObjectList**>(lParam) = &m_objects;
    return 1;
  }
  // Before the first tick has started the client, commands skip this block and go to the base
  // class.
  if (message == WM_COMMAND && m_bStarted) {
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == IDC_SCENE_STAGE && code == VOCN_LBUTTONDOWN) {
      auto* object = reinterpret_cast<CVisualObject*>(lParam);
      if (m_client.click == nullptr) return 0;
      // While a speech is up, a click anywhere on the stage counts as a click on the speech,
      // whatever object lies under it.
      if (IsSpeechShown()) {
        m_client.click(m_client.object, kStageSpeech, nullptr);
      } else if (object == nullptr) {
        m_client.click(m_client.object, -1, nullptr);
      } else {
        INT_PTR data = 0;
        // Tag and data are the kind and client pointer stored by MakeObject, so the client gets
        // its own object back.
        const int tag = object->GetTag(&data);
        if (data != 0) m_client.click(m_client.object, tag, reinterpret_cast<void*>(data));
      }
      return 0;
    }
    if (id == IDC_SCENE_STAGE && code == VOCN_MOUSEMOVE) {
      auto* object = reinterpret_cast<CVisualObject*>(lParam);
      if (m_bTooltips && !IsSpeechShown() && object != nullptr) {
        INT_PTR data = 0;
        if (object->GetTag(&data) == kStageFigure && data != 0) {
          if (const char* name = reinterpret_cast<CSceneFigure*>(data)->Name()) CTarvas3Frame::ShowTooltip(name);
        }
      } else {
        CTarvas3Frame::CloseTooltip();
      }
      return 0;
    }
    if (id == 256 && code == 0) {
      if (m_client.click) m_client.click(m_client.object, 0, reinterpret_cast<void*>(lParam));
      return 0;
    }
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

// ---- stage commands ----

CVisualObject* CDinnerDlg::MakeObject(u32 kind, void* object, u32 extra) {
  if (object == nullptr) return nullptr;
  CDIB* image = nullptr;
  int x = 0, y = 0, z = 100;
  switch (kind) {
    case kStageFigure:
    case kStageFigureOverlay: {
      auto* f = static_cast<CSceneFigure*>(object);
      const u32 own = f->SpriteId();
      // The overlay byte is the sprite number plus 100: 105 selects sprite 5. The anchors below
      // then belong to the overlay sprite, not to the figure's own.
      const u32 id = kind == kStageFigure ? own : static_cast<u8>(f->OverlayByte() - 100);
      if (CSprite* s = m_sprites.Get(id)) {
        // This reference is for the visual object, matching the one CanvasSprite takes.
        s->AddRef();
        image = s;
      }
      x = f->X() + CSceneSprites::AnchorX(id);
      y = f->Y() + CSceneSprites::AnchorY(id);
      z = f->Z();
      if (kind == kStageFigureOverlay) {
        if (own == 26) {
          x = NonNegative(x - 20);
          y += 18;
        } else if (own == 23) {
          x += 10;
          y += 18;
        }
        // One above its figure; a talk takes two above, so the overlay never covers the words.
        ++z;
      }
      break;
    }
    case kStageSeat: {
      auto* s = static_cast<CSceneSeat*>(object);
      if (CSprite* p = m_props.Get(s->Style())) {
        p->AddRef();
        image = p;
      }
      x = s->X();
      y = s->Y();
      z = s->Z();
      break;
    }
    case kStageTalk: {
      auto* t = static_cast<CSceneTalk*>(object);
      if (t->canvas == nullptr || t->figure == nullptr) return nullptr;
      image = CanvasSprite(t->canvas);
      // Centred on a point 48 right of the figure's x and ending 2 pixels above its anchored top.
      // A figure at x 200 with a canvas 120 wide gives 200 + 48 - 60 = 188.
      x = NonNegative(t->figure->X() + 48 - t->canvas->m_nWidth / 2);
      y = NonNegative(t->figure->Y() + CSceneSprites::AnchorY(t->figure->SpriteId()) - (t->canvas->m_nHeight + 2));
      z = t->figure->Z() + 2;
      break;
    }
    case kStageSpeech: {
      auto* b = static_cast<CSpeechBalloon*>(object);
      if (b->canvas == nullptr) return nullptr;
      image = CanvasSprite(b->canvas);
      x = b->x;
      y = b->y;
      break;
    }
    case kStageCouple: {
      auto* c = static_cast<CCouplePicture*>(object);
      image = CanvasSprite(c->Shown());
      x = 180;
      y = 140;
      break;
    }
    case kStageNightCaption: {
      auto* c = static_cast<CNightCaption*>(object);
      image = CanvasSprite(c->canvas);
      x = 256;
      y = 232;
      break;
    }
    default: return nullptr;
  }
  auto* o = new CVisualObject;
  if (image != nullptr) o->SetImage(image);
  o->SetPos(x, y);
  o->SetZ(z);
  o->SetTag(static_cast<int>(kind), reinterpret_cast<INT_PTR>(object));
  o->SetFlags(extra);
  return o;
}

int CDinnerDlg::Add(u32 kind, void* object, u32 extra, bool) {
  CVisualObject* o = MakeObject(kind, object, extra);
  if (o == nullptr) return 0;
  m_objects.Add(o);
  return 1;
}

int CDinnerDlg::Remove(u32 kind, void* object, u32 extra) {
  // Matches are gathered first and removed afterwards, so the walk never steps from a deleted
  // position. Duplicates all go, and the result is still 1.
  std::vector<CVisualObject*> found;
  for (POSITION p = m_objects.GetHeadPosition(); p != nullptr;) {
    auto* o = static_cast<CVisualObject*>(m_objects.GetNext(p));
    INT_PTR data = 0;
    if (static_cast<u32>(o->GetTag(&data)) == kind && data == reinterpret_cast<INT_PTR>(object) && o->GetFlags() == extra)
      found.push_back(o);
  }
  for (CVisualObject* o : found) m_objects.Remove(o, TRUE);
  return found.empty() ? 0 : 1;
}

int CDinnerDlg::StageCommand(const ::StageCommand& c) {
  const bool open = m_stage.m_hWnd != nullptr;
  // One update surrounds the whole command, so a batch or a clear appears in a single redraw.
  if (open) m_stage.BeginUpdate();
  int result = 0;
  switch (c.op) {
    case kStageAdd: result = Add(c.kind, c.object, c.extra, true); break;
    case kStageRemove: result = Remove(c.kind, c.object, c.extra); break;
    case kStageUpdate:
      // The object is rebuilt from the client's current data, which is how a new position or
      // sprite shows. Updating something not on the stage adds nothing and returns 0.
      if (Remove(c.kind, c.object, c.extra)) result = Add(c.kind, c.object, c.extra, true);
      break;
    case kStageBatch: {
      const auto* block = static_cast<const CStageBatch*>(c.object);
      const u32 header = StageBatchBytes(0);
      // A block whose size is not a whole number of entries is refused whole.
      if (block == nullptr || block->size < header || (block->size - header) % sizeof(::StageCommand) != 0) break;
      const u32 n = (block->size - header) / static_cast<u32>(sizeof(::StageCommand));
      // Entries are taken as additions whatever their op says, and the batch returns 1 even if one
      // of them produced no object.
      for (u32 i = 0; i < n; ++i) Add(block->entries[i].kind, block->entries[i].object, block->entries[i].extra, false);
      result = 1;
      break;
    }
    case kStageClear: {
      // Every object with its own tag, data and extra: the stage is emptied.
      while (!m_objects.IsEmpty()) {
        auto* o = static_cast<CVisualObject*>(m_objects.GetHead());
        INT_PTR data = 0;
        const int tag = o->GetTag(&data);
        // The direct removal makes sure the list shrinks on each pass, so the loop ends.
        if (!Remove(static_cast<u32>(tag), reinterpret_cast<void*>(data), o->GetFlags())) m_objects.Remove(o, TRUE);
      }
      result = 1;
      break;
    }
    default: break;
  }
  if (open) m_stage.EndUpdate();
  ++m_nFlushes;
  return result;
}

BOOL CDinnerDlg::IsSpeechShown() const {
  for (POSITION p = m_objects.GetHeadPosition(); p != nullptr;) {
    auto* o = static_cast<CVisualObject*>(m_objects.GetNext(p));
    INT_PTR data = 0;
    if (o->GetTag(&data) == static_cast<int>(kStageSpeech)) return TRUE;
  }
  return FALSE;
}

// ---- backgrounds ----

void CDinnerDlg::FlushRows(LONG top, LONG bottom) {
  ++m_nFlushes;
  if (m_stage.m_hWnd == nullptr) return;
  const RECT r{0, top, kStageWidth, bottom};
  m_stage.BeginUpdate();
  m_stage.AddDirtyRect(&r);
  m_stage.EndUpdate();
}

void CDinnerDlg::SetBackground(u32 id) {
  // The new pixels are complete before the rows are flushed; the loops below only decide in which
  // order they appear.
  m_background.Load(id);
  if (id == kPlainBackground) {
    // Closes from the top and bottom edges towards the middle. At r = 0 the lower row would be
    // 480, outside the stage, and is skipped; at r = 240 both rectangles are row 240.
    for (LONG r = 0; r <= 240; ++r) {
      ++m_nFlushes;
      if (m_stage.m_hWnd == nullptr) continue;
      const RECT a{0, r, kStageWidth, r + 1};
      const RECT b{0, kStageHeight - r, kStageWidth, std::min<LONG>(kStageHeight, kStageHeight - r + 1)};
      m_stage.BeginUpdate();
      m_stage.AddDirtyRect(&a);
      if (b.top < kStageHeight) m_stage.AddDirtyRect(&b);
      m_stage.EndUpdate();
    }
  } else {
    // Opens from the middle outwards: i = 0 shows rows 239 and 240, i = 239 shows rows 0 and 479.
    for (LONG i = 0; i < 240; ++i) {
      ++m_nFlushes;
      if (m_stage.m_hWnd == nullptr) continue;
      const RECT a{0, 239 - i, kStageWidth, 240 - i};
      const RECT b{0, 240 + i, kStageWidth, std::min<LONG>(kStageHeight, 241 + i)};
      m_stage.BeginUpdate();
      m_stage.AddDirtyRect(&a);
      m_stage.AddDirtyRect(&b);
      m_stage.EndUpdate();
    }
  }
}

void CDinnerDlg::RedrawStage() { FlushRows(0, kStageHeight); }

void CDinnerDlg::FadeToBackground(u32 id) {
  if (m_background.Pixels() == nullptr) m_background.Load(kPlainBackground);
  // This canvas writes straight into the background's pixels, so each dissolve level is visible
  // after a redraw. Five levels of at least 200 ms hold the caller for about a second.
  CCanvas8 stage(kStageWidth, kStageHeight, m_background.Pixels());
  std::unique_ptr<u8[]> next(new u8[kStageBytes]());
  if (id == kPlainBackground)
    std::memset(next.get(), kPlainBackgroundColour, kStageBytes);
  else
    LoadSceneBackground(id, next.get());
  for (int level = 0; level <= 4; ++level) {
    const DWORD start = GetTickCount();
    stage.DissolveBlit(0, 0, kStageWidth, kStageHeight, next.get(), level);
    RedrawStage();
    while (GetTickCount() - start < 200) Sleep(1);
  }
  // Loads the target picture whole, so the end state does not depend on what the last dissolve
  // level left.
  m_background.Load(id);
  RedrawStage();
}

void CDinnerDlg::ResetPictures() {
  m_props.Reset();
  m_sprites.Reset();
}

void CDinnerDlg::EnableExit(BOOL enable) {
  if (CWnd* b = GetDlgItem(kExitButton)) b->EnableWindow(enable);
}

void CDinnerDlg::SetGauge(int value) {
  if (m_pGauge != nullptr) m_pGauge->MoveTo(value);
}

// ---- the current scene ----

void RunCurrentScene() {
  CScene* scene = CurrentScene();
  if (scene == nullptr) return;
  const int music = g_EventScriptServices.m_currentMusic();
  {
    CDinnerDlg window(scene, 0, "", AfxGetMainWnd());
    window.DoModal();
  }
  if (music != -1) g_EventScriptServices.m_playMusic(music);
}
