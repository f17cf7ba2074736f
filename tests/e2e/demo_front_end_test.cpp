// The demo game's front end on the headless host: it starts in the empty
// start-up mode, shows its logo, reaches the title, and a click on the title's
// first button starts the story.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Entry.h"
#include "core/CGameCallBack.h"
#include "support/TempGameFolder.h"
#include "ui/CMouseState.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

namespace fs = std::filesystem;

TEST(DemoFrontEnd, StartsThroughLogoAndTitleIntoTheStory) {
  testing::CTempGameFolder f;
  fs::copy(fs::path(TSUMUGI_BUILD_DIR) / "demo", f.Path() + "/game", fs::copy_options::recursive);
  const std::string game = f.Path() + "/game";
  std::vector<int32_t> modes;
  int titleFrames = 0;
  testing::CFrameProbe probe(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (modes.empty() || modes.back() != mode) modes.push_back(mode);
        if (mode != 4) return;
        // The title's buttons slide in over 20 frames; then the first one is clicked.
        if (++titleFrames == 25) {
          CMouseState* mouse = g.GetMouseState();
          mouse->x = 400;
          mouse->y = 320;
          mouse->leftClicked = 1;
        }
      },
      200);
  ASSERT_EQ(RunGame(game.c_str()), 0);
  ASSERT_GE(modes.size(), 4u);
  EXPECT_EQ(modes[0], 1);
  EXPECT_EQ(modes[1], 2);
  EXPECT_EQ(modes[2], 4);
  EXPECT_EQ(modes[3], 10) << "the story's first message";
  EXPECT_GE(titleFrames, 25);
}

}  // namespace
}  // namespace tsumugi
