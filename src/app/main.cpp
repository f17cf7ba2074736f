// The program: one game, run in the folder given as the only argument (or the
// executable's own folder).
#include "app/Entry.h"
#include "base/ErrorReport.h"
#include "data/AtomicFile.h"
#include "host/MessageBoxErrorReports.h"
#include "host/sdl/SdlHost.h"

int main(int argc, char** argv) {
  tsumugi::CSdlHost host;
  tsumugi::SetHost(host.Seam());
  // What the lower layers report reaches the player in a box; the program's
  // boxes write their line to stderr themselves.
  tsumugi::CMessageBoxErrorReports errorReports(false);
  tsumugi::SetErrorReportSink(&errorReports);
  // The slow last steps of saving (the sync to the disk, the rename) never hold up a frame.
  tsumugi::SetBackgroundWrites(true);
  const int status = tsumugi::RunGame(argc > 1 ? argv[1] : nullptr);
  tsumugi::SetErrorReportSink(nullptr);
  return status;
}
