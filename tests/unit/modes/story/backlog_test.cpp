#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "core/CGame.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "modes/story/CCommonBackLog.h"
#include "platform/CMyKeyStatus.h"
#include "support/HeadlessGame.h"
#include "support/TempGameFolder.h"
#include "text/TextSettings.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

std::string Sjis(const char* utf8) { return *Utf8ToCp932(utf8); }

// The history of a backlog made without a game, its setup list written first.
class BackLogRing : public ::testing::Test {
 protected:
  BackLogRing() : savedText_(TextSettings) { TextSettings.codeByte = 2; }
  ~BackLogRing() override { TextSettings = savedText_; }

  std::unique_ptr<CCommonBackLog> Make(const std::string& setup = "") {
    if (!setup.empty()) folder.Write("init/BackLog.xtx", setup);
    return std::make_unique<CCommonBackLog>(nullptr);
  }

  testing::CTempGameFolder folder;

 private:
  STextSettings savedText_;
};

TEST_F(BackLogRing, KeepsTheNewest226Of256Slots) {
  auto log = Make();
  EXPECT_EQ(log->StoredCount(), 2);  // the first message and the bar
  EXPECT_EQ(log->WriteIndex(), 2);
  EXPECT_STREQ(log->LineText(1), Sjis("―――――――――――――――――――――――").c_str());
  for (int i = 0; i < 300; ++i) log->AddMessage(("line " + std::to_string(i)).c_str(), 1, 2, 3);
  EXPECT_EQ(log->StoredCount(), 226);
  EXPECT_EQ(log->WriteIndex(), 46);
  EXPECT_STREQ(log->LineText(45), "line 299");
  EXPECT_STREQ(log->LineText((46 - 226 + 256) % 256), "line 74");  // the oldest shown
  EXPECT_EQ(log->LineColour(45), 0x010203u);

  log->Clear();
  EXPECT_EQ(log->StoredCount(), 2);
  EXPECT_EQ(log->WriteIndex(), 2);
  log->AddMessage(nullptr, 0, 0, 0);  // nothing
  EXPECT_EQ(log->WriteIndex(), 2);
}

TEST_F(BackLogRing, LongLinesAreCutAtACharacterBoundary) {
  auto log = Make();
  log->AddMessage("x", 0, 0, 0);
  log->AddMessage("keep", 0, 0, 0);  // slot 3
  log->Clear();
  const std::string ascii(255, 'a');
  log->AddMessage(ascii.c_str(), 0, 0, 0);
  EXPECT_EQ(std::strlen(log->LineText(2)), 254u);
  EXPECT_STREQ(log->LineText(3), "keep");  // the next slot is untouched
  // A two-byte character that would end past byte 254 is left out whole.
  const std::string mixed = std::string(253, 'b') + Sjis("あ");
  log->AddMessage(mixed.c_str(), 0, 0, 0);
  EXPECT_EQ(std::string(log->LineText(3)), std::string(253, 'b'));
}

TEST_F(BackLogRing, ColoursCountBackFromTheNewestLine) {
  auto log = Make();
  log->AddMessage("A", 255, 255, 255);
  log->AddMessage("B", 255, 255, 255);
  log->AddMessage("C", 255, 255, 255);
  log->SetLineColor(1, 1, 2, 3);
  EXPECT_EQ(log->LineColour(log->WriteIndex() - 1), 0x010203u);
  log->SetLineColor(3, 192, 232, 255);
  EXPECT_EQ(log->LineColour(log->WriteIndex() - 3), 0xC0E8FFu);
  EXPECT_STREQ(log->LineText(log->WriteIndex() - 3), "A");
  // Counts beyond the ring wrap round it instead of leaving it.
  log->SetLineColor(3 + 512, 9, 9, 9);
  EXPECT_EQ(log->LineColour(log->WriteIndex() - 3), 0x090909u);
  log->SetLineColor(-5, 7, 7, 7);
  EXPECT_EQ(log->LineColour(log->WriteIndex() + 5), 0x070707u);
}

TEST_F(BackLogRing, AVoiceBelongsToTheFirstLineOfItsMessage) {
  auto log = Make();
  for (int i = 0; i < 40; ++i) {
    log->SetLineVoice("old");
    log->AddMessage("x", 0, 0, 0);
  }
  const int32_t first = log->WriteIndex();
  log->SetLineVoice("v_0001_longer_than_14");
  log->AddMessage("one", 0, 0, 0);
  log->AddMessage("two", 0, 0, 0);
  log->AddMessage("three", 0, 0, 0);
  EXPECT_STREQ(log->LineVoice(first), "v_0001_longer_");  // 14 bytes kept
  for (int i = 1; i <= 20; ++i) EXPECT_STREQ(log->LineVoice(first + i), "") << i;
  EXPECT_STREQ(log->LineVoice(first - 1), "old");  // earlier lines keep theirs
  log->SetLineVoice(nullptr);
  EXPECT_STREQ(log->LineVoice(log->WriteIndex()), "");
}

TEST_F(BackLogRing, BuildsSeparatorsAndTheFirstMessageFromItsList) {
  auto log = Make(
      "addSeparator 3\nseparatorLength 4\nseparatorType1 -1\nseparatorType2 0\nseparatorType3 5\n"
      "separatorColorR 10\nseparatorColorG 20\nseparatorColorB 30\n"
      "firstMessageNumber 2\nfirstMessage1 #R#c\nfirstMessage2 Hello_world\nmessageReplaceChara _\n"
      "barMessage a_b\n");
  ASSERT_EQ(log->SeparatorCount(), 3);
  EXPECT_EQ(log->SeparatorLine(0), Sjis("＊"));
  EXPECT_EQ(log->SeparatorLine(1), Sjis("　"));
  EXPECT_EQ(log->SeparatorLine(2), Sjis("――――"));
  EXPECT_STREQ(log->LineText(0), "#R#cHello world");
  EXPECT_STREQ(log->LineText(1), "a b");
  log->AddSeparators();
  EXPECT_EQ(log->WriteIndex(), 5);
  EXPECT_EQ(log->LineText(4), Sjis("――――"));
  EXPECT_EQ(log->LineColour(2), 0x0A141Eu);
}

TEST_F(BackLogRing, ReplacementLeavesTrailBytesOfKanjiAlone) {
  // 0x83 0x40 is one katakana; its trail byte is the replacement character.
  const std::string kana = Sjis("ァ");
  ASSERT_EQ(kana[1], '@');
  auto log = Make("firstMessageNumber 1\nfirstMessage1 " + kana + "@x\nmessageReplaceChara @\n");
  EXPECT_EQ(std::string(log->LineText(0)), kana + " x");
}

TEST_F(BackLogRing, SingleByteTextHasItsOwnSeparatorsAndDefaults) {
  TextSettings.codeByte = 1;
  auto log = Make("addSeparator 2\nseparatorLength 3\nseparatorType1 -1\nseparatorType2 1\n");
  EXPECT_STREQ(log->LineText(0), "#R#c#W start #R#c");
  EXPECT_STREQ(log->TitleMessage(), "#RRecollection...");
  EXPECT_STREQ(log->SeparatorLine(0), "*");
  EXPECT_STREQ(log->SeparatorLine(1), "---");
}

TEST(BackLogAnime, FramesFollowTheSharedArithmetic) {
  struct Case {
    int32_t type, pattern, speed, steps;
    int32_t frame, next, blend;
  };
  const Case cases[] = {
      {1, 3, 1, 4, 1, 2, 100},  // loop: 4 steps on 3 frames
      {2, 3, 1, 9, 2, 2, 100},  // once: stays on the last frame
      {3, 3, 1, 3, 1, 0, 100},  // ping-pong 0 1 2 1 | 0
      {5, 2, 4, 1, 0, 1, 75},   // cross-fade: each frame starts whole
      {5, 2, 4, 4, 1, 0, 100},
  };
  for (const Case& c : cases) {
    SBackLogAnime a;
    a.enabled = 1;
    a.type = c.type;
    a.pattern = c.pattern;
    a.speed = c.speed;
    for (int32_t i = 0; i < c.steps; ++i) StepBackLogAnime(&a);
    EXPECT_EQ(a.frame, c.frame) << c.type << "/" << c.steps;
    EXPECT_EQ(a.next, c.next) << c.type << "/" << c.steps;
    EXPECT_EQ(a.blend, c.blend) << c.type << "/" << c.steps;
  }
  SBackLogAnime off;
  off.pattern = 4;
  StepBackLogAnime(&off);
  EXPECT_EQ(off.counter, 0);  // a record that is off does not move
}

// --- the mode ------------------------------------------------------------------------------

class CBackLogTestGame : public CGame {
 public:
  using CGame::CGame;
  void PlaySystemVoice(const char* name) override { voices.push_back(name ? name : ""); }
  // The story's layers as one colour over the whole screen, when one is given.
  void PrintEffect(int32_t onlyTop) override {
    if (!storyColour) {
      CGame::PrintEffect(onlyTop);
      return;
    }
    const size_t n = size_t(ScreenPixels.width) * size_t(ScreenPixels.height);
    if (onlyTop == 0) std::fill(ScreenPixels.pixels, ScreenPixels.pixels + n, storyColour);
  }
  std::vector<std::string> voices;
  uint32_t storyColour = 0;
};

class BackLogMode : public ::testing::Test {
 protected:
  BackLogMode() : savedText_(TextSettings) {}
  ~BackLogMode() override {
    log.reset();
    rig.Close();
    TextSettings = savedText_;
  }

  void Open(const std::string& setup, int32_t lines) {
    rig.Open("", "start\r\n", [&](testing::CTempGameFolder& f) {
      if (!setup.empty()) f.Write("init/BackLog.xtx", setup);
    });
    TextSettings.codeByte = 2;
    log = std::make_unique<CCommonBackLog>(rig.game_.get());
    log->SetReturnMode(10);
    // History lines 1 and 2 are the first message and the bar.
    for (int32_t i = 3; i <= lines; ++i) log->AddMessage(("L" + std::to_string(i)).c_str(), 255, 255, 255);
    log->Init();
  }
  CMouseState& Mouse() { return *rig.game_->GetMouseState(); }
  void Press(int32_t vk) { rig.game_->GetKeyStatus()->keys[vk] = CMyKeyStatus::kPressed; }
  // One logic step with the input set up before it, then the frame's input cleared.
  int32_t Step() {
    const int32_t result = log->Calcu();
    CMouseState& m = Mouse();
    m.wheel = m.leftClicked = m.rightClicked = 0;
    rig.game_->GetKeyStatus()->Clear();
    return result;
  }
  // The history number (from 1) of the top line of the page.
  int32_t TopLine() const { return log->TopIndex() + 1; }

  testing::CHeadlessGame<CBackLogTestGame> rig;
  std::unique_ptr<CCommonBackLog> log;

 private:
  STextSettings savedText_;
};

TEST_F(BackLogMode, PagesWithTheWheelAndLeavesAtTheNewestPage) {
  Open("", 20);
  EXPECT_EQ(TopLine(), 6);  // lines 6-20
  EXPECT_EQ(Step(), -1);    // two frames of input wait
  EXPECT_EQ(Step(), -1);
  Mouse().wheel = 1;
  EXPECT_EQ(Step(), -1);
  EXPECT_EQ(TopLine(), 4);  // lines 4-18
  Mouse().wheel = 1;
  Step();
  EXPECT_EQ(TopLine(), 2);
  Mouse().wheel = 1;
  Step();
  EXPECT_EQ(TopLine(), 1);  // the oldest line stops the page
  EXPECT_STREQ(log->LineText(log->TopIndex() + 2), "L3");
  for (int32_t expected : {3, 5, 6}) {
    Mouse().wheel = -1;
    EXPECT_EQ(Step(), -1);
    EXPECT_EQ(TopLine(), expected);
  }
  Mouse().wheel = -1;
  EXPECT_EQ(Step(), 10);  // at the newest page the wheel leaves
}

TEST_F(BackLogMode, KeysScrollByFiveAndTenAndArrowKeysDoNothing) {
  Open("", 60);
  Step();
  Step();
  Press(27);  // Escape answers as Page Up
  Step();
  EXPECT_EQ(TopLine(), 36);
  Press(37);  // left
  Step();
  EXPECT_EQ(TopLine(), 31);
  Press(38);  // up and down arrows are not backlog keys
  Press(40);
  Step();
  EXPECT_EQ(TopLine(), 31);
  Press(39);  // right
  Step();
  EXPECT_EQ(TopLine(), 36);
  Press(34);  // Page Down
  Step();
  EXPECT_EQ(TopLine(), 46);
  Press(34);
  EXPECT_EQ(Step(), 10);
}

TEST_F(BackLogMode, AShortHistoryHasNoMarksAndEveryWayDownLeaves) {
  Open("", 10);
  EXPECT_EQ(log->CanScrollUp(), 0);
  EXPECT_EQ(log->CanScrollDown(), 0);
  Step();
  Step();
  Mouse().wheel = 1;
  EXPECT_EQ(Step(), -1);
  EXPECT_EQ(TopLine(), 1);
  for (int32_t vk : {0, 39, 34}) {
    if (vk == 0) {
      Mouse().wheel = -1;
    } else {
      Press(vk);
    }
    EXPECT_EQ(Step(), 10) << vk;
  }
  Mouse().rightClicked = 1;
  EXPECT_EQ(Step(), 10);
}

TEST_F(BackLogMode, ClicksPlayVoicesAndPressMarks) {
  // Voice marks 24 x 24 at (printX - 24, line y); the up mark at (W/2 - 12, 32 + 48).
  Open("voicePicFlag 1\nvoicePicAnimeFlag 1\nfilenameVoice none\n", 0);
  log->SetLineVoice("vo_a");
  log->AddMessage("spoken", 255, 255, 255);
  log->Init();
  Step();
  Step();
  // The page holds the first message, the bar and the spoken line (k = 2).
  Mouse().x = 110 - 24 + 3;
  Mouse().y = 32 + (2 + 3) * 24 + 3;
  Mouse().leftClicked = 1;
  Step();
  EXPECT_EQ(log->HoveredVoiceLine(), 2);
  ASSERT_EQ(rig.game_->voices.size(), 1u);
  EXPECT_EQ(rig.game_->voices[0], "vo_a");
  // The up mark's box with nothing above: pressed, nothing moved.
  Mouse().x = ScreenPixels.width / 2 - 12 + 1;
  Mouse().y = 32 + 2 * 24 + 1;
  Mouse().leftClicked = 1;
  const int32_t top = log->TopIndex();
  Step();
  EXPECT_EQ(log->UpPressed(), 1);
  EXPECT_EQ(log->TopIndex(), top);
  Step();
  EXPECT_EQ(log->UpPressed(), 0);  // for that frame only
  EXPECT_EQ(rig.game_->voices.size(), 1u);
}

TEST_F(BackLogMode, DrawsTheFillAndItsLinesEveryFrame) {
  Open("backColorR 10\nbackColorG 20\nbackColorB 30\n", 20);
  DirtyRectList.fullRedraw = 0;
  EXPECT_EQ(log->Print(), 0);
  EXPECT_EQ(DirtyRectList.fullRedraw, 1);  // every frame is drawn whole
  const uint32_t fill = 0x000A141E;
  EXPECT_EQ(ScreenPixels.pixels[5], fill);
  // Some pixel of the first line's row (y = 32 + 3 * 24) carries text.
  bool text = false;
  for (int32_t y = 32 + 72; y < 32 + 96 && !text; ++y)
    for (int32_t x = 110; x < 400 && !text; ++x) text = ScreenPixels.pixels[y * ScreenPixels.width + x] != fill;
  EXPECT_TRUE(text);
}

TEST_F(BackLogMode, FilteredStoryBackgroundIsTakenOnEntry) {
  Open("bgMode 2\nbackMultiR 50\n", 0);
  rig.game_->storyColour = 0x00808080u;
  log->Init();
  CPicture* picture = rig.game_->GetScreenPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Pixels32()[10], 0x00404040u);  // every channel at half
  const size_t n = size_t(ScreenPixels.width) * size_t(ScreenPixels.height);
  std::fill(ScreenPixels.pixels, ScreenPixels.pixels + n, 0u);
  log->Print();
  EXPECT_EQ(ScreenPixels.pixels[10], 0x00404040u);
}

}  // namespace
}  // namespace tsumugi
