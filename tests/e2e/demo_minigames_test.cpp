// The demo's mini-games played through input on the headless host: the title's
// start button opens golf, the extras menu's column of buttons the other nine;
// each game's description page is clicked away, the deal is solved from what
// the game shows (a deal that cannot be solved is left and started again) and
// played to its clear as a player clicks, the colouring toy is painted and
// left; then the reward bits and the unlocked CG are found in the game and in
// the system file on disk, the scene a puzzle unlocks in the scene gallery, and
// every exit led back to the screen it came from. On the way the games' looks
// are checked as a player sees them: pictures cut into pieces that can be told
// apart, jigsaw pieces that show something, a removed tile's place that shows
// the picture, an unbroken brush stroke, and description pages that say how
// the games end, and an exit button that covers none of a game's pieces nor
// the bouncing congratulation.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/SystemRandom.h"
#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "e2e/DemoPlay.h"
#include "modes/extras/CCommonSelectScene.h"
#include "modes/minigames/CAllMiniGame.h"
#include "modes/minigames/CCommonMiniGame.h"
#include "modes/minigames/CMiniGameChange.h"
#include "modes/minigames/CMiniGameCross.h"
#include "modes/minigames/CMiniGameGolf.h"
#include "modes/minigames/CMiniGameKushi.h"
#include "modes/minigames/CMiniGameMonte.h"
#include "modes/minigames/CMiniGameNikaku.h"
#include "modes/minigames/CMiniGameNurie.h"
#include "modes/minigames/CMiniGamePuzzle9.h"
#include "modes/minigames/CMiniGamePyramid.h"
#include "modes/minigames/CMiniGameSlide16.h"
#include "support/MiniGameSolvers.h"
#include "ui/CCommonButton.h"

namespace tsumugi {
namespace {

using namespace testing;

constexpr int32_t kExtras = 15, kMiniGame = 40;
// "title": the extras button; "omake": its back button; "miniGame": the start
// buttons (the title's at (560, 530), the extras menu's from (560, 90) 48 apart,
// 220 x 40) and the exit button, 88 x 28 at (704, 566), or (704, 6) over the
// pyramid.
constexpr int32_t kTitleExtrasX = 400, kTitleExtrasY = 485, kExtrasBackY = 520;
constexpr int32_t kColouring = 7;  // the area of the colouring toy, which has no clear
// Its fast stroke: 140 pixels a frame, more than the brush is wide, along one
// row, from the frame after the slow stroke's button went up; the frames the
// toy is played.
constexpr int32_t kFastStrokeFrom = 60, kFastStrokeTo = 760, kFastStrokeStep = 140, kFastStrokeY = 450;
constexpr int32_t kFastStrokeFirst = 13, kFastStrokeLast = kFastStrokeFirst + 5;
constexpr int32_t kColouringFrames = kFastStrokeLast + 6;
constexpr int32_t kCrossFlip = 5, kJigsaw = 6;
constexpr int32_t kVariable = 201;  // "miniGamesCleared"
// "omake": the scene gallery's button; "SelectSceneChara": the character's
// cell; "SelectScene": three cells of 133 x 100 from (120, 220), 200 apart.
constexpr int32_t kExtrasSceneY = 255, kSceneChara = 20, kSceneGrid = 18, kSceneCharaX = 400, kSceneCharaY = 300;
SRect SceneCell(int32_t s) { return {120 + 200 * s, 220, 120 + 200 * s + 133, 320}; }

struct SPoint {
  int32_t x, y;
};

// The colouring toy's slow stroke: a point a frame from (200, 200), 30 pixels
// right and 10 down each; points neither stroke reaches.
constexpr int32_t kStrokeDabs = 12;
SPoint StrokePoint(int32_t k) { return {200 + 30 * k, 200 + 10 * k}; }
constexpr SPoint kAwayFromStroke[] = {{60, 520}, {720, 60}, {400, 560}};

// A point of the colouring toy's frame: what the window showed, and the first
// and second pictures there.
struct SColouredPoint {
  SPoint at;
  uint32_t shown, first, second;
};

// --- what a player sees ----------------------------------------------------------------------

bool Apart(uint32_t a, uint32_t b, int32_t by) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int32_t>(a >> shift & 0xFF) - static_cast<int32_t>(b >> shift & 0xFF)) > by) return true;
  }
  return false;
}

// The pairs of the picture's 4 x 4 pieces (the swap and ring puzzles') that a
// player could not tell apart: fewer than 2 % of their pixels differ clearly.
std::vector<std::pair<int32_t, int32_t>> LookAlikePieces(const CPicture& p) {
  std::vector<std::pair<int32_t, int32_t>> alike;
  const int32_t w = p.width / 4, h = p.height / 4;
  const uint32_t* px = p.Pixels32();
  if (!px || p.indexed) return {{-1, -1}};
  for (int32_t a = 0; a < 16; ++a) {
    for (int32_t b = a + 1; b < 16; ++b) {
      int32_t differ = 0;
      for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
          const uint32_t pa = px[size_t(a / 4 * h + y) * p.width + a % 4 * w + x];
          const uint32_t pb = px[size_t(b / 4 * h + y) * p.width + b % 4 * w + x];
          differ += Apart(pa, pb, 40) ? 1 : 0;
        }
      }
      if (differ < w * h / 50) alike.emplace_back(a, b);
    }
  }
  return alike;
}

// The jigsaw's pieces (an eighth of the screen each) that show only a plain
// run of colour, which drifting at half strength over the picture cannot be
// read: fewer than 8 % of their pixels stand clearly apart from the piece's
// middle colour (its pixel of median brightness). The true pieces stand round
// the 4 x 4 grid's inner corners, the decoys (cut from the second picture)
// round the cells' middles.
enum class EJigsawPieces { kTrue, kDecoys };
std::vector<int32_t> BlankJigsawPieces(const CPicture& p, EJigsawPieces kind = EJigsawPieces::kTrue) {
  std::vector<int32_t> blank;
  const int32_t u = p.width / 8, v = p.height / 8;
  const uint32_t* px = p.Pixels32();
  if (!px || p.indexed) return {-1};
  auto brightness = [](uint32_t c) { return 2 * (c >> 16 & 0xFF) + 5 * (c >> 8 & 0xFF) + (c & 0xFF); };
  const bool decoys = kind == EJigsawPieces::kDecoys;
  for (int32_t cell = 0; cell < (decoys ? 16 : 9); ++cell) {
    const int32_t x0 = decoys ? u / 2 + 2 * u * (cell % 4) : u + u / 2 + 2 * u * (cell % 3);
    const int32_t y0 = decoys ? v / 2 + 2 * v * (cell / 4) : v + v / 2 + 2 * v * (cell / 3);
    std::vector<uint32_t> piece;
    for (int32_t y = y0; y < y0 + v; ++y) piece.insert(piece.end(), px + size_t(y) * p.width + x0, px + size_t(y) * p.width + x0 + u);
    std::vector<uint32_t> sorted = piece;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end(),
                     [&](uint32_t a, uint32_t b) { return brightness(a) < brightness(b); });
    const uint32_t middle = sorted[sorted.size() / 2];
    const auto apart = std::count_if(piece.begin(), piece.end(), [&](uint32_t c) { return Apart(c, middle, 48); });
    if (apart < static_cast<int64_t>(piece.size()) * 8 / 100) blank.push_back(cell);
  }
  return blank;
}

// Whether the picture's left and right edges would join into a seam a player
// cannot see: the swap and ring puzzles move whole columns of pieces, so with
// the columns turned round (the right edge laid against the left) a picture
// whose outer edges run on into each other looks whole and is not. The edges
// stand apart when at least a tenth of their rows differ clearly.
bool EdgesJoin(const CPicture& p) {
  const uint32_t* px = p.Pixels32();
  if (!px || p.indexed || p.width < 2) return true;
  int32_t apart = 0;
  for (int32_t y = 0; y < p.height; ++y) {
    const uint32_t* row = px + size_t(y) * p.width;
    apart += Apart(row[p.width - 1], row[0], 40) ? 1 : 0;
  }
  return apart < p.height / 10;
}

// The lines of white text on a description page, as the frame shows them: runs
// of rows holding white ink between the heading and the closing hint, left of
// the start buttons' column (where the pointer stands).
int32_t TextLines(const SCapturedFrame& f) {
  int32_t lines = 0, emptyRows = 8;
  for (int32_t y = 150; y < 500; ++y) {
    int32_t ink = 0;
    for (int32_t x = 40; x < 640; ++x) ink += (f.At(f.fit.left + x, f.fit.top + y) & 0xF0F0F0) == 0xF0F0F0 ? 1 : 0;
    // A line ends at a gap of eight rows; the glyphs of one line leave none that wide.
    if (ink > 3 && emptyRows >= 8) ++lines;
    emptyRows = ink > 3 ? 0 : emptyRows + 1;
  }
  return lines;
}

SPoint StartButton(int32_t area) { return area == 0 ? SPoint{670, 550} : SPoint{670, 110 + 48 * (area - 1)}; }
SPoint ExitButton(int32_t area) { return area == 1 ? SPoint{750, 18} : SPoint{750, 582}; }

// --- where the exit button stands --------------------------------------------------------------

bool Meet(const SRect& a, const SRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
SRect Box(int32_t x, int32_t y, int32_t w, int32_t h) { return {x, y, x + w, y + h}; }
std::string Text(const SRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

// What the exit button covers: where it is drawn and where it takes a click.
SRect ExitRect(const CCommonButton& b) {
  const SRect drawn = Box(b.printX, b.printY, b.sizeX, b.sizeY);
  const SRect hit = Box(b.printX + b.checkDeltaX, b.printY + b.checkDeltaY, b.checkSizeX, b.checkSizeY);
  return {std::min(drawn.left, hit.left), std::min(drawn.top, hit.top), std::max(drawn.right, hit.right),
          std::max(drawn.bottom, hit.bottom)};
}

// The places of a game's pieces a player clicks or watches, as the game lays
// them out: every card place, every tile cell with the ring round the board
// (the two-turn paths are drawn there) and the hint row, the jigsaw's target
// cells. The grid puzzles are apart: their cells tile the whole screen.
std::vector<SRect> PiecePlaces(CMiniGameBase* game) {
  std::vector<SRect> places;
  if (auto* g = dynamic_cast<CMiniGameCardCommon*>(game)) {
    const int32_t w = g->cards.cardWidth, h = g->cards.cardHeight;
    if (auto* golf = dynamic_cast<CMiniGameGolf*>(game)) {
      for (const auto& p : golf->places) places.push_back(Box(p.x, p.y, w, h));
    }
    if (auto* pyramid = dynamic_cast<CMiniGamePyramid*>(game)) {
      for (const auto& p : pyramid->places) places.push_back(Box(p.x, p.y, w, h));
    }
    if (auto* monte = dynamic_cast<CMiniGameMonte*>(game)) {
      for (int32_t c = 0; c < CMiniGameMonte::kCells; ++c) {
        places.push_back(Box(monte->startX + c % CMiniGameMonte::kColumns * monte->nextX,
                             monte->startY + c / CMiniGameMonte::kColumns * monte->nextY, w, h));
      }
      places.push_back(Box(monte->stockX, monte->stockY, w, h));
    }
  }
  if (auto* g = dynamic_cast<CMiniGameMahjongCommon*>(game)) {
    places.push_back(Box(g->startX, g->startY, CMiniGameMahjongCommon::kColumns * g->tileWidth,
                         CMiniGameMahjongCommon::kRows * g->tileHeight));
    places.push_back(Box(g->hintRowX, g->hintRowY, CMiniGameMahjongCommon::kHints * g->tileWidth, g->tileHeight));
  }
  if (auto* g = dynamic_cast<CMiniGamePuzzle9*>(game)) {
    for (int32_t c = 0; c < 9; ++c) places.push_back(Box(g->TargetX(c), g->TargetY(c), g->UnitX(), g->UnitY()));
  }
  return places;
}

// The least gap between the exit button and the screen's edges, so that its
// rounded ends show whole and clear of the window's frame.
constexpr int32_t kExitEdgeGap = 6;

// What is wrong with where the exit button stands over the game: it reaches
// nearer the screen's edges than kExitEdgeGap, a piece's place lies under
// it, or, on the grid puzzles, whose cells tile the whole screen
// so that the button must lie over one, more than the edge of a single cell:
// it lies inside one cell and leaves the cell's middle and the greater part of
// it to be seen and clicked (the ring puzzle's cell a corner one, which never
// moves and takes no click).
std::vector<std::string> ExitFaults(CMiniGameBase* game, const SRect& exit, int32_t screenW, int32_t screenH) {
  std::vector<std::string> faults;
  if (exit.left < kExitEdgeGap || exit.top < kExitEdgeGap || exit.right > screenW - kExitEdgeGap ||
      exit.bottom > screenH - kExitEdgeGap) {
    faults.push_back("the exit " + Text(exit) + " reaches within " + std::to_string(kExitEdgeGap) +
                     " pixels of the screen's edge");
  }
  for (const SRect& place : PiecePlaces(game)) {
    if (Meet(place, exit)) faults.push_back("the exit " + Text(exit) + " covers the piece at " + Text(place));
  }
  const int32_t side = dynamic_cast<CMiniGameCross*>(game) ? 8
                       : dynamic_cast<CMiniGameChange*>(game) || dynamic_cast<CMiniGameSlide16*>(game) ? 4
                                                                                                        : 0;
  if (side == 0) return faults;
  const int32_t cw = screenW / side, ch = screenH / side;
  const int32_t column = exit.left / cw, row = exit.top / ch;
  const SRect cell = Box(column * cw, row * ch, cw, ch);
  if (exit.left < cell.left || exit.right > cell.right || exit.top < cell.top || exit.bottom > cell.bottom) {
    faults.push_back("the exit " + Text(exit) + " spans more than the cell " + Text(cell));
  }
  const int32_t middleX = cell.left + cw / 2, middleY = cell.top + ch / 2;
  if (Meet(exit, Box(middleX, middleY, 1, 1))) faults.push_back("the exit covers the middle of the cell " + Text(cell));
  if ((exit.right - exit.left) * (exit.bottom - exit.top) * 2 > cw * ch) {
    faults.push_back("the exit covers the greater part of the cell " + Text(cell));
  }
  const bool corner = (column == 0 || column == side - 1) && (row == 0 || row == side - 1);
  if (dynamic_cast<CMiniGameSlide16*>(game) && !corner) faults.push_back("the exit stands on a cell the rings move");
  return faults;
}

// The opaque part of a picture with a mask: left, top, right, bottom.
SRect OpaqueBox(const CPicture& p) {
  SRect box{p.width, p.height, 0, 0};
  for (int32_t y = 0; y < p.height; ++y) {
    for (int32_t x = 0; x < p.width; ++x) {
      if (p.hasMask && p.mask && p.mask[size_t(y) * p.width + x] == 0) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

// Plays one game after another: what to click this frame, from what the game shows.
class CMiniGamePlayer {
 public:
  // The areas to play, in turn; after the last the player goes back to the
  // title and stops, or with toScenes opens the scene gallery's grid and stops there.
  CMiniGamePlayer(CDemoPlay& play, std::vector<int32_t> areas, bool toScenes)
      : play_(play), areas_(std::move(areas)), toScenes_(toScenes) {}

  void Step(CGameCallBack& g) {
    game_ = &g;
    const int32_t mode = g.CurrentModeNumber();
    if (mode != lastMode_) {
      modes.push_back(mode);
      lastMode_ = mode;
      modeFrames_ = 0;
    }
    ++modeFrames_;
    if (index_ >= areas_.size() && toScenes_) {
      VisitScenes(g, mode);
      return;
    }
    if (index_ >= areas_.size()) {
      // Every game played: from the extras menu back to the title, then the end.
      if (mode == kExtras && modeFrames_ == 20) play_.Click(kTitleExtrasX, kExtrasBackY);
      if (mode == kTitle && modeFrames_ == 30) play_.Stop();
      return;
    }
    const int32_t area = areas_[index_];
    if (mode == kTitle || mode == kExtras) {
      // The menus' buttons come in first; the start buttons show when they have.
      if (modeFrames_ != 30) return;
      const bool titleGame = area == 0;
      if (mode == kTitle && !titleGame) {
        play_.Click(kTitleExtrasX, kTitleExtrasY);
      } else if (mode == kExtras && titleGame) {
        play_.Click(kTitleExtrasX, kExtrasBackY);
      } else {
        const SPoint p = StartButton(area);
        play_.Click(p.x, p.y);
      }
      return;
    }
    if (mode != kMiniGame) return;
    auto* screen = dynamic_cast<CCommonMiniGame*>(g.GetModeObject(kMiniGame));
    if (!screen || modeFrames_ < 2) return;
    if (screen->CurrentGame() != area) {
      ADD_FAILURE() << "area " << area << " started game " << screen->CurrentGame();
      index_ = areas_.size();
      return;
    }
    if (screen->DescriptionPage() < screen->DescriptionPageCount()) {
      if (modeFrames_ % 3 == 0) play_.Click(400, 300);
      return;
    }
    CMiniGameBase* game = screen->Set()->Game(area);
    if (!game) return;
    if (leaving_) return;
    if (game->IsCleared() || giveUp_ || (area == kColouring && painted_ >= kColouringFrames)) {
      if (game->IsCleared() && afterClear_ == 0) {
        cleared.push_back(area);
        rewardAfterClear.push_back(g.GetVar(kVariable));
      }
      // The congratulation bounces a while; then the exit.
      if (++afterClear_ < 10 && game->IsCleared()) return;
      const SPoint p = ExitButton(area);
      play_.Click(p.x, p.y);
      leaving_ = true;
      nextIndex_ = giveUp_ ? index_ : index_ + 1;
      return;
    }
    if (game->IsGameOver()) {
      giveUp_ = true;
      return;
    }
    if (!Move(game, area)) giveUp_ = true;
  }

  // Called when the mode changes away from the mini-game screen.
  void Left() {
    if (!leaving_) return;
    if (nextIndex_ == index_) ++retries;
    index_ = nextIndex_;
    leaving_ = giveUp_ = false;
    afterClear_ = painted_ = 0;
    clicks_.clear();
    planned_ = false;
  }

  std::vector<int32_t> modes, cleared, rewardAfterClear;
  int32_t retries = 0;
  // What the colouring toy showed once its stroke was drawn, and the two
  // pictures it was given, at the same points.
  std::vector<SColouredPoint> colouring;
  // What the scene grid showed of the first character's scenes.
  std::vector<int32_t> scenesSeen;
  SCapturedFrame sceneGrid;

 private:
  // From the title or the extras menu to the first character's scene grid.
  void VisitScenes(CGameCallBack& g, int32_t mode) {
    if (mode == kTitle && modeFrames_ == 30) play_.Click(kTitleExtrasX, kTitleExtrasY);
    if (mode == kExtras && modeFrames_ == 20) play_.Click(kTitleExtrasX, kExtrasSceneY);
    if (mode == kSceneChara && modeFrames_ == 15) play_.Click(kSceneCharaX, kSceneCharaY);
    if (mode != kSceneGrid || modeFrames_ != 10) return;
    auto* grid = dynamic_cast<CCommonSelectScene*>(g.GetModeObject(kSceneGrid));
    for (int32_t s = 0; grid && s < 3; ++s) scenesSeen.push_back(grid->SceneSeen(s));
    sceneGrid = play_.Shown();
    play_.Stop();
  }

  struct SClick {
    SPoint at;
    bool hoverFirst;
  };

  // One frame of play; false when the deal cannot be solved.
  bool Move(CMiniGameBase* game, int32_t area) {
    if (!planned_) {
      planned_ = true;
      if (!Plan(game)) return false;
    }
    if (auto* jigsaw = dynamic_cast<CMiniGamePuzzle9*>(game)) return Catch(jigsaw);
    if (area == kColouring) {
      Colour();
      return true;
    }
    if (!Idle(game)) {
      // An animation the game lets a click cut short.
      if (Skippable(game)) play_.Click(5, 5);
      return true;
    }
    if (clicks_.empty()) return true;
    SClick& next = clicks_.front();
    if (next.hoverFirst) {
      play_.Point(next.at.x, next.at.y);
      next.hoverFirst = false;
      return true;
    }
    play_.Click(next.at.x, next.at.y);
    clicks_.pop_front();
    return true;
  }

  static bool Idle(CMiniGameBase* game) {
    if (auto* g = dynamic_cast<CMiniGameGolf*>(game)) return g->state == CMiniGameGolf::kIdle;
    if (auto* g = dynamic_cast<CMiniGamePyramid*>(game)) return g->state == CMiniGamePyramid::kIdle;
    if (auto* g = dynamic_cast<CMiniGameMonte*>(game)) return g->state == CMiniGameMonte::kIdle;
    if (auto* g = dynamic_cast<CMiniGameMahjongCommon*>(game)) {
      return g->state == CMiniGameMahjongCommon::kPlay || g->state == CMiniGameMahjongCommon::kOpening;
    }
    return true;
  }

  static bool Skippable(CMiniGameBase* game) {
    if (auto* g = dynamic_cast<CMiniGameNikaku*>(game)) {
      return g->state == CMiniGameNikaku::kRemove || g->state == CMiniGameNikaku::kPreFall;
    }
    if (auto* g = dynamic_cast<CMiniGameKushi*>(game)) return g->state == CMiniGameKushi::kRemove;
    return dynamic_cast<CMiniGameMahjongCommon*>(game) == nullptr;
  }

  void Add(int32_t x, int32_t y, bool hoverFirst = false) { clicks_.push_back({{x, y}, hoverFirst}); }

  // The clicks of a solution of the deal the game shows.
  bool Plan(CMiniGameBase* game) {
    if (auto* g = dynamic_cast<CMiniGameGolf*>(game)) {
      auto plan = SolveGolf(*g);
      if (!plan) return false;
      for (int32_t place : *plan) Add(g->places[place].x + 10, g->places[place].y + 10);
      return true;
    }
    if (auto* g = dynamic_cast<CMiniGamePyramid*>(game)) {
      auto plan = SolvePyramid(*g);
      if (!plan) return false;
      for (const auto& move : *plan) {
        for (int32_t place : move) Add(g->places[place].x + 10, g->places[place].y + 10, true);
      }
      return true;
    }
    if (auto* g = dynamic_cast<CMiniGameMonte*>(game)) {
      auto plan = SolveMonte(*g);
      if (!plan) return false;
      for (const auto& move : *plan) {
        for (int32_t cell : move) {
          if (cell == CMiniGameMonte::kStockHover) {
            Add(g->stockX + 10, g->stockY + 10, true);
          } else {
            Add(g->startX + cell % 6 * g->nextX + 10, g->startY + cell / 6 * g->nextY + 10, true);
          }
        }
      }
      return true;
    }
    if (auto* g = dynamic_cast<CMiniGameChange*>(game)) {
      for (int32_t cell : SolveChange(*g)) Add(cell % 4 * 200 + 10, cell / 4 * 150 + 10);
      return true;
    }
    if (auto* g = dynamic_cast<CMiniGameSlide16*>(game)) {
      auto clicks = SolveSlide16(*g);
      if (!clicks) return false;
      for (int32_t cell : *clicks) Add(cell % 4 * 200 + 10, cell / 4 * 150 + 10);
      return true;
    }
    if (auto* g = dynamic_cast<CMiniGameCross*>(game)) {
      auto clicks = SolveCross(*g);
      if (!clicks) return false;
      for (int32_t cell : *clicks) Add(cell % 8 * 100 + 10, cell / 8 * 75 + 10);
      return true;
    }
    auto* tiles = dynamic_cast<CMiniGameMahjongCommon*>(game);
    if (!tiles) return true;
    std::optional<std::vector<std::pair<int32_t, int32_t>>> pairs;
    if (auto* g = dynamic_cast<CMiniGameNikaku*>(game)) pairs = SolveNikaku(*g);
    if (auto* g = dynamic_cast<CMiniGameKushi*>(game)) pairs = SolveKushi(*g, SystemRandom().State());
    if (!pairs) return false;
    Add(1, 1);  // the opening shown at once
    for (const auto& [a, b] : *pairs) {
      for (int32_t cell : {a, b}) {
        Add(tiles->startX + cell % 20 * tiles->tileWidth + tiles->tileWidth / 2,
            tiles->startY + cell / 20 * tiles->tileHeight + tiles->tileHeight / 2, true);
      }
    }
    return true;
  }

  // The colouring toy, through the window's button and move events: the left
  // button pressed and dragged through the slow stroke's points a frame each,
  // let go, pressed again at the start of the fast stroke and dragged along
  // it, let go, and the pointer moved off; a few frames later what the window
  // shows at the slow stroke's points and away from the strokes is kept.
  void Colour() {
    const int32_t fast = painted_ - kFastStrokeFirst;
    if (painted_ == 0) {
      play_.PressLeft(StrokePoint(0).x, StrokePoint(0).y);
    } else if (painted_ < kStrokeDabs) {
      play_.DragLeft(StrokePoint(painted_).x, StrokePoint(painted_).y);
    } else if (painted_ == kStrokeDabs || painted_ == kFastStrokeLast + 1) {
      play_.ReleaseLeft();
    } else if (fast == 0) {
      play_.PressLeft(kFastStrokeFrom, kFastStrokeY);
    } else if (fast > 0 && painted_ <= kFastStrokeLast) {
      play_.DragLeft(std::min(kFastStrokeFrom + kFastStrokeStep * fast, kFastStrokeTo), kFastStrokeY);
    } else if (painted_ == kFastStrokeLast + 2) {
      play_.Point(300, 380);  // the drawn cursor off the points looked at
    } else if (painted_ == kColouringFrames - 1) {
      const SCapturedFrame& shown = play_.Shown();
      const CAllEffect* effects = game_->GetEffectHolder()->manager;
      const CPicture* first = effects->pictures[0];
      const CPicture* second = effects->pictures[1];
      std::vector<SPoint> points;
      for (int32_t k = 0; k < kStrokeDabs; ++k) points.push_back(StrokePoint(k));
      points.insert(points.end(), std::begin(kAwayFromStroke), std::end(kAwayFromStroke));
      for (const SPoint& p : points) {
        auto at = [&](const CPicture* picture) {
          return picture && picture->width == 800 ? picture->Pixels32()[p.y * 800 + p.x] & 0xFFFFFF : 0xFF000000u;
        };
        colouring.push_back({p, shown.At(shown.fit.left + p.x, shown.fit.top + p.y) & 0xFFFFFF, at(first), at(second)});
      }
    }
    ++painted_;
  }

  // The jigsaw: a true piece caught where it will be this frame, then dropped on its cell.
  bool Catch(CMiniGamePuzzle9* game) {
    const int32_t u = game->UnitX(), v = game->UnitY();
    if (game->held >= 0) {
      const auto& s = game->sprites[game->held];
      play_.Click(game->TargetX(s.number) + u / 2, game->TargetY(s.number) + v / 2);
      return true;
    }
    for (int32_t k = 0; k < CMiniGamePuzzle9::kSprites; ++k) {
      const auto& s = game->sprites[k];
      if (!s.moving || s.number < 0) continue;
      const int32_t x = s.x + s.speedX + u / 2, y = s.y + s.speedY + v / 2;
      if (x < 0 || y < 0 || x >= 800 || y >= 600 || (x >= 690 && y >= 556)) continue;  // not on the exit
      // No sprite above it in the order of the catch under that point.
      bool covered = false;
      for (int32_t j = k + 1; j < CMiniGamePuzzle9::kSprites && !covered; ++j) {
        const auto& o = game->sprites[j];
        const int32_t ox = o.x + o.speedX, oy = o.y + o.speedY;
        covered = o.moving && x >= ox && x < ox + u && y >= oy && y < oy + v;
      }
      if (covered) continue;
      play_.Click(x, y);
      return true;
    }
    return true;
  }

  CDemoPlay& play_;
  CGameCallBack* game_ = nullptr;
  int32_t lastMode_ = -1;
  int32_t modeFrames_ = 0;
  std::vector<int32_t> areas_;
  size_t index_ = 0;
  size_t nextIndex_ = 0;
  bool leaving_ = false;
  bool giveUp_ = false;
  bool planned_ = false;
  int32_t afterClear_ = 0;
  int32_t painted_ = 0;
  std::deque<SClick> clicks_;
  bool toScenes_ = false;
};

// What the games showed on the way, each taken the first time it could be.
class CLooks {
 public:
  void Watch(CDemoPlay& play, CGameCallBack& g) {
    auto* screen = dynamic_cast<CCommonMiniGame*>(g.GetModeObject(kMiniGame));
    if (g.CurrentModeNumber() != kMiniGame || !screen || !screen->Set()) {
      frames_ = 0;
      return;
    }
    ++frames_;
    const int32_t area = screen->CurrentGame();
    if (screen->DescriptionPage() < screen->DescriptionPageCount()) {
      if (frames_ == 3 && !pageLines.count(area)) pageLines[area] = TextLines(play.Shown());
      return;
    }
    CMiniGameBase* game = screen->Set()->Game(area);
    const CPicture* first = screen->Set()->firstPicture;
    const CPicture* second = screen->Set()->secondPicture;
    if (!game || !first) return;
    WatchExit(*screen, game, area);
    if (dynamic_cast<CMiniGameChange*>(game) && !swapLookAlike) swapLookAlike = LookAlikePieces(*first);
    if (dynamic_cast<CMiniGamePuzzle9*>(game) && !jigsawBlank) jigsawBlank = BlankJigsawPieces(*first);
    // The second picture, the cross-flip's other side and the jigsaw's
    // decoys: its pieces round the cells' middles show something.
    if ((dynamic_cast<CMiniGameCross*>(game) || dynamic_cast<CMiniGamePuzzle9*>(game)) && second &&
        !secondBlank.count(area)) {
      secondBlank[area] = BlankJigsawPieces(*second, EJigsawPieces::kDecoys);
    }
    if (auto* tiles = dynamic_cast<CMiniGameNikaku*>(game); tiles && !removedPlaceShowsPicture) {
      // A removed pair's place, once a whole frame of play has drawn it.
      const int32_t* mark = std::find(tiles->board, tiles->board + CMiniGameNikaku::kCells, -1);
      const bool marked = tiles->state == CMiniGameNikaku::kPlay && mark != tiles->board + CMiniGameNikaku::kCells;
      markedFrames_ = marked ? markedFrames_ + 1 : 0;
      if (markedFrames_ == 3) {
        const int32_t cell = static_cast<int32_t>(mark - tiles->board);
        const int32_t x0 = tiles->startX + cell % 20 * tiles->tileWidth, y0 = tiles->startY + cell / 20 * tiles->tileHeight;
        const SCapturedFrame& f = play.Shown();
        int32_t same = 0;
        for (int32_t y = y0; y < y0 + tiles->tileHeight; ++y) {
          for (int32_t x = x0; x < x0 + tiles->tileWidth; ++x) {
            same += (f.At(f.fit.left + x, f.fit.top + y) & 0xFFFFFF) == (first->Pixels32()[y * first->width + x] & 0xFFFFFF);
          }
        }
        removedPlaceShowsPicture = same * 100 / (tiles->tileWidth * tiles->tileHeight);
      }
    }
    if (auto* nurie = dynamic_cast<CMiniGameNurie*>(game); nurie && second && screen->Set()->workPicture &&
                                                             nurie->lastMouseX == kFastStrokeTo && !unpaintedOnStroke) {
      // The canvas along the fast stroke still shows the second picture
      // nowhere the first differs from it.
      const CPicture* canvas = screen->Set()->workPicture;
      int32_t unpainted = 0;
      for (int32_t x = kFastStrokeFrom; x <= kFastStrokeTo; x += 4) {
        const size_t i = size_t(kFastStrokeY) * canvas->width + x;
        const uint32_t under = second->Pixels32()[size_t(kFastStrokeY) * second->width + x];
        const uint32_t over = first->Pixels32()[size_t(kFastStrokeY) * first->width + x];
        unpainted += canvas->Pixels32()[i] == under && over != under ? 1 : 0;
      }
      unpaintedOnStroke = unpainted;
    }
  }

  std::map<int32_t, int32_t> pageLines;  // text lines of each area's description page
  std::optional<std::vector<std::pair<int32_t, int32_t>>> swapLookAlike;
  std::optional<std::vector<int32_t>> jigsawBlank;
  std::map<int32_t, std::vector<int32_t>> secondBlank;  // per area, the second picture's blank decoy pieces
  std::optional<int32_t> removedPlaceShowsPicture;  // percent of its pixels
  std::optional<int32_t> unpaintedOnStroke;
  // The areas whose exit button was looked at, and what stood wrong with it.
  std::set<int32_t> exitSeen;
  std::vector<std::string> exitFaults;

 private:
  // The exit button over the game, on the game's first frame: clear of every
  // piece, and clear of the whole band the congratulation's opaque part can
  // bounce through; then, while the game is cleared, clear of it frame by frame.
  void WatchExit(const CCommonMiniGame& screen, CMiniGameBase* game, int32_t area) {
    if (!screen.ExitButton()) return;
    const SRect exit = ExitRect(*screen.ExitButton());
    const int32_t w = screen.Set()->ScreenWidth(), h = screen.Set()->ScreenHeight();
    const std::string where = "area " + std::to_string(area) + ": ";
    if (!banner_) {
      CPicture p;
      banner_ = p.LoadDWQ("sys\\mg_congra") ? SBanner{OpaqueBox(p), p.width, p.height} : SBanner{};
      if (banner_->width == 0) exitFaults.push_back("no congratulation picture");
    }
    const SRect opaque = banner_->opaque;
    if (exitSeen.insert(area).second) {
      for (const std::string& fault : ExitFaults(game, exit, w, h)) exitFaults.push_back(where + fault);
      // The bounce keeps the picture on the screen, each edge up to the screen's edge.
      const SRect band{opaque.left, opaque.top, w - banner_->width + opaque.right, h - banner_->height + opaque.bottom};
      if (Meet(band, exit)) exitFaults.push_back(where + "the congratulation can bounce through " + Text(band));
    }
    if (game->IsCleared()) {
      const CCommonMiniGame::SPoint at = screen.CongratulationPosition();
      const SRect shown{at.x + opaque.left, at.y + opaque.top, at.x + opaque.right, at.y + opaque.bottom};
      if (Meet(shown, exit)) exitFaults.push_back(where + "the congratulation at " + Text(shown) + " under the exit");
    }
  }

  struct SBanner {
    SRect opaque{};
    int32_t width = 0, height = 0;
  };
  std::optional<SBanner> banner_;
  int32_t frames_ = 0;
  int32_t markedFrames_ = 0;
};

// The exit button of each area played stood clear of its pieces and of the congratulation.
void ExpectExitClear(const CLooks& looks, const std::set<int32_t>& areas) {
  EXPECT_EQ(looks.exitSeen, areas);
  for (const std::string& fault : looks.exitFaults) ADD_FAILURE() << fault;
}

// What a run of some games left: the player's record, the reward variable and
// the first CG's flag at the end, and the system file written at the exit.
struct SRun {
  int code = -1;
  std::vector<int32_t> modes, cleared, rewardAfterClear;
  int32_t variable = -1;
  int32_t cgSeen = -1;
  int32_t savedVariable = -1;
  int32_t savedFirstCgWord = -1;
  std::vector<int32_t> scenesSeen;
  SCapturedFrame sceneGrid;
  std::vector<SColouredPoint> colouring;
};

// toScenes: after the games, to the scene gallery's grid instead of the title.
SRun Play(const std::vector<int32_t>& areas, bool toScenes = false, CLooks* looks = nullptr) {
  CDemoPlay play;
  CMiniGamePlayer player(play, areas, toScenes);
  SRun run;
  int32_t previousMode = -1;
  uint32_t titleVisits = 0;
  run.code = play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (previousMode == kMiniGame && mode != kMiniGame) player.Left();
        // Every visit of the title starts the generator anew, so the deals are the same at every run.
        if (mode == kTitle && previousMode != kTitle) SystemRandom().Seed(4242 + titleVisits++);
        previousMode = mode;
        if (looks) looks->Watch(play, g);
        player.Step(g);
        run.variable = g.GetVar(kVariable);
        run.cgSeen = g.SystemFileObject()->CheckCGFlag(0, 0);
      },
      8000);
  run.modes = player.modes;
  run.cleared = player.cleared;
  run.rewardAfterClear = player.rewardAfterClear;
  run.scenesSeen = player.scenesSeen;
  run.sceneGrid = player.sceneGrid;
  run.colouring = player.colouring;
  const std::string sys = play.folder.Read("sav/sysfile2.sav");
  if (sys.size() == size_t(CCommonSystemFile::kFileSize)) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(sys.data());
    const size_t vars = CCommonSystemFile::kLayout[CCommonSystemFile::kSystemVar].offset + CCommonSystemFile::kHeaderSize;
    run.savedVariable = ReadLE32(bytes + vars + 4 * (kVariable - 200));
    const size_t cgs = CCommonSystemFile::kLayout[CCommonSystemFile::kCgFlag].offset + CCommonSystemFile::kHeaderSize;
    run.savedFirstCgWord = ReadLE32(bytes + cgs);
  }
  return run;
}

// The games cleared in order, each clear adding its bit at once, the bits in
// the variable at the end and in the system file, every game left for the menu
// it was started from, and the run ended on the title.
void ExpectCleared(const SRun& run, const std::vector<int32_t>& cleared, int32_t firstMenu) {
  std::string trace = "modes:";
  for (int32_t m : run.modes) trace += " " + std::to_string(m);
  SCOPED_TRACE(trace);
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.cleared, cleared);
  std::vector<int32_t> bits;
  int32_t value = 0;
  for (int32_t area : cleared) bits.push_back(value |= 1 << area);
  EXPECT_EQ(run.rewardAfterClear, bits);
  EXPECT_EQ(run.variable, value);
  EXPECT_EQ(run.savedVariable, value);
  std::vector<int32_t> afterGames;
  for (size_t i = 1; i < run.modes.size(); ++i) {
    if (run.modes[i - 1] == kMiniGame) afterGames.push_back(run.modes[i]);
  }
  ASSERT_FALSE(afterGames.empty());
  for (int32_t mode : afterGames) EXPECT_EQ(mode, firstMenu);
  ASSERT_FALSE(run.modes.empty());
  EXPECT_EQ(run.modes.back(), kTitle);
}

// The card games' pages also say that a click during a move only hurries it
// and how a lost game looks: seven lines each.
TEST(DemoMiniGames, GolfFromTheTitleUnlocksTheFirstCGAndGoesBack) {
  CLooks looks;
  const SRun run = Play({0}, false, &looks);
  ExpectCleared(run, {0}, kTitle);
  ExpectExitClear(looks, {0});
  EXPECT_EQ(run.cgSeen, 1);
  EXPECT_NE(run.savedFirstCgWord, 0);
  EXPECT_EQ(looks.pageLines[0], 7);
}

// The cross-flip puzzle's list also names the first character's third scene,
// the chilly morning the story's first answer never reaches: after the clear
// the scene gallery shows it seen, its thumbnail in colour, beside the two unseen ones.
TEST(DemoMiniGames, TheCrossFlipPuzzleUnlocksTheChillyMorningInTheSceneGallery) {
  const SRun run = Play({kCrossFlip}, true);
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.cleared, (std::vector<int32_t>{kCrossFlip}));
  const std::vector<int32_t> walk = {kExtras, kMiniGame, kExtras, kSceneChara, kSceneGrid};
  ASSERT_GE(run.modes.size(), walk.size());
  EXPECT_EQ(std::vector<int32_t>(run.modes.end() - long(walk.size()), run.modes.end()), walk);
  EXPECT_EQ(run.scenesSeen, (std::vector<int32_t>{0, 0, 1}));
  // The third cell shows its thumbnail in colour (the morning's blue sky);
  // the unseen ones stay grey.
  ASSERT_GT(run.sceneGrid.width, 0);
  const auto blue = [](uint32_t c) { return int(c & 0xFF) - int(c >> 16 & 0xFF) >= 20; };
  const int32_t cellPixels = 133 * 100;
  EXPECT_GT(CountPixels(run.sceneGrid, SceneCell(2), blue), cellPixels * 7 / 10);
  EXPECT_LT(CountPixels(run.sceneGrid, SceneCell(0), blue), cellPixels / 50);
  EXPECT_LT(CountPixels(run.sceneGrid, SceneCell(1), blue), cellPixels / 50);
}

TEST(DemoMiniGames, PyramidAndMonteCarloFromTheExtrasMenu) {
  CLooks looks;
  const SRun run = Play({1, 2}, false, &looks);
  ExpectCleared(run, {1, 2}, kExtras);
  ExpectExitClear(looks, {1, 2});
  EXPECT_EQ(run.cgSeen, 0);
  EXPECT_EQ(looks.pageLines[1], 7);
  EXPECT_EQ(looks.pageLines[2], 7);
}

int32_t Distance(uint32_t a, uint32_t b) {
  int32_t d = 0;
  for (int32_t shift : {0, 8, 16}) d += std::abs(int32_t(a >> shift & 0xFF) - int32_t(b >> shift & 0xFF));
  return d;
}

// Before the story shows a CG the puzzles cut the games' own two pictures
// (open from the start in the scenery gallery): the sixteen pieces of each can
// be told apart and each jigsaw piece shows a motif; the second picture, the
// cross-flip's other side and the jigsaw's decoys, is a picture too. The colouring
// toy, dragged across with the button held: every point of the slow stroke
// shows a colour gone from the second picture towards the first, the screen
// away from the strokes still shows the second picture, and a fast stroke of
// the brush leaves no gap.
TEST(DemoMiniGames, ThePicturePuzzlesAndTheColouringToy) {
  CLooks looks;
  const SRun run = Play({3, 4, 5, 6, kColouring}, false, &looks);
  ExpectCleared(run, {3, 4, 5, 6}, kExtras);
  ExpectExitClear(looks, {3, 4, 5, 6, kColouring});
  ASSERT_TRUE(looks.swapLookAlike);
  EXPECT_TRUE(looks.swapLookAlike->empty()) << looks.swapLookAlike->size() << " pairs of pieces look alike";
  ASSERT_TRUE(looks.jigsawBlank);
  EXPECT_TRUE(looks.jigsawBlank->empty()) << looks.jigsawBlank->size() << " jigsaw pieces show nothing";
  for (const int32_t area : {kCrossFlip, kJigsaw}) {
    ASSERT_TRUE(looks.secondBlank.count(area)) << area;
    EXPECT_TRUE(looks.secondBlank[area].empty()) << "area " << area << ": " << looks.secondBlank[area].size()
                                                 << " pieces of the second picture show nothing";
  }
  ASSERT_TRUE(looks.unpaintedOnStroke);
  EXPECT_EQ(*looks.unpaintedOnStroke, 0);
  ASSERT_EQ(run.colouring.size(), size_t(kStrokeDabs) + std::size(kAwayFromStroke));
  for (size_t i = 0; i < run.colouring.size(); ++i) {
    const SColouredPoint& p = run.colouring[i];
    SCOPED_TRACE(std::to_string(p.at.x) + "," + std::to_string(p.at.y));
    ASSERT_NE(p.first, p.second) << "the two pictures differ here";
    if (i < size_t(kStrokeDabs)) {
      EXPECT_LT(Distance(p.shown, p.first), Distance(p.second, p.first));
    } else {
      EXPECT_EQ(p.shown, p.second);
    }
  }
}

// A removed pair leaves an empty place that shows the picture under it (not a
// tile face down); the pages say that a click only takes the hint marks away.
TEST(DemoMiniGames, TheTilePairingGames) {
  CLooks looks;
  const SRun run = Play({8, 9}, false, &looks);
  ExpectCleared(run, {8, 9}, kExtras);
  ExpectExitClear(looks, {8, 9});
  ASSERT_TRUE(looks.removedPlaceShowsPicture);
  EXPECT_GE(*looks.removedPlaceShowsPicture, 60);
  EXPECT_EQ(looks.pageLines[8], 7);
  EXPECT_EQ(looks.pageLines[9], 7);
}

// With every CG seen, the games pick their pictures from the seen CGs, but
// never the story's plain skies nor the dark fireflies (marked "!" in the CG
// list, "allOkFlag 0"): the swap puzzle entered again and again shows each of
// the five others, and every picture it is given has sixteen pieces to tell
// apart and jigsaw pieces that show something.
TEST(DemoMiniGames, EveryPictureThePuzzlesMayShowHasPiecesToTellApartAndEdgesThatDoNotJoin) {
  constexpr int32_t kSwap = 3, kEntries = 8;
  CDemoPlay play;
  int32_t modeFrames = 0, lastMode = -1, entries = 0;
  bool checked = false;
  std::set<std::string> names;
  std::vector<int32_t> candidates;
  std::vector<std::string> faults;
  const int code = play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        modeFrames = mode == lastMode ? modeFrames + 1 : 0;
        if (mode != lastMode && mode == kTitle) SystemRandom().Seed(777);
        lastMode = mode;
        if (mode == kTitle && modeFrames == 5) {
          const CCGList* list = g.GetCGList();
          for (int32_t c = 0; list && c < list->ListCount(); ++c) {
            for (int32_t k = 0; k < list->CellCount(c); ++k) g.SystemFileObject()->SetCGFlag(c, k);
          }
        }
        if (mode == kTitle && modeFrames == 30) {
          if (entries < kEntries) play.Click(kTitleExtrasX, kTitleExtrasY);
          else play.Stop();
        }
        if (mode == kExtras && modeFrames == 30) {
          if (entries < kEntries) {
            const SPoint p = StartButton(kSwap);
            play.Click(p.x, p.y);
          } else {
            play.Click(kTitleExtrasX, kExtrasBackY);
          }
        }
        if (mode != kMiniGame) {
          checked = false;
          return;
        }
        auto* screen = dynamic_cast<CCommonMiniGame*>(g.GetModeObject(kMiniGame));
        if (!screen || modeFrames < 2) return;
        if (screen->DescriptionPage() < screen->DescriptionPageCount()) {
          if (modeFrames % 3 == 0) play.Click(400, 300);
          return;
        }
        if (!checked) {
          checked = true;
          ++entries;
          candidates = screen->Candidates();
          const CPicture* pictures[2] = {screen->Set()->firstPicture, screen->Set()->secondPicture};
          for (int32_t i = 0; i < 2; ++i) {
            const std::string& name = screen->PickedName(i);
            names.insert(name);
            if (!pictures[i]) continue;
            for (auto [a, b] : LookAlikePieces(*pictures[i])) faults.push_back(name + ": pieces alike " + std::to_string(a) + " " + std::to_string(b));
            for (auto c : BlankJigsawPieces(*pictures[i])) faults.push_back(name + ": blank jigsaw " + std::to_string(c));
            if (EdgesJoin(*pictures[i])) faults.push_back(name + ": its left and right edges join, so its columns turned round look whole");
          }
          play.Point(ExitButton(kSwap).x, ExitButton(kSwap).y);
          return;
        }
        if (modeFrames % 10 == 0) {
          const SPoint p = ExitButton(kSwap);
          play.Click(p.x, p.y);
        }
      },
      6000);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(entries, kEntries);
  EXPECT_TRUE(faults.empty()) << faults.front();
  // cg01a, cg02 and cg04 of the first character and the games' own two
  // pictures of the second; never the variant cg01b ("@", "sabunOkFlag" 0),
  // nor the dark fireflies' animation cg03 and the second character's skies
  // ("!", "allOkFlag" 0).
  EXPECT_EQ(candidates, (std::vector<int32_t>{0, 2, 4, 100002, 100003}));
  EXPECT_EQ(names, (std::set<std::string>{"cg01a", "cg02", "cg04", "mg_picture", "mg_picture2"}));
}

}  // namespace
}  // namespace tsumugi
