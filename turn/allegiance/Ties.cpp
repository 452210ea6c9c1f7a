// A person's ties abroad, and the loyalty a general's standing and service let one expect.
#include "turn/allegiance/Allegiance.h"
#include "world/World.h"

namespace {

// It selects both the early exit and the comparison, so the four public searches can share one
// loop.
enum class CTie { Relative, Liege };

// The first person in use of the kind, not p and not of the nation, tied to p.
CGeneral* FindTieAbroad(const CGeneral* p, const CNation* n, u8 kind, CTie tie) {
  if (!p) return nullptr;
  // A person without a known father, or below without a liege, cannot match, which spares the walk
  // over all records.
  if (tie == CTie::Relative && p->FatherIndex() == CGeneral::kNoPerson) return nullptr;
  if (tie == CTie::Liege && !p->Liege()) return nullptr;
  for (u32 i = 0; i < kPersonCount; ++i) {
    CGeneral* candidate = g_World.General(i);
    // A null nation excludes only candidates who have none themselves. Among several matches the
    // lowest record number wins.
    if (candidate == p || candidate->Kind() != kind || candidate->Nation() == n) continue;
    if (tie == CTie::Relative ? p->IsRelative(candidate) : p->IsBoundTo(candidate)) return candidate;
  }
  return nullptr;
}

}  // namespace

CGeneral* FindRelativeKingAbroad(const CGeneral* p, const CNation* n) {
  return FindTieAbroad(p, n, CGeneral::kKindKing, CTie::Relative);
}

CGeneral* FindLiegeKingAbroad(const CGeneral* p, const CNation* n) {
  return FindTieAbroad(p, n, CGeneral::kKindKing, CTie::Liege);
}

CGeneral* FindRelativeGeneralAbroad(const CGeneral* p, const CNation* n) {
  return FindTieAbroad(p, n, CGeneral::kKindGeneral, CTie::Relative);
}

CGeneral* FindLiegeGeneralAbroad(const CGeneral* p, const CNation* n) {
  return FindTieAbroad(p, n, CGeneral::kKindGeneral, CTie::Liege);
}

u16 YearsOfServiceChance(u32 years) {
  static constexpr u16 kChance[] = {0, 20, 50, 100};
  // The test keeps 0 years from wrapping below zero. Years 0 and 1 give 0, 2 gives 20, 3 gives 50,
  // and 4 or more give 100.
  const u32 step = years > 1 ? years - 1 : 0;
  return kChance[step < 3 ? step : 3];
}

u8 ExpectedLoyalty(const CGeneral* person) {
  // A null person falls to the default of 100, which leaves no margin in RebellionTest, just as
  // for royal kin. The lower the value, the more room that test finds for revolt.
  switch (person ? person->StatusClass() : CGeneral::kStatusNone) {
    case CGeneral::kStatusKing: return 0;
    case CGeneral::kStatusRoyal: return 100;
    case CGeneral::kStatusKin: return 85;
    case CGeneral::kStatusSonInLaw: return 70;
    case CGeneral::kStatusSameCulture: return 55;
    case CGeneral::kStatusOtherCulture: return 40;
    default: return 100;
  }
}
