#include "lib/DemoSystemFile.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/ByteOrder.h"
#include "data/CCommonSystemFile.h"
#include "lib/DemoExtrasScreens.h"
#include "lib/ToolFiles.h"

namespace tsumugi::tools {

void SeedDemoExtras(CCommonSystemFile& file) {
  uint8_t* vars = file.Section(CCommonSystemFile::kSystemVar) + CCommonSystemFile::kHeaderSize;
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
// one a CG list, spt\cglist01.xtx on without a gap, 20 when there is none.
int CgFlagRows(const std::filesystem::path& gameFolder) {
  int found = 0;
  for (int n = 1; n <= 99; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "cglist%02d.xtx", n);
    if (!std::filesystem::exists(gameFolder / "spt" / name)) break;
    found = n;
  }
  return found > 0 ? found : 20;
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
