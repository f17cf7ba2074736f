/*
 * Fills the settings of an animation from a setup list, building each key from the given name.
 */
#include "ui/SAnimeSettings.h"

#include <string>

#include "ui/SetupRead.h"

namespace tsumugi {

void SAnimeSettings::Read(const CNameList* list, const char* name) {
  setupList = list;
  const std::string p = name ? name : "";
  printX = ReadSetupInt(list, p + "PrintX", 0);
  printY = ReadSetupInt(list, p + "PrintY", 0);
  type = ReadSetupInt(list, p + "Type", 1);
  pattern = ReadSetupInt(list, p + "Pattern", 1);
  speed = ReadSetupInt(list, p + "Speed", 1);
  sizeX = ReadSetupInt(list, p + "SizeX", 16);
  sizeY = ReadSetupInt(list, p + "SizeY", 16);
  // Here the name follows the key word: "Bird" gives "BirdPrintX" but "filenameBird". The text is
  // not copied, so the list has to outlive it.
  fileName = ReadSetupText(list, "filename" + p, "ta_anime");
  onceFlag = (type == 2 || type == 4 || type == 6 || type == 8) ? 1 : 0;
}

}  // namespace tsumugi
