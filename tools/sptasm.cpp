// sptasm: assembles a script from its text form (UTF-8) into a compiled,
// scrambled script file.
//   sptasm SOURCE OUT.spt
// Errors are printed as "file:line: message" and give a non-zero exit; the
// output is written through a temporary file and renamed into place, so a
// failed run leaves any previous OUT.spt as it was.
#include <cstdio>
#include <string>

#include "lib/ScriptAssembler.h"
#include "lib/ToolCommandLine.h"
#include "lib/ToolFiles.h"

int main(int argc, char** argv) {
  const tsumugi::tools::SToolUsage usage{
      "sptasm", "usage: sptasm SOURCE OUT.spt\n",
      "Assembles a script from its text form (UTF-8) into a compiled, scrambled\n"
      "script file. Errors are printed as file:line: message (status 1); a failed run\n"
      "leaves OUT.spt as it was. tools/README.md describes the text form.\n"};
  int status = 0;
  if (!tsumugi::tools::ReadOperands(argc, argv, usage, 2, &status)) return status;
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
