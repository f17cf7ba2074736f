// A game object made on the headless host the way the entry point makes it,
// without the message loop: the test sends messages and runs frames itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/CStartUp.h"
#include "core/CGame.h"
#include "platform/CWindowSizeInfo.h"
#include "support/TempGameFolder.h"

namespace tsumugi::testing {

class CGameOnWindow {
 public:
  // beforeWindow runs after the start-up checks, before the window is made
  // (to change the window-size record or the system file).
  CGameOnWindow(const std::string& mainControl, const std::string& game,
                const std::function<void(CStartUp&)>& beforeWindow = {}) {
    folder.Write("init/mainControl.xtx", mainControl);
    folder.Write("init/game.xtx", game);
    folder.Write("spt/project.xtx", "a\r\n");
    startUp = std::make_unique<CStartUp>();
    checked = startUp->CheckSystem();
    if (beforeWindow) beforeWindow(*startUp);
    window = startUp->CreateGameWindow(nullptr, nullptr);
    headless = folder.host.windows.Window();
    gameObject = std::make_unique<CGame>(window, nullptr, startUp->SystemFile(), startUp->GameWidth(),
                                         startUp->GameHeight(), startUp->DesktopBitsPerPixel());
    gameObject->SetStartUp(startUp.get());
    gameObject->GeneralCreate();
    // As the message loop does before its first frame.
    gameObject->SetDisplaySize(startUp->DesktopWidth(), startUp->DesktopHeight());
    gameObject->SetWindowClipOrigin(startUp->DesktopLeft(), startUp->DesktopTop());
    gameObject->SetWindowClipEnd(startUp->DesktopRight(), startUp->DesktopBottom());
  }
  ~CGameOnWindow() {
    gameObject.reset();
    folder.host.windows.DestroyGameWindow();
    startUp.reset();
  }

  intptr_t Send(uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0) {
    return gameObject->OnWindowMessage(window, message, wparam, lparam);
  }

  CTempGameFolder folder;
  std::unique_ptr<CStartUp> startUp;
  bool checked = false;
  IWindow* window = nullptr;
  CHeadlessWindow* headless = nullptr;
  std::unique_ptr<CGame> gameObject;
};

}  // namespace tsumugi::testing
