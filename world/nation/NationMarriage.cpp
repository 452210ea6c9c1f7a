// The marriage of the king's daughters to the nation's generals.
#include "app/sound/SoundManager.h"
#include "turn/Turn.h"
#include "world/Queries.h"
#include "world/text/Message.h"
#include "world/World.h"

namespace {

constexpr u8 kOrdinaryClass = 4;
constexpr u8 kChronicleNationLine = 2;

int CollectGrownDaughters(CDaughterList& list, const CGeneral* king) {
  return list.Collect(kDaughterQueryInUse | kDaughterQueryGrown, nullptr, king);
}

}  // namespace

// Three things must hold at once: a grown daughter, at least one general who is no relative of the
// king, and room for another consort. It does not test a particular pair, so CanMarryPrincess and
// CollectMarriageableDaughters still have to be asked.
bool CNation::CanMarryOffPrincess() const {
  const CGeneral* king = King();
  if (!king) return false;
  CDaughterList daughters;
  if (CollectGrownDaughters(daughters, king) == 0) return false;
  CGeneralList generals;
  generals.CollectOfNation(this, kPersonQueryInUse | kPersonQueryKindGeneral);
  bool unrelated = false;
  for (const CGeneral* person : generals)
    if (!king->IsRelative(person)) unrelated = true;
  return unrelated && g_World.WifeCount() < kWifeCount;
}

int CNation::CollectMarriageableDaughters(CDaughterList& list, const CGeneral* suitor) const {
  // Emptied before the king is looked up, so a nation without a king returns 0 and an empty list,
  // not the entries of an earlier call.
  list.RemoveAll();
  const CGeneral* king = King();
  if (!king) return 0;
  CDaughterList daughters;
  CollectGrownDaughters(daughters, king);
  for (CDaughter* daughter : daughters)
    if (daughter->MayMarry(suitor)) list.AddTail(daughter);
  return list.GetCount();
}

bool CNation::CanMarryPrincess(const CGeneral* person) const {
  const CGeneral* king = King();
  if (!king || !person || person == king || !person->IsGeneral() || person->Nation() != this) return false;
  if (person->IsRoyal() || person->IsKinOfKing() || person->IsKingsSonInLaw()) return false;
  CDaughterList daughters;
  if (CollectGrownDaughters(daughters, king) == 0) return false;
  CWifeList consorts;
  consorts.Collect(kWifeQueryInUse | kWifeQueryMarried, nullptr, king);
  const u16 index = person->Index();
  // A general whose own daughter is already married to the king is refused, which keeps the two
  // from becoming each other's father-in-law.
  for (const CWife* consort : consorts)
    if (consort->FatherIndex() == index) return false;
  return true;
}

void CNation::MarryPrincess(CGeneral* person, CDaughter* daughter) {
  // Without a consort record she could not become his wife: nothing happens at all.
  if (!person || !daughter || !g_World.FreeWifeSlot()) return;
  person->SetSonInLaw(true);
  // The loyalty gain grows with the distance between his culture and the king's: distance 0 gives
  // 30, distance 2 gives 30 + 14 = 44, so a loyalty of 50 is assigned as 94.
  const u8 gain = static_cast<u8>(30 + 7 * person->CultureDistance(King()));
  person->LoyaltyField().Assign(static_cast<u8>(person->Loyalty() + gain));
  person->SetIncited(false);
  const bool player = IsPlayer();
  if (player) {
    person->Say(MessageTextPS(7540, person, daughter->Name()));
    theSoundManager.PlayEffect(49, FALSE, 1, 0);
    daughter->Say(MessageTextPS(7541, person, daughter->Name()));
  }
  // Both speeches use her name and must come first, because MarryTo finishes by clearing her
  // record. Its result can be ignored here: the free consort record was checked at the top, before
  // his loyalty was touched.
  daughter->MarryTo(person);
  if (player) {
    AddClanScore(this);
    if (person->AbilityClass() != kOrdinaryClass)
      g_World.Chronicle().AddEvent(kChronicleNationLine, MessageTextPS(9323, person, person->ClassTitle()), this);
  }
}
