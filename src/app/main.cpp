// The program: one game, run in the folder given as the only argument (or the
// executable's own folder).
#include "app/Entry.h"
#include "host/sdl/SdlHost.h"

int main(int argc, char** argv) {
  tsumugi::CSdlHost host;
  tsumugi::SetHost(host.Seam());
  return tsumugi::RunGame(argc > 1 ? argv[1] : nullptr);
}
