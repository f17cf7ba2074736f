// The cut-in character list "spt\cutinChara.xtx": records of 16 tokens; record 0
// is a heading, records 1 .. count - 1 describe the characters whose cut-in
// messages the message mode shows in their own box or window picture.
#pragma once

#include <cstdint>
#include <memory>

namespace tsumugi {

class CNameList;

struct SCutinChara {
  int32_t textX = 0;         // where the lines start
  int32_t textY = 0;
  int32_t stepX = 0;         // advance from line to line
  int32_t stepY = 30;
  int32_t windowNumber = 1;  // < 0: window picture number; >= 2: box width; else the width follows the text
  int32_t marginX = 0;
  int32_t marginY = 0;
  int32_t boxR = 128;
  int32_t boxG = 255;
  int32_t boxB = 192;
  int32_t boxPercent = 50;
  int32_t fontSizeDelta = 0;
};

class CCutinCharaList {
 public:
  static constexpr int kRecordTokens = 16;

  // Reads the file; a missing file leaves count 0.
  CCutinCharaList();
  ~CCutinCharaList();
  CCutinCharaList(const CCutinCharaList&) = delete;
  CCutinCharaList& operator=(const CCutinCharaList&) = delete;

  // The name of record index; "エラー" when count is below 2 or index is not in
  // 1 .. count - 1.
  const char* GetName(int index) const;
  // The top-left corner of the record's box or window picture: text origin -
  // margin; (0, 0) outside 1 .. count - 1.
  void GetOffset(int index, int32_t* x, int32_t* y) const;
  // The record's values; the values of a missing record outside 1 .. count - 1.
  const SCutinChara& GetEntry(int index) const;
  void Release();

  int32_t count = 0;
  std::unique_ptr<SCutinChara[]> entries;  // count entries

 private:
  CNameList* list_ = nullptr;
};

}  // namespace tsumugi
