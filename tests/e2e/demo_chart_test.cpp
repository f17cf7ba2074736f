// The demo's route chart on the headless host, played as a player would.
// After the morning's choice the chart opens on the morning (its save point
// and the first block on disk), with the block the answer opened as the one
// to go on to; chosen, the story goes on there with it in the chart's
// variables. After the evening the chart opens again; the player jumps back
// to the morning, is asked first, and the story restarts from the morning's
// save point at its choice; the other answer now leads the other way, and the
// story goes on through the chart to its end. The frames shown show the
// blocks, their links and the mini map, the block to go on to blinking on it;
// the wheel scrolls the map; a block's description stands under the blocks,
// covering none. The chart files are on disk.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/DemoPlay.h"
#include "modes/gamesystem/CCommonChartMenu.h"

namespace tsumugi::testing {
namespace {

// The demo's chart (demo/game/chart/chart1.xtx, init/selectchart.xtx): the
// map starts at x 200; cells of 160 x 48; the morning (block 1) at map
// (300, 110), the walk (2) at (160, 280), the coat (3) at (440, 280), the way
// home (4) at (300, 450); the map is 1860 high, the mini map's area 120 x 180
// at (30, 180).
constexpr int32_t kChartSlot = 140, kChartWork = 141;
constexpr int32_t kBlockX[5] = {0, 500, 360, 640, 500}, kBlockY[5] = {0, 110, 280, 280, 450};
constexpr uint32_t kCursorColour = 0xFFE65A;  // the cursor frame over the current block, and its dot
constexpr uint32_t kNextLink = 0xBFD9FF;       // a link from the current block to a next one
constexpr uint32_t kNextDot = 0x4894FF;        // a next block's dot on the mini map
constexpr uint32_t kMorningFill = 0x3F6CB4;    // the morning's cell, Rgb(63, 108, 180)
constexpr uint32_t kWalkFill = 0x307959;       // the walk's cell, Rgb(48, 121, 89)
constexpr uint32_t kSeenMark = 0xFFD750;       // "ta_compmark", Rgb(255, 215, 80)
// A seen block's mark: 12 x 12 at (8, 18) in its cell ("compPrintX", "compPrintY").
SRect SeenMark(int32_t block) { return {kBlockX[block] - 80 + 8, kBlockY[block] - 24 + 18, kBlockX[block] - 80 + 20, kBlockY[block] - 24 + 30}; }
constexpr int32_t kScrollSpeed = 20;           // "scrollSpeed": map pixels a wheel step
// The description window ("ta_chart_meswin1", 520 x 76 at (140, 516)): its
// lower half, and the rows under it to the screen's foot.
constexpr SRect kDescriptionLowerHalf{140, 554, 660, 592}, kUnderDescription{140, 592, 660, 600};

bool Light(uint32_t c) { return (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 && (c & 0xFF) > 200; }

int Near(const SCapturedFrame& f, int32_t x, int32_t y, int32_t r, uint32_t colour) {
  return CountColour(f, SRect{x - r, y - r, x + r + 1, y + r + 1}, colour);
}

// One opening of the chart, as it showed itself, and how the story went on.
struct SChartVisit {
  int32_t entry = -1, slot = -1, work = -1, next = -1;
  int32_t route1 = -1, state2 = -99, state3 = -99;
  int cursorPixels = 0, nextLinkPixels = 0, dotPixels = 0;
  // The current block's seen mark, and the light pixels of its name within
  // three pixels of the mark.
  int markPixels = 0, nameByMark = -1;
  int nextDotShown = 0, nextDotHidden = 0;            // frames of the first visit
  int32_t scrollDown = -1, scrollBack = -1;           // after a wheel step towards the player, then away
  int morningAlone = 0, morningBesideDescription = 0;  // the morning's cell, then with the walk described
  int32_t described = -2;
  // Light pixels of the rows under the description window, with nothing and
  // with the morning (its name and its line) described, and of the window's
  // lower half with the morning described.
  int underWindowBare = -1, underWindowMorning = -1, morningLowerHalf = -1;
  bool slotFileThere = false;
  int32_t slotAfter = -1, workAfter = -1;
};

class DemoChart : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoChart, RecordsRoutesGoesOnJumpsBackAndEnds) {
  CDemoPlay play(GetParam());
  std::vector<SChartVisit> visits;
  int titleFrames = 0, choiceFrames = 0, chartFrames = 0, waited = 0, choices = 0;
  bool dialogAsked = false, storyEnded = false, inChart = false;
  int32_t againAnswer = -1, againKindness = -1, againSlot = -1, againChapter = -1;
  std::string againSky;
  std::string lastPage;
  play.Run(
      [&](CGameCallBack& g, int) {
        auto* chart = dynamic_cast<CCommonChartMenu*>(g.GetModeObject(CCommonChartMenu::kModeNumber));
        const int32_t mode = g.CurrentModeNumber();
        if (inChart && mode != CCommonChartMenu::kModeNumber) {
          // The chart has let the story go on.
          inChart = false;
          visits.back().slotAfter = g.GetVar(kChartSlot);
          visits.back().workAfter = g.GetVar(kChartWork);
        }
        if (play.AnswerNameEntry() || play.LeaveStatusScreens()) return;
        if (mode == kTitle) {
          if (visits.empty() && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
          if (visits.size() == 4) {
            storyEnded = true;
            play.Stop();
          }
          return;
        }
        if (mode == kChoice) {
          if (choiceFrames == 0 && ++choices == 2) {
            // Asked again after the jump back.
            againAnswer = g.GetVar(102);
            againKindness = g.GetVar(101);
            againSlot = g.GetVar(kChartSlot);
            againChapter = g.GetVar(100);
            againSky = play.LayerPicture(0);
          }
          // The first answer, and the second when asked again.
          if (++choiceFrames % 12 == 8) play.Click(300, choices == 1 ? 450 : 494);
          return;
        }
        choiceFrames = 0;
        if (mode == CCommonChartMenu::kModeNumber && chart) {
          if (!inChart) {
            inChart = true;
            chartFrames = 0;
            visits.emplace_back();
          }
          SChartVisit& v = visits.back();
          if (++chartFrames == 1) play.Point(780, 590);  // away from every block
          if (chartFrames == 6) {
            v.entry = chart->EntryBlock();
            v.slot = g.GetVar(kChartSlot);
            v.work = g.GetVar(kChartWork);
            v.route1 = chart->Progress().Route(1);
            const CChartData* layout = chart->Layout(0);
            v.state2 = chart->BlockState(layout->FindBlock(2));
            v.state3 = chart->BlockState(layout->FindBlock(3));
            for (int32_t id = 2; id <= 4 && v.next < 0; ++id)
              if (chart->IsNextBlock(id)) v.next = id;
            v.slotFileThere = play.folder.Exists("sav/chart1/slot" + std::to_string(v.entry) + ".dat");
            const SCapturedFrame& shown = play.Shown();
            const int32_t e = v.entry >= 1 && v.entry <= 4 ? v.entry : 1;
            const int32_t n = v.next >= 1 && v.next <= 4 ? v.next : 1;
            v.cursorPixels =
                CountColour(shown, SRect{kBlockX[e] - 80, kBlockY[e] - 24, kBlockX[e] + 80, kBlockY[e] + 24}, kCursorColour);
            v.nextLinkPixels = Near(shown, (kBlockX[e] + kBlockX[n]) / 2, (kBlockY[e] + kBlockY[n]) / 2, 3, kNextLink);
            v.dotPixels = Near(shown, 30 + (kBlockX[e] - 200) * 120 / 600, 180 + kBlockY[e] * 180 / 1860, 2, kCursorColour);
            v.morningAlone = CountColour(shown, SRect{kBlockX[1] - 80, kBlockY[1] - 24, kBlockX[1] + 80, kBlockY[1] + 24},
                                         kMorningFill);
            const SRect mark = SeenMark(e);
            v.markPixels = CountColour(shown, mark, kSeenMark);
            v.nameByMark = CountPixels(shown, SRect{mark.left - 3, mark.top - 3, mark.right + 3, mark.bottom + 3}, Light);
          }
          if (visits.size() == 1) {
            // The walk's dot blinks on the mini map.
            if (chartFrames >= 2 && chartFrames <= 28) {
              const bool dot = Near(play.Shown(), 30 + (kBlockX[2] - 200) * 120 / 600, 180 + kBlockY[2] * 180 / 1860, 1,
                                    kNextDot) > 0;
              (dot ? v.nextDotShown : v.nextDotHidden) += 1;
            }
            if (chartFrames == 7) play.Wheel(-1);
            if (chartFrames == 8) {
              v.scrollDown = chart->Scroll();
              play.Wheel(1);
            }
            if (chartFrames == 9) v.scrollBack = chart->Scroll();
            if (chartFrames == 12) play.Point(kBlockX[2], kBlockY[2]);
            if (chartFrames == 16) {
              v.described = chart->DescribedBlock();
              v.morningBesideDescription = CountColour(
                  play.Shown(), SRect{kBlockX[1] - 80, kBlockY[1] - 24, kBlockX[1] + 80, kBlockY[1] + 24}, kMorningFill);
            }
            if (chartFrames == 20) play.Point(780, 590);
            if (chartFrames == 22) {
              v.underWindowBare = CountPixels(play.Shown(), kUnderDescription, Light);
              play.Point(kBlockX[1], kBlockY[1]);
            }
            if (chartFrames == 26) {
              v.underWindowMorning = CountPixels(play.Shown(), kUnderDescription, Light);
              v.morningLowerHalf = CountPixels(play.Shown(), kDescriptionLowerHalf, Light);
              play.Point(780, 590);
            }
          }
          if (visits.size() == 2) {
            // After the evening: back to the morning, asked first, then confirmed.
            if (chartFrames == 10) play.Click(kBlockX[1], kBlockY[1]);
            if (chartFrames == 16) dialogAsked = chart->DialogOpen() != 0;
            if (chartFrames >= 18 && chartFrames % 4 == 2) play.Click(kChartYesX, kChartYesY);
          } else if (chartFrames % 10 == 0 && (visits.size() > 1 || chartFrames >= 30) && v.next > 0) {
            play.Click(kBlockX[v.next], kBlockY[v.next]);  // on to the next block
          }
          return;
        }
        const std::string page = play.PageWaiting() ? play.Page() : std::string();
        waited = page.empty() || page != lastPage ? 0 : waited + 1;
        lastPage = page;
        if (page.empty()) return;
        if (waited == 0) play.Point(400, 300);
        if (waited == 2) play.Click(400, 300);
      },
      4000);

  ASSERT_EQ(visits.size(), 4u);
  // After the first answer: the chart on the morning, the walk to go on to,
  // the coat closed and not seen.
  const SChartVisit& a = visits[0];
  EXPECT_EQ(a.entry, 1);
  EXPECT_EQ(a.slot, 1);
  EXPECT_EQ(a.work, 0);
  EXPECT_EQ(a.next, 2);
  EXPECT_EQ(a.state2, CCommonChartMenu::kNextBlock);
  EXPECT_EQ(a.state3, CCommonChartMenu::kUnseen);
  EXPECT_TRUE(a.slotFileThere) << "the morning's save point";
  EXPECT_GT(a.cursorPixels, 100) << "the cursor frame over the current block";
  EXPECT_GT(a.nextLinkPixels, 0) << "the link to the walk in the next-link colour";
  EXPECT_GT(a.dotPixels, 0) << "the current block's dot on the mini map";
  EXPECT_GT(a.markPixels, 30) << "the morning's seen mark";
  EXPECT_EQ(a.nameByMark, 0) << "its name keeps clear of the mark";
  EXPECT_EQ(a.slotAfter, 2) << "the chosen block, for the script";
  EXPECT_EQ(a.workAfter, 1);
  EXPECT_GT(a.nextDotShown, 5) << "the walk's dot in its blink's lit frames";
  EXPECT_GT(a.nextDotHidden, 5) << "and out of them";
  EXPECT_EQ(a.scrollDown, kScrollSpeed) << "the wheel turned towards the player scrolls down";
  EXPECT_EQ(a.scrollBack, 0) << "and away from the player back up";
  EXPECT_EQ(a.described, 2) << "the walk under the pointer, described";
  EXPECT_GT(a.morningAlone, 1000);
  EXPECT_EQ(a.morningBesideDescription, a.morningAlone) << "the description covers no block";
  EXPECT_GT(a.morningLowerHalf, 50) << "the morning's second line in its window";
  EXPECT_EQ(a.underWindowMorning, a.underWindowBare) << "no line of the description runs out of its window";
  // After the evening: on the walk, the route out of the morning recorded.
  const SChartVisit& b = visits[1];
  EXPECT_EQ(b.entry, 2);
  EXPECT_EQ(b.route1, 1);
  EXPECT_EQ(b.next, 4);
  EXPECT_TRUE(b.slotFileThere);
  EXPECT_GT(b.cursorPixels, 100);
  EXPECT_GT(b.nextLinkPixels, 0);
  // The jump: asked first, then the morning's save point at its choice.
  EXPECT_TRUE(dialogAsked);
  EXPECT_EQ(againSlot, 1);
  EXPECT_EQ(againChapter, 1);
  EXPECT_EQ(againAnswer, 0);
  EXPECT_EQ(againKindness, 0);
  EXPECT_NE(againSky.find("bg01"), std::string::npos) << againSky;
  // The other answer: the coat to go on to, the walk seen but closed.
  const SChartVisit& c = visits[2];
  EXPECT_EQ(c.entry, 1);
  EXPECT_EQ(c.next, 3);
  EXPECT_EQ(c.state2, CCommonChartMenu::kClosed);
  EXPECT_EQ(c.slotAfter, 3);
  const SChartVisit& d = visits[3];
  EXPECT_EQ(d.entry, 3);
  EXPECT_EQ(d.route1, 2) << "the morning's second link taken this time";
  EXPECT_EQ(d.next, 4);
  EXPECT_EQ(d.slotAfter, 4);
  EXPECT_GT(d.markPixels, 30) << "the coat's seen mark";
  EXPECT_EQ(d.nameByMark, 0) << "「上着を取りに」 keeps clear of the mark";
  EXPECT_TRUE(storyEnded);
  // On disk: every block's save point (the way home's from the return to the
  // title), the seen blocks and the passed links.
  for (const char* slot : {"1", "2", "3", "4"})
    EXPECT_TRUE(play.folder.Exists(std::string("sav/chart1/slot") + slot + ".dat")) << slot;
  const std::string seen = play.folder.Read("sav/mita.dat");
  ASSERT_EQ(seen.size(), 1000u);
  for (int id = 1; id <= 4; ++id) EXPECT_EQ(seen[static_cast<size_t>(id)], 1) << id;
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(play.folder.Read("sav/tsuka.dat").size(), 1000u);
}

// A block's cell on the map as the chart opens (right and bottom exclusive).
SRect Cell(int32_t block) { return {kBlockX[block] - 80, kBlockY[block] - 24, kBlockX[block] + 80, kBlockY[block] + 24}; }
// The name of a pointed-at block, its cell drawn at 140 % round its centre
// (the name stands right of the middle, clear of the seen mark).
SRect PointedName(int32_t block) { return {kBlockX[block] - 35, kBlockY[block] - 18, kBlockX[block] + 65, kBlockY[block] + 18}; }

// After the evening the chart offers the walk itself again: asked first, in a
// dialog that leaves the blocks in sight, the story plays the evening once
// more and opens the chart again, and only then goes on to the way home. The
// names of the blocks under the pointer read clearly.
TEST_P(DemoChart, TheCurrentBlockPlaysAgainAndTheQuestionLeavesTheBlocksInSight) {
  CDemoPlay play(GetParam());
  std::vector<std::string> events;  // from the choice on: the chart's openings and the pages
  int titleFrames = 0, choiceFrames = 0, chartFrames = 0, waited = 0, visits = 0;
  bool inChart = false, dialogAsked = false, choiceMade = false;
  int walkBefore = -1, walkAsked = -1, morningBefore = -1, morningAsked = -1;
  double walkName = 0, homeName = 0;
  int32_t chapterAgain = -1;
  std::string lastPage;
  play.Run(
      [&](CGameCallBack& g, int) {
        auto* chart = dynamic_cast<CCommonChartMenu*>(g.GetModeObject(CCommonChartMenu::kModeNumber));
        const int32_t mode = g.CurrentModeNumber();
        if (play.AnswerNameEntry()) return;
        if (mode == kTitle) {
          if (++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
          return;
        }
        if (mode == kChoice) {
          choiceMade = true;
          if (++choiceFrames % 12 == 8) play.Click(300, 450);  // 「そうだね」
          return;
        }
        if (mode == CCommonChartMenu::kModeNumber && chart) {
          if (!inChart) {
            inChart = true;
            chartFrames = 0;
            ++visits;
            events.push_back("chart " + std::to_string(chart->EntryBlock()));
          }
          const SCapturedFrame& shown = play.Shown();
          ++chartFrames;
          if (visits == 1) {
            // The walk under the pointer (the game's pointer clear of its name).
            if (chartFrames == 4) play.Point(kBlockX[2] + 72, kBlockY[2] + 16);
            if (chartFrames == 8) walkName = CaptionContrast(shown, PointedName(2));
            if (chartFrames >= 10 && chartFrames % 10 == 0) play.Click(kBlockX[2], kBlockY[2]);
          } else if (visits == 2) {
            if (chartFrames == 4) play.Point(kBlockX[4] + 75, kBlockY[4] + 20);
            if (chartFrames == 8) {
              homeName = CaptionContrast(shown, PointedName(4));
              play.Point(kBlockX[2] + 72, kBlockY[2] + 16);
            }
            if (chartFrames == 12) {
              walkBefore = CountColour(shown, Cell(2), kWalkFill);
              morningBefore = CountColour(shown, Cell(1), kMorningFill);
              play.Click(kBlockX[2] + 72, kBlockY[2] + 16);  // the walk, the block the chart stands on
            }
            if (chartFrames == 16) {
              dialogAsked = chart->DialogOpen() != 0;
              walkAsked = CountColour(shown, Cell(2), kWalkFill);
              morningAsked = CountColour(shown, Cell(1), kMorningFill);
            }
            if (chartFrames >= 18 && chartFrames % 4 == 2) play.Click(kChartYesX, kChartYesY);
          } else if (chartFrames % 10 == 0 && chart->IsNextBlock(4)) {
            play.Click(kBlockX[4], kBlockY[4]);
          }
          return;
        }
        if (inChart) {
          inChart = false;
          if (visits == 2) chapterAgain = g.GetVar(100);
        }
        const std::string page = play.PageWaiting() ? play.Page() : std::string();
        waited = page.empty() || page != lastPage ? 0 : waited + 1;
        lastPage = page;
        if (page.empty()) return;
        if (waited == 0 && choiceMade) events.push_back(page);
        if (page == "二人は並んで歩き出した。") play.Stop();
        if (waited == 0) play.Point(400, 300);
        if (waited == 2) play.Click(400, 300);
      },
      3000);

  const std::vector<std::string> expected = {"ひかり\n「でしょう？　散歩に行こうよ」",
                                             "chart 1",
                                             "いつの間にか、夕方になっていた。",
                                             "chart 2",
                                             "いつの間にか、夕方になっていた。",
                                             "chart 2",
                                             "二人は並んで歩き出した。"};
  EXPECT_EQ(events, expected);
  EXPECT_EQ(chapterAgain, 2) << "the walk's save point, after its evening";
  EXPECT_TRUE(dialogAsked);
  EXPECT_GT(walkBefore, 1000);
  EXPECT_EQ(walkAsked, walkBefore) << "the dialog leaves the block it asks about in sight";
  EXPECT_GT(morningBefore, 1000);
  EXPECT_EQ(morningAsked, morningBefore) << "and the block above it";
  EXPECT_GE(walkName, tools::demo::kReadableContrast) << "the walk's name under the pointer";
  EXPECT_GE(homeName, tools::demo::kReadableContrast) << "the way home's name under the pointer";
}

INSTANTIATE_TEST_SUITE_P(LooseAndPacked, DemoChart, ::testing::Values("demo", "demo-packed"),
                         [](const auto& info) { return std::string(info.param) == "demo" ? "Loose" : "Packed"; });

}  // namespace
}  // namespace tsumugi::testing
