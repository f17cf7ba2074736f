// The place selection (modes 22 and 35) on a whole headless game: places shown
// and choosable by their variables, the first frames without input, the keys,
// the characters' animation, the auto pictures of the hovered place and the
// result rules (a choice writes and lets the script go on; the backlog and the
// shortcut keys write nothing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "modes/gamesystem/CCommonSelectPlace.h"
#include "modes/gamesystem/ScriptVars.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CMouseState.h"
#include "unit/modes/gamesystem/GameSystemRig.h"

namespace tsumugi {
namespace {

using testing::CGameSystemRig;
using testing::CTempGameFolder;
using testing::WriteSolidPicture;

// kChara receives the character of the chosen place. The variables that say who stands at each
// place are 1503 to 1505, after the three appear variables from 1500.
constexpr int32_t kResult = 1510, kHover = 1511, kChara = 1512;
// Windows virtual-key codes of the down arrow and the return key.
constexpr int32_t kVkDown = 0x28, kVkReturn = 0x0D;

// Three places, 100 x 50 each, at x = 100, 300, 500 and y = 200.
const char* const kPlaces =
    "placeNumber 3\r\nplace1PrintX 100\r\nplace1PrintY 200\r\nplace1SizeX 100\r\nplace1SizeY 50\r\n"
    "place1Filename pl\r\nplace1ClickTime 0\r\nplace2PrintX 300\r\nplace2PrintY 200\r\nplace3PrintX 500\r\n"
    "place3PrintY 200\r\n"
    "selectedPlaceVarName res\r\nplaceAppearVarName1 a1\r\nplaceAppearVarName2 a2\r\nplaceAppearVarName3 a3\r\n"
    "placeCharaVarName1 c1\r\nplaceCharaVarName2 c2\r\nplaceCharaVarName3 c3\r\n";

// Open writes the keys for one of the two modes and remembers which, so that Enter goes to the
// same one. The variables come after Open and before the entry, because the places are judged when
// the screen is entered.
class SelectPlace : public ::testing::Test {
 protected:
  // Each mode reads its own file, so the keys go only into the file of the mode under test. The
  // places are the same for both.
  void Open(const std::string& keys, int32_t mode = 22) {
    select.Open("selectplaceIsDefault 1\r\nselectplace2IsDefault 1\r\n", [&](CTempGameFolder& f) {
      f.Write(mode == 22 ? "init/SelectPlace.xtx" : "init/SelectPlace2.xtx", keys + kPlaces);
      testing::WriteVarNames(f, {{1500, "a1"}, {1501, "a2"}, {1502, "a3"}, {1503, "c1"}, {1504, "c2"},
                                 {1505, "c3"}, {kResult, "res"}, {kHover, "hov"}, {kChara, "who"}});
      WriteSolidPicture(f, "sys/idou_bg", 800, 600, 0x203040);
      WriteSolidPicture(f, "sys/pl", 400, 50, 0x808080);
      WriteSolidPicture(f, "sys/ta_chara2", 128, 32, 0x00FF00);
      WriteSolidPicture(f, "bg/bg0", 16, 16, 0x000010);
      WriteSolidPicture(f, "bg/bg3", 16, 16, 0x000030);
      // bg5 belongs to none of the three places. It is there for the script's own load, so its
      // colour on the layer can't come from hovering.
      WriteSolidPicture(f, "bg/bg5", 16, 16, 0x000050);
    });
    screen = select.Mode<CCommonSelectPlace>(mode);
    ASSERT_NE(screen, nullptr);
    this->mode = mode;
  }
  // Values 0 to 2 are the appear variables and 3 to 5 the characters, by place: {0, 0, 0, 0, 2, 0}
  // puts character 2 at the second place.
  void Vars(std::vector<int32_t> values) {
    for (size_t i = 0; i < values.size(); ++i) select.Game().SetVar(1500 + static_cast<int32_t>(i), values[i]);
  }
  // Enters and lets the three frames without input pass.
  void Enter() {
    select.Enter(mode);
    for (int i = 0; i < 3; ++i) select.Frame(0, 0);
  }
  // A missing or unloaded layer gives 0xFFFFFFFF. No loaded picture can give that, as the mask
  // leaves at most 0xFFFFFF.
  uint32_t LayerColour(int32_t layer) {
    CPicture* p = StoryLayerPicture(&select.Game(), layer);
    return p && p->loaded ? p->Pixels32()[0] & 0xFFFFFF : 0xFFFFFFFF;
  }

  CGameSystemRig select;
  CCommonSelectPlace* screen = nullptr;
  int32_t mode = 22;
};

TEST_F(SelectPlace, APlaceThatHasNotAppearedHasNoButtonAndTheKeysSkipIt) {
  Open("placeAppearFlag 1\r\n");
  Vars({1, 0, 1});
  Enter();
  EXPECT_EQ(screen->Buttons()->Button(0)->exists, 1);
  EXPECT_EQ(screen->Buttons()->Button(1)->exists, 0);
  EXPECT_EQ(screen->KeyCursor(), 2) << "one before the first choosable place";
  // From 2 the cursor wraps to place 0. The pointer moves to its middle, 100 + 100 / 2 = 150.
  select.Frame(0, 0, false, 0, kVkDown);
  EXPECT_EQ(screen->KeyCursor(), 0);
  EXPECT_EQ(select.Game().GetMouseState()->x, 150) << "the pointer goes to the place";
  // Coordinates of -1 leave the pointer where the keys put it. The decide key below depends on
  // that, since it chooses the place under the pointer. The step goes from 0 to 2 because place 1
  // has no button.
  select.Frame(-1, -1, false, 0, kVkDown);
  EXPECT_EQ(screen->KeyCursor(), 2);
  EXPECT_EQ(select.Game().GetMouseState()->x, 550);
  // The decide key on the place under the pointer chooses it.
  select.Frame(-1, -1, false, 0, kVkReturn);
  select.Frame();
  EXPECT_EQ(select.Var(kResult), 3);
  EXPECT_EQ(select.Game().runs.size(), 1u);
}

TEST_F(SelectPlace, ClicksWaitThreeFramesAndAChoiceWritesThePlaceAndItsCharacter) {
  Open("charaFlag 1\r\nreturnCharaNumberFlag 1\r\nselectedCharaVarName who\r\n");
  // The appear variables are 0, but without placeAppearFlag they hide nothing; here only the
  // character variables decide what can be chosen.
  Vars({0, 0, 0, 0, 2, 0});
  select.Game().SetVar(kResult, 99);
  select.Enter(22);
  EXPECT_FALSE(screen->Enabled(0)) << "no character: not choosable";
  EXPECT_EQ(screen->Buttons()->Button(0)->state, CCommonButton::kDisabledState);
  EXPECT_TRUE(screen->Enabled(1));
  // These clicks are on place 2, which is choosable, so only the wait can be what refuses them.
  for (int i = 0; i < 3; ++i) select.Frame(350, 220, true);
  EXPECT_EQ(select.Var(kResult), 99) << "the first three frames take no click";
  select.Frame(150, 220, true);
  select.Frame(150, 220, false, 0, kVkReturn);
  EXPECT_EQ(select.Var(kResult), 99) << "neither click nor key chooses a place without a character";
  EXPECT_TRUE(select.Game().runs.empty());
  select.Frame(350, 220, true);
  EXPECT_EQ(select.Var(kResult), 2);
  EXPECT_EQ(select.Var(kChara), 2);
  EXPECT_EQ(select.Game().runs, (std::vector<int32_t>{1}));
  // The choice has already let the script go on, and a second click must not start it again.
  select.Frame(350, 220, true);
  EXPECT_EQ(select.Game().runs.size(), 1u);
}

TEST_F(SelectPlace, CharactersAnimateByTheirType) {
  // One entry for each frame after the entry; an empty blends list means that the blend isn't
  // compared.
  struct Case {
    const char* keys;
    std::vector<int32_t> frames;
    std::vector<int32_t> blends;
  } cases[] = {
      {"charaAnimeType 3\r\ncharaAnimePattern 4\r\ncharaAnimeSpeed 2\r\n",
       {0, 1, 1, 2, 2, 3, 3, 2, 2, 1, 1, 0, 0, 1}, {}},
      {"charaAnimeType 6\r\ncharaAnimePattern 3\r\ncharaAnimeSpeed 5\r\n",
       {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}, {80, 60, 40, 20, 100, 80, 60, 40, 20, 100, 100, 100, 100, 100}},
  };
  // Type 6 stops at its last pattern. With speed 5 the blend falls by 100 / 5 = 20 a frame, from
  // 80 in frame 1 to 20 in frame 4, and returns to 100 as the pattern changes in frame 5. From
  // frame 10 it rests at pattern 2 and 100.
  for (const Case& c : cases) {
    Open(std::string("charaFlag 1\r\n") + c.keys);
    Vars({0, 0, 0, 2, 0, 0});
    select.Enter(22);
    std::vector<int32_t> frames, blends;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      select.Frame(0, 0);
      frames.push_back(screen->AnimeFrame());
      blends.push_back(screen->AnimeBlend());
    }
    EXPECT_EQ(frames, c.frames) << c.keys;
    if (!c.blends.empty()) {
      EXPECT_EQ(blends, c.blends) << c.keys;
    }
    // The game has to be closed before the next case opens one with other keys.
    select.rig.Close();
  }
}

TEST_F(SelectPlace, TheHoveredPlaceLoadsItsPicturesAndKeepsTheScriptOffTheLayer) {
  Open("autoPicLoad 1\r\nautoPicLayerTag0 bg\r\nonButtonVarName hov\r\n", 35);
  // Enter is not used, because the pictures must not wait for input: the entry itself loads bg0,
  // and the very first frame already follows the pointer.
  select.Enter(35);
  EXPECT_EQ(LayerColour(0), 0x000010u) << "nothing hovered: bg\\bg0";
  EXPECT_EQ(select.Game().AutoPictureFlag(0), 1);
  select.Frame(550, 220);
  EXPECT_EQ(screen->Hovered(), 2);
  EXPECT_EQ(select.Var(kHover), 3);
  EXPECT_EQ(LayerColour(0), 0x000030u) << "the third place: bg\\bg3";
  // The same command is given again at the end of the test, where it does load bg5. So it is the
  // flag that holds it back here.
  select.Game().SystemCommand(0x33330015, 0, "bg5", 0);
  EXPECT_EQ(LayerColour(0), 0x000030u) << "the script's load leaves the layer alone";
  select.Frame(10, 10);
  EXPECT_EQ(select.Var(kHover), 0);
  EXPECT_EQ(LayerColour(0), 0x000010u);
  // Leaving for a system screen ends the flags and writes no result.
  select.Game().SetVar(kResult, 99);
  // The shortcut key leads to mode 12. The layer's flag must end with the screen, or later loads
  // by the script would still be ignored.
  select.Frame(10, 10, false, 0, 'C');
  EXPECT_TRUE(select.RunUntilMode(12));
  EXPECT_EQ(select.Game().AutoPictureFlag(0), 0);
  EXPECT_EQ(select.Var(kResult), 99);
  EXPECT_TRUE(select.Game().runs.empty());
  select.Game().SystemCommand(0x33330015, 0, "bg5", 0);
  EXPECT_EQ(LayerColour(0), 0x000050u);
}

TEST_F(SelectPlace, TheWheelOpensTheBacklogWithoutAResult) {
  Open("backLogOk 1\r\n");
  // Set before the entry, so that a result written at any point up to the backlog would show.
  select.Game().SetVar(kResult, 99);
  Enter();
  EXPECT_EQ(select.Game().IsBackLogModeFlag(22), 1);
  select.Frame(0, 0, false, 1);
  EXPECT_TRUE(select.RunUntilMode(7));
  EXPECT_EQ(select.Var(kResult), 99);
  EXPECT_TRUE(select.Game().runs.empty());
}

}  // namespace
}  // namespace tsumugi
