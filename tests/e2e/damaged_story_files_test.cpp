// Damaged copies of the files the demo's own story reads, as a player's disk
// or a careless game author leaves them: each picture kind the story shows,
// the scripts, the setup lists, the picture pack, the voices, the music, the
// sound effects, the pack archive and the files the game keeps for the player
// (the system file, the result table) missing, empty, cut short, zeroed or
// with bytes flipped. The game is started through the real entry point on the
// headless host and played as a player would, from the title through the name
// entry into the story. Under the sanitizers every run must be clean; the game
// runs (or says in a box why not), a file of the game stays as it was, and a
// file of the player is left as it was or written whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "base/Cp932.h"
#include "data/CCommonSystemFile.h"
#include "e2e/DemoPlay.h"

namespace tsumugi {
namespace {

using namespace testing;
namespace fs = std::filesystem;

struct SStoryFile {
  const char* path;     // in the game folder
  const char* variant;  // "demo" (loose files) or "demo-packed"
  bool player = false;  // the game writes it for the player
};

const SStoryFile kFiles[] = {
    {"dwq/bg/bg01.dwq", "demo"},     // JPEG
    {"dwq/ta/ta01.dwq", "demo"},     // BMP with a mask
    {"dwq/sys/window.dwq", "demo"},  // packed 8-bit BMP
    {"dwq/bg0.gtb", "demo"},         // the picture pack's index
    {"dwq/bg0.gpk", "demo"},         // and its data
    {"spt/start.spt", "demo"},        {"spt/sys.spt", "demo"},        {"spt/var2.fxf", "demo"},
    {"spt/command.xtx", "demo"},      {"init/game.xtx", "demo"},      {"cdvaw/hk.vtb", "demo"},
    {"cdvaw/hk.vpk", "demo"},         {"wgq/bgm01.wgq", "demo"},      {"wgq/bgm_list.mml", "demo"},
    {"vaw/se/chime.vaw", "demo"},     {"iospack.zuq", "demo-packed"}, {"sav/sysfile2.sav", "demo", true},
    {"sav/result.sav", "demo", true},
};

struct SDamaged {
  std::string label;
  std::optional<std::string> bytes;  // none: the file is missing
};

std::vector<SDamaged> Damages(const std::string& bytes) {
  const size_t n = bytes.size();
  auto flipped = [&](size_t at, size_t count) {
    std::string b = bytes;
    for (size_t i = at; i < std::min(n, at + count); ++i) b[i] = static_cast<char>(b[i] ^ 0xFF);
    return b;
  };
  std::string zeroedHead = bytes;
  std::fill(zeroedHead.begin(), zeroedHead.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(n, 64)), '\0');
  return {
      {"missing", std::nullopt},
      {"empty", std::string()},
      {"half", bytes.substr(0, n / 2)},
      {"one byte short", bytes.substr(0, n ? n - 1 : 0)},
      {"zeroed", std::string(n, '\0')},
      {"first 64 bytes zeroed", zeroedHead},
      {"flipped at a quarter", flipped(n / 4, 16)},
      {"flipped at the end", flipped(n > 16 ? n - 16 : 0, 16)},
  };
}

constexpr int kFrames = 400;

// Plays the demo as a player: the start button on the title, a name, every
// page clicked on once it has waited, the first answer of a choice, the next
// block on the route chart, back from the status screens. The frames run, and
// the modes passed through in *modes, the exit status in *status.
int PlayStory(CDemoPlay& play, std::vector<int32_t>* modes, int* status = nullptr) {
  int frames = 0, titleFrames = 0, waited = 0;
  std::string lastPage;
  play.folder.host.messageBoxes.Clear();
  ResetProcessFileState();
  modes->clear();
  const int code = play.Run(
      [&](CGameCallBack& g, int frame) {
        frames = frame;
        if (frame == 1) play.folder.host.windows.Window()->KeepFrames(1);
        const int32_t mode = g.CurrentModeNumber();
        if (modes->empty() || modes->back() != mode) modes->push_back(mode);
        if (play.AnswerNameEntry() || play.LeaveStatusScreens() || play.AnswerChart()) return;
        if (mode == kTitle) {
          if (++titleFrames % 25 == 0) play.Click(kStartButtonX, kStartButtonY);
          return;
        }
        if (mode == kChoice) {
          if (frame % 8 == 0) play.Click(300, 450);
          return;
        }
        const std::string page = play.PageWaiting() ? play.Page() : std::string();
        waited = page.empty() || page != lastPage ? 0 : waited + 1;
        lastPage = page;
        if (waited == 2 || frame % 40 == 39) play.Click(400, 300);
      },
      kFrames);
  if (status) *status = code;
  return frames;
}

// A file and which share of its damages (every kShares-th from the share's
// number on): the shares run apart, so that each stays well inside the test
// time limit on a loaded machine.
using SFileShare = std::tuple<size_t, int>;
constexpr int kShares = 4;

class DamagedStoryFiles : public ::testing::TestWithParam<SFileShare> {};

TEST_P(DamagedStoryFiles, EveryDamagePlaysClean) {
  const SStoryFile& file = kFiles[std::get<0>(GetParam())];
  const int share = std::get<1>(GetParam());
  CDemoPlay play(file.variant);
  const fs::path path = fs::path(play.folder.Path()) / file.path;
  // As shipped, the story is played; the files it leaves are the ones every
  // run starts from, and the file as it stands then is the one damaged.
  std::vector<int32_t> modes;
  ASSERT_EQ(PlayStory(play, &modes), kFrames);
  ASSERT_NE(std::find(modes.begin(), modes.end(), kChart), modes.end()) << "the story does not reach the chart";
  const std::string systemFile = play.folder.Read("sav/sysfile2.sav");
  const std::string resultFile = play.folder.Read("sav/result.sav");
  ASSERT_EQ(systemFile.size(), static_cast<size_t>(CCommonSystemFile::kFileSize));
  const std::string original = play.folder.Read(file.path);
  ASSERT_FALSE(original.empty()) << file.path;

  const std::vector<SDamaged> damages = Damages(original);
  for (size_t d = static_cast<size_t>(share); d < damages.size(); d += kShares) {
    const SDamaged& damaged = damages[d];
    std::fprintf(stderr, "case: %s %s\n", file.path, damaged.label.c_str());
    play.folder.Write("sav/sysfile2.sav", systemFile);
    play.folder.Write("sav/result.sav", resultFile);
    if (damaged.bytes) {
      play.folder.Write(file.path, *damaged.bytes);
    } else {
      fs::remove(path);
    }
    int status = 0;
    const int frames = PlayStory(play, &modes, &status);
    const std::string what = std::string(file.path) + " " + damaged.label;
    for (const SRecordedMessageBox& box : play.folder.host.messageBoxes.Shown()) {
      std::fprintf(stderr, "box: [%s] %s\n", Cp932ToUtf8Lossy(box.caption).c_str(), Cp932ToUtf8Lossy(box.text).c_str());
    }
    // A folder left without its pack holds no game, which is said on stderr.
    EXPECT_TRUE(frames > 0 || !play.folder.host.messageBoxes.Shown().empty() || status == kNoGameStatus)
        << what << ": neither ran nor said why";
    const std::string after = fs::exists(path) ? play.folder.Read(file.path) : std::string();
    if (file.player) {
      EXPECT_TRUE((fs::exists(path) == damaged.bytes.has_value() && after == damaged.bytes.value_or("")) ||
                  after.size() == original.size())
          << what << ": the file was torn (" << after.size() << " bytes)";
    } else {
      EXPECT_EQ(fs::exists(path), damaged.bytes.has_value()) << what;
      EXPECT_TRUE(after == damaged.bytes.value_or("")) << what << ": the file was changed";
    }
    // The player's other files are whole.
    for (const auto& [own, bytes] :
         {std::pair{"sav/sysfile2.sav", &systemFile}, std::pair{"sav/result.sav", &resultFile}}) {
      if (own == std::string(file.path) || !fs::exists(fs::path(play.folder.Path()) / own)) continue;
      EXPECT_EQ(play.folder.Read(own).size(), bytes->size()) << what << ": " << own << " is not whole";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DemoFiles, DamagedStoryFiles,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kFiles)),
                                            ::testing::Range<int>(0, kShares)),
                         [](const auto& info) {
                           const SStoryFile& file = kFiles[std::get<0>(info.param)];
                           std::string name = std::string(file.variant) + "_" + file.path + "_" +
                                              std::to_string(std::get<1>(info.param) + 1);
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace tsumugi
