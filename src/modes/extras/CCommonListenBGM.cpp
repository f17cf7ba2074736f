/*
 * Runs a music listening room: a scrolling list of tracks with rew, play, ff, pause and stop
 * buttons, a volume slider, track and time digits and an optional spectrum. The constructor reads
 * the setup and the track list and builds the parts; Init then resets the room on entry, so it
 * needs a room that End has not yet emptied. Calcu turns input into changes of cursor_, playing_
 * and playState_, mostly through PlayTrack, TogglePause and StopTrack, which also update the
 * buttons and script variables and request a redraw. Print draws from that shared state and
 * computes the spectrum.
 */
#include "modes/extras/CCommonListenBGM.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/Cp932.h"
#include "base/Text.h"
#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "graphics/ScreenPixels.h"
#include "modes/extras/CFftTable.h"
#include "modes/extras/CSpectrumPrint.h"
#include "modes/extras/ExtrasScreens.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/system/SystemModeSetup.h"
#include "platform/CMusicPlayer.h"
#include "text/CMessagePrinter.h"
#include "text/TextSettings.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonCheckButton.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CMouseState.h"
#include "ui/CNumberPrint.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {
namespace {

constexpr int32_t kCellsPerTrack = 8;
constexpr int32_t kListSlots = 1000;
constexpr int32_t kMusicVolumeSetting = 100;
constexpr int32_t kMaxRows = 256;
constexpr int32_t kFirstButtonPicture = 3;  // rew 3-4, play 5-6, ff 7-8, pause 9-10, stop 11-12
constexpr int32_t kDigits = 2;
// The index in this array picks the setup name and also the picture pair of a button, so
// reordering the names moves their pictures too.
constexpr const char* kButtonNames[] = {"rew", "play", "ff", "pause", "stop"};
constexpr float kHalfRate = 22050.0f;  // half the music's 44,100 Hz
constexpr float kTwoPi = 6.28318f;
// Keeps the logarithm away from zero. For a magnitude of 0 it gives 20 * log10(0.00001) = -100,
// the same value BandLevels uses as its lower limit.
constexpr float kLogFloor = 0.00001f;

// Narrows 64-bit sums and products by saturating, so extreme setup values end at the limits of
// int32_t instead of wrapping round.
int32_t Held(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Counts characters from bytes: with codeByte 1 a byte is a character, otherwise two bytes are, so
// 10 bytes give 5. The result feeds the centring in PrintTrackRow.
int32_t CharacterLength(const std::string& text, int32_t codeByte) {
  const auto bytes = static_cast<int32_t>(text.size());
  return codeByte == 1 ? bytes : bytes / 2;
}

// Uses just the first byte of replaceChara and works byte by byte, which is why ReadTracks calls
// it only for one-byte text. A null or empty replaceChara leaves the text alone.
void ReplaceWithBlank(std::string* text, const char* replaceChara) {
  if (!replaceChara || !replaceChara[0]) return;
  std::replace(text->begin(), text->end(), replaceChara[0], ' ');
}

// The position of a music name among the music list's names (its even tokens).
int32_t MusicListPosition(const CNameList* musicList, const std::string& name) {
  // Walks the even tokens and returns the name's position, not its token index: a match at token 6
  // gives 3. The comparison ignores case; a missing list or an unknown name gives -1, which Init
  // takes as "no music flag to check".
  if (!musicList) return -1;
  for (int32_t i = 0; 2 * i < musicList->Count(); ++i) {
    const char* token = musicList->GetName(2 * i);
    if (token && Cp932EqualsNoCase(token, name)) return i;
  }
  return -1;
}

}  // namespace

// --- the track list and the spectrum's tables ------------------------------------------------

std::vector<CCommonListenBGM::STrack> CCommonListenBGM::ReadTracks(const CNameList& list, const CNameList* musicList,
                                                                   const SListSettings& s, const Resolver& varNumber) {
  // The division drops an incomplete last record: 20 cells make 2 tracks and the remaining 4 cells
  // are ignored.
  std::vector<STrack> tracks(static_cast<size_t>(list.Count() / kCellsPerTrack));
  const bool replace = s.codeByte == 1;
  for (size_t k = 0; k < tracks.size(); ++k) {
    auto cell = [&](int32_t i) {
      const char* t = list.GetName(static_cast<int>(kCellsPerTrack * k + static_cast<size_t>(i)));
      return std::string(t ? t : "");
    };
    STrack& t = tracks[k];
    t.name = cell(0);
    if (replace) ReplaceWithBlank(&t.name, s.replaceChara);
    t.nameLength = CharacterLength(t.name, s.codeByte);
    t.music = cell(1);
    // One second is added to the listed length: 3 minutes 25 seconds become 206 seconds, stored as
    // 206000 ms. The sum is made in 64 bits because the milliseconds could overflow 32.
    const int64_t seconds = int64_t{TextToInt(cell(2))} * 60 + TextToInt(cell(3)) + 1;
    t.lengthMs = Held(seconds * 1000);
    // Without the listen check the locked name equals the real one, so both names are valid text
    // whatever the lock state turns out to be.
    if (!s.checkListen) {
      t.lockedName = t.name;
    } else {
      t.lockedName = s.useCannotByList ? cell(4) : std::string(s.cannotName ? s.cannotName : "");
      if (replace) ReplaceWithBlank(&t.lockedName, s.replaceChara);
    }
    t.lockedLength = CharacterLength(t.lockedName, s.codeByte);
    // Turns the sixth cell into a zero-based music number. "*" means no number, text starting with
    // '@' or reading as 0 falls back to looking up the music name, and "5" becomes 4. An empty
    // cell is also fine here, since reading element 0 of an empty std::string gives a null
    // character.
    const std::string number = cell(5);
    if (number == "*") {
      t.musicNumber = -1;
    } else if (number[0] == '@' || TextToInt(number) == 0) {
      t.musicNumber = MusicListPosition(musicList, t.music);
    } else {
      // A negative number names no music of the list: the track is not locked by it.
      const int32_t n = TextToInt(number);
      t.musicNumber = n > 0 ? n - 1 : -1;
    }
    const std::string var = cell(6);
    // -1 marks a track without a script variable; Init then leaves the lock state as the music
    // flag set it.
    t.var = var.empty() || var[0] == '@' || !varNumber ? -1 : varNumber(var.c_str());
  }
  return tracks;
}

// Fits the requested size into kMinPoints to kMaxPoints and otherwise takes the largest doubling
// of kMinPoints that does not exceed it. The two early returns keep the doubling loop short and
// free of overflow.
int32_t CCommonListenBGM::TransformSize(int32_t points) {
  if (points > kMaxPoints - 1) return kMaxPoints;
  if (points <= kMinPoints) return kMinPoints;
  int32_t n = kMinPoints;
  while (n * 2 <= points) n *= 2;
  return n;
}

// Spaces the bands evenly on a logarithmic scale between the two frequencies and converts each
// frequency to a transform bin. With n = 256, lastBin is 127, so 200 Hz gives 1.15 and starts at
// bin 1, while 10000 Hz gives 57.6 and starts at bin 57.
std::vector<int32_t> CCommonListenBGM::BandStartBins(int32_t n, int32_t bands, int32_t startHz, int32_t endHz) {
  std::vector<int32_t> starts;
  // An empty result is a valid answer: the constructor then sets bands_ to 0. Requiring n of at
  // least 4 keeps lastBin at 1 or more, which the clamp to [1, lastBin] below depends on.
  if (bands < 1 || n < 4) return starts;
  const int32_t lastBin = n / 2 - 1;
  // A single band starts at bin 1 (the spacing below divides by bands - 1).
  if (bands == 1) return {1};
  const float ls = std::log(static_cast<float>(std::max(startHz, 1)));
  const float le = std::log(static_cast<float>(std::max(endHz, 1)));
  starts.resize(static_cast<size_t>(bands));
  for (int32_t b = 0; b < bands; ++b) {
    const float f = std::exp(ls + static_cast<float>(b) * (le - ls) / static_cast<float>(bands - 1));
    const float bin = static_cast<float>(lastBin) * f / kHalfRate;
    // The range is tested before the cast because converting a float too large for the integer
    // type is undefined. Bin 0, the constant part of the signal, is excluded by the lower limit of
    // 1.
    const int32_t whole = std::isfinite(bin) && bin < static_cast<float>(lastBin) ? static_cast<int32_t>(bin) : lastBin;
    starts[static_cast<size_t>(b)] = std::clamp(whole, 1, lastBin);
  }
  return starts;
}

void CCommonListenBGM::BandBins(const std::vector<int32_t>& starts, int32_t band, int32_t n, int32_t* first,
                                int32_t* count) {
  // A band reaches up to the start of the next one. At low frequencies neighbours can share a
  // start, as bands 0 and 1 do with 16 bands from 200 to 10000 Hz and n = 256; the difference is
  // then 0 and is raised to 1, so BandLevels has a bin to average.
  const auto bands = static_cast<int32_t>(starts.size());
  *first = starts[static_cast<size_t>(band)];
  int64_t c = band < bands - 1 ? int64_t{starts[static_cast<size_t>(band) + 1]} - *first : int64_t{bands} - *first;
  // The last band never reaches past the transform's bins.
  c = std::clamp<int64_t>(c, 1, std::max<int64_t>(int64_t{n} / 2 - *first, 1));
  *count = static_cast<int32_t>(c);
}

void CCommonListenBGM::MakeWindow(int32_t n, float* window) {
  const float half = static_cast<float>(n / 2);
  for (int32_t i = 0; i < n; ++i) window[i] = (1.0f - std::cos(static_cast<float>(i) / half * kTwoPi)) * 0.5f;
}

// Overwrites re and im: the samples in re are windowed and transformed in place, then the decibels
// of a band's bins are averaged and shifted by 100. A magnitude near 0 gives level 0, 0.01 gives
// 60 and 1 gives 100; larger magnitudes go above 100. The fft must have been built for the same n,
// and levels needs room for starts.size() values.
void CCommonListenBGM::BandLevels(int32_t n, const float* window, float* re, float* im, CFftTable& fft,
                                  const std::vector<int32_t>& starts, int32_t* levels) {
  for (int32_t i = 0; i < n; ++i) {
    // The samples are real, and im still holds the result of the previous transform, so it has to
    // be cleared before the next one.
    im[i] = 0.0f;
    re[i] *= window[i];
  }
  fft.Transform(n, re, im);
  const float ln10 = std::log(10.0f);
  const auto bands = static_cast<int32_t>(starts.size());
  for (int32_t b = 0; b < bands; ++b) {
    int32_t first = 0, count = 1;
    BandBins(starts, b, n, &first, &count);
    float sum = 0.0f;
    for (int32_t k = first; k < first + count; ++k) {
      const float magnitude = std::sqrt(re[k] * re[k] + im[k] * im[k]);
      // Dividing the natural logarithm by ln10 gives the base-10 logarithm that decibels need.
      sum += std::max(-100.0f, 20.0f * std::log(magnitude + kLogFloor) / ln10);
    }
    levels[b] = static_cast<int32_t>(sum / static_cast<float>(count) + 100.0f);
  }
}

// --- construction -----------------------------------------------------------------------------

CCommonListenBGM::CCommonListenBGM(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "ListenBGM", 256);
  ReadBackScriptSetup();
  if (game_) {
    music_ = game_->GetMusicPlayer();
    printer_ = new CMessagePrinter(game_->GetTextRenderer());
  }
  const int32_t codeByte = TextSettings.codeByte;
  GetSetupInt(&centerFlag_, "musicNameCenterFlag");
  const char* replaceChara = SetupTextOr(this, "replaceChara", nullptr);
  GetSetupInt(&playRestart_, "playRestartScriptFlag");
  GetSetupInt(&stopRestart_, "stopRestartScriptFlag");
  GetSetupInt(&pauseRestart_, "pauseRestartScriptFlag");
  filenameBG_ = SetupTextOr(this, "fileNameBG", "bgm_bg");
  GetSetupInt(&volumeMin_, "volumeMin");
  GetSetupInt(&volumeMax_, "volumeMax");
  GetSetupInt(&nameMax_, "musicNameMax");
  // Zero rows are allowed: the list then draws nothing and takes no clicks, and ScrollToCursor
  // skips its downward step.
  rows_ = std::clamp(SetupIntOr(this, "musicPrintNumber", 8), 0, kMaxRows);
  GetSetupInt(&checkListen_, "checklisten");
  const char* cannotName = SetupTextOr(this, "cannotMusicName", codeByte == 2 ? UnknownEntryText() : "???");
  const int32_t useCannotByList = SetupIntOr(this, "useCannotByList", 0);
  GetSetupInt(&fadeIn_, "musicFadeInTime");
  GetSetupInt(&fadeOut_, "musicFadeOutTime");
  GetSetupInt(&loopFlag_, "bgmLoopFlag");
  GetSetupInt(&messageColour_[0], "messageColorR");
  GetSetupInt(&messageColour_[1], "messageColorG");
  GetSetupInt(&messageColour_[2], "messageColorB");
  GetSetupInt(&cannotColour_[0], "cannotColorR");
  GetSetupInt(&cannotColour_[1], "cannotColorG");
  GetSetupInt(&cannotColour_[2], "cannotColorB");
  fontSize_ = std::clamp(SetupIntOr(this, "messageFontSize", 22), 1, 72);
  GetSetupInt(&trackTimeFlag_, "trackAndTimePrintFlag");
  GetSetupInt(&trackX_, "trackPrintX");
  GetSetupInt(&trackY_, "trackPrintY");
  GetSetupInt(&minuteX_, "minutePrintX");
  GetSetupInt(&minuteY_, "minutePrintY");
  GetSetupInt(&secondX_, "secondPrintX");
  GetSetupInt(&secondY_, "secondPrintY");
  GetSetupInt(&cursorAnimeFlag_, "cursorAnimeFlag");
  cursorAnime_.Set(SetupIntOr(this, "cursorAnimePattern", 8), SetupIntOr(this, "cursorAnimeSpeed", 1),
                   SetupIntOr(this, "cursorAnimeType", 5));
  GetSetupInt(&nameX_, "musicNamePrintX");
  GetSetupInt(&nameY_, "musicNamePrintY");
  GetSetupInt(&cursorX_, "cursorPrintX");
  GetSetupInt(&cursorY_, "cursorPrintY");
  GetSetupInt(&cursorW_, "cursorSizeX");
  GetSetupInt(&cursorH_, "cursorSizeY");
  GetSetupInt(&cursorNextX_, "cursorNextX");
  GetSetupInt(&cursorNextY_, "cursorNextY");
  GetSetupInt(&titleGraphics_, "useMusicTitleGraphics");
  GetSetupInt(&titleX_, "musicTitlePrintX");
  GetSetupInt(&titleY_, "musicTitlePrintY");
  // The title size falls back to the cursor size, so these two lines must stay after the reading
  // of "cursorSizeX" and "cursorSizeY".
  titleW_ = SetupIntOr(this, "musicTitleSizeX", cursorW_);
  titleH_ = SetupIntOr(this, "musicTitleSizeY", cursorH_);
  titleAnime_.Set(SetupIntOr(this, "musicTitleAnimePattern", 1), SetupIntOr(this, "musicTitleAnimeSpeed", 1),
                  SetupIntOr(this, "musicTitleAnimeType", 1));
  GetSetupInt(&cursorIsUpper_, "cursorIsUpper");
  GetSetupInt(&spectrumPrintFlag_, "spectrumPrintFlag");

  CNameList list(kListSlots);
  list.LoadFile("zuq\\listenbgmlist.xtx", 0, 1);  // a missing list: an empty room
  // Reads the list while cannotName, replaceChara and the code byte are at hand; ReadTracks copies
  // the texts into the tracks, so the tracks do not depend on those pointers later.
  tracks_ = ReadTracks(list, game_ ? game_->GetMusicList() : nullptr,
                       {checkListen_, useCannotByList, cannotName, codeByte, replaceChara},
                       [this](const char* name) { return ScreenVarNumber(game_, name); });

  // The room draws by its changes: every part puts back what lies under it
  // (the back script's kept frame when one runs behind the room).
  drawsByDirtyRects_ = 1;
  KeepBackScriptFrame();
  CPicture* buttonBack = Backdrop();
  for (int32_t b = 0; b < kButtonCount; ++b) {
    buttons_[static_cast<size_t>(b)] = std::make_unique<CCommonCheckButton>(setupList_, buttonBack, kButtonNames[b]);
    // The sheet number follows from button and state: pause is button 3, so its states 0 and 1 use
    // pictures 3 + 6 + 0 = 9 and 10.
    for (int32_t s = 0; s < CCommonMultiStateButton::kCount; ++s) {
      if (CCommonButton* button = Button(b)->Button(s)) button->picture = GetCommonPicture(kFirstButtonPicture + 2 * b + s);
    }
  }
  number_ = ReadDigitPrinter(this, game_,
                             {"filenameNumber", "ta_bgm_num1", "fontSizeX", "fontSizeY", "fontNextX", 16, 22,
                              CNumberPrint::kStepIsWidth},
                             kDigits);
  // Kept for PrintNumber, which needs the size of the two-digit field to restore the backdrop
  // under it.
  digitW_ = number_->digitWidth;
  digitH_ = number_->digitHeight;
  digitStep_ = number_->stepX;
  slider_.barPicture = game_ ? game_->GetSystemPicture(SetupTextOr(this, "fileNameVolume", "ta_opt_bar"), 0) : nullptr;
  slider_.backPicture = buttonBack;
  slider_.maximum = 100;
  slider_.printX = SetupIntOr(this, "volumePrintX", 53);
  slider_.printY = SetupIntOr(this, "volumePrintY", 464);
  slider_.width = std::max(SetupIntOr(this, "volumeSizeX", 338), 1);
  slider_.height = SetupIntOr(this, "volumeSizeY", 17);
  slider_.barTransFlag = SetupIntOr(this, "volumeSliderTransFlag", 1);
  cursorPicture_ = game_ ? game_->GetSystemPicture(SetupTextOr(this, "filenameCursor", "ta_bgm_selc"), 0) : nullptr;
  if (titleGraphics_) {
    titlePicture_ = std::make_unique<CPicture>();
    LoadNamedPicture(titlePicture_.get(), "sys\\", SetupTextOr(this, "filenameMusicTitle", "ta_musictitle"));
  }
  // These buffers exist only when the spectrum is switched on. The sample arrays, the window, the
  // start bins and the fft must share one points_, because BandLevels uses them together.
  if (spectrumPrintFlag_) {
    points_ = TransformSize(SetupIntOr(this, "spectrumCalcuPoint", 256));
    bands_ = std::clamp(SetupIntOr(this, "spectrumPrintNumber", 16), 0, kMaxBands);
    real_ = std::make_unique<float[]>(static_cast<size_t>(points_));
    imaginary_ = std::make_unique<float[]>(static_cast<size_t>(points_));
    window_ = std::make_unique<float[]>(static_cast<size_t>(points_));
    MakeWindow(points_, window_.get());
    startBins_ = BandStartBins(points_, bands_, SetupIntOr(this, "spectrumStartHz", 200),
                               SetupIntOr(this, "spectrumEndHz", 10000));
    // Takes the count of start bins actually made, so that the levels, the bins and the spectrum's
    // drawing agree on the number of bands. The level buffer still gets at least one element,
    // which Init's fill relies on.
    bands_ = static_cast<int32_t>(startBins_.size());
    levels_ = std::make_unique<int32_t[]>(static_cast<size_t>(std::max(bands_, 1)));
    fft_ = std::make_unique<CFftTable>();
    fft_->Build(points_);
    spectrum_ = std::make_unique<CSpectrumPrint>(bands_, setupList_);
  }
  CreateBackButton();
  CreateUpDownButton();
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
  CreateUpDownBack();
}

// The call is qualified because virtual dispatch in a destructor would not reach a derived class
// anyway. End may already have run by then; the smart pointers and containers accept that.
CCommonListenBGM::~CCommonListenBGM() { CCommonListenBGM::End(); }

void CCommonListenBGM::End() {
  for (auto& b : buttons_) b.reset();
  number_.reset();
  titlePicture_.reset();
  spectrum_.reset();
  fft_.reset();
  real_.reset();
  imaginary_.reset();
  window_.reset();
  levels_.reset();
  startBins_.clear();
  tracks_.clear();
  DeletePrintWork(printer_);
  // printer_ is a raw pointer, so it is cleared by hand; otherwise a second End would pass on a
  // printer that has already been deleted.
  printer_ = nullptr;
}

int CCommonListenBGM::PrintAll() { return Print(); }

// An index out of range, or a button End has released, reads as state 0.
int32_t CCommonListenBGM::ButtonState(int32_t b) const {
  return b >= 0 && b < kButtonCount && Button(b) ? Button(b)->state : 0;
}

int32_t CCommonListenBGM::RowX(int32_t k) const { return Held(cursorX_ + int64_t{k} * cursorNextX_); }
int32_t CCommonListenBGM::RowY(int32_t k) const { return Held(cursorY_ + int64_t{k} * cursorNextY_); }

// --- the room's steps -------------------------------------------------------------------------

void CCommonListenBGM::SetButton(int32_t b, int32_t state) {
  if (Button(b)) Button(b)->SetState(state);
}

void CCommonListenBGM::InitButtons(std::initializer_list<int32_t> which) {
  for (int32_t b : which) {
    if (Button(b)) Button(b)->Init();
  }
}

// Publishes the play state and a track number counted from 1 to the game's script variables, so
// the first track is reported as 1.
void CCommonListenBGM::SetListenVars(int32_t mode, int32_t number) {
  if (!game_) return;
  WriteScreenVar(game_, game_->ListenBgmModeVar(), mode);
  WriteScreenVar(game_, game_->ListenBgmNumberVar(), number);
}

// Callers write the listen variables first, so a restarted script that reads them sees the new
// state. Without a back script the flag has no effect.
void CCommonListenBGM::RestartScriptIf(int32_t flag) {
  if (flag && backScriptFlag_ && game_) game_->RestartBackScript();
}

void CCommonListenBGM::StopCurrent() {
  CWaveMusic* player = music_ ? music_->Current() : nullptr;
  if (!player) return;
  const int32_t ticks = music_->defaultFadeOutTime;
  player->Stop(ticks > 0 ? 1 : 0, ticks);
}

// Starts the track under the cursor if it is unlocked. For a locked track or an empty list,
// playState_, playing_ and the script variables stay as they were. lastStarted_ is recorded
// because StopTrack clears playing_ but still reports a track number.
void CCommonListenBGM::PlayTrack() {
  if (cursor_ >= 0 && cursor_ < TrackCount() && tracks_[static_cast<size_t>(cursor_)].unlocked) {
    lastStarted_ = cursor_;
    if (music_) music_->Play(tracks_[static_cast<size_t>(cursor_)].music.c_str(), loopFlag_ ? 0 : 1, volume_, fadeIn_,
                             fadeOut_);
    playState_ = kPlaying;
    playing_ = cursor_;
    SetButton(kPlay, 1);
    SetListenVars(kPlaying, cursor_ + 1);
    RestartScriptIf(playRestart_);
  }
  SetButton(kPause, 0);
  SetButton(kStop, 0);
  InitButtons({kPlay, kPause, kStop});
  RequestFullRedraw();
}

// Switches between playing and paused and does nothing when stopped. The reported number comes
// from playing_, not cursor_, since the cursor may have moved to another row in the meantime.
void CCommonListenBGM::TogglePause() {
  CWaveMusic* player = music_ ? music_->Current() : nullptr;
  if (playState_ == kPaused) {
    if (player) player->Resume();
    playState_ = kPlaying;
    SetListenVars(kPlaying, playing_ + 1);
    RestartScriptIf(playRestart_);
    SetButton(kPlay, 1);
    SetButton(kPause, 0);
  } else if (playState_ == kPlaying) {
    if (player) player->Pause();
    playState_ = kPaused;
    SetListenVars(kPaused, playing_ + 1);
    RestartScriptIf(pauseRestart_);
    SetButton(kPlay, 0);
    SetButton(kPause, 1);
  } else {
    return;
  }
  SetButton(kStop, 0);
  InitButtons({kPlay, kPause, kStop});
  RequestFullRedraw();
}

// Used for the stop button, for a track that ends by itself and by Init to bring the room into its
// starting state. The variables receive the last started track, as playing_ is already -1 here.
void CCommonListenBGM::StopTrack() {
  StopCurrent();
  playing_ = -1;
  playState_ = kStopped;
  SetListenVars(kStopped, lastStarted_ + 1);
  RestartScriptIf(stopRestart_);
  SetButton(kPlay, 0);
  SetButton(kPause, 0);
  SetButton(kStop, 1);
  InitButtons({kPlay, kPause, kStop});
  RequestFullRedraw();
}

// Scrolls by the least amount that shows the cursor: with 8 rows and top_ 0, moving to track 9
// sets top_ to 9 - 8 + 1 = 2.
void CCommonListenBGM::ScrollToCursor() {
  if (cursor_ < top_) top_ = cursor_;
  if (rows_ > 0 && cursor_ >= top_ + rows_) top_ = cursor_ - rows_ + 1;
}

// A step beyond either end leaves the cursor where it is, and a longer step is clamped to the
// list. The pager is then told the new position so that it and the cursor stay in line.
void CCommonListenBGM::MoveCursor(int32_t step) {
  if ((step < 0 && cursor_ > 0) || (step > 0 && cursor_ < TrackCount() - 1)) {
    cursor_ = std::clamp(static_cast<int32_t>(int64_t{cursor_} + step), 0, std::max(TrackCount() - 1, 0));
  }
  ScrollToCursor();
  if (upDownBack_) upDownBack_->SetPage(cursor_);
  RequestFullRedraw();
}

// Returns a distance, not a track: from track 3 with 4 and 5 locked and 6 unlocked it gives 3. If
// nothing unlocked lies that way it returns the plain step, so the cursor still moves by one, onto
// a track PlayTrack will not start. direction must not be 0, or the loop might not end.
int32_t CCommonListenBGM::StepTo(int32_t direction) const {
  for (int32_t t = cursor_ + direction; t >= 0 && t < TrackCount(); t += direction) {
    if (tracks_[static_cast<size_t>(t)].unlocked) return t - cursor_;
  }
  return direction;
}

int CCommonListenBGM::Init() {
  if (SpectrumShown()) {
    // Both players are switched on because CalcuSpectrum reads whichever is current; Calcu
    // switches both off again on leaving.
    for (int32_t i = 0; music_ && i < 2; ++i) {
      if (CWaveMusic* p = music_->Player(i)) p->SpectrumOn();
    }
    spectrum_->Reset();
    std::fill(levels_.get(), levels_.get() + std::max(bands_, 1), 0);
  }
  if (!backScriptFlag_) LoadNamedPicture(screenPicture_, "sys\\", filenameBG_);
  for (int32_t b = 0; b < kButtonCount; ++b) {
    for (int32_t s = 0; s < CCommonMultiStateButton::kCount; ++s) {
      if (CCommonButton* button = Button(b)->Button(s)) ReloadButtonSheet(button);
    }
    SetButton(b, b == kStop ? 1 : 0);
    Button(b)->Init();
  }
  ReloadButtonSheet(backButton_);
  ReloadUpDownButtonPicture();
  SetBackButtonOffset();
  titleAnime_.Restart();
  cursorAnime_.Restart();
  cursor_ = 0;
  lastStarted_ = 0;
  if (upDownBack_) {
    upDownBack_->SetPageCount(TrackCount());
    upDownBack_->SetPage(0);
    upDownBack_->Init();
  }
  SetListenVars(kStopped, 1);
  top_ = 0;
  const CCommonSystemFile* file = game_ ? game_->SystemFileObject() : nullptr;
  for (STrack& t : tracks_) {
    // A track starts as unlocked. The music flag can lock it when listening is checked, and a
    // missing system file counts as not heard. A script variable is read last and so overrides the
    // flag.
    t.unlocked = true;
    if (checkListen_ && t.musicNumber != -1) t.unlocked = file && file->CheckMusicFlag(t.musicNumber) != 0;
    if (t.var >= 0) t.unlocked = ReadScreenVar(game_, t.var) != 0;
  }
  // Remembered so that Calcu can put the setting back on leaving; slider changes act on the player
  // and are not written to this setting.
  entryVolumeSetting_ = game_ ? game_->GetSystemParam(kMusicVolumeSetting) : 0;
  // Converts the saved setting to a slider percentage and back to a volume; the lower limit of 1
  // prevents a division by zero. With limits 20 and 80, a setting of 50 gives (50 - 20) * 100 / 60
  // = 50 percent and volume 20 + 60 * 50 / 100 = 50. Integer division rounds down, so 45 gives 41
  // percent and volume 44.
  const int64_t range = std::max<int64_t>(int64_t{volumeMax_} - volumeMin_, 1);
  const int64_t clamped = std::clamp<int64_t>(entryVolumeSetting_, std::min(volumeMin_, volumeMax_),
                                              std::max(volumeMin_, volumeMax_));
  const int64_t p = std::clamp<int64_t>((clamped - volumeMin_) * 100 / range, 0, 100);
  slider_.value = slider_.previousValue = static_cast<int32_t>(p);
  slider_.dragging = 0;
  volume_ = previousVolume_ = Held(volumeMin_ + (int64_t{volumeMax_} - volumeMin_) * p / 100);
  if (music_) music_->SetVolume(volume_);
  // Must follow the reset of lastStarted_, which it reports to the script variables. It also stops
  // music still playing from before and requests the full redraw the first frame needs.
  StopTrack();
  if (game_) game_->ModeHook();
  return 0;
}

int CCommonListenBGM::Calcu() {
  if (!game_) return -1;
  if (playState_ == kPlaying) {
    CWaveMusic* player = music_ ? music_->Current() : nullptr;
    if (!player || !player->IsPlaying()) {
      StopTrack();  // a finished track stops the room: nothing advances
    } else if (cursorAnimeFlag_) {
      cursorAnime_.Calc(1);
    }
  }
  // Saved before the slider is stepped, so the player is given a new volume only in a frame where
  // it changed.
  previousVolume_ = volume_;
  const int item = upDownBack_ ? DecodeButtonResult(upDownBack_->Calcu(input_)) : -1;
  // Result 0 is the back button and n > 0 selects track n - 1, so 5 moves the cursor to track 4
  // without playing it. Both cases return early, and the other buttons and the slider are not
  // stepped in that frame.
  if (item == 0) {
    game_->SetSystemParam(kMusicVolumeSetting, entryVolumeSetting_);
    StopCurrent();
    for (int32_t i = 0; SpectrumShown() && music_ && i < 2; ++i) {
      if (CWaveMusic* p = music_->Player(i)) p->SpectrumOff();
    }
    game_->StopBGM(-1);
    game_->SetBackScriptMode(0);
    return ExitToMode(kExtrasMode);
  }
  if (item > 0) {
    cursor_ = std::clamp(item - 1, 0, std::max(TrackCount() - 1, 0));
    ScrollToCursor();
    if (upDownBack_) upDownBack_->Init();
    RequestFullRedraw();
    return -1;
  }
  // The stop button gets the input only while something is playing or paused; otherwise it is
  // stepped with a null input.
  const bool active = playState_ != kStopped;
  CInputStatus* none = nullptr;
  if (Button(kStop) && DecodeButtonResult(Button(kStop)->Calcu(active ? input_ : none)) >= 0) {
    StopTrack();
    Button(kStop)->Init();
  }
  for (const int32_t b : {kRew, kFf}) {
    if (!Button(b) || DecodeButtonResult(Button(b)->Calcu(input_)) < 0) continue;
    const int32_t direction = b == kRew ? -1 : 1;
    // With the listen check on, locked tracks are skipped; otherwise the cursor moves by one.
    // PlayTrack follows at once, so rew and ff also start music in a stopped room.
    MoveCursor(checkListen_ ? StepTo(direction) : direction);
    PlayTrack();
    Button(b)->Init();
  }
  // Play is refused only when the cursor is on the track already playing. On another row it starts
  // that row's track; while paused it resumes the paused one.
  const bool playTakesInput = playState_ != kPlaying || cursor_ != playing_;
  if (Button(kPlay) && DecodeButtonResult(Button(kPlay)->Calcu(playTakesInput ? input_ : none)) >= 0) {
    if (playState_ == kPaused) {
      TogglePause();
    } else {
      PlayTrack();
    }
    Button(kPlay)->Init();
  }
  // playState_ is read afresh rather than taken from active, because the handlers above may have
  // started or stopped a track in this same frame.
  if (Button(kPause) &&
      DecodeButtonResult(Button(kPause)->Calcu(playState_ != kStopped ? input_ : none)) >= 0) {
    TogglePause();
    Button(kPause)->Init();
  }
  // A negative result means there is no new slider value. With limits 20 and 80, 75 percent gives
  // 20 + 60 * 75 / 100 = 65.
  const int32_t p = slider_.Calcu(mouse_);
  if (p >= 0) {
    volume_ = Held(std::clamp<int64_t>(volumeMin_ + (int64_t{volumeMax_} - volumeMin_) * p / 100, 0, 100));
    if (volume_ != previousVolume_ && music_) music_->SetVolume(volume_);
  }
  if (mouse_ && mouse_->leftClicked) {
    for (int32_t k = 0; k < rows_; ++k) {
      const int64_t dx = int64_t{mouse_->x} - RowX(k), dy = int64_t{mouse_->y} - RowY(k);
      // The height tested is the row spacing cursorNextY_, not the drawn height cursorH_, so a
      // click in the space between two stacked rows belongs to the row above it.
      if (dx < 0 || dx >= cursorW_ || dy < 0 || dy >= cursorNextY_) continue;
      const int32_t track = top_ + k;
      if (track >= TrackCount()) break;
      if (track == cursor_) {
        if (playState_ == kPaused) {
          TogglePause();
        } else {
          PlayTrack();
        }
      } else {
        cursor_ = track;
        ScrollToCursor();
        if (upDownBack_) upDownBack_->SetPage(cursor_);
        PlayTrack();
        RequestFullRedraw();
      }
      break;
    }
  }
  return -1;
}

// --- drawing ------------------------------------------------------------------------------

void CCommonListenBGM::PrintCursor(int32_t row) {
  if (!cursorPicture_) return;
  const int32_t x = RowX(row), y = RowY(row);
  const int32_t current = cursorAnimeFlag_ ? cursorAnime_.currentFrame : 0;
  const int32_t next = cursorAnimeFlag_ ? cursorAnime_.nextFrame : 0;
  const int32_t blend = cursorAnimeFlag_ ? cursorAnime_.blendPercent : 100;
  const int32_t sourceY = Held(int64_t{current} * cursorH_), nextY = Held(int64_t{next} * cursorH_);
  if (blend >= 100) {
    cursorPicture_->Put(x, y, 0, sourceY, cursorW_, cursorH_, 1);
  } else if (blend <= 0) {
    cursorPicture_->Put(x, y, 0, nextY, cursorW_, cursorH_, 1);
  } else {
    cursorPicture_->ChangeTransPut(x, y, 0, sourceY, cursorW_, cursorH_, blend, 100 - blend, cursorPicture_, 0, nextY);
  }
}

void CCommonListenBGM::PrintTrackRow(int32_t track) {
  // Tracks outside the list or the visible rows return before anything is touched, which lets
  // Print ask for a full page even when the list is shorter. A visible row restores its backdrop
  // first, so it can be drawn repeatedly without blended parts building up.
  const int32_t row = track - top_;
  if (track < 0 || track >= TrackCount() || row < 0 || row >= rows_) return;
  const int32_t rx = RowX(row), ry = RowY(row);
  if (CPicture* under = Backdrop()) under->Put(rx, ry, rx, ry, cursorW_, cursorH_, 0);
  AddDirtyRect(rx, ry, cursorW_, cursorH_);
  const bool cursorRow = track == cursor_;
  if (cursorRow && !cursorIsUpper_) PrintCursor(row);
  const STrack& t = tracks_[static_cast<size_t>(track)];
  const bool locked = checkListen_ && !t.unlocked;
  const std::string& name = locked ? t.lockedName : t.name;
  const int32_t length = locked ? t.lockedLength : t.nameLength;
  const int32_t* colour = locked ? cannotColour_ : messageColour_;
  // Row 0 of the title sheet is the picture for a locked track; track k uses row k + 1.
  const int32_t titleRow = locked ? 0 : track + 1;
  if (!titleGraphics_) {
    int64_t x = int64_t{rx} + nameX_;
    const int32_t w = TextSettings.codeByte == 1 ? fontSize_ / 2 : fontSize_;
    // Centres the name in a field of nameMax_ characters, counting one extra pixel per character.
    // With two-byte text, size 22, a maximum of 20 and a length of 10 it moves right by 23 * 10 /
    // 2 = 115 pixels; a name longer than the maximum moves left.
    if (centerFlag_) x += (int64_t{w} + 1) * (int64_t{nameMax_} - length) / 2;
    if (printer_) {
      printer_->PrintMessageSized(Held(x), Held(int64_t{ry} + nameY_), name.c_str(), fontSize_, colour[0], colour[1],
                                  colour[2], 2, 24, 0);
    }
  } else if (titlePicture_) {
    const int32_t x = Held(int64_t{rx} + nameX_ + titleX_), y = Held(int64_t{ry} + nameY_ + titleY_);
    const int32_t sourceX = Held(int64_t{titleAnime_.currentFrame} * titleW_);
    const int32_t nextX = Held(int64_t{titleAnime_.nextFrame} * titleW_);
    const int32_t sourceY = Held(int64_t{titleRow} * titleH_);
    if (titleAnime_.currentFrame == titleAnime_.nextFrame || titleAnime_.blendPercent >= 100) {
      titlePicture_->Put(x, y, sourceX, sourceY, titleW_, titleH_, 1);
    } else {
      titlePicture_->ChangeTransPut(x, y, sourceX, sourceY, titleW_, titleH_, titleAnime_.blendPercent,
                                    100 - titleAnime_.blendPercent, titlePicture_.get(), nextX, sourceY);
    }
  }
  if (cursorRow && cursorIsUpper_) PrintCursor(row);
}

void CCommonListenBGM::PrintNumber(int32_t x, int32_t y, int32_t value) {
  // For the two digits, the first digit's step plus the second one's width is the whole field that
  // must be restored and marked dirty.
  const int32_t w = Held(int64_t{digitW_} + digitStep_);
  if (CPicture* under = Backdrop()) under->Put(x, y, x, y, w, digitH_, 0);
  AddDirtyRect(x, y, w, digitH_);
  if (number_) number_->Print(x, y, value, kDigits);
}

// Stopped clears the levels and playing measures them anew. Paused matches neither branch, so the
// last levels stay on display.
void CCommonListenBGM::CalcuSpectrum() {
  if (!SpectrumShown()) return;
  int32_t* levels = levels_.get();
  if (playState_ == kStopped) {
    std::fill(levels, levels + bands_, 0);
  } else if (playState_ == kPlaying) {
    float* re = real_.get();
    float* im = imaginary_.get();
    CWaveMusic* player = music_ ? music_->Current() : nullptr;
    if (player) {
      player->GetSamplesFloat(re, points_, 0);
    } else {
      // Without a current player the buffer is filled with silence, since it would otherwise still
      // hold the previous transform's output.
      std::fill(re, re + points_, 0.0f);
    }
    BandLevels(points_, window_.get(), re, im, *fft_, startBins_, levels);
  }
  spectrum_->Print(levels, Backdrop());
}

int CCommonListenBGM::Print() {
  // Every row shows the title pictures' frame: the rows besides the cursor's
  // are drawn again when it changes.
  const bool titles = titleGraphics_ && titlePicture_;
  // Scrolling or a change of title frame affects rows that are normally left alone, so it has to
  // be noticed before the background and the rows are drawn.
  DrawWholeIfChanged({top_, titles ? titleAnime_.currentFrame : 0, titles ? titleAnime_.nextFrame : 0,
                      titles ? titleAnime_.blendPercent : 0});
  PrintBackground();
  const bool whole = FullRedrawPending() != 0;
  for (int32_t b = 0; b < kButtonCount; ++b) {
    CCommonButton* button = Button(b) ? Button(b)->CurrentButton() : nullptr;
    if (button && button->enabled) button->Print();
  }
  if (whole) {
    for (int32_t r = 0; r < rows_; ++r) PrintTrackRow(top_ + r);
  }
  // Drawn on frames without a full redraw too, because the cursor may be animated.
  PrintTrackRow(cursor_);
  if (trackTimeFlag_ && playState_ != kPaused) {
    const bool playing = playState_ == kPlaying && playing_ >= 0 && playing_ < TrackCount();
    // While playing, the digits belong to the playing track even if the cursor has moved on; when
    // stopped they follow the cursor.
    const int32_t shown = playing ? playing_ : cursor_;
    const int32_t t = shown >= 0 && shown < TrackCount() ? tracks_[static_cast<size_t>(shown)].lengthMs : 0;
    // Splits the length into minutes and remaining seconds: 206000 ms gives 3, then 206 - 180 =
    // 26.
    const int32_t minutes = t / 60000;
    PrintNumber(minuteX_, minuteY_, minutes);
    PrintNumber(secondX_, secondY_, t / 1000 - minutes * 60);
    PrintNumber(trackX_, trackY_, shown + 1);
  }
  CalcuSpectrum();
  if (backButton_) backButton_->Print();
  if (pager_) pager_->Print();
  slider_.Print(0);
  // Advanced after drawing, so the new frame is noticed by DrawWholeIfChanged at the start of the
  // next Print. Unlike the cursor's animation, it runs in any play state.
  titleAnime_.Calc(1);
  return -1;
}

}  // namespace tsumugi
