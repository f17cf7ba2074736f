// Mode 8, "listenbgm": the music room. It lists the tracks of
// "zuq\listenbgmlist.xtx" (eight cells a track: name, music name, minutes,
// seconds, locked name, music number for the lock, unlock variable, unused) in
// a scrolling column, plays, pauses, stops and steps through them with five
// two-state buttons (rew, play, ff, pause, stop), sets the volume with a
// slider, shows the track number and a time and, when "spectrumPrintFlag" is
// set, a live spectrum of the music. Tracks play straight through the game's
// music player, so listening marks nothing as heard; a track can stay locked
// until the story has played its music or while a variable is 0. The script
// variables "listenbgmmode" (0 stopped, 1 playing, 2 paused) and
// "listenbgmnumber" (the track from 1) mirror the state. The room always
// returns to the extras menu. Setup list "ListenBGM".
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CCommonGeneral.h"
#include "ui/CAnimeControl.h"
#include "ui/CSliderPart.h"

namespace tsumugi {

class CCommonCheckButton;
class CFftTable;
class CMessagePrinter;
class CMusicPlayer;
class CNameList;
class CNumberPrint;
class CPicture;
class CSpectrumPrint;

class CCommonListenBGM : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 8;
  static constexpr int32_t kExtrasMode = 15;
  static constexpr int32_t kStopped = 0;
  static constexpr int32_t kPlaying = 1;
  static constexpr int32_t kPaused = 2;
  // The control buttons, in their order.
  enum EButton { kRew, kPlay, kFf, kPause, kStop, kButtonCount };
  // The music room's transform and bands.
  static constexpr int32_t kMinPoints = 64;
  static constexpr int32_t kMaxPoints = 1024;
  static constexpr int32_t kMaxBands = 1024;

  struct STrack {
    std::string name;         // cell 0
    int32_t nameLength = 0;   // in characters
    std::string music;        // cell 1, handed to the music player
    std::string lockedName;   // what a locked track shows (with "checklisten")
    int32_t lockedLength = 0;
    int32_t lengthMs = 1000;  // (minutes x 60 + seconds + 1) x 1000
    int32_t musicNumber = -1;  // the music list's entry for the lock test, -1 none
    int32_t var = -1;          // the unlock variable, -1 none
    bool unlocked = true;
  };
  // What the track list is read with.
  struct SListSettings {
    int32_t checkListen = 0;
    int32_t useCannotByList = 0;
    const char* cannotName = nullptr;
    int32_t codeByte = 2;
    const char* replaceChara = nullptr;
  };
  using Resolver = std::function<int32_t(const char* name)>;
  // The tracks of a track list (whole groups of eight cells), their music
  // numbers found in the music list (names at its even tokens; may be null)
  // and their variables through the resolver.
  static std::vector<STrack> ReadTracks(const CNameList& list, const CNameList* musicList,
                                        const SListSettings& settings, const Resolver& varNumber);
  // The spectrum's transform size for a "spectrumCalcuPoint" value: held to
  // 64 .. 1024 and rounded down to a power of two.
  static int32_t TransformSize(int32_t points);
  // The first bin of each band, bands log-spaced from startHz to endHz over
  // the bins of a transform of n points of 44,100 Hz music.
  static std::vector<int32_t> BandStartBins(int32_t n, int32_t bands, int32_t startHz, int32_t endHz);
  // The bins band b covers: from its start bin, count bins, all inside the
  // transform's first half.
  static void BandBins(const std::vector<int32_t>& starts, int32_t band, int32_t n, int32_t* first, int32_t* count);

  // The spectrum's window of n points: two humps, 0 at 0 and n / 2.
  static void MakeWindow(int32_t n, float* window);
  // The band levels of n samples (re, overwritten): windowed, transformed
  // with im as the imaginary parts, and each band's bins turned into the mean
  // of their decibels above -100 (silence 0). Nothing is allocated.
  static void BandLevels(int32_t n, const float* window, float* re, float* im, CFftTable& fft,
                         const std::vector<int32_t>& starts, int32_t* levels);

  explicit CCommonListenBGM(CGameCallBack* game);
  ~CCommonListenBGM() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  int PrintAll() override;
  void End() override;
  // One spectrum step: the samples of the playing music, windowed,
  // transformed and turned into band levels, then the bars drawn.
  virtual void CalcuSpectrum();

  int32_t TrackCount() const { return static_cast<int32_t>(tracks_.size()); }
  const STrack& Track(int32_t i) const { return tracks_[static_cast<size_t>(i)]; }
  int32_t PlayState() const { return playState_; }
  int32_t Cursor() const { return cursor_; }
  int32_t Top() const { return top_; }
  int32_t PlayingTrack() const { return playing_; }
  int32_t Volume() const { return volume_; }
  int32_t ButtonState(int32_t b) const;
  int32_t Points() const { return points_; }
  int32_t BandCount() const { return bands_; }
  const int32_t* Levels() const { return levels_.get(); }
  const std::vector<int32_t>& StartBins() const { return startBins_; }
  CSpectrumPrint* Spectrum() const { return spectrum_.get(); }
  const CSliderPart& Slider() const { return slider_; }
  // The row rectangle of visible row k (0 .. rows - 1).
  int32_t RowX(int32_t k) const;
  int32_t RowY(int32_t k) const;

 private:
  CCommonCheckButton* Button(int32_t b) const { return buttons_[static_cast<size_t>(b)].get(); }
  void SetButton(int32_t b, int32_t state);
  void InitButtons(std::initializer_list<int32_t> which);
  void SetListenVars(int32_t mode, int32_t number);
  void RestartScriptIf(int32_t flag);
  void PlayTrack();
  void TogglePause();
  void StopTrack();
  void MoveCursor(int32_t step);
  // The step to the nearest unlocked track in a direction (-1 or +1), or the
  // plain step when there is none.
  int32_t StepTo(int32_t direction) const;
  void ScrollToCursor();
  void PrintTrackRow(int32_t track);
  void PrintCursor(int32_t row);
  void PrintNumber(int32_t x, int32_t y, int32_t value);
  void StopCurrent();
  bool SpectrumShown() const { return spectrumPrintFlag_ != 0 && spectrum_ != nullptr; }

  CMessagePrinter* printer_ = nullptr;  // owned, on the game's text renderer
  CMusicPlayer* music_ = nullptr;       // the game's
  std::vector<STrack> tracks_;
  std::array<std::unique_ptr<CCommonCheckButton>, kButtonCount> buttons_;
  // Settings.
  int32_t centerFlag_ = 1;
  int32_t playRestart_ = 0, stopRestart_ = 0, pauseRestart_ = 0;
  const char* filenameBG_ = "bgm_bg";
  int32_t volumeMin_ = 80, volumeMax_ = 100;
  int32_t nameMax_ = 12;
  int32_t rows_ = 8;
  int32_t checkListen_ = 0;
  int32_t fadeIn_ = 0, fadeOut_ = 20;
  int32_t loopFlag_ = 0;
  int32_t messageColour_[3] = {255, 255, 255};
  int32_t cannotColour_[3] = {128, 128, 128};
  int32_t fontSize_ = 22;
  int32_t digitW_ = 16, digitH_ = 22, digitStep_ = 16;
  int32_t trackTimeFlag_ = 1;
  int32_t trackX_ = 162, trackY_ = 101;
  int32_t minuteX_ = 276, minuteY_ = 101;
  int32_t secondX_ = 334, secondY_ = 101;
  int32_t cursorAnimeFlag_ = 1;
  int32_t nameX_ = 0, nameY_ = 0;
  int32_t cursorX_ = 76, cursorY_ = 199;
  int32_t cursorW_ = 294, cursorH_ = 27;
  int32_t cursorNextX_ = 0, cursorNextY_ = 26;
  int32_t titleGraphics_ = 0;
  int32_t titleX_ = 0, titleY_ = 0;
  int32_t titleW_ = 294, titleH_ = 27;
  int32_t cursorIsUpper_ = 0;
  int32_t spectrumPrintFlag_ = 0;
  // Parts.
  std::unique_ptr<CNumberPrint> number_;
  CSliderPart slider_;
  CPicture* cursorPicture_ = nullptr;         // the game's cached picture
  std::unique_ptr<CPicture> titlePicture_;    // owned
  CAnimeControl cursorAnime_;
  CAnimeControl titleAnime_;
  // State.
  int32_t playState_ = kStopped;
  int32_t cursor_ = 0;
  int32_t top_ = 0;
  int32_t playing_ = -1;
  int32_t lastStarted_ = 0;
  int32_t volume_ = 80;
  int32_t previousVolume_ = 80;
  int32_t entryVolumeSetting_ = 0;
  // The spectrum: made once, nothing allocated per frame.
  int32_t points_ = 256;
  int32_t bands_ = 16;
  std::unique_ptr<float[]> real_;
  std::unique_ptr<float[]> imaginary_;
  std::unique_ptr<float[]> window_;
  std::vector<int32_t> startBins_;
  std::unique_ptr<int32_t[]> levels_;
  std::unique_ptr<CFftTable> fft_;
  std::unique_ptr<CSpectrumPrint> spectrum_;
};

}  // namespace tsumugi
