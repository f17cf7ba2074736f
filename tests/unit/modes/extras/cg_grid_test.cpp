// The CG gallery grid (mode 17) on a whole headless game: its item tables and
// the game's block index from them, the page's cell states and seen counts,
// the page it opens on, the pick with its blink, the piano note's quiet
// frames, and the redraw of only the cells that changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/FullRedraw.h"
#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "modes/extras/CCommonSelectCG.h"
#include "unit/modes/extras/GalleryRig.h"

namespace tsumugi {
namespace {

using testing::CGalleryRig;
using testing::CTempGameFolder;
using testing::WriteSolidPicture;

constexpr uint32_t kBackground = 0x203040, kThumbA = 0x00A000, kThumbC = 0x0000C0, kCursor = 0xFF0000;

// Three 100 x 80 cells a row at (100, 100), (300, 100), (500, 100); the cursor a solid red box.
constexpr const char* kGridKeys =
    "blockNumberX 3\r\nblockNumberY 1\r\nprintX 100\r\nprintY 100\r\nnextX 200\r\nnextY 200\r\n"
    "sizeX 100\r\nsizeY 80\r\ncursorColorR 255\r\ncursorColorG 0\r\ncursorColorB 0\r\nselectPercent 100\r\n"
    "backPrintX 700\r\nbackPrintY 540\r\nbackSizeX 40\r\nbackSizeY 40\r\nbackClickTime 0\r\n"
    "upPrintX 600\r\nupPrintY 540\r\ndownPrintX 650\r\ndownPrintY 540\r\n";

class CGGrid : public ::testing::Test {
 protected:
  void Open(const std::string& keys = "") {
    gallery.Open("", [&](CTempGameFolder& f) {
      f.Write("init/SelectCG.xtx", std::string(kGridKeys) + keys);
      // Items: {a a2 a3} {b} {c c2} {d} for the first character; the second
      // begins with a variant and has one item; the third has none.
      f.Write("spt/cglist01.xtx", "a @a2 @a3 b c @c2 d");
      f.Write("spt/cglist02.xtx", "@x y");
      f.Write("spt/cglist03.xtx", "@z");
      WriteSolidPicture(f, "sys/cg_bg", 800, 600, kBackground);
      WriteSolidPicture(f, "sys/sm/sma2", 100, 80, kThumbA);
      WriteSolidPicture(f, "sys/sm/smc", 100, 80, kThumbC);
    });
    grid = gallery.Mode<CCommonSelectCG>(17);
    ASSERT_NE(grid, nullptr);
  }
  void See(int32_t chara, int32_t cg) { gallery.rig.startUp->SystemFile()->SetCGFlag(chara, cg); }
  CCGList& List() { return *gallery.Game().GetCGList(); }
  // The centre of a page cell.
  int32_t CX(int32_t cell) const { return grid->CellX(cell) + 50; }
  int32_t CY(int32_t cell) const { return grid->CellY(cell) + 40; }

  CGalleryRig gallery;
  CCommonSelectCG* grid = nullptr;
};

TEST_F(CGGrid, ItemTablesAnswerTheBlockIndexFromConstructionOn) {
  Open();
  EXPECT_EQ(grid->ItemCountOf(0), 4);
  EXPECT_EQ(grid->ItemCountOf(1), 1);
  EXPECT_EQ(grid->ItemCountOf(2), 0);
  struct Case {
    int32_t chara, cell, item;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{0, 2, 0}, Case{0, 3, 1}, Case{0, 4, 2}, Case{0, 5, 2}, Case{0, 6, 3},
                        Case{0, 7, 0}, Case{0, -1, 0}, Case{1, 0, 0}, Case{1, 1, 0}, Case{2, 0, 0}, Case{9, 0, 0}}) {
    EXPECT_EQ(gallery.Game().GetCGBlockIndex(c.chara, c.cell), c.item) << c.chara << " " << c.cell;
  }
}

TEST_F(CGGrid, CellsShowTheFirstSeenPictureAndOnlySeenItemsArePicked) {
  Open();
  See(0, 1);
  See(0, 4);
  gallery.Enter(17);
  EXPECT_EQ(grid->PageCount(), 2);
  EXPECT_EQ(grid->CellState(0), CCommonSelectCG::kSeen);
  EXPECT_EQ(grid->CellState(1), CCommonSelectCG::kCoverOnly);
  EXPECT_EQ(grid->CellState(2), CCommonSelectCG::kSeen);
  EXPECT_EQ(grid->SeenVariants(0), 1);
  EXPECT_EQ(grid->CharaPercent(), 28);  // 2 of 7
  gallery.Frame();
  EXPECT_EQ(gallery.Pixel(CX(0), CY(0)), kThumbA) << "the first seen variant, not the first picture";
  EXPECT_EQ(gallery.Pixel(CX(1), CY(1)), kBackground);
  EXPECT_EQ(gallery.Pixel(CX(2), CY(2)), kThumbC);

  gallery.Frame(CX(1), CY(1));
  EXPECT_EQ(grid->Hover(), -1) << "nothing of the item is seen";
  gallery.Frame(CX(0), CY(0));
  EXPECT_EQ(grid->Hover(), 0);
  EXPECT_EQ(gallery.Pixel(CX(0), CY(0)), kCursor);

  // The pick: the cursor blinks on countdown 7, 5, 3 and 1; the viewer opens
  // on the eighth frame, on the first seen picture of the item.
  gallery.Frame(CX(0), CY(0), true);
  EXPECT_EQ(gallery.Game().sounds, std::vector<int32_t>{0});
  std::vector<bool> shown;
  for (int i = 0; i < 8 && gallery.Mode() == 17; ++i) {
    shown.push_back(gallery.Pixel(CX(0), CY(0)) == kCursor);
    gallery.Frame();
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, true, false, true}));
  EXPECT_EQ(gallery.Mode(), 23);
  EXPECT_EQ(List().CurrentCG(), 1);
}

TEST_F(CGGrid, EntryOpensOnThePageOfTheCurrentCG) {
  Open();
  See(0, 6);
  List().SetCurrentCG(6);
  gallery.Enter(17);
  EXPECT_EQ(grid->Page(), 1);
  EXPECT_EQ(grid->CellState(0), CCommonSelectCG::kSeen);
  EXPECT_EQ(grid->CellState(1), CCommonGalleryGrid::kNoItem);
  // A character without items: one empty page.
  List().SetCurrentChara(2);
  gallery.Enter(17);
  EXPECT_EQ(grid->PageCount(), 1);
  EXPECT_EQ(grid->Page(), 0);
  EXPECT_EQ(grid->CellState(0), CCommonGalleryGrid::kNoItem);
  EXPECT_EQ(grid->CharaPercent(), 0);
}

TEST_F(CGGrid, AnItemSeenNowhereIsDimmedAndCannotBeHovered) {
  Open("picMustPrintPercent -1\r\n");
  See(0, 4);
  gallery.Enter(17);
  EXPECT_EQ(grid->CellState(0), CCommonSelectCG::kDimmed);
  EXPECT_EQ(grid->CellState(2), CCommonSelectCG::kSeen);
  gallery.Frame(CX(0), CY(0));
  EXPECT_EQ(grid->Hover(), -1) << "a dimmed item cannot be hovered";
}

TEST_F(CGGrid, NoPianoNoteInTheFirstThreeFrames) {
  Open("cgPianoSoundFlag 1\r\n");
  See(0, 0);
  See(0, 4);
  gallery.Enter(17);
  gallery.Frame(CX(0), CY(0));
  gallery.Frame(CX(1), CY(1));
  gallery.Frame(CX(2), CY(2));
  EXPECT_TRUE(gallery.Game().notes.empty());
  gallery.Frame(CX(0), CY(0));
  EXPECT_EQ(gallery.Game().notes, std::vector<int32_t>{0});
}

// The game composes every frame whole unless its standing full-redraw switch is
// off; with it off, a frame without a pending full redraw draws and lists only
// the cells whose hover changed.
TEST_F(CGGrid, OnlyCellsWhoseHoverChangedAreRedrawnAndPresented) {
  Open();
  See(0, 0);
  See(0, 4);
  FullRedraw.alwaysFull = 0;
  gallery.Enter(17);
  gallery.Frame(10, 10);
  ASSERT_EQ(gallery.Pixel(CX(2), CY(2)), kThumbC);
  // A mark in the third cell shows whether anything draws it again.
  const auto mark = [&] { ScreenPixels.pixels[CY(2) * ScreenPixels.width + CX(2)] = 0x123456; };
  mark();
  gallery.Frame(CX(0), CY(0));
  EXPECT_FALSE(DirtyRectList.fullRedraw);
  EXPECT_TRUE(CGalleryRig::Listed(CX(0), CY(0)));
  EXPECT_FALSE(CGalleryRig::Listed(CX(2), CY(2)));
  EXPECT_EQ(gallery.Pixel(CX(2), CY(2)), 0x123456u) << "the unchanged cell is not redrawn";
  gallery.Frame(CX(0), CY(0));
  // (The drawn mouse pointer lists its own place; the cell's far corner is away from it.)
  EXPECT_FALSE(CGalleryRig::Listed(grid->CellX(0) + 95, grid->CellY(0) + 75)) << "a hover that stays draws nothing";
  EXPECT_EQ(gallery.Pixel(CX(0), CY(0)), kCursor);
  gallery.Frame(10, 10);
  EXPECT_TRUE(CGalleryRig::Listed(CX(0), CY(0)));
  EXPECT_EQ(gallery.Pixel(CX(0), CY(0)), kBackground);
  EXPECT_EQ(gallery.Pixel(CX(2), CY(2)), 0x123456u);
}

}  // namespace
}  // namespace tsumugi
