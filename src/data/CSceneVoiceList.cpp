/*
 * Builds a flat index over the tokens of a text list, so groups, entries and flag bits can be read
 * by number without scanning the text again. Load replaces the old list, then Index walks the
 * tokens once and fills parallel arrays: group starts and entry counts, entry token numbers and
 * entry flags. The getters check their argument against the group and entry counts before touching
 * those arrays.
 */
#include "data/CSceneVoiceList.h"

#include "data/CNameList.h"

namespace tsumugi {

namespace {

// The decimal number after a '#', -1 when it is outside 0 ... 31 (no digits
// read as 0).
int32_t BitNumber(const char* p) {
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  int32_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // Leaving early also keeps value from overflowing on a long run of digits: it never passes
    // 319.
    if (value > 31) return -1;
  }
  return negative && value != 0 ? -1 : value;
}

}  // namespace

CSceneVoiceList::CSceneVoiceList() = default;
CSceneVoiceList::~CSceneVoiceList() = default;

int CSceneVoiceList::Load() {
  Release();
  list_ = std::make_unique<CNameList>();
  loaded_ = list_->LoadFile(kFileName, 0, 0) ? 1 : 0;
  // Runs even when the load failed, so the arrays and counts never describe the previous list.
  Index();
  return loaded_;
}

void CSceneVoiceList::Index() {
  groupCount_ = 0;
  entryCount_ = 0;
  for (auto& v : groupFirstEntry_) v = 0;
  for (auto& v : groupEntryCount_) v = 0;
  for (auto& v : entryLine_) v = 0;
  for (auto& v : entryFlags_) v = 0;
  const int32_t tokens = list_ ? list_->Count() : 0;
  int32_t g = 0;
  int32_t e = 0;
  int32_t n = 0;
  bool groupDropped = false;  // a group past the limit: its entries are not indexed
  bool entryOpen = false;     // the last '@' opened an entry that is indexed
  for (int32_t j = 0; j < tokens; ++j) {
    const char* token = list_->GetName(j);
    switch (token[0]) {
      case '[':
        if (g >= kMaxGroups) {
          groupDropped = true;
          entryOpen = false;
          break;
        }
        groupFirstEntry_[g] = e;
        // A group's count is known only when the next one opens or the tokens end. Entries before
        // the first '[' are indexed but counted in no group.
        if (g > 0) groupEntryCount_[g - 1] = n;
        ++g;
        n = 0;
        break;
      case '#':
        if (entryOpen) {
          const int32_t bit = BitNumber(token + 1);
          // e already points past the open entry, hence e - 1. The shift is unsigned so that bit
          // 31 is well defined.
          if (bit >= 0) entryFlags_[e - 1] |= static_cast<int32_t>(1u << bit);
        }
        break;
      case '@':
        if (groupDropped || e >= kMaxEntries) {
          entryOpen = false;
          break;
        }
        entryLine_[e] = j;
        entryFlags_[e] = 0;
        ++e;
        ++n;
        entryOpen = true;
        break;
      default:
        break;
    }
  }
  groupCount_ = g;
  entryCount_ = e;
  groupFirstEntry_[g] = e;
  if (g > 0) groupEntryCount_[g - 1] = n;
  entryLine_[e] = tokens + 1;
}

void CSceneVoiceList::Release() {
  if (list_) list_->ReleaseWork();
  list_.reset();
  groupCount_ = 0;
  entryCount_ = 0;
  loaded_ = 0;
}

int32_t CSceneVoiceList::GroupFirstEntry(int32_t g) const {
  return g >= 0 && g <= groupCount_ ? groupFirstEntry_[g] : 0;
}

int32_t CSceneVoiceList::GroupEntryCount(int32_t g) const {
  return g >= 0 && g < groupCount_ ? groupEntryCount_[g] : 0;
}

int32_t CSceneVoiceList::EntryLine(int32_t e) const { return e >= 0 && e <= entryCount_ ? entryLine_[e] : 0; }

int32_t CSceneVoiceList::EntryFlags(int32_t e) const {
  return e >= 0 && e < entryCount_ ? entryFlags_[e] : 0;
}

}  // namespace tsumugi
