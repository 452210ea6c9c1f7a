// Stand-in for the new ruler's start scene until it is built.
#include "turn/newruler/NewRulerScene.h"
#include "turn/newruler/NewRulerStore.h"
#include "turn/Turn.h"

// The court talk that presents the queen.
void CNewRulerScene::Run() {}
