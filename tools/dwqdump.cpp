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
// looked for, where, and why; the exit status is then 1.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "graphics/PictureSettings.h"
#include "host/headless/HeadlessHost.h"
#include "lib/DwqDump.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: dwqdump [--indices] PICTURE.dwq OUT.png\n"
               "       dwqdump [--indices] [--pack-level N] GAMEFOLDER NAME OUT.png\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tsumugi;
  tools::SDwqDumpRequest request;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--indices") {
      request.keepIndices = true;
    } else if (a == "--pack-level" && i + 1 < argc) {
      char* end = nullptr;
      long v = std::strtol(argv[++i], &end, 10);
      if (!end || *end || v < 0 || v > kMaxDwqPackLevels) return Usage();
      request.packLevels = static_cast<int>(v);
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage();
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() == 2) {
    request.picturePath = positional[0];
  } else if (positional.size() == 3) {
    request.gameFolder = positional[0];
    request.name = positional[1];
  } else {
    return Usage();
  }
  request.outPath = positional.back();
  CHeadlessHost host;
  host.Install();
  return tools::DumpDwq(request, stdout, stderr);
}
