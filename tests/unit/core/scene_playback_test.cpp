// Scene replay from the scene table: the scene's script loaded into the exec
// machine at its first entry, each next-scene entry stepping through the list,
// and the entries that cannot start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FixedTexts.h"
#include "data/CSceneCompletion.h"
#include "lib/SceneTableWriter.h"
#include "unit/core/ScriptGameRig.h"

namespace tsumugi {
namespace {

using testing::CScriptGameRig;
using testing::CTempGameFolder;

// Script 1 ("start") has the scene labels a, b and c; each shows its letter.
constexpr const char* kScript =
    "  msg \"before\"\n"
    ".scenes a\n"
    "a:\n  msg \"A\"\n  nextscene\n"
    "b:\n  msg \"B\"\n  nextscene\n"
    "c:\n  msg \"C\"\n  nextscene\n";

class ScenePlayback : public ::testing::Test {
 protected:
  ScenePlayback()
      : rig("", [](CTempGameFolder& f) {
          const std::vector<tools::SSceneCharacter> table = {
              {{1, {1, 3, 2}}, {-1, {-2}}, {1, {0, 1}}, {1, {9}}, {1, {1, 0, 3}}, {1, {1, 9}}},
          };
          f.Write("spt/scene.dat", tools::SceneTableBytes(table));
        }) {
    rig.WriteScript(kScript, "start");
    rig.Game().CreateSceneTables();
  }
  int Start(int32_t scene) {
    rig.Game().GetSceneCompletion()->SetReplayChara(0);
    rig.Game().GetSceneCompletion()->SetReplayScene(scene);
    return rig.Game().StartScene();
  }
  // Runs the exec machine to its next message and gives the message's text.
  std::string NextMessage() {
    for (int i = 0; i < 4; ++i) {
      const int r = rig.Machine(1).Exec();
      if (r == 0x22220001) return rig.Game().ScriptRequest().text;
      if (r != 0x5556000C) return "stopped " + std::to_string(r);
    }
    return "none";
  }
  // Runs to the next-scene entry and steps the list.
  int Step() {
    EXPECT_EQ(rig.Machine(1).Exec(), 0x5556000C);
    return rig.Game().StepScene();
  }

  CScriptGameRig rig;
};

TEST_F(ScenePlayback, EntriesAreVisitedInTheirListOrderUntilTheListEnds) {
  ASSERT_EQ(Start(0), 1);
  EXPECT_EQ(rig.Game().CallDepth(), 1);
  EXPECT_EQ(rig.Game().DepthScript(1), 1);
  EXPECT_EQ(rig.Game().ScriptRunFlag(), 1);
  EXPECT_EQ(NextMessage(), "A");
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(NextMessage(), "C");
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(NextMessage(), "B");
  EXPECT_EQ(Step(), 0);
  // A second replay starts again from the first entry.
  ASSERT_EQ(Start(0), 1);
  EXPECT_EQ(rig.Game().GetSceneCompletion()->ReplayStep(), 0);
  EXPECT_EQ(NextMessage(), "A");
}

TEST_F(ScenePlayback, NegativeNumbersCountByTheirSizeAndAZeroEntryEndsTheReplay) {
  ASSERT_EQ(Start(1), 1);
  EXPECT_EQ(NextMessage(), "B");
  EXPECT_EQ(Step(), 0);
  ASSERT_EQ(Start(4), 1);
  EXPECT_EQ(NextMessage(), "A");
  EXPECT_EQ(Step(), 0);
  // A later entry that names no label is reported, not passed over in silence.
  ASSERT_EQ(Start(5), 1);
  EXPECT_EQ(NextMessage(), "A");
  EXPECT_EQ(Step(), 1);
  const CErrorLines& lines = rig.Game().ErrorLines();
  ASSERT_GT(lines.Count(), 0);
  EXPECT_STREQ(lines.Line(lines.Count() - 1), "scene label not found: 8 in spt\\start.spt");
}

TEST_F(ScenePlayback, AnEntryThatNamesNoLabelCannotStart) {
  rig.Game().SetCallDepth(0);
  for (int32_t scene : {2, 3}) {
    const size_t boxes = rig.folder.host.messageBoxes.Shown().size();
    EXPECT_EQ(Start(scene), 0) << scene;
    ASSERT_EQ(rig.folder.host.messageBoxes.Shown().size(), boxes + 1);
    EXPECT_EQ(rig.folder.host.messageBoxes.Shown().back().text, FixedText(EFixedText::kSceneEntryBad));
    EXPECT_EQ(rig.folder.host.messageBoxes.Shown().back().caption, "ERROR");
    EXPECT_EQ(rig.Game().CallDepth(), 0);
  }
  // A character the table does not have starts nothing either.
  rig.Game().GetSceneCompletion()->SetReplayChara(5);
  EXPECT_EQ(rig.Game().StartScene(), 0);
  rig.Game().ReleaseSceneTables();
  EXPECT_EQ(rig.Game().StartScene(), 0);
  EXPECT_EQ(rig.Game().StepScene(), 0);
}

}  // namespace
}  // namespace tsumugi
