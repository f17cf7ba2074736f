#include "graphics/CSystemPictureCache.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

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

}  // namespace

CSystemPictureCache::CSystemPictureCache() {
  pictures.reset(new (std::nothrow) CPicture*[kInitialCapacity]());
  names.reset(new (std::nothrow) char[kInitialCapacity][kNameSize]());
  if (!pictures || !names) {
    pictures.reset();
    names.reset();
    return;
  }
  capacity = kInitialCapacity;
  pictures[0] = new (std::nothrow) CPicture("sys\\error");
  count = 1;
}

CSystemPictureCache::~CSystemPictureCache() { Release(); }

bool CSystemPictureCache::Grow() {
  const int32_t grown = capacity + kGrowth;
  std::unique_ptr<CPicture*[]> newPictures(new (std::nothrow) CPicture*[grown]());
  std::unique_ptr<char[][kNameSize]> newNames(new (std::nothrow) char[grown][kNameSize]());
  if (!newPictures || !newNames) return false;
  std::memcpy(newPictures.get(), pictures.get(), sizeof(CPicture*) * static_cast<size_t>(capacity));
  std::memcpy(newNames.get(), names.get(), sizeof(names[0]) * static_cast<size_t>(capacity));
  pictures = std::move(newPictures);
  names = std::move(newNames);
  capacity = grown;
  return true;
}

CPicture* CSystemPictureCache::Get(const char* name) {
  CPicture* error = count > 0 && pictures[0] ? pictures[0] : &EmptyPicture();
  if (!name) return error;
  char key[kNameSize] = {};
  const size_t length = std::strlen(name);
  if (length > kLongestName) {
    DebugLine(FixedText(EFixedText::kSystemPictureNameTooLong) + name);
  }
  std::memcpy(key, name, length > kStoredNameLength ? kStoredNameLength : length);

  for (int32_t i = 0; i < count; ++i) {
    if (std::strcmp(names[i], key) == 0) return pictures[i] ? pictures[i] : error;
  }
  if (count == 0) return error;  // released
  if (count >= capacity && !Grow()) return error;

  auto* picture = new (std::nothrow) CPicture();
  if (!picture) return error;
  std::memcpy(names[count], key, sizeof key);
  pictures[count] = picture;
  ++count;
  char path[kNameSize + 8];
  std::snprintf(path, sizeof path, "sys\\%s", key);
  if (!picture->LoadDWQ(path, 0)) DebugLine(std::string("Load SystemPicture Error:") + key);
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
  capacity = 0;
  count = 0;
}

}  // namespace tsumugi
