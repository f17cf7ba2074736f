// sptasm: assembles a script from its text form (UTF-8) into a compiled,
// scrambled script file.
//   sptasm SOURCE OUT.spt
// Errors are printed as "file:line: message" and give a non-zero exit; the
// output is written through a temporary file and renamed into place, so a
// failed run leaves any previous OUT.spt as it was.
#include <cstdio>
#include <string>

#include "lib/ScriptAssembler.h"
#include "lib/ToolFiles.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sptasm SOURCE OUT.spt\n");
    return 2;
  }
  auto source = tsumugi::tools::ReadWholeFile(argv[1]);
  if (!source) {
    std::fprintf(stderr, "sptasm: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text(source->begin(), source->end());
  tsumugi::tools::SAssembled assembled = tsumugi::tools::AssembleScript(text, argv[1]);
  if (!assembled.Ok()) {
    for (const auto& e : assembled.errors) std::fprintf(stderr, "%s\n", e.c_str());
    return 1;
  }
  if (!tsumugi::tools::WriteWholeFile(argv[2], tsumugi::tools::ScriptFileBytes(assembled))) {
    std::fprintf(stderr, "sptasm: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
