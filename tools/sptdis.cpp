// sptdis: prints a compiled script file in the script text form (UTF-8) on
// standard output. Assembling that text with sptasm gives the same file bytes,
// for any file, damaged ones included (their unreadable parts come out as raw
// words).
//   sptdis IN.spt
#include <cstdio>
#include <string>

#include "lib/ScriptDisassembler.h"
#include "lib/ToolCommandLine.h"
#include "lib/ToolFiles.h"

int main(int argc, char** argv) {
  const tsumugi::tools::SToolUsage usage{
      "sptdis", "usage: sptdis IN.spt\n",
      "Prints a compiled script in the script text form (UTF-8); sptasm makes the\n"
      "same file bytes of that text, for any file. tools/README.md describes the form.\n"};
  int status = 0;
  if (!tsumugi::tools::ReadOperands(argc, argv, usage, 1, &status)) return status;
  auto bytes = tsumugi::tools::ReadWholeFile(argv[1]);
  if (!bytes) {
    std::fprintf(stderr, "sptdis: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text = tsumugi::tools::DisassembleScript(*bytes);
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "sptdis: cannot write the text\n");
    return 1;
  }
  return 0;
}
