// The floating jigsaw (type 0): the first picture with nine target cells
// covered, and eighteen pieces drifting across the screen, nine true pieces of
// the cells and nine decoys of the second picture. A click catches a piece, it
// follows the pointer, and the next click drops it: the right piece over its
// cell fills the cell, anything else drifts on. Nine filled cells clear it.
#pragma once

#include <cstdint>

#include "modes/minigames/CMiniGameBase.h"

namespace tsumugi {

class CMiniGamePuzzle9 : public CMiniGameBase {
 public:
  static constexpr int32_t kSprites = 18;
  static constexpr int32_t kTargets = 9;

  struct SSprite {
    int32_t moving = 0;
    int32_t number = -1;  // the cell the piece belongs to, -1 for a decoy
    int32_t pictureFlag = 0;  // 0 first picture, 1 second
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t speedX = 0;
    int32_t speedY = 0;
  };

  using CMiniGameBase::CMiniGameBase;

  int Init() override;
  int Calcu() override;
  int Print() override;

  // A new entry from a random side with a random speed (six draws).
  void Launch(int32_t k);
  // A new source rectangle for a decoy (two draws), never a target cell's.
  void NewSource(int32_t k);
  // The target cell under a piece whose top-left is (px, py), -1 for none.
  int32_t DropCell(int32_t px, int32_t py) const;
  int32_t UnitX() const { return ScreenWidth() / 8; }
  int32_t UnitY() const { return ScreenHeight() / 8; }
  int32_t TargetX(int32_t cell) const { return UnitX() + UnitX() / 2 + 2 * UnitX() * (cell % 3); }
  int32_t TargetY(int32_t cell) const { return UnitY() + UnitY() / 2 + 2 * UnitY() * (cell / 3); }

  SSprite sprites[kSprites] = {};
  int32_t held = -1;
  int32_t filled[kTargets] = {};

 private:
  // What a frame shows of a piece (the drifting ones, then the hand's).
  struct SShown {
    int32_t visible = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    int32_t pictureFlag = 0;
    bool operator==(const SShown&) const = default;
  };

  void Drop();
  void ShownPieces(SShown* shown) const;
  void DrawScene(const SShown* shown) const;
  void RedrawRect(const SShown* shown, int32_t x, int32_t y, int32_t w, int32_t h) const;

  SShown drawn_[kSprites + 1] = {};  // as the last frame drew them
};

}  // namespace tsumugi
