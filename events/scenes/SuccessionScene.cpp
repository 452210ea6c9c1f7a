/*
 * Handles a prince's education and the choice of a new king. EducatePrince links a tutor to the
 * son, and FinishEducation later reads that link, passes on abilities and clears it. For a
 * succession, Run opens a modal window and Play goes through the choice, the court, the homage
 * and, in one case, a rebellion. The choice comes first because the later steps work with
 * m_successor. m_played stays 0 until the end, which keeps the window from closing early.
 */
#include "events/scenes/SuccessionScene.h"

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Frame.h"
#include "events/EventScript.h"
#include "events/Events.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/SceneFigure.h"
#include "events/scenes/SceneText.h"
#include "platform/loop/App.h"
#include "world/city/City.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

constexpr u32 kColumns = 30;
constexpr int kTutorColumns = 19;
constexpr u32 kNightStyles = 7;
constexpr u16 kRebelId = 35;
constexpr u16 kOldKingId = 32;
constexpr u8 kRebelNationCode = 19;
// A player who neither names a tutor nor confirms leaving the prince without one is asked
// again; after this many rounds the prince goes without (nobody is there to answer).
constexpr int kTutorRounds = 100;

// Posting lets Play finish before the window handles the exit. A null window is ignored.
void PostExit(CDinnerDlg* window) {
  if (window) window->PostMessage(WM_COMMAND, MAKEWPARAM(CDinnerDlg::kExitButton, BN_CLICKED), 0);
}

// The gain is clamped to 255 before it is narrowed, so 256 does not turn into 0. The ability
// itself stops at 100: 95 plus 10 gives 100.
u8 Grow(u8 value, u32 n) { return AddCapU8(value, static_cast<u8>(n < 255 ? n : 255), 100); }

}  // namespace

// ---- education ----

int CollectTutorCandidates(CGeneralList& list, const CNation* nation, bool excludeTutors) {
  // Emptied before the nation is tested, so a result of 0 always goes with an empty list.
  list.RemoveAll();
  if (!nation) return 0;
  CGeneralList all;
  all.CollectOfNation(nation, kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing |
                                  (excludeTutors ? kPersonQueryNoPupil : 0u));
  for (CGeneral* p : all)
    if (p->StatusClass() < 3) list.AddTail(p);
  return list.GetCount();
}

// A royal who is not king and has an ability sum of 200 scores 800; a royal king with the same sum
// scores 500. Standing thus outweighs ability unless the sums differ by more than the bonus.
u32 TutorScore(const CGeneral* person) {
  return (person->IsRoyal() ? 300u : 0u) + (person->IsKing() ? 0u : 300u) + person->AbilitySum();
}

CGeneral* PickBestTutor(CGeneralList& list) {
  CGeneral* best = nullptr;
  u32 top = 0;
  for (CGeneral* p : list) {
    const u32 score = TutorScore(p);
    // The strict comparison keeps the earlier person on a tie: of 500, 800 and 800 the second
    // wins.
    if (score > top) {
      top = score;
      best = p;
    }
  }
  return best;
}

u32 TaughtAbility(const CGeneral* tutor) {
  const u8 p = tutor->Politics(), b = tutor->Battle(), w = tutor->Wits();
  // Politics and wits must beat both others outright. With politics 70, battle 60 and wits 70
  // neither does, so battle is taught although it is the lowest.
  if (p > b && p > w) return 0;
  if (w > p && w > b) return 2;
  return 1;
}

void EducatePrince(CGeneral* son) {
  CGeneral* father = son ? son->Father() : nullptr;
  CNation* nation = father ? father->Nation() : nullptr;
  if (!nation) return;
  CGeneralList free;
  // The proposal needs someone without a pupil. If nobody is free, the prince gets no tutor and
  // the player is not asked.
  if (CollectTutorCandidates(free, nation, true) == 0) return;
  CGeneral* best = PickBestTutor(free);
  if (!best) return;
  father->Say(CSceneText(9354).P(father).Text());
  best->Say(CSceneText(9355).P(best).P(father).P(son).Text());
  CGeneralList all;
  // The list shown also holds those who already teach. Choosing one makes him name his pupil, and
  // the player is asked again.
  CollectTutorCandidates(all, nation, false);
  CGeneral* picked = nullptr;
  // A busy tutor and a declined confirmation both use up a round, so the loop ends even if no
  // valid answer ever comes.
  for (int round = 0; round < kTutorRounds && !picked; ++round) {
    CGeneral* choice = ShowGeneralList(all, true, kTutorColumns);
    if (choice) {
      if (CGeneral* pupil = choice->Pupil()) {
        choice->Say(CSceneText(9366).P(choice).P(father).P(pupil).Text());
        continue;
      }
      picked = choice;
    } else if (GameAskYesNo("왕자의 교육 담당이\n없어도\n괜찮겠습니까?")) {
      break;
    }
  }
  if (!picked) {
    father->Say(CSceneText(9364).P(father).P(son).Text());
    return;
  }
  son->SetTutor(g_World.IndexOf(picked));
  // Following the proposal is rewarded with 2 loyalty, up to 100, and ends any incitement. The
  // tutor then says an extra line before the one spoken in both cases.
  if (picked == best) {
    picked->LoyaltyField().Assign(AddCapU8(picked->Loyalty(), 2, 100));
    picked->SetIncited(false);
    picked->Say(CSceneText(9357).P(picked).P(father).P(son).Text());
  }
  picked->Say(CSceneText(9360).P(picked).P(father).P(son).Text());
}

void FinishEducation(CGeneral* son) {
  CGeneral* tutor = son ? son->Tutor() : nullptr;
  if (!tutor) return;
  GameMessage(CSceneText(9369).P(son).P(tutor).Text());
  son->Say(CSceneText(9370).P(son).P(tutor).Text());
  // Both tests need all three abilities to fall short. A tutor with 45, 60 and 40 is not weak, and
  // one ability equal to the son's is enough not to be behind.
  const bool weak = tutor->Politics() < 50 && tutor->Battle() < 50 && tutor->Wits() < 50;
  const bool behind = tutor->Politics() < son->Politics() && tutor->Battle() < son->Battle() && tutor->Wits() < son->Wits();
  if (weak || behind) {
    tutor->Say(CSceneText(9372).P(tutor).P(son).Text());
    // The link is cleared on this path as well, so a repeated call stops at the missing tutor and
    // teaches nothing twice.
    son->SetTutor(CGeneral::kNoPerson);
    return;
  }
  int specialty = -1;
  for (u32 i = 0; i < CGeneral::kSpecialtyCount; ++i) {
    if (!tutor->HasSpecialty(i) || !Chance(20)) continue;
    son->GainSpecialty(i);
    // Several specialties can be gained, but the closing speech names one. The first is always
    // noted, and each later one replaces it on a random draw.
    if (specialty < 0 || Random(2) != 0) specialty = static_cast<int>(i);
  }
  int troop = -1;
  for (u32 j = 0; j < CGeneral::kTroopTypeCount; ++j) {
    // Only troop types in which the tutor is better can improve, by a single step each and no
    // further than kAptitudeMax.
    if (tutor->TroopAptitude(j) <= son->TroopAptitude(j) || !Chance(25)) continue;
    son->SetTroopAptitude(j, AddCapU8(son->TroopAptitude(j), 1, CGeneral::kAptitudeMax));
    if (troop < 0 || Random(2) != 0) troop = static_cast<int>(j);
  }
  const u32 ability = TaughtAbility(tutor);
  // A reference to the son's own field, so the assignments below change him directly.
  u8& mine = ability == 0 ? son->PoliticsField() : ability == 2 ? son->WitsField() : son->BattleField();
  const u8 v = ability == 0 ? tutor->Politics() : ability == 2 ? tutor->Wits() : tutor->Battle();
  if (v > mine) {
    // A third of the lead bounds each of the two draws: tutor 90 and son 60 give d = 10. When the
    // son is level or ahead this part is skipped, including the extra roll.
    const u16 d = static_cast<u16>((v - mine) / 3);
    mine = Grow(mine, Random(d) + Random(d));
    if (Chance(10)) mine = Grow(mine, Random(6));
  }
  // A name is filled in only when exactly one kind of gain happened; with both, the message
  // carries none.
  if (specialty >= 0 && troop >= 0)
    tutor->Say(CSceneText(9378).P(tutor).P(son).Text());
  else if (specialty >= 0)
    tutor->Say(CSceneText(9381).P(tutor).P(son).S(CGeneral::SpecialtyName(static_cast<u32>(specialty))).Text());
  else if (troop >= 0)
    tutor->Say(CSceneText(9382).P(tutor).P(son).S(CGeneral::TroopTypeName(static_cast<u32>(troop))).Text());
  else
    tutor->Say(CSceneText(9375).P(tutor).P(son).Text());
  son->SetTutor(CGeneral::kNoPerson);
}

// ---- succession ----

CSuccessionScene::CSuccessionScene(CGeneral* oldKing, CNation* nation, CGeneralList& candidates)
    : m_oldKing(oldKing), m_nation(nation), m_candidates(candidates) {}

CSuccessionScene::~CSuccessionScene() = default;

u8 CSuccessionScene::GetBackground() { return CityHallBackground(m_oldKing ? m_oldKing->City() : nullptr); }

// The court registers its figures later.
void CSuccessionScene::AttachWindow(CDinnerDlg* window) { CScene::AttachWindow(window); }

CGeneral* CSuccessionScene::Run() {
  // Without candidates no window opens, and the caller must be ready for null.
  if (m_candidates.IsEmpty()) return nullptr;
  {
    CDinnerDlg window(this, 0, "후계자선택", AfxGetMainWnd());
    CTarvas3Frame::PumpPendingMessages();
    // Play switches the music twice, so the current track is noted before the window opens and
    // resumed afterwards. With -1 there is nothing to resume.
    const int music = g_EventScriptServices.m_currentMusic();
    window.DoModal();
    if (music != -1) g_EventScriptServices.m_playMusic(music);
  }
  // The choice cannot be cancelled: without an answer the first candidate succeeds.
  if (!m_successor) m_successor = m_candidates.GetAt(0);
  return m_successor;
}

void CSuccessionScene::Step() {
  StepSpeech();
  StepNightCaption();
  CountDownWait();
  if (m_animate) AnimateFigures();
}

void CSuccessionScene::Play() {
  g_EventScriptServices.m_playMusic(17);
  AskSuccessor();
  // Tested after the choice, because the outcome depends on who was named, and kept so that the
  // homage can leave out the rebel.
  const bool rebellion = IsRebellionCase();
  HoldCourt();
  PayHomage(rebellion);
  if (rebellion) Rebellion();
  ClearStage(1);
  if (Window()) Window()->SetBackground(kPlainBackground);
  // Must be set before the exit is posted, since CanExit returns this value.
  m_played = 1;
  PostExit(Window());
}

void CSuccessionScene::AskSuccessor() {
  const u8 hall = GetBackground();
  // Night pictures lie 7 above the hall's number. The plain background is used as it is, with no
  // offset added.
  if (Window()) Window()->FadeToBackground(hall == kPlainBackground ? hall : hall + kNightStyles);
  Wait(1);
  CGeneral* speaker = m_nation ? m_nation->BestGeneralInCapital(nullptr) : nullptr;
  if (!speaker && !m_candidates.IsEmpty()) speaker = m_candidates.GetAt(0);
  PersonSaysCentre(speaker, CSceneText(197).P(speaker).P(m_oldKing).Text(), kColumns);
  GameMessage(MessageText(196));
  m_successor = ShowGeneralList(m_candidates, false, 0);
  // The fallback is needed here and not just in Run, because the court is built around the
  // successor while the window is still open.
  if (!m_successor && !m_candidates.IsEmpty()) m_successor = m_candidates.GetAt(0);
  CTarvas3Frame::PumpPendingMessages();
}

void CSuccessionScene::BuildCourt() {
  // Must come before the query below, which looks for wives linked to the successor; this way
  // those of the old king can be found too.
  if (m_oldKing) m_oldKing->PassConsortsTo(m_successor);
  CWifeList linked;
  linked.Collect(kWifeQueryInUse, nullptr, m_successor);
  linked.SortByKey(1, true);
  CWifeList consorts;
  for (CWife* w : linked)
    if (consorts.GetCount() < 3) consorts.AddTail(w);
  CGeneralList all;
  all.Collect(kPersonQueryInUse | kPersonQueryKindGeneral, m_nation);
  all.SortByKey(7, false);
  // Consorts take their share of the eight places first: three leave room for five generals, none
  // leaves room for eight.
  const int room = 8 - consorts.GetCount();
  CGeneralList generals;
  for (CGeneral* g : all) {
    if (generals.GetCount() >= room) break;
    // These two are passed over without using up a place.
    if (g == m_oldKing || g == m_successor) continue;
    generals.AddTail(g);
  }
  const u8 count = AddCourtFigures(m_successor, consorts, generals);
  AddSeats(m_oldKing ? m_oldKing->City() : nullptr, count);
}

void CSuccessionScene::HoldCourt() {
  BuildCourt();
  g_EventScriptServices.m_playMusic(16);
  if (Window()) {
    // The court is already built at this point, so the window is attached to the finished set of
    // figures and then redrawn.
    Window()->FadeToBackground(GetBackground());
    CScene::AttachWindow(Window());
    Window()->RedrawStage();
  }
}

void CSuccessionScene::PayHomage(bool rebellion) {
  m_animate = 1;
  Wait(2);
  PersonSaysTopLeft(m_successor, CSceneText(199).P(m_successor).P(m_oldKing).Text(), kColumns);
  for (CSceneFigure* f : Figures()) {
    // The type tag decides which cast is valid. Figures of other types are passed over and say
    // nothing.
    if (f->FigureType() == CSceneFigure::kConsort) {
      CWife* her = static_cast<CConsortFigure*>(f)->Consort();
      ConsortSaysBottomRight(her, CSceneText(200).P(m_successor).W(her).Text(), kColumns);
    } else if (f->FigureType() == CSceneFigure::kPerson) {
      CGeneral* him = static_cast<CPersonFigure*>(f)->Person();
      if (rebellion && him && him->Id() == kRebelId) continue;
      PersonSaysBottomRight(him, CSceneText(201).P(him).P(m_successor).Text(), kColumns);
    }
  }
  Wait(4);
  // Animation is limited to the homage; Step reads this flag.
  m_animate = 0;
  ClearStage(1);
}

bool CSuccessionScene::IsRebellionCase() const {
  if (g_World.Option(kOptionScenario) != 0) return false;
  // Event 2 must have happened and event 3 must not. Rebellion marks event 3, so the case cannot
  // arise a second time.
  if (!g_World.IsEventDone(2) || g_World.IsEventDone(3)) return false;
  const CGeneral* rebel = FindGeneralById(kRebelId);
  if (!rebel || !rebel->IsInUse() || rebel->IsAwaitingDebut() || rebel->IsChild()) return false;
  const CNation* nation = FindNationByCode(kRebelNationCode);
  if (!nation || !m_oldKing || m_oldKing->Id() != kOldKingId) return false;
  if (m_nation != nation || rebel->Nation() != nation) return false;
  // If the heir in question was himself chosen, he has no reason to rebel.
  return m_successor != rebel;
}

void CSuccessionScene::Rebellion() {
  CGeneral* rebel = FindGeneralById(kRebelId);
  if (!rebel) return;
  const u8 hall = GetBackground();
  if (Window()) Window()->FadeToBackground(hall == kPlainBackground ? hall : hall + kNightStyles);
  ShowNightCaption();
  g_EventScriptServices.m_playEffect(52);
  PersonSaysCentre(rebel, MessageText(4054), kColumns);
  PersonSaysCentre(rebel, MessageText(4055), kColumns);
  g_EventScriptServices.m_playEffect(1);
  ShowGameMessage(MessageText(4056), 0, -1);
  rebel->Release(true, true);
  // The former nation comes from the scene, not from the rebel, because he has just been released.
  rebel->SetFormerNation(m_nation ? m_nation->Index() : CGeneral::kNoNation);
  g_World.MarkEventDone(3);
}
