// The game: the game object of this program. It adds nothing to the service
// interface but the creation of its modes and its own test for "debug.txt".
#pragma once

#include "core/CGameCallBack.h"

namespace tsumugi {

class CGame : public CGameCallBack {
 public:
  using CGameCallBack::CGameCallBack;
  // Frees the mode objects while the game they use is still whole.
  ~CGame() override;

  // Turns debug mode on when "debug.txt" is there, then makes every mode object
  // in the factory's order (disabled modes get none).
  void CreateAllModes() override;
  // 1 when "debug.txt" is a plain file in the working folder (its name matched
  // without regard to case); the pack archive is never consulted.
  int HasDebugFile() override;
};

}  // namespace tsumugi
