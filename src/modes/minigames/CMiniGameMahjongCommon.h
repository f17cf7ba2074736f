// The base of the two tile-pairing games: the tile sheet (picture set 1,
// "mahjong") with its cell table, single tiles and the row of hints left, and
// what both games share: the 20 x 10 board with its empty outer ring, the deal
// with a guaranteed pair, the opening, hovering and selection, the hint
// display, the falling of tiles and the end looks. Which two tiles may go, and
// what follows a removal, is each game's own (CanRemove, StartRemoval and the
// states above the shared ones).
//
// Tile codes 1-144: kind (code - 1) / 4 (36 kinds of four), copy (code - 1) % 4;
// two tiles match when their kinds are equal. A cell holds 0 (empty), a tile
// code, or -1 (a removed-place mark).
#pragma once

#include <cstdint>
#include <memory>

#include "modes/minigames/CMiniGameBase.h"

namespace tsumugi {

class CPicture;

class CMiniGameMahjongCommon : public CMiniGameBase {
 public:
  static constexpr int32_t kColumns = 20;
  static constexpr int32_t kRows = 10;
  static constexpr int32_t kCells = kColumns * kRows;
  static constexpr int32_t kTiles = 144;
  static constexpr int32_t kKinds = 36;
  static constexpr int32_t kSheetEntries = 256;
  static constexpr int32_t kHints = 6;
  static constexpr int32_t kOpeningEnd = 145;
  static constexpr int32_t kHintDuration = 29;
  static constexpr int32_t kMarkEntry = -1;  // DrawTile's removed-place mark (entry 0)
  static constexpr int32_t kHintEntry = -2;  // DrawTile's hint tile (entry 1)

  // States both games share.
  enum ECommonState { kOpening = 0, kPlay = 1, kHintShow = 5 };

  struct SPoint {
    int32_t x = 0;
    int32_t y = 0;
  };

  CMiniGameMahjongCommon(CAllMiniGame* set, int32_t count, const SMiniGameParam* params);
  ~CMiniGameMahjongCommon() override;

  // Frees the cell table (the games free their own arrays instead).
  void Release() override;

  static int32_t Kind(int32_t code) { return (code - 1) / 4; }
  static bool IsTile(int32_t value) { return value > 0; }
  static int32_t Cell(int32_t column, int32_t row) { return row * kColumns + column; }

  // The source of each sheet entry; the entry of tile code t is t + 3.
  void BuildTileSheet();
  // One tile (a code, kMarkEntry or kHintEntry) at (x, y) and its dirty
  // rectangle: keyed at 100 %, else through its mask; with the hover or the
  // selection tint over it.
  void DrawTile(int32_t x, int32_t y, int32_t entry, int32_t percent, int32_t hover, int32_t selected) const;
  // The hint tiles left, in a row.
  void DrawHintRow() const;

  // Some two tiles on the board may go together under the game's rule. Only
  // tiles of one kind are paired, so the check looks at a few pairs per kind.
  bool HasRemovablePair();
  // Every tile's hint flag: some other tile may go with it.
  void MarkHints();

  std::unique_ptr<SPoint[]> cellTable;
  void TakeSetPictures() override;
  CPicture* sheet = nullptr;  // not owned
  int32_t tileWidth = 16;
  int32_t tileHeight = 16;
  int32_t hintsLeft = 0;
  int32_t hintRowX = 0;
  int32_t hintRowY = 0;

  int32_t board[kCells] = {};
  int32_t fallDistance[kCells] = {};
  int32_t fallOffset[kCells] = {};
  int32_t fallSpeed = 0;
  int32_t marks[kCells] = {};  // hint flags; also the board being rebuilt
  int32_t startX = 0;
  int32_t startY = 0;
  int32_t state = kOpening;
  int32_t openingCounter = 0;
  int32_t hover = -1;
  int32_t previousHover = -1;
  int32_t selected = -1;
  int32_t second = -1;
  int32_t hintCounter = 0;
  int32_t hintDuration = kHintDuration;

 protected:
  // The game's rule: cells a and b (both tiles) may go together.
  virtual bool CanRemove(int32_t a, int32_t b) = 0;
  // The cell that takes a partner of the first tile when a deal has no pair.
  virtual int32_t PartnerCell() const = 0;
  // An accepted pair: the selected cell and b.
  virtual void StartRemoval(int32_t b) = 0;

  // The shuffle into rows 1-8, columns 1-18, a pair made when there is none,
  // and the opening started.
  void Deal();
  // The shared states' logic (opening, play, hint display); false for another state.
  bool CalcuCommon();
  // The shared states' drawing and the end looks; false for another state.
  bool PrintCommon();
  // The first picture, the hint row and every tile, each displaced left or down
  // by its fall offset, from row firstRow down.
  void DrawFallingBoard(bool sideways, int32_t firstRow) const;
  // One step of a fall over rows firstRow-8 (sideways: to the left, by tile
  // widths). True when every tile has arrived; the board is then rebuilt.
  bool StepFall(int32_t* speed, bool sideways, int32_t firstRow);
  // Fall distances of rows firstRow-8: the empty cells below in the column.
  void ComputeFallDistances(int32_t firstRow);
  // Any tile left in rows 1-8.
  bool AnyTileLeft() const;
  // The first picture's rectangle of a cell put back.
  void RestoreCell(int32_t cell) const;
  // The cell's screen position.
  int32_t CellX(int32_t cell) const { return startX + cell % kColumns * tileWidth; }
  int32_t CellY(int32_t cell) const { return startY + cell / kColumns * tileHeight; }
  // Back to play with no selection.
  void ReturnToPlay(bool redraw);
  // Over when no pair is left, else back to play.
  void ContinueOrEnd();
  // The play drawing: everything on a whole frame, else the cells whose look changed.
  void PrintPlay() const;

 private:
  void CalcuOpening();
  void CalcuPlay();
  void CalcuHintShow();
  void DrawCell(int32_t cell) const;
  void PrintOpening() const;
  void PrintHints() const;
  // The tiles of each kind in rows 1-8, columns 1-18: cells grouped by kind.
  void GroupByKind();

  int32_t kindStart_[kKinds + 1] = {};
  int32_t kindCells_[kCells] = {};
};

}  // namespace tsumugi
