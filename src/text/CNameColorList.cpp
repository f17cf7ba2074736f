/*
 * Keeps a table of packed colours beside the token list it was read from, both indexed by record
 * number. Load fills the two together, and lookups compare names in the token list itself, so that
 * list has to live as long as the colours.
 */
#include "text/CNameColorList.h"

#include <cstring>

#include "base/Text.h"
#include "data/CNameList.h"

namespace tsumugi {
namespace {

constexpr int kRecordTokens = 4;

// A colour value in 0..255: the decimal number taken modulo 256, negative
// values counting down from 256 (-1 is 255).
uint32_t ColourByte(const char* token) {
  // The remainder keeps the sign of v, hence the second round: -1 stays -1 and then becomes 255,
  // while 300 gives 44. A missing token counts as 0.
  const int64_t v = token ? TextToInt(token) : 0;
  return static_cast<uint32_t>(((v % 256) + 256) % 256);
}

}  // namespace

CNameColorList::CNameColorList() = default;

CNameColorList::~CNameColorList() { Release(); }

int CNameColorList::Load(const char* fileName) {
  Release();
  if (!fileName) return 0;
  list_ = new CNameList();
  list_->LoadFile(fileName, 0, 0);
  // An incomplete last record is dropped: 11 tokens make 2 records, so t + 3 below stops at token
  // 7.
  const int records = list_->Count() / kRecordTokens;
  if (records < 1) {
    Release();
    return 0;
  }
  colours_ = std::make_unique<uint32_t[]>(static_cast<size_t>(records));
  for (int k = 0; k < records; ++k) {
    const int t = k * kRecordTokens;
    colours_[k] = ColourByte(list_->GetName(t + 1)) << 16 | ColourByte(list_->GetName(t + 2)) << 8 |
                  ColourByte(list_->GetName(t + 3));
  }
  count_ = records;
  return 1;
}

int CNameColorList::Find(const char* name) const {
  if (!name || !list_) return -1;
  for (int k = 0; k < count_; ++k) {
    const char* recordName = list_->GetName(k * kRecordTokens);
    if (recordName && std::strcmp(recordName, name) == 0) return k;
  }
  return -1;
}

uint32_t CNameColorList::GetColour(const char* name) const {
  const int k = Find(name);
  return k >= 0 ? colours_[k] : kWhite;
}

void CNameColorList::Release() {
  delete list_;
  list_ = nullptr;
  colours_.reset();
  count_ = 0;
}

}  // namespace tsumugi
