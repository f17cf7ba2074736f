// The shop and held-item lists from outside: the bytes are read as a shop list
// (plain and scrambled) and as a held-item list, and every record, name and
// description line is walked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "modes/gamesystem/CItemList.h"
#include "FuzzTempHost.h"

namespace {

// A text passes when it is not null and ends within 128 bytes, its zero included: 127 characters
// pass, 128 abort.
void Check(const char* text) {
  if (!text || std::strlen(text) >= 128) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tsumugi::fuzzing::FuzzTempHost().messageBoxes.Clear();
  if (!tsumugi::fuzzing::WriteFuzzInput("items.txt", data, size)) return 0;
  // One object takes all three loads with no Release between them, so the second and third start
  // on a list the load before has used.
  tsumugi::CItemList list;
  for (int scrambled = 0; scrambled < 2; ++scrambled) {
    list.LoadShopFile("items.txt", scrambled);
    for (int32_t i = 0; i < list.Count(); ++i) {
      const tsumugi::CItemList::SShopItem* item = list.ShopItem(i);
      // The count is checked before the loop below uses it as its bound on lines; kLines itself is
      // allowed, as a full record.
      if (!item || item->lineCount < 0 || item->lineCount > tsumugi::CItemList::kLines) std::abort();
      for (const char* t : {item->name, item->picture, item->saleVarName, item->ownedVarName}) Check(t);
      for (int32_t n = 0; n < item->lineCount; ++n) Check(item->lines[static_cast<size_t>(n)]);
    }
    // Count() is one past the last record and must give null; for an empty list that is index 0.
    if (list.ShopItem(list.Count()) != nullptr) std::abort();
  }
  list.LoadHeldFile("items.txt");
  for (int32_t i = 0; i < list.Count(); ++i) {
    const tsumugi::CItemList::SHeldItem* item = list.HeldItem(i);
    if (!item) std::abort();
    Check(item->levelVarName);
    Check(item->picture);
    for (int32_t L = 0; L < tsumugi::CItemList::kLevels; ++L) {
      Check(item->levelName[static_cast<size_t>(L)]);
      const int32_t count = item->lineCount[static_cast<size_t>(L)];
      if (count < 0 || count > tsumugi::CItemList::kLines) std::abort();
      for (int32_t n = 0; n < count; ++n) Check(item->lines[static_cast<size_t>(L)][static_cast<size_t>(n)]);
    }
  }
  // The second call meets a list already released, so Release must be repeatable.
  list.Release();
  list.Release();
  return 0;
}
