// The routines a city plan's dealt-out order kinds call. The defaults are the city plan's own
// routines; tests replace entries, and ResetOrderRoutines puts the defaults back.
#pragma once
#include "world/Values.h"

class CCityPlan;

struct COrderRoutines {
  // Each takes from the count what it used and leaves the rest in it.
  void (*m_orderArmies)(CCityPlan& plan, u8& count, u8 purpose);
  void (*m_orderWorks)(CCityPlan& plan, u8& n, u8 group);
  void (*m_orderPortWorks)(CCityPlan& plan, u8& count);
  void (*m_orderTechWorks)(CCityPlan& plan, u8& count);
  void (*m_orderGoodsTransport)(CCityPlan& plan, u8& count);
  void (*m_moveGenerals)(CCityPlan& plan, u8& count);
  void (*m_orderSpies)(CCityPlan& plan, u8& count);
  // Each uses one general when it succeeds.
  bool (*m_recruitFreePerson)(CCityPlan& plan);
  bool (*m_orderSettlers)(CCityPlan& plan);
  bool (*m_orderRoads)(CCityPlan& plan);
  bool (*m_orderCaravans)(CCityPlan& plan);
  bool (*m_sendEnvoy)(CCityPlan& plan);
  void (*m_arrangeConsorts)(CCityPlan& plan);
};
extern COrderRoutines g_OrderRoutines;
void ResetOrderRoutines();
