// How a save slot looks on the save and load screens: the one layout the game
// builds at start from the setup list "dataFile" and hands out through
// CGameCallBack::GetDataFileLayout. Every slot object reads its cell size,
// thumbnail size, the drawing switches, pictures and printers from here; the
// screens take the cell size, the thumbnail size and the quick slot.
//
// Positions inside the cell are added to the cell position. A picture whose
// file is missing stays empty and draws nothing; a missing "dataFile" list
// leaves every default in force.
#pragma once

#include <cstdint>

namespace tsumugi {

class CAnimePart;
class CGameDatePrint;
class CNameList;
class CNumberPrint;
class CPicture;

// One cursor animation: frame count, animation type (1-8) and frames per pattern.
struct SSlotCursorAnime {
  int32_t pattern = 0;
  int32_t type = 1;
  int32_t speed = 1;
};

class CDataFileLayout {
 public:
  // Reads "dataFile" (when there is one) and builds the pictures and printers.
  CDataFileLayout();
  virtual ~CDataFileLayout();
  CDataFileLayout(const CDataFileLayout&) = delete;
  CDataFileLayout& operator=(const CDataFileLayout&) = delete;
  // Frees the last-save marker, the date display, the pictures and printers.
  virtual void Release();

  // An integer or a text of the layout's list; the default when absent.
  int32_t GetInt(const char* key, int32_t defaultValue) const;
  const char* GetString(const char* key, const char* defaultValue) const;
  const CNameList* SetupList() const { return list_; }

  // Slot geometry and thumbnail.
  int32_t areaSizeX = 132, areaSizeY = 100;
  int32_t picSizeX = 132, picSizeY = 100;
  int32_t picPrintX = 0, picPrintY = 0;

  // Save time.
  int32_t saveTimePrintFlag = 1;
  int32_t saveTimePrintX = 0, saveTimePrintY = 0;
  int32_t saveTimeFontSizeX = 10, saveTimeFontSizeY = 10;
  int32_t saveTimeFontNextX = 10;
  CPicture* saveTimeFont = nullptr;      // owned; cells 0-9 digits, 10 colon, 11 slash
  CNumberPrint* yearPrint = nullptr;     // owned; 4 digits, leading zeros
  CNumberPrint* twoDigitPrint = nullptr; // owned; 2 digits, leading zeros

  // Game date.
  int32_t gameYearPrintFlag = 0, gameDatePrintFlag = 0;
  CGameDatePrint* gameDate = nullptr;    // owned when either flag is set

  // Decoration, extra picture and special number.
  int32_t kazariPrintFlag = 0, kazariPrintX = 0, kazariPrintY = 0;
  CPicture* kazari = nullptr;            // owned
  int32_t kazariSizeX = 0, kazariSizeY = 0;
  int32_t addPicPrintFlag = 0, addPicPrintX = 0, addPicPrintY = 0;
  int32_t addPicSizeX = 16, addPicSizeY = 16;
  CPicture* addPic = nullptr;            // owned
  int32_t addPicWithSpecialFlag = 0, addPicMultiFlag = 0, addPicMultiNumberX = 1;
  int32_t specialNumberPrintFlag = 0, specialNumberPrintLimit = -1;
  int32_t specialNumberPrintX = 0, specialNumberPrintY = 0;
  CNumberPrint* specialNumberPrint = nullptr;  // owned

  // Slot numbers.
  int32_t serialPrintFlag = 0, serialPrintX = 0, serialPrintY = 0;
  CNumberPrint* serialPrint = nullptr;   // owned; slot + 1
  int32_t numberPrintFlag = 0, numberPrintX = 0, numberPrintY = 0;
  CNumberPrint* numberPrint = nullptr;   // owned; slot from 0

  // Texts.
  int32_t commentPrintFlag = 0, commentPrintX = 0, commentPrintY = 0;
  int32_t commentFontSize = 12, commentSpaceX = 1;
  int32_t commentColorR = 255, commentColorG = 255, commentColorB = 255, commentColorShade = 0;
  int32_t textPrintFlag = 0, textPrintX = 0, textPrintY = 0;
  int32_t textFontSize = 12, textSpaceX = 1;
  int32_t textColorR = 255, textColorG = 255, textColorB = 255, textColorShade = 0;
  int32_t textNextY = 30, textPrintNumber = 1;

  // Version marks.
  int32_t errorPrintX = 0, errorPrintY = 0;
  int32_t oldPrintX = 0, oldPrintY = 0;
  int32_t badPrintX = 0, badPrintY = 0;
  CPicture* errorMark = nullptr;         // owned, null without "fileNameError"
  CPicture* oldMark = nullptr;           // owned, null without "fileNameOld"
  CPicture* badMark = nullptr;           // owned, null without "fileNameBad"

  // Cursor: 0 translucent box, 1 picture, 2 animated cursor pictures.
  int32_t selectColorR = 230, selectColorG = 0, selectColorB = 255, selectPercent = 50;
  int32_t selectPrintMode = 0;
  CPicture* selectPicture = nullptr;     // owned; mode 1
  int32_t selectPrintX = 0, selectPrintY = 0, selectSizeX = 132, selectSizeY = 100;
  // By kind - 1 (save, load, overwrite) and column (0 hovering, 1 click-wait).
  SSlotCursorAnime cursorAnime[3][2];
  CPicture* cursorPicture[3] = {};       // mode 2; may share one picture, owned once

  // Base pictures and the quick slot.
  int32_t basePrintFlag = 0, baseChangeLoadSave = 1;
  CPicture* loadBase = nullptr;
  CPicture* saveBase = nullptr;
  CPicture* quickLoadBase = nullptr;
  CPicture* quickSaveBase = nullptr;
  int32_t quickSlotNumber = 0;           // counted from 0

  // Last-save marker ("filenameLastSave"), null when not given.
  CAnimePart* lastSaveMarker = nullptr;  // owned

 private:
  CPicture* LoadPicture(const char* name);
  CNumberPrint* MakePrinter(CPicture* strip, int32_t sizeX, int32_t sizeY, int32_t nextX, int32_t digits,
                            int32_t zeros, int32_t left);
  CNameList* list_ = nullptr;            // owned
  CPicture* pictures_[24] = {};          // every picture owned, each once
  int32_t pictureCount_ = 0;
};

// The save time as the slots show it, and the save screen's comment dialog the
// time now: year/month/day hour:minute, the year at (x, y), a slash (cell 11
// of the font) 4 steps on, the month at 5, a slash at 7, the day at 8, the
// hour at 11, a colon (cell 10) at 13 and the minute at 14; the marks are put
// with their key at the character size. Nothing without both printers.
void PrintDateTime(CNumberPrint* year, CNumberPrint* twoDigits, CPicture* font, int32_t x, int32_t y, int32_t step,
                   int32_t cellX, int32_t cellY, const int32_t fields[5]);
// The cell of an extra picture that a special number picks: with the grid flag
// the cell in column special mod cells-per-row and row special / cells-per-row
// (the top-left one for a negative number), else the top-left one; put with
// its key at (x, y). Nothing for a missing picture.
void PutSpecialCell(CPicture* picture, int32_t x, int32_t y, int32_t sizeX, int32_t sizeY, int32_t multiFlag,
                    int32_t perRow, int32_t special);

}  // namespace tsumugi
