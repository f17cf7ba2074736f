// The settings that the animated picture part and the animated layer share,
// read under a name prefix: "%sPrintX", "%sPrintY", "%sType", "%sPattern",
// "%sSpeed", "%sSizeX", "%sSizeY" and the picture name "filename%s".
#pragma once

#include <cstdint>

namespace tsumugi {

class CNameList;

struct SAnimeSettings {
  // Reads the keys under name from list (kept, not owned); missing keys keep
  // the defaults below.
  void Read(const CNameList* list, const char* name);

  int32_t printX = 0;
  int32_t printY = 0;
  int32_t type = 1;
  int32_t pattern = 1;  // frames of one animation
  int32_t speed = 1;
  int32_t onceFlag = 0;  // the types 2, 4, 6 and 8 play once
  int32_t sizeX = 16;    // frame width
  int32_t sizeY = 16;
  const char* fileName = "ta_anime";  // inside the setup list, or the default
  const CNameList* setupList = nullptr;
};

}  // namespace tsumugi
