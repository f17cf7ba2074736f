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

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "data/CCommonSystemFile.h"
#include "e2e/DemoPlay.h"
#include "e2e/ScreenTour.h"
#include "e2e/SweepParts.h"
#include "e2e/SweepStory.h"
#include "graphics/FullRedraw.h"

namespace tsumugi {
namespace {

using namespace testing;
namespace fs = std::filesystem;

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
    {"notice", ETour::kStory},
    {"SelectMessage", ETour::kStory}, {"nameInput", ETour::kNameEntry}, {"omake", ETour::kExtras},
    {"selectcgchara", ETour::kCGChara}, {"SelectCG", ETour::kCGGrid},       {"PrintCG", ETour::kCGViewer},
    {"SelectSceneChara", ETour::kSceneChara}, {"SelectScene", ETour::kSceneGrid},
    {"SelectHeroin", ETour::kHeroin}, {"SelectPlace", ETour::kPlace},       {"SelectObject", ETour::kObject},
    {"selectobjecttype1", ETour::kObject}, {"shop", ETour::kShop},          {"PrintItem", ETour::kItems},
    {"miniGame", ETour::kMiniGame},   {"PrintStatus", ETour::kStatus}, {"PrintParty", ETour::kParty},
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

// One case of a list: a numeric key alone, or (line past the last) every
// numeric key at once (sums and products of two keys), in a variant of the tour.
struct SCase {
  size_t line;
  int variant;
};

// The cases of a list: each numeric key alone, in the variant the key names
// or one in turn, and every key at once in every variant; ordered by variant
// (every key at once after the keys alone) so that a part of them tours few
// variants.
std::vector<SCase> Cases(const std::vector<SListLine>& lines, ETour tour) {
  std::vector<SCase> cases;
  for (size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].valueAt != std::string::npos) cases.push_back({n, VariantOfKey(tour, lines[n].key, cases.size())});
  }
  if (cases.empty()) return cases;
  for (int v = 0; v < TourVariants(tour); ++v) cases.push_back({lines.size(), v});
  std::stable_sort(cases.begin(), cases.end(), [](const SCase& a, const SCase& b) { return a.variant < b.variant; });
  return cases;
}

// A list's cases are shared out over tests of about this much work each, so
// that no test runs long; a start with every key at once does the work of a
// few with one key.
constexpr size_t kWorkPerPart = 20, kEveryKeyWork = 4;

size_t Work(const SCase& c, size_t lineCount) { return c.line < lineCount ? 1 : kEveryKeyWork; }

size_t Work(const std::vector<SCase>& cases, size_t lineCount) {
  size_t work = 0;
  for (const SCase& c : cases) work += Work(c, lineCount);
  return work;
}

// One test: a list at a value, and which part of its cases.
struct SPart {
  size_t list, value;
  size_t part, parts;
};

std::ostream& operator<<(std::ostream& os, const SPart& p) {
  return os << kLists[p.list].name << " " << kValues[p.value].value << " part " << p.part + 1 << " of " << p.parts;
}

// The part's share of the cases: those that start within its share of the
// work. Taken from the cases the list has when the test runs, so that a list
// grown since the tests were counted still has every case run.
std::vector<SCase> Share(const std::vector<SCase>& cases, size_t lineCount, const SPart& part) {
  const auto [begin, end] = PartShare(Work(cases, lineCount), part.part, part.parts);
  std::vector<SCase> share;
  size_t at = 0;
  for (const SCase& c : cases) {
    if (at >= begin && at < end) share.push_back(c);
    at += Work(c, lineCount);
  }
  return share;
}

// The tests, counted from the demo's lists as the build wrote them.
std::vector<SPart> Parts() {
  std::vector<SPart> parts;
  for (size_t l = 0; l < std::size(kLists); ++l) {
    std::ifstream in(fs::path(TSUMUGI_BUILD_DIR) / "demo" / "init" / (std::string(kLists[l].name) + ".xtx"),
                     std::ios::binary);
    const std::vector<SListLine> lines =
        SplitList(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    const size_t n = PartCount(Work(Cases(lines, kLists[l].tour), lines.size()), kWorkPerPart);
    for (size_t v = 0; v < std::size(kValues); ++v) {
      for (size_t p = 0; p < n; ++p) parts.push_back({l, v, p, n});
    }
  }
  return parts;
}

class SetupExtremes : public ::testing::TestWithParam<SPart> {};

TEST_P(SetupExtremes, EveryNumericKeyStartsClean) {
  const SPart& part = GetParam();
  const SSweepList& list = kLists[part.list];
  const SValue& value = kValues[part.value];
  CDemoPlay play;
  const fs::path game = play.folder.Path();
  ASSERT_NO_FATAL_FAILURE(WriteSweepStory(game.string(), StoryFor(list.tour).c_str()));
  const std::string listPath = std::string("init/") + list.name + ".xtx";
  const std::string original = play.folder.Read(listPath);
  const std::vector<SListLine> lines = SplitList(original);
  const std::vector<SCase> all = Cases(lines, list.tour);
  ASSERT_FALSE(all.empty()) << list.name << " has no numeric key";
  const std::vector<SCase> cases = Share(all, lines.size(), part);
  if (cases.empty()) GTEST_SKIP() << list.name << " has fewer keys than when the tests were counted";

  // As shipped, the tour reaches its screen in the first variant and in every
  // variant the part's cases run; the system file the first leaves is the one
  // every case starts from.
  std::vector<int32_t> modes;
  std::string systemFile;
  std::vector<int> variants = {0};
  for (const SCase& c : cases) {
    if (std::find(variants.begin(), variants.end(), c.variant) == variants.end()) variants.push_back(c.variant);
  }
  for (const int variant : variants) {
    if (variant == 0) {
      play.Run([&](CGameCallBack& g, int frame) { Tour(play, g, list.tour, frame, modes, variant); },
               TourFrames(list.tour));
      systemFile = play.folder.Read("sav/sysfile2.sav");
    } else {
      RunTour(play, list.tour, systemFile, modes, variant);
    }
    ASSERT_NE(std::find(modes.begin(), modes.end(), TargetMode(list.tour)), modes.end())
        << "the tour of " << list.name << " (" << variant << ") does not reach its screen";
  }

  for (const SCase& c : cases) {
    const size_t n = c.line;
    const std::string key = n < lines.size() ? lines[n].key : std::string("every key");
    // Named on stderr first: a sanitizer ends the process at its first report.
    std::fprintf(stderr, "case: %s %s %lld (%d)\n", list.name, key.c_str(), static_cast<long long>(value.value),
                 c.variant);
    play.folder.Write(listPath, WithValue(lines, n, value.value));
    const int frames = RunTour(play, list.tour, systemFile, modes, c.variant);
    EXPECT_TRUE(frames > 0 || !play.folder.host.messageBoxes.Shown().empty())
        << list.name << " " << key << " " << value.value << ": neither ran nor said why";
  }
  play.folder.Write(listPath, original);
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

// The fields set at once in one case: [first, end) of kSystemFields.
struct SFieldCase {
  size_t first, end;
};

// Each field alone, then all of each half of them at once.
std::vector<SFieldCase> FieldCases() {
  constexpr size_t kCount = std::size(kSystemFields), kHalf = kCount / 2;
  std::vector<SFieldCase> cases;
  for (size_t n = 0; n < kCount; ++n) cases.push_back({n, n + 1});
  cases.push_back({0, kHalf});
  cases.push_back({kHalf, kCount});
  return cases;
}

// Starts through the configuration screen in one test.
constexpr size_t kFieldCasesPerPart = 12;

// The value, and which part of the cases.
struct SFieldPart {
  size_t value, part, parts;
};

std::ostream& operator<<(std::ostream& os, const SFieldPart& p) {
  return os << kValues[p.value].value << " part " << p.part + 1 << " of " << p.parts;
}

std::vector<SFieldPart> FieldParts() {
  std::vector<SFieldPart> parts;
  const size_t n = PartCount(FieldCases().size(), kFieldCasesPerPart);
  for (size_t v = 0; v < 2; ++v) {  // INT_MAX and INT_MIN
    for (size_t p = 0; p < n; ++p) parts.push_back({v, p, n});
  }
  return parts;
}

class SystemFileExtremes : public ::testing::TestWithParam<SFieldPart> {};

TEST_P(SystemFileExtremes, EveryFieldStartsClean) {
  const SFieldPart& part = GetParam();
  const SValue& value = kValues[part.value];
  const std::vector<SFieldCase> cases = FieldCases();
  const auto [first, end] = PartShare(cases.size(), part.part, part.parts);
  CDemoPlay play;
  ASSERT_NO_FATAL_FAILURE(WriteSweepStory(play.folder.Path(), kStoryScript));
  std::vector<int32_t> modes;
  auto tour = [&](CGameCallBack& g, int frame) { Tour(play, g, ETour::kSettings, frame, modes); };
  play.Run(tour, kSettingsTourFrames);
  ASSERT_NE(std::find(modes.begin(), modes.end(), kConfigMode), modes.end());
  ASSERT_NE(std::find(modes.begin(), modes.end(), kMessage), modes.end());
  const std::string systemFile = play.folder.Read("sav/sysfile2.sav");
  ASSERT_EQ(systemFile.size(), static_cast<size_t>(SF::kFileSize));

  for (size_t i = first; i < end; ++i) {
    const SFieldCase& c = cases[i];
    const std::string name = c.end == c.first + 1 ? std::string(kSystemFields[c.first].name)
                                                  : std::string("every field from ") + kSystemFields[c.first].name +
                                                        " to " + kSystemFields[c.end - 1].name;
    std::fprintf(stderr, "case: system file %s %lld\n", name.c_str(), static_cast<long long>(value.value));
    std::string bytes = systemFile;
    for (size_t f = c.first; f < c.end; ++f) {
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

INSTANTIATE_TEST_SUITE_P(Fields, SystemFileExtremes, ::testing::ValuesIn(FieldParts()), [](const auto& info) {
  return std::string(kValues[info.param.value].label) + PartName(info.param.part, info.param.parts);
});

INSTANTIATE_TEST_SUITE_P(DemoLists, SetupExtremes, ::testing::ValuesIn(Parts()), [](const auto& info) {
  const SPart& part = info.param;
  return std::string(kLists[part.list].name) + "_" + kValues[part.value].label + PartName(part.part, part.parts);
});

}  // namespace
}  // namespace tsumugi
