// The scene replay gallery on a whole headless game: the grid (mode 18) with
// its table check, the story variables it clears, its cells and their texts,
// the sample voice after sixteen frames, the pick that starts the replay with
// the entry's hidden layers, scenes beyond the list and beyond two hundred;
// and the character selection (mode 20) with its hearts, layouts and pick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FixedTexts.h"
#include "base/Text.h"
#include "data/CCommonSystemFile.h"
#include "data/CSceneCompletion.h"
#include "lib/SceneTableWriter.h"
#include "modes/extras/CCommonSelectScene.h"
#include "modes/extras/CCommonSelectSceneChara.h"
#include "unit/modes/extras/GalleryRig.h"

namespace tsumugi {
namespace {

using testing::CGalleryGame;
using testing::CGalleryRig;
using testing::CTempGameFolder;
using testing::WriteSolidPicture;
using Replay = testing::CGalleryGame::SReplay;

constexpr uint32_t kBackground = 0x203040, kThumb0 = 0x00A000, kCursor = 0xFF0000;
constexpr int32_t kScript = 2;  // "scene" in the project list

// One page is a single row of three cells, 100 x 80 each and 200 apart, starting at (100, 100).
// The cursor colour is the red of kCursor, and at selectPercent 100 it covers the thumbnail in the
// middle of a cell.
constexpr const char* kGridKeys =
    "blockNumberX 3\r\nblockNumberY 1\r\nprintX 100\r\nprintY 100\r\nnextX 200\r\nnextY 200\r\n"
    "sizeX 100\r\nsizeY 80\r\ncursorColorR 255\r\ncursorColorG 0\r\ncursorColorB 0\r\nselectPercent 100\r\n"
    "backPrintX 700\r\nbackPrintY 540\r\nbackSizeX 40\r\nbackSizeY 40\r\nbackClickTime 0\r\n";

// Character 0: scenes on films 1, 2 (marked) and 3; character 1: film 4.
// Entry 0 shows two lines (its "#3" hides layer 3 in the replay and takes the
// middle line); entry 1 has no voice.
constexpr const char* kSceneVoice = "[\r\n@th0 v0 line0 #3 line2\r\n@th1 ! only\r\n@th2 v2\r\n[\r\n@th3 v3 three\r\n";

class SceneGallery : public ::testing::Test {
 protected:
  // A negative script number marks the scene. The default table and kSceneVoice have the same
  // shape, three scenes and then one, so they pass the table check; a test that changes one should
  // mind the other.
  void Open(const std::string& keys = "", const std::string& voiceList = kSceneVoice,
            const std::vector<tools::SSceneCharacter>& table = {{{kScript, {1}}, {-kScript, {2}}, {kScript, {3}}},
                                                                {{kScript, {4}}}}) {
    gallery.Open("", [&](CTempGameFolder& f) {
      f.Write("init/SelectScene.xtx", keys + kGridKeys);
      f.Write("zuq/sceneVoice.xtx", voiceList);
      f.Write("spt/scene.dat", tools::SceneTableBytes(table));
      WriteSolidPicture(f, "sys/scene_bg", 800, 600, kBackground);
      WriteSolidPicture(f, "sys/sc/th0", 100, 80, kThumb0);
    });
    grid = gallery.Mode<CCommonSelectScene>(18);
    ASSERT_NE(grid, nullptr);
  }
  // Films count from 1 in the scene table but from 0 in the system file's flags, hence the - 1.
  void SeeFilm(int32_t film) { gallery.rig.startUp->SystemFile()->SetFilmFlag(kScript, film - 1); }
  // The grid shows the character stored in the scene completion data, so it has to be set before
  // the mode is entered.
  void Enter(int32_t chara) {
    gallery.Game().GetSceneCompletion()->SetReplayChara(chara);
    gallery.Enter(18);
  }
  // Half of a cell's 100 x 80 is added, which gives its centre for the pointer and for reading
  // pixels.
  int32_t CX(int32_t cell) const { return grid->CellX(cell) + 50; }
  int32_t CY(int32_t cell) const { return grid->CellY(cell) + 40; }
  size_t Boxes() { return gallery.Folder().host.messageBoxes.Shown().size(); }

  CGalleryRig gallery;
  CCommonSelectScene* grid = nullptr;
};

TEST_F(SceneGallery, TheTablesAreCheckedOnceAtConstruction) {
  struct Case {
    std::string keys, voices;
    EFixedText text;
  };
  // The table has characters with 3 and 1 scenes. The first list has one group, so the numbers are
  // {2, 1}. The second has two groups but 2 entries in the first, so they are {1, 3, 2}:
  // character, scenes, entries. The third turns the check off, and kCount stands for no message.
  for (const Case& c : {Case{"", "[\r\n@a ! x\r\n", EFixedText::kSceneCharaCountMismatch},
                        Case{"", "[\r\n@a !\r\n@b !\r\n[\r\n", EFixedText::kSceneCountMismatch},
                        Case{"listCheckFlag 0\r\n", "[\r\n", EFixedText::kCount}}) {
    // Each case needs a game of its own, because the check runs while the game is opened. No mode
    // is entered here.
    CGalleryRig other;
    other.Open("", [&](CTempGameFolder& f) {
      f.Write("init/SelectScene.xtx", c.keys);
      f.Write("zuq/sceneVoice.xtx", c.voices);
      f.Write("spt/scene.dat", tools::SceneTableBytes({{{kScript, {1}}, {kScript, {2}}, {kScript, {3}}},
                                                        {{kScript, {4}}}}));
    });
    std::vector<SRecordedMessageBox> boxes;
    // Boxes with another caption are left out, so a message from elsewhere in the start does not
    // disturb the count.
    for (const auto& box : other.Folder().host.messageBoxes.Shown()) {
      if (box.caption == FixedText(EFixedText::kSceneDataWarningCaption)) boxes.push_back(box);
    }
    if (c.text == EFixedText::kCount) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    // In the second case the other character does not match either, with no entry for its one
    // scene. A single box therefore shows that the check ends at the first mismatch.
    ASSERT_EQ(boxes.size(), 1u) << c.voices;
    EXPECT_EQ(boxes[0].caption, FixedText(EFixedText::kSceneDataWarningCaption));
    const std::string expected = c.text == EFixedText::kSceneCharaCountMismatch
                                     ? FormatNumbers(FixedText(c.text), {2, 1})
                                     : FormatNumbers(FixedText(c.text), {1, 3, 2});
    EXPECT_EQ(boxes[0].text, expected);
  }
}

TEST_F(SceneGallery, EntryClearsTheStoryVariablesAndShowsEveryLayer) {
  Open();
  CGalleryGame& game = gallery.Game();
  // The numbers sit on both sides of the limits: 100 to 199 and 1200 to 2199 are cleared with
  // their ends included, while 99, 200 and 1199 just outside must keep their 7.
  for (int32_t n : {99, 100, 150, 199, 200, 1199, 1200, 2199}) game.SetVar(n, 7);
  game.SetLayerOnMask(0x30);
  Enter(0);
  for (int32_t n : {100, 150, 199, 1200, 2199}) EXPECT_EQ(game.GetVar(n), 0) << n;
  for (int32_t n : {99, 200, 1199}) EXPECT_EQ(game.GetVar(n), 7) << n;
  EXPECT_EQ(game.LayerOffMask(), 0);
}

TEST_F(SceneGallery, SeenScenesShowTheirThumbnailAndPlayTheirVoiceAfterSixteenFrames) {
  Open();
  SeeFilm(1);
  SeeFilm(2);
  Enter(0);
  EXPECT_EQ(grid->SceneCount(), 3);
  EXPECT_EQ(grid->CellState(0), CCommonSelectScene::kSeen);
  EXPECT_EQ(grid->CellState(1), CCommonSelectScene::kSeen);
  EXPECT_EQ(grid->CellState(2), CCommonSelectScene::kCoverOnly);
  // Two of three scenes seen is 66.7 %, cut down to 66.
  EXPECT_EQ(grid->CharaPercent(), 66);
  // These frames have to pass before the hover, since a hover in the first two frames schedules no
  // voice.
  for (int i = 0; i < 3; ++i) gallery.Frame(10, 10);
  EXPECT_EQ(gallery.Pixel(grid->CellX(0) + 90, grid->CellY(0) + 70), kThumb0);
  gallery.Frame(CX(2), CY(2));
  EXPECT_EQ(grid->Hover(), -1) << "an unseen scene cannot be hovered";
  gallery.Frame(CX(0), CY(0));
  EXPECT_EQ(grid->Hover(), 0);
  EXPECT_EQ(gallery.Pixel(CX(0), CY(0)), kCursor);
  // Fifteen frames after the hover are still silent and the next one, the sixteenth, plays the
  // voice.
  for (int i = 0; i < 15; ++i) gallery.Frame();
  EXPECT_TRUE(gallery.Game().voices.empty());
  gallery.Frame();
  EXPECT_EQ(gallery.Game().voices, std::vector<std::string>{"v0"});
  // A voice token beginning "!" plays nothing.
  gallery.Frame(CX(1), CY(1));
  for (int i = 0; i < 20; ++i) gallery.Frame();
  EXPECT_EQ(gallery.Game().voices.size(), 1u);
}

TEST_F(SceneGallery, AHoverInTheFirstTwoFramesSchedulesNoVoice) {
  Open();
  SeeFilm(1);
  Enter(0);
  gallery.Frame(CX(0), CY(0));
  EXPECT_EQ(grid->PendingVoiceScene(), -1);
  // Twenty frames are more than the sixteen of the wait, so a voice that had merely been delayed
  // would show up here.
  for (int i = 0; i < 20; ++i) gallery.Frame();
  EXPECT_TRUE(gallery.Game().voices.empty());
}

TEST_F(SceneGallery, APickStartsTheReplayWithTheEntrysHiddenLayers) {
  Open();
  SeeFilm(1);
  Enter(0);
  gallery.Frame(CX(0), CY(0));
  gallery.Frame(CX(0), CY(0), true);
  // The pixel is read before each frame, so the first value belongs to the click frame itself. The
  // cursor blinks off and on four times while the pick is under way.
  std::vector<bool> shown;
  for (int i = 0; i < 8; ++i) {
    shown.push_back(gallery.Pixel(CX(0), CY(0)) == kCursor);
    gallery.Frame();
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true, false, true}));
  ASSERT_EQ(gallery.Game().replays.size(), 1u);
  // The fields read here are character 0, scene 0 and the layer mask. The "#3" of the entry sets
  // bit 3, so the mask is 8.
  EXPECT_EQ(gallery.Game().replays[0], (Replay{0, 0, 1 << 3, 1}));
  EXPECT_EQ(gallery.Game().musicStops, std::vector<int32_t>{-1});
  EXPECT_EQ(gallery.Mode(), 18) << "the script takes over from here";
  // A replay that cannot start keeps the music.
  gallery.Game().replayStarts = 0;
  Enter(0);
  gallery.Frame(CX(0), CY(0), true);
  for (int i = 0; i < 8; ++i) gallery.Frame();
  EXPECT_EQ(gallery.Game().replays.size(), 2u);
  EXPECT_EQ(gallery.Game().musicStops.size(), 1u);
}

TEST_F(SceneGallery, AScenePastTheListShowsAndPlaysNothingAndStartsWithAllLayers) {
  // The second character's one scene has no entry: the list has one group.
  Open("", "[\r\n@th0 v0\r\n@th1 v1\r\n@th2 v2\r\n");
  SeeFilm(4);
  Enter(1);
  // The grid takes the scene and its seen flag from the table and the film flags, so a scene
  // without an entry can still be picked. What it lacks is what the entry would give: texts, voice
  // and hidden layers.
  EXPECT_EQ(grid->EntryOf(0), -1);
  EXPECT_EQ(grid->CellState(0), CCommonSelectScene::kSeen);
  for (int i = 0; i < 3; ++i) gallery.Frame(10, 10);
  gallery.Frame(CX(0), CY(0), true);
  for (int i = 0; i < 8; ++i) gallery.Frame();
  EXPECT_TRUE(gallery.Game().voices.empty());
  ASSERT_EQ(gallery.Game().replays.size(), 1u);
  EXPECT_EQ(gallery.Game().replays[0], (Replay{1, 0, 0, 1}));
}

TEST_F(SceneGallery, MoreThanTwoHundredScenesKeepTheirSeenFlags) {
  std::vector<tools::SSceneCharacter> table(1);
  std::string voices = "[\r\n";
  for (int32_t i = 0; i < 250; ++i) {
    // Film i + 1 belongs to scene i. One entry is written for each scene, so the table check finds
    // equal numbers.
    table[0].push_back({kScript, {i + 1}});
    voices += "@t v\r\n";
  }
  Open("", voices, table);
  // The flags must be enlarged before SeeFilm sets one for film 241.
  gallery.rig.startUp->SystemFile()->SetFlagSizes(3, 20, 20);  // room for 250 films a script
  SeeFilm(241);
  Enter(0);
  EXPECT_EQ(grid->SceneCount(), 250);
  // Film 241 is scene 240, past the two hundredth. Its neighbour 239 is checked too, so that a
  // flag set in the wrong place would be noticed.
  EXPECT_EQ(grid->SceneSeen(240), 1);
  EXPECT_EQ(grid->SceneSeen(239), 0);
  // 250 scenes at three to a page make 83.3 pages, rounded up to 84.
  EXPECT_EQ(grid->PageCount(), 84);
}

// --- the character selection ---------------------------------------------------------------

class SceneChara : public ::testing::Test {
 protected:
  void Open(const std::string& keys) {
    chara = OpenIn(gallery, keys);
    ASSERT_NE(chara, nullptr);
  }
  // Static and given the rig, so that a test can open several games with different keys. Open uses
  // it for the fixture's own rig.
  static CCommonSelectSceneChara* OpenIn(CGalleryRig& gallery, const std::string& keys) {
    gallery.Open("", [&](CTempGameFolder& f) {
      f.Write("init/SelectSceneChara.xtx", keys + "sizeX 100\r\nsizeY 100\r\nbaseX 10\r\nbaseY 20\r\n"
                                                  "baseNextX 110\r\nbaseNextY 120\r\nbackClickTime 0\r\n");
      // Character 0: marked scenes on films 1 and 2; 1: no marked scene; 2: a
      // marked scene on film 5; 3: a marked scene on film 6; 4, 5: one scene each.
      f.Write("spt/scene.dat", tools::SceneTableBytes({{{-kScript, {1}}, {-kScript, {2}}, {kScript, {3}}},
                                                        {{kScript, {4}}},
                                                        {{-kScript, {5}}},
                                                        {{-kScript, {6}}},
                                                        {{kScript, {7}}},
                                                        {{kScript, {8}}}}));
      // The groups hold 3, 1, 1, 1, 1 and 1 entries, one for each scene in the table above.
      f.Write("zuq/sceneVoice.xtx", "[\r\n@a !\r\n@b !\r\n@c !\r\n[\r\n@d !\r\n[\r\n@e !\r\n[\r\n@f !\r\n"
                                    "[\r\n@g !\r\n[\r\n@h !\r\n");
      // Hearts of 16 x 16: cells 0-3 in their own colours.
      tools::SDwqPicture heart;
      heart.kind = '2';
      heart.width = 64;
      heart.height = 16;
      heart.mask.assign(64 * 16, 255);
      // The column decides the colour: i % 64 / 16 is the cell from 0 to 3, so the cells are
      // 0x111111, 0x222222, 0x333333 and 0x444444. A pixel then tells which cell was drawn.
      for (int32_t i = 0; i < 64 * 16; ++i) heart.pixels.push_back(0x111111u * (1 + (i % 64) / 16));
      f.Write("dwq/sys/ta_heart.dwq", tools::BuildDwq(heart));
    });
    return gallery.Mode<CCommonSelectSceneChara>(20);
  }
  void SeeFilm(int32_t film) { gallery.rig.startUp->SystemFile()->SetFilmFlag(kScript, film - 1); }

  CGalleryRig gallery;
  CCommonSelectSceneChara* chara = nullptr;
};

TEST_F(SceneChara, HeartsTellHowManyMarkedScenesAreSeen) {
  Open("heartPrintFlag 1\r\nheartPrintX 5\r\nheartPrintY 5\r\ncharaPercentPrintFlag 0\r\n");
  // Film 1 is one of character 0's two marked scenes, film 4 the single unmarked scene of
  // character 1, and film 5 the single marked one of character 2. Characters 3 to 5 have seen
  // nothing.
  SeeFilm(1);
  SeeFilm(4);
  SeeFilm(5);
  gallery.Enter(20);
  EXPECT_EQ(chara->HeartState(0), CCommonSelectSceneChara::kHeartSome);
  EXPECT_EQ(chara->HeartState(1), CCommonSelectSceneChara::kNoHeart);
  EXPECT_EQ(chara->HeartState(2), CCommonSelectSceneChara::kHeartFull);
  EXPECT_EQ(chara->HeartState(3), CCommonSelectSceneChara::kHeartEmpty);
  // 37.5 is cut down to 37.
  EXPECT_EQ(chara->TotalPercent(), 37);  // 3 of 8
  gallery.Frame(790, 590);
  // The heart starts 5 pixels inside the character's place and is 16 wide, so an offset of 8 falls
  // within it.
  const auto heart = [&](int32_t j) { return gallery.Pixel(chara->PlaceX(j) + 8, chara->PlaceY(j) + 8); };
  EXPECT_EQ(heart(0), 0x222222u);
  EXPECT_EQ(heart(1), 0x333333u) << "no marked scenes, but all seen";
  // The state is kNoHeart here as for character 4, yet cell 2 is drawn because every scene has
  // been seen. The state alone does not tell what is on the screen.
  EXPECT_EQ(heart(2), 0x444444u);
  EXPECT_EQ(heart(3), 0x111111u);
  EXPECT_NE(heart(4), 0x333333u) << "no marked scenes and not all seen: no heart";
}

TEST_F(SceneChara, TriangleAndCustomPlaces) {
  struct Case {
    std::string keys;
    std::vector<std::pair<int32_t, int32_t>> places;
  };
  // Steps are 110 across and 120 down from (10, 20). The first triangle has rows of 3, 2 and 1 set
  // to the right, combineType 1 has rows of 1, 2 and 3 set to the left. Custom places count
  // characters from 1: printX5 moves the fifth to x 500 and leaves its y at 20, printY6 moves the
  // sixth to y 400 and leaves its x at 10 + 5 x 110 = 560. The key for a ninth has no effect with
  // six characters.
  const Case cases[] = {
      {"combineFlag 1\r\ncombineNumber 3\r\n",
       {{10, 20}, {120, 20}, {230, 20}, {120, 140}, {230, 140}, {230, 260}}},
      {"combineFlag 1\r\ncombineNumber 3\r\ncombineType 1\r\n",
       {{10, 20}, {10, 140}, {120, 140}, {10, 260}, {120, 260}, {230, 260}}},
      {"customPrintFlag 1\r\ncustomStart 5\r\ncustomEnd 9\r\nprintX5 500\r\nprintY6 400\r\nprintX9 1\r\n",
       {{10, 20}, {120, 20}, {230, 20}, {340, 20}, {500, 20}, {560, 400}}},
  };
  for (const Case& c : cases) {
    CGalleryRig rig;
    const CCommonSelectSceneChara* screen = OpenIn(rig, c.keys);
    ASSERT_NE(screen, nullptr);
    std::vector<std::pair<int32_t, int32_t>> places;
    for (int32_t j = 0; j < screen->CharaCount(); ++j) places.emplace_back(screen->PlaceX(j), screen->PlaceY(j));
    EXPECT_EQ(places, c.places) << c.keys;
  }
}

TEST_F(SceneChara, APickOpensTheSceneGridOfTheCharacter) {
  Open("");
  gallery.Enter(20);
  gallery.Frame(chara->PlaceX(3) + 50, chara->PlaceY(3) + 50);
  EXPECT_EQ(chara->Hover(), 3) << "every character can be chosen, whatever its scenes";
  gallery.Frame(chara->PlaceX(3) + 50, chara->PlaceY(3) + 50, true);
  // The pick takes some frames before the mode changes, so the loop waits for it, but for no more
  // than eight.
  for (int i = 0; i < 8 && gallery.Mode() == 20; ++i) gallery.Frame();
  EXPECT_EQ(gallery.Mode(), 18);
  EXPECT_EQ(gallery.Game().GetSceneCompletion()->ReplayChara(), 3);
  // The grid must know that it was opened from the selection, because its back button goes to this
  // mode.
  EXPECT_EQ(gallery.Game().GetModeObject(18)->GetReturnMode(), 20);
  // The back buttons (a right click) take the player back step by step.
  for (int i = 0; i < 3 && gallery.Mode() == 18; ++i) gallery.Frame(10, 10, false, i == 0);
  EXPECT_EQ(gallery.Mode(), 20) << "the grid's back button returns to the selection";
  for (int i = 0; i < 3 && gallery.Mode() == 20; ++i) gallery.Frame(10, 10, false, i == 0);
  EXPECT_EQ(gallery.Mode(), 15);
}

}  // namespace
}  // namespace tsumugi
