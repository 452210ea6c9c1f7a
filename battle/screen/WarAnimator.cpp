// The action animator: the step player, the sound channel, the display effects and the clocks.
#include "app/frame/Tarvas3App.h"
#include "app/frame/Tarvas3Doc.h"
#include "app/sound/SoundManager.h"
#include "battle/Battle.h"
#include "battle/field/WarField.h"
#include "battle/forces/WarCorps.h"
#include "battle/screen/WarMapView.h"
#include "battle/screen/WarScreens.h"
#include "units/army/TroopSlot.h"
#include "world/World.h"

namespace {

constexpr int kRainSound = 39;
constexpr int kFieldBackgroundSound = 47;

// Replaces the top two bits of the marks byte with n and keeps the lower six. A larger n is cut to
// 3: marks 0x41 with n = 5 become 0x01 | 0xC0 = 0xC1.
void SetCounter(CWarFieldObject* object, u32 n) {
  object->MarksField() = static_cast<u8>((object->Marks() & 0x3F) | ((n > 3 ? 3 : n) << 6));
}

// The kind is checked before the cast, so null and objects of another kind come back as null and
// the cases of CarryOut need to test only this pointer.
CWarCorps* AsCorps(CWarFieldObject* object) {
  return object != nullptr && object->Kind() == kWarObjectCorps ? static_cast<CWarCorps*>(object) : nullptr;
}

CWarEffect* AsEffect(CWarFieldObject* object) {
  return object != nullptr && object->Kind() == kWarObjectEffect ? static_cast<CWarEffect*>(object) : nullptr;
}

// CarryOut indexes its four-entry offset tables with the result, so it has to stay within 0 to 3.
u8 PictureDirectionOf(const CWarCorps* corps) { return static_cast<u8>(corps->Flag(CWarCorps::kPictureDirectionMask)); }

CMapPoint Offset(int x, int y) { return CMapPoint(static_cast<s16>(x), static_cast<s16>(y)); }

}  // namespace

// Chooses the background loop without starting it; ResumeBackgroundSound does that. Without a
// field the type counts as 0, which still selects a loop. Both sound members use -1 for no sound.
CWarAnimator::CWarAnimator() {
  const CWarField* field = g_World.Battle().FieldField();
  const u8 type = field != nullptr ? field->FieldType() : 0;
  m_backgroundSound = type == 0 || type == 1 || type == 8 ? kFieldBackgroundSound : -1;
}

CWarAnimator::~CWarAnimator() { Reset(); }

// The steps go before the effects because they hold plain addresses that may point to an effect.
// Once m_backgroundSound is -1, ResumeBackgroundSound can start nothing but the rain until the
// member is set again.
void CWarAnimator::Reset() {
  m_steps.clear();
  m_requests.clear();
  m_effects.DeleteAll();
  if (m_currentSound != -1) theSoundManager.StopEffect(m_currentSound, 0, TRUE);
  if (m_backgroundSound != -1) theSoundManager.StopEffect(m_backgroundSound, 0, TRUE);
  // The rain's loop is the background too.
  theSoundManager.StopEffect(kRainSound, 0, TRUE);
  m_currentSound = m_backgroundSound = -1;
  theSoundManager.StopMusic(0);
}

// ---- the sound channel ----

void CWarAnimator::PlayBattleSound(int id, BOOL loop, int voices, int delay) {
  // Only one battle sound is remembered, so the former one is stopped before its number is
  // overwritten.
  if (m_currentSound != -1) theSoundManager.StopEffect(m_currentSound, 0, TRUE);
  m_currentSound = id;
  // A looped sound closes the background until StopBattleSound opens it again. A single sound
  // leaves it open, and ResumeBackgroundSound then waits only for that sound to end.
  SetBackgroundAllowed(loop == 0);
  theSoundManager.PlayEffect(id, loop, voices, delay);
}

void CWarAnimator::StopBattleSound(int id, int stopFlag, BOOL close) {
  theSoundManager.StopEffect(id, stopFlag, close);
  m_currentSound = -1;
  if (!BackgroundAllowed()) {
    SetBackgroundAllowed(true);
    ResumeBackgroundSound();
  }
}

// The background stays closed during the wait, so a call of ResumeBackgroundSound in that time
// starts nothing. Afterwards it is allowed again but not started here.
void CWarAnimator::PlayBattleSoundAndWait(int id) {
  m_currentSound = id;
  SetBackgroundAllowed(false);
  theSoundManager.PlayEffect(id, FALSE, 1, 0);
  theSoundManager.WaitEffect(id, 1);
  m_currentSound = -1;
  SetBackgroundAllowed(true);
}

// The allowed flag works as a latch: starting a loop clears it, and later calls return at once
// until it is set again. If a battle sound is still playing the flag stays set, so a later call
// can try anew. Weather 2 puts the rain before the field's own loop.
void CWarAnimator::ResumeBackgroundSound() {
  if (!BackgroundAllowed()) return;
  if (m_currentSound != -1 && theSoundManager.IsEffectPlaying(m_currentSound)) return;
  if (g_World.Battle().Weather() == 2) {
    if (!theSoundManager.IsEffectPlaying(kRainSound)) theSoundManager.PlayEffect(kRainSound, TRUE, 1, 0);
    SetBackgroundAllowed(false);
  } else if (m_backgroundSound != -1 && !theSoundManager.IsEffectPlaying(m_backgroundSound)) {
    theSoundManager.PlayEffect(m_backgroundSound, TRUE, 1, 0);
    SetBackgroundAllowed(false);
  }
}

// ---- steps and requests ----

BOOL CWarAnimator::AppendStep(std::uintptr_t object, u8 code, u8 param, const CMapPoint& point) {
  // The step stores the address as an integer and owns nothing, so the object has to live until
  // CarryOut has taken the step.
  m_steps.push_back(CWarAnimStep{object, point, code, param});
  return TRUE;
}

// An index equal to the size appends, and one out of range inserts at the front. With three steps,
// i = 3 appends while i = 4 or i = -1 goes before step 0.
BOOL CWarAnimator::InsertStepBefore(int i, std::uintptr_t object, u8 code, u8 param, const CMapPoint& point) {
  const auto at = i >= 0 && i <= static_cast<int>(m_steps.size()) ? m_steps.begin() + i : m_steps.begin();
  m_steps.insert(at, CWarAnimStep{object, point, code, param});
  return TRUE;
}

void CWarAnimator::AddRequest(s32 hint, s32 subCode, std::uintptr_t object, s32 value) {
  m_requests.push_back(CWarAnimRequest{hint, subCode, object, value});
}

// Each call lowers the counter of the marked effects of kinds 1 to 3 and removes those already at
// 0. A counter of 3 lasts three calls, and the fourth removes the effect. The result is TRUE even
// when this call removed the last of them.
BOOL CWarAnimator::UpdateEffects() {
  BOOL found = FALSE;
  // Removal waits until the walk is over, since taking an effect out of m_effects could invalidate
  // the loop's iterator.
  std::vector<CWarEffect*> gone;
  for (CWarEffect* effect : m_effects) {
    if (!effect->HasMark(CWarFieldObject::kMarkContactTarget)) continue;
    const u8 kind = effect->EffectKind();
    if (kind < 1 || kind > 3) continue;
    found = TRUE;
    const u8 countdown = static_cast<u8>(effect->Marks() >> 6);
    if (countdown > 0) {
      SetCounter(effect, countdown - 1u);
    } else {
      gone.push_back(effect);
    }
  }
  for (CWarEffect* effect : gone) m_effects.Remove(effect, true);
  return found;
}

// Plays one frame: the steps up to and including the first code 255 are carried out, then their
// collected requests go to the panes together. TRUE means that steps remain. Outside the battle
// display the queue is left untouched, so FALSE does not prove that it is empty.
BOOL CWarAnimator::PlayAnimationStep() {
  const CTarvas3Doc* doc = g_World.DocumentField();
  if (doc == nullptr || doc->DisplayMode() != CTarvas3Doc::kDisplayBattle) return FALSE;
  // The last frame's requests stay readable until the next frame.
  m_requests.clear();
  while (!m_steps.empty()) {
    // Copied, because pop_front destroys the element before CarryOut reads it.
    const CWarAnimStep step = m_steps.front();
    m_steps.pop_front();
    CarryOut(step);
    if (step.m_code == 255) break;
  }
  CTarvas3App::UpdatePanes(22, 0, &m_requests, 0);
  return m_steps.empty() ? FALSE : TRUE;
}

// Changes the object at once but only collects the redraw, so the panes see the state after the
// whole frame. Steps whose object is null or of the wrong kind are passed over, though code 48
// gives null a meaning of its own.
void CWarAnimator::CarryOut(const CWarAnimStep& step) {
  const std::uintptr_t o = step.m_object;
  // A frame end holds milliseconds, code 12 a list, the sound codes nothing.
  const u8 code = step.m_code;
  // AsCorps and AsEffect read the kind through the pointer, so a new code that stores something
  // else in m_object has to be excluded here too.
  const bool fieldObject = code != 12 && code != 255 && (code < 80 || code > 83);
  auto* object = fieldObject ? reinterpret_cast<CWarFieldObject*>(o) : nullptr;
  CWarCorps* corps = AsCorps(object);
  CWarEffect* effect = AsEffect(object);
  const u32 p = step.m_param;
  auto request = [&](s32 subCode, s32 value) { AddRequest(21, subCode, o, value); };
  switch (step.m_code) {
    case 1:
      if (corps != nullptr) {
        corps->PicturePositionField() = step.m_point;
        SetCounter(corps, p);
        static constexpr s16 kDx[4] = {0, -2, 0, 2}, kDy[4] = {1, 0, -3, 0};
        const u8 d = PictureDirectionOf(corps);
        // The picture direction shifts the draw key, so direction 2 uses (0, -3). A corps that is
        // not visible gets -1 instead of a key.
        corps->DisplayKeyField() = IsCorpsVisible(corps) ? MakeFineDrawKey(corps->Position(), 7, Offset(kDx[d], kDy[d])) : -1;
        request(2, 0xC2);
      } else if (effect != nullptr) {
        effect->PicturePositionField() = step.m_point;
        effect->DisplayKeyField() = MakeCellDrawKey(effect->Position(), 17);
        request(18, static_cast<s32>(p));
      }
      break;
    case 2:
    case 5:
    case 6:
    case 7:
      if (corps != nullptr) {
        SetCounter(corps, p);
        request(2, 2);
      }
      break;
    case 3:
      if (corps != nullptr) {
        corps->SetFlag(CWarCorps::kRoutedMask, p != 0 ? 1u : 0u);  // bit 19: the charge mark meanwhile
        request(15, 0);
      }
      break;
    case 4:
      if (object != nullptr) request(1, static_cast<s32>(p));
      break;
    case 8:
      if (effect != nullptr) {
        effect->PicturePositionField() = step.m_point;
        SetCounter(effect, p);
        request(21, p != 3 ? 1 : 0);
      }
      break;
    case 11:
      if (corps != nullptr) AddRequest(23, 17, o, 0);
      break;
    case 12:
      if (const auto* list = reinterpret_cast<const CWarCorpsList*>(o))
        for (CWarCorps* c : *list) AddRequest(21, 2, reinterpret_cast<std::uintptr_t>(c), 0x10);
      break;
    case 13:
      if (effect != nullptr) {
        SetCounter(effect, p);
        const u8 kind = effect->EffectKind();
        const u32 n = p > 3 ? 3 : p;
        // For kinds 1 to 3 the value sent runs against the counter: p = 3 sends 0 and p = 0 sends
        // 3. The cut to 3 keeps the subtraction from wrapping below zero.
        request(16, static_cast<s32>(kind >= 1 && kind <= 3 ? 3 - n : p));
      }
      break;
    case 14:
    case 33:
      if (object != nullptr) request(13, 0);
      break;
    case 15:
      if (object != nullptr) {
        object->SetVariant(p);
        request(2, 0x14);
      }
      break;
    case 19:
      if (corps != nullptr) {
        corps->PicturePositionField() = step.m_point;
        // The parameter packs two things: p / 2 is the counter and an odd p drops the shift. Both
        // 4 and 5 give counter 2, but only 4 shifts the key by direction.
        SetCounter(corps, p / 2);
        static constexpr s16 kDx[4] = {0, -4, 0, 4}, kDy[4] = {4, 0, -4, 0};
        const u8 d = PictureDirectionOf(corps);
        const CMapPoint off = p % 2 != 0 ? Offset(0, 0) : Offset(kDx[d], kDy[d]);
        corps->DisplayKeyField() = MakeFineDrawKey(corps->Position(), 7, off);
        request(2, 0xC2);
      }
      break;
    case 22:
      if (effect != nullptr) {
        SetCounter(effect, p);
        request(16, static_cast<s32>(p));
      }
      break;
    case 23:
      if (corps != nullptr) {
        SetCounter(corps, p);
        request(2, 0);
      }
      break;
    case 24:
      if (corps != nullptr) {
        if (p == 0) {
          --corps->PicturePositionField().y;
          request(2, 1);
        } else {
          corps->SetMark(CWarCorps::kMarkHoldsPose, false);
          corps->SetFlag(CWarCorps::kPoseMask, 0);
          SetCounter(corps, 0);
          // Zero is taken by the movement above, so the variant is sent one higher: p = 1 sets
          // variant 0.
          corps->SetVariant(p - 1);
          request(2, -1);
        }
      }
      break;
    case 25:
      if (corps != nullptr) {
        corps->SetFlag(CWarCorps::kLeavingMask, p != 0 ? 1u : 0u);
        SetCounter(corps, p == 0 ? 0 : p - 1);
        AddRequest(23, 2, o, static_cast<s32>(p));
      }
      break;
    case 48:
      if (o == 0) {
        AddRequest(23, 19, 0, (g_World.Battle().Flags() & CBattle::kShowSoldiersMask) != 0 ? 1 : 0);
      } else if (p == 0) {
        request(19, 0);
      } else {
        // Packs x into the low and y into the high 16 bits. Going through u16 keeps the sign of x
        // out of y: (-1, 2) gives 0x0002FFFF.
        request(19, static_cast<s32>(static_cast<u32>(static_cast<u16>(step.m_point.x)) |
                                     static_cast<u32>(static_cast<u16>(step.m_point.y)) << 16));
      }
      break;
    case 64:
      if (corps != nullptr) {
        // The lines below read IsAboard after this change, so the toggle has to come first.
        corps->SetFlag(CWarCorps::kAboardMask, corps->IsAboard() ? 0u : 1u);
        if (g_World.Battle().IsSiege() && corps->TroopSlot().BranchIndex() == 23)
          corps->SetBranchIndex(corps->IsAboard() ? 7u : 23u);
        corps->SetVariant(corps->Facing());
      }
      break;
    case 65:
      if (effect != nullptr) {
        const auto* anchor = reinterpret_cast<const CWarFieldObject*>(effect->Parameter());
        const CMapPoint cell = anchor != nullptr ? anchor->Position() : CMapPoint(0, 0);
        // The effect's position counts four units to a cell: an anchor on cell (5, 3) with the
        // point (1, 2) gives (21, 14).
        effect->PositionField() = Offset(4 * cell.x + step.m_point.x, 4 * cell.y + step.m_point.y);
      }
      break;
    case 66:
      if (effect != nullptr) AddRequest(23, 18, o, 0);
      break;
    case 67:
      if (corps != nullptr) {
        corps->SetMark(CWarCorps::kMarkHoldsPose, true);
        // The variant is p % 4 and the pose is p / 4, cut to 7: p = 14 sets variant 2 and pose 3.
        corps->SetVariant(p % 4);
        corps->SetFlag(CWarCorps::kPoseMask, p / 4 > 7 ? 7 : p / 4);
        SetCounter(corps, 0);
        if (!corps->IsHidden()) corps->DisplayKeyField() = MakeFineDrawKey(corps->Position(), 7, step.m_point);
        request(2, 0x5D);
      }
      break;
    case 68:
      if (corps != nullptr) {
        corps->SetMark(CWarCorps::kMarkHoldsPose, false);
        corps->SetFlag(CWarCorps::kPoseMask, 0);
        SetCounter(corps, 0);
        corps->SetVariant(p);
        corps->DisplayKeyField() = -1;
        request(2, 0x91);
      }
      break;
    case 80:
      // The sound is only requested here, but its number is remembered at once so that a later
      // code 82 can stop it. The other sound codes add 0x10000 or 0x1000000, which lie above the
      // range of p.
      AddRequest(21, 23, 0, static_cast<s32>(p));
      m_currentSound = static_cast<int>(p);
      break;
    case 81:
      AddRequest(21, 23, 0, static_cast<s32>(p + 0x10000));
      m_currentSound = static_cast<int>(p);
      break;
    case 82:
      if (m_currentSound != -1) {
        AddRequest(21, 23, 0, m_currentSound + 0x10000 + 0x1000000);
        m_currentSound = -1;
      }
      break;
    case 83:
      AddRequest(21, 23, 0, static_cast<s32>(p + 0x1000000));
      m_currentSound = static_cast<int>(p);
      break;
    // The frame's length is o + p milliseconds and travels in the sub-code, not in the value.
    case 255: AddRequest(24, static_cast<s32>(o + p), 0, 0); break;
    default: break;
  }
}

// ---- the clocks ----

int CWarAnimator::GetClock(int i) const { return i >= 0 && i < 6 ? m_clocks[i] & kClockMask : 0; }

// Values are cut to 0 to 7 and the other bits of the byte survive, which keeps the swing direction
// of clock 0.
void CWarAnimator::SetClock(int i, int value) {
  if (i < 0 || i >= 6) return;
  const u8 v = static_cast<u8>(value < 0 ? 0 : value > 7 ? 7 : value);
  m_clocks[i] = static_cast<u8>((m_clocks[i] & ~kClockMask) | v);
}

void CWarAnimator::AdvanceClock(int i, int value) {
  switch (i) {
    case 0: {
      // Clock 0 swings 0, 1, 2, 1, 0. The direction bit turns only after an end has been reached,
      // so each end is shown once per swing.
      const bool back = (m_clocks[0] & kSwingBack) != 0;
      const int next = GetClock(0) + (back ? -1 : 1);
      SetClock(0, next);
      if (next >= 2) m_clocks[0] |= kSwingBack;
      if (next <= 0) m_clocks[0] = static_cast<u8>(m_clocks[0] & ~kSwingBack);
      break;
    }
    case 1:
    case 2: SetClock(i, GetClock(i) ? 0 : 1); break;
    // Only this clock uses the value: zero or more sets it, a negative one toggles it between 0
    // and 1.
    case 4: SetClock(4, value >= 0 ? value : (GetClock(4) ? 0 : 1)); break;
    default: break;
  }
}

void CWarAnimator::TickClocks() {
  // The -1 makes clock 4 toggle; clocks 3 and 5 are not moved here.
  for (int i : {4, 2, 0, 1}) AdvanceClock(i, -1);
}

int CWarAnimator::Clock(int n) {
  const CWarAnimator* animator = g_World.Battle().AnimatorField();
  return animator != nullptr ? animator->GetClock(n) : 0;
}
