/*
 * Builds the demo's default system file in memory and writes its image to disk.
 * WriteDemoSystemFile fills in defaults, sizes the CG flags from the list files found in the game
 * folder, applies both seed functions and copies the finished image out. The list files must
 * therefore be in place before it runs.
 */
#include "lib/DemoSystemFile.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "data/CCGList.h"
#include "data/CCommonSystemFile.h"
#include "lib/DemoExtrasScreens.h"
#include "lib/ToolFiles.h"

namespace tsumugi::tools {

void SeedDemoExtras(CCommonSystemFile& file) {
  uint8_t* vars = file.Section(CCommonSystemFile::kSystemVar) + CCommonSystemFile::kHeaderSize;
  // Variables are numbered from 200 and take four little-endian bytes each after the section
  // header: 200 lies at offset 0, 203 at 12. A lower number would land before them.
  const auto setVar = [vars](int number, int32_t value) { WriteLE32(vars + 4 * (number - 200), value); };
  setVar(kDemoHintGroup1Var, 1);
  setVar(kDemoZukanSeenVar, kDemoZukanSeenAtStart);
  // Achievement 1 averages value 0 (the story's end sets it), achievement 2
  // values 1 and 2, achievement 3 value 3.
  file.SetAchievement(1, 100);
  file.SetAchievement(2, 100);
  file.SetAchievement(3, 40);
  file.SetTermFlag(0, 1);
  file.SetTermFlag2(0, 1);
  file.SetTermFlag(1, 1);
}

namespace {

// The rows of the system file's CG flags, as the engine counts them at start:
// the CG lists spt\cglist01.xtx on without a gap.
int CgFlagRows(const std::filesystem::path& gameFolder) {
  int found = 0;
  for (int n = 1; n <= CCGList::kMaxListCount; ++n) {
    std::string name = CCGList::ListFileName(n);
    std::replace(name.begin(), name.end(), '\\', '/');
    // The first gap ends the count: with lists 1, 2 and 4 present, found stays 2.
    if (!std::filesystem::exists(gameFolder / name)) break;
    found = n;
  }
  return CCGList::FlagRowsFor(found);
}

}  // namespace

void SeedDemoGalleries(CCommonSystemFile& file) {
  file.SetCGFlag(kDemoOpenSceneryList, kDemoOpenSceneryFirst);
  file.SetCGFlag(kDemoOpenSceneryList, kDemoOpenSceneryFirst + 1);
}

bool WriteDemoSystemFile(const std::filesystem::path& gameFolder, std::string* error) {
  CCommonSystemFile file("sysfile2");
  file.SetDefault();
  const int cgRows = CgFlagRows(gameFolder);
  file.SetFlagSizes(1, cgRows, cgRows);
  SeedDemoExtras(file);
  SeedDemoGalleries(file);
  // Comes after the last change and before the image is copied, so the bytes written include the
  // seeded data.
  file.PrepareSave();
  const std::vector<uint8_t> bytes(file.Image(), file.Image() + CCommonSystemFile::kFileSize);
  const std::filesystem::path target = gameFolder / "sav" / "sysfile2.org";
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  if (ec || !WriteWholeFile(target.string(), bytes)) {
    *error = "cannot write " + target.string();
    return false;
  }
  return true;
}

}  // namespace tsumugi::tools
