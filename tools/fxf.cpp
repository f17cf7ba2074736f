// fxf: writes and reads the scrambled form of a text list.
//   fxf scramble IN.xtx OUT.fxf
//   fxf unscramble IN.fxf OUT.xtx
// The output is written through a temporary file and renamed into place.
#include <cstdio>
#include <string>

#include "data/ListScramble.h"
#include "lib/ToolCommandLine.h"
#include "lib/ToolFiles.h"

int main(int argc, char** argv) {
  using namespace tsumugi;
  const tools::SToolUsage usage{
      "fxf", "usage: fxf scramble IN.xtx OUT.fxf\n       fxf unscramble IN.fxf OUT.xtx\n",
      "Writes the scrambled form of a text list (a setup list \"init2\\NAME.fxf\") or\n"
      "reads it back; the output is written through a temporary file.\n"};
  int status = 0;
  const auto arguments = tools::ReadOperands(argc, argv, usage, 3, &status);
  if (!arguments) return status;
  if ((*arguments)[0] != "scramble" && (*arguments)[0] != "unscramble")
    return tools::RefuseCommandLine(usage, "unknown command '" + (*arguments)[0] + "'", stderr);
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
