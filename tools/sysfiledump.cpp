// sysfiledump FILE.sav: prints a system file's sections, its "SYSTEM DATA" fields
// by name and how many bits of each bit array are set.
#include <cstdio>

#include "lib/SystemFileDump.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sysfiledump FILE.sav\n");
    return 2;
  }
  return tsumugi::tools::DumpSystemFile(argv[1], stdout, stderr);
}
