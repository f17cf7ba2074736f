// The script's layer and picture commands on a whole game: pictures loaded
// onto layers from the folder of their first two letters, the variants chosen
// by a layer's variable and by renaming, effect starts with their refusals,
// cleared layers and destination rectangles.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "effects/CLayerRecord.h"
#include "graphics/CPicture.h"
#include "lib/DwqWriter.h"
#include "unit/core/ScriptGameRig.h"

namespace tsumugi {
namespace {

using testing::CScriptGameRig;
using testing::CTempGameFolder;

// A plain picture of the given size, so the size tells which file was loaded.
void WritePicture(CTempGameFolder& f, const std::string& path, int32_t width, int32_t height) {
  tools::SDwqPicture p;
  p.kind = '0';
  p.width = width;
  p.height = height;
  p.pixels.assign(size_t(width) * size_t(height), 0x00336699u);
  f.Write("dwq/" + path + ".dwq", tools::BuildDwq(p));
}

class ScriptLayers : public ::testing::Test {
 protected:
  explicit ScriptLayers(const std::string& settings = "renameTagNumber 3\r\nrenameTag1 A\r\nrenameTag2 \r\n")
      : rig(settings, [](CTempGameFolder& f) {
          WritePicture(f, "ev/ev01", 8, 4);
          WritePicture(f, "ev/ev01__2", 6, 2);
          WritePicture(f, "ev/ev01A", 5, 3);
          WritePicture(f, "ev/ev01__3", 7, 7);
        }) {}

  void Load(int32_t layer, const char* name) { rig.Game().SystemCommand(0x33330015, layer, name, 0); }
  CAllEffect& Effects() { return *rig.Game().GetEffectHolder()->manager; }
  CPicture& Picture(int32_t layer) { return *Effects().GetLayerPicture(layer); }
  const auto& Boxes() { return rig.folder.host.messageBoxes.Shown(); }

  CScriptGameRig rig;
};

TEST_F(ScriptLayers, APictureComesFromTheFolderOfItsFirstTwoLettersAndFillsTheLayer) {
  const size_t boxes = Boxes().size();
  Load(2, "ev01");
  EXPECT_EQ(Picture(2).width, 8);
  EXPECT_EQ(Boxes().size(), boxes);
  const CLayerRecord& r = Effects().records[2];
  EXPECT_EQ(r.active, 1);
  EXPECT_EQ(r.picture, 2);
  for (const SLayerRect& rect : {r.currentSource, r.startSource, r.endSource, r.currentDest, r.startDest, r.endDest}) {
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.w, 8);
    EXPECT_EQ(rect.h, 4);
  }
  // A missing picture shows the box and the layer is still made active.
  Load(4, "ev99");
  ASSERT_EQ(Boxes().size(), boxes + 1);
  EXPECT_EQ(Boxes().back().text, "ev\\ev99");
  EXPECT_EQ(Boxes().back().caption, "SystemCommand LOADDWQ ERROR");
  EXPECT_EQ(Effects().records[4].active, 1);
  // A preload fills the picture only.
  rig.Game().SystemCommand(0x3333001F, 6, "ev01", 0);
  EXPECT_EQ(Picture(6).width, 8);
  EXPECT_EQ(Effects().records[6].active, 0);
  // Skipping with the companion loads nothing.
  rig.Game().SkipFlags().fastForward = rig.Game().SkipFlags().companion = 1;
  Load(7, "ev01");
  EXPECT_EQ(Effects().records[7].active, 0);
}

TEST_F(ScriptLayers, ALayerVariableChoosesAVariantAndFallsBackToThePlainPicture) {
  auto& game = rig.Game();
  rig.Command(0x33330063, {3, 130});
  rig.Command(0x33330063, {40, 131});  // outside the layers: nothing
  game.SetVar(130, 2);
  Load(3, "ev01");
  EXPECT_EQ(Picture(3).width, 6);
  game.SetVar(130, 1);  // 1 and below: the plain picture
  Load(3, "ev01");
  EXPECT_EQ(Picture(3).width, 8);
  game.SetVar(130, 5);  // no such variant: the plain picture without a box
  const size_t boxes = Boxes().size();
  Load(3, "ev01");
  EXPECT_EQ(Picture(3).width, 8);
  EXPECT_EQ(Boxes().size(), boxes);
  game.config_.varControlLoadDWQErrorPrint = 1;
  Load(3, "ev01");
  ASSERT_EQ(Boxes().size(), boxes + 1);
  EXPECT_EQ(Boxes().back().text, "ev\\ev01__5");
  // The reset clears the layer variables.
  game.SystemCommand(0x33330012, 0, nullptr, 0);
  EXPECT_EQ(game.layerSwitches_[3], 0);
}

TEST_F(ScriptLayers, RenamingPicksATagANumberOrTheNumberedForm) {
  auto& game = rig.Game();
  game.renameLayerVarNumber_ = 140;
  rig.Value(0x33330060, 1 << 5);
  struct {
    int32_t layer, value, width;
  } cases[] = {
      {5, 1, 5},  // tag 1 "A": "ev01A"
      {5, 3, 7},  // r = N: "ev01__3"
      {5, 0, 8},  // 0: no variant
      {4, 3, 8},  // layer 4 takes no part in the renaming
  };
  for (const auto& c : cases) {
    game.SetVar(140, c.value);
    Load(c.layer, "ev01");
    EXPECT_EQ(Picture(c.layer).width, c.width) << c.value;
  }
  // Tag 2 is empty: the number form "ev012", missing here, so the plain one.
  game.SetVar(140, 2);
  Load(5, "ev01");
  EXPECT_EQ(Picture(5).width, 8);
}

TEST_F(ScriptLayers, EffectStartsAreRefusedForTheManagersOwnNumberAndOutsideTheRanges) {
  auto& game = rig.Game();
  const int32_t layers = game.GetEffectHolder()->scriptLayerCount;
  int32_t effect = -1;
  for (int32_t e = 2; e < 256 && effect < 0; ++e) {
    if (Effects().GetEffect(e)) effect = e;
  }
  ASSERT_GE(effect, 2);
  Load(1, "ev01");
  for (std::vector<int32_t> refused : {std::vector<int32_t>{1, 1}, {1, 256}, {1, -2}, {layers, effect}, {-1, effect}}) {
    rig.Command(0x33330013, refused);
    EXPECT_NE(Effects().records[1].scriptEffect, refused[1]);
  }
  rig.Command(0x33330013, {1, effect, 10});
  EXPECT_EQ(Effects().records[1].scriptEffect, effect);
  // Effect -1 and the clear command clear the layer; numbers outside the
  // script layers change nothing.
  rig.Command(0x33330013, {1, -1});
  EXPECT_EQ(Effects().records[1].active, 0);
  Load(1, "ev01");
  rig.Command(0x33330014, {1});
  EXPECT_EQ(Effects().records[1].active, 0);
  Load(0, "ev01");
  for (int32_t bad : {-1, layers, 32, 1000, INT32_MIN}) {
    rig.Command(0x33330014, {bad});
    rig.Command(0x33330013, {bad, -1});
  }
  EXPECT_EQ(Effects().records[0].active, 1);
}

TEST_F(ScriptLayers, RectanglesMoveTheStartEndAndCurrentDestinations) {
  Load(2, "ev01");
  rig.Command(0x33330016, {2, 1, 2, 3, 4, 5, 6, 7, 8});
  const CLayerRecord& r = Effects().records[2];
  EXPECT_EQ(r.startDest.x, 1);
  EXPECT_EQ(r.startDest.h, 4);
  EXPECT_EQ(r.endDest.x, 5);
  EXPECT_EQ(r.endDest.h, 8);
  EXPECT_EQ(r.currentDest.w, 3);
  EXPECT_EQ(r.currentSource.w, 8);
  const CLayerRecord before = Effects().records[0];
  rig.Command(0x33330016, {-1, 9, 9, 9, 9, 9, 9, 9, 9});
  rig.Command(0x33330016, {99, 9, 9, 9, 9, 9, 9, 9, 9});
  EXPECT_EQ(std::memcmp(&before, &Effects().records[0], sizeof before), 0);
}

}  // namespace
}  // namespace tsumugi
