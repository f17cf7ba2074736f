// The route chart's logic step: scrolling (wheel, map drag, mini-map drag),
// the chart tabs, hovering blocks, the confirmation before a jump, the system
// screens and leaving with the chosen block, which ReturnResult hands to the
// script; and the edit mode, where blocks are dragged and layouts written.
#include <algorithm>
#include <cstdint>

#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "modes/gamesystem/CCommonChartMenu.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CCommonRadioButtonGroup.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

constexpr int32_t kSystemMenuMode = 13;
constexpr int32_t kDescriptionMargin = 64;

bool PressedOrBusy(ButtonResult r) {
  return r != kButtonNothing && (ButtonEvent(r) == kButtonPressed || ButtonEvent(r) == kButtonBusy);
}

}  // namespace

// --- geometry -------------------------------------------------------------------------------

void CCommonChartMenu::ClampScroll() {
  scroll_ = std::clamp(scroll_, 0, std::max(0, mapHeight_ - ScreenPixels.height));
}

void CCommonChartMenu::ScrollChanged() {
  const SChart& chart = charts_[static_cast<size_t>(displayedChart_)];
  windowPosition_ = static_cast<int32_t>(int64_t{chart.mapSizeY} * scroll_ / std::max(mapHeight_, 1));
}

void CCommonChartMenu::WindowChanged() {
  const SChart& chart = charts_[static_cast<size_t>(displayedChart_)];
  windowPosition_ = std::clamp(windowPosition_, 0, std::max(0, chart.mapSizeY - windowHeight_));
  scroll_ = static_cast<int32_t>(int64_t{mapHeight_} * windowPosition_ / chart.mapSizeY);
  ClampScroll();
}

void CCommonChartMenu::CentreOnCurrentBlock() {
  int32_t x = 0, y = 0;
  Layout(displayedChart_)->GetPosition(entryBlock_, &x, &y);
  scroll_ = y - ScreenPixels.height / 2;
  ClampScroll();
  const SChart& chart = charts_[static_cast<size_t>(displayedChart_)];
  windowHeight_ = static_cast<int32_t>(int64_t{ScreenPixels.height} * chart.mapSizeY / std::max(mapHeight_, 1));
  ScrollChanged();
}

bool CCommonChartMenu::InMapArea(int32_t x, int32_t y) const {
  return x >= slotAreaStartX_ && x < slotAreaStartX_ + slotAreaSizeX_ && y >= slotAreaStartY_ &&
         y < slotAreaStartY_ + slotAreaSizeY_;
}

bool CCommonChartMenu::Visible(int32_t sx, int32_t sy) const {
  return sx >= -slotSizeX_ && sy >= -2 * slotSizeY_ && sx < ScreenPixels.width && sy < ScreenPixels.height + slotSizeY_;
}

bool CCommonChartMenu::OnBlock(int32_t b, int32_t px, int32_t py) const {
  const CChartData::SBlock& block = Layout(displayedChart_)->Block(b);
  const int32_t sx = ScreenX(block.x), sy = ScreenY(block.y);
  if (!Visible(sx, sy)) return false;
  const int32_t left = sx - slotSizeX_ / 2, top = sy - slotSizeY_ / 2;
  return px >= left && px < left + slotSizeX_ && py >= top && py < top + slotSizeY_;
}

// --- hit tests: the displayed chart's blocks from the last drawn to the first ----------------

int32_t CCommonChartMenu::HitChoice(int32_t x, int32_t y) {
  const CChartData& chart = *Layout(displayedChart_);
  const int32_t current = entryBlock_;
  for (int32_t b = chart.BlockCount() - 1; b >= 0; --b) {
    if (!OnBlock(b, x, y)) continue;
    const int32_t id = chart.Block(b).id;
    if (FindLink(current, id) >= 0) return id;
    if (allClickOk_ && IsBlockOpen(id) && progress_.SeenBits(id) != 0) return id;
  }
  return -1;
}

int32_t CCommonChartMenu::HitDescription(int32_t x, int32_t y) const {
  const CChartData& chart = *Layout(displayedChart_);
  for (int32_t b = chart.BlockCount() - 1; b >= 0; --b)
    if (OnBlock(b, x, y) && progress_.SeenBits(chart.Block(b).id) != 0) return chart.Block(b).id;
  const int32_t current = chart.FindBlock(entryBlock_);
  if (current < 0) return -1;
  for (int32_t i = 0; i < chart.Block(current).linkCount; ++i) {
    const int32_t target = chart.Links(current)[i];
    const int32_t b = chart.FindBlock(target);
    if (b >= 0 && IsNextBlock(target) && OnBlock(b, x, y)) return target;
  }
  return -1;
}

int32_t CCommonChartMenu::HitAnyBlock(int32_t x, int32_t y) const {
  const CChartData& chart = *Layout(displayedChart_);
  for (int32_t b = chart.BlockCount() - 1; b >= 0; --b)
    if (OnBlock(b, x, y)) return chart.Block(b).id;
  return -1;
}

int32_t CCommonChartMenu::HitMiniMap(int32_t x, int32_t y) const {
  const SChart& chart = charts_[static_cast<size_t>(displayedChart_)];
  const int32_t left = chart.basePrintX + chart.mapPrintX, top = chart.basePrintY + chart.mapPrintY;
  return x >= left && x < left + chart.mapSizeX && y >= top && y < top + chart.mapSizeY ? y : -1;
}

// --- the logic step ----------------------------------------------------------------------------

int32_t CCommonChartMenu::Leave() {
  leave_ = 1;
  return ExitToMode(-1);
}

bool CCommonChartMenu::StartMiniMapDrag(int32_t y) {
  const SChart& chart = charts_[static_cast<size_t>(displayedChart_)];
  dragStartY_ = y;
  dragStartWindow_ = windowPosition_;
  if (autoJumpMiniWindow_) {
    const int32_t span = miniWindowUp_ + miniWindowDown_ + windowHeight_;
    const int32_t relative = y - chart.mapPrintY - chart.basePrintY - miniWindowPrintY_;
    if (relative < windowPosition_ || relative >= windowPosition_ + span) {
      windowPosition_ = relative - span / 2;
      WindowChanged();
      dragStartWindow_ = windowPosition_;
    }
  }
  dragState_ = 1;
  return true;
}

int CCommonChartMenu::StepTabs(bool centre) {
  if (!tabs_) return 0;
  const ButtonResult r = tabs_->Calcu(input_);
  const int32_t c = DecodeButtonResult(r);
  if (c >= 0 && c < chartCount_) {
    displayedChart_ = c;
    SetDisplayedChartVar();
    SetupChart();
    if (centre && c == currentChart_) CentreOnCurrentBlock();
    return 1;
  }
  return PressedOrBusy(r) ? 1 : 0;
}

// Drag states 1 (the mini-map window) and 2 (the map): 1 when one ran.
int CCommonChartMenu::StepDrags() {
  if (dragState_ == 1) {
    windowPosition_ = dragStartWindow_ + (mouse_->y - dragStartY_);
    WindowChanged();
  } else if (dragState_ == 2) {
    const int32_t d = mouse_->y - dragStartY_;
    const int32_t r = captureReverse_ ? -1 : 1;
    if (mainCaptureOk_ == 1) {
      scroll_ = dragStartScroll_ - r * d;
    } else if (mainCaptureOk_ == 3) {
      const int64_t travel = int64_t{mapHeight_ - ScreenPixels.height} * d / std::max(ScreenPixels.height, 1);
      scroll_ = static_cast<int32_t>(std::clamp<int64_t>(dragStartScroll_ - travel * r, INT32_MIN, INT32_MAX));
    }
    ClampScroll();
    ScrollChanged();
  } else {
    return 0;
  }
  if (!mouse_->leftDown) dragState_ = 0;
  return 1;
}

int CCommonChartMenu::Calcu() {
  if (!mouse_) return -1;
  const int32_t w = std::max(ScreenPixels.width, 1);
  // The background drifts at the chart's speed.
  drift_ = ((w + drift_ - charts_[static_cast<size_t>(displayedChart_)].driftSpeed) % w + w) % w;
  // An open dialog has the frame.
  if (dialogOpen_) {
    const ButtonResult r = dialog_ ? dialog_->Calcu(input_) : kButtonNothing;
    const int32_t item = DecodeButtonResult(r);
    if (item == 0) return RefuseUnrestorableJump() ? -1 : Leave();
    if (item == 1) dialogOpen_ = 0;
    return -1;
  }
  // The buttons' pulse and the line colours step on.
  pulseCounter_ = (pulseCounter_ + 1) % buttonMultiCount_;
  const int32_t half = std::max(buttonMultiCount_ / 2, 1);
  const int32_t t = pulseCounter_ < buttonMultiCount_ / 2 ? pulseCounter_ : buttonMultiCount_ - pulseCounter_;
  pulseSize_ = t * (buttonMulti_ - 100) / half + 100;
  lineCounter_ = (lineCounter_ + 1) % lineColorCount_;
  // The edit mode has a step of its own.
  if (editMode_ == 2) return EditCalcu();
  CChartData& chart = *Layout(displayedChart_);
  // A block dragged with the right button follows the pointer until it is let go.
  if (blockDrag_ >= 0) {
    if (!mouse_->rightDown) {
      blockDrag_ = -1;
      return -1;
    }
    if (tabs_) tabs_->Calcu(nullptr);
    const int32_t x = blockDragX_ + (mouse_->x - blockDragPointerX_);
    const int32_t y = blockDragY_ + (mouse_->y - blockDragPointerY_);
    chart.SetPosition(blockDrag_, std::clamp(x, slotSizeX_ / 2, std::max(slotSizeX_ / 2, slotAreaSizeX_ - slotSizeX_ / 2)),
                      std::clamp(y, slotSizeY_ / 2, std::max(slotSizeY_ / 2, mapHeight_ - slotSizeY_ / 2)));
    return -1;
  }
  // The right button on a block starts dragging it.
  if (mouse_->rightDown) {
    hovered_ = HitAnyBlock(mouse_->x, mouse_->y);
    if (!dontRightMove_ && hovered_ >= 0) {
      blockDrag_ = hovered_;
      chart.GetPosition(hovered_, &blockDragX_, &blockDragY_);
      blockDragPointerX_ = mouse_->x;
      blockDragPointerY_ = mouse_->y;
      return -1;
    }
  }
  // The in-game button bar.
  if (game_) {
    const int32_t bar = game_->CalcuGameButtons();
    if (bar != kButtonNothing) {
      if (tabs_) tabs_->Calcu(nullptr);
      if (DecodeButtonResult3(bar) == 0) return game_->OpenSystemMode(kSystemMenuMode, kModeNumber);
      if (PressedOrBusy(bar)) return -1;
    }
  }
  // The tabs.
  if (StepTabs(true)) return -1;
  // The shortcut keys.
  if (game_) {
    const int32_t mode = game_->CheckShortcutKeys(kModeNumber);
    if (mode == kSystemMenuMode) return game_->OpenSystemMode(kSystemMenuMode, kModeNumber);
    if (mode != -1) return ExitToMode(mode);
  }
  // The description window keeps away from the pointer.
  const int32_t windowH = descWindow_ && descWindow_->loaded ? descWindow_->height : 0;
  if (descSide_ == 1 && mouse_->y < upperDescY_ + windowH + kDescriptionMargin) descSide_ = 0;
  else if (descSide_ == 0 && mouse_->y >= lowerDescY_ - kDescriptionMargin) descSide_ = 1;
  // A drag of the mini-map window or of the map.
  if (StepDrags()) return -1;
  // A click on the mini-map, the wheel, a drag of the map; then the block
  // under the pointer and a click on it.
  if (mouse_->leftClicked && HitMiniMap(mouse_->x, mouse_->y) >= 0) {
    StartMiniMapDrag(mouse_->y);
    return -1;
  }
  if (mouse_->wheel != 0) {
    scroll_ += mouse_->wheel > 0 ? -scrollSpeed_ : scrollSpeed_;
    ClampScroll();
    ScrollChanged();
    return -1;
  }
  previousHovered_ = hovered_;
  hovered_ = HitChoice(mouse_->x, mouse_->y);
  if (mainCaptureOk_ && mouse_->leftDown && hovered_ == -1 && InMapArea(mouse_->x, mouse_->y)) {
    dragStartScroll_ = scroll_;
    dragStartY_ = mouse_->y;
    dragState_ = 2;
    described_ = -1;
    return -1;
  }
  described_ = HitDescription(mouse_->x, mouse_->y);
  if (hovered_ != -1 && hovered_ != previousHovered_ && IsBlockOpen(hovered_) && overSound_ > 0 && game_)
    game_->PlaySystemSound(overSound_ - 1, 0);
  if (!mouse_->leftClicked || hovered_ == -1) return -1;
  const bool next = IsNextBlock(hovered_) != 0;
  if (!next && (!allClickOk_ || !IsBlockOpen(hovered_) || progress_.SeenBits(hovered_) == 0)) return -1;
  if (selectSound_ > 0 && game_) game_->PlaySystemSound(selectSound_ - 1, 0);
  chosen_ = hovered_;
  if (!next && warningPrintFlag_) {
    dialogOpen_ = 1;
    if (dialog_) dialog_->Init();
    return -1;
  }
  // A jump back whose save point cannot be restored stays on the chart.
  if (!next && RefuseUnrestorableJump()) return -1;
  return Leave();
}

int CCommonChartMenu::EditCalcu() {
  CChartData& chart = *Layout(displayedChart_);
  // The saved message's time runs down.
  if (saveCountdown_ > 0) --saveCountdown_;
  // The middle button saves the layout; the message shows only when the
  // layout is in place.
  if (mouse_->middleClicked && chart.Save()) {
    savedChart_ = displayedChart_;
    saveCountdown_ = kSaveMessageFrames;
  }
  // The tabs.
  if (StepTabs(false)) return -1;
  // A drag of the mini-map window or of the map.
  if (StepDrags()) return -1;
  // A click on the mini-map, the wheel, a block dragged to a new place, else
  // the drift and a new drag.
  if (mouse_->leftClicked && HitMiniMap(mouse_->x, mouse_->y) >= 0) {
    StartMiniMapDrag(mouse_->y);
  } else if (mouse_->wheel != 0) {
    scroll_ += mouse_->wheel > 0 ? -scrollSpeed_ : scrollSpeed_;
    ClampScroll();
    ScrollChanged();
  } else if (editDrag_ >= 0) {
    chart.SetPosition(editDrag_, editDragX_ + (mouse_->x - editDragPointerX_),
                      editDragY_ + (mouse_->y - editDragPointerY_));
    if (!mouse_->leftDown) editDrag_ = -1;
  } else {
    const int32_t w = std::max(ScreenPixels.width, 1);
    drift_ = (drift_ + 1) % w;
    if (mouse_->leftDown) {
      const int32_t hit = HitAnyBlock(mouse_->x, mouse_->y);
      if (hit >= 0) {
        editDrag_ = hit;
        chart.GetPosition(hit, &editDragX_, &editDragY_);
        editDragPointerX_ = mouse_->x;
        editDragPointerY_ = mouse_->y;
      } else if (InMapArea(mouse_->x, mouse_->y) && (mainCaptureOk_ == 1 || mainCaptureOk_ == 3)) {
        dragStartScroll_ = scroll_;
        dragStartY_ = mouse_->y;
        dragState_ = 2;
        described_ = -1;
      }
    }
  }
  return -1;
}

void CCommonChartMenu::ReturnResult() {
  if (!leave_ || !game_) return;
  leave_ = 0;
  // The block the chart was entered from and the chosen block, to their variables.
  WriteVar(workVar_, entryBlock_);
  WriteVar(slotVar_, chosen_);
  // A jump restarts the story from the block's save point.
  if (FindLink(entryBlock_, chosen_) < 0) LoadSlotFile(chosen_);
  // The chosen block's chart no longer shows the new mark.
  if (newMarkPrintFlag_ && newMarkBits_ != 0 && newMarkVar_ >= 0) {
    const int32_t c = progress_.ChartOf(chosen_);
    const int32_t bit = c >= 0 && c < 32 ? (1 << c) : 0;
    WriteVar(newMarkVar_, ReadVar(newMarkVar_) | (bit & newMarkBits_));
  }
  // The script runs on.
  game_->SetScriptRun(1);
}

}  // namespace tsumugi
