// Extreme numbers in the setup lists and the system file: every numeric key
// of every setup list of the demo game is set in turn to INT_MAX, INT_MIN and
// 100000, and the game is started through the real entry point on the
// headless host and taken to the screen the list lays out (the story for the
// message lists, the system screens over the story for theirs) for a few
// frames, with the pointer moving over the screen and clicking; then every
// field of the system file's settings that the game reads is set to INT_MIN
// and INT_MAX in turn and the game taken through its configuration screen into
// the story. Under the sanitizers every such start must run clean: no
// overflow, no bad access, no leak; a start the checks refuse says so in a
// message box and ends.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "data/CCommonSystemFile.h"
#include "e2e/DemoPlay.h"
#include "e2e/ScreenTour.h"
#include "e2e/SweepStory.h"
#include "graphics/FullRedraw.h"

namespace tsumugi {
namespace {

using namespace testing;
namespace fs = std::filesystem;

struct SSweepList {
  const char* name;
  ETour tour;
  int part = 0, parts = 1;  // a long list's cases are shared out over tests
};

constexpr SSweepList kLists[] = {
    {"mainControl", ETour::kStart},   {"game", ETour::kStory},        {"logo", ETour::kStart},
    {"title", ETour::kTitle},         {"gameMouse", ETour::kTitle},   {"Config", ETour::kConfig},
    {"load", ETour::kLoad},           {"save", ETour::kSave},         {"dataFile", ETour::kSave},
    {"SystemMenu", ETour::kMenu},     {"BackLog", ETour::kBackLog},   {"PrintMessage", ETour::kStory},
    {"messageWindow", ETour::kStory}, {"messageCursor", ETour::kStory}, {"optionButton", ETour::kStory},
    {"notice", ETour::kStory},
    {"SelectMessage", ETour::kStory}, {"nameInput", ETour::kNameEntry}, {"omake", ETour::kExtras},
    {"selectcgchara", ETour::kCGChara}, {"SelectCG", ETour::kCGGrid},       {"PrintCG", ETour::kCGViewer},
    {"SelectSceneChara", ETour::kSceneChara}, {"SelectScene", ETour::kSceneGrid},
    {"SelectHeroin", ETour::kHeroin}, {"SelectPlace", ETour::kPlace},       {"SelectObject", ETour::kObject},
    {"selectobjecttype1", ETour::kObject}, {"shop", ETour::kShop},          {"PrintItem", ETour::kItems},
    {"miniGame", ETour::kMiniGame, 0, 2}, {"miniGame", ETour::kMiniGame, 1, 2},
    {"PrintStatus", ETour::kStatus, 0, 2}, {"PrintStatus", ETour::kStatus, 1, 2}, {"PrintParty", ETour::kParty},
    {"faceStatusList", ETour::kParty}, {"cardSystem", ETour::kCards},
    {"ListenBGM", ETour::kMusicRoom}, {"PrintMovie", ETour::kMovie}, {"ListenVoice", ETour::kVoiceLibrary},
    {"SelectHint", ETour::kHints},    {"PrintHint", ETour::kHintPage}, {"selectzukan", ETour::kPictureBook},
    {"PrintAchievement", ETour::kAchievements}, {"printResult", ETour::kResults}, {"PrintTerm", ETour::kGlossary},
    {"selectchart", ETour::kChart},
};

struct SValue {
  const char* label;
  int64_t value;
};
constexpr SValue kValues[] = {{"IntMax", INT_MAX}, {"IntMin", INT_MIN}, {"Big", 100000}};

// The variant a key's case runs: the mini-game a key of one area names by its
// number ("miniGame3", "minigameButton3PrintX", "setVarType3"), else one in turn.
int VariantOfKey(ETour tour, const std::string& key, size_t caseNumber) {
  const int variants = TourVariants(tour);
  if (variants == 1) return 0;
  const size_t digits = key.find_first_of("0123456789");
  if (digits != std::string::npos) {
    const int n = std::atoi(key.c_str() + digits);
    if (n >= 1 && n <= variants) return n - 1;
  }
  return static_cast<int>(caseNumber % static_cast<size_t>(variants));
}

// One line of a list: its text, and for a numeric key the key and the
// position of its value.
struct SListLine {
  std::string text;
  std::string key;
  size_t valueAt = std::string::npos;
};

std::vector<SListLine> SplitList(const std::string& bytes) {
  std::vector<SListLine> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    SListLine line;
    line.text = bytes.substr(start, end - start + (end < bytes.size() ? 1 : 0));
    const size_t space = line.text.find_first_of(" \t");
    if (space != std::string::npos) {
      const size_t v = line.text.find_first_not_of(" \t", space);
      size_t e = v;
      if (e != std::string::npos && (line.text[e] == '-' || line.text[e] == '+')) ++e;
      const size_t digits = e;
      while (e < line.text.size() && line.text[e] >= '0' && line.text[e] <= '9') ++e;
      const bool numeric = v != std::string::npos && e > digits &&
                           (e == line.text.size() || line.text[e] == '\r' || line.text[e] == '\n');
      if (numeric) {
        line.key = line.text.substr(0, space);
        line.valueAt = v;
      }
    }
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// The list with line n's value replaced; with n past the last line, the value
// of every numeric line.
std::string WithValue(const std::vector<SListLine>& lines, size_t n, int64_t value) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if ((n < lines.size() && i != n) || lines[i].valueAt == std::string::npos) {
      out += lines[i].text;
      continue;
    }
    const std::string& t = lines[i].text;
    size_t end = t.find_first_of("\r\n", lines[i].valueAt);
    if (end == std::string::npos) end = t.size();
    out += t.substr(0, lines[i].valueAt) + std::to_string(value) + t.substr(end);
  }
  return out;
}

class SetupExtremes : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(SetupExtremes, EveryNumericKeyStartsClean) {
  const SSweepList& list = kLists[std::get<0>(GetParam())];
  const SValue& value = kValues[std::get<1>(GetParam())];
  CDemoPlay play;
  const fs::path game = play.folder.Path();
  ASSERT_NO_FATAL_FAILURE(WriteSweepStory(game.string(), StoryFor(list.tour).c_str()));
  const std::string listPath = std::string("init/") + list.name + ".xtx";
  const std::string original = play.folder.Read(listPath);
  const std::vector<SListLine> lines = SplitList(original);

  // As shipped, the tour reaches its screen in every variant; the system file
  // the first leaves is the one every case starts from.
  std::vector<int32_t> modes;
  std::string systemFile;
  for (int variant = 0; variant < TourVariants(list.tour); ++variant) {
    if (variant > 0) {
      play.folder.Write("sav/sysfile2.sav", systemFile);
      ResetProcessFileState();
    }
    modes.clear();
    play.Run([&](CGameCallBack& g, int frame) { Tour(play, g, list.tour, frame, modes, variant); },
             TourFrames(list.tour));
    ASSERT_NE(std::find(modes.begin(), modes.end(), TargetMode(list.tour)), modes.end())
        << "the tour of " << list.name << " (" << variant << ") does not reach its screen";
    if (variant == 0) systemFile = play.folder.Read("sav/sysfile2.sav");
  }

  // Each numeric key alone, then all of them at once (sums and products of
  // two keys) in every variant of the tour.
  struct SCase {
    size_t line;
    int variant;
  };
  std::vector<SCase> plan;
  for (size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].valueAt != std::string::npos) plan.push_back({n, VariantOfKey(list.tour, lines[n].key, plan.size())});
  }
  for (int v = 0; v < TourVariants(list.tour); ++v) plan.push_back({lines.size(), v});
  int cases = 0;
  for (size_t i = static_cast<size_t>(list.part); i < plan.size(); i += static_cast<size_t>(list.parts)) {
    const SCase& c = plan[i];
    const size_t n = c.line;
    const int variant = c.variant;
    ++cases;
    const std::string key = n < lines.size() ? lines[n].key : std::string("every key");
    // Named on stderr first: a sanitizer ends the process at its first report.
    std::fprintf(stderr, "case: %s %s %lld (%d)\n", list.name, key.c_str(), static_cast<long long>(value.value),
                 variant);
    play.folder.Write(listPath, WithValue(lines, n, value.value));
    const int frames = RunTour(play, list.tour, systemFile, modes, variant);
    EXPECT_TRUE(frames > 0 || !play.folder.host.messageBoxes.Shown().empty())
        << list.name << " " << key << " " << value.value << ": neither ran nor said why";
  }
  play.folder.Write(listPath, original);
  EXPECT_GT(cases, 1);
}

// The fields of the system file's settings that the game reads, set in turn to
// INT_MIN and INT_MAX in the file a start reads: the game is taken through the
// configuration screen into the story.
using SF = CCommonSystemFile;
constexpr struct {
  const char* name;
  int offset;
} kSystemFields[] = {
    {"window x", SF::kWindowXOffset},
    {"window y", SF::kWindowYOffset},
    {"full screen", SF::kFullScreenOffset},
    {"master-volume route", SF::kMasterVolumeRouteOffset},
    {"save counter", SF::kSaveCounterOffset},
    {"message speed", SF::kMessageSpeedOffset},
    {"skip mode", SF::kSkipModeOffset},
    {"font setting", SF::kFontSettingOffset},
    {"no frame skip", SF::kNoFrameSkipOffset},
    {"use stored font", SF::kUseStoredFontOffset},
    {"auto mode", SF::kAutoModeOffset},
    {"3D sound off", SF::kSound3DOffOffset},
    {"movie renderer", SF::kMovieRendererOffset},
    {"music volume", SF::kMusicVolumeOffset},
    {"voice volume", SF::kVoiceVolumeOffset},
    {"sound-effect volume", SF::kSoundEffectVolumeOffset},
    {"movie volume", SF::kMovieVolumeOffset},
    {"music on", SF::kMusicOnOffset},
    {"voice on", SF::kVoiceOnOffset},
    {"sound effects on", SF::kSoundEffectOnOffset},
    {"movie sound on", SF::kMovieSoundOnOffset},
    {"title visits", SF::kTitleVisitCounterOffset},
    {"sound-voice volume", SF::kSoundVoiceVolumeOffset},
    {"sound-voice on", SF::kSoundVoiceOnOffset},
    {"auto speed", SF::kAutoSpeedOffset},
    {"packed values 0-5", SF::kPackedValuesOffset},
    {"packed values 66-71", SF::kPackedValuesOffset + 44},
    {"voice-off bits", SF::kCharaVoiceOffOffset},
    {"extended radio 0", SF::kExtRadioOffset},
    {"extended radio 15", SF::kExtRadioOffset + 60},
    {"extended check 0", SF::kExtCheckOffset},
    {"extended check 15", SF::kExtCheckOffset + 60},
    {"message-window setting", SF::kMessageWindowSettingOffset},
    {"message-cursor kind", SF::kMessageCursorKindOffset},
    {"mouse-cursor kind", SF::kMouseCursorKindOffset},
    {"message-window percent", SF::kMessageWindowPercentOffset},
    {"last saved slot", SF::kLastSavedSlotOffset},
    {"display path", SF::kDisplayPathOverrideOffset},
    {"auto continue", SF::kAutoContinueOffset},
    {"total volume", SF::kTotalVolumeOffset},
    {"total volume on", SF::kTotalVolumeOnOffset},
    {"window option", SF::kWindowOptionOffset},
};
constexpr int kSettingsTourFrames = 20;

// The value, and which half of the fields.
class SystemFileExtremes : public ::testing::TestWithParam<std::tuple<size_t, int>> {};

TEST_P(SystemFileExtremes, EveryFieldStartsClean) {
  const SValue& value = kValues[std::get<0>(GetParam())];
  const size_t half = std::size(kSystemFields) / 2;
  const size_t first = std::get<1>(GetParam()) == 0 ? 0 : half;
  const size_t end = std::get<1>(GetParam()) == 0 ? half : std::size(kSystemFields);
  CDemoPlay play;
  ASSERT_NO_FATAL_FAILURE(WriteSweepStory(play.folder.Path(), kStoryScript));
  std::vector<int32_t> modes;
  auto tour = [&](CGameCallBack& g, int frame) { Tour(play, g, ETour::kSettings, frame, modes); };
  play.Run(tour, kSettingsTourFrames);
  ASSERT_NE(std::find(modes.begin(), modes.end(), kConfigMode), modes.end());
  ASSERT_NE(std::find(modes.begin(), modes.end(), kMessage), modes.end());
  const std::string systemFile = play.folder.Read("sav/sysfile2.sav");
  ASSERT_EQ(systemFile.size(), static_cast<size_t>(SF::kFileSize));

  // Each field of the half alone, then all of them at once.
  for (size_t n = first; n <= end; ++n) {
    const char* name = n < end ? kSystemFields[n].name : "every field of the half";
    std::fprintf(stderr, "case: system file %s %lld\n", name, static_cast<long long>(value.value));
    std::string bytes = systemFile;
    for (size_t f = n < end ? n : first; f < (n < end ? n + 1 : end); ++f) {
      WriteLE32(reinterpret_cast<uint8_t*>(bytes.data()) + SF::kLayout[SF::kSystemData].offset + kSystemFields[f].offset,
                static_cast<int32_t>(value.value));
    }
    play.folder.Write("sav/sysfile2.sav", bytes);
    play.folder.host.messageBoxes.Clear();
    ResetProcessFileState();
    modes.clear();
    play.Run(tour, kSettingsTourFrames);
    EXPECT_FALSE(modes.empty()) << name << ": the game did not run";
  }
}

INSTANTIATE_TEST_SUITE_P(Fields, SystemFileExtremes,
                         ::testing::Combine(::testing::Values<size_t>(0, 1), ::testing::Values(0, 1)),
                         [](const auto& info) {
                           return std::string(kValues[std::get<0>(info.param)].label) +
                                  (std::get<1>(info.param) == 0 ? "_FirstHalf" : "_SecondHalf");
                         });

INSTANTIATE_TEST_SUITE_P(DemoLists, SetupExtremes,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kLists)),
                                            ::testing::Range<size_t>(0, std::size(kValues))),
                         [](const auto& info) {
                           const SSweepList& list = kLists[std::get<0>(info.param)];
                           return std::string(list.name) + "_" + kValues[std::get<1>(info.param)].label +
                                  (list.parts > 1 ? "_Part" + std::to_string(list.part + 1) : "");
                         });

}  // namespace
}  // namespace tsumugi
