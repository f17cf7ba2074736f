// The "page / pages" display of paged screens: two number printers and a slash
// (cell 11 of the same digit strip), set up from fixed keys of the screen's
// setup list ("pagePrintFlag", "pageKeta", "pageFontSizeX" ...).
#pragma once

#include <cstdint>
#include <string>

namespace tsumugi {

class CNameList;
class CNumberPrint;
class CPicture;

class CPagePrint {
 public:
  CPagePrint() = default;
  virtual ~CPagePrint();
  CPagePrint(const CPagePrint&) = delete;
  CPagePrint& operator=(const CPagePrint&) = delete;

  // Reads the keys and builds the printers; with "pagePrintFlag" 0 nothing else
  // is read or loaded. back (may be null, not owned) is put back under each
  // number before it is drawn.
  void Load(const CNameList* list, CPicture* back);
  // 1 and *destination set when key is in the setup list, else 0 and no change.
  int GetInt(int32_t* destination, const char* key) const;
  // Draws page and, with the count flag, the number of pages and the slash.
  void Print(int32_t page, int32_t pages);
  // Deletes both printers and the strip.
  void Release();

  const CNameList* setupList = nullptr;  // not owned
  int32_t digitCount = 2;
  CPicture* strip = nullptr;  // owned
  std::string stripName = "ta_font_sl3";
  CNumberPrint* pagePrinter = nullptr;   // owned
  CNumberPrint* countPrinter = nullptr;  // owned, or none
  int32_t printFlag = 0;
  int32_t countFlag = 0;
  int32_t slashFlag = 0;
  int32_t printX = 0;
  int32_t printY = 0;
  int32_t digitWidth = 21;
  int32_t digitHeight = 27;
  int32_t stepX = 21;
  int32_t countX = 0;
  int32_t countY = 0;
  int32_t countLeftFlag = 0;
  int32_t slashX = 0;
  int32_t slashY = 0;
  CPicture* backPicture = nullptr;  // not owned
  int32_t zeroFlag = 0;
  int32_t countZeroFlag = 0;
};

}  // namespace tsumugi
