/*
 * Draws a non-negative number digit by digit from a picture strip, and can save the screen area
 * the number may cover. Set borrows a strip from the caller while Load creates one of its own, and
 * ownsPicture records which of the two must be freed. Print has two paths: right alignment peels
 * digits off the low end and moves backwards, left alignment divides from the high end and moves
 * forwards. KeepUnder applies the same limits on places as Print, so the two must change together.
 */
#include "ui/CNumberPrint.h"

#include <algorithm>
#include <string>

#include "base/Saturate.h"
#include "graphics/CPicture.h"
#include "graphics/CSavedScreenRects.h"
#include "ui/SetupRead.h"

namespace tsumugi {
namespace {

// More places than any 32-bit value has digits: the rest could only be zeros,
// and the loop and the place positions stay bounded.
constexpr int32_t kMostPlaces = 32;
// Left alignment starts its divisor at 10^(places - 1); above this it would
// not fit, and every place before the value's own digits shows 0 anyway.
constexpr int32_t kMostLeftPlaces = 18;

}  // namespace

CNumberPrint::~CNumberPrint() {
  if (ownsPicture) delete picture;
  picture = nullptr;
  ownsPicture = 0;
}

void CNumberPrint::Set(CPicture* strip, int32_t w, int32_t h, int32_t count, int32_t step, int32_t zero,
                       int32_t left) {
  if (ownsPicture) delete picture;
  picture = strip;
  ownsPicture = 0;
  digitWidth = w;
  digitHeight = h;
  digitCount = count;
  stepX = step == kStepIsWidth ? w : step;
  stepY = 0;
  zeroFlag = zero;
  leftFlag = left;
  transFlag = 1;
}

int CNumberPrint::Load(const CNameList* list, const char* name) {
  setupList = list;
  const std::string p = name ? name : "";
  digitWidth = ReadSetupInt(list, p + "FontSizeX", 16);
  digitHeight = ReadSetupInt(list, p + "FontSizeY", 16);
  stepX = ReadSetupInt(list, p + "NextX", digitWidth);
  stepY = 0;
  digitCount = ReadSetupInt(list, p + "Keta", 2);
  transFlag = ReadSetupInt(list, p + "TransFlag", 1);
  leftFlag = ReadSetupInt(list, p + "LeftFlag", 0);
  zeroFlag = ReadSetupInt(list, p + "UpZeroFlag", 0);
  if (ownsPicture) delete picture;
  // The picture object is created even when no file is named, so picture is never null after Load;
  // Print then relies on its loaded flag.
  picture = new CPicture();
  ownsPicture = 1;
  const char* file = ReadSetupText(list, "filename" + p, nullptr);
  if (!file) return 0;
  return picture->LoadDWQ(("sys\\" + std::string(file)).c_str()) ? 1 : 0;
}

void CNumberPrint::Print(int32_t x, int32_t y, int32_t value, int32_t digits) {
  if (value < 0 || !picture || !picture->loaded) return;
  int32_t n = digits == -1 ? digitCount : digits;
  if (n < 1) return;
  const int key = transFlag ? 1 : 0;
  auto put = [&](int64_t px, int64_t py, int64_t digit) {
    const int64_t srcX = digit * digitWidth;
    if (srcX < 0 || srcX >= picture->width) return;  // no such cell in the strip
    picture->Put(static_cast<int32_t>(px), static_cast<int32_t>(py), static_cast<int32_t>(srcX), 0, digitWidth,
                 digitHeight, key);
  };
  if (!leftFlag) {
    n = std::min(n, kMostPlaces);
    // Starts at the last place. For 305 in 4 places at x 100 with step 16, the 5 goes to 148, the
    // 0 to 132 and the 3 to 116; place 100 stays blank, or shows 0 with zeroFlag. A value too long
    // for its places loses its high digits: 1234 in 2 places shows 34.
    int64_t px = x + static_cast<int64_t>(stepX) * (n - 1);
    int64_t py = y + static_cast<int64_t>(stepY) * (n - 1);
    int32_t v = value;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t digit = v % 10;
      // The first pass always draws, so the value 0 still shows one digit.
      if (digit != 0 || i == 0 || v >= 10 || zeroFlag) put(px, py, digit);
      v /= 10;
      px -= stepX;
      py -= stepY;
      if (v == 0 && !zeroFlag) break;
    }
    return;
  }
  n = std::min(n, kMostLeftPlaces);
  int64_t divisor = 1;
  for (int32_t i = 1; i < n; ++i) divisor *= 10;
  int64_t v = value;
  int64_t px = x, py = y;
  bool drawn = false;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t digit = v / divisor;
    // A skipped leading zero does not advance the position, so the first digit shown lands on x
    // itself: 305 in 4 places puts the 3 at x. Once a digit is drawn, later zeros are drawn as
    // well, and the last place always is.
    if (digit != 0 || i == n - 1 || drawn || zeroFlag) {
      put(px, py, digit);
      drawn = true;
      px += stepX;
      py += stepY;
    }
    v -= digit * divisor;
    divisor /= 10;
  }
}

void CNumberPrint::KeepUnder(CSavedScreenRects* keep, int32_t x, int32_t y, int32_t digits) const {
  const int32_t n = std::min(digits == -1 ? digitCount : digits, leftFlag ? kMostLeftPlaces : kMostPlaces);
  if (!keep || n < 1 || !picture || !picture->loaded) return;
  // The places run from (x, y) one step apart, either way.
  const int64_t endX = x + static_cast<int64_t>(stepX) * (n - 1), endY = y + static_cast<int64_t>(stepY) * (n - 1);
  // A negative step runs the places backwards, so the left edge is the smaller end. With x 100,
  // step -16, 3 places and digit width 16, the box starts at 68 and is 48 wide.
  const int64_t left = std::min<int64_t>(x, endX), top = std::min<int64_t>(y, endY);
  const int64_t w = std::max<int64_t>(x, endX) - left + digitWidth, h = std::max<int64_t>(y, endY) - top + digitHeight;
  keep->Save(SaturateInt32(left), SaturateInt32(top), SaturateInt32(w), SaturateInt32(h));
}

// Only for a printer created with new; it must not be touched after this call.
void CNumberPrint::Delete() { delete this; }

}  // namespace tsumugi
