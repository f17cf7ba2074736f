// A number drawn with a digit-strip picture (digit d is the cell at d x digit
// width, row 0): a fixed number of places, right or left aligned, optionally
// padded with zeros. The printer draws only; its caller covers the area in the
// dirty list.
#pragma once

#include <cstdint>

namespace tsumugi {

class CNameList;
class CPicture;
class CSavedScreenRects;

class CNumberPrint {
 public:
  // The step x value of Set that stands for "the digit width".
  static constexpr int32_t kStepIsWidth = -9999;

  CNumberPrint() = default;
  virtual ~CNumberPrint();
  CNumberPrint(const CNumberPrint&) = delete;
  CNumberPrint& operator=(const CNumberPrint&) = delete;

  // Sets the printer up on a strip the caller keeps; trans flag 1, step y 0.
  void Set(CPicture* strip, int32_t digitWidth, int32_t digitHeight, int32_t digitCount,
           int32_t stepX = kStepIsWidth, int32_t zeroFlag = 0, int32_t leftFlag = 0);
  // Reads "%sFontSizeX", "%sFontSizeY", "%sNextX", "%sKeta", "%sTransFlag",
  // "%sLeftFlag", "%sUpZeroFlag" and loads its own strip "sys\<filename%s>".
  // 1 when the strip loaded; without the key or the picture it draws nothing.
  int Load(const CNameList* list, const char* name);
  // Draws value at (x, y); digits -1 means the digit count. A negative value
  // draws nothing.
  void Print(int32_t x, int32_t y, int32_t value, int32_t digits = -1);
  // Keeps in keep the screen under every place Print(x, y, any value, digits)
  // may draw in.
  void KeepUnder(CSavedScreenRects* keep, int32_t x, int32_t y, int32_t digits = -1) const;
  // Frees the strip when the printer owns it, then deletes the printer.
  void Delete();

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
