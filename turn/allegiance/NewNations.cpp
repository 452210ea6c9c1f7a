// The nations that changes of lord found: a free person's on an empty city, a rebel's on the
// city he breaks away with, and the friendship with which two kings' nations begin.
#include "turn/allegiance/Allegiance.h"
#include "turn/allegiance/AllegianceSupport.h"
#include "turn/Turn.h"

// Without a nation of his own, a gets the flat value 5, and neither culture nor kinship is looked
// at.
u8 InitialFriendship(CGeneral* a, CGeneral* b) {
  const CNation* own = a ? a->Nation() : nullptr;
  if (!own) return 5;
  const CNation* other = b ? b->Nation() : nullptr;
  const u32 d = a->CultureDistance(b);
  const u32 kinship = a->IsRelative(b) ? 3u : 0u;
  // The ternary keeps the unsigned subtraction from wrapping at distances over 10. A present
  // friendship of 6, a distance of 4 and kinship give (6 + 6 + 3) / 2 = 7.
  return static_cast<u8>((own->Friendship(other) + (d < 10 ? 10u - d : 0u) + kinship) / 2u);
}

CNation* FoundNationFor(CGeneral* person, CCity* city) {
  if (!person || !city) return nullptr;
  CNation* nation = g_World.FreeNationSlot();
  if (!nation) return nullptr;
  // The record is cleared before it is filled, so Reset must stay ahead of the king, culture and
  // relations set below.
  nation->Reset();
  nation->KingIdField() = person->Index();
  nation->SetTarget(nullptr);
  nation->DetachRelations();
  nation->SetCulture(person->OriginCulture());
  for (u32 i = 0; i < kNationCount; ++i) {
    CNation* other = g_World.Nation(i);
    CGeneral* king = other->King();
    if (other == nation || !king || !king->IsInUse()) continue;
    const u8 friendship = king == person ? u8(0) : InitialFriendship(person, king);
    // Friendship and treaty turns are written in both records, so that the two nations agree about
    // each other.
    nation->SetFriendship(other, friendship);
    other->SetFriendship(nation, friendship);
    nation->TreatyTurnsRef(i).Set(0);
    other->TreatyTurnsRef(nation->Index()).Set(0);
    nation->EndAllianceWith(other);
  }
  for (u32 slot = 0; slot < CCity::kCultureSlots; ++slot) {
    const u8 item = city->CultureItemSlot(slot);
    // A slot holding a number outside the item range is treated as empty.
    if (item < kCultureItemCount) nation->GiveCultureItem(item);
  }
  CNationNamer namer(nation, city, person);
  return nation;
}

CNation* IndependentNation(CGeneral* rebel, CGeneral* king, CCity* city) {
  CNation* nation = FoundNationFor(rebel, city);
  if (!nation) return nullptr;
  if (CNation* old = king ? king->Nation() : nullptr) {
    // This has to follow FoundNationFor, which gives every nation with a king a starting
    // friendship; here the one with the deserted king is forced to 0 on both sides.
    nation->SetFriendship(old, 0);
    old->SetFriendship(nation, 0);
    for (u32 item = 0; item < kCultureItemCount; ++item) {
      if (!old->OwnsCultureItem(item)) continue;
      // The old nation keeps its items; the new one receives the same ones and a point for each.
      nation->GiveCultureItem(item);
      AddItemScore(nation, 1);
    }
  }
  return nation;
}
