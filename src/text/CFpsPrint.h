// The frame-rate display: frames per second, measured once a second on the
// local time of day, as up to three digits from row 1 of a digit picture
// ("fpsFontSizeX", "fpsFuntSizeY", "FpsPrintX", "FpsPrintY", "fpsFileName" of
// the game's setup list). The frame routine counts and draws it.
#pragma once

#include <cstdint>

namespace tsumugi {

class CNameList;
class CPicture;
struct SLocalTime;

// The local time of day in milliseconds: ((h x 3600 + m x 60 + s) x 1000 + ms).
int64_t GetDayMilliseconds(const SLocalTime& time);
// The same from the host clock; 0 without one.
int64_t GetDayMilliseconds();

class CFpsPrint {
 public:
  // The list stays the caller's and must outlive the display. The digits come
  // from the game's system picture cache; the last measurement is now.
  explicit CFpsPrint(const CNameList* gameList);
  virtual ~CFpsPrint();
  CFpsPrint(const CFpsPrint&) = delete;
  CFpsPrint& operator=(const CFpsPrint&) = delete;

  // Counts the frame and, once at least 1000 ms have passed since the last
  // measurement, sets the rate (at most 999). A clock that went back (past
  // midnight) keeps the shown rate.
  void CountFrame(int64_t now);
  // Draws the rate and lists the rectangle.
  void Print();

  const CNameList* setupList = nullptr;  // not owned
  CPicture* digitPicture = nullptr;      // from the system picture cache, not owned
  int64_t lastMeasurement = 0;
  int32_t shownRate = 0;
  int32_t frames = 0;
  int32_t x = 0;
  int32_t y = 0;
  int32_t digitWidth = 16;
  int32_t digitHeight = 16;
  const char* pictureName = "nekofont";
};

}  // namespace tsumugi
