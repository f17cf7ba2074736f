// The floating jigsaw and the colouring toy: the launch draws, drifting and
// relaunching, catching and dropping pieces, the clear; the brush, dabs and
// strokes, the corner and the canvas made again at every entry.
#include <gtest/gtest.h>

#include <cmath>

#include "modes/minigames/CMiniGameNurie.h"
#include "modes/minigames/CMiniGamePuzzle9.h"
#include "unit/modes/minigames/MiniGameRig.h"

namespace tsumugi {
namespace {

using testing::CMiniGameRig;
using testing::SReferenceRandom;

constexpr uint32_t kSeed = 99;

class Jigsaw : public ::testing::Test {
 protected:
  void SetUp() override {
    game_ = rig_.Make<CMiniGamePuzzle9>(0);
    ASSERT_NE(game_, nullptr);
    rig_.Enter(game_, kSeed);
  }
  // Sprite k stands still at (x, y).
  void Park(int32_t k, int32_t x, int32_t y) {
    auto& s = game_->sprites[k];
    s.x = x;
    s.y = y;
    s.speedX = s.speedY = 0;
  }
  CMiniGameRig rig_;
  CMiniGamePuzzle9* game_ = nullptr;
};

TEST_F(Jigsaw, TheLaunchDrawsSideXYThenSignAndSpeedTwice) {
  SReferenceRandom r{kSeed};
  // Sprite 0 is a true piece: its launch comes first.
  const int32_t side = r.Next() % 4;
  int32_t x = 100 + r.Next() % (800 + 200);
  int32_t y = 75 + r.Next() % (600 + 150);
  int32_t sign = r.Next() % 2;
  int32_t sx = (r.Next() % 7 + 3) * (2 * sign - 1);
  sign = r.Next() % 2;
  int32_t sy = (r.Next() % 7 + 3) * (2 * sign - 1);
  if (side == 0) y = -75, sy = std::abs(sy);
  if (side == 1) y = 675, sy = -std::abs(sy);
  if (side == 2) x = -100, sx = std::abs(sx);
  if (side == 3) x = 900, sx = -std::abs(sx);
  const auto& s = game_->sprites[0];
  EXPECT_EQ(s.x, x);
  EXPECT_EQ(s.y, y);
  EXPECT_EQ(s.speedX, sx);
  EXPECT_EQ(s.speedY, sy);
  EXPECT_EQ(s.sourceX, 150);
  EXPECT_EQ(s.sourceY, 112);
  // A decoy's source lies on the half-unit grid between the cells.
  for (int32_t k = 9; k < 18; ++k) {
    EXPECT_EQ((game_->sprites[k].sourceX - 50) % 200, 0);
    EXPECT_EQ((game_->sprites[k].sourceY - 37) % 150, 0);
    EXPECT_EQ(game_->sprites[k].pictureFlag, 1);
  }
}

TEST_F(Jigsaw, TheDropCellForgivesHalfACell) {
  EXPECT_EQ(game_->DropCell(150, 112), 0);
  EXPECT_EQ(game_->DropCell(100, 75), 0);
  EXPECT_EQ(game_->DropCell(199, 149), 0);
  EXPECT_EQ(game_->DropCell(99, 112), -1);
  EXPECT_EQ(game_->DropCell(250, 112), -1);
  EXPECT_EQ(game_->DropCell(550, 412), 8);
  EXPECT_EQ(game_->DropCell(700, 112), -1);
  EXPECT_EQ(game_->DropCell(-10, 112), -1);
}

TEST_F(Jigsaw, APieceLeavingIsLaunchedAgainADecoyWithANewSource) {
  for (int32_t k = 0; k < 18; ++k) Park(k, 300, 300);
  auto& piece = game_->sprites[2];
  auto& decoy = game_->sprites[12];
  piece.x = decoy.x = 899;
  piece.speedX = decoy.speedX = 5;
  decoy.sourceX = decoy.sourceY = -1;
  rig_.Frame(game_);
  EXPECT_EQ(piece.number, 2);
  EXPECT_EQ(piece.sourceX, game_->TargetX(2));
  EXPECT_NE(decoy.sourceX, -1);
  EXPECT_NE(piece.x, 904);
}

TEST_F(Jigsaw, ACaughtPieceFillsItsCellOthersDriftOn) {
  for (int32_t k = 0; k < 18; ++k) Park(k, 0, 0);
  Park(4, 300, 300);
  Park(13, 500, 500);
  // Catch sprite 4 and drop it over cell 5 (wrong), then catch it again and drop over cell 4.
  EXPECT_EQ(rig_.ClickFrame(game_, 310, 310), CMiniGameBase::kSoundClick);
  EXPECT_EQ(game_->held, 4);
  EXPECT_EQ(rig_.ClickFrame(game_, game_->TargetX(5) + 50, game_->TargetY(5) + 37), CMiniGameBase::kSoundBad);
  EXPECT_EQ(game_->held, -1);
  EXPECT_EQ(game_->sprites[4].moving, 1);
  Park(4, 300, 300);
  rig_.ClickFrame(game_, 310, 310);
  // A click while holding drops the piece whatever lies under the pointer.
  EXPECT_EQ(rig_.ClickFrame(game_, game_->TargetX(4) + 60, game_->TargetY(4) + 30), CMiniGameBase::kSoundGood);
  EXPECT_EQ(game_->filled[4], 1);
  EXPECT_EQ(game_->sprites[4].number, -1);
  // Dropping over a filled cell changes nothing and is silent.
  Park(13, 500, 500);
  rig_.ClickFrame(game_, 510, 510);
  EXPECT_EQ(rig_.ClickFrame(game_, game_->TargetX(4) + 50, game_->TargetY(4) + 37), -1);
}

TEST_F(Jigsaw, TheNinthCellClears) {
  for (int32_t k = 0; k < 18; ++k) Park(k, 0, 0);
  for (int32_t cell = 0; cell < 8; ++cell) game_->filled[cell] = 1;
  Park(8, 300, 300);
  rig_.ClickFrame(game_, 305, 305);
  EXPECT_EQ(rig_.ClickFrame(game_, game_->TargetX(8) + 50, game_->TargetY(8) + 37), CMiniGameBase::kSoundClear);
  EXPECT_TRUE(game_->cleared);
}

class Colouring : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemRandom().Seed(kSeed);
    game_ = rig_.Make<CMiniGameNurie>(2);
    ASSERT_NE(game_, nullptr);
    rig_.Enter(game_, kSeed);
    rig_.MoveTo(400, 300);
    rig_.Frame(game_);  // the canvas is made from the second picture
  }
  uint32_t Canvas(int32_t x, int32_t y) const { return rig_.work->Pixels32()[y * 800 + x]; }
  CMiniGameRig rig_;
  CMiniGameNurie* game_ = nullptr;
};

TEST_F(Colouring, TheBrushDrawsOnlyInsideItsCircle) {
  SReferenceRandom r{kSeed};
  for (int32_t i = 0; i < 64; ++i) {
    for (int32_t j = 0; j < 64; ++j) {
      const int32_t v = static_cast<int32_t>(std::sqrt(1.5 * ((i - 32) * (i - 32) + (j - 32) * (j - 32))));
      const int32_t expected = v < 48 ? 50 - v + r.Next() % 5 : 0;
      ASSERT_EQ(game_->BrushWeight(i, j), expected) << i << "," << j;
    }
  }
  EXPECT_EQ(game_->BrushWeight(0, 0), 0);
  EXPECT_GE(game_->BrushWeight(32, 32), 50);
}

TEST_F(Colouring, ADabMovesTheCentreAFifthAndHoldingStillPaintsNoMore) {
  EXPECT_EQ(Canvas(400, 300), CMiniGameRig::kSecondColour);
  EXPECT_EQ(rig_.ClickFrame(game_, 400, 300), -1);
  const uint32_t once = Canvas(400, 300);
  const int32_t m = game_->BrushWeight(32, 32);
  const uint32_t expectGreen = ((0x22u * m + 0x55u * (256 - m)) >> 8);
  EXPECT_EQ((once >> 8) & 0xFF, expectGreen);
  EXPECT_NE(once, CMiniGameRig::kSecondColour);
  // The button held without moving.
  rig_.mouse.leftDown = 1;
  rig_.Frame(game_);
  EXPECT_EQ(Canvas(400, 300), once);
  // Moving with the button held paints; dabs converge on the first picture.
  for (int32_t i = 0; i < 80; ++i) {
    rig_.MoveTo(400 + i % 2, 300);
    rig_.Frame(game_);
  }
  EXPECT_EQ(Canvas(400, 300), CMiniGameRig::kFirstColour);
  // The right button paints the second picture back.
  rig_.mouse.leftDown = 0;
  rig_.RightClick();
  rig_.Frame(game_);
  EXPECT_NE(Canvas(400, 300), CMiniGameRig::kFirstColour);
  EXPECT_FALSE(game_->IsCleared());
  EXPECT_FALSE(game_->IsGameOver());
}

TEST_F(Colouring, ADabAtTheCornerUsesTheBrushesMatchingQuarter) {
  rig_.ClickFrame(game_, 0, 0);
  EXPECT_EQ(game_->paintedX, 0);
  EXPECT_EQ(game_->paintedY, 0);
  EXPECT_EQ(game_->paintedWidth, 32);
  EXPECT_EQ(game_->paintedHeight, 32);
  EXPECT_NE(Canvas(0, 0), CMiniGameRig::kSecondColour);
  EXPECT_EQ(Canvas(40, 0), CMiniGameRig::kSecondColour);
  // Screen pixel (x, y) took brush pixel (32 + x, 32 + y): (20, 20) inside the
  // circle, (28, 28) past its rim.
  const int32_t m = game_->BrushWeight(52, 52);
  EXPECT_GT(m, 0);
  EXPECT_EQ(Canvas(20, 20) & 0xFF, (0x33u * m + 0x66u * (256 - m)) >> 8);
  EXPECT_EQ(game_->BrushWeight(60, 60), 0);
  EXPECT_EQ(Canvas(28, 28), CMiniGameRig::kSecondColour);
}

// A drag faster than the brush is wide paints the whole way from the last
// frame's point, in the same colour source; a press after the pointer moved
// with the button up paints only where it was pressed.
TEST_F(Colouring, AFastDragPaintsAnUnbrokenStrokeAndAFreshPressADab) {
  rig_.mouse.leftDown = 1;
  rig_.ClickFrame(game_, 100, 300);
  rig_.MoveTo(400, 300);
  rig_.Frame(game_);
  for (int32_t x = 100; x <= 400; x += 10) EXPECT_NE(Canvas(x, 300), CMiniGameRig::kSecondColour) << x;
  EXPECT_EQ(Canvas(250, 360), CMiniGameRig::kSecondColour) << "the stroke is a brush wide";
  // The frame shows the whole stroke.
  EXPECT_EQ(rig_.screen.At(250, 300), Canvas(250, 300));
  // The right button paints the second picture (more blue) back along its stroke.
  const uint32_t painted = Canvas(250, 300);
  rig_.mouse.leftDown = 0;
  rig_.mouse.rightDown = 1;
  rig_.RightClick();
  rig_.Frame(game_);
  rig_.MoveTo(100, 300);
  rig_.Frame(game_);
  EXPECT_GT(Canvas(250, 300) & 0xFF, painted & 0xFF);
  const uint32_t before = Canvas(250, 300);
  // Up, across, then a press: one dab where it was pressed.
  rig_.mouse.rightDown = 0;
  rig_.MoveTo(700, 100);
  rig_.Frame(game_);
  rig_.mouse.leftDown = 1;
  rig_.ClickFrame(game_, 700, 500);
  EXPECT_NE(Canvas(700, 500), CMiniGameRig::kSecondColour);
  EXPECT_EQ(Canvas(700, 300), CMiniGameRig::kSecondColour);
  EXPECT_EQ(Canvas(250, 300), before);
}

TEST_F(Colouring, EveryEntryStartsFromTheSecondPictureAgain) {
  rig_.ClickFrame(game_, 400, 300);
  ASSERT_NE(Canvas(400, 300), CMiniGameRig::kSecondColour);
  rig_.Enter(game_, kSeed);
  rig_.Frame(game_);
  EXPECT_EQ(Canvas(400, 300), CMiniGameRig::kSecondColour);
}

}  // namespace
}  // namespace tsumugi
