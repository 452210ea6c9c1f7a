/*
 * Checks trading from the arithmetic up to the dialogs. CMarketModel and CSupplyModel keep linked
 * amounts inside their ranges, and ParseAmountText turns typed text into a number for them. The
 * dialog tests drive the controls from a WhenShown handler, then look at the cities, units and
 * merit that changed when the dialog was confirmed. Message boxes are replaced by a recorder, so
 * refusals can be compared as a list of texts.
 */
#include "dialogs/trade/TradeDlgs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/boxes/boxes_fixture.h"
#include "platform/controls/SliderCtrl.h"
#include "platform/controls/lists/ComboBox.h"
#include "platform/window/Screen.h"
#include "res/Resource.h"
#include "units/army/ArmyUnit.h"
#include "units/diplomacy/AmbassadorUnit.h"
#include "units/transport/TransportUnit.h"
#include "world/World.h"
#include "world/city/City.h"
#include "world/person/General.h"

namespace {

// Mode 0 buys food and mode 1 sells it. Buying turns 1000 gold at rate 15 into 1000 * 10 / 15 =
// 666 food, rounded down. Selling uses half the rate: 100 food at rate 20 brings 100 * 10 / 10 =
// 100 gold. A side already at 50000 can take no more, which pins both ranges.
TEST(MarketModel, TheEdgeCasesOfTheTrade) {
  struct Case {
    int mode, gold, food, rate;
    bool bonus;
    long long goldMin, goldMax, foodMin, foodMax;
  } const cases[] = {
      {0, 1000, 0, 15, false, 0, 1000, 0, 666},            // buying: 10 / 15 food a gold
      {0, 1000, 0, 15, true, 0, 1000, 0, 733},             // the bonus: 11 / 15
      {1, 50000, 50000, 15, false, 50000, 50000, 50000, 50000},  // both ranges collapse
      {1, 0, 100, 20, false, 0, 100, 0, 100},              // selling: 10 / 10 gold a food
      {0, 100, 0, 0, false, 0, 100, 0, 1000},              // a rate of 0 counts 1
      {1, 0, 100, 1, false, 0, 10, 0, 100},                // h = 1 / 2 counts 1
      {0, 0, 50000, 15, false, 0, 0, 50000, 50000},
  };
  for (const Case& c : cases) {
    const CMarketModel m(c.mode, c.gold, c.food, c.rate, c.bonus);
    EXPECT_EQ(m.GoldMin(), c.goldMin) << c.mode << " " << c.rate;
    EXPECT_EQ(m.GoldMax(), c.goldMax) << c.mode << " " << c.rate;
    EXPECT_EQ(m.FoodMin(), c.foodMin) << c.mode << " " << c.rate;
    EXPECT_EQ(m.FoodMax(), c.foodMax) << c.mode << " " << c.rate;
  }
  CMarketModel buy(0, 1000, 0, 15, false);
  // The setters return whether the amounts changed, and moving one side recalculates the other.
  EXPECT_TRUE(buy.SetGold(0));
  EXPECT_EQ(buy.Food(), 666);
  EXPECT_FALSE(buy.SetGold(-5));  // clamped to 0, already there
  EXPECT_TRUE(buy.SetFood(300));
  EXPECT_EQ(buy.Gold(), 1000 - 300 * 15 / 10);
  CMarketModel sell(1, 0, 100, 20, false);
  // Keeping 40 of 100 food sells 60, at one gold each for rate 20.
  EXPECT_TRUE(sell.SetFood(40));
  EXPECT_EQ(sell.Gold(), 60);
  EXPECT_TRUE(sell.SetGold(70000));  // past the range: the maximum
  EXPECT_EQ(sell.Gold(), 100);
  EXPECT_EQ(sell.Food(), 0);
}

// Characters that are not digits are skipped, so "12a3" reads as 123, and empty text counts as 0.
// The result stops at 1000000000. It must be wider than 16 bits, or 70000 would wrap before a
// range could clamp it.
TEST(AmountText, IsReadWideThenClamped) {
  struct Case {
    const char* text;
    long long value;
  } const cases[] = {{"70000", 70000}, {"", 0}, {"12a3", 123}, {"99999999999999", 1000000000}, {"0065", 65}};
  for (const Case& c : cases) EXPECT_EQ(ParseAmountText(c.text), c.value) << c.text;
}

// Amounts 0 and 1 are the giver's gold and food, 2 and 3 the receiver's. Each pair keeps its sum,
// so setting one end moves the other. An army takes no gold, and its 3000 food is already the
// limit, so the four ranges shrink to single values.
TEST(SupplyModel, AnArmyWithFullFoodTakesNothing) {
  CSupplyModel m(500, 800, 0, 3000, false);
  for (int a = 0; a < 4; ++a) EXPECT_EQ(m.Min(a), m.Max(a)) << a;
  EXPECT_EQ(m.Max(2), 0);
  EXPECT_EQ(m.Min(0), 500);
  EXPECT_FALSE(m.Set(1, 0));
  EXPECT_FALSE(m.Set(0, 0));
  EXPECT_EQ(m.Moved(), 0);
  CSupplyModel city(500, 800, 49900, 100, true);
  EXPECT_EQ(city.Min(0), 400);  // the city takes 100 gold at most
  // 60000 is clamped to the city's limit of 50000. That takes 100 gold from the giver, 500 down to
  // 400.
  EXPECT_TRUE(city.Set(2, 60000));
  EXPECT_EQ(city.Amount(2), 50000);
  EXPECT_EQ(city.Amount(0), 400);
  EXPECT_TRUE(city.Set(1, 0));
  EXPECT_EQ(city.Amount(3), 900);
  // Gold and food are added together: 100 gold and 800 food moved.
  EXPECT_EQ(city.Moved(), 900);
  EXPECT_TRUE(city.Set(3, 50));  // side 1 never falls below what it had
  EXPECT_EQ(city.Amount(3), 100);
  EXPECT_EQ(city.Amount(1), 800);
}

class TradeDlgsTest : public BoxesTest {
 protected:
  // Static because the message service is a plain function pointer and Record can capture nothing.
  // The list therefore outlives a test, and SetUp clears it.
  static inline std::vector<std::string> s_messages;
  static int Record(const char* text, int, int) {
    s_messages.push_back(text);
    return 1;
  }
  void SetUp() override {
    BoxesTest::SetUp();
    s_messages.clear();
    g_GameMessageServices.m_showGameMessage = Record;
    m_city->GoldField() = 1000;
    m_city->FoodRef() = 0;
    g_World.MarketRateField() = 15;
  }
  static void Click(CDialog* d, int id) {
    EXPECT_TRUE(HeadlessClickControl(d, static_cast<UINT>(id))) << id;
    HeadlessRunUntilIdle();
  }
  // Reuses transport unit 0, led by the king, so merit for a delivery can be read from m_king.
  CTransportUnit* Transport(u16 gold, u16 food) {
    CTransportUnit* t = g_World.TransportUnit(0);
    t->CultureField().Assign(0);
    t->GeneralField() = static_cast<u16>(g_World.IndexOf(m_king));
    t->GoldField() = gold;
    t->FoodField() = food;
    return t;
  }
};

TEST_F(TradeDlgsTest, MarketBuyingDownToNoGoldAndATypedAmountPastItsRange) {
  WhenShown(IDD_MARKET, [this](CDialog* d) {
    EXPECT_EQ(d->GetWindowText(), "구입");
    EXPECT_EQ(d->GetDlgItem(IDC_INFO4)->GetWindowText(), "666");
    d->SendDlgItemMessage(IDC_AMOUNT_SLIDER1, TBM_SETPOS, TRUE, 0);
    // TBM_SETPOS moves the thumb without notifying the parent, so the scroll message is sent by
    // hand with the slider's handle, as a user's drag would send it.
    d->SendMessage(WM_HSCROLL, 0, reinterpret_cast<LPARAM>(d->GetDlgItem(IDC_AMOUNT_SLIDER1)->m_hWnd));
    EXPECT_EQ(static_cast<CMarketDlg*>(d)->Model().Food(), 666);
    EXPECT_EQ(d->GetDlgItem(IDC_AMOUNT_EDIT2)->GetWindowText(), "666");
    // Typed: 70000 food is more than the range holds, not 4464.
    d->SetDlgItemText(IDC_AMOUNT_EDIT2, "");
    // The click gives the edit box the focus, which the typed keys need to reach it.
    Click(d, IDC_AMOUNT_EDIT2);
    HeadlessTypeText("70000");
    HeadlessRunUntilIdle();
    EXPECT_EQ(static_cast<CMarketDlg*>(d)->Model().Food(), 666);
    EXPECT_EQ(ParseAmountText(d->GetDlgItem(IDC_AMOUNT_EDIT2)->GetWindowText().c_str()), 666);
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("market_309.bmp").c_str(), d->m_hWnd));
    Click(d, IDOK);
  });
  EXPECT_EQ(RunMarketDialog(0, m_city, false, &m_frame), IDOK);
  // 666 * 15 / 10 = 999, so the rounding leaves one of the 1000 gold unspent.
  EXPECT_EQ(m_city->Gold(), 1);  // 666 food cost 999 gold
  EXPECT_EQ(m_city->Food(), 666);
}

TEST_F(TradeDlgsTest, SupplyIntoAnArmyWithFullFoodMovesNothing) {
  CTransportUnit* t = Transport(500, 800);
  CArmyUnit* army = g_World.ArmyUnit(0);
  army->GeneralField() = static_cast<u16>(g_World.IndexOf(g_World.General(1)));
  army->FoodField() = 3000;
  const u8 merit = m_king->Merit();
  WhenShown(IDD_SUPPLY, [this](CDialog* d) {
    EXPECT_EQ(d->GetDlgItem(IDC_INFO1)->GetWindowText(), "수송 유닛    :  국왕");
    EXPECT_EQ(d->GetDlgItem(IDC_INFO2)->GetWindowText(), "군대 유닛    :  적왕");
    EXPECT_EQ(d->GetDlgItem(IDC_INFO9)->GetWindowText(), "3000");
    EXPECT_EQ(d->GetDlgItem(IDC_INFO10)->GetWindowText(), "3000");
    // The range is the single value 3000, so the dialog writes 3000 back over the 2000 at once.
    d->SetDlgItemText(IDC_AMOUNT_EDIT4, "2000");
    EXPECT_EQ(d->GetDlgItem(IDC_AMOUNT_EDIT4)->GetWindowText(), "3000");
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("supply_274.bmp").c_str(), d->m_hWnd));
    Click(d, IDOK);
  });
  // Confirming returns 1 even when nothing moved, but the leader then earns no merit.
  EXPECT_EQ(ShowSupplyDialog(t, army), 1);
  EXPECT_EQ(m_king->Merit(), merit);
  EXPECT_EQ(t->Gold(), 500);
  EXPECT_EQ(t->Food(), 800);
  EXPECT_EQ(army->Food(), 3000);
}

TEST_F(TradeDlgsTest, SupplyIntoACityCreditsTheLeader) {
  CTransportUnit* t = Transport(3000, 1000);
  m_city->FoodRef() = 100;
  m_king->MeritField().Assign(10);
  WhenShown(IDD_SUPPLY, [](CDialog* d) {
    // Setting what the transport keeps to 0 sends its whole load to the city.
    d->SetDlgItemText(IDC_AMOUNT_EDIT1, "0");
    d->SetDlgItemText(IDC_AMOUNT_EDIT2, "0");
    Click(d, IDOK);
  });
  EXPECT_EQ(ShowSupplyDialogFor(t, m_city), 1);
  EXPECT_EQ(m_city->Gold(), 4000);
  EXPECT_EQ(m_city->Food(), 1100);
  EXPECT_EQ(t->Gold(), 0);
  // 3000 gold and 1000 food make 4000 moved: one merit for each full 2000 and one more, so 10
  // becomes 13.
  EXPECT_EQ(m_king->Merit(), 10 + 4000 / 2000 + 1);
}

TEST_F(TradeDlgsTest, AGiftWithNothingToGiveAndNoCancel) {
  CAmbassadorUnit* envoy = g_World.EnvoyUnit(0);
  envoy->CultureField().Assign(0);
  envoy->GeneralField() = static_cast<u16>(g_World.IndexOf(m_king));
  envoy->GoldField() = 800;
  // Starting values that differ from the expected results, so the checks prove that the dialog
  // wrote both.
  u32 gold = 7;
  u8 item = 0;
  WhenShown(IDD_GIFT, [this](CDialog* d) {
    EXPECT_EQ(d->GetDlgItem(IDC_INFO3)->GetWindowText(), "적왕에게 무엇을 헌상합니까?");
    EXPECT_EQ(static_cast<CComboBox*>(d->GetDlgItem(IDC_CHOICE_COMBO))->GetCount(), 0);
    EXPECT_FALSE(d->GetDlgItem(IDCANCEL)->IsWindowEnabled());
    HeadlessKeyPress(VK_ESCAPE);  // no cancel
    HeadlessRunUntilIdle();
    // Three confirmations are refused in turn: nothing chosen, the item choice with an empty list,
    // then gold with no amount. Each leaves the dialog open for the next step.
    Click(d, IDOK);
    Click(d, IDC_GIFT_ITEM);
    Click(d, IDOK);
    Click(d, IDC_GIFT_GOLD);
    Click(d, IDOK);
    // The envoy carries 800 gold, so 900 is cut to that.
    d->SetDlgItemText(IDC_AMOUNT_EDIT1, "900");
    EXPECT_EQ(d->GetDlgItem(IDC_AMOUNT_EDIT1)->GetWindowText(), "800");
    HeadlessRunUntilIdle();
    EXPECT_TRUE(SaveScreenshot(ScreenshotPath("gift_585.bmp").c_str(), d->m_hWnd));
    Click(d, IDOK);
  });
  ShowGiftDialog(envoy, m_enemy, gold, item, false);
  EXPECT_EQ(s_messages, (std::vector<std::string>{"문화아이템이나\n금 중에서 하나를\n고르세요.", "문화 아이템을\n선택하세요.",
                                                  "금의 액수를 결정하세요"}));
  EXPECT_EQ(gold, 800u);
  EXPECT_EQ(item, kGiftNoItem);
}

TEST_F(TradeDlgsTest, AGiftCancelledGivesNothing) {
  CAmbassadorUnit* envoy = g_World.EnvoyUnit(0);
  envoy->GeneralField() = static_cast<u16>(g_World.IndexOf(m_king));
  envoy->GoldField() = 800;
  u32 gold = 7;
  u8 item = 0;
  WhenShown(IDD_GIFT, [](CDialog* d) { Click(d, IDCANCEL); });
  ShowGiftDialog(envoy, m_enemy, gold, item, true);
  // A cancel also writes the results: the 7 is replaced by 0, so the caller need not clear it
  // first.
  EXPECT_EQ(gold, 0u);
  EXPECT_EQ(item, kGiftNoItem);
}

}  // namespace
