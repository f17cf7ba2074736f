// The processing-load display: the milliseconds the previous frame took, as
// two digits beside a blinking mark, from the game's setup list
// ("fukaFontSizeX", "fukaFuntSizeY", "fukaPrintX", "fukaPrintY",
// "fukaFileName"). The font picture has the marks in row 0 (cells 0, 11, 13)
// and the digits 0-9 in row 1. The frame routine writes the times.
#pragma once

#include <cstdint>

namespace tsumugi {

class CNameList;
class CPicture;

class CFukaPrint {
 public:
  // The list stays the caller's and must outlive the display. The font comes
  // from the game's system picture cache.
  explicit CFukaPrint(const CNameList* gameList);
  virtual ~CFukaPrint();
  CFukaPrint(const CFukaPrint&) = delete;
  CFukaPrint& operator=(const CFukaPrint&) = delete;

  // The frame's start and end, stamped with the game's millisecond clock.
  void StartFrame(uint32_t now) { frameStartTime = now; }
  void EndFrame(uint32_t now) { lastProcessingTime = now - frameStartTime; }
  // Draws the previous frame's time and the mark, and lists the rectangle.
  void Print();

  const CNameList* setupList = nullptr;  // not owned
  CPicture* fontPicture = nullptr;       // from the system picture cache, not owned
  uint32_t frameStartTime = 0;           // milliseconds, written by the frame
  uint32_t lastProcessingTime = 0;       // milliseconds, written by the frame
  int32_t x = 0;
  int32_t y = 0;
  int32_t cellWidth = 16;
  int32_t cellHeight = 16;
  int32_t blinkCounter = 0;  // 0 to 19
  const char* fontName = "nekofont";
};

}  // namespace tsumugi
