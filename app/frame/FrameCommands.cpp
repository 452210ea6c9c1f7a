// The main frame's commands of menu 128 and the strategic toolbars: each with its enable rule
// and check mark, acting only when its rule holds as it arrives.
#include <cstring>
#include <vector>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/frame/Tarvas3View.h"
#include "app/map/MapWindows.h"
#include "platform/window/DocTemplate.h"
#include "app/sound/SoundManager.h"
#include "battle/Battle.h"
#include "battle/screen/WarWindows.h"
#include "dialogs/reports/AboutDlg.h"
#include "dialogs/reports/ChronicleDlg.h"
#include "dialogs/reports/Rankings.h"
#include "dialogs/InfoWindows.h"
#include "turn/evaluation/EvaluationDlg.h"
#include "res/Resource.h"
#include "units/Unit.h"
#include "units/command/UnitController.h"
#include "units/command/UnitDialogs.h"
#include "world/Lists.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/map/MapPoint.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"

namespace {

constexpr int kCommandPhase = 3;
constexpr u32 kIdleUnitQuery = 0x3C01;

// Null when the acting byte is not the index of a nation, so callers test the result before they
// use it.
CNation* ActingNation() {
  const u8 acting = g_World.ActingNationByte();
  return acting < kNationCount ? g_World.Nation(acting) : nullptr;
}

// Gives -1 without a document. X accepts every mode but the closing logo and would take -1 for a
// good one, which is why it asks HasDoc as well.
int Mode(CTarvas3Frame& f) {
  CTarvas3Doc* doc = f.GetDocument();
  return doc != nullptr ? doc->DisplayMode() : -1;
}
bool HasDoc(CTarvas3Frame& f) { return f.GetDocument() != nullptr; }
bool S(CTarvas3Frame& f) { return Mode(f) == CTarvas3Doc::kDisplayStrategic; }
// S comes first, so the phase and the acting nation are looked at only on the strategic display.
bool P(CTarvas3Frame& f) { return S(f) && CTarvas3Frame::IsPlayerCommandPhase(); }
// Holds while the unit controller says it cannot command, so the rows that use it are disabled as
// long as it can.
bool N() { return !g_World.UnitController().CanCommand(); }
bool B() { return !CTarvas3Frame::IsBookmarkPromptOpen(); }
bool F(CTarvas3Frame& f) { return !f.IsBusy(); }
bool X(CTarvas3Frame& f) { return HasDoc(f) && Mode(f) != CTarvas3Doc::kDisplayClosingLogo; }
// A window that exists but is hidden counts as not visible, so its menu item loses the check mark
// and Toggle opens it again.
bool Visible(const CWnd* w) { return w != nullptr && w->m_hWnd != nullptr && w->IsWindowVisible(); }

// Refused while the frame is busy and in phases 5 to 8, 11 and 12; phases 4, 9 and 10, for
// example, pass.
bool NewOrLoadRule(CTarvas3Frame& f) {
  const int phase = g_World.Phase();
  return F(f) && !(phase >= 5 && phase <= 8) && phase != 11 && phase != 12;
}

// Closes a visible window, else opens (or shows again) through the open operation.
void Toggle(const CWnd* window, void (*close)(), void (*open)()) {
  if (Visible(window)) {
    close();
  } else {
    open();
  }
}

void SendToPane(CTarvas3Frame& f, UINT id, const void* record) {
  // The record's address travels in lParam, where a control's handle would normally be.
  // SendMessage returns only after the pane has handled it, so the record need live no longer than
  // this call. Without a pane nothing is sent.
  if (CTarvas3View* pane = f.GetSplitter().GetPaneSafe(0, 0)) pane->SendMessage(WM_COMMAND, id, reinterpret_cast<LPARAM>(record));
}

bool BookmarkOnMap(int i) {
  const u16* mark = CTarvas3Frame::BookmarkPosition(i);
  // The words are stored unsigned but tested as signed, so 0xFFFF is checked as -1.
  return IsMapXYInMap(static_cast<s16>(mark[0]), static_cast<s16>(mark[1]));
}

// Flips the option and sends the hint for on or for off.
void FlipOption(CTarvas3Frame& f, u32 mask, u32 hintOn, u32 hintOff) {
  // Any value but zero counts as on and turns to 0; zero turns to 1. The new value is stored
  // before the panes are told, so they redraw from the new state.
  const u32 now = g_World.Option(mask) != 0 ? 0u : 1u;
  g_World.SetOption(mask, now);
  f.UpdatePanes(now != 0 ? hintOn : hintOff, 0, nullptr, 0);
}

// One row of the command table. OnCmdMsg finds the row by id, asks enabled both when a menu or
// button is updated and when the command arrives, and calls run only if the rule holds. The
// functions get the id because a row may serve several commands.
struct CCommand {
  UINT first, last;
  // The rule that enables it (the common rule wraps the strategic ones).
  bool (*enabled)(CTarvas3Frame& f, UINT id);
  void (*run)(CTarvas3Frame& f, UINT id);
  // -1: no check mark.
  int (*checked)(CTarvas3Frame& f, UINT id);
  // When true, the rule also goes through UpdateCommand, which demands a document in the strategic
  // display. When false, the row's own rule decides alone, so the command can work in other
  // displays.
  bool strategic;
};

int NoCheck(CTarvas3Frame&, UINT) { return -1; }

// Find takes the first row whose range holds the id, so a new range must not overlap an earlier
// one. The entries capture nothing, as they are stored as plain function pointers; what they need
// comes through the frame and the id.
const CCommand kCommands[] = {
    // File
    {32816, 32816, [](CTarvas3Frame& f, UINT) { return NewOrLoadRule(f); },
     [](CTarvas3Frame&, UINT) {
       // Cancel is asked before the question, so its refusal ends the command with no box shown.
       // Answering no leaves the setup and the phase as they are.
       if (!g_World.UnitController().Cancel(false)) return;
       if (!GameAskYesNo("게임을 중단하고\n초기화면으로 돌아가도\n괜찮습니까?")) return;
       g_World.ResetSetup();
       g_World.SetPhase(-1);
       g_World.SetPhase(0);
     }, NoCheck, true},
    {32771, 32771, [](CTarvas3Frame& f, UINT) { return NewOrLoadRule(f); },
     [](CTarvas3Frame&, UINT) {
       if (g_World.UnitController().Cancel(false)) g_World.SetPhase(10);
     }, NoCheck, true},
    {32772, 32772, [](CTarvas3Frame& f, UINT) { return F(f) && P(f) && N() && B(); },
     [](CTarvas3Frame&, UINT) { g_World.SetPhase(9); }, NoCheck, true},
    // End of turn
    {312, 312, [](CTarvas3Frame& f, UINT) { return P(f); },
     [](CTarvas3Frame& f, UINT) {
       // The busy test stands here and not in the rule, so the button stays enabled while the
       // frame is busy and a press then does nothing. Several rows below do the same.
       if (!F(f) || !g_World.UnitController().Cancel(false)) return;
       g_World.EndCommandPhase();
       f.UpdatePanes(17, 0, nullptr, 0);
     }, NoCheck, true},
    // Find
    {32883, 32883, [](CTarvas3Frame& f, UINT) { return P(f); },
     [](CTarvas3Frame& f, UINT) {
       if (CNation* a = ActingNation()) SendToPane(f, 250, a->King());
     }, NoCheck, true},
    {32884, 32884, [](CTarvas3Frame& f, UINT) { return P(f); },
     [](CTarvas3Frame& f, UINT) { SendToPane(f, 252, ActingNation()); }, NoCheck, true},
    {32882, 32882, [](CTarvas3Frame& f, UINT) { return P(f) && B(); },
     [](CTarvas3Frame& f, UINT) {
       if (F(f)) f.SelectNextIdleUnit();
     }, NoCheck, true},
    // Map displays
    {32811, 32811, [](CTarvas3Frame& f, UINT) { return S(f); },
     [](CTarvas3Frame& f, UINT) { Toggle(f.Slots().smallMap, CTarvas3Frame::CloseSmallMap, CTarvas3Frame::OpenSmallMap); },
     [](CTarvas3Frame& f, UINT) { return Visible(f.Slots().smallMap) ? 1 : 0; }, true},
    {32804, 32804, [](CTarvas3Frame& f, UINT) { return P(f); },
     [](CTarvas3Frame& f, UINT) {
       if (F(f)) Toggle(f.Slots().middleMap, CTarvas3Frame::CloseMiddleMap, CTarvas3Frame::OpenMiddleMap);
     }, [](CTarvas3Frame& f, UINT) { return Visible(f.Slots().middleMap) ? 1 : 0; }, true},
    {32809, 32809, [](CTarvas3Frame& f, UINT) { return P(f); },
     [](CTarvas3Frame& f, UINT) {
       if (F(f)) FlipOption(f, kOptionOwnTerritory, 12, 13);
     }, [](CTarvas3Frame&, UINT) { return g_World.Option(kOptionOwnTerritory) != 0 ? 1 : 0; }, true},
    {32810, 32810, [](CTarvas3Frame& f, UINT) { return P(f); },
     [](CTarvas3Frame& f, UINT) {
       if (F(f)) FlipOption(f, kOptionOtherTerritories, 14, 15);
     }, [](CTarvas3Frame&, UINT) { return g_World.Option(kOptionOtherTerritories) != 0 ? 1 : 0; }, true},
    {32979, 32979, [](CTarvas3Frame& f, UINT) { return S(f); },
     [](CTarvas3Frame& f, UINT) {
       // Roads send hint 0 both ways, unlike the territory options, which have one hint for on and
       // another for off.
       if (F(f)) FlipOption(f, kOptionRoads, 0, 0);
     }, [](CTarvas3Frame&, UINT) { return g_World.Option(kOptionRoads) != 0 ? 1 : 0; }, true},
    {33026, 33026, [](CTarvas3Frame& f, UINT) { return P(f); },
     [](CTarvas3Frame& f, UINT) {
       if (F(f)) FlipOption(f, kOptionUnits, 19, 19);
     }, [](CTarvas3Frame&, UINT) { return g_World.Option(kOptionUnits) != 0 ? 1 : 0; }, true},
    // Information lists
#define TARVAS3_LIST_TOGGLE(id, slot, Open, Close, rule)                                              \
  {id, id, [](CTarvas3Frame& f, UINT) { return rule; },                                            \
   [](CTarvas3Frame& f, UINT) {                                                                    \
     if (rule && F(f)) Toggle(f.Slots().slot, CTarvas3Frame::Close, CTarvas3Frame::Open);          \
   },                                                                                              \
   [](CTarvas3Frame& f, UINT) { return Visible(f.Slots().slot) ? 1 : 0; }, true}
    TARVAS3_LIST_TOGGLE(32868, nationList, OpenNationList, CloseNationList, P(f) && N() && B()),
    TARVAS3_LIST_TOGGLE(32869, cityList, OpenCityList, CloseCityList, P(f) && N() && B()),
    TARVAS3_LIST_TOGGLE(32870, generalList, OpenGeneralList, CloseGeneralList, P(f) && N() && B()),
    TARVAS3_LIST_TOGGLE(33023, wifeList, OpenWifeList, CloseWifeList, P(f) && N() && B()),
    TARVAS3_LIST_TOGGLE(32776, unitList, OpenUnitList, CloseUnitList, P(f) && N() && B()),
    TARVAS3_LIST_TOGGLE(32871, itemList, OpenItemList, CloseItemList, P(f)),
    TARVAS3_LIST_TOGGLE(32872, productList, OpenProductList, CloseProductList, P(f)),
    TARVAS3_LIST_TOGGLE(32974, cultureRanking, OpenCultureRanking, CloseCultureRanking, P(f)),
#undef TARVAS3_LIST_TOGGLE
    // The evaluation of the acting player's reign
    {33037, 33037, [](CTarvas3Frame& f, UINT) { return P(f); },
     [](CTarvas3Frame& f, UINT) {
       if (CNation* a = ActingNation(); a != nullptr && F(f)) ShowEvaluationDlg(a, &f);
     }, NoCheck, true},
    // The reports of the information menu
    {33035, 33035, [](CTarvas3Frame& f, UINT) { return P(f); },
     [](CTarvas3Frame& f, UINT) {
       if (F(f)) CChronicleDlg(nullptr, &f).DoModal();
     }, NoCheck, true},
    {33038, 33038, [](CTarvas3Frame& f, UINT) { return P(f); },
     [](CTarvas3Frame& f, UINT) {
       if (F(f)) ShowPowerRanking(&f);
     }, NoCheck, true},
    // Bookmarks: set, move
    {32888, 32891, [](CTarvas3Frame& f, UINT) { return F(f) && P(f) && N() && B(); },
     [](CTarvas3Frame&, UINT id) {
       // The information windows are hidden before the prompt opens. While it is open B fails,
       // which disables this row and the others that ask it. Id 32890 sets bookmark 2.
       CTarvas3Frame::HideInfoWindows();
       CTarvas3Frame::OpenBookmarkPrompt(static_cast<int>(id - 32888));
     }, NoCheck, true},
    {32864, 32867, [](CTarvas3Frame&, UINT id) { return BookmarkOnMap(static_cast<int>(id - 32864)); },
     [](CTarvas3Frame& f, UINT id) { SendToPane(f, 248, CTarvas3Frame::BookmarkPosition(static_cast<int>(id - 32864))); },
     NoCheck, true},
    // Environment
    {32779, 32779, [](CTarvas3Frame& f, UINT) { return F(f) && P(f); },
     [](CTarvas3Frame& f, UINT) { f.EntrustToComputer(); }, NoCheck, true},
    {32782, 32782, [](CTarvas3Frame& f, UINT) { return F(f) && S(f); },
     [](CTarvas3Frame&, UINT) {
       // If the unit controller refuses to cancel, the windows stay open.
       if (g_World.UnitController().Cancel(false)) CTarvas3Frame::CloseInfoWindows(1);
     }, NoCheck, true},
    {33021, 33021, [](CTarvas3Frame& f, UINT) { return X(f); },
     [](CTarvas3Frame& f, UINT) {
       // The music option holds 0 for off, 1 to 7 for a fixed region's music and 8 for the acting
       // nation's turn music. The choice is stored in every display this row allows, but it starts
       // playing here only in the strategic one.
       g_World.SetOption(kOptionMusic, 8);
       theSoundManager.SetMusicOn(TRUE);
       if (Mode(f) == CTarvas3Doc::kDisplayStrategic)
         if (CNation* a = ActingNation()) a->PlayTurnMusic(false);
     }, [](CTarvas3Frame&, UINT) { return g_World.MusicOption() == 8 ? 1 : 0; }, false},
    {33008, 33014, [](CTarvas3Frame& f, UINT) { return X(f); },
     [](CTarvas3Frame& f, UINT id) {
       // The stored value is one more than the region, because 0 means off. Id 33010 stores 3 and
       // plays region 2.
       g_World.SetOption(kOptionMusic, id - 33008 + 1);
       theSoundManager.SetMusicOn(TRUE);
       if (Mode(f) == CTarvas3Doc::kDisplayStrategic) PlayRegionMusic(static_cast<u8>(id - 33008));
     }, [](CTarvas3Frame&, UINT id) { return g_World.MusicOption() == id - 33008 + 1 ? 1 : 0; }, false},
    {32786, 32786, [](CTarvas3Frame& f, UINT) { return X(f); },
     [](CTarvas3Frame&, UINT) {
       // Storing 0 also moves the check mark here, since the other music rows look for values from
       // 1 to 8.
       g_World.SetOption(kOptionMusic, 0);
       theSoundManager.SetMusicOn(FALSE);
     }, [](CTarvas3Frame&, UINT) { return g_World.MusicOption() == 0 ? 1 : 0; }, false},
    {32789, 32790, [](CTarvas3Frame& f, UINT) { return X(f); },
     [](CTarvas3Frame&, UINT id) {
       // Id 32789 turns effects on and 32790 turns them off. The check function compares the
       // option's state with the id's meaning, so one of the two is marked at any time.
       theSoundManager.SetEffectsOn(id == 32789 ? TRUE : FALSE);
       g_World.SetOption(kOptionSoundEffects, id == 32789 ? 1 : 0);
     }, [](CTarvas3Frame&, UINT id) { return (g_World.Option(kOptionSoundEffects) != 0) == (id == 32789) ? 1 : 0; }, false},
    {32783, 32784, [](CTarvas3Frame& f, UINT) { return X(f) && F(f); },
     [](CTarvas3Frame& f, UINT id) {
       // Id 32783 stores 1 and 32784 stores 0; the panes are then told with hint 0.
       g_World.SetOption(kOptionMovieMode, id == 32783 ? 1 : 0);
       f.UpdatePanes(0, 0, nullptr, 0);
     }, [](CTarvas3Frame&, UINT id) { return (g_World.Option(kOptionMovieMode) != 0) == (id == 32783) ? 1 : 0; }, false},
    {33018, 33020, [](CTarvas3Frame& f, UINT) { return X(f); },
     [](CTarvas3Frame&, UINT id) { g_World.SetOption(kOptionMessageSpeed, id - 33018); },
     [](CTarvas3Frame&, UINT id) { return g_World.Option(kOptionMessageSpeed) == id - 33018 ? 1 : 0; }, false},
    {33016, 33017, [](CTarvas3Frame& f, UINT) { return X(f); },
     [](CTarvas3Frame&, UINT id) { g_World.SetOption(kOptionBriefInfo, id - 33016); },
     [](CTarvas3Frame&, UINT id) { return g_World.Option(kOptionBriefInfo) == id - 33016 ? 1 : 0; }, false},
    {32794, 32794, [](CTarvas3Frame& f, UINT) { return S(f); },
     [](CTarvas3Frame&, UINT) { g_World.SetOption(kOptionOwnWars, 0); },
     [](CTarvas3Frame&, UINT) { return g_World.Option(kOptionOwnWars) == 0 ? 1 : 0; }, false},
    {32812, 32812, [](CTarvas3Frame& f, UINT) { return S(f); },
     [](CTarvas3Frame&, UINT) { g_World.SetOption(kOptionOwnWars, 1); },
     [](CTarvas3Frame&, UINT) { return g_World.Option(kOptionOwnWars) == 1 ? 1 : 0; }, false},
    {32795, 32795, [](CTarvas3Frame& f, UINT) { return S(f); },
     [](CTarvas3Frame&, UINT) { g_World.SetOption(kOptionOwnWars, 2); },
     [](CTarvas3Frame&, UINT) { return g_World.Option(kOptionOwnWars) == 2 ? 1 : 0; }, false},
    // Help and the about box
    {ID_HELP_CONTEXT, ID_HELP_CONTEXT, [](CTarvas3Frame& f, UINT) { return X(f); },
     [](CTarvas3Frame& f, UINT) {
       // The help topic follows the display: 2120 for the strategic one, and in battle 2280 when a
       // siege flag is set, else 2250. In other displays the command is accepted but opens
       // nothing.
       if (Mode(f) == CTarvas3Doc::kDisplayStrategic)
         CTarvas3App::ShowHelpContext(2120);
       else if (Mode(f) == CTarvas3Doc::kDisplayBattle)
         CTarvas3App::ShowHelpContext((g_World.Battle().Flags() & CBattle::kSiegeMask) != 0 ? 2280 : 2250);
     }, NoCheck, false},
    {ID_HELP_CONTENTS, ID_HELP_CONTENTS, [](CTarvas3Frame& f, UINT) { return X(f); },
     [](CTarvas3Frame&, UINT) { CTarvas3App::ShowHelpContents(); }, NoCheck, false},
    {ID_HELP_ON_HELP, ID_HELP_ON_HELP, [](CTarvas3Frame& f, UINT) { return X(f); },
     [](CTarvas3Frame&, UINT) { CTarvas3App::ShowHelpOnHelp(); }, NoCheck, false},
    {ID_HELP_GUIDANCE, ID_HELP_GUIDANCE, [](CTarvas3Frame& f, UINT) { return X(f); },
     [](CTarvas3Frame&, UINT) { CTarvas3App::ShowGuidance(); }, NoCheck, false},
    {ID_APP_ABOUT, ID_APP_ABOUT, [](CTarvas3Frame& f, UINT) { return F(f) && X(f); },
     [](CTarvas3Frame&, UINT) {
       CAboutDlg about;
       about.DoModal();
     }, NoCheck, false},
};

// The strategic toolbars' toggles and their buttons' indexes.
constexpr UINT kToolbarCommands[7] = {310, 236, 241, 238, 237, 503, 852};

// Both ends of a range belong to it. Null makes OnCmdMsg try the toolbars and the exit command,
// and then pass the id on to the base class.
const CCommand* Find(UINT id) {
  for (const CCommand& c : kCommands)
    if (id >= c.first && id <= c.last) return &c;
  return nullptr;
}

// The index found here also selects the toolbar in m_wndToolBar and ToggleToolbar, so the order of
// kToolbarCommands must match theirs.
int ToolbarOf(UINT id) {
  for (int i = 0; i < 7; ++i)
    if (kToolbarCommands[i] == id) return i;
  return -1;
}

}  // namespace

bool CTarvas3Frame::IsPlayerCommandPhase() {
  CNation* acting = ActingNation();
  return g_World.Phase() == kCommandPhase && acting != nullptr && acting->IsPlayer();
}

u16* CTarvas3Frame::BookmarkPosition(int i) { return g_World.Bookmark(static_cast<u32>(i < 0 ? 0 : i)); }

bool CTarvas3Frame::UpdateCommand(UINT id, bool rule) {
  CTarvas3Doc* doc = GetDocument();
  if (doc == nullptr) return false;
  // Exit is answered before the strategic test because it is also allowed in other displays, all
  // but the movie and the closing logo. The rule passed in plays no part for it.
  if (id == ID_APP_EXIT) return F(*this) && doc->DisplayMode() != CTarvas3Doc::kDisplayMovie &&
                                doc->DisplayMode() != CTarvas3Doc::kDisplayClosingLogo;
  if (doc->DisplayMode() != CTarvas3Doc::kDisplayStrategic) return false;
  return rule;
}

// Goes round the acting nation's units, starting after the one found last. With units A, B, C, D
// and B found last, the order tried is C, D, A, B. When none qualifies, the selection and the
// remembered unit stay as they are.
void CTarvas3Frame::SelectNextIdleUnit() {
  CNation* acting = ActingNation();
  CUnitList list;
  list.CollectAll(kIdleUnitQuery, acting);
  // The remembered unit is forgotten when its record is no longer in use or belongs to another
  // nation, as happens when the turn passes on.
  if (m_pLastFoundUnit != nullptr && (!m_pLastFoundUnit->IsUsed() || m_pLastFoundUnit->Nation() != acting))
    m_pLastFoundUnit = nullptr;
  auto eligible = [](CUnit* unit) {
    // A unit without a home city qualifies; one whose home city is delegated is passed over.
    const CCity* home = unit->HomeCity();
    return home == nullptr || !home->IsDelegated();
  };
  std::vector<CUnit*> units;
  for (int i = 0; i < list.GetCount(); ++i) units.push_back(list.GetAt(i));
  CUnit* taken = nullptr;
  // The list's size stands for "not found". The search after the last unit is then skipped, and
  // the loop below goes through the list from its start.
  std::size_t at = units.size();
  for (std::size_t i = 0; i < units.size(); ++i)
    if (units[i] == m_pLastFoundUnit) at = i;
  if (at < units.size())
    for (std::size_t i = at + 1; i < units.size() && taken == nullptr; ++i)
      if (eligible(units[i])) taken = units[i];
  if (taken == nullptr)
    for (CUnit* unit : units) {
      // Eligibility is tested before the stop, so the unit found last can be taken again when it
      // is the only one left. The units behind it were already tried above.
      if (eligible(unit)) {
        taken = unit;
        break;
      }
      if (unit == m_pLastFoundUnit) break;
    }
  if (taken == nullptr) return;
  g_World.UnitController().Select(taken, true);
  m_pLastFoundUnit = taken;
}

void CTarvas3Frame::EntrustToComputer() {
  // The nation is fetched before the phase ends, so RemovePlayerNation gets the one that gave up
  // play even if ending the phase changes who acts.
  CNation* acting = g_World.Phase() == kCommandPhase ? ActingNation() : nullptr;
  const CGeneral* king = acting != nullptr ? acting->King() : nullptr;
  if (!GameAskYesNo("%s의 플레이를 중지하고\n이후를 컴퓨터에게\n맡기시겠습니까?", king != nullptr ? king->Name() : "")) return;
  // Nothing is cancelled until the player has said yes. The result is not looked at, unlike in the
  // rows that pass false and stop on a refusal.
  g_World.UnitController().Cancel(true);
  g_World.EndCommandPhase();
  g_World.RemovePlayerNation(acting);
  UpdatePanes(0, 0, nullptr, 0);
}

// Routes commands and their menu updates: the battle's windows are asked first, then the table,
// the toolbars and exit, and whatever is left goes to the base class. Other notification codes go
// straight there.
BOOL CTarvas3Frame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) return CGameFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  // The battle's commands go to the battle's windows.
  if (pHandlerInfo == nullptr && HandleWarFrameCommand(nID, nCode, pExtra)) return TRUE;
  const CCommand* command = Find(nID);
  const int toolbar = ToolbarOf(nID);
  if (command == nullptr && toolbar < 0 && nID != ID_APP_EXIT) return CGameFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
  // With handler information given, the caller only asks whether a handler exists. TRUE says so,
  // and nothing is run.
  if (pHandlerInfo != nullptr) return TRUE;
  if (nID == ID_APP_EXIT) {
    // The base class carries out the exit; only the enabling of its menu item is decided here.
    if (nCode == CN_COMMAND) return CGameFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    static_cast<CCmdUI*>(pExtra)->Enable(UpdateCommand(nID, true));
    return TRUE;
  }
  if (toolbar >= 0) {
    // Toolbars can be switched in the strategic display alone, but their check marks show in any
    // display whether the bar is visible.
    const bool enabled = Mode(*this) == CTarvas3Doc::kDisplayStrategic;
    if (nCode == CN_COMMAND) {
      if (enabled) ToggleToolbar(toolbar);
    } else {
      auto* ui = static_cast<CCmdUI*>(pExtra);
      ui->Enable(enabled);
      ui->SetCheck(m_wndToolBar[toolbar].IsVisible() ? 1 : 0);
    }
    return TRUE;
  }
  // The rule is worked out anew for each message, so a command sent by a key or by a button not
  // yet updated is still held to the present state.
  const bool rule = command->enabled(*this, nID);
  const bool enabled = command->strategic ? UpdateCommand(nID, rule) : rule;
  if (nCode == CN_COMMAND) {
    if (enabled) command->run(*this, nID);
    // TRUE is returned even when the rule refused the command, so it goes no further and no other
    // handler acts on it.
    return TRUE;
  }
  auto* ui = static_cast<CCmdUI*>(pExtra);
  ui->Enable(enabled);
  // A result of -1 leaves the item's check state untouched, while 0 actively clears the mark.
  if (const int check = command->checked(*this, nID); check >= 0) ui->SetCheck(check);
  return TRUE;
}
