// Two-turn tile pairing (type 8): two matching tiles go when a path of at most
// three straight segments joins them over empty cells, the empty ring around
// the board included. A removed pair leaves removed-place marks that count as
// empty; a pair of the two special kinds (codes 137-144) makes every tile fall
// into the holes. An empty board clears the game; no removable pair ends it.
#pragma once

#include <cstdint>

#include "modes/minigames/CMiniGameMahjongCommon.h"

namespace tsumugi {

class CMiniGameNikaku : public CMiniGameMahjongCommon {
 public:
  enum EState { kRemove = 2, kPreFall = 3, kFall = 4 };
  static constexpr int32_t kSegmentFrames = 10;
  static constexpr int32_t kPreFallDuration = 25;

  using CMiniGameMahjongCommon::CMiniGameMahjongCommon;

  int Init() override;
  int Calcu() override;
  int Print() override;

  // The cells strictly between two points of one column or row, and the end
  // point too when includeEnd, are empty (0 or a mark; outside the board
  // counts as empty). False off a common line; a point with itself is clear.
  bool IsLineClear(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool includeEnd) const;
  // Cells a and b hold tiles of one kind joined by a path of at most two turns;
  // the path found is recorded (kind and corners).
  bool CanConnect(int32_t a, int32_t b);

  int32_t pathKind = 0;  // 0 straight, 1 one turn, 2 two turns
  int32_t corners[2][2] = {};  // column, row of the first and second corner
  int32_t segmentCounter = 0;
  int32_t segmentFrames = kSegmentFrames;
  int32_t segmentsShown = 0;
  int32_t preFallCounter = 0;
  int32_t preFallDuration = kPreFallDuration;

 protected:
  bool CanRemove(int32_t a, int32_t b) override { return CanConnect(a, b); }
  int32_t PartnerCell() const override { return Cell(2, 1); }
  void StartRemoval(int32_t b) override;

 private:
  void EndRemoval();
  void PrintPath() const;
  void PrintPreFall() const;
};

}  // namespace tsumugi
