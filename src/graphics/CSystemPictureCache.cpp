#include "graphics/CSystemPictureCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "base/Cp932.h"
#include "base/FixedTexts.h"

namespace tsumugi {

CSystemPictureCache* TheSystemPictureCache = nullptr;

namespace {

// Stands in when even the error picture could not be made, so callers never see null.
CPicture& EmptyPicture() {
  static CPicture empty;
  return empty;
}

void DebugLine(const std::string& cp932) { std::fprintf(stderr, "%s\n", Cp932ToUtf8Lossy(cp932).c_str()); }

// The index size for a capacity: a power of two at least twice it, so that a
// probe meets an empty entry soon.
size_t IndexSizeFor(int32_t capacity) {
  size_t size = 16;
  while (size < 2 * static_cast<size_t>(capacity)) size *= 2;
  return size;
}

// An index with every entry empty, or null when the memory is not there.
std::unique_ptr<int32_t[]> EmptyIndex(size_t size) {
  std::unique_ptr<int32_t[]> index(new (std::nothrow) int32_t[size]);
  if (index) std::fill_n(index.get(), size, -1);
  return index;
}

}  // namespace

CSystemPictureCache::CSystemPictureCache() {
  const size_t indexSize = IndexSizeFor(kInitialCapacity);
  pictures.reset(new (std::nothrow) CPicture*[kInitialCapacity]());
  names.reset(new (std::nothrow) char[kInitialCapacity][kNameSize]());
  index_ = EmptyIndex(indexSize);
  if (!pictures || !names || !index_) {
    pictures.reset();
    names.reset();
    index_.reset();
    return;
  }
  indexSize_ = indexSize;
  capacity = kInitialCapacity;
  // The error picture's name is empty: an empty name finds it.
  pictures[0] = new (std::nothrow) CPicture("sys\\error");
  count = 1;
  Index(0);
}

CSystemPictureCache::~CSystemPictureCache() { Release(); }

bool CSystemPictureCache::Grow() {
  if (capacity >= kMaxCapacity) return false;
  const int32_t grown = capacity + std::min(std::max(kGrowth, capacity), kMaxCapacity - capacity);
  const size_t indexSize = IndexSizeFor(grown);
  std::unique_ptr<CPicture*[]> newPictures(new (std::nothrow) CPicture*[grown]());
  std::unique_ptr<char[][kNameSize]> newNames(new (std::nothrow) char[grown][kNameSize]());
  std::unique_ptr<int32_t[]> newIndex = EmptyIndex(indexSize);
  if (!newPictures || !newNames || !newIndex) return false;
  std::memcpy(newPictures.get(), pictures.get(), sizeof(CPicture*) * static_cast<size_t>(capacity));
  std::memcpy(newNames.get(), names.get(), sizeof(names[0]) * static_cast<size_t>(capacity));
  pictures = std::move(newPictures);
  names = std::move(newNames);
  index_ = std::move(newIndex);
  indexSize_ = indexSize;
  capacity = grown;
  for (int32_t i = 0; i < count; ++i) Index(i);
  return true;
}

size_t CSystemPictureCache::Home(std::string_view name) const {
  // Names are hashed over their bytes, letter case included.
  CKeyedHash hash(indexKey_);
  hash.Add(name);
  return static_cast<size_t>(hash.Finish()) & (indexSize_ - 1);
}

int32_t CSystemPictureCache::Find(std::string_view key) const {
  if (!index_) return -1;
  const size_t mask = indexSize_ - 1;
  for (size_t h = Home(key);; h = (h + 1) & mask) {
    const int32_t i = index_[h];
    if (i < 0) return -1;
    ++nameComparisons_;
    // A stored name is at most kStoredNameLength bytes, so its byte after the key's length is there.
    if (std::memcmp(names[i], key.data(), key.size()) == 0 && names[i][key.size()] == '\0') return i;
  }
}

void CSystemPictureCache::Index(int32_t i) {
  const size_t mask = indexSize_ - 1;
  size_t h = Home(names[i]);
  while (index_[h] >= 0) h = (h + 1) & mask;
  index_[h] = i;
}

CPicture* CSystemPictureCache::Get(const char* name) {
  CPicture* error = count > 0 && pictures[0] ? pictures[0] : &EmptyPicture();
  if (!name) return error;
  const size_t length = std::strlen(name);
  if (length > kLongestName) {
    DebugLine(FixedText(EFixedText::kSystemPictureNameTooLong) + name);
  }
  const std::string_view key(name, std::min(length, kStoredNameLength));

  const int32_t found = Find(key);
  if (found >= 0) return pictures[found] ? pictures[found] : error;
  if (count == 0) return error;  // released
  if (count >= capacity && !Grow()) return error;

  auto* picture = new (std::nothrow) CPicture();
  if (!picture) return error;
  std::memcpy(names[count], key.data(), key.size());
  names[count][key.size()] = '\0';
  pictures[count] = picture;
  Index(count);
  ++count;
  const std::string stored(key);
  if (!picture->LoadDWQ(("sys\\" + stored).c_str(), 0)) DebugLine("Load SystemPicture Error:" + stored);
  return picture;
}

void CSystemPictureCache::Release() {
  if (pictures) {
    for (int32_t i = 0; i < capacity; ++i) {
      if (!pictures[i]) continue;
      pictures[i]->Release();
      delete pictures[i];
      pictures[i] = nullptr;
    }
  }
  pictures.reset();
  names.reset();
  index_.reset();
  indexSize_ = 0;
  capacity = 0;
  count = 0;
}

}  // namespace tsumugi
