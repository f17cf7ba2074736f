// The selection screens, the name entry and the system menu, held still and
// pointed at, show what whole frames show while drawn by their changes.
#include <string>

#include "base/Cp932.h"
#include "e2e/StillScreen.h"

namespace tsumugi::testing {
namespace {

// One character typed into the window, as the player's keyboard gives it.
void Type(CDemoPlay& play, const char* utf8) {
  SWindowEvent e;
  e.type = EWindowEvent::kChar;
  const std::string text = Utf8ToCp932(utf8).value_or("");
  for (size_t i = 0; i < text.size() && i < sizeof e.text; ++i) e.text[i] = text[i];
  play.folder.host.windows.Window()->PushEvent(e);
}

class StillSelectScreens : public ::testing::TestWithParam<SStillCase> {};

TEST_P(StillSelectScreens, DrawnByTheirChangesShowWhatWholeFramesShow) { ExpectDrawnByChanges(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Demo, StillSelectScreens,
    ::testing::Values(
        SStillCase{"heroin", ETour::kHeroin, {400, 562}, {694, 38}},
        // The circle turned by its arrow before the pointer moves, and again
        // between the two points.
        SStillCase{"heroinTurned", ETour::kHeroin, {400, 562}, {56, 300}, 0, 0, false,
                   [](CDemoPlay& play, CGameCallBack&, int r) {
                     if (r == 2 || r == 27) play.Click(744, 300);
                   }},
        SStillCase{"place", ETour::kPlace, {170, 190}, {470, 150}},
        // The second point is on the object the ribbon lies over.
        SStillCase{"object", ETour::kObject, {235, 295}, {565, 295}},
        // A name typed before the pointer moves and between the two points.
        SStillCase{"nameEntry", ETour::kNameEntry, {400, 331}, {300, 260}, 0, 0, false,
                   [](CDemoPlay& play, CGameCallBack&, int r) {
                     if (r == 3) Type(play, "ゆ");
                     if (r == 28) Type(play, "き");
                   }},
        SStillCase{"menu", ETour::kMenu, {650, 45}, {650, 75}},
        // The dialog of the last item ("back to the title"), opened once the
        // menu has come in, and its two buttons.
        SStillCase{"menuDialog", ETour::kMenu, {290, 270}, {430, 270}, 0, 0, false,
                   [](CDemoPlay& play, CGameCallBack&, int r) {
                     if (r == 2 || r == 3) play.Click(650, 285);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// On a screen wider than the demo's pictures, the heroine selection keeps the
// story's frame round its 800 x 600 back, and its translucent circles, which
// reach past that back, are drawn over the same picture in every frame.
INSTANTIATE_TEST_SUITE_P(Wide, StillSelectScreens,
                         ::testing::Values(SStillCase{"heroin", ETour::kHeroin, {400, 562}, {694, 38}, 0, 0, false, {},
                                                      RaiseTheWindow}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tsumugi::testing
