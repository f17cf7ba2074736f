/*
 * Runs the services that CCommonGeneral offers to game modes against small setup lists and checks
 * the fields, returned values and calls to the game that result. Screen() writes a list to the
 * temporary folder and loads it into a CProbe; a test then calls the Read or Create methods it
 * needs, steps ClassInit, ClassCalcu or ClassPrint, and looks at the outcome. The readers come
 * before ClassInit, because entry music and voices start from the fields they filled.
 * CRecordingGame and the probes write to one shared log, so a test can compare the order of calls
 * across both.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/WindowMessages.h"
#include "core/CCommonGeneral.h"
#include "core/CGame.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "modes/system/CCommonLogo.h"
#include "modes/system/CCommonSystemMenu.h"
#include "modes/system/CCommonTitle.h"
#include "platform/CMyKeyStatus.h"
#include "support/TempGameFolder.h"
#include "ui/CAnimeLayer.h"
#include "ui/CCommonBackButton.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CInputStatus.h"
#include "ui/CMouseState.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {
namespace {

// A game that records the music, voices and sounds the modes ask for instead
// of playing them, and knows a few variable names.
class CRecordingGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::currentMusic_;
  using CGameCallBack::keyStatus_;
  using CGameCallBack::mouseState_;

  // Logs the five arguments in their order, so "play 0 2 -10 5 -1" is piece 0, loops 2, volume
  // -10, fade in 5, fade out -1.
  void PlayBGM(int32_t n, int32_t loops, int32_t volume, int32_t fadeIn, int32_t fadeOut) override {
    log.push_back("play " + std::to_string(n) + " " + std::to_string(loops) + " " + std::to_string(volume) + " " +
                  std::to_string(fadeIn) + " " + std::to_string(fadeOut));
    // The piece is noted as playing because the entry music is compared with currentMusic_ before
    // anything is started.
    currentMusic_ = n;
  }
  void StopBGM(int32_t fade) override {
    log.push_back("stop " + std::to_string(fade));
    currentMusic_ = -1;
  }
  int PlaySystemSoundFile2(const char* name, int32_t, int32_t) override {
    log.push_back(std::string("voice ") + name);
    return 1;
  }
  int PlaySystemSound(int32_t n, int32_t type) override {
    log.push_back("sound " + std::to_string(n) + " " + std::to_string(type));
    return 1;
  }
  // Stands in for the variable table: a null name counts as empty, and an unknown name gives -1,
  // which the layer tests expect for a layer without a variable.
  int32_t GetVarNumber(const char* name) override {
    const std::string s = name ? name : "";
    if (s == "year") return 120;
    if (s == "date") return 121;
    if (s == "flag") return 150;
    return -1;
  }
  std::vector<std::string> log;
};

// A screen whose own operations record what the drivers hand them.
class CProbe : public CCommonGeneral {
 public:
  // The log is borrowed, not owned, and may be null; Print and PrintFree then record nothing.
  CProbe(CGameCallBack* game, int32_t number, std::vector<std::string>* log) : CCommonGeneral(game), log_(log) {
    modeNumber_ = number;
  }
  int Init() override { return 0; }
  int Calcu() override {
    ++calcus;
    const int32_t target = leaveFor;
    // Cleared before ExitToMode so that one request leaves once; the steps after an exit fade has
    // begun do not ask again.
    leaveFor = -1;
    // ExitToMode answers with the target when the mode is left at once and with -1 while an exit
    // fade still has to run.
    return target >= 0 ? ExitToMode(target) : -1;
  }
  int Print() override {
    if (log_) log_->push_back("print " + std::to_string(modeNumber_));
    return 0;
  }
  int PrintFree(int32_t mode) override {
    if (log_) log_->push_back("free " + std::to_string(modeNumber_) + " over " + std::to_string(mode));
    return 0;
  }
  // Keeps the three steps as handed over: the first for a single axis, the second for left and
  // right, the third for up and down.
  int MoveCursorByKey(int32_t a, int32_t b, int32_t c) override {
    moves.push_back({a, b, c});
    return moveResult;
  }
  void MoveMouseToItem(int32_t item) override { mouseMoves.push_back(item); }
  int GetOnButton(int32_t, int32_t) override { return onButton; }

  using CCommonGeneral::animeLayerCount_;
  using CCommonGeneral::animeLayerFirst_;
  using CCommonGeneral::animeLayers_;
  using CCommonGeneral::backButton_;
  using CCommonGeneral::backPrintX_;
  using CCommonGeneral::bgmFadeInTime_;
  using CCommonGeneral::bgmLoop_;
  using CCommonGeneral::bgmNumber_;
  using CCommonGeneral::bgmRestartFlag_;
  using CCommonGeneral::bgmVolume_;
  using CCommonGeneral::createExitScreenFlag_;
  using CCommonGeneral::createExitScreenFlagSpecial_;
  using CCommonGeneral::currentItem_;
  using CCommonGeneral::dateVar_;
  using CCommonGeneral::dialogVoiceFlag_;
  using CCommonGeneral::dialogVoiceName_;
  using CCommonGeneral::dialogVoiceWait_;
  using CCommonGeneral::enterColour_;
  using CCommonGeneral::enterExitVoiceFlag_;
  using CCommonGeneral::enterFadeType_;
  using CCommonGeneral::enterTime_;
  using CCommonGeneral::enterVoiceName_;
  using CCommonGeneral::enterVoiceWait_;
  using CCommonGeneral::exitColour_;
  using CCommonGeneral::exitFadeType_;
  using CCommonGeneral::exitTime_;
  using CCommonGeneral::exitVoiceName_;
  using CCommonGeneral::exitVoiceWait_;
  using CCommonGeneral::fillExitScreenFlag_;
  using CCommonGeneral::fillExitScreenFlagSpecial_;
  using CCommonGeneral::gameDate_;
  using CCommonGeneral::gameLayerFirst_;
  using CCommonGeneral::mustAllPrintFlag_;
  using CCommonGeneral::pager_;
  using CCommonGeneral::screenPicture_;
  using CCommonGeneral::specialExitFadeType_;
  using CCommonGeneral::specialExitMode_;
  using CCommonGeneral::specialExitTime_;
  using CCommonGeneral::upDownBack_;
  using CCommonGeneral::yearVar_;

  int calcus = 0;
  // Mode that the next Calcu asks to leave for; -1 means stay.
  int32_t leaveFor = -1;
  std::vector<std::array<int32_t, 3>> moves;
  std::vector<int32_t> mouseMoves;
  // Answer given to the key handling: 0 counts as a cursor move that worked, -1 as one that
  // failed.
  int moveResult = 0;
  // Item reported as lying under the mouse; -1 is none.
  int onButton = -1;

 private:
  std::vector<std::string>* log_;
};

// Wires one recording game to mouse and key states that the fixture itself holds, so a test sets
// input by writing to mouse_ and keys_. The game and input_ point at the same two objects and
// therefore see the same clicks and keys.
class ModeBaseServices : public ::testing::Test {
 protected:
  ModeBaseServices() {
    game_.mouseState_ = &mouse_;
    game_.keyStatus_ = &keys_;
    input_.mouse = &mouse_;
    input_.keys = &keys_;
    // Both coordinates are negative, outside the buttons the tests place at 0 and above, so
    // nothing is hovered or hit by accident.
    mouse_.x = mouse_.y = -100;
  }
  ~ModeBaseServices() override {
    // The modes go while the input states are still attached; after that the game lets go of the
    // two pointers, since they lead to members of this fixture and not to objects of its own.
    game_.ReleaseAllModes();
    game_.mouseState_ = nullptr;
    game_.keyStatus_ = nullptr;
  }
  // A screen of mode number n on the setup list "probe" written with text.
  std::unique_ptr<CProbe> Screen(int32_t n, const std::string& text) {
    // The same file is overwritten on each call. That works because the list is loaded straight
    // after the write, before another screen can replace the text.
    folder_.Write("init/probe.xtx", text);
    auto mode = std::make_unique<CProbe>(&game_, n, &game_.log);
    // A fatal ASSERT cannot stand here, as it returns without a value and this method returns the
    // screen.
    EXPECT_EQ(mode->LoadSetupList("probe", 64), 1);
    return mode;
  }

  // Declared first and so destroyed last: the folder outlives the game that reads from it.
  testing::CTempGameFolder folder_;
  CMouseState mouse_;
  CMyKeyStatus keys_;
  CInputStatus input_;
  // Declared after the mouse and key states, so it is destroyed before the objects it points to.
  CRecordingGame game_{nullptr, nullptr, nullptr, 800, 600, 32};
};

TEST_F(ModeBaseServices, FadeAndMusicKeysKeepTheirDefaults) {
  struct Expect {
    // The rows below fill these fields by position. A field added or moved here shifts the meaning
    // of the numbers in each row, so both must change together.
    int32_t enterType, enterTime, enterR, exitType, exitTime, exitB, fill, create;
    int32_t specialMode, specialType, specialTime, specialCreate, specialFill;
    int32_t bgm, restart, volume, loop, fadeIn;
  };
  struct Case {
    const char* list;
    Expect e;
  };
  // The first row holds the plain defaults: no fades, times of 10, screen creation on, special
  // exit mode -2 for unused and music -1 for none. The other rows differ from it just where their
  // keys have an effect, which also shows that a key leaves its neighbours alone.
  const Case cases[] = {
      {"", {0, 10, 0, 0, 10, 0, 0, 1, -2, 0, 10, 0, 0, -1, 0, 0, 0, 0}},
      {"enterFadeInType -1\nenterFadeInTime 4\nenterFadeInColorR 255\n",
       {-1, 4, 255, 0, 10, 0, 0, 1, -2, 0, 10, 0, 0, -1, 0, 0, 0, 0}},
      // A wipe reads no colour.
      {"enterFadeInType 3\nenterFadeInColorR 9\n", {3, 10, 0, 0, 10, 0, 0, 1, -2, 0, 10, 0, 0, -1, 0, 0, 0, 0}},
      // An exit fade fills the exit colour at its end unless told not to.
      {"exitFadeOutType 3\nexitFadeOutColorB 7\n", {0, 10, 0, 3, 10, 7, 1, 1, -2, 0, 10, 0, 0, -1, 0, 0, 0, 0}},
      {"exitFadeOutType -1\nexitFadeOutTime 6\nfillExitScreenFlag 0\ncreateExitScreenFlag 0\n",
       {0, 10, 0, -1, 6, 0, 0, 0, -2, 0, 10, 0, 0, -1, 0, 0, 0, 0}},
      // Without an exit fade the fill key is not read.
      {"fillExitScreenFlag 1\n", {0, 10, 0, 0, 10, 0, 0, 1, -2, 0, 10, 0, 0, -1, 0, 0, 0, 0}},
      {"exitFadeOutSpecialMode title\nexitFadeOutTypeSpecial -1\nexitFadeOutTimeSpecial 6\n",
       {0, 10, 0, 0, 10, 0, 0, 1, 4, -1, 6, 1, 0, -1, 0, 0, 0, 0}},
      {"exitFadeOutSpecialMode 5\nfillExitScreenFlagSpecial 1\n",
       {0, 10, 0, 0, 10, 0, 0, 1, 5, 0, 10, 0, 1, -1, 0, 0, 0, 0}},
      // A name that is no mode leaves the special exit unused.
      {"exitFadeOutSpecialMode nowhere\nexitFadeOutTypeSpecial -1\n",
       {0, 10, 0, 0, 10, 0, 0, 1, -2, 0, 10, 0, 0, -1, 0, 0, 0, 0}},
      {"bgmNumber 3\nbgmRestartFlag 1\nbgmVolume -20\nbgmLoop 2\nbgmFadeInTime 7\n",
       {0, 10, 0, 0, 10, 0, 0, 1, -2, 0, 10, 0, 0, 3, 1, -20, 2, 7}},
  };
  for (const Case& c : cases) {
    // A new screen for each row, because the readers take the present field values as defaults and
    // a reused screen would carry over the row before.
    auto m = Screen(13, c.list);
    m->ReadFadeSetup();
    m->ReadBGMSetup();
    const Expect& e = c.e;
    // Eighteen checks share this loop body; the trace adds the setup list to a failure so that the
    // row can be told.
    SCOPED_TRACE(c.list);
    EXPECT_EQ(m->enterFadeType_, e.enterType);
    EXPECT_EQ(m->enterTime_, e.enterTime);
    EXPECT_EQ(m->enterColour_[0], e.enterR);
    EXPECT_EQ(m->exitFadeType_, e.exitType);
    EXPECT_EQ(m->exitTime_, e.exitTime);
    EXPECT_EQ(m->exitColour_[2], e.exitB);
    EXPECT_EQ(m->fillExitScreenFlag_, e.fill);
    EXPECT_EQ(m->createExitScreenFlag_, e.create);
    EXPECT_EQ(m->specialExitMode_, e.specialMode);
    EXPECT_EQ(m->specialExitFadeType_, e.specialType);
    EXPECT_EQ(m->specialExitTime_, e.specialTime);
    EXPECT_EQ(m->createExitScreenFlagSpecial_, e.specialCreate);
    EXPECT_EQ(m->fillExitScreenFlagSpecial_, e.specialFill);
    EXPECT_EQ(m->bgmNumber_, e.bgm);
    EXPECT_EQ(m->bgmRestartFlag_, e.restart);
    EXPECT_EQ(m->bgmVolume_, e.volume);
    EXPECT_EQ(m->bgmLoop_, e.loop);
    EXPECT_EQ(m->bgmFadeInTime_, e.fadeIn);
  }

  // A screen's own values set before the readers serve as the defaults.
  auto title = Screen(4, "");
  // These differ from the values a fresh screen has (-1, 0, -2 and 0), so a reader that wrote
  // fixed defaults for missing keys would be noticed.
  title->bgmNumber_ = 1;
  title->bgmRestartFlag_ = 1;
  title->specialExitMode_ = 4;
  title->createExitScreenFlagSpecial_ = 1;
  title->ReadBGMSetup();
  title->ReadFadeSetup();
  EXPECT_EQ(title->bgmNumber_, 1);
  EXPECT_EQ(title->bgmRestartFlag_, 1);
  EXPECT_EQ(title->specialExitMode_, 4);
  EXPECT_EQ(title->createExitScreenFlagSpecial_, 1);
}

// The file name keys count just when their switch key is 1. Otherwise the name pointers stay null,
// which stands for no voice.
TEST_F(ModeBaseServices, VoiceKeysAreReadOnlyWithTheirSwitch) {
  auto off = Screen(13, "enterVoiceFileName hello\ndialogVoiceFileName ask\n");
  off->ReadEnterExitVoiceSetup();
  off->ReadDialogVoiceSetup();
  EXPECT_EQ(off->enterExitVoiceFlag_, 0);
  EXPECT_EQ(off->enterVoiceName_, nullptr);
  EXPECT_EQ(off->dialogVoiceName_, nullptr);

  auto on = Screen(13, "enterExitVoiceFlag 1\nenterVoiceFileName hello\ndialogVoiceFlag 1\n"
                       "dialogVoiceFileName ask\n");
  on->ReadEnterExitVoiceSetup();
  on->ReadDialogVoiceSetup();
  EXPECT_STREQ(on->enterVoiceName_, "hello");
  EXPECT_EQ(on->exitVoiceName_, nullptr);
  EXPECT_EQ(on->enterVoiceWait_, 20);
  // The reader puts 5 here when exitVoiceWaitTime is missing, although the field starts at 20, as
  // the bare screen below shows. The enter wait keeps its 20.
  EXPECT_EQ(on->exitVoiceWait_, 5);
  EXPECT_STREQ(on->dialogVoiceName_, "ask");
  EXPECT_EQ(on->dialogVoiceWait_, 10);

  // Without a list the readers keep everything.
  CProbe bare(&game_, 13, nullptr);
  bare.ReadEnterExitVoiceSetup();
  EXPECT_EQ(bare.exitVoiceWait_, 20);
}

// Counts logic steps against the wait times: an enter voice with wait 3 is silent for two steps
// and plays on the third. An exit voice counts from the start of the exit fade and plays at the
// latest when the fade ends.
TEST_F(ModeBaseServices, EnterAndExitVoicesWaitTheirFrames) {
  auto m = Screen(13, "enterExitVoiceFlag 1\nenterVoiceFileName hello\nexitVoiceFileName bye\n"
                      "enterVoiceWaitTime 3\nexitVoiceWaitTime 2\nexitFadeOutType -1\nexitFadeOutTime 5\n");
  m->ReadEnterExitVoiceSetup();
  m->ReadFadeSetup();
  m->ClassInit();
  for (int frame = 1; frame <= 2; ++frame) m->ClassCalcu();
  EXPECT_TRUE(game_.log.empty());
  m->ClassCalcu();
  EXPECT_EQ(game_.log, std::vector<std::string>{"voice hello"});
  game_.log.clear();

  // Calcu picks this up in the next step and starts the exit fade of 5 frames; with a wait of 2
  // the voice comes on the second step after that one.
  m->leaveFor = 5;
  EXPECT_EQ(m->ClassCalcu(), -1);  // the exit fade starts; the voice waits 2 frames
  EXPECT_TRUE(game_.log.empty());
  EXPECT_EQ(m->ClassCalcu(), -1);
  EXPECT_TRUE(game_.log.empty());
  EXPECT_EQ(m->ClassCalcu(), -1);
  EXPECT_EQ(game_.log, std::vector<std::string>{"voice bye"});
  int32_t result = -1;
  // The limit of 10 keeps a fade that fails to end from hanging the test.
  for (int frame = 0; frame < 10 && result == -1; ++frame) result = m->ClassCalcu();
  EXPECT_EQ(result, 5);
  // Still one entry: a voice already played during the fade is not played again when it ends.
  EXPECT_EQ(game_.log.size(), 1u);

  // Without an exit fade the mode is left at once, and the voice plays then.
  game_.log.clear();
  auto quick = Screen(13, "enterExitVoiceFlag 1\nexitVoiceFileName bye\n");
  quick->ReadEnterExitVoiceSetup();
  quick->ReadFadeSetup();
  quick->ClassInit();
  // No exit voice wait is given, so the default of 5 is in force, yet with no fade there are no
  // frames to wait through.
  EXPECT_EQ(quick->ExitToMode(5), 5);
  EXPECT_EQ(game_.log, std::vector<std::string>{"voice bye"});

  // A wait longer than the fade still plays the voice as the fade ends.
  game_.log.clear();
  auto slow = Screen(13, "enterExitVoiceFlag 1\nexitVoiceFileName bye\nexitVoiceWaitTime 9\n"
                         "exitFadeOutType -1\nexitFadeOutTime 3\n");
  slow->ReadEnterExitVoiceSetup();
  slow->ReadFadeSetup();
  slow->ClassInit();
  EXPECT_EQ(slow->ExitToMode(5), -1);
  EXPECT_EQ(slow->ClassCalcu(), -1);
  EXPECT_EQ(slow->ClassCalcu(), -1);
  EXPECT_TRUE(game_.log.empty());
  // The fade of 3 ends on the third step, long before the wait of 9 is over. The voice is played
  // in that same step, because the mode is left with it.
  EXPECT_EQ(slow->ClassCalcu(), 5);
  EXPECT_EQ(game_.log, std::vector<std::string>{"voice bye"});
}

// A fill that counts how often the exit colour was put into fade picture 0.
class CFillProbe : public CProbe {
 public:
  using CProbe::CProbe;
  // Takes the place of the real fill, so the call can be counted without drawing anything.
  void FillExitScreen() override { ++fills; }
  int fills = 0;
};

// A fade time of 0 or below must not start a fade that has no frame to finish in. ExitToMode does
// the end-of-fade work itself: it returns the target, sets the done mark and fills the exit
// screen.
TEST_F(ModeBaseServices, AnExitFadeOfNoFramesFinishesAtOnceAsTheFadeWould) {
  for (const char* list : {"exitFadeOutType 2\nexitFadeOutTime 0\n", "exitFadeOutType -1\nexitFadeOutTime -3\n"}) {
    folder_.Write("init/probe.xtx", list);
    // Built by hand because Screen() makes a plain CProbe, which does not count fills.
    CFillProbe m(&game_, 13, nullptr);
    ASSERT_EQ(m.LoadSetupList("probe", 16), 1);
    m.ReadFadeSetup();
    EXPECT_EQ(m.ExitToMode(5), 5) << list;
    EXPECT_EQ(m.ExitDoneMark(), 1);
    // Neither list names fillExitScreenFlag, and with an exit fade the fill is on by default.
    EXPECT_EQ(m.fills, 1);
    EXPECT_EQ(m.IsFading(), 0);
    // The next logic step is the screen's own again, not a fade.
    m.ClassCalcu();
    EXPECT_EQ(m.FadePhase(), 0);
    EXPECT_EQ(m.calcus, 1);
  }
}

// The list counts pieces from 1 and the game from 0, so bgmNumber 3 matches a playing piece 2 and
// is left running. The restart flag stops and replays even the same piece. Number 0 with that flag
// just stops the music, and a missing number leaves whatever plays.
TEST_F(ModeBaseServices, ScreenMusicStartsOnEntryUnlessItPlaysAlready) {
  struct Case {
    const char* list;
    int32_t playing;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"bgmNumber 3\n", 2, {}},
      {"bgmNumber 3\nbgmRestartFlag 1\n", 2, {"stop -1", "play 2 0 0 0 -1"}},
      {"bgmNumber 1\nbgmLoop 2\nbgmVolume -10\nbgmFadeInTime 5\n", -1, {"play 0 2 -10 5 -1"}},
      {"bgmNumber 1\n", 4, {"play 0 0 0 0 -1"}},
      {"", 4, {}},
      {"bgmNumber 0\nbgmRestartFlag 1\n", 4, {"stop -1"}},
  };
  for (const Case& c : cases) {
    auto m = Screen(13, c.list);
    m->ReadBGMSetup();
    // Set directly instead of through PlayBGM, so the playing piece leaves no entry in the log.
    game_.currentMusic_ = c.playing;
    game_.log.clear();
    m->ClassInit();
    EXPECT_EQ(game_.log, c.calls) << c.list;
  }
}

TEST_F(ModeBaseServices, BackButtonAndPagerComeFromKeysAndReportThroughTheDecoder) {
  auto m = Screen(13, "upPrintX 0\nupPrintY 0\nupSizeX 10\nupSizeY 10\nupPrintMode 0\n"
                      "downPrintX 20\ndownPrintY 0\ndownClickSound 3\n"
                      "backPrintX 40\nbackPrintY 0\nbackSizeX 10\nbackSizeY 10\nbackPrintMode 0\nbackClickTime 1\n"
                      "backClickSound 4\n");
  // CreateBackButton both returns the button and keeps it in backButton_, where CreateUpDownBack
  // finds it; the trio is therefore made after the button and the pager.
  CCommonButton* back = m->CreateBackButton();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back, m->backButton_);
  EXPECT_EQ(back->cancelFlag, 1);
  m->CreateUpDownButton();
  ASSERT_NE(m->pager_, nullptr);
  CCommonUpdownBack* trio = m->CreateUpDownBack();
  ASSERT_NE(trio, nullptr);
  EXPECT_EQ(trio->backButton, back);
  EXPECT_EQ(trio->pager, m->pager_);
  EXPECT_EQ(trio->pressedPart, -1);
  trio->SetPageCount(3);
  trio->Init();

  // A right click anywhere presses the back button; its click sound plays and
  // the decided word gives item 0.
  int32_t item = -1;
  mouse_.rightClicked = 1;
  // The decided word can come some steps after the click, so stepping goes on until the decoder
  // gives an item, ten steps at most.
  for (int frame = 0; frame < 10 && item == -1; ++frame) {
    const int32_t word = static_cast<int32_t>(trio->Calcu(&input_));
    // Cleared after the first step so that the click lasts a single frame, as one press of the
    // mouse would.
    mouse_.leftClicked = mouse_.rightClicked = 0;
    item = m->DecodeButtonResult(word);
  }
  EXPECT_EQ(item, 0);
  // Sound numbers in the list count from 1 and those given to the game from 0: backClickSound 4 is
  // played as 3.
  EXPECT_EQ(game_.log, std::vector<std::string>{"sound 3 0"});

  // The decoder alone: the sound rides in bits 8-14 only with bit 15.
  struct Word {
    uint32_t word;
    int32_t item;
    const char* sound;
  };
  // Bit 7 marks that the low bits hold an item: a low byte of 0x85 gives 5, while 0x05 gives -1.
  // In 0xF0208282 the low half is 0x8282: bit 15 is set, bits 8-14 hold 2, played as sound 1, and
  // the item is 2. A sound field of 0 plays nothing even with bit 15, and the word with all bits
  // set, which is -1, means no result.
  for (const Word& w : {Word{0xF0008085u, 5, nullptr}, Word{0xF0000085u, 5, nullptr}, Word{0xF8000000u, -1, nullptr},
                        Word{0xF0208282u, 2, "sound 1 1"}, Word{0xF0000205u, -1, nullptr},
                        Word{0xFFFFFFFFu, -1, nullptr}}) {
    game_.log.clear();
    EXPECT_EQ(m->DecodeButtonResult2(static_cast<int32_t>(w.word)), w.item) << std::hex << w.word;
    EXPECT_EQ(game_.log, w.sound ? std::vector<std::string>{w.sound} : std::vector<std::string>{}) << std::hex << w.word;
  }
}

// With useCommonBackSetup the button is built from the game-wide list, and the screen's own
// position keys are laid over it afterwards. Here x becomes the screen's 20, while y stays at the
// common 30 because the screen does not name it.
TEST_F(ModeBaseServices, CommonBackSetupTakesTheScreensPositionLast) {
  folder_.Write("init/game.xtx", "backPrintX 10\nbackPrintY 30\nbackSizeX 8\nbackSizeY 8\n");
  ASSERT_EQ(game_.LoadGameSetupList("game", 0), 1);
  auto m = Screen(13, "useCommonBackSetup 1\nbackPrintX 20\nbackButtonBGUse 0\n");
  CCommonButton* back = m->CreateBackButton();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->sizeX, 8);  // the button itself is set up from the list "game"
  EXPECT_EQ(m->backPrintX_, 20);
  // CreateBackButton has merely stored the position in the screen; this call moves the button
  // there.
  m->SetBackButtonOffset();
  EXPECT_EQ(back->printX, 20);
  EXPECT_EQ(back->printY, 30);

  // Another type makes no button of the screen's own.
  auto none = Screen(13, "backButtonType 2\nupdownButtonType 1\n");
  EXPECT_EQ(none->CreateBackButton(), nullptr);
  none->CreateUpDownButton();
  EXPECT_EQ(none->pager_, nullptr);
}

TEST_F(ModeBaseServices, ArrowKeysMoveTheCursorOnOneOrTwoAxes) {
  // The two results expected for the same keys: one axis folds the arrows into a single step of -1
  // or 1, two axes keep left-right and up-down apart. With opposite keys down wins over up, and on
  // one axis right wins over up.
  struct Case {
    std::vector<int32_t> keys;
    std::array<int32_t, 3> oneAxis;
    std::array<int32_t, 3> twoAxes;
  };
  const Case cases[] = {
      {{VK_UP}, {-1, 0, 0}, {0, 0, -1}},     {{VK_DOWN}, {1, 0, 0}, {0, 0, 1}},
      {{VK_LEFT}, {-1, 0, 0}, {0, -1, 0}},   {{VK_RIGHT}, {1, 0, 0}, {0, 1, 0}},
      {{VK_UP, VK_RIGHT}, {1, 0, 0}, {0, 1, -1}}, {{VK_UP, VK_DOWN}, {1, 0, 0}, {0, 0, 1}},
  };
  for (int tateYoko = 0; tateYoko <= 1; ++tateYoko) {
    auto m = Screen(13, "keyMoveTateYoko " + std::to_string(tateYoko) + "\n");
    m->ReadKeyMoveSetup();
    for (const Case& c : cases) {
      m->moves.clear();
      for (int32_t key : c.keys) keys_.MarkKeyDown(key);
      m->ClassCalcu();
      // The keys are released after a single step, otherwise the check without arrows below would
      // still see them held.
      keys_.Clear();
      // Fatal, since the next line reads the first entry.
      ASSERT_EQ(m->moves.size(), 1u);
      EXPECT_EQ(m->moves[0], tateYoko ? c.twoAxes : c.oneAxis) << tateYoko << " " << c.keys[0];
    }
    // No arrow, no move.
    m->moves.clear();
    m->ClassCalcu();
    EXPECT_TRUE(m->moves.empty());
  }

  // A move that succeeds puts the pointer over the current item; the item under
  // the mouse becomes current after the move.
  auto m = Screen(13, "");
  m->ReadKeyMoveSetup();
  m->onButton = 7;
  keys_.MarkKeyDown(VK_DOWN);
  m->ClassCalcu();
  keys_.Clear();
  // The recorded item is -1 and not 7: the pointer was moved while the current item was still the
  // old one, and the item under the mouse was taken afterwards.
  EXPECT_EQ(m->mouseMoves, std::vector<int32_t>{-1});
  EXPECT_EQ(m->currentItem_, 7);
  m->moveResult = -1;
  keys_.MarkKeyDown(VK_DOWN);
  m->ClassCalcu();
  keys_.Clear();
  // The failed move adds no entry, so the pointer stays where the player left it.
  EXPECT_EQ(m->mouseMoves.size(), 1u);

  // Switched off: no move, and the item under the mouse is not looked up.
  for (const char* list : {"keyMoveEnable 0\n", "keyMoveUpDownEnable 0\n"}) {
    auto off = Screen(13, list);
    off->ReadKeyMoveSetup();
    off->onButton = 3;
    keys_.MarkKeyDown(VK_UP);
    off->ClassCalcu();
    keys_.Clear();
    EXPECT_TRUE(off->moves.empty()) << list;
  }
  auto off = Screen(13, "keyMoveEnable 0\n");
  off->ReadKeyMoveSetup();
  off->onButton = 3;
  // No key is held here, so currentItem_ could change just through the item under the mouse, and
  // it stays at -1.
  off->ClassCalcu();
  EXPECT_EQ(off->currentItem_, -1);
}

// The reader returns -1 and keeps the field when the key is missing; otherwise it stores the value
// and returns it. The second half checks that ClassPrint turns the field into a request to redraw
// the whole frame.
TEST_F(ModeBaseServices, MustAllPrintIsReadOnlyWhenPresentAndDrawsWhole) {
  struct Case {
    const char* list;
    int result;
    int32_t field;
  };
  for (const Case& c : {Case{"", -1, 1}, Case{"mustAllPrintFlag 0\n", 0, 0}, Case{"mustAllPrintFlag 1\n", 1, 1}}) {
    auto m = Screen(13, c.list);
    m->mustAllPrintFlag_ = 1;
    EXPECT_EQ(m->ReadMustAllPrintFlag(), c.result) << c.list;
    EXPECT_EQ(m->mustAllPrintFlag_, c.field) << c.list;
  }
  for (int32_t flag : {0, 1}) {
    auto m = Screen(13, "");
    m->mustAllPrintFlag_ = flag;
    // Both redraw records are global and keep their values between tests, so they are reset before
    // each print.
    FullRedraw.request = 0;
    DirtyRectList.fullRedraw = 0;
    m->ClassPrint();
    EXPECT_EQ(DirtyRectList.fullRedraw, flag);
    EXPECT_EQ(FullRedraw.request, flag);
  }
}

TEST_F(ModeBaseServices, FreePrintDrawsAnotherModeAfterTheCurrentOne) {
  game_.PrepareModeTables();
  // The probes are handed to the game and not deleted here; the fixture's destructor has the game
  // release its modes.
  auto* title = new CProbe(&game_, 4, &game_.log);
  game_.SetModeObject(4, title);
  auto* load = new CProbe(&game_, 5, &game_.log);
  game_.SetModeObject(5, load);
  auto* save = new CProbe(&game_, 6, &game_.log);
  game_.SetModeObject(6, save);
  // Any value but 0 switches the overlay on for that mode.
  folder_.Write("init/over.xtx", "freePrintFlag 1\ntitleIsFreePrint 1\nloadIsFreePrint 0\nsaveIsFreePrint -1\n");
  auto* over = new CProbe(&game_, 13, &game_.log);
  ASSERT_EQ(over->LoadSetupList("over", 16), 1);
  over->ReadFreePrintSetup();
  game_.SetModeObject(13, over);
  folder_.Write("init/quiet.xtx", "freePrintFlag 0\ntitleIsFreePrint 1\n");
  // freePrintFlag 0 is the main switch: although titleIsFreePrint is 1 here, no "free 12" entry
  // may appear over mode 4.
  auto* quiet = new CProbe(&game_, 12, &game_.log);
  ASSERT_EQ(quiet->LoadSetupList("quiet", 16), 1);
  quiet->ReadFreePrintSetup();
  game_.SetModeObject(12, quiet);

  game_.SetCurrentMode(4);
  game_.log.clear();
  game_.RunModePrint();
  // The shared log shows the order: the current mode prints first, so the overlay of mode 13 lands
  // on top of it.
  EXPECT_EQ(game_.log, (std::vector<std::string>{"print 4", "free 13 over 4"}));
  game_.SetCurrentMode(5);
  game_.log.clear();
  game_.RunModePrint();
  EXPECT_EQ(game_.log, std::vector<std::string>{"print 5"});
  game_.SetCurrentMode(6);
  game_.log.clear();
  game_.RunModePrint();
  EXPECT_EQ(game_.log, (std::vector<std::string>{"print 6", "free 13 over 6"}));
  // Modes the overlay's list does not switch on, among them negative and large numbers, are
  // answered with -1 instead of being looked up blindly.
  for (int32_t mode : {-1, 0, 255, 256}) EXPECT_EQ(over->FreePrintCheck(mode), -1) << mode;
}

// Each button is looked up by index and kind, 0 for the quick buttons and 1 for the free ones, and
// the value in the list is returned as it stands, with 0 for allowed. Mode 9 starts with free
// buttons 256 and 257 at 2, and its list can lift that or add others.
TEST_F(ModeBaseServices, DisabledInGameButtonsByModeAndKind) {
  struct Probe {
    int32_t index, kind, value;
  };
  struct Case {
    int32_t mode;
    const char* list;
    std::vector<Probe> probes;
  };
  // The last row gives indexes 5, 6 and 7 values in one kind alone and asks for 5 and 6 in the
  // other, so mixed-up tables would show. Kind 2 and indexes -1 and 600 lie outside the tables and
  // give 0.
  const Case cases[] = {
      {9, "", {{256, 1, 2}, {257, 1, 2}, {258, 1, 0}, {6, 1, 0}, {7, 0, 0}}},
      {13, "", {{256, 1, 0}, {257, 1, 0}, {258, 1, 0}}},
      {9, "disableFreeautoButton 0\ndisableFreewindowOffButton 1\n", {{256, 1, 0}, {257, 1, 2}, {258, 1, 1}}},
      {13, "disableQuickbacklogButton 1\ndisableQuicksaveButton 2\ndisableFreeloadButton 3\n",
       {{7, 0, 1}, {6, 0, 2}, {5, 0, 0}, {5, 1, 3}, {6, 1, 0}, {7, 2, 0}, {-1, 0, 0}, {600, 1, 0}}},
  };
  for (const Case& c : cases) {
    auto m = Screen(c.mode, c.list);
    EXPECT_EQ(m->GetDisableButton(7, 0, 0), 0);  // no table yet: allowed
    m->ReadDisableQuickButton();
    m->ReadDisableFreeButton();
    for (const Probe& p : c.probes) {
      EXPECT_EQ(m->GetDisableButton(p.index, p.kind, 0), p.value) << c.list << " " << p.index << "/" << p.kind;
    }
  }
}

TEST_F(ModeBaseServices, AnimeAndDateLayersAreMadeFromTheScreensList) {
  const char* list = "animeLayerNumber 2\nanimeLayer2VarName flag\nanimeLayer1VarName @x\nanimeLayerFirst 0\n"
                     "gameDateLayerPrintFlag 1\ngameLayerFirst 0\n";
  // Declared outside the loop because the layers keep a pointer to it for as long as their screen
  // lives.
  CPicture screen;
  for (int32_t mode : {10, 13}) {
    auto m = Screen(mode, list);
    // Set before the layers are made, as they take their back picture from it at creation.
    m->screenPicture_ = &screen;
    m->CreateAnimeLayer();
    m->ReadGameDateLayerSetup();
    ASSERT_EQ(m->animeLayerCount_, 2);
    // Mode 10 is the special case: its layers get no back picture, and the whole frame is redrawn
    // instead.
    EXPECT_EQ(m->mustAllPrintFlag_, mode == 10 ? 1 : 0);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(m->animeLayers_[i]->backPicture, mode == 10 ? nullptr : &screen) << mode;
    // The keys count layers from 1 and the array from 0. Layer 1 names "@x", which the game does
    // not know, and gets -1; layer 2 names "flag" and gets 150.
    EXPECT_EQ(m->animeLayers_[0]->varNumber, -1);
    EXPECT_EQ(m->animeLayers_[1]->varNumber, 150);
    EXPECT_EQ(m->animeLayerFirst_, 0);
    ASSERT_NE(m->gameDate_, nullptr);
    EXPECT_EQ(m->yearVar_, 120);
    EXPECT_EQ(m->dateVar_, 121);
    EXPECT_EQ(m->gameLayerFirst_, 0);
    // Made once: a second read keeps the same layers.
    CAnimeLayer* first = m->animeLayers_[0];
    m->CreateAnimeLayer();
    EXPECT_EQ(m->animeLayers_[0], first);
    // The layer without a variable shows its first animation, the other the
    // variable's value.
    game_.SetVar(150, 3);
    m->CalcuAnimeLayer();
    EXPECT_EQ(m->animeLayers_[0]->shownValue, 1);
    EXPECT_EQ(m->animeLayers_[1]->shownValue, 3);
  }
  // A negative count is taken as 0, and stepping or printing with no layers made must simply do
  // nothing.
  auto none = Screen(13, "animeLayerNumber -4\n");
  none->CreateAnimeLayer();
  EXPECT_EQ(none->animeLayerCount_, 0);
  none->CalcuAnimeLayer();
  none->PrintGameDate();
}

TEST_F(ModeBaseServices, StartUpTitleAndMenuScreensReadTheFadeKeys) {
  const std::string fade = "enterFadeInType -1\nenterFadeInTime 3\n";
  // The three modes look for lists under names of their own, so these files are written before the
  // modes are made and entered.
  folder_.Write("init/title.xtx", fade + "bgmNumber 2\nbgmRestartFlag 0\n");
  folder_.Write("init/logo.xtx", fade);
  folder_.Write("init/SystemMenu.xtx", fade);
  CCommonTitle title(&game_);
  CCommonLogo logo(&game_);
  CCommonSystemMenu menu(&game_);
  for (CCommonGeneral* mode : std::initializer_list<CCommonGeneral*>{&title, &logo, &menu}) {
    game_.log.clear();
    mode->ClassInit();
    mode->ClassCalcu();
    // Phase 1 is the enter fade; after one step of a 3-frame fade it must still be running.
    EXPECT_EQ(mode->FadePhase(), 1) << mode->ModeNumber();
    EXPECT_EQ(mode->IsFading(), 1) << mode->ModeNumber();
    if (mode == &title) {
      EXPECT_EQ(game_.log, std::vector<std::string>{"play 1 0 0 0 -1"});
    }
  }
  // Without its own music keys the title plays piece 1, restarted on entry.
  folder_.Write("init/title.xtx", "");
  CCommonTitle plain(&game_);
  // Piece 0 is the one the title starts by default. Without the restart default it would count as
  // playing already and nothing would be logged.
  game_.currentMusic_ = 0;
  game_.log.clear();
  plain.ClassInit();
  EXPECT_EQ(game_.log, (std::vector<std::string>{"stop -1", "play 0 0 0 0 -1"}));
}

TEST_F(ModeBaseServices, PictureColourFillSetsEveryPixel) {
  CPicture picture(3, 2, 0, 0);
  // Colour parts are clamped to 0-255 and packed as red, green, blue: 300 becomes 0xFF, 128 is
  // 0x80 and -5 becomes 0, which gives 0x00FF8000.
  FillPictureColor(&picture, 300, 128, -5);
  const uint32_t* p = picture.Pixels32();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p[i], 0x00FF8000u) << i;
  // A null picture and one without pixels are accepted and left alone.
  FillPictureColor(nullptr, 1, 2, 3);
  CPicture empty;
  FillPictureColor(&empty, 1, 2, 3);
}

}  // namespace
}  // namespace tsumugi
