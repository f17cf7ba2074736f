// sysfiledump FILE.sav: prints a system file's sections, its "SYSTEM DATA" fields
// by name and how many bits of each bit array are set.
#include <cstdio>

#include "lib/SystemFileDump.h"
#include "lib/ToolCommandLine.h"

int main(int argc, char** argv) {
  using namespace tsumugi;
  const tools::SToolUsage usage{
      "sysfiledump", "usage: sysfiledump FILE.sav\n",
      "Prints a system file's (\"sav/sysfile2.sav\") sections, its SYSTEM DATA fields\n"
      "by name and how many bits of each bit array are set.\n"};
  int status = 0;
  const auto arguments = tools::ReadOperands(argc, argv, usage, 1, &status);
  return arguments ? tools::DumpSystemFile((*arguments)[0], stdout, stderr) : status;
}
