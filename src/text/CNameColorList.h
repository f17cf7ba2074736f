// The speaker-name colour list: records of four tokens (speaker name, red,
// green, blue) from "spt\namecol.xtx" or the message mode's "nameColorFileName".
// The message mode draws each speaker's name, and colours the backlog's speaker
// line, with the colour of the first record whose name is byte-for-byte equal.
#pragma once

#include <cstdint>
#include <memory>

namespace tsumugi {

class CNameList;

class CNameColorList {
 public:
  static constexpr uint32_t kWhite = 0xFFFFFF;

  CNameColorList();
  ~CNameColorList();
  CNameColorList(const CNameColorList&) = delete;
  CNameColorList& operator=(const CNameColorList&) = delete;

  // Drops any earlier list, reads the file; 1 when it holds at least one whole
  // record, else 0 (and the table stays empty).
  int Load(const char* fileName);
  // The first record whose name equals name exactly, or -1.
  int Find(const char* name) const;
  // That record's colour (0x00RRGGBB), white without list, record or match.
  uint32_t GetColour(const char* name) const;
  void Release();

  int Count() const { return count_; }

 private:
  CNameList* list_ = nullptr;
  int count_ = 0;
  std::unique_ptr<uint32_t[]> colours_;
};

}  // namespace tsumugi
