/*
 * Turns a list of keys and values into the public fields that describe a save slot, and offers two
 * drawing helpers that keep no state. The constructor does all the reading, and its order matters
 * because some defaults come from fields or pictures read earlier. Pictures pass through
 * LoadPicture into pictures_, the single place that owns them, so several fields and printers may
 * point at the same one. Release takes everything down again, users before what they use.
 */
#include "modes/system/CDataFileLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Text.h"
#include "data/CBasicSetup.h"
#include "data/CNameList.h"
#include "graphics/CPicture.h"
#include "modes/gamesystem/CGameDatePrint.h"
#include "ui/CAnimePart.h"
#include "ui/CNumberPrint.h"

namespace tsumugi {
namespace {

// Also the default name for the decoration, the extra picture and the cursor, so without their
// keys these fields share one picture.
constexpr const char* kDefaultFont = "ta_sl_font";
constexpr int32_t kDigitWidthStep = -9999;  // a printer step meaning "the digit width"

// Text keys compare by their bytes; names read "none" when absent or empty.
bool Given(const char* text) { return text && text[0]; }

}  // namespace

// A key and its value sit in neighbouring slots of the list, so the value is read at slot + 1.
// After Release list_ is null and each lookup gives its default.
int32_t CDataFileLayout::GetInt(const char* key, int32_t defaultValue) const {
  if (!list_ || !key) return defaultValue;
  const int slot = list_->SearchName(key);
  if (slot < 0) return defaultValue;
  const char* value = list_->GetName(slot + 1);
  return value ? SetupTextToInt(value) : defaultValue;
}

// Hands out the list's own pointer, not a copy. A value that is present but empty comes back as it
// is, not as the default, so callers that need a real name test it with Given.
const char* CDataFileLayout::GetString(const char* key, const char* defaultValue) const {
  if (!list_ || !key) return defaultValue;
  const int slot = list_->SearchName(key);
  if (slot < 0) return defaultValue;
  const char* value = list_->GetName(slot + 1);
  return value ? value : defaultValue;
}

// Pictures are loaded once per name; a second key naming the same file gets
// the same picture.
CPicture* CDataFileLayout::LoadPicture(const char* name) {
  if (!Given(name)) return nullptr;
  const std::string path = std::string("sys\\") + name;
  for (int32_t i = 0; i < pictureCount_; ++i)
    if (pictures_[i] && std::strcmp(pictures_[i]->name, path.c_str()) == 0) return pictures_[i];
  // A full table gives null, as an empty name does. The constructor asks for fewer than 24
  // pictures, so a new request there must keep the table size in mind.
  if (pictureCount_ >= static_cast<int32_t>(std::size(pictures_))) return nullptr;
  CPicture* picture = new CPicture();
  picture->LoadDWQ(path.c_str());
  // A picture that did not load keeps the name it was asked for, so the same
  // name finds it again instead of trying the file once more.
  if (!picture->name[0]) std::snprintf(picture->name, sizeof picture->name, "%s", path.c_str());
  pictures_[pictureCount_++] = picture;
  return picture;
}

CNumberPrint* CDataFileLayout::MakePrinter(CPicture* strip, int32_t sizeX, int32_t sizeY, int32_t nextX,
                                           int32_t digits, int32_t zeros, int32_t left) {
  CNumberPrint* printer = new CNumberPrint();
  printer->picture = strip;
  // The strip belongs to pictures_ and may serve several printers, so a printer must not delete
  // it.
  printer->ownsPicture = 0;
  printer->digitWidth = std::max(sizeX, 1);
  printer->digitHeight = std::max(sizeY, 1);
  // The step may be smaller or larger than the digit: size 10 with step 8 overlaps the digits, and
  // -9999 gives a step of 10.
  printer->stepX = nextX == kDigitWidthStep ? printer->digitWidth : nextX;
  // Ten digits are enough for the largest int32_t, 2147483647; a count of 0 becomes 1.
  printer->digitCount = std::clamp(digits, 1, 10);
  printer->zeroFlag = zeros;
  printer->leftFlag = left;
  printer->transFlag = 1;
  return printer;
}

CDataFileLayout::CDataFileLayout() {
  list_ = new CNameList(0);
  list_->ExpandWork(2000);
  // Without the file the list stays empty and the lookups below fall back to their defaults.
  if (SetupListPresent("dataFile")) list_->LoadSetupFile("dataFile");

  // Slot geometry and thumbnail.
  areaSizeX = std::max(GetInt("areaSizeX", 132), 1);
  areaSizeY = std::max(GetInt("areaSizeY", 100), 1);
  // The thumbnail is held to 1-2048 on each side, whatever the list says.
  picSizeX = std::clamp(GetInt("picSizeX", 132), 1, 2048);
  picSizeY = std::clamp(GetInt("picSizeY", 100), 1, 2048);
  picPrintX = GetInt("picPrintX", 0);
  picPrintY = GetInt("picPrintY", 0);

  // Save time.
  saveTimePrintFlag = GetInt("saveTimePrintFlag", 1);
  saveTimePrintX = GetInt("saveTimePrintX", 0);
  saveTimePrintY = GetInt("saveTimePrintY", 0);
  saveTimeFontSizeX = GetInt("saveTimeFontSizeX", 10);
  saveTimeFontSizeY = GetInt("saveTimeFontSizeY", 10);
  saveTimeFontNextX = GetInt("saveTimeFontNextX", saveTimeFontSizeX);
  saveTimeFont = LoadPicture(GetString("fileNameSaveTimeFont", kDefaultFont));
  // The year and the two-digit printer share one strip and one step, which lets PrintDateTime
  // place all its parts on a common grid of steps.
  yearPrint = MakePrinter(saveTimeFont, saveTimeFontSizeX, saveTimeFontSizeY, saveTimeFontNextX, 4, 1, 0);
  twoDigitPrint = MakePrinter(saveTimeFont, saveTimeFontSizeX, saveTimeFontSizeY, saveTimeFontNextX, 2, 1, 0);

  // Game date.
  gameYearPrintFlag = GetInt("gameYearPrintFlag", 0);
  gameDatePrintFlag = GetInt("gameDatePrintFlag", 0);
  // One object serves both flags; with neither set gameDate stays null, so users must test it.
  if (gameYearPrintFlag || gameDatePrintFlag) {
    gameDate = new CGameDatePrint();
    gameDate->Init(list_);
  }

  // Decoration, extra picture and special number.
  kazariPrintFlag = GetInt("kazariPrintFlag", 0);
  kazariPrintX = GetInt("kazariPrintX", 0);
  kazariPrintY = GetInt("kazariPrinty", 0);
  kazari = LoadPicture(GetString("filenameKazari", kDefaultFont));
  // The picture must be loaded first: its own size is the default, so the whole decoration is
  // shown unless the list names a smaller part.
  kazariSizeX = GetInt("kazariSizeX", kazari ? kazari->width : 0);
  kazariSizeY = GetInt("kazariSizeY", kazari ? kazari->height : 0);
  addPicPrintFlag = GetInt("addPicPrintFlag", 0);
  addPicPrintX = GetInt("addPicPrintX", 0);
  addPicPrintY = GetInt("addPicPrintY", 0);
  addPicSizeX = GetInt("addPicSizeX", 16);
  addPicSizeY = GetInt("addPicSizeY", 16);
  addPic = LoadPicture(GetString("fileNameAddPic", kDefaultFont));
  addPicWithSpecialFlag = GetInt("addPicWithSpecialFlag", 0);
  addPicMultiFlag = GetInt("addPicMultiFlag", 0);
  addPicMultiNumberX = GetInt("addPicMultiNumberX", 1);
  specialNumberPrintFlag = GetInt("specialNumberPrintFlag", 0);
  // The limit is read only with the flag on; otherwise it keeps the -1 from the header.
  if (specialNumberPrintFlag) specialNumberPrintLimit = GetInt("specialNumberPrintLimit", -1);
  specialNumberPrintX = GetInt("specialNumberPrintX", 0);
  specialNumberPrintY = GetInt("specialNumberPrintY", 0);
  {
    const int32_t sx = GetInt("specialNumberFontSizeX", 16);
    const int32_t sy = GetInt("specialNumberFontSizeY", 16);
    const int32_t nx = GetInt("specialNumberFontNextX", sx);
    const int32_t digits = GetInt("specialNumberKeta", 2);
    specialNumberPrint = MakePrinter(LoadPicture(GetString("fileNameSpecialNumberFont", kDefaultFont)), sx, sy, nx,
                                     digits, 0, 0);
  }

  // Slot numbers.
  serialPrintFlag = GetInt("serialPrintFlag", 0);
  serialPrintX = GetInt("serialPrintX", 0);
  serialPrintY = GetInt("serialPrintY", 0);
  {
    const int32_t sx = GetInt("serialFontSizeX", 12);
    const int32_t sy = GetInt("serialFontSizeY", 12);
    const int32_t nx = GetInt("serialFontNextX", sx);
    serialPrint = MakePrinter(LoadPicture(GetString("fileNameSerialNumberFont", kDefaultFont)), sx, sy, nx,
                              GetInt("serialNumberKeta", 2), 0, 0);
  }
  numberPrintFlag = GetInt("numberPrintFlag", 0);
  {
    // No default name here: without "numberFileName" the strip is null, but the printer is still
    // made, so numberPrint itself is never null until Release.
    CPicture* strip = LoadPicture(GetString("numberFileName", nullptr));
    const int32_t sx = GetInt("numberSizeX", 16);
    const int32_t sy = GetInt("numberSizeY", 16);
    const int32_t digits = GetInt("numberKeta", 2);
    const int32_t nx = GetInt("numberNextX", sx);
    const int32_t zeros = GetInt("numberUpZaro", 0);
    const int32_t left = GetInt("numberLeft", 0);
    numberPrint = MakePrinter(strip, sx, sy, nx, digits, zeros, left);
  }
  numberPrintX = GetInt("numberPrintX", 0);
  numberPrintY = GetInt("numberPrintY", 0);

  // Texts.
  commentPrintFlag = GetInt("commentPrintFlag", 0);
  commentPrintX = GetInt("commentPrintX", 0);
  commentPrintY = GetInt("commentPrintY", 0);
  commentFontSize = GetInt("commentFontSize", 12);
  commentSpaceX = GetInt("commentSpaceX", 1);
  commentColorR = GetInt("commentColorR", 255);
  commentColorG = GetInt("commentColorG", 255);
  commentColorB = GetInt("commentColorB", 255);
  commentColorShade = GetInt("commentColorShade", 0);
  textPrintFlag = GetInt("textPrintFlag", 0);
  textPrintX = GetInt("textPrintX", 0);
  textPrintY = GetInt("textPrintY", 0);
  textFontSize = GetInt("textFontSize", 12);
  textSpaceX = GetInt("textSpaceX", 1);
  textColorR = GetInt("textColorR", 255);
  textColorG = GetInt("textColorG", 255);
  textColorB = GetInt("textColorB", 255);
  textColorShade = GetInt("textColorShade", 0);
  textNextY = GetInt("textNextY", 30);
  // Between 0 and 16 lines; 0 is accepted and not raised to 1.
  textPrintNumber = std::clamp(GetInt("textPrintNumber", 1), 0, 16);

  // Version marks.
  errorPrintX = GetInt("errorPrintX", 0);
  errorPrintY = GetInt("errorPrintY", 0);
  oldPrintX = GetInt("oldPrintX", 0);
  oldPrintY = GetInt("oldPrintY", 0);
  badPrintX = GetInt("badPrintX", 0);
  badPrintY = GetInt("badPrintY", 0);
  errorMark = LoadPicture(GetString("fileNameError", nullptr));
  oldMark = LoadPicture(GetString("fileNameOld", nullptr));
  badMark = LoadPicture(GetString("fileNameBad", nullptr));

  // Cursor.
  selectColorR = GetInt("selectColorR", 230);
  selectColorG = GetInt("selectColorG", 0);
  selectColorB = GetInt("selectColorB", 255);
  selectPercent = std::clamp(GetInt("selectPercent", 50), 0, 100);
  selectPrintMode = GetInt("selectPrintMode", 0);
  // Read in every mode, because the name is also the starting default for the three cursor names
  // below.
  const char* selectName = GetString("fileNameSelectPic", kDefaultFont);
  if (selectPrintMode == 1) selectPicture = LoadPicture(selectName);
  // The cursor covers the thumbnail by default, so the picPrint and picSize fields have to be read
  // before these.
  selectPrintX = GetInt("selectPrintX", picPrintX);
  selectPrintY = GetInt("selectPrintY", picPrintY);
  selectSizeX = std::max(GetInt("selectSizeX", picSizeX), 1);
  selectSizeY = std::max(GetInt("selectSizeY", picSizeY), 1);
  static constexpr const char* kKinds[3] = {"save", "load", "overwrite"};
  static constexpr const char* kCursorKeys[3] = {"fileNameSaveCursor", "fileNameLoadCursor",
                                                  "fileNameOverwriteCursor"};
  const char* cursorName = selectName;
  // The keys are put together from the kind: k = 1 gives "loadAnimePattern" and, for the second
  // column, "loadAnimePattern2". The longest, "overwriteAnimePattern2", fits easily into 64 bytes.
  for (int32_t k = 0; k < 3; ++k) {
    char key[64];
    SSlotCursorAnime& first = cursorAnime[k][0];
    std::snprintf(key, sizeof key, "%sAnimePattern", kKinds[k]);
    first.pattern = GetInt(key, 0);
    std::snprintf(key, sizeof key, "%sAnimeType", kKinds[k]);
    first.type = GetInt(key, 1);
    std::snprintf(key, sizeof key, "%sAnimeSpeed", kKinds[k]);
    // At least 1, so each pattern lasts a frame or more.
    first.speed = std::max(GetInt(key, 1), 1);
    SSlotCursorAnime& second = cursorAnime[k][1];
    std::snprintf(key, sizeof key, "%sAnimePattern2", kKinds[k]);
    // The click-wait column takes over what the hovering one has: with only "loadAnimePattern" set
    // to 4, both get 4. The first column must therefore be filled before the second.
    second.pattern = GetInt(key, first.pattern);
    std::snprintf(key, sizeof key, "%sAnimeType2", kKinds[k]);
    second.type = GetInt(key, first.type);
    std::snprintf(key, sizeof key, "%sAnimeSpeed2", kKinds[k]);
    second.speed = std::max(GetInt(key, first.speed), 1);
    // Each cursor's name defaults to the one before it.
    cursorName = GetString(kCursorKeys[k], cursorName);
    // The name is passed along in every mode, but pictures are loaded only in mode 2. If only
    // "fileNameLoadCursor" is given, save uses the select picture's name, and load and overwrite
    // share the load cursor.
    if (selectPrintMode == 2) cursorPicture[k] = LoadPicture(cursorName);
  }

  // Base pictures and the quick slot.
  basePrintFlag = GetInt("basePrintFlag", 0);
  baseChangeLoadSave = GetInt("baseChangeLoadSave", 1);
  loadBase = LoadPicture(GetString("filenameLoadBase", nullptr));
  // With "baseChangeLoadSave" off the save screen points at the load base itself, and
  // "filenameSaveBase" is not read.
  saveBase = baseChangeLoadSave ? LoadPicture(GetString("filenameSaveBase", nullptr)) : loadBase;
  const char* quickLoadName = GetString("filenameQuickLoadBase", nullptr);
  // The quick slot falls back to the ordinary base of the same screen, here and for saving below;
  // these are shared pointers, not second copies.
  quickLoadBase = Given(quickLoadName) ? LoadPicture(quickLoadName) : loadBase;
  if (baseChangeLoadSave) {
    const char* quickSaveName = GetString("filenameQuickSaveBase", nullptr);
    quickSaveBase = Given(quickSaveName) ? LoadPicture(quickSaveName) : saveBase;
  } else {
    quickSaveBase = quickLoadBase;
  }
  // The list counts slots from 1: 3 becomes 2, and both 1 and 0 become 0.
  quickSlotNumber = std::max(GetInt("quickSlotNumber", 1) - 1, 0);

  // Last-save marker.
  const char* lastSave = GetString("filenameLastSave", nullptr);
  if (Given(lastSave)) lastSaveMarker = new CAnimePart(list_, "lastSave");
}

// Release may already have run; it leaves its pointers null, and deleting null does nothing.
CDataFileLayout::~CDataFileLayout() { Release(); }

// The marker and the date display were built from list_ and the printers point at the strips, so
// they go first, then the pictures, and the list last. Plain numbers such as the cell size keep
// their values.
void CDataFileLayout::Release() {
  delete lastSaveMarker;
  lastSaveMarker = nullptr;
  if (gameDate) {
    gameDate->Release();
    delete gameDate;
    gameDate = nullptr;
  }
  for (CNumberPrint** p : {&yearPrint, &twoDigitPrint, &specialNumberPrint, &serialPrint, &numberPrint}) {
    delete *p;
    *p = nullptr;
  }
  // Pictures are deleted through the table alone. Deleting them through the fields would free a
  // shared one twice.
  for (int32_t i = 0; i < pictureCount_; ++i) {
    delete pictures_[i];
    pictures_[i] = nullptr;
  }
  pictureCount_ = 0;
  // These fields were only further pointers to the pictures just deleted, so they are cleared and
  // not freed.
  saveTimeFont = kazari = addPic = errorMark = oldMark = badMark = selectPicture = nullptr;
  cursorPicture[0] = cursorPicture[1] = cursorPicture[2] = nullptr;
  loadBase = saveBase = quickLoadBase = quickSaveBase = nullptr;
  delete list_;
  list_ = nullptr;
}

// Fields are year, month, day, hour and minute. With x = 100 and step 10 the year starts at 100,
// the month at 150, the day at 180, the hour at 210 and the minute at 240; the step left free at
// 200 parts date and time.
void PrintDateTime(CNumberPrint* year, CNumberPrint* twoDigits, CPicture* font, int32_t x, int32_t y, int32_t step,
                   int32_t cellX, int32_t cellY, const int32_t fields[5]) {
  if (!year || !twoDigits) return;
  auto mark = [&](int32_t at, int32_t cell) {
    // The mark is cut from the font strip at cell * cellX: with cells 10 wide the slash starts at
    // 110 and the colon at 100. Without a loaded font only the marks are skipped, the numbers are
    // still printed.
    if (font && font->loaded && cellX > 0 && cellY > 0) font->Put(x + at * step, y, cell * cellX, 0, cellX, cellY, 1);
  };
  year->Print(x, y, fields[0]);
  mark(4, 11);
  twoDigits->Print(x + 5 * step, y, fields[1]);
  mark(7, 11);
  twoDigits->Print(x + 8 * step, y, fields[2]);
  twoDigits->Print(x + 11 * step, y, fields[3]);
  mark(13, 10);
  twoDigits->Print(x + 14 * step, y, fields[4]);
}

void PutSpecialCell(CPicture* picture, int32_t x, int32_t y, int32_t sizeX, int32_t sizeY, int32_t multiFlag,
                    int32_t perRow, int32_t special) {
  if (!picture || !picture->loaded || sizeX <= 0 || sizeY <= 0) return;
  int32_t cx = 0, cy = 0;
  // With 4 cells per row, number 7 picks column 3, row 1; at 16 by 16 that is the source point
  // (48, 16). A negative number keeps cell (0, 0).
  if (multiFlag && special >= 0) {
    // At least 1, which avoids a division by zero; a row length of 0 then reads the picture as a
    // single column.
    const int32_t n = std::max(perRow, 1);
    cx = special % n;
    cy = special / n;
  }
  // Multiplied in 64 bits and capped at INT32_MAX, since a large special number times the cell
  // size could overflow 32 bits.
  picture->Put(x, y, static_cast<int32_t>(std::min<int64_t>(int64_t{cx} * sizeX, INT32_MAX)),
               static_cast<int32_t>(std::min<int64_t>(int64_t{cy} * sizeY, INT32_MAX)), sizeX, sizeY, 1);
}

}  // namespace tsumugi
