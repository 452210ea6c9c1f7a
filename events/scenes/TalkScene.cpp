/*
 * Plays a numbered talk scene as a small interpreter over a table of steps. Run opens a modal
 * window around the scene, and Play then sets the music, lets RunScript do the work and asks the
 * window to close. RunScript first fills one array of untyped role records from the cast and the
 * world and, where the scene has a hall, stages its figures; after that it walks the steps,
 * turning each into a speech, a cue or a skip. The roles and the hall are shared by staging and
 * script, so staging must come first. Say, Cue and Recruit are virtual, which lets a derived scene
 * record the steps instead of showing them.
 */
#include "events/scenes/TalkScene.h"

#include <algorithm>
#include <iterator>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/sound/SoundManager.h"
#include "events/EventStaging.h"
#include "events/Events.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/SceneFigure.h"
#include "events/scenes/ScenePictures.h"
#include "events/scenes/TalkScripts.h"
#include "framework/pictures/Canvas8.h"
#include "platform/loop/App.h"
#include "platform/loop/Clock.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"

namespace {

constexpr u32 kPlain = kPlainBackground;
// Added to a hall's background number to reach its night picture, so a hall shown with picture 3
// fades to picture 10.
constexpr u32 kNightPlus = 7;
constexpr u32 kDarkPicture = 25;
constexpr u32 kEnvoyPosition = 25;
constexpr u32 kThirdPosition = 17;
constexpr u32 kConsortQuery = kWifeQueryInUse | kWifeQueryMarried;
constexpr u32 kGeneralQuery = kPersonQueryInUse | kPersonQueryKindGeneral;
// The limit counts consorts and guests together: with 3 consorts placed, 5 places are left for
// generals.
constexpr u32 kMostGuests = 8;
// Scenes below this number save, replace and restore the music in Play; from here on Play leaves
// the music alone.
constexpr u32 kFirstStoryScene = 66;

// -1 keeps the music that plays.
constexpr signed char kMusic[54] = {17, -1, 17, 17, 17, 16, 17, -1, 17, 17, 16, 17, 17, 17, 17, 16, 16, 16,
                           16, 13, 13, 13, 13, 17, 16, 16, 16, 16, 16, 16, 16, 17, 17, -1, -1, -1,
                           -1, -1, -1, -1, -1, -1, -1, -1, 16, 17, 16, -1, 16, 16, -1, -1, -1, 0};

// Tells Step whether to move the figures on each tick. Scene 38 has figures too but is not in the
// list, so Step leaves them unanimated.
bool AnimatesFigures(u32 scene) {
  switch (scene) {
    case 2: case 9: case 29: case 30: case 32: case 33: case 40: case 44: return true;
    default: return scene >= 67 && scene <= 97;
  }
}

// The first existing nation other than the given one, in table order, with more than ten cities.
CNation* GreatNationBesides(const CNation* nation) {
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* n = g_World.Nation(i);
    if (n != nation && n->Exists() && n->CityCount() > 10) return n;
  }
  return nullptr;
}

// The nation's generals, ablest first.
void Ablest(CGeneralList& list, const CNation* nation) {
  list.RemoveAll();
  if (nation) list.CollectOfNation(nation, kGeneralQuery);
  list.SortByKey(5, true);
}

// Only the upper end is checked, so the index must not be negative. A short list gives null, which
// later drops that speaker's lines.
CGeneral* At(const CGeneralList& list, int i) { return i < list.GetCount() ? list.GetAt(i) : nullptr; }

// Missing persons are left out instead of being stored as null, so the guests after them move up
// one place.
void Append(CGeneralList& list, CGeneral* person) {
  if (person) list.AddTail(person);
}

}  // namespace

// With m_run null the scene opens its own window; an entry here takes over the whole of Run.
CTalkSceneServices g_TalkSceneServices = {nullptr};

void ResetTalkSceneServices() { g_TalkSceneServices = {nullptr}; }

// The bound check matters because the table ends at scene 53: scene 9 gives 17, while scene 67
// lies past the end and gives -1.
int TalkSceneMusic(u32 scene) { return scene < std::size(kMusic) ? kMusic[scene] : -1; }

// Counts steps, not messages: a single step may speak several messages in a row.
u32 TalkScriptLength(u32 scene) {
  const TalkScript* s = FindTalkScript(scene);
  return s ? s->count : 0;
}

// The number is clamped before it is narrowed to a byte. Without that, 258 would wrap round to 2
// and play another scene's script.
CEventTalkScene::CEventTalkScene(u32 scene) : m_scene(static_cast<u8>(std::min<u32>(scene, 255))) {}

// The figures are deleted here, while the temporary persons and the envoy unit they may point to
// still exist; members are destroyed only after this body has run.
CEventTalkScene::~CEventTalkScene() { Empty(); }

// The cast is kept as a pointer and read again while the script runs, so it must stay valid until
// Run returns. The hook takes a reference, so a null cast reaches it as kNobody, whose words are
// all null.
void CEventTalkScene::Run(const TalkSceneCast* cast) {
  static const TalkSceneCast kNobody;
  m_cast = cast;
  if (g_TalkSceneServices.m_run) {
    g_TalkSceneServices.m_run(m_scene, cast ? *cast : kNobody);
    return;
  }
  CDinnerDlg window(this, 0, kCaption, AfxGetMainWnd());
  CTarvas3Frame::PumpPendingMessages();
  // Blocks until the window closes; the scene is played from inside this call.
  window.DoModal();
  CTarvas3Frame::PumpPendingMessages();
}

// The order matters: the current music is read before the scene's own replaces it, and it is put
// back only after the script has ended.
void CEventTalkScene::Play() {
  int saved = -1;
  if (m_scene < kFirstStoryScene) {
    saved = theSoundManager.CurrentMusic();
    const int own = TalkSceneMusic(m_scene);
    if (own != -1) theSoundManager.PlayMusic(own, TRUE, FALSE);
  }
  RunScript();
  Cue(kCueBackground, kPlain);
  // Scene 9's own music plays on after it.
  if (m_scene < kFirstStoryScene && saved != -1 && m_scene != 9) theSoundManager.PlayMusic(saved, TRUE, FALSE);
  // Posted, not sent: the exit command waits in the queue, so Play can return before the window
  // handles it.
  if (CDinnerDlg* w = Window()) w->PostMessage(WM_COMMAND, CDinnerDlg::kExitButton, 0);
}

// Moves the running speech, the night caption and the timed wait on by one tick each, then the
// figures where the scene has moving ones.
void CEventTalkScene::Step() {
  StepSpeech();
  StepNightCaption();
  CountDownWait();
  if (AnimatesFigures(m_scene)) AnimateFigures();
}

// Skipped consorts do not count towards n: with n of 3 and one of the first three skipped, the
// fourth is taken as well. A null person or an n of zero or less leaves the list empty.
int CEventTalkScene::CollectConsorts(CWifeList& list, const CGeneral* person, int n, const CWife* skip1,
                                     const CWife* skip2) {
  list.RemoveAll();
  if (!person || n <= 0) return 0;
  CWifeList all;
  all.Collect(kConsortQuery, nullptr, person);
  all.SortByKey(1, true);
  int taken = 0;
  for (CWife* w : all) {
    if (taken >= n) break;
    if (w == skip1 || w == skip2) continue;
    list.AddTail(w);
    ++taken;
  }
  return taken;
}

// Fills a scratch record so that it can stand on the stage like a real general. City and position
// are set together, and a null source or city leaves those fields as they were. The face is left
// to the caller.
void CEventTalkScene::MakeTemporaryGeneral(CGeneral& record, const CGeneral* from, CCity* city) {
  record.KindAssign(CGeneral::kKindGeneral);
  record.SetName("장군");
  if (from) record.SetOriginArea(from->OriginAreaIndex());
  if (city) {
    record.SetCity(g_World.IndexOf(city));
    record.PositionField() = city->Position();
  }
}

// The scene owns its figures, seats and talks. Each list is cleared after its objects are deleted,
// so a second call finds nothing to delete twice.
void CEventTalkScene::Empty() {
  for (CSceneFigure* f : Figures()) delete f;
  Figures().clear();
  for (CSceneSeat* s : Seats()) delete s;
  Seats().clear();
  for (CSceneTalk* t : Talks()) delete t;
  Talks().clear();
}

// The number of figures placed is handed to AddSeats, so the figures must be added before the
// seats. The hall is remembered because the night, inset and dark passage cues look up its
// background later.
void CEventTalkScene::StageCourt(CGeneral* host, CWifeList& consorts, CGeneralList& guests, CCity* hall) {
  m_hall = hall;
  const u8 placed = AddCourtFigures(host, consorts, guests);
  AddSeats(hall, placed);
  if (CDinnerDlg* w = Window()) AttachWindow(w);
  Cue(kCueBackground, CityHallBackground(hall));
  m_staged = true;
}

// Stages three fixed figures instead of a court, with no seats. The envoy is a unit, not a person,
// so the leader's position, culture and index are copied into m_envoy before the figure that draws
// from it is made.
void CEventTalkScene::StageByHand(CGeneral* host, CGeneral* envoyLeader, CGeneral* third, CCity* hall) {
  m_hall = hall;
  Empty();
  if (envoyLeader) {
    m_envoy.PositionField() = envoyLeader->Position();
    m_envoy.CultureField().Assign(envoyLeader->OriginCulture());
    m_envoy.GeneralField() = envoyLeader->Index();
  }
  auto* h = new CGeneralFigure(host);
  h->SetPose(3);
  AddFigure(h);
  AddFigure(new CUnitFigure(&m_envoy));
  auto* t = new CPersonFigure(third, kThirdPosition);
  t->SetPose(3);
  AddFigure(t);
  if (CDinnerDlg* w = Window()) AttachWindow(w);
  Cue(kCueBackground, CityHallBackground(hall));
  m_staged = true;
}

// Fills the roles and stages the figures the scene's table asks for.
void CEventTalkScene::SetUpRoles() {
  // The nine cast words become roles 0 to 8 unchanged. The roles from kKing on stay null unless
  // the scene's case below sets them.
  for (int k = 0; k < TalkSceneCast::kWordCount; ++k) m_roles[k] = m_cast ? m_cast->words[k] : nullptr;
  CWifeList consorts;
  CGeneralList guests;
  auto person = [this](int k) { return Word<CGeneral>(k); };
  auto cityOf = [](const CGeneral* p) { return p ? p->City() : nullptr; };
  auto nationOf = [](const CGeneral* p) { return p ? p->Nation() : nullptr; };
  // Appends up to the given number of a nation's generals after the guests already listed. The
  // four optional persons are passed on to the nation's collector. A null nation or a number of
  // zero or less adds nobody.
  auto kin = [&guests](const CNation* n, u32 cls, int most, const CGeneral* a = nullptr, const CGeneral* b = nullptr,
                       const CGeneral* c = nullptr, const CGeneral* d = nullptr) {
    CGeneralList more;
    if (n && most > 0) n->CollectGeneralsByKinship(more, cls, most, a, b, c, d);
    for (CGeneral* g : more) guests.AddTail(g);
  };
  switch (m_scene) {
    // Four named guests and up to four more from the host's nation make the eight.
    case 2: {
      CGeneral* host = person(0);
      for (int k = 1; k <= 4; ++k) Append(guests, person(k));
      kin(nationOf(host), 4, 4, person(1), person(2), person(3), person(4));
      StageCourt(host, consorts, guests, cityOf(host));
      break;
    }
    // The host is word 2, not word 0. Word 0 has lines in the script but no figure on the stage.
    case 9:
      if (CWife* w = Word<CWife>(1)) consorts.AddTail(w);
      Append(guests, person(3));
      StageCourt(person(2), consorts, guests, cityOf(person(2)));
      break;
    // Word 0 is a city here, not a person. Nothing is staged: the script brings its own picture
    // and only the two roles speak.
    case 24: case 25: case 26: case 27: {
      const CCity* city = Word<CCity>(0);
      m_roles[kKing] = city ? city->OwnerKing() : nullptr;
      m_roles[kAblest] = city ? city->OtherGeneral(nullptr, nullptr) : nullptr;
      break;
    }
    case 28: {
      const CNation* n = Word<CNation>(0);
      CGeneralList ablest;
      Ablest(ablest, n);
      m_roles[kKing] = n ? n->King() : nullptr;
      m_roles[kGuest1] = At(ablest, 0);
      m_roles[kGuest2] = At(ablest, 1);
      break;
    }
    case 29: case 30: {
      const CCity* city = Word<CCity>(0);
      CNation* n = city ? city->OwnerNation() : nullptr;
      CGeneral* king = n ? n->King() : nullptr;
      m_roles[kKing] = king;
      m_roles[kNationOf] = n;
      // Consorts go first and generals fill what is left: 2 consorts leave room for 6. The first
      // two generals become the speaking guests.
      const int taken = CollectConsorts(consorts, king, 3);
      kin(n, 5, std::max(0, static_cast<int>(kMostGuests) - taken));
      m_roles[kGuest1] = At(guests, 0);
      m_roles[kGuest2] = At(guests, 1);
      if (m_scene == 30) {
        // The record is a member of the scene, so the role stays valid for the whole script. It
        // speaks without being put among the guests.
        MakeEventPersonMinstrel(&m_temp[0]);
        m_roles[kStock] = &m_temp[0];
        m_roles[kOtherNation] = GreatNationBesides(n);
      }
      StageCourt(king, consorts, guests, cityOf(king));
      break;
    }
    // Word 2 only lends its nation for up to five more guests, and word 5 is the city whose hall
    // is shown.
    case 32:
      Append(guests, person(1));
      Append(guests, person(3));
      Append(guests, person(4));
      kin(nationOf(person(2)), 4, 5, person(1), person(3), person(4));
      StageCourt(person(0), consorts, guests, Word<CCity>(5));
      break;
    // Word 3 hosts, but the hall is the city of word 0. Both temporary generals get their faces
    // after the record is filled, and they serve as guests and as speaking roles.
    case 33: {
      CCity* hall = cityOf(person(0));
      MakeTemporaryGeneral(m_temp[0], person(0), hall);
      m_temp[0].FaceField() = 242;
      MakeTemporaryGeneral(m_temp[1], person(0), hall);
      m_temp[1].FaceField() = 251;
      m_roles[kTemp1] = &m_temp[0];
      m_roles[kTemp2] = &m_temp[1];
      if (CWife* w = Word<CWife>(1)) consorts.AddTail(w);
      guests.AddTail(&m_temp[1]);
      guests.AddTail(&m_temp[0]);
      Append(guests, person(5));
      Append(guests, person(4));
      StageCourt(person(3), consorts, guests, hall);
      break;
    }
    case 38:
      m_roles[kNationOf] = nationOf(person(0));
      StageByHand(person(0), person(1), person(2), cityOf(person(0)));
      break;
    case 40:
      Append(guests, person(2));
      Append(guests, person(1));
      StageCourt(person(0), consorts, guests, Word<CCity>(3));
      break;
    // The temporary general fills the places left up to eight, the same record being listed again
    // and again: 3 consorts and 2 guests leave 3 copies. The temporary consort only speaks and is
    // not among the consorts staged.
    case 44: {
      CCity* hall = Word<CCity>(3);
      MakeTemporaryGeneral(m_temp[0], person(0), hall);
      m_tempConsort.FaceField() = 172;
      m_tempConsort.SetName("죠앤");
      m_roles[kConsort] = &m_tempConsort;
      const int taken = CollectConsorts(consorts, person(0), 3);
      Append(guests, person(1));
      Append(guests, person(2));
      while (taken + guests.GetCount() < static_cast<int>(kMostGuests)) guests.AddTail(&m_temp[0]);
      StageCourt(person(0), consorts, guests, hall);
      break;
    }
    case 67: {
      CGeneral* host = person(0);
      CWife* w = FindWifeById(22);
      // The consort counts only while her record is in use and her husband is this host. Otherwise
      // the role stays null, the script skips her part, and eight generals are asked for instead
      // of seven.
      if (w && (!w->IsInUse() || !host || w->HusbandIndex() != host->Index())) w = nullptr;
      m_roles[kConsort] = w;
      if (w) consorts.AddTail(w);
      const CCity* home = cityOf(host);
      kin(home ? home->OwnerNation() : nullptr, 5, w ? 7 : 8, FindGeneralById(315), FindGeneralById(316));
      m_roles[kGuest1] = At(guests, 0);
      StageCourt(host, consorts, guests, cityOf(host));
      break;
    }
    case 68:
      if (CWife* w = Word<CWife>(2)) consorts.AddTail(w);
      Append(guests, person(1));
      for (int k = 3; k <= 8; ++k) Append(guests, person(k));
      StageCourt(person(0), consorts, guests, cityOf(person(0)));
      break;
    case 69: case 83:
      for (int k = 1; k <= 8; ++k) Append(guests, person(k));
      StageCourt(person(0), consorts, guests, cityOf(person(0)));
      break;
    case 71:
      kin(nationOf(person(0)), 5, 8, FindGeneralById(150));
      m_roles[kGuest1] = At(guests, 0);
      StageCourt(person(0), consorts, guests, cityOf(person(0)));
      break;
    // One case serves three cast sizes: two guests in scene 73, three in scene 77 and one in scene
    // 82.
    case 73: case 77: case 82:
      for (int k = 1; k <= (m_scene == 73 ? 2 : m_scene == 77 ? 3 : 1); ++k) Append(guests, person(k));
      StageCourt(person(0), consorts, guests, cityOf(person(0)));
      break;
    case 76:
      MakeEventPersonFortuneTeller(&m_temp[0]);
      m_roles[kStock] = &m_temp[0];
      if (CWife* w = Word<CWife>(5)) consorts.AddTail(w);
      for (int k = 1; k <= 4; ++k) Append(guests, person(k));
      StageCourt(person(0), consorts, guests, cityOf(person(0)));
      break;
    // The envoy is word 2 and the third figure word 1, the reverse of scene 38.
    case 90:
      StageByHand(person(0), person(2), person(1), cityOf(person(0)));
      break;
    // At most one consort, the two named guests and three more generals of the host's nation. The
    // named guests are passed over in the ranking so that they are not seated twice.
    case 97: {
      CGeneral* host = person(0);
      CollectConsorts(consorts, host, 1);
      Append(guests, person(1));
      Append(guests, person(2));
      CGeneralList ranked;
      if (const CNation* n = nationOf(host)) ranked.CollectOfNation(n, kGeneralQuery);
      ranked.SortByKey(7, false);
      int added = 0;
      for (CGeneral* g : ranked) {
        if (added >= 3) break;
        if (g == person(1) || g == person(2)) continue;
        guests.AddTail(g);
        ++added;
      }
      StageCourt(host, consorts, guests, cityOf(host));
      break;
    }
    default: break;  // 10, 11, 39, 48: faces only
  }
}

void CEventTalkScene::RunScript() {
  const TalkScript* script = FindTalkScript(m_scene);
  // A number without a script ends here, before any role is filled or figure staged.
  if (!script) return;
  SetUpRoles();
  // True only if each word in the mask has a record. It looks at words 0 to 8 alone, so later
  // roles need their own tests.
  auto present = [this](u32 mask) {
    for (int k = 0; k < TalkSceneCast::kWordCount; ++k)
      if ((mask & (1u << k)) && !m_roles[k]) return false;
    return true;
  };
  // True only if not one word in the mask has a record. This is not the opposite of present: with
  // one of two words missing, both are false.
  auto absent = [this](u32 mask) {
    for (int k = 0; k < TalkSceneCast::kWordCount; ++k)
      if ((mask & (1u << k)) && m_roles[k]) return false;
    return true;
  };
  // Kept until the loop is over, because the lines that answer a refusal are still spoken by the
  // person who refused.
  bool refused = false;
  // Numbers past the last role, such as kNobody, give null. The result has no type, so a script
  // must name a city only in the city slot and a nation only in the nation slot.
  auto role = [this](u8 r) -> void* { return r < kRoleCount ? const_cast<void*>(m_roles[r]) : nullptr; };
  for (u32 i = 0; i < script->count; ++i) {
    const TalkStep& s = script->steps[i];
    switch (s.op) {
      case TalkStep::kSay: {
        const void* speaker = role(s.speaker);
        // A speaker the scene could not find has no lines.
        if (s.panel != kTalkNarration && !speaker) break;
        CEventText slots;
        CGeneral* p1 = static_cast<CGeneral*>(role(s.person1));
        CGeneral* p2 = static_cast<CGeneral*>(role(s.person2));
        // One step speaks consecutive messages, each as a speech of its own: message 4032 with
        // count 3 gives 4032, 4033 and 4034. A count of 0 still speaks one.
        for (u32 m = s.message; m < static_cast<u32>(s.message) + std::max<u8>(s.count, 1); ++m) {
          const char* text = EventText(m, {{p1, p2}, static_cast<CCity*>(role(s.city1)),
                                           static_cast<CNation*>(role(s.nation1))});
          Say(s.panel, speaker, m, text, s.columns ? s.columns : kColumns);
        }
        break;
      }
      case TalkStep::kCue:
        if (s.panel == kCueNight || s.panel == kCueDarkPassage || s.panel == kCueInset)
          Cue(s.panel, CityHallBackground(m_hall));
        else
          Cue(s.panel, s.value);
        break;
      case TalkStep::kUnless:
        // The mask sits in the message field. Adding the skip count and then the loop's own
        // increment lands on the first step after those skipped.
        if (!present(s.message)) i += s.value;
        break;
      case TalkStep::kUnlessNone:
        if (!absent(s.message)) i += s.value;
        break;
      case TalkStep::kUnlessRole:
        if (!role(s.speaker)) i += s.value;
        break;
      case TalkStep::kUnlessOther:
        if (!role(kOtherNation)) i += s.value;
        break;
      case TalkStep::kJump: i += s.value; break;
      case TalkStep::kRecruit:
        // Word 1 is asked and word 0 does the asking. A zero answer jumps over the steps for
        // acceptance.
        refused = Recruit(Word<CGeneral>(1), Word<CGeneral>(0)) == 0;
        if (refused) i += s.value;
        break;
      // The increment that follows takes the index past the count, which ends the loop.
      case TalkStep::kStop: i = script->count; break;
      default: break;
    }
  }
  ClearStage(1);
  // Scene 38's refused person leaves the game.
  if (refused)
    if (CGeneral* p = Word<CGeneral>(1)) p->Die(nullptr, false);
}

// The panel decides whether the speaker is read as a general or as a consort, so panel and role
// must match in the script. The message number is unused here but lets an override record it.
void CEventTalkScene::Say(u32 panel, const void* speaker, u32, const char* text, u32 columns) {
  auto* person = static_cast<CGeneral*>(const_cast<void*>(speaker));
  auto* consort = static_cast<CWife*>(const_cast<void*>(speaker));
  switch (panel) {
    case kTalkTopLeft: PersonSaysTopLeft(person, text, columns); break;
    case kTalkBottomRight: PersonSaysBottomRight(person, text, columns); break;
    case kTalkCentre: PersonSaysCentre(person, text, columns); break;
    case kTalkConsortTopLeft: ConsortSaysTopLeft(consort, text, columns); break;
    case kTalkConsortBottomRight: ConsortSaysBottomRight(consort, text, columns); break;
    default: Narrate(text, columns); break;
  }
}

// Without a window the picture changes are passed over, while sounds, music and waits still run.
void CEventTalkScene::Cue(u32 cue, u32 value) {
  CDinnerDlg* w = Window();
  switch (cue) {
    case kCueFade:
      if (w) w->FadeToBackground(value);
      break;
    case kCueBackground:
      if (w) w->SetBackground(value);
      break;
    case kCueEffect: theSoundManager.PlayEffect(static_cast<int>(value), FALSE, 1, 0); break;
    case kCueLoop: theSoundManager.PlayEffect(static_cast<int>(value), TRUE, 1, 0); break;
    case kCueStop: theSoundManager.StopEffect(static_cast<int>(value), 0, TRUE); break;
    case kCueAwait:
      // A busy wait; only the clock moves on.
      while (theSoundManager.IsEffectPlaying(static_cast<int>(value))) Sleep(1);
      break;
    case kCueFinish: theSoundManager.WaitEffect(static_cast<int>(value), 0); break;
    case kCueMusic: theSoundManager.PlayMusic(static_cast<int>(value), TRUE, FALSE); break;
    case kCueWait: Wait(value); break;
    case kCueNight:
      // The stage is cleared before the fade, so the day's figures are not carried into the night
      // picture.
      ClearStage(1);
      if (w) w->FadeToBackground(value + kNightPlus);
      ShowNightCaption();
      break;
    case kCueInset: ShowInsetPicture(); break;
    // The figures and the background change only while the stage is faded out. Tooltips are off
    // for the whole passage, and a fade is waited for only if it did start.
    case kCueDarkPassage:
      if (w) {
        w->m_bTooltips = 0;
        if (w->Stage().StartFade(2, 32, 8, FALSE)) w->Stage().WaitForFade(32, 1);
      }
      ClearStage(1);
      if (w) {
        w->SetBackground(kDarkPicture);
        if (w->Stage().StartFade(1, 32, 8, FALSE)) w->Stage().WaitForFade(32, 1);
        w->m_bTooltips = 1;
      }
      break;
    default: break;
  }
}

int CEventTalkScene::Recruit(CGeneral* person, CGeneral* recruiter) {
  // A missing person counts as a refusal.
  if (!person) return 0;
  const int accepted = ShowRecruitDialog(person, recruiter, true);
  return accepted;
}

// The balloon keeps a single canvas, so the previous one is deleted before the new one is stored.
// The picture is loaded and placed before the balloon goes on stage, and the script then waits
// until it is resumed.
void CEventTalkScene::ShowInsetPicture() {
  CSpeechBalloon& balloon = Speech();
  BeginWait();
  delete balloon.canvas;
  balloon.canvas = new CCanvas8(96, 120);
  LoadSceneBackground(kInsetPicture2Entry, balloon.canvas->m_pPixels);
  balloon.x = 272;
  balloon.y = 180;
  balloon.ticks = 0;
  Stage(kStageAdd, kStageSpeech, &balloon, 0);
  WaitForResume();
}
