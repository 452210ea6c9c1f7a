// The action animator's clocks.
#include "battle/Battle.h"
#include "battle/screen/WarScreens.h"
#include "world/World.h"

CWarAnimator::CWarAnimator() = default;

int CWarAnimator::GetClock(int i) const { return i >= 0 && i < 6 ? m_clocks[i] & kClockMask : 0; }

void CWarAnimator::SetClock(int i, int value) {
  if (i < 0 || i >= 6) return;
  const u8 v = static_cast<u8>(value < 0 ? 0 : value > 7 ? 7 : value);
  m_clocks[i] = static_cast<u8>((m_clocks[i] & ~kClockMask) | v);
}

void CWarAnimator::AdvanceClock(int i, int value) {
  switch (i) {
    case 0: {
      const bool back = (m_clocks[0] & kSwingBack) != 0;
      const int next = GetClock(0) + (back ? -1 : 1);
      SetClock(0, next);
      if (next >= 2) m_clocks[0] |= kSwingBack;
      if (next <= 0) m_clocks[0] = static_cast<u8>(m_clocks[0] & ~kSwingBack);
      break;
    }
    case 1:
    case 2: SetClock(i, GetClock(i) ? 0 : 1); break;
    case 4: SetClock(4, value >= 0 ? value : (GetClock(4) ? 0 : 1)); break;
    default: break;
  }
}

void CWarAnimator::TickClocks() {
  for (int i : {4, 2, 0, 1}) AdvanceClock(i, -1);
}

int CWarAnimator::Clock(int n) {
  const CWarAnimator* animator = g_World.Battle().AnimatorField();
  return animator != nullptr ? animator->GetClock(n) : 0;
}
