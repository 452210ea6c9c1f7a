// The negotiation's evaluation form, as the computer's envoys ask it before the scene exists.
#include <gtest/gtest.h>

#include "events/scenes/NegotiationScene.h"
#include "world/World.h"

TEST(NegotiationEvaluation, RefusesEveryOfferUntilTheSceneExists) {
  ResetNegotiationEvaluation();
  CGeneral* envoy = g_World.General(1);
  CNation* own = g_World.Nation(0);
  CNation* target = g_World.Nation(1);
  const CNegotiationScene scene(envoy, own, target, 34);
  EXPECT_EQ(scene.Envoy(), nullptr);
  EXPECT_EQ(scene.EnvoyPerson(), envoy);
  EXPECT_EQ(scene.EnvoyNation(), own);
  EXPECT_EQ(scene.TargetNation(), target);
  EXPECT_EQ(scene.Kind(), 34);
  for (u32 gold : {0u, 1000u, 20000u, 50000u}) {
    EXPECT_FALSE(scene.AcceptsAlliance(gold, 134, 160));
    EXPECT_EQ(scene.GiftValue(gold, 134), 0u);
  }
  EXPECT_FALSE(scene.BordersWarTarget(g_World.Nation(2)));
  EXPECT_EQ(scene.DiplomacyBonus(), 0u);
}
