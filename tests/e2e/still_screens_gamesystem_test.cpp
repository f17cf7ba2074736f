// The party, route chart, held-items and shop screens standing still are
// drawn by their changes and show what whole frames show; so does a chart on
// a screen wider than its backs.
#include <gtest/gtest.h>

#include <string>

#include "e2e/StillScreen.h"

namespace tsumugi::testing {
namespace {

class StillGameSystemScreens : public ::testing::TestWithParam<SStillCase> {};

TEST_P(StillGameSystemScreens, DrawnByTheirChangesShowWhatWholeFramesShow) { ExpectDrawnByChanges(GetParam()); }

// The party's first switch and its back button; the chart's current block and
// the next one; the first item cell and the back button; the first shop cell
// and the next-page button.
INSTANTIATE_TEST_SUITE_P(Demo, StillGameSystemScreens,
                         ::testing::Values(SStillCase{"party", ETour::kParty, {315, 132}, {730, 564}},
                                           SStillCase{"chart", ETour::kChart, {500, 110}, {360, 280}, 0, 0, true},
                                           SStillCase{"items", ETour::kItems, {208, 156}, {84, 560}},
                                           SStillCase{"shop", ETour::kShop, {208, 156}, {720, 156}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo's chart backs are 800 pixels wide: on a wider screen the chart's
// description window goes over the story's picture left beside them, over
// what it drew there the frame before. Every frame shows what whole frames show.
TEST(StillChart, OnAScreenWiderThanItsBacksShowsWhatWholeFramesShow) {
  SStillCase c{"wide chart", ETour::kChart, {500, 110}, {360, 280}, 0, 0, true};
  c.prepare = RaiseTheWindow;
  SStillRun changes, whole;
  ExpectWhatWholeFramesShow(c, &changes, &whole);
}

}  // namespace
}  // namespace tsumugi::testing
