// The power marks of the card screen's cards: a row of small pictures from
// one power picture, as many as the card's style index + 1, beside the card.
// Its styles default to the card screen's own tables.
#pragma once

#include <cstdint>
#include <memory>

namespace tsumugi {

class CNameList;
class CPicture;

class CCardPrint {
 public:
  static constexpr int32_t kStyles = 10;

  // The card screen's tables the power display takes its defaults from.
  struct SCardStyles {
    int32_t printType[kStyles] = {};  // stored minus 1: 0 plain, else the index's own effect
    int32_t seat[kStyles] = {};       // picture column, stored minus 1
    int32_t addColour[3] = {64, 96, 32};
    int32_t transPercent = 50;
  };

  CCardPrint();
  ~CCardPrint();
  CCardPrint(const CCardPrint&) = delete;
  CCardPrint& operator=(const CCardPrint&) = delete;

  // Reads the power keys of the card screen's list and loads the power picture.
  void Init(const CNameList* list, int32_t cardNumber, const SCardStyles& card);
  // The marks of style index k for a card drawn at (x, y).
  void Print(int32_t k, int32_t x, int32_t y) const;
  // A region of the picture put at (x, y) in style k: print type 0 plainly
  // with transparency, else by the index: 1 colour added at 100 percent, 2
  // translucent at the percent, 3 grey, any other red only.
  static void PutInStyle(CPicture* picture, int32_t k, int32_t printType, const int32_t* addColour,
                         int32_t transPercent, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t w,
                         int32_t h);

  const CNameList* setupList = nullptr;  // not owned
  int32_t cardsPerGroup = 1;
  std::unique_ptr<CPicture> picture;
  int32_t sizeX = 16, sizeY = 16;
  int32_t printX = 10, printY = 10;
  int32_t nextX = 16, nextY = 0;
  SCardStyles styles;
};

}  // namespace tsumugi
