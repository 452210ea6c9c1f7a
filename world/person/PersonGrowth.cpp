// How persons grow during play, how they are ranked and how they speak.
#include "app/boxes/GameMessages.h"
#include "events/EventScript.h"
#include "units/army/ArmyUnit.h"
#include "platform/dialog/Dialog.h"
#include "world/city/City.h"
#include "world/person/General.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

// Indexed by AbilityClass(), so the order must match its results 0 to 4.
constexpr const char* kClassTitles[] = {"중진 ", "명장 ", "맹장 ", "지장 ", "장군 "};
constexpr u16 kClassZeroYears = 10;

constexpr int kBoxSay = 8;
constexpr int kBoxAsk = 1;
constexpr int kNoEffect = -1;

// 5 − standing class, never below 0 (255, no standing, gives 0).
u32 StandingWeight(const CGeneral* person) {
  const u8 cls = person ? person->StatusClass() : CGeneral::kStatusNone;
  return cls < 5 ? 5u - cls : 0u;
}

// The messages of the two lessons: old tutor, narration, three speeches, closing narration.
struct LessonTexts {
  u32 replaced, opening, first, second, third, closing;
};
constexpr LessonTexts kPoliticsLesson = {2050, 2042, 2045, 2046, 2048, 2049};
constexpr LessonTexts kBattleLesson = {2057, 2051, 2052, 2053, 2055, 2056};

}  // namespace

// The first match wins. Someone in the top ten of all three abilities but with only 9 years of
// service misses class 0 and falls to class 1, because politics is tested before battle and wits.
u8 CGeneral::AbilityClass() const {
  const bool politics = IsTopTenIn(0);
  const bool battle = IsTopTenIn(1);
  const bool wits = IsTopTenIn(2);
  if (politics && battle && wits && YearsOfService() >= kClassZeroYears) return 0;
  if (politics) return 1;
  if (battle) return 2;
  if (wits) return 3;
  return 4;
}

const char* CGeneral::ClassTitle() const { return kClassTitles[AbilityClass()]; }

// The gain grows with the standing of the other person, who may be null and then weighs 0. An
// unknown deed adds nothing.
void CGeneral::GainMerit(const CGeneral* other, u32 deed) {
  const u32 s = StandingWeight(other);
  const u32 o = StandingWeight(this);
  u32 gain = 0;
  switch (deed) {
    case 0: gain = (s + 2) * 10; break;
    case 1: gain = (s + 4) * 10; break;
    case 2: gain = (s + 8) * 10; break;
    // Only the other's lead in standing counts here, and the comparison keeps the unsigned
    // subtraction from wrapping. Class 1 against this person's class 3 weighs 4 against 2, so the
    // gain is (2 + 2) * 5 = 20.
    case 3: gain = ((s > o ? s - o : 0) + 2) * 5; break;
    default: break;
  }
  MeritField().Assign(m_merit + gain);
}

// Ties count as best, so several types can pass at once.
bool CGeneral::IsBestTroopType(u32 type) const {
  if (type >= kTroopTypeCount) return false;
  const u8 aptitude = TroopAptitude(type);
  for (u32 t = 0; t < kTroopTypeCount; ++t)
    if (TroopAptitude(t) > aptitude) return false;
  return true;
}

const char* CGeneral::TroopTypeName(u32 type) {
  static constexpr const char* kNames[] = {"보병", "궁병", "기병", "수군"};
  return kNames[type % kTroopTypeCount];
}

// Teaches at most one battle specialty that the other has and this person lacks. Wits of 80 pass
// 41 to Chance.
void CGeneral::LearnBattleSpecialties(const CGeneral* other) {
  if (!other || !Chance(static_cast<u16>(m_wits / 2 + 1))) return;
  constexpr u32 kBattleSpecialties = kSpecialtyCount - kBattleSpecialtyFirst;
  u32 order[kBattleSpecialties];
  for (u32 k = 0; k < kBattleSpecialties; ++k) order[k] = k;
  // Random swaps shuffle the order, so the search below does not favour the lowest-numbered
  // specialty. Drawing the same place twice changes nothing.
  for (int i = 0; i < 20; ++i) {
    const u16 a = Random(kBattleSpecialties);
    const u16 b = Random(kBattleSpecialties);
    const u32 t = order[a];
    order[a] = order[b];
    order[b] = t;
  }
  for (u32 k : order) {
    if (!other->HasBattleSpecialty(k) || HasBattleSpecialty(k)) continue;
    GainSpecialty(kBattleSpecialtyFirst + k);
    if (IsUnderPlayer()) GameMessage("%s", MessageTextPS(3070, this, SpecialtyName(kBattleSpecialtyFirst + k)));
    return;
  }
}

// The aptitude is stored first, so the message shows the new letter.
void CGeneral::RaiseAptitude(u32 type) {
  SetTroopAptitude(type, TroopAptitude(type) + 1u);
  if (IsUnderPlayer())
    GameMessage("%s", MessageTextPSS(3069, this, TroopTypeName(type), TroopAptitudeLetter(TroopAptitude(type))));
}

// Raises at most one aptitude by one step. By example, the type where the other leads most is
// taken; otherwise the troops in the other's army decide.
void CGeneral::GrowAptitudesAfterBattle(CGeneral* other, bool byExample) {
  if (!other) return;
  if (byExample) {
    if (!Chance(static_cast<u16>(m_politics / 2 + 1))) return;
    u32 best = kTroopTypeCount;
    u32 bestGap = 0;
    for (u32 t = 0; t < kTroopTypeCount; ++t) {
      // Skipping types where the other has no lead also keeps the unsigned gap from wrapping below
      // zero.
      if (other->TroopAptitude(t) <= TroopAptitude(t)) continue;
      const u32 gap = other->TroopAptitude(t) - TroopAptitude(t);
      // best equal to kTroopTypeCount means nothing has been found yet. On an equal gap, Random(2)
      // decides whether the later type replaces the earlier one.
      if (best == kTroopTypeCount || gap > bestGap || (gap == bestGap && Random(2) != 0)) {
        best = t;
        bestGap = gap;
      }
    }
    if (best < kTroopTypeCount) RaiseAptitude(best);
    return;
  }
  CUnit* unit = other->Unit();
  u8 kind = 0;
  // The cast below is valid only once the unit is known to be an army.
  if (!unit || unit->Kind(kind) != kUnitKindArmy) return;
  const CArmyUnit* army = static_cast<const CArmyUnit*>(unit);
  const bool onWater = g_World.Map().Cell(army->Position()).IsWater();
  for (u32 i = 0; i < CArmyUnit::kSlotCount; ++i) {
    const CTroopSlot& slot = army->TroopSlot(i);
    if (!slot.HasSoldiers()) continue;
    // On water each manned slot counts as type 3, whatever its branch.
    const u32 type = onWater ? 3u : g_World.TroopBranch(slot.BranchIndex())->KindClass();
    if (type >= kTroopTypeCount) continue;  // a branch of no troop type has no aptitude to raise
    const u32 a = TroopAptitude(type);
    // The value given to Chance falls as the aptitude rises: 0 gives 4, 3 gives 2. Each manned
    // slot gets its own try until one succeeds.
    if (Chance(static_cast<u16>((6 - a) / 2 + 1))) {
      RaiseAptitude(type);
      return;
    }
  }
}

void CGeneral::TrainProficiency(u32 k, u32 n) {
  if (k >= kProficiencyCount) return;
  // Leaves before the loop, which would otherwise store a value above the maximum.
  if (HasSpecialty(k) && Proficiency(k) == kProficiencyMax) return;
  for (u32 i = 0; i < n; ++i) {
    const u32 value = Proficiency(k) + 1u;
    SetProficiency(k, value);
    if (value < kProficiencyMax) continue;
    // With the specialty already held, the proficiency stays at the maximum and the remaining
    // points are dropped. Without it, the specialty is gained, the count restarts at 1 and the
    // remaining points go on from there.
    if (HasSpecialty(k)) return;
    GainSpecialty(k);
    SetProficiency(k, 1);
  }
}

void CGeneral::TeachPolitics(CGeneral* tutor) { Teach(tutor, false); }
void CGeneral::TeachBattle(CGeneral* tutor) { Teach(tutor, true); }

// Works out the gain, plays the lesson scene and only then stores the new ability. A null tutor or
// the person himself does nothing.
void CGeneral::Teach(CGeneral* tutor, bool battle) {
  if (!tutor || tutor == this) return;
  const LessonTexts& texts = battle ? kBattleLesson : kPoliticsLesson;
  const u32 t = battle ? tutor->Battle() : tutor->Politics();
  const u32 p = battle ? Battle() : Politics();
  // A tutor of 80 and a pupil of 62 give 18 / 5 + 1 = 4, so the pupil reaches 66. An equal tutor
  // still gives 1, a weaker one 0.
  const u32 gain = t >= p ? (t - p) / 5 + 1 : 0;
  const bool noGain = t < p;

  const CGeneral* father = Father();
  const CCity* home = father ? father->City() : nullptr;
  // Read before the scene: the remark about a replaced tutor appears only while Tutor() still
  // returns someone other than the new one.
  CGeneral* oldTutor = Tutor();
  if (oldTutor && oldTutor != tutor) {
    if (home) home->NotifyMainWindow(false);
    tutor->Say(MessageTextPPP(texts.replaced, tutor, this, oldTutor));
  }

  // At most ten entries are used, including the end mark; the map step is left out when the father
  // or his city is missing.
  CEventCommand script[12];
  int n = 0;
  if (home) script[n++].SetCentreMap(home->Position());
  script[n++].SetTextCentre(MessageTextPPP(texts.opening, tutor, this, nullptr));
  script[n++].SetPersonCard1(tutor);
  script[n++].SetPersonCard2(this);
  script[n++].SetTextUpperLeft(MessageTextPPP(texts.first, tutor, this, nullptr));
  // The pupil answers here, so the two persons change places in the message arguments.
  script[n++].SetTextLowerRight(MessageTextPPP(texts.second, this, tutor, nullptr));
  script[n++].SetTextUpperLeft(MessageTextPPP(texts.third, tutor, this, nullptr));
  script[n++].SetPlayEffect(noGain ? 1u : 0u);
  script[n++].SetTextCentre(MessageTextPPP(texts.closing, tutor, this, nullptr));
  // Play receives no length, so this entry has to close the script.
  script[n].SetEnd();
  CEventScript player;
  player.Play(script, CEventScript::kKeepMusic);

  if (battle)
    SetBattle(p + gain);
  else
    SetPolitics(p + gain);
}

void CGeneral::Say(const char* text) { ShowPersonMessage(this, text, kBoxSay, kNoEffect); }

// Any answer other than IDOK counts as a refusal.
bool CGeneral::Ask(const char* text) { return ShowPersonMessage(this, text, kBoxAsk, kNoEffect) == IDOK; }
