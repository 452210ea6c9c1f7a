/*
 * Keeps the field's objects in step with what happens to them: their place, defence, fire and, for
 * gates, the edge between cells. Damage from TakeAttack and BurnStep goes through SetDefence,
 * which at 0 destroys a gate through SetGateState or fells a palace. Gate setters also write the
 * edge flags in the field, so state, marks and edge stay together only when changed through them.
 */
#include "battle/field/FieldObject.h"

#include "app/frame/Tarvas3App.h"
#include "battle/field/WarField.h"
#include "battle/field/WarGeometry.h"
#include "battle/forces/WarCorps.h"
#include "world/person/General.h"
#include "world/World.h"

namespace {

// The update hint that redraws an installation's picture.
constexpr u32 kHintWarObjectChanged = 23;

}  // namespace

// ---- the base ----

void CWarFieldObject::ResetMarks() { SetMark(kMarkContactTarget | kMarkRangedTarget | kMarkMeleeTarget, false); }

void CWarFieldObject::PlaceAt(const CMapPoint& cell) {
  m_position = cell;
  const CMapPoint picture = CellToScreenPoint(cell);
  m_picture = CMapPoint(picture.x, static_cast<s16>(picture.y - 32));
}

void CWarFieldObject::SetVariant(u32 code) { m_variant = static_cast<u8>(code); }

// ---- installations ----

void CWarInstallation::SetVariant(u32 code) {
  VariantField() = static_cast<u8>(code - 1);
  u32 type = kGate;
  if (code == 1) type = kPalace;
  else if (code >= 2 && code <= 4) type = kHouse;
  else if (code >= 5 && code <= 12) type = kWallPiece;
  SetFieldU16(m_word, kTypeMask, type);
}

const char* CWarInstallation::Name() const { return IsGate() ? "성문" : "궁전"; }

// A value above 0 stands a fallen palace up again, but does not rebuild a destroyed gate.
void CWarInstallation::SetDefence(u32 value) {
  const u32 defence = value < kMaxDefence ? value : kMaxDefence;
  SetDefenceBits(defence);
  if (defence > 0) {
    if (IsPalace()) SetState(kPalaceStanding);
    return;
  }
  if (IsGate()) {
    SetGateState(2);
  } else if (IsPalace()) {
    SetState(kPalaceFallen);
    SetBurning(false);
  }
}

u16 CWarInstallation::ReduceDefence(u32 n) {
  const u32 defence = Defence();
  SetDefence(defence > n ? defence - n : 0);
  return Defence();
}

// For a branch with no rule of its own, power 30 under a siege general makes d 180; defence 150
// halves it to 90, a distance of 6 leaves 45, and the nation's item 30. The result is the defence
// left, not the damage.
u16 CWarInstallation::TakeAttack(const CWarCorps& corps, u32 command) {
  const CGeneral* general = corps.General();
  u32 d = corps.CommandPower(command) * (general && general->HasSiegeSpecialty() ? 6u : 4u);
  if (corps.BranchKind() == 7) d = d * 6 < 100 ? d * 6 : 100;
  d /= (Defence() + 100u) / 100u;
  if (d > 100) d = d / 10 + 100;
  // From 11 cells away and beyond an attack does nothing.
  const int distance = WarCellDistance(corps.Position(), Position());
  d = distance < 11 ? static_cast<u32>(11 - distance) * d / 10 : 0;
  const u8 kind = corps.BranchKind();
  if (kind == 2 || kind == 3 || kind == 5) d /= 5;
  const CNation* defenders = g_World.Battle().SideNation();
  if (defenders && defenders->OwnsCultureItemByCode(kFortificationItemCode)) d = d * 2 / 3;
  return ReduceDefence(d);
}

u8 CWarInstallation::FacingDirection() const {
  const u8 code = Code();
  return code >= 13 && code <= 16 ? static_cast<u8>(code - 13) : kWarSameCell;
}

// 0 closes the gate, 1 opens it, and a higher value destroys it, which sets it open too.
void CWarInstallation::SetGateState(u32 state) {
  constexpr u8 kOpenBits = CWarEdge::kPassable | CWarEdge::kOpenToContact | CWarEdge::kOpenToSight;
  if (state <= 1) {
    SetFieldU16(m_word, kOpenMask, state);
    if (CWarEdge* edge = m_field.EdgeAt(Position(), kWarSouth)) edge->Assign(kOpenBits, state != 0);
    SetState(state != 0 ? kGateOpen : kGateClosed);
    return;
  }
  SetState(kGateDestroyed);
  SetFieldU16(m_word, kOpenMask, 1);
  if (CWarEdge* edge = m_field.EdgeAt(Position(), FacingDirection())) {
    edge->Set(kOpenBits);
    edge->Clear(CWarEdge::kBurning);
  }
  if (IsBurning()) {
    SetMark(kMarkBurning, false);
    if (g_World.Battle().IsShown()) CTarvas3App::UpdatePanes(kHintWarObjectChanged, 1, this, 0);
  }
}

void CWarInstallation::SetBurning(bool on) {
  SetMark(kMarkBurning, on);
  if (!IsGate()) return;
  if (CWarEdge* edge = m_field.EdgeAt(Position(), kWarSouth)) {
    edge->Assign(CWarEdge::kBurning, on);
    // Fire bars contact through an open gate but leaves it passable. Once the fire is out, contact
    // returns only if the edge is passable.
    edge->Assign(CWarEdge::kOpenToContact, edge->Has(CWarEdge::kPassable) && !on);
  }
}

// False means the fire is over: put out, or no defence left to burn. Defence 200 with a roll of 10
// falls to 200 * 80 / 100 = 160.
bool CWarInstallation::BurnStep(bool extinguish) {
  if (extinguish || Chance(ExtinguishChance())) {
    SetBurning(false);
    return false;
  }
  SetDefence(Defence() * (70u + Random(26)) / 100u);
  return Defence() > 0;
}

// Defence 300, architecture 50 and style 3 give 30 + 10 + 20 = 60. The item's 20 comes after the
// cap, so the result can reach 120. As fire eats the defence, the chance falls.
u16 CWarInstallation::ExtinguishChance() const {
  static constexpr u16 kStyleFactor[7] = {1, 1, 0, 2, 2, 2, 2};
  const CMapPoint& cell = g_World.Battle().Cell();
  const CCity* city = g_World.Map().CitySiteAt(cell);
  u8 style = 0;
  u32 architecture = 0;
  bool fortified = false;
  if (city != nullptr) {
    style = city->Style();
    architecture = city->TechLevel(CCity::kTechArchitecture);
    const CNation* owner = city->OwnerNation();
    fortified = owner != nullptr && owner->OwnsCultureItemByCode(kFortificationItemCode);
  } else {
    g_World.Map().StyleAt(cell, style);
  }
  if (style > 6) style = 0;
  u32 p = Defence() / 10u + architecture / 5u + 10u * kStyleFactor[style];
  if (p > 100) p = 100;
  if (fortified) p += 20;
  return static_cast<u16>(p);
}

// A gate at (4, 7) touches its own cell and (4, 8); a palace needs a distance of exactly 1. Houses
// and wall pieces touch nothing.
bool CWarInstallation::IsAdjacentTo(const CMapPoint& p) const {
  const CMapPoint& at = Position();
  if (IsPalace()) return WarCellDistance(p, at) == 1;
  if (IsGate()) return p.x == at.x && (p.y == at.y || p.y == at.y + 1);
  return false;
}

// ---- display effects ----

CWarEffect* CWarEffectList::AddEffect(u16 request, const CMapPoint& picturePosition, std::uintptr_t parameter) {
  // The low byte must mark an object effect, and the high byte is its kind. Another request
  // creates nothing and gives null.
  if ((request & 0xFFu) != kWarObjectEffect) return nullptr;
  CWarEffect* effect = AddTail(new CWarEffect);
  effect->SetEffectKind(request >> 8);
  effect->SetMark(CWarFieldObject::kMarkContactTarget, false);
  effect->ParameterField() = parameter;
  effect->PicturePositionField() = picturePosition;
  return effect;
}

// The result is 0 whether or not the object was in the list.
int CWarEffectList::RemoveObject(const CWarFieldObject* object, bool destroy) {
  Remove(object, destroy);
  return 0;
}
