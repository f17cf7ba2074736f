// The processing-load display: the milliseconds each frame took, with a
// blinking mark, from the game's setup list ("fukaFontSizeX", "fukaFuntSizeY",
// "fukaPrintX", "fukaPrintY", "fukaFileName"). The frame writes the times and
// the blink counter; the drawing lands with the interface parts: for now Print
// draws nothing.
#pragma once

#include <cstdint>

namespace tsumugi {

class CNameList;
class CPicture;

class CFukaPrint {
 public:
  // The list stays the caller's and must outlive the display.
  explicit CFukaPrint(const CNameList* gameList);
  virtual ~CFukaPrint();
  CFukaPrint(const CFukaPrint&) = delete;
  CFukaPrint& operator=(const CFukaPrint&) = delete;

  void Print();

  const CNameList* setupList = nullptr;  // not owned
  CPicture* fontPicture = nullptr;       // from the system picture cache, not owned
  uint32_t frameStartTime = 0;           // milliseconds, written by the frame
  uint32_t lastProcessingTime = 0;       // milliseconds, written by the frame
  int32_t x = 0;
  int32_t y = 0;
  int32_t cellWidth = 16;
  int32_t cellHeight = 16;
  int32_t blinkCounter = 0;  // 0 to 19, written by the frame
  const char* fontName = "nekofont";
};

}  // namespace tsumugi
