/*
 * Plays the special events as scripted conversations in a modal window. Run keeps the argument
 * block and opens the window; Play picks one staging by kind and ends by posting the window's exit
 * button. A staging reads its persons and city from the block by position, so the caller's order
 * must match the kind. It then sets up figures and background and issues the speeches in script
 * order, while Step advances speech, caption, wait and animation. Empty deletes the figures, seats
 * and talks, which matters where a figure points at a local object.
 */
#include "events/scenes/StoryEventScene.h"

#include <algorithm>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/sound/SoundManager.h"
#include "events/EventStaging.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/SceneFigure.h"
#include "platform/loop/App.h"
#include "res/Resource.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

// The values run region, sphere, name, technology, face. The first row's technology 9 is the last
// entry of kTechnologyNames. The row count must stay equal to kAncientVisitorCount, because a
// short table would be padded with rows whose name is null.
const AncientVisitor AncientVisitorTable[kAncientVisitorCount] = {
    {0, 0, "히미코", 9, 661},      {1, 1, "상왕", 2, 660},   {5, 3, "라마", 0, 662},
    {7, 4, "함무라비", 6, 660},    {8, 4, "람세스", 3, 662}, {10, 5, "알렉산드로스", 5, 660},
    {13, 6, "아사", 7, 662},
};

// The position is the technology number used in the visitor table, so reordering the names would
// change what the visitors teach.
const char* const kTechnologyNames[10] = {"농경", "목축", "무기", "전술", "항해",
                                          "건축", "학술", "예술", "의술", "공예"};

namespace {

constexpr u32 kPlain = 33;
// An offset, not a background of its own: it is added to a city's hall background to get the night
// picture.
constexpr u32 kNight = 7;
constexpr u32 kWide = 30;
constexpr u32 kWider = 38;
constexpr u32 kMostConsorts = 8;
// Guests are numbered upwards from here. With the limit of eight in PlayKind5 they take positions
// 17 to 24.
constexpr u32 kFirstGuestPosition = 17;
constexpr u32 kConsortQuery = kWifeQueryInUse | kWifeQueryMarried;

// The scene lives only for this call. The block is passed on by address, so the answer of kind 6
// reaches the caller's own words.
void DefaultRun(u32 kind, StoryEventArgs& args) {
  CStoryEventScene scene(kind);
  scene.Run(&args);
}

// The king's consorts by the consort key 1, highest first, at most eight.
void KingsConsorts(CWifeList& list, const CGeneral* king) {
  // A null king gives a null nation here instead of being dereferenced.
  list.Collect(kConsortQuery, king ? king->Nation() : nullptr, king);
  list.SortByKey(1, true);
  if (list.GetCount() <= static_cast<int>(kMostConsorts)) return;
  // The first eight are set aside in a second list because the original must be emptied before it
  // is refilled. Copying from the front keeps the sorted order, so of eleven consorts the last
  // three drop out.
  CWifeList first;
  for (int i = 0; i < static_cast<int>(kMostConsorts); ++i) first.AddTail(list.GetAt(i));
  list.RemoveAll();
  for (CWife* w : first) list.AddTail(w);
}

// A temporary envoy unit of the newcomer, as the unit figure shows him.
void MakeEnvoyOf(CAmbassadorUnit& envoy, const CGeneral* newcomer) {
  // The unit refers to its general by index, not by pointer. The newcomer is dereferenced
  // unchecked, so callers test him first.
  envoy.PositionField() = newcomer->Position();
  envoy.CultureField().Assign(newcomer->OriginCulture());
  envoy.GeneralField() = newcomer->Index();
}

}  // namespace

CStoryEventSceneServices g_StoryEventSceneServices = {DefaultRun};

void ResetStoryEventSceneServices() { g_StoryEventSceneServices = {DefaultRun}; }

// Goes straight to DefaultRun, not through the services table. A replaced m_run can therefore call
// this function without calling itself.
void RunStoryEventScene(u32 kind, StoryEventArgs& args) { DefaultRun(kind, args); }

// Clamping keeps a large kind out of the valid range: 256 becomes 255, which Play ignores, where a
// plain cast would give 0 and start the first staging.
CStoryEventScene::CStoryEventScene(u32 kind) : m_kind(static_cast<u8>(std::min<u32>(kind, 255))) {}

CStoryEventScene::~CStoryEventScene() = default;

// The block must be stored before DoModal, since Play reads it while the window is open. It must
// also outlive the call, because only its address is kept.
void CStoryEventScene::Run(StoryEventArgs* args) {
  m_args = args;
  CDinnerDlg window(this, 0, "이벤트", AfxGetMainWnd());
  CTarvas3Frame::PumpPendingMessages();
  window.DoModal();
  CTarvas3Frame::PumpPendingMessages();
}

void CStoryEventScene::Play() {
  // A missing block or an unknown kind skips the staging but still reaches the exit below, so the
  // window does not stay open with nothing to play.
  if (m_args) switch (m_kind) {
      case 0: PlayKind0(); break;
      case 1: PlayKind1(); break;
      case 2: PlayKind2(); break;
      case 3: PlayKind3(); break;
      case 4: PlayKind4(); break;
      case 5: PlayKind5(); break;
      case 6: PlayKind6(); break;
      default: break;
    }
  if (CDinnerDlg* window = Window()) {
    window->SetBackground(kPlain);
    // Posted, not sent: the command waits in the message queue, so Play can return before the
    // window handles it.
    window->PostMessage(WM_COMMAND, CDinnerDlg::kExitButton, 0);
  }
}

void CStoryEventScene::Step() {
  StepSpeech();
  StepNightCaption();
  CountDownWait();
  // Only the two stagings with consort figures animate; in the other kinds the figures keep still.
  if (m_kind == 1 || m_kind == 2) AnimateFigures();
}

// Waits only when the stage reports that the fade has started. FadeIn differs in the first
// argument alone, so the two keep the same pace.
void CStoryEventScene::FadeOut() {
  if (CDinnerDlg* w = Window())
    if (w->Stage().StartFade(2, 32, 8, FALSE)) w->Stage().WaitForFade(32, 1);
}

void CStoryEventScene::FadeIn() {
  if (CDinnerDlg* w = Window())
    if (w->Stage().StartFade(1, 32, 8, FALSE)) w->Stage().WaitForFade(32, 1);
}

// Pass 0 for the hall by day or kNight for the same hall at night. A null city is handed on to
// CityHallBackground.
void CStoryEventScene::Hall(const CCity* city, u32 plus) {
  if (CDinnerDlg* w = Window()) w->SetBackground(CityHallBackground(city) + plus);
}

// The lists own their objects, so these are deleted before the pointers are dropped. A second call
// finds empty lists and does nothing, which lets a staging call it first as well as last.
void CStoryEventScene::Empty() {
  for (CSceneFigure* f : Figures()) delete f;
  Figures().clear();
  for (CSceneSeat* s : Seats()) delete s;
  Seats().clear();
  for (CSceneTalk* t : Talks()) delete t;
  Talks().clear();
}

void CStoryEventScene::PlayKind0() {
  CGeneral* k = m_args->Get<CGeneral>(0);
  CGeneral* b = m_args->Get<CGeneral>(1);
  CCity* a = m_args->Get<CCity>(2);
  // The hall is that of the city where the second person is, not the city in the block, which only
  // supplies a name for a message.
  CCity* h = b ? b->City() : nullptr;
  // A speaker who exists only for this staging. Just his face is set, and he must stay alive until
  // his last line has been spoken.
  CGeneral stranger;
  stranger.FaceField() = 663;
  ClearStage(1);
  if (CDinnerDlg* w = Window()) w->FadeToBackground(CityHallBackground(h) + kNight);
  PersonSaysCentre(&stranger, EventText(10589), kWide);
  PersonSaysTopLeft(k, EventText(10590), kWide);
  PersonSaysCentre(&stranger, EventText(10591), kWide);
  PersonSaysTopLeft(k, EventText(10592, {{k}}), kWide);
  // The empty braces skip the person slot, so the city lands in the second one.
  PersonSaysTopLeft(k, EventText(10593, {{}, a}), kWide);
  PersonSaysCentre(&stranger, EventText(10594), kWide);
  PersonSaysTopLeft(k, EventText(10595), kWide);
  // Tooltips are off while the figures are exchanged and come back at the end of the fade-in.
  if (CDinnerDlg* w = Window()) w->m_bTooltips = 0;
  FadeOut();
  // The stage is rebuilt between FadeOut and FadeIn, so the player does not see figures vanish or
  // appear one by one.
  Empty();
  auto* host = new CGeneralFigure(k);
  host->SetPose(3);
  AddFigure(host);
  auto* guest = new CPersonFigure(b, kFirstGuestPosition);
  guest->SetPose(3);
  AddFigure(guest);
  // Figures are added before the window is attached; the other stagings with figures keep this
  // order too.
  if (CDinnerDlg* w = Window()) AttachWindow(w);
  Hall(h, 0);
  FadeIn();
  if (CDinnerDlg* w = Window()) w->m_bTooltips = 1;
  PersonSaysBottomRight(b, EventText(10596, {{b, k}}), kWide);
  PersonSaysTopLeft(k, EventText(10597), kWide);
  PersonSaysBottomRight(b, EventText(10598), kWide);
  PersonSaysTopLeft(k, EventText(10599), kWide);
  EventEffect(53);
  PersonSaysCentre(&stranger, EventText(10600), kWide);
  PersonSaysBottomRight(b, EventText(10601, {{b, k}}), kWide);
  FadeOut();
  // The same pattern as above in reverse: the stage is cleared and the hall turned to night while
  // the picture is dark.
  ClearStage(1);
  Hall(h, kNight);
  FadeIn();
  Narrate(EventText(10602), kWide);
  EventEffect(53);
  Narrate(EventText(10603), kWide);
}

void CStoryEventScene::PlayKind1() {
  CGeneral* k = m_args->Get<CGeneral>(0);
  CCity* h = m_args->Get<CCity>(1);
  CWifeList consorts;
  KingsConsorts(consorts, k);
  u32 position = 1;
  for (CWife* w : consorts) AddFigure(new CConsortFigure(w, position++));
  // Up to three consorts speak. A missing one stays null, and the helpers below then drop her
  // lines: with two consorts, 7 of the 11 lines remain.
  CWife* c0 = consorts.GetCount() > 0 ? consorts.GetAt(0) : nullptr;
  CWife* c1 = consorts.GetCount() > 1 ? consorts.GetAt(1) : nullptr;
  CWife* c2 = consorts.GetCount() > 2 ? consorts.GetAt(2) : nullptr;
  // The seat count follows the number of consorts actually staged, so it is at most eight.
  AddSeats(h, static_cast<u32>(consorts.GetCount()));
  if (CDinnerDlg* w = Window()) AttachWindow(w);
  Hall(h, 0);
  // A consort the king lacks has no line to speak.
  auto left = [this](CWife* w, const char* text) {
    if (w) ConsortSaysTopLeft(w, text, kWide);
  };
  auto right = [this](CWife* w, const char* text) {
    if (w) ConsortSaysBottomRight(w, text, kWide);
  };
  left(c0, EventText(10606, {{k}, nullptr, nullptr, nullptr, c0}));
  right(c1, EventText(10607));
  right(c2, EventText(10608));
  left(c0, EventText(10609));
  right(c2, EventText(10610));
  right(c2, EventText(10611));
  left(c0, EventText(10612));
  right(c1, EventText(10613));
  right(c2, EventText(10614));
  EventEffect(51);
  right(c1, EventText(10615));
  left(c0, EventText(10616));
  ClearStage(1);
}

void CStoryEventScene::PlayKind2() {
  CGeneral* k = m_args->Get<CGeneral>(0);
  CCity* h = m_args->Get<CCity>(1);
  CWifeList consorts;
  KingsConsorts(consorts, k);
  CWife* c0 = consorts.GetCount() > 0 ? consorts.GetAt(0) : nullptr;
  CWife* c1 = consorts.GetCount() > 1 ? consorts.GetAt(1) : nullptr;
  CWife* c2 = consorts.GetCount() > 2 ? consorts.GetAt(2) : nullptr;
  // Left empty on purpose of the staging: AddCourtFigures gets the king and his consorts but no
  // guests. The count it returns sets the number of seats.
  CGeneralList guests;
  const u8 n = AddCourtFigures(k, consorts, guests);
  AddSeats(h, n);
  if (CDinnerDlg* w = Window()) AttachWindow(w);
  Hall(h, 0);
  auto right = [this](CWife* w, const char* text) {
    if (w) ConsortSaysBottomRight(w, text, kWide);
  };
  PersonSaysTopLeft(k, EventText(10619), kWide);
  right(c2, EventText(10620));
  PersonSaysTopLeft(k, EventText(10621), kWide);
  right(c2, EventText(10622));
  right(c2, EventText(10623));
  right(c1, EventText(10624));
  right(c0, EventText(10625));
  PersonSaysTopLeft(k, EventText(10626), 32);
  ClearStage(1);
}

void CStoryEventScene::PlayKind3() {
  CGeneral* k = m_args->Get<CGeneral>(0);
  CCity* h = m_args->Get<CCity>(1);
  const AncientVisitor* v = m_args->Get<const AncientVisitor>(2);
  CGeneral visitor;
  // Without a table row the visitor still appears, with face 660, and his name below becomes an
  // empty text.
  visitor.FaceField() = v ? v->face : 660;
  Empty();
  auto* host = new CGeneralFigure(k);
  host->SetPose(3);
  AddFigure(host);
  if (CDinnerDlg* w = Window()) AttachWindow(w);
  Hall(h, kNight);
  PersonSaysTopLeft(&visitor, EventText(10628, {{k}}), kWide);
  PersonSaysBottomRight(k, EventText(10629, {{k}}), kWide);
  PersonSaysTopLeft(&visitor, EventText(10631, {{}, nullptr, nullptr, v ? v->name : ""}), kWide);
  PersonSaysTopLeft(&visitor, EventText(10632), kWide);
  PersonSaysTopLeft(&visitor, EventText(10633), kWide);
  PersonSaysBottomRight(k, EventText(10634, {{k}}), kWide);
  PersonSaysTopLeft(&visitor, EventText(10636), kWide);
  if (CDinnerDlg* w = Window()) w->m_bTooltips = 0;
  FadeOut();
  // The hall changes from night to day between the fades. From here on the king speaks from the
  // top left, the place the visitor used during the night.
  Hall(h, 0);
  EventEffect(60);
  FadeIn();
  Narrate(EventText(10637), kWide);
  PersonSaysTopLeft(k, EventText(10638), kWide);
  PersonSaysTopLeft(k, EventText(10639, {{k}}), kWide);
  ClearStage(1);
}

void CStoryEventScene::PlayKind4() {
  CGeneral* k = m_args->Get<CGeneral>(0);
  CCity* h = m_args->Get<CCity>(1);
  CGeneral visitor;
  visitor.FaceField() = 660;
  // No figures are added in this staging; the conversation is carried by the speeches alone.
  if (CDinnerDlg* w = Window()) AttachWindow(w);
  theSoundManager.StartMusic(15, TRUE, FALSE);
  Hall(h, kNight);
  ShowNightCaption();
  EventEffect(52);
  // Holds the script for the effect just started, so that the first speech does not run over it.
  theSoundManager.WaitEffect(52, 0);
  PersonSaysTopLeft(&visitor, EventText(10648), kWide);
  PersonSaysBottomRight(k, EventText(10649, {{k}}), kWide);
  PersonSaysTopLeft(&visitor, EventText(10650, {{k}}), kWide);
  PersonSaysBottomRight(k, EventText(10651, {{k}}), kWide);
  PersonSaysTopLeft(&visitor, EventText(10652, {{k}}), kWide);
  PersonSaysBottomRight(k, EventText(10653), kWide);
  PersonSaysTopLeft(&visitor, EventText(10654, {{k}}), kWide);
  PersonSaysTopLeft(&visitor, EventText(10655, {{k}}), kWide);
  PersonSaysBottomRight(k, EventText(10656), kWide);
  PersonSaysBottomRight(k, EventText(10657), kWide);
  ClearStage(1);
}

void CStoryEventScene::PlayKind5() {
  CGeneral* o = m_args->Get<CGeneral>(0);
  CGeneral* g = m_args->Get<CGeneral>(1);
  CCity* h = o ? o->City() : nullptr;
  CAmbassadorUnit envoy;
  // Without a newcomer the envoy keeps its default state, and its figure is still added.
  if (g) MakeEnvoyOf(envoy, g);
  CGeneralList persons;
  if (h) persons.CollectInCity(h, kPersonQueryInUse | kPersonQueryKindGeneral);
  Empty();
  auto* host = new CGeneralFigure(o);
  host->SetPose(3);
  AddFigure(host);
  AddFigure(new CUnitFigure(&envoy));
  u32 position = kFirstGuestPosition;
  for (CGeneral* p : persons) {
    // Position 25 ends the loop, so at most eight persons from the city are staged and further
    // ones are left out.
    if (position >= kFirstGuestPosition + kMostConsorts) break;
    auto* f = new CPersonFigure(p, position++);
    f->SetPose(3);
    AddFigure(f);
  }
  if (CDinnerDlg* w = Window()) AttachWindow(w);
  Hall(h, 0);
  PersonSaysBottomRight(g, EventText(11099, {{o}}), kWider);
  PersonSaysTopLeft(o, EventText(11100), kWider);
  PersonSaysBottomRight(g, EventText(11101), kWider);
  PersonSaysTopLeft(o, EventText(11102), kWider);
  PersonSaysBottomRight(g, EventText(11103), kWider);
  PersonSaysTopLeft(o, EventText(11104), kWider);
  PersonSaysBottomRight(g, EventText(11105), kWider);
  PersonSaysTopLeft(o, EventText(11106), kWider);
  PersonSaysBottomRight(g, EventText(11108), kWider);
  PersonSaysTopLeft(o, EventText(11107), kWider);
  ClearStage(1);
  Empty();  // the unit figure holds the local envoy
}

void CStoryEventScene::PlayKind6() {
  CGeneral* k = m_args->Get<CGeneral>(0);
  CGeneral* b = m_args->Get<CGeneral>(1);
  CGeneral* g = m_args->Get<CGeneral>(2);
  CCity* h = k ? k->City() : nullptr;
  CAmbassadorUnit envoy;
  if (g) MakeEnvoyOf(envoy, g);
  Empty();
  auto* host = new CGeneralFigure(k);
  host->SetPose(3);
  AddFigure(host);
  AddFigure(new CUnitFigure(&envoy));
  auto* guest = new CPersonFigure(b, kFirstGuestPosition);
  guest->SetPose(3);
  AddFigure(guest);
  if (CDinnerDlg* w = Window()) AttachWindow(w);
  Hall(h, 0);
  PersonSaysBottomRight(g, EventText(11115, {{k}}), kWider);
  PersonSaysTopLeft(k, EventText(11116), kWider);
  PersonSaysBottomRight(g, EventText(11117), kWider);
  PersonSaysTopLeft(k, EventText(11118), kWider);
  PersonSaysBottomRight(b, EventText(11119, {{b, k}}), kWider);
  // The question goes through the staging services, so the answer can be supplied without a dialog
  // box. A refusal leaves word 3 untouched, and the caller reads the 0 it started with.
  if (g_EventStagingServices.m_askYesNo(EventText(11120))) {
    m_args->words[3] = 1;
    PersonSaysTopLeft(k, EventText(11121), kWider);
    PersonSaysBottomRight(g, EventText(11122), kWider);
    // The name is asked before the next texts are built, because they contain him and should show
    // the name just given.
    if (g) AskGeneralName(g, nullptr);
    PersonSaysTopLeft(k, EventText(11123, {{g}}), kWider);
    PersonSaysTopLeft(k, EventText(11124, {{g}}), kWider);
    PersonSaysBottomRight(g, EventText(11125), kWider);
    PersonSaysBottomRight(g, EventText(11126, {{g, k}}), kWider);
  } else {
    PersonSaysTopLeft(k, EventText(11128), kWider);
    PersonSaysBottomRight(g, EventText(11129), kWider);
  }
  ClearStage(1);
  Empty();  // the unit figure holds the local envoy
}
