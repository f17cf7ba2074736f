// Interface pictures named by setup keys (buttons, frames, cursors, icons),
// loaded once from the folder "sys" and shared. Entry 0 is the error picture
// "sys\error", which stands in for a missing name. Pictures are never evicted:
// a name once asked for keeps its picture, loaded or not, until Release, so a
// missing picture is looked for on disk only once.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/CKeyedHash.h"
#include "graphics/CPicture.h"

namespace tsumugi {

class CSystemPictureCache {
 public:
  static constexpr int32_t kInitialCapacity = 500;
  // A full cache doubles, by at least kGrowth entries, so that many names are
  // stored in time linear in their number.
  static constexpr int32_t kGrowth = 100;
  static constexpr int32_t kMaxCapacity = 1 << 24;  // growth beyond fails
  static constexpr int32_t kNameSize = 64;
  // Names longer than this are cut to kStoredNameLength bytes.
  static constexpr size_t kLongestName = 61;
  static constexpr size_t kStoredNameLength = 62;

  CSystemPictureCache();
  ~CSystemPictureCache();
  CSystemPictureCache(const CSystemPictureCache&) = delete;
  CSystemPictureCache& operator=(const CSystemPictureCache&) = delete;

  // The picture of that name (code page 932, compared byte for byte), loaded on
  // the first request. Never null: no name gives the error picture; a picture
  // that fails to load stays cached unloaded (it draws nothing).
  // Names are found through a hash index, so a request costs the same at any
  // count.
  CPicture* Get(const char* name);
  // How many stored names the requests have compared with the name asked
  // for, over the cache's life: a few a request, however the names were chosen.
  int64_t NameComparisons() const { return nameComparisons_; }
  // Releases and deletes every cached picture and frees both arrays.
  void Release();

  int32_t capacity = 0;
  std::unique_ptr<CPicture*[]> pictures;        // capacity entries, owned
  std::unique_ptr<char[][kNameSize]> names;     // capacity zero-terminated names
  int32_t count = 0;

 private:
  bool Grow();
  // The entry of that (cut) name, or -1.
  int32_t Find(std::string_view key) const;
  // Places entry i in the index by its name.
  void Index(int32_t i);

  size_t Home(std::string_view name) const;

  // The name index: an open-addressed table of entry numbers (-1 empty), a
  // power of two entries at least twice the capacity, placed by the low bits
  // of the keyed hash (CKeyedHash) of the name's bytes under the process's
  // hash key when the cache was made.
  std::unique_ptr<int32_t[]> index_;
  size_t indexSize_ = 0;
  SHashKey indexKey_ = CKeyedHash::ProcessKey();
  mutable int64_t nameComparisons_ = 0;
};

// The game's one cache; made at game creation, deleted at teardown.
extern CSystemPictureCache* TheSystemPictureCache;

}  // namespace tsumugi
