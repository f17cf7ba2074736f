// The program's entry: fixes the working folder, builds the start-up environment,
// runs the game, tears everything down in order and restores the working folder.
#pragma once

namespace tsumugi {

// gameFolder null: the executable's own folder. Returns the exit status: 0 when
// the game ran (or was asked to end before it began), 1 when its start was
// refused or the game folder cannot be opened, 2 (kNoGameStatus) when the
// folder holds no game (said on stderr), kOutOfMemoryStatus when memory ran
// out and the game ended with the out-of-memory box.
int RunGame(const char* gameFolder);

// The game as the program runs it on its host: the out-of-memory boxes made
// ready and the room of the memory reserves taken first, then RunGame; without
// that room the out-of-memory end before the game begins (kOutOfMemoryStatus).
int RunGameReadyForShortMemory(const char* gameFolder);

}  // namespace tsumugi
