// The route chart (mode 34) on a whole headless game: the script's command
// and six functions, the slot files they write, the screen's drawing of
// blocks, links and the mini map, choosing and jumping, scrolling and
// dragging, the tabs, the edit mode, and the game's hooks.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/CChartSlotFile.h"
#include "data/SaveFolder.h"
#include "unit/modes/gamesystem/ChartRig.h"

namespace tsumugi::testing {
namespace {

using Chart = CCommonChartMenu;

std::vector<int32_t> SlotVars(CChartRig& rig, const std::string& relative) {
  std::vector<uint8_t> bytes;
  const std::string text = rig.Folder().Read(relative);
  bytes.assign(text.begin(), text.end());
  CChartSlotFile::SContents contents;
  std::vector<uint8_t> routes(3008);
  std::vector<int32_t> open(96);
  if (!CChartSlotFile::Parse(bytes, &contents, &routes, &open)) return {};
  return contents.vars;
}

// Frames until the chart has left (its exit finished) or n frames passed.
void RunUntilLeft(CChartRig& rig, int n = 20) {
  for (int i = 0; i < n && rig.Chart()->Leaving(); ++i) rig.Frame();
}

TEST(ChartScript, CommandRecordsTheBlockAndWritesItsSlotFile) {
  CChartRig rig;
  rig.Open();
  Chart* chart = rig.Chart();
  ASSERT_NE(chart, nullptr);
  // The chart's share of a save slot: 3 charts of 1000 ids.
  EXPECT_EQ(rig.Game().GetExtDataSize(0), 3008 + 4 * 96);

  // The story's first command: block 1.
  rig.Command();
  EXPECT_EQ(rig.Mode(), 34);
  EXPECT_EQ(rig.Var(kSlotVar), 1);
  EXPECT_EQ(rig.Var(kWorkVar), 0);
  EXPECT_EQ(chart->Progress().SeenBits(1), 1);
  EXPECT_TRUE(rig.Folder().Exists("sav/chart1/slot1.dat"));
  EXPECT_EQ(SlotVars(rig, "sav/chart1/slot1.dat")[kSlotVar], 1);

  // From block 1 to its second link, block 3 of four parts: the route byte,
  // no part marked (setroute marks those), the new previous block.
  rig.SetVar(kSlotVar, 3);
  rig.SetVar(kWorkVar, 1);
  chart->UserCommand(0, nullptr);
  EXPECT_EQ(chart->Progress().Route(1), 2);
  EXPECT_EQ(chart->Progress().SeenBits(3), 0);
  EXPECT_EQ(rig.Var(kWorkVar), 3);
  EXPECT_TRUE(rig.Folder().Exists("sav/chart1/slot3.dat"));

  // Block 1010's one link leads into chart 3: the story moves on at once.
  rig.SetVar(kSlotVar, 1010);
  rig.SetVar(kWorkVar, 4);
  chart->UserCommand(0, nullptr);
  EXPECT_EQ(chart->Progress().Route(4), 2);
  EXPECT_EQ(chart->Progress().Route(1010), 1);
  EXPECT_EQ(rig.Var(kSlotVar), 2001);
  EXPECT_EQ(rig.Var(kWorkVar), 2001);
  EXPECT_EQ(chart->Progress().SeenBits(1010), 1);
  EXPECT_EQ(chart->Progress().SeenBits(2001), 1);
  EXPECT_EQ(chart->DisplayedChart(), 2);
  EXPECT_TRUE(rig.Folder().Exists("sav/chart2/slot1010.dat"));
  EXPECT_TRUE(rig.Folder().Exists("sav/chart3/slot2001.dat"));

  // A new game clears the routes and keeps the open bits and seen parts.
  chart->Progress().SetOpenBit(5, false);
  rig.Game().GetModeObject(34)->ResetModeData();
  EXPECT_EQ(chart->Progress().Route(1), 0);
  EXPECT_FALSE(chart->Progress().OpenBit(5));
  EXPECT_EQ(chart->Progress().SeenBits(3), 0);
  EXPECT_EQ(chart->DisplayedChart(), 0);
}

TEST(ChartScript, TheSixFunctions) {
  CChartRig rig;
  rig.Open();
  Chart* chart = rig.Chart();
  ASSERT_NE(chart, nullptr);
  // setroute and checkcompslot on block 3 of four parts.
  rig.SetVar(kSlotVar, 3);
  rig.Function(0, {3});
  EXPECT_EQ(chart->Progress().SeenBits(3), 0b100);
  rig.Function(2);
  EXPECT_EQ(rig.Var(kCompVar), 0);
  for (int32_t part : {1, 2, 4}) rig.Function(0, {part});
  rig.Function(2);
  EXPECT_EQ(rig.Var(kCompVar), 1);
  // A block in no layout (none yet, one the chart lacks, one past every chart)
  // has no part left unseen, whatever its seen bits say.
  for (int32_t outside : {0, 9, 5000}) {
    rig.SetVar(kSlotVar, outside);
    rig.SetVar(kCompVar, 0);
    rig.Function(2);
    EXPECT_EQ(rig.Var(kCompVar), 1) << outside;
  }
  rig.SetVar(kSlotVar, 3);

  // getchartpercent: 4 of chart 1's 9 parts, 4 of all 11.
  rig.Function(1, {1});
  EXPECT_EQ(rig.Var(kPercentVar), 44);
  rig.Function(1, {-1});
  EXPECT_EQ(rig.Var(kPercentVar), 36);
  rig.SetVar(kPercentVar, 0);
  rig.Function(1);
  EXPECT_EQ(rig.Var(kPercentVar), 36);
  rig.Function(1, {2});
  EXPECT_EQ(rig.Var(kPercentVar), 0);
  // A chart number outside the list leaves the variable as it was.
  for (int32_t outside : {4, -2, 1000}) {
    rig.SetVar(kPercentVar, 77);
    rig.Function(1, {outside});
    EXPECT_EQ(rig.Var(kPercentVar), 77) << outside;
  }

  // openchart: chart 3 (basicChartNumber 1 + 2) sets bit 1 and saves the system file.
  const int saves = rig.Game().systemSaves;
  rig.Function(3, {3});
  EXPECT_EQ(rig.Var(kOpenVar), 2);
  EXPECT_EQ(rig.Game().systemSaves, saves + 1);
  for (int32_t ignored : {1, 33, -5}) rig.Function(3, {ignored});
  EXPECT_EQ(rig.Var(kOpenVar), 2);

  // sloton: closed with 0, open again with one argument.
  rig.Function(4, {2, 0});
  EXPECT_EQ(chart->IsBlockOpen(2), 0);
  rig.Function(4, {2});
  EXPECT_EQ(chart->IsBlockOpen(2), 1);

  // slotopen: block 5 seen, the current block's file written with the
  // previous block 5, the previous block kept.
  rig.SetVar(kSlotVar, 1);
  rig.SetVar(kWorkVar, 9);
  rig.Function(5, {5});
  EXPECT_EQ(chart->Progress().SeenBits(5), 1);
  EXPECT_EQ(SlotVars(rig, "sav/chart1/slot1.dat")[kWorkVar], 5);
  EXPECT_EQ(rig.Var(kWorkVar), 9);

  // A label gates its block by its variable.
  EXPECT_EQ(chart->IsBlockOpen(7), 0);
  rig.SetVar(kFlagVar, 1);
  EXPECT_EQ(chart->IsBlockOpen(7), 1);
}

TEST(ChartScript, UnknownNamesReadZeroAndTheExtensionNeedsItsEntry) {
  CChartRig rig;
  rig.Open("slotVarName nosuch\r\nchartPercentVarName nosuch2\r\n", {}, "selectchartIsDefault 1\r\n");
  Chart* chart = rig.Chart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->SlotVar(), -1);
  EXPECT_EQ(chart->GetCurrentBlock(), 0);  // not the literal 32767 of -1
  // Without "autoExtDataMode" for the chart the game says so.
  bool warned = false;
  for (const auto& box : rig.Folder().host.messageBoxes.Shown())
    warned |= box.caption == "Error" && box.text.find("selectchart") != std::string::npos;
  EXPECT_TRUE(warned);
  rig.Function(1, {1});  // no variable to write: nothing happens
}

TEST(ChartScript, ProgressFilesFollowTheSystemFileAndTheExtensionChunk) {
  CChartRig rig;
  rig.Open();
  Chart* chart = rig.Chart();
  chart->MarkSeen(2, 0);
  chart->Progress().Passed()[4] = 1;
  rig.Game().SaveSystemData();
  const std::string seen = rig.Folder().Read("sav/mita.dat");
  ASSERT_EQ(seen.size(), 3000u);
  EXPECT_EQ(seen[2], 1);
  EXPECT_EQ(rig.Folder().Read("sav/tsuka.dat")[4], 1);

  chart->Progress().SetRoute(1, 2);
  chart->Progress().SetOpenBit(7, false);
  std::vector<uint8_t> chunk(static_cast<size_t>(rig.Game().GetExtDataSize(0)));
  rig.Game().WriteExtData(chunk.data(), 0);
  chart->Progress().ClearRoutes();
  chart->Progress().SetOpenBit(7, true);
  rig.Game().ReadExtData(chunk.data(), 0);
  EXPECT_EQ(chart->Progress().Route(1), 2);
  EXPECT_FALSE(chart->Progress().OpenBit(7));
}

// --- the screen ---------------------------------------------------------------------------------

TEST(ChartScreen, DrawsBlocksLinksAndTheMiniMap) {
  CChartRig rig;
  rig.Open();
  rig.Command();  // block 1 current: its links 2 and 3 are the next blocks
  rig.Frame(700, 590);
  Chart* chart = rig.Chart();
  EXPECT_EQ(chart->Scroll(), 0);
  EXPECT_EQ(chart->MapHeight(), 1860);
  // Block 1 (map 300, 100) at screen (500, 100): its cell under the cursor frame.
  EXPECT_EQ(CChartRig::Pixel(500, 100), CellColour(1));
  EXPECT_EQ(CChartRig::Pixel(451, 81), kCursor);
  EXPECT_EQ(chart->BlockState(0), Chart::kCurrent);
  EXPECT_EQ(chart->BlockState(1), Chart::kNextBlock);
  // Block 4 (screen 500, 500) is not seen.
  EXPECT_EQ(chart->BlockState(3), Chart::kUnseen);
  EXPECT_EQ(CChartRig::Pixel(500, 500), kNotSeen);
  // The back picture around the blocks.
  EXPECT_EQ(CChartRig::Pixel(780, 250), kBack1);
  // The link from block 1 to block 2 in the next-link colour, the link from
  // block 2 to block 4 in the never-passed colour.
  auto near = [](int32_t x, int32_t y, uint32_t colour) {
    int n = 0;
    for (int32_t dy = -3; dy <= 3; ++dy)
      for (int32_t dx = -3; dx <= 3; ++dx) n += CChartRig::Pixel(x + dx, y + dy) == colour;
    return n;
  };
  EXPECT_GT(near(425, 200, 0xBFD9FF), 0);
  EXPECT_GT(near(425, 400, 0x3E5565), 0);
  // The mini map: its base, and block 1's dot as the current block.
  EXPECT_EQ(CChartRig::Pixel(15, 305), 0x202020u);
  EXPECT_EQ(CChartRig::Pixel(10 + 60, 330 + 9), kDotColours[2]);
}

TEST(ChartScreen, ChoosingANextBlockResumesTheScript) {
  CChartRig rig;
  rig.Open();
  rig.Command();
  Chart* chart = rig.Chart();
  rig.Frame(350, 300);  // over block 2, a next block
  EXPECT_EQ(chart->HoveredBlock(), 2);
  EXPECT_EQ(chart->BlockState(1), Chart::kHovered);
  EXPECT_EQ(chart->DescribedBlock(), 2);  // unseen: its hint
  ASSERT_FALSE(rig.Game().sounds.empty());
  EXPECT_EQ(rig.Game().sounds.back(), 2);  // overSound 3
  rig.Frame(350, 300, true);
  EXPECT_EQ(rig.Game().sounds.back(), 3);  // selectSound 4
  EXPECT_EQ(chart->ChosenBlock(), 2);
  RunUntilLeft(rig);
  EXPECT_EQ(chart->Leaving(), 0);
  EXPECT_EQ(rig.Var(kSlotVar), 2);
  EXPECT_EQ(rig.Var(kWorkVar), 1);
  // The story goes on in block 2: the next command records the route 1 -> 2.
  chart->UserCommand(0, nullptr);
  EXPECT_EQ(chart->Progress().Route(1), 1);
}

TEST(ChartScreen, AJumpAsksFirstThenLoadsTheBlocksSlotFile) {
  CChartRig rig;
  rig.Open();
  rig.SetVar(120, 5);
  rig.SetVar(250, 1);
  rig.Command();  // block 1's save point holds v120 = 5
  rig.SetVar(kSlotVar, 2);
  rig.SetVar(kWorkVar, 1);
  rig.SetVar(120, 9);
  rig.SetVar(250, 4);
  rig.Command();  // now in block 2
  Chart* chart = rig.Chart();
  EXPECT_EQ(chart->EntryBlock(), 2);
  // Block 1 is seen and open: a jump, asked first.
  rig.Frame(500, 100);
  EXPECT_EQ(chart->HoveredBlock(), 1);
  rig.Frame(500, 100, true);
  ASSERT_EQ(chart->DialogOpen(), 1);
  // The second button closes the dialog and the chart stays.
  for (int i = 0; i < 10 && chart->DialogOpen(); ++i) rig.Frame(386 + 50, 220 + 20, i == 1);
  EXPECT_EQ(chart->DialogOpen(), 0);
  EXPECT_EQ(rig.Var(kSlotVar), 2);
  // Asked again, and confirmed: the story restarts from block 1's save point.
  rig.Frame(500, 100);
  rig.Frame(500, 100, true);
  ASSERT_EQ(chart->DialogOpen(), 1);
  for (int i = 0; i < 10 && chart->DialogOpen(); ++i) rig.Frame(246 + 50, 220 + 20, i == 1);
  RunUntilLeft(rig);
  EXPECT_EQ(chart->ChosenBlock(), 1);
  EXPECT_EQ(rig.Var(120), 5);
  EXPECT_EQ(rig.Var(250), 4);  // the system's variables keep their values
  EXPECT_EQ(rig.Var(kSlotVar), 1);
}

TEST(ChartScreen, ADamagedSlotFileLoadsNothing) {
  CChartRig rig;
  rig.Open();
  rig.SetVar(120, 5);
  rig.Command();
  rig.SetVar(120, 9);
  std::string bytes = rig.Folder().Read("sav/chart1/slot1.dat");
  rig.Folder().Write("sav/chart1/slot1.dat", bytes.substr(0, 7000));
  rig.Chart()->LoadSlotFile(1);
  EXPECT_EQ(rig.Var(120), 9);
  bytes[16] = 'X';  // not the game-status header
  rig.Folder().Write("sav/chart1/slot1.dat", bytes);
  rig.Chart()->LoadSlotFile(1);
  EXPECT_EQ(rig.Var(120), 9);
  rig.Chart()->LoadSlotFile(3);  // no file
  EXPECT_EQ(rig.Var(120), 9);
}

// A slot file that stands there but cannot be read is no missing one: a jump
// to its block is refused with the reason, and the story's next save point
// leaves it as it is.
TEST(ChartScreen, AnUnreadableSlotFileIsRefusedAndNeverWrittenOver) {
  CChartRig rig;
  rig.Open();
  std::filesystem::create_directories("sav/chart1");
  ASSERT_EQ(mkfifo("sav/chart1/slot1.dat", 0644), 0);
  std::string problem;
  EXPECT_EQ(rig.Chart()->CheckSlotFile(1, &problem), Chart::kSlotRefused);
  EXPECT_EQ(problem, "chart slot file sav\\chart1\\slot1.dat refused: it could not be read: it is not a regular file");
  rig.Command();
  EXPECT_EQ(rig.Chart()->SaveSlotFile(1), 0);
  EXPECT_TRUE(std::filesystem::is_fifo("sav/chart1/slot1.dat"));
}

TEST(ChartScreen, ScrollsByWheelDragAndMiniMap) {
  CChartRig rig;
  rig.Open();
  rig.Command();
  Chart* chart = rig.Chart();
  rig.Frame(700, 560);
  rig.Frame(-1, -1, false, -1);
  EXPECT_EQ(chart->Scroll(), 20);
  rig.Frame(-1, -1, false, 1);
  rig.Frame(-1, -1, false, 1);
  EXPECT_EQ(chart->Scroll(), 0);  // stops at the top
  // The map dragged with the left button in an empty place.
  rig.held = true;
  rig.Frame(700, 560);
  EXPECT_EQ(chart->DragState(), 2);
  rig.Frame(700, 460);
  EXPECT_EQ(chart->Scroll(), 100);
  EXPECT_EQ(chart->WindowPosition(), 180 * 100 / 1860);
  rig.held = false;
  rig.Frame(700, 460);
  EXPECT_EQ(chart->DragState(), 0);
  // A click on the mini map outside its window centres the window there.
  rig.Frame(60, 500, true);
  EXPECT_EQ(chart->DragState(), 1);
  const int32_t span = 15 + 15 + chart->WindowHeight();
  EXPECT_EQ(chart->WindowPosition(), std::min(500 - 330 + 15 - span / 2, 180 - chart->WindowHeight()));
  EXPECT_EQ(chart->Scroll(), 1860 * chart->WindowPosition() / 180);
}

TEST(ChartScreen, DescriptionWindowKeepsAwayFromThePointer) {
  CChartRig rig;
  rig.Open();
  rig.Command();
  Chart* chart = rig.Chart();
  rig.Frame(700, 200);
  EXPECT_EQ(chart->DescriptionSide(), 0);
  rig.Frame(700, 340);  // within 64 pixels of the lower window (at 400)
  EXPECT_EQ(chart->DescriptionSide(), 1);
  rig.Frame(700, 300);
  EXPECT_EQ(chart->DescriptionSide(), 1);
  rig.Frame(700, 250);  // within 64 pixels of the upper window (100 to 200)
  EXPECT_EQ(chart->DescriptionSide(), 0);
}

TEST(ChartScreen, ClosedSeenBlocksAreGreyAndRefused) {
  CChartRig rig;
  rig.Open();
  rig.Command();
  rig.SetVar(kSlotVar, 2);
  rig.SetVar(kWorkVar, 1);
  rig.Function(4, {1, 0});  // sloton 1, 0
  rig.Command();
  Chart* chart = rig.Chart();
  rig.Frame(500, 100);
  EXPECT_EQ(chart->BlockState(0), Chart::kClosed);
  EXPECT_EQ(chart->HoveredBlock(), -1);
  const uint32_t p = CChartRig::Pixel(500, 100);
  EXPECT_EQ(p >> 16 & 0xFF, p & 0xFF);  // grey
  rig.Frame(500, 100, true);
  EXPECT_EQ(chart->DialogOpen(), 0);
  EXPECT_EQ(chart->Leaving(), 0);
}

TEST(ChartScreen, NextBlocksPulse) {
  CChartRig rig;
  rig.Open();
  rig.Command();
  std::vector<int32_t> sizes;
  for (int i = 0; i < 24; ++i) {
    rig.Frame(700, 560);
    sizes.push_back(rig.Chart()->PulseSize());
  }
  EXPECT_EQ(sizes[0], 102);
  EXPECT_EQ(sizes[18], 138);
  EXPECT_EQ(sizes[19], 140);
  EXPECT_EQ(sizes[20], 138);
}

TEST(ChartScreen, TabsShowTheChartsTheOpenVariableUnlocks) {
  CChartRig rig;
  rig.Open();
  rig.SetVar(kOpenVar, 2);
  rig.Command();
  Chart* chart = rig.Chart();
  EXPECT_EQ(chart->TabShown(0), 1);
  EXPECT_EQ(chart->TabShown(1), 0);
  EXPECT_EQ(chart->TabShown(2), 1);
  EXPECT_EQ(chart->TabEnabled(0), 1);  // block 1 is current, 2 and 3 are next
  EXPECT_EQ(chart->TabEnabled(2), 0);  // nothing seen there
}

TEST(ChartScreen, KeepsTheDisplayedChartInItsVariable) {
  CChartRig rig;
  rig.Open("savePrintChartFlag 1\r\nworkVarName2 shown\r\n");
  rig.SetVar(kWork2Var, 2);
  rig.Command();
  EXPECT_EQ(rig.Chart()->DisplayedChart(), 2);
}

TEST(ChartScreen, WithoutBlockSheetsBlocksShowAsNotSeen) {
  CChartRig rig;
  rig.Open("tagNameChartSlot nosuch\r\n");
  EXPECT_EQ(rig.Chart()->CellsPerSheet(), 0);
  rig.Command();
  rig.Frame(700, 560);
  EXPECT_EQ(CChartRig::Pixel(500, 100), kNotSeen);
  EXPECT_EQ(CChartRig::Pixel(451, 81), kCursor);
}

TEST(ChartScreen, EditModeBacksUpDragsAndSaves) {
  CChartRig rig;
  rig.Open("editMode 2\r\nautoNextOn 0\r\n", [](CTempGameFolder& f) {
    std::filesystem::remove(f.Path() + "/chart/chart2.xtx");
    f.MakeFolder("chart/chart2.xtx");  // a layout that cannot be written
  });
  int backups = 0;
  for (const auto& entry : std::filesystem::directory_iterator(rig.Folder().Path() + "/chart/bak"))
    backups += entry.path().filename().string().rfind("chart", 0) == 0;
  EXPECT_EQ(backups, 2);  // chart 2's layout is no file
  rig.Command();
  Chart* chart = rig.Chart();
  rig.Frame(500, 100);
  rig.held = true;
  rig.Frame(500, 100);
  rig.Frame(520, 130);
  rig.held = false;
  rig.Frame(520, 130);
  int32_t x = 0, y = 0;
  chart->Layout(0)->GetPosition(1, &x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 130);
  rig.Frame(700, 560, false, 0, true);
  EXPECT_EQ(chart->SaveMessageCountdown(), Chart::kSaveMessageFrames);
  EXPECT_NE(rig.Folder().Read("chart/chart1.xtx").find("@1 1 320 130 2 3 first"), std::string::npos);
  EXPECT_EQ(rig.Mode(), 34);  // the edit mode never leaves
  // A layout that cannot be written shows no message.
  rig.SetVar(kSlotVar, 1010);
  rig.Command();
  EXPECT_EQ(chart->DisplayedChart(), 1);
  rig.Frame(700, 560, false, 0, true);
  EXPECT_EQ(chart->SaveMessageCountdown(), 0);
}

}  // namespace
}  // namespace tsumugi::testing
