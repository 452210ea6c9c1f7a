// Stand-ins until the scenes exist.
#include "events/scenes/NegotiationScene.h"

CNegotiationScene::CNegotiationScene(CAmbassadorUnit* envoy, CNation* target, u32 kind)
    : m_envoy(envoy), m_target(target), m_kind(static_cast<u8>(kind < 255 ? kind : 255)) {}

// Until the scene exists the target side refuses every proposal.
int CNegotiationScene::Run() {
  m_result = m_kind >= 34 && m_kind <= 39 ? 0 : -1;
  return m_result;
}
