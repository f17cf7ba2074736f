// The program's only loop: finishes the game's creation, then alternates
// between window messages and frames, one frame per "frameTime" milliseconds,
// each started 5 ms before the end of its period; until a frame is due the loop
// sleeps, waking for the window's events.
#pragma once

#include <signal.h>

#include <cstdint>

namespace tsumugi {

class CGame;
class CStartUp;
class IWindow;
struct SWindowEvent;

// While one exists, SIGINT and SIGTERM only raise a flag that the message loop
// turns into the close message, so the game ends the way the close box ends it
// (system file written, system volume restored), and raise the host's close
// request (a message box that is open closes, later ones go to stderr). The
// program holds one for the game's whole life, creation and teardown included;
// the old handlers come back when the outermost one goes.
class CCloseSignals {
 public:
  CCloseSignals();
  ~CCloseSignals();
  CCloseSignals(const CCloseSignals&) = delete;
  CCloseSignals& operator=(const CCloseSignals&) = delete;

 private:
  static int depth_;
  struct sigaction oldInt_ = {};
  struct sigaction oldTerm_ = {};
};

// Runs the game until its window is destroyed. Returns 1 after the quit, 0
// when the game's start hook refuses to start. A SIGINT or SIGTERM while it
// runs closes the game as the close box does; memory that runs out while the
// game is made or runs (or that a thread notes short) ends it with the
// out-of-memory end (OutOfMemoryEnd.h), and 1 is returned then too. The system
// file is saved (with error messages) at the end.
int MessageLoop(CGame* game, CStartUp* startUp, IWindow* window);

// The window procedure of the game window: the destroy message hides the
// window and ends the loop; every other message goes to the running game's
// handler, or to the default procedure while no game runs.
intptr_t WindowProc(IWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Hands one host event to the window procedure as the message(s) it stands for.
void DispatchWindowEvent(IWindow* window, const SWindowEvent& event);

}  // namespace tsumugi
