// The item table of the shop and the owned-items screens: the tokens of one
// text list cut into records, each opened by a token "%<number>".
//
// Shop list ("zuq\shopItem.fxf" scrambled, or "zrvdir\shopItem.txt" plain):
//   %number kind price limit name picture on-sale-variable owned-count-variable
//   then up to 16 description lines, one token per line ("@..." an empty line).
// Held-item list ("zuq\haveItem.xtx"):
//   %number kind level-variable picture level-1-name level-1-lines...
//   then per further level "!name" and that level's lines. Level 0 and the
//   levels after the last one given repeat level 1 (name, lines, count).
//
// The record count is the number of "%" tokens; the table holds one record
// more, so that tokens before the first "%" (a file that does not start with
// one) have a record to fill. A record beyond the count is never shown, and its
// description lines are not kept. Texts point into the token list or into the
// fixed texts, both living as long as the table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tsumugi {

class CNameList;

class CItemList {
 public:
  static constexpr int32_t kLines = 16;   // description lines per record (shop) or per level (held)
  static constexpr int32_t kLevels = 16;  // levels 0-15 of a held item

  struct SShopItem {
    int32_t number = 0;  // the number after "%" (default: the record's index)
    int32_t kind = 0;    // the tab filter
    int32_t price = 1;
    int32_t limit = 1;   // 0 or less: no limit
    const char* name = nullptr;
    const char* picture = nullptr;       // "sys\%s"
    const char* saleVarName = nullptr;   // "@..." for none
    const char* ownedVarName = nullptr;  // "@..." for none
    int32_t lineCount = 0;               // 0-16
    int32_t saleVar = -1;                // resolved by the shop
    int32_t ownedVar = -1;
    std::array<const char*, kLines> lines{};  // "" for an empty line
  };

  struct SHeldItem {
    int32_t number = 0;
    int32_t kind = 0;
    std::array<const char*, kLevels> levelName{};
    const char* levelVarName = nullptr;
    const char* picture = nullptr;  // "sys\%s"
    std::array<int32_t, kLevels> lineCount{};
    int32_t levelVar = -1;  // resolved by the screen
    std::array<std::array<const char*, kLines>, kLevels> lines{};
  };

  CItemList();
  ~CItemList();
  CItemList(const CItemList&) = delete;
  CItemList& operator=(const CItemList&) = delete;

  // Reads the shop list (scrambled != 0: "zuq\shopItem.fxf", else
  // "zrvdir\shopItem.txt") and builds the table. 0 when the file could not be
  // read (the table is then empty).
  int LoadShopList(int scrambled);
  // Reads "zuq\haveItem.xtx" and builds the held-item table; 0 as above.
  int LoadHeldList();
  // The same from a text list file of any name (tests and fuzzing); the
  // table is rebuilt from scratch each time.
  int LoadShopFile(const char* name, int scrambled);
  int LoadHeldFile(const char* name);
  // Frees the records, the lines and the tokens; safe on a partly built table.
  void Release();

  int32_t Count() const { return count_; }
  // Record i of 0 .. Count() - 1, null outside (or for the other kind of table).
  SShopItem* ShopItem(int32_t i);
  const SShopItem* ShopItem(int32_t i) const;
  SHeldItem* HeldItem(int32_t i);
  const SHeldItem* HeldItem(int32_t i) const;

 private:
  void BuildShop();
  void BuildHeld();

  std::unique_ptr<CNameList> tokens_;
  int32_t count_ = 0;
  std::vector<SShopItem> shop_;  // count + 1 records
  std::vector<SHeldItem> held_;  // count + 1 records
};

}  // namespace tsumugi
