// The game's own settings: every key of the setup list "game" (and the two of
// "miniGame") that the game object reads while it is created, read once into
// named fields. Each field starts at its built-in default; a key that the list
// holds (compared without regard to case, with a value after it) replaces it.
// Numbers are read as the lists read them (TextToInt); texts are pointers into
// the list, which lives as long as the game object.
//
// Fields are named after their keys. Values that follow from several keys or
// from the system file (the GDI switch, the effective 3D switch, the font face,
// the thumbnail size) are worked out by Read as well.
//
// Keys read by the game's own set-up operations (the boss-coming screen, the load
// and frame-rate displays, the back button) are read there, not here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/OptionalModes.h"

namespace tsumugi {

class CNameList;
class CCommonSystemFile;

// The value of key in a setup list: the token after the first key that matches
// without regard to case and has a value after it; null when there is none.
const char* FindSetupValue(const CNameList* list, const char* key);

// What the settings depend on besides the two lists.
struct SGameConfigInputs {
  int32_t screenWidth = 800;
  int32_t screenHeight = 600;
  // The player's system file; null reads as a fresh one (all settings 0, names empty).
  const CCommonSystemFile* systemFile = nullptr;
};

struct CGameConfig {
  // Counts that name a run of numbered keys ("answerString%d" for 1 ... count)
  // are taken as at most this many, so a damaged list cannot ask for millions.
  static constexpr int32_t kMaxNumberedKeys = 1024;
  // The numbered runs "autoExtDataMode%d" and "autoExtDataSub%d" hold at most this many.
  static constexpr int32_t kMaxAutoExtData = 256;
  static constexpr int32_t kMaxLayers = 32;
  // Key codes are Windows virtual-key codes.
  static constexpr int32_t kMaxKeyCode = 255;
  // Slot sizes of the tables filled from numbered texts, the terminator included.
  static constexpr size_t kAnswerStringBytes = 126;
  static constexpr size_t kShortTextBytes = 62;  // rename tags, special voice names
  static constexpr size_t kPlayerNameBytes = 15;

  // Sets every field to its default, then reads both lists (either may be
  // null: its keys then keep their defaults).
  void Read(const CNameList* game, const CNameList* miniGame, const SGameConfigInputs& inputs = {});
  // The two keys of "miniGame" the menus need: "areaButtonMode" and the area
  // count "miniGameCheckNumber" (default "addMiniGame"); absent keys keep their values.
  void ReadMiniGame(const CNameList* miniGame);
  // Hands the program-wide values that have an owner to it: the picture-pack
  // level, the load-error print switch (only ever turned on here) and the JPEG
  // transform switch.
  void ApplyProgramWide() const;

  // "sceneButtonCreateFlag" on and bit 0 of "sceneButtonMode" set.
  bool CreatesSceneButton() const { return sceneButtonCreateFlag != 0 && (sceneButtonMode & 1) != 0; }

  // --- start-up, encoding and display --------------------------------------
  int32_t startupLoadErrorPrintFlag = 0;
  int32_t codeByte = 2;
  int32_t textEncoding = 2;  // program-wide: 1 single-byte text ("codeByte" 1), else 2
  int32_t rightShift1Byte = 2;
  int32_t useDirect2D = 0;  // accepted and ignored
  int32_t layerExpand = 16;  // script layers, 1 to 32
  // The form a save slot keeps the layers' variant numbers in: 16 (int16 each)
  // for up to 16 layers, else 32 (signed bytes). Counts of 17 to 31 use the
  // 32-layer form, the layers from the count on written as 0.
  int32_t layerSaveForm = 16;
  int32_t animeEffectEnable = 0;
  int32_t animeBufferMax = 60;
  int32_t animeBufferDepth = 32;
  int32_t debugMusicNumberPrintFlag = 0;
  int32_t dontCreateGUID = 0;
  int32_t dwqPackLevel = 0;
  int32_t outerFillColorR = 0;
  int32_t outerFillColorG = 0;
  int32_t outerFillColorB = 0;
  int32_t notUseDirectDraw = 0;  // the key as read (only when the system file's own setting is 0)
  int32_t gdiFlag = 0;           // program-wide: the system file's setting when not 0, else the key
  int32_t jpegMMX = 1;
  int32_t notSrcCopyFlagEnable = 0;
  int32_t windowAdjustFlag = 1;
  int32_t highVersion = 0;
  int32_t middleVersion = 0;
  int32_t lowVersion = 0;
  int32_t useDefaultOkikae = 0;

  // --- save slots and automatic save data ----------------------------------
  int32_t saveClassDisable = 0;
  int32_t loadClassDisable = 0;
  int32_t dataFileDontCreate = 0;
  int32_t facePrintMode = 0;
  std::vector<const char*> autoExtDataMode;  // the values, up to the first absent number
  std::vector<const char*> autoExtDataSub;
  int32_t clearAutoAfterLoad = 0;
  const char* saveHeaderName = "SAVEDATA";
  int32_t extSaveDataNumber = 0;  // 0 to kMaxNumberedKeys
  std::vector<int32_t> extSaveDataSize;  // one per extra chunk
  int32_t useCutinFlag = 0;
  int32_t useHsaveMask = 0;
  int32_t miniCGReduce = 6;
  int32_t miniCGSizeX = 132;  // sizes of 0 or below keep the default
  int32_t miniCGSizeY = 100;
  int32_t specialNumberForSaveSetFlag = 0;
  const char* specialNumberForSaveVarName = nullptr;  // default set by Read
  int32_t resultFlag = 0;
  const char* getResultVarName = nullptr;
  int32_t autoResultNotice = 0;

  // --- frame timing, skip and messages --------------------------------------
  int32_t frameTime = 50;
  int32_t maxSkipFrame = 2;  // at least 1
  int32_t skipAdjustFrame = 10;
  int32_t maxSkipFrameBackScript = 2;
  int32_t shiftSkipMessageOnly = 0;
  int32_t autoMessageCheckKillShift = 0;
  int32_t cannotSkipCheckKillShift = 0;
  int32_t seVoiceDontStopFlag = 0;
  int32_t skipToScriptVoiceStopFlag = 0;
  int32_t varControlLoadDWQErrorPrint = 0;
  int32_t loadVoiceErrorPrintFlag = 0;
  int32_t backScriptSetCGOkFlag = 0;
  int32_t mustSetVoiceFlag = 1;
  int32_t mustSetMusicFlag = 1;
  int32_t mustSetCGFlag = 1;
  int32_t mustSetFilmFlag = 1;
  int32_t mustSetMessageFlag = 1;
  int32_t offLayerDontSetCG = 0;
  int32_t backLogDisableTime = 100;
  int32_t backLogDisableCheckTime = 3;
  int32_t backLogDisableCheckFlag = 1;
  int32_t adjustFullScreenLost = 1;
  int32_t noWaitVSync = 0;

  // --- quick save and load, in-game buttons, notices, shortcut keys --------
  int32_t quickSaveEnable = 0;
  int32_t quickLoadEnable = 0;
  int32_t quickSavePrint = 0;
  int32_t quickLoadPrint = 0;
  int32_t quickLoadDelay = 0;
  int32_t quickLoadGetScreen = 0;
  int32_t quickSaveKey = 0;  // a key code 1 to 255, 0 none
  int32_t quickSaveCommentFlag = 0;
  int32_t quickLoadKey = 0;
  int32_t quickSaveSound = -1;
  int32_t quickLoadSound = -1;
  int32_t quickLoadErrorSound = -1;
  int32_t gameMouseCreateFlag = 1;
  int32_t messageCursorCreateFlag = 1;
  int32_t optionButtonCreateFlag = 1;
  int32_t sceneButtonCreateFlag = 1;
  int32_t skipFilmButtonCreateFlag = 0;
  int32_t quickSaveButtonCreateFlag = 0;
  int32_t quickLoadButtonCreateFlag = 0;
  int32_t quickConfigButtonCreateFlag = 0;
  int32_t quickBacklogButtonCreateFlag = 0;
  int32_t freeSaveButtonCreateFlag = 0;
  int32_t freeLoadButtonCreateFlag = 0;
  int32_t freeAutoButtonCreateFlag = 0;
  int32_t freeSkipButtonCreateFlag = 0;
  int32_t freeWindowOffButtonCreateFlag = 0;
  int32_t noticeFlag = 0;
  int32_t loadNoticeNumber = 1;
  int32_t saveNoticeNumber = 2;
  int32_t sceneButtonMode = 2;
  int32_t optionStartMouseButton = 2;
  int32_t windowOffMouseButton = 1;
  int32_t optionOffVarFlag = 0;
  const char* optionOffVarName = nullptr;  // default set by Read
  int32_t floatingLayerFlashFlag = 0;
  int32_t expModeButtonIsMouse = 0;
  int32_t expModeButtonIsMessageCursor = 0;
  int32_t expModeCheckByVarNumber = 0;
  struct SExpModeCheck {
    int32_t mode;          // 1 to 255
    const char* varName;   // null when the name key is absent
  };
  std::vector<SExpModeCheck> expModeCheckByVar;  // only the entries whose mode is 1 to 255
  int32_t shortCutSystemMenuSound = 1;
  int32_t shortCutSaveSound = 1;
  int32_t shortCutLoadSound = 1;
  int32_t shortCutConfigSound = 1;
  int32_t f9KeyExitOffFlag = 0;
  int32_t escKeyExitOffFlag = 1;
  int32_t f4Ok = 1;  // "F4OK"
  int32_t f5Ok = 1;  // "F5Ok"
  int32_t modalCannotCloseFlag = 1;

  // --- sound, voice, music and movie ----------------------------------------
  int32_t directXVolumeFlag = 0;
  int32_t directXVolume = 60;
  int32_t totalVolumeUseFlag = 0;
  int32_t totalVolumeInitFlag = 1;
  int32_t masterVolumeFlag = 0;
  int32_t movieAspectFit = 1;
  int32_t defaultMusicFadeInTime = 0;
  int32_t defaultMusicFadeOutTime = 5;
  int32_t soundChannel = 2;
  int32_t samplingRate = 44100;
  int32_t samplingBit = 16;
  int32_t primaryFormatSetFlag = 0;
  int32_t sound3DFlag = 0;  // after the system file's 3D-off setting
  int32_t systemSoundMulti = 0;
  std::array<int32_t, 4> scriptVoiceExpand{};
  std::array<int32_t, 8> scriptSoundExpand{};
  int32_t systemSoundLoadNumber = 4;  // 0 with "noSystemSeFlag"
  int32_t charaVoiceVolumeDelta = 2;
  int32_t enableButtonVoiceCharaVolume = 0;
  int32_t allMusicSetFlag = 1;
  int32_t movieVolumeNotUse = 0;
  int32_t soundVoiceVolumeNotUse = 1;
  int32_t specialVoiceNameNumber = 0;
  std::vector<std::string> specialVoiceName;  // each cut to kShortTextBytes

  // --- text, fonts and names --------------------------------------------------
  const char* defaultFont = nullptr;  // the key as read
  // Program-wide font face name and font-chosen switch: "defaultFont" with each
  // single-byte '?' made a blank, or the system file's stored face when the key
  // is absent or the system file says to use it.
  std::string fontFaceName;
  int32_t fontChosen = 0;
  const char* gothicFontName = nullptr;
  const char* minchoFontName = nullptr;
  const char* replaceFontNameChara = "?";
  int32_t rubiFlag = 0;
  int32_t rubiPercent = 40;
  int32_t rubiDeltaY = 0;
  int32_t rubiSukima = 1;
  int32_t rubiColorR = 255;
  int32_t rubiColorG = 255;
  int32_t rubiColorB = 255;
  int32_t rubiColorFix = 0;
  int32_t fontWeight = 700;  // 0 to 1000
  int32_t fontItalic = 0;
  int32_t fukuroMoji = 0;
  int32_t fukuroCustom = 0;
  std::array<std::array<int32_t, 3>, 3> fukuroGrid{};  // "fukuro%d_%d", only with "fukuroCustom"
  int32_t userFontNumber = 0;
  std::vector<const char*> userFontFileName;  // the non-empty names, in order
  int32_t santenUseFlag = 1;
  int32_t dashUseFlag = 1;
  int32_t imeAutoOpenFlag = 1;
  int32_t imeAutoCloseFlag = 1;
  int32_t resetNameByStartTitle = 0;
  // Read only while the system file's name is empty; the clear flag only when
  // the name was taken. The name is at most kPlayerNameBytes when copied.
  const char* seiInitData = nullptr;
  int32_t seiClearFlag = 0;
  const char* meiInitData = nullptr;
  int32_t meiClearFlag = 0;

  // --- scripts, lists and variables -------------------------------------------
  int32_t noSceneListFlag = 0;
  int32_t noScriptFlag = 0;
  int32_t controlScriptSize = 64;
  int32_t execScriptSize = 2048;
  int32_t subScriptSize = 2048;
  int32_t subSubScriptSize = 2048;
  int32_t varInitFlag = 0;
  int32_t useSaijistu = 0;
  const char* compareResultVarName = nullptr;
  int32_t answerStringNumber = 0;
  std::vector<std::string> answerString;  // each cut to kAnswerStringBytes
  const char* renameLayerVar = nullptr;
  int32_t renameTagNumber = 0;
  std::vector<std::string> renameTag;  // each cut to kShortTextBytes
  std::array<const char*, kMaxLayers> layerOffVar{};  // "layerOffVar%d" for 0 ... layer count - 1
  int32_t noBGMFlag = 0;
  int32_t noSystemSeFlag = 0;
  int32_t useExtClass = 0;

  // --- modes ------------------------------------------------------------------
  std::array<int32_t, kOptionalModeRows> optionalModeIsDefault{};  // "%sIsDefault" by optional-mode row
  int32_t areaButtonMode = 0;       // from "miniGame"
  int32_t miniGameCheckNumber = 0;  // from "miniGame"
  int32_t noMessageWindowFlag = 0;

  // --- diagnostics --------------------------------------------------------------
  int32_t startMessageFlag = 1;
  const char* startMessage = "Initializing..";
  int32_t autoDebugMode = 0;
  int32_t autoDebugWait = 50;
  int32_t vistaDebug = 0;
  int32_t pictureBufferInitSizeFlag = 0;
  int32_t pictureBufferInitLoadFlag = 0;
  struct SLayerPictureBuffer {
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    const char* fileName = nullptr;
  };
  std::array<SLayerPictureBuffer, kMaxLayers> pictureBuffer{};  // entry n - 1 for layer n
};

}  // namespace tsumugi
