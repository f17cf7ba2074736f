/*
 * Answers text input queries from plain fields and a table filled at construction, so a test can
 * set the fields, run the program and then read the counters and recorded readings.
 */
#include "host/headless/HeadlessTextInput.h"

#include <string>

namespace tsumugi {

CHeadlessTextInput::CHeadlessTextInput() {
  table["かんじ"] = {"漢字", "感じ", "幹事", "かんじ"};
  table["やまだ"] = {"山田", "やまだ", "ヤマダ"};
  table["はな"] = {"花", "華", "鼻", "はな"};
}

std::string CHeadlessTextInput::Composition(int32_t* cursorBytes) const {
  // While inactive the size is 0, so the cursor comes out as 0 whatever compositionCursor holds.
  const int32_t size = active ? static_cast<int32_t>(composition.size()) : 0;
  *cursorBytes = compositionCursor < 0 || compositionCursor > size ? size : compositionCursor;
  return active ? composition : std::string();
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
  // Recorded before the failure check, so refused readings are listed too.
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
