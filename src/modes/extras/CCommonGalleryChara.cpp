/*
 * Runs a screen on which one of several characters is picked from cells. ReadCharaSetup must come
 * first, since it sizes the place lists and reads the layout; EnterChara then loads the pictures
 * and clears the hover and pick state. In each frame Calcu turns the mouse position into hover_
 * and a click into chosen_ with a countdown, and Print compares hover_ with prevHover_ to redraw
 * just the cells that need it. When the countdown ends, the derived screen's StartChosen supplies
 * the result of Calcu.
 */
#include "modes/extras/CCommonGalleryChara.h"

#include <algorithm>
#include <cstdio>

#include "core/CGameCallBack.h"
#include "ui/CMouseState.h"
#include "graphics/FullRedraw.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"
#include "ui/CNumberPrint.h"

namespace tsumugi {
namespace {

constexpr int32_t kPercentDigits = 3;
constexpr int32_t kPickSound = 3;

// True when the frame is drawn in full, in which case Print may not skip unchanged cells.
bool WholeFrame() { return DirtyRectList.fullRedraw != 0 || FullRedraw.alwaysFull != 0; }

// Sums and products of setup values are worked out in 64 bits and held to the 32-bit range here
// instead of wrapping.
int32_t Held(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// The cells put back what lies under them and only the cells that change are
// drawn again.
CCommonGalleryChara::CCommonGalleryChara(CGameCallBack* game) : CCommonGeneral(game) { drawsByDirtyRects_ = 1; }

// The class is named in the call because the derived part is already gone when a base destructor
// runs.
CCommonGalleryChara::~CCommonGalleryChara() { CCommonGalleryChara::End(); }

void CCommonGalleryChara::End() {
  totalPrinter_.reset();
  charaPrinter_.reset();
  placeX_.clear();
  placeY_.clear();
}

void CCommonGalleryChara::ReadCharaSetup(int32_t count, const SDefaults& defaults) {
  // At least one character is kept, so the defaults taken from count_ below are never 0.
  count_ = std::max(count, 1);
  GetSetupInt(&pictureMode_, "pictureMode");
  cursor_.mode = SGalleryCursor::kBox;
  GetSetupInt(&cursor_.mode, "cursorMode");
  GetSetupInt(&checkOnByPicFlag_, "checkOnByPicFlag");
  filenameBG_ = SetupTextOr(this, "filenameBG", defaults.background);
  if (pictureMode_ != kNoImages) sheetName_ = SetupTextOr(this, defaults.sheetKey, defaults.sheet);
  if (cursor_.mode >= SGalleryCursor::kPicture && game_) {
    cursor_.picture = game_->GetSystemPicture(SetupTextOr(this, "filenameCursor", "ta_cgm_cur"), 0);
  }
  // By default the sheet holds the images of all characters in one row. The value divides in
  // PutImage and Calcu, so it must stay at least 1.
  picNumberX_ = count_;
  GetSetupInt(&picNumberX_, "picNumberX");
  picNumberX_ = std::max(picNumberX_, 1);
  // The cursor defaults are written before the keys are read, since an absent key leaves its field
  // as it is.
  cursor_.colour[0] = 128;
  cursor_.colour[1] = 0;
  cursor_.colour[2] = 255;
  cursor_.printType = 1;
  cursor_.percent = 50;
  if (cursor_.mode == SGalleryCursor::kBox) {
    GetSetupInt(&cursor_.colour[0], "cursorColorR");
    GetSetupInt(&cursor_.colour[1], "cursorColorG");
    GetSetupInt(&cursor_.colour[2], "cursorColorB");
  }
  if (cursor_.mode == SGalleryCursor::kPicture) GetSetupInt(&cursor_.printType, "cursorPrintType");
  if (cursor_.mode != SGalleryCursor::kNone) GetSetupInt(&cursor_.percent, "cursorPercent");
  sizeX_ = sizeY_ = defaults.size;
  GetSetupInt(&sizeX_, "sizeX");
  GetSetupInt(&sizeY_, "sizeY");
  numberX_ = count_;
  GetSetupInt(&numberX_, "numberX");
  numberX_ = std::max(numberX_, 1);
  GetSetupInt(&baseX_, "baseX");
  GetSetupInt(&baseY_, "baseY");
  // Columns step by the cell width unless the list says otherwise. The row step defaults to 0, so
  // a second row falls on the first unless baseNextY or a custom place moves it.
  baseNextX_ = sizeX_;
  baseNextY_ = 0;
  GetSetupInt(&baseNextX_, "baseNextX");
  GetSetupInt(&baseNextY_, "baseNextY");
  placeX_.resize(static_cast<size_t>(count_));
  placeY_.resize(static_cast<size_t>(count_));
  for (int32_t j = 0; j < count_; ++j) {
    // With numberX 4, base 10,20 and steps 100 and 120, character 5 is in column 1 of row 1 and
    // gets 10 + 100 = 110, 20 + 120 = 140.
    SetPlace(j, Held(baseX_ + int64_t{j % numberX_} * baseNextX_), Held(baseY_ + int64_t{j / numberX_} * baseNextY_));
  }

  GetSetupInt(&totalPercentPrintFlag_, "totalPercentPrintFlag");
  totalPercentPercentFlag_ = defaults.totalSign;
  if (totalPercentPrintFlag_) {
    GetSetupInt(&totalPercentPercentFlag_, "totalPercentPercentFlag");
    totalPrinter_ = ReadDigitPrinter(this, game_,
                                     {"fileNameTotalPercentPic", "ta_font_cgm1", "totalPercentSizeX",
                                      "totalPercentSizeY", "totalPercentNextX", 0, 0, 0},
                                     kPercentDigits);
    GetSetupInt(&totalPercentPrintX_, "totalPercentPrintX");
    GetSetupInt(&totalPercentPrintY_, "totalPercentPrintY");
  }
  GetSetupInt(&charaPercentPrintFlag_, "charaPercentPrintFlag");
  percentPercentFlag_ = defaults.charaSign;
  if (charaPercentPrintFlag_) {
    GetSetupInt(&percentPercentFlag_, "percentPercentFlag");
    charaPrinter_ = ReadDigitPrinter(
        this, game_, {"fileNamePercentPic", "ta_font_cgm1", "percentSizeX", "percentSizeY", "percentNextX", 0, 0, 0},
        kPercentDigits);
    GetSetupInt(&percentPrintX_, "percentPrintX");
    GetSetupInt(&percentPrintY_, "percentPrintY");
  }
}

void CCommonGalleryChara::SetPlace(int32_t j, int32_t x, int32_t y) {
  // The check is against count_, so ReadCharaSetup must have sized both lists before a place is
  // set.
  if (j < 0 || j >= count_) return;
  placeX_[static_cast<size_t>(j)] = x;
  placeY_[static_cast<size_t>(j)] = y;
}

int32_t CCommonGalleryChara::PlaceX(int32_t j) const {
  return j >= 0 && j < static_cast<int32_t>(placeX_.size()) ? placeX_[static_cast<size_t>(j)] : 0;
}

int32_t CCommonGalleryChara::PlaceY(int32_t j) const {
  return j >= 0 && j < static_cast<int32_t>(placeY_.size()) ? placeY_[static_cast<size_t>(j)] : 0;
}

void CCommonGalleryChara::ReadCustomPlace(int32_t j) {
  // Starting from the current place lets the list override one coordinate alone. Keys count from
  // 1: character 0 reads printX1 and printY1.
  int32_t x = PlaceX(j), y = PlaceY(j);
  char key[48];
  std::snprintf(key, sizeof key, "printX%d", j + 1);
  GetSetupInt(&x, key);
  std::snprintf(key, sizeof key, "printY%d", j + 1);
  GetSetupInt(&y, key);
  SetPlace(j, x, y);
}

bool CCommonGalleryChara::Selectable(int32_t) const { return true; }
void CCommonGalleryChara::PrintOverHoverImage(int32_t) {}

void CCommonGalleryChara::EnterChara() {
  if (game_) game_->RestoreFrameTime();
  if (backButton_) backButton_->Init();
  SetBackButtonOffset();
  // A back script draws the background itself; the character sheet is this
  // screen's own in every case (the cells, the hover images and the hit test
  // read it), and the shared picture holds whatever another screen left there.
  if (!backScriptFlag_) LoadNamedPicture(screenPicture_, "sys\\", filenameBG_);
  if (pictureMode_ != kNoImages) LoadNamedPicture(workPicture_, "sys\\", sheetName_);
  // A pick left over from the last visit would otherwise make Calcu go on counting down at once.
  hover_ = prevHover_ = chosen_ = -1;
  countdown_ = 0;
  // Print skips unchanged cells, so the first frame has to be asked for in full.
  SetAllPrintFlag();
}

void CCommonGalleryChara::RestoreCell(int32_t j) {
  if (!backScriptFlag_ && screenPicture_) {
    // Source and target are the same spot, so the cell gets back the background that belongs
    // there.
    screenPicture_->Put(PlaceX(j), PlaceY(j), PlaceX(j), PlaceY(j), sizeX_, sizeY_, 0);
  }
}

void CCommonGalleryChara::PutImage(int32_t j, bool hover) {
  if (!workPicture_) return;
  const int64_t row = j / picNumberX_;
  const int64_t sourceX = int64_t{sizeX_} * (j % picNumberX_);
  int64_t sourceY = int64_t{sizeY_} * row;
  // Each row of characters takes two sheet rows. With 4 images a row and cells of 100 by 80,
  // character 5 has sourceX 100 and sourceY 160, or 240 for its hover image.
  if (pictureMode_ == kTwoImages) sourceY = 2 * sourceY + (hover ? sizeY_ : 0);
  workPicture_->Put(PlaceX(j), PlaceY(j), Held(sourceX), Held(sourceY), sizeX_, sizeY_, 1);
}

void CCommonGalleryChara::PrintCharaPercent(int32_t j) {
  PrintPercentValue(charaPrinter_.get(), Held(int64_t{PlaceX(j)} + percentPrintX_),
                    Held(int64_t{PlaceY(j)} + percentPrintY_), CharaPercentOf(j), percentPercentFlag_ != 0);
}

void CCommonGalleryChara::PrintTotalPercent(int32_t value, bool sign) {
  PrintPercentValue(totalPrinter_.get(), totalPercentPrintX_, totalPercentPrintY_, value, sign);
}

void CCommonGalleryChara::PrintCursor(int32_t j) {
  // The cell is cleared first, because Print may already have put the normal image and the
  // percentage there. What follows is layered, with the cursor on top.
  RestoreCell(j);
  if (pictureMode_ != kNoImages) {
    PutImage(j, true);
    if (charaPercentPrintFlag_) PrintCharaPercent(j);
  }
  PrintOverHoverImage(j);
  PrintGalleryCursor(cursor_, PlaceX(j), PlaceY(j), sizeX_, sizeY_);
}

int CCommonGalleryChara::Calcu() {
  if (!game_) return -1;
  if (chosen_ >= 0) {
    // The pick sets the countdown to 8, so the next seven calls return here and the eighth calls
    // StartChosen. Buttons and mouse are not looked at meanwhile.
    if (--countdown_ >= 1) return -1;
    return StartChosen();
  }
  if (backButton_) {
    const ButtonResult word = backButton_->Calcu(input_);
    if (word != kButtonNothing) {
      if (DecodeButtonResult(word) >= 0) return ExitToMode(kExtrasMode);
      if (ButtonIs(word, kButtonPressed)) {
        // Being below 0, -2 is not taken for a pick in the next frame. The early return leaves the
        // hover as it was.
        chosen_ = -2;
        return -1;
      }
    }
  }
  // Print needs the hover of the frame before to know which cell lost its cursor.
  prevHover_ = hover_;
  hover_ = -1;
  for (int32_t j = 0; mouse_ && j < count_; ++j) {
    if (!Selectable(j)) continue;
    const int64_t dx = int64_t{mouse_->x} - PlaceX(j), dy = int64_t{mouse_->y} - PlaceY(j);
    // The right and bottom edges are outside the cell, so neighbours that touch never both match.
    if (dx < 0 || dx >= sizeX_ || dy < 0 || dy >= sizeY_) continue;
    if (checkOnByPicFlag_ && (pictureMode_ == kImageOnHover || pictureMode_ == kTwoImages)) {
      const int64_t row = j / picNumberX_;
      // The hit test reads the hover image, at the same sheet position PutImage uses for it; the
      // two formulas have to change together.
      const int64_t top = pictureMode_ == kTwoImages ? sizeY_ + 2 * int64_t{sizeY_} * row : int64_t{sizeY_} * row;
      const int64_t px = int64_t{sizeX_} * (j % picNumberX_) + dx;
      // A miss on the image goes on to the next character, so an overlapping cell beneath can
      // still be hit. Otherwise the lowest index wins.
      if (!workPicture_ || !workPicture_->HitTest(Held(px), Held(top + dy))) continue;
    }
    hover_ = j;
    break;
  }
  if (hover_ >= 0 && mouse_ && mouse_->leftClicked) {
    chosen_ = hover_;
    countdown_ = kStartDelay;
    game_->PlaySystemSoundNumber(kPickSound);
  }
  return -1;
}

int CCommonGalleryChara::Print() {
  PrintBackground();
  const bool whole = WholeFrame();
  if (backScriptFlag_ && totalPercentPrintFlag_) PrintTotalPercent(totalPercent_, totalPercentPercentFlag_ != 0);
  if (backButton_) backButton_->Print();
  const bool hoverChanged = hover_ != prevHover_;
  for (int32_t j = 0; j < count_; ++j) {
    if (!Selectable(j)) continue;
    // In a partial frame three cells can need drawing: the blinking pick and, when the hover
    // moved, the cell it left and the cell it entered.
    if (!whole && j != chosen_ && !(hoverChanged && (j == hover_ || j == prevHover_))) continue;
    RestoreCell(j);
    if (pictureMode_ == kImageAlways || pictureMode_ == kTwoImages) PutImage(j, false);
    if (charaPercentPrintFlag_) PrintCharaPercent(j);
    AddDirtyRect(PlaceX(j), PlaceY(j), sizeX_, sizeY_);
    // A picked cell shows the cursor on even counts: on at 8, off at 7, on at 6. In the off frames
    // the cell has just been drawn in its normal state.
    if ((j == chosen_ && countdown_ % 2 == 0) || (j != chosen_ && j == hover_)) PrintCursor(j);
  }
  return -1;
}

}  // namespace tsumugi
