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
#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "e2e/DemoPlay.h"
#include "e2e/SweepStory.h"
#include "graphics/FullRedraw.h"

namespace tsumugi {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// Where a case takes the game after its start.
enum class ETour {
  kStart,      // the first frames as they come: the empty mode, the logo
  kTitle,      // the title
  kStory,      // the story: pages of the message window, a choice, answers
  kMenu,       // the system menu over the story
  kBackLog,    // the backlog over the story
  kSave,       // the save screen over the story
  kLoad,       // the load screen over the title
  kConfig,     // the configuration screen over the title
  kNameEntry,  // the name entry over the story
  kExtras,     // the extras menu over the title
  kSettings,   // the configuration screen over the title, then the story
  // The screens of the extras and of the game systems: the story first marks
  // every CG and scene seen, or sets the variables a selection screen reads
  // and opens it by its user command.
  kCGChara,    // the CG gallery's character selection
  kCGGrid,     // the CG gallery's grid of the first character
  kCGViewer,   // the CG viewer on the first picture
  kSceneChara,  // the scene gallery's character selection
  kSceneGrid,  // the scene gallery's grid
  kHeroin,     // the heroine selection, from the story
  kPlace,      // the map, from the story
  kObject,     // the desk with its objects, from the story
  kShop,       // the shop, from the story
  kItems,      // the owned items, from the story
  kMiniGame,   // a mini-game from its start button on the title or the extras menu
};

struct SSweepList {
  const char* name;
  ETour tour;
};

constexpr SSweepList kLists[] = {
    {"mainControl", ETour::kStart},   {"game", ETour::kStory},        {"logo", ETour::kStart},
    {"title", ETour::kTitle},         {"gameMouse", ETour::kTitle},   {"Config", ETour::kConfig},
    {"load", ETour::kLoad},           {"save", ETour::kSave},         {"dataFile", ETour::kSave},
    {"SystemMenu", ETour::kMenu},     {"BackLog", ETour::kBackLog},   {"PrintMessage", ETour::kStory},
    {"messageWindow", ETour::kStory}, {"messageCursor", ETour::kStory}, {"optionButton", ETour::kStory},
    {"SelectMessage", ETour::kStory}, {"nameInput", ETour::kNameEntry}, {"omake", ETour::kExtras},
    {"selectcgchara", ETour::kCGChara}, {"SelectCG", ETour::kCGGrid},       {"PrintCG", ETour::kCGViewer},
    {"SelectSceneChara", ETour::kSceneChara}, {"SelectScene", ETour::kSceneGrid},
    {"SelectHeroin", ETour::kHeroin}, {"SelectPlace", ETour::kPlace},       {"SelectObject", ETour::kObject},
    {"selectobjecttype1", ETour::kObject}, {"shop", ETour::kShop},          {"PrintItem", ETour::kItems},
    {"miniGame", ETour::kMiniGame},
};

struct SValue {
  const char* label;
  int64_t value;
};
constexpr SValue kValues[] = {{"IntMax", INT_MAX}, {"IntMin", INT_MIN}, {"Big", 100000}};

constexpr int32_t kConfigMode = 12, kExtrasMode = 15, kNameEntryMode = 29;
constexpr int32_t kCGCharaMode = 16, kCGGridMode = 17, kSceneGridMode = 18, kSceneCharaMode = 20, kViewerMode = 23;
constexpr int32_t kHeroinMode = 31, kPlaceMode = 22, kObjectMode = 41, kShopMode = 48, kItemsMode = 47;
constexpr int32_t kMiniGameMode = 40;
// The mini-games' areas ("miniGame"): the first starts from the title, the
// others from a column on the extras menu.
constexpr int32_t kMiniGameAreas = 10;
// Frames a case runs: the story's tour reads two pages to the choice; a
// mini-game waits for its start button, then clicks its description away.
int TourFrames(ETour tour) {
  return tour == ETour::kStory ? 14 : tour == ETour::kMiniGame ? 16 : 10;
}
// The runs of a tour that every key at once is given: one for each mini-game.
int TourVariants(ETour tour) { return tour == ETour::kMiniGame ? kMiniGameAreas : 1; }

// The story the sweep plays: two pages under a speaker's name, a choice and
// its answer, at once from the first frame.
constexpr const char* kStoryScript = R"(.var answer = 102
start:
  msg "ひかり\r\n「おはよう。今日はいい天気だね」"
  msg "近くの小川から、水の音が聞こえてくる。"
  choice "「そうだね」", "「少し寒いかな」"
  {
    case 1 {
      answer = 1
      msg "ひかり\r\n「でしょう？　散歩に行こうよ」"
    }
    case 2 {
      answer = 2
      msg "ひかり\r\n「じゃあ、上着を取ってこよう」"
    }
  }
  endcall
)";

// The story of the gallery tours: every CG and scene of the demo marked seen.
constexpr const char* kSeenEverything = R"(start:
  cgflag 1, 1
  cgflag 1, 2
  cgflag 1, 3
  cgflag 1, 4
  cgflag 1, 5
  cgflag 2, 1
  cgflag 2, 2
  filmflag 1
  filmflag 2
  filmflag 3
  msg "ひかり\r\n「おはよう。今日はいい天気だね」"
  endcall
)";

// The stories of the selection screens: the variables of the demo's detour
// (demo/game/spt/select.sps) set, then the screen opened by its user command.
constexpr const char* kSelectionVars = R"(.var heroin1 = 110
.var heroin2 = 111
.var heroin3 = 112
.var heroinNext = 113
.var placeOpen = 116
.var placeSea = 117
.var charaPark = 118
.var charaStreet = 119
.var objectType = 121
.var ribbonOn = 124
.var points = 125
.var teaSale = 126
.var teaOwned = 127
.var bouquetSale = 128
.var mapSale = 130
.var charmSale = 132
.var charmOwned = 133
.var letterLevel = 135
start:
  heroin1 = 1
  heroin2 = 1
  heroin3 = 1
  heroinNext = 1
  placeOpen = 1
  charaPark = 1
  charaStreet = 2
  objectType = 1
  ribbonOn = 3
  points = 100
  teaSale = 1
  bouquetSale = 1
  mapSale = 1
  charmSale = 1
  teaOwned = 2
  charmOwned = 1
  letterLevel = 1
)";

std::string StoryFor(ETour tour) {
  const char* command = tour == ETour::kHeroin   ? "usercmd 2"
                        : tour == ETour::kPlace  ? "usercmd 3"
                        : tour == ETour::kObject ? "usercmd 4 1"
                        : tour == ETour::kShop   ? "usercmd 5"
                        : tour == ETour::kItems  ? "usercmd 6"
                                                 : nullptr;
  if (command) return std::string(kSelectionVars) + "  " + command + "\n  msg \"一日が過ぎた。\"\n  endcall\n";
  switch (tour) {
    case ETour::kCGChara:
    case ETour::kCGGrid:
    case ETour::kCGViewer:
    case ETour::kSceneChara:
    case ETour::kSceneGrid:
      return kSeenEverything;
    default:
      return kStoryScript;
  }
}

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

// Takes the game to the tour's screen and moves the pointer over it.
void Tour(CDemoPlay& play, CGameCallBack& g, ETour tour, int frame, std::vector<int32_t>& modes, int variant = 0) {
    const int32_t mode = g.CurrentModeNumber();
    if (modes.empty() || modes.back() != mode) modes.push_back(mode);
    auto enter = [&g](int32_t next) {
      g.SetNextMode(next);
      g.ApplyModeChange();
      SetAllPrintFlag();
    };
    auto story = [&g] {
      g.StartGame(0, 0, -1, 0);
      g.SetScriptRun(1);
    };
    // Only the last frame is kept of what the window shows.
    if (frame == 1) play.folder.host.windows.Window()->KeepFrames(1);
    // The pointer sweeps the screen, clicking every third frame.
    const int32_t x = 40 + (frame * 157) % 720, y = 30 + (frame * 113) % 540;
    play.Point(x, y);
    switch (tour) {
      case ETour::kStart:
        return;
      case ETour::kTitle:
        if (frame == 1) enter(kTitle);
        break;
      case ETour::kStory:
        if (frame == 1) story();
        break;
      case ETour::kMenu:
      case ETour::kBackLog:
      case ETour::kSave:
      case ETour::kNameEntry:
        if (frame == 1) story();
        if (frame == 3) {
          const int32_t target = tour == ETour::kMenu      ? kMenu
                                 : tour == ETour::kBackLog ? kBackLog
                                 : tour == ETour::kSave    ? kSave
                                                           : kNameEntryMode;
          enter(tour == ETour::kNameEntry ? target : g.OpenSystemMode(target, kMessage));
        }
        if (frame < 4) return;
        break;
      case ETour::kLoad:
      case ETour::kConfig:
        if (frame == 1) enter(g.OpenSystemMode(tour == ETour::kLoad ? kLoad : kConfigMode, kTitle));
        break;
      case ETour::kExtras:
        if (frame == 1) enter(kExtrasMode);
        break;
      case ETour::kSettings:
        if (frame == 1) enter(g.OpenSystemMode(kConfigMode, kTitle));
        if (frame == 8) story();
        break;
      case ETour::kCGChara:
      case ETour::kCGGrid:
      case ETour::kCGViewer:
      case ETour::kSceneChara:
      case ETour::kSceneGrid:
        if (frame == 1) story();
        if (frame == 3) {
          if (CCGList* cgs = g.GetCGList()) {
            cgs->SetCurrentChara(0);
            cgs->SetCurrentCG(0);
          }
          enter(tour == ETour::kCGChara      ? kCGCharaMode
                : tour == ETour::kCGGrid     ? kCGGridMode
                : tour == ETour::kCGViewer   ? kViewerMode
                : tour == ETour::kSceneChara ? kSceneCharaMode
                                             : kSceneGridMode);
        }
        if (frame < 4) return;
        break;
      case ETour::kHeroin:
      case ETour::kPlace:
      case ETour::kObject:
      case ETour::kShop:
      case ETour::kItems:
        if (frame == 1) story();
        if (frame < 4) return;
        break;
      case ETour::kMiniGame: {
        // The start button is pointed at and clicked until the game starts;
        // then the description pages are clicked away and the game clicked at.
        const bool onTitle = variant == 0;
        if (frame == 1) enter(onTitle ? kTitle : kExtrasMode);
        if (mode != kMiniGameMode) {
          if (frame > 1) play.Click(670, onTitle ? 550 : 110 + 48 * (variant - 1));
          return;
        }
        break;
      }
    }
    if (frame % 3 == 0) play.Click(x, y);
}

// The screen the tour is for.
int32_t TargetMode(ETour tour) {
    switch (tour) {
      case ETour::kStart: return 2;
      case ETour::kTitle: return kTitle;
      case ETour::kStory: return kChoice;
      case ETour::kMenu: return kMenu;
      case ETour::kBackLog: return kBackLog;
      case ETour::kSave: return kSave;
      case ETour::kLoad: return kLoad;
      case ETour::kConfig: return kConfigMode;
      case ETour::kNameEntry: return kNameEntryMode;
      case ETour::kExtras: return kExtrasMode;
      case ETour::kSettings: return kMessage;
      case ETour::kCGChara: return kCGCharaMode;
      case ETour::kCGGrid: return kCGGridMode;
      case ETour::kCGViewer: return kViewerMode;
      case ETour::kSceneChara: return kSceneCharaMode;
      case ETour::kSceneGrid: return kSceneGridMode;
      case ETour::kHeroin: return kHeroinMode;
      case ETour::kPlace: return kPlaceMode;
      case ETour::kObject: return kObjectMode;
      case ETour::kShop: return kShopMode;
      case ETour::kItems: return kItemsMode;
      case ETour::kMiniGame: return kMiniGameMode;
    }
    return 0;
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
  for (const SCase& c : plan) {
    const size_t n = c.line;
    const int variant = c.variant;
    ++cases;
    const std::string key = n < lines.size() ? lines[n].key : std::string("every key");
    // Named on stderr first: a sanitizer ends the process at its first report.
    std::fprintf(stderr, "case: %s %s %lld (%d)\n", list.name, key.c_str(), static_cast<long long>(value.value),
                 variant);
    play.folder.Write(listPath, WithValue(lines, n, value.value));
    play.folder.Write("sav/sysfile2.sav", systemFile);
    play.folder.host.messageBoxes.Clear();
    ResetProcessFileState();
    int frames = 0;
    modes.clear();
    play.Run(
        [&](CGameCallBack& g, int frame) {
          frames = frame;
          Tour(play, g, list.tour, frame, modes, variant);
        },
        TourFrames(list.tour));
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
                           return std::string(kLists[std::get<0>(info.param)].name) + "_" +
                                  kValues[std::get<1>(info.param)].label;
                         });

}  // namespace
}  // namespace tsumugi
