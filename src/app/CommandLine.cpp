/*
 * Turns the program's arguments into either a game folder to run or a finished answer with its
 * exit status, and holds the texts printed along the way. ReadCommandLine returns instead of
 * exiting, so its caller must look at the status first: -1 means go on to the game. SayNoGameFound
 * stands apart because RunGame looks for a game only after it has changed the working folder.
 */
#include "app/CommandLine.h"

#ifndef TSUMUGI_VERSION
#error "the build gives the program's version as TSUMUGI_VERSION"
#endif

namespace tsumugi {
namespace {

constexpr const char* kUsage =
    "usage: tsumugi [GAME_FOLDER]\n"
    "       tsumugi --help | --version\n";

// Starts with an empty line because it is printed straight after kUsage. The exit statuses and
// game files named here are decided in Entry.cpp and must be kept in step with it.
constexpr const char* kHelp =
    "\n"
    "Runs the game in GAME_FOLDER, or without it the game in the program's own\n"
    "folder. A game folder holds the game's setup list init/mainControl.xtx (or\n"
    "init2/mainControl.fxf) or its pack iospack.zuq; it is the working folder while\n"
    "the game runs.\n"
    "\n"
    "The player's data goes where the game's setup list \"game\" puts it: into \"sav\"\n"
    "in the game folder (\"saveFolderType\" 0, the default), else into\n"
    "COMPANY/GAME/sav (\"saveCompanyFolder\", \"saveGameFolder\") under the documents\n"
    "folder (\"saveFolderType\" 1) or the data folder (any other type).\n"
    "\n"
    "Environment:\n"
    "  XDG_RUNTIME_DIR  the folder of the lock that lets one copy of a game run at\n"
    "                   a time (/tmp when not set)\n"
    "  HOME             the home folder (else the user's entry in the system)\n"
    "  XDG_CONFIG_HOME  the folder of user-dirs.dirs ($HOME/.config when not set),\n"
    "                   whose XDG_DOCUMENTS_DIR names the documents folder\n"
    "                   ($HOME/Documents when it names none)\n"
    "  XDG_DATA_HOME    the data folder ($HOME/.local/share when not set)\n"
    "  DISPLAY, WAYLAND_DISPLAY  the desktop the window opens on\n"
    "  SDL_VIDEODRIVER, SDL_AUDIODRIVER  SDL's video and audio drivers (\"dummy\":\n"
    "                   no window shown, no sound heard)\n"
    "  AUDIODEV         the sound device SDL's ALSA output opens\n"
    "\n"
    "Exit status: 0 when the game ran, 1 when its start was refused (a second copy,\n"
    "a failed start-up check), 2 when no game was found (the folder cannot be\n"
    "opened or holds none) or the command line is none of the above, 3 when\n"
    "memory ran out (the game said so and ended, its files kept whole).\n"
    "\n"
    "README.md of the tsumugi sources tells more.\n";

}  // namespace

const char* ProgramVersion() { return TSUMUGI_VERSION; }

SCommandLine ReadCommandLine(const std::vector<std::string>& arguments, FILE* out, FILE* err) {
  SCommandLine line;
  auto answers = [](const std::string& a) { return a == "--help" || a == "-h" || a == "--version"; };
  // Only a sole argument is answered here; "--help --version" falls through to the loop, which
  // refuses it at "--help".
  if (arguments.size() == 1 && answers(arguments[0])) {
    if (arguments[0] == "--version") {
      std::fprintf(out, "tsumugi %s\n", ProgramVersion());
    } else {
      std::fputs(kUsage, out);
      std::fputs(kHelp, out);
    }
    line.status = 0;
    return line;
  }
  // The first argument that does not fit ends the reading: "a b --help" takes a as the folder,
  // complains about b and never reaches "--help".
  for (const std::string& a : arguments) {
    std::string complaint;
    if (answers(a)) {
      complaint = a + " stands alone, with no other argument";
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" is too short to be an option and counts as a folder; a folder whose name begins
      // with a dash can be given as "./-name".
      complaint = "unknown option '" + a + "'";
    } else if (line.gameFolder) {
      complaint = "one game folder at most ('" + *line.gameFolder + "', then '" + a + "')";
    } else {
      line.gameFolder = a;
      continue;
    }
    std::fprintf(err, "tsumugi: %s\n", complaint.c_str());
    std::fputs(kUsage, err);
    // A fresh result drops any folder already accepted.
    return SCommandLine{kNoGameStatus, std::nullopt};
  }
  return line;
}

void SayNoGameFound(const std::string& folder, FILE* err) {
  std::fprintf(err,
               "tsumugi: no game found in the folder %s\n"
               "  (a game folder holds init/mainControl.xtx, init2/mainControl.fxf or iospack.zuq)\n"
               "Name the game's folder: tsumugi GAME_FOLDER (tsumugi --help tells more)\n",
               folder.c_str());
}

}  // namespace tsumugi
