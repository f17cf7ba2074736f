// The program: one game, run in the folder given as the only argument (or the
// executable's own folder); --help and --version answer without a game.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Entry.h"
#include "app/OutOfMemoryEnd.h"
#include "base/ErrorReport.h"
#include "data/AtomicFile.h"
#include "host/MessageBoxErrorReports.h"
#include "host/sdl/SdlHost.h"

int main(int argc, char** argv) {
  const tsumugi::SCommandLine line =
      tsumugi::ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
  if (line.status >= 0) return line.status;
  int status = 0;
  try {
    tsumugi::CSdlHost host;
    tsumugi::SetHost(host.Seam());
    // What the lower layers report reaches the player in a box; the program's
    // boxes write their line to stderr themselves.
    tsumugi::CMessageBoxErrorReports errorReports(false);
    tsumugi::SetErrorReportSink(&errorReports);
    // The slow last steps of saving (the sync to the disk, the rename) never hold up a frame.
    tsumugi::SetBackgroundWrites(true);
    status = tsumugi::RunGameReadyForShortMemory(line.gameFolder ? line.gameFolder->c_str() : nullptr);
    tsumugi::SetErrorReportSink(nullptr);
  } catch (const std::bad_alloc&) {
    // Memory ran out before the game could begin (the host or the boxes).
    tsumugi::SetErrorReportSink(nullptr);
    tsumugi::SetHost({});
    status = tsumugi::OutOfMemoryAtStart();
  }
  return status;
}
