#include "lib/DemoSystemFile.h"

#include <cstdint>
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

bool WriteDemoSystemFile(const std::filesystem::path& gameFolder, std::string* error) {
  CCommonSystemFile file("sysfile2");
  file.SetDefault();
  SeedDemoExtras(file);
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
