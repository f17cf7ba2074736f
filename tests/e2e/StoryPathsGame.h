// A small story game of the end-to-end tests of its own, written into the
// folder of a CDemoPlay run: the control script calls a story script, which calls
// a script one depth further, which calls one more; the story loads a sky with a
// transition, a picture layer with an effect, starts music and a sound effect,
// and has a scene label for the replay; a back script paints the layers behind
// the system menu. Screens (message window, cursor, title, menu) use the demo's
// drawn pictures, the lists are the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "lib/DemoPictures.h"
#include "lib/DemoScreens.h"
#include "lib/DemoTitle.h"
#include "lib/DwqWriter.h"
#include "lib/SceneTableWriter.h"
#include "lib/ScriptAssembler.h"
#include "lib/VawWriter.h"
#include "lib/WgqWriter.h"
#include "support/TempGameFolder.h"

namespace tsumugi::testing {

// The story's colours, solid pictures easy to find on a frame.
inline constexpr uint32_t kStorySky = 0x2040C0;     // "bg\bgsky", layer 0
inline constexpr uint32_t kStorySquare = 0x20C040;  // "ch\chsquare", layer 5: 200 x 200 at the top left
inline constexpr uint32_t kBackRed = 0xC02020;      // "bg\bgback", the back script's layer 10
inline constexpr int32_t kSquareSize = 200;

// Script numbers in "spt\project.xtx".
inline constexpr int32_t kSysScript = 0, kStoryScript = 1, kMidScript = 2, kDeepScript = 3, kBackScript = 4;

// The pages of the story in the order a reader sees them, with the depth and
// script each is shown from and its message number there.
struct SStoryPage {
  const char* text;
  int32_t depth, script, message;
};
inline const std::vector<SStoryPage>& StoryPages() {
  static const std::vector<SStoryPage> pages = {
      {"一の場面、はじまり。", 1, kStoryScript, 0}, {"二の深さ。", 2, kMidScript, 0},
      {"三の深さ。", 3, kDeepScript, 0},           {"二に戻った。", 2, kMidScript, 1},
      {"一に戻った。", 1, kStoryScript, 1},         {"緑の四角。", 1, kStoryScript, 2},
      {"灰色の世界。", 1, kStoryScript, 3},         {"物語の終わり。", 1, kStoryScript, 4},
  };
  return pages;
}
// The message of the scene label, shown only by the replay.
inline constexpr const char* kReplayPage = "思い出の場面。";
inline constexpr int32_t kReplayMessage = 5;

// v110 (a story variable) collects one digit at each step of the calls and
// returns; the control script keeps the whole trace in the persistent v201 and
// counts the games ended in v200.
inline constexpr int32_t kTraceVar = 110, kGamesVar = 200, kKeptTraceVar = 201;
inline constexpr int32_t kTraceAfterStory = 123456;

inline constexpr const char* kSysSource =
    "  resetlayers\n"
    "  automode 0\n"
    "  v110 = 0\n"
    "  call \"story\"\n"
    "  v201 = v110 * 10 + 6\n"
    "  v200 += 1\n"
    "  endgame\n";

inline constexpr const char* kStorySource =
    ".scenes memory\n"
    "  v110 = 1\n"
    "  capture\n"
    "  loaddwq 0, \"bgsky\"\n"
    "  transition 1, 24\n"
    "  music 1, 0\n"
    "  msg \"一の場面、はじまり。\"\n"
    "  call \"mid\"\n"
    "  v110 = v110 * 10 + 5\n"
    "  msg \"一に戻った。\"\n"
    "  loaddwq 5, \"chsquare\"\n"
    "  msg \"緑の四角。\"\n"
    "  effect 5, 129\n"
    "  se 0, 0\n"
    "  msg \"灰色の世界。\"\n"
    "  msg \"物語の終わり。\"\n"
    "  endcall\n"
    "memory:\n"
    "  msg \"思い出の場面。\"\n"
    "  nextscene\n"
    "  endcall\n";

inline constexpr const char* kMidSource =
    "  v110 = v110 * 10 + 2\n"
    "  msg \"二の深さ。\"\n"
    "  call \"deep\"\n"
    "  v110 = v110 * 10 + 4\n"
    "  msg \"二に戻った。\"\n"
    "  endcall\n";

inline constexpr const char* kDeepSource =
    "  v110 = v110 * 10 + 3\n"
    "  msg \"三の深さ。\"\n"
    "  endcall\n";

// The back script of the system menu: a red picture on layer 10, then it waits.
inline constexpr const char* kBackSource =
    "  loaddwq 10, \"bgback\"\n"
    "  wait 0\n"
    "  wait 600\n"
    "  endcall\n";

// A text list as the games ship it: code page 932, CR LF line ends.
inline std::string ListText(const std::string& utf8) {
  std::string crlf;
  for (char c : utf8) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  auto cp932 = Utf8ToCp932(crlf);
  EXPECT_TRUE(cp932.has_value());
  return cp932 ? *cp932 : std::string();
}

inline tools::SDwqPicture SolidPicture(int32_t w, int32_t h, uint32_t colour) {
  tools::SDwqPicture p;
  p.kind = '2';
  p.width = w;
  p.height = h;
  p.pixels.assign(size_t(w) * h, colour);
  p.mask.assign(size_t(w) * h, 255);
  return p;
}

// A sine of the given amplitude, 16-bit.
inline std::vector<int16_t> Sine(int channels, int rate, double seconds, double hz, double amplitude) {
  const size_t frames = size_t(rate * seconds);
  std::vector<int16_t> pcm(frames * channels);
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[i * channels + c] = int16_t(amplitude * std::sin(2 * 3.14159265358979 * hz * double(i) / rate));
  return pcm;
}

// Writes the whole game into the folder; use with ASSERT_NO_FATAL_FAILURE.
inline void WriteStoryGame(const CTempGameFolder& folder) {
  const std::filesystem::path root = folder.Path();
  std::string error;
  ASSERT_TRUE(tools::WriteDemoPictures(root.string(), &error)) << error;
  ASSERT_TRUE(tools::WriteDemoTitlePictures(root.string(), &error)) << error;
  ASSERT_TRUE(tools::WriteDemoScreens(root, &error)) << error;

  folder.Write("init/mainControl.xtx", ListText("windowTitle 物語の道\nwindowSizeX 800\nwindowSizeY 600\n"
                                                "mutexName tsumugiStory\nclassName tsumugistory\n"
                                                "initRandomSeed 1\n"));
  folder.Write("init/game.xtx", ListText("highVersion 0\nmiddleVersion 1\nlowVersion 0\nsaveFolderType 0\n"));
  folder.Write("init/PrintMessage.xtx", ListText("fontSize 22\nprintX 50\nprintY 448\nnextY 32\n"
                                                 "windowMessageNumber 4\nnameFlag 0\n"));
  folder.Write("init/messageWindow.xtx", ListText("filenameWindow window\nprintX 20\nprintY 428\n"
                                                  "sizeX 760\nsizeY 160\nnameWindowFlag 0\n"));
  folder.Write("init/messageCursor.xtx", ListText("filenameCursor1 mes_cur\nsizeX1 24\nsizeY1 24\n"
                                                  "printX1 740\nprintY1 556\nanimePattern1 4\nanimeSpeed1 4\n"));
  folder.Write("init/title.xtx",
               ListText("filenameBG title_bg\nbgmNumber 0\nbasicButtonNumber 5\nmenu1button1Filename title_start\n"
                        "menu1button1PrintX 300\nmenu1button1PrintY 300\nmenu1button1SizeX 200\n"
                        "menu1button1SizeY 40\nmenu1button1ClickTime 6\nmenuNextY 55\n"
                        "menu1button2Filename title_load\nmenu1button3Filename title_config\n"
                        "menu1Button4ExistFlag 0\nmenu1button5Filename title_quit\nmenu1button5PrintY 465\n"));
  folder.Write("init/SystemMenu.xtx",
               ListText("backScriptFlag 1\nbackScriptName back\nbackScriptLoopFlag 0\n"
                        "basePrintX 548\nbasePrintY 20\n"
                        "menu1button1Filename sm_item1\nmenu1button1PrintX 560\nmenu1button1PrintY 32\n"
                        "menu1button1SizeX 180\nmenu1button1SizeY 26\nmenu1button1ClickTime 6\nmenuNextY 30\n"
                        "menu1button2Filename sm_item2\nmenu1button3Filename sm_item3\n"
                        "menu1button4Filename sm_item4\nmenu1button5Filename sm_item5\n"
                        "menu1button6Filename sm_item6\nmenu1button7Filename sm_item7\n"
                        "menu1button8Filename sm_item8\nmenu1button9Filename sm_item9\n"
                        "dialogOkFilename sm_yes\ndialogOkPrintX 50\ndialogOkPrintY 95\n"
                        "dialogOkSizeX 100\ndialogOkSizeY 30\ndialogCancelFilename sm_no\n"
                        "dialogCancelPrintX 190\ndialogCancelPrintY 95\n"));

  folder.Write("spt/project.xtx", ListText("sys\nstory\nmid\ndeep\nback\n"));
  folder.Write("spt/selist.xtx", ListText("tone 0\n"));
  folder.Write("spt/bgmlist.xtx", ListText("trk01 物語の曲\n"));
  const struct {
    const char* name;
    const char* source;
  } scripts[] = {{"sys", kSysSource},
                 {"story", kStorySource},
                 {"mid", kMidSource},
                 {"deep", kDeepSource},
                 {"back", kBackSource}};
  for (const auto& s : scripts) {
    tools::SAssembled a = tools::AssembleScript(s.source, std::string(s.name) + ".sps");
    ASSERT_TRUE(a.Ok()) << a.errors[0];
    folder.Write("spt/" + std::string(s.name) + ".spt", tools::ScriptFileBytes(a));
  }
  // Character 0, scene 0: the story's first scene label.
  folder.Write("spt/scene.dat", tools::SceneTableBytes({{{kStoryScript, {1}}}}));

  const struct {
    const char* path;
    tools::SDwqPicture picture;
  } pictures[] = {{"dwq/bg/bgsky.dwq", SolidPicture(800, 600, kStorySky)},
                  {"dwq/bg/bgback.dwq", SolidPicture(800, 600, kBackRed)},
                  {"dwq/ch/chsquare.dwq", SolidPicture(kSquareSize, kSquareSize, kStorySquare)}};
  for (const auto& p : pictures) {
    const std::vector<uint8_t> bytes = tools::BuildDwq(p.picture, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    folder.Write(p.path, bytes);
  }
  // A loud tone of 1.5 s as the sound effect, a quieter one of 3 s as the music.
  const std::vector<int16_t> tone = Sine(1, 22050, 1.5, 880, 16000);
  std::vector<uint8_t> pcm(reinterpret_cast<const uint8_t*>(tone.data()),
                           reinterpret_cast<const uint8_t*>(tone.data() + tone.size()));
  folder.Write("vaw/se/tone.vaw", tools::BuildPcmVaw(1, 22050, 16, pcm));
  const std::vector<uint8_t> music = tools::EncodeWgq(Sine(2, 44100, 3.0, 330, 4000));
  ASSERT_FALSE(music.empty());
  folder.Write("wgq/trk01.wgq", music);
}

// An empty folder to start a CDemoPlay from (its folder is filled by WriteStoryGame).
class CEmptySource {
 public:
  CEmptySource() {
    char pattern[] = "/tmp/tsumugi-story-XXXXXX";
    path_ = mkdtemp(pattern) ? pattern : "";
  }
  ~CEmptySource() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const char* Path() const { return path_.c_str(); }

 private:
  std::string path_;
};

}  // namespace tsumugi::testing
