// The program's only loop: finishes the game's creation, then alternates
// between window messages and frames, one frame per "frameTime" milliseconds,
// each started 5 ms before the end of its period, sleeping in 1 ms steps.
#pragma once

#include <cstdint>

namespace tsumugi {

class CGame;
class CStartUp;
class IWindow;
struct SWindowEvent;

// Runs the game until its window is destroyed. Returns 1 after the quit, 0
// when the game's start hook refuses to start. A SIGINT or SIGTERM while it
// runs closes the game as the close box does. The system file is saved (with
// error messages) at the end.
int MessageLoop(CGame* game, CStartUp* startUp, IWindow* window);

// The window procedure of the game window: the destroy message hides the
// window and ends the loop; every other message goes to the running game's
// handler, or to the default procedure while no game runs.
intptr_t WindowProc(IWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Hands one host event to the window procedure as the message(s) it stands for.
void DispatchWindowEvent(IWindow* window, const SWindowEvent& event);

}  // namespace tsumugi
