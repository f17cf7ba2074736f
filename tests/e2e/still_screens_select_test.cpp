// The selection screens, the name entry and the system menu, held still and
// pointed at, show what whole frames show while drawn by their changes.
#include "e2e/StillScreen.h"

namespace tsumugi::testing {
namespace {

class StillSelectScreens : public ::testing::TestWithParam<SStillCase> {};

TEST_P(StillSelectScreens, DrawnByTheirChangesShowWhatWholeFramesShow) { ExpectDrawnByChanges(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Demo, StillSelectScreens,
                         ::testing::Values(SStillCase{"heroin", ETour::kHeroin, {400, 562}, {694, 38}},
                                           SStillCase{"place", ETour::kPlace, {170, 190}, {470, 150}},
                                           SStillCase{"object", ETour::kObject, {235, 295}, {400, 295}},
                                           SStillCase{"nameEntry", ETour::kNameEntry, {400, 331}, {400, 331}},
                                           SStillCase{"menu", ETour::kMenu, {650, 45}, {650, 75}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tsumugi::testing
