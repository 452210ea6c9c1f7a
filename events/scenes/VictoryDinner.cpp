/*
 * Marks a player nation's victory: the reign and the event go into the chronicle, the court dines,
 * and the evaluation and chronicle dialogs follow. CelebrateVictory builds the scene before it
 * calls RunDinnerWindow, which takes it from CurrentScene(). The constructor picks and orders the
 * guests, Play runs the talk once, and m_played then lets the window close.
 */
#include "events/scenes/VictoryDinner.h"

#include "app/frame/Tarvas3Frame.h"
#include "dialogs/Chronicle.h"
#include "dialogs/Dialogs.h"
#include "events/EventScript.h"
#include "events/Events.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/SceneFigure.h"
#include "events/scenes/SceneText.h"
#include "platform/loop/App.h"
#include "turn/evaluation/EvaluationDlg.h"
#include "turn/Turn.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

constexpr u32 kColumns = 30;
constexpr u8 kReignVictory = 2;
constexpr u8 kChronicleVictory = 3;

}  // namespace

// Status sets the band and age the order inside it: a royal aged 40 gets 0x8028, a kinsman aged 60
// gets 0x403C. The bands stay apart while ages and years of service are below 0x2000. Without a
// king only the status class decides.
u32 DinnerPersonKey(const CGeneral* person, const CGeneral* king) {
  const u32 age = person->Age();
  if (person == king || (king && (person->IsFatherOrSon(king) || person->IsRoyal()))) return 0x8000 + age;
  switch (person->StatusClass()) {
    case CGeneral::kStatusKing:
    case CGeneral::kStatusRoyal: return 0x8000 + age;
    case CGeneral::kStatusKin: return 0x4000 + age;
    case CGeneral::kStatusSonInLaw: return 0x2000 + age;
    default: return person->YearsOfService();
  }
}

// False means a null nation or one not led by a player, and nothing has been changed then. True
// does not promise a dinner: without a king or generals only the dialogs are shown.
bool CelebrateVictory(CNation* nation) {
  if (!nation || !nation->IsPlayer()) return false;
  UpdateEpithet(nation, true);
  CGeneral* king = nation->King();
  g_World.Chronicle().AddReign(king, kReignVictory);
  g_World.Chronicle().AddEvent(kChronicleVictory, CSceneText(9238).P(king).N(nation).Text(), nation);
  CGeneralList persons;
  persons.CollectOfNation(nation, kPersonQueryInUse | kPersonQueryKindGeneral);
  if (!persons.IsEmpty() && king) {
    const u32 saved = king->CityIndex();
    bool moved = false;
    // The scene reads its background and seats from the king's city, so he is placed for the
    // dinner in the first of the nation's cities with his own culture's style. Without such a city
    // he stays where he is.
    for (CCity* city : nation->Cities()) {
      if (city->Style() != king->OriginCulture()) continue;
      if (city != king->City()) {
        king->SetCity(g_World.IndexOf(city));
        moved = true;
      }
      break;
    }
    {
      // The scene's block ends before the king is moved back, so the scene sees one city for its
      // whole life.
      CDinnerScene scene(nation);
      RunDinnerWindow();
    }
    if (moved) king->SetCity(saved < kCityCount ? saved : kCityCount);
  }
  CLastYearEvaluationDlg(AfxGetMainWnd(), nation).DoModal();
  CChronicleDlg(nation, AfxGetMainWnd()).DoModal();
  return true;
}

void RunDinnerWindow() {
  CScene* scene = CurrentScene();
  if (!scene) return;
  CDinnerDlg window(scene, 0, "만찬", AfxGetMainWnd());
  CTarvas3Frame::PumpPendingMessages();
  // The music starts first because DoModal returns only when the window has closed.
  g_EventScriptServices.m_playMusic(16);
  window.DoModal();
}

CDinnerScene::CDinnerScene(CNation* nation) : m_nation(nation) {
  m_king = nation ? nation->King() : nullptr;
  CWifeList consorts;
  consorts.Collect(kWifeQueryInUse | kWifeQueryMarried, nullptr, m_king);
  consorts.SortByKey(1, true);
  for (CWife* w : consorts)
    if (m_consorts.GetCount() < kConsorts) m_consorts.AddTail(w);
  CGeneralList persons;
  persons.CollectOfNation(nation, kPersonQueryInUse | kPersonQueryKindGeneral);
  CGeneral* king = m_king;
  SortPtrListByKey(persons, [king](CGeneral* p, u32) { return DinnerPersonKey(p, king); }, 0, true);
  // The king is left out because he is handed to the stage separately; he takes none of the five
  // places.
  for (CGeneral* p : persons)
    if (m_persons.GetCount() < kPersons && p != m_king) m_persons.AddTail(p);
  m_chosen = static_cast<u32>(m_persons.GetCount());
  // The court's own order of seating is kept in the lists of the stage.
  CWifeList stageConsorts;
  for (CWife* w : m_consorts) stageConsorts.AddTail(w);
  CGeneralList stagePersons;
  for (CGeneral* p : m_persons) stagePersons.AddTail(p);
  const u8 count = AddCourtFigures(m_king, stageConsorts, stagePersons);
  AddSeats(m_king ? m_king->City() : nullptr, count);
}

CDinnerScene::~CDinnerScene() = default;

u8 CDinnerScene::GetBackground() { return CityHallBackground(m_king ? m_king->City() : nullptr); }

// Figures are animated only while m_animate is set, which Play does for the wait after the talk.
void CDinnerScene::Step() {
  StepSpeech();
  CountDownWait();
  if (m_animate) AnimateFigures();
}

void CDinnerScene::Play() {
  CScene::Play();
  Talk();
  m_animate = 1;
  Wait(10);
  m_animate = 0;
  ClearStage(1);
  // Set before the exit click is posted, since CanExit answers with this value.
  m_played = 1;
  if (Window()) {
    Window()->SetBackground(kPlainBackground);
    Window()->PostMessage(WM_COMMAND, MAKEWPARAM(CDinnerDlg::kExitButton, BN_CLICKED), 0);
  }
}

void CDinnerScene::Roles(CGeneral* roles[5]) const {
  static constexpr int kTable[6][5] = {
      {-1, -1, -1, -1, -1}, {0, 0, -1, -1, 0}, {0, 1, 0, 1, 0}, {0, 1, 2, 0, 2}, {0, 1, 2, 3, 2}, {0, 1, 2, 3, 4},
  };
  // The row is the number of persons, at most 5. With three, the row 0, 1, 2, 0, 2 lets the opener
  // speak again as fourth and the third person again as last; -1 leaves a role null.
  const u32 n = m_chosen < 5 ? m_chosen : 5;
  for (int r = 0; r < 5; ++r) {
    const int i = kTable[n][r];
    roles[r] = i >= 0 && i < m_persons.GetCount() ? m_persons.GetAt(i) : nullptr;
  }
}

void CDinnerScene::Talk() {
  CGeneral* roles[5];
  Roles(roles);
  CGeneral* king = m_king;
  // An empty role drops its line, so the talk shortens with a small court.
  const auto says = [this, king](CGeneral* who, u32 n) {
    if (who) PersonSaysBottomRight(who, CSceneText(n).P(who).P(king).Text(), kColumns);
  };
  says(roles[0], 5331);
  PersonSaysTopLeft(king, CSceneText(5332).P(king).Text(), kColumns);
  says(roles[1], 5333);
  says(roles[2], 5334);
  says(roles[3], 5335);
  if (!m_consorts.IsEmpty()) {
    CWife* first = m_consorts.GetAt(0);
    ConsortSaysBottomRight(first, CSceneText(5336).P(king).W(first).Text(), kColumns);
    PersonSaysTopLeft(king, CSceneText(5337).P(king).W(first).Text(), kColumns);
    g_EventScriptServices.m_playEffect(49);
    // Only the first consort speaks, but every consort figure on the stage changes pose.
    for (CSceneFigure* f : Figures()) {
      if (f->FigureType() != CSceneFigure::kConsort) continue;
      f->SetPose(2);
      Stage(kStageUpdate, kStageFigure, f, 0);
      Stage(kStageAdd, kStageFigureOverlay, f, 0);
    }
  }
  says(roles[4], 5338);
  PersonSaysTopLeft(king, CSceneText(5339).P(king).Text(), kColumns);
  if (roles[0]) PersonSaysBottomRight(roles[0], CSceneText(5340).P(roles[0]).Text(), kColumns);
}
