// Stand-ins of the map view until it exists.
#include "app/frame/Tarvas3View.h"

void CTarvas3View::CentreOn(const CMapPoint&, BOOL) {}
