#include "app/Entry.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/CStartUp.h"
#include "app/CommandLine.h"
#include "app/MessageLoop.h"
#include "core/CGame.h"
#include "data/AtomicFile.h"
#include "data/HostPath.h"
#include "host/CloseRequest.h"
#include "host/Host.h"

namespace tsumugi {
namespace {

// The working folder the program was started in, restored at the end.
std::string g_previousWorkingFolder;

std::string CurrentFolder() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

// Whether the working folder holds a game: its setup list "mainControl", loose
// or scrambled, or its pack archive. A game whose files are damaged past that
// starts and says what is wrong in its own boxes.
bool HoldsAGame() {
  return GamePathExists("init\\mainControl.xtx") || GamePathExists("init2\\mainControl.fxf") ||
         GamePathExists("iospack.zuq");
}

void ReturnToPreviousFolder() {
  if (g_previousWorkingFolder.empty()) return;
  if (chdir(g_previousWorkingFolder.c_str()) != 0) {
    std::fprintf(stderr, "tsumugi: cannot return to %s\n", g_previousWorkingFolder.c_str());
  }
  ForgetFolderListings();
}

}  // namespace

int RunGame(const char* gameFolder) {
  // Every game file is named relative to the game folder, so it becomes the
  // working folder: the one given, else the executable's own.
  g_previousWorkingFolder.clear();
  std::string folder;
  if (gameFolder) {
    folder = gameFolder;
  } else if (Host().folders) {
    if (auto exe = Host().folders->ExecutableFolder()) folder = *exe;
  }
  if (!folder.empty()) {
    std::string previous = CurrentFolder();
    if (chdir(folder.c_str()) != 0) {
      if (gameFolder) {
        std::fprintf(stderr, "tsumugi: cannot open the game folder %s: %s\n", gameFolder, std::strerror(errno));
        return 1;
      }
    } else {
      g_previousWorkingFolder = previous;
    }
  }
  ForgetFolderListings();
  // A folder without a game is named before anything of a game starts: no
  // box, no lock, no save folder.
  if (!HoldsAGame()) {
    SayNoGameFound(CurrentFolder(), stderr);
    ReturnToPreviousFolder();
    return kNoGameStatus;
  }

  // A refused start (a failed start-up check, a second copy, no window, the
  // game's start hook) ends with status 1; a game that ran, or a start ended by
  // SIGINT or SIGTERM before the game began, with 0.
  int status = 1;
  {
    // A signal during creation or teardown must not end the process before
    // the game has put back what it changed.
    CCloseSignals signals;
    auto startUp = std::make_unique<CStartUp>();
    if (startUp->CheckSystem()) {
      if (CloseRequested()) {
        status = 0;
      } else {
        IWindow* window = startUp->CreateGameWindow(nullptr, nullptr);
        auto game = std::make_unique<CGame>(window, nullptr, startUp->SystemFile(), startUp->GameWidth(),
                                            startUp->GameHeight(), startUp->DesktopBitsPerPixel());
        if (window) {
          if (MessageLoop(game.get(), startUp.get(), window) != 0) status = 0;
        } else {
          std::fprintf(stderr, "tsumugi: the game window cannot be created\n");
        }
        game.reset();
        // The window outlives the game object, which keeps a pointer to it.
        if (window && Host().windows) Host().windows->DestroyGameWindow();
      }
    }
    startUp.reset();
    // Every write still on its way to the disk ends before the program does
    // (and before the working folder changes back).
    FinishPendingWrites();
  }

  ReturnToPreviousFolder();
  return status;
}

}  // namespace tsumugi
