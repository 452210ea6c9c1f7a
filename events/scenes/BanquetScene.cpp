#include "events/scenes/BanquetScene.h"

#include <cstdio>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/sound/SoundManager.h"
#include "events/EventScript.h"
#include "events/Events.h"
#include "events/scenes/BanquetPanels.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/SceneFigure.h"
#include "events/scenes/SceneText.h"
#include "framework/pictures/Canvas8.h"
#include "platform/loop/App.h"
#include "turn/PlayerSlot.h"
#include "units/Unit.h"
#include "world/city/City.h"
#include "world/city/CultureItem.h"
#include "world/nation/Nation.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

constexpr u32 kColumns = 30;
constexpr u8 kBanquetLoyalty = 3;
constexpr u8 kSpecialConsort = 23;
constexpr u8 kFrailConsort = 57;
constexpr u8 kFertilityItem = 71;
constexpr u32 kNightStyles = 7;

void PostExit(CDinnerDlg* window) {
  if (window) window->PostMessage(WM_COMMAND, MAKEWPARAM(CDinnerDlg::kExitButton, BN_CLICKED), 0);
}

// The person, through his unit when he leads one, has acted this season.
void MarkActed(CGeneral* person) {
  if (!person) return;
  if (CUnit* unit = person->Unit())
    unit->MarkActed();
  else
    person->SetActed();
}

}  // namespace

CBanquetTally g_BanquetTally;

// ---- the entry ----

void RunBanquet(CGeneral* host, CWifeList& consorts, CGeneralList& guests) {
  // Nobody to dine with: no banquet.
  if (!host || (consorts.IsEmpty() && guests.IsEmpty())) return;
  {
    CBanquetScene scene(host, consorts, guests);
    char caption[160];
    const CNation* nation = host->Nation();
    const CCity* city = host->City();
    std::snprintf(caption, sizeof caption, "%s의 %s이 %s에서 개최한 연회", nation ? nation->Name() : "", host->Name(),
                  city ? city->Name() : "");
    const int music = g_EventScriptServices.m_currentMusic();
    {
      CDinnerDlg window(&scene, 1, caption, AfxGetMainWnd());
      window.DoModal();
    }
    if (music != -1) g_EventScriptServices.m_playMusic(music);
  }
  for (CGeneral* guest : guests) {
    if (!guest) continue;
    guest->LoyaltyField().Assign(AddCapU8(guest->Loyalty(), kBanquetLoyalty, 100));
    MarkActed(guest);
  }
  MarkActed(host);
}

u16 ConceptionChance(CGeneral* host, CWife* consort) {
  if (!host || !consort) return 0;
  const CCity* city = host->City();
  if (city && city->HasHospital()) return 100;
  if (consort->Id() == kSpecialConsort) return g_World.IsEventDone(23) ? 100 : 50;
  if (consort->Id() == kFrailConsort) return 10;
  static constexpr u32 kSeason[6] = {0, 15, 13, 10, 7, 5};
  static constexpr u32 kAge[7] = {0, 20, 15, 10, 7, 5, 0};
  const u32 decade = host->Age() / 10u;
  u32 children = 0;
  for (u32 i = 0; i < kPersonCount; ++i) {
    const CGeneral* p = g_World.General(i);
    if (p->IsInUse() && p->Father() == host) ++children;
  }
  if (host->IsKing()) {
    CDaughterList daughters;
    children += static_cast<u32>(daughters.Collect(kDaughterQueryInUse, nullptr, host));
  }
  const u32 season = g_World.Season() < 6 ? kSeason[g_World.Season()] : 0;
  const u32 base = season + 15 + kAge[decade < 6 ? decade : 6];
  u32 chance = base * SubSatU32(30, children) / 30;
  const CNation* nation = host->Nation();
  if (nation && nation->OwnsCultureItemByCode(kFertilityItem)) chance += 10;
  return static_cast<u16>(chance);
}

// ---- construction ----

CBanquetScene::CBanquetScene(CGeneral* host, CWifeList& consorts, CGeneralList& guests) : m_host(host) {
  for (u32 i = 0; i < kQuizQuestions; ++i) m_quizOrder[i] = i;
  for (u32 i = 0; i < kQuizQuestions; ++i) {
    const u32 a = Random(kQuizQuestions);
    const u32 b = Random(kQuizQuestions);
    const u32 t = m_quizOrder[a];
    m_quizOrder[a] = m_quizOrder[b];
    m_quizOrder[b] = t;
  }
  m_placed = AddCourtFigures(host, consorts, guests);
  AddSeats(host ? host->City() : nullptr, m_placed);
}

CBanquetScene::~CBanquetScene() {
  if (m_consortPanel) m_consortPanel->DestroyWindow();
  if (m_generalPanel) m_generalPanel->DestroyWindow();
  delete m_consortPanel;
  delete m_generalPanel;
}

CGeneralFigure* CBanquetScene::HostFigure() const { return static_cast<CGeneralFigure*>(FirstGeneralFigure()); }
CGeneral* CBanquetScene::Host() const { return m_host; }
CCity* CBanquetScene::HostCity() const { return m_host ? m_host->City() : nullptr; }

u8 CBanquetScene::Stamina() const {
  const CGeneralFigure* f = HostFigure();
  return f ? const_cast<CGeneralFigure*>(f)->Mood() : 0;
}

int CBanquetScene::SpendStamina(u32 amount) {
  CGeneralFigure* f = HostFigure();
  if (!f) return 1;
  f->Mood() = static_cast<u8>(SubSatU32(f->Mood(), amount));
  if (Window()) Window()->SetGauge(f->Mood());
  return f->Mood() == 0 ? 1 : 0;
}

u32 CBanquetScene::TakeQuizQuestion() {
  const u32 q = m_quizOrder[m_quizCount % kQuizQuestions];
  ++m_quizCount;
  return q;
}

CPersonFigure* CBanquetScene::RandomGuestFigure() const {
  const int n = CountPersonFigures();
  if (n == 0) return nullptr;
  int k = Random(static_cast<u16>(n));
  for (CSceneFigure* f : const_cast<CBanquetScene*>(this)->Figures())
    if (f->FigureType() == CSceneFigure::kPerson && k-- == 0) return static_cast<CPersonFigure*>(f);
  return nullptr;
}

// ---- the slots ----

u8 CBanquetScene::GetBackground() {
  if (!HostFigure()) return static_cast<u8>(kPlainBackground);
  const u8 hall = CityHallBackground(HostCity());
  if (hall == kPlainBackground) return hall;
  return static_cast<u8>(m_mode == kModeNight ? hall + kNightStyles : hall);
}

void CBanquetScene::BeginWait() {
  CScene::BeginWait();
  if (m_mode == kModeFree && Window()) Window()->EnableExit(FALSE);
}

void CBanquetScene::EndWait() {
  CScene::EndWait();
  if (m_mode == kModeFree && Window()) Window()->EnableExit(TRUE);
}

void CBanquetScene::AttachWindow(CDinnerDlg* window) {
  CScene::AttachWindow(window);
  if (!window || !window->m_hWnd) return;
  m_consortPanel = new CBanquetConsortDlg(window, HostFigure(), this);
  m_consortPanel->CreateIn(window);
  m_generalPanel = new CBanquetGeneralDlg(window, HostFigure(), this);
  m_generalPanel->CreateIn(window);
}

void CBanquetScene::Play() {
  g_EventScriptServices.m_playMusic(14);
  CScene::Play();
  if (Window()) Window()->SetGauge(Stamina());
}

int CBanquetScene::CanExit() {
  if (m_mode != kModeFree) return 1;
  Closing();
  return 0;
}

int CBanquetScene::OnClick(int kind, void* object) {
  if (kind == kStageSpeech || WaitTicks() != 0 || !Resumed()) return CScene::OnClick(kind, object);
  if (object == nullptr) return 0;
  if (kind == kStageFigure && m_mode == kModeFree) {
    auto* figure = static_cast<CSceneFigure*>(object);
    switch (figure->FigureType()) {
      case CSceneFigure::kGeneral: HostGreets(); break;
      case CSceneFigure::kConsort:
        if (m_generalPanel) m_generalPanel->HidePanel();
        if (m_consortPanel) m_consortPanel->ShowConsort(static_cast<CConsortFigure*>(figure));
        break;
      case CSceneFigure::kPerson:
        if (m_consortPanel) m_consortPanel->HidePanel();
        if (m_generalPanel) m_generalPanel->ShowPerson(static_cast<CPersonFigure*>(figure)->Person());
        break;
      case CSceneFigure::kMusicians: ToggleSong(); break;
      default: break;
    }
    return 1;
  }
  if (kind == kStageTalk) {
    HideTalk(static_cast<CSceneTalk*>(object));
    return 1;
  }
  return 0;
}

void CBanquetScene::Step() {
  StepSpeech();
  StepCouple();
  StepNightCaption();
  CountDownWait();
  if (m_song != -1 && !g_EventScriptServices.m_effectSounding(m_song)) {
    m_song = -1;
    g_EventScriptServices.m_playMusic(14);
  }
  if (m_mode == kModeWelcome) {
    if (!m_welcomed) {
      m_welcomed = 1;
      Welcome();
    }
    return;
  }
  if (m_mode != kModeFree) return;
  for (CSceneFigure* f : Figures())
    if (f->Shown() && f->RandomPose()) UpdateFigure(f);
  for (CSceneFigure* f : Figures()) {
    const int talk = f->StepTalk(CountTalkingFigures() == 0 ? 1 : 0);
    if (talk == CSceneFigure::kStartTalking) {
      if (Resumed() && Speech().canvas == nullptr)
        ShowTalk(FindTalk(f));
      else
        f->TalkCounter() = 0;
    } else if (talk == CSceneFigure::kStopTalking) {
      HideTalk(FindTalk(f));
    }
  }
}

// ---- the welcome ----

void CBanquetScene::HidePanels() {
  if (m_consortPanel && m_consortPanel->IsShown()) {
    m_consortPanel->HidePanel();
  } else if (m_generalPanel) {
    m_generalPanel->HidePanel();
  }
}

void CBanquetScene::HostGreets() {
  HidePanels();
  CPersonFigure* guest = static_cast<CPersonFigure*>(FirstPersonFigure());
  CGeneral* first = guest ? guest->Person() : nullptr;
  if (m_host && m_host->IsKing())
    PersonSaysTopLeft(m_host, CSceneText(7597).P(m_host).C(HostCity()).Text(), kColumns);
  else
    PersonSaysTopLeft(m_host, CSceneText(7598).P(m_host).P(first).Text(), kColumns);
}

void CBanquetScene::Welcome() {
  if (Window()) Window()->EnableExit(FALSE);
  HostGreets();
  if (auto* guest = static_cast<CPersonFigure*>(FirstPersonFigure())) {
    const u32 n = CountPersonFigures() == 1 && CountConsortFigures() == 0 ? 7600 : 7599;
    PersonSaysBottomRight(guest->Person(), CSceneText(n).P(guest->Person()).P(m_host).C(HostCity()).Text(), kColumns);
  } else if (auto* consort = static_cast<CConsortFigure*>(FirstConsortFigure())) {
    const u32 n = CountConsortFigures() == 1 ? 7602 : 7604;
    ConsortSaysBottomRight(consort->Consort(), CSceneText(n).P(m_host).C(HostCity()).W(consort->Consort()).Text(), kColumns);
  }
  if (Window()) Window()->EnableExit(TRUE);
  m_mode = kModeFree;
}

// ---- the song ----

void CBanquetScene::ToggleSong() {
  const CCity* city = HostCity();
  const int id = 40 + (city ? city->Style() % 7 : 0);
  const bool effects = g_World.Option(kOptionSoundEffects) != 0;
  if (effects && !g_EventScriptServices.m_effectSounding(id)) {
    m_song = id;
    g_EventScriptServices.m_stopMusic();
    g_EventScriptServices.m_playEffect(id);
    return;
  }
  m_song = id;
  StopSong();
}

void CBanquetScene::StopSong() {
  if (m_song == -1) return;
  if (g_EventScriptServices.m_effectSounding(m_song)) theSoundManager.StopEffect(m_song, 0, FALSE);
  m_song = -1;
  g_EventScriptServices.m_playMusic(14);
}

// ---- the closing and the night ----

void CBanquetScene::Closing() {
  StopSong();
  HidePanels();
  CPersonFigure* guest = static_cast<CPersonFigure*>(FirstPersonFigure());
  const char* question = m_host && m_host->IsKing()
                             ? CSceneText(7581).P(m_host).Text()
                             : CSceneText(7582).P(m_host).P(guest ? guest->Person() : nullptr).Text();
  if (!m_host || !m_host->Ask(question)) return;
  CScene::BeginWait();
  ClearStage(1);
  CTarvas3Frame::PumpPendingMessages();
  const bool night = CountConsortFigures() > 0 || m_specialGuest;
  m_mode = kModeNight;
  if (!night) {
    PostExit(Window());
    return;
  }
  if (Window()) Window()->EnableExit(FALSE);
  Night();
}

void CBanquetScene::Night() {
  g_EventScriptServices.m_playMusic(15);
  if (Window()) Window()->FadeToBackground(GetBackground());
  ShowNightCaption();
  const u32 stamina = Stamina();
  for (CSceneFigure* f : Figures()) {
    if (f->FigureType() != CSceneFigure::kConsort) continue;
    auto* figure = static_cast<CConsortFigure*>(f);
    CWife* her = figure->Consort();
    if (!her) continue;
    const u16 chance = her->Id() == kSpecialConsort ? 100 : (figure->Mood() < kWonOver ? 0 : figure->Mood());
    if (!Chance(chance)) continue;
    Wait(2);
    NightWith(figure);
    ++m_nights;
    if (Chance(static_cast<u16>(stamina / 3 + ConceptionChance(m_host, her)))) {
      her->Conceive();
      ++m_conceptions;
    }
  }
  if (m_host) AddConsortScore(m_host->Nation(), m_nights, m_conceptions);
  Wait(2);
  if (m_host) {
    if (m_nights == 0) {
      ShowPersonMessage(m_host, CSceneText(7593).P(m_host).Text(), 8, 52);
    } else {
      m_host->Say(CSceneText(m_nights >= 8 ? 7595 : 7596).P(m_host).Text());
    }
  }
  if (m_specialGuest) SpecialEncounterFinale(*this);
  if (Window()) Window()->SetBackground(kPlainBackground);
  PostExit(Window());
}

void CBanquetScene::NightWith(CConsortFigure* figure) {
  CWife* her = figure->Consort();
  g_EventScriptServices.m_playEffect(50);
  u32 closing;
  if (Random(2) == 0) {
    ConsortSaysBottomRight(her, CSceneText(7605).P(m_host).W(her).Text(), kColumns);
    PersonSaysTopLeft(m_host, CSceneText(7607).P(m_host).W(her).Text(), kColumns);
    closing = 7609;
  } else {
    ConsortSaysBottomRight(her, CSceneText(7584).P(m_host).W(her).Text(), kColumns);
    PersonSaysTopLeft(m_host, CSceneText(7585).P(m_host).W(her).Text(), kColumns);
    TellRumour(her);
    PersonSaysTopLeft(m_host, CSceneText(7592).P(m_host).C(HostCity()).W(her).Text(), kColumns);
    closing = 7594;
  }
  ConsortSaysBottomRight(her, CSceneText(closing).P(m_host).W(her).Text(), kColumns);
  ShowCouple(m_host, her);
}

void CBanquetScene::TellRumour(CWife* her) {
  CNation* own = m_host ? m_host->Nation() : nullptr;
  CCity* city = HostCity();
  const char* text = nullptr;
  // A random placed and owned city of another nation.
  const auto otherCity = [own]() -> CCity* {
    CCityList cities;
    cities.Collect(kCityQueryPlaced | kCityQueryOwned);
    CCityList others;
    for (CCity* c : cities)
      if (c->OwnerNation() != own) others.AddTail(c);
    return RandomListItem(others);
  };
  switch (Random(5)) {
    case 0: {
      CUnitList units;
      units.CollectAll(kUnitQueryInUse | kUnitQueryWork);
      for (CUnit* unit : units) {
        CGeneral* leader = unit->Leader();
        if (unit->Nation() == own || !leader || !city || !city->IsInTerritory(leader->Position())) continue;
        text = CSceneText(7586).P(m_host).P(leader).W(her).Text();
        break;
      }
      break;
    }
    case 1: {
      CGeneralList incited;
      incited.CollectOfNation(own, kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryIncited);
      if (CGeneral* p = RandomListItem(incited)) text = CSceneText(7587).P(m_host).P(p).W(her).Text();
      break;
    }
    case 2: {
      CCity* other = otherCity();
      if (!other) break;
      CGeneralList persons;
      persons.CollectInCity(other, kPersonQueryInUse);
      CGeneral* best = nullptr;
      for (CGeneral* p : persons)
        if (!best || p->AbilitySum() > best->AbilitySum()) best = p;
      if (best && best->AbilitySum() > 209) text = CSceneText(7588).P(other->OwnerKing()).P(best).W(her).Text();
      break;
    }
    case 3: {
      CCity* other = otherCity();
      if (!other) break;
      for (u32 i = 0; i < kCultureItemCount; ++i) {
        if (!other->HasCultureItem(i) || (own && own->OwnsCultureItem(i))) continue;
        const CCultureItem* item = g_World.CultureItem(i);
        text = CSceneText(7590).P(other->OwnerKing()).S(item->Name()).V(item->GiftWeight()).W(her).Text();
        break;
      }
      break;
    }
    default: break;
  }
  if (!text) text = CSceneText(7591).P(m_host).C(city).W(her).Text();
  ConsortSaysBottomRight(her, text, kColumns);
}
