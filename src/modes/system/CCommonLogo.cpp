/*
 * Runs a sequence of full-screen logos, each passing through fade-in, keep and fade-out, and then
 * leaves for the next mode. The constructor turns the setup list into logo and sound cue records,
 * and Init rewinds to the first logo and loads its picture. Calcu is the frame step: it moves the
 * counters, starts the cues that are due and changes phase or logo. Print changes none of that
 * state and works out colour and blend from the same counters. When the sequence ends, current_
 * stands at logoNumber_, one past the last record, and the drawing code treats that as a leaving
 * state instead of indexing with it.
 */
#include "modes/system/CCommonLogo.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

// Builds a numbered setup key or file name, so "skipOK%d" with 3 gives "skipOK3". Text beyond 63
// characters is cut, not written past the buffer. The result is a string of its own, so a caller
// may pass its c_str() straight into a call but must not keep that pointer.
std::string Numbered(const char* format, int32_t n) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

// A logo count beyond any sensible sequence is held here, so a damaged list
// cannot make the mode allocate without bound.
constexpr int32_t kMaxLogos = 256;
constexpr int32_t kMaxCues = 256;

}  // namespace

CCommonLogo::CCommonLogo(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = 2;
  LoadSetupListIfShipped(this, "logo", 64);
  // Only the upper end is limited here. A zero or negative count stays as it is, gives an empty
  // logos_ below and makes Calcu leave at once.
  logoNumber_ = std::min(SetupIntOr(this, "logoNumber", 2), kMaxLogos);
  nextMode_ = SetupModeOr(this, "nextMode", kDefaultNextMode);
  defaultUseBGColor_ = SetupIntOr(this, "defaultUseBGColor", 0);
  defaultFadeInTime_ = SetupIntOr(this, "defaultFadeInTime", 10);
  defaultFadeOutTime_ = SetupIntOr(this, "defaultFadeOutTime", 10);
  defaultKeepTime_ = SetupIntOr(this, "defaultKeepTime", 20);
  static const char* const kIn[3] = {"defaultFadeInColorR", "defaultFadeInColorG", "defaultFadeInColorB"};
  static const char* const kOut[3] = {"defaultFadeOutColorR", "defaultFadeOutColorG", "defaultFadeOutColorB"};
  for (int c = 0; c < 3; ++c) {
    defaultFadeInColour_[c] = SetupIntOr(this, kIn[c], 255);
    defaultFadeOutColour_[c] = SetupIntOr(this, kOut[c], 255);
  }
  useCustomBGColorFlag_ = SetupIntOr(this, "useCustomBGColorFlag", 0);
  useCustomFileFlag_ = SetupIntOr(this, "useCustomFileFlag", 0);
  useCustomSkipFlag_ = SetupIntOr(this, "useCustomSkipFlag", 0);
  useCustomTimeFlag_ = SetupIntOr(this, "useCustomTimeFlag", 0);
  useCustomColorFlag_ = SetupIntOr(this, "useCustomColorFlag", 0);
  logos_.assign(static_cast<size_t>(std::max(logoNumber_, 0)), SLogo{});
  for (int32_t i = 0; i < logoNumber_; ++i) {
    SLogo& logo = logos_[static_cast<size_t>(i)];
    const int32_t k = i + 1;
    // The defaults go in first because the custom reads below use the value already in the record
    // as their fallback. A logo with only fadeInTime2 set therefore keeps the default fade-out and
    // keep times.
    logo.fadeInTime = defaultFadeInTime_;
    logo.fadeOutTime = defaultFadeOutTime_;
    logo.keepTime = defaultKeepTime_;
    std::copy(std::begin(defaultFadeInColour_), std::end(defaultFadeInColour_), logo.fadeInColour);
    std::copy(std::begin(defaultFadeOutColour_), std::end(defaultFadeOutColour_), logo.fadeOutColour);
    logo.skipOK = 1;
    logo.fadeInFromPicture = logo.fadeOutFromPicture = defaultUseBGColor_;
    if (useCustomBGColorFlag_) {
      logo.fadeInFromPicture = SetupIntOr(this, Numbered("fadeInBGColorFlag%d", k).c_str(), logo.fadeInFromPicture);
      logo.fadeOutFromPicture = SetupIntOr(this, Numbered("fadeOutBGColorFlag%d", k).c_str(), logo.fadeOutFromPicture);
    }
    // Without a custom name fileName stays null, which LoadLogoPicture takes as the request for
    // the numbered default picture.
    if (useCustomFileFlag_) logo.fileName = SetupTextOr(this, Numbered("filename%d", k).c_str(), nullptr);
    if (useCustomSkipFlag_) logo.skipOK = SetupIntOr(this, Numbered("skipOK%d", k).c_str(), 1);
    if (useCustomTimeFlag_) {
      logo.fadeInTime = SetupIntOr(this, Numbered("fadeInTime%d", k).c_str(), logo.fadeInTime);
      logo.fadeOutTime = SetupIntOr(this, Numbered("fadeOutTime%d", k).c_str(), logo.fadeOutTime);
      logo.keepTime = SetupIntOr(this, Numbered("keepTime%d", k).c_str(), logo.keepTime);
    }
    if (useCustomColorFlag_) {
      static const char* const kInC[3] = {"fadeInColorR%d", "fadeInColorG%d", "fadeInColorB%d"};
      static const char* const kOutC[3] = {"fadeOutColorR%d", "fadeOutColorG%d", "fadeOutColorB%d"};
      for (int c = 0; c < 3; ++c) {
        logo.fadeInColour[c] = SetupIntOr(this, Numbered(kInC[c], k).c_str(), logo.fadeInColour[c]);
        logo.fadeOutColour[c] = SetupIntOr(this, Numbered(kOutC[c], k).c_str(), logo.fadeOutColour[c]);
      }
    }
  }
  // Clamped at both ends before it becomes a vector size: -1 gives no cues and 300 gives 256.
  const int32_t cues = std::clamp(SetupIntOr(this, "soundNumber", 0), 0, kMaxCues);
  cues_.assign(static_cast<size_t>(cues), SSoundCue{});
  for (int32_t i = 0; i < cues; ++i) {
    SSoundCue& cue = cues_[static_cast<size_t>(i)];
    const int32_t k = i + 1;
    cue.type = SetupIntOr(this, Numbered("soundType%d", k).c_str(), 0);
    cue.logo = SetupIntOr(this, Numbered("soundLogo%d", k).c_str(), 1);
    cue.frame = SetupIntOr(this, Numbered("soundTime%d", k).c_str(), 0);
    cue.fileName = SetupTextOr(this, Numbered("soundFilename%d", k).c_str(), nullptr);
  }
  ReadFadeSetup();
}

CCommonLogo::~CCommonLogo() { End(); }

void CCommonLogo::End() {
  logos_.clear();
  cues_.clear();
}

// Re-arms the cues as well as the counters, since a cue marked as played would stay silent when
// the mode is entered again.
int CCommonLogo::Init() {
  current_ = 0;
  phase_ = 0;
  phaseCounter_ = 0;
  logoFrame_ = 0;
  for (SSoundCue& cue : cues_) cue.played = 0;
  LoadLogoPicture();
  return 0;
}

void CCommonLogo::LoadLogoPicture() {
  if (!screenPicture_ || current_ < 0 || current_ >= logoNumber_) return;
  const char* name = logos_[static_cast<size_t>(current_)].fileName;
  std::string path;
  // Record 0 without a name loads "sys\logo1", as the file numbers start at 1. A plain name such
  // as "maker" becomes "sys\maker", while "abc\maker" is left alone.
  if (!name) {
    path = Numbered("sys\\logo%d", current_ + 1);
  } else {
    const size_t length = std::char_traits<char>::length(name);
    // A name that starts with a folder of two or three letters is taken as it stands.
    const bool hasFolder = (length > 2 && name[2] == '\\') || (length > 3 && name[3] == '\\');
    path = hasFolder ? std::string(name) : std::string("sys\\") + name;
  }
  screenPicture_->LoadDWQ(path.c_str(), 0);
}

// The index moves before the check, so after the last logo no new picture is loaded. The last one
// stays in screenPicture_, where PhaseColour can still read its pixel while the mode is leaving.
int32_t CCommonLogo::NextLogo() {
  ++current_;
  phase_ = 0;
  phaseCounter_ = 0;
  logoFrame_ = 0;
  if (current_ >= logoNumber_) return nextMode_;
  LoadLogoPicture();
  RequestFullRedraw();
  return -1;
}

// Picks the length that Calcu compares with phaseCounter_. The comparison comes after the counter
// has gone up, so a length of 0 still takes one step, the same as a length of 1.
int32_t CCommonLogo::PhaseLength() const {
  if (current_ < 0 || current_ >= logoNumber_) return 0;
  const SLogo& logo = logos_[static_cast<size_t>(current_)];
  return phase_ == 0 ? logo.fadeInTime : phase_ == 1 ? logo.keepTime : logo.fadeOutTime;
}

int CCommonLogo::Calcu() {
  // With no logos there is nothing to show: pass on at once.
  if (logoNumber_ < 1 || current_ >= logoNumber_) return ExitToMode(nextMode_);
  int32_t next = -1;
  const SLogo& logo = logos_[static_cast<size_t>(current_)];
  const int64_t entries = game_ ? int64_t{game_->TitleEntryCount()} + 1 : 1;
  // skipOK is a threshold as well as a switch: 0 forbids skipping, 1 is met even with a title
  // entry count of 0, and 3 needs a count of at least 2. The sum is made in 64 bits so that adding
  // 1 cannot overflow.
  if (logo.skipOK != 0 && entries >= logo.skipOK && ClickedThisFrame()) {
    RequestFullRedraw();
    next = NextLogo();
  } else {
    ++phaseCounter_;
    ++logoFrame_;
    for (SSoundCue& cue : cues_) {
      // logoFrame_ counts through all three phases of a logo and is already 1 at the first check,
      // so cue frames 0 and 1 both start on the first step. The test is "reached", not "equal".
      // Cues of a logo that was skipped before their frame no longer match current_ and stay
      // silent.
      if (cue.played || cue.logo != current_ + 1 || cue.frame > logoFrame_) continue;
      cue.played = 1;
      if (!cue.fileName || !game_) continue;
      if (cue.type == 0) {
        game_->PlaySystemSoundFile(cue.fileName, 0);
      } else {
        game_->PlaySystemVoice(cue.fileName);
      }
    }
    if (phaseCounter_ >= PhaseLength()) {
      if (phase_ < 2) {
        ++phase_;
        phaseCounter_ = 0;
        RequestFullRedraw();
      } else {
        next = NextLogo();
      }
    }
    if (phase_ == 0 || phase_ == 2) RequestFullRedraw();
  }
  // NextLogo gives -1 while logos remain, so only a real mode number leads to the exit.
  return next > 0 ? ExitToMode(next) : -1;
}

// Fade-in counts up and fade-out counts down: at counter 3 of 10 frames the result is 30 in phase
// 0 and 70 in phase 2. The products are made in 64 bits so that long fades cannot overflow. While
// leaving the result is 0, so only the fill colour is drawn.
int32_t CCommonLogo::FadePercent() const {
  if (logoNumber_ < 1) return 0;
  // While leaving after the last logo, the last logo at the end of its fade-out.
  const bool leaving = current_ >= logoNumber_;
  const SLogo& logo = logos_[static_cast<size_t>(leaving ? logoNumber_ - 1 : std::max(current_, 0))];
  if (leaving) return 0;
  if (phase_ == 1) return 100;
  if (phase_ == 0) {
    // A fade of no frames shows the logo at once: no frame of plain colour.
    if (logo.fadeInTime <= 0) return 100;
    const int32_t frames = std::max(logo.fadeInTime, 1);
    return std::clamp(static_cast<int32_t>(int64_t{phaseCounter_} * 100 / frames), 0, 100);
  }
  const int32_t frames = std::max(logo.fadeOutTime, 1);
  return std::clamp(static_cast<int32_t>((int64_t{frames} - phaseCounter_) * 100 / frames), 0, 100);
}

void CCommonLogo::PhaseColour(int32_t out[3]) const {
  const bool leaving = current_ >= logoNumber_;
  const SLogo& logo = logos_[static_cast<size_t>(leaving ? logoNumber_ - 1 : std::max(current_, 0))];
  const bool fadeIn = !leaving && phase_ == 0;
  const bool fromPicture = fadeIn ? logo.fadeInFromPicture != 0 : logo.fadeOutFromPicture != 0;
  const int32_t* colour = fadeIn ? logo.fadeInColour : logo.fadeOutColour;
  std::copy(colour, colour + 3, out);
  // Takes the top-left pixel as the fill colour, so 0xFF8040 gives 255, 128, 64. An indexed or
  // unloaded picture has no such 32-bit pixel to read, and the configured colour stays in out.
  if (fromPicture && screenPicture_ && screenPicture_->loaded && !screenPicture_->indexed && screenPicture_->Pixels32()) {
    const uint32_t p = screenPicture_->Pixels32()[0];
    out[0] = static_cast<int32_t>(p >> 16 & 0xFF);
    out[1] = static_cast<int32_t>(p >> 8 & 0xFF);
    out[2] = static_cast<int32_t>(p & 0xFF);
  }
}

int CCommonLogo::Print() {
  if (logoNumber_ < 1 || !screenPicture_) return 0;
  const bool leaving = current_ >= logoNumber_;
  if (!leaving && phase_ == 1) {
    // A kept logo does not change, so it is drawn at counters 0 and 1 and afterwards only when a
    // full redraw is pending.
    if (!FullRedrawPending() && phaseCounter_ > 1) return 0;
    RequestFullRedraw();
    screenPicture_->Put(0, 0, 0, 0, screenPicture_->width, screenPicture_->height, 0);
    return 0;
  }
  RequestFullRedraw();
  int32_t colour[3] = {};
  PhaseColour(colour);
  // The plain colour must go down first, because the logo is then blended over it at the fade
  // percent. At 0 percent the colour alone remains.
  FillWholeScreen(colour[0], colour[1], colour[2]);
  const int32_t percent = FadePercent();
  if (percent >= 100) {
    screenPicture_->Put(0, 0, 0, 0, screenPicture_->width, screenPicture_->height, 0);
  } else if (percent > 0) {
    screenPicture_->TransPut(0, 0, 0, 0, ScreenPixels.width, ScreenPixels.height, percent);
  }
  return 0;
}

// After the last logo this draws the plain fade-out colour, as FadePercent is 0 by then.
void CCommonLogo::PrintForExitScreen() { Print(); }

}  // namespace tsumugi
