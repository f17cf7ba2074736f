/*
 * Checks how the game stores script variables and how it computes the special ones. The fixture
 * writes a scrambled list of 2200 names, in which a name's line is its variable number; creation
 * binds the known names to their numbers. From then on GetSystemVar computes a value for a bound
 * number and reads the plain variable for others, while SetVar also switches a layer when its
 * number is bound to one. Tests that skip Create see the unbound behaviour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/SystemRandom.h"
#include "core/CGame.h"
#include "data/CCommonSystemFile.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "data/CNameList.h"
#include "data/ListScramble.h"
#include "script/CVarNameList.h"
#include "support/TempGameFolder.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

// The game with its variable fields opened and its calendar scripted.
class CVarGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::config_;
  using CGameCallBack::mouseState_;
  using CGameCallBack::yearVar_;

  // Gives the prepared answer and notes the question, so that a test can check both the arguments
  // and how often the calendar was asked.
  int GetWeekday(int32_t date) override {
    weekdayAsked.push_back(date);
    return weekday;
  }
  int IsHoliday(int32_t year, int32_t month, int32_t day) override {
    holidayAsked.push_back({year, month, day});
    return holiday;
  }
  int weekday = 3;
  int holiday = 0;
  std::vector<int32_t> weekdayAsked;
  std::vector<std::vector<int32_t>> holidayAsked;
};

// Variable numbers of the names in the test's variable-name list.
enum : int32_t {
  // The fixture places each name with these same constants, so changing a number here moves the
  // name in the written list too. All of them must stay below 2200, the length of that list.
  kRnd = 6, kDate = 2, kYear = 3, kWeek = 4, kHoliday = 5, kDirect3D = 10, kMode = 11, kMouseX = 12,
  kMouseY = 13, kTrig1 = 14, kClick3 = 15, kWheel = 16, kSystemYear = 17, kSystemWeek = 18,
  kSystemMillisecond = 19, kPixelShader = 20, kCgPercent = 21, kExpMode2 = 22, kHidden = 150,
};

class GameVars : public ::testing::Test {
 protected:
  GameVars() {
    std::vector<std::string> names(2200);
    // Every line gets a filler name first, so each number has a name and the special ones then
    // replace theirs.
    for (size_t i = 0; i < names.size(); ++i) names[i] = "v" + std::to_string(i);
    const std::pair<int32_t, const char*> named[] = {
        {kRnd, "rnd"},           {kDate, "date"},        {kYear, "year"},
        {kWeek, "week"},         {kHoliday, "holiday"},  {kDirect3D, "direct3d"},
        {kMode, "mode"},         {kMouseX, "mousex"},    {kMouseY, "mousey"},
        {kTrig1, "trig1"},       {kClick3, "click3"},    {kWheel, "wheel"},
        {kSystemYear, "systemyear"}, {kSystemWeek, "systemweek"}, {kSystemMillisecond, "systemmillisecond"},
        {kPixelShader, "pixelshader"}, {kCgPercent, "cgpercent"}, {kExpMode2, "expmode2"},
        {kHidden, "hideThree"},
    };
    for (const auto& [n, name] : named) names[n] = name;
    std::string text;
    for (const auto& n : names) text += n + "\r\n";
    // The game reads this list in scrambled form, so the text is scrambled in place before it is
    // written.
    ScrambleListBytes(reinterpret_cast<uint8_t*>(text.data()), text.size());
    folder.Write("spt/var2.fxf", text);
  }
  // A test points this at a mouse state on its own stack, which is gone by now; the pointer is
  // cleared before the game is destroyed.
  ~GameVars() override { game.mouseState_ = nullptr; }

  // The creation steps of the variables, as the game runs them.
  void Create() {
    // The tables come first, because the two binding steps look their names up in them.
    game.CreateVariableTables();
    game.BindLayerOffVars();
    game.BindSystemVarNumbers();
  }
  const std::vector<SRecordedMessageBox>& Boxes() const { return folder.host.messageBoxes.Shown(); }

  testing::CTempGameFolder folder;
  CCommonSystemFile systemFile{"sysfile2"};
  // The game keeps using the folder and the system file, so it is declared after both: it is built
  // last and destroyed first.
  CVarGame game{nullptr, nullptr, &systemFile, 800, 600, 32};
};

TEST_F(GameVars, VariablesAreReadAndWrittenOnlyInsideTheirRange) {
  game.SetVar(0, 1);
  game.SetVar(2199, 7);
  game.SetVar(2200, 9);
  game.SetVar(-1, 9);
  game.SetVar(0x8000 + 10, 5);
  // Bit 15 marks a number that stands for itself, and the low 15 bits are its value. 0x8000 + 2200
  // gives 2200 although no such variable exists, and -1 has all bits set and gives 32767. In
  // 0x10000 and INT32_MIN bit 15 is clear, so they are variables out of range and read as 0.
  // Writing to 0x8000 + 10 changes nothing.
  struct {
    int32_t number, value;
  } cases[] = {
      {0, 1}, {2199, 7}, {2200, 0}, {0x8000 + 2200, 2200}, {-1, 32767}, {0x8000 + 10, 10}, {0x10000, 0},
      {INT32_MIN, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(game.GetVar(c.number), c.value) << c.number;
  // Nothing is bound before creation: every number reads as its variable.
  EXPECT_EQ(game.GetSystemVar(0), 1);
  EXPECT_EQ(game.GetSystemVar(-1), 32767);
}

TEST_F(GameVars, ALayerOffVariableHidesAndShowsItsLayer) {
  game.config_.layerOffVar[3] = "hideThree";
  game.config_.layerOffVar[5] = "noSuchName";
  Create();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, "noSuchName");
  EXPECT_EQ(Boxes()[0].caption, "var not found");
  game.CreateEffectServices();
  // The manager exists only between CreateEffectServices and ReleaseEffectServices, and this
  // pointer is good for just as long.
  const int32_t* shown = game.GetEffectHolder()->manager->shown;
  game.SetVar(kHidden, 5);
  // Any value but 0 hides the layer: 5 sets bit 3 of the mask, which makes it 8, and the variable
  // itself keeps the 5.
  EXPECT_EQ(game.LayerOffMask(), 1 << 3);
  EXPECT_EQ(shown[3], 0);
  EXPECT_EQ(game.GetVar(kHidden), 5);
  game.SetVar(kHidden + 1, 1);  // an ordinary variable
  EXPECT_EQ(game.LayerOffMask(), 1 << 3);
  game.SetVar(kHidden, 0);
  EXPECT_EQ(game.LayerOffMask(), 0);
  EXPECT_EQ(shown[3], 1);
  EXPECT_EQ(game.GetVar(kHidden), 0);
  game.ReleaseEffectServices();
}

TEST_F(GameVars, RndDrawsFromTheGeneratorAndStaysBelow10000) {
  Create();
  // The generator is shared by the whole process, so its state is kept here and put back at the
  // end.
  const uint32_t saved = SystemRandom().State();
  SystemRandom().Seed(1);
  // The generator from state 1 gives 41, 18467, 6334, 26500, ...; its 21st
  // value, 32391, is drawn again (14604).
  std::vector<int32_t> first;
  for (int i = 0; i < 21; ++i) first.push_back(game.GetSystemVar(kRnd));
  // A value is the draw's remainder by 10000: 18467 gives 8467 and 26500 gives 6500. The 21st
  // draw, 32391, is not used as 2391; the next one, 14604, gives the 4604 below.
  EXPECT_EQ(std::vector<int32_t>(first.begin(), first.begin() + 4), (std::vector<int32_t>{41, 8467, 6334, 6500}));
  EXPECT_EQ(first[20], 4604);
  for (int i = 0; i < 2000; ++i) {
    const int32_t v = game.GetSystemVar(kRnd);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10000);
  }
  SystemRandom().Seed(saved);
}

TEST_F(GameVars, NamedSystemVariablesAreComputedWhenRead) {
  Create();
  CMouseState mouse;
  mouse.x = 120;
  mouse.y = 45;
  mouse.leftDown = 1;
  mouse.middleClicked = 1;
  mouse.wheel = -1;
  game.mouseState_ = &mouse;
  game.SetCurrentModeNumber(10);
  // The fourth field is the weekday and the last the milliseconds; they come back below as the
  // system week 3 and as 265.
  folder.host.clock.SetLocalTime({2031, 7, 9, 3, 14, 15, 9, 265});
  game.SetVar(kDirect3D, 77);  // the named value wins over the variable
  struct {
    int32_t number, value;
  } cases[] = {
      {kDirect3D, 2},    {kPixelShader, 0},  {kCgPercent, 0},   {kMode, 10},
      {kMouseX, 120},    {kMouseY, 45},      {kTrig1, 1},       {kClick3, 1},
      {kWheel, -1},      {kSystemYear, 2031}, {kSystemWeek, 3}, {kSystemMillisecond, 265},
      {kExpMode2, 0},    {30, 0},
  };
  game.SetVar(30, 0);
  for (const auto& c : cases) EXPECT_EQ(game.GetSystemVar(c.number), c.value) << c.number;
  game.SetVar(30, 31);
  EXPECT_EQ(game.GetSystemVar(30), 31);  // an ordinary variable
  EXPECT_TRUE(Boxes().empty());

  // Without scripts no name is bound and the mouse-y number is 1.
  game.config_.noScriptFlag = 1;
  // Binding again replaces the earlier numbers: the number that gave 2 above now reads the stored
  // 77.
  game.BindSystemVarNumbers();
  game.SetVar(kDirect3D, 77);
  EXPECT_EQ(game.GetSystemVar(kDirect3D), 77);
  EXPECT_EQ(game.GetSystemVar(1), 45);
}

TEST_F(GameVars, WeekAndHolidayAskTheCalendarWithTheDateVariable) {
  Create();
  // The date is month * 100 + day, so 1225 is asked of the holiday table as month 12, day 25,
  // while the weekday question gets it undivided.
  game.SetVar(kDate, 1225);
  game.SetVar(kYear, 2024);
  game.weekday = 3;
  game.holiday = 1;
  EXPECT_EQ(game.GetSystemVar(kWeek), 3);
  EXPECT_EQ(game.GetSystemVar(kHoliday), 1);
  game.holiday = 0;
  EXPECT_EQ(game.GetSystemVar(kHoliday), 0);
  game.yearVar_ = -1;  // no year variable: the year 2000
  EXPECT_EQ(game.GetSystemVar(kHoliday), 0);
  EXPECT_EQ(game.holidayAsked, (std::vector<std::vector<int32_t>>{{2024, 12, 25}, {2024, 12, 25}, {2000, 12, 25}}));
  // A weekend day is a holiday without the table.
  for (int day : {0, 6}) {
    game.weekday = day;
    EXPECT_EQ(game.GetSystemVar(kHoliday), 1);
  }
  EXPECT_EQ(game.holidayAsked.size(), 3u);
  // Six questions in all: one for the week, and one for each of the five holiday reads, since the
  // weekday is checked first every time.
  EXPECT_EQ(game.weekdayAsked, (std::vector<int32_t>(6, 1225)));
}

TEST_F(GameVars, VariableNamesAreFoundExactlyAndOnlyAmongTheBoundTokens) {
  // Commas and spaces both separate, and two commas in a row leave an empty token that keeps its
  // number. The five tokens are "a", "", "B", "b" and "a"; a repeated name is found at its first
  // place, and case counts.
  folder.Write("names.xtx", "a,,B b a");
  CNameList list;
  ASSERT_EQ(list.LoadFile("names.xtx", 0, 0), 1);
  CVarNameList index;
  index.Init(&list);
  EXPECT_EQ(index.Count(), 5);
  EXPECT_EQ(index.Find("a"), 0);
  EXPECT_EQ(index.Find("b"), 3);
  EXPECT_EQ(index.Find("B"), 2);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(index.Find(""), -1);  // empty tokens never match
  EXPECT_EQ(index.Find("A"), -1);
  folder.Write("more.xtx", "late");
  list.LoadFile("more.xtx", 0, 0);
  // Search fails silently, while Find shows a message box: the two boxes counted next come from
  // the empty name and "A" alone.
  EXPECT_EQ(index.Search("late"), -1);  // after the count that was bound
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].text, "A");
  EXPECT_EQ(Boxes()[1].caption, "var not found");

  // The game's lookups go through the same index.
  Create();
  EXPECT_EQ(game.GetVarNumber("hideThree"), kHidden);
  EXPECT_EQ(game.GetVarNumber("nothing"), -1);
  EXPECT_EQ(Boxes().back().text, "nothing");
}

TEST_F(GameVars, TheFiveCalendarNamesAreBoundWithAMessageForAMissingOne) {
  folder.Write("spt/var2.fxf", std::string());
  // Creating the tables is enough to look these names up; the other system names are bound in a
  // later step and raise no message here.
  game.CreateVariableTables();
  // "rnd", "date", "year", "holiday" and "week" are all missing.
  std::vector<std::string> texts;
  for (const auto& box : Boxes()) texts.push_back(box.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"rnd", "date", "year", "holiday", "week"}));
  game.SetVar(0, 4);
  // A name that was not found claims no number, so variable 0 still reads as itself.
  EXPECT_EQ(game.GetSystemVar(0), 4);
}

TEST_F(GameVars, ThePersistentRangeTravelsThroughTheSystemFile) {
  // Only 200 to 1199 are kept. 199 and 1200 are written as well, to show that the neighbours on
  // both sides stay out of the file.
  for (int32_t n = 199; n <= 1200; ++n) game.SetVar(n, n * 3);
  game.StoreSystemVars();
  const uint8_t* body = systemFile.Section(CCommonSystemFile::kSystemVar) + CCommonSystemFile::kHeaderSize;
  // The section starts with variable 200, which holds 600 or 0x258, so its lowest byte, 0x58,
  // comes first.
  EXPECT_EQ(body[0], static_cast<uint8_t>(600 & 0xFF));
  CVarGame next{nullptr, nullptr, &systemFile, 800, 600, 32};
  // The second game shares only the system file with the first. The neighbours get values other
  // than 597 and 3600, so loading too many variables would show.
  next.SetVar(199, -1);
  next.SetVar(1200, -2);
  next.LoadSystemVars();
  for (int32_t n = 200; n <= 1199; ++n) ASSERT_EQ(next.GetVar(n), n * 3) << n;
  EXPECT_EQ(next.GetVar(199), -1);
  EXPECT_EQ(next.GetVar(1200), -2);
}

}  // namespace
}  // namespace tsumugi
