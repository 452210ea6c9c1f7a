#include "turn/newruler/NewRulerScene.h"

#include "turn/names/Namers.h"
#include "world/World.h"
#include "world/nation/Nation.h"
#include "world/person/General.h"
#include "world/person/Wife.h"

namespace {

constexpr u8 kCreatedQueenCode = 255;

}  // namespace

CNewRulerScene::CNewRulerScene(CNation* nation)
    : m_nation(nation), m_king(nation != nullptr ? nation->King() : nullptr) {
  if (m_king == nullptr) return;
  m_queen = g_World.FreeWifeSlot();
  if (m_queen == nullptr) return;
  m_queen->Clear();
  m_queen->IdField() = kCreatedQueenCode;
  m_queen->OriginAreaField() = m_king->OriginAreaIndex();
  m_queen->SetHusband(m_king->Index());
  m_queen->FatherField() = CGeneral::kNoPerson;
  m_queen->SkillField().Assign(Random(10));
  m_queen->StateAssign(CWife::kStateMarried);
  m_queen->PregnancyAssign(0);
  m_queen->SetExpectsSon(false);
  m_queen->SetExpectsDaughter(false);
  m_queen->SetBuiltIn(false);
  m_queen->MarriageYearField().Assign(g_World.Year());
  m_queen->FaceField() = m_queen->PickFace();
  CWomanNamer namer(m_queen);
}

CNewRulerScene::~CNewRulerScene() = default;
