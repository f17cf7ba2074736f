#include "host/headless/HeadlessTextInput.h"

namespace tsumugi {

CHeadlessTextInput::CHeadlessTextInput() {
  table["かんじ"] = {"漢字", "感じ", "幹事", "かんじ"};
  table["やまだ"] = {"山田", "やまだ", "ヤマダ"};
  table["はな"] = {"花", "華", "鼻", "はな"};
}

bool CHeadlessTextInput::GetCompositionPoint(int32_t* x, int32_t* y) const {
  if (!hasComposition) return false;
  *x = compositionX;
  *y = compositionY;
  return true;
}

void CHeadlessTextInput::SetCompositionPoint(int32_t x, int32_t y) {
  if (!hasComposition) return;
  compositionX = x;
  compositionY = y;
  ++compositionMoves;
}

bool CHeadlessTextInput::Convert(std::string_view readingUtf8, std::vector<std::string>* candidatesUtf8) {
  candidatesUtf8->clear();
  readings.emplace_back(readingUtf8);
  if (failConversion) return false;
  auto found = table.find(std::string(readingUtf8));
  if (found != table.end()) {
    *candidatesUtf8 = found->second;
  } else {
    candidatesUtf8->emplace_back(readingUtf8);
  }
  return true;
}

}  // namespace tsumugi
