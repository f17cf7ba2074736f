// The demo's detour through the game-system screens, played on the headless
// host through the real entry point: the third answer of the choice opens the
// heroine selection (one turn of the circle, then "ok"), the map (a place that
// cannot be chosen, then the street), the desk (the ribbon on the flower), the
// shop (its four items on one page: a purchase, one the points cannot pay,
// whose disabled buy button says the points are short, another purchase,
// leaving, and the story's line on what was bought) and the owned items (the
// plate of the tea, closed with the back button that stands out from the
// backdrop, then leaving); the game date on the message screen moves on a day
// at its end.
// What is taken at the desk or bought in the shop is among the owned items,
// each with its picture and its text.
// The メニュー button stands clear of the heroines, also while the circle
// turns. The captured frames and the script variables are checked after each
// screen. Going alone ("ひとりで") gets its own passage and joins the detour
// again at the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "e2e/DemoPlay.h"
#include "graphics/CPicture.h"
#include "modes/gamesystem/CCommonPrintItem.h"
#include "modes/gamesystem/CCommonShop.h"
#include "modes/gamesystem/CItemList.h"
#include "ui/CCommonButton.h"

namespace tsumugi {
namespace {

using namespace testing;

constexpr int32_t kHeroin = 31, kPlace = 22, kObject = 41, kShop = 48, kItems = 47;
// The detour's variables (demo/game/spt/select.sps).
constexpr int32_t kHeroinResult = 114, kPlaceResult = 115, kObjectResult = 122, kObjectAdd = 123;
constexpr int32_t kPoints = 125, kTeaOwned = 127, kBouquetOwned = 129, kMapOwned = 131, kCharmOwned = 133, kAnswer = 102;
// Where the demo's lists put things.
constexpr SRect kMessageDate{500, 400, 668, 416};  // "PrintMessage": the game date
constexpr SRect kMapDate{560, 96, 728, 112};       // "SelectPlace": the game date on the map
constexpr SRect kFrontCoat{380, 400, 420, 440};    // the heroine in front of the circle
constexpr SRect kPlate{110, 300, 240, 400};        // "shop", "PrintItem": the detail plate's left part
constexpr SRect kUnderLetter{160, 276, 256, 304};  // "PrintItem": under the letter's cell, not held
constexpr SRect kItemsBack{24, 540, 144, 580};     // "PrintItem": the back button
constexpr SRect kShopOk{290, 430, 440, 470};       // "shop": the buy button on the plate
constexpr int32_t kNextX = 694, kNextY = 38;       // "SelectHeroin": "ひとりで"
constexpr SRect kMenuButton{704, 394, 776, 422};        // "optionButton": 72 x 28 at (704, 394)
constexpr SRect kBesideMenuButton{696, 386, 800, 430};  // the button and a band of 8 pixels round it
constexpr uint32_t kHikariCoat = 0xEB9678, kShizukuCoat = 0x5078D2;
constexpr uint32_t kShizukuName = 0x96BEFF;  // spt\namecol.xtx: 150 190 255

bool Light(uint32_t c) { return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 && (c & 0xFF) > 200; }
int32_t Distance(uint32_t a, uint32_t b) {
  int32_t d = 0;
  for (int32_t shift : {0, 8, 16}) d += std::abs(int32_t(a >> shift & 0xFF) - int32_t(b >> shift & 0xFF));
  return d;
}
// The detail plate's colour ("ta_shopitem_plate", "ta_haveitem_plate").
bool PlateColour(uint32_t c) { return Distance(c, 0x283246) < 40; }
// The width of the light words on a button: from the first column to the last
// that holds some (the labels are light on every state of the demo's buttons).
int32_t WordsWidth(const SCapturedFrame& f, const SRect& b) {
  int32_t first = -1, last = -1;
  for (int32_t x = b.left; x < b.right; ++x) {
    for (int32_t y = b.top; y < b.bottom; ++y) {
      const uint32_t c = f.At(x, y);
      if ((c >> 16 & 0xFF) > 160 && (c >> 8 & 0xFF) > 160 && (c & 0xFF) > 160) {
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
  }
  return first < 0 ? 0 : last - first + 1;
}
// The percentage of a button's middle (its rectangle less the round ends) that
// stands clearly apart from the backdrop a few pixels above it.
int32_t StandsOut(const SCapturedFrame& f, const SRect& b) {
  const int32_t r = (b.bottom - b.top) / 2;
  int32_t apart = 0, all = 0;
  for (int32_t y = b.top + 4; y < b.bottom - 4; ++y) {
    for (int32_t x = b.left + r; x < b.right - r; ++x) {
      apart += Distance(f.At(x, y) & 0xFFFFFF, f.At(x, b.top - 6) & 0xFFFFFF) > 100 ? 1 : 0;
      ++all;
    }
  }
  return all ? apart * 100 / all : 0;
}
// The pixels of the band round the メニュー button that show something over
// the heroine screen's backdrop (a heroine, at any opacity the circle gives her).
int OverBackdropBesideMenuButton(const SCapturedFrame& f, const CPicture& backdrop) {
  const uint32_t* px = backdrop.Pixels32();
  if (!px || backdrop.indexed || backdrop.width < kBesideMenuButton.right || backdrop.height < kBesideMenuButton.bottom) {
    return -1;
  }
  int over = 0;
  for (int32_t y = kBesideMenuButton.top; y < kBesideMenuButton.bottom; ++y) {
    for (int32_t x = kBesideMenuButton.left; x < kBesideMenuButton.right; ++x) {
      const bool button = x >= kMenuButton.left && x < kMenuButton.right && y >= kMenuButton.top && y < kMenuButton.bottom;
      if (!button && Distance(f.At(x, y) & 0xFFFFFF, px[size_t(y) * backdrop.width + x] & 0xFFFFFF) > 30) ++over;
    }
  }
  return over;
}

struct SScreenVisit {
  int32_t mode = 0;
  std::map<std::string, int32_t> vars;  // read when the screen was left
};

TEST(DemoSelect, TheDetourPlaysEveryScreenAndWritesItsVariables) {
  CDemoPlay play;
  std::vector<int32_t> modes;
  std::vector<std::string> pages;
  std::string lastPage;
  int waited = 0, titleFrames = 0, inMode = 0;
  bool ended = false;
  // What the frames showed on each screen.
  int frontBefore = 0, frontAfter = 0, mapDatePixels = 0, platePixels = 0;
  int firstDatePixels = 0, lastDatePixels = 0, itemPlatePixels = 0, shizukuNamePixels = -1;
  int heroineBesideMenuButton = -1, letterNamePixels = -1, itemsBackStandsOut = -1, platePixelsAfterBack = -1;
  int32_t modeAfterBack = -1;
  SCapturedFrame firstDate, lastDate;
  int32_t buyWords = -1, shortWords = -1;  // the buy button's words: for the tea, for the map
  CPicture backdrop;
  int32_t okEnabledForMap = -1, pointsAfterTea = -1, pointsAfterMap = -1, mapOwnedAfterTry = -1;
  int32_t resultBeforeSea = -1, placeAfterSea = -1, placeResult = -1, heroinResult = -1;
  int32_t objectResult = -1, objectAdd = -1, date = -1, year = -1;
  int32_t teaOwned = -1, charmOwned = -1, pointsAtEnd = -1, answer = -1;

  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (modes.empty() || modes.back() != mode) {
          // The results as each screen left them.
          const int32_t left = modes.empty() ? 0 : modes.back();
          if (left == kHeroin) heroinResult = g.GetVar(kHeroinResult);
          if (left == kPlace) placeResult = g.GetVar(kPlaceResult);
          if (left == kObject) {
            objectResult = g.GetVar(kObjectResult);
            objectAdd = g.GetVar(kObjectAdd);
          }
          modes.push_back(mode);
          inMode = 0;
        }
        ++inMode;
        if (play.AnswerNameEntry() || play.LeaveStatusScreens()) return;
        if (mode == kTitle) {
          if (pages.empty() && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
          if (!pages.empty() && !ended) {
            ended = true;
            play.Stop();
          }
          return;
        }
        if (mode == kChoice) {
          if (inMode == 8) play.Click(300, 538);  // the third answer
          return;
        }
        if (mode == kHeroin) {
          if (inMode == 6) frontBefore = CountColour(play.Shown(), kFrontCoat, kHikariCoat);
          // Standing and through the turn, when she in front sweeps to the right.
          if (inMode == 1) backdrop.LoadDWQ("sys\\hs_bg");
          if (inMode >= 6 && inMode <= 30) {
            heroineBesideMenuButton = std::max(heroineBesideMenuButton, OverBackdropBesideMenuButton(play.Shown(), backdrop));
          }
          if (inMode == 8) play.Click(744, 300);  // the right arrow: the circle turns
          if (inMode == 30) frontAfter = CountColour(play.Shown(), kFrontCoat, kShizukuCoat);
          if (inMode == 32) play.Click(400, 562);  // "ok"
          return;
        }
        if (mode == kPlace) {
          if (inMode == 2) play.Click(470, 150);  // ignored: the first frames take no input
          if (inMode == 6) {
            mapDatePixels = CountPixels(play.Shown(), kMapDate, Light);
            resultBeforeSea = g.GetVar(kPlaceResult);
            play.Click(690, 460);  // the sea, which cannot be chosen today
          }
          if (inMode == 20) {
            placeAfterSea = g.GetVar(kPlaceResult);
            play.Click(470, 150);  // the street
          }
          return;
        }
        if (mode == kObject) {
          if (inMode == 8) play.Click(610, 250);  // the ribbon on the flower
          return;
        }
        if (mode == kShop) {
          if (inMode == 10) play.Click(208, 156);  // the tea
          if (inMode == 20) {
            platePixels = CountPixels(play.Shown(), kPlate, PlateColour);
            buyWords = WordsWidth(play.Shown(), kShopOk);
            play.Click(380, 450);  // buy
          }
          if (inMode == 40) {
            pointsAfterTea = g.GetVar(kPoints);
            play.Click(468, 156);  // the map: 120 points
          }
          if (inMode == 50) {
            auto* shop = dynamic_cast<CCommonShop*>(g.GetModeObject(kShop));
            okEnabledForMap = shop && shop->Chosen() >= 0 ? shop->OkButton()->enabled : -1;
            shortWords = WordsWidth(play.Shown(), kShopOk);
            play.Click(380, 450);  // buy: refused
          }
          if (inMode == 70) {
            pointsAfterMap = g.GetVar(kPoints);
            mapOwnedAfterTry = g.GetVar(kMapOwned);
            play.Click(520, 450);  // cancel
          }
          if (inMode == 100) play.Click(598, 156);  // the charm
          if (inMode == 110) play.Click(380, 450);  // buy
          if (inMode == 130) {
            teaOwned = g.GetVar(kTeaOwned);
            charmOwned = g.GetVar(kCharmOwned);
            pointsAtEnd = g.GetVar(kPoints);
            play.Click(84, 560);  // leave the shop
          }
          return;
        }
        if (mode == kItems) {
          if (inMode == 6) {
            letterNamePixels = CountPixels(play.Shown(), kUnderLetter, Light);
            itemsBackStandsOut = StandsOut(play.Shown(), kItemsBack);
          }
          if (inMode == 10) play.Click(208, 156);  // the tea
          if (inMode == 20) {
            itemPlatePixels = CountPixels(play.Shown(), kPlate, PlateColour);
            play.Click(84, 560);  // back: the plate closes
          }
          if (inMode == 34) {
            platePixelsAfterBack = CountPixels(play.Shown(), kPlate, PlateColour);
            modeAfterBack = mode;
          }
          if (inMode == 40) play.Click(84, 560);  // back: the story goes on
          return;
        }
        // Pages: each clicked once it has waited a moment.
        const std::string page = play.PageWaiting() ? play.Page() : std::string();
        waited = page.empty() || page != lastPage ? 0 : waited + 1;
        lastPage = page;
        if (page.empty()) return;
        if (pages.empty() || pages.back() != page) pages.push_back(page);
        if (waited == 0) play.Point(400, 300);
        if (waited != 2) return;
        if (pages.size() == 1) {
          firstDate = play.Shown();
          firstDatePixels = CountPixels(firstDate, kMessageDate, Light);
        }
        if (page.rfind("しずく\n", 0) == 0) shizukuNamePixels = CountColour(play.Shown(), kNameArea, kShizukuName);
        if (page == "そうして、一日が過ぎた。") {
          lastDate = play.Shown();
          lastDatePixels = CountPixels(lastDate, kMessageDate, Light);
          date = g.GetVar(kDateVar);
          answer = g.GetVar(kAnswer);
          year = g.GetVar(kYearVar);
        }
        play.Click(400, 300);
      },
      4000);

  // The story's screens in order: the detour between the choice and the evening,
  // then the party's status and party screens before the end.
  const std::vector<int32_t> detour = {kChoice, kMessage, kHeroin, kMessage, kPlace,        kMessage,
                                       kObject, kMessage, kShop,   kMessage, kItems,        kMessage,
                                       kStatusScreen, kMessage, kPartyScreen, kMessage, kTitle};
  ASSERT_GE(modes.size(), detour.size()) << ::testing::PrintToString(modes);
  EXPECT_EQ(std::vector<int32_t>(modes.end() - detour.size(), modes.end()), detour) << ::testing::PrintToString(modes);
  EXPECT_TRUE(ended);

  // Heroine: hikari in front, then shizuku after one turn; "ok" gives 4
  // (heroine 0, whose result "ひとりで" shares, never stands on the circle).
  EXPECT_GT(frontBefore, 1000) << "hikari's coat in front";
  EXPECT_GT(frontAfter, 1000) << "shizuku's coat in front after the turn";
  EXPECT_EQ(heroinResult, 4);
  EXPECT_EQ(heroineBesideMenuButton, 0) << "the heroines keep clear of the メニュー button, also while the circle turns";
  // Her answer under her name in the name window, as every speaker's.
  EXPECT_GT(shizukuNamePixels, 30);
  // Place: the date on the map; the first frames and the sea chose nothing.
  EXPECT_GT(mapDatePixels, 50);
  EXPECT_EQ(resultBeforeSea, 0);
  EXPECT_EQ(placeAfterSea, 0);
  EXPECT_EQ(placeResult, 2) << "the street";
  // Object: the flower, chosen through its ribbon.
  EXPECT_EQ(objectResult, 3);
  EXPECT_EQ(objectAdd, 1);
  // Shop: tea for 30, the map refused at 70 points, the charm for 20.
  EXPECT_GT(platePixels, 5000) << "the plate of the chosen tea";
  EXPECT_EQ(pointsAfterTea, 70);
  EXPECT_EQ(pointsAfterMap, 70);
  EXPECT_EQ(mapOwnedAfterTry, 0) << "a purchase the points cannot pay";
  EXPECT_EQ(okEnabledForMap, 0) << "its plate shows, its buy button disabled";
  // The disabled button says why: "ポイント不足", a line over twice as wide as "買う".
  EXPECT_GT(buyWords, 30);
  EXPECT_GT(shortWords, 2 * buyWords) << "the words on the disabled buy button";
  EXPECT_EQ(teaOwned, 1);
  EXPECT_EQ(charmOwned, 1);
  EXPECT_EQ(pointsAtEnd, 50);
  // What the story says on leaving: something was bought.
  const auto shopLine = std::find(pages.begin(), pages.end(), "小さなお店に入った。店のポイントカードには100ポイント。");
  ASSERT_NE(shopLine, pages.end()) << ::testing::PrintToString(pages);
  ASSERT_NE(shopLine + 1, pages.end());
  EXPECT_EQ(*(shopLine + 1), "買い物を終えて、店を出た。");
  EXPECT_GT(itemPlatePixels, 5000) << "the owned tea's plate";
  EXPECT_GT(itemsBackStandsOut, 80) << "the owned items' back button stands out from the backdrop";
  EXPECT_EQ(platePixelsAfterBack, 0) << "the back button closed the plate";
  EXPECT_EQ(modeAfterBack, kItems) << "and left the screen open";
  EXPECT_EQ(letterNamePixels, 0) << "an item not held shows no name";
  // The game date moved on a day; the message screen shows it.
  EXPECT_EQ(answer, 3);
  EXPECT_EQ(year, 2025);
  EXPECT_EQ(date, 402);
  EXPECT_GT(firstDatePixels, 100);
  EXPECT_GT(lastDatePixels, 100);
  int changed = 0;
  for (int32_t y = kMessageDate.top; y < kMessageDate.bottom; ++y)
    for (int32_t x = kMessageDate.left; x < kMessageDate.right; ++x) changed += firstDate.At(x, y) != lastDate.At(x, y);
  EXPECT_GT(changed, 10) << "the day and the weekday drawn anew";
}

// "ひとりで" on the heroine circle: the result of nobody on the circle, a
// passage of its own (no girl's line), then the map, where every route of the
// detour goes on.
TEST(DemoSelect, GoingAloneReadsAsGoingAloneAndJoinsTheDetourAtTheMap) {
  CDemoPlay play;
  std::vector<std::string> pages;
  int32_t lastMode = -1, titleFrames = 0, heroinResult = -1;
  bool reachedMap = false;
  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (lastMode == kHeroin && mode != kHeroin) heroinResult = g.GetVar(kHeroinResult);
        lastMode = mode;
        if (play.AnswerNameEntry()) return;
        if (mode == kTitle && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
        if (mode == kChoice && play.FramesInMode() == 8) play.Click(300, 538);  // the third answer: the detour
        if (mode == kHeroin && play.FramesInMode() == 8) play.Click(kNextX, kNextY);
        if (mode == kPlace) {
          reachedMap = true;
          play.Stop();
        }
        if (mode != kMessage) return;
        const std::string& page = play.UpdateWaitingPage();
        if (page.empty()) return;
        if (pages.empty() || pages.back() != page) pages.push_back(page);
        if (play.Waited() == 2) play.Click(400, 300);
      },
      3000);

  EXPECT_TRUE(reachedMap);
  EXPECT_EQ(heroinResult, 1);
  // The pages from the detour's first to the map.
  const auto first = std::find(pages.begin(), pages.end(), "少し寄り道をしていくことにした。");
  ASSERT_NE(first, pages.end()) << ::testing::PrintToString(pages);
  const std::vector<std::string> alone = {"少し寄り道をしていくことにした。",
                                          "ひかりと別れて、ひとりで歩くことにした。",
                                          "たまには、足の向くままに歩くのも悪くない。",
                                          "地図を広げた。海辺へは、今日は行けないようだ。"};
  EXPECT_EQ(std::vector<std::string>(first, pages.end()), alone);
}

// The owned items after the detour: the thing taken at the desk, and the tea
// and the bouquet bought in the shop (the bouquet then shows as sold out).
struct SDeskTake {
  const char* name;
  int32_t x, y;    // "selectobjecttype1": the object on the desk
  int32_t entry;   // its place in the owned items' list ("zuq\haveItem.xtx")
  uint32_t cell;   // its cell picture's colour (tools/lib/DemoSelect.cpp)
  const char* picture;
};
void PrintTo(const SDeskTake& take, std::ostream* os) { *os << take.name; }

constexpr int32_t kTeaEntry = 0, kBouquetEntry = 1;
constexpr uint32_t kTeaCell = 0x487E48, kBouquetCell = 0xB4517E, kNoItemCell = 0x3C3C3C;
constexpr uint32_t kSoldOut = 0xC82828;            // "shop_sold"
constexpr SRect kBouquetSold{290 + 40, 120 + 54, 290 + 96, 120 + 76};  // "shop": its mark on the bouquet's cell
constexpr SRect kPlateText{250, 310, 700, 400};    // "PrintItem": the description lines on the plate

class DemoOwnedItems : public ::testing::TestWithParam<SDeskTake> {};

// Each held thing's cell shows its own picture (the others the no-item
// picture), and a click on it opens its plate with its text.
TEST_P(DemoOwnedItems, WhatIsTakenOrBoughtIsOwnedWithItsPictureAndText) {
  const SDeskTake& take = GetParam();
  CDemoPlay play;
  int32_t titleFrames = 0, bouquetOwned = -1, pointsAfter = -1, soldPixels = -1;
  std::vector<int32_t> levels;        // the owned items' levels, in the list's order
  std::vector<std::string> pictures;  // what each held item names as its picture
  std::vector<uint32_t> cellColours;  // what each cell shows
  std::vector<int32_t> cellEntries;   // the cells' entries
  std::map<int32_t, int32_t> plateText, textLines;  // per entry opened: text pixels, its lines
  std::vector<std::string> shopOwnedVars, heldVars;  // each shop item the points pay for; the list's
  bool itemsSeen = false;
  const int32_t plates[2] = {take.entry, kBouquetEntry};
  // The words under the pointer: the letter's on the desk, the tea's in the shop.
  double letterWord = 0, teaWord = 0;
  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        const int in = play.FramesInMode();
        if (play.AnswerNameEntry()) return;
        if (mode == kTitle && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
        if (mode == kChoice && in == 8) play.Click(300, 538);  // the third answer: the detour
        if (mode == kHeroin && in == 8) play.Click(400, 562);
        if (mode == kPlace && in == 6) play.Click(470, 150);
        // "selectobjecttype1": the letter's card of 150 x 150 at (160, 220), its
        // word along the foot; the pointer on the card's top right corner.
        if (mode == kObject && in == 3) play.Point(160 + 130, 220 + 8);
        if (mode == kObject && in == 7) letterWord = CaptionContrast(play.Shown(), {160 + 30, 220 + 118, 160 + 120, 220 + 146});
        if (mode == kObject && in == 8) play.Click(take.x, take.y);
        if (mode == kShop) {
          // "shop": the tea's cell of 96 x 72 at (160, 120), its word in the
          // middle; the pointer on the cell's bottom right corner.
          if (in == 5) play.Point(160 + 86, 120 + 62);
          if (in == 9) teaWord = CaptionContrast(play.Shown(), {160 + 10, 120 + 24, 160 + 80, 120 + 58});
          if (in == 10) play.Click(208, 156);  // the tea
          if (in == 20) play.Click(380, 450);  // buy
          if (in == 40) play.Click(338, 156);  // the bouquet
          if (in == 50) play.Click(380, 450);  // buy
          if (in == 70) {
            bouquetOwned = g.GetVar(kBouquetOwned);
            pointsAfter = g.GetVar(kPoints);
            soldPixels = CountColour(play.Shown(), kBouquetSold, kSoldOut);
            if (const auto* shop = dynamic_cast<CCommonShop*>(g.GetModeObject(kShop))) {
              for (int32_t i = 0; i < shop->Items()->Count(); ++i) {
                const CItemList::SShopItem* item = shop->Items()->ShopItem(i);
                if (item->price <= 100) shopOwnedVars.push_back(item->ownedVarName);
              }
            }
            play.Click(84, 560);  // leave the shop
          }
        }
        if (mode == kItems) {
          auto* items = dynamic_cast<CCommonPrintItem*>(g.GetModeObject(kItems));
          if (!items) return;
          auto centre = [&](int32_t k) { return std::pair{items->CellX(k) + 48, items->CellY(k) + 36}; };
          if (in == 8) {
            itemsSeen = true;
            for (int32_t i = 0; i < items->EntryCount(); ++i) {
              const CItemList::SHeldItem* item = items->Items()->HeldItem(items->Entry(i).item);
              levels.push_back(items->Entry(i).level);
              pictures.push_back(item->picture);
              heldVars.push_back(item->levelVarName);
            }
            for (int32_t k = 0; k < items->CellsPerPage(); ++k) {
              cellEntries.push_back(k < items->EntryCount() ? k : -1);
              cellColours.push_back(play.Shown().At(items->CellX(k) + 6, items->CellY(k) + 10) & 0xFFFFFF);
            }
          }
          // Each plate opened in turn, read and closed; then the screen is left.
          for (int n = 0; n < 2; ++n) {
            const int at = 10 + 30 * n;
            if (in == at) play.Click(centre(plates[n]).first, centre(plates[n]).second);
            if (in == at + 12 && items->Chosen() == plates[n]) {
              plateText[plates[n]] = CountPixels(play.Shown(), kPlateText, Light);
              const auto& entry = items->Entry(plates[n]);
              textLines[plates[n]] = items->Items()->HeldItem(entry.item)->lineCount[entry.level];
            }
            if (in == at + 14) play.Click(84, 560);  // back: the plate closes
          }
          if (in == 80) play.Click(84, 560);  // back: the story goes on
          return;
        }
        if (mode == kMessage && itemsSeen) play.Stop();
        if (mode != kMessage) return;
        const std::string& page = play.UpdateWaitingPage();
        if (!page.empty() && play.Waited() == 2) play.Click(400, 300);
      },
      3000);

  ASSERT_TRUE(itemsSeen);
  EXPECT_GE(letterWord, tools::demo::kReadableContrast) << "the letter's word under the pointer";
  EXPECT_GE(teaWord, tools::demo::kReadableContrast) << "the tea's word under the pointer";
  // The shop: 30 and 50 points spent, the bouquet bought and sold out.
  EXPECT_EQ(bouquetOwned, 1);
  EXPECT_EQ(pointsAfter, 20);
  EXPECT_GT(soldPixels, 300) << "売切 on the bouquet";
  // Everything the shop sells for the points the player has is in the
  // owned items' list; the map, dearer than the points, never is bought.
  for (const std::string& var : shopOwnedVars)
    EXPECT_NE(std::find(heldVars.begin(), heldVars.end(), var), heldVars.end()) << var;
  EXPECT_EQ(std::find(heldVars.begin(), heldVars.end(), "mapOwned"), heldVars.end());
  // The screen: six things on one page, the three held ones with their
  // pictures, the others not held.
  ASSERT_EQ(levels.size(), 6u);
  ASSERT_EQ(cellColours.size(), 6u);
  for (int32_t i = 0; i < 6; ++i) {
    const bool held = i == kTeaEntry || i == kBouquetEntry || i == take.entry;
    EXPECT_EQ(levels[i], held ? 1 : 0) << i;
    EXPECT_EQ(cellEntries[i], i);
    const uint32_t expected = !held ? kNoItemCell : i == kTeaEntry ? kTeaCell : i == kBouquetEntry ? kBouquetCell : take.cell;
    EXPECT_EQ(cellColours[i], expected) << "cell " << i;
  }
  EXPECT_EQ(pictures[take.entry], take.picture);
  // Their plates, with their text.
  for (int32_t entry : plates) {
    EXPECT_GT(textLines[entry], 0) << entry;
    EXPECT_GT(plateText[entry], 2000) << "the text of entry " << entry;
  }
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoOwnedItems,
                         ::testing::Values(SDeskTake{"Letter", 235, 295, 3, 0x796951, "ta_letter"},
                                           SDeskTake{"Key", 400, 295, 4, 0x897128, "ta_key"},
                                           SDeskTake{"Flower", 565, 295, 5, 0xA0577B, "ta_flower"},
                                           // The ribbon on the flower takes the flower.
                                           SDeskTake{"Ribbon", 610, 250, 5, 0xA0577B, "ta_flower"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tsumugi
