// A mini-game on its own, without a game object: an 800 x 600 test screen,
// the frame's mouse and input, three pictures standing for the two CG pictures
// and the mode's screen picture, a card sheet and a tile sheet whose cells are
// each one colour, and the set that makes the games. Frame() runs one frame as
// the mini-game screen does (the dirty list emptied and the full-redraw
// decision taken, the sound request cleared, logic, drawing, the click latches
// dropped) and gives the sound asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/SystemRandom.h"
#include "ui/CMouseState.h"
#include "graphics/FullRedraw.h"
#include "graphics/CAllGeo.h"
#include "graphics/CAllPicture.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "modes/minigames/CAllMiniGame.h"
#include "support/TestScreen.h"
#include "ui/CInputStatus.h"

namespace tsumugi::testing {

constexpr int32_t kRigWidth = 800;
constexpr int32_t kRigHeight = 600;

// A fully opaque picture of one colour.
inline std::unique_ptr<CPicture> GamePicture(int32_t w, int32_t h, uint32_t colour) {
  auto p = std::make_unique<CPicture>(w, h, 1, 0);
  std::fill_n(p->WritePixels32(), static_cast<size_t>(w) * h, colour);
  std::fill(p->mask, p->mask + static_cast<size_t>(w) * h, 255);
  p->loaded = 1;
  return p;
}

// A sheet of columns x rows cells of w x h, cell (c, r) all of colour SheetColour(c, r).
inline uint32_t SheetColour(int32_t column, int32_t row) {
  return 0x100000u + static_cast<uint32_t>(column) * 0x100u + static_cast<uint32_t>(row);
}
inline std::unique_ptr<CPicture> SheetPicture(int32_t columns, int32_t rows, int32_t w, int32_t h) {
  auto p = GamePicture(columns * w, rows * h, 0);
  for (int32_t y = 0; y < rows * h; ++y) {
    for (int32_t x = 0; x < columns * w; ++x) p->WritePixels32()[y * columns * w + x] = SheetColour(x / w, y / h);
  }
  return p;
}

// The generator written out again, so that deals are checked against the
// stated draws rather than against the code under test.
struct SReferenceRandom {
  uint32_t x;
  int32_t Next() {
    x = x * 214013u + 2531011u;
    return static_cast<int32_t>((x >> 16) & 0x7FFF);
  }
};

// The card shuffle of n cards for a seed: one draw per card in index order.
inline std::vector<int32_t> ReferenceShuffle(uint32_t seed, int32_t n) {
  SReferenceRandom r{seed};
  std::vector<int32_t> deck(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) deck[i] = i;
  for (int32_t i = 0; i < n; ++i) std::swap(deck[i], deck[(i + r.Next() % (n - 1)) % n]);
  return deck;
}

class CMiniGameRig {
 public:
  static constexpr uint32_t kFirstColour = 0x00112233u;
  static constexpr uint32_t kSecondColour = 0x00445566u;

  explicit CMiniGameRig(int32_t cardWidth = 40, int32_t cardHeight = 60, int32_t tile = 16)
      : screen(kRigWidth, kRigHeight),
        blitters(std::make_unique<CAllPicture>()),
        spans(static_cast<size_t>(kRigHeight) * 32),
        fills(std::make_unique<CAllGeo>(spans.data())),
        first(GamePicture(kRigWidth, kRigHeight, kFirstColour)),
        second(GamePicture(kRigWidth, kRigHeight, kSecondColour)),
        work(GamePicture(kRigWidth, kRigHeight, 0)),
        cards(SheetPicture(13, 5, cardWidth, cardHeight)),
        tiles(SheetPicture(9, 7, tile, tile)) {
    input.mouse = &mouse;
    // No full redraw left over from an earlier test.
    FullRedraw = {};
    DirtyRectList.fullRedraw = 0;
    set = std::make_unique<CAllMiniGame>(&input, kRigWidth, kRigHeight);
    set->SetPictureSet(CAllMiniGame::kSetTrump, cards.get(), cardWidth, cardHeight);
    set->SetPictureSet(CAllMiniGame::kSetMahjong, tiles.get(), tile, tile);
    set->firstPicture = first.get();
    set->secondPicture = second.get();
    set->workPicture = work.get();
  }

  // Game type made with the parameters; the game object.
  template <class T>
  T* Make(int32_t type, std::vector<SMiniGameParam> params = {}) {
    if (!set->Create(type, static_cast<int32_t>(params.size()), params.data())) return nullptr;
    return dynamic_cast<T*>(set->Game(set->GameCount() - 1));
  }
  // An entry with the generator seeded: the context, both flags cleared, Init.
  void Enter(CMiniGameBase* game, uint32_t seed) {
    SystemRandom().Seed(seed);
    game->TakeContext();
    game->cleared = game->gameOver = 0;
    game->Init();
  }
  // One frame; the sound request of the frame (-1 none).
  int32_t Frame(CMiniGameBase* game) {
    DirtyRectList.Clear();
    DecideFullRedraw();
    set->soundRequest = -1;
    game->Calcu();
    game->Print();
    mouse.leftClicked = mouse.rightClicked = mouse.middleClicked = 0;
    return set->soundRequest;
  }
  // Frames until the game is idle by the predicate (at most limit); the sounds heard.
  template <class F>
  std::vector<int32_t> RunUntil(CMiniGameBase* game, F idle, int32_t limit = 400) {
    std::vector<int32_t> sounds;
    for (int32_t i = 0; i < limit && !idle(); ++i) {
      const int32_t s = Frame(game);
      if (s != -1) sounds.push_back(s);
    }
    return sounds;
  }
  // The pointer over (x, y) for a frame, a click there, then frames until
  // the game is idle by the predicate; every sound heard, in order.
  template <class F>
  std::vector<int32_t> ClickAndRun(CMiniGameBase* game, int32_t x, int32_t y, F idle) {
    MoveTo(x, y);
    Frame(game);
    std::vector<int32_t> sounds;
    const int32_t s = ClickFrame(game, x, y);
    if (s != -1) sounds.push_back(s);
    const std::vector<int32_t> more = RunUntil(game, idle);
    sounds.insert(sounds.end(), more.begin(), more.end());
    return sounds;
  }
  void MoveTo(int32_t x, int32_t y) {
    mouse.x = x;
    mouse.y = y;
  }
  void Click(int32_t x, int32_t y) {
    MoveTo(x, y);
    mouse.leftClicked = 1;
  }
  void RightClick() { mouse.rightClicked = 1; }
  void MiddleClick() { mouse.middleClicked = 1; }
  // A click at (x, y), then its frame; the sound.
  int32_t ClickFrame(CMiniGameBase* game, int32_t x, int32_t y) {
    Click(x, y);
    return Frame(game);
  }

  CTestScreen screen;
  std::unique_ptr<CAllPicture> blitters;
  std::vector<uint8_t> spans;
  std::unique_ptr<CAllGeo> fills;
  CMouseState mouse;
  CInputStatus input;
  std::unique_ptr<CPicture> first, second, work, cards, tiles;
  std::unique_ptr<CAllMiniGame> set;
};

}  // namespace tsumugi::testing
