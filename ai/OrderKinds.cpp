/*
 * Answers how urgent one order kind is for a city by a plain lookup in a constant table indexed by
 * planning style, then order kind, then city mode. The rows stand in the numeric order of the
 * kOrder constants, so inserting or renumbering a kind means moving its row in all three style
 * blocks.
 */
#include "ai/OrderKinds.h"

namespace {

constexpr u8 X = kLevelUnused;

// By style, kind and mode (attack, defend, alert, develop, prosper).
constexpr u8 kLevels[kPlanStyleCount][kOrderKindCount][kPlanModeCount] = {
    {
        {1, 1, X, X, X},
        {2, X, 2, 1, X},
        {2, X, 2, 1, X},
        {X, 2, 1, 2, X},
        {1, X, 1, 1, X},
        {2, X, 1, 1, X},
        {1, X, 3, 2, 1},
        {X, X, 2, 2, 1},
        {X, X, 1, 1, X},
        {1, 0, 0, 1, 1},
        {3, 3, 3, 0, 0},
        {3, 3, 3, 0, 0},
        {3, 3, 3, 0, 0},
        {X, 0, 0, X, X},
        {2, X, 2, X, X},
    },
    {
        {0, 0, X, X, X},
        {1, X, 1, 1, X},
        {1, X, 1, 1, X},
        {X, 2, 1, 2, X},
        {X, X, 1, 1, X},
        {2, X, 1, 1, X},
        {X, 0, 0, 2, 1},
        {X, X, 2, 2, 1},
        {X, X, 2, 1, X},
        {1, 0, 1, 1, 1},
        {2, 2, 1, 0, 0},
        {2, 2, 0, 0, 0},
        {2, 2, 0, 0, 0},
        {X, 0, X, X, X},
        {2, 2, 2, X, X},
    },
    {
        {0, 1, 1, X, X},
        {2, X, 1, 1, X},
        {1, X, 1, 1, X},
        {X, 2, 1, 2, X},
        {X, X, 2, 1, X},
        {X, X, 2, 1, X},
        {X, X, 0, 2, 1},
        {X, X, 3, 3, 1},
        {X, X, 1, 1, X},
        {1, 0, 1, 1, 1},
        {1, 1, 0, 0, 0},
        {1, 1, 0, 0, 0},
        {1, 1, 0, 0, 0},
        {X, 0, 2, X, X},
        {2, X, 2, X, X},
    },
};

}  // namespace

// Style 1, kind 10 (goods transport) and mode 2 (alert) give 1.
u8 OrderKindLevel(u32 style, u32 kind, u32 mode) {
  // The arguments are unsigned, so a negative value converted on the way in becomes huge and is
  // caught here too.
  if (style >= kPlanStyleCount || kind >= kOrderKindCount || mode >= kPlanModeCount) return kLevelUnused;
  return kLevels[style][kind][mode];
}
