// The route chart's drawing: the stacked back pictures with their parallax,
// the drifting centre tiles, the links as coloured lines, the tabs and their
// marks, the mini map with its window, the blocks in their states with their
// part marks, the percentages, the description window, and over them the drag
// picture, the dialog and the edit texts. The chart is drawn into the frame
// whole every frame; the frame is composed whole only when what the chart
// shows changed, else by the rectangles of the parts that move of themselves
// (the pulsing next blocks, the hovered next link, the mini map's dots and
// window, the tabs and their marks).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/FixedTexts.h"
#include "base/Text.h"
#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "graphics/fills/CLine.h"
#include "modes/gamesystem/CCommonChartMenu.h"
#include "modes/gamesystem/ScriptVars.h"
#include "text/CMessagePrinter.h"
#include "ui/CAnimePart.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CCommonRadioButtonGroup.h"
#include "ui/CMouseState.h"
#include "ui/CNumberPrint.h"

namespace tsumugi {
namespace {

// Null, unloaded and empty pictures all count as absent. The centre tile code leans on the
// positive width: it divides by it and takes remainders of it.
bool Loaded(const CPicture* p) { return p && p->loaded && p->width > 0 && p->height > 0; }

// A region at a percent's opacity through the picture's mask (or its key
// colour); a plain transparent put at 100 %.
void PutRegion(CPicture* p, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t percent) {
  if (!Loaded(p)) return;
  // At 100 and above the unscaled Put does the work; from 1 to 99 a stretch to the same size
  // carries the opacity; at 0 or below nothing is drawn, so callers may pass a percent that has
  // run out of range.
  if (percent >= 100) {
    p->Put(x, y, sx, sy, w, h, 1);
  } else if (percent > 0) {
    p->StretchPut(x, y, w, h, sx, sy, w, h, percent, 1);
  }
}

// v * num / den in 64 bits, 0 when den is below 1 or num is.
int32_t Scaled(int64_t v, int64_t num, int64_t den) {
  // The early 0 also keeps the division from a zero divisor. BackShift relies on it: a map or a
  // back no taller than the screen gives a range below 1, and so no shift.
  if (num < 1 || den < 1) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(v * num / den, INT32_MIN, INT32_MAX));
}

}  // namespace

// The backs scroll by their own spare height while the map scrolls by its own, which makes the
// parallax. With a screen of 600, backs of 1000 and a map of 2600, a scroll of 500 gives 500 * 400
// / 2000 = 100 pixels.
int32_t CCommonChartMenu::BackShift() const {
  const SChart& chart = charts_[static_cast<size_t>(displayedChart_)];
  return Scaled(scroll_, chart.backHeight - ScreenPixels.height, mapHeight_ - ScreenPixels.height);
}

// Takes a layout index, not a block id. The order of the tests matters: the entry block wins even
// if it is not open, and an open block linked from it counts as next whether seen or not. An open
// block neither linked nor seen is still kUnseen, and hovering changes nothing for kClosed and
// kUnseen.
int32_t CCommonChartMenu::BlockState(int32_t b) const {
  const CChartData& chart = *Layout(displayedChart_);
  if (b < 0 || b >= chart.BlockCount()) return kUnseen;
  const int32_t id = chart.Block(b).id;
  const bool hovered = id == hovered_;
  if (id == entryBlock_) return hovered ? kCurrentHovered : kCurrent;
  const bool open = IsBlockOpen(id) != 0;
  if (open && FindLink(entryBlock_, id) >= 0) return hovered ? kHovered : kNextBlock;
  const bool seen = progress_.SeenBits(id) != 0;
  if (seen && open) return hovered ? kHovered : kSeen;
  return seen ? kClosed : kUnseen;
}

// kHovered gets 100 here because its size depends on whether the block is a next one;
// PrintBlockBacks settles that case itself before asking.
int32_t CCommonChartMenu::StatePercent(int32_t state) const {
  switch (state) {
    case kCurrentHovered:
      return selectButtonMulti2_;
    case kNextBlock:
      return pulseSize_;
    default:
      return 100;
  }
}

// Finds the cell by the block's number within its chart; the outputs are left untouched on false.
// With 1000 ids to a chart, 5 cells to a row and 4 rows (20 cells) to a sheet, id 2037 in chart 2
// is local 37: sheet 1, column 37 % 5 = 2, row 7 % 4 = 3.
bool CCommonChartMenu::CellOf(int32_t id, CPicture** sheet, int32_t* sx, int32_t* sy) const {
  const int32_t local = id - displayedChart_ * blockSize_;
  if (cellsPerSheet_ <= 0 || local < 0 || local >= blockSize_) return false;
  const size_t s = static_cast<size_t>(local / cellsPerSheet_);
  if (s >= sheets_.size() || !Loaded(sheets_[s].get())) return false;
  *sheet = sheets_[s].get();
  *sx = (local % cellsPerRow_) * slotSizeX_;
  *sy = (local / cellsPerRow_) % rowsPerSheet_ * slotSizeY_;
  return true;
}

// Draws from back to front, so the order of the calls is the stacking order. It also moves
// animation on: the blink here, the new mark's Advance, and the window counter in PrintMiniMap. A
// second call within a frame would speed these up.
int CCommonChartMenu::Print() {
  // The blink of the mini-map's buttons.
  if (++blinkCounter_ >= miniButtonTime_) {
    blinkCounter_ = 0;
    // The phase flips after miniButtonTime_ calls, and PrintMiniMap draws the next blocks' dots in
    // phase 1 alone. With a time of 10 they show for 10 frames and are gone for 10.
    blinkPhase_ ^= 1;
  }
  // A back script, the dialog and the edit mode draw whole frames. So does
  // a chart whose backs leave part of the screen bare: what is drawn there
  // lands on what was drawn there before, changes at every frame and is
  // never listed as changed.
  if (backScriptFlag_ || dialogOpen_ || editMode_ == 2 || !BacksCoverScreen()) RequestFullRedraw();
  // The answer is kept until the end of the drawing, where it decides whether the moving parts
  // must be listed one by one.
  const bool whole = DrawsWholeFor(Look());
  // The backs, the centre tiles, and the back script's layers below and above them.
  PrintBack();
  // Layer centerPicLayer_ itself is asked for in neither call: the centre tiles stand in its
  // place, between the layers below and those above. Layers 14 and 15 wait until the chart is
  // drawn.
  if (backScriptFlag_ && game_) game_->PrintBackScript(0, centerPicLayer_ - 1);
  PrintCentreTiles();
  if (backScriptFlag_ && game_) game_->PrintBackScript(centerPicLayer_ + 1, 13);
  // The links and the tabs.
  PrintLinks();
  if (tabs_) tabs_->Print();
  // The marks of charts with new reachable blocks.
  if (newMarkPrintFlag_ && newMark_ && tabs_) {
    // The marks are bits of one 32-bit word, one for each chart, and a shift by 32 or more would
    // be undefined.
    for (int32_t c = 0; c < chartCount_ && c < 32; ++c) {
      if (!((newMarkBits_ >> c) & 1)) continue;
      const SChart& chart = charts_[static_cast<size_t>(c)];
      // A tab has two marker positions: index 1 while its chart is the one displayed, index 0
      // otherwise.
      const int32_t s = c == displayedChart_ ? 1 : 0;
      newMark_->Print(chart.markerX[s] + newMarkPrintX_, chart.markerY[s] + newMarkPrintY_);
    }
    newMark_->Advance();
  }
  // The marker at the tab of the current block's chart.
  if (nowChart_) {
    const SChart& current = charts_[static_cast<size_t>(currentChart_)];
    const int32_t s = displayedChart_ == currentChart_ ? 1 : 0;
    if (Loaded(nowChart_.get())) nowChart_->PutAll(current.markerX[s], current.markerY[s], 1);
  }
  // The mini-map on its base.
  const SChart& chart = charts_[static_cast<size_t>(displayedChart_)];
  if (Loaded(miniBase_.get())) miniBase_->PutAll(chart.basePrintX, chart.basePrintY, 1);
  PrintMiniMap();
  // The blocks, after their backs when the game erases them.
  if (eraseButtonBack_) PrintBlockBacks();
  if (!debugDontPrintButton_) PrintBlocks();
  // The completion percents, overall and of the shown chart.
  if (Loaded(tasseido_.get())) tasseido_->PutAll(tasseidoBaseX_, tasseidoBaseY_, 1);
  if (percentPrinter_) {
    percentPrinter_->Print(totalTasseidoX_, totalTasseidoY_, progress_.OverallPercent());
    percentPrinter_->Print(tasseidoX_, tasseidoY_, progress_.ChartPercent(displayedChart_));
  }
  // The description window.
  PrintDescription();
  // The grab picture while the map is dragged.
  if (dragState_ == 2 && Loaded(capture_.get()) && mouse_)
    capture_->PutAll(mouse_->x + capturePrintX_, mouse_->y + capturePrintY_, 1);
  // The back script's top layers.
  if (backScriptFlag_ && game_) game_->PrintBackScript(14, 15);
  // The dialog.
  if (dialogOpen_) {
    if (Loaded(workPicture_)) workPicture_->PutAll(dialogX_, dialogY_, 1);
    if (dialog_) dialog_->Print();
  }
  // The edit mode's information.
  if (editMode_ == 2) PrintEditInfo();
  // Last, the in-game buttons.
  if (game_) game_->DoOptionButton();
  if (!whole) MarkMovingParts();
  return -1;
}

// Folds what the picture depends on into one number, each value xored in and then multiplied so
// that order counts. The values that animate by themselves, such as blinkPhase_, pulseSize_ and
// drift_, are left out, as mixing them in would make each frame a whole one. Anything new that is
// drawn has to be mixed in here or given a rectangle in MarkMovingParts, or its changes can stay
// off the screen.
uint64_t CCommonChartMenu::Look() const {
  uint64_t look = ScriptVarsDigest(game_);
  auto mix = [&look](int64_t v) { look = (look ^ static_cast<uint64_t>(v)) * 1099511628211ull; };
  for (const int32_t v : {displayedChart_, currentChart_, entryBlock_, hovered_, described_, descSide_, scroll_,
                          windowHeight_, windowPosition_, dragState_, blockDrag_, chosen_, newMarkBits_,
                          progress_.OverallPercent(), progress_.ChartPercent(displayedChart_)})
    mix(v);
  // The mouse counts just while the grab picture follows it. The cast of y to unsigned keeps a
  // negative y from spreading its sign bits over x in the upper half.
  if (dragState_ == 2 && mouse_) mix(int64_t{mouse_->x} << 32 | static_cast<uint32_t>(mouse_->y));
  for (size_t c = 0; c < tabShown_.size() && c < tabEnabled_.size(); ++c) mix(tabShown_[c] << 1 | tabEnabled_[c]);
  const CChartData& layout = *Layout(displayedChart_);
  for (int32_t b = 0; b < layout.BlockCount(); ++b) {
    const CChartData::SBlock& block = layout.Block(b);
    mix(int64_t{block.x} << 32 | static_cast<uint32_t>(block.y));
    // Packs the state above bit 24, then the seen bits, the passed bits and the route in a byte
    // each. BlockState also brings in the script variable that can open or close a block.
    mix(BlockState(b) << 24 | progress_.SeenBits(block.id) << 16 | progress_.PassedBits(block.id) << 8 |
        progress_.Route(block.id));
    mix(progress_.CompleteBit(block.id));
  }
  return look;
}

// Fills centreRows_ with runs of rows as {first, count}, so that MarkMovingParts can skip the
// empty bands of a tile. Scanning the mask is costly, so the result is kept until the picture
// object, its size or its name changes. centre_ must be loaded, as it is read without a test.
void CCommonChartMenu::MeasureCentreRows() {
  if (centre_ == measuredCentre_.picture && centre_->width == measuredCentre_.width &&
      centre_->height == measuredCentre_.height && measuredCentre_.name == centre_->name)
    return;
  measuredCentre_ = {centre_, centre_->width, centre_->height, centre_->name};
  centreRows_.clear();
  // The rows a tile draws: those of its opaque rectangle within its square,
  // less the rows its mask leaves wholly transparent.
  const int32_t top = std::max(0, centre_->opaqueTop);
  // The width limits the rows too, because PrintCentreTiles draws a square of width by width from
  // the picture's top, whatever its height.
  const int32_t bottom = std::min({centre_->opaqueBottom, centre_->height, centre_->width});
  const int32_t left = std::max(0, centre_->opaqueLeft), right = std::min(centre_->opaqueRight, centre_->width);
  for (int32_t r = top; r < bottom; ++r) {
    bool shows = left < right;
    if (shows && centre_->hasMask && centre_->mask) {
      const uint8_t* row = centre_->mask + static_cast<size_t>(r) * static_cast<size_t>(centre_->width);
      shows = std::any_of(row + left, row + right, [](uint8_t a) { return a != 0; });
    }
    if (!shows) continue;
    // A row that follows directly on the last run lengthens it, else it opens a new one: rows 3,
    // 4, 5 and 9 become {3, 3} and {9, 1}.
    if (!centreRows_.empty() && centreRows_.back().first + centreRows_.back().second == r) {
      ++centreRows_.back().second;
    } else {
      centreRows_.push_back({r, 1});
    }
  }
}

// Lists the areas that change while Look stays the same. A rectangle has to cover the part as it
// was last drawn as well as it is now, or remains of the old picture stay. The positions repeat
// the formulas of the drawing methods, so a change there must be made here too.
void CCommonChartMenu::MarkMovingParts() {
  const CChartData& layout = *Layout(displayedChart_);
  // The centre tiles drift sideways: the screen rows their shown rows cross.
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  const SChart& chart = charts_[static_cast<size_t>(displayedChart_)];
  // A drift speed of 0 leaves a remainder of 0, so tiles that stand still add no rows. The max
  // keeps the remainder from a zero divisor.
  if (Loaded(centre_) && chart.driftSpeed % std::max(w, 1) != 0) {
    MeasureCentreRows();
    const int32_t s = centre_->width, v = CentreOffset();
    // CentreOffset lies between -s and s, so v - s is above the screen's top, and the steps of s
    // meet the same tile rows as PrintCentreTiles.
    for (int32_t y = v - s; y < h; y += s)
      for (const auto& [first, count] : centreRows_) AddDirtyRect(0, y + first, w, count);
  }
  // The next blocks pulse between 100 % and buttonMulti_, their part marks with them.
  const int32_t sizes[2] = {100, buttonMulti_};
  for (int32_t b = 0; b < layout.BlockCount(); ++b) {
    const CChartData::SBlock& block = layout.Block(b);
    const int32_t sx = ScreenX(block.x), sy = ScreenY(block.y);
    if (!Visible(sx, sy) || BlockState(b) != kNextBlock) continue;
    // A block with a single part can still carry one mark, the one for completion, so at least one
    // place is listed.
    const int32_t n = std::max(1, CChartProgress::CountedParts(layout, b));
    for (const int32_t z : sizes) {
      const int32_t w = slotSizeX_ * z / 100, h = slotSizeY_ * z / 100;
      // The block is centred, so the larger size covers the smaller. The extra pixel on each side
      // takes up the halves lost in the divisions.
      AddDirtyRect(sx - w / 2 - 1, sy - h / 2 - 1, w + 2, h + 2);
      const int32_t cornerX = sx - slotSizeX_ * z / 200, cornerY = sy - slotSizeY_ * z / 200;
      for (int32_t k = 0; k < n; ++k)
        AddDirtyRect(cornerX + compPrintX_ + k * compNextX_ * z / 100 - 1, cornerY + compPrintY_ + k * compNextY_ - 1,
                     compSizeX_ + 2, compSizeY_ + 2);
    }
  }
  // The link from the current block to a hovered next block pulses in colour.
  const int32_t from = layout.FindBlock(entryBlock_), to = hovered_ >= 0 ? layout.FindBlock(hovered_) : -1;
  if (from >= 0 && to >= 0 && FindLink(entryBlock_, hovered_) >= 0) {
    const int32_t ax = ScreenX(layout.Block(from).x), ay = ScreenY(layout.Block(from).y);
    const int32_t bx = ScreenX(layout.Block(to).x), by = ScreenY(layout.Block(to).y);
    // The thick line strays one pixel to each side of its ends. Ends at x 100 and 140 give 98 with
    // a width of 45, which is columns 98 to 142, while the strokes reach from 99 to 141.
    AddDirtyRect(std::min(ax, bx) - 2, std::min(ay, by) - 2, std::abs(ax - bx) + 5, std::abs(ay - by) + 5);
  }
  // The mini map: the dots of the next blocks blink, the window's opacity pulses.
  const int32_t left = chart.basePrintX + chart.mapPrintX, top = chart.basePrintY + chart.mapPrintY;
  for (int32_t b = 0; b < layout.BlockCount(); ++b) {
    const CChartData::SBlock& block = layout.Block(b);
    // blinkPhase_ is not asked here: the place of a dot must be composed in the frame where it
    // vanishes as well as where it appears.
    if (!IsBlockOpen(block.id) || FindLink(entryBlock_, block.id) < 0) continue;
    AddDirtyRect(left + Scaled(block.x, chart.mapSizeX, slotAreaSizeX_) - miniButtonSizeX_ / 2,
                 top + Scaled(block.y, chart.mapSizeY, mapHeight_) - miniButtonSizeY_ / 2, miniButtonSizeX_,
                 miniButtonSizeY_);
  }
  if (Loaded(miniWindow_.get())) {
    const int32_t y = top + miniWindowPrintY_ + windowPosition_;
    AddDirtyRect(miniWindowPrintX_ + left, y - miniWindowUp_, miniWindowSizeX_,
                 miniWindowUp_ + std::max(0, windowHeight_) + miniWindowDown_);
  }
}

void CCommonChartMenu::PrintBack() {
  const SChart& chart = charts_[static_cast<size_t>(displayedChart_)];
  const int32_t h = ScreenPixels.height;
  int32_t y = -BackShift();
  for (int32_t i = 0; i < chart.backCount && i < static_cast<int32_t>(backs_.size()); ++i) {
    CPicture* back = backs_[static_cast<size_t>(i)];
    if (!Loaded(back)) {
      // A missing picture still takes up one screen height, so the backs below it keep their
      // places. BacksCoverScreen and PrintBlockBacks count it the same way.
      y += h;
      continue;
    }
    if (y < h && y + back->height > 0) back->Put(0, y, 0, 0, back->width, back->height, 0);
    y += back->height;
  }
}

bool CCommonChartMenu::BacksCoverScreen() const {
  const SChart& chart = charts_[static_cast<size_t>(displayedChart_)];
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  // The rows from the top down to covered are covered; PrintBack's stacking.
  int64_t y = -int64_t{BackShift()}, covered = 0;
  for (int32_t i = 0; i < chart.backCount && i < static_cast<int32_t>(backs_.size()) && covered < h; ++i) {
    const CPicture* back = backs_[static_cast<size_t>(i)];
    const int64_t rows = Loaded(back) ? back->height : h;
    // A back adds to the cover if it spans the screen's width and starts no lower than the rows
    // covered so far. With a screen of 600 and a shift of 100, backs of 500 and 700 cover down to
    // 400, then to 1100. If the first is missing, the second starts at 500 with nothing covered
    // above it, and the answer is false.
    if (Loaded(back) && back->width >= w && y <= covered && y + rows > covered) covered = y + rows;
    y += rows;
  }
  return covered >= h;
}

// The vertical offset of the tiles: centerMulti_ percent of the back's shift, upwards for a
// positive percent. The caller must have checked that centre_ is loaded, since its width is the
// divisor.
int32_t CCommonChartMenu::CentreOffset() const {
  const SChart& chart = charts_[static_cast<size_t>(displayedChart_)];
  const int32_t h = ScreenPixels.height;
  const int32_t s = centre_->width;
  const int64_t backRange = chart.backHeight - h, mapRange = mapHeight_ - h;
  int64_t v = 0;
  if (backRange >= 1 && mapRange >= 1) v = int64_t{centerMulti_} * scroll_ * backRange / (-100 * mapRange);
  // Moving by a whole tile looks the same, so the remainder is enough. At 150 percent of a back
  // shift of 100, v is -150; with tiles of 64 that leaves -22.
  return static_cast<int32_t>(v < 0 ? -((-v) % s) : v % s);
}

void CCommonChartMenu::PrintCentreTiles() {
  if (!Loaded(centre_)) return;
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  const int32_t s = centre_->width;
  const int32_t v = CentreOffset();
  // Rounds up to the tiles that fill two screen widths, so a row still reaches the right edge when
  // drift_ has moved it left by a full screen. A width of 800 and tiles of 300 give 6 columns.
  const int32_t columns = (2 * w - 1 + s) / s;
  const int32_t rows = (2 * w - 1 + s) / s + 1;
  for (int32_t j = 0; j < rows; ++j) {
    const int32_t y = v - s + j * s;
    if (y <= -s || y >= h) continue;
    for (int32_t i = 0; i < columns; ++i) {
      const int32_t x = i * s - drift_;
      if (x >= w || x + s <= 0) continue;
      centre_->Put(x, y, 0, 0, s, s, 1);
    }
  }
}

void CCommonChartMenu::PrintLinks() {
  if (!TheLine) return;
  const CChartData& chart = *Layout(displayedChart_);
  const int32_t w = ScreenPixels.width, h = ScreenPixels.height;
  auto onScreen = [w, h](int32_t x, int32_t y) { return x >= -2 && x < w + 2 && y >= -2 && y < h + 2; };
  static const int32_t kFive[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  static const int32_t kThree[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  // The pulsing colour of a hovered next link: colour 4 towards colour 5.
  const int32_t f = std::max(1, lineColorCount_ / 2);
  // Climbs to the middle of the cycle and falls back. With a count of 60, f is 30 and a counter of
  // 45 gives 15, so a channel going from 200 to 100 stands at 150.
  const int32_t t = lineCounter_ >= f ? lineColorCount_ - lineCounter_ : lineCounter_;
  int32_t pulse[3];
  for (int32_t k = 0; k < 3; ++k) pulse[k] = lineColour_[3][k] + (lineColour_[4][k] - lineColour_[3][k]) * t / f;
  for (int32_t b = 0; b < chart.BlockCount(); ++b) {
    const CChartData::SBlock& block = chart.Block(b);
    const int32_t sx = ScreenX(block.x), sy = ScreenY(block.y);
    const bool fromCurrent = block.id == entryBlock_;
    const uint8_t passed = progress_.PassedBits(block.id);
    // The route is the number of the link taken plus one, as RecordRoute stores it, hence the
    // comparison with i + 1; 0 matches no link.
    const uint8_t route = progress_.Route(block.id);
    for (int32_t i = 0; i < block.linkCount; ++i) {
      const int32_t target = chart.Links(b)[i];
      if (target < 0 || target / blockSize_ != displayedChart_) continue;
      // A link to an id that names no block of this chart leads nowhere: it is
      // not drawn (the map's origin, where a missing block's position would
      // put it, holds no block to reach).
      const int32_t tb = chart.FindBlock(target);
      if (tb < 0) continue;
      const int32_t tx = ScreenX(chart.Block(tb).x), ty = ScreenY(chart.Block(tb).y);
      // A link is drawn if one end is on the screen, with 2 pixels to spare for the stroke's
      // thickness, or if it runs from above the screen to below it.
      const bool drawn = onScreen(sx, sy) || onScreen(tx, ty) || (ty < 0 && sy >= h) || (ty >= h && sy < 0);
      if (!drawn) continue;
      // The plain colour holds unless a stronger case applies, in this order: an open next block,
      // the route last taken, a link passed before. A link from the current block to a closed
      // block goes on to the later cases.
      const int32_t* colour = lineColour_[2];
      bool five = false;
      if (fromCurrent && IsBlockOpen(target)) {
        colour = target == hovered_ ? pulse : lineColour_[3];
        five = target == hovered_;
      } else if (route == i + 1) {
        colour = lineColour_[0];
        five = true;
      } else if (i < 8 && ((passed >> i) & 1)) {
        // The passed links are kept in one byte, so links from the ninth on have no bit and keep
        // the plain colour.
        colour = lineColour_[1];
      }
      // Draws the same line again, moved by a pixel: the cross of five makes it about three pixels
      // thick, the corner of three about two.
      const int32_t(*strokes)[2] = five ? kFive : kThree;
      const int32_t count = five ? 5 : 3;
      for (int32_t k = 0; k < count; ++k)
        TheLine->Draw(sx + strokes[k][0], sy + strokes[k][1], tx + strokes[k][0], ty + strokes[k][1], colour[0],
                      colour[1], colour[2]);
    }
  }
}

void CCommonChartMenu::PrintMiniMap() {
  const SChart& chart = charts_[static_cast<size_t>(displayedChart_)];
  const CChartData& layout = *Layout(displayedChart_);
  // The dots.
  if (Loaded(miniDots_.get())) {
    const int32_t left = chart.basePrintX + chart.mapPrintX, top = chart.basePrintY + chart.mapPrintY;
    for (int32_t b = 0; b < layout.BlockCount(); ++b) {
      const CChartData::SBlock& block = layout.Block(b);
      int32_t k = 0;
      if (IsBlockOpen(block.id) && FindLink(entryBlock_, block.id) >= 0) {
        // In the other phase the dot is left out altogether, which makes the blink. k picks the
        // dot's column in the picture: 3 next, 2 current, 1 complete, 0 the rest.
        if (blinkPhase_ != 1) continue;
        k = 3;
      } else if (block.id == entryBlock_) {
        k = 2;
      } else if (progress_.CompleteBit(block.id)) {
        k = 1;
      }
      // Scales the map position to the mini map and centres the dot on it. For x 400 in an area of
      // 800, a mini map 100 wide and a dot of 8 give 50 - 4 = 46 from the left.
      const int32_t x = left + Scaled(block.x, chart.mapSizeX, slotAreaSizeX_) - miniButtonSizeX_ / 2;
      const int32_t y = top + Scaled(block.y, chart.mapSizeY, mapHeight_) - miniButtonSizeY_ / 2;
      miniDots_->Put(x, y, k * miniButtonSizeX_, 0, miniButtonSizeX_, miniButtonSizeY_, 1);
    }
  }
  // The window over the visible part, its opacity pulsing.
  miniWindowCounter_ = (miniWindowCounter_ + 1) % miniWindowTime_;
  if (!Loaded(miniWindow_.get())) return;
  const int32_t half = std::max(1, miniWindowTime_ / 2);
  // Rises to the half and falls again. With a time of 60 the counter 45 gives 15, so between 40
  // and 80 percent the opacity is 40 + 15 * 40 / 30 = 60.
  const int32_t t = miniWindowCounter_ <= half ? miniWindowCounter_ : miniWindowTime_ - miniWindowCounter_;
  const int32_t percent = miniWindowPercent1_ + t * (miniWindowPercent2_ - miniWindowPercent1_) / half;
  const int32_t x = miniWindowPrintX_ + chart.basePrintX + chart.mapPrintX;
  const int32_t y = chart.mapPrintY + chart.basePrintY + miniWindowPrintY_ + windowPosition_;
  CPicture* p = miniWindow_.get();
  const int32_t wx = miniWindowSizeX_;
  // The window is drawn in three pieces: the top and bottom edges keep their height and the rows
  // between them are stretched to windowHeight_. A picture 40 high with edges of 8 has 24 such
  // rows; with none left the middle is skipped.
  const int32_t middle = std::max(0, p->height - miniWindowUp_ - miniWindowDown_);
  PutRegion(p, x, y - miniWindowUp_, 0, 0, wx, miniWindowUp_, percent);
  if (middle > 0 && windowHeight_ > 0)
    p->StretchPut(x, y, wx, windowHeight_, 0, miniWindowUp_, wx, middle, std::clamp(percent, 0, 100), 1);
  PutRegion(p, x, y + windowHeight_, 0, p->height - miniWindowDown_, wx, miniWindowDown_, percent);
}

// Puts the back picture again under each visible block, wiping out the links and tiles drawn
// there. The rectangle has to be the size PrintBlock will use, so the percent is chosen by the
// same rules.
void CCommonChartMenu::PrintBlockBacks() {
  const SChart& chart = charts_[static_cast<size_t>(displayedChart_)];
  const CChartData& layout = *Layout(displayedChart_);
  const int32_t shift = BackShift();
  const int32_t count = std::min<int32_t>(chart.backCount, static_cast<int32_t>(backs_.size()));
  for (int32_t b = 0; b < layout.BlockCount(); ++b) {
    const CChartData::SBlock& block = layout.Block(b);
    const int32_t sx = ScreenX(block.x), sy = ScreenY(block.y);
    if (!Visible(sx, sy)) continue;
    const int32_t state = BlockState(b);
    const int32_t z = state == kHovered ? (IsNextBlock(block.id) ? selectButtonMulti_ : selectButtonMulti2_)
                                         : StatePercent(state);
    const int32_t w = slotSizeX_ * z / 100, h = slotSizeY_ * z / 100;
    const int32_t a = sx - w / 2, top = sy - h / 2;
    // Turns the screen row into a row of the stacked backs, then takes off each picture's height
    // to get the row within the next. Row 300 with a shift of 100 is row 400 of the first back
    // and, if that is 500 high, row -100 of the second. Put is relied on to clip what falls
    // outside a picture.
    int32_t srcY = top + shift;
    for (int32_t i = 0; i < count; ++i) {
      CPicture* back = backs_[static_cast<size_t>(i)];
      if (Loaded(back)) {
        back->Put(a, top, a, srcY, w, h, 0);
        srcY -= back->height;
      } else {
        srcY -= ScreenPixels.height;
      }
    }
  }
}

void CCommonChartMenu::PrintBlocks() {
  const CChartData& layout = *Layout(displayedChart_);
  for (int32_t b = 0; b < layout.BlockCount(); ++b) {
    const CChartData::SBlock& block = layout.Block(b);
    if (!Visible(ScreenX(block.x), ScreenY(block.y))) continue;
    PrintBlock(b, BlockState(b));
  }
}

void CCommonChartMenu::PrintBlock(int32_t b, int32_t state) {
  const CChartData::SBlock& block = Layout(displayedChart_)->Block(b);
  const int32_t sx = ScreenX(block.x), sy = ScreenY(block.y);
  const int32_t cw = slotSizeX_, ch = slotSizeY_;
  CPicture* sheet = nullptr;
  int32_t cx = 0, cy = 0;
  // A block without a cell (no sheets) shows the not-seen picture in its state.
  if (state == kUnseen || !CellOf(block.id, &sheet, &cx, &cy)) {
    sheet = notSeen_.get();
    cx = cy = 0;
  }
  // Scales the cell about the block's centre, so it grows evenly on all sides: a slot of 80 at 110
  // percent is 88 wide and starts 44 left of sx. The cell is captured by reference, after the
  // not-seen picture may have replaced it.
  auto stretched = [&](CPicture* p, int32_t z, int32_t percent) {
    const int32_t w = cw * z / 100, h = ch * z / 100;
    if (Loaded(p)) p->StretchPut(sx - w / 2, sy - h / 2, w, h, cx, cy, cw, ch, std::clamp(percent, 0, 100), 1);
  };
  const int32_t left = sx - cw / 2, top = sy - ch / 2;
  switch (state) {
    case kCurrentHovered: {
      stretched(sheet, selectButtonMulti2_, 100);
      const int32_t w = cw * selectButtonMulti2_ / 100, h = ch * selectButtonMulti2_ / 100;
      if (Loaded(cursor_.get()))
        cursor_->StretchPut(sx - w / 2, sy - h / 2, w, h, 0, 0, cursor_->width, cursor_->height, 100, 1);
      break;
    }
    case kCurrent:
      if (Loaded(sheet)) sheet->Put(left, top, cx, cy, cw, ch, 1);
      if (Loaded(cursor_.get())) cursor_->PutAll(left, top, 1);
      break;
    case kHovered:
      // A hovered block that can be entered next has its own size. PrintBlockBacks and
      // PrintPartMarks make the same choice, and all three must agree or the marks and the wiped
      // back no longer fit the block.
      stretched(sheet, IsNextBlock(block.id) ? selectButtonMulti_ : selectButtonMulti2_, selectSlotTransPercent_);
      break;
    case kNextBlock:
      stretched(sheet, pulseSize_, selectOkSlotTransPercent_);
      break;
    case kSeen:
      if (Loaded(sheet)) sheet->Put(left, top, cx, cy, cw, ch, 1);
      break;
    case kClosed:
      if (Loaded(sheet)) sheet->GreyPut(left, top, cx, cy, cw, ch, 1);
      break;
    default:
      if (Loaded(sheet)) sheet->Put(left, top, 0, 0, cw, ch, 1);
      break;
  }
  PrintPartMarks(b, state, sx, sy);
}

void CCommonChartMenu::PrintPartMarks(int32_t b, int32_t state, int32_t sx, int32_t sy) {
  const CChartData& layout = *Layout(displayedChart_);
  if (!Loaded(compMark_.get())) return;
  const int32_t n = CChartProgress::CountedParts(layout, b);
  const uint8_t seen = progress_.SeenBits(layout.Block(b).id);
  int32_t cornerX = sx - slotSizeX_ / 2, cornerY = sy - slotSizeY_ / 2;
  int32_t stepFactor = 100;
  if (state == kHovered || state == kCurrentHovered || state == kNextBlock) {
    const int32_t z = state == kNextBlock        ? pulseSize_
                      : state == kCurrentHovered ? selectButtonMulti2_
                      : IsNextBlock(layout.Block(b).id) ? selectButtonMulti_
                                                         : selectButtonMulti2_;
    // Takes the corner from the scaled block, so the marks move with it: sx 400, a slot of 80 and
    // 110 percent give 400 - 8800 / 200 = 356.
    cornerX = sx - slotSizeX_ * z / 200;
    cornerY = sy - slotSizeY_ * z / 200;
    stepFactor = state == kNextBlock ? pulseSize_ : buttonMulti_;
  }
  auto mark = [&](int32_t k, int32_t percent) {
    // Only the sideways steps grow with the block. With a step of 10 and a factor of 110 the third
    // mark (k = 2) stands 22 to the right, while the offset of the first and the steps down stay
    // unscaled.
    const int32_t x = cornerX + compPrintX_ + k * compNextX_ * stepFactor / 100;
    const int32_t y = cornerY + compPrintY_ + k * compNextY_;
    PutRegion(compMark_.get(), x, y, 0, 0, compSizeX_, compSizeY_, percent);
  };
  if (n > 1) {
    // A block with several parts shows no marks until one of them is seen. Then they all appear,
    // the unseen ones at compPercent_: with three parts and seen bits 101, marks 0 and 2 are full
    // and mark 1 is faint.
    if ((seen & ((1u << n) - 1u)) == 0) return;
    for (int32_t k = 0; k < n; ++k) mark(k, (seen >> k) & 1 ? 100 : compPercent_);
  } else if (progress_.IsComplete(layout, b)) {
    mark(0, 100);
  }
}

void CCommonChartMenu::PrintDescription() {
  if (described_ < 0 || !printer_) return;
  const int32_t x = descSide_ == 1 ? upperDescX_ : lowerDescX_;
  const int32_t y = descSide_ == 1 ? upperDescY_ : lowerDescY_;
  if (Loaded(descWindow_.get())) descWindow_->PutAll(x, y, 1);
  const CChartData& layout = *Layout(displayedChart_);
  const int32_t b = layout.FindBlock(described_);
  // The window's picture stays up, without text, when the described block is not in the displayed
  // chart.
  if (b < 0) return;
  // A block not yet seen shows its hints in place of its text, but only if it has some.
  const int32_t kind = progress_.SeenBits(described_) == 0 && layout.Block(b).hints > 0 ? 1 : 0;
  // The lines are asked for one by one until Text returns null, so their number is not needed
  // beforehand.
  for (int32_t i = 0; const char* text = layout.Text(b, i, kind); ++i)
    printer_->PrintMessageSized(x + descPrintX_, y + descPrintY_ + i * descNextY_, text, descFontSize_,
                                descColour_[0], descColour_[1], descColour_[2], 0, -1, -1);
}

// The two messages do not depend on each other and can stand on the screen together.
void CCommonChartMenu::PrintEditInfo() {
  if (!printer_) return;
  if (saveCountdown_ > 0) {
    const std::string text = FormatNumbers(FixedText(EFixedText::kChartEditSaved), {savedChart_});
    printer_->PrintMessageSized(350, 300, text.c_str(), 16, -1, -1, -1, 0, -1, -1);
  }
  if (editDrag_ >= 0) {
    int32_t x = 0, y = 0;
    Layout(displayedChart_)->GetPosition(editDrag_, &x, &y);
    const std::string text = FormatNumbers(FixedText(EFixedText::kChartEditDrag), {editDrag_, x, y});
    printer_->PrintMessageSized(200, 0, text.c_str(), 16, -1, -1, -1, 0, -1, -1);
  }
}

}  // namespace tsumugi
