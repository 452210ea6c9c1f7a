// The record of a nation: its king, culture sphere, its relation toward every other nation,
// the computer planner's stances, the joint pact, its culture items, its cities and the
// statistics of the present reign. The world holds 80 of them and a spare one; index 80 means
// no nation everywhere. A nation exists while its king's person id is not 500.
#pragma once
#include "world/Hash.h"
#include "world/Lists.h"
#include "world/Store.h"
#include "world/Values.h"

class CArea;
class CCity;
class CCultureItem;
class CDaughter;
class CGeneral;

class CNation {
 public:
  static constexpr int kNameSize = 19;
  static constexpr int kPredecessorNameSize = 17;
  static constexpr u8 kRelationCount = 80;  // one relation word per nation index 0..79
  static constexpr u8 kStanceBytes = 30;    // 3 bits per nation, bit-sliced by groups of 8
  static constexpr u8 kCultureItemWords = 5;  // 80 bits, item n is bit n % 16 of word n / 16

  static constexpr u16 kNoKing = 500;
  static constexpr u8 kNoNation = 80;
  static constexpr u8 kNoCode = 255;
  static constexpr u8 kNoEpithet = 103;
  static constexpr u8 kMaxStance = 6;

  // The relation word toward another nation.
  static constexpr u16 kFriendshipMask = BitsMask<u16>(0, 3);  // 0..15
  static constexpr u16 kTreatyMask = BitsMask<u16>(4, 11);     // 0..120 seasons of peace ("동맹")
  static constexpr u16 kAllianceMask = BitsMask<u16>(12, 12);  // shown to the player as "혼인"

  // Joint-pact states.
  static constexpr u8 kPactNone = 0;
  static constexpr u8 kPactLeads = 1;
  static constexpr u8 kPactFollows = 2;

  // Empty name, king 500 (no nation), everything else 0. The world resets the record before a
  // game uses it.
  CNation();

  // A free slot as the world resets it: code 255, empty name, king 500, every relation and
  // stance 0, no pact (partner 80), no culture item, target 80, no city, power 0, epithet 103,
  // the reign's record 0, no predecessor. The culture sphere is kept.
  void Reset();

  // ---- identity ----
  u8& CodeField() { return m_code; }
  u8 Code() const { return m_code; }

  // A zero-terminated text of code page 949 in a 19-byte field.
  char* NameField() { return m_name; }
  const char* Name() const { return m_name; }
  void SetName(const char* text) { StoreName(m_name, kNameSize, text); }

  u16& KingIdField() { return m_king; }
  u16 KingId() const { return m_king; }
  bool Exists() const { return m_king != kNoKing; }
  // The record's index 0..79; 80 for the spare record and for a record outside the table.
  u8 Index() const;
  u8& Index(u8& out) const;
  // It exists and holds one of the eight player places.
  bool IsPlayer() const;
  // The king's person record; none when the nation does not exist.
  CGeneral* King() const;
  // The city the king stays in; none when the nation does not exist or the king has no city.
  CCity* Capital() const;

  // The culture sphere 0..6 (0 Japan .. 6 Western Europe): the ruler's title word and the
  // treaty divisor follow it.
  u8& CultureField() { return m_culture; }
  u8 Culture() const { return m_culture; }
  void SetCulture(u32 v) { CByteMax7(m_culture).Assign(v); }

  // ---- relations toward nation index 0..79; any other index gives an unbound reference
  // that reads 0 and writes nothing ----
  u16& RelationWordField(u32 other) { return other < kRelationCount ? m_relations[other] : ScratchWord(); }
  u16 RelationWord(u32 other) const { return other < kRelationCount ? m_relations[other] : u16(0); }
  CFieldRef16 FriendshipRef(u32 other) { return RelationRef(other, kFriendshipMask); }
  CFieldRef16 TreatyTurnsRef(u32 other) { return RelationRef(other, kTreatyMask); }
  CFieldRef16 AllianceBitRef(u32 other) { return RelationRef(other, kAllianceMask); }

  // ---- relations toward another nation: each does nothing and gives 0 when this nation does
  // not exist or the other is none; the Mutual forms also need the other to exist ----
  // 0..15.
  u8 Friendship(const CNation* other) const;
  // Friendship := the value read as an unsigned 16-bit number, at most 15.
  void SetFriendship(const CNation* other, u32 value);
  void SetFriendshipMutual(CNation* other, u32 value);
  // Friendship := min(friendship + n, 15).
  void AddFriendship(const CNation* other, u32 n);
  void AddFriendshipMutual(CNation* other, u32 n);
  // Friendship := friendship − n, not below 0.
  void ReduceFriendship(const CNation* other, u32 n);
  void ReduceFriendshipMutual(CNation* other, u32 n);

  // The treaty counter 0..120: seasons of peace left, times the treaty divisor.
  u8 TreatyTurns(const CNation* other) const;
  // 120 toward an ally, 36 otherwise; 0 when either does not exist.
  u8 TreatyLimit(const CNation* other) const;
  // Both must exist. A value below 0 or above the limit stores 0; any other is stored.
  void SetTreatyTurns(const CNation* other, s32 value);
  void SetTreatyTurnsMutual(CNation* other, s32 value);
  // Both must exist. Counter := min(counter + n, limit): a counter above the limit, left from
  // an alliance that ended, falls to the limit.
  void AddTreatyTurns(const CNation* other, u32 n);
  void AddTreatyTurnsMutual(CNation* other, u32 n);
  // Counter := counter − n, not below 0.
  void ReduceTreatyTurns(const CNation* other, u32 n);
  void ReduceTreatyTurnsMutual(CNation* other, u32 n);
  // This nation exists, the other exists and is not this one, and the counter is above 0.
  bool HasTreatyWith(const CNation* other) const;
  // The other is given, is not this nation, and there is no treaty with it; an alliance
  // without a running treaty counter is hostile.
  bool IsHostileTo(const CNation* other) const;
  // Each side drops the other as its target and adds 36 to its counter; 1, or 0 when either
  // does not exist.
  int MakeTruce(CNation* other);
  // Both counters 0; a pact in which either leads the other ends. 1, or 0 when either does
  // not exist.
  int BreakTreaty(CNation* other);
  // 1 for two nations of the same culture sphere, 2 otherwise; 0 when either does not exist.
  u8 TreatyDivisor(const CNation* other) const;
  // The counter divided by the divisor, rounded up.
  u8 TreatyTurnsLeft(const CNation* other) const;
  // The same culture sphere.
  bool SameGroup(const CNation* other) const;

  // Both must exist: each side drops the other as its target and gets the alliance bit.
  void FormAlliance(CNation* other);
  // The other exists and is not this nation, and the alliance bit toward it is set.
  bool IsAlliedWith(const CNation* other) const;
  // Clears both alliance bits; 1, or 0 when the other is none, this nation or gone.
  int EndAllianceWith(CNation* other);

  // ---- the planner's stance toward nation index 0..79 ----
  // 0..6 (a stored 7 reads as 6); 0 for any other index.
  u8 Stance(u32 other) const;
  // Stores the value's three low bits; nothing for an index of 80 or more.
  void SetStance(u32 other, u32 value);
  void ClearStances();
  u8& StanceByteField(u32 i) { return i < kStanceBytes ? m_stances[i] : ScratchByte(); }
  // The same by record; none reads 0 and writes nothing.
  u8 StanceToward(const CNation* other) const;
  void SetStanceToward(const CNation* other, u32 value);
  void ClearStanceToward(const CNation* other) { SetStanceToward(other, 0); }

  // ---- joint pact ----
  u8& PactStateField() { return m_pactState; }
  u8 PactState() const { return m_pactState; }
  // The other nation of the pact; 80 = none.
  u8& PactPartnerField() { return m_pactPartner; }
  u8 PactPartner() const { return m_pactPartner; }
  bool InPact() const { return m_pactState != kPactNone; }
  // The leading nation of the pact this one follows; the following nation of the pact it
  // leads; none otherwise.
  CNation* PactLeader() const;
  CNation* PactFollower() const;
  // Follows the leader (taking its target), or with none follows nobody and drops its target.
  void SetPactFollowing(const CNation* leader);
  // Leads the follower, or with none leads nobody.
  void SetPactLeading(const CNation* follower);
  // Ends a pact this nation leads, then leads the follower, who follows it.
  void FormPact(CNation* follower);
  // A pact this nation leads ends for both; a nation that only follows is left as it is.
  void EndPact();
  // This nation leads a pact that the other follows.
  bool LeadsPactWith(const CNation* other) const;

  // ---- culture items 0..79 ----
  u16& CultureItemWordField(u32 w) { return w < kCultureItemWords ? m_cultureItems[w] : ScratchWord(); }
  u16 CultureItemWord(u32 w) const { return w < kCultureItemWords ? m_cultureItems[w] : u16(0); }
  bool OwnsCultureItem(u32 item) const;
  // Nothing for an item of 80 or more.
  void GiveCultureItem(u32 item);
  // Clears the item's bit; nothing for an item of 80 or more.
  void TakeCultureItem(u32 item);
  void ClearCultureItems();
  bool OwnsCultureItemRecord(const CCultureItem* item) const;
  // False when no item has the code.
  bool OwnsCultureItemByCode(u8 code) const;
  // Of the items by code 0..133, one that the other nation owns and this one does not.
  bool LacksCultureItemOf(const CNation* other) const;

  // The nation this one means to attack; 80 = none.
  u8& TargetField() { return m_target; }
  u8 TargetIndex() const { return m_target; }
  // None when the nation does not exist or has no target.
  CNation* Target() const;
  // Stores the nation's index, 80 for none; nothing when this nation does not exist.
  void SetTarget(const CNation* nation);

  // ---- cities, in the order in which they were added ----
  CCityList& Cities() { return m_cities; }
  const CCityList& Cities() const { return m_cities; }
  void AddCity(CCity* city) { m_cities.AddTail(city); }
  // Nothing when the city is not in the list.
  void RemoveCity(const CCity* city) { m_cities.Remove(city); }
  // 0 when the nation does not exist.
  int CityCount() const { return Exists() ? m_cities.GetCount() : 0; }

  // ---- totals over its cities and persons; 0 when the nation does not exist ----
  // The persons of its cities' lists of generals and the units sent out led by a general,
  // less one for the king: −1 for a nation without cities.
  int GeneralCount() const;
  // The soldiers of its cities and of its armies in use.
  u32 SoldierCount() const;
  u32 WoundedCount() const;
  u32 TroopCount() const { return SoldierCount() + WoundedCount(); }
  u32 GoldTotal() const;
  u32 FoodTotal() const;
  // Some city of the nation has units, inside it or sent out.
  bool HasUnits() const;
  // The regions of its cities, each once.
  int CollectAreas(CTypedPtrList<CArea>& list) const;

  // ---- its persons ----
  // Of the generals in the capital's list of generals, other than except, the one with the
  // highest ability total (the first of equals).
  CGeneral* BestGeneralInCapital(const CGeneral* except) const;
  // The first of its generals by ability total, highest first, that is neither person.
  CGeneral* StrongestGeneral(const CGeneral* except1, const CGeneral* except2) const;

  // ---- the nation's turn (NationTurn.cpp) ----
  // The start-of-turn steps 0..8, one per pass of the world's phase 2.
  void TurnMerit();
  void TurnCityIncome();
  void TurnCityUpkeep();
  void TurnCityProducts();
  void TurnCitySoldiers();
  void TurnCityWounded();
  void TurnCapitalCulture();
  void TurnCityTerritory();
  void TurnCityEvents();
  // The command phase: the announcement of a player's turn; a computer nation's whole turn.
  void AnnounceTurn();
  void ComputerTurn();
  // One round of standing orders: 1 when a unit acted, 0 when nothing is left to act.
  int RunStandingOrders();
  // A city of the nation is entrusted to the computer (a policy other than direct rule).
  bool HasEntrustedCity() const;
  // The music of a player's turn; the id started or kept, -1 when nothing was done.
  int PlayTurnMusic(bool playersOnly);
  // The season's product-supply update of every city (a season step calls it).
  void SeasonCityProducts();
  // Work units whose site has left the nation's hands lose their job in hand.
  void CheckWorkSites(bool notify);
  // A son of the king aged 3, 5 or 7 is taught politics or battle by the best tutor of the
  // capital aged 40 or more (a season step calls it for player nations).
  void EducatePrinces();
  // The king's son of age with the best politics (battle) is taught it by the tutor.
  void EducateByPolitics(CGeneral* tutor);
  void EducateByBattle(CGeneral* tutor);
  // Of its persons passing the person query flags and at least minimumAge old, the one with
  // the largest ability × 100 + age (the first of equals).
  CGeneral* BestPersonByPolitics(u32 flags, u32 minimumAge) const;
  CGeneral* BestPersonByBattle(u32 flags, u32 minimumAge) const;
  // Up to n of its generals by kinship rank (the king's family first), the four persons
  // skipped, until one stands further from the king than maximumClass; the number added.
  int CollectGeneralsByKinship(CGeneralList& list, u32 maximumClass, int n, const CGeneral* except1,
                               const CGeneral* except2, const CGeneral* except3, const CGeneral* except4) const;
  // A general in use of this nation, not its king.
  bool IsOwnGeneral(const CGeneral* person) const;
  // One of its generals is among the ten best of an ability.
  bool HasRankedGeneral() const;
  // The generals of this nation whose father is the king.
  int CollectKingsSons(CGeneralList& list) const;
  bool HasSonGeneral() const;
  // How the person stands to the present king: 0 the king himself or none of these, 1 son,
  // 2 father, 3 grandson, 4 grandfather, 5 royal, 6 kin, 7 son-in-law.
  u8 SuccessionRelation(const CGeneral* person) const;

  // ---- changes of the nation as a whole (NationChanges.cpp) ----
  // The nation leaves the world, conquered (none: it perished): the chronicle and the notice,
  // its relations cut, its cities released, its items the conqueror lacks handed over (each
  // but to the spared city), its player place and roads given up; then the record is free.
  // Ends the game when no player nation, or a single nation, is left.
  void Fall(CNation* conqueror, CCity* spared);
  // Every other existing nation drops its friendship, treaty, alliance, stance, target and
  // pacts toward this one, and this one toward it.
  void DetachRelations();
  // Gives the nation an item it does not own: every city of the nation but the spared one
  // that does not hold the item gains the item's amount in the item's technology (announced
  // with announce, the view centred as well with scene); then the nation owns it. True when
  // one of the rises first reached level 20.
  bool AcquireCultureItem(CCultureItem* item, bool announce, bool scene, const CCity* spared);
  // The general leaves the nation's service for good (a player hears his farewell).
  void DismissGeneral(CGeneral* person);
  // A player nation's king hands the throne to the heir chosen in the abdication scene;
  // nothing for a computer nation or without an heir.
  void Abdicate();

  // ---- the king's daughters ----
  // The king has a grown daughter, a general of the nation is no relative of his, and a
  // consort record is free.
  bool CanMarryOffPrincess() const;
  // Empties the list and adds every grown daughter of the king who may marry the suitor; the
  // count.
  int CollectMarriageableDaughters(CDaughterList& list, const CGeneral* suitor) const;
  // A general of the nation, not the king, not royal, no kin of the king and not yet his
  // son-in-law; the king has a grown daughter and no consort of his is the person's daughter.
  bool CanMarryPrincess(const CGeneral* person) const;
  // The general becomes the king's son-in-law: loyalty + 30 + 7 × their culture distance (at
  // most 100), no longer incited, and the daughter his consort; a player nation hears them,
  // counts a clan member and writes a renowned general's marriage into its chronicle.
  // Nothing when every consort record is in use.
  void MarryPrincess(CGeneral* person, CDaughter* daughter);

  // ---- the present reign ----
  u16& PowerField() { return m_power; }
  u16 Power() const { return m_power; }
  // 0..102; 103 = none.
  u8& EpithetField() { return m_epithet; }
  u8 Epithet() const { return m_epithet; }
  // Statistics 1 to 6 are compared by the epithet rules, which keep them as the threat score,
  // the assassination score, relations broken, captives executed, cities founded and battles
  // without a winner.
  u16& ReignStatistic1Field() { return m_reignStatistic1; }
  u16& ReignStatistic2Field() { return m_reignStatistic2; }
  u8& ReignStatistic3Field() { return m_reignStatistic3; }
  u8& ReignStatistic4Field() { return m_reignStatistic4; }
  u8& GeneralsDismissedField() { return m_generalsDismissed; }
  u8& ReignStatistic5Field() { return m_reignStatistic5; }
  // The city dialogs call it the abandon count.
  u8& CitiesAbandonedField() { return m_citiesAbandoned; }
  u16& WarsFoughtField() { return m_warsFought; }
  u16& WarsWonField() { return m_warsWon; }
  u16& ReignStatistic6Field() { return m_reignStatistic6; }
  u8& WarsFoughtUnderKingField() { return m_warsFoughtUnderKing; }
  u8& WarsWonUnderKingField() { return m_warsWonUnderKing; }
  // How the king stands to his predecessor: 0 none, 1 son, 2 father, 3 grandson,
  // 4 grandfather, 5 royal, 6 kin, 7 son-in-law.
  u8& SuccessionRelationField() { return m_successionRelation; }
  // A zero-terminated text in a 17-byte field.
  char* PredecessorNameField() { return m_predecessorName; }
  const char* PredecessorName() const { return m_predecessorName; }
  void SetPredecessorName(const char* text) { StoreName(m_predecessorName, kPredecessorNameSize, text); }
  // Clears the reign's statistics, from the first statistic to the wars won under the king.
  void ClearReignStatistics();
  u8& ChildrenAtAccessionField() { return m_childrenAtAccession; }
  u16& AccessionYearField() { return m_accessionYear; }
  // Seasons of the reign, 0..30 (the court scenes call it the season counter).
  u8& ReignSeasonsField() { return m_reignSeasons; }
  u8 ReignSeasons() const { return m_reignSeasons; }
  void SetReignSeasons(u32 v) { StoreCappedAt30(m_reignSeasons, v); }

  // Every value field in order; the city list is left to the world.
  void Hash(CWorldHash& h) const;

 private:
  CFieldRef16 RelationRef(u32 other, u16 mask) {
    return other < kRelationCount ? CFieldRef16(m_relations[other], mask) : CFieldRef16();
  }
  // The field handed out for an index past an array: cleared each time, so it reads 0 and
  // nothing written to it lasts.
  u8& ScratchByte() {
    m_spareByte = 0;
    return m_spareByte;
  }
  u16& ScratchWord() {
    m_spareWord = 0;
    return m_spareWord;
  }

  u8 m_code;
  char m_name[kNameSize + 1];  // one byte more, always 0, ends even a full field
  u16 m_king;
  u8 m_culture;
  u16 m_relations[kRelationCount];
  u8 m_stances[kStanceBytes];
  u8 m_pactState;
  u8 m_pactPartner;
  u16 m_cultureItems[kCultureItemWords];
  u8 m_target;
  CCityList m_cities;
  u16 m_power;
  u8 m_epithet;
  u16 m_reignStatistic1;
  u16 m_reignStatistic2;
  u8 m_reignStatistic3;
  u8 m_reignStatistic4;
  u8 m_generalsDismissed;
  u8 m_reignStatistic5;
  u8 m_citiesAbandoned;
  u16 m_warsFought;
  u16 m_warsWon;
  u16 m_reignStatistic6;
  u8 m_warsFoughtUnderKing;
  u8 m_warsWonUnderKing;
  u8 m_successionRelation;
  char m_predecessorName[kPredecessorNameSize + 1];  // one byte more, always 0
  u8 m_childrenAtAccession;
  u16 m_accessionYear;
  u8 m_reignSeasons;
  // Not part of the record.
  u8 m_spareByte = 0;
  u16 m_spareWord = 0;
};

// The first nation record (in index order) whose code is the code, when it exists; none
// otherwise, even when a later record has the code.
CNation* FindNationByCode(u8 code);
