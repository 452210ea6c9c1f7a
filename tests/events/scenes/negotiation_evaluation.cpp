// The negotiation's evaluation form, as the computer's envoys ask it in their gift search.
#include <gtest/gtest.h>

#include "events/scenes/NegotiationScene.h"
#include "world/World.h"

TEST(NegotiationEvaluation, TheFormHoldsNoUnitAndAsksTheRules) {
  ResetNegotiationEvaluation();
  CGeneral* envoy = g_World.General(1);
  CNation* own = g_World.Nation(0);
  CNation* target = g_World.Nation(1);
  CNegotiationScene scene(envoy, own, target, 34);
  EXPECT_EQ(scene.Envoy(), nullptr);
  EXPECT_EQ(scene.EnvoyPerson(), envoy);
  EXPECT_EQ(scene.EnvoyNation(), own);
  EXPECT_EQ(scene.TargetNation(), target);
  EXPECT_EQ(scene.Kind(), 34);
  EXPECT_EQ(scene.Result(), -1);
  EXPECT_EQ(scene.Notice(0), nullptr);
  EXPECT_TRUE(scene.Figures().empty());
  EXPECT_EQ(scene.GiftValue(0, 134), 0u);
  EXPECT_EQ(scene.GiftValue(1000, 134), 31u);
  EXPECT_EQ(scene.GiftValue(50000, 134), 141u);
  // A table entry replaced answers instead of the rule, until reset.
  g_NegotiationEvaluation.m_giftValue = [](const CNegotiationScene&, u32 gold, u32) { return gold; };
  EXPECT_EQ(scene.GiftValue(1000, 134), 1000u);
  ResetNegotiationEvaluation();
  EXPECT_EQ(scene.GiftValue(1000, 134), 31u);
}
