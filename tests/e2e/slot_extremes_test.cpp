// Extreme words in a save slot: a story with music, a looping sound, a voice
// and two layers under an effect is quick-saved, and then each word the load
// uses (the game-status fields, the records of the playing sound and voice
// channels, the records of both layers) is set in turn to INT_MIN and INT_MAX
// in the quick slot, which is loaded back with the quick-load key and played
// on for a few frames. Under the sanitizers every such load must run clean.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "data/GameStatusLayout.h"
#include "e2e/DemoPlay.h"
#include "e2e/SweepParts.h"
#include "e2e/SweepStory.h"
#include "effects/CLayerRecord.h"

namespace tsumugi {
namespace {

using namespace testing;
namespace gs = game_status;

// The chunks of a slot the sweep reaches into, by their place in the file.
constexpr size_t kGameStatusAt = 96, kGameVarAt = 60032, kEffectAt = 68960;
// A story variable that each case's slot sets to the case's number, so that
// the load is seen to have happened.
constexpr int32_t kMarkerVar = 150;
constexpr int kFramesPerLoad = 6;
constexpr int32_t kQuickLoad = 5;  // the game's quick-load command

constexpr const char* kStoryScript = R"(start:
  loaddwq 0, "bg01"
  loaddwq 5, "ta01"
  music 1, 0
  se 2, 2, 0, 1
  effect 5, 18
  voice "hk0001", 0
  msg "ひかり\r\n「おはよう。今日はいい天気だね」"
  msg "近くの小川から、水の音が聞こえてくる。"
  endcall
)";

struct SWord {
  std::string what;
  size_t at;  // in the slot file
};

// Every int32 field of the game status that the load reads, the records of
// sound-effect channel 2 (the looping brook) and voice channel 0, and the
// record words of layers 0 and 5 up to the first effect words.
std::vector<SWord> Words() {
  std::vector<SWord> words;
  auto status = [&](const char* what, int offset) { words.push_back({what, kGameStatusAt + offset}); };
  const struct {
    const char* name;
    int offset;
  } fields[] = {
      {"month", gs::kGameMonth},          {"day", gs::kGameDay},
      {"weekday", gs::kGameWeekday},      {"saved mode", gs::kSavedMode},
      {"call-stack form", gs::kCallStackForm}, {"depth", gs::kScriptDepth},
      {"script 1", gs::kScriptNumberDepth1}, {"script 2", gs::kScriptNumberDepth2},
      {"script 3", gs::kScriptNumberDepth3}, {"message number", gs::kMessageNumber},
      {"message texts", gs::kMessageTextCount}, {"message state", gs::kMessageState},
      {"choice number", gs::kChoiceNumber}, {"choice texts", gs::kChoiceTextCount},
      {"choice second", gs::kChoiceSecondCount}, {"music", gs::kMusicNumber},
      {"music parameter", gs::kMusicParameter}, {"music volume", gs::kMusicVolume},
      {"window active", gs::kMessageWindowActive}, {"frame time", gs::kFrameTime},
      {"special number", gs::kSpecialNumber}, {"heroine", gs::kSelectedHeroine},
      {"layer-off mask", gs::kLayerOffMask}, {"font-size type", gs::kMessageFontSizeType},
      {"layer-rename mask", gs::kLayerRenameMask}, {"window value", gs::kMessageWindowValue},
      {"message-cursor value", gs::kMessageCursorValue}, {"mouse-cursor value", gs::kMouseCursorValue},
      {"variant numbers 0-1", gs::kPictureVariantNumbers}, {"variant numbers 4-5", gs::kPictureVariantNumbers + 8},
      {"config value", gs::kConfigValue}, {"scene skip", gs::kSceneSkipFlag},
      {"choice value", gs::kChoiceValues}, {"auto message", gs::kMessageFlags},
      {"no click", gs::kMessageFlags + 4}, {"cannot skip", gs::kMessageFlags + 8},
  };
  for (const auto& f : fields) status(f.name, f.offset);
  for (int m = 0; m < gs::kMachineCount; ++m) {
    const std::string machine = "machine " + std::to_string(m);
    status((machine + " position").c_str(), gs::MachinePosition(m));
    status((machine + " gosub depth").c_str(), gs::MachineBlock(m));
    for (int w : {0, 1, gs::kCallSiteIdWords, gs::kCallStackWords - 1})
      status((machine + " call-stack word " + std::to_string(w)).c_str(), gs::CallStackWord(m, w));
  }
  for (int w = 0; w < gs::kChannelRecordSize / 4; ++w) {
    status(("sound channel 2 word " + std::to_string(w)).c_str(), gs::kSoundEffectRecords + 2 * gs::kChannelRecordSize + 4 * w);
    status(("voice channel 0 word " + std::to_string(w)).c_str(), gs::kVoiceRecords + 4 * w);
  }
  for (int layer : {0, 5}) {
    const size_t record = kEffectAt + 32 + static_cast<size_t>(CLayerRecord::kByteSize) * layer;
    for (int w = 0; w < 29 + 8; ++w)
      words.push_back({"layer " + std::to_string(layer) + " word " + std::to_string(w), record + 4 * w});
    for (int w = 253; w < 256; ++w)
      words.push_back({"layer " + std::to_string(layer) + " word " + std::to_string(w), record + 4 * w});
  }
  return words;
}

// Words loaded in one game.
constexpr size_t kWordsPerPart = 48;

// The value, and which part of the words.
struct SSlotPart {
  int32_t value;
  size_t part, parts;
};

std::ostream& operator<<(std::ostream& os, const SSlotPart& p) {
  return os << p.value << " part " << p.part + 1 << " of " << p.parts;
}

std::vector<SSlotPart> SlotParts() {
  std::vector<SSlotPart> parts;
  const size_t n = PartCount(Words().size(), kWordsPerPart);
  for (int32_t value : {INT_MIN, INT_MAX}) {
    for (size_t p = 0; p < n; ++p) parts.push_back({value, p, n});
  }
  return parts;
}

// The words are shared out in parts, each part in a game of its own.
class SlotExtremes : public ::testing::TestWithParam<SSlotPart> {};

TEST_P(SlotExtremes, EveryWordTheLoadUsesLoadsClean) {
  CDemoPlay play;
  ASSERT_NO_FATAL_FAILURE(WriteSweepStory(play.folder.Path(), kStoryScript));
  const SSlotPart& part = GetParam();
  const int32_t value = part.value;
  const std::vector<SWord> all = Words();
  const auto [first, end] = PartShare(all.size(), part.part, part.parts);
  const std::vector<SWord> words(all.begin() + static_cast<std::ptrdiff_t>(first),
                                 all.begin() + static_cast<std::ptrdiff_t>(end));
  std::string saved;
  size_t next = 0;
  int waited = 0, sinceLoad = 0;
  size_t loaded = 0;
  bool loadedBack = false;
  std::vector<std::string> lost;
  play.Run(
      [&](CGameCallBack& g, int frame) {
        if (frame == 1) {
          g.SetNextMode(kTitle);
          g.ApplyModeChange();
          g.StartGame(0, 0, -1, 0);
          g.SetScriptRun(1);
          return;
        }
        if (saved.empty()) {
          // The first page waits: a quick save, then the slot is at hand.
          if (!play.PageWaiting()) return;
          if (++waited == 2) play.Key('Q');
          if (waited > 2 && play.folder.Exists("sav/data0.sav")) saved = play.folder.Read("sav/data0.sav");
          return;
        }
        if (++sinceLoad < kFramesPerLoad) return;
        sinceLoad = 0;
        std::string bytes = saved;
        auto* b = reinterpret_cast<uint8_t*>(bytes.data());
        if (next == words.size()) {
          // Last the slot as saved: the story comes back.
          play.folder.Write("sav/data0.sav", bytes);
          loadedBack = g.QuickSaveLoad(kQuickLoad) == 0 && play.Page() == "ひかり\n「おはよう。今日はいい天気だね」";
          ++next;
          return;
        }
        if (next > words.size()) {
          play.Stop();
          return;
        }
        const SWord& w = words[next++];
        ASSERT_LT(w.at + 4, bytes.size()) << w.what;
        // Named on stderr first: a sanitizer ends the process at its first report.
        std::fprintf(stderr, "case: %s = %d\n", w.what.c_str(), value);
        WriteLE32(b + w.at, value);
        WriteLE32(b + kGameVarAt + 32 + 4 * kMarkerVar, static_cast<int32_t>(next));
        play.folder.Write("sav/data0.sav", bytes);
        // The quick load checks the slot whole first and refuses a damaged one,
        // changing nothing; a slot it takes is the game's afterwards.
        if (g.QuickSaveLoad(kQuickLoad) != 0) return;
        ++loaded;
        if (g.GetVar(kMarkerVar) != static_cast<int32_t>(next)) lost.push_back(w.what);
      },
      200 + kFramesPerLoad * static_cast<int>(words.size() + 3));
  ASSERT_FALSE(saved.empty()) << "the quick save";
  EXPECT_TRUE(loadedBack) << "the slot as saved loads back to its page";
  for (const std::string& what : lost) ADD_FAILURE() << "loaded without its variables: " << what;
  EXPECT_GT(loaded, words.size() / 2) << "most cases load";
}

INSTANTIATE_TEST_SUITE_P(Words, SlotExtremes, ::testing::ValuesIn(SlotParts()), [](const auto& info) {
  return std::string(info.param.value == INT_MIN ? "IntMin" : "IntMax") + PartName(info.param.part, info.param.parts);
});

}  // namespace
}  // namespace tsumugi
