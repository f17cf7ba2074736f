// A whole game on the headless host for the message mode's tests: the setup
// list "PrintMessage" and a speaker-name list written first, the backlog, the
// cursor requests and the message voice seen through the game's operations,
// and frames stepped by hand (the mode's logic and drawing with a chosen frame
// duration and input).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CGame.h"
#include "core/CFrameSkipState.h"
#include "graphics/ScreenPixels.h"
#include "modes/story/CCommonPrintMessage.h"
#include "platform/CMyKeyStatus.h"
#include "support/HeadlessGame.h"
#include "support/TempGameFolder.h"
#include "ui/CMouseState.h"

namespace tsumugi::testing {

class CMessageTestGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::keyStatus_;
  using CGameCallBack::lastElapsed_;

  struct SBackLogLine {
    std::string text;
    int32_t colour = 0;  // 0x00RRGGBB, -1 for a separator
  };
  void AddBackLog(const char* text, int32_t r, int32_t g, int32_t b) override {
    backlog.push_back({text ? text : "", r << 16 | g << 8 | b});
  }
  void AddBackLogSeparator() override { backlog.push_back({"", -1}); }
  int HasMessageVoice() override { return voiceLength > 0 ? 1 : 0; }
  int32_t GetMessageVoiceLength() override { return voiceLength; }
  void SetMessageCursorPos(int32_t x, int32_t y, int32_t kind) override {
    cursor = {x, y, kind};
    CGame::SetMessageCursorPos(x, y, kind);
  }
  // Text lines only (separators left out).
  std::vector<std::string> BackLogTexts() const {
    std::vector<std::string> out;
    for (const auto& l : backlog) {
      if (l.colour != -1) out.push_back(l.text);
    }
    return out;
  }

  std::vector<SBackLogLine> backlog;
  int32_t voiceLength = 0;
  struct {
    int32_t x = -1, y = -1, kind = -1;
  } cursor;
};

class CPrintMessageRig : public CHeadlessGame<CMessageTestGame> {
 public:
  // printMessage: the setup list "PrintMessage"; names: "spt/namecol.xtx";
  // files: the test's further game files.
  explicit CPrintMessageRig(const std::string& printMessage = "", const std::string& names = "",
                            const std::string& game = "",
                            const std::function<void(CTempGameFolder&)>& files = {}) {
    Open(game, "sys\r\nstart\r\n", [&](CTempGameFolder& f) {
      f.Write("init/PrintMessage.xtx", printMessage);
      if (!names.empty()) f.Write("spt/namecol.xtx", names);
      if (files) files(f);
    });
    game_->CreateAllModes();
  }

  CMessageTestGame& Game() { return *game_; }
  CCommonPrintMessage& Mode() { return *game_->GetPrintMessageMode(); }
  CMouseState& Mouse() { return *game_->GetMouseState(); }

  // Enters mode 10 as the game does when it switches to it.
  void Enter() { Mode().ClassInit(); }

  // One frame of the mode: its logic with the frame's input, then its drawing
  // (drawn whole when full is set); the input is used up afterwards.
  int Step(int32_t ms = 50, bool full = false) {
    game_->lastElapsed_ = ms;
    if (CFrameSkipState* skip = game_->GetFrameSkipState()) skip->Advance(ms);
    const int next = Mode().Calcu();
    DirtyRectList.fullRedraw = full ? 1 : 0;
    Mode().Print();
    Mouse().leftClicked = Mouse().rightClicked = Mouse().middleClicked = 0;
    Mouse().wheel = 0;
    if (game_->keyStatus_) game_->keyStatus_->Clear();
    return next;
  }
  int Click(int32_t ms = 50) {
    Mouse().leftClicked = 1;
    return Step(ms);
  }
  void PressKey(int32_t key) {
    if (game_->keyStatus_) game_->keyStatus_->MarkKeyDown(key);
  }
  // The script's run flag taken back, as the runner does when the script stops.
  bool TakeScriptRun() {
    const bool run = game_->ScriptRunFlag() != 0;
    game_->SetScriptRun(0);
    return run;
  }
};

}  // namespace tsumugi::testing
