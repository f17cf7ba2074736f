// The mini-games drawn by their changes: each of the demo's ten games reached
// from its start button, its description page clicked away, then clicked once
// (the card and tile games' deals cut short, a piece taken into the hand, a
// line shifted, cells flipped, a dab painted, a drifting piece caught), then
// held while the pointer rests, points at a place that lights (a stock, a
// card, a tile) or carries the hand's piece, points at the exit button, and
// rests again. Every frame shows what the same frames drawn whole show; the
// jigsaw's pieces drift at every frame, and the tiles left to their opening
// turn face up one a frame, so their frames show something new.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/CGameCallBack.h"
#include "e2e/StillScreen.h"
#include "modes/minigames/CAllMiniGame.h"
#include "modes/minigames/CCommonMiniGame.h"
#include "modes/minigames/CMiniGamePuzzle9.h"

namespace tsumugi::testing {
namespace {

// The description page is clicked away; a second click cuts the deal short.
void Open(CDemoPlay& play, CGameCallBack&, int r) {
  if (r == 2) play.Click(20, 300);
  if (r == 4) play.Click(20, 300);
}

// The jigsaw's second click catches a drifting piece as soon as one has come
// in: it follows the pointer.
void CatchAPiece(CDemoPlay& play, CGameCallBack& g, int r) {
  if (r == 2) play.Click(20, 300);
  auto* screen = dynamic_cast<CCommonMiniGame*>(g.GetModeObject(kMiniGameMode));
  auto* jigsaw = screen ? dynamic_cast<CMiniGamePuzzle9*>(screen->Set()->Game(screen->CurrentGame())) : nullptr;
  if (r == 10 && jigsaw) {
    EXPECT_NE(jigsaw->held, -1) << "no piece was caught";
  }
  if (r < 4 || r >= 10 || !jigsaw || jigsaw->held != -1) return;
  for (const CMiniGamePuzzle9::SSprite& s : jigsaw->sprites) {
    // Where the piece will be when the click is read.
    const int32_t x = s.x + s.speedX + jigsaw->UnitX() / 2, y = s.y + s.speedY + jigsaw->UnitY() / 2;
    if (s.moving && x > 0 && x < 800 && y > 0 && y < 600) return play.Click(x, y);
  }
}

// Only the description page clicked away: the tiles turn face up one a frame.
void WatchTheOpening(CDemoPlay& play, CGameCallBack&, int r) {
  if (r == 2) play.Click(20, 300);
}

class StillMiniGames : public ::testing::TestWithParam<SStillCase> {};

TEST_P(StillMiniGames, DrawnByTheirChangesShowWhatWholeFramesShow) { ExpectDrawnByChanges(GetParam()); }

constexpr SStillSpot kExit{750, 582};  // "miniGame": the exit button, 88 x 28 at (704, 566)

INSTANTIATE_TEST_SUITE_P(
    Demo, StillMiniGames,
    ::testing::Values(SStillCase{"golf", ETour::kMiniGame, {510, 520}, kExit, 0, 0, false, Open},
                      SStillCase{"pyramid", ETour::kMiniGame, {50, 70}, {750, 18}, 1, 0, false, Open},
                      SStillCase{"monte", ETour::kMiniGame, {50, 70}, kExit, 2, 0, false, Open},
                      SStillCase{"change", ETour::kMiniGame, {400, 300}, kExit, 3, 0, false, Open},
                      SStillCase{"slide16", ETour::kMiniGame, {400, 300}, kExit, 4, 0, false, Open},
                      SStillCase{"cross", ETour::kMiniGame, {400, 300}, kExit, 5, 0, false, Open},
                      SStillCase{"puzzle9", ETour::kMiniGame, {400, 300}, kExit, 6, 0, true, CatchAPiece},
                      SStillCase{"nurie", ETour::kMiniGame, {400, 300}, kExit, 7, 0, false, Open},
                      SStillCase{"nikaku", ETour::kMiniGame, {200, 200}, kExit, 8, 0, false, Open},
                      SStillCase{"nikaku_opening", ETour::kMiniGame, {200, 200}, kExit, 8, 0, true, WatchTheOpening},
                      SStillCase{"kushi", ETour::kMiniGame, {200, 200}, kExit, 9, 0, false, Open}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tsumugi::testing
