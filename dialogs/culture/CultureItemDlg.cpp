// The culture-item window with the item's sound over paused music, and the timed popup the
// events show an item in.
#include <cstdio>

#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/sound/SoundManager.h"
#include "dialogs/culture/CultureDlgs.h"
#include "framework/pictures/DIB.h"
#include "res/Resource.h"
#include "world/World.h"
#include "world/city/CultureItem.h"
#include "world/text/Message.h"

namespace {

constexpr UINT kCloseItemWindow = 117;

CTarvas3Doc* Document() { return g_World.DocumentField(); }

// Turns a null text into an empty one, as a null must not reach std::string or a %s format.
const char* Text(const char* text) { return text != nullptr ? text : ""; }

// Takes over the image: without a control window it is released here, otherwise it is passed to
// SetImage. A null image is passed on too, and the control keeps its size.
void ShowPicture(CDIBStatic& control, CDIB* image) {
  if (control.m_hWnd == nullptr) {
    if (image != nullptr) image->Release();
    return;
  }
  control.SetImage(image, nullptr, 5);
}

bool EffectsOn() { return theSoundManager.IsEffectsOn() != FALSE; }
bool Play(int effect) { return theSoundManager.PlayEffect(effect, FALSE, 1, 0); }
bool Playing(int effect) { return theSoundManager.IsEffectPlaying(effect); }
void Stop(int effect) { theSoundManager.StopEffect(effect, 0, TRUE); }
void PauseMusic() { theSoundManager.PauseMusic(); }
void ResumeMusic() { theSoundManager.ResumeMusic(); }

constexpr CCultureItemSoundServices kSound = {EffectsOn, Play, Playing, Stop, PauseMusic, ResumeMusic};

}  // namespace

// The dialog calls the sound functions only through this table, so replacing an entry redirects
// its sound; the reset copies the defaults back.
CCultureItemSoundServices g_CultureItemSoundServices = kSound;
void ResetCultureItemSoundServices() { g_CultureItemSoundServices = kSound; }

// Searches the table in order; code 57, for instance, gives effect 41.
int CultureItemSoundOf(u32 code) {
  struct Sound {
    u32 code;
    int effect;
  };
  static constexpr Sound kSounds[] = {{6, 58},  {7, 57},  {8, 56},  {56, 40}, {57, 41}, {58, 43},
                                      {59, 42}, {60, 44}, {61, 45}, {62, 46}, {84, 59}, {85, 60}};
  for (const Sound& s : kSounds)
    if (s.code == code) return s.effect;
  return -1;
}

// ---- CCultureItemDlg ----

IMPLEMENT_DYNAMIC(CCultureItemDlg, CTarvas3Dlg)

CCultureItemDlg::CCultureItemDlg(CWnd* owner, LPCSTR key) : CTarvas3Dlg(key, IDD_CULTURE_ITEM, owner), m_pOwner(owner) {}

// No placement key is passed here, and OnCancel takes a null key as the sign of a modal window.
CCultureItemDlg::CCultureItemDlg(CCultureItem* item, CWnd* owner)
    : CTarvas3Dlg(IDD_CULTURE_ITEM, owner), m_pItem(item), m_pOwner(owner) {}

// Covers an object destroyed while its effect is still remembered; after an earlier stop this does
// nothing.
CCultureItemDlg::~CCultureItemDlg() { StopSound(); }

BOOL CCultureItemDlg::CreateWindowFor(CWnd* parent) { return Create(IDD_CULTURE_ITEM, parent); }

BOOL CCultureItemDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  m_picture.SubclassDlgItem(kPictureId, this);
  // An item given before the window existed was only stored, so it is shown now.
  if (m_pItem != nullptr) ShowItem();
  RestorePlacement(FALSE);
  if (CWnd* close = GetDlgItem(IDCANCEL)) GotoDlgCtrl(close);
  // The timer polls for the end of the effect, which is when the music has to come back.
  m_nTimer = SetTimer(kTimerId, kTimerMs, nullptr);
  if (m_pItem != nullptr) StartSound();
  // FALSE tells the dialog manager that the focus was already set here, on the close button.
  return FALSE;
}

void CCultureItemDlg::SetItem(CCultureItem* item, int flag) {
  // Only a different item stops the sound. Setting the same item again lets a running effect go
  // on, since StartSound does nothing while one is remembered, but plays it again if it has ended.
  if (item != m_pItem) StopSound();
  m_pItem = item;
  if (m_hWnd == nullptr || item == nullptr) return;
  ShowItem();
  StartSound();
  if (flag != 0) UpdateWindow();
}

// Needs a window and a non-null m_pItem; both callers check this first.
void CCultureItemDlg::ShowItem() {
  CCultureItem* item = m_pItem;
  char caption[96];
  std::snprintf(caption, sizeof caption, "문화아이템 정보  :  %s", item->Name());
  SetWindowText(caption);
  CTarvas3Doc* doc = Document();
  ShowPicture(m_picture, doc != nullptr ? doc->CreateItemImage(item) : nullptr);
  const u32 code = item->Code();
  // Each item code owns two consecutive messages from 5000 on: code 6 uses 5012 here and 5013
  // below. The second has the amount inserted.
  SetDlgItemText(1217, Text(MessageText(5000u + 2u * code)));
  SetDlgItemText(1601, Text(MessageTextS(5001u + 2u * code, FullWidthNumeral(item->Amount()).c_str())));
}

void CCultureItemDlg::StartSound() {
  if (m_pItem == nullptr || m_nEffect != -1) return;
  const int effect = CultureItemSoundOf(m_pItem->Code());
  // An item without a sound, or effects switched off, leaves the music untouched.
  if (effect < 0 || !g_CultureItemSoundServices.m_effectsOn()) return;
  g_CultureItemSoundServices.m_pauseMusic();
  g_CultureItemSoundServices.m_play(effect);
  // Remembered whatever m_play returned, because the music is already paused. If nothing is
  // playing, the next timer tick notices it and resumes the music.
  m_nEffect = effect;
}

// Can be called repeatedly: the music is resumed only while an effect is remembered, so each pause
// by StartSound is undone once.
void CCultureItemDlg::StopSound() {
  if (m_nEffect == -1) return;
  g_CultureItemSoundServices.m_stop(m_nEffect);
  g_CultureItemSoundServices.m_resumeMusic();
  m_nEffect = -1;
}

void CCultureItemDlg::OnCancel() {
  StopSound();
  if (m_pszPlacementKey == nullptr) {
    EndDialog(IDCANCEL);
    return;
  }
  // A modeless window does not close itself but asks its owner. The command is posted, so it is
  // handled after this function has returned.
  if (m_pOwner != nullptr) m_pOwner->PostMessage(WM_COMMAND, kCloseItemWindow, reinterpret_cast<LPARAM>(m_pItem));
}

LRESULT CCultureItemDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      OnCancel();
      return 0;
    case WM_TIMER:
      if (wParam != kTimerId) break;
      // The music stays paused while the effect sounds and comes back once it has ended.
      if (m_nEffect != -1) {
        if (g_CultureItemSoundServices.m_playing(m_nEffect)) {
          // Repeated on each tick of 500 ms for as long as the effect sounds.
          g_CultureItemSoundServices.m_pauseMusic();
        } else {
          g_CultureItemSoundServices.m_resumeMusic();
          // Forgetting the effect keeps a later StopSound from resuming the music a second time
          // and lets StartSound play again.
          m_nEffect = -1;
        }
      }
      return 0;
    case WM_DESTROY:
      // Closed by anyone, the window leaves no sound behind and the music going.
      if (m_nTimer != 0) KillTimer(m_nTimer);
      m_nTimer = 0;
      StopSound();
      break;
    default:
      break;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

// ---- CCultureItemPopupDlg ----

IMPLEMENT_DYNAMIC(CCultureItemPopupDlg, CTarvas3Dlg)

CCultureItemPopupDlg::CCultureItemPopupDlg(CCultureItem* item, const char* text, CWnd* owner)
    : CTarvas3Dlg(IDD_CULTURE_ITEM_POPUP, owner), m_pItem(item), m_strText(Text(text)) {}

UINT CCultureItemPopupDlg::Interval() {
  const u32 speed = g_World.Option(kOptionMessageSpeed);
  // Speeds above 2 count as 2, so the popup stays for 2800, 5600 or 8400 ms.
  return static_cast<UINT>((speed <= 2 ? speed : 2) + 1) * 2800;
}

BOOL CCultureItemPopupDlg::OnInitDialog() {
  CTarvas3Dlg::OnInitDialog();
  SetWindowText("문화 아이템");
  m_picture.SubclassDlgItem(kPictureId, this);
  CTarvas3Doc* doc = Document();
  ShowPicture(m_picture, doc != nullptr && m_pItem != nullptr ? doc->CreateItemImage(m_pItem) : nullptr);
  SetDlgItemText(1601, m_strText.c_str());
  m_nTimer = SetTimer(kTimerId, Interval(), nullptr);
  // With the mouse captured, a click outside the popup also reaches its WindowProc and closes it.
  SetCapture();
  return TRUE;
}

LRESULT CCultureItemPopupDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam != kTimerId) break;
      EndDialog(1);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // A click that arrives before the popup is visible is swallowed without closing it.
      if (IsWindowVisible()) EndDialog(1);
      return 0;
    case WM_DESTROY:
      if (m_nTimer != 0) KillTimer(m_nTimer);
      m_nTimer = 0;
      // The capture is released only if the popup still holds it, so another window's capture is
      // left alone.
      if (GetCapture() == this) ::ReleaseCapture();
      break;
    default:
      break;
  }
  return CTarvas3Dlg::WindowProc(message, wParam, lParam);
}

// Returns 1 on both paths; with a main window it does so only after the popup has closed.
int RunCultureItemPopup(CCultureItem* item, const char* text) {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->m_hWnd == nullptr) {
    std::fprintf(stderr, "%s\n", Text(text));
    return 1;
  }
  CCultureItemPopupDlg popup(item, text, main);
  popup.DoModal();
  return 1;
}
