// The request to end the program that SIGINT and SIGTERM raise. Once raised it
// stays until cleared: the program is ending, so a message box that is open
// closes and every later box writes its text to stderr instead of waiting for
// a player (ShowMessageBox).
#pragma once

namespace tsumugi {

// Safe in a signal handler.
void RequestClose();
bool CloseRequested();
// A new game starts with no request pending.
void ClearCloseRequest();

}  // namespace tsumugi
