/*
 * Checks how CGameConfig turns the keys and values of the setup list "game" into its fields:
 * defaults, limits, values taken over from other keys, numbered keys, and the settings a system
 * file overrides. The tests go through ReadFrom, which writes the text to a temporary folder,
 * loads it into a new CNameList and lets the one config object read it. Because that object is
 * used again, a reference from an earlier call shows the values of the latest read. Two tables of
 * keys drive the broad default test, while the smaller tests use rows of text, field and expected
 * value. The last test also changes program-wide settings and puts them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/FixedTexts.h"
#include "core/CGameConfig.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "graphics/JpegBody.h"
#include "graphics/PictureSettings.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

// Holds one folder, one list and one config for the length of a test. The tests may call ReadFrom
// many times, so a read has to bring a field back to its default when its key is no longer in the
// text; several tests depend on this.
class GameConfig : public ::testing::Test {
 protected:
  // The settings read from a setup list "game" with this text.
  const CGameConfig& ReadFrom(const std::string& text, const SGameConfigInputs& inputs = {}) {
    // Must be written before the list is loaded: the name "game" given to LoadSetupFile stands for
    // this file, without folder and ending. Each call replaces the former text completely.
    folder_.Write("init/game.xtx", text);
    // A new list for each read, so that keys of the text before cannot linger and be taken for
    // keys of this one.
    list_ = std::make_unique<CNameList>(1000);
    list_->LoadSetupFile("game");
    // Inputs left at their default mean a read without a system file, so the result rests on the
    // text alone. Tests of the overrides pass their own inputs.
    config_.Read(list_.get(), nullptr, inputs);
    return config_;
  }

  testing::CTempGameFolder folder_;
  // Kept in the fixture and not in ReadFrom, so the list is still there while a test looks at the
  // text fields of the config. The next ReadFrom replaces it, so text pointers saved from an
  // earlier read should not be used after that.
  std::unique_ptr<CNameList> list_;
  CGameConfig config_;
};

// One row of the number table. The pointer to member lets a single loop check fields by key, as in
// config.*row.field. The text and the value are kept apart because they need not look alike:
// quickSaveKey is set with "S" and must read as 83, the character code.
struct SIntKey {
  const char* key;
  int32_t CGameConfig::*field;
  int32_t defaultValue;
  const char* setText;
  int32_t setValue;
};

// Every number key read unconditionally (or with its condition met by the set
// list below), with its default and one set value.
const SIntKey kIntKeys[] = {
    {"startupLoadErrorPrintFlag", &CGameConfig::startupLoadErrorPrintFlag, 0, "1", 1},
    {"codeByte", &CGameConfig::codeByte, 2, "1", 1},
    {"rightShift1Byte", &CGameConfig::rightShift1Byte, 2, "1", 1},
    {"useDirect2D", &CGameConfig::useDirect2D, 0, "1", 1},
    {"layerExpand", &CGameConfig::layerExpand, 16, "24", 24},
    {"animeEffectEnable", &CGameConfig::animeEffectEnable, 0, "1", 1},
    {"animeBufferMax", &CGameConfig::animeBufferMax, 60, "30", 30},
    {"animeBufferDepth", &CGameConfig::animeBufferDepth, 32, "8", 8},
    {"debugMusicNumberPrintFlag", &CGameConfig::debugMusicNumberPrintFlag, 0, "1", 1},
    {"dontCreateGUID", &CGameConfig::dontCreateGUID, 0, "1", 1},
    {"dwqPackLevel", &CGameConfig::dwqPackLevel, 0, "3", 3},
    {"outerFillColorR", &CGameConfig::outerFillColorR, 0, "10", 10},
    {"outerFillColorG", &CGameConfig::outerFillColorG, 0, "20", 20},
    {"outerFillColorB", &CGameConfig::outerFillColorB, 0, "30", 30},
    {"notUseDirectDraw", &CGameConfig::notUseDirectDraw, 0, "1", 1},
    {"jpegMMX", &CGameConfig::jpegMMX, 1, "0", 0},
    {"notSrcCopyFlagEnable", &CGameConfig::notSrcCopyFlagEnable, 0, "1", 1},
    {"windowAdjustFlag", &CGameConfig::windowAdjustFlag, 1, "0", 0},
    {"highVersion", &CGameConfig::highVersion, 0, "1", 1},
    {"middleVersion", &CGameConfig::middleVersion, 0, "2", 2},
    {"lowVersion", &CGameConfig::lowVersion, 0, "3", 3},
    {"useDefaultOkikae", &CGameConfig::useDefaultOkikae, 0, "1", 1},
    {"saveClassDisable", &CGameConfig::saveClassDisable, 0, "1", 1},
    {"loadClassDisable", &CGameConfig::loadClassDisable, 0, "1", 1},
    {"facePrintMode", &CGameConfig::facePrintMode, 0, "2", 2},
    {"clearAutoAfterLoad", &CGameConfig::clearAutoAfterLoad, 0, "1", 1},
    {"extSaveDataNumber", &CGameConfig::extSaveDataNumber, 0, "2", 2},
    {"useCutinFlag", &CGameConfig::useCutinFlag, 0, "1", 1},
    {"useHsaveMask", &CGameConfig::useHsaveMask, 0, "1", 1},
    {"miniCGReduce", &CGameConfig::miniCGReduce, 6, "4", 4},
    {"miniCGSizeX", &CGameConfig::miniCGSizeX, 132, "64", 64},
    {"miniCGSizeY", &CGameConfig::miniCGSizeY, 100, "48", 48},
    {"specialNumberForSaveSetFlag", &CGameConfig::specialNumberForSaveSetFlag, 0, "1", 1},
    {"resultFlag", &CGameConfig::resultFlag, 0, "1", 1},
    {"autoResultNotice", &CGameConfig::autoResultNotice, 0, "1", 1},
    {"frameTime", &CGameConfig::frameTime, 50, "33", 33},
    {"maxSkipFrame", &CGameConfig::maxSkipFrame, 2, "5", 5},
    {"skipAdjustFrame", &CGameConfig::skipAdjustFrame, 10, "4", 4},
    {"maxSkipFrameBackScript", &CGameConfig::maxSkipFrameBackScript, 2, "7", 7},
    {"shiftSkipMessageOnly", &CGameConfig::shiftSkipMessageOnly, 0, "1", 1},
    {"autoMessageCheckKillShift", &CGameConfig::autoMessageCheckKillShift, 0, "1", 1},
    {"cannotSkipCheckKillShift", &CGameConfig::cannotSkipCheckKillShift, 0, "1", 1},
    {"seVoiceDontStopFlag", &CGameConfig::seVoiceDontStopFlag, 0, "1", 1},
    {"skipToScriptVoiceStopFlag", &CGameConfig::skipToScriptVoiceStopFlag, 0, "1", 1},
    {"varControlLoadDWQErrorPrint", &CGameConfig::varControlLoadDWQErrorPrint, 0, "1", 1},
    {"loadVoiceErrorPrintFlag", &CGameConfig::loadVoiceErrorPrintFlag, 0, "2", 2},
    {"backScriptSetCGOkFlag", &CGameConfig::backScriptSetCGOkFlag, 0, "1", 1},
    {"mustSetVoiceFlag", &CGameConfig::mustSetVoiceFlag, 1, "0", 0},
    {"mustSetMusicFlag", &CGameConfig::mustSetMusicFlag, 1, "0", 0},
    {"mustSetCGFlag", &CGameConfig::mustSetCGFlag, 1, "0", 0},
    {"mustSetFilmFlag", &CGameConfig::mustSetFilmFlag, 1, "0", 0},
    {"mustSetMessageFlag", &CGameConfig::mustSetMessageFlag, 1, "0", 0},
    {"offLayerDontSetCG", &CGameConfig::offLayerDontSetCG, 0, "1", 1},
    {"backLogDisableTime", &CGameConfig::backLogDisableTime, 100, "40", 40},
    {"backLogDisableCheckTime", &CGameConfig::backLogDisableCheckTime, 3, "6", 6},
    {"backLogDisableCheckFlag", &CGameConfig::backLogDisableCheckFlag, 1, "0", 0},
    {"adjustFullScreenLost", &CGameConfig::adjustFullScreenLost, 1, "0", 0},
    {"noWaitVSync", &CGameConfig::noWaitVSync, 0, "1", 1},
    {"quickSaveEnable", &CGameConfig::quickSaveEnable, 0, "1", 1},
    {"quickLoadEnable", &CGameConfig::quickLoadEnable, 0, "1", 1},
    {"quickSavePrint", &CGameConfig::quickSavePrint, 0, "1", 1},
    {"quickLoadPrint", &CGameConfig::quickLoadPrint, 0, "1", 1},
    {"quickLoadDelay", &CGameConfig::quickLoadDelay, 0, "9", 9},
    {"quickLoadGetScreen", &CGameConfig::quickLoadGetScreen, 0, "1", 1},
    {"quickSaveKey", &CGameConfig::quickSaveKey, 0, "S", 83},
    {"quickSaveCommentFlag", &CGameConfig::quickSaveCommentFlag, 0, "1", 1},
    {"quickLoadKey", &CGameConfig::quickLoadKey, 0, "13", 13},
    {"quickSaveSound", &CGameConfig::quickSaveSound, -1, "3", 3},
    {"quickLoadSound", &CGameConfig::quickLoadSound, -1, "4", 4},
    {"quickLoadErrorSound", &CGameConfig::quickLoadErrorSound, -1, "5", 5},
    {"gameMouseCreateFlag", &CGameConfig::gameMouseCreateFlag, 1, "0", 0},
    {"messageCursorCreateFlag", &CGameConfig::messageCursorCreateFlag, 1, "0", 0},
    {"optionButtonCreateFlag", &CGameConfig::optionButtonCreateFlag, 1, "0", 0},
    {"sceneButtonCreateFlag", &CGameConfig::sceneButtonCreateFlag, 1, "0", 0},
    {"skipFilmButtonCreateFlag", &CGameConfig::skipFilmButtonCreateFlag, 0, "1", 1},
    {"quickSaveButtonCreateFlag", &CGameConfig::quickSaveButtonCreateFlag, 0, "1", 1},
    {"quickLoadButtonCreateFlag", &CGameConfig::quickLoadButtonCreateFlag, 0, "1", 1},
    {"quickConfigButtonCreateFlag", &CGameConfig::quickConfigButtonCreateFlag, 0, "1", 1},
    {"quickBacklogButtonCreateFlag", &CGameConfig::quickBacklogButtonCreateFlag, 0, "1", 1},
    {"freeSaveButtonCreateFlag", &CGameConfig::freeSaveButtonCreateFlag, 0, "1", 1},
    {"freeLoadButtonCreateFlag", &CGameConfig::freeLoadButtonCreateFlag, 0, "1", 1},
    {"freeAutoButtonCreateFlag", &CGameConfig::freeAutoButtonCreateFlag, 0, "1", 1},
    {"freeSkipButtonCreateFlag", &CGameConfig::freeSkipButtonCreateFlag, 0, "1", 1},
    {"freeWindowOffButtonCreateFlag", &CGameConfig::freeWindowOffButtonCreateFlag, 0, "1", 1},
    {"noticeFlag", &CGameConfig::noticeFlag, 0, "1", 1},
    {"loadNoticeNumber", &CGameConfig::loadNoticeNumber, 1, "7", 7},
    {"saveNoticeNumber", &CGameConfig::saveNoticeNumber, 2, "8", 8},
    {"sceneButtonMode", &CGameConfig::sceneButtonMode, 2, "3", 3},
    {"optionStartMouseButton", &CGameConfig::optionStartMouseButton, 2, "1", 1},
    {"windowOffMouseButton", &CGameConfig::windowOffMouseButton, 1, "2", 2},
    {"optionOffVarFlag", &CGameConfig::optionOffVarFlag, 0, "1", 1},
    {"floatingLayerFlashFlag", &CGameConfig::floatingLayerFlashFlag, 0, "1", 1},
    {"expModeButtonIsMouse", &CGameConfig::expModeButtonIsMouse, 0, "1", 1},
    {"expModeButtonIsMessageCursor", &CGameConfig::expModeButtonIsMessageCursor, 0, "2", 2},
    {"expModeCheckByVarNumber", &CGameConfig::expModeCheckByVarNumber, 0, "1", 1},
    {"shortCutSystemMenuSound", &CGameConfig::shortCutSystemMenuSound, 1, "6", 6},
    {"shortCutSaveSound", &CGameConfig::shortCutSaveSound, 1, "7", 7},
    {"shortCutLoadSound", &CGameConfig::shortCutLoadSound, 1, "8", 8},
    {"shortCutConfigSound", &CGameConfig::shortCutConfigSound, 1, "9", 9},
    {"f9KeyExitOffFlag", &CGameConfig::f9KeyExitOffFlag, 0, "1", 1},
    {"escKeyExitOffFlag", &CGameConfig::escKeyExitOffFlag, 1, "0", 0},
    {"F4OK", &CGameConfig::f4Ok, 1, "0", 0},
    {"F5Ok", &CGameConfig::f5Ok, 1, "0", 0},
    {"modalCannotCloseFlag", &CGameConfig::modalCannotCloseFlag, 1, "0", 0},
    {"directXVolumeFlag", &CGameConfig::directXVolumeFlag, 0, "1", 1},
    {"directXVolume", &CGameConfig::directXVolume, 60, "80", 80},
    {"totalVolumeUseFlag", &CGameConfig::totalVolumeUseFlag, 0, "1", 1},
    {"totalVolumeInitFlag", &CGameConfig::totalVolumeInitFlag, 1, "0", 0},
    {"masterVolumeFlag", &CGameConfig::masterVolumeFlag, 0, "1", 1},
    {"movieAspectFit", &CGameConfig::movieAspectFit, 1, "0", 0},
    {"defaultMusicFadeInTime", &CGameConfig::defaultMusicFadeInTime, 0, "3", 3},
    {"defaultMusicFadeOutTime", &CGameConfig::defaultMusicFadeOutTime, 5, "9", 9},
    {"soundChannel", &CGameConfig::soundChannel, 2, "1", 1},
    {"samplingRate", &CGameConfig::samplingRate, 44100, "22050", 22050},
    {"samplingBit", &CGameConfig::samplingBit, 16, "8", 8},
    {"primaryFormatSetFlag", &CGameConfig::primaryFormatSetFlag, 0, "1", 1},
    {"sound3DFlag", &CGameConfig::sound3DFlag, 0, "1", 1},
    {"systemSoundMulti", &CGameConfig::systemSoundMulti, 0, "1", 1},
    {"systemSoundLoadNumber", &CGameConfig::systemSoundLoadNumber, 4, "6", 6},
    {"charaVoiceVolumeDelta", &CGameConfig::charaVoiceVolumeDelta, 2, "5", 5},
    {"enableButtonVoiceCharaVolume", &CGameConfig::enableButtonVoiceCharaVolume, 0, "1", 1},
    {"allMusicSetFlag", &CGameConfig::allMusicSetFlag, 1, "0", 0},
    {"movieVolumeNotUse", &CGameConfig::movieVolumeNotUse, 0, "1", 1},
    {"soundVoiceVolumeNotUse", &CGameConfig::soundVoiceVolumeNotUse, 1, "0", 0},
    {"specialVoiceNameNumber", &CGameConfig::specialVoiceNameNumber, 0, "2", 2},
    {"rubiFlag", &CGameConfig::rubiFlag, 0, "1", 1},
    {"rubiPercent", &CGameConfig::rubiPercent, 40, "50", 50},
    {"rubiDeltaY", &CGameConfig::rubiDeltaY, 0, "-2", -2},
    {"rubiSukima", &CGameConfig::rubiSukima, 1, "3", 3},
    {"rubiColorR", &CGameConfig::rubiColorR, 255, "1", 1},
    {"rubiColorG", &CGameConfig::rubiColorG, 255, "2", 2},
    {"rubiColorB", &CGameConfig::rubiColorB, 255, "3", 3},
    {"rubiColorFix", &CGameConfig::rubiColorFix, 0, "1", 1},
    {"fontWeight", &CGameConfig::fontWeight, 700, "400", 400},
    {"fontItalic", &CGameConfig::fontItalic, 0, "1", 1},
    {"fukuroMoji", &CGameConfig::fukuroMoji, 0, "3", 3},
    {"fukuroCustom", &CGameConfig::fukuroCustom, 0, "1", 1},
    {"userFontNumber", &CGameConfig::userFontNumber, 0, "2", 2},
    {"santenUseFlag", &CGameConfig::santenUseFlag, 1, "0", 0},
    {"dashUseFlag", &CGameConfig::dashUseFlag, 1, "0", 0},
    {"imeAutoOpenFlag", &CGameConfig::imeAutoOpenFlag, 1, "2", 2},
    {"imeAutoCloseFlag", &CGameConfig::imeAutoCloseFlag, 1, "1", 1},
    {"resetNameByStartTitle", &CGameConfig::resetNameByStartTitle, 0, "1", 1},
    {"seiClearFlag", &CGameConfig::seiClearFlag, 0, "1", 1},
    {"meiClearFlag", &CGameConfig::meiClearFlag, 0, "1", 1},
    {"noSceneListFlag", &CGameConfig::noSceneListFlag, 0, "1", 1},
    {"noScriptFlag", &CGameConfig::noScriptFlag, 0, "1", 1},
    {"controlScriptSize", &CGameConfig::controlScriptSize, 64, "32", 32},
    {"execScriptSize", &CGameConfig::execScriptSize, 2048, "1024", 1024},
    {"subScriptSize", &CGameConfig::subScriptSize, 2048, "512", 512},
    {"subSubScriptSize", &CGameConfig::subSubScriptSize, 2048, "256", 256},
    {"varInitFlag", &CGameConfig::varInitFlag, 0, "1", 1},
    {"useSaijistu", &CGameConfig::useSaijistu, 0, "1", 1},
    {"answerStringNumber", &CGameConfig::answerStringNumber, 0, "2", 2},
    {"renameTagNumber", &CGameConfig::renameTagNumber, 0, "1", 1},
    {"noBGMFlag", &CGameConfig::noBGMFlag, 0, "1", 1},
    {"useExtClass", &CGameConfig::useExtClass, 0, "1", 1},
    {"noMessageWindowFlag", &CGameConfig::noMessageWindowFlag, 0, "1", 1},
    {"startMessageFlag", &CGameConfig::startMessageFlag, 1, "0", 0},
    {"autoDebugMode", &CGameConfig::autoDebugMode, 0, "1", 1},
    {"autoDebugWait", &CGameConfig::autoDebugWait, 50, "20", 20},
    {"vistaDebug", &CGameConfig::vistaDebug, 0, "1", 1},
    {"pictureBufferInitSizeFlag", &CGameConfig::pictureBufferInitSizeFlag, 0, "1", 1},
    {"pictureBufferInitLoadFlag", &CGameConfig::pictureBufferInitLoadFlag, 0, "1", 1},
};

// The same kind of row for text fields. A null default makes the default loop pass over the row,
// either because the default is a fixed text compared separately or because the key has none.
struct STextKey {
  const char* key;
  const char* CGameConfig::*field;
  const char* defaultValue;  // null: no value
  const char* setText;
};

// The names with "?" check that the text fields keep what was written. Only the derived
// fontFaceName is expected with the "?" turned into a space.
const STextKey kTextKeys[] = {
    {"saveHeaderName", &CGameConfig::saveHeaderName, "SAVEDATA", "MYSAVE"},
    {"getResultVarName", &CGameConfig::getResultVarName, nullptr, "resultVar"},
    {"optionOffVarName", &CGameConfig::optionOffVarName, nullptr, "optOff"},  // default checked below
    {"specialNumberForSaveVarName", &CGameConfig::specialNumberForSaveVarName, nullptr, "days"},
    {"defaultFont", &CGameConfig::defaultFont, nullptr, "My?Font"},
    {"gothicFontName", &CGameConfig::gothicFontName, nullptr, "Go?Thic"},
    {"minchoFontName", &CGameConfig::minchoFontName, nullptr, "Min?cho"},
    {"replaceFontNameChara", &CGameConfig::replaceFontNameChara, "?", "*"},
    {"seiInitData", &CGameConfig::seiInitData, nullptr, "Yamada"},
    {"meiInitData", &CGameConfig::meiInitData, nullptr, "Taro"},
    {"compareResultVarName", &CGameConfig::compareResultVarName, nullptr, "cmp"},
    {"renameLayerVar", &CGameConfig::renameLayerVar, nullptr, "rename"},
};

// Two reads: an empty list for the defaults, then one list with all table keys together. Setting
// them together opens the switches that some keys need; autoResultNotice, for example, stays 0
// when it stands alone. It also shows that a value given in the text wins over one taken from
// another key.
TEST_F(GameConfig, EveryKeyHasItsDefaultAndTakesASetValue) {
  const CGameConfig& defaults = ReadFrom("");
  for (const SIntKey& k : kIntKeys) EXPECT_EQ(defaults.*k.field, k.defaultValue) << k.key;
  for (const STextKey& k : kTextKeys) {
    // Rows without a default text are left out here, since EXPECT_STREQ against null would demand
    // a null field, which is wrong for those that have a fixed default text.
    if (!k.defaultValue) continue;
    EXPECT_STREQ(defaults.*k.field, k.defaultValue) << k.key;
  }
  EXPECT_EQ(defaults.specialNumberForSaveVarName, FixedText(EFixedText::kSpecialNumberVarName));
  EXPECT_EQ(defaults.optionOffVarName, FixedText(EFixedText::kOptionOffVarName));
  EXPECT_EQ(defaults.getResultVarName, nullptr);
  EXPECT_STREQ(defaults.startMessage, "Initializing..");
  // Derived from codeByte, whose default is 2; there is no key of this name in the tables. The
  // second read below has codeByte 1 and must give 1.
  EXPECT_EQ(defaults.textEncoding, 2);
  EXPECT_EQ(defaults.gdiFlag, 0);
  EXPECT_EQ(defaults.dataFileDontCreate, 0);
  // Follows from layerExpand: the default of 16 layers fits the 16-layer form, while the 24 layers
  // of the second read need the 32-layer form.
  EXPECT_EQ(defaults.layerSaveForm, 16);
  EXPECT_FALSE(defaults.CreatesSceneButton());  // mode 2 lacks bit 0
  // No "defaultFont" is given and no system file is passed, so the face comes from the program's
  // fixed texts.
  EXPECT_EQ(defaults.fontFaceName, FixedText(EFixedText::kDefaultFontFace));

  // The list is built from the same tables that check it, one key and value per line, so a new row
  // is tested in both reads without further changes.
  std::string text;
  for (const SIntKey& k : kIntKeys) text += std::string(k.key) + " " + k.setText + "\n";
  for (const STextKey& k : kTextKeys) text += std::string(k.key) + " " + k.setText + "\n";
  // From here on defaults refers to the values of this read as well, since both names are bound to
  // the same config. Checks of default values have to stay above this line.
  const CGameConfig& set = ReadFrom(text);
  // Some rows set a value against one that would otherwise be derived. miniCGReduce 4 alone gives
  // a picture of 200 by 150, but the keys miniCGSizeX 64 and miniCGSizeY 48 win; quickLoadSound
  // stays 4 although quickSaveSound is 3.
  for (const SIntKey& k : kIntKeys) EXPECT_EQ(set.*k.field, k.setValue) << k.key;
  for (const STextKey& k : kTextKeys) EXPECT_STREQ(set.*k.field, k.setText) << k.key;
  EXPECT_EQ(set.textEncoding, 1);
  // Comes from notUseDirectDraw 1, as no system file has a say in this read.
  EXPECT_EQ(set.gdiFlag, 1);
  EXPECT_EQ(set.layerSaveForm, 32);
  EXPECT_EQ(set.dataFileDontCreate, 1);  // both screens disabled
  EXPECT_FALSE(set.CreatesSceneButton());  // its create flag is off
  // The "?" of "My?Font" becomes a space although this list sets replaceFontNameChara to "*", so
  // that key does not govern this replacement. The field defaultFont itself keeps the "?".
  EXPECT_EQ(set.fontFaceName, "My Font");
  // Set because "defaultFont" is in the list; without a system file this is what marks a face as
  // chosen.
  EXPECT_EQ(set.fontChosen, 1);
  EXPECT_STREQ(set.gothicFontName, "Go?Thic");  // the renderer replaces its separator
}

// Some keys take their default from another key when they are absent. The quick keys form chains:
// quickSaveEnable sets the default of quickLoadEnable, which sets that of quickLoadPrint, so a
// quickLoadEnable of 0 in between stops the 1 from passing on. A row that names the key itself
// shows that a written value wins.
TEST_F(GameConfig, LaterKeysInheritFromEarlierOnes) {
  struct {
    const char* text;
    // Names the field that is checked, which in these rows is as a rule not a field of the key in
    // the text but of one that depends on it.
    int32_t CGameConfig::*field;
    // The sounds show where a value comes from. With quickSaveSound 5 and quickLoadSound 7 the
    // error sound is 7, the nearest link of the chain. The shortcut sounds do not form such a
    // chain: the configuration sound is 4 from the system menu sound, although the load sound is
    // 2. A maxSkipFrame of -5 is passed on as 1, after its limit was applied.
    int32_t expected;
  } cases[] = {
      {"quickSaveEnable 1", &CGameConfig::quickLoadEnable, 1},
      {"quickSaveEnable 1", &CGameConfig::quickSavePrint, 1},
      {"quickSaveEnable 1", &CGameConfig::quickLoadPrint, 1},
      {"quickSaveEnable 1", &CGameConfig::quickLoadSound, -1},
      {"quickSaveEnable 1", &CGameConfig::quickLoadErrorSound, -1},
      {"quickSaveEnable 1 quickLoadEnable 0", &CGameConfig::quickLoadPrint, 0},
      {"quickSaveEnable 1 quickLoadEnable 0", &CGameConfig::quickSavePrint, 1},
      {"quickSaveSound 5", &CGameConfig::quickLoadSound, 5},
      {"quickSaveSound 5", &CGameConfig::quickLoadErrorSound, 5},
      {"quickSaveSound 5 quickLoadSound 7", &CGameConfig::quickLoadErrorSound, 7},
      {"shortCutSystemMenuSound 4", &CGameConfig::shortCutSaveSound, 4},
      {"shortCutSystemMenuSound 4", &CGameConfig::shortCutLoadSound, 4},
      {"shortCutSystemMenuSound 4 shortCutLoadSound 2", &CGameConfig::shortCutConfigSound, 4},
      {"maxSkipFrame 6", &CGameConfig::maxSkipFrameBackScript, 6},
      {"maxSkipFrame -5", &CGameConfig::maxSkipFrameBackScript, 1},
      {"codeByte 1", &CGameConfig::imeAutoOpenFlag, 0},
      {"codeByte 1", &CGameConfig::imeAutoCloseFlag, 0},
      {"codeByte 3", &CGameConfig::imeAutoOpenFlag, 0},
      {"codeByte 3", &CGameConfig::textEncoding, 2},
      {"imeAutoOpenFlag 0", &CGameConfig::imeAutoCloseFlag, 0},
      {"saveClassDisable 1 loadClassDisable 1", &CGameConfig::dataFileDontCreate, 1},
      {"saveClassDisable 1", &CGameConfig::dataFileDontCreate, 0},
      {"saveClassDisable 1 loadClassDisable 1 dataFileDontCreate 0", &CGameConfig::dataFileDontCreate, 0},
  };
  // Each row is a full read of its own, so no row sees the keys of the one before. The text is
  // added to the message, as the line number would be the same for all rows.
  for (const auto& c : cases) EXPECT_EQ(ReadFrom(c.text).*c.field, c.expected) << c.text;
}

// A value outside its range is treated in one of two ways. Some keys move it to the nearest limit:
// layerExpand 40 becomes 32 and -4 becomes 1. Others drop it and go back to the default:
// fontWeight 1200 becomes 700, not 1000, while the limits 0 and 1000 themselves are accepted.
TEST_F(GameConfig, OutOfRangeValuesAreSettledAsTheKeysSay) {
  struct {
    // Key and value are divided by spaces here and by line breaks in other tests; the list takes
    // both.
    const char* text;
    // The thumbnail rows fit a picture of 800 by 600 divided by miniCGReduce: 4 gives 200 by 150
    // and 5 gives 160 by 120. The width is also brought down to a multiple of 4, so the default of
    // 6 gives 133 and then 132. A divisor of 0 ends at the sizes of the default. A size key of 0
    // falls back to the divided size, hence 200 for miniCGReduce 4 with miniCGSizeX 0.
    int32_t CGameConfig::*field;
    // For the key codes, "S" gives 83 and "s" gives 115, so the case of a value counts although
    // the case of a key name does not. A number outside 1 to 255 ends as 0, no key; 300 is not cut
    // down to a byte, which would have given 44.
    int32_t expected;
  } cases[] = {
      {"maxSkipFrame 0", &CGameConfig::maxSkipFrame, 1},
      {"maxSkipFrame -5", &CGameConfig::maxSkipFrame, 1},
      {"fontWeight 1200", &CGameConfig::fontWeight, 700},
      {"fontWeight -1", &CGameConfig::fontWeight, 700},
      {"fontWeight 1000", &CGameConfig::fontWeight, 1000},
      {"fontWeight 0", &CGameConfig::fontWeight, 0},
      {"layerExpand 40", &CGameConfig::layerExpand, 32},
      {"layerExpand 0", &CGameConfig::layerExpand, 1},
      {"layerExpand -4", &CGameConfig::layerExpand, 1},
      // 17 to 31 layers keep their count but save in the 32-layer form.
      {"layerExpand 16", &CGameConfig::layerSaveForm, 16},
      {"layerExpand 17", &CGameConfig::layerSaveForm, 32},
      {"layerExpand 17", &CGameConfig::layerExpand, 17},
      {"layerExpand 32", &CGameConfig::layerSaveForm, 32},
      {"miniCGReduce 4", &CGameConfig::miniCGSizeX, 200},
      {"miniCGReduce 4", &CGameConfig::miniCGSizeY, 150},
      {"miniCGReduce 5", &CGameConfig::miniCGSizeX, 160},
      {"miniCGReduce 5", &CGameConfig::miniCGSizeY, 120},
      {"miniCGReduce 7", &CGameConfig::miniCGSizeX, 112},  // 114 down to a multiple of 4
      {"miniCGReduce 0", &CGameConfig::miniCGSizeX, 132},
      {"miniCGReduce 0", &CGameConfig::miniCGSizeY, 100},
      // Thumbnail sizes of 0 or below keep the default.
      {"miniCGSizeX 0", &CGameConfig::miniCGSizeX, 132},
      {"miniCGSizeY -3", &CGameConfig::miniCGSizeY, 100},
      {"miniCGReduce 4 miniCGSizeX 0", &CGameConfig::miniCGSizeX, 200},
      // Key codes: a number, else the first byte's code; outside 1-255 none.
      {"quickSaveEnable 1 quickSaveKey 0", &CGameConfig::quickSaveKey, 0},
      {"quickSaveEnable 1 quickSaveKey s", &CGameConfig::quickSaveKey, 115},
      {"quickSaveEnable 1 quickSaveKey 300", &CGameConfig::quickSaveKey, 0},
      {"quickSaveEnable 1 quickSaveKey -13", &CGameConfig::quickSaveKey, 0},
      {"quickLoadEnable 1 quickLoadKey L", &CGameConfig::quickLoadKey, 76},
      // Keys read only when their switch is on keep their defaults otherwise.
      {"quickSaveKey S", &CGameConfig::quickSaveKey, 0},
      {"quickSaveCommentFlag 1", &CGameConfig::quickSaveCommentFlag, 0},
      {"quickSaveButtonCreateFlag 1", &CGameConfig::quickSaveButtonCreateFlag, 0},
      {"quickSaveEnable 1 quickLoadEnable 0 quickLoadKey L", &CGameConfig::quickLoadKey, 0},
      {"loadNoticeNumber 9", &CGameConfig::loadNoticeNumber, 1},
      {"autoResultNotice 1", &CGameConfig::autoResultNotice, 0},
      {"totalVolumeInitFlag 0", &CGameConfig::totalVolumeInitFlag, 1},
      {"rubiPercent 90", &CGameConfig::rubiPercent, 40},
      {"noSystemSeFlag 1 systemSoundLoadNumber 6", &CGameConfig::systemSoundLoadNumber, 0},
      // Counts of numbered keys: none below 0, at most kMaxNumberedKeys.
      {"answerStringNumber -3", &CGameConfig::answerStringNumber, 0},
      {"answerStringNumber 2000000000", &CGameConfig::answerStringNumber, CGameConfig::kMaxNumberedKeys},
      // Case does not matter; a last key without a value is not there.
      {"FRAMETIME 20", &CGameConfig::frameTime, 20},
      {"codeByte 1 frameTime", &CGameConfig::frameTime, 50},
  };
  // The pointer to member is applied to the reference that ReadFrom returns, so the value is read
  // before the next row changes the config.
  for (const auto& c : cases) EXPECT_EQ(ReadFrom(c.text).*c.field, c.expected) << c.text;

  // Two conditions have to hold: bit 0 of sceneButtonMode and the create flag, which is on by
  // default. Mode 3 has the bit, mode 2 does not, and a create flag of 0 turns the button off even
  // with mode 3.
  EXPECT_EQ(ReadFrom("sceneButtonMode 3").CreatesSceneButton(), true);
  EXPECT_EQ(ReadFrom("sceneButtonMode 2").CreatesSceneButton(), false);
  EXPECT_EQ(ReadFrom("sceneButtonMode 3 sceneButtonCreateFlag 0").CreatesSceneButton(), false);
  // The message text is read only while startMessageFlag is on; otherwise the built-in text stays,
  // even when the list has its own.
  EXPECT_STREQ(ReadFrom("startMessageFlag 0 startMessage Hello").startMessage, "Initializing..");
  EXPECT_STREQ(ReadFrom("startMessage Hello").startMessage, "Hello");
  // Alone in the list this key is passed over and the field stays null. The full list of the first
  // test, with its switches on, does yield the name.
  EXPECT_EQ(ReadFrom("getResultVarName r").getResultVarName, nullptr);
}

// Covers the families of keys that end in a number. They differ in what a gap does: an open run
// ends at the first missing number, a counted family fills the gap with a default value, and a few
// leave the entry out so that later ones move up. All families share one list, which also shows
// that they do not disturb each other.
TEST_F(GameConfig, NumberedKeysAreReadInRuns) {
  const CGameConfig& c = ReadFrom(
      "autoExtDataMode1 title autoExtDataMode3 save\n"        // 2 is absent: only the first is read
      "autoExtDataSub1 face autoExtDataSub2 OKIKAE\n"
      "extSaveDataNumber 3 extSaveDataSize1 100 extSaveDataSize3 300\n"
      "expModeCheckByVarNumber 3 expModeCheckByVarMode1 20 expModeCheckByVarName1 v20\n"
      "expModeCheckByVarMode2 256 expModeCheckByVarMode3 255\n"
      "answerStringNumber 2 answerString1 yes\n"
      "specialVoiceNameNumber 2 specialVoiceName2 Hana defaultNameMei Mei\n"
      "renameTagNumber 1 renameTag1 " + std::string(80, 'r') + "\n"
      "userFontNumber 3 userFont1FileName a.ttf userFont2FileName,, userFont3FileName c.ttf\n"
      "scriptVoiceExpand2 7 scriptSoundExpand8 9\n"
      "fukuroCustom 1 fukuro1_1 1 fukuro2_3 5 fukuro3_3 9\n"
      "layerExpand 4 layerOffVar0 off0 layerOffVar3 off3 layerOffVar4 off4\n"
      "pictureBufferInitSizeFlag 1 pictureBufferSizeX1 64 pictureBufferSizeY1 32\n"
      "pictureBufferInitLoadFlag 1 pictureBufferFileName4 bg4\n"
      "printmovieIsDefault 1 printpartyIsDefault 1\n");
  // The run has no count key, so a missing number is its only end. The value "save" under number 3
  // is therefore not reached.
  ASSERT_EQ(c.autoExtDataMode.size(), 1u);
  EXPECT_STREQ(c.autoExtDataMode[0], "title");
  ASSERT_EQ(c.autoExtDataSub.size(), 2u);
  EXPECT_STREQ(c.autoExtDataSub[1], "OKIKAE");
  // Here extSaveDataNumber fixes the length at 3, so the missing size 2 becomes 0 and size 3 keeps
  // its place. Closing the gap would give the third save data the wrong size.
  EXPECT_EQ(c.extSaveDataSize, (std::vector<int32_t>{100, 0, 300}));
  ASSERT_EQ(c.expModeCheckByVar.size(), 2u);  // mode 256 is not taken
  EXPECT_EQ(c.expModeCheckByVar[0].mode, 20);
  EXPECT_STREQ(c.expModeCheckByVar[0].varName, "v20");
  // Mode 255, the highest one taken, was written under number 3 but lands at index 1, because the
  // refused entry leaves no hole.
  EXPECT_EQ(c.expModeCheckByVar[1].mode, 255);
  // A mode without a variable name is still taken, so code that uses the list has to expect null
  // here.
  EXPECT_EQ(c.expModeCheckByVar[1].varName, nullptr);
  // The second answer is missing but counted, so it is an empty text and the length stays 2.
  EXPECT_EQ(c.answerString, (std::vector<std::string>{"yes", ""}));
  EXPECT_EQ(c.specialVoiceName, (std::vector<std::string>{"Mei", "Hana"}));  // the default given name
  // The tag of 80 characters is cut to its first 62.
  EXPECT_EQ(c.renameTag, (std::vector<std::string>{std::string(62, 'r')}));
  ASSERT_EQ(c.userFontFileName.size(), 2u);  // the empty name is skipped
  // The third name moves to index 1, so an index in this list is not the number in the key less
  // one.
  EXPECT_STREQ(c.userFontFileName[1], "c.ttf");
  // A fixed table of four: the number in the key less one is the index, so scriptVoiceExpand2
  // fills index 1 and the others stay 0. Nothing moves up here.
  EXPECT_EQ(c.scriptVoiceExpand, (std::array<int32_t, 4>{0, 7, 0, 0}));
  EXPECT_EQ(c.scriptSoundExpand[7], 9);
  EXPECT_EQ(c.fukuroGrid[0][0], 1);
  // Both numbers of the key count from 1, so fukuro2_3 is row 1, column 2 of the grid. The zero
  // checked below at row 0, column 1 would show a swap or a shift of the two.
  EXPECT_EQ(c.fukuroGrid[1][2], 5);
  EXPECT_EQ(c.fukuroGrid[2][2], 9);
  EXPECT_EQ(c.fukuroGrid[0][1], 0);
  // Unlike the other families these keys count from 0, so number and index are the same and
  // layerExpand 4 allows 0 to 3.
  EXPECT_STREQ(c.layerOffVar[0], "off0");
  EXPECT_STREQ(c.layerOffVar[3], "off3");
  EXPECT_EQ(c.layerOffVar[4], nullptr);  // beyond the layer count
  EXPECT_EQ(c.pictureBuffer[0].sizeX, 64);
  EXPECT_EQ(c.pictureBuffer[0].sizeY, 32);
  // The file name and the sizes are read under separate switches, and a buffer may have one
  // without the other: number 4 has a name here, number 1 has sizes.
  EXPECT_STREQ(c.pictureBuffer[3].fileName, "bg4");
  // The index is the fixed place of the mode name in the program's table, not the order of the
  // keys in the list.
  EXPECT_EQ(c.optionalModeIsDefault[2], 1);   // printmovie
  EXPECT_EQ(c.optionalModeIsDefault[20], 1);  // printparty
  EXPECT_EQ(c.optionalModeIsDefault[0], 0);

  // Without their switches the grid and the picture buffers are not read.
  const CGameConfig& off = ReadFrom("fukuro1_1 4 pictureBufferSizeX1 64 pictureBufferFileName1 bg");
  // This is the same config that held 1 in this cell, 64 as the width and more from the read
  // above. The zeros therefore prove both that the keys are passed over and that a read clears
  // what the former one left.
  EXPECT_EQ(off.fukuroGrid[0][0], 0);
  EXPECT_EQ(off.pictureBuffer[0].sizeX, 0);
  EXPECT_EQ(off.pictureBuffer[0].fileName, nullptr);
  // Without "defaultNameMei" a special voice name defaults to the error name.
  EXPECT_EQ(ReadFrom("specialVoiceNameNumber 1").specialVoiceName[0], FixedText(EFixedText::kErrorName));
}

// Reads the same keys twice, first with an untouched system file and then with stored settings in
// it, so that a difference can only come from the system file. A third read leaves the keys out.
TEST_F(GameConfig, TheSystemFileDecidesWhatItOverrides) {
  CCommonSystemFile system("sysfile2");
  SGameConfigInputs inputs;
  // Only a pointer is handed over. The values stored further down are therefore seen by the next
  // read without setting the inputs again, and the system file has to outlive the reads.
  inputs.systemFile = &system;
  const std::string keys = "notUseDirectDraw 1 sound3DFlag 1 defaultFont Key?Face seiInitData Sei meiInitData Mei "
                           "seiClearFlag 1 meiClearFlag 1";

  const CGameConfig& fresh = ReadFrom(keys, inputs);
  // With nothing stored, the key notUseDirectDraw decides.
  EXPECT_EQ(fresh.gdiFlag, 1);
  EXPECT_EQ(fresh.sound3DFlag, 1);
  EXPECT_EQ(fresh.fontFaceName, "Key Face");
  EXPECT_STREQ(fresh.seiInitData, "Sei");  // names empty: the initial names are taken
  EXPECT_EQ(fresh.meiClearFlag, 1);

  // A stored value other than 0 takes the place of the key: gdiFlag becomes this 2, and
  // notUseDirectDraw stays at its default.
  system.SetInt(CCommonSystemFile::kDisplayPathOverrideOffset, 2);
  system.SetInt(CCommonSystemFile::kSound3DOffOffset, 1);
  system.SetInt(CCommonSystemFile::kUseStoredFontOffset, 1);
  // The texts are written straight into the data block at their offsets, with the closing zero
  // that strcpy adds, which the read needs to find their end.
  std::strcpy(reinterpret_cast<char*>(system.SystemData() + CCommonSystemFile::kFontFaceOffset), "Stored");
  // Only the family name is stored and the given name stays empty. This lets the read below show
  // that the two are decided separately: "Sei" is refused while "Mei" is still taken.
  std::strcpy(reinterpret_cast<char*>(system.SystemData() + CCommonSystemFile::kFamilyNameOffset), "Kept");
  const CGameConfig& stored = ReadFrom(keys, inputs);
  EXPECT_EQ(stored.gdiFlag, 2);
  EXPECT_EQ(stored.notUseDirectDraw, 0);  // not read while the system file has its own setting
  // The stored switch can turn 3D sound off against a key of 1.
  EXPECT_EQ(stored.sound3DFlag, 0);
  // The stored switch for the font is on, so the stored face wins over "Key?Face" from the list.
  EXPECT_EQ(stored.fontFaceName, "Stored");
  EXPECT_EQ(stored.fontChosen, 1);
  EXPECT_EQ(stored.seiInitData, nullptr);  // a stored family name stays
  // The clear flag goes with its name: once the initial family name is refused, the 1 in the list
  // is not taken either.
  EXPECT_EQ(stored.seiClearFlag, 0);
  EXPECT_STREQ(stored.meiInitData, "Mei");

  // Without "defaultFont" the stored face is taken, with the stored switch.
  system.SetInt(CCommonSystemFile::kUseStoredFontOffset, 0);
  const CGameConfig& absent = ReadFrom("", inputs);
  // The face is taken from the system file even with the switch at 0; the switch then shows only
  // in fontChosen, which is 0 here and was 1 above.
  EXPECT_EQ(absent.fontFaceName, "Stored");
  EXPECT_EQ(absent.fontChosen, 0);
}

// Reading fills the config, and ApplyProgramWide then passes some values on to settings that other
// parts of the program ask for by function. These live outside the fixture and would carry over
// from one test to the next.
TEST_F(GameConfig, HandsProgramWideValuesToTheirOwners) {
  // Starts from known values, so that the results do not depend on which tests ran before.
  ResetPictureSettings();
  SetJpegTransform(1);
  ReadFrom("dwqPackLevel 3 jpegMMX 0 startupLoadErrorPrintFlag 1").ApplyProgramWide();
  EXPECT_EQ(DwqPackLevel(), 3);
  // The transform was set to 1 just above, so this 0 can only come from the key.
  EXPECT_EQ(JpegTransform(), 0);
  EXPECT_EQ(LoadErrorPrintFlag(), 1);
  // The load-error switch is only ever turned on here; "jpegMMX" 2 counts as on.
  ReadFrom("jpegMMX 2").ApplyProgramWide();
  // The second list has no dwqPackLevel, and its default of 0 replaces the 3. The pack level is
  // thus set on each call, unlike the load-error switch, which stays at 1 although this list
  // leaves its key out.
  EXPECT_EQ(DwqPackLevel(), 0);
  EXPECT_EQ(JpegTransform(), 1);
  EXPECT_EQ(LoadErrorPrintFlag(), 1);
  // Puts the shared settings back, so that later tests in the same program do not run with values
  // from this one.
  ResetPictureSettings();
  SetJpegTransform(1);
}

}  // namespace
}  // namespace tsumugi
