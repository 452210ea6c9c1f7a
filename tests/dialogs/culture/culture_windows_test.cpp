// The culture windows in a generated game with the game's frame: the facility window of a cell,
// the item window with its sound, the popup, the item and product lists and the product window.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "dialogs/InfoWindows.h"
#include "dialogs/city/city_fixture.h"
#include "dialogs/culture/CultureDlgs.h"
#include "framework/pictures/DIB.h"
#include "platform/controls/CommCtrl.h"
#include "res/Resource.h"
#include "tools/datagen/MessageWriter.h"
#include "world/text/Message.h"
#include "world/city/CultureItem.h"
#include "world/city/Product.h"
#include "world/map/MapCell.h"
#include "world/map/WorldMap.h"

namespace {

// The log of sound calls in the order they were made. It and the flag below are global because the
// service functions are lambdas without captures.
std::vector<std::string> g_sound;
bool g_effectPlaying = false;

// A scripted sound device. An effect counts as playing from its play call until it is stopped or a
// test clears the flag, so the tests decide when a sound ends.
constexpr CCultureItemSoundServices kScriptedSound = {
    [] { return true; },
    [](int e) {
      g_sound.push_back("play " + std::to_string(e));
      g_effectPlaying = true;
      return true;
    },
    [](int) { return g_effectPlaying; },
    [](int e) {
      g_sound.push_back("stop " + std::to_string(e));
      g_effectPlaying = false;
    },
    [] { g_sound.push_back("pause"); },
    [] { g_sound.push_back("resume"); },
};

class CultureWindowsTest : public CityWindowTest {
 protected:
  // The base class goes first, since the frame and the root directory used below come from it. The
  // log and the flag are global and would otherwise carry over from the test before.
  void SetUp() override {
    CityWindowTest::SetUp();
    g_sound.clear();
    g_effectPlaying = false;
    g_CultureItemSoundServices = kScriptedSound;
    // The generated messages, which name their numbers.
    ASSERT_TRUE(WriteDefaultMessageFile(m_root.c_str(), nullptr));
    // The engine can load only after the message file has been written.
    ASSERT_TRUE(g_MessageEngine.Load());
    m_frame->GetDocument()->SetDisplayMode(CTarvas3Doc::kDisplayStrategic);
    // The pane takes a picture in the map palette, and with it its palette.
    auto* backdrop = new CDIB;
    ASSERT_TRUE(backdrop->LoadFromFile("Products.bmp"));
    backdrop->AddRef();
    ASSERT_TRUE(m_frame->GetDocument()->SetImage(backdrop, CTarvas3Doc::kFirstPaneId));
  }
  // Undone before the base class tears down, because the path of the message file still needs the
  // fixture's root directory.
  void TearDown() override {
    ResetCultureItemSoundServices();
    g_MessageEngine.Free();
    std::remove((m_root + "/Message.zd").c_str());
    CityWindowTest::TearDown();
  }
  // A missing control gives "?" instead of a null access, so the test fails with a readable
  // comparison.
  static std::string Item(CWnd* w, int id) { return w->GetDlgItem(id) != nullptr ? w->GetDlgItem(id)->GetWindowText() : "?"; }
  // Sends the dialog the notification that the list control would send itself. The row is -1, as
  // for a click on a header, and the column travels in iSubItem.
  static void Notify(CWnd* dlg, UINT list, UINT code, int column) {
    NMLISTVIEW n{};
    n.hdr.hwndFrom = dlg->GetDlgItem(static_cast<int>(list))->m_hWnd;
    n.hdr.idFrom = list;
    n.hdr.code = code;
    n.iItem = -1;
    n.iSubItem = column;
    dlg->SendMessage(WM_NOTIFY, list, reinterpret_cast<LPARAM>(&n));
  }
  // The item data is cast without a check, so R must be the record type that this list stores.
  template <class R, class Ctrl>
  static std::vector<R*> Rows(Ctrl& list) {
    std::vector<R*> rows;
    for (int r = 0; r < list.GetItemCount(); ++r) rows.push_back(reinterpret_cast<R*>(list.GetItemData(r)));
    return rows;
  }
  // A cell of the capital's territory beside it, free of a facility.
  CMapPoint TerritoryCell() {
    const CMapPoint c = Capital()->Position();
    // Searches the five by five square around the capital row by row, from the upper left. The
    // centre is skipped as the city itself, and the map bounds are tested before the territory is
    // looked up.
    for (s16 dy = -2; dy <= 2; ++dy)
      for (s16 dx = -2; dx <= 2; ++dx) {
        const CMapPoint p(static_cast<s16>(c.x + dx), static_cast<s16>(c.y + dy));
        if ((dx != 0 || dy != 0) && IsMapPointInMap(p) && g_World.Map().TerritoryCityAt(p) == Capital()) return p;
      }
    // Nothing found gives a default point, which the caller has to reject with IsValid.
    return CMapPoint();
  }
  // 1 the rows ascend by the column, -1 they descend (equal neighbours either way), 0 neither.
  template <class R, class Compare>
  static int Direction(const std::vector<R*>& rows, Compare compare, int column) {
    bool up = true, down = true;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      const int order = compare(rows[r - 1], rows[r], column);
      // Equal neighbours keep both flags. A column of equal values, or a list with fewer than two
      // rows, therefore counts as ascending and gives 1 in either sort direction.
      up = up && order <= 0;
      down = down && order >= 0;
    }
    return up ? 1 : down ? -1 : 0;
  }
  // The command carries the item's pointer in its LPARAM. The queue is run before the slot is
  // read, and the result is null if no window opened.
  CCultureItemDlg* OpenItem(CCultureItem* item) {
    m_frame->SendMessage(WM_COMMAND, 157, reinterpret_cast<LPARAM>(item));
    HeadlessRunUntilIdle();
    return m_frame->Slots().itemWindow;
  }
};

TEST(CultureTables, NumeralsTechnologiesAndSounds) {
  // Full-width digits are used up to 10; from 11 on the number is written in ordinary digits.
  const std::pair<u32, std::string> numerals[] = {{0, "０"}, {3, "３"}, {9, "９"}, {10, "１０"}, {11, "11"}, {15, "15"}, {255, "255"}};
  for (const auto& [n, text] : numerals) EXPECT_EQ(FullWidthNumeral(n), text) << n;
  // Two kinds of absence are kept apart: 10, 11 and 13 give dashes, while 0, 14 and 15 give an
  // empty text.
  const std::pair<u32, std::string> techs[] = {{0, ""},     {1, "농경"}, {2, "목축"}, {5, "건축"}, {9, "공예"}, {10, "――"},
                                               {11, "――"}, {12, "항해"}, {13, "――"}, {14, ""},     {15, ""}};
  for (const auto& [kind, name] : techs) EXPECT_EQ(FacilityTechnologyName(kind), name) << kind;
  // Only some item codes have a sound, and -1 stands for none. The effect numbers follow no
  // formula, so the pairs are checked one by one.
  const std::pair<u32, int> sounds[] = {{6, 58}, {8, 56}, {56, 40}, {58, 43}, {59, 42}, {62, 46}, {84, 59}, {85, 60}, {0, -1}, {63, -1}};
  for (const auto& [code, effect] : sounds) EXPECT_EQ(CultureItemSoundOf(code), effect) << code;
  // Each step of the message speed option adds another 2800: option 0 gives 2800 and option 2
  // gives 8400.
  EXPECT_EQ(CCultureItemPopupDlg::Interval(), 2800u * (g_World.Option(kOptionMessageSpeed) + 1));
}

TEST_F(CultureWindowsTest, TheFacilityWindowShowsTheCellAndClosesWhenItsFacilityGoes) {
  const CMapPoint p = TerritoryCell();
  ASSERT_TRUE(p.IsValid());
  // Kind 1 earns food and the other three gold. Level 0 leaves the numeral out altogether, so the
  // text is the bare word without a zero.
  struct Case {
    u32 kind, level;
    const char *levelText, *tech, *incomeLabel;
  } cases[] = {{1, 2, "레벨２", "농경", "식량 수입"}, {6, 3, "레벨３", "학술", "금 수입"},
               {11, 1, "레벨１", "――", "금 수입"},    {13, 0, "레벨", "――", "금 수입"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Every pass puts its facility on the same cell, so the window has to read the cell afresh
    // each time.
    g_World.Map().PlaceFacility(p, c.kind, c.level, 0);
    CTarvas3Frame::OpenFacilityWindow(p);
    HeadlessRunUntilIdle();
    CFacilityDlg* w = m_frame->Slots().facilityWindow;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetWindowText(), "시설정보");
    EXPECT_EQ(Item(w, 1601), FacilityKindName(c.kind));
    EXPECT_EQ(Item(w, 1602), c.levelText);
    EXPECT_EQ(Item(w, 1603), c.tech);
    EXPECT_EQ(Item(w, 1604), c.incomeLabel);
    // Kinds from the wall upwards are reckoned with a cell value of 0. Kinds 1 and 2 go through
    // the food calculation, the others through the gold one.
    const u32 value = c.kind >= kFacilityWall ? 0 : g_World.Map().CellValueAt(p);
    const u32 income = c.kind <= 2 ? Capital()->CellFood(p, c.kind, value, false) : Capital()->CellGold(p, c.kind, value);
    EXPECT_EQ(Item(w, 1605), std::to_string(income));
    // Only kind 11 adds to the growth of the population; the others show a dash in that field.
    EXPECT_EQ(Item(w, 1606), c.kind == 11 ? std::to_string(Capital()->GrowthPerVillage()) : "―");
    EXPECT_TRUE(w->GetDlgItem(CFacilityDlg::kPictureId)->IsWindowVisible());  // the cell's sprite
    if (c.kind == 6) Shot("culture_688.bmp");
    // The window of the last case stays open, because the destruction below needs an open window
    // to close.
    if (c.kind != 13) CTarvas3Frame::CloseFacilityWindow(nullptr);
  }
  // The facility destroyed: the next refresh closes the window.
  g_World.Map().DestroyFacility(p);
  CTarvas3Frame::RefreshFacilityWindow(p);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().facilityWindow, nullptr);
}

TEST_F(CultureWindowsTest, TheItemWindowShowsItsTextsAndAnAmountPastTheNumeralsInDigits) {
  CCultureItem* item = g_World.CultureItem(12);
  for (u32 amount : {4u, 15u}) {
    SCOPED_TRACE(amount);
    // The amount sits in the lower four bits of the attributes; the upper four are kept. With 0x1F
    // before, an amount of 4 gives 0x14.
    item->AttributesField() = static_cast<u8>((item->Attributes() & 0xF0) | amount);
    CCultureItemDlg* w = OpenItem(item);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetRecord(), item);
    EXPECT_EQ(w->GetWindowText(), std::string("문화아이템 정보  :  ") + item->Name());
    const u32 code = item->Code();
    // Each item has two messages in a row, and the generated texts carry their own numbers. A code
    // of 12 gives 5024 here and 5025 for the text below, which also takes the amount as its string
    // parameter.
    EXPECT_EQ(Item(w, 1217), "[" + std::to_string(5000 + 2 * code) + "]");
    EXPECT_EQ(Item(w, 1601), "[" + std::to_string(5001 + 2 * code) + "] S1=" + FullWidthNumeral(amount));
    if (amount == 4) Shot("culture_586.bmp");
    // Closed so that the next pass opens a new window and does not find the one with the old
    // amount.
    CTarvas3Frame::CloseItemWindow(nullptr);
  }
  EXPECT_TRUE(g_sound.empty());  // code 12 has no sound
  // 5001 + 2 * 133 is 5267, the last number before the product messages start at 5268. The item
  // text takes one string, the product text 5268 + 61 = 5329 none.
  EXPECT_STREQ(MessageParameterKinds(5001 + 2 * 133), "S");
  EXPECT_STREQ(MessageParameterKinds(5268 + 2 * 30 + 1), "");
}

TEST_F(CultureWindowsTest, TheItemsSoundPausesTheMusicUntilItEnds) {
  CCultureItemDlg* w = OpenItem(g_World.CultureItem(6));
  ASSERT_NE(w, nullptr);
  // The music is paused before the effect starts, so the two are never heard together.
  EXPECT_EQ(g_sound, (std::vector<std::string>{"pause", "play 58"}));
  EXPECT_EQ(w->PlayingEffect(), 58);
  g_sound.clear();
  // Just past one timer period, so that the window's timer fires and asks whether the effect still
  // sounds.
  HeadlessAdvanceClock(CCultureItemDlg::kTimerMs + 10);
  HeadlessRunUntilIdle();
  EXPECT_EQ(g_sound, (std::vector<std::string>{"pause"}));  // still sounding: paused again
  // The effect ends by itself here. The next timer tick has to notice it, resume the music and
  // forget the effect number.
  g_effectPlaying = false;
  g_sound.clear();
  HeadlessAdvanceClock(CCultureItemDlg::kTimerMs + 10);
  HeadlessRunUntilIdle();
  EXPECT_EQ(g_sound, (std::vector<std::string>{"resume"}));
  EXPECT_EQ(w->PlayingEffect(), -1);
}

TEST_F(CultureWindowsTest, CancelledOrClosedByTheFrameWhileItsSoundPlaysTheMusicComesBackAtOnce) {
  for (bool byFrame : {false, true}) {
    SCOPED_TRACE(byFrame);
    g_sound.clear();
    CCultureItemDlg* w = OpenItem(g_World.CultureItem(7));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->PlayingEffect(), 57);
    g_sound.clear();
    if (byFrame) {
      // The frame closes the window without any command of its own, so the music must come back by
      // way of the closing too.
      CTarvas3Frame::CloseInfoWindows(0);
    } else {
      Click(w, IDCANCEL);
      // The click only asks the frame to close the window, which happens in the idle run. The
      // sound must already be stopped by then, inside the cancel handler.
      EXPECT_NE(m_frame->Slots().itemWindow, nullptr);
      EXPECT_EQ(g_sound, (std::vector<std::string>{"stop 57", "resume"}));  // before the frame closes it
      HeadlessRunUntilIdle();
    }
    EXPECT_EQ(m_frame->Slots().itemWindow, nullptr);
    // The same log after the window is gone shows that closing it does not stop the effect or
    // resume the music a second time.
    EXPECT_EQ(g_sound, (std::vector<std::string>{"stop 57", "resume"}));
  }
}

TEST_F(CultureWindowsTest, TheItemAndProductWindowsRunModallyAndEndAtCancel) {
  static bool s_seen = false;
  s_seen = false;
  // Registered before DoModal, which does not return until the dialog ends. The callback cancels
  // it from within.
  WhenShown(IDD_CULTURE_ITEM, [](CDialog* d) {
    s_seen = true;
    HeadlessClickControl(d, IDCANCEL);
  });
  CCultureItemDlg dlg(g_World.CultureItem(8), m_frame);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_TRUE(s_seen);
  // A modal run goes through the whole sequence on its own: the cancel stops effect 56 before the
  // music resumes.
  EXPECT_EQ(g_sound, (std::vector<std::string>{"pause", "play 56", "stop 56", "resume"}));
  static std::string s_caption;
  WhenShown(IDD_PRODUCT, [](CDialog* d) {
    s_caption = d->GetWindowText();
    HeadlessClickControl(d, IDCANCEL);
  });
  CProductDlg product(g_World.Product(2), m_frame);
  EXPECT_EQ(product.DoModal(), IDCANCEL);
  EXPECT_EQ(s_caption, std::string("특산품 정보 : ") + g_World.Product(2)->Name());
}

TEST_F(CultureWindowsTest, ThePopupShowsTheItemAndItsTextAndEndsByItself) {
  static std::string s_text, s_caption;
  s_text.clear();
  // The callback only reads the texts and closes nothing, so the popup has to end through its own
  // interval.
  WhenShown(IDD_CULTURE_ITEM_POPUP, [this](CDialog* d) {
    s_text = Item(d, 1601);
    s_caption = d->GetWindowText();
    Shot("culture_744.bmp");
  });
  EXPECT_EQ(ShowCultureItemPopup(g_World.CultureItem(3), "보물을 얻었다"), 1);
  EXPECT_EQ(s_text, "보물을 얻었다");
  EXPECT_EQ(s_caption, "문화 아이템");
  EXPECT_EQ(HeadlessFindDialog(IDD_CULTURE_ITEM_POPUP), nullptr);
}

TEST_F(CultureWindowsTest, TheItemListHoldsTheNationsItemsSortsAndOpensTheWindow) {
  // No nation may own an item, or the command would open the list instead of giving its message.
  for (u32 n = 0; n < kNationCount; ++n) g_World.Nation(n)->ClearCultureItems();
  m_frame->SendMessage(WM_COMMAND, ID_LIST_CULTURE_ITEMS, 0);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().itemList, nullptr);
  ASSERT_FALSE(s_messages.empty());
  EXPECT_EQ(s_messages.back(), "문화 아이템이\n없습니다.");
  // Given out of order on purpose for the sort: the rows must come from the list's own order and
  // not from the order of giving.
  const u32 owned[] = {30, 4, 17};
  for (u32 i : owned) m_player->GiveCultureItem(i);
  g_World.CultureItem(17)->AttributesField() = 0x1F;  // amount 15
  m_frame->SendMessage(WM_COMMAND, ID_LIST_CULTURE_ITEMS, 0);
  HeadlessRunUntilIdle();
  CItemListDlg* w = m_frame->Slots().itemList;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetWindowText(), "아이템 일람");
  CItemListCtrl& list = w->List();
  ASSERT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetHeaderCtrl()->GetItemCount(), 3);
  // The owned items, sorted by name at first, each row with its technology's state image.
  std::vector<CCultureItem*> rows = Rows<CCultureItem>(list);
  const std::vector<CCultureItem*> expected{g_World.CultureItem(4), g_World.CultureItem(17), g_World.CultureItem(30)};
  // At this point only the set of rows matters. The next check accepts either sort direction.
  EXPECT_TRUE(std::is_permutation(rows.begin(), rows.end(), expected.begin(), expected.end()));
  EXPECT_NE(Direction(rows, CItemListCtrl::Compare, 0), 0);
  const CCultureItem* first = rows.front();
  EXPECT_EQ(list.GetItemText(0, 1), TechnologyName(first->Technology()));
  // State images count from one, as 0 means no image, so technology 0 takes image 1.
  EXPECT_EQ(list.GetItemState(0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(first->Technology() + 1u));
  Notify(w, CItemListDlg::kListId, LVN_COLUMNCLICK, 2);
  rows = Rows<CCultureItem>(list);
  // The direction of the first click is not laid down. Item 17 has the highest amount that four
  // bits can hold, so it stands at one end, and the second click must bring it to the other.
  const bool descending = rows.front() == g_World.CultureItem(17);
  EXPECT_TRUE(descending || rows.back() == g_World.CultureItem(17));
  Notify(w, CItemListDlg::kListId, LVN_COLUMNCLICK, 2);
  rows = Rows<CCultureItem>(list);
  EXPECT_EQ(descending ? rows.back() : rows.front(), g_World.CultureItem(17));
  // The row is found by its record, because its position depends on the sort.
  for (int r = 0; r < list.GetItemCount(); ++r) {
    if (reinterpret_cast<CCultureItem*>(list.GetItemData(r)) == g_World.CultureItem(17)) {
      EXPECT_EQ(list.GetItemText(r, 2), "15");
    }
  }
  Shot("culture_152.bmp");
  // OK without a selection does nothing; with one the item's window opens.
  HeadlessClickControl(w, IDOK);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().itemWindow, nullptr);
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  // The notification names row -1, so the window that opens must come from the list's selection
  // and not from the message.
  Notify(w, CItemListDlg::kListId, NM_DBLCLK, 0);
  HeadlessRunUntilIdle();
  ASSERT_NE(m_frame->Slots().itemWindow, nullptr);
  EXPECT_EQ(m_frame->Slots().itemWindow->GetRecord(), rows.front());
  HeadlessClickControl(w, IDCANCEL);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().itemList, nullptr);
}

TEST_F(CultureWindowsTest, TheProductListHoldsAllProductsAndOpensTheProductWindow) {
  m_frame->SendMessage(WM_COMMAND, ID_LIST_PRODUCTS, 0);
  HeadlessRunUntilIdle();
  CProductListDlg* w = m_frame->Slots().productList;
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetWindowText(), "특산품 일람");
  CProductListCtrl& list = w->List();
  ASSERT_EQ(list.GetItemCount(), kProductCount);
  // The help button exists in the template, but it must be both hidden and disabled here.
  EXPECT_FALSE(w->GetDlgItem(IDC_HELP_BUTTON)->IsWindowVisible());
  EXPECT_FALSE(w->GetDlgItem(IDC_HELP_BUTTON)->IsWindowEnabled());
  Notify(w, CProductListDlg::kListId, LVN_COLUMNCLICK, 2);
  const int first = Direction(Rows<CProduct>(list), CProductListCtrl::Compare, 2);
  EXPECT_NE(first, 0);
  Notify(w, CProductListDlg::kListId, LVN_COLUMNCLICK, 2);
  // The second click must give exactly the opposite direction. This relies on base values that are
  // not all equal, since Direction would report 1 both times for equal ones.
  EXPECT_EQ(Direction(Rows<CProduct>(list), CProductListCtrl::Compare, 2), -first);
  // Read after the second sort, so that the first entry matches row 0, which is selected next.
  const std::vector<CProduct*> rows = Rows<CProduct>(list);
  Shot("culture_180.bmp");
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  HeadlessClickControl(w, IDOK);
  HeadlessRunUntilIdle();
  CProductDlg* product = m_frame->Slots().productWindow;
  ASSERT_NE(product, nullptr);
  CProduct* p = rows.front();
  EXPECT_EQ(product->GetRecord(), p);
  const u32 index = g_World.IndexOf(p);
  EXPECT_EQ(product->GetWindowText(), std::string("특산품 정보 : ") + p->Name());
  // Products have message pairs like the items, but counted by table index: index 2 gives 5272
  // here and 5273 in the next line.
  EXPECT_EQ(Item(product, 1217), "[" + std::to_string(5268 + 2 * index) + "]");
  EXPECT_EQ(Item(product, 1603), "[" + std::to_string(5269 + 2 * index) + "]");
  EXPECT_EQ(Item(product, 1601), std::to_string(p->BaseValue()));
  EXPECT_EQ(Item(product, 1602), TechnologyName(p->Technology()));
  Shot("culture_587.bmp");
  HeadlessClickControl(product, IDCANCEL);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().productWindow, nullptr);
  HeadlessClickControl(w, IDCANCEL);
  HeadlessRunUntilIdle();
  EXPECT_EQ(m_frame->Slots().productList, nullptr);
}

TEST(CultureLists, CellsAndCompares) {
  CCultureItem a, b;
  a.SetName("Bell");
  b.SetName("anchor");
  a.TechnologyField() = 7;
  b.TechnologyField() = 2;
  a.AttributesField() = 0x3C;  // amount 12
  b.AttributesField() = 0x05;
  EXPECT_EQ(CItemListCtrl::CellText(&a, 0), "Bell");
  EXPECT_EQ(CItemListCtrl::CellText(&a, 1), "예술");
  EXPECT_EQ(CItemListCtrl::CellText(&a, 2), "12");
  // Amounts below ten are padded to two places, which keeps the digits of the column aligned.
  EXPECT_EQ(CItemListCtrl::CellText(&b, 2), " 5");
  // By character code "Bell" would come before "anchor", because capitals sort before small
  // letters. A positive result is therefore possible only if case is ignored.
  EXPECT_GT(CItemListCtrl::Compare(&a, &b, 0), 0);  // names without regard to case
  EXPECT_GT(CItemListCtrl::Compare(&a, &b, 1), 0);
  EXPECT_GT(CItemListCtrl::Compare(&a, &b, 2), 0);
  CProduct p;
  p.SetName("Silk");
  p.BaseValueField() = 7;
  p.TechnologyField() = 9;
  EXPECT_EQ(CProductListCtrl::CellText(&p, 1), "공예");
  EXPECT_EQ(CProductListCtrl::CellText(&p, 2), " 7");
  // A row without a record gives an empty text instead of reading through the null pointer.
  EXPECT_EQ(CProductListCtrl::CellText(nullptr, 0), "");
}

}  // namespace
