/*
 * Checks that a game object passes backlog, face, message window and wait cursor requests on to
 * the parts that carry them out. Each test opens a headless game on a temporary folder, calls the
 * game or sends it script command numbers, and then reads the state of the part concerned. Parts
 * take their settings from files when they are created, so those files have to be in the folder
 * first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CGame.h"
#include "graphics/CLayerSaveBuffer.h"
#include "graphics/FullRedraw.h"
#include "modes/story/CCommonBackLog.h"
#include "support/HeadlessGame.h"
#include "text/CCommonMessageWindow.h"
#include "text/CFaceControl.h"
#include "text/CMessageCursor.h"
#include "text/TextSettings.h"
#include "unit/core/ScriptGameRig.h"

namespace tsumugi {
namespace {

// Copies the global text settings and redraw state before a game is opened and puts them back
// afterwards, so that one test cannot influence the next.
class MessagePartsGame : public ::testing::Test {
 protected:
  MessagePartsGame() : savedText_(TextSettings), savedFull_(FullRedraw) {}
  ~MessagePartsGame() override {
    // The game is closed before the globals are restored, otherwise anything it changed while
    // closing would stay behind.
    rig.Close();
    TextSettings = savedText_;
    FullRedraw = savedFull_;
  }
  // The optional callback adds files to the game folder in time for the parts created with the
  // game to read them.
  void Open(const std::string& game, const std::function<void(testing::CTempGameFolder&)>& files = {}) {
    rig.Open(game, "start\r\n", files);
  }
  CGame& Game() { return *rig.game_; }

  testing::CHeadlessGame<CGame> rig;

 private:
  STextSettings savedText_;
  SFullRedrawState savedFull_;
};

TEST_F(MessagePartsGame, BacklogOperationsReachModeSevenOnly) {
  Open("");
  Game().AddBackLog("nowhere", 1, 2, 3);  // no backlog mode yet: nothing happens
  Game().SetBackLogColor(1, 1, 2, 3);
  Game().AddBackLogSeparator();
  Game().SetBackLogLineVoice("v");
  // Written before the backlog is constructed, which is when the separator settings are read.
  rig.folder.Write("init/BackLog.xtx", "addSeparator 1\nseparatorType1 -1\nseparatorColorR 9\n");
  Game().SetModeObject(7, new CCommonBackLog(&Game()));
  CCommonBackLog* log = Game().GetBackLog();
  ASSERT_NE(log, nullptr);
  // The voice is set first and attaches to the next line added.
  Game().SetBackLogLineVoice("vo_01");
  Game().AddBackLog("said", 255, 255, 255);
  Game().AddBackLogSeparator();
  Game().SetBackLogColor(2, 192, 232, 255);
  EXPECT_EQ(log->WriteIndex(), 4);
  EXPECT_STREQ(log->LineText(2), "said");
  EXPECT_STREQ(log->LineVoice(2), "vo_01");
  // The three parts are packed as red, green, blue: 192, 232, 255 become C0, E8, FF.
  EXPECT_EQ(log->LineColour(2), 0xC0E8FFu);
  // Only red was set in the file, to 9. Green and blue stay at 255.
  EXPECT_EQ(log->LineColour(3), 0x09FFFFu);
}

TEST_F(MessagePartsGame, CreationMakesTheWindowCursorAndFacesFromTheSettings) {
  Open("facePrintMode 1\n", [](testing::CTempGameFolder& f) {
    f.Write("spt/facelist.xtx", "none none a Alice b Bob\n");
    f.Write("init/messageCursor.xtx", "animePattern1 3\n");
  });
  ASSERT_NE(Game().GetMessageWindow(), nullptr);
  ASSERT_NE(Game().GetMessageCursor(), nullptr);
  ASSERT_NE(Game().GetFaceControl(), nullptr);
  // Faces are numbered by pair, "none" 0, Alice 1, Bob 2, and found without regard to case.
  EXPECT_EQ(Game().GetFaceControl()->FaceNumber("bob"), 2);
  Game().SetSystemParam(106, 30);
  // The parameter counts the other way round: opacity is 100 less the value, so 30 gives 70, and
  // 130 is held at 0 instead of going negative.
  EXPECT_EQ(Game().GetMessageWindow()->opacity, 70);
  Game().SetSystemParam(106, 130);
  EXPECT_EQ(Game().GetMessageWindow()->opacity, 0);

  // The script's face commands reach the face window.
  Game().ScriptSetFace(1, -4);
  // A negative face type is held at 0.
  EXPECT_EQ(Game().GetFaceControl()->FaceType(1), 0);
  // One word carries two settings: the low half, 2, is the forced face and the high half, 3, the
  // two-face mode.
  Game().ScriptSetFacePosition(0x00030002);
  EXPECT_EQ(Game().GetFaceControl()->forcedFace, 2);
  EXPECT_EQ(Game().GetFaceControl()->twoFaceMode, 3);
  Game().ResetFaceWindow();
  EXPECT_EQ(Game().GetFaceControl()->forcedFace, 0);
  // Cleared first, so the 1 read below can only come from SetFace.
  FullRedraw.request = 0;
  Game().SetFace("Alice");
  EXPECT_EQ(FullRedraw.request, 1);
  EXPECT_EQ(Game().GetFaceControl()->shown[0], 1);

  // The wait cursor: a request of kind 2 shifts the full-screen kinds; the
  // frame's step draws it once and uses the request up.
  CMessageCursor* cursor = Game().GetMessageCursor();
  Game().SetMessageCursorPos(40, 30, 2);
  EXPECT_EQ(cursor->shiftX, 40);
  EXPECT_EQ(cursor->shiftY, 30);
  EXPECT_EQ(Game().MessageCursorRequest(), 1);
  Game().PrintMessageCursor();
  EXPECT_EQ(Game().MessageCursorRequest(), 0);
  // One step moved the animation from cell 0 to cell 1. A further step would move it on, which is
  // how the second call below is shown to do nothing.
  EXPECT_EQ(cursor->CurrentCell(0), 1);
  EXPECT_EQ(cursor->saveBuffer->saved[2], 1);
  Game().PrintMessageCursor();  // not asked for again: no step
  EXPECT_EQ(cursor->CurrentCell(0), 1);
}

TEST_F(MessagePartsGame, WindowFollowsTheScriptDesignAndTheActiveFlag) {
  Open("", [](testing::CTempGameFolder& f) {
    f.Write("init/messageWindow.xtx",
            "windowNumberScript 2\nwindowNumberFontSizeType 2\nfilenameWindow1 one\nfilenameWindow2 two\n");
  });
  CCommonMessageWindow* window = Game().GetMessageWindow();
  ASSERT_NE(window, nullptr);
  Game().ScriptCommandState().windowDesign = 1;
  Game().ScriptCommandState().fontSizeType = 9;
  Game().SetMessageWindowActive(0);
  Game().DrawMessageWindow(1, 0, 0);  // the window is not active: nothing
  // Still design 0 although the script asks for 1, since an inactive window loads no picture.
  EXPECT_EQ(window->loadedWindow[1], 0);
  Game().SetMessageWindowActive(1);
  Game().MessageWindowCall(1, 0, 0);
  EXPECT_EQ(window->loadedWindow[1], 1);
  EXPECT_EQ(window->fontSizeType, 1);  // limited to the type count - 1
  // The design goes back to 0 so that the change of the loaded window from 1 to 0 proves that the
  // next call drew.
  Game().ScriptCommandState().windowDesign = 0;
  Game().DrawMessageWindowAt(1, 1, SScreenPoint{10, 20});  // the preview draws while inactive too
  EXPECT_EQ(window->loadedWindow[1], 0);
}

TEST(MessagePartsScript, VoiceAndFaceCommandsReachTheBacklogAndTheFaceWindow) {
  testing::CScriptGameRig rig("facePrintMode 2\r\n", [](testing::CTempGameFolder& f) {
    f.Write("spt/facelist.xtx", "none none a Alice b Bob\r\n");
    f.Write("spt/charaname.xtx", "none 0\r\nhk 1\r\n");
  });
  auto& game = rig.Game();
  game.SetModeObject(7, new CCommonBackLog(&game));
  CCommonBackLog* log = game.GetBackLog();
  ASSERT_NE(log, nullptr);
  // Sends the voice command as the script would: the name goes into string slot 1 before the
  // command runs, and the words follow as a raw block with their count. The second word is the
  // channel, and -1 as the first word stops the voice.
  auto voice = [&](const char* name, std::vector<int32_t> words) {
    game.SetCommandString(0x33330008, 1, name);
    game.SystemCommand(0x33330008, static_cast<int32_t>(words.size()), reinterpret_cast<const char*>(words.data()),
                       0);
  };
  voice("hk001", {4, 2});  // channel 2: no backlog voice
  // The write index is the line still to be written, so a waiting voice name is found there before
  // any text arrives.
  EXPECT_STREQ(log->LineVoice(log->WriteIndex()), "");
  voice("hk001", {4, 0});  // the next line's voice, whether it plays or not
  EXPECT_STREQ(log->LineVoice(log->WriteIndex()), "hk001");
  voice("hk002", {-1, 1});  // a stop names no voice
  EXPECT_STREQ(log->LineVoice(log->WriteIndex()), "hk001");

  CFaceControl* face = game.GetFaceControl();
  ASSERT_NE(face, nullptr);
  rig.Command(0x33330064, {2, -3});
  EXPECT_EQ(face->animatedFace, 2);
  // The type -3 is held at 0, as with a direct call.
  EXPECT_EQ(face->FaceType(2), 0);
  // Split as above: low half 1 is the forced face, high half 2 the two-face mode.
  rig.Command(0x33330065, {0x00020001});
  EXPECT_EQ(face->forcedFace, 1);
  EXPECT_EQ(face->twoFaceMode, 2);
  // Resets the face window: the forced face is dropped and the type of face 2 returns from 0 to 1.
  rig.Command(0x3333001C, {5});
  EXPECT_EQ(face->forcedFace, 0);
  EXPECT_EQ(face->FaceType(2), 1);
}

}  // namespace
}  // namespace tsumugi
