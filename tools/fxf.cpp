// fxf: writes and reads the scrambled form of a text list.
//   fxf scramble IN.xtx OUT.fxf
//   fxf unscramble IN.fxf OUT.xtx
// The output is written through a temporary file and renamed into place.
#include <cstdio>
#include <cstring>

#include "data/ListScramble.h"
#include "lib/ToolFiles.h"

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "scramble") != 0 && std::strcmp(argv[1], "unscramble") != 0)) {
    std::fprintf(stderr, "usage: fxf scramble IN.xtx OUT.fxf | fxf unscramble IN.fxf OUT.xtx\n");
    return 2;
  }
  auto bytes = tsumugi::tools::ReadWholeFile(argv[2]);
  if (!bytes) {
    std::fprintf(stderr, "fxf: cannot read %s\n", argv[2]);
    return 1;
  }
  // The transform is its own inverse: both directions are the same pass.
  tsumugi::ScrambleListBytes(bytes->data(), bytes->size());
  if (!tsumugi::tools::WriteWholeFile(argv[3], *bytes)) {
    std::fprintf(stderr, "fxf: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
