// Mode 32, "codecerror": the screen shown when the movie codec check fails,
// with three picture buttons: go on without movies ("notButton"), go on anyway
// ("canButton", disabled when no codec is usable at all) and quit
// ("exitButton"). A background and a dialog picture, laid out by the setup
// list "CodecError".
#pragma once

#include <cstdint>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CCommonButtonGroup;

class CCommonCodecError : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 32;
  static constexpr int32_t kCentre = -999;
  enum EItem { kItemNoMovie, kItemGoOn, kItemQuit };

  explicit CCommonCodecError(CGameCallBack* game);
  ~CCommonCodecError() override;

  int Calcu() override;
  int Print() override;
  int Init() override;
  void End() override;

  CCommonButtonGroup* Buttons() const { return buttons_; }
  int32_t NextModeNumber() const { return nextMode_; }
  int32_t DialogX() const { return dialogX_; }
  int32_t DialogY() const { return dialogY_; }
  int32_t CodecState() const { return codecState_; }

 private:
  int32_t nextMode_ = 2;
  const char* filenameBG_ = "CodecError";
  const char* filenameDialog_ = "ta_dialog5";
  int32_t dialogFlag_ = 1;
  int32_t dialogX_ = kCentre;
  int32_t dialogY_ = kCentre;
  CCommonButtonGroup* buttons_ = nullptr;  // owned
  int32_t codecState_ = 0;
};

}  // namespace tsumugi
