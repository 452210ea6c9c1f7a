/*
 * Plays two courts one after the other in a single modal window: the old king's farewell and, if
 * an heir was named, the heir's first audience. Run opens the window, AttachWindow builds the
 * first court, and Play leads through both. The stage lists are shared by the two courts, so
 * TearDownStage must empty them before BuildNewCourt fills them again. AskHeir sets m_heir, which
 * decides whether there is a second half. Step moves the figures just while m_animate is set, and
 * m_played permits the close that Play posts at its end.
 */
#include "events/scenes/AbdicationScene.h"

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Frame.h"
#include "events/EventScript.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/SceneFigure.h"
#include "events/scenes/SceneText.h"
#include "framework/pictures/Canvas8.h"
#include "platform/loop/App.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

constexpr u32 kColumns = 30;
constexpr int kCourtGenerals = 7;

// The click is queued, not handled in place, so Play can return before the window acts on it.
void PostExit(CDinnerDlg* window) {
  if (window) window->PostMessage(WM_COMMAND, MAKEWPARAM(CDinnerDlg::kExitButton, BN_CLICKED), 0);
}

// His first consort by the court's order, when he has a married one.
void FirstConsortOf(CGeneral* person, const CNation* nation, CWifeList& out) {
  // Cleared first, so every early exit leaves an empty list; otherwise it holds one consort at
  // most.
  out.RemoveAll();
  if (!person || !person->HasWife()) return;
  CWifeList all;
  all.Collect(kWifeQueryInUse | kWifeQueryMarried, nation, person);
  all.SortByKey(1, true);
  if (!all.IsEmpty()) out.AddTail(all.GetAt(0));
}

// The nation's generals by ability sum, the first seven but the one skipped.
void BestGenerals(const CNation* nation, const CGeneral* skipped, CGeneralList& out) {
  CGeneralList all;
  all.CollectOfNation(nation, kPersonQueryInUse | kPersonQueryKindGeneral);
  all.SortByKey(5, true);
  out.RemoveAll();
  for (CGeneral* g : all) {
    // The limit counts those taken, so the skipped one uses up no place: if he is third of nine,
    // the first, second and fourth to eighth are kept.
    if (out.GetCount() >= kCourtGenerals) break;
    if (g != skipped) out.AddTail(g);
  }
}

}  // namespace

CAbdicationScene::CAbdicationScene(CGeneral* oldKing, CNation* nation) : m_oldKing(oldKing), m_nation(nation) {}

CAbdicationScene::~CAbdicationScene() = default;

u8 CAbdicationScene::GetBackground() { return CityHallBackground(m_oldKing ? m_oldKing->City() : nullptr); }

void CAbdicationScene::Run() {
  {
    CDinnerDlg window(this, 0, "양위", AfxGetMainWnd());
    CTarvas3Frame::PumpPendingMessages();
    // Play changes the track, so the current one is remembered and started again afterwards,
    // unless it was -1.
    const int music = g_EventScriptServices.m_currentMusic();
    window.DoModal();
    if (music != -1) g_EventScriptServices.m_playMusic(music);
    CTarvas3Frame::PumpPendingMessages();
  }
}

void CAbdicationScene::AttachWindow(CDinnerDlg* window) {
  // The figures and seats must exist before the base class attaches. The second court calls
  // CScene::AttachWindow directly, as coming through here would build the old court again.
  BuildOldCourt();
  CScene::AttachWindow(window);
}

void CAbdicationScene::BuildOldCourt() {
  CWifeList consorts;
  FirstConsortOf(m_oldKing, m_nation, consorts);
  CGeneralList generals;
  BestGenerals(m_nation, nullptr, generals);
  const u8 count = AddCourtFigures(m_oldKing, consorts, generals);
  AddSeats(m_oldKing ? m_oldKing->City() : nullptr, count);
}

void CAbdicationScene::BuildNewCourt() {
  CWifeList consorts;
  // An unmarried heir receives a wife created in a free slot, which changes the world and not just
  // the stage. With no slot free he holds court alone. A null heir takes the other branch and gets
  // an empty list.
  if (m_heir && !m_heir->HasWife()) {
    if (CWife* slot = g_World.FreeWifeSlot()) {
      slot->CreateFor(m_heir);
      consorts.AddTail(slot);
    }
  } else {
    FirstConsortOf(m_heir, m_nation, consorts);
  }
  CGeneralList generals;
  BestGenerals(m_nation, m_heir, generals);
  const u8 count = AddCourtFigures(m_heir, consorts, generals);
  AddSeats(m_heir ? m_heir->City() : nullptr, count);
}

void CAbdicationScene::TearDownStage() {
  for (CSceneFigure* f : Figures()) delete f;
  Figures().clear();
  for (CSceneSeat* s : Seats()) delete s;
  Seats().clear();
  for (CSceneTalk* t : Talks()) {
    // Each talk entry owns its text and canvas, which must go before the entry does. Clearing the
    // lists afterwards leaves no dangling pointers for the next court.
    delete[] t->text;
    delete t->canvas;
    delete t;
  }
  Talks().clear();
}

void CAbdicationScene::Step() {
  StepSpeech();
  StepNightCaption();
  CountDownWait();
  if (m_animate) AnimateFigures();
}

void CAbdicationScene::Play() {
  g_EventScriptServices.m_playMusic(16);
  CScene::Play();
  AskHeir();
  if (Window()) Window()->SetBackground(kPlainBackground);
  if (m_heir) {
    TearDownStage();
    BuildNewCourt();
    CScene::AttachWindow(Window());
    CScene::Play();
    PayHomage();
    if (Window()) Window()->SetBackground(kPlainBackground);
  }
  // Set before the exit is posted, because CanExit returns this value.
  m_played = 1;
  PostExit(Window());
}

void CAbdicationScene::AskHeir() {
  m_animate = 1;
  Wait(2);
  PersonSaysTopLeft(m_oldKing, CSceneText(10679).P(m_oldKing).Text(), kColumns);
  Wait(2);
  CGeneralList sons;
  if (m_nation) m_nation->CollectKingsSons(sons);
  // With no eligible sons the question is skipped and m_heir stays null, so Play ends after the
  // farewell.
  if (!sons.IsEmpty()) {
    GameMessage(MessageText(10680));
    m_heir = ShowGeneralList(sons, true, 0);
  }
  m_animate = 0;
  ClearStage(1);
}

void CAbdicationScene::PayHomage() {
  m_animate = 1;
  Wait(2);
  PersonSaysTopLeft(m_heir, CSceneText(10681).P(m_heir).P(m_oldKing).Text(), kColumns);
  for (CSceneFigure* f : Figures()) {
    // The figure type decides the cast; figures of other types are passed over. A consort also
    // changes pose and gains an overlay after speaking.
    if (f->FigureType() == CSceneFigure::kConsort) {
      CWife* her = static_cast<CConsortFigure*>(f)->Consort();
      ConsortSaysBottomRight(her, CSceneText(10682).P(m_heir).W(her).Text(), kColumns);
      g_EventScriptServices.m_playEffect(49);
      f->SetPose(2);
      Stage(kStageUpdate, kStageFigure, f, 0);
      Stage(kStageAdd, kStageFigureOverlay, f, 0);
    } else if (f->FigureType() == CSceneFigure::kPerson) {
      CGeneral* him = static_cast<CPersonFigure*>(f)->Person();
      PersonSaysBottomRight(him, CSceneText(10683).P(him).P(m_heir).Text(), kColumns);
    }
  }
  Wait(4);
  m_animate = 0;
  ClearStage(1);
}
