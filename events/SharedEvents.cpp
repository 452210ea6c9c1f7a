// The event-only persons and the operations the historical events share.
#include "app/boxes/GameMessages.h"
#include "app/sound/SoundManager.h"
#include "dialogs/Dialogs.h"
#include "events/Events.h"
#include "turn/PlayerSlot.h"
#include "world/Lists.h"
#include "world/Queries.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/city/CultureItem.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"
#include "world/text/Message.h"

namespace {

// Gives caller-owned person records a preset face and name, and provides the ownership check, the
// award and the strength figure that events share. Nothing is allocated here: each maker
// overwrites the face and name of the record it receives and ignores a null one. The award and the
// ownership check both work from an item's code, so an event can test for an owner before it
// awards.
void Preset(CGeneral* person, u16 face, const char* name) {
  if (!person) return;
  person->FaceField() = face;
  person->SetName(name);
}

}  // namespace

void MakeEventPersonEnvoy(CGeneral* person) { Preset(person, 254, "사신"); }
void MakeEventPersonPeasant(CGeneral* person) { Preset(person, 611, "농민"); }
void MakeEventPersonMerchant(CGeneral* person) { Preset(person, 615, "상인"); }
void MakeEventPersonMinstrel(CGeneral* person) { Preset(person, 613, "음유 시인"); }
void MakeEventPersonBlindMonk(CGeneral* person) { Preset(person, 614, "맹인 승려"); }
void MakeEventPersonPrince(CGeneral* person) { Preset(person, 612, "남송 황자"); }
void MakeEventPersonGovernor(CGeneral* person) { Preset(person, 610, "총독 게슬러"); }
void MakeEventPersonPiper(CGeneral* person) { Preset(person, 609, "피리부는 자"); }
void MakeEventPersonFortuneTeller(CGeneral* person) { Preset(person, 189, "점술인"); }
void MakeEventPersonSoldier(CGeneral* person) { Preset(person, 144, "병사"); }
void MakeEventPersonPope(CGeneral* person) { Preset(person, 637, "로마 교황"); }
void MakeEventPersonPriest(CGeneral* person) { Preset(person, 482, "사제"); }
void MakeEventPersonEnvoy2(CGeneral* person) { Preset(person, 444, "사신"); }
void MakeEventPersonDoge(CGeneral* person) { Preset(person, 536, "베네치아 통령"); }
void MakeEventPersonSage(CGeneral* person) { Preset(person, 202, "도사"); }
void MakeEventConsortLady(CWife* consort) {
  if (!consort) return;
  consort->FaceField() = 138;
  consort->SetName("블랑슈");
}

// Only nations matched by the existence query are asked, so an item held by any other nation does
// not count.
bool AnyNationOwnsCultureItem(u8 code) {
  CNationList nations;
  nations.Collect(kNationQueryExists);
  for (const CNation* nation : nations)
    if (nation->OwnsCultureItemByCode(code)) return true;
  return false;
}

// The popup comes before the transfer, and only for a player's city; the transfer itself happens
// for any owner.
void AwardCultureItemToCity(u8 code, CCity* city) {
  CCultureItem* item = FindCultureItemByCode(code);
  if (!item || !city) return;
  CNation* owner = city->OwnerNation();
  if (city->IsPlayerCity()) {
    city->NotifyMainWindow(false);
    theSoundManager.PlayEffect(0, FALSE, 1, 0);
    ShowCultureItemPopup(item, MessageTextCS(2161, city, item->Name()));
  }
  // A city without an owner gets neither the item nor the score.
  if (!owner) return;
  owner->AcquireCultureItem(item, true, true, nullptr);
  AddItemScore(owner, 3);
}

u32 NationPowerScore(const CNation* nation) {
  if (!nation) return 0;
  // A nation without cities counts no generals (its count is one short for the king).
  const int counted = nation->GeneralCount();
  // The clamp must precede the cast: a count of -1 turned into u32 and multiplied by 200 would
  // wrap to 4294967096 instead of adding nothing.
  const u32 generals = counted > 0 ? static_cast<u32>(counted) : 0u;
  return (generals + 2u * static_cast<u32>(nation->CityCount())) * 200u + nation->SoldierCount() / 100u;
}

void DoNothing() {}
