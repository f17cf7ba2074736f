// The settings of one picture button, read from a setup list under a name
// prefix ("%sClickSound" read with "ok" is the key "okClickSound") and copied
// into a CCommonButton. Loading reads the position, the cancel switch, the
// picture name, the four sounds, the two waits and the volume type; the other
// settings keep their defaults until the rest of the button reading lands with
// the interface parts.
#pragma once

#include <cstdint>

namespace tsumugi {

class CCommonButton;
class CNameList;

class CButtonSetup {
 public:
  static constexpr int kNameSize = 256;
  static constexpr int kStates = 4;
  static constexpr int kAccelKeys = 3;

  CButtonSetup() = default;
  virtual ~CButtonSetup();
  CButtonSetup(const CButtonSetup&) = delete;
  CButtonSetup& operator=(const CButtonSetup&) = delete;

  // Sets the defaults, then reads the keys under name from list (which stays
  // the caller's and must outlive the texts taken from it). Returns this.
  CButtonSetup* Load(const CNameList* list, const char* name);
  // Copies the settings into the button; its exists and enabled switches, id and
  // pictures are left alone.
  void CopyTo(CCommonButton* button) const;
  // Lets go of the setup list; texts taken from it are forgotten.
  void Release();

  const CNameList* list = nullptr;  // not owned
  int32_t clickTime = 8;
  int32_t sizeX = 16;
  int32_t sizeY = 16;
  int32_t printX = 0;
  int32_t printY = 0;
  const char* fileName = nullptr;  // inside the setup list
  int32_t checkPicX = 0;
  int32_t checkPicY = 0;
  int32_t checkDeltaX = 0;
  int32_t checkDeltaY = 0;
  int32_t checkSizeX = 16;
  int32_t checkSizeY = 16;
  int32_t animePattern[kStates] = {1, 1, 1, 1};
  int32_t animeSpeed[kStates] = {1, 1, 1, 1};
  int32_t animeType[kStates] = {1, 1, 1, 1};
  int32_t picSrcX[kStates] = {0, 16, 32, 48};
  int32_t picSrcY[kStates] = {};
  int32_t accelKey[kAccelKeys] = {};
  int32_t clickSound = 0;
  int32_t badSound = 0;
  int32_t enterSound = 0;
  int32_t exitSound = 0;
  int32_t enterWait = 0;
  int32_t exitWait = 0;
  int32_t printMode = 2;
  int32_t cancelFlag = 0;
  int32_t wheelUpFlag = 0;
  int32_t wheelDownFlag = 0;
  int32_t wheelReverseFlag = 0;
  int32_t tateYoko = 0;
  int32_t volumeType = 0;
  char name[kNameSize] = {};
};

}  // namespace tsumugi
