// The backlog over the story, held still and pointed at, shows what whole
// frames show while drawn by their changes: on the demo's own window and on a
// window wider than the demo's system pictures, where the shared screen
// picture that takes the filtered story has held a smaller masked picture.
#include <gtest/gtest.h>

#include <string>

#include "e2e/StillScreen.h"

namespace tsumugi::testing {
namespace {

class StillStoryScreens : public ::testing::TestWithParam<SStillCase> {};

TEST_P(StillStoryScreens, DrawnByTheirChangesShowWhatWholeFramesShow) { ExpectDrawnByChanges(GetParam()); }

// The middle of the page and the bottom right corner, away from the marks;
// the wide one opened after the title, as a player comes to it.
INSTANTIATE_TEST_SUITE_P(Demo, StillStoryScreens,
                         ::testing::Values(SStillCase{"backlog", ETour::kBackLog, {400, 300}, {700, 560}},
                                           SStillCase{"wide_backlog", ETour::kBackLog, {400, 300}, {700, 560}, 1, 0,
                                                      false, {}, RaiseTheWindow}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tsumugi::testing
