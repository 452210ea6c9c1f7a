// The negotiation an envoy opens with the king of another nation over one of the six envoy
// actions (34 alliance .. 39 gift).
#pragma once
#include "world/Values.h"

class CAmbassadorUnit;
class CGeneral;
class CNation;

class CNegotiationScene {
 public:
  // The envoy (not owned), the nation whose king it meets and the action.
  CNegotiationScene(CAmbassadorUnit* envoy, CNation* target, u32 kind);
  // The evaluation form: no unit, nothing shown; only the acceptance rules below are asked.
  CNegotiationScene(CGeneral* person, CNation* personNation, CNation* target, u32 kind);

  // Decides the negotiation, applies and shows its outcome: 1 when the target side accepts,
  // 0 otherwise; -1 for a kind outside 34..39.
  int Run();

  // ---- the acceptance rules' terms ----
  // The target side would take an alliance or a marriage with the gift.
  bool AcceptsAlliance(u32 gold, u32 itemCode, u32 threshold) const;
  // The target's cities lie in or beside the areas of the nation's cities.
  bool BordersWarTarget(const CNation* nation) const;
  u32 GiftValue(u32 gold, u32 itemCode) const;
  u32 DiplomacyBonus() const;

  CAmbassadorUnit* Envoy() const { return m_envoy; }
  CGeneral* EnvoyPerson() const { return m_person; }
  CNation* EnvoyNation() const { return m_envoyNation; }
  CNation* TargetNation() const { return m_target; }
  u8 Kind() const { return m_kind; }

 private:
  CAmbassadorUnit* m_envoy;
  CGeneral* m_person = nullptr;
  CNation* m_envoyNation = nullptr;
  CNation* m_target;
  u8 m_kind;
  int m_result = -1;
};

// The acceptance rules until the scene is built; tests replace entries.
struct CNegotiationEvaluation {
  bool (*m_acceptsAlliance)(const CNegotiationScene& scene, u32 gold, u32 itemCode, u32 threshold);
  bool (*m_bordersWarTarget)(const CNegotiationScene& scene, const CNation* nation);
  u32 (*m_giftValue)(const CNegotiationScene& scene, u32 gold, u32 itemCode);
  u32 (*m_diplomacyBonus)(const CNegotiationScene& scene);
};
extern CNegotiationEvaluation g_NegotiationEvaluation;
// Puts the default entries back: every offer refused.
void ResetNegotiationEvaluation();
