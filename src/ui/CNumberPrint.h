// A number drawn with a digit-strip picture (digit d is the cell at d x digit
// width): a fixed number of places, right or left aligned, optionally padded
// with zeros. The drawing lands with the interface parts: for now Print draws
// nothing.
#pragma once

#include <cstdint>

namespace tsumugi {

class CNameList;
class CPicture;

class CNumberPrint {
 public:
  CNumberPrint() = default;
  virtual ~CNumberPrint();
  CNumberPrint(const CNumberPrint&) = delete;
  CNumberPrint& operator=(const CNumberPrint&) = delete;

  // Draws value at (x, y); digits -1 means the digit count.
  void Print(int32_t x, int32_t y, int32_t value, int32_t digits = -1);

  CPicture* picture = nullptr;  // owned when ownsPicture
  int32_t digitWidth = 16;
  int32_t digitHeight = 16;
  int32_t stepX = 16;
  int32_t stepY = 0;
  int32_t digitCount = 2;
  int32_t transFlag = 1;
  int32_t leftFlag = 0;
  int32_t zeroFlag = 0;
  const CNameList* setupList = nullptr;  // not owned
  int32_t ownsPicture = 0;
};

}  // namespace tsumugi
