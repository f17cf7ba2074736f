#include "ui/CButtonSetup.h"

#include <cstring>
#include <string>

#include "ui/CCommonButton.h"
#include "ui/SetupRead.h"

namespace tsumugi {

CButtonSetup::~CButtonSetup() = default;

CButtonSetup* CButtonSetup::Load(const CNameList* setupList, const char* prefix) {
  name[0] = '\0';
  if (prefix) {
    std::strncpy(name, prefix, kNameSize - 2);
    name[kNameSize - 2] = '\0';
  }
  list = setupList;
  const std::string p = name;
  auto readInt = [&](const char* suffix, int32_t def) { return ReadSetupInt(list, p + suffix, def); };
  printX = readInt("PrintX", 0);
  printY = readInt("PrintY", 0);
  cancelFlag = readInt("IsCancelButton", 0);
  clickSound = readInt("ClickSound", 0);
  badSound = readInt("BadSound", 0);
  enterSound = readInt("EnterSound", 0);
  exitSound = readInt("ExitSound", 0);
  volumeType = readInt("VolumeType", 0);
  enterWait = readInt("EnterWait", 0);
  exitWait = readInt("ExitWait", 0);
  fileName = ReadSetupText(list, p + "Filename", nullptr);
  return this;
}

void CButtonSetup::CopyTo(CCommonButton* button) const {
  if (!button) return;
  button->printX = printX;
  button->printY = printY;
  button->SetSize(sizeX, sizeY);
  button->clickTime = clickTime;
  button->printMode = printMode;
  button->cancelFlag = cancelFlag;
  button->wheelUpFlag = wheelUpFlag;
  button->wheelDownFlag = wheelDownFlag;
  button->wheelReverseFlag = wheelReverseFlag;
  for (int i = 0; i < kAccelKeys; ++i) button->accelKey[i] = accelKey[i];
  for (int i = 0; i < kStates; ++i) {
    button->animePattern[i] = animePattern[i];
    button->animeSpeed[i] = animeSpeed[i];
    button->animeType[i] = animeType[i];
    button->picSrcX[i] = picSrcX[i];
    button->picSrcY[i] = picSrcY[i];
  }
  button->pictureName = fileName;
  button->checkSizeX = checkSizeX;
  button->checkSizeY = checkSizeY;
  button->checkPicX = checkPicX;
  button->checkPicY = checkPicY;
  button->checkDeltaX = checkDeltaX;
  button->checkDeltaY = checkDeltaY;
  button->tateYoko = tateYoko;
  button->clickSound = clickSound;
  button->badSound = badSound;
  button->enterSound = enterSound;
  button->exitSound = exitSound;
  button->enterWait = enterWait;
  button->exitWait = exitWait;
  button->volumeType = volumeType;
}

void CButtonSetup::Release() {
  list = nullptr;
  fileName = nullptr;
}

}  // namespace tsumugi
