/*
 * Carries out an envoy's mission to another nation's king, from the greeting to its effects on
 * both nations. Run opens a scene window when a player is involved, and Play calls Negotiate
 * inside it; otherwise Run calls Negotiate directly. Negotiate picks one method by kind, which
 * greets, gathers the offer if the kind has one, and mostly asks either the target's player or the
 * scoring rules for an answer before changing treaties, friendship, gold or cities. Messages for
 * afterwards wait in m_notices, and Run shows them once the window is gone. The result is 1 for
 * success, 0 for refusal and -1 for undecided.
 */
#include "events/scenes/NegotiationScene.h"

#include <cstring>

#include "app/boxes/GameMessages.h"
#include "app/frame/Tarvas3Frame.h"
#include "dialogs/Chronicle.h"
#include "dialogs/Dialogs.h"
#include "events/EventScript.h"
#include "events/historical/HistoricalEvents.h"
#include "events/scenes/DinnerDlg.h"
#include "events/scenes/SceneFigure.h"
#include "events/scenes/SceneText.h"
#include "events/stories/Stories.h"
#include "framework/pictures/Canvas8.h"
#include "platform/loop/App.h"
#include "turn/PlayerSlot.h"
#include "units/army/ArmyUnit.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "world/city/City.h"
#include "world/city/CultureItem.h"
#include "world/map/Area.h"
#include "world/map/Road.h"
#include "world/nation/Nation.h"
#include "world/person/Daughter.h"
#include "world/person/General.h"
#include "world/Queries.h"
#include "world/World.h"

namespace {

constexpr u32 kColumns = 30;
constexpr u8 kChronicleWorldLine = 1;
constexpr u8 kChronicleDiplomacyLine = 6;  // nation and war histories
constexpr u8 kReignThreatened = 3;
constexpr u16 kThreatMax = 60000;
// A score must pass these strictly: 130 against an alliance's 130 is still a refusal.
constexpr u32 kAllianceThreshold = 130;
constexpr u32 kMarriageThreshold = 170;
constexpr u32 kJointWarThreshold = 150;

// Both tables are indexed by a culture item's technology number, so entries at the same place
// belong together.
const char* const kFacilityNames[10] = {"논밭", "목장", "무기공장", "훈련소", "항구",
                                        "제재소", "대학", "미술공방", "병원", "공예소"};
const char* const kTechnologyNames[10] = {"농경", "목축", "무기", "전술", "항해",
                                          "건축", "학술", "예술", "의술", "공예"};

// The texts passed in often come from temporary CSceneText objects, so a notice shown later needs
// its own copy. The caller frees it with delete[].
char* CopyOf(const char* text) {
  const std::size_t n = std::strlen(text);
  char* copy = new char[n + 1];
  std::memcpy(copy, text, n + 1);
  return copy;
}

void AddMerit(CGeneral* person, u32 n) {
  // The amount is narrowed to a byte before adding, so it must not exceed 255; the total stops at
  // 255.
  if (person) person->MeritField().Assign(AddCapU8(person->Merit(), static_cast<u8>(n), 255));
}

void LoseLoyalty(CGeneral* person, u32 n) {
  // Limited before narrowing, since a loss of 256 would otherwise turn into 0. Loyalty stops at 0,
  // and the person must not be null.
  person->LoyaltyField().Assign(SubMinU8(person->Loyalty(), static_cast<u8>(n < 255 ? n : 255), 0));
}

void AddChronicle(u8 kind, const char* text, const CNation* nation) { g_World.Chronicle().AddEvent(kind, text, nation); }

// Friendship and treaty turns are read from the first nation's side and can differ from the other
// side's, so the order of the arguments matters. A missing nation counts as 0.
u8 Friendship(const CNation* from, const CNation* to) { return from && to ? from->Friendship(to) : 0; }
u8 Treaty(const CNation* from, const CNation* to) { return from && to ? from->TreatyTurns(to) : 0; }

// ---- the rules as the scene asks them ----

u32 RuleScore(const CNegotiationScene& s, u32 goodwill, u32 gold, u32 itemCode) {
  const CNation* target = s.TargetNation();
  const CNation* envoy = s.EnvoyNation();
  const u32 p = s.Persuasion();
  const CNation* aim = target ? target->Target() : nullptr;
  // A shared war target is worth 50 points; a target nation that is aiming at the envoy's own
  // nation costs 40.
  const u32 same = aim && envoy && envoy->Target() == aim ? 50 : 0;
  const u32 against = target && aim == envoy ? 40 : 0;
  // With persuasion 100, goodwill 60 and 2500 gold (worth 50) this is 75 + 60 + 50 = 185 plus the
  // draw. Each call draws afresh, so asking twice with the same terms can give two answers.
  const u32 raw = p * 3 / 4 + goodwill + Random(static_cast<u16>(p / 4)) + same + s.GiftValue(gold, itemCode);
  // The penalty stops at 0 before the bonus is added, so a skilled envoy's points are never eaten
  // by it.
  return SubSatU32(raw, against) + s.DiplomacyBonus();
}

bool RuleAlliance(const CNegotiationScene& s, u32 gold, u32 itemCode, u32 threshold) {
  const CNation* target = s.TargetNation();
  if (!target) return false;
  // A nation in a pact against the envoy's nation refuses whatever is offered.
  // PlayerAnswerToAlliance applies the same rule to a player.
  if (target->InPact() && target->Target() == s.EnvoyNation()) return false;
  return threshold < RuleScore(s, s.BaseGoodwill(), gold, itemCode);
}

bool RuleBorders(const CNegotiationScene& s, const CNation* nation) {
  const CNation* target = s.TargetNation();
  if (!target || !nation) return false;
  // A treaty with the proposed enemy rules the war out before any areas are compared. After that
  // one shared or adjacent pair of areas is enough.
  if (target->HasTreatyWith(nation)) return false;
  CTypedPtrList<CArea> mine, theirs;
  target->CollectAreas(mine);
  nation->CollectAreas(theirs);
  for (const CArea* a : mine)
    for (const CArea* b : theirs)
      if (a == b || a->IsAdjacent(b)) return true;
  return false;
}

u32 RuleGiftValue(const CNegotiationScene&, u32 gold, u32 itemCode) {
  if (gold == 0 && itemCode == CNegotiationScene::kNoItem) return 0;
  // Gold comes first: when both are given, the item adds nothing. The square root makes 2500 gold
  // worth 50, and the ceiling of 141 is reached at 19881 gold.
  if (gold > 0) {
    const u32 root = ISqrtU16(static_cast<u16>(gold < 65535 ? gold : 65535));
    return root < 141 ? root : 141;
  }
  // An item of amount 5 is worth the root of 10000, that is 100. An unknown code is worth 0.
  const CCultureItem* item = FindCultureItemByCode(static_cast<u8>(itemCode));
  return item ? ISqrtU16(static_cast<u16>(item->Amount() * 2000u)) : 0;
}

u32 RuleDiplomacyBonus(const CNegotiationScene& s) {
  const CGeneral* envoy = s.EnvoyPerson();
  return envoy && envoy->HasDiplomacySpecialty() ? 20 : 0;
}

constexpr CNegotiationEvaluation kSceneRules = {RuleAlliance, RuleBorders, RuleGiftValue, RuleDiplomacyBonus};

}  // namespace

// The scene asks its rules through this table, so replacing an entry changes its answers until
// ResetNegotiationEvaluation. AcceptsJointWar is the exception: it calls RuleScore directly,
// though gift value and diplomacy bonus still come from the table.
CNegotiationEvaluation g_NegotiationEvaluation = kSceneRules;
CNegotiationTally g_NegotiationTally;

void ResetNegotiationEvaluation() { g_NegotiationEvaluation = kSceneRules; }

// ---- notices ----

CDeferredNotice::~CDeferredNotice() {
  // The notice owns both the daughter's copy and the text.
  delete m_daughter;
  delete[] m_text;
}

void CDeferredNotice::Set(CGeneral* speaker, const char* text) {
  m_speaker = speaker;
  // The old text is freed before the new one is copied, so the argument must not point into this
  // notice's own text.
  delete[] m_text;
  m_text = CopyOf(text ? text : "");
}

// Takes ownership of the copy. The speaker is cleared because Show prefers a speaker to a
// daughter.
void CDeferredNotice::SetDaughter(CDaughter* copy, const char* text) {
  delete m_daughter;
  m_daughter = copy;
  m_speaker = nullptr;
  delete[] m_text;
  m_text = CopyOf(text ? text : "");
}

void CDeferredNotice::Show() const {
  // A slot that was never filled stays silent, so Run can go through them without knowing which
  // ones the mission used.
  if (m_text == nullptr || m_text[0] == '\0') return;
  if (m_speaker)
    m_speaker->Say(m_text);
  else if (m_daughter)
    m_daughter->Say(m_text);
  else
    GameMessage(m_text);
}

// ---- construction ----

CNegotiationScene::CNegotiationScene(CAmbassadorUnit* envoy, CNation* target, u32 kind)
    : m_kind(static_cast<u8>(kind < 255 ? kind : 255)), m_envoy(envoy), m_target(target) {
  // The kind was limited to 255 above rather than cut to a byte, so that 290 does not wrap round
  // to 34 and pass for an alliance.
  m_envoyNation = envoy ? envoy->Nation() : nullptr;
  m_person = envoy ? envoy->Leader() : nullptr;
  m_targetKing = target ? target->King() : nullptr;
  m_envoyPlayer = m_person && m_person->IsUnderPlayer() ? 1 : 0;
  m_targetPlayer = target && target->IsPlayer() ? 1 : 0;
  // The stage is needed just when somebody watches; missions between computer nations build no
  // figures.
  if (IsPlayerInvolved()) BuildStage();
  for (CDeferredNotice*& n : m_notices) n = new CDeferredNotice;
}

CNegotiationScene::CNegotiationScene(CGeneral* person, CNation* personNation, CNation* target, u32 kind)
    : m_kind(static_cast<u8>(kind < 255 ? kind : 255)), m_envoy(nullptr), m_target(target) {
  // This form has no envoy unit: it builds no stage and creates no notices, which is why SetNotice
  // and Run test each slot for null.
  m_envoyNation = personNation;
  m_person = person;
  m_targetKing = target ? target->King() : nullptr;
  m_envoyPlayer = person && person->IsUnderPlayer() ? 1 : 0;
  m_targetPlayer = target && target->IsPlayer() ? 1 : 0;
}

CNegotiationScene::~CNegotiationScene() {
  for (CDeferredNotice*& n : m_notices) {
    delete n;
    n = nullptr;
  }
}

void CNegotiationScene::BuildStage() {
  // Whatever is on the stage is freed first, so a second call starts afresh. A talk owns its text
  // and its canvas.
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
  auto* king = new CGeneralFigure(m_targetKing);
  king->SetPose(3);
  AddFigure(king);
  if (m_envoy) AddFigure(new CUnitFigure(m_envoy));
  CGeneralList court;
  if (CCity* city = TargetCity())
    court.CollectInCity(city, kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryAmongGenerals);
  u32 i = 0;
  for (CGeneral* g : court) {
    if (i >= 8) break;
    if (g == m_targetKing) continue;
    // Up to eight courtiers get the numbers 17 to 24. The king is skipped before the counter
    // moves, so he leaves no gap.
    auto* f = new CPersonFigure(g, 17 + i++);
    f->SetPose(3);
    AddFigure(f);
  }
}

CGeneral* CNegotiationScene::EnvoyKing() const { return m_envoyNation ? m_envoyNation->King() : nullptr; }
// The place of the talks is the city the king is in, not his nation's capital. It is null without
// a king, so callers test it.
CCity* CNegotiationScene::TargetCity() const { return m_targetKing ? m_targetKing->City() : nullptr; }

u8 CNegotiationScene::GetBackground() { return CityHallBackground(TargetCity()); }

// ---- running ----

int CNegotiationScene::Run() {
  CCityList cities;
  u8 previousOwner[kCityCount] = {};
  // A successful threat empties the target's city list and ends the nation, so the cities and
  // their owner are noted beforehand for the stories below.
  if (m_kind == kUnitActionThreat && m_target)
    for (CCity* city : m_target->Cities()) {
      cities.AddTail(city);
      const u32 i = g_World.IndexOf(city);
      if (i < kCityCount) previousOwner[i] = m_target->Code();
    }
  if (IsPlayerInvolved()) {
    if (m_envoy) m_envoy->CentreView(true);
    // Declared outside the window's scope, because the window keeps just the pointer.
    char caption[128];
    std::snprintf(caption, sizeof caption, "%s %s의 %s에서의 외교교섭", m_envoyNation ? m_envoyNation->Name() : "",
                  m_person ? m_person->Name() : "", m_target ? m_target->Name() : "");
    const int music = g_EventScriptServices.m_currentMusic();
    {
      CDinnerDlg window(this, 0, caption, AfxGetMainWnd());
      window.DoModal();
    }
    if (music != -1) g_EventScriptServices.m_playMusic(music);
    // A window that never played (no timer came) still decides.
    if (m_result == -1 && m_kind >= kUnitActionAlliance && m_kind <= kUnitActionGift) m_result = Negotiate();
  } else {
    m_result = Negotiate();
  }
  // The test on the result keeps -1 from being used as an array index; the kind range does the
  // same for the first index.
  if ((m_result == 0 || m_result == 1) && m_kind >= kUnitActionAlliance && m_kind <= kUnitActionGift)
    ++g_NegotiationTally.outcomes[m_kind - kUnitActionAlliance][m_result];
  for (const CDeferredNotice* n : m_notices)
    if (n) n->Show();
  if (m_result == 1 && m_kind == kUnitActionThreat) {
    // The cities already belong to the envoy's nation here, so the former owner comes from the
    // noted codes.
    for (CCity* city : cities) StoryOnCityTaken(previousOwner[g_World.IndexOf(city)], city);
    if (!g_World.IsEventDone(29)) FireHistoricalEvent(29);
    if (!g_World.IsEventDone(30)) FireHistoricalEvent(30);
  }
  CTarvas3Frame::RefreshInfoWindows(false);
  return m_result;
}

void CNegotiationScene::Play() {
  g_EventScriptServices.m_playMusic(13);
  CScene::Play();
  // The whole negotiation runs inside this call, which the window makes on its first visible tick.
  m_result = Negotiate();
  ClearStage(1);
  m_played = 1;
  if (Window()) {
    Window()->SetBackground(kPlainBackground);
    // The scene closes its own window by a click on the exit button. The message is posted rather
    // than sent, so Play can return to the timer handler before the dialog ends.
    Window()->PostMessage(WM_COMMAND, MAKEWPARAM(CDinnerDlg::kExitButton, BN_CLICKED), 0);
  }
}

int CNegotiationScene::Negotiate() {
  // With a party missing, kinds 34 to 39 count as refused and other kinds as undecided. Run would
  // call Negotiate again for -1, but not for 0.
  if (!m_target || !m_envoyNation || !m_person || !m_targetKing) return m_result = (m_kind >= 34 && m_kind <= 39 ? 0 : -1);
  switch (m_kind) {
    case kUnitActionAlliance: return m_result = ProposeAlliance();
    case kUnitActionMarriage: return m_result = ProposeMarriage();
    case kUnitActionBreak: return m_result = BreakRelations();
    case kUnitActionThreat: return m_result = Threaten();
    case kUnitActionJointWar: return m_result = ProposeJointWar();
    case kUnitActionGift: return m_result = PresentGift();
    default: return m_result = -1;
  }
}

// ---- speech ----

void CNegotiationScene::KingSays(const char* text) {
  // Silent unless a player is involved and a window is open, so the mission methods can call this
  // and EnvoySays without testing first.
  if (IsPlayerInvolved() && Window()) PersonSaysTopLeft(m_targetKing, text, kColumns);
}

void CNegotiationScene::EnvoySays(const char* text) {
  if (IsPlayerInvolved() && Window()) PersonSaysBottomRight(m_person, text, kColumns);
}

void CNegotiationScene::SetNotice(int i, CGeneral* speaker, const char* text) {
  // A bad index or an empty slot is ignored. Writing to a slot again replaces its earlier text.
  if (i >= 0 && i < kNoticeCount && m_notices[i]) m_notices[i]->Set(speaker, text);
}

void CNegotiationScene::PlayEffect(int effect) const { g_EventScriptServices.m_playEffect(effect); }

void CNegotiationScene::Greet() {
  if (!IsPlayerInvolved()) return;
  CGeneral* king = EnvoyKing();
  // An envoy travelling as a unit names the unit's home city; a person without a unit names the
  // city he is in.
  EnvoySays(CSceneText(1240).P(m_person).P(m_targetKing).P(king).C(m_envoy ? m_envoy->HomeCity() : m_person->City()).Text());
  KingSays(CSceneText(1243).P(m_targetKing).P(m_person).P(king).Text());
}

bool CNegotiationScene::AskAccept() const { return GameAskYesNo("승낙하십니까? "); }

bool CNegotiationScene::OfferGift(u32& gold, u32& itemCode, bool present) {
  if (m_envoyPlayer && m_envoy) {
    u32 g = 0;
    u8 code = static_cast<u8>(kNoItem);
    ShowGiftDialog(m_envoy, m_target, g, code, !present);
    // The player's choice is limited to the gold the unit carries: 800 chosen with 500 on hand
    // gives 500.
    gold = g < m_envoy->Gold() ? g : m_envoy->Gold();
    itemCode = code;
  } else {
    // A computer envoy offers all the gold he carries and never an item. Without a unit he offers
    // nothing.
    gold = m_envoy ? m_envoy->Gold() : 0;
    itemCode = kNoItem;
  }
  const bool offered = gold > 0 || itemCode != kNoItem;
  if (!offered || !IsPlayerInvolved()) return offered;
  // If both are set, gold alone is announced, matching the order in RuleGiftValue and DeliverGift.
  if (gold > 0) {
    EnvoySays(CSceneText(present ? 1285 : 1238).P(m_person).P(m_targetKing).V(gold).Text());
  } else if (const CCultureItem* item = FindCultureItemByCode(static_cast<u8>(itemCode))) {
    EnvoySays(CSceneText(present ? 1284 : 1237).P(m_person).P(m_targetKing).S(item->Name()).V(item->GiftWeight()).Text());
  }
  return offered;
}

void CNegotiationScene::DeliverGift(u32 gold, u32 itemCode) {
  if (gold == 0 && itemCode == kNoItem) return;
  if (gold > 0) {
    // Gold goes to the city the king is in, whose store stops at 50000. The amount is limited to
    // 65535 before it is narrowed for both sides.
    if (CCity* city = TargetCity()) city->GoldField() = AddCapU16(city->Gold(), static_cast<u16>(gold < 65535 ? gold : 65535), 50000);
    if (m_envoy) m_envoy->GoldField() = SubSatU16(m_envoy->Gold(), static_cast<u16>(gold < 65535 ? gold : 65535));
    return;
  }
  CCultureItem* item = FindCultureItemByCode(static_cast<u8>(itemCode));
  if (!item) return;
  AddItemScore(m_target, 1);
  const bool rose = m_target->AcquireCultureItem(item, false, false, nullptr);
  if (rose && m_targetPlayer) {
    // A technology number outside the tables falls back to entry 0, so the two lookups stay within
    // their ten names.
    const u32 t = item->Technology() < 10 ? item->Technology() : 0;
    SetNotice(2, nullptr, CSceneText(235).C(TargetCity()).S(kFacilityNames[t]).S(kTechnologyNames[t]).Text());
  }
}

void CNegotiationScene::Reply(bool accepted, const char* kingLine) {
  if (!IsPlayerInvolved()) return;
  // The sound answers the player who sent the envoy; a player on the receiving side hears none.
  if (m_envoyPlayer) PlayEffect(accepted ? 0 : 1);
  KingSays(kingLine);
  EnvoySays(CSceneText(accepted ? 1246 : 1247).P(m_person).P(m_targetKing).Text());
}

// Despite the name, this costs friendship: one point on both sides.
void CNegotiationScene::SoftenRelations() { m_envoyNation->ReduceFriendshipMutual(m_target, 1); }

void CNegotiationScene::Refuse() {
  // The usual price of a refusal. The methods call it before DeliverGift, so a refused gift stays
  // with the envoy.
  SoftenRelations();
  if (m_envoyPlayer) SetNotice(0, nullptr, CSceneText(1248).P(m_targetKing).Text());
}

bool CNegotiationScene::PlayerAnswerToAlliance() {
  // A player in a pact against the envoy's nation cannot accept. Each yes brings message 1250 and
  // the question again, and no is the way out.
  if (m_target->InPact() && m_target->Target() == m_envoyNation) {
    while (AskAccept()) GameMessage(MessageText(1250));
    return false;
  }
  return AskAccept();
}

// ---- the terms ----

u32 CNegotiationScene::BaseGoodwill() const {
  // Friendship 10, 30 treaty turns and a culture distance of 5 give 40 + 30 - 10 = 60. Friendship
  // is the target's feeling, while the treaty is read from the envoy's side.
  const u32 plus = 4u * Friendship(m_target, m_envoyNation) + Treaty(m_envoyNation, m_target);
  const u32 distance = m_targetKing && m_person ? 2u * m_targetKing->CultureDistance(m_person) : 0;
  u32 b = SubSatU32(plus, distance);
  // Being the target's war aim costs 20 here and 40 more in RuleScore, 60 in all. Neither
  // deduction goes below 0.
  if (m_target && m_target->Target() == m_envoyNation && m_envoyNation) b = SubSatU32(b, 20);
  return b;
}

u32 CNegotiationScene::Persuasion() const {
  if (!m_person) return 0;
  // Wits of 80 give 48, and the envoy's status weight is added on top.
  return MulDivU32(m_person->Wits(), 3, 5) + m_person->StatusWeight();
}

u32 CNegotiationScene::GiftValue(u32 gold, u32 itemCode) const { return g_NegotiationEvaluation.m_giftValue(*this, gold, itemCode); }
u32 CNegotiationScene::DiplomacyBonus() const { return g_NegotiationEvaluation.m_diplomacyBonus(*this); }
bool CNegotiationScene::AcceptsAlliance(u32 gold, u32 itemCode, u32 threshold) const {
  return g_NegotiationEvaluation.m_acceptsAlliance(*this, gold, itemCode, threshold);
}
bool CNegotiationScene::BordersWarTarget(const CNation* nation) const {
  return g_NegotiationEvaluation.m_bordersWarTarget(*this, nation);
}

bool CNegotiationScene::AcceptsJointWar(u32 gold, u32 itemCode, u32 threshold) const {
  if (!m_target || m_target->InPact()) return false;
  // Taking friendship off once leaves it counting three times instead of four: a goodwill of 60
  // with friendship 10 becomes 50.
  const u32 b = SubSatU32(BaseGoodwill(), Friendship(m_target, m_envoyNation));
  return threshold < RuleScore(*this, b, gold, itemCode);
}

u32 CNegotiationScene::MilitaryWeight(const CNation* nation) {
  if (!nation) return 0;
  u32 weight = 0;
  for (const CCity* city : nation->Cities()) {
    CArmyUnitList armies;
    armies.Collect(kArmyQueryInUse, nullptr, city);
    for (const CArmyUnit* army : armies) weight += army->SoldierCount();
    // A city with 3000 soldiers in armies, 2000 in garrison, 4 persons and room for 10000 weighs
    // 3000 + 2000 + 2000 + 2000 = 9000.
    weight += city->Soldiers() + 500u * static_cast<u32>(city->PersonCount()) + city->MaxSoldiers() / 5u;
  }
  return weight;
}

bool CNegotiationScene::AcceptsThreat() const {
  // A king of personality 5 never yields to a computer's judgement of the threat, however strong
  // the envoy's nation is.
  if (!m_target || !m_targetKing || m_targetKing->Personality() == 5) return false;
  if (const CCity* city = TargetCity()) {
    const CCity* nearest = city->NearestCity(nullptr, nullptr);
    // The city nearest to the king's must belong to the threatening nation. A king outside a city
    // skips this test.
    if (nearest && nearest->OwnerNation() != m_envoyNation) return false;
  }
  const u32 own = MilitaryWeight(m_envoyNation);
  const u32 theirs = MilitaryWeight(m_target);
  // Against a weight of 9000 the threat needs more than 180000 when friendship is 10 or less, and
  // more than 90000 above that.
  const u32 factor = Friendship(m_target, m_envoyNation) <= 10 ? 20 : 10;
  if (own <= factor * theirs) return false;
  // The draw comes last, so the generator is left alone when an earlier test has already refused.
  return Random(2) == 0;
}

bool CNegotiationScene::AcceptsPresent(u32 gold, u32 itemCode) const {
  // Friendship 10 leaves a reluctance of 40. A gift of 400 gold is worth 20, which makes 60 and is
  // accepted; if the envoy's nation is the war target it makes 40, which is not more, and without
  // the diplomacy bonus it is refused. From friendship 17 on the reluctance is 0.
  const u32 reluctance = SubSatU32(100, 6u * Friendship(m_target, m_envoyNation));
  const u32 m = m_target && m_target->Target() == m_envoyNation && m_envoyNation ? 2 : 3;
  return reluctance < GiftValue(gold, itemCode) * m + DiplomacyBonus();
}

bool CNegotiationScene::IsFreeForJointWar(const CNation* nation) const {
  // The target must have no treaty with the proposed enemy and must not already stand in a pact.
  return m_target && !m_target->HasTreatyWith(nation) && !m_target->InPact();
}

// ---- kind 34 ----

int CNegotiationScene::ProposeAlliance() {
  Greet();
  u32 gold = 0, item = kNoItem;
  const bool offered = OfferGift(gold, item, false);
  if (IsPlayerInvolved()) {
    if (offered) KingSays(CSceneText(1239).P(m_targetKing).P(m_person).Text());
    EnvoySays(CSceneText(m_target->HasTreatyWith(m_envoyNation) ? 1253 : 1251).P(m_person).P(m_targetKing).P(EnvoyKing()).Text());
  }
  // A player decides by himself, and the gift then has no effect on the answer; a computer nation
  // is scored with it.
  const bool yes = m_targetPlayer ? PlayerAnswerToAlliance() : AcceptsAlliance(gold, item, kAllianceThreshold);
  Reply(yes, CSceneText(yes ? 1255 : 1256).P(m_targetKing).P(m_person).Text());
  if (!yes) {
    Refuse();
    return 0;
  }
  // Read before MakeTruce changes the treaty. It separates a renewal from a new alliance, which
  // alone enters the chronicle.
  const bool hadTreaty = m_target->HasTreatyWith(m_envoyNation);
  m_envoyNation->MakeTruce(m_target);
  AddDiplomacyScore(m_envoyNation, kUnitActionAlliance);
  AddDiplomacyScore(m_target, kUnitActionAlliance);
  CGeneral* envoyKing = EnvoyKing();
  // Closeness of the two kings runs from 8 at no culture distance to 0 at 8 or more; without an
  // envoy's king it is 0.
  const u32 closeness = SubSatU32(8, envoyKing ? envoyKing->CultureDistance(m_targetKing) : 8);
  const u32 g = (m_person->Politics() / 2u + m_person->Wits() / 4u) / 2u + closeness;
  // Politics 80, wits 80 and closeness 5 give g = (40 + 20) / 2 + 5 = 35. At friendship 10 that is
  // 35 × 21 / 500, about one point; from 31 on nothing is added.
  m_envoyNation->AddFriendshipMutual(
      m_target, MulDivU16(static_cast<u16>(g), static_cast<u16>(SubSatU32(31, Friendship(m_target, m_envoyNation))), 500));
  DeliverGift(gold, item);
  SetNotice(0, nullptr, CSceneText(hadTreaty ? 1258 : 1257).P(m_person).P(m_targetKing).Text());
  if (!hadTreaty) {
    if (m_envoyPlayer) AddChronicle(kChronicleDiplomacyLine, CSceneText(9251).N(m_target).N(m_envoyNation).Text(), m_envoyNation);
    if (m_targetPlayer) AddChronicle(kChronicleDiplomacyLine, CSceneText(9317).N(m_envoyNation).N(m_target).Text(), m_target);
  }
  AddMerit(m_person, 50);
  // Done by the missions that change treaties or move cities; the joint war and the gift do
  // without it.
  RebuildRoadLinks();
  return 1;
}

// ---- kind 35 ----

int CNegotiationScene::ProposeMarriage() {
  Greet();
  CDaughterList daughters;
  m_envoyNation->CollectMarriageableDaughters(daughters, m_targetKing);
  CDaughter* daughter = nullptr;
  if (m_envoyPlayer) {
    GameMessage(MessageText(1261));
    daughter = ShowDaughterList(daughters, true);
  } else {
    // A computer envoy offers the oldest daughter, and among equals the first in the list.
    for (CDaughter* d : daughters)
      if (!daughter || d->Age() > daughter->Age()) daughter = d;
  }
  // Without a daughter the mission ends before any gift is offered, and without Refuse, so
  // friendship stays as it was.
  if (!daughter) return 0;
  u32 gold = 0, item = kNoItem;
  const bool offered = OfferGift(gold, item, false);
  if (IsPlayerInvolved()) {
    if (offered) KingSays(CSceneText(1239).P(m_targetKing).P(m_person).Text());
    EnvoySays(CSceneText(m_target->HasTreatyWith(m_envoyNation) ? 1263 : 1262).P(m_person).P(m_targetKing).S(daughter->Name()).Text());
  }
  const bool yes = m_targetPlayer ? PlayerAnswerToAlliance() : AcceptsAlliance(gold, item, kMarriageThreshold);
  Reply(yes, CSceneText(yes ? 1264 : 1265).P(m_targetKing).P(m_person).S(daughter->Name()).Text());
  if (!yes) {
    Refuse();
    return 0;
  }
  AddDiplomacyScore(m_envoyNation, kUnitActionMarriage);
  AddDiplomacyScore(m_target, kUnitActionMarriage);
  CGeneral* envoyKing = EnvoyKing();
  const u32 closeness = SubSatU32(8, envoyKing ? envoyKing->CultureDistance(m_targetKing) : 8);
  const u16 g = static_cast<u16>(m_person->Politics() / 2u + m_person->Wits() / 4u + 4u * closeness);
  // Unlike an alliance, each side grows by its own remaining room below 16. Politics 80, wits 80
  // and closeness 5 give g = 40 + 20 + 20 = 80; at friendship 6 that adds 80 × 10 / 100 = 8.
  m_envoyNation->AddFriendship(m_target, MulDivU16(g, static_cast<u16>(SubSatU32(16, Friendship(m_envoyNation, m_target))), 100));
  m_target->AddFriendship(m_envoyNation, MulDivU16(g, static_cast<u16>(SubSatU32(16, Friendship(m_target, m_envoyNation))), 100));
  DeliverGift(gold, item);
  m_target->FormAlliance(m_envoyNation);
  // Copied before MarryTo works on the original, because her words are shown after the window has
  // closed.
  CDaughter* copy = IsPlayerInvolved() ? new CDaughter(*daughter) : nullptr;
  daughter->MarryTo(m_targetKing);
  // Treaty turns are counted on each side separately, so both are raised.
  m_target->AddTreatyTurns(m_envoyNation, 120);
  m_envoyNation->AddTreatyTurns(m_target, 120);
  if (copy) {
    SetNotice(0, envoyKing, CSceneText(1266).P(envoyKing).P(m_targetKing).S(copy->Name()).Text());
    // The notice takes over the copy and deletes it later.
    if (m_notices[1]) m_notices[1]->SetDaughter(copy, CSceneText(1267).P(m_targetKing).S(copy->Name()).Text());
    SetNotice(2, nullptr, CSceneText(1268).P(m_person).P(m_targetKing).Text());
  } else {
    SetNotice(0, nullptr, CSceneText(1268).P(m_person).P(m_targetKing).Text());
  }
  if (m_envoyPlayer) AddChronicle(kChronicleDiplomacyLine, CSceneText(9252).N(m_target).N(m_envoyNation).Text(), m_envoyNation);
  if (m_targetPlayer) AddChronicle(kChronicleDiplomacyLine, CSceneText(9318).N(m_envoyNation).N(m_target).Text(), m_target);
  AddMerit(m_person, 75);
  RebuildRoadLinks();
  return 1;
}

// ---- kind 36 ----

int CNegotiationScene::BreakRelations() {
  // Breaking needs no consent: after the talk it is carried out and counts as a success.
  Greet();
  if (IsPlayerInvolved()) {
    EnvoySays(CSceneText(1270).P(m_person).P(m_targetKing).Text());
    KingSays(CSceneText(1271).P(m_targetKing).P(m_person).Text());
    EnvoySays(CSceneText(1272).P(m_person).P(m_targetKing).Text());
  }
  // Treaty and friendship are read while they still stand, since the loyalty loss grows with what
  // is thrown away.
  const u32 t = Treaty(m_envoyNation, m_target);
  const u32 f = Friendship(m_envoyNation, m_target);
  CGeneralList generals;
  generals.CollectOfNation(m_envoyNation, kPersonQueryInUse | kPersonQueryKindGeneral);
  for (CGeneral* g : generals) {
    // With status weight 5, 30 treaty turns and friendship 10 a general loses 15 × 40 / 40 = 15
    // loyalty. From status weight 20 on he loses none.
    const u32 loss = MulDivU32(SubSatU32(20, g->StatusWeight()), t + f, 40);
    LoseLoyalty(g, loss < 100 ? loss : 100);
  }
  // Kept from before BreakTreaty, to choose between the two closing notices below.
  const u32 noted = Treaty(m_envoyNation, m_target);
  m_envoyNation->BreakTreaty(m_target);
  CGeneral* envoyKing = EnvoyKing();
  const u32 closeness = SubSatU32(8, envoyKing ? envoyKing->CultureDistance(m_targetKing) : 8);
  // A capable envoy softens the blow: wits 80, politics 80 and closeness 4 give (30 + 4) / 2 = 17,
  // so friendship falls by 3. From 20 on it does not fall.
  const u32 r = ((m_person->Wits() / 4u + m_person->Politics() / 2u) / 2u + closeness) / 2u;
  m_envoyNation->ReduceFriendshipMutual(m_target, SubSatU32(20, r));
  u8& broken = m_envoyNation->ReignStatistic3Field();
  broken = AddCapU8(broken, 1, 255);
  ReduceDiplomacyScore(m_envoyNation, kUnitActionBreak);
  SetNotice(0, nullptr, CSceneText(1273).P(m_person).P(m_targetKing).Text());
  if (m_envoyPlayer) SetNotice(1, nullptr, CSceneText(noted < 10 ? 1274 : 1275).P(m_person).P(m_targetKing).Text());
  if (m_envoyPlayer) AddChronicle(kChronicleDiplomacyLine, CSceneText(9255).N(m_target).N(m_envoyNation).Text(), m_envoyNation);
  if (m_targetPlayer) AddChronicle(kChronicleDiplomacyLine, CSceneText(9321).N(m_envoyNation).N(m_target).Text(), m_target);
  AddMerit(m_person, 25);
  RebuildRoadLinks();
  return 1;
}

// ---- kind 37 ----

void CNegotiationScene::ResentThreat() {
  // Without a treaty a failed threat costs what any refusal does; the harsher losses below apply
  // to a nation that threatens its ally.
  if (!m_envoyNation->HasTreatyWith(m_target)) {
    SoftenRelations();
    return;
  }
  // Both values are read before either is reduced, so each side loses half of its own: 9 loses 4,
  // and the least is 1.
  const u32 fe = Friendship(m_envoyNation, m_target);
  const u32 ft = Friendship(m_target, m_envoyNation);
  m_envoyNation->ReduceFriendship(m_target, fe / 2 > 1 ? fe / 2 : 1);
  m_target->ReduceFriendship(m_envoyNation, ft / 2 > 1 ? ft / 2 : 1);
  const u16 t = Treaty(m_envoyNation, m_target);
  CGeneralList generals;
  generals.CollectOfNation(m_envoyNation, kPersonQueryInUse | kPersonQueryKindGeneral);
  for (CGeneral* g : generals)
    LoseLoyalty(g, MulDivU16(static_cast<u16>(SubSatU32(20, g->StatusWeight() / 2u)), t, 10) / 2u);
}

int CNegotiationScene::Threaten() {
  Greet();
  // The reference is used again after a success, which adds 500 more. The attempt itself counts 1
  // even when it is refused.
  u16& threats = m_envoyNation->ReignStatistic1Field();
  threats = AddCapU16(threats, 1, kThreatMax);
  ReduceDiplomacyScoreForThreat(m_envoyNation, kUnitActionThreat, m_target);
  EnvoySays(CSceneText(1276).P(m_person).P(m_targetKing).Text());
  CNationList nations;
  const bool onlyTwo = nations.Collect(kNationQueryExists) == 2;
  // When two nations are left, a computer king never gives way and AcceptsThreat is not asked. A
  // player may still accept.
  const bool yes = m_targetPlayer ? AskAccept() : (!onlyTwo && AcceptsThreat());
  if (IsPlayerInvolved()) {
    const u32 line = yes ? 1277 : (onlyTwo ? 1279 : 1278);
    Reply(yes, CSceneText(line).P(m_targetKing).P(m_person).Text());
  }
  if (!yes) {
    ResentThreat();
    if (m_envoyPlayer) {
      SetNotice(0, nullptr, CSceneText(1248).P(m_targetKing).Text());
      if (m_envoyNation->HasTreatyWith(m_target)) {
        CGeneral* best = m_envoyNation->BestGeneralInCapital(nullptr);
        if (best)
          SetNotice(1, best, CSceneText(1281).P(best).P(EnvoyKing()).Text());
        else
          SetNotice(1, nullptr, CSceneText(1282).Text());
      }
    }
    return 0;
  }
  AddDiplomacyScore(m_envoyNation, kUnitActionThreat);
  CUnitList units;
  units.CollectAll(kUnitQueryInUse, m_target);
  for (CUnit* unit : units) unit->ClearOrder(true);
  SetNotice(0, nullptr, CSceneText(1280).P(m_person).P(m_targetKing).Text());
  if (m_targetPlayer) AddChronicle(kChronicleDiplomacyLine, CSceneText(9320).N(m_envoyNation).N(m_target).Text(), m_target);
  // The reign and the king's name are recorded before he abdicates and the nation falls.
  g_World.Chronicle().AddReign(m_targetKing, kReignThreatened);
  m_target->SetPredecessorName(m_targetKing->Name());
  m_target->SuccessionRelationField() = 0;
  // He gives up the throne; the nation's record goes with its fall below.
  m_targetKing->Abdicate();
  for (u32 i = 0; i < kCultureItemCount; ++i) {
    // Items the victor already has are left with the falling nation. The others are taken from it
    // before the victor acquires them.
    if (!m_target->OwnsCultureItem(i) || m_envoyNation->OwnsCultureItem(i)) continue;
    CCultureItem* item = g_World.CultureItem(i);
    m_target->TakeCultureItem(i);
    if (m_envoyNation->IsPlayer()) {
      PlayEffect(0);
      ShowCultureItemPopup(item, CSceneText(3193).N(m_target).S(item->Name()).Text());
    }
    m_envoyNation->AcquireCultureItem(item, true, false, nullptr);
    AddItemScore(m_envoyNation, 1);
  }
  CCityList cities;
  // The cities are copied to a list of their own, because TransferTo changes the nation's list
  // while it would be walked. The copy also serves the ownership check that follows.
  for (CCity* city : m_target->Cities()) cities.AddTail(city);
  for (CCity* city : cities) city->TransferTo(m_envoyNation, false);
  bool passed = true;
  for (CCity* city : cities) passed = passed && city->OwnerNation() == m_envoyNation;
  g_NegotiationTally.submissions.push_back(
      CThreatSubmission{m_target->Index(), m_envoyNation->Index(), m_target->KingId(), passed});
  RebuildRoadLinks();
  threats = AddCapU16(threats, 500, kThreatMax);
  if (m_envoyPlayer) AddChronicle(kChronicleDiplomacyLine, CSceneText(9254).N(m_target).N(m_envoyNation).Text(), m_envoyNation);
  AddChronicle(kChronicleWorldLine, CSceneText(9199).N(m_envoyNation).N(m_target).Text(), nullptr);
  AddChronicle(kChronicleWorldLine, CSceneText(9194).N(m_target).N(m_envoyNation).Text(), nullptr);
  // The fall comes after the chronicle and the tally have read the nation's names and numbers.
  m_target->Fall(nullptr, nullptr);
  AddMerit(m_person, 100);
  return 1;
}

// ---- kind 38 ----

int CNegotiationScene::ProposeJointWar() {
  Greet();
  u32 gold = 0, item = kNoItem;
  const bool offered = OfferGift(gold, item, false);
  if (IsPlayerInvolved() && offered) KingSays(CSceneText(1239).P(m_targetKing).P(m_person).Text());
  CNationList candidates;
  CAmbassadorUnit::CollectJointWarEnemies(candidates, m_envoyNation, m_target);
  CNation* x = nullptr;
  if (m_envoyPlayer) {
    GameMessage(MessageText(1293));
    x = ShowNationList(candidates, m_envoyNation, true);
  } else if (!candidates.IsEmpty()) {
    CNation* aim = m_envoyNation->Target();
    // A computer envoy first proposes his nation's present war target. If that is no candidate, he
    // takes the one whose capital lies nearest to the capital of the nation he is visiting.
    if (aim && aim != m_target && candidates.Find(aim) >= 0) {
      x = aim;
    } else {
      const CCity* capital = m_target->Capital();
      const CMapPoint from = capital ? capital->Position() : CMapPoint();
      SortPtrListByKey(
          candidates,
          [&from](CNation* n, u32) {
            const CCity* c = n->Capital();
            // A nation without a capital gets the largest key and counts as the farthest.
            return c ? static_cast<u32>(MapDistance(c->Position(), from)) : 0xFFFFFFFFu;
          },
          0, false);
      x = candidates.GetAt(0);
    }
  }
  // Stored before the check, so it also reflects a mission that found nobody to attack.
  m_warTarget = x;
  // Without a war target there is nothing to propose.
  if (!x || !x->Exists()) return 0;
  CGeneral* xKing = x->King();
  EnvoySays(CSceneText(1294).P(m_person).P(m_targetKing).P(xKing).Text());
  bool yes;
  if (m_targetPlayer) {
    // As with the alliance, a player who is not free cannot accept: a yes is answered with the
    // message and the question returns until he says no.
    if (!IsFreeForJointWar(x)) {
      CNation* partner = m_target->PactLeader() ? m_target->PactLeader() : m_target->PactFollower();
      CGeneral* partnerKing = partner && partner->Exists() ? partner->King() : nullptr;
      bool answer;
      do {
        answer = AskAccept();
        GameMessage(CSceneText(1290).P(partnerKing).Text());
      } while (answer);
      yes = false;
    } else {
      yes = AskAccept();
    }
  } else {
    // The border test comes first, so no score is drawn for a war the nation could not join.
    yes = BordersWarTarget(x) && AcceptsJointWar(gold, item, kJointWarThreshold);
  }
  if (IsPlayerInvolved()) Reply(yes, CSceneText(yes ? 1295 : 1296).P(m_targetKing).P(m_person).P(xKing).Text());
  if (!yes) {
    Refuse();
    return 0;
  }
  AddDiplomacyScore(m_envoyNation, kUnitActionJointWar);
  DeliverGift(gold, item);
  // Both nations end up with the same war target, which from then on is worth 50 points in
  // RuleScore between them.
  m_envoyNation->SetTarget(x);
  m_envoyNation->FormPact(m_target);
  m_target->SetTarget(x);
  if (m_envoyPlayer) {
    SetNotice(0, nullptr, CSceneText(1297).P(m_targetKing).Text());
    AddChronicle(kChronicleDiplomacyLine, CSceneText(9253).N(x).N(m_target).Text(), m_envoyNation);
  }
  if (m_targetPlayer) AddChronicle(kChronicleDiplomacyLine, CSceneText(9319).N(x).N(m_envoyNation).Text(), m_target);
  AddMerit(m_person, 75);
  return 1;
}

// ---- kind 39 ----

int CNegotiationScene::PresentGift() {
  Greet();
  u32 gold = 0, item = kNoItem;
  OfferGift(gold, item, true);
  const bool yes = m_targetPlayer ? AskAccept() : AcceptsPresent(gold, item);
  if (IsPlayerInvolved()) {
    if (m_envoyPlayer) PlayEffect(yes ? 0 : 1);
    KingSays(CSceneText(yes ? 1286 : 1287).P(m_targetKing).P(m_person).Text());
  }
  if (!yes) {
    // Refusing a present cools just the envoy's side, unlike Refuse, which costs both.
    m_envoyNation->ReduceFriendship(m_target, 1);
    if (m_envoyPlayer) SetNotice(0, nullptr, CSceneText(1248).P(m_targetKing).Text());
    return 0;
  }
  // Valued before DeliverGift hands the gift over, as the friendship gain below depends on it.
  const u32 g = GiftValue(gold, item);
  DeliverGift(gold, item);
  const u16 root = ISqrtU16(static_cast<u16>(g / 5));
  // 2500 gold is worth 50, so the root of 10 gives 3; at friendship 6 that is 3 × 10 / 200, which
  // comes to 0. The added 1 makes sure an accepted gift is worth at least a point to the receiver.
  m_target->AddFriendship(
      m_envoyNation, MulDivU16(root, static_cast<u16>(SubSatU32(16, Friendship(m_target, m_envoyNation))), 200) + 1u);
  if (m_envoyPlayer) SetNotice(0, nullptr, CSceneText(1288).P(m_targetKing).V(Friendship(m_target, m_envoyNation)).Text());
  AddMerit(m_person, 25);
  return 1;
}
