// The message boxes' wrappers, the portrait boxes and the launchers of the game's dialogs.
#include "app/boxes/GameMessages.h"
#include "units/command/TargetChoiceDlgs.h"
#include "units/command/UnitList.h"

#include <cstdio>
#include <cstring>

#include "app/boxes/MessageBoxDlg.h"
#include "app/boxes/PortraitDialogs.h"
#include "app/boxes/PortraitMessageDlg.h"
#include "app/frame/Tarvas3Frame.h"
#include "dialogs/city/CityCommandDlgs.h"
#include "dialogs/culture/CultureDlgs.h"
#include "dialogs/trade/TradeDlgs.h"
#include "dialogs/person/ChildrenDlg.h"
#include "dialogs/nation/NationList.h"
#include "dialogs/person/GeneralList.h"
#include "app/map/MapPopups.h"
#include "platform/dialog/Dialog.h"
#include "platform/loop/App.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/WorldRules.h"
#include "world/person/Wife.h"
#include "world/text/Message.h"
#include "world/text/Text.h"

namespace {

// A null text comes out as an empty line, so callers without a window can pass their text on
// unchecked.
void Print(const char* text) { std::fprintf(stderr, "%s\n", text ? text : ""); }

// Runs a dialog of the launchers and drains the input that came meanwhile.
int RunModal(CDialog& dialog) {
  // The result is kept before the drain, which has to wait until the dialog has closed. Input that
  // piled up under the dialog would otherwise reach the main frame afterwards as fresh clicks and
  // keys.
  const int result = static_cast<int>(dialog.DoModal());
  CTarvas3Frame::PumpPendingMessages();
  return result;
}

// After another subsystem's dialog ran over the frame: the input that came meanwhile goes.
template <class T>
T Drained(T result) {
  // The service call is this function's argument, so its dialog has already ended when the body
  // runs. Without a frame there is no window input to drain, and the result passes through
  // unchanged.
  if (GameMainFrameUp()) CTarvas3Frame::PumpPendingMessages();
  return result;
}

// Kinds 1 to 5 ask something; any other number informs, negative ones and 6 included. The split
// must match GameMessageEscapeAnswer, which gives IDOK for exactly these informing kinds: a new
// question kind has to be added in both places.
bool InformingKind(int kind) { return kind < 1 || kind > 5; }

CNation* ActingNation() {
  // An acting byte of kNationCount or more stands for no nation. The test comes before the lookup,
  // so such a byte is not used as an index.
  const u8 acting = g_World.ActingNationByte();
  return acting < kNationCount ? g_World.Nation(acting) : nullptr;
}

// ---- the defaults ----

int DefaultGameMessage(const char* text, int kind, int effect) {
  if (!GameMainFrameUp()) {
    Print(text);
    // Without a window a question is answered by its refusing button: kind 4 gives IDNO, kind 1
    // IDCANCEL, while kind 8 gives IDOK.
    return GameMessageEscapeAnswer(kind);
  }
  // A question still opens while the frame is minimised, because its caller needs the player's
  // real answer; kind 8 returns IDOK here, kind 4 goes on to the box.
  if (GameMainFrameMinimised() && InformingKind(kind)) return IDOK;
  CMessageBoxDlg box(text, kind, effect, GameDialogParent());
  return RunModal(box);
}

// Kind 4 with no sound effect. Anything but IDYES counts as no, so Escape and the run without a
// window both give false.
bool DefaultAskYesNo(const char* text) { return DefaultGameMessage(text, 4, -1) == IDYES; }

// The speaker decides which constructor of CPortraitMessageDlg runs: the consort is looked at
// first, then the daughter, and the person is what remains. The tests for a missing and a
// minimised frame are the same as in DefaultGameMessage and must come before any box is built.
int DefaultPortraitMessage(CGeneral* person, CWife* consort, CDaughter* daughter, const char* text, int kind,
                           int effect) {
  if (!GameMainFrameUp()) {
    Print(text);
    return GameMessageEscapeAnswer(kind);
  }
  if (GameMainFrameMinimised() && InformingKind(kind)) return IDOK;
  CWnd* parent = GameDialogParent();
  if (consort != nullptr) {
    CPortraitMessageDlg box(consort, text, kind, effect, parent);
    return RunModal(box);
  }
  if (daughter != nullptr) {
    CPortraitMessageDlg box(daughter, text, kind, effect, parent);
    return RunModal(box);
  }
  CPortraitMessageDlg box(person, text, kind, effect, parent);
  return RunModal(box);
}

int DefaultRecruit(CGeneral* candidate, CGeneral* recruiter, bool withSpeech) {
  // No window means no consent: the candidate is not taken.
  if (!GameMainFrameUp()) return 0;
  CRecruitDlg dialog(candidate, recruiter, withSpeech, GameDialogParent());
  return RunModal(dialog) == IDOK ? 1 : 0;
}

int DefaultPrisoner(CCity* city, CGeneral* prisoner, int value1, int value2, int value3) {
  // Without a window the prisoner goes free. With one, the dialog's own result is passed on as it
  // is, not reduced to 0 or 1 as in the recruit dialog and the name entries.
  if (!GameMainFrameUp()) return CPrisonerDlg::kRelease;
  CPrisonerDlg dialog(city, prisoner, value1, value2, value3, GameDialogParent());
  return RunModal(dialog);
}

int DefaultCityName(CCity* city, CGeneral* speaker) {
  // The records are checked together with the window because the dialog needs both; a missing one
  // gives 0, the same answer as when no dialog could run, and no name is written.
  if (!GameMainFrameUp() || city == nullptr || speaker == nullptr) return 0;
  CNameEntryDlg dialog(city, speaker, GameDialogParent());
  return RunModal(dialog) == IDOK ? 1 : 0;
}

int DefaultGeneralName(CGeneral* person, CWife* mother) {
  if (!GameMainFrameUp() || person == nullptr || mother == nullptr) return 0;
  CNameEntryDlg dialog(person, mother, GameDialogParent());
  return RunModal(dialog) == IDOK ? 1 : 0;
}

int DefaultDaughterName(CDaughter* daughter, CWife* mother) {
  if (!GameMainFrameUp() || daughter == nullptr || mother == nullptr) return 0;
  CNameEntryDlg dialog(daughter, mother, GameDialogParent());
  return RunModal(dialog) == IDOK ? 1 : 0;
}

// Without a window the child keeps his mother's culture, as a choice left to chance may give.
int DefaultEducation(CGeneral* child, CWife* mother) {
  // The 0 also sends AskEducationPolicy on to the mother's announcement, which is then written as
  // text.
  if (!GameMainFrameUp()) return 0;
  CEducationPolicyDlg dialog(child, mother, GameDialogParent());
  // The announcement takes the place of the drain when the choice was left to chance.
  const int result = static_cast<int>(dialog.DoModal());
  // After a 0 AskEducationPolicy opens the mother's box, and that box drains the input itself
  // through RunModal.
  if (result != 0) CTarvas3Frame::PumpPendingMessages();
  return result;
}

void DefaultDisasterNotice(int kind, const char* text, int subject, int effect) {
  if (!GameMainFrameUp()) {
    Print(text);
    return;
  }
  // A notice asks nothing, so it is dropped while the frame is minimised; its text is not printed
  // either.
  if (GameMainFrameMinimised()) return;
  CDisasterNoticeDlg notice(kind, text, subject, effect, GameDialogParent());
  RunModal(notice);
}


// The city choice while a main frame exists; without one the prompt is written and the first
// city taken when the choice may not be cancelled.
CCity* DefaultCityChoice(CCityList& list, CCityList* framed, const char* prompt, int columnSet, bool withCancel) {
  CWnd* main = AfxGetMainWnd();
  // Besides the window, the choice needs the game's own frame object, so a main window of another
  // class takes the text path below.
  if (main != nullptr && main->m_hWnd != nullptr && CTarvas3Frame::Main() != nullptr)
    return ShowTargetCityChoice(list, framed, prompt, columnSet, withCancel);
  Print(prompt);
  // The first record exists because ChooseCity turns empty lists away before it calls the service.
  // Code that calls the slot directly has to keep to that.
  return withCancel ? nullptr : list.GetAt(0);
}

// The preparation dialog while a main frame exists, else the banquet is called off.
int PrepareBanquet(CCity* city, CWifeList& consorts, CGeneralList& guests) {
  // Without a window the answer is 0 and both lists stay as they were handed in.
  return GameMainFrameUp() ? RunBanquetPreparation(city, consorts, guests) : 0;
}

// The city and the caption have no use in plain text, so their parameters stay unnamed; the
// signature matches DefaultCityPopup.
void WriteCityPopup(CCity*, const char* text, const char*) { Print(text); }
void WriteAreaPopup(CArea*, const char* text, const char*, u8) { Print(text); }

// The area popup over the main frame; its text without one.
void DefaultAreaPopup(CArea* area, const char* text, const char* caption, u8 colour) {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->m_hWnd == nullptr) {
    WriteAreaPopup(area, text, caption, colour);
    return;
  }
  // The popup is run without a drain of its own, since ShowAreaMapPopup drains once the service
  // returns. The city popup below works the same way.
  CAreaMapPopup popup(area, text, caption, colour, main);
  popup.DoModal();
}

// The city popup over the main frame; its text without one.
void DefaultCityPopup(CCity* city, const char* text, const char* caption) {
  CWnd* main = AfxGetMainWnd();
  if (main == nullptr || main->m_hWnd == nullptr) {
    WriteCityPopup(city, text, caption);
    return;
  }
  CCityMapPopup popup(city, text, caption, main);
  popup.DoModal();
}

// The nation choice while a main frame exists; without one the prompt is written and the
// first nation taken when the choice may not be cancelled.
CNation* DefaultNationChoice(CNationList& list, const char* prompt, CNation* reference, bool withCancel) {
  if (GameMainFrameUp() && CTarvas3Frame::Main() != nullptr)
    return ShowTargetNationChoice(list, prompt, reference, withCancel);
  Print(prompt);
  // As with the cities, the list must not be empty here; ChooseNation sees to that.
  return withCancel ? nullptr : list.GetAt(0);
}

// The initialisers must follow the order of the fields in CGameMessageServices, as the language
// demands. A field left out would become a null pointer, and the launchers call their slots
// without testing them, so a new slot needs its default here.
constexpr CGameMessageServices kDefaultMessageServices = {
    .m_askYesNo = DefaultAskYesNo,
    .m_supplyArmy = RunArmySupplyDialog,
    .m_supplyCity = RunCitySupplyDialog,
    .m_chooseCity = DefaultCityChoice,
    .m_banquetPreparation = PrepareBanquet,
    .m_showGameMessage = DefaultGameMessage,
    .m_recruitDialog = DefaultRecruit,
    .m_cityMapPopup = DefaultCityPopup,
    .m_portraitMessage = DefaultPortraitMessage,
    .m_prisonerDialog = DefaultPrisoner,
    .m_cityName = DefaultCityName,
    .m_generalName = DefaultGeneralName,
    .m_daughterName = DefaultDaughterName,
    .m_educationPolicy = DefaultEducation,
    .m_disasterNotice = DefaultDisasterNotice,
    .m_cultureItemPopup = RunCultureItemPopup,
    .m_chooseNation = DefaultNationChoice,
    .m_nationList = RunNationListChoice,
    .m_unitChoice = ShowUnitChoiceList,
    .m_generalList = RunGeneralChoice,
    .m_daughterList = RunDaughterChoice,
    .m_giftDialog = RunGiftDialog,
    .m_areaMapPopup = DefaultAreaPopup,
};

}  // namespace

// The one table that the launchers below call through. It is filled from a constant, so it is
// ready before any start-up code of other modules runs.
CGameMessageServices g_GameMessageServices = kDefaultMessageServices;

// The whole table is copied, so each replaced slot is undone at once, not just the last one.
void ResetGameMessageServices() { g_GameMessageServices = kDefaultMessageServices; }

// ---- the main frame ----

bool GameMainFrameUp() {
  CWnd* main = AfxGetMainWnd();
  // The frame object can exist before its window is created or after it is gone, so the handle is
  // tested as well as the pointer.
  return main != nullptr && main->m_hWnd != nullptr;
}

// The first test guards the second: IsIconic needs a main window with a handle.
bool GameMainFrameMinimised() { return GameMainFrameUp() && AfxGetMainWnd()->IsIconic(); }

CWnd* GameDialogParent() {
  if (!GameMainFrameUp()) return nullptr;
  CWnd* main = AfxGetMainWnd();
  // A modal dialog disables its owner while it runs, so a disabled main frame means that a dialog
  // is already open. The new box then goes over that dialog and does not end up behind it.
  if (main->IsWindowEnabled()) return main;
  CWnd* popup = main->GetLastActivePopup();
  return popup != nullptr ? popup : main;
}

// ---- texts ----

std::size_t CharacterBoundary(const char* text, std::size_t limit) {
  // The walk starts at the front because the second byte of a double-byte character can look like
  // a lead byte or a plain letter, so the middle of a text does not show where its characters
  // begin.
  std::size_t i = 0;
  while (text[i] != '\0') {
    // A lead byte directly before the terminator counts as one byte; counting two would step over
    // the end of the text.
    const std::size_t width = IsLeadByte(static_cast<u8>(text[i])) && text[i + 1] != '\0' ? 2 : 1;
    // With a limit of 255, a two-byte character starting at 254 would end at 256, so the walk
    // stops and 254 is returned.
    if (i + width > limit) break;
    i += width;
  }
  return i;
}

char* CopyGameMessage(char* buffer, const char* text) {
  const char* t = text ? text : "";
  // One byte is held back for the terminator: n is at most 255, so buffer[n] stays within the 256
  // bytes each caller must provide.
  const std::size_t n = CharacterBoundary(t, kGameMessageBufferSize - 1);
  std::memcpy(buffer, t, n);
  buffer[n] = '\0';
  return buffer;
}

char* FormatGameMessage(char* buffer, const char* format, std::va_list args) {
  // A null format gives an empty text and leaves the arguments unread.
  if (format == nullptr) {
    buffer[0] = '\0';
    return buffer;
  }
  std::vsnprintf(buffer, kGameMessageBufferSize, format, args);
  // A character that the cut split in half goes.
  buffer[CharacterBoundary(buffer, kGameMessageBufferSize - 1)] = '\0';
  return buffer;
}

// The answers are the command ids of the refusing buttons, so a caller that compares with the
// agreeing id gets a no. Kind 2 is answered with IDIGNORE, and unknown kinds fall to IDOK with the
// informing ones.
int GameMessageEscapeAnswer(int kind) {
  switch (kind) {
    case 1:
    case 3:
    case 5: return IDCANCEL;
    case 2: return IDIGNORE;
    case 4: return IDNO;
    default: return IDOK;
  }
}

int ShowGameMessageText(int kind, const char* text) {
  char buffer[kGameMessageBufferSize];
  // The buffer lives on this stack frame, which is enough because the default box is modal and has
  // ended before the call returns. A replaced service that wants to keep the text must copy it.
  return ShowGameMessage(CopyGameMessage(buffer, text), kind, -1);
}

int ShowGameMessageFormat(int kind, const char* format, ...) {
  char buffer[kGameMessageBufferSize];
  std::va_list args;
  va_start(args, format);
  FormatGameMessage(buffer, format, args);
  va_end(args);
  return ShowGameMessage(buffer, kind, -1);
}

int ShowPlatformMessageText(const char* text) {
  char buffer[kGameMessageBufferSize];
  CopyGameMessage(buffer, text);
  // This box goes straight to the platform and not through the service table, so replaced answers
  // do not catch it. Without a window it prints and gives IDOK.
  if (!GameMainFrameUp()) {
    Print(buffer);
    return IDOK;
  }
  return AfxMessageBox(buffer, MB_OK | MB_ICONEXCLAMATION);
}

int ShowPlatformMessageFormat(const char* format, ...) {
  char buffer[kGameMessageBufferSize];
  std::va_list args;
  va_start(args, format);
  FormatGameMessage(buffer, format, args);
  va_end(args);
  // The text is already formatted here, so a "%" that came in with an argument is shown as it
  // stands and not read as a format again.
  return ShowPlatformMessageText(buffer);
}

bool AskYesNoText(const char* text) {
  char buffer[kGameMessageBufferSize];
  // Yes-no questions have a slot of their own, and its default does not pass through
  // m_showGameMessage. Replacing one of the two slots leaves the other's answers as they were.
  return g_GameMessageServices.m_askYesNo(CopyGameMessage(buffer, text));
}

// Returns the caller's own buffer, so that GameAskYesNo can hand the result straight to
// AskYesNoText.
char* FormatYesNo(char* buffer, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  FormatGameMessage(buffer, format, args);
  va_end(args);
  return buffer;
}

// ---- the boxes ----

int ShowGameMessage(const char* text, int kind, int effect) {
  // A null text becomes an empty one here, so a service can count on a text that is not null.
  return g_GameMessageServices.m_showGameMessage(text ? text : "", kind, effect);
}

int ShowPersonMessage(CGeneral* person, const char* text, int kind, int effect) {
  // The speaker's place among the three pointers says who speaks; the two nulls keep the default
  // from picking another portrait.
  return g_GameMessageServices.m_portraitMessage(person, nullptr, nullptr, text ? text : "", kind, effect);
}

int ShowConsortMessage(CWife* consort, const char* text, int kind, int effect) {
  return g_GameMessageServices.m_portraitMessage(nullptr, consort, nullptr, text ? text : "", kind, effect);
}

int ShowDaughterMessage(CDaughter* daughter, const char* text, int kind, int effect) {
  return g_GameMessageServices.m_portraitMessage(nullptr, nullptr, daughter, text ? text : "", kind, effect);
}

// ---- the portrait dialogs ----

int AskCityName(CCity* city, CGeneral* speaker) { return g_GameMessageServices.m_cityName(city, speaker); }

// Null records are passed on; it is the default service that answers them with 0, so a replacement
// must deal with them itself.
int AskGeneralName(CGeneral* person, CWife* mother) { return g_GameMessageServices.m_generalName(person, mother); }

int AskDaughterName(CDaughter* daughter, CWife* mother) {
  return g_GameMessageServices.m_daughterName(daughter, mother);
}

void AskEducationPolicy(CGeneral* child, CWife* mother) {
  // Both are needed further down: the child for his name and culture, the mother as the speaker.
  if (child == nullptr || mother == nullptr) return;
  if (g_GameMessageServices.m_educationPolicy(child, mother) != 0) return;
  // The culture is read after the dialog has returned, because a choice left to chance sets the
  // child's origin during the call. Read earlier, the message could name the old culture.
  ShowConsortMessage(mother, MessageTextSS(239, child->Name(), CultureRegionName(child->OriginCulture())), 0, -1);
}

int ShowRecruitDialog(CGeneral* candidate, CGeneral* recruiter, bool withSpeech) {
  return g_GameMessageServices.m_recruitDialog(candidate, recruiter, withSpeech);
}

int ShowPrisonerDialog(CCity* city, CGeneral* prisoner, int value1, int value2, int value3) {
  return g_GameMessageServices.m_prisonerDialog(city, prisoner, value1, value2, value3);
}

void ShowDisasterNotice(int kind, const char* text, int subject, int effect) {
  // No test for a minimised frame here: the default makes it, so a replaced service receives the
  // notice in that state too.
  g_GameMessageServices.m_disasterNotice(kind, text ? text : "", subject, effect);
}

// ---- the launchers of other subsystems' dialogs ----

int ShowCultureItemPopup(CCultureItem* item, const char* text) {
  // Here the test comes before the service, so even a replaced one is not called while the frame
  // is minimised; the 1 stands for a player who went on.
  if (GameMainFrameMinimised()) return 1;
  return Drained(g_GameMessageServices.m_cultureItemPopup(item, text ? text : ""));
}

void ShowCityMapPopup(CCity* city, const char* text, const char* caption) {
  if (GameMainFrameMinimised()) return;
  g_GameMessageServices.m_cityMapPopup(city, text ? text : "", caption ? caption : "");
  // The service returns nothing, so the drain gets a dummy value that is thrown away.
  Drained(0);
}

void ShowAreaMapPopup(CArea* area, const char* text, const char* caption, u8 colour) {
  if (GameMainFrameMinimised()) return;
  g_GameMessageServices.m_areaMapPopup(area, text ? text : "", caption ? caption : "", colour);
  Drained(0);
}

CNation* ChooseNation(CNationList& list, const char* prompt, CNation* reference, bool withCancel) {
  // The check also protects the default service, which may take the first record without looking
  // at the count.
  if (list.IsEmpty()) {
    GameMessage("국가가 없습니다");
    return nullptr;
  }
  // The acting nation stands in for a missing reference, but it can be null as well when no nation
  // is acting, so the service has to accept a null reference.
  return Drained(g_GameMessageServices.m_chooseNation(list, prompt ? prompt : "",
                                                      reference ? reference : ActingNation(), withCancel));
}

CCity* ChooseCity(CCityList& list, CCityList* framed, const char* prompt, int columnSet, bool withCancel) {
  if (list.IsEmpty()) {
    GameMessage("도시가 없습니다.");
    return nullptr;
  }
  return Drained(g_GameMessageServices.m_chooseCity(list, framed, prompt ? prompt : "", columnSet, withCancel));
}

CNation* ShowNationList(CNationList& list, CNation* reference, bool withCancel) {
  if (list.IsEmpty()) {
    GameMessage("국가가 없습니다");
    return nullptr;
  }
  return Drained(g_GameMessageServices.m_nationList(list, reference ? reference : ActingNation(), withCancel));
}

CUnit* ShowUnitChoiceDialog(CUnitList& list, bool withCancel) {
  if (list.IsEmpty()) {
    GameMessage("유닛이 없습니다.");
    return nullptr;
  }
  CUnit* unit = Drained(g_GameMessageServices.m_unitChoice(list, withCancel));
  // The information windows are refreshed after a cancelled choice too; an empty list has already
  // returned above and leaves them alone.
  CTarvas3Frame::RefreshInfoWindows(false);
  return unit;
}

CUnit* ChooseUnitOf(CNation* owner, u32 flags, bool withCancel) {
  CUnitList list;
  // The "in use" flag is added to whatever the caller asks for, which keeps unused records out of
  // the list. If nothing passes the query, the player sees the notice for an empty list.
  list.CollectAll(flags | kUnitQueryInUse, owner);
  return ShowUnitChoiceDialog(list, withCancel);
}

CUnit* ChooseUnitFromList(CUnitList& list, bool withCancel) {
  if (list.IsEmpty()) return nullptr;
  // A single unit is returned even with withCancel, so the player gets no chance to refuse it. A
  // caller that needs a confirmation should use ShowUnitChoiceDialog.
  if (list.GetCount() == 1) return list.GetAt(0);
  return ShowUnitChoiceDialog(list, withCancel);
}

CGeneral* ShowGeneralList(CGeneralList& list, bool withCancel, int value) {
  if (list.IsEmpty()) {
    GameMessage("장군이 없습니다");
    return nullptr;
  }
  return Drained(g_GameMessageServices.m_generalList(list, withCancel, value));
}

CGeneral* ShowNationGenerals(CNation* nation, u32 flags, bool withCancel, int value) {
  CGeneralList list;
  // The list is built afresh for this one choice and goes away with the call; ShowGeneralList
  // handles the case that nobody passes the flags.
  list.CollectOfNation(nation, flags | kPersonQueryInUse);
  return ShowGeneralList(list, withCancel, value);
}

CGeneral* ShowCityGenerals(CCity* city, u32 flags, bool withCancel, int value) {
  CGeneralList list;
  list.CollectInCity(city, flags | kPersonQueryInUse);
  return ShowGeneralList(list, withCancel, value);
}

CDaughter* ShowDaughterList(CDaughterList& list, bool withCancel) {
  if (list.IsEmpty()) {
    GameMessage("공주가 없습니다");
    return nullptr;
  }
  return Drained(g_GameMessageServices.m_daughterList(list, withCancel));
}

CDaughter* ShowDaughtersOf(CGeneral* parent, u32 flags, bool withCancel) {
  CDaughterList list;
  // The search is narrowed by the parent alone; the argument before it stays null.
  list.Collect(flags | kDaughterQueryInUse, nullptr, parent);
  return ShowDaughterList(list, withCancel);
}

int ShowSupplyDialog(CUnit* transport, CUnit* army) { return Drained(g_GameMessageServices.m_supplyArmy(transport, army)); }

int ShowSupplyDialogFor(CUnit* transport, CCity* city) {
  return Drained(g_GameMessageServices.m_supplyCity(transport, city));
}

int ShowBanquetPreparation(CCity* city, CWifeList& consorts, CGeneralList& guests) {
  // The lists are handed over by reference, so the player's changes to them are what the caller
  // finds afterwards.
  return Drained(g_GameMessageServices.m_banquetPreparation(city, consorts, guests));
}

void ShowGiftDialog(CAmbassadorUnit* envoy, CNation* target, u32& gold, u8& item, bool withCancel) {
  // The choice comes back through gold and item, which the caller must own and read after the
  // call; there is no result that tells a cancelled dialog from a confirmed one.
  g_GameMessageServices.m_giftDialog(envoy, target, gold, item, withCancel);
  Drained(0);
}
