#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/FixedTexts.h"
#include "core/CChoiceRecorder.h"
#include "core/CCommonGeneral.h"
#include "core/CFrameSkipState.h"
#include "core/CGame.h"
#include "core/PlayerNames.h"
#include "data/CCommonSystemFile.h"
#include "host/headless/HeadlessWindowSystem.h"
#include "platform/CMyKeyStatus.h"
#include "support/FileSizeLimit.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

// The game with the fields the services use opened up, and the sound and
// setting calls recorded instead of played.
class CServicesGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::frameSkip_;
  using CGameCallBack::keyStatus_;
  using CGameCallBack::optionOffVar_;

  int PlaySystemSoundFile(const char* name, int32_t volumeOffset) override {
    sounds.push_back(std::string(name) + "/" + std::to_string(volumeOffset));
    return 0;
  }
  void SetSystemParam(int32_t code, int32_t value) override { params.push_back({code, value}); }
  int32_t GetSystemParam(int32_t code) override {
    reads.push_back(code);
    return 77;
  }

  std::vector<std::string> sounds;
  std::vector<std::pair<int32_t, int32_t>> params;
  std::vector<int32_t> reads;
};

class CReturnProbe : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;
  int Init() override { return 0; }
  int Calcu() override { return -1; }
  int Print() override { return 0; }
};

class GameServices : public ::testing::Test {
 protected:
  ~GameServices() override { game_.keyStatus_ = nullptr; }

  testing::CTempGameFolder folder_;
  CCommonSystemFile systemFile_{"sysfile2"};
  CServicesGame game_{nullptr, nullptr, &systemFile_, 800, 600, 32};
  CMyKeyStatus keys_;
};

TEST_F(GameServices, ScaleNotesNameTheirFiles) {
  const struct {
    int32_t n;
    const char* name;
  } cases[] = {{0, "o4c"}, {1, "o4d"}, {2, "o4e"}, {3, "o4f"}, {4, "o4g"}, {5, "o4a"}, {6, "o4b"},
               {7, "o5c"}, {9, "o5e"}, {41, "o9b"}, {42, "o10c"}, {48, "o10b"}, {100, "o18e"}};
  for (const auto& c : cases) {
    game_.sounds.clear();
    game_.PlayScaleNote(c.n);
    ASSERT_EQ(game_.sounds.size(), 1u) << c.n;
    EXPECT_EQ(game_.sounds[0], std::string(c.name) + "/0") << c.n;
  }
  game_.sounds.clear();
  game_.PlayScaleNote(-1);
  game_.PlayScaleNote(-8);
  EXPECT_TRUE(game_.sounds.empty());  // a negative note names no file
}

TEST_F(GameServices, CheckKeyTestsTheMarkBitAndTheCombinedCodes) {
  game_.keyStatus_ = &keys_;
  const struct {
    int32_t marked;  // the key whose cell is set, -1 none
    int32_t cell;
    int32_t code;
    int expected;
  } cases[] = {
      {37, 3, 28, 1}, {34, 3, 26, 1}, {33, 3, 27, 1}, {39, 3, 29, 1}, {38, 3, 30, 1}, {40, 3, 31, 1},
      {28, 3, 28, 1},   // the code's own key
      {28, 3, 37, 0},   // the combination goes one way only
      {37, 3, 29, 0},   // another arrow does not count
      {13, 3, 13, 1}, {32, 3, 32, 1}, {76, 3, 76, 1},
      {13, 1, 13, 0},   // a cell without bit 2 is not marked
      {13, 2, 13, 1},
      {255, 3, 255, 1},
      {-1, 0, 300, 0}, {-1, 0, -1, 0}, {-1, 0, 256, 0}, {-1, 0, 28, 0},
  };
  for (const auto& c : cases) {
    keys_.Clear();
    if (c.marked >= 0) keys_.keys[c.marked] = c.cell;
    EXPECT_EQ(game_.CheckKey(c.code), c.expected) << "marked " << c.marked << " code " << c.code;
  }
  game_.keyStatus_ = nullptr;
  EXPECT_EQ(game_.CheckKey(13), 0);  // no key table yet
}

TEST_F(GameServices, DefaultNamesByKind) {
  folder_.Write("init/game.xtx", "defaultNameSei Sato defaultNameMei Hana");
  game_.LoadGameSetupList("game", 0);
  EXPECT_STREQ(game_.GetDefaultName(0), "Sato");
  EXPECT_STREQ(game_.GetDefaultName(1), "Hana");
  for (int32_t kind : {2, -1, 100}) EXPECT_EQ(game_.GetDefaultName(kind), FixedText(EFixedText::kErrorName)) << kind;
}

TEST_F(GameServices, PlayerNamesAreCutOnCharacterBoundaries) {
  const std::string ka = "\x83\x4A";  // a double-byte character
  const std::string so = "\x83\x5C";  // one whose trail byte is a backslash
  const struct {
    std::string name;
    std::string kept;
  } cases[] = {
      {std::string(15, 'x'), std::string(15, 'x')},
      {ka + ka + ka + ka + ka + ka + ka + "z", ka + ka + ka + ka + ka + ka + ka + "z"},  // 15 bytes
      {so + so + so + so + so + so + so + so, so + so + so + so + so + so + so},        // 16 -> 14
      {"z" + ka + ka + ka + ka + ka + ka + ka, "z" + ka + ka + ka + ka + ka + ka + ka},  // 15 bytes
      {"zz" + ka + ka + ka + ka + ka + ka + ka, "zz" + ka + ka + ka + ka + ka + ka},     // 16 -> 14
      {"\x83", ""},  // a lone lead byte is dropped
  };
  for (const auto& c : cases) {
    game_.SetPlayerName(nullptr, c.name.c_str());
    EXPECT_EQ(std::string(game_.GetGivenNameBuffer()), c.kept);
    EXPECT_EQ(std::string(PlayerGivenName), c.kept);
  }
  game_.SetPlayerName("Sato", nullptr);
  game_.SetPlayerName(nullptr, "Hana");
  EXPECT_STREQ(game_.GetFamilyNameBuffer(), "Sato");  // a null family name leaves it alone
  EXPECT_STREQ(PlayerFamilyName, "Sato");
  EXPECT_STREQ(game_.GetGivenNameBuffer(), "Hana");
}

TEST_F(GameServices, MessageCursorRequests) {
  game_.SetMessageCursorPos(120, 340, 3);
  EXPECT_EQ(game_.MessageCursorRequest(), 1);
  EXPECT_EQ(game_.MessageCursorKind(), 3);
  EXPECT_EQ(game_.MessageCursorX(), 120);
  EXPECT_EQ(game_.MessageCursorY(), 340);
  game_.SetMessageCursorKind(1);  // the position stored last stays
  EXPECT_EQ(game_.MessageCursorKind(), 1);
  EXPECT_EQ(game_.MessageCursorX(), 120);
  EXPECT_EQ(game_.MessageCursorY(), 340);
}

TEST_F(GameServices, ValueListKeepsAtMost256Values) {
  std::vector<int32_t> values(300);
  for (int32_t i = 0; i < 300; ++i) values[size_t(i)] = 1000 + i;
  const struct {
    int32_t count;
    bool withValues;
    int32_t kept;
  } cases[] = {{300, true, 256}, {256, true, 256}, {5, true, 5}, {0, true, 0}, {-3, true, 0}, {10, false, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(game_.StoreValueList(c.count, c.withValues ? values.data() : nullptr), c.kept) << c.count;
    EXPECT_EQ(game_.ValueListCount(), c.kept);
    for (int32_t i = 0; i < c.kept; ++i) ASSERT_EQ(game_.ValueList()[i], 1000 + i);
  }
}

TEST_F(GameServices, SmallSetters) {
  // The option-off variable is 1 while the option is not shown.
  game_.optionOffVar_ = 150;
  game_.SetOptionOffVar(0);
  EXPECT_EQ(game_.GetVar(150), 1);
  game_.SetOptionOffVar(2);
  EXPECT_EQ(game_.GetVar(150), 0);
  game_.optionOffVar_ = -1;
  game_.SetVar(150, 9);
  game_.SetOptionOffVar(0);
  EXPECT_EQ(game_.GetVar(150), 9);

  game_.SetAutoMode(1);
  EXPECT_EQ(game_.ScriptAutoSetting(), 1);
  ASSERT_EQ(game_.params.size(), 1u);
  EXPECT_EQ(game_.params[0], std::make_pair(6, 1));

  EXPECT_EQ(game_.GetUnusedSetting(), 0);
  EXPECT_EQ(game_.reads, (std::vector<int32_t>{0, 0}));

  game_.SetSceneMode(1);
  EXPECT_EQ(game_.IsSceneMode(), 1);
  game_.SetSceneMode(0);
  EXPECT_EQ(game_.IsSceneMode(), 0);

  game_.SetFrameTime(33);  // no skip counter yet
  EXPECT_EQ(game_.GetFrameTime(), 33);
  CFrameSkipState skip;
  game_.frameSkip_ = &skip;
  game_.SetFrameTime(40);
  EXPECT_EQ(skip.frameTime, 40);
  EXPECT_EQ(game_.GetFrameTime(), 40);
  game_.RestoreFrameTime();
  EXPECT_EQ(skip.frameTime, 50);
  game_.frameSkip_ = nullptr;
}

TEST_F(GameServices, ModeReturnModeReachesOnlyExistingModes) {
  auto* probe = new CReturnProbe(&game_);
  game_.SetModeObject(12, probe);
  game_.SetModeReturnMode(12, 10);
  EXPECT_EQ(probe->GetReturnMode(), 10);
  for (int32_t mode : {0, 11, 99, 100, -1, 4000}) game_.SetModeReturnMode(mode, 3);  // nothing there
  EXPECT_EQ(probe->GetReturnMode(), 10);
}

// A face whose every character is a 3 x 4 block of full ink, 4 pixels apart.
class CBlockFace final : public IFontFace {
 public:
  bool Render(uint32_t code, SGlyph* glyph) override {
    codes.push_back(code);
    glyph->width = 3;
    glyph->height = 4;
    glyph->left = 0;
    glyph->top = 1;
    glyph->advance = 4;
    glyph->coverage.assign(12, 255);
    return true;
  }
  std::vector<uint32_t>& codes;
  explicit CBlockFace(std::vector<uint32_t>& c) : codes(c) {}
};
class CBlockFonts final : public IFonts {
 public:
  std::unique_ptr<IFontFace> Open(std::string_view, int32_t, int32_t, bool) override {
    return std::make_unique<CBlockFace>(codes);
  }
  bool LoadUserFont(std::string_view) override { return true; }
  std::vector<uint32_t> codes;
};

TEST_F(GameServices, StartNoticePaintsTheGameAreaAndItsText) {
  CBlockFonts fonts;
  SHost seam = folder_.host.Seam();
  seam.fonts = &fonts;
  SetHost(seam);
  IWindow* window = folder_.host.windows.CreateGameWindow(SWindowSettings{});
  window->SetClientSize(64, 48);
  CServicesGame game(window, nullptr, &systemFile_, 64, 48, 32);
  game.PrintStartMessage();
  const SCapturedFrame* frame = folder_.host.windows.Window()->LastFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(std::string(fonts.codes.begin(), fonts.codes.end()), "Initializing..");
  EXPECT_EQ(frame->fit.right, 64);
  EXPECT_EQ(frame->fit.bottom, 48);
  EXPECT_EQ(frame->At(0, 1), 0x000000u);   // the first glyph
  EXPECT_EQ(frame->At(3, 1), 0xFFFFFFu);   // the gap after it
  EXPECT_EQ(frame->At(0, 0), 0xFFFFFFu);   // above the glyphs
  EXPECT_EQ(frame->At(63, 47), 0xFFFFFFu);  // the window background
  EXPECT_EQ(frame->At(54, 1), 0x000000u);  // the 14th glyph, at pen 52
  EXPECT_EQ(frame->At(56, 1), 0xFFFFFFu);  // no 15th

  // The configured start message may be Japanese: double-byte characters are
  // drawn whole; a lead byte at the end of the text is drawn as itself.
  fonts.codes.clear();
  game.PaintStartNotice("\x8F\x80\x94\xF5" "A\x83");
  EXPECT_EQ(fonts.codes, (std::vector<uint32_t>{0x8F80, 0x94F5, 'A', 0x83}));
  EXPECT_EQ(folder_.host.windows.Window()->PresentCount(), 2u);

  // Without a window there is nothing to paint on.
  game_.PrintStartMessage();
  EXPECT_EQ(folder_.host.windows.Window()->PresentCount(), 2u);
}

TEST_F(GameServices, ChoiceRecorderStampsTheLogAndKeepsItsTables) {
  folder_.host.clock.SetLocalTime(SLocalTime{2026, 12, 19, 6, 8, 5, 3, 0});
  folder_.Write("selectlog.txt", "old");
  game_.MakeChoiceRecorder();
  const std::string line = "\n2026\x94\x4E 12\x8C\x8E 19\x93\xFA 8:5:3\n";
  EXPECT_EQ(folder_.Read("selectlog.txt"), "old" + line);
  CChoiceRecorder* recorder = game_.GetChoiceRecorder();
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->capacity, 1024);
  EXPECT_EQ(recorder->count, 0);
  EXPECT_EQ(recorder->counterA, 0);
  EXPECT_EQ(recorder->counterB, 0);

  EXPECT_EQ(recorder->Record(7, 0), 1);
  EXPECT_EQ(recorder->Record(8, 2), 1);
  EXPECT_EQ(recorder->firstTable[1], 8);
  EXPECT_EQ(recorder->secondTable[1], 2);
  ASSERT_TRUE(recorder->WriteChoices());
  EXPECT_EQ(folder_.Read("selectlog.txt"), "old" + line + "\r\nSELECT:-[1] -[3] ");

  // A second recorder (a second start) adds a second date line.
  game_.MakeChoiceRecorder();
  EXPECT_EQ(folder_.Read("selectlog.txt"), "old" + line + "\r\nSELECT:-[1] -[3] " + line);
  EXPECT_FALSE(folder_.Exists("selectlog.txt.tmp"));
  game_.ReleaseChoiceRecorder();
  EXPECT_EQ(game_.GetChoiceRecorder(), nullptr);
}

TEST_F(GameServices, ChoiceRecorderNeverWritesPastItsTables) {
  CChoiceRecorder recorder;
  for (int32_t i = 0; i < CChoiceRecorder::kCapacity; ++i) ASSERT_EQ(recorder.Record(i, i), 1);
  EXPECT_EQ(recorder.Record(1, 1), 0);  // full
  EXPECT_EQ(recorder.count, 1024);
  const int32_t bad[] = {-1, 5000};
  for (int32_t count : bad) {
    recorder.count = count;
    EXPECT_EQ(recorder.Record(1, 1), 0) << count;
    EXPECT_TRUE(recorder.WriteChoices()) << count;  // at most 1024 choices are listed
  }
  const std::string log = folder_.Read("selectlog.txt");
  // Count -1 lists none, count 5000 the 1024 the tables hold.
  EXPECT_NE(log.find("\r\nSELECT:\r\nSELECT:-[1] -[2] "), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 8), "-[1024] ");
  size_t items = 0;
  for (size_t at = log.find("-["); at != std::string::npos; at = log.find("-[", at + 1)) ++items;
  EXPECT_EQ(items, 1024u);

  recorder.Release();
  recorder.Release();  // twice is safe
  recorder.count = 0;
  EXPECT_EQ(recorder.Record(1, 1), 0);
}

// A long choice log (3 GiB, sparse) takes its date line and its choices at
// its end: the bytes before stay as they were, nothing of the log is read or
// written again (it stays sparse), and the append costs its own bytes only.
TEST_F(GameServices, ChoiceLogIsAppendedAtItsEndHoweverLong) {
  constexpr off_t kLength = off_t{3} << 30;
  folder_.Write("selectlog.txt", "first line");
  ASSERT_EQ(truncate("selectlog.txt", kLength), 0);
  struct stat st {};
  ASSERT_EQ(stat("selectlog.txt", &st), 0);
  if (st.st_blocks * 512 > (off_t{1} << 20)) GTEST_SKIP() << "the file system keeps no sparse files";
  folder_.host.clock.SetLocalTime(SLocalTime{2026, 12, 19, 6, 8, 5, 3, 0});
  game_.MakeChoiceRecorder();
  CChoiceRecorder* recorder = game_.GetChoiceRecorder();
  ASSERT_NE(recorder, nullptr);
  recorder->Record(7, 1);
  ASSERT_TRUE(recorder->WriteChoices());
  const std::string added = "\n2026\x94\x4E 12\x8C\x8E 19\x93\xFA 8:5:3\n\r\nSELECT:-[2] ";

  ASSERT_EQ(stat("selectlog.txt", &st), 0);
  EXPECT_EQ(st.st_size, kLength + static_cast<off_t>(added.size()));
  EXPECT_LT(st.st_blocks * 512, off_t{1} << 20) << "the log was written again";
  std::FILE* f = std::fopen("selectlog.txt", "rb");
  ASSERT_NE(f, nullptr);
  char head[10] = {};
  std::string tail(added.size() + 4, '?');
  const bool read = std::fread(head, 1, sizeof head, f) == sizeof head && fseeko(f, kLength - 4, SEEK_SET) == 0 &&
                    std::fread(tail.data(), 1, tail.size(), f) == tail.size();
  std::fclose(f);
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(head, sizeof head), "first line");
  EXPECT_EQ(tail, std::string(4, '\0') + added);
  EXPECT_FALSE(folder_.Exists("selectlog.txt.tmp"));
}

// An append that the disk takes only in part is taken back: the log ends as
// it did, with no half line.
TEST_F(GameServices, ChoiceLogAppendCutShortLeavesTheLogAsItWas) {
  const std::string old(10000, 'o');
  folder_.Write("selectlog.txt", old);
  bool appended = true;
  ::testing::internal::CaptureStderr();
  {
    testing::CFileSizeLimit full(old.size() + 10);
    appended = AppendToLog(kChoiceLogName, std::string(100, 'n'));
  }
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(appended);
  EXPECT_EQ(folder_.Read("selectlog.txt"), old);
  EXPECT_NE(err.find("cannot write selectlog.txt: appending failed: File too large"), std::string::npos) << err;
}

TEST_F(GameServices, ChoiceLogThatCannotBeReadIsLeftAlone) {
  folder_.MakeFolder("selectlog.txt");
  EXPECT_FALSE(AppendToLog(kChoiceLogName, "x"));
  CChoiceRecorder recorder;  // the stamp fails quietly; the tables are still there
  EXPECT_EQ(recorder.Record(1, 1), 1);
  EXPECT_FALSE(folder_.Exists("selectlog.txt.tmp"));
}

}  // namespace
}  // namespace tsumugi
