/*
 * Holds what tile games on an 18 by 8 board share: the deal, the opening, selection, hints,
 * falling and drawing. A derived class supplies the pairing rule through CanRemove, the repair
 * cell through PartnerCell and the removal through StartRemoval. CalcuCommon and PrintCommon
 * return true for a frame they have handled and false when the state belongs to the derived class.
 * The marks array serves hints, removals and falls in turn, so its content lasts only until the
 * next of these. Drawing depends on the update step asking for a full redraw whenever more than
 * the hovered or selected cells change.
 */
#include "modes/minigames/CMiniGameMahjongCommon.h"

#include <algorithm>

#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "modes/minigames/CAllMiniGame.h"

namespace tsumugi {
namespace {

constexpr int32_t kFirstRow = 1;
constexpr int32_t kLastRow = 8;
constexpr int32_t kFirstColumn = 1;
constexpr int32_t kLastColumn = 18;
constexpr int32_t kSuitKinds = 27;
constexpr int32_t kFirstOwnPicture = 137;

}  // namespace

CMiniGameMahjongCommon::CMiniGameMahjongCommon(CAllMiniGame* set, int32_t count, const SMiniGameParam* params)
    : CMiniGameBase(set, count, params) {
  if (set) {
    sheet = set->setPictures[CAllMiniGame::kSetMahjong];
    tileWidth = set->pieceSizes[CAllMiniGame::kSetMahjong].w;
    tileHeight = set->pieceSizes[CAllMiniGame::kSetMahjong].h;
  }
  // The sheet table is built from tileWidth and tileHeight, so it has to come after they are read
  // from the set.
  BuildTileSheet();
  hintRowX = tileWidth;
  hintRowY = ScreenHeight() - tileHeight - 16;
  startX = ParamOr(kParamStartX, 0);
  startY = ParamOr(kParamStartY, 0);
}

CMiniGameMahjongCommon::~CMiniGameMahjongCommon() = default;

void CMiniGameMahjongCommon::TakeSetPictures() {
  // Renews only the picture pointer; the tile sizes and the sheet table stay as they were.
  if (set_) sheet = set_->setPictures[CAllMiniGame::kSetMahjong];
}

// Without the table DrawTile returns at once, so nothing is drawn until BuildTileSheet runs again.
void CMiniGameMahjongCommon::Release() { cellTable.reset(); }

void CMiniGameMahjongCommon::BuildTileSheet() {
  cellTable.reset(new SPoint[kSheetEntries]);
  const int32_t tw = tileWidth;
  const int32_t th = tileHeight;
  // Gives every entry a default position first, because the loop below fills only the entries from
  // 4 upwards. Entry 1, the hint picture, keeps this default.
  for (int32_t e = 0; e < kSheetEntries; ++e) cellTable[e] = {8 * tw, 6 * th};
  cellTable[0] = {0, 6 * th};
  for (int32_t code = 1; code <= kTiles; ++code) {
    const int32_t kind = Kind(code);
    const int32_t copy = (code - 1) % 4;
    SPoint& p = cellTable[code + 3];
    if (code >= kFirstOwnPicture) {
      p = {(code - kFirstOwnPicture) * tw, 4 * th};
    } else if (kind >= kSuitKinds) {
      p = {(kind - kSuitKinds) * tw, 3 * th};
    } else {
      const int32_t suit = kind / 9;
      const int32_t number = kind % 9 + 1;
      // The fourth copy of each 3 and 5 has its own picture in sheet row 5, two per suit. Kind 13
      // is suit 1, number 5, so its fourth copy is taken from column 2 * 1 + 1 = 3.
      if (copy == 3 && (number == 3 || number == 5)) {
        p = {(2 * suit + (number == 5 ? 1 : 0)) * tw, 5 * th};
      } else {
        p = {(number - 1) * tw, suit * th};
      }
    }
  }
}

void CMiniGameMahjongCommon::DrawTile(int32_t x, int32_t y, int32_t entry, int32_t percent, int32_t hoverFlag,
                                      int32_t selectedFlag) const {
  if (!sheet || !cellTable) return;
  AddDirtyRect(x, y, tileWidth, tileHeight);
  // Entries 0 and 1 are the mark and the hint picture, and tile codes are shifted by 3, as in
  // BuildTileSheet: code 1 reads entry 4.
  const int32_t e = entry == kMarkEntry ? 0 : entry == kHintEntry ? 1 : entry + 3;
  if (e < 0 || e >= kSheetEntries) return;
  const SPoint& p = cellTable[e];
  if (percent == 100) {
    sheet->Put(x, y, p.x, p.y, tileWidth, tileHeight, 1);
  } else {
    sheet->TransMaskPut(x, y, p.x, p.y, tileWidth, tileHeight, percent);
  }
  if (hoverFlag) TransBoxFill(x, y, tileWidth, tileHeight, 0, 128, 255, 60);
  if (selectedFlag) TransBoxFill(x, y, tileWidth, tileHeight, 64, 255, 192, 50);
}

void CMiniGameMahjongCommon::DrawHintRow() const {
  // Draws one picture per remaining hint and erases nothing, so a spent hint disappears only when
  // the background is painted first.
  if (hintsLeft <= 0) return;
  for (int32_t k = 0; k < hintsLeft; ++k) DrawTile(hintRowX + k * tileWidth, hintRowY, kHintEntry, 100, 0, 0);
  AddDirtyRect(hintRowX, hintRowY, hintsLeft * tileWidth, tileHeight);
}

// --- pairs ------------------------------------------------------------------------------------

void CMiniGameMahjongCommon::GroupByKind() {
  int32_t counts[kKinds] = {};
  for (int32_t row = kFirstRow; row <= kLastRow; ++row) {
    for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) {
      const int32_t v = board[Cell(column, row)];
      if (IsTile(v) && Kind(v) < kKinds) ++counts[Kind(v)];
    }
  }
  // This is a counting sort: the cells of kind k end up in kindCells_ from kindStart_[k] up to,
  // but not including, kindStart_[k + 1]. Counts of 2, 0 and 3 give starts 0, 2, 2 and 5. Filling
  // advances a copy of the starts so that the originals remain valid as bounds.
  kindStart_[0] = 0;
  for (int32_t k = 0; k < kKinds; ++k) kindStart_[k + 1] = kindStart_[k] + counts[k];
  int32_t next[kKinds];
  std::copy(kindStart_, kindStart_ + kKinds, next);
  for (int32_t row = kFirstRow; row <= kLastRow; ++row) {
    for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) {
      const int32_t cell = Cell(column, row);
      const int32_t v = board[cell];
      if (IsTile(v) && Kind(v) < kKinds) kindCells_[next[Kind(v)]++] = cell;
    }
  }
}

bool CMiniGameMahjongCommon::HasRemovablePair() {
  // Grouping again on each call follows the current board, and CanRemove is then asked only about
  // tiles of equal kind.
  GroupByKind();
  for (int32_t k = 0; k < kKinds; ++k) {
    for (int32_t i = kindStart_[k]; i < kindStart_[k + 1]; ++i) {
      for (int32_t j = i + 1; j < kindStart_[k + 1]; ++j) {
        if (CanRemove(kindCells_[i], kindCells_[j])) return true;
      }
    }
  }
  return false;
}

void CMiniGameMahjongCommon::MarkHints() {
  std::fill(marks, marks + kCells, 0);
  GroupByKind();
  for (int32_t k = 0; k < kKinds; ++k) {
    for (int32_t i = kindStart_[k]; i < kindStart_[k + 1]; ++i) {
      for (int32_t j = i + 1; j < kindStart_[k + 1]; ++j) {
        const int32_t a = kindCells_[i];
        const int32_t b = kindCells_[j];
        // A pair is skipped only if both tiles are already marked, which saves the CanRemove call
        // without losing a hint.
        if ((!marks[a] || !marks[b]) && CanRemove(a, b)) marks[a] = marks[b] = 1;
      }
    }
  }
}

// --- the deal and the shared states ------------------------------------------------------------

void CMiniGameMahjongCommon::Deal() {
  int32_t list[kTiles];
  for (int32_t i = 0; i < kTiles; ++i) list[i] = i + 1;
  for (int32_t i = 0; i < kTiles; ++i) std::swap(list[i], list[Random() % kTiles]);
  std::fill(board, board + kCells, 0);
  std::fill(fallDistance, fallDistance + kCells, 0);
  std::fill(fallOffset, fallOffset + kCells, 0);
  int32_t k = 0;
  for (int32_t row = kFirstRow; row <= kLastRow; ++row) {
    // This reads 18 * 8 = 144 codes, so kTiles must not be less than that.
    for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) board[Cell(column, row)] = list[k++];
  }
  // A deal without a move is repaired by bringing a tile of the first cell's kind to PartnerCell,
  // which the derived class must choose so that it pairs with the first cell on a full board.
  // CMiniGameKushi names the other end of the same row, where all the cells between are filled.
  if (!HasRemovablePair()) {
    const int32_t first = Cell(kFirstColumn, kFirstRow);
    const int32_t kind = Kind(board[first]);
    bool done = false;
    for (int32_t row = kFirstRow; row <= kLastRow && !done; ++row) {
      for (int32_t column = kFirstColumn; column <= kLastColumn && !done; ++column) {
        const int32_t cell = Cell(column, row);
        if (cell == first || Kind(board[cell]) != kind) continue;
        std::swap(board[cell], board[PartnerCell()]);
        done = true;
      }
    }
  }
  cleared = 0;
  state = kOpening;
  openingCounter = 0;
  hover = previousHover = selected = second = -1;
  hintsLeft = kHints;
  RequestFullRedraw();
}

bool CMiniGameMahjongCommon::CalcuCommon() {
  switch (state) {
    case kOpening: CalcuOpening(); return true;
    case kPlay: CalcuPlay(); return true;
    case kHintShow: CalcuHintShow(); return true;
    default: return false;
  }
}

void CMiniGameMahjongCommon::CalcuOpening() {
  ++openingCounter;
  // Skipping ahead leaves many tiles not yet turned on screen, and the full redraw below shows
  // them all at once.
  if (LeftClicked() || RightClicked()) openingCounter = kOpeningEnd;
  if (openingCounter >= kOpeningEnd) {
    state = kPlay;
    RequestFullRedraw();
  }
}

void CMiniGameMahjongCommon::CalcuPlay() {
  previousHover = hover;
  hover = -1;
  const int32_t mx = MouseX();
  const int32_t my = MouseY();
  const int32_t dx = mx - startX;
  const int32_t dy = my - startY;
  // Checking the limits before dividing keeps out column 0, row 0 and negative offsets, which
  // would round towards zero. With tiles of 32 by 48, an offset of (100, 100) is column 3, row 2.
  // The lower edge is covered by the kCells test.
  if (dx >= tileWidth && dx < 19 * tileWidth && dy >= tileHeight) {
    const int32_t cell = dy / tileHeight * kColumns + dx / tileWidth;
    if (cell < kCells && IsTile(board[cell])) hover = cell;
  }
  const bool onHintRow = mx - hintRowX >= 0 && mx - hintRowX < hintsLeft * tileWidth && my - hintRowY >= 0 &&
                         my - hintRowY < tileHeight;
  // Hints come before selection and return, so a click on the hint row cannot also pick a tile.
  if (hintsLeft > 0 && (MiddleClicked() || (LeftClicked() && onHintRow))) {
    MarkHints();
    --hintsLeft;
    hintCounter = hintDuration;
    state = kHintShow;
    hover = previousHover = selected = -1;
    RequestFullRedraw();
    return;
  }
  if (selected != -1) {
    if (LeftClicked() && hover != -1) {
      if (hover == selected) {
        selected = -1;
        RequestFullRedraw();
      } else if (CanRemove(selected, hover)) {
        StartRemoval(hover);
      }
    } else if (RightClicked()) {
      selected = -1;
      // With selected back at -1, PrintPlay no longer knows which cell to repaint, so the whole
      // board is drawn.
      RequestFullRedraw();
    }
  } else if (LeftClicked() && hover != -1) {
    selected = hover;
    RequestSound(kSoundClick);
  }
}

void CMiniGameMahjongCommon::CalcuHintShow() {
  if (LeftClicked() || RightClicked() || MiddleClicked()) {
    hover = previousHover = -1;
    RequestFullRedraw();
    state = kPlay;
    selected = -1;
    return;
  }
  // The counter drives only the flashing. At zero the last frame stays on screen, highlighted,
  // until a click returns to play.
  if (hintCounter > 0) {
    RequestFullRedraw();
    --hintCounter;
  }
}

void CMiniGameMahjongCommon::ReturnToPlay(bool redraw) {
  state = kPlay;
  selected = second = hover = previousHover = -1;
  if (redraw) RequestFullRedraw();
}

void CMiniGameMahjongCommon::ContinueOrEnd() {
  // Meant for a board at rest: either a pair remains and play resumes, or the game ends.
  if (!HasRemovablePair()) {
    gameOver = 1;
    RequestSound(kSoundGameOver);
    return;
  }
  ReturnToPlay(true);
}

bool CMiniGameMahjongCommon::AnyTileLeft() const {
  for (int32_t row = kFirstRow; row <= kLastRow; ++row) {
    for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) {
      if (IsTile(board[Cell(column, row)])) return true;
    }
  }
  return false;
}

// --- falling -----------------------------------------------------------------------------------

void CMiniGameMahjongCommon::ComputeFallDistances(int32_t firstRow) {
  for (int32_t row = firstRow; row <= kLastRow; ++row) {
    for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) {
      const int32_t cell = Cell(column, row);
      int32_t holes = 0;
      if (IsTile(board[cell])) {
        // A tile falls as many rows as there are empty cells below it: one in row 3 with two holes
        // in rows 4 to 8 gets distance 2. Cells holding -1 count as holes too.
        for (int32_t below = row + 1; below <= kLastRow; ++below) holes += board[Cell(column, below)] <= 0 ? 1 : 0;
      }
      fallDistance[cell] = holes;
      fallOffset[cell] = 0;
    }
  }
}

bool CMiniGameMahjongCommon::StepFall(int32_t* speed, bool sideways, int32_t firstRow) {
  RequestFullRedraw();
  // The speed grows by one per call, so offsets run 1, 3, 6 and so on. Starting from 0, a fall of
  // one 48 pixel tile reaches 45 after nine calls and is capped at 48 on the tenth.
  ++*speed;
  const int32_t step = sideways ? tileWidth : tileHeight;
  bool arrived = true;
  for (int32_t row = firstRow; row <= kLastRow; ++row) {
    for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) {
      const int32_t cell = Cell(column, row);
      const int32_t d = fallDistance[cell];
      if (d <= 0 || !IsTile(board[cell])) continue;
      fallOffset[cell] = std::min(fallOffset[cell] + *speed, d * step);
      if (fallOffset[cell] < d * step) arrived = false;
    }
  }
  // The board keeps its old layout until the slowest tile has arrived; tiles that land earlier
  // wait at their capped offset. When nothing has to move, the first call already finishes.
  if (!arrived) return false;
  // The new layout is built in marks, since moving tiles within board could overwrite one that has
  // not been read yet. Cells that receive no tile become 0, and marks is left holding tile codes,
  // so later users must clear it first.
  for (int32_t row = firstRow; row <= kLastRow; ++row) {
    for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) marks[Cell(column, row)] = 0;
  }
  for (int32_t row = firstRow; row <= kLastRow; ++row) {
    for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) {
      const int32_t cell = Cell(column, row);
      if (!IsTile(board[cell])) continue;
      const int32_t d = std::max(fallDistance[cell], 0);
      const int32_t to = sideways ? Cell(column - d, row) : Cell(column, row + d);
      marks[to] = board[cell];
    }
  }
  for (int32_t row = firstRow; row <= kLastRow; ++row) {
    for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) {
      const int32_t cell = Cell(column, row);
      board[cell] = marks[cell];
      fallDistance[cell] = fallOffset[cell] = 0;
    }
  }
  return true;
}

// --- drawing -----------------------------------------------------------------------------------

void CMiniGameMahjongCommon::RestoreCell(int32_t cell) const {
  RestoreFirstPicture(CellX(cell), CellY(cell), tileWidth, tileHeight);
}

void CMiniGameMahjongCommon::DrawCell(int32_t cell) const {
  const int32_t v = board[cell];
  if (IsTile(v)) {
    DrawTile(CellX(cell), CellY(cell), v, 100, cell == hover, cell == selected || cell == second);
  } else if (v == -1) {
    DrawTile(CellX(cell), CellY(cell), kMarkEntry, 100, 0, 0);
  }
}

void CMiniGameMahjongCommon::PrintPlay() const {
  if (FullRedrawPending()) {
    PutFirstPicture();
    DrawHintRow();
    for (int32_t row = kFirstRow; row <= kLastRow; ++row) {
      for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) DrawCell(Cell(column, row));
    }
    return;
  }
  // Only the cells whose look may have changed, each on its own background.
  const int32_t cells[] = {hover, previousHover, selected, second};
  for (int32_t cell : cells) {
    if (cell < 0 || cell >= kCells) continue;
    // One cell may appear twice in the list, for example as both hover and selected. Restoring the
    // background each time keeps the translucent overlays from being laid on top of each other.
    RestoreCell(cell);
    DrawCell(cell);
  }
}

void CMiniGameMahjongCommon::PrintOpening() const {
  const bool whole = FullRedrawPending();
  if (whole) {
    PutFirstPicture();
    DrawHintRow();
  }
  for (int32_t row = kFirstRow; row <= kLastRow; ++row) {
    for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) {
      const int32_t cell = Cell(column, row);
      const int32_t v = board[cell];
      if (!IsTile(v)) continue;
      // A tile shows its face once its code is below the counter: a frame not
      // drawn whole turns the one tile that went below it in this frame, on
      // its own background, as a whole frame would show it.
      if (whole) {
        DrawTile(CellX(cell), CellY(cell), v < openingCounter ? v : kMarkEntry, 100, 0, 0);
      } else if (v == openingCounter - 1) {
        RestoreCell(cell);
        // At counter 2, for instance, the tile with code 1 is turned.
        DrawTile(CellX(cell), CellY(cell), v, 100, 0, 0);
      } else if (openingCounter == 1) {
        // At counter 1 no code is below the counter, as codes start at 1, so every tile is drawn
        // as the mark.
        RestoreCell(cell);
        DrawTile(CellX(cell), CellY(cell), kMarkEntry, 100, 0, 0);
      }
    }
  }
}

void CMiniGameMahjongCommon::PrintHints() const {
  // CalcuHintShow asks for a redraw in each frame while the counter runs; after that the picture
  // is left alone.
  if (!FullRedrawPending()) return;
  PutFirstPicture();
  DrawHintRow();
  // The highlight is on for three frames in five: counters 7, 6 and 5 show it, while 9 and 8 do
  // not. Its strength drops to 50 as the counter reaches 0, which is itself a lit frame.
  const bool flash = hintCounter % 5 < 3;
  const int32_t percent = hintCounter * 50 / kHintDuration + 50;
  for (int32_t row = kFirstRow; row <= kLastRow; ++row) {
    for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) {
      const int32_t cell = Cell(column, row);
      const int32_t v = board[cell];
      if (v == -1) DrawTile(CellX(cell), CellY(cell), kMarkEntry, 100, 0, 0);
      if (!IsTile(v)) continue;
      DrawTile(CellX(cell), CellY(cell), v, 100, 0, 0);
      if (marks[cell] && flash) TransBoxFill(CellX(cell), CellY(cell), tileWidth, tileHeight, 255, 64, 128, percent);
    }
  }
}

void CMiniGameMahjongCommon::DrawFallingBoard(bool sideways, int32_t firstRow) const {
  // Repaints everything, because moving tiles uncover background between cells; StepFall has asked
  // for the matching full redraw.
  PutFirstPicture();
  DrawHintRow();
  for (int32_t row = firstRow; row <= kLastRow; ++row) {
    for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) {
      const int32_t cell = Cell(column, row);
      if (!IsTile(board[cell])) continue;
      // A slide goes left, so its offset is subtracted from x, while a fall adds its offset to y.
      const int32_t x = CellX(cell) - (sideways ? fallOffset[cell] : 0);
      const int32_t y = CellY(cell) + (sideways ? 0 : fallOffset[cell]);
      DrawTile(x, y, board[cell], 100, 0, 0);
    }
  }
}

bool CMiniGameMahjongCommon::PrintCommon() {
  if (cleared || gameOver) {
    RequestFullRedraw();
    PutFirstPicture();
    // A cleared game shows the bare picture. A lost one goes on to draw the remaining tiles over
    // it at 40 percent.
    if (!gameOver) return true;
    for (int32_t row = kFirstRow; row <= kLastRow; ++row) {
      for (int32_t column = kFirstColumn; column <= kLastColumn; ++column) {
        const int32_t cell = Cell(column, row);
        const int32_t v = board[cell];
        if (IsTile(v) || v == -1) DrawTile(CellX(cell), CellY(cell), IsTile(v) ? v : kMarkEntry, 40, 0, 0);
      }
    }
    return true;
  }
  switch (state) {
    case kOpening: PrintOpening(); return true;
    case kPlay: PrintPlay(); return true;
    case kHintShow: PrintHints(); return true;
    default: return false;
  }
}

}  // namespace tsumugi
