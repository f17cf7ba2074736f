// pack's command line: "pack create" writes a pack archive of a game folder,
// "pack list" lists one.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tsumugi::tools {

// Runs one command (the arguments after the program's name): the listing goes
// to out, the notes and complaints to err. 0 when done, 1 when the work failed,
// 2 for a command line that is not one of the usage's (an unknown command or
// option is named before the usage). --help or -h prints the usage on out; 0.
int RunPackTool(const std::vector<std::string>& arguments, FILE* out, FILE* err);

}  // namespace tsumugi::tools
