// The event-only persons and the operations the events share.
#include <gtest/gtest.h>

#include <cstring>

#include "events/Events.h"
#include "events/events_fixture.h"
#include "units/army/ArmyUnit.h"
#include "world/city/CultureItem.h"

namespace {

class SharedEvents : public EventsTest {};

TEST_F(SharedEvents, ThePresetsWriteFaceAndNameOnly) {
  struct Case {
    void (*make)(CGeneral*);
    u16 face;
    const char* name;
  };
  const Case cases[] = {
      {MakeEventPersonEnvoy, 254, "사신"},          {MakeEventPersonPeasant, 611, "농민"},
      {MakeEventPersonMerchant, 615, "상인"},       {MakeEventPersonMinstrel, 613, "음유 시인"},
      {MakeEventPersonBlindMonk, 614, "맹인 승려"}, {MakeEventPersonPrince, 612, "남송 황자"},
      {MakeEventPersonGovernor, 610, "총독 게슬러"}, {MakeEventPersonPiper, 609, "피리부는 자"},
      {MakeEventPersonFortuneTeller, 189, "점술인"}, {MakeEventPersonSoldier, 144, "병사"},
      {MakeEventPersonPope, 637, "로마 교황"},      {MakeEventPersonPriest, 482, "사제"},
      {MakeEventPersonEnvoy2, 444, "사신"},         {MakeEventPersonDoge, 536, "베네치아 통령"},
      {MakeEventPersonSage, 202, "도사"},
  };
  // Every case starts from a fresh CGeneral, so nothing one preset writes can carry over into the
  // next comparison.
  for (const Case& c : cases) {
    CGeneral p;
    // Politics is read before the preset runs because the test asks that it stay unchanged,
    // whatever value a fresh person has.
    const u8 politics = p.Politics();
    c.make(&p);
    EXPECT_EQ(p.Face(), c.face) << c.name;
    EXPECT_STREQ(p.Name(), c.name);
    EXPECT_EQ(p.Politics(), politics);
    EXPECT_EQ(p.Kind(), 0);
  }
  CWife lady;
  MakeEventConsortLady(&lady);
  EXPECT_EQ(lady.Face(), 138);
  EXPECT_STREQ(lady.Name(), "블랑슈");
  MakeEventPersonPope(nullptr);  // nothing to fill
}

TEST_F(SharedEvents, TheCultureItemGoesToAComputerCityWithoutPopup) {
  CNation* n = Nation(3, 100, 4);
  CNation* other = Nation(5, 101, 6);
  // Item 0 is the one given code 102. The award finds the item by code and not by index, which is
  // why code 77 below ends with no owner.
  g_World.CultureItem(0)->CodeField() = 102;
  EXPECT_FALSE(AnyNationOwnsCultureItem(102));
  AwardCultureItemToCity(102, n->Capital());
  EXPECT_TRUE(n->OwnsCultureItemByCode(102));
  EXPECT_FALSE(other->OwnsCultureItemByCode(102));
  EXPECT_TRUE(AnyNationOwnsCultureItem(102));
  AwardCultureItemToCity(77, other->Capital());  // no item has the code
  EXPECT_FALSE(AnyNationOwnsCultureItem(77));
}

TEST_F(SharedEvents, APowerScoreCountsGeneralsCitiesAndSoldiers) {
  CNation* n = Nation(3, 100, 4);
  CCity* capital = n->Capital();
  Person(200, capital);
  Person(201, capital);
  City(7, n);
  // A city weighs as much as two generals: 2 generals + 2 cities * 2 = 6, times 200 = 1200. The
  // soldiers add one point per full hundred, so 1250 give 12 and the odd 50 is dropped.
  capital->SoldiersField() = 1250;
  // two generals besides the king, two cities, 12 hundreds of soldiers
  EXPECT_EQ(NationPowerScore(n), (2u + 4u) * 200u + n->SoldierCount() / 100u);
  // Without cities the general count is one short; it counts as none instead of wrapping.
  CNation* empty = MakeNation(9);
  EXPECT_EQ(NationPowerScore(empty), 0u);
  EXPECT_EQ(NationPowerScore(nullptr), 0u);
}

TEST_F(SharedEvents, MakeLordPutsThePersonAtTheHead) {
  CNation* n = Nation(3, 100, 4);
  CCity* capital = n->Capital();
  CGeneral* a = Person(200, capital);
  CGeneral* king = King(n);
  capital->MakeLord(a);
  EXPECT_EQ(capital->Lord(), a);
  // The count stays at 2 because the new lord is moved within the list and not entered a second
  // time.
  EXPECT_EQ(capital->Persons().GetCount(), 2);
  // A repeated call must not swap the first two: the list stays a, then the king, as the check of
  // index 1 shows.
  capital->MakeLord(a);  // already first: unchanged
  EXPECT_EQ(capital->Lord(), a);
  EXPECT_EQ(capital->Persons().GetAt(1), king);
}

}  // namespace
