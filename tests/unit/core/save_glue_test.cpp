// The game's side of a save slot: a story with variables, layers with an
// effect and script positions is saved, changed and loaded back; damaged and
// foreign slots are refused with a message and leave the running game as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "core/CCommonGeneral.h"
#include "data/CSaveSlotFile.h"
#include "data/GameStatusLayout.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CMiniCGMaker.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "lib/DwqWriter.h"
#include "platform/CSoundEffectChannels.h"
#include "ui/CGameMouse.h"
#include "unit/core/ScriptGameRig.h"

namespace tsumugi {
namespace {

namespace gs = game_status;
using testing::CScriptGameRig;

// A mode without a picture or logic of its own. It gives the saved mode number a screen to return
// to, which a slot needs to be accepted, and counts how often it is entered.
class CStoryMode : public CCommonGeneral {
 public:
  using CCommonGeneral::CCommonGeneral;
  int Init() override { ++inits; return 0; }
  int Calcu() override { return -1; }
  int Print() override { return 0; }
  int inits = 0;
};

// Control script for machine 0. Its compiled code has to reach past position 40, where SetStory
// puts the machine, because a slot with a position beyond the script is refused.
constexpr const char* kControlScript =
    "  msg \"one\"\n"
    "  msg \"two\"\n"
    "  gosub inner\n"
    "  endcall\n"
    "inner:\n"
    "  msg \"three\"\n"
    "  return\n";

// Holds a running game with two scripts, a layer picture and two cursor designs. A test sets up
// the story, takes a snapshot, writes it to a slot, changes the story and loads the slot again;
// Machine(0) runs the control script and Machine(1) the story script.
class SaveGlue : public ::testing::Test {
 protected:
  SaveGlue()
      : rig_("", [](testing::CTempGameFolder& folder) {
          // One small opaque picture of a single colour serves the layer and both cursors, since
          // the tests tell them apart by name and not by pixels.
          tools::SDwqPicture picture;
          picture.width = 4;
          picture.height = 4;
          picture.pixels.assign(16, 0x00336699);
          picture.mask.assign(16, 255);
          folder.Write("dwq/bg/bg01.dwq", tools::BuildDwq(picture));
          // Two cursor designs chosen by the script.
          folder.Write("init/gameMouse.xtx", "mouseNumberScript 2\r\nfilenameMouse1 cur_a\r\nfilenameMouse2 cur_b\r\n");
          folder.Write("dwq/sys/cur_a.dwq", tools::BuildDwq(picture));
          folder.Write("dwq/sys/cur_b.dwq", tools::BuildDwq(picture));
        }) {
    rig_.WriteScript(kControlScript, "sys");
    rig_.WriteScript("  msg \"a\"\n  msg \"b\"\n  msg \"c\"\n  endcall\n", "start");
    EXPECT_EQ(Machine(0).LoadScript("spt\\sys.spt"), 1);
    // The thumbnail service is made here just when the game has none yet, and the flag lets the
    // destructor release no more than this fixture made.
    if (!Game().GetMiniCGMaker()) {
      Game().CreateSaveThumbnailServices();
      ownThumbnail_ = true;
    }
    Game().SetModeObject(10, new CStoryMode(&Game()));
    Game().SetModeObject(9, new CStoryMode(&Game()));
    // This is the mode a snapshot stores as the saved mode, so loading a slot returns to mode 10
    // unless a test sets another.
    Game().SetSystemReturnMode(10);
  }
  ~SaveGlue() override {
    if (ownThumbnail_) Game().ReleaseSaveThumbnailServices();
  }

  testing::CScriptTestGame& Game() { return rig_.Game(); }
  CScript& Machine(int m) { return rig_.Machine(m); }
  CAllEffect& Effects() { return *Game().GetEffectHolder()->manager; }

  // The story as the test sets it: variables in every range, layer 5 showing a
  // picture with effect 0 and a parameter, the exec machine one call deep in
  // "start" at its second message, the control machine past its first one.
  void SetStory() {
    // One variable on each side of the borders between story and kept variables, each holding its
    // number plus 1, so 150 holds 151.
    for (int32_t v : {50, 150, 500, 1500}) Game().SetVar(v, v + 1);
    CLayerRecord& record = Effects().records[5];
    record.active = 1;
    record.effect = 0;
    record.picture = 5;
    record.area[0] = 77;
    ASSERT_EQ(Effects().GetLayerPicture(5)->LoadDWQ("bg\\bg01"), 1);
    Game().SetCallDepth(1);
    Game().SetDepthScript(1, 1);
    ASSERT_EQ(Machine(1).LoadScript("spt\\start.spt"), 1);
    // The middle of the code is a valid position that differs from the 0 ChangeStory sets, so a
    // position that was not restored is noticed.
    Machine(1).SetPosition(Machine(1).CodeLength() / 2);
    Machine(0).SetPosition(40);
    Game().StorySaveState().messageTextCount = 2;
    std::strcpy(Game().StorySaveState().texts[1], "text two");
  }
  // Everything SetStory set, changed.
  void ChangeStory() {
    // No story value is -7, so after a load it tells a variable that kept its running value from
    // one that was restored.
    for (int32_t v : {50, 150, 500, 1500}) Game().SetVar(v, -7);
    Effects().ClearLayer(5);
    Effects().GetLayerPicture(5)->name[0] = 0;
    Game().SetCallDepth(0);
    Machine(1).SetPosition(0);
    Machine(0).SetPosition(0);
    Game().StorySaveState().messageTextCount = 0;
    Game().StorySaveState().texts[1][0] = 0;
  }

  // Builds the slot in the shape the game asks for and returns it as file bytes. The tests call
  // SnapshotForSave first, so that the slot holds the story of that moment.
  std::vector<uint8_t> SaveBytes() {
    SSaveSlotShape shape;
    Game().FillSaveSlotShape(&shape);
    CSaveSlotFile slot(shape);
    Game().SaveToSlot(&slot);
    return slot.Serialize();
  }
  // A read as the load screen does it: the slot checked whole, then applied.
  bool Load(const std::vector<uint8_t>& bytes, std::string* problem) {
    // The facts describe the running game, so Parse can refuse scripts, modes or positions that do
    // not fit it before LoadFromSlot changes anything. Tests that just read the chunks pass a null
    // pointer instead.
    SSaveSlotGameFacts facts;
    Game().FillSaveSlotFacts(&facts);
    CSaveSlotFile slot;
    if (!slot.Parse(bytes.data(), bytes.size(), &facts, problem)) return false;
    return Game().LoadFromSlot(slot, problem) == 1;
  }

  CScriptGameRig rig_;
  bool ownThumbnail_ = false;
};

TEST_F(SaveGlue, RoundTripBringsTheStoryBack) {
  SetStory();
  Game().SnapshotForSave();
  // Taken before ChangeStory moves the machine, to compare with after the load.
  const int32_t execPosition = Machine(1).Position();
  const std::vector<uint8_t> bytes = SaveBytes();
  // The chunks hold what the glue put there.
  CSaveSlotFile written;
  std::string problem;
  ASSERT_TRUE(written.Parse(bytes.data(), bytes.size(), nullptr, &problem)) << problem;
  EXPECT_EQ(written.GameStatusInt(gs::kSavedMode), 10);
  EXPECT_EQ(written.GameStatusInt(gs::kScriptDepth), 1);
  EXPECT_EQ(written.GameStatusInt(gs::kScriptNumberDepth1), 1);
  EXPECT_EQ(written.GameStatusInt(gs::MachinePosition(0)), 40);
  EXPECT_EQ(written.GameStatusInt(gs::MachinePosition(1)), execPosition);
  EXPECT_EQ(written.GameStatusInt(gs::kCallStackForm), 1);
  // The variables are stored as 32-bit little-endian words by number: variable 150 stands at byte
  // 600 and holds 151.
  EXPECT_EQ(ReadLE32(written.Body(CSaveSlotFile::kGameVar) + 4 * 150), 151);
  // Picture names take 256 bytes per layer, so the name of layer 5 starts at byte 1280 of the
  // chunk.
  EXPECT_STREQ(reinterpret_cast<const char*>(written.Body(CSaveSlotFile::kEffectFileName) + 256 * 5),
               Effects().GetLayerPicture(5)->name);

  ChangeStory();
  ASSERT_TRUE(Load(bytes, &problem)) << problem;
  // Story variables come back; 0-99 and the persistent 200-1199 keep the running values.
  EXPECT_EQ(Game().GetVar(150), 151);
  EXPECT_EQ(Game().GetVar(1500), 1501);
  EXPECT_EQ(Game().GetVar(50), -7);
  EXPECT_EQ(Game().GetVar(500), -7);
  EXPECT_EQ(Effects().records[5].active, 1);
  EXPECT_EQ(Effects().records[5].effect, 0);
  EXPECT_EQ(Effects().records[5].area[0], 77);
  EXPECT_STRNE(Effects().GetLayerPicture(5)->name, "");
  EXPECT_EQ(Game().CallDepth(), 1);
  EXPECT_EQ(Machine(1).Position(), execPosition);
  EXPECT_EQ(Machine(0).Position(), 40);
  EXPECT_EQ(Game().CurrentModeNumber(), 10);
  EXPECT_EQ(Game().StorySaveState().messageTextCount, 2);
  EXPECT_STREQ(Game().StorySaveState().texts[1], "text two");
}

TEST_F(SaveGlue, TheOptionLockWordTravelsWithTheGameStatus) {
  // A reference to the live word: the checks after the load read the restored value through it.
  auto& lock = Game().ScriptCommandState().secondAuto;
  // The value needs more than one byte, so a save that kept just the low byte would bring back 5.
  rig_.Value(0x33330053, 0x105);
  ASSERT_EQ(lock, 0x105);
  Game().SnapshotForSave();
  const std::vector<uint8_t> bytes = SaveBytes();
  CSaveSlotFile written;
  std::string problem;
  ASSERT_TRUE(written.Parse(bytes.data(), bytes.size(), nullptr, &problem)) << problem;
  EXPECT_EQ(written.GameStatusInt(gs::kConfigValue), 0x105);
  lock = 0;
  ASSERT_TRUE(Load(bytes, &problem)) << problem;
  EXPECT_EQ(lock, 0x105);
}

TEST_F(SaveGlue, TheDrawnCursorTakesTheLoadedDesign) {
  CGameMouse* mouse = Game().GetGameMouse();
  ASSERT_NE(mouse, nullptr);
  rig_.Value(0x33330055, 1);
  Game().SnapshotForSave();
  const std::vector<uint8_t> bytes = SaveBytes();
  rig_.Value(0x33330055, 0);
  // Drawing once with design 0 puts cur_a into the mouse, so the load has to replace a picture
  // already in use and not merely fill an empty one.
  mouse->Print(10, 10, 0, 0);
  EXPECT_STREQ(mouse->picture->name, "sys\\cur_a");
  std::string problem;
  ASSERT_TRUE(Load(bytes, &problem)) << problem;
  EXPECT_EQ(Game().ScriptCommandState().mouseCursorValue, 1);
  // The value is held twice, in the script state and in the mouse. Loading has to carry it to the
  // mouse too, or the next Print would keep the old design.
  EXPECT_EQ(mouse->scriptValue, 1);
  mouse->Print(10, 10, 0, 0);
  EXPECT_STREQ(mouse->picture->name, "sys\\cur_b");
}

TEST_F(SaveGlue, TheCutinSettingTravelsInTheCutinChunk) {
  rig_.Value(0x3333005B, 3);
  std::vector<uint8_t> chunk(CSaveSlotFile::kHeaderSize + 1024, 0);
  Game().PutCutin(chunk.data());
  // The setting lies in the last word of the 1024-byte body, at byte 1020 after the chunk header.
  EXPECT_EQ(ReadLE32(chunk.data() + CSaveSlotFile::kHeaderSize + 1020), 3);
  Game().ScriptCommandState().cutinSetting = 0;
  ASSERT_EQ(Game().GetCutin(chunk.data()), 1);
  EXPECT_EQ(Game().ScriptCommandState().cutinSetting, 3);
}

// The same trip through a slot file on disk, with one variable, one layer and one machine position
// checked for the result.
TEST_F(SaveGlue, SlotOnDiskRoundTrips) {
  SetStory();
  Game().SnapshotForSave();
  SSaveSlotShape shape;
  Game().FillSaveSlotShape(&shape);
  CSaveSlotFile slot(shape);
  Game().SaveToSlot(&slot);
  std::string problem;
  ASSERT_TRUE(slot.WriteSlot(3, &problem)) << problem;
  ChangeStory();
  SSaveSlotGameFacts facts;
  Game().FillSaveSlotFacts(&facts);
  CSaveSlotFile read;
  // ReadSlot gets the facts of the running game, as Parse does in Load, so the file is checked
  // whole before it is applied.
  ASSERT_TRUE(read.ReadSlot(3, &facts, &problem)) << problem;
  ASSERT_EQ(Game().LoadFromSlot(read, &problem), 1) << problem;
  EXPECT_EQ(Game().GetVar(150), 151);
  EXPECT_EQ(Effects().records[5].area[0], 77);
  EXPECT_EQ(Machine(0).Position(), 40);
}

// Each damage is refused with a message before anything reaches the game.
TEST_F(SaveGlue, DamagedOrForeignSlotsAreRefusedAndChangeNothing) {
  SetStory();
  Game().SnapshotForSave();
  const std::vector<uint8_t> good = SaveBytes();
  struct SCase {
    const char* what;
    int offset;  // from the start of the file; -1: cut the file instead
    int32_t value;
  };
  // GAMESTATUS follows the file header (32) and INFO (64).
  const int status = 32 + 64;
  // EFFECT's body after GAMESTATUS, the 132 x 100 thumbnail and GAMEVAR; its
  // records start with the active, picture and effect words.
  const int effect = status + CSaveSlotFile::kGameStatusSize + CSaveSlotFile::kMiniCGHeadSize + 132 * 100 * 4 +
                     CSaveSlotFile::kGameVarSize + 32;
  // Each row overwrites one word of an intact slot. A layer record takes 1024 bytes with the
  // effect as its third word, so the effect of layer 5 is at 1024 * 5 + 8 in the EFFECT body.
  const SCase cases[] = {
      {"depth 7", status + gs::kScriptDepth, 7},
      {"script not in the project list", status + gs::kScriptNumberDepth1, 99},
      {"mode without a screen", status + gs::kSavedMode, 55},
      {"position past the script", status + gs::MachinePosition(1), 1 << 20},
      {"negative position", status + gs::MachinePosition(0), -3},
      {"call stack too deep", status + gs::MachineBlock(0), 4000},
      {"call-site id of another build", status + gs::MachineBlock(0), 1},
      {"layer effect out of range", effect + 1024 * 5 + 8, 999},
      {"made by a newer program", 32 + CSaveSlotFile::kInfoVersion, 0x7F0000},
      {"truncated", -1, 0},
  };
  for (const SCase& c : cases) {
    // A fresh copy for each row, so that the damages do not add up and each refusal has a single
    // cause.
    std::vector<uint8_t> bytes = good;
    if (c.offset < 0) {
      bytes.resize(bytes.size() / 2);
    } else {
      WriteLE32(bytes.data() + c.offset, c.value);
      // This row needs two words: a call stack of depth 1, and as its entry an id that no call in
      // the script has.
      if (std::string(c.what) == "call-site id of another build")
        WriteLE32(bytes.data() + status + gs::CallStackWord(0, 0), 0x7777);
    }
    ChangeStory();
    // 12 and 9 differ from the saved 151 and 40 as well as from what ChangeStory sets, so even a
    // load that stops halfway would show.
    Game().SetVar(150, 12);
    Machine(0).SetPosition(9);
    std::string problem;
    EXPECT_FALSE(Load(bytes, &problem)) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
    EXPECT_EQ(Game().GetVar(150), 12) << c.what;
    EXPECT_EQ(Machine(0).Position(), 9) << c.what;
    EXPECT_EQ(Game().CallDepth(), 0) << c.what;
    EXPECT_EQ(Effects().records[5].active, 0) << c.what;
  }
  std::string problem;
  // The intact bytes still load, which shows that the refusals came from the damage and not from
  // the changed story.
  EXPECT_TRUE(Load(good, &problem)) << problem;
}

// The choice values 11 to 14 are written to the slot when the saved mode is 9; with mode 10 the
// slot holds zeros. Music number -1 in a slot is an order to stop what is playing, not a missing
// value.
TEST_F(SaveGlue, ChoiceValuesOnlyFromTheChoiceModeAndNoMusicStopsIt) {
  SetStory();
  for (int i = 0; i < 4; ++i) Game().StorySaveState().choiceValues[i] = 11 + i;
  for (int32_t mode : {9, 10}) {
    Game().SetSystemReturnMode(mode);
    Game().SnapshotForSave();
    const std::vector<uint8_t> bytes = SaveBytes();
    CSaveSlotFile slot;
    std::string problem;
    ASSERT_TRUE(slot.Parse(bytes.data(), bytes.size(), nullptr, &problem)) << problem;
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(slot.GameStatusInt(gs::kChoiceValues + 4 * i), mode == 9 ? 11 + i : 0) << mode;
    EXPECT_EQ(slot.GameStatusInt(gs::kMusicNumber), -1);
    // Music playing now; the slot says none.
    Game().PlayBGM(3, 0, -9999, -1, -1);
    ASSERT_EQ(Game().CurrentMusic(), 3);
    ASSERT_TRUE(Load(bytes, &problem)) << problem;
    // The stopped music also matters for the second pass, which again expects a slot saved without
    // music.
    EXPECT_EQ(Game().CurrentMusic(), -1);
    EXPECT_EQ(Game().CurrentModeNumber(), mode);
  }
}

// With 32 layers a variant number travels as one signed byte: 5 comes back as 5, while 200 comes
// back as 200 - 256 = -56.
TEST_F(SaveGlue, ThirtyTwoLayersKeepTheirVariantNumbersAsSignedBytes) {
  Game().config_.layerExpand = 32;
  Game().layerSwitches_[3] = 5;
  Game().layerSwitches_[20] = 200;
  Game().SnapshotForSave();
  const std::vector<uint8_t> bytes = SaveBytes();
  Game().layerSwitches_[3] = 0;
  Game().layerSwitches_[20] = 0;
  std::string problem;
  ASSERT_TRUE(Load(bytes, &problem)) << problem;
  EXPECT_EQ(Game().layerSwitches_[3], 5);
  EXPECT_EQ(Game().layerSwitches_[20], -56);
}

// A newer build of the same minor version finds the saved message again by its
// number in the story script and resumes after it.
TEST_F(SaveGlue, NewerPatchResumesAfterTheSavedMessage) {
  SetStory();
  // The second message instruction of "start" and the position after it.
  const uint32_t* code = Machine(1).Code();
  // The first word gives the start of the first instruction, and each instruction begins with its
  // own length, so adding the length leads to the next. A length of 0 ends the walk and also keeps
  // it from standing still.
  int32_t pc = static_cast<int32_t>(code[0]);
  int32_t seen = 0;
  int32_t number = -1;
  int32_t after = -1;
  while (pc < Machine(1).CodeLength() && code[pc] != 0) {
    const int32_t len = static_cast<int32_t>(code[pc]);
    // The count goes up just for instructions that match both words, because the increment is the
    // last part of the condition.
    if (code[pc + 1] == 0x66660006u && code[pc + 2] == 0x22220001u && ++seen == 2) {
      number = static_cast<int32_t>(code[pc + 4]);
      after = pc + len;
      break;
    }
    pc += len;
  }
  ASSERT_GE(after, 0);
  Game().SetVersion(1, 1, 0);
  Game().savedMessageNumber_ = number;
  // Position 1 is deliberately not where the message stands: if it is still 1 after a load, no
  // search was made, and if it equals the position after the message, the search was.
  Machine(1).SetPosition(1);
  Game().SnapshotForSave();
  const std::vector<uint8_t> bytes = SaveBytes();
  std::string problem;
  ASSERT_TRUE(Load(bytes, &problem)) << problem;
  EXPECT_EQ(Machine(1).Position(), 1);  // the same build: no search
  // The same minor version with a higher patch: the script may have shifted, so the saved position
  // is replaced by the place after the message with the saved number.
  Game().SetVersion(1, 1, 5);
  ASSERT_TRUE(Load(bytes, &problem)) << problem;
  EXPECT_EQ(Machine(1).Position(), after);
  Game().SetVersion(1, 2, 0);  // an older minor in the message mode cannot be loaded
  EXPECT_FALSE(Load(bytes, &problem));
}

// The snapshot stays in the game, so the story can be put back after a system screen without any
// slot being read.
TEST_F(SaveGlue, ReloadPutsTheSnapshotBack) {
  SetStory();
  Game().SnapshotForSave();
  const int32_t execPosition = Machine(1).Position();
  // Copied into a string, because ChangeStory empties the name buffer itself.
  const std::string picture = Effects().GetLayerPicture(5)->name;
  // A system screen uses the layers and machines.
  ChangeStory();
  Effects().records[7].active = 1;
  Game().ReloadAfterLoad();
  EXPECT_EQ(Effects().records[5].area[0], 77);
  // A layer that was not part of the snapshot is switched off again: the layers are replaced as a
  // whole, not merged.
  EXPECT_EQ(Effects().records[7].active, 0);
  EXPECT_EQ(Effects().GetLayerPicture(5)->name, picture);
  EXPECT_EQ(Game().CallDepth(), 1);
  EXPECT_EQ(Machine(1).Position(), execPosition);
  EXPECT_EQ(Machine(0).Position(), 40);
}

TEST_F(SaveGlue, RestartSoundStartsOnlyLoopingChannels) {
  std::vector<std::pair<int32_t, int32_t>> started;
  // Takes the place of starting real sounds and notes which kind and channel would start.
  Game().SetChannelStarter([&](int32_t kind, int32_t channel) {
    started.emplace_back(kind, channel);
    return 1;
  });
  CSoundEffectChannels* effects = Game().GetSoundEffectChannels();
  ASSERT_NE(effects, nullptr);
  effects->GetRecord(5)[CSoundChannelSet::kLoopWord] = 1;
  effects->GetRecord(2)[CSoundChannelSet::kLoopWord] = 0;
  Game().RestartSound();
  // Channel 2 has its loop word at 0 and stays silent, as a sound that plays once is not resumed.
  EXPECT_EQ(started, (std::vector<std::pair<int32_t, int32_t>>{{0, 5}}));
}

TEST_F(SaveGlue, RestartModeReentersTheLoadedModeAndItsSounds) {
  std::vector<std::pair<int32_t, int32_t>> started;
  Game().SetChannelStarter([&](int32_t kind, int32_t channel) {
    started.emplace_back(kind, channel);
    return 1;
  });
  Game().GetSoundEffectChannels()->GetRecord(1)[CSoundChannelSet::kLoopWord] = 1;
  // The fixture put a CStoryMode at number 10, so this cast holds.
  auto* mode = static_cast<CStoryMode*>(Game().GetModeObject(10));
  Game().SetCurrentMode(10);
  Game().SetSceneMode(1);
  Game().RestartMode();
  // Scene mode was switched on just above; restarting the loaded mode ends it.
  EXPECT_EQ(Game().IsSceneMode(), 0);
  EXPECT_GE(mode->inits, 1);
  EXPECT_EQ(started, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));
}

TEST_F(SaveGlue, ThumbnailIsMadeFromTheScreenAndCopiedIntoTheSlot) {
  ASSERT_NE(ScreenPixels.pixels, nullptr);
  const size_t screen = static_cast<size_t>(ScreenPixels.width) * ScreenPixels.height;
  // With the whole screen white each reduced block is uniform, so one pixel is enough to check the
  // reducer.
  std::fill_n(ScreenPixels.pixels, screen, 0x00FFFFFFu);
  Game().MakeSaveThumbnail();
  const CMiniCGMaker& maker = *Game().GetMiniCGMaker();
  EXPECT_EQ(maker.thumbnailWidth, 132);
  EXPECT_EQ(maker.thumbnailHeight, 100);
  // The factor-6 reducer gives one less than a uniform block.
  EXPECT_EQ(Game().SaveThumbnail()[0] & 0xFFFFFF, 0x00FEFEFEu);
  Game().SnapshotForSave();
  CSaveSlotFile slot(SSaveSlotShape{});
  Game().SaveToSlot(&slot);
  // The last pixel shows that the copy covers the full 132 x 100 thumbnail.
  EXPECT_EQ(slot.ThumbnailPixels()[132 * 100 - 1], Game().SaveThumbnail()[132 * 100 - 1]);
  // A slot made for a smaller thumbnail takes only what it holds.
  SSaveSlotShape small;
  small.thumbnailWidth = 40;
  small.thumbnailHeight = 30;
  CSaveSlotFile smallSlot(small);
  Game().SaveToSlot(&smallSlot);
  // The smaller slot takes the top left part row by row: its last pixel is x 39, y 29, which is
  // index 29 * 132 + 39 = 3867 in the full thumbnail.
  EXPECT_EQ(smallSlot.ThumbnailPixels()[40 * 30 - 1], Game().SaveThumbnail()[29 * 132 + 39]);
  // Kinds asking for more than the thumbnail holds copy no more than it has.
  std::vector<uint32_t> destination(20000, 0xDEADBEEF);
  for (int32_t kind : {0, 1, -1, -2, 7}) {
    std::fill(destination.begin(), destination.end(), 0xDEADBEEF);
    Game().MakeMiniCG(destination.data(), kind, 200, 200);
    // Pixels that lost the marker were written. 200 x 200 would be 40000, but kind 0 stops at 4800
    // and the other kinds at 132 * 100 = 13200; the buffer of 20000 leaves room to see a longer
    // copy.
    const size_t copied = std::count_if(destination.begin(), destination.end(), [](uint32_t p) { return p != 0xDEADBEEF; });
    EXPECT_EQ(copied, kind == 0 ? 4800u : 13200u) << kind;
  }
}

}  // namespace
}  // namespace tsumugi
