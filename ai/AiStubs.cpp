// Stand-ins until the domestic order kinds exist: each uses no general and gives no order.
#include "ai/CityPlan.h"

void CCityPlan::OrderWorks(u8&, u8) {}
void CCityPlan::OrderPortWorks(u8&) {}
void CCityPlan::OrderTechWorks(u8&) {}
bool CCityPlan::RecruitFreePerson() { return false; }
bool CCityPlan::OrderSettlers() { return false; }
bool CCityPlan::OrderRoads() { return false; }
bool CCityPlan::OrderCaravans() { return false; }
bool CCityPlan::SendEnvoy() { return false; }
void CCityPlan::OrderGoodsTransport(u8&) {}
void CCityPlan::MoveGenerals(u8&) {}
void CCityPlan::ArrangeConsorts() {}
void CCityPlan::OrderSpies(u8&) {}
