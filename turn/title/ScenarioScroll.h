// The scenario dialog's scroll: the wrapped story of a scenario and its eighteen featured
// persons drawn on a tall canvas, shown through a 448 x 162 view that it rises through one
// pixel a step, starting again once the last person has left the top.
#pragma once
#include <memory>

#include "framework/pictures/Canvas8.h"
#include "world/Values.h"

struct CFeaturedPerson {
  const char* name;
  const char* epithet;
  u16 face;  // a cell of the men's face pictures
};
constexpr int kFeaturedPersonCount = 18;
extern const CFeaturedPerson kFeaturedPersons[4][kFeaturedPersonCount];

class CScenarioScroll {
 public:
  static constexpr s16 kWidth = 448;
  static constexpr s16 kViewHeight = 162;
  static constexpr u8 kTextColour = 184;
  static constexpr std::size_t kWrappedSize = 999;

  // 16 x lines + 1176.
  static int ScrollHeight(u32 lines) { return 16 * static_cast<int>(lines) + 1176; }

  // Builds the scroll of a story and the scenario's persons (0..3), their faces from the men's
  // sheet (ReadTitleFace); position 0.
  void Build(const char* story, u32 scenario);
  bool Built() const { return m_scroll != nullptr && m_view != nullptr; }
  // One step: the position rises by one (back to 0 past view + scroll height) and the view is
  // drawn anew; the two edge bands are dimmed with a checkerboard of 0.
  void Step();

  // Which rows of the scroll the view shows at a position: from source row on, count rows at
  // view row target.
  struct CCopy {
    int source;
    int target;
    int count;
  };
  static CCopy CopyAt(int position, int height);

  int Position() const { return m_position; }
  int Height() const { return m_height; }
  CCanvas8* View() const { return m_view.get(); }
  CCanvas8* Scroll() const { return m_scroll.get(); }

 private:
  std::unique_ptr<CCanvas8> m_scroll;
  std::unique_ptr<CCanvas8> m_view;
  int m_height = 0;
  int m_position = 0;
};
