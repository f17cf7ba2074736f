#include "core/CErrorLines.h"

#include <cstring>

#include "base/TextCut.h"

namespace tsumugi {

void CErrorLines::Add(const char* text) {
  if (count_ >= kMaxLines) {
    std::memmove(lines_[0], lines_[1], sizeof lines_ - sizeof lines_[0]);
    count_ = kMaxLines - 1;
  }
  CopyCp932Cut(lines_[count_], kLineSize, text, kMaxTextBytes);
  ++count_;
}

void CErrorLines::Clear() {
  count_ = 0;
  std::memset(lines_, 0, sizeof lines_);
}

const char* CErrorLines::Line(int32_t i) const { return i >= 0 && i < count_ ? lines_[i] : nullptr; }

}  // namespace tsumugi
