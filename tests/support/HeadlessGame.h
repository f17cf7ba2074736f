// A game object of a test's own kind made on the headless host the way the
// entry point makes it: the control list, the setup list "game", the project
// list and any other game files written first, the start-up checks, the game
// window and the game object with its general creation (and, with withModes,
// the mode objects and the extension tables). Close takes it down
// in the order the entry point does: the game, then the window, then the
// start-up object.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/CStartUp.h"
#include "core/CGame.h"
#include "support/TempGameFolder.h"

namespace tsumugi::testing {

template <class TGame = CGame>
class CHeadlessGame {
 public:
  CHeadlessGame() = default;
  CHeadlessGame(const CHeadlessGame&) = delete;
  CHeadlessGame& operator=(const CHeadlessGame&) = delete;
  ~CHeadlessGame() { Close(); }

  // files: the test's own game files, written after the three lists and
  // before the start-up checks.
  void Open(const std::string& game, const std::string& project,
            const std::function<void(CTempGameFolder&)>& files = {}) {
    folder.Write("init/mainControl.xtx", "");
    folder.Write("init/game.xtx", game);
    folder.Write("spt/project.xtx", project);
    if (files) files(folder);
    startUp = std::make_unique<CStartUp>();
    startUp->CheckSystem();
    window = startUp->CreateGameWindow(nullptr, nullptr);
    game_ = std::make_unique<TGame>(window, nullptr, startUp->SystemFile(), startUp->GameWidth(),
                                    startUp->GameHeight(), startUp->DesktopBitsPerPixel());
    game_->SetStartUp(startUp.get());
    game_->GeneralCreate();
    if (withModes) {
      game_->CreateAllModes();
      game_->SetupAutoExtData();
    }
    open_ = true;
  }

  // The display size and the clip rectangle, as the message loop sets them
  // before its first frame.
  void FitToDesktop() {
    game_->SetDisplaySize(startUp->DesktopWidth(), startUp->DesktopHeight());
    game_->SetWindowClipOrigin(startUp->DesktopLeft(), startUp->DesktopTop());
    game_->SetWindowClipEnd(startUp->DesktopRight(), startUp->DesktopBottom());
  }

  // Ends the game (if it is still there), the window and the start-up object;
  // a second call does nothing.
  void Close() {
    if (!open_) return;
    open_ = false;
    game_.reset();
    folder.host.windows.DestroyGameWindow();
    startUp.reset();
  }

  // Set before Open: the game also makes every mode object and the extension
  // chunk and shortcut tables after its general creation, as the entry point
  // does. Off by default: the game then has no modes until a test adds them.
  bool withModes = false;

  CTempGameFolder folder;
  std::unique_ptr<CStartUp> startUp;
  IWindow* window = nullptr;
  std::unique_ptr<TGame> game_;

 private:
  bool open_ = false;
};

}  // namespace tsumugi::testing
