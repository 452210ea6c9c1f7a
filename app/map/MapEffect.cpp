// The map effect player: its frame lists, playing and stopping, the frame steps, and the
// picture its object shows.
#include "app/map/MapEffect.h"

#include "app/frame/Tarvas3Doc.h"
#include "app/frame/Tarvas3Frame.h"
#include "app/map/MainVO.h"
#include "app/map/MapSprites.h"
#include "app/sound/SoundManager.h"
#include "platform/loop/Clock.h"
#include "world/World.h"

namespace {

constexpr u32 kSlots = 15;
// Picture numbers in playing order. Unused slots are 0 and mark the end, so 0 cannot serve as a
// picture; a kind that filled all the slots would end at kSlots.
constexpr u16 kFrames[6][kSlots] = {
    {466, 467},
    {468, 469, 470, 468, 469, 470},
    {471, 472, 473, 474, 475, 476, 477},
    {478, 479, 480, 481},
    {482, 483, 484, 485},
    {486, 487, 488, 486, 487, 488, 489, 490, 491, 492, 493, 494, 487, 486},
};
constexpr const char* kNames[6] = {"", "", "고래", "숭어", "청새치", "물고기"};

u32 FrameCount(u32 kind) {
  u32 n = 0;
  while (kind < 6 && n < kSlots && kFrames[kind][n] != 0) ++n;
  return n;
}

void TellPanes(u32 hint, const void* record) {
  if (CTarvas3Frame* frame = CTarvas3Frame::Main()) frame->UpdatePanes(hint, 24, record, 0);
}

}  // namespace

u16 CMapEffect::FramePicture(u32 kind, u32 frame) {
  return kind < 6 && frame < kSlots ? kFrames[kind][frame] : 0;
}

// Four timer periods are added as margin: kind 0 with its 2 frames may take 6 periods, kind 5 with
// 14 may take 18.
u32 CMapEffect::WaitBoundMs(u32 kind) { return (FrameCount(kind) + 4) * CTarvas3Frame::kFrameTimerMs; }

const char* CMapEffect::Name() const { return m_kind < 6 ? kNames[m_kind] : ""; }

void CMapEffect::Play(u32 kind, const CMapPoint& position, u32 mode, u32 forced, s32 sound) {
  // Asking for the kind already playing changes nothing, even with another position, mode or
  // sound.
  if (kind >= 6 || kind == m_kind) return;
  Stop();
  m_kind = kind;
  m_frame = 0;
  m_position = position;
  m_forced = forced;
  m_loop = mode == kLoop ? 1 : 0;
  m_sound = sound;
  if (m_sound != -1) theSoundManager.PlayEffect(m_sound, m_loop != 0 ? TRUE : FALSE, 1, 0);
  TellPanes(1, this);
  if (mode != kPlayOnceAndWait) return;
  // Waits while the frame timer plays the effect out; a timer that never comes does not hold
  // the game: past the kind's frames and a margin the effect is stopped.
  CTarvas3Frame* frame = CTarvas3Frame::Main();
  const DWORD start = GetTickCount();
  const DWORD bound = WaitBoundMs(kind);
  // Advance ends the loop by calling Stop after the last frame, which it reaches because this mode
  // does not set m_loop. The unsigned difference stays right when the tick count wraps, and the
  // last wait is cut to what remains of the bound.
  while (!IsIdle()) {
    const DWORD elapsed = GetTickCount() - start;
    if (frame == nullptr || elapsed >= bound) {
      Stop();
      break;
    }
    frame->WaitPumping(bound - elapsed < CTarvas3Frame::kFrameTimerMs ? bound - elapsed : CTarvas3Frame::kFrameTimerMs);
  }
}

void CMapEffect::Stop() {
  // The panes are told first, while m_kind still names the effect being ended.
  TellPanes(2, this);
  if (m_sound != -1) {
    theSoundManager.StopEffect(m_sound, 0, FALSE);
    m_sound = -1;
  }
  m_kind = kIdle;
}

bool CMapEffect::Advance() {
  if (IsIdle()) return false;
  if (m_frame + 1 < kSlots && FramePicture(m_kind, m_frame + 1) != 0) {
    ++m_frame;
    return true;
  }
  if (m_loop != 0) {
    m_frame = 0;
    return true;
  }
  Stop();
  return false;
}

bool CMapEffect::UpdateVO(CVisualObject* object) {
  if (IsIdle() || object == nullptr) return false;
  // Looks ahead without changing m_frame; the step itself is left to Advance. The object must
  // therefore be showing the current frame when this is called.
  const bool hasNext = m_frame + 1 < kSlots && FramePicture(m_kind, m_frame + 1) != 0;
  if (!hasNext && m_loop == 0) return false;
  const u32 next = hasNext ? m_frame + 1 : 0;
  const CMapSpriteEntry* now = MapSpriteEntry(CurrentPicture());
  const CMapSpriteEntry* entry = MapSpriteEntry(FramePicture(m_kind, next));
  CTarvas3Doc* doc = g_World.DocumentField();
  if (now == nullptr || entry == nullptr || doc == nullptr) return false;
  CDIB* sprite = NewMapSprite(*entry, doc->SpriteBlock());
  if (sprite == nullptr) return false;
  // Only the difference of the two offsets is applied: from 10 to 13 the object moves 3 to the
  // right. Failures return before this point and leave the object as it was.
  object->SetPos(object->GetX() + entry->m_x - now->m_x, object->GetY() + entry->m_y - now->m_y);
  object->SetImage(sprite);
  if (m_loop != 0 && m_sound != -1 && !theSoundManager.IsEffectPlaying(m_sound))
    theSoundManager.PlayEffect(m_sound, TRUE, 1, 0);
  return true;
}
