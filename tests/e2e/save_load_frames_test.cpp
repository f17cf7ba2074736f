// Saving and loading through the running frame routine: the pointer and the
// clicks arrive as window messages, the screens are entered and left by the
// mode machine, and a load puts the game back into the story mode it was
// saved from.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/WindowMessages.h"
#include "core/CCommonGeneral.h"
#include "data/CCommonSystemFile.h"
#include "unit/core/ScriptGameRig.h"

namespace tsumugi {
namespace {

using testing::CScriptGameRig;

class CStory : public CCommonGeneral {
 public:
  explicit CStory(CGameCallBack* game) : CCommonGeneral(game) { modeNumber_ = 10; }
  int Init() override { ++entries; return 0; }
  int Calcu() override { return -1; }
  int Print() override { return 0; }
  int entries = 0;
};

class SaveLoadFrames : public ::testing::Test {
 protected:
  SaveLoadFrames() : rig_("", [](testing::CTempGameFolder& f) { f.MakeFolder("sav"); }) {
    story_ = new CStory(&Game());
    Game().SetModeObject(10, story_);
    Game().CreateModeObject(5);
    Game().CreateModeObject(6);
    Game().SetupAutoExtData();
    Game().SetCurrentMode(10);
    Game().SetSystemReturnMode(10);
  }
  testing::CScriptTestGame& Game() { return rig_.Game(); }
  void Open(int32_t mode) {
    Game().SetModeReturnMode(mode, 10);
    // As a story mode's logic step leaves for it.
    Game().SetNextMode(mode);
    Game().ApplyModeChange();
    Game().Frame(50);
    ASSERT_EQ(Game().CurrentModeNumber(), mode);
  }
  // The pointer as the window reports it to every frame.
  void Point(int32_t x, int32_t y) {
    rig_.window->WarpMouse(x, y);
    Game().OnWindowMessage(rig_.window, WM_MOUSEMOVE, 0, static_cast<intptr_t>(y) << 16 | x);
  }
  void Click(int32_t x, int32_t y) {
    Point(x, y);
    Game().OnWindowMessage(rig_.window, WM_LBUTTONDOWN, 0, static_cast<intptr_t>(y) << 16 | x);
    Game().Frame(50);
    Game().OnWindowMessage(rig_.window, WM_LBUTTONUP, 0, static_cast<intptr_t>(y) << 16 | x);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Game().Frame(50);
  }

  CScriptGameRig rig_;
  CStory* story_ = nullptr;
};

TEST_F(SaveLoadFrames, ASavedStoryComesBackThroughTheLoadScreen) {
  Game().SetVar(150, 7);
  Game().SetVar(1999, 8);
  Open(6);
  // Cell 5: column 1, row 1 of the default grid.
  Click(85 + 166 + 20, 113 + 124 + 20);
  Frames(10);
  ASSERT_TRUE(rig_.folder.Exists("sav/data5.sav"));
  EXPECT_EQ(rig_.SystemFile().GetInt(CCommonSystemFile::kLastSavedSlotOffset), 6);
  EXPECT_EQ(Game().CurrentModeNumber(), 6) << "the save screen stays after a save";

  Game().SetVar(150, 0);
  Game().SetVar(1999, 0);
  const int entries = story_->entries;
  Open(5);
  Click(85 + 166 + 20, 113 + 124 + 20);
  Frames(12);
  EXPECT_EQ(Game().CurrentModeNumber(), 10);
  EXPECT_EQ(story_->entries, entries + 1);
  EXPECT_EQ(Game().GetVar(150), 7);
  EXPECT_EQ(Game().GetVar(1999), 8);
}

}  // namespace
}  // namespace tsumugi
