/*
 * Measures the frame rate over stretches of at least one second and draws it with picture digits.
 * CountFrame is to be called once per frame with the time of day in milliseconds; Print shows the
 * last finished measurement, which is 0 until the first stretch ends.
 */
#include "text/CFpsPrint.h"

#include <algorithm>

#include "graphics/CPicture.h"
#include "graphics/CSystemPictureCache.h"
#include "graphics/ScreenPixels.h"
#include "host/Clock.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

// The digits stand this far apart whatever the digit width.
constexpr int32_t kDigitStep = 16;
constexpr int32_t kHighestRate = 999;

}  // namespace

int64_t GetDayMilliseconds(const SLocalTime& t) {
  return ((static_cast<int64_t>(t.hour) * 3600 + t.minute * 60 + t.second) * 1000) + t.milliseconds;
}

int64_t GetDayMilliseconds() {
  IClock* clock = HostClock();
  return clock ? GetDayMilliseconds(clock->LocalTime()) : 0;
}

CFpsPrint::CFpsPrint(const CNameList* list) : setupList(list) {
  digitWidth = ReadSetupInt(list, "fpsFontSizeX", 16);
  digitHeight = ReadSetupInt(list, "fpsFuntSizeY", 16);
  x = ReadSetupInt(list, "FpsPrintX", 0);
  // The default leaves two digit heights to the bottom edge: 480 rows and digits 16 high give y =
  // 448.
  y = ReadSetupInt(list, "FpsPrintY", ScreenPixels.height - 2 * digitHeight);
  pictureName = ReadSetupText(list, "fpsFileName", "nekofont");
  if (TheSystemPictureCache) digitPicture = TheSystemPictureCache->Get(pictureName);
  lastMeasurement = GetDayMilliseconds();
}

CFpsPrint::~CFpsPrint() = default;

void CFpsPrint::CountFrame(int64_t now) {
  ++frames;
  const int64_t elapsed = now - lastMeasurement;
  if (elapsed < 1000) return;  // also a clock that passed midnight
  // Divides by the time really elapsed, not by a flat second: 61 frames in 1016 ms give 61000 /
  // 1016 = 60.
  shownRate = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(frames) * 1000 / elapsed, kHighestRate));
  lastMeasurement = now;
  frames = 0;
}

void CFpsPrint::Print() {
  const int32_t rate = std::clamp(shownRate, 0, kHighestRate);
  if (digitPicture) {
    const int32_t hundreds = rate / 100;
    // A leading zero is left out for the hundreds but not for the tens, so 5 appears as 05.
    if (hundreds != 0) digitPicture->Put(x, y, hundreds * digitWidth, digitHeight, digitWidth, digitHeight, 0);
    digitPicture->Put(x + kDigitStep, y, (rate / 10 % 10) * digitWidth, digitHeight, digitWidth, digitHeight, 0);
    digitPicture->Put(x + 2 * kDigitStep, y, (rate % 10) * digitWidth, digitHeight, digitWidth, digitHeight, 0);
  }
  AddDirtyRect(x, y, 3 * digitWidth, digitHeight);
}

}  // namespace tsumugi
