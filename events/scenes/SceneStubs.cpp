// Stand-ins until the scenes exist.
#include "events/scenes/NegotiationScene.h"

// Values above 254 are stored as 255 instead of wrapping. Kind 290 would otherwise become 34 and
// fall into the range that Run answers with 0.
CNegotiationScene::CNegotiationScene(CAmbassadorUnit* envoy, CNation* target, u32 kind)
    : m_envoy(envoy), m_target(target), m_kind(static_cast<u8>(kind < 255 ? kind : 255)) {}

// Until the scene exists the target side refuses every proposal.
int CNegotiationScene::Run() {
  m_result = m_kind >= 34 && m_kind <= 39 ? 0 : -1;
  return m_result;
}

// This form has no ambassador unit: m_envoy stays null, and the person and his nation are held in
// their own fields. Code that reads m_envoy must allow for that.
CNegotiationScene::CNegotiationScene(CGeneral* person, CNation* personNation, CNation* target, u32 kind)
    : m_envoy(nullptr),
      m_person(person),
      m_envoyNation(personNation),
      m_target(target),
      m_kind(static_cast<u8>(kind < 255 ? kind : 255)) {}

namespace {

bool RefuseAlliance(const CNegotiationScene&, u32, u32, u32) { return false; }
bool NoBorder(const CNegotiationScene&, const CNation*) { return false; }
u32 NoValue(const CNegotiationScene&, u32, u32) { return 0; }
u32 NoBonus(const CNegotiationScene&) { return 0; }

// The entries are matched by position, so their order must follow the fields of
// CNegotiationEvaluation.
constexpr CNegotiationEvaluation kRefuseEverything = {RefuseAlliance, NoBorder, NoValue, NoBonus};

}  // namespace

// The four query methods below call through this table without a null check, so a replacement must
// fill the entries they use. The object itself is passed along, which lets a replacement answer
// per scene.
CNegotiationEvaluation g_NegotiationEvaluation = kRefuseEverything;

void ResetNegotiationEvaluation() { g_NegotiationEvaluation = kRefuseEverything; }

// Until the scene exists every offer is refused and a gift is worth nothing.
bool CNegotiationScene::AcceptsAlliance(u32 gold, u32 itemCode, u32 threshold) const {
  return g_NegotiationEvaluation.m_acceptsAlliance(*this, gold, itemCode, threshold);
}
bool CNegotiationScene::BordersWarTarget(const CNation* nation) const {
  return g_NegotiationEvaluation.m_bordersWarTarget(*this, nation);
}
u32 CNegotiationScene::GiftValue(u32 gold, u32 itemCode) const {
  return g_NegotiationEvaluation.m_giftValue(*this, gold, itemCode);
}
u32 CNegotiationScene::DiplomacyBonus() const { return g_NegotiationEvaluation.m_diplomacyBonus(*this); }
