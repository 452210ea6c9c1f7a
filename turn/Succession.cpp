// What a change of king does to the nation's generals.
#include "turn/Turn.h"
#include "world/Queries.h"
#include "world/World.h"

void RefreshSonsInLaw(CNation* nation, CGeneral* successor) {
  if (!nation) return;
  CGeneralList generals;
  generals.CollectOfNation(nation, kPersonQueryInUse | kPersonQueryKindGeneral);
  for (CGeneral* general : generals) general->UpdateSonInLawFlag(successor);
}
