/*
 * Makes a queen for a king in the constructor, then plays the court scene that presents her in a
 * modal window. Run opens that window; AttachWindow seats the court before the base class
 * attaches, and Play goes through the court talk, a change of stage and the queen talk, then posts
 * the exit click. The queen talk follows a table of steps, whose '+' step rebuilds the stage with
 * her on it. Each spoken line, her entry and her bow are put in m_played before they are shown.
 */
#include "turn/newruler/NewRulerScene.h"

#include "app/frame/Tarvas3Frame.h"
#include "events/EventScript.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/SceneFigure.h"
#include "events/scenes/ScenePictures.h"
#include "events/scenes/SceneText.h"
#include "framework/pictures/Canvas8.h"
#include "platform/loop/App.h"
#include "turn/PlayerSlot.h"
#include "turn/names/Namers.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

constexpr u8 kCreatedQueenCode = 255;
constexpr u32 kColumns = 30;
constexpr u32 kCourtGenerals = 7;
constexpr int kMusic = 14;
constexpr int kBowEffect = 49;
constexpr u8 kBowPose = 2;
constexpr u32 kPause = 4;
constexpr u32 kFadeOut = 2;
constexpr u32 kFadeIn = 1;
constexpr UINT kFadeInterval = 32;
constexpr int kFadeSteps = 8;

// The queen talk's variants: without a general on the stage the first four, with one the
// last four; a step of 'K', 'G' or 'Q' speaks its message, '+' brings the queen in, 'B' bows.
struct QueenStep {
  char who;
  u16 message;
};
constexpr int kVariantSteps = 18;
struct QueenVariant {
  int count;
  QueenStep steps[kVariantSteps];
};
// Entries past count are zero-filled and not walked. In each variant '+' comes before the first
// 'Q' and 'B', since she has no figure until then, and only the last four variants use 'G', so a
// null general is not made to speak. kVariantSteps is the longest count, 18 in variant 6; a longer
// talk needs it raised.
constexpr QueenVariant kQueenVariants[8] = {
    {7, {{'K', 9035}, {'K', 9036}, {'+', 0}, {'K', 9037}, {'Q', 9038}, {'B', 0}, {'K', 9039}}},
    {8, {{'K', 9040}, {'K', 9041}, {'+', 0}, {'K', 9042}, {'Q', 9043}, {'K', 9044}, {'Q', 9045}, {'B', 0}}},
    {9,
     {{'K', 9046}, {'K', 9047}, {'+', 0}, {'Q', 9048}, {'K', 9049}, {'Q', 9051}, {'Q', 9052}, {'K', 9053}, {'B', 0}}},
    {6, {{'K', 9055}, {'K', 9056}, {'+', 0}, {'K', 9058}, {'B', 0}, {'Q', 9060}}},
    {16,
     {{'G', 9062}, {'K', 9063}, {'G', 9064}, {'K', 9065}, {'K', 9066}, {'G', 9067}, {'G', 9068}, {'K', 9069},
      {'K', 9070}, {'G', 9071}, {'+', 0}, {'Q', 9072}, {'B', 0}, {'G', 9073}, {'K', 9074}, {'G', 9075}}},
    {15,
     {{'G', 9076}, {'G', 9077}, {'G', 9078}, {'G', 9079}, {'K', 9080}, {'G', 9081}, {'K', 9082}, {'K', 9083},
      {'G', 9084}, {'+', 0}, {'Q', 9085}, {'B', 0}, {'K', 9086}, {'G', 9087}, {'K', 9088}}},
    {18,
     {{'K', 9089}, {'G', 9090}, {'K', 9091}, {'K', 9093}, {'G', 9095}, {'G', 9096}, {'K', 9097}, {'+', 0},
      {'G', 9098}, {'K', 9099}, {'Q', 9100}, {'B', 0}, {'K', 9101}, {'K', 9102}, {'K', 9103}, {'G', 9105},
      {'Q', 9106}, {'K', 9107}}},
    {12,
     {{'G', 9108}, {'G', 9109}, {'K', 9110}, {'G', 9111}, {'G', 9112}, {'K', 9114}, {'+', 0}, {'Q', 9115},
      {'K', 9116}, {'B', 0}, {'Q', 9117}, {'G', 9118}}},
};

// The draw 0..9 to a variant 0..3: three each, the last alone.
int VariantOfDraw(u32 r) { return r <= 2 ? 0 : r <= 5 ? 1 : r <= 8 ? 2 : 3; }

// Posted, not sent: the call returns at once, and the window handles it as a click on its exit
// button once it takes messages again.
void PostExit(CDinnerDlg* window) {
  if (window) window->PostMessage(WM_COMMAND, MAKEWPARAM(CDinnerDlg::kExitButton, BN_CLICKED), 0);
}

}  // namespace

CNewRulerScene::CNewRulerScene(CNation* nation)
    : m_nation(nation), m_king(nation != nullptr ? nation->King() : nullptr) {
  // Either early return leaves m_queen null, which Run takes as no scene to play.
  if (m_king == nullptr) return;
  m_queen = g_World.FreeWifeSlot();
  if (m_queen == nullptr) return;
  m_queen->Clear();
  m_queen->IdField() = kCreatedQueenCode;
  m_queen->OriginAreaField() = m_king->OriginAreaIndex();
  m_queen->SetHusband(m_king->Index());
  m_queen->FatherField() = CGeneral::kNoPerson;
  m_queen->SkillField().Assign(Random(10));
  m_queen->StateAssign(CWife::kStateMarried);
  m_queen->PregnancyAssign(0);
  m_queen->SetExpectsSon(false);
  m_queen->SetExpectsDaughter(false);
  m_queen->SetBuiltIn(false);
  m_queen->MarriageYearField().Assign(g_World.Year());
  m_queen->FaceField() = m_queen->PickFace();
  CWomanNamer namer(m_queen);
}

CNewRulerScene::~CNewRulerScene() = default;

void CNewRulerScene::Run() {
  if (m_queen == nullptr) return;
  CDinnerDlg window(this, 0, "신국왕 시작 이벤트", AfxGetMainWnd());
  CTarvas3Frame::PumpPendingMessages();
  // Read before the window opens, as Play starts its own track. With track 5 playing, 5 is started
  // again afterwards; -1 means none was, so the scene's track is just stopped.
  const int music = g_EventScriptServices.m_currentMusic();
  if (const CCity* city = m_king->City()) city->NotifyMainWindow(false);
  window.DoModal();
  if (music == -1)
    g_EventScriptServices.m_stopMusic();
  else
    g_EventScriptServices.m_playMusic(music);
}

u8 CNewRulerScene::GetBackground() { return CityHallBackground(m_king != nullptr ? m_king->City() : nullptr); }

void CNewRulerScene::AttachWindow(CDinnerDlg* window) {
  SetUpCourt(false);
  CScene::AttachWindow(window);
}

void CNewRulerScene::Step() {
  CScene::Step();
  StepNightCaption();
}

void CNewRulerScene::CollectGenerals(CGeneralList& list) const {
  list.RemoveAll();
  CGeneralList all;
  all.CollectOfNation(m_nation, kPersonQueryInUse | kPersonQueryKindGeneral);
  all.SortByKey(5, true);
  for (CGeneral* g : all)
    if (g != m_king) list.AddTail(g);
}

// Removes nothing itself, so a stage in use must go through EmptyStage first. The generals come
// sorted best first: of ten, the first seven get a place and the other three are passed over.
void CNewRulerScene::SetUpCourt(bool withQueen) {
  CWifeList consorts;
  if (withQueen && m_queen != nullptr) consorts.AddTail(m_queen);
  CGeneralList generals;
  CollectGenerals(generals);
  CGeneralList court;
  for (CGeneral* g : generals)
    if (static_cast<u32>(court.GetCount()) < kCourtGenerals) court.AddTail(g);
  AddCourtFigures(m_king, consorts, court);
}

void CNewRulerScene::Play() {
  g_EventScriptServices.m_playMusic(kMusic);
  CScene::Play();
  CourtTalk();
  // Rebuilds the same court without the queen between the talks; she first appears at the '+' step
  // of QueenTalk.
  ChangeStage(false);
  QueenTalk();
  if (CDinnerDlg* window = Window()) window->SetBackground(kPlainBackground);
  PostExit(Window());
}

void CNewRulerScene::KingSays(u16 message, bool withCity) {
  m_played.push_back({NewRulerLine::kKing, message});
  CSceneText text(message);
  text.P(m_king);
  if (withCity) text.C(m_king->City());
  PersonSaysTopLeft(m_king, text.Text(), kColumns);
}

void CNewRulerScene::GeneralSays(CGeneral* general, u16 message, bool withCity) {
  m_played.push_back({NewRulerLine::kGeneral, message});
  CSceneText text(message);
  text.P(general).P(m_king);
  if (withCity) text.C(m_king->City());
  PersonSaysBottomRight(general, text.Text(), kColumns);
}

void CNewRulerScene::QueenSays(u16 message) {
  m_played.push_back({NewRulerLine::kQueen, message});
  ConsortSaysBottomRight(m_queen, CSceneText(message).P(m_king).W(m_queen).Text(), kColumns);
}

void CNewRulerScene::Narration(u16 message) {
  m_played.push_back({NewRulerLine::kNarration, message});
  Narrate(CSceneText(message).P(m_king).N(m_nation).Text(), kColumns);
}

void CNewRulerScene::CourtTalk() {
  Narration(9013);
  CGeneralList generals;
  CollectGenerals(generals);
  const int n = generals.GetCount();
  // Null only when there are no generals, and that branch does not use it.
  CGeneral* top = n > 0 ? generals.GetAt(0) : nullptr;
  // All generals count here, seated or not, but the loop below stops at the seven that SetUpCourt
  // seats: with nine generals, places 1 to 6 answer after the first, so no one off the stage
  // speaks.
  if (n >= 2) {
    KingSays(9014);
    GeneralSays(top, 9015);
    KingSays(9016);
    GeneralSays(top, 9018);
    GeneralSays(top, 9019);
    // The others of the court answer in turn.
    for (int i = 1; i < n && static_cast<u32>(i) < kCourtGenerals; ++i) GeneralSays(generals.GetAt(i), 9019);
    KingSays(9020);
    TopGeneralTalk(top);
    KingSays(9025);
    GeneralSays(top, 9027);
  } else if (n == 1) {
    KingSays(9014);
    GeneralSays(top, 9015);
    KingSays(9016);
    KingSays(9028);
    GeneralSays(top, 9029);
    KingSays(9030);
    TopGeneralTalk(top);
    KingSays(9026);
    GeneralSays(top, 9027);
  } else {
    KingSays(9014);
    KingSays(9017);
    Wait(kPause);
    KingSays(9031);
    KingSays(9032);
    KingSays(9033);
  }
  Wait(kPause);
}

void CNewRulerScene::TopGeneralTalk(CGeneral* general) {
  KingSays(9021);
  GeneralSays(general, 9022, true);
  GeneralSays(general, 9023, true);
  KingSays(9024, true);
}

void CNewRulerScene::QueenTalk() {
  Narration(9034);
  const u32 r = Random(10);
  CSceneFigure* first = FirstPersonFigure();
  // The general is kept, not his figure: the '+' step deletes the figures through ChangeStage, and
  // first must not be used after that.
  CGeneral* general = first != nullptr ? static_cast<CPersonFigure*>(first)->Person() : nullptr;
  // Example: a draw of 7 gives 2, and with a general on the stage variant 6.
  m_variant = VariantOfDraw(r) + (first != nullptr ? 4 : 0);
  const QueenVariant& variant = kQueenVariants[m_variant];
  for (int i = 0; i < variant.count; ++i) {
    const QueenStep& step = variant.steps[i];
    switch (step.who) {
      case 'K': KingSays(step.message); break;
      case 'G': GeneralSays(general, step.message); break;
      case 'Q': QueenSays(step.message); break;
      case '+':
        m_played.push_back({NewRulerLine::kQueenEnters, 0});
        ChangeStage(true);
        break;
      case 'B': Bow(); break;
      default: break;
    }
  }
  Wait(kPause);
  ClearStage(1);
}

// The stage is cleared while its figures still exist, then figures, seats and talks are deleted
// and each list cleared, so that no stale pointer stays for the next SetUpCourt. A talk also owns
// its text array and its canvas, which go before it.
void CNewRulerScene::EmptyStage() {
  ClearStage(0);
  for (CSceneFigure* f : Figures()) delete f;
  Figures().clear();
  for (CSceneSeat* s : Seats()) delete s;
  Seats().clear();
  for (CSceneTalk* t : Talks()) {
    delete[] t->text;
    delete t->canvas;
    delete t;
  }
  Talks().clear();
}

void CNewRulerScene::ChangeStage(bool withQueen) {
  CDinnerDlg* window = Window();
  if (window) {
    window->m_bTooltips = 0;
    if (window->Stage().StartFade(kFadeOut, kFadeInterval, kFadeSteps, FALSE))
      window->Stage().WaitForFade(kFadeInterval, 1);
  }
  // Scores the nation when the queen enters. Each variant has one '+', so this happens once per
  // played scene.
  if (withQueen) AddClanScore(m_nation);
  EmptyStage();
  SetUpCourt(withQueen);
  if (window) {
    // The base version is called on purpose: this class's own would run SetUpCourt(false) again
    // and add a second court.
    CScene::AttachWindow(window);
    window->SetBackground(GetBackground());
    if (window->Stage().StartFade(kFadeIn, kFadeInterval, kFadeSteps, FALSE))
      window->Stage().WaitForFade(kFadeInterval, 1);
    window->m_bTooltips = 1;
  }
}

// Works on consort figures, which are set up only by ChangeStage(true). With none on the stage the
// step is still recorded and the effect played, but no picture changes.
void CNewRulerScene::Bow() {
  m_played.push_back({NewRulerLine::kBow, 0});
  for (CSceneFigure* f : Figures())
    if (f->FigureType() == CSceneFigure::kConsort) f->SetPose(kBowPose);
  g_EventScriptServices.m_playEffect(kBowEffect);
  // Her bowing picture and the overlay that goes with it.
  for (CSceneFigure* f : Figures()) {
    if (f->FigureType() != CSceneFigure::kConsort) continue;
    Stage(kStageUpdate, kStageFigure, f, 0);
    Stage(kStageAdd, kStageFigureOverlay, f, 0);
  }
}
