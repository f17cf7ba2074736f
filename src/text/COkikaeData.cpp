#include "text/COkikaeData.h"

#include <cstdio>
#include <cstring>

#include "base/Text.h"
#include "base/TextCut.h"
#include "data/CNameList.h"
#include "text/TextSettings.h"

namespace tsumugi {

COkikaeData* OkikaeData = nullptr;

namespace {

// Code page 932 bytes of the built-in stems.
constexpr const char kUserStem[] = "\x92\x75\x82\xAB\x8A\xB7\x82\xA6\x95\xB6\x8E\x9A\x97\xF1";  // 置き換え文字列
constexpr const char kSystemStem[] =
    "\x83\x56\x83\x58\x83\x65\x83\x80\x92\x75\x82\xAB\x8A\xB7\x82\xA6\x95\xB6\x8E\x9A\x97\xF1";  // システム置き換え文字列

int32_t ClampCount(int32_t n) { return n < 0 ? 0 : (n > COkikaeData::kMaxStrings ? COkikaeData::kMaxStrings : n); }

// The stem followed by n as two digits: full-width ("０".."９", 0x824F..0x8258)
// in double-byte text, ASCII otherwise.
void WriteBuiltIn(char* slot, const char* stem, int n, bool doubleByte) {
  std::memset(slot, 0, COkikaeData::kSlotSize);
  if (doubleByte) {
    const size_t length = std::strlen(stem);
    std::memcpy(slot, stem, length);
    slot[length + 0] = '\x82';
    slot[length + 1] = static_cast<char>(0x4F + n / 10);
    slot[length + 2] = '\x82';
    slot[length + 3] = static_cast<char>(0x4F + n % 10);
  } else {
    std::snprintf(slot, COkikaeData::kSlotSize, "%s%02d", stem, n);
  }
}

// A slot takes at most 32 bytes, never half a character; the rest of the
// slot (at least the two zero bytes after the text) is cleared.
void StoreText(char* slot, const char* text) {
  CopyCp932Cut(slot, COkikaeData::kSlotSize, text, COkikaeData::kTextLimit);
}

}  // namespace

COkikaeData::COkikaeData(int32_t userCountIn, int32_t systemCountIn, int32_t loadFile) {
  dataSize = kSlotSize * ClampCount(userCountIn);
  userCount = ClampCount(userCountIn);
  systemCount = ClampCount(systemCountIn);
  FillBuiltIns();
  if (loadFile) ReadFile();
}

COkikaeData::~COkikaeData() {
  Release();
  if (OkikaeData == this) OkikaeData = nullptr;
}

void COkikaeData::FillBuiltIns() {
  const bool doubleByte = TextSettings.DoubleByte();
  for (int n = 0; n < kMaxStrings; ++n) {
    WriteBuiltIn(userStrings[n], doubleByte ? kUserStem : "replace", n, doubleByte);
    WriteBuiltIn(systemStrings[n], doubleByte ? kSystemStem : "system", n, doubleByte);
  }
}

void COkikaeData::ReadFile() {
  delete list;
  list = new CNameList();
  list->LoadFile("zuq\\okikae.xtx", 0, 0);
  const int count = list->Count();
  for (int i = 0; i + 1 < count; i += 2) {
    const char* key = list->GetName(i);
    const char* value = list->GetName(i + 1);
    if (!key || !value) continue;
    const bool system = key[0] == 'S' || key[0] == 's';
    const int32_t n = TextToInt(system ? key + 1 : key);
    if (n < 0 || n >= kMaxStrings) continue;
    StoreText(system ? systemStrings[n] : userStrings[n], value);
  }
}

void COkikaeData::Release() {
  delete list;
  list = nullptr;
}

void COkikaeData::SaveTo(uint8_t* buffer, int32_t) {
  if (!buffer) return;
  std::memcpy(buffer, userStrings, static_cast<size_t>(kSlotSize) * static_cast<size_t>(userCount));
}

void COkikaeData::LoadFrom(const uint8_t* buffer, int32_t) {
  if (!buffer) return;
  std::memcpy(userStrings, buffer, static_cast<size_t>(kSlotSize) * static_cast<size_t>(userCount));
  // A block from a damaged slot may lack its terminators: every slot keeps at
  // most 32 bytes of whole characters.
  for (int n = 0; n < userCount; ++n) {
    char text[kSlotSize];
    std::memcpy(text, userStrings[n], kSlotSize);
    text[kSlotSize - 1] = '\0';
    StoreText(userStrings[n], text);
  }
}

const char* COkikaeData::GetUserString(int32_t n) const {
  return n >= 0 && n < userCount ? userStrings[n] : nullptr;
}

const char* COkikaeData::GetSystemString(int32_t n) const {
  return n >= 0 && n < systemCount ? systemStrings[n] : nullptr;
}

void COkikaeData::SetUserString(int32_t n, const char* text) {
  if (n >= 0 && n < userCount && text) StoreText(userStrings[n], text);
}

void COkikaeData::SetSystemString(int32_t n, const char* text) {
  if (n >= 0 && n < systemCount && text) StoreText(systemStrings[n], text);
}

}  // namespace tsumugi
