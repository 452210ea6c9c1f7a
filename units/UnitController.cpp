/*
 * Builds a controller bound to the given map, with nothing selected.
 */
#include "units/UnitController.h"

CUnitController::CUnitController(CWorldMap* map) : m_map(map) {}
