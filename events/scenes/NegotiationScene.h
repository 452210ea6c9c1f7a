// The negotiation an envoy opens with the king of another nation over one of the six envoy
// actions (34 alliance .. 39 gift).
#pragma once
#include "world/Values.h"

class CAmbassadorUnit;
class CNation;

class CNegotiationScene {
 public:
  // The envoy (not owned), the nation whose king it meets and the action.
  CNegotiationScene(CAmbassadorUnit* envoy, CNation* target, u32 kind);

  // Decides the negotiation, applies and shows its outcome: 1 when the target side accepts,
  // 0 otherwise; -1 for a kind outside 34..39.
  int Run();

  CAmbassadorUnit* Envoy() const { return m_envoy; }
  CNation* TargetNation() const { return m_target; }
  u8 Kind() const { return m_kind; }

 private:
  CAmbassadorUnit* m_envoy;
  CNation* m_target;
  u8 m_kind;
  int m_result = -1;
};
