// savdump SLOT.sav: prints a save slot's chunks, every "GAMESTATUS" field by
// name and what the other chunks hold; exits with 1 and names the damage when
// the slot is not sound.
#include <cstdio>

#include "lib/SaveSlotDump.h"
#include "lib/ToolCommandLine.h"

int main(int argc, char** argv) {
  using namespace tsumugi;
  const tools::SToolUsage usage{
      "savdump", "usage: savdump SLOT.sav\n",
      "Prints a save slot's chunks, every GAMESTATUS field by name and what the other\n"
      "chunks hold. A damaged slot is listed up to the damage, which is named on\n"
      "stderr (status 1); an unreadable file gives the status 2.\n"};
  int status = 0;
  const auto arguments = tools::ReadOperands(argc, argv, usage, 1, &status);
  return arguments ? tools::DumpSaveSlot((*arguments)[0], stdout, stderr) : status;
}
