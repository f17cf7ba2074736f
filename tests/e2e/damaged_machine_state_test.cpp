// Saved script-machine states that cannot be restored, over every path that
// restores one from a file: the route chart's block save point (after はい in
// its go-back dialog), a save slot through the load screen and the quick slot.
// Each case damages the game status of a good file the demo wrote itself: the
// call-stack form word set to a value that is no form, or the four machine
// blocks filled with one byte. The game refuses the file with its message box,
// the screen it was on stays usable (the chart jumps back with a good file, the
// load screen is left with its back button, the story reads on after the quick
// load), and no file in the save folder changes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/FixedTexts.h"
#include "data/GameStatusLayout.h"
#include "e2e/DemoPlay.h"
#include "modes/gamesystem/CCommonChartMenu.h"

namespace tsumugi {
namespace {

using namespace testing;
namespace gs = game_status;
namespace fs = std::filesystem;

struct SStatusDamage {
  std::string label;
  int32_t form = 0;  // the call-stack form word, when fill is 0
  uint8_t fill = 0;  // the byte the machine blocks are filled with
};

std::vector<SStatusDamage> Damages() {
  std::vector<SStatusDamage> d;
  for (int32_t form : {1000, INT_MAX, INT_MIN, -1}) d.push_back({"call-stack form " + std::to_string(form), form, 0});
  for (uint8_t fill : {0xFF, 0x7F, 0x41}) d.push_back({"machine blocks of byte " + std::to_string(fill), 0, fill});
  return d;
}

// The file's bytes with the game status at statusAt damaged.
std::string Damaged(std::string bytes, size_t statusAt, const SStatusDamage& d) {
  auto* status = reinterpret_cast<uint8_t*>(bytes.data()) + statusAt;
  if (d.fill != 0) {
    std::memset(status + gs::kMachineBlocks, d.fill, gs::kMachineBlockSize * gs::kMachineCount);
  } else {
    WriteLE32(status + gs::kCallStackForm, d.form);
  }
  return bytes;
}

// Every file of the save folder with its bytes.
std::map<std::string, std::string> SaveFolder(const CTempGameFolder& folder) {
  std::map<std::string, std::string> files;
  const fs::path root = fs::path(folder.Path()) / "sav";
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string relative = fs::relative(e.path(), folder.Path()).generic_string();
    files[relative] = folder.Read(relative);
  }
  return files;
}

bool RefusalShown(CDemoPlay& play, size_t before) {
  const auto& shown = play.folder.host.messageBoxes.Shown();
  for (size_t i = before; i < shown.size(); ++i)
    if (shown[i].text == FixedText(EFixedText::kSaveSlotLoadRefused)) return true;
  return false;
}

// What one damaged file did.
struct SOutcome {
  bool refused = false;    // the refusal box was shown
  bool stayed = false;     // the screen it was on stayed current
  bool filesKept = false;  // the save folder as it was before
};

void ExpectRefusals(const std::vector<SStatusDamage>& damages, const std::vector<SOutcome>& outcomes) {
  ASSERT_EQ(outcomes.size(), damages.size());
  for (size_t i = 0; i < damages.size(); ++i) {
    EXPECT_TRUE(outcomes[i].refused) << damages[i].label;
    EXPECT_TRUE(outcomes[i].stayed) << damages[i].label;
    EXPECT_TRUE(outcomes[i].filesKept) << damages[i].label;
  }
}

// The demo's chart (see demo_chart_test): the morning block.
constexpr int32_t kChartSlot = 140;
constexpr int32_t kMorningX = 500, kMorningY = 110;

TEST(DamagedMachineState, ChartSlotIsRefusedAndTheChartJumpsBackWithAGoodOne) {
  CDemoPlay play;
  const std::vector<SStatusDamage> damages = Damages();
  std::vector<SOutcome> outcomes;
  int titleFrames = 0, choiceFrames = 0, chartVisits = 0, chartFrames = 0, waited = 0, caseFrame = 0;
  bool inChart = false, jumpedBack = false;
  std::string goodSlot;
  std::map<std::string, std::string> before;
  size_t boxesBefore = 0;
  play.Run(
      [&](CGameCallBack& g, int) {
        auto* chart = dynamic_cast<CCommonChartMenu*>(g.GetModeObject(kChart));
        const int32_t mode = g.CurrentModeNumber();
        if (play.AnswerNameEntry() || play.LeaveStatusScreens()) return;
        if (mode == kTitle) {
          if (chartVisits == 0 && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
          return;
        }
        if (mode == kChoice) {
          if (chartVisits >= 2) {
            // The good save point took the story back to the morning's choice.
            jumpedBack = g.GetVar(kChartSlot) == 1;
            play.Stop();
            return;
          }
          if (++choiceFrames % 12 == 8) play.Click(300, 450);
          return;
        }
        choiceFrames = 0;
        if (mode == kChart && chart) {
          if (!inChart) {
            inChart = true;
            chartFrames = 0;
            ++chartVisits;
          }
          ++chartFrames;
          if (chartVisits == 1) {
            play.AnswerChart();
            return;
          }
          // After the evening: each damaged morning save point in turn, then the good one.
          if (chartFrames < 10) return;
          if (goodSlot.empty()) goodSlot = play.folder.Read("sav/chart1/slot1.dat");
          const size_t n = outcomes.size();
          ++caseFrame;
          if (caseFrame == 1) {
            if (n < damages.size()) play.folder.Write("sav/chart1/slot1.dat", Damaged(goodSlot, 0, damages[n]));
            else play.folder.Write("sav/chart1/slot1.dat", goodSlot);
            before = SaveFolder(play.folder);
            boxesBefore = play.folder.host.messageBoxes.Shown().size();
            play.Click(kMorningX, kMorningY);
          }
          if (caseFrame == 6 && chart->DialogOpen()) play.Click(kChartYesX, kChartYesY);
          if (caseFrame == 40 && n < damages.size()) {
            SOutcome o;
            o.refused = RefusalShown(play, boxesBefore);
            o.stayed = chart->DialogOpen() == 0;
            o.filesKept = SaveFolder(play.folder) == before;
            outcomes.push_back(o);
            caseFrame = 0;
          }
          return;
        }
        if (inChart) {
          inChart = false;
          if (chartVisits >= 2 && outcomes.size() < damages.size()) {
            // The chart was left with a damaged save point: the case failed.
            SOutcome o;
            o.refused = RefusalShown(play, boxesBefore);
            o.filesKept = SaveFolder(play.folder) == before;
            outcomes.push_back(o);
            play.Stop();
            return;
          }
        }
        const std::string page = play.UpdateWaitingPage();
        waited = play.Waited();
        if (page.empty()) return;
        if (waited == 0) play.Point(400, 300);
        if (waited == 2) play.Click(400, 300);
      },
      4000);
  ASSERT_GE(chartVisits, 2) << "the chart after the evening";
  ExpectRefusals(damages, outcomes);
  EXPECT_TRUE(jumpedBack) << "a good save point still takes the story back";
}

// The demo's system menu and load screen (see demo_save_load_test).
constexpr int32_t kMenuLoadX = 650, kMenuLoadY = 75;
constexpr int32_t kCell1X = 285 + 116, kCell1Y = 70 + 75;  // slot 1
constexpr int32_t kBackX = 700, kBackY = 574;
constexpr size_t kSlotStatusAt = 96;  // the game status in a save slot file
constexpr int32_t kQuickLoad = 5;     // the game's quick-load command
constexpr int32_t kQuickLoadKey = 'W';  // the demo's "quickLoadKey"
constexpr const char* kBrook = "近くの小川から、水の音が聞こえてくる。";

TEST(DamagedMachineState, SaveSlotAndQuickSlotAreRefusedAndTheStoryReadsOn) {
  CDemoPlay play;
  const std::vector<SStatusDamage> damages = Damages();
  std::vector<SOutcome> quick, screen;
  int titleFrames = 0, waited = 0;
  std::string good;
  std::map<std::string, std::string> before;
  size_t boxesBefore = 0;
  bool quickPressed = false, quickLoadedBack = false, readOn = false;
  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (play.AnswerNameEntry() || play.AnswerChart()) return;
        const int inMode = play.FramesInMode();
        const std::string page = play.UpdateWaitingPage();
        waited = play.Waited();
        if (mode == kTitle) {
          if (++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
          return;
        }
        if (mode == kChoice) {
          if (inMode == 8) play.Click(300, 450);
          return;
        }
        if (mode == kMenu) {
          if (inMode == 30) play.Click(kMenuLoadX, kMenuLoadY);
          return;
        }
        if (mode == kLoad) {
          if (inMode == 15) {
            before = SaveFolder(play.folder);
            boxesBefore = play.folder.host.messageBoxes.Shown().size();
            play.Click(kCell1X, kCell1Y);
          }
          if (inMode == 60) {
            // The load screen took the refusal and browses again.
            SOutcome o;
            o.refused = RefusalShown(play, boxesBefore);
            o.stayed = true;
            o.filesKept = SaveFolder(play.folder) == before;
            screen.push_back(o);
            before.clear();
            play.Click(kBackX, kBackY);
          }
          return;
        }
        if (!before.empty() && mode != kMessage) {
          // A damaged slot took the game elsewhere: the case failed.
          const SOutcome o{RefusalShown(play, boxesBefore), false, SaveFolder(play.folder) == before};
          (quickPressed ? quick : screen).push_back(o);
          quickPressed = false;
          before.clear();
        }
        if (page.empty()) return;
        if (waited == 0) play.Point(400, 300);
        // Every fourth frame a page waits, one step.
        if (waited < 4 || waited % 4 != 0) return;
        if (good.empty()) {
          // On to the brook; there a quick save, which is also slot 1's save.
          if (page != kBrook) play.Click(400, 300);
          else if (!play.folder.Exists("sav/data0.sav")) play.Key('Q');
          else good = play.folder.Read("sav/data0.sav");
          return;
        }
        if (page != kBrook) {
          // Read on past the brook after the good quick load: the story goes on.
          readOn = quickLoadedBack;
          if (readOn || screen.size() < damages.size()) play.Stop();
          else play.Click(400, 300);
          return;
        }
        if (quickPressed) {
          // The quick-load key was refused: the brook still waits.
          quick.push_back({RefusalShown(play, boxesBefore), true, SaveFolder(play.folder) == before});
          quickPressed = false;
          before.clear();
          return;
        }
        if (quick.size() < damages.size()) {
          play.folder.Write("sav/data0.sav", Damaged(good, kSlotStatusAt, damages[quick.size()]));
          before = SaveFolder(play.folder);
          boxesBefore = play.folder.host.messageBoxes.Shown().size();
          play.Key(kQuickLoadKey);
          quickPressed = true;
          return;
        }
        if (screen.size() < damages.size()) {
          play.folder.Write("sav/data1.sav", Damaged(good, kSlotStatusAt, damages[screen.size()]));
          play.Key('M');  // the system menu, then its load screen
          return;
        }
        if (!quickLoadedBack) {
          play.folder.Write("sav/data0.sav", good);
          quickLoadedBack = g.QuickSaveLoad(kQuickLoad) == 0;
          return;
        }
        play.Click(400, 300);
      },
      6000);
  ASSERT_FALSE(good.empty()) << "the quick save at the brook";
  ExpectRefusals(damages, quick);
  ExpectRefusals(damages, screen);
  EXPECT_TRUE(quickLoadedBack) << "the good quick slot still loads";
  EXPECT_TRUE(readOn) << "the story reads on after it";
}

}  // namespace
}  // namespace tsumugi
