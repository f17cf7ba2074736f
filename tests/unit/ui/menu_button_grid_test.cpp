// The paged menu: its layout tables, its stepping (lock, slot in the decided
// word, overrides) and the opening movements PrintMove and PrintAppear.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "data/CNameList.h"
#include "graphics/CAllPicture.h"
#include "graphics/CPicture.h"
#include "platform/CMyKeyStatus.h"
#include "support/TempGameFolder.h"
#include "support/TestScreen.h"
#include "ui/CCommonButton.h"
#include "ui/CInputStatus.h"
#include "ui/CMenuButtonGrid.h"
#include "ui/CMenuButtonSetup.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;
using testing::CTestScreen;

class MenuGrid : public ::testing::Test {
 protected:
  MenuGrid() {
    input_.mouse = &mouse_;
    input_.keys = &keys_;
  }
  // The setup list "menu" with the given keys, read into the setup.
  void Load(const std::string& keys, int32_t defaultBasic = 5) {
    folder_.Write("init/menu.xtx", keys);
    list_ = std::make_unique<CNameList>(0);
    list_->ExpandWork(256);
    list_->LoadSetupFile("menu");
    setup_.Load(list_.get(), defaultBasic);
    grid_ = std::make_unique<CMenuButtonGrid>(&setup_, nullptr);
  }
  // Every button of the grid draws from one opaque sheet of colour.
  void GiveSheets(uint32_t colour) {
    const CCommonButton* first = grid_->Button(0, 0);
    sheet_ = std::make_unique<CPicture>(first->sizeX * 4, first->sizeY, 1, 0);
    std::fill_n(sheet_->WritePixels32(), sheet_->width * sheet_->height, colour);
    std::fill(sheet_->mask, sheet_->mask + sheet_->width * sheet_->height, uint8_t{255});
    for (CCommonButton* b : grid_->buttons) b->picture = sheet_.get();
  }
  void ClickAt(int32_t x, int32_t y) {
    mouse_.x = x;
    mouse_.y = y;
    mouse_.leftClicked = 1;
  }

  CTempGameFolder folder_;
  CAllPicture blitters_;
  std::unique_ptr<CNameList> list_;
  CMenuButtonSetup setup_;
  std::unique_ptr<CMenuButtonGrid> grid_;
  std::unique_ptr<CPicture> sheet_;
  CMouseState mouse_;
  CMyKeyStatus keys_;
  CInputStatus input_;
};

TEST_F(MenuGrid, ReadsPagesFlagsAndPlaces) {
  Load("basicButtonNumber 4\r\n");
  EXPECT_EQ(grid_->PageCount(), 1);
  ASSERT_EQ(grid_->buttonsPerPage, 4);
  grid_->Init();
  for (int32_t i = 0; i < 4; ++i) {
    const CCommonButton* b = grid_->Button(0, i);
    EXPECT_EQ(b->printY, 16 * i) << i;
    EXPECT_EQ(b->printX, 0) << i;
    EXPECT_EQ(b->exists, 1);
    EXPECT_EQ(b->enabled, 1);
  }

  // One extended menu over three basic buttons: pages of four slots; the
  // extended slot shows only on page 1, which repeats page 0's places.
  Load("basicButtonNumber 3\r\nextModeNumber 1\r\nmenu1button1PrintX 40\r\nmenu1button1PrintY 100\r\n"
       "menuNextY 30\r\nmenu2Button2EnableFlag 0\r\n");
  ASSERT_EQ(grid_->PageCount(), 2);
  ASSERT_EQ(grid_->buttonsPerPage, 4);
  EXPECT_EQ(setup_.ExistFlag(0, 3), 0);
  EXPECT_EQ(setup_.ExistFlag(1, 3), 1);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(setup_.ExistFlag(1, i), 1);
    EXPECT_EQ(grid_->Button(1, i)->printY, grid_->Button(0, i)->printY) << i;
    EXPECT_EQ(grid_->Button(0, i)->printY, 100 + 30 * i) << i;
    EXPECT_EQ(grid_->Button(1, i)->printX, 40);
  }
  grid_->currentPage = 1;
  grid_->Init();
  EXPECT_EQ(grid_->Button(1, 1)->state, CCommonButton::kDisabledState);
  EXPECT_EQ(grid_->Button(1, 3)->exists, 1);
  // The owner's override disables a button that the setup enables.
  grid_->currentPage = 0;
  grid_->SetEnableOverride(0, 0, 0);
  grid_->Init();
  EXPECT_EQ(grid_->Button(0, 0)->state, CCommonButton::kDisabledState);
  EXPECT_EQ(grid_->Button(0, 3)->exists, 0);
  EXPECT_EQ(grid_->Button(0, 1)->enabled, 1);
}

TEST_F(MenuGrid, LocksOnThePressedSlotAndNamesItInTheDecidedWord) {
  Load("basicButtonNumber 3\r\nmenu1button1PrintMode 0\r\nmenu1button1ClickTime 2\r\nmenu1button1PrintX 10\r\n"
       "menu1button1PrintY 10\r\n");
  grid_->Init();
  ClickAt(12, 10 + 16 * 2 + 3);  // on slot 2
  const ButtonResult pressed = grid_->Calcu(&input_);
  EXPECT_EQ(ButtonEvent(pressed), kButtonPressed);
  EXPECT_FALSE(ButtonHasItem(pressed));
  EXPECT_EQ(grid_->locked, 1);
  EXPECT_EQ(grid_->pressedIndex, 2);
  // A click on another slot while locked changes nothing.
  mouse_.leftClicked = 0;
  ButtonResult word = grid_->Calcu(&input_);
  EXPECT_EQ(ButtonEvent(word), kButtonBusy);
  ClickAt(12, 12);
  word = grid_->Calcu(&input_);
  ASSERT_EQ(ButtonEvent(word), kButtonDecided);
  ASSERT_TRUE(ButtonHasItem(word));
  EXPECT_EQ(ButtonItem(word), 2);
  EXPECT_EQ(grid_->pressedIndex, 2);
}

TEST_F(MenuGrid, SlideFadesInFromItsOffset) {
  CTestScreen screen(320, 120, 0);
  Load("basicButtonNumber 1\r\nmenu1button1PrintX 200\r\nmenu1button1PrintY 20\r\nmenu1button1SizeX 20\r\n"
       "menu1button1SizeY 20\r\n");
  GiveSheets(0x00FF00FF);
  grid_->Init();
  grid_->PrintMove(0, 20, 1, -200, 0);
  EXPECT_EQ(screen.Visible(), std::vector<uint32_t>(320 * 120, 0u)) << "frame 0 draws nothing";

  grid_->PrintMove(10, 20, 1, -200, 0);
  const uint32_t half = screen.At(105, 25);
  EXPECT_NE(half, 0u);
  EXPECT_NEAR(static_cast<int>(half >> 16 & 0xFF), 128, 3);
  EXPECT_EQ(half & 0xFF00, 0u);
  EXPECT_EQ(screen.At(99, 25), 0u);
  EXPECT_EQ(screen.At(120, 25), 0u);
  EXPECT_EQ(screen.At(205, 25), 0u) << "not yet at its place";

  screen.Fill(0);
  grid_->PrintMove(20, 20, 1, -200, 0);
  EXPECT_EQ(screen.At(205, 25), 0x00FF00FFu);
  EXPECT_EQ(screen.At(105, 25), 0u);
}

TEST_F(MenuGrid, AppearStaggersTheButtons) {
  CTestScreen screen(200, 420, 0);
  Load("basicButtonNumber 4\r\nmenu1button1SizeX 100\r\nmenu1button1SizeY 100\r\n");
  GiveSheets(0x00123456);
  grid_->Init();
  // A button's drawn rows, kind 0 (sliding down, cut at the top edge): the
  // rows at the button's bottom fill first.
  auto drawnRows = [&](int32_t slot) {
    int32_t rows = 0;
    for (int32_t y = 0; y < 100; ++y) rows += screen.At(50, slot * 100 + y) != 0 ? 1 : 0;
    return rows;
  };
  struct Case {
    int32_t frame;
    int32_t rows[4];
  };
  // The stagger is 1111 of 10000, each button takes 5556; the last starts at
  // 3333 and completes at 8889.
  for (const Case& c : {Case{1110, {19, 0, 0, 0}}, Case{1111, {19, 0, 0, 0}}, Case{3332, {59, 39, 19, 0}},
                        Case{3333, {59, 39, 19, 0}}, Case{8888, {100, 100, 100, 99}}, Case{8889, {100, 100, 100, 100}}}) {
    screen.Fill(0);
    grid_->PrintAppear(c.frame, 10000, 0);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(drawnRows(i), c.rows[i]) << "frame " << c.frame << " slot " << i;
  }
  // Kinds above 5 draw nothing; so does a stretch at frame 0 (kind 6).
  screen.Fill(0);
  grid_->PrintAppear(5000, 10000, 6);
  grid_->PrintMove(0, 20, 6, 0, 0);
  EXPECT_EQ(screen.Visible(), std::vector<uint32_t>(200 * 420, 0u));
}

}  // namespace
}  // namespace tsumugi
