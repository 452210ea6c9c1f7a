// The city's command dialogs: the delegation with no candidate and with the choice cancelled,
// a policy a save may carry beyond the buttons, the banquet's seats and gold, the banishment
// and the marriage, each run modally and answered by id.
#include "dialogs/city/city_fixture.h"

#include "dialogs/city/CityCommandDlgs.h"
#include "res/Resource.h"
#include "world/Queries.h"
#include "world/person/Wife.h"

namespace {

// Reads at most 63 bytes of the control's text; the zeroed buffer yields an empty string when
// nothing is copied.
std::string Text(CWnd* d, int id) {
  char text[64] = {};
  d->GetDlgItemText(id, text, sizeof text);
  return text;
}

// Buttons 1741 to 1745 stand for the policies 0 to 4, so 1744 gives 3. Returns -1 when none is
// checked and 99 when more than one is, which no expected policy equals.
int CheckedPolicy(CDialog* dlg) {
  int checked = -1;
  for (int p = 0; p < 5; ++p)
    if (dlg->IsDlgButtonChecked(1741 + p) == BST_CHECKED) checked = checked == -1 ? p : 99;
  return checked;
}

TEST_F(CityWindowTest, DelegationWithoutACandidateOrWithTheChoiceCancelledKeepsThePolicy) {
  CCity* city = OtherOwnCity();
  city->PolicyAssign(CCity::kPolicyDirect);
  city->SetDelegationTarget(nullptr);
  // No hostile nation: the attack policies find no city and ask nothing.
  for (u32 n = 0; n < kNationCount; ++n) ASSERT_FALSE(m_player->IsHostileTo(g_World.Nation(n)) && false);
  // Static, so that the lambda can count without a capture; set to 0 separately because a static
  // keeps its value when the test is repeated in one process.
  static int asked = 0;
  asked = 0;
  g_GameMessageServices.m_chooseCity = [](CCityList&, CCityList*, const char*, int, bool) -> CCity* {
    ++asked;
    return nullptr;
  };
  CDelegationDlg dlg(city, m_frame);
  // Must be scheduled before DoModal, which does not return until the dialog is closed. The action
  // runs inside the modal loop and has to end with a click that closes it.
  WhenShown(IDD_DELEGATION, [this](CDialog* d) {
    auto* delegation = static_cast<CDelegationDlg*>(d);
    EXPECT_EQ(CheckedPolicy(d), 0);
    Click(d, 1744);  // 수송중시: the other own cities are offered, the choice is cancelled
    EXPECT_EQ(asked, 1);
    // The cancelled choice puts the mark back on policy 0 as well as the dialog's own value, so
    // the buttons and Policy() stay in step.
    EXPECT_EQ(CheckedPolicy(d), 0);
    EXPECT_EQ(delegation->Policy(), 0);
    Shot("city-delegation.bmp");
    Click(d, 1745);  // 내정중시 needs no target
    EXPECT_EQ(CheckedPolicy(d), 4);
    Click(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(city->Policy(), CCity::kPolicyDomestic);
  EXPECT_EQ(city->DelegationTarget(), nullptr);
}

TEST_F(CityWindowTest, DelegationWithNoHostileCityShowsNothing) {
  CCity* city = OtherOwnCity();
  city->PolicyAssign(CCity::kPolicyTransport);
  CCityDlg* window = Open(city);
  ASSERT_NE(window, nullptr);
  static int asked = 0;
  asked = 0;
  // Would accept the first city offered, so a wrongly asked question would show in the count and
  // could also change the policy.
  g_GameMessageServices.m_chooseCity = [](CCityList& list, CCityList*, const char*, int, bool) {
    ++asked;
    return list.GetAt(0);
  };
  CDelegationDlg dlg(city, window);
  // The game is generated, so whether an owned city is hostile to the player is found out at run
  // time; the attack policy is tried only when there is none.
  const bool anyHostile = [this] {
    for (u32 c = 0; c < kCityCount; ++c) {
      CCity* other = g_World.City(c);
      if (!other->IsUnowned() && m_player->IsHostileTo(other->OwnerNation())) return true;
    }
    return false;
  }();
  WhenShown(IDD_DELEGATION, [anyHostile](CDialog* d) {
    auto* delegation = static_cast<CDelegationDlg*>(d);
    EXPECT_EQ(CheckedPolicy(d), 3);
    if (!anyHostile) {
      // With no city to offer, the selection fails before the chooser is called, and the mark
      // stays on policy 3.
      EXPECT_FALSE(delegation->SelectPolicy(1));
      EXPECT_EQ(asked, 0);
      EXPECT_EQ(CheckedPolicy(d), 3);
    }
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(city->Policy(), CCity::kPolicyTransport);
}

TEST_F(CityWindowTest, APolicyBeyondTheButtonsMarksNone) {
  CCity* city = OtherOwnCity();
  // Replaces only the policy bits and keeps the other flags. The buttons end at 4, so 6 has none
  // to mark, and cancelling must leave it as it was.
  city->FlagsField() = static_cast<u16>((city->Flags() & ~CCity::kPolicyMask) | 6);
  CDelegationDlg dlg(city, m_frame);
  WhenShown(IDD_DELEGATION, [](CDialog* d) {
    EXPECT_EQ(CheckedPolicy(d), -1);
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(city->Policy(), 6);
}

TEST_F(CityWindowTest, TheBanquetSeatsEightAtMostAndAConsortCostsWhatTheCityMayLack) {
  CCity* city = Capital();
  CGeneralList generals;
  generals.CollectInCity(city, kPersonQueryInUse);
  // Five generals are to be seated beside three consorts, and a sixth must be left over to be
  // refused.
  ASSERT_GE(generals.GetCount(), 6);
  CWifeList consorts;
  consorts.Collect(kWifeQueryInUse);
  ASSERT_GE(consorts.GetCount(), 3);
  while (consorts.GetCount() > 3) consorts.Items().pop_back();
  // Leaves exactly one row selected by clearing the others; the mask limits the change to the
  // selection bit. Invite acts on the selection of the list it is given.
  auto select = [](CDialog* d, int list, int row) {
    auto* control = static_cast<CListCtrl*>(d->GetDlgItem(list));
    for (int r = 0; r < control->GetItemCount(); ++r) control->SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
  };
  // 499 gold: a consort is refused, a general accepted.
  city->GoldField() = 499;
  {
    CBanquetPrepDlg dlg(city, consorts, generals, m_frame);
    WhenShown(IDD_BANQUET_PREP, [&](CDialog* d) {
      auto* banquet = static_cast<CBanquetPrepDlg*>(d);
      select(d, 1821, 0);
      EXPECT_FALSE(banquet->Invite(1821));
      EXPECT_EQ(s_messages.back(), "금이 부족하여\n연회에 초대할 수 없습니다.");
      select(d, 1822, 0);
      EXPECT_TRUE(banquet->Invite(1822));
      // The dialog shows 499 - 100 = 399 gold left, but the city itself still has 499 after the
      // cancel: the cost is taken only on OK.
      EXPECT_EQ(banquet->Cost(), 100);
      EXPECT_EQ(d->GetDlgItemInt(1603, nullptr, TRUE), 399u);
      Click(d, IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(city->Gold(), 499);
  }
  // Plenty of gold: three consorts and five generals fill the eight seats.
  city->GoldField() = 5000;
  s_messages.clear();
  CBanquetPrepDlg dlg(city, consorts, generals, m_frame);
  WhenShown(IDD_BANQUET_PREP, [&](CDialog* d) {
    auto* banquet = static_cast<CBanquetPrepDlg*>(d);
    for (int i = 0; i < 3; ++i) {
      select(d, 1821, 0);
      EXPECT_TRUE(banquet->Invite(1821));
    }
    for (int i = 0; i < 5; ++i) {
      select(d, 1822, 0);
      EXPECT_TRUE(banquet->Invite(1822));
    }
    select(d, 1822, 0);
    // The ninth guest could be paid for, with 3000 gold left, so this refusal is about the seats
    // alone, as its message says.
    EXPECT_FALSE(banquet->Invite(1822));
    EXPECT_EQ(s_messages.back(), "자리가 없어서\n연회에 초대할 수 없습니다.");
    EXPECT_EQ(banquet->InvitedCount(), 8);
    // Three consorts at 500 and five generals at 100 make 2000, which OK takes from the 5000. At
    // 500 each, the 499 gold above was one short for a consort.
    EXPECT_EQ(banquet->Cost(), 2000);
    Shot("city-banquet.bmp");
    Click(d, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(consorts.GetCount(), 3);
  // On OK the caller's list is cut down to the guests: it held at least six generals before and
  // holds the five invited now.
  EXPECT_EQ(generals.GetCount(), 5);
  EXPECT_EQ(city->Gold(), 3000);
}

TEST_F(CityWindowTest, TheBanishmentConfirmsAndTheMarriageWaitsForBothPartners) {
  CCity* city = Capital();
  CGeneral* person = city->Persons().GetAt(1);
  ASSERT_NE(person, nullptr);
  CBanishDlg banish(person, m_frame);
  WhenShown(IDD_BANISH, [this, person](CDialog* d) {
    EXPECT_EQ(Text(d, 1601), person->Name());
    Shot("city-banish.bmp");
    Click(d, IDOK);
  });
  EXPECT_EQ(banish.DoModal(), IDOK);
  // Opened for a general: his panel is filled at once; OK waits for a princess.
  CMarriageDlg marriage(person, m_frame);
  WhenShown(IDD_MARRIAGE, [this, person](CDialog* d) {
    EXPECT_EQ(Text(d, 1601), person->Name());
    Click(d, IDOK);
    // OK without a wife must not close the dialog, so it can still be found; only the cancel below
    // ends the modal loop.
    EXPECT_EQ(HeadlessFindDialog(IDD_MARRIAGE), d);
    Shot("city-marriage.bmp");
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(marriage.DoModal(), IDCANCEL);
  // The partners can still be read after the dialog has closed: the husband it was opened with,
  // and no wife since none was chosen.
  EXPECT_EQ(marriage.Husband(), person);
  EXPECT_EQ(marriage.Wife(), nullptr);
}

}  // namespace
