// The card screen (mode 45, "cardsystem", setup list "cardSystem"): the cards
// of a card game the story plays, each (numbered from 1) with three on/off
// states (appear, enable and placed) held as bits of three script control
// variables. The screen registers the script functions that set or clear
// those bits ("appearcard", "enablecard", "onokcard") and draws a card in five
// styles with its power marks. It has no input of its own and never leaves by
// itself; it shows a fixed sample layout of four cards over colour bands.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CCommonGeneral.h"
#include "modes/gamesystem/CCardPrint.h"

namespace tsumugi {

class CCardBarPrint;
class CCommonButton;
class CPicture;

class CCommonCardSystem : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 45;
  // Card n has bit n - 1 of each control variable: only 32 cards have bits.
  static constexpr int32_t kCardsWithBits = 32;
  static constexpr int32_t kMaxCards = 1024;
  static constexpr int32_t kAppear = 0, kEnable = 1, kOnOk = 2;

  struct SCard {
    int32_t width = 100, height = 200;
    std::string name;  // tag and number
    int32_t levelPicture = 0;
    std::unique_ptr<CPicture> picture;
  };

  explicit CCommonCardSystem(CGameCallBack* game);
  ~CCommonCardSystem() override;

  int UserFunction(int32_t type, int32_t argc, const int32_t* argv) override;
  int Init() override;
  int Calcu() override;
  int Print() override;
  void End() override;

  // Card record k (card k + 1) drawn at (x, y) in style index k2.
  void PrintCard(int32_t k, int32_t style, int32_t x, int32_t y);

  int32_t CardCount() const { return static_cast<int32_t>(cards_.size()); }
  const SCard* Card(int32_t k) const { return k >= 0 && k < CardCount() ? &cards_[static_cast<size_t>(k)] : nullptr; }
  int32_t ControlVar(int32_t f) const { return f >= 0 && f < 3 ? vars_[f] : -1; }
  const CCardPrint::SCardStyles& Styles() const { return styles_; }
  const CCardPrint* Power() const { return power_.get(); }
  const CCardBarPrint* Bars() const { return bars_.get(); }

 private:
  std::vector<SCard> cards_;
  int32_t flags_[3] = {};
  int32_t vars_[3] = {-1, -1, -1};
  uint32_t masks_[kCardsWithBits] = {};
  CCardPrint::SCardStyles styles_;
  std::unique_ptr<CCardPrint> power_;
  std::unique_ptr<CCardBarPrint> bars_;
  CCommonButton* ok_ = nullptr;  // owned
};

}  // namespace tsumugi
