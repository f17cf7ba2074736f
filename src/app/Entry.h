// The program's entry: fixes the working folder, builds the start-up environment,
// runs the game, tears everything down in order and restores the working folder.
#pragma once

namespace tsumugi {

// gameFolder null: the executable's own folder. Returns the exit code (0).
int RunGame(const char* gameFolder);

}  // namespace tsumugi
