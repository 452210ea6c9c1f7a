/*
 * Plays a script's scene in a modal window, with cards and texts as sprites over a tiled stage. A
 * timer drives it: Tick waits out the text and pause countdowns, then Execute runs one command and
 * moves m_current on through the player's Skip. Questions open a modal box, choose the skip by the
 * answer and leave it in m_result, which Finish hands back as the dialog's result. m_bBusy holds
 * the script still while such a box pumps messages. The canvases belong to the window and must
 * outlive the sprites laid over their pixels, so objects are removed first.
 */
#include "events/EventPictureDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "events/EventScript.h"
#include "framework/pictures/Canvas8.h"
#include "framework/pictures/Sprite.h"
#include "framework/pictures/TextPanels.h"
#include "platform/gdi/Dc.h"
#include "res/Resource.h"
#include "world/World.h"

namespace {

// Measuring and building a balloon must wrap at the same width, or the pointer would be placed for
// another height.
constexpr u32 kWrapBytes = 30;

// Yes and no of the questions: how many commands on (1 is the next).
struct CQuestion {
  u32 op;
  int yes;
  int no;
};
// Execute looks here for ops without a case of their own. With {23, 1, 3} a yes goes to the next
// command and a no to the third one on; an op not listed is passed over as unknown.
constexpr CQuestion kQuestions[] = {{13, 1, 8}, {14, 1, 13}, {16, 1, 3}, {17, 1, 7}, {19, 1, 4}, {21, 1, 4},
                                    {23, 1, 3}, {24, 2, 1},  {25, 8, 1}, {26, 2, 1}, {27, 2, 1}, {28, 2, 1},
                                    {29, 3, 1}};

// Keeps a picture larger than its place from starting left of or above the stage; it then runs
// over on the other side.
int NonNegative(int v) { return v < 0 ? 0 : v; }

// A sprite over the canvas's pixels, colour 0 transparent.
CSprite* SpriteOver(CCanvas8* canvas) {
  // The sprite gets the canvas's own pixel pointer, so the canvas may be deleted only after the
  // object showing it has left the list.
  auto* sprite = new CSprite;
  if (!sprite->Attach8Bit(canvas->m_nWidth, canvas->m_nHeight, canvas->m_pPixels)) {
    delete sprite;
    return nullptr;
  }
  sprite->m_nColorKey = 0;
  return sprite;
}

}  // namespace

// ---- the palette ----

CPalette* ScenePalette() {
  // Built at the first call and shared by every later one; callers must not delete it.
  static CPalette* palette = [] {
    // LOGPALETTE already holds one entry, so 255 more make the 256.
    std::vector<BYTE> info(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(info.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    // Hue rows of eight shades, light to dark, so that index + 8 within a row of 16 is darker.
    for (int i = 0; i < 256; ++i) {
      const int hue = i / 16;
      const int shade = i % 16;
      // Level falls from 255 to 75 along a row, and the hue factors run from 2 to 9 tenths, so no
      // channel passes 229. Index 37 is hue 2, shade 5: level 195, giving red 136, green 97 and
      // blue 175.
      const int level = 255 - shade * 12;
      const BYTE r = static_cast<BYTE>(level * ((hue * 5 + 3) % 8 + 2) / 10);
      const BYTE g = static_cast<BYTE>(level * ((hue * 3 + 5) % 8 + 2) / 10);
      const BYTE b = static_cast<BYTE>(level * ((hue * 7 + 1) % 8 + 2) / 10);
      lp->palPalEntry[i] = PALETTEENTRY{r, g, b, 0};
    }
    // The fixed entries come after the loop, which would otherwise overwrite them.
    lp->palPalEntry[0] = PALETTEENTRY{0, 0, 0, 0};
    lp->palPalEntry[184] = PALETTEENTRY{244, 232, 196, 0};  // the panels' fill
    lp->palPalEntry[223] = PALETTEENTRY{72, 40, 24, 0};     // their outlines and text
    lp->palPalEntry[137] = PALETTEENTRY{48, 64, 112, 0};
    lp->palPalEntry[168] = PALETTEENTRY{128, 48, 88, 0};
    auto* p = new CPalette;
    p->CreatePalette(lp);
    return p;
  }();
  return palette;
}

// ---- the event picture window ----

BEGIN_MESSAGE_MAP(CEventPictureDlg, CTarvas3Dlg)
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CEventPictureDlg::CEventPictureDlg(CEventScript* player, CEventCommand* first, CWnd* parent)
    : CTarvas3Dlg(IDD_EVENT_PICTURE, parent), m_pParent(parent), m_player(player), m_current(first) {
  CVOCtrl::RegisterClass();
  m_sink.m_pWindow = &m_stageCtrl;
  m_objects.SetSink(&m_sink);
}

CEventPictureDlg::~CEventPictureDlg() {
  // The sink goes first, so that clearing the list no longer reaches the stage control through it.
  m_objects.SetSink(nullptr);
  // The objects go before the canvases, whose pixels their sprites use.
  m_objects.RemoveAll(TRUE);
  delete m_text;
  for (CCanvas8*& card : m_cards) delete card;
  if (m_stageImage != nullptr) m_stageImage->Release();
  delete m_stage;
}

BOOL CEventPictureDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  RECT frame{0, 0, kStageWidth, kStageHeight};
  // The stage size is the client area wanted; this grows it by the frame of the window's own
  // style.
  AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
  const int w = frame.right - frame.left;
  const int h = frame.bottom - frame.top;
  RECT owner{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (m_pParent != nullptr && m_pParent->m_hWnd != nullptr) m_pParent->GetWindowRect(&owner);
  int x = (owner.left + owner.right - w) / 2;
  int y = (owner.top + owner.bottom - h) / 2;
  // Centred on the parent, or on the screen without one, then pushed back onto the screen. The
  // outer max wins, so a window wider than the screen starts at 0.
  x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - w));
  y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - h));
  MoveWindow(x, y, w, h, FALSE);

  m_stageCtrl.SubclassDlgItem(IDC_EVENT_STAGE, this);
  m_stageCtrl.MoveWindow(0, 0, kStageWidth, kStageHeight, FALSE);
  m_stage = new CCanvas8(kStageWidth, kStageHeight);
  u8 tile[64 * 64];
  if (LoadDefaultPanelBackground(tile)) m_stage->TileImage(64, 64, tile, 0);
  m_stageImage = m_stage->MakeDIB(ScenePalette());
  // The window's own reference, given back in the destructor.
  if (m_stageImage != nullptr) m_stageImage->AddRef();
  m_stageCtrl.SetPaletteMode(1);
  m_stageCtrl.ResetBuffer(m_stageImage);
  m_stageCtrl.FitWindowToImage(0);
  // Started last, so that the first Tick finds the stage ready.
  SetTimer(kTimer, kTickMs);
  return TRUE;
}

void CEventPictureDlg::OnDestroy() {
  // Finish has killed the timer already on the usual way out; this covers a window destroyed
  // otherwise.
  KillTimer(kTimer);
  CTarvas3Dlg::OnDestroy();
}

void CEventPictureDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimer) Tick();
}

LRESULT CEventPictureDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The stage control asks its parent for the picture and the object list; lParam is the address
    // of the pointer to fill. Without an image the message goes on to the base class.
    case VOCM_GETIMAGE:
      if (m_stageImage == nullptr) break;
      *reinterpret_cast<CDIB**>(lParam) = m_stageImage;
      return 1;
    case VOCM_GETVOLIST:
      *reinterpret_cast<CVisualObjectList**>(lParam) = &m_objects;
      return 1;
    case VOCM_UPDATEHINT:
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_EVENT_STAGE) {
        // A click takes the text away and goes on at once.
        if (HIWORD(wParam) == VOCN_LBUTTONDOWN && m_text != nullptr && !m_bBusy) {
          // RemoveText zeroes both countdowns, so the Tick after it goes straight on to the next
          // command. Clicks without a text are ignored, and so cannot shorten a pause.
          RemoveText();
          Tick();
        }
        return 0;
      }
      break;
    default:
      break;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

void CEventPictureDlg::Tick() {
  // A timer message already queued can still arrive after KillTimer.
  if (m_bEnded) return;
  // Comes before the busy test, so that waiting music can start even while a question box is open.
  m_player->StartPendingMusic();
  if (m_bBusy) return;
  if (m_text != nullptr) {
    // Counted down before the test: at 1 the text goes in this tick, and the same tick goes on to
    // the next command.
    if (m_textCountdown > 0) --m_textCountdown;
    if (m_textCountdown != 0) return;
    RemoveText();
  }
  if (m_pauseCountdown > 0) {
    // A pause of 3 holds two ticks, and the third runs the next command.
    --m_pauseCountdown;
    if (m_pauseCountdown != 0) return;
  }
  // The scene closes at the script's end and also at a command marked as the player's own; the
  // last answer goes back as the result.
  if (m_current == nullptr || !m_current->IsNotEnd() || m_current->IsPlayerOp()) {
    Finish(m_result);
    return;
  }
  Execute();
}

void CEventPictureDlg::Finish(int result) {
  // Set before EndDialog, which only marks the modal loop to end, so that no further command runs
  // in the meantime.
  m_bEnded = true;
  KillTimer(kTimer);
  EndDialog(result);
}

void CEventPictureDlg::Execute() {
  CEventCommand& c = *m_current;
  const u32 op = c.Op();
  switch (op) {
    case CEventCommand::kOpText:
      // Speakers outside 1 to 4 show nothing, but the script still moves on.
      if (c.A() >= 1 && c.A() <= 4) ShowText(c.A(), c.Text());
      m_current = m_player->Skip(m_current, 1);
      return;
    case CEventCommand::kOpPause:
      m_pauseCountdown = c.A();
      m_current = m_player->Skip(m_current, 1);
      return;
    case CEventCommand::kOpPersonCard1:
    case CEventCommand::kOpPersonCard1 + 1:
    case CEventCommand::kOpPersonCard3: {
      const int slot = static_cast<int>(op - CEventCommand::kOpPersonCard1) + 1;
      // Slot 1 has its name above, the others below.
      const int nameAbove = slot == 1 ? 1 : 0;
      CCanvas8* card = nullptr;
      // A chooses the kind, 0 a person and 1 a consort. Without a card built, the slot keeps the
      // one it had.
      if (c.A() == 0 && c.Person() != nullptr)
        CCanvas8::BuildPersonCard(&card, c.Person(), nameAbove, 0);
      else if (c.A() == 1 && c.Consort() != nullptr)
        CCanvas8::BuildConsortCard(&card, c.Consort(), nameAbove, 0);
      if (card != nullptr) ShowCard(slot, card);
      m_current = m_player->Skip(m_current, 1);
      return;
    }
    case CEventCommand::kOpRemoveCard1:
    case CEventCommand::kOpRemoveCard1 + 1:
    case CEventCommand::kOpRemoveCard3:
      RemoveCard(static_cast<int>(op - CEventCommand::kOpRemoveCard1) + 1);
      m_current = m_player->Skip(m_current, 1);
      return;
    case CEventCommand::kOpPlayEffect:
      g_EventScriptServices.m_playEffect(static_cast<int>(c.A()));
      m_current = m_player->Skip(m_current, 1);
      return;
    case CEventCommand::kOpMusic:
      // An A of -1 plays nothing.
      if (static_cast<s32>(c.A()) != -1) g_EventScriptServices.m_playMusic(static_cast<int>(c.A()));
      m_current = m_player->Skip(m_current, 1);
      return;
    case CEventCommand::kOpEffectThenMusic:
      g_EventScriptServices.m_playEffect(static_cast<int>(c.A()));
      // The effect starts now, while the music in B is left with the player, which Tick asks on
      // each round to start what is pending.
      m_player->SetPending(static_cast<int>(c.A()), static_cast<int>(c.B()));
      m_current = m_player->Skip(m_current, 1);
      return;
    case CEventCommand::kOpJump:
      m_current = m_player->Skip(m_current, static_cast<s32>(c.B()));
      return;
    // The one question whose yes distance comes from the command itself; a no goes to the next
    // command.
    case 18:
      Ask(static_cast<s32>(c.A()), 1);
      return;
    case CEventCommand::kOpUniversity: {
      char first[256];
      std::snprintf(first, sizeof first, "%s대학", c.Text() ? c.Text() : "");
      // DoModal pumps messages, so the timer goes on firing; without the flag Tick would run
      // commands behind the box.
      m_bBusy = 1;
      CChoiceDlg box("대학의 이름을\n결정하세요", first, "소르본 대학", this);
      const INT_PTR answer = box.DoModal();
      m_bBusy = 0;
      if (answer == -1) {
        Finish(m_result);  // the program quits
        return;
      }
      // Any answer but the first button counts as 0. The first goes 4 commands on, the rest 1.
      m_result = answer == 1 ? 1 : 0;
      m_current = m_player->Skip(m_current, m_result == 1 ? 4 : 1);
      return;
    }
    case CEventCommand::kOpNameEntry:
      m_bBusy = 1;
      if (c.Person() != nullptr) AskGeneralName(c.Person(), nullptr);
      m_bBusy = 0;
      m_current = m_player->Skip(m_current, 1);
      return;
    default:
      for (const CQuestion& q : kQuestions)
        if (q.op == op) {
          Ask(q.yes, q.no);
          return;
        }
      m_current = m_player->Skip(m_current, 1);  // unknown: passed over
      return;
  }
}

void CEventPictureDlg::Ask(int yesSkip, int noSkip) {
  m_bBusy = 1;
  // The text goes in as an argument, so that a percent sign in it is not read as a format.
  const bool yes = GameAskYesNo("%s", m_current->Text() ? m_current->Text() : "");
  m_bBusy = 0;
  // The window may have ended while the box was open; then the result and the position stay as
  // they were.
  if (m_bEnded) return;
  m_result = yes ? 1 : 0;
  m_current = m_player->Skip(m_current, yes ? yesSkip : noSkip);
}

// ---- texts and cards ----

POINT CEventPictureDlg::CardPosition(int slot, int w, int h) {
  switch (slot) {
    case 1: return POINT{8, 2};
    // The card's lower right corner sits at (396, 270): one of 100 by 120 starts at (296, 150).
    case 2: return POINT{NonNegative(396 - w), NonNegative(270 - h)};
    default: return POINT{NonNegative(396 - w), 116};
  }
}

POINT CEventPictureDlg::TextPosition(int speaker, int w, int h) {
  switch (speaker) {
    case 1: return POINT{NonNegative((kStageWidth - w) / 2), NonNegative((kStageHeight - h) / 2)};
    // A balloon lower than 80 is centred in the 80 rows from 18: a height of 48 starts at 34.
    // Taller ones start at 18 and grow downward.
    case 2: return POINT{72, h < 80 ? NonNegative((80 - h) / 2 + 18) : 18};
    default: {
      // The mirror of speaker 2, growing upward from row 252: a height of 48 starts at 188, one of
      // 100 at 152. Speaker 4 uses the same place 58 rows higher.
      const int y = h < 80 ? 252 - (80 - h) / 2 - h : 252 - h;
      return POINT{NonNegative(332 - w), NonNegative(speaker == 4 ? y - 58 : y)};
    }
  }
}

void CEventPictureDlg::ShowText(u32 speaker, const char* text) {
  CCanvas8* panel = nullptr;
  if (speaker == 1) {
    BuildTextBox(&panel, text, kWrapBytes, 0, nullptr);
  } else {
    CPanelSize size;
    // Measured before it is built, since the pointer's row depends on the height.
    MeasureBalloon(&size, text, kWrapBytes);
    const int h = size.cy;
    s16 pointerY;
    // The pointer keeps its place on the stage however tall the balloon is. For speaker 2 a height
    // of 48 gives 16, which from a top of 34 is row 50; from 80 up it stays at 52, row 70. For the
    // others a tall balloon counts from its bottom, row 200.
    if (speaker == 2)
      pointerY = static_cast<s16>(h < 80 ? (h - 16) / 2 : 52);
    else
      pointerY = static_cast<s16>(h <= 80 ? (h - 16) / 2 : h - 52);
    BuildBalloon(&panel, text, kWrapBytes, speaker == 2 ? 1 : 0, pointerY);
  }
  if (panel == nullptr) return;
  if (m_text != nullptr) {
    // The object goes before its canvas, whose pixels it still shows.
    RemoveObject(kTextObject, false);
    delete m_text;
  }
  m_text = panel;
  // Only the centred box of speaker 1 opens with the wipe; balloons appear at once.
  AddObject(kTextObject, panel, TextPosition(static_cast<int>(speaker), panel->m_nWidth, panel->m_nHeight),
            speaker == 1);
  const u32 speed = g_World.Option(kOptionMessageSpeed);
  // In ticks, worked from left to right in whole numbers: option 0 gives 9, 1 gives 18 and 2 gives
  // 27.
  m_textCountdown = 18 * (speed + 1) / 2;
}

void CEventPictureDlg::RemoveText() {
  RemoveObject(kTextObject, false);
  delete m_text;
  m_text = nullptr;
  m_textCountdown = 0;
  m_pauseCountdown = 0;
}

void CEventPictureDlg::ShowCard(int slot, CCanvas8* card) {
  if (m_cards[slot - 1] != nullptr) RemoveCard(slot);
  // The window owns the card from here on. Slots count from 1, the array from 0, while the
  // object's tag is the slot itself.
  m_cards[slot - 1] = card;
  AddObject(slot, card, CardPosition(slot, card->m_nWidth, card->m_nHeight), true);
}

void CEventPictureDlg::RemoveCard(int slot) {
  if (m_cards[slot - 1] == nullptr) return;
  RemoveObject(slot, true);
  delete m_cards[slot - 1];
  m_cards[slot - 1] = nullptr;
}

void CEventPictureDlg::Flush(const RECT& rect) {
  // Counted even when there is no stage window to draw in.
  ++m_nFlushes;
  if (m_stageCtrl.m_hWnd == nullptr) return;
  m_stageCtrl.BeginUpdate();
  m_stageCtrl.AddDirtyRect(&rect);
  m_stageCtrl.EndUpdate();
}

// With the wipe the object's rectangle is drawn as a band growing from its middle row, one row
// more above and below for each flush; without it at once.
void CEventPictureDlg::AddObject(int tag, CCanvas8* canvas, POINT at, bool wipe) {
  CSprite* sprite = SpriteOver(canvas);
  auto* object = new CVisualObject;
  if (sprite != nullptr) {
    sprite->AddRef();  // the object's reference
    object->SetImage(sprite);
  }
  object->SetPos(at.x, at.y);
  // Depth follows the tag, so it does not depend on the order in which objects are added.
  object->SetZ(tag + 1);
  object->SetTag(tag, 0);
  const RECT r{at.x, at.y, at.x + canvas->m_nWidth, at.y + canvas->m_nHeight};
  const bool open = m_stageCtrl.m_hWnd != nullptr;
  if (open) m_stageCtrl.BeginUpdate();
  m_objects.Add(object);
  m_shown[tag] = object;
  if (!wipe) {
    if (open) m_stageCtrl.EndUpdate();
    ++m_nFlushes;
    return;
  }
  if (open) {
    // Drops the area marked by the adding; otherwise EndUpdate would draw the whole object before
    // the first band.
    m_stageCtrl.RemoveAllDirty();
    m_stageCtrl.EndUpdate();
  }
  const int middle = (r.top + r.bottom) / 2;
  for (int d = 0;; ++d) {
    // Clamped to the object: for rows 0 to 4 the middle is 2 and the bands are 2-3, 1-4 and 0-4.
    // Both edges must be reached before the loop ends, as an even height meets them at different
    // steps.
    const RECT band{r.left, std::max<LONG>(r.top, middle - d), r.right, std::min<LONG>(r.bottom, middle + d + 1)};
    Flush(band);
    if (band.top == r.top && band.bottom == r.bottom) break;
  }
}

// With the wipe the rows are drawn again from the top and the bottom edge inward, two rows a
// flush, until they meet.
void CEventPictureDlg::RemoveObject(int tag, bool wipe) {
  CVisualObject* object = m_shown[tag];
  if (object == nullptr) return;
  RECT r;
  // Read while the object is still in the list, since the wipe needs its place afterwards.
  object->GetRect(&r);
  m_shown[tag] = nullptr;
  const bool open = m_stageCtrl.m_hWnd != nullptr;
  if (open) m_stageCtrl.BeginUpdate();
  m_objects.Remove(object, TRUE);
  if (!wipe) {
    if (open) m_stageCtrl.EndUpdate();
    ++m_nFlushes;
    return;
  }
  if (open) {
    // As in AddObject, the marked area is dropped, or the object would vanish at once instead of
    // row by row.
    m_stageCtrl.RemoveAllDirty();
    m_stageCtrl.EndUpdate();
  }
  for (LONG top = r.top, bottom = r.bottom; top < bottom; top += 2, bottom -= 2) {
    const LONG rows = std::min<LONG>(2, bottom - top);
    Flush(RECT{r.left, top, r.right, top + rows});
    if (bottom - rows > top + rows) Flush(RECT{r.left, bottom - rows, r.right, bottom});
  }
}

// ---- the two-choice box ----

BEGIN_MESSAGE_MAP(CChoiceDlg, CTarvas3Dlg)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON1, OnFirst)
  ON_BN_CLICKED(IDC_MESSAGE_BUTTON2, OnSecond)
END_MESSAGE_MAP()

CChoiceDlg::CChoiceDlg(const char* prompt, const char* first, const char* second, CWnd* parent)
    : CTarvas3Dlg(IDD_CHOICE, parent), m_prompt(prompt), m_first(first), m_second(second) {}

// The controls only borrow the font set on them, so it is kept until the box itself goes.
CChoiceDlg::~CChoiceDlg() { delete m_font; }

BOOL CChoiceDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  if (CFont* font = GetFont()) {
    LOGFONT lf{};
    if (font->GetLogFont(&lf) != 0) {
      // The layout below reckons 8 pixels a byte and 16 a line; another height or a proportional
      // face would need those numbers changed as well.
      lf.lfHeight = -16;
      lf.lfWeight = 400;
      std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName < 32 ? sizeof lf.lfFaceName : 32, "%s", "굴림체");
      m_font = new CFont;
      if (m_font->CreateFontIndirect(&lf)) {
        SetFont(m_font);
        for (int id : {IDC_NAME_PROMPT, IDC_MESSAGE_BUTTON1, IDC_MESSAGE_BUTTON2})
          if (CWnd* item = GetDlgItem(id)) item->SetFont(m_font);
      }
    }
  }
  const char* prompt = m_prompt ? m_prompt : "";
  int longest = 0, lines = 1, run = 0;
  // Lengths are counted in bytes: "abc\nde" gives 2 lines and a longest of 3. An empty prompt
  // still counts as one line.
  for (const char* p = prompt; *p; ++p) {
    if (*p == '\n') {
      ++lines;
      run = 0;
    } else {
      longest = std::max(longest, ++run);
    }
  }
  const int n = lines;
  const int l = longest;
  const int firstLength = m_first ? static_cast<int>(std::strlen(m_first)) : 0;
  const int secondLength = m_second ? static_cast<int>(std::strlen(m_second)) : 0;
  // Both buttons share the width of the widest part: labels of 10 and 12 bytes with a prompt line
  // of 13 give 96, 112 and 104, so 112.
  const int w = std::max({8 * firstLength + 16, 8 * secondLength + 16, 8 * l});
  if (CWnd* item = GetDlgItem(IDC_NAME_PROMPT)) item->MoveWindow(10, 10, 8 * l, 16 * n);
  // With two lines the prompt ends at 42, the buttons take 52 to 84 and 94 to 126, and the client
  // height of 136 leaves the same margin of 10 below.
  if (CWnd* item = GetDlgItem(IDC_MESSAGE_BUTTON1)) item->MoveWindow(10, 16 * n + 20, w, 32);
  if (CWnd* item = GetDlgItem(IDC_MESSAGE_BUTTON2)) item->MoveWindow(10, 16 * n + 62, w, 32);
  RECT r{0, 0, w + 20, 16 * n + 20 + 84};
  AdjustWindowRectEx(&r, GetStyle(), FALSE, GetExStyle());
  RECT at;
  GetWindowRect(&at);
  // The box keeps its upper left corner and changes only its size.
  MoveWindow(at.left, at.top, r.right - r.left, r.bottom - r.top);
  SetDlgItemText(IDC_NAME_PROMPT, prompt);
  SetDlgItemText(IDC_MESSAGE_BUTTON1, m_first ? m_first : "");
  SetDlgItemText(IDC_MESSAGE_BUTTON2, m_second ? m_second : "");
  return TRUE;
}
