// Family relations on a small family tree: the direct links, brothers and cousins, seniority,
// sons-in-law and the ties through consorts, the standing toward the king, the son-in-law
// flag, the family counts and the release of a pupil.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/text/message_fixture.h"

namespace {

using namespace smallworld;

class FamilyTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ReconstructWorld();
    h = BuildRoyalHouses();
  }
  CRoyalHouses h;
};

TEST_F(FamilyTree, DirectLinksNamedFromTheFirstPersonsSide) {
  struct Case {
    const char* name;
    const CGeneral* a;
    const CGeneral* b;
    bool father, son, grandfather, grandson, brother, uncle, nephew;
  };
  // Read: "b is a's father", "b is a's son", ...
  const std::vector<Case> cases = {
      {"prince and king", h.s1, h.k, true, false, false, false, false, false, false},
      {"king and prince", h.k, h.s1, false, true, false, false, false, false, false},
      {"prince and old king", h.s1, h.f, false, false, true, false, false, false, false},
      {"old king and prince", h.f, h.s1, false, false, false, true, false, false, false},
      {"king and his brother", h.k, h.b, false, false, false, false, true, false, false},
      {"princes", h.s1, h.s2, false, false, false, false, true, false, false},
      {"nephew and king", h.c, h.k, false, false, false, false, false, true, false},
      {"king and nephew", h.k, h.c, false, false, false, false, false, false, true},
      {"cousins", h.s1, h.c, false, false, false, false, false, false, false},
      {"strangers", h.o, h.k, false, false, false, false, false, false, false},
      {"himself", h.s1, h.s1, false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a->IsFather(c.b), c.father) << c.name;
    EXPECT_EQ(c.a->IsSon(c.b), c.son) << c.name;
    EXPECT_EQ(c.a->IsFatherOrSon(c.b), c.father || c.son) << c.name;
    EXPECT_EQ(c.a->IsGrandfather(c.b), c.grandfather) << c.name;
    EXPECT_EQ(c.a->IsGrandson(c.b), c.grandson) << c.name;
    EXPECT_EQ(c.a->IsBrother(c.b), c.brother) << c.name;
    EXPECT_EQ(c.a->IsUncle(c.b), c.uncle) << c.name;
    EXPECT_EQ(c.a->IsNephew(c.b), c.nephew) << c.name;
  }
  // Cousins are no relatives; an uncle and a nephew are.
  EXPECT_FALSE(h.s1->IsRelative(h.c));
  EXPECT_TRUE(h.c->IsRelative(h.k));
  EXPECT_TRUE(h.k->IsRelative(h.c));
  EXPECT_FALSE(h.k->IsRelative(nullptr));
  // A link of 500 matches no record, not even one outside the table.
  CGeneral outside;
  outside.KindAssign(CGeneral::kKindGeneral);
  EXPECT_FALSE(h.o->IsFather(&outside));
  EXPECT_FALSE(outside.IsSon(h.o));
  EXPECT_FALSE(h.o->IsBrother(&outside));
}

TEST_F(FamilyTree, SonsOfADeadFatherStayBrothers) {
  // Both links hold the dead id 601 that names no record.
  EXPECT_EQ(h.d1->Father(), nullptr);
  EXPECT_TRUE(h.d1->IsBrother(h.d2));
  EXPECT_TRUE(h.d2->IsBrother(h.d1));
  EXPECT_TRUE(h.d1->IsRelative(h.d2));
  // When the old king dies his sons' links are rewritten to one dead id: still brothers,
  // and the king's sons' grandfather link keeps naming the same dead man.
  for (CGeneral* p : {h.k, h.b}) p->FatherField() = 603;
  for (CGeneral* p : {h.s1, h.s2, h.c}) p->GrandfatherField() = 603;
  EXPECT_TRUE(h.k->IsBrother(h.b));
  EXPECT_TRUE(h.c->IsUncle(h.k));
  EXPECT_TRUE(h.k->IsNephew(h.c));
  EXPECT_FALSE(h.s1->IsGrandfather(h.f));
  EXPECT_FALSE(h.s1->IsBrother(h.c));
}

TEST_F(FamilyTree, SeniorityOfBrothers) {
  // Born together: the higher index (d2, 41) is the elder.
  EXPECT_TRUE(h.d1->IsElderBrother(h.d2));
  EXPECT_FALSE(h.d1->IsYoungerBrother(h.d2));
  EXPECT_TRUE(h.d2->IsYoungerBrother(h.d1));
  EXPECT_FALSE(h.d2->IsElderBrother(h.d1));
  // An earlier season, then an earlier year, makes the elder.
  h.d1->SetBirthSeason(1);
  EXPECT_TRUE(h.d2->IsElderBrother(h.d1));
  EXPECT_TRUE(h.d1->IsYoungerBrother(h.d2));
  h.d2->SetBirthYear(1169);
  h.d2->SetBirthSeason(5);
  EXPECT_TRUE(h.d1->IsElderBrother(h.d2));
  // Exactly one of the two tests holds for brothers, none for others.
  for (const auto& [a, b] : std::vector<std::pair<CGeneral*, CGeneral*>>{{h.s1, h.s2}, {h.s2, h.s1}, {h.k, h.b}}) {
    EXPECT_NE(a->IsElderBrother(b), a->IsYoungerBrother(b));
  }
  EXPECT_TRUE(h.s1->IsYoungerBrother(h.s2));  // s2 was born in 1195, after s1
  EXPECT_FALSE(h.s1->IsElderBrother(h.c));
  EXPECT_FALSE(h.s1->IsYoungerBrother(h.c));
}

TEST_F(FamilyTree, SonsInLawAndTheirKing) {
  EXPECT_TRUE(h.l->IsSonInLaw());  // the flag, set from consort 0, the king's daughter
  EXPECT_TRUE(h.l->IsKingsSonInLaw());
  EXPECT_EQ(h.l->FatherInLaw(), h.k);
  EXPECT_TRUE(h.k->IsSonInLaw(h.l));
  EXPECT_TRUE(h.l->IsFatherInLaw(h.k));
  EXPECT_FALSE(h.l->IsSonInLaw(h.k));
  EXPECT_TRUE(h.k->IsRelative(h.l));
  EXPECT_TRUE(h.l->IsRelative(h.k));
  EXPECT_EQ(h.s1->FatherInLaw(), nullptr);

  // A son of the king's son-in-law is the king's maternal grandson.
  CGeneral* grandson = MakePerson(80, "외손", CGeneral::kKindChild, nullptr, 30);
  EXPECT_TRUE(grandson->IsMaternalGrandfather(h.k));
  EXPECT_TRUE(h.k->IsMaternalGrandson(grandson));
  EXPECT_FALSE(h.k->IsMaternalGrandfather(grandson));

  // The flag alone without a king, or of the king himself, makes no son-in-law.
  h.stray->SetSonInLaw(true);
  EXPECT_FALSE(h.stray->IsKingsSonInLaw());
  h.k->SetSonInLaw(true);
  EXPECT_FALSE(h.k->IsKingsSonInLaw());
}

TEST_F(FamilyTree, TiesThroughConsorts) {
  // w0 is the king's daughter: the prince's sister, the king's brother's niece.
  EXPECT_TRUE(h.s1->IsSister(h.w0));
  EXPECT_TRUE(h.b->IsNiece(h.w0));
  EXPECT_FALSE(h.s1->IsNiece(h.w0));
  // w2 is the old king's daughter: the prince's aunt.
  EXPECT_TRUE(h.s1->IsAunt(h.w2));
  EXPECT_FALSE(h.s1->IsAunt(h.w0));

  EXPECT_TRUE(h.s1->IsSisterHusband(h.l));
  EXPECT_TRUE(h.l->IsWifesBrother(h.s1));
  EXPECT_TRUE(h.b->IsNieceHusband(h.l));
  EXPECT_TRUE(h.s1->IsUncleByMarriage(h.l2));
  EXPECT_FALSE(h.s1->IsUncleByMarriage(h.l));
  // Only a king's son-in-law counts, and only consorts in use and married.
  h.l->SetSonInLaw(false);
  EXPECT_FALSE(h.s1->IsSisterHusband(h.l));
  h.l->SetSonInLaw(true);
  h.w0->StateAssign(1);
  EXPECT_FALSE(h.s1->IsSisterHusband(h.l));
}

TEST_F(FamilyTree, StandingTowardTheKing) {
  struct Case {
    const char* name;
    const CGeneral* p;
    u8 status;
    u8 weight;
    u16 soldiers;
  };
  const std::vector<Case> cases = {
      {"king", h.k, 0, 20, 1000},
      {"king's father", h.f, 1, 15, 1000},
      {"king's son", h.s1, 1, 15, 1000},
      {"king's young son", h.s2, 1, 15, 1000},
      {"king's brother", h.b, 2, 10, 800},
      {"king's nephew", h.c, 2, 10, 800},
      {"son-in-law", h.l, 3, 10, 800},
      {"same culture", h.d1, 4, 5, 600},
      {"other culture", h.o, 5, 0, 600},
      {"child without a tie", h.oChild, 255, 0, 600},
      {"free person", h.freePerson, 255, 0, 600},
      {"waiting for his debut", h.waiting, 255, 0, 600},
      {"no king", h.stray, 255, 0, 600},
      {"other nation's general", h.g2, 4, 5, 600},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.p->StatusClass(), c.status) << c.name;
    EXPECT_EQ(c.p->StatusWeight(), c.weight) << c.name;
    EXPECT_EQ(c.p->MaxSoldiers(), c.soldiers) << c.name;
  }
  // The order of the tests: a royal son-in-law is a son-in-law.
  h.s1->SetSonInLaw(true);
  EXPECT_EQ(h.s1->StatusClass(), 3);
  EXPECT_EQ(h.s1->MaxSoldiers(), 1000);  // still royal

  EXPECT_STREQ(CGeneral::StatusClassName(0), "국왕");
  EXPECT_STREQ(CGeneral::StatusClassName(3), "사위");
  EXPECT_STREQ(CGeneral::StatusClassName(5), "타향");
  EXPECT_STREQ(CGeneral::StatusClassName(255), "");

  EXPECT_TRUE(h.f->IsRoyal());
  EXPECT_FALSE(h.b->IsRoyal());
  EXPECT_TRUE(h.b->IsKinOfKing());
  EXPECT_FALSE(h.k->IsKinOfKing());
  EXPECT_TRUE(h.k->IsSameCultureAsKing());
  EXPECT_FALSE(h.o->IsSameCultureAsKing());
  EXPECT_TRUE(h.o->IsOtherCultureThanKing());
  EXPECT_FALSE(h.k->IsOtherCultureThanKing());
  EXPECT_FALSE(h.stray->IsSameCultureAsKing());
  EXPECT_FALSE(h.stray->IsOtherCultureThanKing());
}

TEST_F(FamilyTree, ServingTheSameKing) {
  EXPECT_TRUE(h.s1->ServesSameKing(h.o));
  EXPECT_TRUE(h.s2->ServesSameKing(h.k));  // through his father
  EXPECT_FALSE(h.s1->ServesSameKing(h.g2));
  EXPECT_TRUE(h.g2->ServesSameKing(h.g2));
  EXPECT_TRUE(h.freePerson->ServesSameKing(h.stray));  // neither has a king
  EXPECT_FALSE(h.freePerson->ServesSameKing(nullptr));
}

TEST_F(FamilyTree, SonInLawFlagFollowsTheConsorts) {
  // A married consort whose father is the given king sets the flag; the king himself never.
  CGeneral* suitor = h.d1;
  EXPECT_FALSE(suitor->UpdateSonInLawFlag(h.k));
  CWife* bride = MakeConsort(5, "신부", suitor, 60);  // a daughter of the other king
  EXPECT_FALSE(suitor->UpdateSonInLawFlag(h.k));
  EXPECT_TRUE(suitor->UpdateSonInLawFlag(h.k2));
  bride->FatherField() = 10;
  suitor->RefreshSonInLaw();
  EXPECT_TRUE(suitor->IsKingsSonInLaw());
  EXPECT_FALSE(suitor->UpdateSonInLawFlag(nullptr));
  EXPECT_FALSE(h.k->UpdateSonInLawFlag(h.k));
  // An unmarried consort does not count.
  bride->StateAssign(1);
  suitor->RefreshSonInLaw();
  EXPECT_FALSE(suitor->IsSonInLaw());
}

TEST_F(FamilyTree, CountsOfSonsDaughtersAndWives) {
  EXPECT_EQ(h.k->CountSons(false), 2);  // a general and a child
  EXPECT_EQ(h.k->CountSons(true), 1);
  EXPECT_TRUE(h.k->HasSon(true));
  h.s2->KindAssign(CGeneral::kKindKing);  // kings and free persons are not counted
  EXPECT_EQ(h.k->CountSons(false), 1);
  EXPECT_FALSE(h.k->HasSon(true));
  EXPECT_TRUE(h.k->HasSon(false));
  EXPECT_EQ(h.o->CountSons(true), 1);
  EXPECT_FALSE(h.freePerson->HasSon(false));

  // Daughters count for a king only.
  CWife* queen = MakeConsort(10, "왕비", h.k, 500);
  CWife* lady = MakeConsort(11, "부인", h.o, 500);
  MakeDaughter(0, "장녀", queen, CDaughter::kStateGrown);
  MakeDaughter(1, "차녀", queen, CDaughter::kStateChild);
  MakeDaughter(2, "딸", lady, CDaughter::kStateChild);
  EXPECT_EQ(h.k->CountDaughters(false), 2);
  EXPECT_EQ(h.k->CountDaughters(true), 1);
  EXPECT_TRUE(h.k->HasDaughter(true));
  EXPECT_EQ(h.o->CountDaughters(false), 0);
  EXPECT_FALSE(h.o->HasDaughter(false));

  EXPECT_EQ(h.l2->CountWives(), 2);
  EXPECT_EQ(h.k->CountWives(), 1);
  EXPECT_FALSE(h.s1->HasWife());
  h.w3->StateAssign(1);  // in use, not married
  EXPECT_EQ(h.l2->CountWives(), 1);
  CGeneral outside;
  EXPECT_EQ(outside.CountWives(), 0);
}

TEST_F(FamilyTree, ReleasePupilLeftBehindByHisTutor) {
  h.s2->SetTutor(12);
  // Both serve the same king: the pupil stays.
  EXPECT_FALSE(h.b->ReleasePupil());
  EXPECT_EQ(h.s2->TutorIndex(), 12);
  // The tutor goes over to the other nation.
  h.capital->RemoveGeneral(h.b);
  h.b->SetCity(1);
  h.jinCapital->AddGeneral(h.b, false);
  EXPECT_TRUE(h.b->ReleasePupil());
  EXPECT_EQ(h.s2->TutorIndex(), 500);
  EXPECT_FALSE(h.b->ReleasePupil());
  // Without a king any pupil goes.
  h.oChild->SetTutor(70);
  EXPECT_TRUE(h.freePerson->ReleasePupil());
  EXPECT_EQ(h.oChild->TutorIndex(), 500);
}

}  // namespace
