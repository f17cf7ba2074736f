// The save and load screens on a headless game: a click on a slot writes it
// after the click-wait, the overwrite warning, page clamping, the quick slot,
// loading (the story's variables come back, the persistent ones stay),
// version marks, damaged and refused slots, slot files that cannot be read,
// quick save and quick load, and a write that fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "core/CCommonGeneral.h"
#include "data/AtomicFile.h"
#include "data/CCommonSystemFile.h"
#include "data/CPendingWrites.h"
#include "data/CSaveSlotFile.h"
#include "data/GameStatusLayout.h"
#include "graphics/ScreenPixels.h"
#include "modes/system/CCommonDataFile.h"
#include "modes/system/CCommonLoad.h"
#include "modes/system/CCommonSave.h"
#include "modes/system/CDataFileLayout.h"
#include "text/COkikaeData.h"
#include "text/CTextInput.h"
#include "ui/CMouseState.h"
#include "ui/CNotice.h"
#include "lib/DwqWriter.h"
#include "support/FileSizeLimit.h"
#include "support/SolidPicture.h"
#include "support/StandingEntries.h"
#include "support/VarNames.h"
#include "unit/core/ScriptGameRig.h"

namespace tsumugi {
namespace {

namespace gs = game_status;
using testing::CScriptGameRig;
using testing::CTempGameFolder;
using testing::EntrySnapshot;

class CStoryMode : public CCommonGeneral {
 public:
  CStoryMode(CGameCallBack* game, int32_t n) : CCommonGeneral(game) { modeNumber_ = n; }
  int Init() override { ++inits; return 0; }
  int Calcu() override { return -1; }
  int Print() override { return 0; }
  int inits = 0;
};

// A file's 32-bit word at a byte offset.
int32_t WordAt(const std::string& bytes, size_t offset) {
  return ReadLE32(reinterpret_cast<const uint8_t*>(bytes.data()) + offset);
}
void SetWordAt(std::string* bytes, size_t offset, int32_t value) {
  WriteLE32(reinterpret_cast<uint8_t*>(bytes->data()) + offset, value);
}

// Offsets in a slot file with the default thumbnail.
constexpr size_t kInfoVersion = 32 + 36;
constexpr size_t kStatus = 96;

class SaveLoadScreens : public ::testing::Test {
 protected:
  void Open(const std::string& game, const std::string& save = "", const std::string& load = "",
            const std::string& dataFile = "", const std::function<void(CTempGameFolder&)>& more = {}) {
    story_ = nullptr;
    rig_.reset();
    rig_ = std::make_unique<CScriptGameRig>(game, [&](CTempGameFolder& f) {
      f.MakeFolder("sav");
      if (!save.empty()) f.Write("init/save.xtx", save);
      if (!load.empty()) f.Write("init/load.xtx", load);
      if (!dataFile.empty()) f.Write("init/dataFile.xtx", dataFile);
      if (more) more(f);
    });
    story_ = new CStoryMode(&Game(), 10);
    Game().SetModeObject(10, story_);
    Game().SetModeObject(4, new CStoryMode(&Game(), 4));
    ASSERT_EQ(Game().CreateModeObject(5), 1);
    ASSERT_EQ(Game().CreateModeObject(6), 1);
    Game().SetupAutoExtData();
    Game().SetSystemReturnMode(10);
    Game().SetCurrentMode(10);
  }
  testing::CScriptTestGame& Game() { return rig_->Game(); }
  CTempGameFolder& Folder() { return rig_->folder; }
  CCommonSave& Save() { return *dynamic_cast<CCommonSave*>(Game().GetModeObject(6)); }
  CCommonLoad& Load() { return *dynamic_cast<CCommonLoad*>(Game().GetModeObject(5)); }
  CMouseState& Mouse() { return *Game().GetMouseState(); }
  int32_t LastSaved() { return rig_->SystemFile().GetInt(CCommonSystemFile::kLastSavedSlotOffset); }
  std::string SlotBytes(int slot) { return Folder().Read("sav/data" + std::to_string(slot) + ".sav"); }
  bool SlotExists(int slot) { return Folder().Exists("sav/data" + std::to_string(slot) + ".sav"); }
  std::string LastErrorLine() {
    const CErrorLines& lines = Game().ErrorLines();
    return lines.Count() > 0 && lines.Line(lines.Count() - 1) ? std::string(lines.Line(lines.Count() - 1)) : "";
  }

  // Enters a screen as the game does.
  void Enter(CCommonLoadSave& screen) {
    Game().SetCurrentMode(screen.ModeNumber());
    screen.ClassInit();
  }
  // One frame of the screen with the pointer at (x, y), clicking or not; the
  // finished exit is handed on as the frame routine does.
  int Frame(CCommonLoadSave& screen, int32_t x, int32_t y, bool click = false, bool rightClick = false) {
    Mouse().x = x;
    Mouse().y = y;
    Mouse().leftClicked = click ? 1 : 0;
    Mouse().rightClicked = rightClick ? 1 : 0;
    const int r = screen.ClassCalcu();
    screen.ClassPrint();
    Mouse().leftClicked = Mouse().rightClicked = 0;
    Game().FinishModeExit();
    return r;
  }
  // The centre of cell i of the default grid.
  static int32_t CellX(int i) { return 85 + 166 * (i % 4) + 10; }
  static int32_t CellY(int i) { return 113 + 124 * (i / 4) + 10; }
  // A click on cell i and the frames of the click-wait.
  void ClickAndWait(CCommonLoadSave& screen, int cell, int frames = 8) {
    Frame(screen, CellX(cell), CellY(cell), true);
    for (int f = 0; f < frames; ++f) Frame(screen, CellX(cell), CellY(cell));
  }
  void SetStoryVars(int32_t v) {
    for (int32_t n : {150, 500, 1500}) Game().SetVar(n, v + n);
  }

  std::unique_ptr<CScriptGameRig> rig_;
  CStoryMode* story_ = nullptr;
};

TEST_F(SaveLoadScreens, AClickOnASlotWritesItAfterTheClickWaitAndCountsSaves) {
  Open("");
  Folder().host.clock.SetLocalTime(SLocalTime{2026, 12, 19, 6, 10, 21, 34, 789});
  SetStoryVars(1);
  Enter(Save());
  Frame(Save(), CellX(1), CellY(1), true);
  EXPECT_EQ(Save().HoveredIndex(), 1);
  for (int f = 0; f < 7; ++f) Frame(Save(), CellX(1), CellY(1));
  EXPECT_FALSE(SlotExists(1)) << "written before the click-wait ended";
  Frame(Save(), CellX(1), CellY(1));
  ASSERT_TRUE(SlotExists(1));
  EXPECT_EQ(LastSaved(), 2);

  const std::string bytes = SlotBytes(1);
  const int32_t extensions = WordAt(bytes, 32 + 40);
  size_t extensionBytes = 0;
  for (int32_t n = 0; n < extensions; ++n) extensionBytes += 32 + Game().GetExtDataSize(n);
  // The eight standard chunks, the companion-mode table the game keeps, then the extensions.
  EXPECT_EQ(bytes.size(), 126400u + 12832u + extensionBytes);
  EXPECT_EQ(std::string(bytes.data() + 16, 8), "SAVEDATA");
  EXPECT_EQ(std::string(bytes.data() + 48, 4), "INFO");
  EXPECT_EQ(WordAt(bytes, 32 + 32), 8 + 1 + extensions);
  EXPECT_EQ(std::string(bytes.data() + kStatus + 16, 10), "GAMESTATUS");
  EXPECT_EQ(WordAt(bytes, kStatus), 7088);
  EXPECT_EQ(WordAt(bytes, kStatus + gs::kSaveTime), 2026);
  EXPECT_EQ(WordAt(bytes, kStatus + gs::kSaveTime + 20), 21);
  EXPECT_EQ(WordAt(bytes, kStatus + gs::kSavedMode), 10);
  EXPECT_EQ(WordAt(bytes, kStatus + gs::kSaveCounter), 1);
  EXPECT_EQ(WordAt(bytes, 60032 + 32 + 4 * 1500), 1501) << "GAMEVAR";
  // The cell shows the slot now, and a second save counts on.
  EXPECT_EQ(Save().Cell(1)->exists, 1);
  ClickAndWait(Save(), 1);
  EXPECT_EQ(WordAt(SlotBytes(1), kStatus + gs::kSaveCounter), 2);
}

TEST_F(SaveLoadScreens, WarningOkWritesAtOnceAndCancelLeavesTheSlot) {
  Open("", "warningPrintFlag 1\r\n"
           "dialogOkPrintMode 0\r\ndialogOkSizeX 100\r\ndialogOkSizeY 40\r\ndialogOkClickTime 0\r\n"
           "dialogCancelPrintMode 0\r\ndialogCancelPrintX 200\r\ndialogCancelSizeX 100\r\ndialogCancelSizeY 40\r\n"
           "dialogCancelClickTime 0\r\n");
  Enter(Save());
  ClickAndWait(Save(), 2);  // an empty slot: no warning
  ASSERT_TRUE(SlotExists(2));
  const std::string first = SlotBytes(2);

  // Cancel (the right click answers the second button): nothing written.
  Frame(Save(), CellX(2), CellY(2), true);
  ASSERT_EQ(Save().DialogState(), 1);
  for (int f = 0; f < 20 && Save().DialogState() == 1; ++f) Frame(Save(), 0, 0, false, f == 0);
  EXPECT_EQ(Save().DialogState(), 0);
  EXPECT_EQ(Save().DecidedFlag(), 0);
  for (int f = 0; f < 10; ++f) Frame(Save(), 0, 0);
  EXPECT_EQ(SlotBytes(2), first);

  // OK: written at once, without the click-wait.
  Frame(Save(), CellX(2), CellY(2), true);
  ASSERT_EQ(Save().DialogState(), 1);
  int frames = 0;
  for (; frames < 20 && Save().DialogState() == 1; ++frames) Frame(Save(), 246, 170, frames == 0);
  EXPECT_EQ(Save().DialogState(), 0);
  EXPECT_EQ(WordAt(SlotBytes(2), kStatus + gs::kSaveCounter), 2);
  EXPECT_EQ(Save().DecidedFlag(), 0);
}

TEST_F(SaveLoadScreens, PagesClampAndNameTheirSlots) {
  Open("");
  Enter(Save());
  ASSERT_EQ(Save().PageCount(), 10);
  EXPECT_EQ(Save().PageMode(), 1);
  struct {
    int32_t asked, shown;
  } cases[] = {{-1, 0}, {3, 3}, {10, 9}, {1000, 9}};
  for (const auto& c : cases) {
    Save().SetPage(c.asked);
    EXPECT_EQ(Save().CurrentPage(), c.shown) << c.asked;
  }
  Save().SetPage(2);
  EXPECT_EQ(Save().SlotOfCell(5), 29);
  EXPECT_EQ(Save().Cell(5)->slotNumber, 29);
}

TEST_F(SaveLoadScreens, TheQuickSlotIsNotChosenOnTheScreensWhileQuickSaveIsOn) {
  struct {
    const char* save;
    int32_t hovered;
  } cases[] = {{"", -1}, {"quickSaveSelectOk 1\r\n", 0}};
  for (const auto& c : cases) {
    Open("quickSaveEnable 1\r\n", c.save);
    Enter(Save());
    Frame(Save(), CellX(0), CellY(0));
    EXPECT_EQ(Save().HoveredIndex(), c.hovered) << c.save;
    Frame(Save(), CellX(1), CellY(1));
    EXPECT_EQ(Save().HoveredIndex(), 1);
  }
  // The load screen: a quick save in slot 0 is not offered.
  ASSERT_EQ(Game().QuickSaveLoad(6), -1);
  Enter(Load());
  Frame(Load(), CellX(0), CellY(0), true);
  EXPECT_EQ(Load().HoveredIndex(), -1);
  EXPECT_EQ(Load().DecidedFlag(), 0);
}

TEST_F(SaveLoadScreens, LoadingBringsTheStoryBackAndKeepsThePersistentVariables) {
  Open("");
  SetStoryVars(1);
  Enter(Save());
  ClickAndWait(Save(), 3);
  SetStoryVars(100);
  const int inits = story_->inits;
  Enter(Load());
  ClickAndWait(Load(), 3);
  EXPECT_EQ(Game().GetVar(150), 151);
  EXPECT_EQ(Game().GetVar(1500), 1501);
  EXPECT_EQ(Game().GetVar(500), 600) << "a system variable kept its value";
  EXPECT_EQ(Game().CurrentModeNumber(), 10);
  EXPECT_EQ(story_->inits, inits + 1);
  EXPECT_EQ(Load().LastLoadFailed(), 0);
}

TEST_F(SaveLoadScreens, VersionMarksDecideWhatMayBeLoaded) {
  Open("");
  Game().SetVersion(1, 2, 0);
  Enter(Save());
  ClickAndWait(Save(), 1);
  const std::string saved = SlotBytes(1);
  struct {
    int32_t version, mode, check, loadable;
  } cases[] = {
      {0x010200, 10, 0, 1},  // the same version
      {0x010300, 10, -1, 0}, // a newer program
      {0x000900, 4, 2, 0},   // an older major version
      {0x010100, 10, 2, 0},  // an older middle version in the message mode
      {0x010100, 4, 1, 1},   // an older middle version elsewhere: the old mark, loadable
  };
  for (const auto& c : cases) {
    std::string bytes = saved;
    SetWordAt(&bytes, kInfoVersion, c.version);
    SetWordAt(&bytes, kStatus + gs::kSavedMode, c.mode);
    Folder().Write("sav/data1.sav", bytes);
    Enter(Load());
    EXPECT_EQ(Load().Cell(1)->CheckVersion(), c.check) << std::hex << c.version;
    EXPECT_EQ(Load().IsSlotLoadable(1), c.loadable) << std::hex << c.version;
    Frame(Load(), CellX(1), CellY(1));
    EXPECT_EQ(Load().HoveredIndex(), c.loadable ? 1 : -1);
  }
}

TEST_F(SaveLoadScreens, ADamagedOrForeignSlotIsRefusedAndTheGameIsUntouched) {
  Open("");
  SetStoryVars(1);
  Enter(Save());
  ClickAndWait(Save(), 1);
  const std::string saved = SlotBytes(1);
  SetStoryVars(100);

  // Cut short: the slot shows as empty and offers nothing.
  Folder().Write("sav/data1.sav", saved.substr(0, saved.size() - 100));
  Enter(Load());
  EXPECT_EQ(Load().Cell(1)->exists, 0);
  ClickAndWait(Load(), 1);
  EXPECT_EQ(Game().GetVar(150), 250);
  EXPECT_EQ(Game().CurrentModeNumber(), 5);

  // Whole, but saved in a mode this game has no screen for: chosen, then
  // refused at the load with the game as it was.
  std::string foreign = saved;
  SetWordAt(&foreign, kStatus + gs::kSavedMode, 11);
  Folder().Write("sav/data1.sav", foreign);
  Enter(Load());
  ASSERT_EQ(Load().IsSlotLoadable(1), 1);
  const size_t boxes = Folder().host.messageBoxes.Shown().size();
  ClickAndWait(Load(), 1);
  EXPECT_EQ(Load().LastLoadFailed(), 1);
  EXPECT_EQ(Game().GetVar(150), 250);
  EXPECT_EQ(Game().GetVar(1500), 1600);
  EXPECT_EQ(Game().CurrentModeNumber(), 5);
  EXPECT_EQ(Folder().host.messageBoxes.Shown().size(), boxes + 1);
  EXPECT_EQ(Load().DecidedFlag(), 0) << "back to browsing";
}

// What stands in a slot file's place but cannot be read.
enum class EUnreadable { kFifo, kFolder, kNoPermission };

bool PlaceUnreadable(EUnreadable kind, const std::string& path) {
  switch (kind) {
    case EUnreadable::kFifo:
      return mkfifo(path.c_str(), 0644) == 0;
    case EUnreadable::kFolder:
      return std::filesystem::create_directories(path + "/inside");
    case EUnreadable::kNoPermission:
      return testing::WriteFileWithoutReadPermission(path);
  }
  return false;
}

// A slot whose file stands there but cannot be read is the player's: the save
// screen marks it as a slot that cannot be loaded (not as an empty one), and
// neither a click on it, nor a save that finds it so at the end of its
// click-wait, nor a quick save writes over it. Each tells the player with the
// box every such file of the player's gets, and another slot still saves.
TEST_F(SaveLoadScreens, ASlotFileThatCannotBeReadIsNeverWrittenOver) {
  struct {
    EUnreadable kind;
    const char* why;
  } cases[] = {{EUnreadable::kFifo, "通常のファイルではありません"}, {EUnreadable::kFolder, "フォルダです"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    constexpr uint32_t kBad = 0xD03050;
    Open("quickSaveEnable 1\r\nnoticeFlag 1\r\n", "", "", "fileNameBad bad\r\nbadPrintX 4\r\nbadPrintY 6\r\n",
         [](CTempGameFolder& f) { testing::WriteSolidSystemPicture(f, "bad", 20, 10, kBad); });
    for (int slot : {0, 1}) ASSERT_TRUE(PlaceUnreadable(c.kind, "sav/data" + std::to_string(slot) + ".sav"));
    const std::string quickBefore = EntrySnapshot("sav/data0.sav"), slotBefore = EntrySnapshot("sav/data1.sav");
    const auto& boxes = Folder().host.messageBoxes.Shown();
    auto toldOf = [&](int slot) {
      return "sav\\data" + std::to_string(slot) + ".savを読み込めませんでした(" + c.why +
             ")\nこのファイルには書き込まず、そのまま残します";
    };
    auto lastBox = [&] { return boxes.empty() ? std::string() : Cp932ToUtf8Lossy(boxes.back().text); };
    auto pixel = [](int32_t x, int32_t y) { return ScreenPixels.pixels[size_t(y) * ScreenPixels.width + x] & 0xFFFFFF; };

    Enter(Save());
    Frame(Save(), 0, 0);
    EXPECT_EQ(Save().Cell(1)->exists, 0);
    EXPECT_EQ(pixel(85 + 166 + 5, 113 + 7), kBad) << "the unreadable slot carries the bad mark";
    EXPECT_NE(pixel(85 + 2 * 166 + 5, 113 + 7), kBad) << "an empty slot does not";

    // A click on it: told at once, nothing chosen, nothing written.
    size_t shown = boxes.size();
    ClickAndWait(Save(), 1);
    EXPECT_EQ(Save().DecidedFlag(), 0);
    ASSERT_EQ(boxes.size(), shown + 1);
    EXPECT_EQ(lastBox(), toldOf(1));
    EXPECT_EQ(EntrySnapshot("sav/data1.sav"), slotBefore);
    EXPECT_EQ(LastSaved(), 0);

    // An empty slot that turns unreadable during its click-wait.
    Frame(Save(), CellX(3), CellY(3), true);
    ASSERT_TRUE(PlaceUnreadable(c.kind, "sav/data3.sav"));
    const std::string lateBefore = EntrySnapshot("sav/data3.sav");
    shown = boxes.size();
    for (int f = 0; f < 8; ++f) Frame(Save(), CellX(3), CellY(3));
    EXPECT_EQ(Save().LastSaveFailed(), 1);
    ASSERT_EQ(boxes.size(), shown + 1) << "one box, not a second one for a failed write";
    EXPECT_EQ(lastBox(), toldOf(3));
    EXPECT_EQ(EntrySnapshot("sav/data3.sav"), lateBefore);
    EXPECT_FALSE(Folder().Exists("sav/data3.sav.tmp"));
    EXPECT_EQ(LastSaved(), 0);
    EXPECT_NE(Save().Cell(3)->readError, 0) << "the cell now shows what stands there";

    // A quick save: not written, no saved notice, the same box.
    CNotice* notice = Game().GetNotice();
    const int32_t queued = notice ? notice->length : 0;
    shown = boxes.size();
    EXPECT_EQ(Game().QuickSaveLoad(6), -2);
    ASSERT_EQ(boxes.size(), shown + 1);
    EXPECT_EQ(lastBox(), toldOf(0));
    EXPECT_EQ(EntrySnapshot("sav/data0.sav"), quickBefore);
    EXPECT_FALSE(Folder().Exists("sav/data0.sav.tmp"));
    if (notice) {
      EXPECT_EQ(notice->length, queued) << "no saved notice";
    }

    // Another slot saves as ever, also over a damaged file that was read.
    ClickAndWait(Save(), 2);
    EXPECT_TRUE(SlotExists(2));
    EXPECT_EQ(LastSaved(), 3);
    Folder().Write("sav/data4.sav", std::string(100, 'x'));
    Enter(Save());
    ClickAndWait(Save(), 4);
    EXPECT_EQ(WordAt(SlotBytes(4), kStatus + gs::kSaveCounter), 1);
  }
}

TEST_F(SaveLoadScreens, ASlotFileWithoutReadPermissionIsNeverWrittenOver) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads a file without read permission";
  Open("quickSaveEnable 1\r\n");
  ASSERT_TRUE(PlaceUnreadable(EUnreadable::kNoPermission, "sav/data0.sav"));
  ASSERT_TRUE(PlaceUnreadable(EUnreadable::kNoPermission, "sav/data1.sav"));
  const std::string quickBefore = EntrySnapshot("sav/data0.sav"), slotBefore = EntrySnapshot("sav/data1.sav");
  const auto& boxes = Folder().host.messageBoxes.Shown();
  Enter(Save());
  const size_t shown = boxes.size();
  ClickAndWait(Save(), 1);
  EXPECT_EQ(Game().QuickSaveLoad(6), -2);
  ASSERT_EQ(boxes.size(), shown + 2);
  for (int slot : {1, 0})
    EXPECT_EQ(Cp932ToUtf8Lossy(boxes[shown + 1 - slot].text),
              "sav\\data" + std::to_string(slot) +
                  ".savを読み込めませんでした(Permission denied)\nこのファイルには書き込まず、そのまま残します");
  EXPECT_EQ(EntrySnapshot("sav/data1.sav"), slotBefore);
  EXPECT_EQ(EntrySnapshot("sav/data0.sav"), quickBefore);
}

TEST_F(SaveLoadScreens, QuickSaveAndQuickLoad) {
  Open("quickSaveEnable 1\r\nquickSetLastFlag 0\r\n", "quickSetLastFlag 0\r\n");
  rig_->SystemFile().SetInt(CCommonSystemFile::kLastSavedSlotOffset, 5);
  // An empty quick slot loads nothing and changes nothing.
  SetStoryVars(1);
  EXPECT_EQ(Game().HasQuickSave(), 0);
  EXPECT_EQ(Game().QuickSaveLoad(5), -1);
  EXPECT_EQ(Game().GetVar(150), 151);

  // A quick save carries no comment; the game's lines stay as they were.
  std::strcpy(Game().StorySaveState().comments[0], "kept");
  EXPECT_EQ(Game().QuickSaveLoad(6), -1);
  EXPECT_STREQ(Game().StorySaveState().comments[0], "kept");
  const std::string quick = SlotBytes(0);
  EXPECT_EQ(quick[kStatus + gs::kCommentLines], 0);
  EXPECT_EQ(LastSaved(), 5) << "quickSetLastFlag 0 leaves the last saved slot";
  EXPECT_EQ(Game().HasQuickSave(), 1);

  SetStoryVars(100);
  // The load screen shows another page meanwhile; its cells stay on it.
  Enter(Load());
  Load().SetPage(1);
  Game().SetCurrentMode(4);
  EXPECT_EQ(Game().QuickSaveLoad(5), 0);
  EXPECT_EQ(Game().GetVar(150), 151);
  EXPECT_EQ(Game().GetVar(500), 600);
  EXPECT_EQ(Game().CurrentModeNumber(), 10);
  EXPECT_EQ(Load().Cell(0)->slotNumber, 12);
  EXPECT_EQ(Load().Cell(0)->exists, 0);
}

TEST_F(SaveLoadScreens, AFailedWriteKeepsTheOldSaveAndReportsIt) {
  Open("quickSaveEnable 1\r\nquickSaveSelectOk 1\r\nnoticeFlag 1\r\nsaveNoticeNumber 2\r\n");
  SetStoryVars(1);
  Enter(Save());
  ClickAndWait(Save(), 1);
  const std::string old = SlotBytes(1);
  ASSERT_EQ(LastSaved(), 2);
  ASSERT_EQ(Game().QuickSaveLoad(6), -1);
  const std::string oldQuick = SlotBytes(0);
  // The temporary files cannot be made: folders stand in their place.
  Folder().MakeFolder("sav/data1.sav.tmp");
  Folder().MakeFolder("sav/data0.sav.tmp");
  SetStoryVars(100);
  Enter(Save());
  ClickAndWait(Save(), 1);
  EXPECT_EQ(Save().LastSaveFailed(), 1);
  EXPECT_EQ(SlotBytes(1), old);
  EXPECT_EQ(Save().Cell(1)->exists, 1) << "the cell still shows the old save";
  Frame(Save(), CellX(0), CellY(0), true);
  for (int f = 0; f < 8; ++f) Frame(Save(), CellX(0), CellY(0));
  EXPECT_EQ(LastSaved(), 2) << "a failed write does not become the last saved slot";

  // The player is told why: the error line names the file and the cause, the
  // box adds the cause to its fixed text.
  const auto& boxes = Folder().host.messageBoxes.Shown();
  const std::string screenCause = "creating the temporary file failed: Is a directory";
  EXPECT_EQ(LastErrorLine(), "the save file sav\\data1.sav could not be written (" + screenCause +
                                 "); the previous file is kept");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(Cp932ToUtf8Lossy(boxes.back().text),
            FixedTextUtf8(EFixedText::kSaveSlotWriteFailed) + std::string("\n一時ファイルを作れませんでした(フォルダです)"));

  // A quick save on a full disk: the old quick slot stays, no saved notice,
  // and the same line and box as on the screen.
  ASSERT_TRUE(std::filesystem::remove(Folder().Path() + "/sav/data0.sav.tmp"));
  CNotice* notice = Game().GetNotice();
  const int32_t queued = notice ? notice->length : 0;
  const size_t boxesBefore = boxes.size();
  int quick = 0;
  {
    testing::CFileSizeLimit full(4096);
    quick = Game().QuickSaveLoad(6);
  }
  EXPECT_EQ(quick, -2);
  EXPECT_EQ(SlotBytes(0), oldQuick);
  EXPECT_FALSE(Folder().Exists("sav/data0.sav.tmp"));
  if (notice) {
    EXPECT_EQ(notice->length, queued) << "no saved notice for a failed write";
  }
  const std::string quickCause = "writing failed: File too large";
  EXPECT_EQ(LastErrorLine(), "the save file sav\\data0.sav could not be written (" + quickCause +
                                 "); the previous file is kept");
  ASSERT_EQ(boxes.size(), boxesBefore + 1);
  EXPECT_EQ(Cp932ToUtf8Lossy(boxes.back().text),
            FixedTextUtf8(EFixedText::kSaveSlotWriteFailed) + std::string("\n書き込めませんでした(ファイルが大きすぎます)"));
  EXPECT_EQ(boxes.back().caption, "Error");
}

// The player made the quick slot read-only: a quick save keeps it as it is,
// whoever runs the game, and says why in the usual line and box.
TEST_F(SaveLoadScreens, AQuickSaveOverAReadOnlySlotKeepsItAndSaysWhy) {
  Open("quickSaveEnable 1\r\nquickSaveSelectOk 1\r\n");
  SetStoryVars(1);
  ASSERT_EQ(Game().QuickSaveLoad(6), -1);
  const std::string old = SlotBytes(0);
  const std::string slot = Folder().Path() + "/sav/data0.sav";
  ASSERT_EQ(chmod(slot.c_str(), 0444), 0);
  SetStoryVars(100);
  EXPECT_EQ(Game().QuickSaveLoad(6), -2);
  EXPECT_EQ(SlotBytes(0), old);
  EXPECT_EQ(std::filesystem::status(slot).permissions(), std::filesystem::perms(0444));
  const std::string cause = "replacing the old file failed: the file is read-only";
  EXPECT_EQ(LastErrorLine(), "the save file sav\\data0.sav could not be written (" + cause +
                                 "); the previous file is kept");
  const auto& boxes = Folder().host.messageBoxes.Shown();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(Cp932ToUtf8Lossy(boxes.back().text),
            FixedTextUtf8(EFixedText::kSaveSlotWriteFailed) +
                std::string("\n前のファイルを置き換えられませんでした(ファイルが読み取り専用です)"));
}

// The slot name a folder with something inside is made at on the writer
// thread, after the save found no file there and handed its file on: only the
// rename over it fails.
std::string& FolderBeforeRename() {
  static std::string name;
  return name;
}
void MakeFolderBeforeRename() {
  std::error_code ignored;
  std::filesystem::create_directories(FolderBeforeRename() + "/inside", ignored);
}

TEST_F(SaveLoadScreens, ASaveThatFailsOnItsWayToTheDiskIsToldAsAFailedSave) {
  Open("quickSaveEnable 1\r\nquickSaveSelectOk 1\r\n");
  struct SBackgroundWrites {
    SBackgroundWrites() { SetBackgroundWrites(true); }
    ~SBackgroundWrites() {
      FinishPendingWrites();
      CPendingWrites::SetWriterHook(nullptr);
      SetBackgroundWrites(false);
    }
  } background;
  CPendingWrites::SetWriterHook(MakeFolderBeforeRename);
  FolderBeforeRename() = "sav/data1.sav";
  const auto& boxes = Folder().host.messageBoxes.Shown();
  const std::string cause = "renaming over the old file failed: Is a directory";
  const std::string told =
      FixedTextUtf8(EFixedText::kSaveSlotWriteFailed) + std::string("\n前のファイルと差し替えられませんでした(フォルダです)");
  auto toldLine = [&](int slot) {
    return "the save file sav\\data" + std::to_string(slot) + ".sav could not be written (" + cause +
           "); the previous file is kept";
  };
  // On the save screen: an error line and the box.
  Enter(Save());
  ClickAndWait(Save(), 1);
  EXPECT_EQ(Save().LastSaveFailed(), 0) << "the failure is not known yet";
  const size_t boxesBefore = boxes.size();
  CPendingWrites::Instance().WaitForAll();
  ReportFinishedWrites();  // as the frame routine does each frame
  ASSERT_EQ(boxes.size(), boxesBefore + 1);
  EXPECT_EQ(Cp932ToUtf8Lossy(boxes.back().text), told);
  EXPECT_EQ(LastErrorLine(), toldLine(1));
  // A quick save: the same line and box, as for a quick save that fails at once.
  FolderBeforeRename() = "sav/data0.sav";
  ASSERT_EQ(Game().QuickSaveLoad(6), -1) << "written, as far as is known yet";
  CPendingWrites::Instance().WaitForAll();
  ReportFinishedWrites();
  ASSERT_EQ(boxes.size(), boxesBefore + 2);
  EXPECT_EQ(Cp932ToUtf8Lossy(boxes.back().text), told);
  EXPECT_EQ(LastErrorLine(), toldLine(0));
  EXPECT_TRUE(Folder().Exists("sav/data1.sav/inside"));
  EXPECT_FALSE(Folder().Exists("sav/data1.sav.tmp"));
  // A game that ends while such a write is still on its way waits for it and
  // tells of it before it is gone.
  std::filesystem::remove_all(Folder().Path() + "/sav/data0.sav");
  CPendingWrites::SetWriterHook([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    MakeFolderBeforeRename();
  });
  ASSERT_EQ(Game().QuickSaveLoad(6), -1);
  ::testing::internal::CaptureStderr();
  story_ = nullptr;
  rig_.reset();
  const std::string err = ::testing::internal::GetCapturedStderr();
  CPendingWrites::SetWriterHook(nullptr);
  EXPECT_NE(err.find("[error] the save file sav\\data0.sav could not be written"), std::string::npos) << err;
}

TEST_F(SaveLoadScreens, TheLayoutReadsDataFileAndKeepsDefaultsWithoutIt) {
  Open("");
  const CDataFileLayout* defaults = Game().GetDataFileLayout();
  ASSERT_NE(defaults, nullptr);
  EXPECT_EQ(defaults->areaSizeX, 132);
  EXPECT_EQ(defaults->areaSizeY, 100);
  EXPECT_EQ(defaults->quickSlotNumber, 0);
  EXPECT_EQ(defaults->selectPercent, 50);
  EXPECT_EQ(defaults->selectSizeX, 132);
  EXPECT_EQ(defaults->lastSaveMarker, nullptr);

  Open("", "", "", "areaSizeX 150\r\npicSizeX 120\r\nquickSlotNumber 3\r\nselectPrintMode 2\r\nloadAnimePattern 4\r\n"
                   "loadAnimeType 3\r\nsaveTimeFontSizeX 7\r\n");
  const CDataFileLayout* layout = Game().GetDataFileLayout();
  EXPECT_EQ(layout->areaSizeX, 150);
  EXPECT_EQ(layout->selectSizeX, 120) << "the cursor size follows the thumbnail";
  EXPECT_EQ(layout->quickSlotNumber, 2);
  EXPECT_EQ(layout->saveTimeFontNextX, 7);
  EXPECT_EQ(layout->cursorAnime[1][0].pattern, 4);
  EXPECT_EQ(layout->cursorAnime[1][1].type, 3) << "the click-wait cursor defaults to the hovering one";
  EXPECT_EQ(Save().Cell(0)->w, 150);
}

TEST_F(SaveLoadScreens, TheCommentEntryWritesItsOwnLineOnly) {
  Open("", "commentInputFlag 1\r\nsaveCommentLineNumber 3\r\n"
           "dialogOk2PrintMode 0\r\ndialogOk2SizeX 100\r\ndialogOk2SizeY 40\r\ndialogOk2ClickTime 0\r\n");
  std::strcpy(Game().StorySaveState().comments[0], "one");
  Enter(Save());
  Frame(Save(), CellX(1), CellY(1), true);
  ASSERT_EQ(Save().DialogState(), 2);
  CTextInput* box = Game().GetTextInput();  // the comment goes into the game's own box
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->text, "") << "an empty slot prefills nothing";
  std::strcpy(box->text, "note");
  for (int f = 0; f < 20 && Save().DialogState() == 2; ++f) Frame(Save(), 246, 170, f == 0);
  ASSERT_EQ(Save().DialogState(), 0);
  for (int f = 0; f < 8; ++f) Frame(Save(), 0, 0);
  const std::string bytes = SlotBytes(1);
  auto line = [&](int k) { return std::string(bytes.data() + kStatus + gs::kCommentLines + 256 * k); };
  EXPECT_EQ(line(0), "one");
  EXPECT_EQ(line(1), "");
  EXPECT_EQ(line(2), "note");
  // A used slot opens the entry with its stored line.
  Frame(Save(), CellX(1), CellY(1), true);
  ASSERT_EQ(Save().DialogState(), 2);
  EXPECT_STREQ(Game().GetTextInput()->text, "note");
}

// A strip of twelve 8 x 8 cells, cell c in the colour (10c + 5, 0, 77): digits,
// then the colon (10) and the slash (11); and a grid of 4 x 3 cells, cell i in
// (0, 20i + 10, 99).
void WriteDialogStrips(CTempGameFolder& f) {
  tools::SDwqPicture digits;
  digits.width = 96;
  digits.height = 8;
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 96; ++x) digits.pixels.push_back(uint32_t(10 * (x / 8) + 5) << 16 | 77);
  digits.mask.assign(digits.pixels.size(), 255);
  f.Write("dwq/sys/digits.dwq", tools::BuildDwq(digits));
  tools::SDwqPicture cells;
  cells.width = 32;
  cells.height = 24;
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 32; ++x) cells.pixels.push_back(uint32_t(20 * (y / 8 * 4 + x / 8) + 10) << 8 | 99);
  cells.mask.assign(cells.pixels.size(), 255);
  f.Write("dwq/sys/cells.dwq", tools::BuildDwq(cells));
  testing::WriteVarNames(f, {{0, "rnd"}, {1, "date"}, {2, "year"}, {3, "week"}, {4, "holiday"}, {1200, "days"}});
}

// What the strip cells at (x, y), (x + 8, y) ... read as: digits, ':' and '/';
// a blank for anything else.
std::string ReadStrip(int32_t x, int32_t y, int32_t cells) {
  std::string text;
  for (int32_t i = 0; i < cells; ++i) {
    const uint32_t c = ScreenPixels.pixels[size_t(y + 3) * ScreenPixels.width + x + 8 * i + 3] & 0xFFFFFF;
    const int32_t cell = (c & 0xFFFF) == 77 ? (int32_t(c >> 16) - 5) / 10 : -1;
    text += cell >= 0 && cell <= 9 ? char('0' + cell) : cell == 10 ? ':' : cell == 11 ? '/' : ' ';
  }
  return text;
}

TEST_F(SaveLoadScreens, TheCommentDialogShowsTheTimeTheGameDateTheExtraCellAndTheSpecialNumber) {
  // The dialog at its default (236, 160); everything below is placed inside it.
  const std::string save =
      "commentInputFlag 1\r\n"
      "textBoxDatePrintFlag 1\r\ntextBoxDatePrintX 10\r\ntextBoxDatePrintY 10\r\nfilenameTextBoxDate digits\r\n"
      "textBoxGameYearPrintFlag 1\r\ntextBoxGameYearPrintX 10\r\ntextBoxGameYearPrintY 30\r\n"
      "filenameTextBoxGameYear digits\r\ntextBoxGameDatePrintFlag 1\r\n"
      "textBoxAddPicPrintFlag 1\r\nfilenameTextBoxAddPic cells\r\ntextBoxAddPicPrintX 10\r\n"
      "textBoxAddPicPrintY 50\r\ntextBoxAddPicSizeX 8\r\ntextBoxAddPicSizeY 8\r\ntextBoxAddPicMultiFlag 1\r\n"
      "textBoxAddPicMultiNumberX 4\r\ntextBoxAddPicWithSpecialFlag 1\r\n"
      "textBoxSpecialNumberPrintFlag 1\r\ntextBoxSpecialNumberPrintX 60\r\ntextBoxSpecialNumberPrintY 50\r\n"
      "textBoxSpecialNumberFontSizeX 8\r\ntextBoxSpecialNumberFontSizeY 8\r\ntextBoxSpecialNumberKeta 3\r\n"
      "filenameTextBoxSpecialNumberFont digits\r\ntextBoxSpecialNumberPrintLimit 5\r\n"
      "dialogOk2Filename okbutton\r\ndialogOk2PrintX 200\r\ndialogOk2PrintY 100\r\ndialogOk2SizeX 40\r\n"
      "dialogOk2SizeY 20\r\n";
  Open("specialNumberForSaveSetFlag 1\r\nspecialNumberForSaveVarName days\r\n", save, "", "", [](CTempGameFolder& f) {
    WriteDialogStrips(f);
    testing::WriteSolidSystemPicture(f, "okbutton", 160, 20, 0x3070B0);
  });
  Folder().host.clock.SetLocalTime({2031, 11, 3, 1, 9, 7, 0, 0});
  Game().SetVar(2, 2024);
  Game().SetVar(1, 1225);
  Game().SetVar(1200, 7);
  Enter(Save());
  Frame(Save(), CellX(1), CellY(1), true);
  ASSERT_EQ(Save().DialogState(), 2);
  // The time now with leading zeros; the game's year, then month and day.
  EXPECT_EQ(ReadStrip(246, 170, 16), "2031/11/03 09:07");
  EXPECT_EQ(ReadStrip(246, 190, 10), "2024/12/25");
  // Special number 7: cell 7 of the grid (column 3, row 1), and "  7" right-aligned.
  EXPECT_EQ(ScreenPixels.pixels[size_t(213) * ScreenPixels.width + 249] & 0xFFFFFF, uint32_t(150) << 8 | 99);
  EXPECT_EQ(ReadStrip(296, 210, 3), "  7");
  // The dialog's buttons draw from their own pictures.
  EXPECT_EQ(ScreenPixels.pixels[size_t(265) * ScreenPixels.width + 441] & 0xFFFFFF, 0x3070B0u);
  // Below the limit of 5 neither the number nor, with its flag, the cell shows.
  Game().SetVar(1200, 3);
  for (int32_t y = 210; y < 218; ++y) std::fill_n(ScreenPixels.pixels + size_t(y) * ScreenPixels.width + 246, 80, 0u);
  Frame(Save(), 0, 0);
  EXPECT_EQ(ScreenPixels.pixels[size_t(213) * ScreenPixels.width + 249] & 0xFFFFFF, 0u);
  EXPECT_EQ(ReadStrip(296, 210, 3), "   ");
}

TEST_F(SaveLoadScreens, AConfiguredBackScriptDrawsItsFrameBehindBothScreens) {
  static constexpr uint32_t kRed = 0xC02020;
  const std::string back = "backScriptFlag 1\r\nbackScriptName sub\r\n";
  Open("", back, back, "", [](CTempGameFolder& f) {
    tools::SDwqPicture red;
    red.width = 800;
    red.height = 600;
    red.pixels.assign(800 * 600, kRed);
    red.mask.assign(red.pixels.size(), 255);
    f.Write("dwq/bg/bgred.dwq", tools::BuildDwq(red));
  });
  rig_->WriteScript("  loaddwq 10, \"bgred\"\n  wait 0\n  wait 600\n  endcall\n", "sub");
  Game().backScript = 1;
  for (CCommonLoadSave* screen : {static_cast<CCommonLoadSave*>(&Save()), static_cast<CCommonLoadSave*>(&Load())}) {
    Enter(*screen);
    // Every frame, not only the one the script drew as it started.
    std::fill_n(ScreenPixels.pixels, size_t(ScreenPixels.width) * ScreenPixels.height, 0u);
    Frame(*screen, 0, 0);
    // Outside the cells and the page controls the back script's layer shows.
    EXPECT_EQ(ScreenPixels.pixels[size_t(50) * ScreenPixels.width + 20] & 0xFFFFFF, kRed) << screen->ModeNumber();
  }
}

TEST_F(SaveLoadScreens, TheReplacementStringsTravelInTheirExtensionChunk) {
  Open("");
  auto* okikae = dynamic_cast<COkikaeData*>(Game().AutoExtSubObject(0));
  ASSERT_NE(okikae, nullptr);
  EXPECT_EQ(Game().GetExtDataSize(0), okikae->dataSize);
  okikae->SetUserString(3, "alpha");
  Enter(Save());
  ClickAndWait(Save(), 1);
  const std::string bytes = SlotBytes(1);
  EXPECT_EQ(WordAt(bytes, 32 + 40), Game().GetExtDataCount());
  okikae->SetUserString(3, "beta");
  Enter(Load());
  ClickAndWait(Load(), 1);
  EXPECT_STREQ(okikae->GetUserString(3), "alpha");
}

TEST_F(SaveLoadScreens, TheBackButtonLeavesToTheReturnModeWithNoSlotChosen) {
  Open("", "backPrintMode 0\r\nbackPrintX 700\r\nbackPrintY 550\r\nbackSizeX 90\r\nbackSizeY 40\r\nbackClickTime 2\r\n");
  Save().SetReturnMode(10);
  Enter(Save());
  int left = -1;
  for (int f = 0; f < 10 && left < 0; ++f) {
    left = Frame(Save(), 710, 560, f == 0);
    if (f == 0) {
      Frame(Save(), CellX(1), CellY(1), true);
      EXPECT_EQ(Save().ChosenIndex(), -2) << "no slot is chosen while the button finishes";
    }
  }
  EXPECT_EQ(left, 10);
  EXPECT_FALSE(SlotExists(1));
}

TEST_F(SaveLoadScreens, TheHoveredCellShowsTheSelectBoxThatBlinksDuringTheClickWait) {
  Open("");
  Enter(Save());
  ASSERT_NE(ScreenPixels.pixels, nullptr);
  const int32_t x = 85 + 166 + 5, y = 113 + 5;  // inside cell 1
  auto pixel = [&] { return ScreenPixels.pixels[static_cast<size_t>(y) * ScreenPixels.width + x]; };
  auto clear = [&] { ScreenPixels.pixels[static_cast<size_t>(y) * ScreenPixels.width + x] = 0; };
  clear();
  Frame(Save(), CellX(1), CellY(1));
  const uint32_t boxed = pixel();
  EXPECT_NEAR(static_cast<int>(boxed >> 16), 115, 2) << std::hex << boxed;
  EXPECT_EQ((boxed >> 8) & 0xFF, 0u);
  EXPECT_NEAR(static_cast<int>(boxed & 0xFF), 127, 2);
  // The click-wait: blink 1, 2, ... draws the box on every other frame only.
  Frame(Save(), CellX(1), CellY(1), true);
  std::vector<bool> drawn;
  for (int f = 0; f < 4; ++f) {
    clear();
    Frame(Save(), CellX(1), CellY(1));
    drawn.push_back(pixel() != 0);
  }
  EXPECT_NE(drawn[0], drawn[1]);
  EXPECT_EQ(drawn[0], drawn[2]);
  EXPECT_EQ(drawn[1], drawn[3]);
}

}  // namespace
}  // namespace tsumugi
