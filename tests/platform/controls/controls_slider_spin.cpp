// Sliders and spin buttons: ranges, positions, sizes and ticks; the keys, a page click held on
// the virtual clock and a thumb dragged, with the codes the parent gets; a spin's default range,
// its arrow held down with its deltas growing, a refused and a changed step, wrapping.
#include "platform/controls_fixture.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/controls/SpinButtonCtrl.h"

namespace {

using SliderTest = HeadlessTest;

constexpr UINT kSlider = 80, kSpin = 81;

class SliderInput : public SliderTest {
 protected:
  CControlHost host;
  CSliderCtrl* slider = nullptr;
  void SetUp() override {
    SliderTest::SetUp();
    ASSERT_TRUE(host.Make());
    slider = dynamic_cast<CSliderCtrl*>(
        CWnd::FromHandle(host.Add("msctls_trackbar32", "", WS_TABSTOP, RECT{10, 10, 310, 40}, kSlider)));
    ASSERT_NE(slider, nullptr);
  }
  void Key(UINT vk) {
    HeadlessKeyPress(vk);
    HeadlessRunUntilIdle();
  }
  POINT ThumbCentre() const {
    RECT r;
    slider->GetThumbRect(&r);
    slider->ClientToScreen(&r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

TEST_F(SliderInput, RangePositionSizesAndTicks) {
  int lo = -1, hi = -1;
  slider->GetRange(lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);
  EXPECT_EQ(slider->GetLineSize(), 1);
  EXPECT_EQ(slider->GetPageSize(), 20);  // a fifth of the range
  slider->SetRange(0, 50000);
  EXPECT_EQ(slider->GetRangeMax(), 50000);
  EXPECT_EQ(slider->GetPageSize(), 10000);
  slider->SetPos(70000);
  EXPECT_EQ(slider->GetPos(), 50000);
  slider->SetPos(-5);
  EXPECT_EQ(slider->GetPos(), 0);
  slider->SendMessage(TBM_SETRANGE, TRUE, MAKELPARAM(1000, 60000));  // 16-bit values, unsigned
  EXPECT_EQ(slider->GetRangeMin(), 1000);
  EXPECT_EQ(slider->GetRangeMax(), 60000);
  EXPECT_EQ(slider->GetPos(), 1000);
  slider->SetRange(2000, 1500);  // a maximum below the minimum: both at the minimum
  EXPECT_EQ(slider->GetRangeMax(), slider->GetRangeMin());
  slider->SetRange(0, 100);
  EXPECT_EQ(slider->SetPageSize(7), 20);
  EXPECT_EQ(slider->GetPageSize(), 7);
  EXPECT_EQ(slider->SetLineSize(3), 1);
  EXPECT_EQ(slider->GetNumTics(), 2u);  // the ends
  EXPECT_TRUE(slider->SetTic(25));
  EXPECT_FALSE(slider->SetTic(101));
  EXPECT_EQ(slider->GetNumTics(), 3u);
  slider->ClearTics();
  slider->ModifyStyle(0, TBS_AUTOTICKS);
  slider->SetTicFreq(10);
  EXPECT_EQ(slider->GetNumTics(), 11u);
  EXPECT_TRUE(host.scrolls.empty());  // messages move it silently
}

TEST_F(SliderInput, KeysMoveItAndTellTheParentTheirCodes) {
  slider->SetLineSize(2);
  slider->SetFocus();
  Key(VK_RIGHT);
  EXPECT_EQ(slider->GetPos(), 2);
  Key(VK_NEXT);
  EXPECT_EQ(slider->GetPos(), 22);
  Key(VK_END);
  EXPECT_EQ(slider->GetPos(), 100);
  Key(VK_DOWN);  // at the end: no move, but the code all the same
  EXPECT_EQ(slider->GetPos(), 100);
  Key(VK_PRIOR);
  Key(VK_UP);
  EXPECT_EQ(slider->GetPos(), 78);
  Key(VK_HOME);
  EXPECT_EQ(slider->GetPos(), 0);
  EXPECT_EQ(host.ScrollCodes(),
            (std::vector<UINT>{TB_LINEDOWN, TB_ENDTRACK, TB_PAGEDOWN, TB_ENDTRACK, TB_BOTTOM, TB_ENDTRACK, TB_LINEDOWN,
                               TB_ENDTRACK, TB_PAGEUP, TB_ENDTRACK, TB_LINEUP, TB_ENDTRACK, TB_TOP, TB_ENDTRACK}));
  for (const ScrollNotice& s : host.scrolls) {
    EXPECT_EQ(s.message, WM_HSCROLL);
    EXPECT_EQ(s.bar, slider->m_hWnd);
  }
}

TEST_F(SliderInput, ADraggedThumbTracksThenEnds) {
  slider->SetPos(50);
  const POINT thumb = ThumbCentre();
  HeadlessMouseMove(thumb.x, thumb.y);
  HeadlessMouseDown(thumb.x, thumb.y);
  HeadlessMouseMove(thumb.x + 20, thumb.y + 30);  // across the slider does not count
  HeadlessMouseMove(thumb.x + 56, thumb.y);
  HeadlessRunUntilIdle();
  const int dragged = slider->GetPos();
  // 282 pixels of channel hold the range; position 50 stands at 141; the nearest position counts.
  const auto nearest = [](int pixels) { return ((141 + pixels) * 100 + 141) / 282; };
  EXPECT_EQ(dragged, nearest(56));
  HeadlessMouseUp(thumb.x + 56, thumb.y);
  HeadlessRunUntilIdle();
  ASSERT_EQ(host.scrolls.size(), 4u);
  EXPECT_EQ(host.scrolls[0].code, TB_THUMBTRACK);
  EXPECT_EQ(host.scrolls[0].pos, nearest(20));
  EXPECT_EQ(host.scrolls[1].code, TB_THUMBTRACK);
  EXPECT_EQ(host.scrolls[1].pos, dragged);
  EXPECT_EQ(host.scrolls[2].code, TB_THUMBPOSITION);
  EXPECT_EQ(host.scrolls[2].pos, dragged);
  EXPECT_EQ(host.scrolls[3].code, TB_ENDTRACK);
  EXPECT_EQ(GetFocus(), slider->m_hWnd);
}

TEST_F(SliderInput, AHeldPageClickWalksTheThumbToTheMouse) {
  const POINT thumb = ThumbCentre();
  const int x = thumb.x + 141;  // half the channel on: position 50
  HeadlessMouseDown(x, thumb.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(slider->GetPos(), 20);
  HeadlessAdvanceClock(450);  // the first repeat after 400 ms
  EXPECT_EQ(slider->GetPos(), 40);
  HeadlessAdvanceClock(1000);  // then every 100 ms, until the mouse is reached
  EXPECT_EQ(slider->GetPos(), 50);
  HeadlessMouseUp(x, thumb.y);
  HeadlessRunUntilIdle();
  EXPECT_EQ(host.ScrollCodes(), (std::vector<UINT>{TB_PAGEDOWN, TB_PAGEDOWN, TB_PAGEDOWN, TB_ENDTRACK}));
}

TEST_F(SliderTest, AVerticalSliderTellsByWmVscroll) {
  CControlHost host;
  ASSERT_TRUE(host.Make());
  const HWND h = host.Add("msctls_trackbar32", "", TBS_VERT, RECT{10, 10, 40, 210}, kSlider);
  SetFocus(h);
  HeadlessKeyPress(VK_DOWN);
  HeadlessRunUntilIdle();
  EXPECT_EQ(SendMessage(h, TBM_GETPOS, 0, 0), 1);
  ASSERT_FALSE(host.scrolls.empty());
  EXPECT_EQ(host.scrolls[0].message, WM_VSCROLL);
  EXPECT_EQ(host.scrolls[0].code, TB_LINEDOWN);
}

// ---------------------------------------------------------------------------------------
// Spin buttons.

class SpinTest : public HeadlessTest {
 protected:
  CControlHost host;
  CSpinButtonCtrl* spin = nullptr;
  std::vector<NMUPDOWN> asked;
  std::vector<DWORD> askedAt;
  std::function<LRESULT(NMUPDOWN*)> answer;
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(host.Make());
    host.onNotify = [this](NMHDR* hdr) -> LRESULT {
      if (hdr->code != UDN_DELTAPOS) return 0;
      auto* nm = reinterpret_cast<NMUPDOWN*>(hdr);
      asked.push_back(*nm);
      askedAt.push_back(GetTickCount());
      return answer ? answer(nm) : 0;
    };
  }
  void Make(DWORD style = 0) {
    spin = dynamic_cast<CSpinButtonCtrl*>(CWnd::FromHandle(host.Add("msctls_updown32", "", style, RECT{10, 10, 26, 40}, kSpin)));
    ASSERT_NE(spin, nullptr);
  }
  POINT Up() const { return (spin->GetStyle() & UDS_HORZ) ? At(12, 15) : At(8, 5); }
  POINT Down() const { return (spin->GetStyle() & UDS_HORZ) ? At(3, 15) : At(8, 25); }
  POINT At(int x, int y) const {
    POINT p{x, y};
    spin->ClientToScreen(&p);
    return p;
  }
};

TEST_F(SpinTest, TheDefaultRangeRunsFromAHundredDownSoUpProposesMinusOne) {
  Make();
  int lower = 0, upper = 0;
  spin->GetRange(lower, upper);
  EXPECT_EQ(lower, 100);
  EXPECT_EQ(upper, 0);
  EXPECT_EQ(spin->GetPos(), 0);
  ClickAt(Up());
  HeadlessRunUntilIdle();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].iPos, 0);
  EXPECT_EQ(asked[0].iDelta, -1);
  EXPECT_EQ(spin->GetPos(), 0);  // already at the maximum
  EXPECT_EQ(host.ScrollCodes(), (std::vector<UINT>{SB_THUMBPOSITION, SB_ENDSCROLL}));
  EXPECT_EQ(host.scrolls[0].message, WM_VSCROLL);
  EXPECT_EQ(host.scrolls[0].bar, spin->m_hWnd);
  HeadlessAdvanceClock(1000);
  ClickAt(Down());
  HeadlessRunUntilIdle();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[1].iDelta, 1);
  EXPECT_EQ(spin->GetPos(), 1);
  EXPECT_EQ(host.scrolls[2].pos, 1);
  EXPECT_EQ(GetFocus(), host.m_hWnd);  // a spin takes no focus
}

TEST_F(SpinTest, AHeldArrowRepeatsOnTheClockWithGrowingSteps) {
  Make();
  spin->SetRange32(0, 10000);
  const DWORD t0 = GetTickCount();
  const POINT up = Up();
  HeadlessMouseMove(up.x, up.y);
  HeadlessMouseDown(up.x, up.y);
  HeadlessAdvanceClock(6000);
  HeadlessMouseUp(up.x, up.y);
  HeadlessAdvanceClock(1000);  // nothing after the button came up
  ASSERT_GT(asked.size(), 3u);
  int pos = 0;
  for (std::size_t i = 0; i < asked.size(); ++i) {
    SCOPED_TRACE(i);
    const DWORD held = askedAt[i] - t0;
    EXPECT_EQ(asked[i].iDelta, held < 2000 ? 1 : held < 5000 ? 5 : 20);
    EXPECT_EQ(asked[i].iPos, pos);
    pos += asked[i].iDelta;
    if (i == 1) {
      EXPECT_EQ(held, 500u);  // the first repeat after half a second, then ten a second
    } else if (i >= 2) {
      EXPECT_EQ(askedAt[i] - askedAt[i - 1], 100u);
    }
  }
  EXPECT_EQ(spin->GetPos(), pos);
  EXPECT_EQ(askedAt.back() - t0, 6000u);
  EXPECT_EQ(host.ScrollCodes().back(), SB_ENDSCROLL);
  EXPECT_EQ(host.scrolls.size(), asked.size() + 1);
}

TEST_F(SpinTest, ARefusedStepStaysAChangedOneMovesAndWrapGoesRound) {
  Make(UDS_WRAP | UDS_HORZ);
  spin->SetRange(0, 5);
  spin->SetPos(4);
  answer = [](NMUPDOWN*) -> LRESULT { return 1; };
  ClickAt(Up());
  HeadlessRunUntilIdle();
  EXPECT_EQ(spin->GetPos(), 4);
  ASSERT_EQ(host.scrolls.size(), 2u);  // the parent is told all the same
  EXPECT_EQ(host.scrolls[0].message, WM_HSCROLL);
  EXPECT_EQ(host.scrolls[0].pos, 4);
  answer = [](NMUPDOWN* nm) -> LRESULT {
    nm->iDelta = 2;
    return 0;
  };
  HeadlessAdvanceClock(1000);
  ClickAt(Up());
  HeadlessRunUntilIdle();
  EXPECT_EQ(spin->GetPos(), 0);  // 4 + 2 passes 5: round to the other end
  answer = nullptr;
  HeadlessAdvanceClock(1000);
  ClickAt(Down());  // the left arrow of a horizontal spin
  HeadlessRunUntilIdle();
  EXPECT_EQ(spin->GetPos(), 5);
  EXPECT_EQ(spin->SetPos(9), 5);
  EXPECT_EQ(spin->GetPos(), 5);  // kept inside the range
}

}  // namespace
