// What the lives of persons call outside the world model: the succession when a king dies,
// the two historical births of their scenarios and the education of a newborn prince. The
// defaults are the turn engine's and the events'; tests may replace entries.
#pragma once
#include "world/Values.h"

class CGeneral;
class CNation;

struct CPersonLifeServices {
  // The heir chosen and crowned, or none when the line ends.
  CGeneral* (*m_kingDies)(CGeneral* king, CNation* captor);
  // Birth k (0 scenario 0's, 1 scenario 2's): its condition (non-zero: it may happen) and the
  // event that brings the son into the world.
  s32 (*m_birthCondition[2])();
  void (*m_birthEvent[2])();
  void (*m_educatePrince)(CGeneral* son);
};
extern CPersonLifeServices g_PersonLifeServices;
// Puts the default services back.
void ResetPersonLifeServices();
