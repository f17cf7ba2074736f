#include "lib/DemoSystemFile.h"

#include <cstdint>
#include <vector>

#include "data/CCommonSystemFile.h"
#include "lib/ToolFiles.h"

namespace tsumugi::tools {

bool WriteDemoSystemFile(const std::filesystem::path& gameFolder, std::string* error) {
  CCommonSystemFile file("sysfile2");
  file.SetDefault();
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
