// The card screen (mode 45) on a whole headless game: the script functions
// setting and clearing card bits, the style tables with their defaults, the
// power marks and bar types, and the sample layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "graphics/CPicture.h"
#include "modes/gamesystem/CCardBarPrint.h"
#include "modes/gamesystem/CCardPrint.h"
#include "modes/gamesystem/CCommonCardSystem.h"
#include "unit/modes/gamesystem/GameSystemRig.h"

namespace tsumugi {
namespace {

using testing::CGameSystemRig;
using testing::CTempGameFolder;

constexpr int32_t kAppearVar = 1500, kEnableVar = 1501, kOnOkVar = 1502;
// The pair numbers of spt\function.xtx below.
constexpr int32_t kAppearCard = 0, kEnableCard = 1, kOnOkCard = 2;

class CardScreen : public ::testing::Test {
 protected:
  void Open(const std::string& keys) {
    rig.Open("cardsystemIsDefault 1\r\n", [&](CTempGameFolder& f) {
      f.Write("init/cardSystem.xtx", keys);
      f.Write("spt/function.xtx", "appearcard 0\r\nenablecard 0\r\nonokcard 0\r\n");
      // The default names of the control variables, in the game's code page.
      auto cp932 = [](const char* utf8) { return Utf8ToCp932(utf8).value_or(""); };
      testing::WriteVarNames(f, {{kAppearVar, cp932("カード出現コントロールワーク")},
                                 {kEnableVar, cp932("カード許可コントロールワーク")},
                                 {kOnOkVar, cp932("カードのせコントロールワーク")}});
      testing::WriteSolidSystemPicture(f, "ta_cardseat1", 300, 200, 0x204060);
      testing::WriteSolidSystemPicture(f, "ta_cardseat1_1", 100, 200, 0x604020);
      testing::WriteSolidSystemPicture(f, "ta_cardPower", 16, 16, 0xFFFFFF);
    });
    cards = rig.Mode<CCommonCardSystem>(45);
    ASSERT_NE(cards, nullptr);
  }
  void Call(int32_t function, std::vector<int32_t> args) {
    rig.Game().UserFunction(function, static_cast<int32_t>(args.size()), args.data());
  }

  CGameSystemRig rig;
  CCommonCardSystem* cards = nullptr;
};

TEST_F(CardScreen, FunctionsSetAndClearTheCardsBits) {
  Open("cardNumber 40\r\nappearControlFlag 1\r\nenableControlFlag 1\r\n");
  Call(kAppearCard, {3});
  EXPECT_EQ(rig.Var(kAppearVar), 4) << "card 3 is bit 2";
  Call(kAppearCard, {1});
  EXPECT_EQ(rig.Var(kAppearVar), 5);
  Call(kAppearCard, {3, 1});
  EXPECT_EQ(rig.Var(kAppearVar), 1);
  Call(kEnableCard, {32});
  EXPECT_EQ(static_cast<uint32_t>(rig.Var(kEnableVar)), 0x80000000u);
  // Card 0, cards past the count and cards without a bit change nothing.
  for (int32_t card : {0, -1, 33, 40, 41}) Call(kAppearCard, {card});
  EXPECT_EQ(rig.Var(kAppearVar), 1);
  Call(kAppearCard, {});
  EXPECT_EQ(rig.Var(kAppearVar), 1);
  // The on-ok function is off: not registered, and the mode's function 2 does nothing.
  Call(kOnOkCard, {1});
  cards->UserFunction(CCommonCardSystem::kOnOk, 1, std::vector<int32_t>{1}.data());
  EXPECT_EQ(rig.Var(kOnOkVar), 0);
  EXPECT_EQ(cards->ControlVar(CCommonCardSystem::kOnOk), -1);
  EXPECT_EQ(cards->ControlVar(CCommonCardSystem::kAppear), kAppearVar);
}

TEST_F(CardScreen, StyleTablesAndTheirDefaults) {
  Open("cardNumber 4\r\ncardPrintType2 1\r\ncardSeatTable3 3\r\ncardPowerPicByCard 1\r\n"
       "cardPowerPicByStatus 1\r\ncardPowerSeatTable2 3\r\ncardBarTypeNumber 3\r\ncardBarSizeX2 60\r\n");
  const CCardPrint::SCardStyles& s = cards->Styles();
  const int32_t types[10] = {0, 0, 2, 3, 4, 0, 0, 0, 0, 0};  // stored minus 1; style 2 made plain
  for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(s.printType[k], types[k]) << k;
  EXPECT_EQ(s.seat[2], 2);
  EXPECT_EQ(s.seat[0], 0);
  EXPECT_EQ(s.addColour[0], 64);
  EXPECT_EQ(s.transPercent, 50);
  // The power display takes the card's tables as defaults.
  const CCardPrint* power = cards->Power();
  EXPECT_EQ(power->cardsPerGroup, 4);
  EXPECT_EQ(power->styles.seat[1], 2);
  EXPECT_EQ(power->styles.seat[2], 2) << "the card's own seat";
  EXPECT_EQ(power->styles.printType[4], 4);
  EXPECT_EQ(power->nextX, 16);
  // Bar types repeat the type before them.
  const CCardBarPrint* bars = cards->Bars();
  ASSERT_EQ(bars->types.size(), 3u);
  EXPECT_EQ(bars->types[0].sizeX, 100);
  EXPECT_EQ(bars->types[0].sizeY, 30);
  EXPECT_EQ(bars->types[1].sizeX, 60);
  EXPECT_EQ(bars->types[1].sizeY, 30);
  EXPECT_EQ(bars->types[2].sizeX, 60);
}

TEST_F(CardScreen, SampleLayoutOverColourBands) {
  Open("cardNumber 1\r\n");
  rig.Enter(45);
  rig.Frame();
  for (int32_t b : {0, 7, 19}) {
    const uint32_t colour = static_cast<uint32_t>(10 + 10 * b) << 16 | static_cast<uint32_t>(240 - 5 * b) << 8 |
                            static_cast<uint32_t>((73 * b) % 256);
    EXPECT_EQ(rig.Pixel(0, 30 * b), colour) << b;
    EXPECT_EQ(rig.Pixel(799, 30 * b + 29), colour) << b;
  }
  // Card 1 in style 0 (plain) from column 0 of its sheet; its mark at + (10, 10).
  EXPECT_EQ(rig.Pixel(200 + 50, 50 + 100), 0x204060u);
  EXPECT_EQ(rig.Pixel(200 + 12, 50 + 12), 0xFFFFFFu);
  EXPECT_EQ(rig.Pixel(200 + 28, 50 + 12), 0x204060u) << "style 0 has one mark";
  // Only one card: the other places show the bands.
  EXPECT_EQ(rig.Pixel(650, 100), rig.Pixel(0, 100));
  EXPECT_EQ(rig.Mode(), 45) << "the screen never leaves by itself";
}

TEST_F(CardScreen, LevelPicturesAndPowerMarks) {
  Open("cardNumber 3\r\ncardLevelMax 2\r\n");
  rig.Enter(45);
  rig.Frame();
  EXPECT_STREQ(cards->Card(0)->picture->name, "sys\\ta_cardseat1_1");
  EXPECT_EQ(rig.Pixel(250, 150), 0x604020u);
  // Style 2 of the default tables: the card and three marks of 16 x 16 from
  // (x + 10, y + 10), 16 apart, each translucent at 50 percent.
  std::fill(ScreenPixels.pixels, ScreenPixels.pixels + ScreenPixels.width * ScreenPixels.height, 0u);
  cards->PrintCard(0, 2, 600, 350);
  const uint32_t card = rig.Pixel(600 + 80, 360 + 8);
  EXPECT_NE(card, 0u);
  EXPECT_NE(card, 0x604020u);
  for (int32_t m = 0; m < 3; ++m) {
    const uint32_t mark = rig.Pixel(600 + 10 + 16 * m + 8, 360 + 8);
    EXPECT_GT(mark & 0xFF, card & 0xFF) << m;
    EXPECT_LT(mark & 0xFF, 0xFFu) << m;
  }
  EXPECT_EQ(rig.Pixel(600 + 10 + 16 * 3 + 8, 360 + 8), card);
}

TEST_F(CardScreen, PowerMarksFarOffTheScreenDrawNothing) {
  // The marks' offsets and steps summed past the 32-bit range stand at its end
  // and are clipped away; the card itself is still drawn.
  Open("cardNumber 1\r\ncardPowerPrintX 2147483647\r\ncardPowerNextX 2147483647\r\n"
       "cardPowerPrintY -2147483648\r\ncardPowerNextY -2147483648\r\n");
  rig.Enter(45);
  std::fill(ScreenPixels.pixels, ScreenPixels.pixels + ScreenPixels.width * ScreenPixels.height, 0u);
  for (int32_t style = 0; style < 5; ++style) cards->PrintCard(0, style, 2147483000, -2147483000);
  cards->PrintCard(0, 4, 100, 100);
  EXPECT_NE(rig.Pixel(150, 150), 0u);
  EXPECT_EQ(rig.Pixel(100 + 10 + 8, 100 + 10 + 8), rig.Pixel(150, 150)) << "no mark at its usual place";
}

}  // namespace
}  // namespace tsumugi
