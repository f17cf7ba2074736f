// dwqdump: loads a DWQ picture through the engine's own loader and writes it
// as a PNG, the mask (when the picture has one) as its alpha channel.
//   dwqdump [--indices] PICTURE.dwq OUT.png
//   dwqdump [--indices] [--pack-level N] GAMEFOLDER NAME OUT.png
// The first form loads one file; the second loads NAME (as the game names it,
// e.g. "bg\bg01" or "sys/button") the way the game does: from the picture
// packs of levels 0 .. N - 1 when there are any, then from the pack archive
// when the folder has one, else the loose file "dwq\NAME.dwq".
// --indices loads 8-bit bodies as indices (the PNG shows them through the palette).
// A picture that does not load is named on stderr in one line: what was
// looked for, where, and why; the exit status is then 1. --help or -h gives the
// usage on stdout; a command line that is none of the forms above gives it on
// stderr (after what is wrong with it, such as a --pack-level that is no number
// from 0 to 100) and the status 2.
#include <cstdio>
#include <string>
#include <vector>

#include "host/headless/HeadlessHost.h"
#include "lib/DwqDump.h"
#include "lib/ToolCommandLine.h"

int main(int argc, char** argv) {
  using namespace tsumugi;
  const tools::SToolUsage usage{
      "dwqdump",
      "usage: dwqdump [--indices] PICTURE.dwq OUT.png\n"
      "       dwqdump [--indices] [--pack-level N] GAMEFOLDER NAME OUT.png\n",
      "Writes a DWQ picture as a PNG (the mask as its alpha channel) and describes it\n"
      "in one line. The first form loads one file; the second loads NAME (\"bg/bg01\")\n"
      "the way the game does: from the picture packs of levels 0 .. N - 1 (N is 0 to\n"
      "100, default 0), then from iospack.zuq when GAMEFOLDER has one, else the loose\n"
      "dwq/NAME.dwq. --indices loads 8-bit bodies as indices. tools/README.md tells more.\n"};
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (tools::AsksForHelp(arguments)) return tools::PrintHelp(usage, stdout);
  tools::SDwqDumpRequest request;
  std::string complaint;
  if (!tools::ReadDwqDumpArguments(arguments, &request, &complaint))
    return tools::RefuseCommandLine(usage, complaint, stderr);
  CHeadlessHost host;
  host.Install();
  return tools::DumpDwq(request, stdout, stderr);
}
