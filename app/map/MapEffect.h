// The one map effect player: a short animation on one cell of the strategic map (the war
// being fought, an occupation, a sea creature). Starting a new kind stops the one that runs.
#pragma once
#include "world/map/MapPoint.h"
#include "world/Values.h"

class CVisualObject;

class CMapEffect {
 public:
  static constexpr u32 kIdle = 6;  // kinds 0..5 play
  // Kinds.
  static constexpr u32 kWar = 0;
  static constexpr u32 kOccupation = 1;
  // Modes of Play.
  static constexpr u32 kPlayOnce = 0;
  static constexpr u32 kLoop = 1;
  static constexpr u32 kPlayOnceAndWait = 2;

  // Idle, no sound.
  CMapEffect() = default;

  // Nothing when this kind already plays; otherwise the running effect stops and this one
  // starts at the cell, with the sound (0..61, -1 none).
  void Play(u32 kind, const CMapPoint& position, u32 mode, u32 forced, s32 sound);
  // The panes drop the effect, its sound stops, the player becomes idle.
  void Stop();

  // false when idle; the next frame (true), frame 0 again for a looping effect (true), or the
  // end of the list, which stops the effect (false).
  bool Advance();
  // Puts the next frame on the effect's object; false at the end of a list that does not loop
  // (the caller removes the object) or when the picture cannot be made.
  bool UpdateVO(CVisualObject* object);
  // The kind's name, shown as the tooltip; empty for the war and the occupation.
  const char* Name() const;
  // The picture of frame n of a kind; 0 past the kind's list.
  static u16 FramePicture(u32 kind, u32 frame);
  // The current frame's picture; 0 when idle.
  u16 CurrentPicture() const { return FramePicture(m_kind, m_frame); }
  // The longest a wait for the effect may take: its frames at the frame timer's pace and a margin.
  static u32 WaitBoundMs(u32 kind);

  u32 Kind() const { return m_kind; }
  bool IsIdle() const { return m_kind == kIdle; }
  u32 Frame() const { return m_frame; }
  const CMapPoint& Position() const { return m_position; }
  bool Loops() const { return m_loop != 0; }
  // Animates even while the movie-mode option is off.
  bool IsForced() const { return m_forced != 0; }
  s32 Sound() const { return m_sound; }

 private:
  u32 m_kind = kIdle;
  u32 m_frame = 0;  // index into the kind's frame list
  CMapPoint m_position;
  u32 m_loop = 0;
  u32 m_forced = 0;
  s32 m_sound = -1;
};
