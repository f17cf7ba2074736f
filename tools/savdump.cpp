// savdump SLOT.sav: prints a save slot's chunks, every "GAMESTATUS" field by
// name and what the other chunks hold; exits with 1 and names the damage when
// the slot is not sound.
#include <cstdio>

#include "lib/SaveSlotDump.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: savdump SLOT.sav\n");
    return 2;
  }
  return tsumugi::tools::DumpSaveSlot(argv[1], stdout, stderr);
}
