// Mode 2, "logo": the logos shown between start-up and the title. Each logo
// fades in from a colour, stays, and fades out to a colour, with sound or
// voice cues at chosen frames; a click skips a logo where its skip rule allows
// it. After the last logo the mode leaves for its next mode (the title by
// default). Setup list "logo".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CCommonLogo : public CCommonGeneral {
 public:
  static constexpr int32_t kDefaultNextMode = 4;

  struct SLogo {
    const char* fileName = nullptr;  // inside the setup list, or none
    int32_t fadeInTime = 10;
    int32_t fadeOutTime = 10;
    int32_t keepTime = 20;
    int32_t fadeInColour[3] = {255, 255, 255};
    int32_t fadeOutColour[3] = {255, 255, 255};
    int32_t skipOK = 1;
    int32_t fadeInFromPicture = 0;
    int32_t fadeOutFromPicture = 0;
  };
  struct SSoundCue {
    int32_t type = 0;  // 0 sound file, otherwise voice
    int32_t logo = 1;  // from 1
    int32_t frame = 0;
    const char* fileName = nullptr;  // inside the setup list, or none
    int32_t played = 0;
  };

  explicit CCommonLogo(CGameCallBack* game);
  ~CCommonLogo() override;

  int Calcu() override;
  int Print() override;
  int Init() override;
  void PrintForExitScreen() override;
  void End() override;
  // Loads the current logo's picture into the mode's screen picture.
  virtual void LoadLogoPicture();
  // The next logo: the next mode after the last one, else -1.
  virtual int32_t NextLogo();

  int32_t NextModeNumber() const { return nextMode_; }
  int32_t LogoNumber() const { return logoNumber_; }
  int32_t CurrentLogo() const { return current_; }
  int32_t Phase() const { return phase_; }
  int32_t PhaseCounter() const { return phaseCounter_; }
  const SLogo& Logo(int32_t i) const { return logos_[static_cast<size_t>(i)]; }
  const std::vector<SSoundCue>& SoundCues() const { return cues_; }
  // The blend percent of the logo picture in the current fade phase, 0-100.
  int32_t FadePercent() const;

 private:
  int32_t PhaseLength() const;
  // The fill colour of the current fade phase.
  void PhaseColour(int32_t out[3]) const;

  int32_t nextMode_ = kDefaultNextMode;
  int32_t logoNumber_ = 2;
  int32_t defaultUseBGColor_ = 0;
  int32_t defaultFadeInTime_ = 10;
  int32_t defaultFadeOutTime_ = 10;
  int32_t defaultKeepTime_ = 20;
  int32_t defaultFadeInColour_[3] = {255, 255, 255};
  int32_t defaultFadeOutColour_[3] = {255, 255, 255};
  std::vector<SLogo> logos_;
  int32_t useCustomBGColorFlag_ = 0;
  int32_t useCustomFileFlag_ = 0;
  int32_t useCustomSkipFlag_ = 0;
  int32_t useCustomTimeFlag_ = 0;
  int32_t useCustomColorFlag_ = 0;
  int32_t current_ = 0;
  int32_t phase_ = 0;  // 0 fade-in, 1 keep, 2 fade-out
  int32_t phaseCounter_ = 0;
  int32_t logoFrame_ = 0;
  std::vector<SSoundCue> cues_;
};

}  // namespace tsumugi
