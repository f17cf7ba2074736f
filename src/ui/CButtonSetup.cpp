/*
 * Builds one button's settings in layers: defaults first, then whatever keys the list gives under
 * the prefix. Load writes each default into its member and passes that member as the fallback of
 * its own key, so a missing key keeps the default. Sizes are read early because the check size and
 * the state sources fall back on them. CopyTo then hands the result to a button, in an order that
 * its SetSize dictates.
 */
#include "ui/CButtonSetup.h"

#include <cstring>
#include <string>

#include "ui/CCommonButton.h"
#include "ui/CopyMode.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

// An accelerator value: a decimal virtual-key code, or a single character whose
// code is taken. A value starting with the digit 0 is 0 (no key). The character
// is read as an unsigned byte, so the code always lies in 0-255.
int32_t ReadAccelKey(const CNameList* list, const std::string& key, int32_t def) {
  const char* value = ReadSetupText(list, key, nullptr);
  if (!value) return def;
  const int32_t number = ReadSetupInt(list, key, def);
  // A number is taken as it is, so "65" gives 65. When the number comes out 0, the first character
  // tells a written 0 or an empty value from a letter: "A" gives 65 as well.
  if (number != 0 || value[0] == '0' || value[0] == '\0') return number;
  return static_cast<int32_t>(static_cast<unsigned char>(value[0]));
}

}  // namespace

CButtonSetup::~CButtonSetup() = default;

CButtonSetup* CButtonSetup::Load(const CNameList* setupList, const char* prefix, const CButtonSetup* previous,
                                 const int32_t* step, int32_t reset) {
  // A null prefix leaves the name empty, so the keys are then read without a prefix. Longer
  // prefixes are cut to 254 bytes.
  name[0] = '\0';
  if (prefix) {
    std::strncpy(name, prefix, kNameSize - 2);
    name[kNameSize - 2] = '\0';
  }
  list = setupList;

  // Defaults: the previous button's settings, moved on by one step, or the
  // built-in ones.
  if (previous) {
    // A given step must hold two values, x then y. Without one, a button after one at x 100 with
    // width 80 defaults to x 180, and it moves down by the height as well; a step of {0, 40} keeps
    // the column and goes 40 down.
    const int32_t stepX = step ? step[0] : previous->sizeX;
    const int32_t stepY = step ? step[1] : previous->sizeY;
    clickTime = previous->clickTime;
    sizeX = previous->sizeX;
    sizeY = previous->sizeY;
    printX = previous->printX + stepX;
    printY = previous->printY + stepY;
    fileName = previous->fileName;
    checkPicX = previous->checkPicX;
    checkPicY = previous->checkPicY;
    checkDeltaX = previous->checkDeltaX;
    checkDeltaY = previous->checkDeltaY;
    clickSound = previous->clickSound;
    badSound = previous->badSound;
    enterSound = previous->enterSound;
    exitSound = previous->exitSound;
    enterWait = previous->enterWait;
    exitWait = previous->exitWait;
    printMode = previous->printMode;
    volumeType = previous->volumeType;
    tateYoko = previous->tateYoko;
  } else {
    clickTime = 8;
    sizeX = sizeY = 16;
    printX = printY = 0;
    fileName = nullptr;
    checkPicX = checkPicY = checkDeltaX = checkDeltaY = 0;
    clickSound = badSound = enterSound = exitSound = 0;
    enterWait = exitWait = 0;
    printMode = 2;
    volumeType = 0;
    tateYoko = 0;
  }
  // Triggers are not inherited: otherwise one right click, wheel turn or key would set off every
  // button that took its defaults from the same predecessor.
  cancelFlag = wheelUpFlag = wheelDownFlag = wheelReverseFlag = 0;
  for (int32_t& key : accelKey) key = 0;

  const std::string p = name;
  auto readInt = [&](const char* suffix, int32_t def) { return ReadSetupInt(list, p + suffix, def); };
  auto readNumbered = [&](const char* suffix, int k, int32_t def) {
    return ReadSetupInt(list, p + suffix + std::to_string(k), def);
  };

  clickTime = readInt("ClickTime", clickTime);
  sizeX = readInt("SizeX", sizeX);
  sizeY = readInt("SizeY", sizeY);
  printX = readInt("PrintX", printX);
  printY = readInt("PrintY", printY);
  checkDeltaX = readInt("checkDeltaX", checkDeltaX);
  checkDeltaY = readInt("checkDeltaY", checkDeltaY);
  checkPicX = readInt("checkPicX", checkPicX);
  checkPicY = readInt("checkPicY", checkPicY);
  // The hit rectangle is this button's own size unless given: never the
  // previous button's check size.
  checkSizeX = readInt("checkSizeX", sizeX);
  checkSizeY = readInt("checkSizeY", sizeY);
  printMode = readInt("PrintMode", printMode);
  cancelFlag = readInt("IsCancelButton", 0);
  wheelUpFlag = readInt("IsUpButton", 0);
  wheelDownFlag = readInt("IsDownButton", 0);
  wheelReverseFlag = readInt("UpDownReverse", 0);
  for (int i = 0; i < kAccelKeys; ++i) {
    accelKey[i] = ReadAccelKey(list, p + "AccelKey" + std::to_string(i + 1), 0);
  }
  // This matters only with a previous button: its source cells are then ignored and the states
  // start at 0, 1, 2 and 3 times this button's own width.
  const bool ownSources = reset && TheButtonCopyMode != 0;
  for (int k = 0; k < kStates; ++k) {
    int32_t patternDef = 1, speedDef = 1, typeDef = 1;
    int32_t srcXDef = sizeX * k, srcYDef = 0;
    if (previous) {
      patternDef = previous->animePattern[k];
      speedDef = previous->animeSpeed[k];
      typeDef = previous->animeType[k];
      if (!ownSources) {
        srcXDef = previous->picSrcX[k];
        srcYDef = previous->picSrcY[k];
      }
    } else if (k > 0) {
      // A key given for the first state alone sets all four.
      patternDef = animePattern[k - 1];
      speedDef = animeSpeed[k - 1];
      typeDef = animeType[k - 1];
    }
    // Without a previous button, the value read here becomes the next state's default, so an
    // AnimePattern2 of 4 also covers states 3 and 4 unless they have their own keys.
    animePattern[k] = readNumbered("AnimePattern", k + 1, patternDef);
    animeSpeed[k] = readNumbered("AnimeSpeed", k + 1, speedDef);
    animeType[k] = readNumbered("AnimeType", k + 1, typeDef);
    picSrcX[k] = readNumbered("PicSrcX", k + 1, srcXDef);
    picSrcY[k] = readNumbered("PicSrcY", k + 1, srcYDef);
  }
  tateYoko = readInt("TateYoko", tateYoko);
  clickSound = readInt("ClickSound", clickSound);
  badSound = readInt("BadSound", badSound);
  enterSound = readInt("EnterSound", enterSound);
  exitSound = readInt("ExitSound", exitSound);
  volumeType = readInt("VolumeType", volumeType);
  enterWait = readInt("EnterWait", enterWait);
  exitWait = readInt("ExitWait", exitWait);
  // An inherited file name still points into the list the previous setup took it from, so that
  // list must stay alive too.
  fileName = ReadSetupText(list, p + "Filename", fileName);
  return this;
}

// Replaces only the position and uses the list kept by Load, which Release drops; the passed x and
// y, not the current position, stand in for missing keys.
void CButtonSetup::ReadPrintPos(int32_t x, int32_t y) {
  const std::string p = name;
  printX = ReadSetupInt(list, p + "PrintX", x);
  printY = ReadSetupInt(list, p + "PrintY", y);
}

void CButtonSetup::CopyTo(CCommonButton* button) const {
  if (!button) return;
  // The look first: SetSize lays out the state sources by its tateYoko.
  static_cast<SButtonLook&>(*button) = *this;
  button->printX = printX;
  button->printY = printY;
  // SetSize overwrites the check size and all the state sources, so both are copied after it;
  // moved earlier, they would be lost.
  button->SetSize(sizeX, sizeY);
  button->clickTime = clickTime;
  for (int i = 0; i < kAccelKeys; ++i) button->accelKey[i] = accelKey[i];
  for (int i = 0; i < kStates; ++i) {
    button->picSrcX[i] = picSrcX[i];
    button->picSrcY[i] = picSrcY[i];
  }
  button->pictureName = fileName;
  button->checkSizeX = checkSizeX;
  button->checkSizeY = checkSizeY;
}

// The numbers stay, so a later CopyTo still passes on sizes, sounds and animation, but a null file
// name.
void CButtonSetup::Release() {
  list = nullptr;
  fileName = nullptr;
}

}  // namespace tsumugi
