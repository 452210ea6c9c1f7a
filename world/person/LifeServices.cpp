/*
 * Keeps the live service table beside a constant default, which is copied whole at startup and
 * again on reset.
 */
#include "world/person/LifeServices.h"

#include "events/Events.h"
#include "turn/Turn.h"

namespace {

constexpr CPersonLifeServices kDefaultServices = {
    KingDies, {CondEvent50, CondEvent51}, {ActEvent50, ActEvent51}, EducatePrince,
};

}  // namespace

CPersonLifeServices g_PersonLifeServices = kDefaultServices;

void ResetPersonLifeServices() { g_PersonLifeServices = kDefaultServices; }
