#include "app/Entry.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/CStartUp.h"
#include "app/CommandLine.h"
#include "app/MessageLoop.h"
#include "app/OutOfMemoryEnd.h"
#include "core/CGame.h"
#include "data/AtomicFile.h"
#include "data/HostPath.h"
#include "host/CloseRequest.h"
#include "host/Host.h"
#include "host/MemoryReserve.h"

namespace tsumugi {
namespace {

// The working folder the program was started in, restored at the end.
std::string g_previousWorkingFolder;

// Memory ran out in the teardown itself: what is on its way to the disk is
// finished, and the program ends without undoing the rest.
[[noreturn]] void EndWithoutTeardown() {
  FinishPendingWrites();
  std::_Exit(kOutOfMemoryStatus);
}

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
        // No game was found there: the status of a folder without one.
        std::fprintf(stderr, "tsumugi: cannot open the game folder %s: %s\n", gameFolder, std::strerror(errno));
        return kNoGameStatus;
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
  // SIGINT or SIGTERM before the game began, with 0; one that ran out of memory
  // with kOutOfMemoryStatus.
  int status = 1;
  BeginMemoryWatch();
  {
    // A signal during creation or teardown must not end the process before
    // the game has put back what it changed.
    CCloseSignals signals;
    std::unique_ptr<CStartUp> startUp;
    bool passed = false;
    if (UnlessMemoryRunsOut([&] { startUp = std::make_unique<CStartUp>(); })) {
      UnlessMemoryRunsOut([&] { passed = startUp->CheckSystem(); });
    }
    if (passed && CloseRequested()) {
      status = 0;
    } else if (passed) {
      IWindow* window = nullptr;
      std::unique_ptr<CGame> game;
      UnlessMemoryRunsOut([&] {
        window = startUp->CreateGameWindow(nullptr, nullptr);
        game = std::make_unique<CGame>(window, nullptr, startUp->SystemFile(), startUp->GameWidth(),
                                       startUp->GameHeight(), startUp->DesktopBitsPerPixel());
      });
      if (window && game) {
        if (MessageLoop(game.get(), startUp.get(), window) != 0) status = 0;
      } else if (!EndedForShortMemory() && !AddressSpaceHasRoom(kEndReserveBytes)) {
        // The window system answers memory that ran out only with a window
        // it cannot make.
        EndForShortMemory();
      } else if (!EndedForShortMemory()) {
        std::fprintf(stderr, "tsumugi: the game window cannot be created\n");
      }
      // The teardown runs here rather than in the destructor, where memory
      // that runs out could not be answered: the program then only lets the
      // writes on their way finish and ends.
      if (game && !UnlessMemoryRunsOut([&] {
            // What the destructor would do first and last: the writes on their
            // way end and are told (the teardown's own saves too).
            FinishPendingWrites();
            game->GeneralFinal();
            FinishPendingWrites();
          })) {
        EndWithoutTeardown();
      }
      game.reset();
      // The window outlives the game object, which keeps a pointer to it.
      if (window && Host().windows) Host().windows->DestroyGameWindow();
    }
    if (startUp && !UnlessMemoryRunsOut([&] { startUp->Release(); })) EndWithoutTeardown();
    startUp.reset();
    // Every write still on its way to the disk ends before the program does
    // (and before the working folder changes back).
    FinishPendingWrites();
  }
  if (EndedForShortMemory()) status = kOutOfMemoryStatus;

  ReturnToPreviousFolder();
  return status;
}

int RunGameReadyForShortMemory(const char* gameFolder) {
  // The boxes are made first (their fonts are let go once their glyphs are
  // drawn), then the room kept for the end and for the sound decoder.
  PrepareOutOfMemoryBoxes();
  return TakeMemoryReserves() ? RunGame(gameFolder) : OutOfMemoryBeforeTheGame();
}

}  // namespace tsumugi
