// Plays the demo game as the build writes it, on the headless host through the
// real entry point: a copy of build/demo (or build/demo-packed) in a fresh folder, a step function
// called at every frame's logic step that reads the game and acts like a
// player (pointer, clicks, keys), every shown frame at hand, and the sound
// mixed in lockstep with the frames (every second frame renders 100 ms and
// gives the music workers their tick, so nothing depends on the machine's
// speed).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/Entry.h"
#include "base/Cp932.h"
#include "core/CGameCallBack.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CPicture.h"
#include "lib/DemoDrawing.h"
#include "modes/gamesystem/CCommonChartMenu.h"
#include "modes/story/CCommonPrintMessage.h"
#include "platform/CMusicPlayer.h"
#include "platform/CMyDirectSoundBuffer.h"
#include "platform/CSoundEffectChannels.h"
#include "support/DemoInput.h"
#include "support/FrameCapture.h"
#include "support/TempGameFolder.h"
#include "ui/CMouseState.h"
#include "unit/app/GameRun.h"
#include "unit/platform/MusicTestRig.h"

namespace tsumugi::testing {

// Modes of the demo.
inline constexpr int32_t kTitle = 4, kLoad = 5, kSave = 6, kBackLog = 7, kChoice = 9, kMessage = 10, kMenu = 13;
inline constexpr int32_t kExtras = 15, kNameEntry = 29, kChart = 34;
inline constexpr int32_t kStatusScreen = 38, kPartyScreen = 49;
// The detour's screens (demo/game/spt/select.sps).
inline constexpr int32_t kHeroinScreen = 31, kPlaceScreen = 22, kObjectScreen = 41, kShopScreen = 48, kItemsScreen = 47;

// The game date (demo/game/spt/var2.fxf): "date" (month x 100 + day) and "year".
inline constexpr int32_t kDateVar = 103, kYearVar = 104;

// The demo's screen layout (demo/game/init).
inline constexpr SRect kTextArea{50, 448, 750, 560};        // "PrintMessage": four lines of 22 pixels
inline constexpr SRect kNameArea{30, 386, 230, 426};        // "messageWindow": the name window
inline constexpr SRect kSkyArea{0, 0, 800, 380};            // above the windows
inline constexpr int32_t kStartButtonX = 400, kStartButtonY = 320;  // "title": the first button
inline constexpr int32_t kNameOkX = 400, kNameOkY = 331;            // "nameInput": the OK button
inline constexpr int32_t kStatusBackX = 730, kStatusBackY = 564;    // "PrintStatus", "PrintParty": back
// "selectchart": the middle of the "はい" of the dialog that asks before the
// chart takes the story back (the dialog at (8, 384), the button at (30, 78)
// in it, 120 x 36).
inline constexpr int32_t kChartYesX = 8 + 30 + 60, kChartYesY = 384 + 78 + 18;

inline uint32_t Rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// A checksum of the picture a frame shows (its colours, not its alpha), to
// compare two plays frame by frame; the pixels inside skip (right and bottom
// exclusive) are left out.
// Taken at every frame of long plays: the rows are read straight, not pixel
// by pixel through At().
inline uint64_t ShownChecksum(const SCapturedFrame& f, const SRect& skip = SRect{}) {
  uint64_t h = 1469598103934665603ull;
  for (int32_t y = 0; y < f.height; ++y) {
    const uint32_t* row = f.pixels.data() + size_t(y) * size_t(f.width);
    const bool skipping = y >= skip.top && y < skip.bottom;
    for (int32_t x = 0; x < f.width; ++x) {
      if (skipping && x >= skip.left && x < skip.right) continue;
      h = (h ^ (row[x] & 0xFFFFFF)) * 1099511628211ull;
    }
  }
  return h;
}

// Pixels of the frame inside the rectangle (right and bottom exclusive) that
// the test accepts.
inline int CountPixels(const SCapturedFrame& frame, const SRect& r, const std::function<bool(uint32_t)>& accept) {
  int n = 0;
  for (int32_t y = r.top; y < r.bottom && y < frame.height; ++y)
    for (int32_t x = r.left; x < r.right && x < frame.width; ++x) n += accept(frame.At(x, y) & 0xFFFFFF) ? 1 : 0;
  return n;
}
inline int CountColour(const SCapturedFrame& frame, const SRect& r, uint32_t colour) {
  return CountPixels(frame, r, [colour](uint32_t c) { return c == colour; });
}

// How well a caption reads on the ground under it, in the rectangle (right
// and bottom exclusive): the contrast of their colours, 1 to 21 (words need
// tools::demo::kReadableContrast). The ground is the rectangle's commonest
// colour; the caption is made of the pixels that stand apart from it on the
// side (lighter or darker) most of them take, and its colour is that of the
// strongest tenth of them (the strokes' cores, not their soft edges).
inline double CaptionContrast(const SCapturedFrame& frame, const SRect& r) {
  std::map<uint32_t, int> counts;
  for (int32_t y = r.top; y < r.bottom && y < frame.height; ++y)
    for (int32_t x = r.left; x < r.right && x < frame.width; ++x) ++counts[frame.At(x, y) & 0xFFFFFF];
  if (counts.empty()) return 1.0;
  const uint32_t ground =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
          ->first;
  const double g = tools::demo::RelativeLuminance(ground);
  std::vector<double> lighter, darker;  // the pixels' contrasts with the ground
  for (const auto& [colour, n] : counts) {
    const double c = tools::demo::Contrast(colour, ground);
    if (c < 1.2) continue;
    auto& side = tools::demo::RelativeLuminance(colour) > g ? lighter : darker;
    side.insert(side.end(), static_cast<size_t>(n), c);
  }
  std::vector<double>& side = lighter.size() >= darker.size() ? lighter : darker;
  if (side.empty()) return 1.0;
  std::sort(side.begin(), side.end(), std::greater<>());
  return side[side.size() / 10];
}

// A round button drawn whole over what lies under it: each corner of its
// rectangle (game coordinates) shows the ground as it is a few pixels beside
// the button on the same row.
inline void ExpectCornersShowTheGround(const SCapturedFrame& frame, const SRect& b) {
  auto at = [&](int32_t x, int32_t y) { return frame.At(frame.fit.left + x, frame.fit.top + y) & 0xFFFFFF; };
  for (int32_t y : {b.top, b.bottom - 1}) {
    EXPECT_EQ(at(b.left, y), at(b.left - 8, y)) << b.left << "," << y;
    EXPECT_EQ(at(b.right - 1, y), at(b.right + 7, y)) << b.right - 1 << "," << y;
  }
}

// What a save keeps of the story, as the running game shows it.
struct SStoryState {
  std::string page;
  int32_t chapter = -1, kindness = -1, answer = -1;  // variables 100-102 of the story
  std::string picture0, picture5;                    // the sky and the character layer
  int32_t effect0 = -1, effect5 = -1, active5 = -1;
  int32_t music = -1;                                // the track playing, from 0
  int32_t brookLoop = -1, brookNumber = -1;          // sound-effect channel 2's record
  bool brookPlaying = false;

  bool operator==(const SStoryState&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const SStoryState& s) {
  return os << "[" << s.page << "] vars " << s.chapter << " " << s.kindness << " " << s.answer << ", layer 0 "
            << s.picture0 << " effect " << s.effect0 << ", layer 5 " << s.picture5 << " active " << s.active5
            << " effect " << s.effect5 << ", music " << s.music << ", brook " << s.brookLoop << " " << s.brookNumber
            << (s.brookPlaying ? " playing" : " silent");
}

class CDemoPlay {
 public:
  using Step = std::function<void(CGameCallBack& game, int frame)>;

  // variant: "demo" (loose files) or "demo-packed" (everything in the pack archive).
  explicit CDemoPlay(const char* variant = "demo") {
    std::filesystem::copy(std::filesystem::path(TSUMUGI_BUILD_DIR) / variant, folder.Path(),
                          std::filesystem::copy_options::recursive);
    MusicTickEvent(0).Reset();
    MusicTickEvent(1).Reset();
    CWaveMusic::SetWorkerWait(&SteppedMusicWait);
  }
  ~CDemoPlay() { CWaveMusic::SetWorkerWait(nullptr); }
  CDemoPlay(const CDemoPlay&) = delete;
  CDemoPlay& operator=(const CDemoPlay&) = delete;

  // Runs the game until it ends or maxFrames frames have passed (then the
  // window is closed); the exit code of the entry point.
  int Run(const Step& step, int maxFrames) {
    CFrameProbe probe(
        [&](CGameCallBack& g, int frame) {
          game_ = &g;
          frame_ = frame;
          const int32_t mode = g.CurrentModeNumber();
          framesInMode_ = mode == lastMode_ ? framesInMode_ + 1 : 1;
          lastMode_ = mode;
          Deliver();
          if (frame % 2 == 0) Sound(g);
          if (!stopped_) step(g, frame);
        },
        maxFrames);
    const int code = RunGame(folder.Path().c_str());
    game_ = nullptr;
    return code;
  }
  // Ends the run at the next frame (the window is closed as a player would).
  void Stop() {
    if (stopped_ || !game_) return;
    stopped_ = true;
    SWindowEvent close;
    close.type = EWindowEvent::kClose;
    game_->GetWindowHandle()->PostEvent(close);
  }

  // A left click at (x, y) in this frame: the pointer moves there and stays.
  void Click(int32_t x, int32_t y) {
    Point(x, y);
    if (CMouseState* m = game_->GetMouseState()) m->leftClicked = 1;
  }
  void RightClick() {
    if (CMouseState* m = game_->GetMouseState()) m->rightClicked = 1;
  }
  // The wheel turned away from the player (+1) or towards (-1) in this frame.
  void Wheel(int32_t turn) {
    if (CMouseState* m = game_->GetMouseState()) m->wheel = turn;
  }
  // The left button as a player uses it, through the window's events, which
  // the next frame reads: pressed at (x, y), the pointer moved with it held,
  // let go where the pointer is.
  void PressLeft(int32_t x, int32_t y) { MouseEvent(EWindowEvent::kMouseDown, x, y, kMouseLeftHeld); }
  void DragLeft(int32_t x, int32_t y) { MouseEvent(EWindowEvent::kMouseMove, x, y, kMouseLeftHeld); }
  void ReleaseLeft() {
    const CHeadlessWindow* w = folder.host.windows.Window();
    MouseEvent(EWindowEvent::kMouseUp, w->mouseX, w->mouseY, 0);
  }
  void Point(int32_t x, int32_t y) {
    folder.host.windows.Window()->WarpMouse(x, y);
    if (CMouseState* m = game_->GetMouseState()) {
      m->x = x;
      m->y = y;
    }
  }
  // The name entry, which the story opens before its first page: types the
  // name (UTF-8), one character every fourth frame, then clicks OK. True while
  // the name entry is the current mode, so that a step leaves the frame to it.
  bool AnswerNameEntry(const std::string& nameUtf8 = "ゆき") {
    if (!game_ || game_->CurrentModeNumber() != kNameEntry) {
      nameFrames_ = 0;
      nameTyped_ = 0;
      return false;
    }
    const std::string name = Utf8ToCp932(nameUtf8).value_or("");
    ++nameFrames_;
    SWindowEvent e;
    if (nameFrames_ % 4 == 0 && NextNameCharacter(name, &nameTyped_, &e)) folder.host.windows.Window()->PushEvent(e);
    if (nameTyped_ >= name.size() && nameFrames_ % 4 == 2) Click(kNameOkX, kNameOkY);
    return true;
  }

  // The route chart, which the story opens after its choice and after the
  // evening: once it has shown a few frames, the first block the story can go
  // on to is clicked (again every tenth frame until the chart has let the
  // story go on). True while the chart is the current mode.
  bool AnswerChart() {
    if (!game_ || game_->CurrentModeNumber() != kChart) {
      chartFrames_ = 0;
      return false;
    }
    int32_t x = 0, y = 0;
    if (++chartFrames_ % 10 == 6 && NextChartBlock(*game_, kChart, &x, &y)) Click(x, y);
    return true;
  }

  // The status and party screens the story opens near its end: a few frames
  // on each, then its back button. True while one of them is the current
  // mode, so that a step leaves the frame to it.
  bool LeaveStatusScreens() {
    const int32_t mode = game_ ? game_->CurrentModeNumber() : 0;
    if (mode != kStatusScreen && mode != kPartyScreen) {
      statusFrames_ = 0;
      return false;
    }
    if (++statusFrames_ % 20 == 10) Click(kStatusBackX, kStatusBackY);
    return true;
  }

  // The detour's screens, which the choice's third answer opens: each is left
  // the shortest way once it has shown a few frames (again every tenth frame
  // until it has let the story go on): "ok" for the heroine in front, the
  // street on the map, the ribbon on the desk, out of the shop and of the
  // owned items. True while one of them is the current mode.
  bool PassDetourScreens() {
    static constexpr struct {
      int32_t mode, x, y;
    } kWays[] = {{kHeroinScreen, 400, 562},
                 {kPlaceScreen, 470, 150},
                 {kObjectScreen, 610, 250},
                 {kShopScreen, 84, 560},
                 {kItemsScreen, 84, 560}};
    const int32_t mode = game_ ? game_->CurrentModeNumber() : 0;
    if (mode != detourMode_) detourFrames_ = 0;
    detourMode_ = mode;
    for (const auto& way : kWays) {
      if (way.mode != mode) continue;
      if (++detourFrames_ % 10 == 8) Click(way.x, way.y);
      return true;
    }
    return false;
  }

  // A key pressed now, seen by the next frame, and let go one frame later.
  void Key(int32_t code) {
    Push(EWindowEvent::kKeyDown, code);
    pendingUp_.push_back(code);
  }

  // The frame the window showed last (drawn by the previous frame).
  const SCapturedFrame& Shown() {
    const SCapturedFrame* f = LastShownFrame(folder.host);
    EXPECT_NE(f, nullptr);
    static const SCapturedFrame kNone;
    return f ? *f : kNone;
  }

  CCommonPrintMessage* Message() const {
    return game_ ? dynamic_cast<CCommonPrintMessage*>(game_->GetModeObject(kMessage)) : nullptr;
  }
  // The page the message mode shows, in UTF-8, lines joined by '\n'.
  std::string Page() const {
    CCommonPrintMessage* m = Message();
    if (!m) return {};
    std::string text;
    for (int32_t i = 0; i < m->lineCount && i < CCommonPrintMessage::kPageLines; ++i) {
      if (i) text += '\n';
      auto utf8 = Cp932ToUtf8(m->lines[i]);
      text += utf8 ? *utf8 : std::string("?");
    }
    return text;
  }
  // A window page shown complete and waiting for the reader.
  bool PageWaiting() const {
    CCommonPrintMessage* m = Message();
    return game_ && game_->CurrentModeNumber() == kMessage && m && m->revealing == 0 &&
           m->currentKind == CCommonPrintMessage::kKindWindow && m->windowHidden == 0;
  }
  // Called once a frame: the page waiting for the reader (empty when none);
  // Waited() then counts the frames the same page has waited, from 0.
  const std::string& UpdateWaitingPage() {
    std::string page = PageWaiting() ? Page() : std::string();
    waited_ = page.empty() || page != waitingPage_ ? 0 : waited_ + 1;
    waitingPage_ = std::move(page);
    return waitingPage_;
  }
  int Waited() const { return waited_; }
  // Frames the current mode has been current, this one counted (1 in the frame it came).
  int FramesInMode() const { return framesInMode_; }
  bool Wiping() const {
    CCommonPrintMessage* m = Message();
    return game_ && game_->CurrentModeNumber() == kMessage && m && m->currentKind == CCommonPrintMessage::kKindWipe;
  }

  const CLayerRecord& Layer(int32_t n) const { return game_->GetEffectHolder()->manager->records[n]; }
  std::string LayerPicture(int32_t n) const {
    const CPicture* p = game_->GetEffectHolder()->manager->pictures[n];
    return p ? p->name : "";
  }
  // The parameter record of a sound-effect channel and whether its buffer plays.
  const int32_t* SoundRecord(int32_t channel) const {
    return game_->GetSoundEffectChannels()->GetRecord(channel);
  }
  bool SoundPlaying(int32_t channel) const {
    CMyDirectSoundBuffer* b = game_->GetSoundEffectChannels()->GetBuffer(channel);
    return b && b->IsPlaying();
  }
  SStoryState Story() const {
    SStoryState s;
    s.page = Page();
    s.chapter = game_->GetVar(100);
    s.kindness = game_->GetVar(101);
    s.answer = game_->GetVar(102);
    s.picture0 = LayerPicture(0);
    s.picture5 = LayerPicture(5);
    s.effect0 = Layer(0).effect;
    s.effect5 = Layer(5).effect;
    s.active5 = Layer(5).active;
    s.music = game_->CurrentMusic();
    s.brookLoop = SoundRecord(2)[CSoundChannelSet::kLoopWord];
    s.brookNumber = SoundRecord(2)[CSoundChannelSet::kNumberWord];
    s.brookPlaying = SoundPlaying(2);
    return s;
  }
  // What the sound device played since the start, interleaved stereo.
  const std::vector<int16_t>& Audio() const { return folder.host.audio.Recorded(); }

  CTempGameFolder folder;

 private:
  void Push(EWindowEvent type, int32_t key) {
    SWindowEvent e;
    e.type = type;
    e.key = key;
    folder.host.windows.Window()->PushEvent(e);
  }
  void MouseEvent(EWindowEvent type, int32_t x, int32_t y, uint32_t held) {
    CHeadlessWindow* w = folder.host.windows.Window();
    w->WarpMouse(x, y);
    w->mouseButtons = held;
    SWindowEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = 0;
    e.buttons = held;
    w->PushEvent(e);
  }
  // Key releases of the keys pressed a frame ago.
  void Deliver() {
    for (int32_t code : releasing_) Push(EWindowEvent::kKeyUp, code);
    releasing_ = std::move(pendingUp_);
    pendingUp_.clear();
  }
  // 100 ms of sound, the music workers in step with it.
  void Sound(CGameCallBack& g) {
    CMusicPlayer* music = g.GetMusicPlayer();
    RenderMusicStep(folder.host.audio, {music ? music->Player(0) : nullptr, music ? music->Player(1) : nullptr});
  }

  CGameCallBack* game_ = nullptr;
  int frame_ = 0;
  bool stopped_ = false;
  int nameFrames_ = 0;
  int statusFrames_ = 0;
  size_t nameTyped_ = 0;
  int chartFrames_ = 0;
  int32_t detourMode_ = 0;
  int detourFrames_ = 0;
  std::string waitingPage_;
  int waited_ = 0;
  int32_t lastMode_ = -1;
  int framesInMode_ = 0;
  std::vector<int32_t> pendingUp_, releasing_;
};

}  // namespace tsumugi::testing
