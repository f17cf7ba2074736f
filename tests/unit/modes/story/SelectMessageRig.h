// A whole game on the headless host for the choice mode's tests: the setup
// list "SelectMessage" written first, the backlog, its recolouring, the jumps
// into case blocks and the system sounds seen through the game's operations,
// and frames stepped by hand (the mode's logic step, the finished exit as the
// frame runs it, then its drawing).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CGame.h"
#include "lib/ScriptAssembler.h"
#include "modes/story/CCommonSelectMessage.h"
#include "platform/CMyKeyStatus.h"
#include "script/CScript.h"
#include "support/HeadlessGame.h"
#include "support/TempGameFolder.h"
#include "ui/CMouseState.h"

namespace tsumugi::testing {

class CSelectTestGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::keyStatus_;
  using CGameCallBack::lastElapsed_;
  using CGameCallBack::scripts_;
  using CGameCallBack::vars_;

  struct SLine {
    std::string text;
    int32_t colour = 0;  // 0x00RRGGBB
  };
  void AddBackLog(const char* text, int32_t r, int32_t g, int32_t b) override {
    backlog.push_back({text ? text : "", r << 16 | g << 8 | b});
  }
  // n counts back from the newest line (1 = newest).
  void SetBackLogColor(int32_t n, int32_t r, int32_t g, int32_t b) override {
    recoloured.push_back(n);
    const int64_t i = static_cast<int64_t>(backlog.size()) - n;
    if (n >= 1 && i >= 0) backlog[static_cast<size_t>(i)].colour = r << 16 | g << 8 | b;
  }
  int JumpScript(int32_t value) override {
    jumps.push_back(value);
    return CGame::JumpScript(value);
  }
  int PlaySystemSound(int32_t n, int32_t) override {
    sounds.push_back(n);
    return 1;
  }

  std::vector<SLine> backlog;
  std::vector<int32_t> recoloured;
  std::vector<int32_t> jumps;
  std::vector<int32_t> sounds;
};

class CSelectMessageRig : public CHeadlessGame<CSelectTestGame> {
 public:
  explicit CSelectMessageRig(const std::string& select = "", const std::string& game = "") {
    Open(game, "sys\r\nstart\r\n", [&](CTempGameFolder& f) { f.Write("init/SelectMessage.xtx", select); });
    game_->CreateAllModes();
    for (int i = 0; i < 4; ++i) {
      if (game_->scripts_[i]) continue;
      owned[i] = std::make_unique<CScript>(game_.get(), -1);
      game_->scripts_[i] = owned[i].get();
    }
  }
  ~CSelectMessageRig() {
    for (int i = 0; i < 4; ++i) {
      if (owned[i]) game_->scripts_[i] = nullptr;
    }
    game_.reset();
    for (auto& m : owned) m.reset();
  }

  CSelectTestGame& Game() { return *game_; }
  CCommonSelectMessage& Mode() { return *game_->GetSelectMessageMode(); }
  CMouseState& Mouse() { return *game_->GetMouseState(); }

  // The choice as the game fills it: the heading, the texts, the time limit.
  void Fill(int32_t answers, int32_t headers, const std::vector<std::string>& texts, int32_t limit = 0,
            int32_t timeout = 0, int32_t layout = 0) {
    Mode().AddBacklogHeader();
    Mode().SetChoices(answers, headers, texts, layout);
    Mode().SetTimeLimit(limit, timeout != 0 ? timeout : answers + 1);
  }
  // Enters mode 9 as the game does when it switches to it.
  void Enter() {
    game_->SetCurrentModeNumber(9);
    Mode().ClassInit();
  }
  // One frame: the logic step with the frame's input, the exit's result once
  // the exit is done, the drawing; the input used up afterwards.
  int Step(int32_t ms = 50) {
    game_->lastElapsed_ = ms;
    const int next = Mode().ClassCalcu();
    game_->FinishModeExit();
    Mode().ClassPrint();
    Mouse().leftClicked = Mouse().rightClicked = Mouse().middleClicked = 0;
    Mouse().wheel = 0;
    if (game_->keyStatus_) game_->keyStatus_->Clear();
    return next;
  }
  // The pointer on the centre of a row's cursor box.
  void PointAt(int32_t row) {
    const SScreenPoint p = Mode().GetRowPosition(row);
    Mouse().x = p.x - 8 + 469 / 2;
    Mouse().y = p.y - 2 + 27 / 2;
  }
  int Click(int32_t ms = 50) {
    Mouse().leftClicked = 1;
    return Step(ms);
  }
  void PressKey(int32_t key) {
    if (game_->keyStatus_) game_->keyStatus_->MarkKeyDown(key);
  }
  // Assembles the script text as "spt/start.spt" into the exec machine at depth 1.
  void LoadScript(const std::string& source) {
    tools::SAssembled a = tools::AssembleScript(source, "start.sps");
    ASSERT_TRUE(a.Ok()) << a.errors[0];
    folder.Write("spt/start.spt", tools::ScriptFileBytes(a));
    ASSERT_EQ(game_->scripts_[1]->LoadScript("spt\\start.spt"), 1);
    game_->SetCallDepth(1);
  }
  std::vector<std::string> BackLogTexts() const {
    std::vector<std::string> out;
    for (const auto& l : game_->backlog) out.push_back(l.text);
    return out;
  }

  std::unique_ptr<CScript> owned[4];
};

}  // namespace tsumugi::testing
