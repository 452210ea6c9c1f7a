// Lords who rebel: the test, the side they take their city to, who follows them and who
// leaves, the announcements and the chronicle, and a city's independence as a new nation.
#include "dialogs/Chronicle.h"
#include "turn/allegiance/Allegiance.h"
#include "turn/allegiance/AllegianceSupport.h"
#include "turn/Turn.h"
#include "units/Unit.h"
#include "world/Queries.h"
#include "world/person/Wife.h"
#include "world/text/Message.h"

using namespace allegiance;

namespace {

// It serves twice: WouldFollow refuses from this loyalty up, and SplitCityPersons subtracts the
// loyalty from it to get a chance, so loyalty 60 gives 30.
constexpr u8 kFollowLoyalty = 90;

// The clamp comes before the narrowing; a negative value cast straight to u16 would become a very
// large chance.
u16 Percent(s32 v) { return static_cast<u16>(v < 0 ? 0 : v > 100 ? 100 : v); }

// The lord of a city of his nation other than his king's: only he can take his city away.
bool CanBreakAway(const CGeneral* person) {
  if (!person || !person->IsGeneral() || !person->IsCityLord()) return false;
  const CCity* city = person->City();
  const CGeneral* king = person->King();
  // The city where the king himself resides cannot be taken from him.
  return city && king && king->City() != city;
}

// The city's persons are split; those who do not follow the leader go.
void SplitAndLeave(const CCity* city, const CGeneral* leader, bool rebellion) {
  // The whole city is sorted before anyone moves, so departures cannot disturb the collection
  // being walked. Those in the join list need no action: they stay and share the city's fate.
  CGeneralList persons;
  persons.CollectInCity(city, kPersonQueryInUse | kPersonQueryKindGeneral | kPersonQueryKindKing);
  CGeneralList join;
  CGeneralList leave;
  SplitCityPersons(persons, join, leave, leader, rebellion);
  for (CGeneral* person : leave) LeaveRebelCity(person);
}

// A player's general who tutors a child leaves his pupil behind.
void TellPupilLeft(CGeneral* person, u32 message) {
  // This reads the side the person serves now, so both callers run it before the city is
  // transferred.
  if (!ServesPlayer(person)) return;
  CGeneral* pupil = person->Pupil();
  if (!pupil) return;
  PlayEffect(kEffectBad);
  ShowText(MessageTextPP(message, person, pupil));
}

}  // namespace

// ---- the test ----

bool RebellionTest(CGeneral* lord) {
  // The lord's post itself is not tested here; Rebel checks it through CanBreakAway before
  // anything happens.
  if (!lord || !lord->IsGeneral()) return false;
  const CCity* city = lord->City();
  const CGeneral* king = lord->King();
  if (!city || !king || king->City() == city) return false;
  const u16 years = lord->YearsOfService();
  // Length of service is a gate of its own: the first two values, 0 and 1, give a chance of 0, so
  // a newcomer does not get as far as the loyalty draw.
  if (!Chance(YearsOfServiceChance(years))) return false;
  const s32 expected = ExpectedLoyalty(lord);
  // An expected loyalty of 55 and an actual one of 30 leave 15 percent. From loyalty 45 up the
  // same lord is clamped to 0.
  if (Chance(Percent(100 - expected - lord->Loyalty()))) return true;
  // Incitement grants a second draw in which years of service stand in for loyalty: expected 55
  // after 3 years gives 42 percent, however loyal he is.
  return lord->IsIncited() && Chance(Percent(100 - expected - years));
}

// ---- the side taken ----

void Rebel(CGeneral* person, bool announce, bool transfer) {
  if (!CanBreakAway(person)) return;
  const CNation* nation = person->Nation();
  // Kinship with a foreign king comes before a bond to one, and a bond to a foreign general, whose
  // king is then taken, comes last. His own nation is passed along to be excluded. Independence is
  // left for a rebel with no such tie.
  CGeneral* king = FindRelativeKingAbroad(person, nation);
  if (!king) king = FindLiegeKingAbroad(person, nation);
  if (!king)
    if (const CGeneral* general = FindLiegeGeneralAbroad(person, nation)) king = general->King();
  if (CNation* target = king ? king->Nation() : nullptr) {
    // The announcement reads the person's present nation and king as the old side, so it must
    // precede CityDefects.
    if (announce) AnnounceCityDefection(person, king);
    CityDefects(person, target, transfer);
    return;
  }
  // Without a free nation record there is no independence to announce.
  if (!NationRecordFree()) return;
  if (announce) AnnounceIndependence(person);
  Independence(person, transfer);
}

// ---- who follows ----

bool WouldFollow(const CGeneral* person, const CGeneral* leader) {
  // This only rules persons out. Passing it does not mean following: SplitCityPersons still looks
  // at the liege or draws on loyalty.
  if (person->Loyalty() >= kFollowLoyalty) return false;
  switch (person->StatusClass()) {
    case CGeneral::kStatusRoyal:
    case CGeneral::kStatusKin:
    case CGeneral::kStatusSonInLaw: return false;
    default: break;
  }
  if (!person->IsSameCulture(leader)) return false;
  const CGeneral* liege = person->Liege();
  if (!liege) return true;
  // A person bound to the very king being deserted stays with him.
  if (liege == person->King()) return false;
  // A liege under another king, or one without a city, does not hold him here. A liege serving the
  // same king does, unless both live in this city.
  if (!liege->ServesSameKing(person) || !liege->City()) return true;
  return liege->City() == person->City();
}

void SplitCityPersons(const CGeneralList& persons, CGeneralList& join, CGeneralList& leave, const CGeneral* leader,
                      bool rebellion) {
  // The lists are emptied first, so the caller's earlier contents do not survive.
  join.RemoveAll();
  leave.RemoveAll();
  for (CGeneral* person : persons) {
    // The order of the tests matters: king, lord and tutor are settled by their position, without
    // loyalty or chance. Only the remaining persons are put to WouldFollow.
    if (person->IsKing()) {
      leave.AddTail(person);
    } else if (person->IsCityLord()) {
      // The lord goes to the head of the list, ahead of followers already added.
      join.InsertAt(0, person);
    } else if (person->HasPupil()) {
      leave.AddTail(person);
    } else {
      const CGeneral* liege = person->Liege();
      bool follows = false;
      if (WouldFollow(person, leader)) {
        // A bond to the leader makes following certain. In a defection the leader is the target's
        // king, so a liege already serving him counts as well. In a rebellion the leader still
        // serves the old king, so that test would match ordinary colleagues and is switched off.
        if (liege && liege == leader)
          follows = true;
        else if (!rebellion && liege && liege->ServesSameKing(leader))
          follows = true;
        else
          follows = Chance(Percent(kFollowLoyalty - person->Loyalty()));
      }
      (follows ? join : leave).AddTail(person);
    }
  }
}

void LeaveRebelCity(CGeneral* person) {
  CCity* home = person ? person->City() : nullptr;
  if (!home) return;
  const CGeneral* king = person->King();
  CCity* destination = king ? king->City() : nullptr;
  // The king's city is the first choice. When he has none, or it is the very city being left, the
  // nearest other city of the nation is taken.
  if (!destination || destination == home) destination = home->NearestCity(person->Nation(), home);
  if (!destination) {
    // His nation has no other city: he stays behind as a free person. A king keeps his crown.
    if (person->IsKing()) return;
    person->Release(true, true);
    person->PositionField() = home->Position();
    return;
  }
  CUnit* unit = person->Unit();
  // A unit whose general is in the city is disbanded. One out on the map is kept, and clearing the
  // pointer here is what separates the two cases below.
  if (unit && home->HasGeneral(person)) {
    unit->Disband(true, true);
    unit = nullptr;
  }
  // The move comes before the order home, so the person's city is already the new one when his
  // unit turns back.
  person->MoveToCity(destination);
  if (unit)
    unit->OrderReturnHome();
  else
    person->TravelInMoveUnit(true);
}

// ---- a city that goes over to another nation ----

void CityDefects(CGeneral* person, CNation* target, bool transfer) {
  // Everything is checked again because the method can be called without Rebel. A defection to the
  // nation he already serves is refused.
  if (!CanBreakAway(person) || !target || !target->Exists() || target == person->Nation()) return;
  CCity* city = person->City();
  // The old nation and its king are kept in locals because the transfer below changes whom the
  // person serves, while the later steps still need them.
  CNation* old = person->Nation();
  const CGeneral* oldKing = old->King();
  // Followers are judged against the king they would come under, not against the defecting lord.
  SplitAndLeave(city, target->King(), false);
  TellPupilLeft(person, 9385);
  // The title is taken while he still serves the old nation, and both chronicle entries use it.
  const char* title = person->ClassTitle();
  if (old->IsPlayer())
    g_World.Chronicle().AddEvent(kChronicleChangeOfLord, MessageTextPPCNS(9243, person, person, city, target, title), old);
  if (target->IsPlayer())
    g_World.Chronicle().AddEvent(kChronicleChangeOfLord, MessageTextPNS(9244, person, old, title), target);
  city->TransferTo(target, transfer);
  for (u32 slot = 0; slot < CCity::kCultureSlots; ++slot) {
    const u8 item = city->CultureItemSlot(slot);
    // Items the target already owns are skipped, so they bring no second score.
    if (item >= kCultureItemCount || target->OwnsCultureItem(item)) continue;
    target->GiveCultureItem(item);
    AddItemScore(target, 1);
  }
  // Only a bond to the deserted king is dissolved; a bond to anyone else survives the change of
  // side.
  if (oldKing && person->Liege() == oldKing) person->SetLiege(CGeneral::kNoPerson);
}

// Old and new side can each be a player's, so the two blocks are independent and both may run. It
// must be called before the city passes, since the old king is read from the person.
void AnnounceCityDefection(CGeneral* person, CGeneral* targetKing) {
  CNation* old = person->Nation();
  CGeneral* oldKing = person->King();
  CNation* target = targetKing->Nation();
  person->NotifyMapView(false);
  person->Say(MessageTextPPP(2088, person, targetKing, oldKing));
  if (old && old->IsPlayer()) {
    PlayEffect(kEffectBad);
    CGeneral* best = old->BestGeneralInCapital(person);
    Say(best, MessageTextPPPP(2089, best, oldKing, person, targetKing));
    Say(oldKing, MessageTextPPP(2090, oldKing, person, targetKing));
  }
  if (target && target->IsPlayer()) {
    PlayEffect(kEffectGood);
    CGeneral* best = target->BestGeneralInCapital(nullptr);
    Say(best, MessageTextPPPP(2091, best, targetKing, person, oldKing));
    Say(targetKing, MessageTextPPP(2092, targetKing, person, oldKing));
  }
  ShowCityMapPopup(person->City(), MessageTextPPP(2095, person, oldKing, targetKing), "모반");
}

// ---- independence ----

void Independence(CGeneral* person, bool transfer) {
  // Test first: without a free nation record nobody is split off and nothing changes.
  if (!CanBreakAway(person) || !NationRecordFree()) return;
  CCity* city = person->City();
  CNation* old = person->Nation();
  // Here the rebel himself is the leader, and the true flag limits certain followers to those
  // bound to him.
  SplitAndLeave(city, person, true);
  // The record is made while the rebel still belongs to the old nation, whose friendships
  // InitialFriendship uses as the starting point for the new one.
  CNation* nation = IndependentNation(person, old->King(), city);
  if (!nation) return;
  TellPupilLeft(person, 9385);
  g_World.Chronicle().AddEvent(kChronicleWorld, MessageTextNNP(9198, old, nation, person), nullptr);
  if (old->IsPlayer())
    g_World.Chronicle().AddEvent(kChronicleNation, MessageTextPNS(9242, person, nation, person->ClassTitle()), old);
  // The city passes first, so that the crown opens the new nation's reign, not the old one's.
  city->TransferTo(nation, transfer);
  person->BecomeKing();
  GivesWifeIfNone(person);
}

// As with a defection, this runs before any change, because king and nation are read from the
// rebel as the side he is leaving.
void AnnounceIndependence(CGeneral* person) {
  CNation* old = person->Nation();
  CGeneral* king = person->King();
  person->NotifyMapView(false);
  person->Say(MessageTextPP(2096, person, king));
  if (old && old->IsPlayer()) {
    PlayEffect(kEffectBad);
    CGeneral* best = old->BestGeneralInCapital(person);
    Say(best, MessageTextPPP(2097, best, king, person));
    Say(king, MessageTextPP(2098, king, person));
  }
  ShowCityMapPopup(person->City(), MessageTextP(2101, person), "독립");
}
