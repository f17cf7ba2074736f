// The settings of one picture button, read from a setup list under a name
// prefix ("%sClickSound" read with "ok" is the key "okClickSound") and copied
// into a CCommonButton. A row of buttons reads each setup with the one before
// as its template: an unplaced button lands one step (by default one size)
// right of and below its predecessor and inherits its size, sheet cells,
// sounds and animation, so a layout gives only what differs.
#pragma once

#include <cstdint>

#include "ui/ButtonLook.h"

namespace tsumugi {

class CCommonButton;
class CNameList;

class CButtonSetup : public SButtonLook {
 public:
  static constexpr int kNameSize = 256;

  CButtonSetup() = default;
  virtual ~CButtonSetup();
  CButtonSetup(const CButtonSetup&) = delete;
  CButtonSetup& operator=(const CButtonSetup&) = delete;

  // Sets the defaults (from previous when given, its position moved by step,
  // which defaults to previous's size), then reads the keys under name from
  // list (which stays the caller's and must outlive the texts taken from it).
  // With reset and the program-wide copy mode on, the state sources start
  // again from this button's own size. Returns this.
  CButtonSetup* Load(const CNameList* list, const char* name, const CButtonSetup* previous = nullptr,
                     const int32_t* step = nullptr, int32_t reset = 0);
  // Reads the position keys again under the setup's own name with (x, y) as
  // the defaults.
  void ReadPrintPos(int32_t x, int32_t y);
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
  int32_t checkSizeX = 16;
  int32_t checkSizeY = 16;
  int32_t picSrcX[kStates] = {0, 16, 32, 48};
  int32_t picSrcY[kStates] = {};
  int32_t accelKey[kAccelKeys] = {};  // 0 none; a code 1-255 (a letter gives its character code)
  char name[kNameSize] = {};
};

}  // namespace tsumugi
