// The program's command line: "tsumugi [GAME_FOLDER]", "tsumugi --help" and
// "tsumugi --version".
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace tsumugi {

// The exit status of a start without a game (a folder that cannot be opened
// or holds none) and of a command line that is none of the usage's.
inline constexpr int kNoGameStatus = 2;

struct SCommandLine {
  // The exit status when the command line is answered without a game (the
  // usage, the version, a command line that is none of the usage's); else -1.
  int status = -1;
  // The game folder given; none: the executable's own folder.
  std::optional<std::string> gameFolder;
};

// Reads the arguments after the program's name. --help (or -h) alone prints
// the usage on out, --version alone the program's name and version, both with
// the status 0; either beside another argument, an unknown option or a second
// folder is named before the usage on err, with kNoGameStatus.
SCommandLine ReadCommandLine(const std::vector<std::string>& arguments, FILE* out, FILE* err);

// The program's version, "MAJOR.MINOR.PATCH".
const char* ProgramVersion();

// What a start in a folder that holds no game says on err: the folder, what
// marks a game folder and how to name one.
void SayNoGameFound(const std::string& folder, FILE* err);

}  // namespace tsumugi
