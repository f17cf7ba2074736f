// The game's system-command dispatcher: messages, waits, transitions and
// choices handed to the message and choice modes, script calls through the four
// call depths, the flag and setting commands, the CG and film flags, and the
// trace of every command the demo's first story script sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "data/CCommonSystemFile.h"
#include "lib/ToolFiles.h"
#include "script/CBackScript.h"
#include "unit/core/ScriptGameRig.h"

namespace tsumugi {
namespace {

using testing::CScriptGameRig;
using testing::CScriptTestGame;

// The tests send numbered commands to the game's dispatcher, directly or by running a compiled
// script, and check what each leaves behind: the mode asked for, the pending script request, the
// skip flags, the call depth or the bits in the system file. The rig supplies the game, one script
// machine per call depth and helpers for commands that carry a value or a list of words. State
// builds up within a test, so many checks rely on what earlier commands set. Script text is held
// in code page 932, and the helper here turns it into UTF-8 for comparison with the literals in
// this source.
std::string Utf8(const std::string& cp932) { return Cp932ToUtf8Lossy(cp932); }

TEST(SystemCommand, AMessageAsksForTheMessageModeOrIsMarkedReadWhileSkipping) {
  CScriptGameRig rig;
  auto& game = rig.Game();
  game.SetDepthScript(0, 2);
  // The code 0x22220001 gives kind 1 by itself, as the last check of this test shows, so a kind of
  // 0 can come only from this override.
  game.ScriptCommandState().kindOverride = 0;
  game.SystemCommand(0x22220001, 0x10005, "hello", 7);
  EXPECT_EQ(game.NextMode(), 10);
  EXPECT_EQ(game.ScriptRequest().code, 0x22220001);
  // The upper half is the number of the script at the current depth, 2, and the lower half is the
  // low 16 bits of 0x10005, which is 5. The upper bits of the message number must not leak into
  // the script part; savedMessageNumber_ keeps the number whole.
  EXPECT_EQ(game.ScriptRequest().mark, 2 * 65536 + 5);
  EXPECT_EQ(game.ScriptRequest().text, "hello");
  EXPECT_EQ(game.ScriptRequest().extra, 7);
  // The one-shot override wins over the code's kind and is used up.
  EXPECT_EQ(game.ScriptCommandState().messageKind, 0);
  EXPECT_EQ(game.ScriptCommandState().kindOverride, -1);
  EXPECT_EQ(game.savedMessageNumber_, 0x10005);
  // Handing the text to the message mode does not yet mark it read.
  EXPECT_EQ(game.IsMessageRead(0x10005, -1), 0);

  // Fast-forward: marked read, no mode change.
  game.SetNextMode(0);
  // The next mode was put back to 0 just before, so a 0 after the command means that no mode was
  // asked for.
  game.SkipFlags().fastForward = 1;
  game.SystemCommand(0x22220002, 9, "skipped", 0);
  EXPECT_EQ(game.NextMode(), 0);
  EXPECT_EQ(game.IsMessageRead(9, -1), 1);
  EXPECT_EQ(game.ScriptCommandState().messageKind, 0);
  game.SystemCommand(0x22220001, 10, "again", 0);
  // The kind is updated even for a skipped message: 0x22220002 gave 0 and 0x22220001 gives 1.
  EXPECT_EQ(game.ScriptCommandState().messageKind, 1);
}

TEST(SystemCommand, AWaitOfNoFramesDrawsAtOnceWithoutTheMessageMode) {
  CScriptGameRig rig;
  auto& game = rig.Game();
  int32_t frames = 0;
  // For this code the text argument is really a pointer to the frame count, so the variable has to
  // be alive during the call.
  game.SystemCommand(0x22220004, 1, reinterpret_cast<const char*>(&frames), 0);
  EXPECT_EQ(game.NextMode(), 0);
  // The request is filled in even for 0 frames; just the change to the message mode is left out.
  EXPECT_EQ(game.ScriptRequest().code, 0x22220004);
  frames = 12;
  game.SystemCommand(0x22220004, 1, reinterpret_cast<const char*>(&frames), 0);
  EXPECT_EQ(game.NextMode(), 10);
  EXPECT_EQ(game.ScriptRequest().frames, 12);
}

TEST(SystemCommand, ATransitionStoresItsWipeUnlessSkippingWithTheCompanion) {
  CScriptGameRig rig;
  auto& game = rig.Game();
  // The words are the wipe kind and its length in frames.
  rig.Command(0x22220005, {3, 25});
  EXPECT_EQ(game.GetWipeKind(), 3);
  EXPECT_EQ(game.GetWipeFrameCount(), 25);
  EXPECT_EQ(game.NextMode(), 10);
  EXPECT_EQ(game.ScriptRequest().wipeKind, 3);
  game.SetNextMode(0);
  // With both flags on, the transition is dropped whole: kind 3 from the first command stays and
  // kind 4 is not stored.
  game.SkipFlags().fastForward = game.SkipFlags().companion = 1;
  rig.Command(0x22220005, {4, 9});
  EXPECT_EQ(game.GetWipeKind(), 3);
  EXPECT_EQ(game.NextMode(), 0);
}

TEST(SystemCommand, WaitsAndTransitionsGoToTheBackScriptWhileItRuns) {
  CScriptGameRig rig;
  auto& game = rig.Game();
  game.CreateBackScript();
  ASSERT_NE(game.GetBackScript(), nullptr);
  // Creating the object is a separate step from marking it as running; this flag stands for the
  // running state in which the commands below are routed to it.
  game.backScript = 1;
  int32_t frames = 7;
  game.SystemCommand(0x22220004, 1, reinterpret_cast<const char*>(&frames), 0);
  EXPECT_EQ(game.GetBackScript()->Wait(), 7);
  // Skipping does not skip the back script's transition.
  game.SkipFlags().fastForward = game.SkipFlags().companion = 1;
  rig.Command(0x22220005, {5, 16});
  EXPECT_EQ(game.GetBackScript()->WipeKind(), 5);
  EXPECT_EQ(game.GetBackScript()->WipeTotal(), 16);
  // The wipe kind is stored in the game as well, but no mode is asked for and the request stays
  // empty, so the story's own message mode is left undisturbed.
  EXPECT_EQ(game.GetWipeKind(), 5);
  EXPECT_EQ(game.NextMode(), 0);
  EXPECT_EQ(game.ScriptRequest().code, 0);
  game.ReleaseBackScript();
}

TEST(SystemCommand, AChoiceHandsItsTextsToTheChoiceModeAndEndsSkipping) {
  CScriptGameRig rig;
  auto& game = rig.Game();
  rig.WriteScript("  choice \"yes\", \"no\" extra \"*more\", \"\" limit 4 timeout 0 layout 2\n", "start");
  CScript& exec = rig.Machine(1);
  ASSERT_EQ(exec.LoadScript("spt\\start.spt"), 1);
  game.SetCallDepth(1);
  // All five skip flags start at 1, so the checks below show that the choice clears four of them
  // and leaves stopAtUnread as it was.
  game.SkipFlags() = {1, 1, 1, 1, 1};
  game.ScriptCommandState().messageKind = 1;
  EXPECT_EQ(exec.Exec(), 0x22220006);
  const auto& r = game.ScriptRequest();
  EXPECT_EQ(r.answers, 2);
  EXPECT_EQ(r.extraEntries, 2);
  EXPECT_EQ(r.display, 2);
  // The extra entries come first, one byte in; an empty one stays empty.
  EXPECT_EQ(r.choices, (std::vector<std::string>{"more", "", "yes", "no"}));
  EXPECT_EQ(r.timeLimit, 4);
  // A timeout of 0 becomes 3, one past the two answers, and the extra entries do not count towards
  // it. The second script gives no timeout and ends at 3 too.
  EXPECT_EQ(r.timeoutAnswer, 3);
  EXPECT_EQ(game.savedChoiceNumber_, 4);
  // A blank line, then every entry.
  EXPECT_EQ(game.backlog, (std::vector<std::string>{"", "more", "", "yes", "no"}));
  EXPECT_EQ(game.NextMode(), 9);
  EXPECT_EQ(game.ScriptCommandState().messageKind, 0);
  const auto f = game.SkipFlags();
  EXPECT_EQ(f.fastForward + f.companion + f.filmSkip + f.sceneSkip, 0);
  EXPECT_EQ(f.stopAtUnread, 1);
  // A long answer is cut to 254 bytes, never inside a double-byte character.
  std::string longAnswer = "a";
  // The leading single byte puts the double-byte characters at odd offsets, so a plain cut at 254
  // would split one. 1 + 126 * 2 = 253 bytes fit; one more character would make 255.
  for (int i = 0; i < 200; ++i) longAnswer += "あ";
  rig.WriteScript("  choice \"" + longAnswer + "\", \"b\"\n", "start");
  exec.Unload();
  ASSERT_EQ(exec.LoadScript("spt\\start.spt"), 1);
  EXPECT_EQ(exec.Exec(), 0x22220006);
  ASSERT_EQ(game.ScriptRequest().choices.size(), 2u);
  EXPECT_EQ(game.ScriptRequest().choices[0].size(), 253u);
  EXPECT_EQ(game.ScriptRequest().timeoutAnswer, 3);
}

TEST(SystemCommand, ScriptCallsGoDownToDepthThreeAndAMissingScriptNeverRunsStale) {
  CScriptGameRig rig;
  auto& game = rig.Game();
  rig.WriteScript("  msg \"sub\"\n", "sub");
  rig.WriteScript("  msg \"subsub\"\n", "subsub");
  game.SystemCommand(0x5556000A, 0, "sub", 0);
  EXPECT_EQ(game.CallDepth(), 1);
  EXPECT_EQ(game.DepthScript(1), 2);
  EXPECT_TRUE(rig.Machine(1).IsLoaded());
  // The call loads the script and goes down a level but runs nothing yet: the machine stands at
  // its start.
  EXPECT_EQ(rig.Machine(1).Position(), 0);
  game.SystemCommand(0x55560016, 0, "subsub", 0);
  game.SystemCommand(0x5556000A, 0, "sub", 0);
  EXPECT_EQ(game.CallDepth(), 3);
  // The count is taken first, so a box shown earlier does not disturb the check for exactly one
  // more.
  const size_t boxes = rig.folder.host.messageBoxes.Shown().size();
  // At depth 3 the box is shown and the new script replaces the one there.
  game.SystemCommand(0x5556000A, 0, "subsub", 0);
  EXPECT_EQ(game.CallDepth(), 3);
  ASSERT_EQ(rig.folder.host.messageBoxes.Shown().size(), boxes + 1);
  EXPECT_EQ(rig.folder.host.messageBoxes.Shown().back().text, "spt\\subsub.spt");
  EXPECT_EQ(rig.folder.host.messageBoxes.Shown().back().caption, FixedText(EFixedText::kScriptCallTooDeep));
  // Depth 3 held "sub", number 2, before the call, so 3 proves that "subsub" took its place.
  EXPECT_EQ(game.DepthScript(3), 3);
  // A change to a missing script leaves the machine empty, with an error line.
  game.SystemCommand(0x55560015, 0, "absent", 0);
  EXPECT_EQ(game.CallDepth(), 3);
  EXPECT_FALSE(rig.Machine(3).IsLoaded());
  // The previous script must be gone from the machine: had it stayed loaded, this would run
  // "subsub" instead of returning -1. The depth itself is kept and its script number falls to 0.
  EXPECT_EQ(rig.Machine(3).Exec(), -1);
  EXPECT_EQ(game.DepthScript(3), 0);
  ASSERT_GE(game.ErrorLines().Count(), 1);
  EXPECT_EQ(std::string(game.ErrorLines().Line(game.ErrorLines().Count() - 1)), "Err LoadScript:spt\\absent.spt");
}

TEST(SystemCommand, ValueCommandsSetTheScriptFlagsAndSettings) {
  CScriptGameRig rig("autoMessageCheckKillShift 1\r\n");
  auto& game = rig.Game();
  auto& s = game.ScriptCommandState();
  // Skip mode is switched on here and has to outlast the whole table below; the check after the
  // loop depends on it.
  game.SetSkipMode(1);
  rig.Value(0x3333001E, 1);
  EXPECT_EQ(game.ScriptAutoSetting(), 1);
  // The value 2 switches automatic reading off, in the script's setting and in system parameter 6
  // alike.
  rig.Value(0x3333001E, 2);
  EXPECT_EQ(game.ScriptAutoSetting(), 0);
  EXPECT_EQ(game.GetSystemParam(6), 0);
  // The rows run in order on one game and some build on the row before. For 0x33330053, 5 is
  // stored, 0 leaves that 5 in place, and -4 clears it to 0. A value of -1 clears the flags of
  // 0x33330057 and 0x33330059, and 0x33330017 works in reverse, its 0 giving kind 1.
  struct {
    int32_t code, value;
    std::function<int32_t()> read;
    int32_t expected;
  } cases[] = {
      {0x33330057, -1, [&] { return game.GetAutoMessageFlag(); }, 0},
      {0x33330058, 3, [&] { return game.GetNoClickFlag(); }, 3},
      {0x33330059, -1, [&] { return game.GetCannotSkipFlag(); }, 0},
      {0x3333005A, 1, [&] { return game.GetButtonOffFlag(); }, 1},
      {0x33330053, 5, [&] { return s.secondAuto; }, 5},
      {0x33330053, 0, [&] { return s.secondAuto; }, 5},
      {0x33330053, -4, [&] { return s.secondAuto; }, 0},
      {0x3333005C, 2, [&] { return s.cutinShow; }, 0},
      {0x3333005D, 1, [&] { return game.SkipFlags().sceneSkip; }, 1},
      {0x3333005F, 2, [&] { return s.fontSizeType; }, 2},
      {0x33330060, 0x30, [&] { return s.layerRenameMask; }, 0x30},
      {0x33330054, 7, [&] { return s.windowDesign; }, 7},
      {0x33330017, 0, [&] { return s.messageKind; }, 1},
  };
  for (const auto& c : cases) {
    rig.Value(c.code, c.value);
    EXPECT_EQ(c.read(), c.expected) << std::hex << c.code << " " << c.value;
  }
  EXPECT_EQ(game.GetSkipMode(), 1);
  rig.Value(0x33330057, 1);  // an auto-message flag above 0 stops skip mode
  EXPECT_EQ(game.GetSkipMode(), 0);
  // One word carries two values: the low 16 bits, 3, go to the first entry and the high 16 bits,
  // 2, to the second. The third entry becomes 1, which neither half contains.
  rig.Command(0x33330065, {0x00020003});
  EXPECT_EQ(s.faceValues[0], 3);
  EXPECT_EQ(s.faceValues[1], 2);
  EXPECT_EQ(s.faceValues[2], 1);
  rig.Command(0x33330062, {150, 42});
  EXPECT_EQ(game.GetVar(150), 42);
  // Longer than a command text can hold: 62 of the 80 characters are kept, in the slot chosen by
  // the command's value, 1.
  const std::string long_title(80, 'x');
  game.SystemCommand(0x33330051, 1, long_title.c_str(), 0);
  EXPECT_EQ(std::string(game.commandTexts_[1]), std::string(62, 'x'));
}

TEST(SystemCommand, MessageDeclarationsSetTheLayoutKindAndStopSkippingAtUnreadText) {
  CScriptGameRig rig;
  auto& game = rig.Game();
  auto& s = game.ScriptCommandState();
  // A missing second word counts as layout 3 and a missing third word leaves the override at -1.
  // Layout 0 alone gives kind 1, while the same layout with a third word of 1 gives kind 0.
  struct {
    std::vector<int32_t> words;
    int32_t layout, override, kind;
  } cases[] = {
      {{5}, 3, -1, 0}, {{5, 0}, 0, -1, 1}, {{5, 0, 1}, 0, 1, 0}, {{5, 3, 2}, 3, 2, 1}, {{5, 1, 0}, 1, 0, 0},
  };
  for (const auto& c : cases) {
    rig.Command(0x3333001C, c.words);
    EXPECT_EQ(s.messageLayoutMode, c.layout) << c.words.size();
    EXPECT_EQ(s.kindOverride, c.override) << c.words.size();
    EXPECT_EQ(s.messageKind, c.kind) << c.words.size();
  }
  // The read modes of 0x3333001B: absent or 0 none, 1 clears, 2 sets.
  for (auto [mode, expected] : {std::pair{1, 0}, std::pair{2, 1}, std::pair{0, -1}}) {
    // Mode 0 comes last on purpose of the check: the override is 1 by then, so -1 shows that the
    // command resets it and does not merely leave it alone.
    rig.Command(0x3333001B, {3, mode});
    EXPECT_EQ(s.kindOverride, expected) << mode;
  }
  EXPECT_EQ(game.savedMessageNumber_, 3);
  game.SkipFlags().fastForward = game.SkipFlags().companion = game.SkipFlags().stopAtUnread = 1;
  // Message 20 is marked read beforehand, so skipping goes on over it; 21 is unread and ends both
  // fastForward and companion.
  game.SetMessageRead(20, -1);
  rig.Command(0x3333001B, {20});
  EXPECT_EQ(game.SkipFlags().fastForward, 1);
  rig.Command(0x3333001B, {21});
  EXPECT_EQ(game.SkipFlags().fastForward, 0);
  EXPECT_EQ(game.SkipFlags().companion, 0);
}

TEST(SystemCommand, CgAndFilmFlagsAreSetOnlyInsideTheirRanges) {
  CScriptGameRig rig("offLayerDontSetCG 1\r\n");
  auto& game = rig.Game();
  CCommonSystemFile& sf = rig.SystemFile();
  ASSERT_GE(sf.CgRowCount(), 1);
  ASSERT_GE(sf.CgWidth(), 2);
  // The command counts rows and columns from 1 and the check from 0, so {1, 2} sets the flag at
  // (0, 1).
  rig.Command(0x33330018, {1, 2});
  EXPECT_EQ(sf.CheckCGFlag(0, 1), 1);
  // Each pair lies one step outside one end of the row or column range. The upper ends come from
  // the system file, so the test does not depend on its size.
  for (auto words : {std::vector<int32_t>{0, 1}, {1, 0}, {sf.CgRowCount() + 1, 1}, {1, sf.CgWidth() + 1}}) {
    rig.Command(0x33330018, words);
  }
  EXPECT_EQ(sf.CheckCGFlag(0, 0), 0);
  // A hidden layer keeps its CG unset.
  game.layerOffMask_ = 1 << 4;
  rig.Command(0x33330018, {1, 1, 4});
  EXPECT_EQ(sf.CheckCGFlag(0, 0), 0);
  // The mask holds bit 4 alone, so a picture on layer 3 still counts as seen.
  rig.Command(0x33330018, {1, 1, 3});
  EXPECT_EQ(sf.CheckCGFlag(0, 0), 1);
  // The conditional flag: e 0 or 1 takes either value of the variable.
  game.layerOffMask_ = 0;
  game.SetVar(120, 1);
  rig.Command(0x33330061, {1, 3, 0, 120, 0});
  EXPECT_EQ(sf.CheckCGFlag(0, 2), 1);
  game.SetVar(120, 4);
  // Above 1, the last word must equal the variable: 5 against 4 sets nothing, while 4 against 4
  // sets the flag.
  rig.Command(0x33330061, {1, 4, 0, 120, 5});
  EXPECT_EQ(sf.CheckCGFlag(0, 3), 0);
  rig.Command(0x33330061, {1, 4, 0, 120, 4});
  EXPECT_EQ(sf.CheckCGFlag(0, 3), 1);
  // Film flags of the current depth's script.
  game.SetCallDepth(1);
  // Film flags are kept under the script number of the current depth. That number is used as it
  // stands, while the film counts from 1, so film 2 of script 1 is read back as (1, 1).
  game.SetDepthScript(1, 1);
  for (int32_t film : {0, -1, sf.FilmWidth() + 1}) rig.Command(0x3333001A, {film});
  rig.Command(0x3333001A, {2});
  EXPECT_EQ(sf.CheckFilmFlag(1, 1), 1);
  EXPECT_EQ(sf.CheckFilmFlag(1, 0), 0);
  // While the back script runs, the film command has no effect, even with a number inside the
  // range.
  game.backScript = 1;
  rig.Command(0x3333001A, {1});
  EXPECT_EQ(sf.CheckFilmFlag(1, 0), 0);
  // Voice-heard and glossary bits.
  rig.Command(0x3333006D, {1024});
  // These numbers are used as they stand, unlike CG rows and columns: 1023 sets bit 1023, and 77
  // below sets bit 77.
  rig.Command(0x3333006D, {1023});
  EXPECT_EQ(sf.CheckTermFlag(1023), 1);
  rig.Command(0x3333006C, {-1});
  rig.Command(0x3333006C, {77});
  EXPECT_EQ(sf.CheckCharaVoiceFlag(77), 1);
}

// The demo's control script and first story script: every system command they
// send, in order, with its words, the story running one call depth below.
TEST(SystemCommand, TheDemoScriptsSendTheirCommandsInOrder) {
  CScriptGameRig rig;
  auto& game = rig.Game();
  for (const char* name : {"sys", "start"}) {
    const auto source = tools::ReadWholeFile(std::string(TSUMUGI_SOURCE_DIR) + "/demo/game/spt/" + name + ".sps");
    ASSERT_TRUE(source.has_value()) << name;
    // A fatal assertion inside the helper would return from the helper alone; this wrapper ends
    // the test as well, so a script that failed to build is not run.
    ASSERT_NO_FATAL_FAILURE(rig.WriteScript(std::string(source->begin(), source->end()), name));
  }
  std::vector<std::string> trace;
  // Installed before the first script runs, so no command is missed. A record becomes one line:
  // the code in hex, the value, the words, then the text in quotes if there is one.
  game.SetSystemCommandTrace([&](const CGameCallBack::SSystemCommandRecord& r) {
    char head[32];
    std::snprintf(head, sizeof head, "%08X %d", static_cast<unsigned>(r.code), r.value);
    std::string line = head;
    for (int32_t w : r.words) line += " " + std::to_string(w);
    if (!r.text.empty()) line += " '" + Utf8(r.text) + "'";
    trace.push_back(line);
  });
  CScript& control = rig.Machine(0);
  ASSERT_EQ(control.LoadScript("spt\\sys.spt"), 1);
  EXPECT_EQ(control.Exec(), 0x11110001) << "the name entry's user command first";
  EXPECT_EQ(control.Exec(), 0x5556000A);
  ASSERT_EQ(game.CallDepth(), 1);
  CScript& exec = rig.Machine(1);
  // The limit keeps a script that never reaches its end from hanging the test; the trace
  // comparison would then fail instead. Depth 1's machine is run throughout, even after the story
  // calls "party", so that script adds nothing to the trace.
  for (int i = 0; i < 60; ++i) {
    const int r = exec.Exec();
    // No choice mode runs here to take an answer, so the test picks answer 1 itself: it looks up
    // that case and moves the script to its body.
    if (r == 0x22220006) {
      const int32_t body = exec.SearchCase(1);
      ASSERT_GT(body, 0);
      exec.SetPosition(body);
    }
    if (r == 0x55560006 || r == -1 || r == 10) break;
  }
  EXPECT_EQ(control.Exec(), 0x5556000B);
  EXPECT_EQ(game.GetVar(200), 1);
  // In "22220005 2 1 30", for instance, 2 is the value, followed by the words: wipe kind 1 over 30
  // frames. The user command 0x11110001 that the control script returned first is absent, as it
  // does not come through this trace.
  const std::vector<std::string> expected = {
      "33330012 0",
      "3333001E 0",
      "5556000A 0 'start'",
      "3333001A 1 1",
      "33330018 2 2 1",
      "33330011 0",
      "33330015 0 'bg01'",
      "22220005 2 1 30",
      "33330007 2 1 0",
      "22220001 0 '#名さん、紬デモへようこそ。'",
      "22220001 1 'ここはスクリプトが最初に見せる、朝の空です。'",
      "33330011 0",
      "33330015 5 'ta01'",
      "22220005 2 0 20",
      "33330009 1 0",
      "33330013 2 5 18",
      "33330008 2 2 0",
      "3333006C 1 1",
      "22220001 2 'ひかり\r\n「おはよう、#名さん。今日はいい天気だね」'",
      "33330018 2 1 1",
      "33330009 4 2 2 0 1",
      "33330013 10 5 127 20 0 0 85 0 255 236 200",
      "22220001 3 '近くの小川から、水の音が聞こえてくる。'",
      "3333006D 1 2",
      "22220006 7 3 0 3 4 5 0 0 0",
      "22220001 4 'ひかり\r\n「でしょう？　散歩に行こうよ」'",
      "33330018 2 1 2",
      "3333001A 1 2",
      "33330018 2 1 3",
      "33330018 2 1 4",
      "33330018 2 2 2",
      "33330011 0",
      "33330014 1 5",
      "33330015 0 'bg02'",
      "22220005 2 2 40",
      "33330009 2 -1 2",
      "33330007 2 2 0",
      "33330013 3 0 126 4",
      "22220001 13 'いつの間にか、夕方になっていた。'",
      // After the route chart: the evening sky again over the chart's back pictures.
      "33330011 0",
      "33330015 0 'bg02'",
      "22220005 2 2 20",
      "33330013 3 0 126 4",
      "22220001 8 '二人は並んで歩き出した。'",
      "5556000A 0 'party'",
      "22220004 1 30",
      "33330007 2 -1 30",
      "3333006D 1 3",
  };
  EXPECT_EQ(trace, expected);
  // The wait is the last command in the trace that fills the request; the two after it leave it
  // untouched.
  EXPECT_EQ(game.ScriptRequest().code, 0x22220004);
}

}  // namespace
}  // namespace tsumugi
