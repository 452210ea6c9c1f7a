// The application: its start-up hooks, the idle loop, the cursors and the settings.
#include "app/frame/Tarvas3App.h"

#include <cstdio>
#include <ctime>

#include "app/boxes/GameMessages.h"
#include "app/frame/PhaseDialogs.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "app/sound/SoundManager.h"
#include "platform/dialog/Help.h"
#include "platform/files/Files.h"
#include "platform/files/Profile.h"
#include "platform/gdi/Gdi.h"
#include "platform/loop/Clock.h"
#include "platform/Platform.h"
#include "platform/window/Cursor.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

// Every setting in this file shares this section, so two windows or lists using the same short
// name would overwrite each other's values.
constexpr const char* kSection = "Settings";

// The key of a name with a suffix ("POS", "SZ", "PG"); false when there is no name.
bool Key(char (&key)[96], LPCSTR name, const char* suffix) {
  if (name == nullptr) return false;
  // The key holds at most 95 characters. A longer result is cut from the end, where the suffix
  // stands, so names must stay short.
  std::snprintf(key, sizeof key, "%s%s", name, suffix);
  return true;
}

// The result is taken as a signed int because the getters below use -1 for a missing value.
int Read(const char* key, int defaultValue) { return static_cast<int>(GetProfileInt(kSection, key, defaultValue)); }

void Write(const char* key, int value) { WriteProfileInt(kSection, key, value); }

// A list profile's key: the column with or without the sub-index, then the suffix.
bool ListKey(char (&key)[96], LPCSTR name, int sub, int column, const char* suffix) {
  if (name == nullptr) return false;
  // For name "X" and column 3 with suffix "W" the key is "X3W"; with sub 2 it is "X2-3W". The
  // hyphen keeps sub 1, column 12 apart from sub 11, column 2.
  if (sub == -1)
    std::snprintf(key, sizeof key, "%s%d%s", name, column, suffix);
  else
    std::snprintf(key, sizeof key, "%s%d-%d%s", name, sub, column, suffix);
  return true;
}

}  // namespace

// A null key gives the default without touching the profile.
int CTarvas3App::GetSettingInt(LPCSTR key, int defaultValue) { return key != nullptr ? Read(key, defaultValue) : defaultValue; }

BOOL CTarvas3App::WriteSettingInt(LPCSTR key, int value) {
  return key != nullptr && WriteProfileInt(kSection, key, value);
}

void CTarvas3App::WritePlacementPos(LPCSTR name, POINT point) {
  char key[96];
  if (!Key(key, name, "POS")) return;
  // Masking y keeps a negative value from spilling into the half of x. The point (-8, 20) becomes
  // 0xFFF80014.
  const auto value = (static_cast<unsigned>(point.x & 0xFFFF) << 16) | static_cast<unsigned>(point.y & 0xFFFF);
  Write(key, static_cast<int>(value));
}

CPoint CTarvas3App::GetPlacementPos(LPCSTR name) {
  char key[96];
  if (!Key(key, name, "POS")) return CPoint(-1, -1);
  const int value = Read(key, -1);
  // The point (-1, -1) itself packs to -1, so a stored one and a missing one both read as (-1,
  // -1).
  if (value == -1) return CPoint(-1, -1);
  const auto bits = static_cast<unsigned>(value);
  // The casts to short restore the sign: 0xFFF8 reads as -8, which a window partly off the left or
  // top edge needs.
  return CPoint(static_cast<short>(bits >> 16), static_cast<short>(bits & 0xFFFF));
}

void CTarvas3App::WritePlacementSize(LPCSTR name, SIZE size) {
  char key[96];
  if (!Key(key, name, "SZ")) return;
  // 800 by 600 is stored as 800 × 65536 + 600 = 52429400. Width and height must each fit in 16
  // bits to come back unchanged.
  const auto value = (static_cast<unsigned>(size.cx) << 16) + static_cast<unsigned>(size.cy & 0xFFFF);
  Write(key, static_cast<int>(value));
}

CSize CTarvas3App::GetPlacementSize(LPCSTR name) {
  char key[96];
  if (!Key(key, name, "SZ")) return CSize(-1, -1);
  const int value = Read(key, -1);
  if (value == -1) return CSize(-1, -1);
  const auto bits = static_cast<unsigned>(value);
  return CSize(static_cast<int>(bits >> 16), static_cast<int>(bits & 0xFFFF));
}

void CTarvas3App::WritePlacementPage(LPCSTR name, int page) {
  char key[96];
  if (Key(key, name, "PG")) Write(key, page);
}

int CTarvas3App::GetPlacementPage(LPCSTR name) {
  char key[96];
  return Key(key, name, "PG") ? Read(key, 0) : 0;
}

void CTarvas3App::WriteColumnWidthSetting(LPCSTR name, int sub, int column, int width) {
  char key[96];
  if (ListKey(key, name, sub, column, "W")) Write(key, width);
}

int CTarvas3App::GetColumnWidthSetting(LPCSTR name, int sub, int column) {
  char key[96];
  // -1 stands for no stored width, so a caller can tell it from a real width of 0.
  return ListKey(key, name, sub, column, "W") ? Read(key, -1) : -1;
}

void CTarvas3App::WriteSortMarkSetting(LPCSTR name, int sub, int column, int value) {
  char key[96];
  if (ListKey(key, name, sub, column, "SM")) Write(key, value);
}

int CTarvas3App::GetSortMarkSetting(LPCSTR name, int sub, int column) {
  char key[96];
  return ListKey(key, name, sub, column, "SM") ? Read(key, 0) : 0;
}

void CTarvas3App::WriteSortDirSetting(LPCSTR name, int sub, int value) {
  char key[96];
  if (name == nullptr) return;
  // The sort direction belongs to the whole list, so its key has no column. GetSortDirSetting
  // builds the same key and must change together with this one.
  if (sub == -1)
    std::snprintf(key, sizeof key, "%sSD", name);
  else
    std::snprintf(key, sizeof key, "%s%dSD", name, sub);
  Write(key, value);
}

namespace {

constexpr const char* kHelpFile = "ZDW95.hlp";
constexpr const char* kGuidanceFile = "ZDW95T.hlp";

// The help file's topic, or a box naming the file when it cannot be shown.
void Help(const char* file, UINT command, DWORD data) {
  // The help window is owned by the main window when there is one; otherwise it is opened without
  // an owner.
  CWnd* main = AfxGetMainWnd();
  if (!WinHelp(main != nullptr ? main->m_hWnd : nullptr, file, command, data))
    GameMessageBox("도움말 파일 \"%s\"을(를) 표시할 수 없습니다.", file);
}

}  // namespace

void CTarvas3App::ShowHelpContents() { Help(kHelpFile, HELP_FINDER, 0); }
void CTarvas3App::ShowHelpOnHelp() { Help(kHelpFile, HELP_HELPONHELP, 0); }
void CTarvas3App::ShowHelpContext(DWORD topic) {
  // The topic is kept before the help is opened, so LastHelpContext returns it even when the file
  // cannot be shown.
  s_nLastHelpContext = topic;
  Help(kHelpFile, HELP_CONTEXT, topic);
}
void CTarvas3App::ShowGuidance() { Help(kGuidanceFile, HELP_FINDER, 0); }

void OpenGuidanceHelp() { CTarvas3App::ShowGuidance(); }

int CTarvas3App::GetSortDirSetting(LPCSTR name, int sub) {
  char key[96];
  if (name == nullptr) return -1;
  if (sub == -1)
    std::snprintf(key, sizeof key, "%sSD", name);
  else
    std::snprintf(key, sizeof key, "%s%dSD", name, sub);
  // A list that was never sorted reads -1, the same answer as for a null name.
  return Read(key, -1);
}

// ---------------------------------------------------------------------------------------
// The application object.

IMPLEMENT_DYNAMIC(CTarvas3App, CGameApp)

BEGIN_MESSAGE_MAP(CTarvas3App, CGameApp)
  ON_COMMAND(ID_FILE_NEW, OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
END_MESSAGE_MAP()

namespace {

constexpr unsigned long long kMegabyte = 1048576;

// The direction codes of cursor slots 1..8 (1 left, 2 right, 4 up, 8 down).
constexpr int kSlotDirections[CTarvas3App::kCursorCount] = {0, 2, 1, 4, 8, 6, 5, 10, 9};

// Full-width digits of a number, as the memory warning writes its sizes.
std::string FullWidth(int n) {
  static const char* const kDigits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  std::string digits = std::to_string(n);
  std::string out;
  // Each character is used as an index into the ten digits, so n must not be negative. 24 gives
  // "２４".
  for (char c : digits) out += kDigits[c - '0'];
  return out;
}

std::string Format(const char* format, const char* a, const char* b = "", const char* c = "") {
  char text[512];
  // Formats with fewer than three "%s" ignore the spare arguments; text beyond 511 bytes is cut.
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

// The steps run from version to colours to screen size, and the first that fails returns at once,
// so a failing verdict carries one message. The memory step comes last and only warns.
CEnvironmentVerdict JudgeEnvironment(const CEnvironment& e, const char* title) {
  CEnvironmentVerdict verdict;
  int needed = 0;
  int recommended = 0;
  if (e.platformId == 1) {
    needed = 16;
    recommended = 24;
  } else if (e.platformId == 2 && e.majorVersion >= 4) {
    needed = 24;
    recommended = 32;
  } else {
    verdict.messages.push_back(Format("「%s」をプレイするには、\nWindows 95 もしくは Windows NT 4.00 以上が必要です", title));
    verdict.pass = false;
    return verdict;
  }
  // NUMCOLORS is -1 on displays deeper than 8 bits per pixel, so -1 passes as many colours. A
  // 16-colour screen without a 256-entry palette fails.
  if (!(e.paletteSize == 256 || e.colours > 16 || e.colours == -1)) {
    verdict.messages.push_back(Format("「%s」は１６色モ―ドでは動作しません。\n畵面を２５６色以上に設定してから再起動してください", title));
    verdict.pass = false;
    return verdict;
  }
  if (e.screenWidth < 800 || e.screenHeight < 600) {
    verdict.messages.push_back(Format("「%s」をプレイするには、\n８００×６００ドット以上の畵面解像度が必要です", title));
    verdict.pass = false;
    return verdict;
  }
  // The limit lies 2 MB under the stated need, leaving room for machines that report slightly less
  // than they have fitted. With needed 24, the warning comes at 22 × 1048576 = 23068672 bytes or
  // less. pass stays true, so the game still starts.
  if (e.totalPhysical <= static_cast<unsigned long long>(needed - 2) * kMegabyte)
    verdict.messages.push_back(Format("メモリが不足しています。\n「%s」をプレイするには、\n%sＭＢ以上の實裝メモリが必要です（推奬：%sＭＢ）",
                                      title, FullWidth(needed).c_str(), FullWidth(recommended).c_str()));
  return verdict;
}

CEnvironment ReadEnvironment() {
  CEnvironment e;
  // The platform is of the NT family, version 4 or later: the version step passes.
  e.platformId = 2;
  // With platform 2 and version 4, JudgeEnvironment works with 24 MB needed and 32 MB recommended.
  e.majorVersion = 4;
  if (HDC dc = GetDC(nullptr)) {
    e.paletteSize = GetDeviceCaps(dc, SIZEPALETTE);
    e.colours = GetDeviceCaps(dc, NUMCOLORS);
    ReleaseDC(nullptr, dc);
  } else {
    // Without a screen context both values are 0, which fails the colour step of JudgeEnvironment.
    e.paletteSize = 0;
    e.colours = 0;
  }
  e.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  e.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  MEMORYSTATUS memory;
  GlobalMemoryStatus(&memory);
  e.totalPhysical = memory.dwTotalPhys;
  return e;
}

CTarvas3App::CTarvas3App() { m_nIconId = kIconId; }

CTarvas3App::~CTarvas3App() = default;

CTarvas3App* CTarvas3App::Instance() { return dynamic_cast<CTarvas3App*>(AfxGetApp()); }

void CTarvas3App::AddDocTemplates() {
  AddDocTemplate(new CSingleDocTemplate(kTemplateId, RUNTIME_CLASS(CTarvas3Doc), RUNTIME_CLASS(CTarvas3Frame),
                                        RUNTIME_CLASS(CTarvas3View)));
}

BOOL CTarvas3App::CheckEnvironment(CCommandLineInfo&) {
  const CEnvironmentVerdict verdict = JudgeEnvironment(ReadEnvironment(), kTitle);
  // Messages are shown even when the verdict passes, since the memory warning does not stop the
  // start. They go through "%s" so that a percent sign in one is not read as a format.
  for (const std::string& message : verdict.messages) GameMessageBox("%s", message.c_str());
  return verdict.pass ? TRUE : FALSE;
}

BOOL CTarvas3App::OnStart() {
  // The run's generator from the clock in seconds (headless: the virtual one).
  SeedRandom(PlatformIsHeadless() ? GetTickCount() / 1000 : static_cast<u32>(std::time(nullptr)));
  // SetCursor returns the cursor that was in place before; OnExit puts it back.
  m_hSavedCursor = SetCursor(LoadCursor(nullptr, IDC_ARROW));
  m_cursors[0] = LoadCursor(nullptr, IDC_ARROW);
  // Slot 0 is a system cursor, while the others come from the program's own resources: slot 1
  // loads 812 and slot 8 loads 819.
  for (int slot = 1; slot < kCursorCount; ++slot)
    m_cursors[slot] = LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(811 + slot));
  // From here on each step can end the start by returning FALSE, and the later steps then do not
  // run.
  if (!theSoundManager.Init(FALSE, FALSE)) return FALSE;
  if (!g_MessageEngine.Init()) {
    // The start cannot go on without its texts.
    GameMessageBox("%sがオ―プン出來ません", "Message.zd");
    return FALSE;
  }
  if (!g_MessageEngine.IsWhole()) {
    // Cut short or changed, its texts would be missing from the game.
    GameMessageBox("%sのフォ―マットが變更されています", "Message.zd");
    return FALSE;
  }
  // The world is set up only after the film has returned true.
  if (!PlayMovie("Op.avi", true, true, false)) return FALSE;
  // The setup is reset before phase 0 is entered, so the first phase begins from fresh values.
  g_World.ResetSetup();
  g_World.SetPhase(0);
  return TRUE;
}

int CTarvas3App::OnExit() {
  g_MessageEngine.Free();
  // The handle is null when OnStart did not run or no cursor was set before it.
  if (m_hSavedCursor != nullptr) SetCursor(m_hSavedCursor);
  theSoundManager.Terminate();
  return 0;
}

BOOL CTarvas3App::OnIdle(LONG lCount) {
  CGameApp::OnIdle(lCount);
  // Tick returns false when it ran no step. Without the rest the loop would spin at full load,
  // because this method always asks for more idle time.
  if (!g_World.Tick()) AfxIdleRest();
  // TRUE asks for another idle pass; with FALSE the world would stand still until the next
  // message.
  return TRUE;
}

CTarvas3Doc* CTarvas3App::FindDocument() {
  // Only the first template is searched, the one that AddDocTemplates registers.
  POSITION pos = GetFirstDocTemplatePosition();
  if (pos == nullptr) return nullptr;
  CDocTemplate* templ = GetNextDocTemplate(pos);
  // GetNextDoc moves the position on by itself, so the loop has no step of its own.
  for (POSITION doc = templ->GetFirstDocPosition(); doc != nullptr;)
    if (auto* found = dynamic_cast<CTarvas3Doc*>(templ->GetNextDoc(doc))) return found;
  return nullptr;
}

HCURSOR CTarvas3App::SetGameCursor(int slot) {
  const HCURSOR cursor = GetCursorHandle(slot);
  // A slot out of range or a cursor that did not load leaves the current cursor as it is, and the
  // caller gets null.
  if (cursor != nullptr) SetCursor(cursor);
  return cursor;
}

BOOL CTarvas3App::IsScrollCursor(HCURSOR cursor) const {
  // A null argument means the cursor now shown. If there is none either, the answer is FALSE, so
  // an empty slot can never match null.
  if (cursor == nullptr) cursor = GetCursor();
  if (cursor == nullptr) return FALSE;
  // The search starts at 1 because slot 0, the arrow, does not scroll.
  for (int slot = 1; slot < kCursorCount; ++slot)
    if (m_cursors[slot] == cursor) return TRUE;
  return FALSE;
}

int CTarvas3App::GetScrollDirection() const {
  // The direction is read back from the cursor on screen, so it follows whatever SetGameCursor
  // last showed, as long as nothing else has changed the cursor.
  const HCURSOR cursor = GetCursor();
  if (cursor == nullptr) return 0;
  for (int slot = 1; slot < kCursorCount; ++slot)
    if (m_cursors[slot] == cursor) return kSlotDirections[slot];
  return 0;
}

// Diagonal slots add two codes: slot 5 gives 6, right 2 plus up 4. Slot 0 and slots out of range
// give 0.
int CTarvas3App::ScrollDirectionOfSlot(int slot) { return slot >= 0 && slot < kCursorCount ? kSlotDirections[slot] : 0; }

void CTarvas3App::UpdatePanes(u32 hint, u32 tag, const void* record, u32 flags) {
  if (CTarvas3Frame* frame = CTarvas3Frame::Main()) frame->UpdatePanes(hint, tag, record, flags);
}

LRESULT CTarvas3App::SendCommandToMainView(WPARAM wParam, LPARAM lParam) {
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  if (frame == nullptr) return 0;
  // An answer of 0 can mean that there is no frame or pane, or that the view itself answered 0.
  CTarvas3View* pane = frame->GetSplitter().GetPaneSafe(0, 0);
  return pane != nullptr ? pane->SendMessage(WM_COMMAND, wParam, lParam) : 0;
}
