// The set-up of the card screen's card bars: one picture, and a size and a
// position per bar type. It is built and kept with the screen; nothing draws
// it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tsumugi {

class CNameList;
class CPicture;

class CCardBarPrint {
 public:
  static constexpr int32_t kMaxTypes = 64;

  struct SBarType {
    int32_t sizeX = 100, sizeY = 30, printX = 0, printY = 0;
  };

  CCardBarPrint();
  ~CCardBarPrint();
  CCardBarPrint(const CCardBarPrint&) = delete;
  CCardBarPrint& operator=(const CCardBarPrint&) = delete;

  // "cardBarTate", the picture "filenameCardBar", "cardBarTypeNumber" and per
  // type its size and position, each repeating the type before it.
  void Init(const CNameList* list);
  void Release();

  int32_t vertical = 0;
  std::unique_ptr<CPicture> picture;
  std::vector<SBarType> types;
};

}  // namespace tsumugi
