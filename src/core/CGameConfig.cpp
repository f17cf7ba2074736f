/*
 * Turns two lists of setup keys, the screen size and the system file into one filled settings
 * object. Read works from top to bottom: it resets the object, then for each setting looks up the
 * key and overwrites the default only when a value is found. The small reader class and the helper
 * functions above it do the lookup, the number reading, the counted runs and the system-file
 * fallbacks. Order matters, because some defaults are copied from fields read just before, and
 * loops near the end depend on the layer count clamped near the start. ApplyProgramWide is a
 * separate step that passes three finished values on, so it belongs after Read.
 */
#include "core/CGameConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "base/Text.h"
#include "core/OptionalModes.h"
#include "base/TextCut.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "graphics/JpegBody.h"
#include "graphics/PictureSettings.h"

namespace tsumugi {
namespace {

// Key lookups on one list: a key counts as present only with a value after it.
class CKeyReader {
 public:
  // The reader only borrows the list. A null list is allowed, since FindSetupValue answers null
  // for it and every field then keeps its default.
  explicit CKeyReader(const CNameList* list) : list_(list) {}

  const char* Find(const char* key) const { return FindSetupValue(list_, key); }
  // The key made from a format with one number ("answerString%d").
  const char* FindNumbered(const char* format, int32_t n) const {
    // The key is built in a fixed buffer; snprintf cuts a longer key at 127 characters instead of
    // running over the end. The format "answerString%d" with 3 gives "answerString3".
    char key[128];
    std::snprintf(key, sizeof key, format, static_cast<int>(n));
    return Find(key);
  }
  // Form for keys with two numbers: "fukuro%d_%d" with 2 and 3 looks up "fukuro2_3".
  const char* FindNumbered(const char* format, int32_t a, int32_t b) const {
    char key[128];
    std::snprintf(key, sizeof key, format, static_cast<int>(a), static_cast<int>(b));
    return Find(key);
  }

  // When the key is absent the field is left untouched and the result is false. Callers rely on
  // both: defaults survive a missing key, and a false result tells them that a scratch variable
  // holds nothing new.
  bool Int(int32_t& field, const char* key) const { return Store(field, Find(key)); }
  // Stores the pointer to the list's own text, not a copy, so the field is valid only as long as
  // the list keeps that text.
  bool Text(const char*& field, const char* key) const {
    const char* value = Find(key);
    if (value) field = value;
    return value != nullptr;
  }
  // Static because it takes a value that has already been looked up, which is how the numbered
  // keys reach their array elements. Null leaves the field alone.
  static bool Store(int32_t& field, const char* value) {
    if (value) field = SetupTextToInt(value);
    return value != nullptr;
  }

 private:
  const CNameList* list_;
};

// A missing file gives 0, which Read treats as no override, so its callers need no null check of
// their own.
int32_t SystemInt(const CCommonSystemFile* file, int offset) { return file ? file->GetInt(offset) : 0; }

// A count of numbered keys: below 0 reads as none, and at most kMaxNumberedKeys.
int32_t ClampCount(int32_t n) { return std::clamp(n, 0, CGameConfig::kMaxNumberedKeys); }

// A key code from "quickSaveKey" / "quickLoadKey": the number, or, when the text
// reads as 0 without beginning with '0', the code of its first byte. Codes
// outside 1-255 name no key and give 0.
int32_t ReadKeyCode(const char* value) {
  int32_t code = TextToInt(value);
  // A key may be written as a character: "S" reads as 0 and does not begin with '0', so it becomes
  // 83, the code of 'S'. A plain "0" stays 0, and an empty text also ends as 0 because its first
  // byte is the terminator. The cast keeps bytes above 127 from turning negative.
  if (code == 0 && value[0] != '0') code = static_cast<uint8_t>(value[0]);
  return code >= 1 && code <= CGameConfig::kMaxKeyCode ? code : 0;
}

// The face name of "defaultFont": every single-byte '?' becomes a blank;
// double-byte characters are stepped over whole.
std::string FontFaceFromKey(const char* value) {
  std::string face(value);
  // Works on a copy, as the list's text must not change. A lead byte at the very end moves the
  // index past the size and ends the loop, so no byte beyond the text is touched. "My?Font"
  // becomes "My Font".
  for (size_t i = 0; i < face.size();) {
    if (IsCp932LeadByte(static_cast<uint8_t>(face[i]))) {
      i += 2;
      continue;
    }
    if (face[i] == '?') face[i] = ' ';
    ++i;
  }
  return face;
}

std::string StoredFontFace(const CCommonSystemFile* file) {
  if (!file) return FixedText(EFixedText::kDefaultFontFace);
  const char* face = reinterpret_cast<const char*>(file->SystemData() + CCommonSystemFile::kFontFaceOffset);
  // The stored name may fill its whole field without a terminator, so the length is bounded by the
  // field size instead of being searched for freely.
  return std::string(face, strnlen(face, CCommonSystemFile::kFontFaceSize));
}

// A missing file counts as an empty name, which lets the initial names from the setup list apply.
bool SystemNameEmpty(const CCommonSystemFile* file, int offset) {
  return !file || file->SystemData()[offset] == '\0';
}

std::vector<std::string> ReadNumberedTexts(const CKeyReader& game, const char* format, int32_t count,
                                           size_t maxBytes, const char* fallback) {
  // The result has exactly count entries, with key n at index n - 1. An absent key is filled with
  // the fallback instead of being skipped, so later entries keep their places.
  std::vector<std::string> texts;
  for (int32_t n = 1; n <= count; ++n) {
    const char* value = game.FindNumbered(format, n);
    texts.push_back(CutCp932(value ? value : fallback, maxBytes));
  }
  return texts;
}

// For runs that have no count key. The first gap ends the run: with numbers 1, 2 and 4 present,
// only two values are returned.
std::vector<const char*> ReadUntilAbsent(const CKeyReader& game, const char* format) {
  std::vector<const char*> values;
  for (int32_t n = 1; n <= CGameConfig::kMaxAutoExtData; ++n) {
    const char* value = game.FindNumbered(format, n);
    // Only an absent key stops the run; a value that is present but empty is kept as an entry.
    if (!value) break;
    values.push_back(value);
  }
  return values;
}

}  // namespace

// Keys and values share one sequence of names, so the value is the name in the slot after the key.
// A negative slot means that no key matched.
const char* FindSetupValue(const CNameList* list, const char* key) {
  if (!list || !key) return nullptr;
  int slot = list->SearchName(key);
  return slot < 0 ? nullptr : list->GetName(slot + 1);
}

void CGameConfig::ReadMiniGame(const CNameList* miniGameList) {
  const CKeyReader miniGame(miniGameList);
  miniGame.Int(areaButtonMode, "areaButtonMode");
  // The area count defaults to the number of games, as the mini-game screen
  // counts it, so that the menus' buttons always start past the area buttons'
  // shared pictures.
  miniGame.Int(miniGameCheckNumber, "addMiniGame");
  // Read second so that it wins over "addMiniGame". With "addMiniGame" 3 alone the count is 3;
  // adding "miniGameCheckNumber" 5 makes it 5.
  miniGame.Int(miniGameCheckNumber, "miniGameCheckNumber");
}

void CGameConfig::Read(const CNameList* gameList, const CNameList* miniGameList, const SGameConfigInputs& inputs) {
  *this = CGameConfig{};
  // The reset just above also empties the vectors, so a second Read does not append to the entries
  // of the first.
  const CKeyReader game(gameList);
  const CCommonSystemFile* system = inputs.systemFile;

  // Start-up, encoding and display.
  game.Int(startupLoadErrorPrintFlag, "startupLoadErrorPrintFlag");
  game.Int(codeByte, "codeByte");
  textEncoding = codeByte == 1 ? 1 : 2;
  game.Int(rightShift1Byte, "rightShift1Byte");
  game.Int(useDirect2D, "useDirect2D");
  game.Int(layerExpand, "layerExpand");
  // The clamp has to come before any use of the count, because the per-layer loops below index
  // arrays of kMaxLayers entries with it.
  layerExpand = std::clamp(layerExpand, 1, kMaxLayers);
  layerSaveForm = layerExpand <= 16 ? 16 : 32;
  game.Int(animeEffectEnable, "animeEffectEnable");
  game.Int(animeBufferMax, "animeBufferMax");
  game.Int(animeBufferDepth, "animeBufferDepth");
  game.Int(debugMusicNumberPrintFlag, "debugMusicNumberPrintFlag");
  game.Int(dontCreateGUID, "dontCreateGUID");
  game.Int(dwqPackLevel, "dwqPackLevel");
  game.Int(outerFillColorR, "outerFillColorR");
  game.Int(outerFillColorG, "outerFillColorG");
  game.Int(outerFillColorB, "outerFillColorB");
  gdiFlag = SystemInt(system, CCommonSystemFile::kDisplayPathOverrideOffset);
  // A setting other than 0 in the system file wins, and the key is then not even looked up, so
  // notUseDirectDraw stays 0 in that case.
  if (gdiFlag == 0) {
    game.Int(notUseDirectDraw, "notUseDirectDraw");
    gdiFlag = notUseDirectDraw;
  }
  game.Int(jpegMMX, "jpegMMX");
  game.Int(notSrcCopyFlagEnable, "notSrcCopyFlagEnable");
  game.Int(windowAdjustFlag, "windowAdjustFlag");
  game.Int(highVersion, "highVersion");
  game.Int(middleVersion, "middleVersion");
  game.Int(lowVersion, "lowVersion");
  game.Int(useDefaultOkikae, "useDefaultOkikae");

  // Save slots and automatic save data.
  game.Int(saveClassDisable, "saveClassDisable");
  game.Int(loadClassDisable, "loadClassDisable");
  // Derived default: 1 only when both the save and the load class are disabled. The key of the
  // same name is read afterwards and can override it either way.
  dataFileDontCreate = saveClassDisable != 0 && loadClassDisable != 0 ? 1 : 0;
  game.Int(dataFileDontCreate, "dataFileDontCreate");
  game.Int(facePrintMode, "facePrintMode");
  autoExtDataMode = ReadUntilAbsent(game, "autoExtDataMode%d");
  autoExtDataSub = ReadUntilAbsent(game, "autoExtDataSub%d");
  game.Int(clearAutoAfterLoad, "clearAutoAfterLoad");
  game.Text(saveHeaderName, "saveHeaderName");
  game.Int(extSaveDataNumber, "extSaveDataNumber");
  extSaveDataNumber = ClampCount(extSaveDataNumber);
  for (int32_t n = 1; n <= extSaveDataNumber; ++n) {
    // Starts at 0 for every number, so a missing size key adds a 0 and the vector keeps one entry
    // per chunk.
    int32_t size = 0;
    CKeyReader::Store(size, game.FindNumbered("extSaveDataSize%d", n));
    extSaveDataSize.push_back(size);
  }
  game.Int(useCutinFlag, "useCutinFlag");
  game.Int(useHsaveMask, "useHsaveMask");
  game.Int(miniCGReduce, "miniCGReduce");
  // A divisor of 0 or below skips the division, and the built-in size stays.
  if (miniCGReduce > 0) {
    // Integer division followed by / 4 * 4 rounds the width down to a multiple of 4. For 800 by
    // 600 with a divisor of 6: 800 / 6 is 133, then 33 * 4 is 132; the height is 600 / 6, or 100,
    // without rounding.
    miniCGSizeX = inputs.screenWidth / miniCGReduce / 4 * 4;
    miniCGSizeY = inputs.screenHeight / miniCGReduce;
  }
  int32_t size = 0;
  // Explicit sizes replace the computed ones, each on its own. The scratch variable is shared by
  // both lines; the check of Int's result keeps a width left in it from being taken as the height
  // when the second key is absent.
  if (game.Int(size, "miniCGSizeX") && size > 0) miniCGSizeX = size;
  if (game.Int(size, "miniCGSizeY") && size > 0) miniCGSizeY = size;
  game.Int(specialNumberForSaveSetFlag, "specialNumberForSaveSetFlag");
  // Only the pointer is kept, so the string that FixedText returns has to outlive this object. The
  // same holds for optionOffVarName below.
  specialNumberForSaveVarName = FixedText(EFixedText::kSpecialNumberVarName).c_str();
  game.Text(specialNumberForSaveVarName, "specialNumberForSaveVarName");
  game.Int(resultFlag, "resultFlag");
  if (resultFlag) {
    game.Text(getResultVarName, "getResultVarName");
    game.Int(autoResultNotice, "autoResultNotice");
  }

  // Frame timing, skip and messages.
  game.Int(frameTime, "frameTime");
  game.Int(maxSkipFrame, "maxSkipFrame");
  maxSkipFrame = std::max(maxSkipFrame, 1);
  game.Int(skipAdjustFrame, "skipAdjustFrame");
  // Copied after the lower limit is applied, so without a key of its own this value is also at
  // least 1.
  maxSkipFrameBackScript = maxSkipFrame;
  game.Int(maxSkipFrameBackScript, "maxSkipFrameBackScript");
  game.Int(shiftSkipMessageOnly, "shiftSkipMessageOnly");
  game.Int(autoMessageCheckKillShift, "autoMessageCheckKillShift");
  game.Int(cannotSkipCheckKillShift, "cannotSkipCheckKillShift");
  game.Int(seVoiceDontStopFlag, "seVoiceDontStopFlag");
  game.Int(skipToScriptVoiceStopFlag, "skipToScriptVoiceStopFlag");
  game.Int(varControlLoadDWQErrorPrint, "varControlLoadDWQErrorPrint");
  game.Int(loadVoiceErrorPrintFlag, "loadVoiceErrorPrintFlag");
  game.Int(backScriptSetCGOkFlag, "backScriptSetCGOkFlag");
  game.Int(mustSetVoiceFlag, "mustSetVoiceFlag");
  game.Int(mustSetMusicFlag, "mustSetMusicFlag");
  game.Int(mustSetCGFlag, "mustSetCGFlag");
  game.Int(mustSetFilmFlag, "mustSetFilmFlag");
  game.Int(mustSetMessageFlag, "mustSetMessageFlag");
  game.Int(offLayerDontSetCG, "offLayerDontSetCG");
  game.Int(backLogDisableTime, "backLogDisableTime");
  game.Int(backLogDisableCheckTime, "backLogDisableCheckTime");
  game.Int(backLogDisableCheckFlag, "backLogDisableCheckFlag");
  game.Int(adjustFullScreenLost, "adjustFullScreenLost");
  game.Int(noWaitVSync, "noWaitVSync");

  // Quick save and load: each later switch and sound defaults to the one before.
  game.Int(quickSaveEnable, "quickSaveEnable");
  // Each copy must stand between the read of its source and the read of its own key. With only
  // "quickSaveEnable" 1, both enable and both print switches become 1; adding "quickLoadEnable" 0
  // turns off loading and its print switch but leaves the two save switches on.
  quickLoadEnable = quickSaveEnable;
  game.Int(quickLoadEnable, "quickLoadEnable");
  quickSavePrint = quickSaveEnable;
  game.Int(quickSavePrint, "quickSavePrint");
  quickLoadPrint = quickLoadEnable;
  game.Int(quickLoadPrint, "quickLoadPrint");
  game.Int(quickLoadDelay, "quickLoadDelay");
  game.Int(quickLoadGetScreen, "quickLoadGetScreen");
  // With the feature off its key code stays 0, meaning no key, even if the list names one.
  if (quickSaveEnable) {
    if (const char* key = game.Find("quickSaveKey")) quickSaveKey = ReadKeyCode(key);
    game.Int(quickSaveCommentFlag, "quickSaveCommentFlag");
  }
  if (quickLoadEnable) {
    if (const char* key = game.Find("quickLoadKey")) quickLoadKey = ReadKeyCode(key);
  }
  game.Int(quickSaveSound, "quickSaveSound");
  // The sounds form a chain. "quickSaveSound" 7 alone gives 7 for all three; adding
  // "quickLoadSound" 9 gives 7, 9 and 9.
  quickLoadSound = quickSaveSound;
  game.Int(quickLoadSound, "quickLoadSound");
  quickLoadErrorSound = quickLoadSound;
  game.Int(quickLoadErrorSound, "quickLoadErrorSound");

  // In-game buttons, notices and shortcut keys.
  game.Int(gameMouseCreateFlag, "gameMouseCreateFlag");
  game.Int(messageCursorCreateFlag, "messageCursorCreateFlag");
  game.Int(optionButtonCreateFlag, "optionButtonCreateFlag");
  game.Int(sceneButtonCreateFlag, "sceneButtonCreateFlag");
  game.Int(skipFilmButtonCreateFlag, "skipFilmButtonCreateFlag");
  // The quick save and quick load buttons follow their features: when a feature is off, its button
  // flag stays 0 whatever the list says.
  if (quickSaveEnable) game.Int(quickSaveButtonCreateFlag, "quickSaveButtonCreateFlag");
  if (quickLoadEnable) game.Int(quickLoadButtonCreateFlag, "quickLoadButtonCreateFlag");
  game.Int(quickConfigButtonCreateFlag, "quickConfigButtonCreateFlag");
  game.Int(quickBacklogButtonCreateFlag, "quickBacklogButtonCreateFlag");
  game.Int(freeSaveButtonCreateFlag, "freeSaveButtonCreateFlag");
  game.Int(freeLoadButtonCreateFlag, "freeLoadButtonCreateFlag");
  game.Int(freeAutoButtonCreateFlag, "freeAutoButtonCreateFlag");
  game.Int(freeSkipButtonCreateFlag, "freeSkipButtonCreateFlag");
  game.Int(freeWindowOffButtonCreateFlag, "freeWindowOffButtonCreateFlag");
  game.Int(noticeFlag, "noticeFlag");
  if (noticeFlag) {
    game.Int(loadNoticeNumber, "loadNoticeNumber");
    game.Int(saveNoticeNumber, "saveNoticeNumber");
  }
  game.Int(sceneButtonMode, "sceneButtonMode");
  game.Int(optionStartMouseButton, "optionStartMouseButton");
  game.Int(windowOffMouseButton, "windowOffMouseButton");
  game.Int(optionOffVarFlag, "optionOffVarFlag");
  optionOffVarName = FixedText(EFixedText::kOptionOffVarName).c_str();
  game.Text(optionOffVarName, "optionOffVarName");
  game.Int(floatingLayerFlashFlag, "floatingLayerFlashFlag");
  game.Int(expModeButtonIsMouse, "expModeButtonIsMouse");
  game.Int(expModeButtonIsMessageCursor, "expModeButtonIsMessageCursor");
  game.Int(expModeCheckByVarNumber, "expModeCheckByVarNumber");
  expModeCheckByVarNumber = ClampCount(expModeCheckByVarNumber);
  for (int32_t n = 1; n <= expModeCheckByVarNumber; ++n) {
    // A missing mode key leaves 0, which the range check below drops. The vector can therefore be
    // shorter than expModeCheckByVarNumber, and loops over it should use its own size.
    int32_t mode = 0;
    CKeyReader::Store(mode, game.FindNumbered("expModeCheckByVarMode%d", n));
    if (mode >= 1 && mode <= 255) expModeCheckByVar.push_back({mode, game.FindNumbered("expModeCheckByVarName%d", n)});
  }
  game.Int(shortCutSystemMenuSound, "shortCutSystemMenuSound");
  // One shared default for the three shortcuts, set before their own keys are read so that each
  // can still differ.
  shortCutSaveSound = shortCutLoadSound = shortCutConfigSound = shortCutSystemMenuSound;
  game.Int(shortCutSaveSound, "shortCutSaveSound");
  game.Int(shortCutLoadSound, "shortCutLoadSound");
  game.Int(shortCutConfigSound, "shortCutConfigSound");
  game.Int(f9KeyExitOffFlag, "f9KeyExitOffFlag");
  game.Int(escKeyExitOffFlag, "escKeyExitOffFlag");
  game.Int(f4Ok, "F4OK");
  game.Int(f5Ok, "F5Ok");
  game.Int(modalCannotCloseFlag, "modalCannotCloseFlag");

  // Sound, voice, music and movie.
  game.Int(directXVolumeFlag, "directXVolumeFlag");
  game.Int(directXVolume, "directXVolume");
  game.Int(totalVolumeUseFlag, "totalVolumeUseFlag");
  if (totalVolumeUseFlag) game.Int(totalVolumeInitFlag, "totalVolumeInitFlag");
  game.Int(masterVolumeFlag, "masterVolumeFlag");
  game.Int(movieAspectFit, "movieAspectFit");
  game.Int(defaultMusicFadeInTime, "defaultMusicFadeInTime");
  game.Int(defaultMusicFadeOutTime, "defaultMusicFadeOutTime");
  game.Int(soundChannel, "soundChannel");
  game.Int(samplingRate, "samplingRate");
  game.Int(samplingBit, "samplingBit");
  game.Int(primaryFormatSetFlag, "primaryFormatSetFlag");
  game.Int(sound3DFlag, "sound3DFlag");
  // Applied after the key, so the player's 3D-off setting beats a game that asks for 3D sound.
  if (SystemInt(system, CCommonSystemFile::kSound3DOffOffset) != 0) sound3DFlag = 0;
  game.Int(systemSoundMulti, "systemSoundMulti");
  // The array length sets how many numbers are tried. Keys count from 1 and indexes from 0, and an
  // absent number leaves its element at 0 without ending the loop.
  for (int32_t n = 1; n <= static_cast<int32_t>(scriptVoiceExpand.size()); ++n)
    CKeyReader::Store(scriptVoiceExpand[n - 1], game.FindNumbered("scriptVoiceExpand%d", n));
  for (int32_t n = 1; n <= static_cast<int32_t>(scriptSoundExpand.size()); ++n)
    CKeyReader::Store(scriptSoundExpand[n - 1], game.FindNumbered("scriptSoundExpand%d", n));
  game.Int(noSystemSeFlag, "noSystemSeFlag");
  game.Int(systemSoundLoadNumber, "systemSoundLoadNumber");
  // Placed after the key is read so that the switch overrides any number given there.
  if (noSystemSeFlag) systemSoundLoadNumber = 0;
  game.Int(charaVoiceVolumeDelta, "charaVoiceVolumeDelta");
  game.Int(enableButtonVoiceCharaVolume, "enableButtonVoiceCharaVolume");
  game.Int(allMusicSetFlag, "allMusicSetFlag");
  game.Int(movieVolumeNotUse, "movieVolumeNotUse");
  game.Int(soundVoiceVolumeNotUse, "soundVoiceVolumeNotUse");
  game.Int(specialVoiceNameNumber, "specialVoiceNameNumber");
  specialVoiceNameNumber = ClampCount(specialVoiceNameNumber);
  // Fallback for special voice names without a key: the default given name, or a fixed text when
  // that is absent too. The vector stores strings of its own, so these pointers are needed only
  // during the call.
  const char* defaultGivenName = game.Find("defaultNameMei");
  if (!defaultGivenName) defaultGivenName = FixedText(EFixedText::kErrorName).c_str();
  specialVoiceName =
      ReadNumberedTexts(game, "specialVoiceName%d", specialVoiceNameNumber, kShortTextBytes, defaultGivenName);

  // Text, fonts and names.
  game.Text(defaultFont, "defaultFont");
  // The key's font is used only while the system file's switch is 0. Otherwise the stored face is
  // taken and fontChosen copies the switch, so an absent key with the switch at 0 leaves
  // fontChosen 0.
  if (defaultFont && SystemInt(system, CCommonSystemFile::kUseStoredFontOffset) == 0) {
    fontFaceName = FontFaceFromKey(defaultFont);
    fontChosen = 1;
  } else {
    fontFaceName = StoredFontFace(system);
    fontChosen = SystemInt(system, CCommonSystemFile::kUseStoredFontOffset);
  }
  game.Text(gothicFontName, "gothicFontName");
  game.Text(minchoFontName, "minchoFontName");
  game.Text(replaceFontNameChara, "replaceFontNameChara");
  game.Int(rubiFlag, "rubiFlag");
  if (rubiFlag) {
    game.Int(rubiPercent, "rubiPercent");
    game.Int(rubiDeltaY, "rubiDeltaY");
    game.Int(rubiSukima, "rubiSukima");
    game.Int(rubiColorR, "rubiColorR");
    game.Int(rubiColorG, "rubiColorG");
    game.Int(rubiColorB, "rubiColorB");
    game.Int(rubiColorFix, "rubiColorFix");
  }
  int32_t weight = 0;
  // A weight outside 0 to 1000 is ignored, not clamped, so 1200 leaves the default of 700.
  if (game.Int(weight, "fontWeight") && weight >= 0 && weight <= 1000) fontWeight = weight;
  game.Int(fontItalic, "fontItalic");
  game.Int(fukuroMoji, "fukuroMoji");
  game.Int(fukuroCustom, "fukuroCustom");
  if (fukuroCustom) {
    // Both key numbers run from 1 to 3 and are shifted to indexes: "fukuro2_3" fills
    // fukuroGrid[1][2]. Cells without a key stay 0.
    for (int32_t row = 1; row <= 3; ++row)
      for (int32_t column = 1; column <= 3; ++column)
        CKeyReader::Store(fukuroGrid[row - 1][column - 1], game.FindNumbered("fukuro%d_%d", row, column));
  }
  game.Int(userFontNumber, "userFontNumber");
  userFontNumber = ClampCount(userFontNumber);
  for (int32_t n = 1; n <= userFontNumber; ++n) {
    const char* name = game.FindNumbered("userFont%dFileName", n);
    // Absent and empty names are skipped and the loop goes on, so the vector may hold fewer names
    // than userFontNumber and its positions need not match the key numbers.
    if (name && name[0] != '\0') userFontFileName.push_back(name);
  }
  game.Int(santenUseFlag, "santenUseFlag");
  game.Int(dashUseFlag, "dashUseFlag");
  // The default tests codeByte itself, not textEncoding: a codeByte of 3 gives text encoding 2 but
  // leaves this switch 0. The closing switch then follows the opening one unless its own key says
  // otherwise.
  imeAutoOpenFlag = codeByte == 2 ? 1 : 0;
  game.Int(imeAutoOpenFlag, "imeAutoOpenFlag");
  imeAutoCloseFlag = imeAutoOpenFlag;
  game.Int(imeAutoCloseFlag, "imeAutoCloseFlag");
  game.Int(resetNameByStartTitle, "resetNameByStartTitle");
  // The order of the && matters: Text stores the pointer as a side effect, so testing the system
  // file first keeps seiInitData null when the player already has a name. The given name below
  // works the same way.
  if (SystemNameEmpty(system, CCommonSystemFile::kFamilyNameOffset) && game.Text(seiInitData, "seiInitData"))
    game.Int(seiClearFlag, "seiClearFlag");
  if (SystemNameEmpty(system, CCommonSystemFile::kGivenNameOffset) && game.Text(meiInitData, "meiInitData"))
    game.Int(meiClearFlag, "meiClearFlag");

  // Scripts, lists and variables.
  game.Int(noSceneListFlag, "noSceneListFlag");
  game.Int(noScriptFlag, "noScriptFlag");
  game.Int(controlScriptSize, "controlScriptSize");
  game.Int(execScriptSize, "execScriptSize");
  game.Int(subScriptSize, "subScriptSize");
  game.Int(subSubScriptSize, "subSubScriptSize");
  game.Int(varInitFlag, "varInitFlag");
  game.Int(useSaijistu, "useSaijistu");
  game.Text(compareResultVarName, "compareResultVarName");
  game.Int(answerStringNumber, "answerStringNumber");
  answerStringNumber = ClampCount(answerStringNumber);
  answerString = ReadNumberedTexts(game, "answerString%d", answerStringNumber, kAnswerStringBytes, "");
  game.Text(renameLayerVar, "renameLayerVar");
  game.Int(renameTagNumber, "renameTagNumber");
  renameTagNumber = ClampCount(renameTagNumber);
  renameTag = ReadNumberedTexts(game, "renameTag%d", renameTagNumber, kShortTextBytes, "");
  // These keys count from 0, unlike the picture buffer keys below, which count from 1. Entries
  // from layerExpand on stay null.
  for (int32_t j = 0; j < layerExpand; ++j) layerOffVar[j] = game.FindNumbered("layerOffVar%d", j);
  game.Int(noBGMFlag, "noBGMFlag");
  game.Int(useExtClass, "useExtClass");

  // Modes.
  for (int32_t row = 0; row < kOptionalModeRows; ++row) {
    char key[96];
    // The key is the row's mode name followed by "IsDefault", and the result lands at the same row
    // index, so this array follows the order of the optional-mode table.
    std::snprintf(key, sizeof key, "%sIsDefault", GetOptionalModeName(row));
    game.Int(optionalModeIsDefault[row], key);
  }
  ReadMiniGame(miniGameList);
  game.Int(noMessageWindowFlag, "noMessageWindowFlag");

  // Diagnostics.
  game.Int(startMessageFlag, "startMessageFlag");
  // With the message switched off, startMessage still holds its built-in text, so users of it must
  // look at startMessageFlag and not at the pointer.
  if (startMessageFlag) game.Text(startMessage, "startMessage");
  game.Int(autoDebugMode, "autoDebugMode");
  game.Int(autoDebugWait, "autoDebugWait");
  game.Int(vistaDebug, "vistaDebug");
  game.Int(pictureBufferInitSizeFlag, "pictureBufferInitSizeFlag");
  game.Int(pictureBufferInitLoadFlag, "pictureBufferInitLoadFlag");
  for (int32_t n = 1; n <= layerExpand; ++n) {
    SLayerPictureBuffer& buffer = pictureBuffer[n - 1];
    // Sizes and file names have separate switches. Without its switch a part keeps 0 or null, even
    // if the list holds the keys.
    if (pictureBufferInitSizeFlag) {
      CKeyReader::Store(buffer.sizeX, game.FindNumbered("pictureBufferSizeX%d", n));
      CKeyReader::Store(buffer.sizeY, game.FindNumbered("pictureBufferSizeY%d", n));
    }
    if (pictureBufferInitLoadFlag) buffer.fileName = game.FindNumbered("pictureBufferFileName%d", n);
  }
}

// Changes nothing in this object; it only passes values on, and before Read it would pass the
// built-in defaults.
void CGameConfig::ApplyProgramWide() const {
  // A value of 0 makes no call, so a switch already turned on elsewhere stays on.
  if (startupLoadErrorPrintFlag) SetLoadErrorPrintFlag(1);
  SetDwqPackLevel(dwqPackLevel);
  // Any value other than 0 is passed as 1.
  SetJpegTransform(jpegMMX == 0 ? 0 : 1);
}

}  // namespace tsumugi
