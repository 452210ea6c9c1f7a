// The set-up passes between the start and the first day, and the deployment of the corps.
#include "app/sound/SoundManager.h"
#include "app/frame/Tarvas3Doc.h"
#include "battle/Battle.h"
#include "battle/ai/WarAI.h"
#include "battle/field/WarField.h"
#include "battle/field/WarPointList.h"
#include "battle/forces/WarArmy.h"
#include "battle/forces/WarCorps.h"
#include "battle/forces/WarLists.h"
#include "battle/screen/WarScreens.h"
#include "units/army/ArmyUnit.h"
#include "world/World.h"

namespace {

// Carries a battle from its start to its first day and puts the corps on the field. SetUpStep does
// one pass per call and keeps the pass number in the day counter, which the last pass sets back to
// zero. Deploy sorts the field's cells into zone lists, draws cells for each army by its entry,
// and hands corps and cell to PlaceCorps. The cells' occupant pointers are the shared record of
// what is taken, so armies earlier in the list choose first.
constexpr u8 kZoneSide0 = 1;
constexpr u8 kZoneSide1 = 2;
constexpr u8 kZoneSide2 = 4;
constexpr u8 kZoneSide3 = 8;
constexpr u8 kZoneMiddle = 15;
constexpr u32 kCorpsPerArmy = 5;

// The deployment's six lists.
struct CZones {
  CWarPointList side[4];
  CWarPointList middle;
  CWarPointList castle;
};

void BuildZones(const CWarField& field, CZones& zones) {
  // Cells are visited in index order, so each list runs from the lowest index to the highest, and
  // Deploy's picks from both ends work on that order.
  for (int i = 0; i < kWarCellCount; ++i) {
    const CWarCell& cell = field.Cell(i);
    const CMapPoint p = WarCellPoint(i);
    switch (cell.Zone()) {
      case kZoneSide0: zones.side[0].AddTailCopy(p); break;
      case kZoneSide1: zones.side[1].AddTailCopy(p); break;
      case kZoneSide2: zones.side[2].AddTailCopy(p); break;
      case kZoneSide3: zones.side[3].AddTailCopy(p); break;
      case kZoneMiddle: (cell.IsCastleInterior() ? zones.castle : zones.middle).AddTailCopy(p); break;
      // A cell with another zone value, such as 3, joins no list, so no corps is deployed there.
      default: break;
    }
  }
}

bool IsFree(const CWarField& field, const CMapPoint& p) { return field.Cell(p).Occupant() == nullptr; }

// Appends the free cells of the list that T does not hold yet.
void AddFreeCells(const CWarField& field, const CWarPointList& from, CWarPointList& t) {
  for (const CMapPoint& p : from) {
    if (!IsFree(field, p)) continue;
    bool listed = false;
    // Cells already picked from a zone are still in the whole lists, so without this test T could
    // name one cell twice.
    for (const CMapPoint& q : t) listed = listed || q == p;
    if (!listed) t.AddTailCopy(p);
  }
}

// The entry direction of the first attacking main army; 4 when there is none.
u32 AttackersEntry(const CWarArmyList& armies) {
  for (const CWarArmy* a : armies)
    if (a->IsAttackerSide() && !a->IsSupport()) return a->Entry();
  return CWarArmy::kEntryOnBattleCell;
}

}  // namespace

bool CBattle::SetUpStep() {
  const u32 pass = DayCounter();
  switch (pass) {
    case 0:
      delete m_field;
      m_field = new CWarField;
      if (!CreateField()) {
        m_state = kBattleIdle;
        return false;
      }
      break;
    case 1:
      delete m_aiState;
      m_aiState = new CWarAIState;
      delete m_infoDlg;
      m_infoDlg = new CWarInfoDlg;
      break;
    case 2: Deploy(); break;
    default: {
      if (m_infoDlg) m_infoDlg->Queue().Clear();
      SetWeather(1);
      if (IsSiege() && !HoldsCastle() && m_field)
        if (CWarInstallation* gate = m_field->Gate(); gate && !gate->IsGateOpen()) gate->OpenGate();
      if (IsShown()) {
        m_graphics = new CWarGraphics;
        m_graphics->AddRef();
        m_animator = new CWarAnimator;
        if (!m_graphics->BuildFieldPicture()) {
          // No field picture: the battle goes on unseen, every corps with the computer.
          m_graphics->Release();
          m_graphics = nullptr;
          delete m_animator;
          m_animator = nullptr;
          // Clearing the flag makes the second IsShown test below fail, which skips the dialog,
          // the day order and the music.
          SetFieldU32(m_flags, kShownMask, 0);
          if (m_armies)
            for (CWarArmy* army : *m_armies) army->CorpsList().SetDelegated(true);
        }
      }
      if (IsShown()) {
        if (m_infoDlg) m_infoDlg->Create(CWarInfoDlg::kTemplate);
        BuildDayOrder();
        if (CTarvas3Doc* doc = g_World.DocumentField()) doc->EnterWarDisplay();
        ShowBattleCommandBar(false);
        theSoundManager.StartMusic(ChooseBattleMusic(), TRUE, FALSE);
      }
      m_state = kBattleDayStart;
      SetFieldU32(m_flags, kDayCounterMask, 0);
      return true;
    }
  }
  SetFieldU32(m_flags, kDayCounterMask, pass + 1 < 10 ? pass + 1 : 10);
  return true;
}

bool CBattle::CreateField() { return m_field && m_field->LoadField(); }

void CBattle::Deploy() {
  if (m_field == nullptr || m_armies == nullptr) return;
  CZones zones;
  BuildZones(*m_field, zones);
  // The lists before any army took from them: a short list is filled from its free cells.
  const CZones whole = zones;
  for (CWarArmy* army : *m_armies) {
    const u32 entry = army->Entry();
    CWarPointList t;
    if (entry == CWarArmy::kEntryOnBattleCell && IsSiege()) {
      if (HoldsCastle()) {
        t.AppendAll(zones.castle);
      } else {
        t.AppendAll(zones.middle);
        // The head of T goes to the first slot, so when the castle is not held the first corps
        // still gets the last castle cell if it is free.
        if (!zones.castle.IsEmpty()) t.AddHeadCopy(zones.castle.GetAt(zones.castle.GetCount() - 1));
      }
    } else {
      CWarPointList& l = entry < 4 ? zones.side[entry] : zones.middle;
      const CWarPointList& all = entry < 4 ? whole.side[entry] : whole.middle;
      // Picks alternate between tail and head, and each goes to the front of T. From cells c0 to
      // c9 the picks are c9, c0, c8, c1, c7, so T reads c7, c1, c8, c0, c9 and slot 0 is offered
      // c7. Removing the picks leaves other cells for the next army with the same entry.
      for (u32 k = 0; k < kCorpsPerArmy && !l.IsEmpty(); ++k) {
        const int at = k % 2 == 0 ? l.GetCount() - 1 : 0;
        t.AddHeadCopy(l.GetAt(at));
        l.RemoveAtAndFree(at);
      }
      // With three picks, say, T grows by the free cells of the army's own zone first and of the
      // middle second, so the middle is used last.
      if (t.GetCount() < static_cast<int>(kCorpsPerArmy)) {
        AddFreeCells(*m_field, all, t);
        AddFreeCells(*m_field, whole.middle, t);
      }
    }
    // Corps in slot order up to the first empty slot, each on the next free cell of T; a
    // corps without one stays off the field.
    const CArmyUnit* unit = army->ArmyUnit();
    int next = 0;
    bool placing = unit != nullptr;
    for (u32 n = 0; n < kCorpsPerArmy; ++n) {
      CWarCorps* corps = army->Corps(n);
      // Once false, this stays false: with soldiers in slots 0, 1 and 3 but none in slot 2, the
      // corps of slot 3 is kept off the field too.
      if (placing && !unit->TroopSlot(n).HasSoldiers()) placing = false;
      if (corps == nullptr) continue;
      while (placing && next < t.GetCount() && !IsFree(*m_field, t.GetAt(next))) ++next;
      if (placing && next < t.GetCount()) {
        PlaceCorps(t.GetAt(next++), army, n);
      } else {
        corps->SetFlag(CWarCorps::kOnFieldMask, 0);
      }
    }
  }
}

void CBattle::PlaceCorps(const CMapPoint& position, CWarArmy* army, u32 number) {
  CWarCorps* corps = army ? army->Corps(number) : nullptr;
  if (corps == nullptr || m_field == nullptr) return;
  corps->PlaceAt(position);
  // Corps and cell must name each other; IsFree reads this pointer, so the next corps passes over
  // the cell.
  m_field->Cell(position).OccupantField() = corps;
  corps->SetFlag(CWarCorps::kOnFieldMask, 1);

  const u32 e = army->Entry();
  const u32 a = m_armies ? AttackersEntry(*m_armies) : CWarArmy::kEntryOnBattleCell;
  // This facing stays when neither the army nor the first attacking main army has a side entry. In
  // a siege the facing is then narrowed: an army from a side never keeps 1 or 2, and one on the
  // battle cell never keeps 0 or 3.
  u32 facing = 3;
  if (!IsSiege()) {
    if (e < 4)
      facing = OppositeWarDirection(e);
    else if (a < 4)
      facing = a;
  } else if (e < 4) {
    facing = OppositeWarDirection(e);
    if (facing == 2) facing = 3;
    if (facing == 1) facing = 0;
  } else if (a < 4) {
    facing = a;
    if (facing == 0) facing = 1;
    if (facing == 3) facing = 2;
  }
  corps->SetFacing(facing);

  if (const CArmyUnit* unit = army->ArmyUnit(); unit && unit->TroopSlot(number).IsDisrupted())
    corps->SetState(CWarCorps::kConfused);
  corps->SetFlag(CWarCorps::kAboardMask, m_field->Cell(position).IsWater() ? 1 : 0);
  corps->SetPicture(facing);
}
