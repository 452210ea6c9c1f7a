// The negotiation an envoy opens with the king of another nation over one of the six envoy
// actions (34 alliance, 35 marriage, 36 break, 37 threat, 38 joint war, 39 gift). With a
// player on either side it is staged in the scene window; between computer nations the same
// decision runs without one. What the players read afterwards waits in up to three notices.
#pragma once
#include "events/scenes/Scene.h"
#include <vector>

#include "world/Values.h"

class CAmbassadorUnit;
class CCity;
class CDaughter;
class CGeneral;
class CNation;

// A notice shown after the scene: spoken by a person, or by a copy of a daughter, or a plain
// message box. Owns its text and the daughter copy.
class CDeferredNotice {
 public:
  CDeferredNotice() = default;
  ~CDeferredNotice();
  CDeferredNotice(const CDeferredNotice&) = delete;
  CDeferredNotice& operator=(const CDeferredNotice&) = delete;
  void Set(CGeneral* speaker, const char* text);
  // The notice takes the copy.
  void SetDaughter(CDaughter* copy, const char* text);
  void Show() const;
  bool IsEmpty() const { return m_text == nullptr; }
  const char* Text() const { return m_text; }
  CGeneral* Speaker() const { return m_speaker; }
  const CDaughter* Daughter() const { return m_daughter; }

 private:
  CGeneral* m_speaker = nullptr;
  CDaughter* m_daughter = nullptr;
  char* m_text = nullptr;
};

class CNegotiationScene : public CScene {
 public:
  static constexpr u32 kNoItem = 134;
  static constexpr int kNoticeCount = 3;

  // The envoy (not owned), the nation whose king it meets and the action.
  CNegotiationScene(CAmbassadorUnit* envoy, CNation* target, u32 kind);
  // The evaluation form: no unit, nothing shown; only the acceptance rules below are asked.
  CNegotiationScene(CGeneral* person, CNation* personNation, CNation* target, u32 kind);
  ~CNegotiationScene() override;

  // Decides the negotiation, applies and shows its outcome: 1 when it was concluded, 0 when
  // refused or when there was nothing to negotiate; -1 for a kind outside 34..39.
  int Run();
  int Negotiate();

  u8 GetBackground() override;
  void Play() override;
  void Step() override { StepSpeech(); }
  // The window closes only once the negotiation has been played.
  int CanExit() override { return m_played; }

  // ---- the acceptance rules and their terms ----
  bool IsPlayerInvolved() const { return m_envoyPlayer || m_targetPlayer; }
  bool IsEnvoyPlayer() const { return m_envoyPlayer != 0; }
  bool IsTargetPlayer() const { return m_targetPlayer != 0; }
  u32 BaseGoodwill() const;
  u32 Persuasion() const;
  u32 GiftValue(u32 gold, u32 itemCode) const;
  u32 DiplomacyBonus() const;
  // The target side would take an alliance or a marriage with the gift.
  bool AcceptsAlliance(u32 gold, u32 itemCode, u32 threshold) const;
  bool AcceptsJointWar(u32 gold, u32 itemCode, u32 threshold) const;
  bool AcceptsThreat() const;
  bool AcceptsPresent(u32 gold, u32 itemCode) const;
  // The target has no treaty with the nation and is in no joint pact.
  bool IsFreeForJointWar(const CNation* nation) const;
  // The target's cities lie in or beside the areas of the nation's cities (never with a
  // treaty between them).
  bool BordersWarTarget(const CNation* nation) const;
  static u32 MilitaryWeight(const CNation* nation);

  CAmbassadorUnit* Envoy() const { return m_envoy; }
  CGeneral* EnvoyPerson() const { return m_person; }
  CNation* EnvoyNation() const { return m_envoyNation; }
  CNation* TargetNation() const { return m_target; }
  CGeneral* TargetKing() const { return m_targetKing; }
  u8 Kind() const { return m_kind; }
  int Result() const { return m_result; }
  const CDeferredNotice* Notice(int i) const { return i >= 0 && i < kNoticeCount ? m_notices[i] : nullptr; }
  // The war target of the last joint-war proposal (none when no candidate was found).
  CNation* WarTarget() const { return m_warTarget; }

 private:
  void BuildStage();
  void Greet();
  bool AskAccept() const;
  bool OfferGift(u32& gold, u32& itemCode, bool present);
  void DeliverGift(u32 gold, u32 itemCode);
  void Reply(bool accepted, const char* kingLine);
  void Refuse();
  void SoftenRelations();
  void ResentThreat();
  void KingSays(const char* text);
  void EnvoySays(const char* text);
  void SetNotice(int i, CGeneral* speaker, const char* text);
  void PlayEffect(int effect) const;
  // The player's answer to an alliance or a marriage: no while the target is pledged against
  // the envoy nation.
  bool PlayerAnswerToAlliance();
  CGeneral* EnvoyKing() const;
  CCity* TargetCity() const;

  int ProposeAlliance();
  int ProposeMarriage();
  int BreakRelations();
  int Threaten();
  int ProposeJointWar();
  int PresentGift();

  u8 m_kind;
  CAmbassadorUnit* m_envoy;
  CNation* m_envoyNation = nullptr;
  CGeneral* m_person = nullptr;
  CNation* m_target;
  CGeneral* m_targetKing = nullptr;
  u32 m_envoyPlayer = 0;
  u32 m_targetPlayer = 0;
  int m_result = -1;
  CDeferredNotice* m_notices[kNoticeCount] = {};
  CNation* m_warTarget = nullptr;
  int m_played = 0;
};

// Where the rules are asked; the defaults are the scene's own rules. Tests replace entries to
// script the computer player's gift search.
struct CNegotiationEvaluation {
  bool (*m_acceptsAlliance)(const CNegotiationScene& scene, u32 gold, u32 itemCode, u32 threshold);
  bool (*m_bordersWarTarget)(const CNegotiationScene& scene, const CNation* nation);
  u32 (*m_giftValue)(const CNegotiationScene& scene, u32 gold, u32 itemCode);
  u32 (*m_diplomacyBonus)(const CNegotiationScene& scene);
};
extern CNegotiationEvaluation g_NegotiationEvaluation;
// Puts the scene's own rules back.
void ResetNegotiationEvaluation();

// What the negotiations ended in over a game, by kind 34..39: refused (0) and concluded (1).
struct CThreatSubmission {
  u8 target;      // the nation that gave itself up
  u8 threatener;  // the envoy's nation
  u16 king;       // the target's king until then
  bool citiesPassed;  // every city of the target was the threatener's when it fell
};
struct CNegotiationTally {
  u32 outcomes[6][2] = {};
  // The submissions since the autoplayer last looked.
  std::vector<CThreatSubmission> submissions;
};
extern CNegotiationTally g_NegotiationTally;
