// dwqdump's work: a DWQ picture loaded through the engine's own loader and
// written as a PNG, the mask (when the picture has one) as its alpha channel.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tsumugi::tools {

struct SDwqDumpRequest {
  // One picture file (host path). When empty, `name` is loaded from `gameFolder`.
  std::string picturePath;
  // A game folder and a picture name as the game names it ("bg\bg01" or
  // "bg/bg01", UTF-8): looked up as "dwq\NAME.dwq" in the picture packs of
  // levels 0 .. packLevels - 1, then in the pack archive when the folder has
  // one, else among the loose files.
  std::string gameFolder;
  std::string name;
  std::string outPath;
  bool keepIndices = false;
  int packLevels = 0;
};

// Reads dwqdump's command line (the arguments after the program's name) into
// a request. False when it is not one of the usage's forms; *complaint then
// says what is wrong when there is more to say than the usage (a value of
// --pack-level that is missing, not a number or out of range; an unknown
// option), else is empty.
bool ReadDwqDumpArguments(const std::vector<std::string>& arguments, SDwqDumpRequest* request,
                          std::string* complaint);

// Loads the picture, writes the PNG and describes the picture in one line on
// out; 0. A picture that does not load gives one line on err naming what was
// looked for, where, and why it failed (not in the pack, no such file, not a
// DWQ picture, a damaged body; a name missing from the levels searched also
// says which higher picture pack levels hold it), and 1. What the engine
// writes meanwhile on the process's standard output (its pack lookups'
// diagnostics) is kept out of the tool's output; its lines on stderr that say
// more go to err.
// A host must be installed; the working folder is the same afterwards.
int DumpDwq(const SDwqDumpRequest& request, FILE* out, FILE* err);

}  // namespace tsumugi::tools
