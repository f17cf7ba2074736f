// The character selection the CG gallery (mode 16) and the scene gallery
// (mode 20) share: one cell per character at its place, drawn from a sheet of
// character images in one of four picture modes, a hover cursor of three
// kinds, each character's seen percentage and the overall one, and the frame
// steps around them: the back button, the hit test (optionally on the image's
// opaque pixels), the pick with its eight-frame blink and the redraw of only
// the cells whose hover or blink state changed. A screen derived from it says
// which characters can be chosen, what their percentages are and where a pick
// leads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/CCommonGeneral.h"
#include "modes/extras/GalleryDrawing.h"

namespace tsumugi {

class CNumberPrint;

class CCommonGalleryChara : public CCommonGeneral {
 public:
  static constexpr int32_t kStartDelay = 8;
  static constexpr int32_t kExtrasMode = 15;
  // Picture modes: no images, one image drawn always, an image only under the
  // hover, two rows (the normal image, then the hover image) per row of characters.
  static constexpr int32_t kNoImages = 0;
  static constexpr int32_t kImageAlways = 1;
  static constexpr int32_t kImageOnHover = 2;
  static constexpr int32_t kTwoImages = 3;

  // The defaults the two screens give the shared keys.
  struct SDefaults {
    const char* background;
    const char* sheetKey;
    const char* sheet;
    int32_t size;
    int32_t totalSign;
    int32_t charaSign;
  };

  explicit CCommonGalleryChara(CGameCallBack* game);
  ~CCommonGalleryChara() override;

  int Calcu() override;
  int Print() override;
  void End() override;

  int32_t CharaCount() const { return count_; }
  int32_t Hover() const { return hover_; }
  int32_t Chosen() const { return chosen_; }
  int32_t Countdown() const { return countdown_; }
  int32_t PlaceX(int32_t j) const;
  int32_t PlaceY(int32_t j) const;
  int32_t CellWidth() const { return sizeX_; }
  int32_t CellHeight() const { return sizeY_; }

 protected:
  // The shared keys, for count characters: picture and cursor modes, the
  // sheet, the cursor, the cell size and the grid layout (each character at
  // its grid place), the two percentages and their printers.
  void ReadCharaSetup(int32_t count, const SDefaults& defaults);

  // --- what the screen supplies ---------------------------------------------------------
  virtual bool Selectable(int32_t j) const;
  virtual int32_t CharaPercentOf(int32_t j) const = 0;
  // The countdown after a pick has run out: the screen's exit.
  virtual int StartChosen() = 0;
  // Drawn over the hover image of a cell (the scene gallery's heart).
  virtual void PrintOverHoverImage(int32_t j);

  // Every entry: the back button reset and placed; the background into the
  // screen picture and the sheet into the second picture (no back script).
  void EnterChara();
  // Restores cell j from the screen picture (no back script).
  void RestoreCell(int32_t j);
  // The normal image (hover false) or the hover image of j, keyed.
  void PutImage(int32_t j, bool hover);
  void PrintCharaPercent(int32_t j);
  void PrintTotalPercent(int32_t value, bool sign);
  // Cell j as hovered or chosen: restored, its hover image and percentage, the cursor.
  void PrintCursor(int32_t j);
  void SetPlace(int32_t j, int32_t x, int32_t y);
  // The place of j from "printX%d" and "printY%d" (j + 1); an absent key keeps
  // that coordinate.
  void ReadCustomPlace(int32_t j);

  int32_t count_ = 1;
  int32_t pictureMode_ = kNoImages;
  int32_t checkOnByPicFlag_ = 0;
  const char* filenameBG_ = nullptr;
  const char* sheetName_ = nullptr;
  SGalleryCursor cursor_;
  int32_t picNumberX_ = 1;
  int32_t sizeX_ = 32;
  int32_t sizeY_ = 32;
  int32_t numberX_ = 1;
  int32_t baseX_ = 0, baseY_ = 0, baseNextX_ = 0, baseNextY_ = 0;
  std::vector<int32_t> placeX_, placeY_;
  int32_t totalPercentPrintFlag_ = 1;
  int32_t totalPercentPercentFlag_ = 1;
  int32_t totalPercentPrintX_ = 0, totalPercentPrintY_ = 0;
  std::unique_ptr<CNumberPrint> totalPrinter_;
  int32_t charaPercentPrintFlag_ = 1;
  int32_t percentPercentFlag_ = 1;
  int32_t percentPrintX_ = 0, percentPrintY_ = 0;
  std::unique_ptr<CNumberPrint> charaPrinter_;
  int32_t totalPercent_ = 0;
  int32_t hover_ = -1;
  int32_t prevHover_ = -1;
  // The picked character; -2 while the back button is pressed.
  int32_t chosen_ = -1;
  int32_t countdown_ = 0;
};

}  // namespace tsumugi
