// Stand-ins until the event-only persons and the events' shared operations are built by their
// owner: they already do what those do.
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

// Fills person records supplied by the caller with a fixed face number and name, and handles
// culture items and nation strength for the events. The person makers go through one helper that
// ignores a null record, while the consort, being of another type, repeats the same steps itself.
// The award looks an item up by code, shows it to a player and then hands it to the city's owner.
void Preset(CGeneral* person, u16 face, const char* name) {
  if (!person) return;
  person->FaceField() = face;
  person->SetName(name);
}

}  // namespace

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

// Asks the existing nations in turn and stops at the first owner; with no nations the answer is
// false.
bool AnyNationOwnsCultureItem(u8 code) {
  CNationList nations;
  nations.Collect(kNationQueryExists);
  for (const CNation* nation : nations)
    if (nation->OwnsCultureItemByCode(code)) return true;
  return false;
}

void AwardCultureItemToCity(u8 code, CCity* city) {
  CCultureItem* item = FindCultureItemByCode(code);
  // An unknown code or a missing city ends the award before anything is shown or changed.
  if (!item || !city) return;
  CNation* owner = city->OwnerNation();
  if (city->IsPlayerCity()) {
    city->NotifyMainWindow(false);
    theSoundManager.PlayEffect(0, FALSE, 1, 0);
    ShowCultureItemPopup(item, MessageTextCS(2161, city, item->Name()));
  }
  if (!owner) return;
  owner->AcquireCultureItem(item, true, true, nullptr);
  AddItemScore(owner, 3);
}

u32 NationPowerScore(const CNation* nation) {
  if (!nation) return 0;
  const u32 generals = static_cast<u32>(nation->GeneralCount());
  // A city weighs as much as two generals. For example, 5 generals, 3 cities and 12345 soldiers
  // give (5 + 6) * 200 + 123 = 2323.
  return (generals + 2u * static_cast<u32>(nation->CityCount())) * 200u + nation->SoldierCount() / 100u;
}
