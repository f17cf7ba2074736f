// The shop (mode 48) on a whole headless game: what can be chosen by on-sale,
// owned counts, limits and points, a purchase and what it writes, one the
// points cannot pay, the viewed bits, paging and tabs, and the back button.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "modes/gamesystem/CCommonShop.h"
#include "ui/CCommonButton.h"
#include "unit/modes/gamesystem/GameSystemRig.h"

namespace tsumugi {
namespace {

using testing::CGameSystemRig;
using testing::CTempGameFolder;
using testing::WriteSolidPicture;

// kSale and kOwned are indexed by item from 0. Item 2, the gem, has neither variable, which is why
// the names below skip from + 1 to + 3.
constexpr int32_t kPoints = 1500, kSeen = 1501, kSale = 1510, kOwned = 1520;
// Each picture has one plain colour of its own, so a single pixel tells which picture lies on top
// there.
constexpr uint32_t kNoItem = 0x101010, kHerb = 0x00C000, kMark = 0xFF00FF, kSold = 0x00FFFF;

// Two cells a page at (100, 100) and (180, 100), 80 x 60 each.
const char* const kShopKeys =
    "angouFlag 0\r\nitemTypeNumber 2\r\nitemBlockX 2\r\nitemBlockY 1\r\npointVarName pt\r\nappearVar1 seen\r\n"
    "filenameBG shopbg\r\nokPrintX 300\r\nokPrintY 400\r\nokSizeX 60\r\nokSizeY 30\r\nokClickTime 0\r\n"
    "okFilename btn\r\ncancelPrintX 400\r\ncancelPrintY 400\r\ncancelSizeX 60\r\ncancelSizeY 30\r\n"
    "cancelClickTime 0\r\ncancelFilename btn\r\nbackPrintX 700\r\nbackPrintY 540\r\nbackSizeX 40\r\n"
    "backSizeY 40\r\nbackClickTime 0\r\nbackFilename btn\r\nupPrintX 600\r\nupPrintY 540\r\nupSizeX 40\r\n"
    "upSizeY 40\r\nupClickTime 0\r\nupFilename btn\r\ndownPrintX 650\r\ndownPrintY 540\r\n"
    "shopitemType1Button1PrintX 20\r\nshopitemType1Button1PrintY 20\r\nshopitemType1Button1SizeX 50\r\n"
    "shopitemType1Button1SizeY 30\r\nshopitemType1Button1ClickTime 0\r\nshopitemType1Button1Filename btn\r\n"
    "shopitemType2Button1PrintX 80\r\nshopitemType2Button1PrintY 20\r\n"
    "newMarkPrintFlag 1\r\nfilenameNewMark newmark\r\nsoldOutPrintFlag 1\r\nfilenameSoldOut soldout\r\n"
    "soldoutPrintX 40\r\nitemNamePrintFlag 1\r\nitemNamePrintY 300\r\n";

// Open gives 100 points and puts all items but the gem on sale. Tests then set counts or points
// before entering, because the list of entries with its prices and limits is judged at the entry.
class Shop : public ::testing::Test {
 protected:
  void Open(const std::string& keys) {
    select.Open("shopIsDefault 1\r\n", [&](CTempGameFolder& f) {
      f.Write("init/shop.xtx", keys + kShopKeys);
      // After the number come kind, price, limit, name, picture, on-sale variable and owned
      // variable. The herb is kind 1, costs 30 and sells out at 3. The potion's limit of 0 means
      // no limit, and the key is the only item of kind 2.
      f.Write("zrvdir/shopItem.txt",
              "%1 1 30 3 herb ta_herb s1 o1 line1 @ line3\r\n%2 1 50 0 potion ta_potion s2 o2\r\n"
              "%3 1 10 1 gem ta_gem @none @none\r\n%4 2 20 1 key ta_key s4 o4\r\n");
      testing::WriteVarNames(f, {{kPoints, "pt"}, {kSeen, "seen"}, {kSale, "s1"}, {kSale + 1, "s2"},
                                 {kSale + 3, "s4"}, {kOwned, "o1"}, {kOwned + 1, "o2"}, {kOwned + 3, "o4"}});
      WriteSolidPicture(f, "sys/shopbg", 800, 600, 0x202020);
      WriteSolidPicture(f, "sys/btn", 240, 40, 0x0000FF);
      WriteSolidPicture(f, "sys/ta_noshopitem", 80, 60, kNoItem);
      WriteSolidPicture(f, "sys/ta_herb", 80, 60, kHerb);
      WriteSolidPicture(f, "sys/ta_potion", 80, 60, 0xC00000);
      WriteSolidPicture(f, "sys/ta_key", 80, 60, 0xC0C000);
      WriteSolidPicture(f, "sys/newmark", 10, 10, kMark);
      WriteSolidPicture(f, "sys/soldout", 10, 10, kSold);
      WriteSolidPicture(f, "sys/ta_shopitem_plate", 400, 200, 0x303030);
    });
    shop = select.Mode<CCommonShop>(48);
    ASSERT_NE(shop, nullptr);
    // Setting these makes the gem the one item not on sale.
    for (int i : {0, 1, 3}) select.Game().SetVar(kSale + i, 1);
    select.Game().SetVar(kPoints, 100);
  }
  // One frame with the pointer away from the cells comes first; clicks are taken from the next
  // frame on.
  void Enter() {
    select.Enter(48);
    select.Frame(0, 0);
  }
  // A click on page cell k, then a frame with the pointer still there.
  void Click(int32_t k) {
    // Cell k starts at 100 + 80 * k, so the click falls at x 110 or 190, ten pixels inside. It
    // chooses the entry k of the current page, not of the whole list.
    select.Frame(100 + 80 * k + 10, 110, true);
    select.Frame();
  }

  CGameSystemRig select;
  CCommonShop* shop = nullptr;
};

TEST_F(Shop, APurchaseTakesThePriceAndCountsTheItem) {
  Open("");
  Enter();
  ASSERT_EQ(shop->EntryCount(), 3) << "tab 1 lists kind 1: herb, potion, gem";
  // Three entries at two cells a page fill one page and leave one entry for a second.
  EXPECT_EQ(shop->PageCount(), 2);
  Click(0);
  ASSERT_EQ(shop->Chosen(), 0);
  EXPECT_EQ(shop->OkButton()->enabled, 1);
  // The click is on the ok button at (300, 400). The purchase takes 100 - 30 = 70, clears the
  // choice and keeps page and tab.
  select.Frame(310, 410, true);
  EXPECT_EQ(select.Var(kPoints), 70);
  EXPECT_EQ(select.Var(kOwned), 1);
  EXPECT_EQ(shop->Chosen(), -1);
  EXPECT_EQ(shop->Page(), 0);
  EXPECT_EQ(shop->Tab(), 0);
  EXPECT_EQ(shop->Entry(0).owned, 1) << "the list was made again";
  // The points changed by the script between two purchases: the deduction
  // takes the current value, and nothing below 0 is kept.
  Click(0);
  // The herb was chosen at 70 points. 10 - 30 would be -20, which is written as 0, and the count
  // still rises to 2.
  select.Game().SetVar(kPoints, 10);
  select.Frame(310, 410, true);
  EXPECT_EQ(select.Var(kPoints), 0);
  EXPECT_EQ(select.Var(kOwned), 2);
}

TEST_F(Shop, APurchaseThePointsCannotPayIsRefused) {
  Open("");
  select.Game().SetVar(kPoints, 40);
  Enter();
  EXPECT_EQ(shop->Entry(1).selectable, 0) << "points 40, price 50";
  Click(1);
  EXPECT_EQ(shop->Chosen(), -1);
  // canSelectNoPoint is read from the setup file, so a second game is opened. Open sets the points
  // to 100 again, hence the 40 below.
  select.rig.Close();
  Open("canSelectNoPoint 1\r\n");
  select.Game().SetVar(kPoints, 40);
  Enter();
  Click(1);
  ASSERT_EQ(shop->Chosen(), 1) << "it can be looked at";
  EXPECT_EQ(shop->OkButton()->enabled, 0);
  EXPECT_EQ(shop->OkButton()->state, CCommonButton::kDisabledState);
  // A click on the disabled button, then a frame more, must change neither points nor count; the
  // choice stays until cancel is clicked.
  select.Frame(310, 410, true);
  select.Frame();
  EXPECT_EQ(select.Var(kPoints), 40);
  EXPECT_EQ(select.Var(kOwned + 1), 0);
  select.Frame(410, 410, true);
  EXPECT_EQ(shop->Chosen(), -1) << "cancel puts it back";
}

TEST_F(Shop, TheLimitSellsOutAndNoSaleShowsTheNoItemPicture) {
  Open("");
  // The count equals the herb's limit of 3, which is enough to sell it out.
  select.Game().SetVar(kOwned, 3);
  Enter();
  EXPECT_EQ(shop->Entry(0).soldOut, 1);
  EXPECT_EQ(shop->Entry(0).selectable, 0);
  // The mark is 10 x 10 and drawn 40 to the right of the cell, so it covers 140 to 149 by 100 to
  // 109.
  EXPECT_EQ(select.Pixel(145, 105), kSold) << "the sold-out mark";
  // The gem has no on-sale variable: the no-item picture, never chosen.
  select.Frame(0, 0, false, 0);
  select.Frame(660, 550, true);  // the next page
  select.Frame(0, 0);
  EXPECT_EQ(shop->Page(), 1);
  // The gem is the only entry of the second page and so stands in the first cell. The point is
  // well below both marks, which end at y 109.
  EXPECT_EQ(select.Pixel(150, 150), kNoItem);
  Click(0);
  EXPECT_EQ(shop->Chosen(), -1);
  // The two cells end at x 259, so this is to the right of both.
  select.Frame(300, 110, true);
  EXPECT_EQ(shop->Chosen(), -1) << "a click outside every cell chooses nothing";
  select.rig.Close();
  // With canSelectLimit a sold-out item can be chosen to look at, but the ok button stays off.
  Open("canSelectLimit 1\r\n");
  select.Game().SetVar(kOwned, 3);
  Enter();
  Click(0);
  ASSERT_EQ(shop->Chosen(), 0);
  EXPECT_EQ(shop->OkButton()->enabled, 0);
}

TEST_F(Shop, AChoiceMarksTheItemViewedButTheNewMarkStaysUntilTheNextEntry) {
  Open("");
  Enter();
  // The new mark covers the first 10 x 10 pixels of the cell; once it is gone, the item's own
  // colour shows at this point.
  EXPECT_EQ(select.Pixel(102, 102), kMark);
  EXPECT_FALSE(shop->Viewed(0));
  Click(0);
  // The herb is item 0, so viewing it sets bit 0 and the variable becomes 1. The variable changes
  // at once, while the drawn mark follows only at the next entry.
  EXPECT_EQ(select.Var(kSeen), 1);
  select.Frame(410, 410, true);
  select.Frame();
  EXPECT_EQ(select.Pixel(102, 102), kMark);
  Enter();
  EXPECT_TRUE(shop->Viewed(0));
  EXPECT_EQ(select.Pixel(102, 102), kHerb);
}

TEST_F(Shop, TabsListTheirKindsAndCountsNeverOverflow) {
  Open("");
  // The potion has no limit, so even this count doesn't sell it out, and one more purchase would
  // pass the largest int.
  select.Game().SetVar(kOwned + 1, INT_MAX);
  Enter();
  // The second tab's button at (80, 20). Tab counts from 0, and the entry's item is the index in
  // the whole item list, so the key is 3.
  select.Frame(90, 30, true);
  EXPECT_EQ(shop->Tab(), 1);
  ASSERT_EQ(shop->EntryCount(), 1);
  EXPECT_EQ(shop->Entry(0).item, 3);
  select.Frame(30, 30, true);
  EXPECT_EQ(shop->Tab(), 0);
  Click(1);
  select.Frame(310, 410, true);
  EXPECT_EQ(select.Var(kOwned + 1), INT_MAX) << "held at the largest count";
  // The price is taken although the count can't rise: 100 - 50.
  EXPECT_EQ(select.Var(kPoints), 50);
}

TEST_F(Shop, TheBackButtonLetsTheScriptGoOnOrLeaves) {
  Open("");
  select.Game().SetModeReturnMode(48, 12);
  Enter();
  // The mark decides what the back button does. While it is set, a click runs the script once and
  // clears it; with it cleared, the next click leaves for the return mode 12 set above.
  shop->SetUserCommandMark(1);
  select.Frame(710, 550, true);
  EXPECT_EQ(select.Game().runs, (std::vector<int32_t>{1}));
  EXPECT_EQ(shop->UserCommandMark(), 0);
  select.Frame();
  EXPECT_EQ(select.Mode(), 48) << "the screen stays for the script";
  select.Frame(710, 550, true);
  EXPECT_TRUE(select.RunUntilMode(12));
  // Leaving by the second click must not run the script again.
  EXPECT_EQ(select.Game().runs.size(), 1u);
}

}  // namespace
}  // namespace tsumugi
