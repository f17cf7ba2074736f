// The extras screens entered over the extras menu stand still drawn by their
// changes: the pointer resting, lighting a button or a row, moving to another,
// every frame shows what a whole frame shows. The screens over a back script
// keep its frame for their controls to put back.
#include <gtest/gtest.h>

#include <string>

#include "e2e/StillScreen.h"

namespace tsumugi::testing {
namespace {

// The back button and the page buttons of the demo's extras screens.
constexpr SStillSpot kBack{700, 558}, kUp{70, 558};

class StillExtrasScreens : public ::testing::TestWithParam<SStillCase> {};

TEST_P(StillExtrasScreens, DrawnByTheirChangesShowWhatWholeFramesShow) { ExpectDrawnByChanges(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Demo, StillExtrasScreens,
    ::testing::Values(SStillCase{"musicRoom", ETour::kMusicRoom, kBack, {149, 428}},
                      // A track playing: the spectrum's bars move on every frame.
                      SStillCase{"musicRoomPlaying", ETour::kMusicRoom, kBack, {304, 428}, 0, 0, true,
                                 [](CDemoPlay& play, CGameCallBack&, int r) {
                                   if (r == 2) play.Click(149, 428);
                                 }},
                      // A movie playing is shown by the player, not by the frame: the
                      // screen stands with its still picture when no movie can play.
                      SStillCase{"movieStill", ETour::kMovie, kBack, kUp, 1},
                      SStillCase{"voiceLibrary", ETour::kVoiceLibrary, kBack, kUp},
                      SStillCase{"hints", ETour::kHints, kBack, {400, 264}},
                      SStillCase{"hintPage", ETour::kHintPage, kBack, kUp},
                      SStillCase{"pictureBook", ETour::kPictureBook, kBack, {210, 230}},
                      SStillCase{"achievements", ETour::kAchievements, kBack, {400, 200}},
                      // The dialog of a result newly got is clicked away first.
                      SStillCase{"results", ETour::kResults, kBack, {170, 270}, 0, 0, false,
                                 [](CDemoPlay& play, CGameCallBack&, int r) {
                                   if (r == 2 || r == 6) play.Click(400, 380);
                                 }},
                      SStillCase{"glossary", ETour::kGlossary, kBack, {665, 148}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tsumugi::testing
