// The message mode's construction and settings, its entry, its frame drawing
// order, the restart after a load, the scene-replay exit and the hand-over of
// the page to and from a saved game.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/Ownership.h"
#include "base/TextCut.h"
#include "core/CGameCallBack.h"
#include "data/CBasicSetup.h"
#include "data/FileOpen.h"
#include "data/CNameList.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "modes/story/CCommonPrintMessage.h"
#include "text/CCutinCharaList.h"
#include "text/CCutinWindowSet.h"
#include "text/CMessagePrinter.h"
#include "text/CNameColorList.h"
#include "text/CTextRenderer.h"
#include "ui/CAnimeLayer.h"

namespace tsumugi {

namespace {

// Upper cap for the base size and for the size of each font-size type. It is applied after the
// setup value is read, so a list that asks for 96 gets 72.
constexpr int32_t kMostFontSize = 72;
// More font-size types than any layout could use only cost memory.
constexpr int32_t kMostFontSizeTypes = 255;

// Tests by opening the file for reading. The UniqueFile owns the handle, so it is gone again on
// return and the caller has to open the file anew to load it.
bool GameFilePresent(const char* name) {
  UniqueFile file(OpenPackedFile(name, "rb"));
  return static_cast<bool>(file);
}

// The format must hold exactly one integer conversion: "printXByFontSizeType%d" with 3 gives
// "printXByFontSizeType3". snprintf stops at 95 characters plus the terminator, so a longer key
// would be cut rather than overrun the buffer.
std::string Numbered(const char* format, int32_t n) {
  char key[96];
  std::snprintf(key, sizeof key, format, n);
  return key;
}

}  // namespace

// The order of the steps matters: the setup list has to be there before ReadSettings looks keys up
// in it, and useCutin before ReadSettings decides whether to build the cut-in objects. A null game
// is accepted, which is why the game's values are taken behind a check.
CCommonPrintMessage::CCommonPrintMessage(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  // A page that stands still draws nothing: what changes notes its rectangle,
  // and whatever changes the whole screen asks for a full redraw.
  drawsByDirtyRects_ = 1;
  if (SetupListPresent("PrintMessage")) LoadSetupList("PrintMessage", 1000);
  if (game_) {
    windowOffMouseButton = game_->Config().windowOffMouseButton;
    useCutin = game_->GetUseCutinFlag() != 0 ? 1 : 0;
    game_->RegisterButtonBarMode(kModeNumber);
  }
  ReadSettings();
  // Owned by the mode and freed in End. Without a game it is built with no renderer.
  printer = new CMessagePrinter(game_ ? game_->GetTextRenderer() : nullptr);
  currentKind = kKindWindow;
  waitFramesLeft = 1;
  ClearPage();
  windowHidden = 0;
  revealBudget = 1;
  messageId = -1;
  // Provisional values, so that both indexes are within the speed tables before the first entry;
  // Init replaces them with the player's stored settings.
  speedIndex = autoSpeedIndex = 2;
  autoWaitLeft = 1;
  voiceWaitLeft = 1;
  backlogSound = -1;
  GetSetupInt(&backlogSound, "backlogSound");
  ReadMustAllPrintFlag();
}

CCommonPrintMessage::~CCommonPrintMessage() { End(); }

// Each value gets its default first and is then offered to the setup list. Later defaults are
// built from values already read (the name position from the print position, the automatic speeds
// from the normal ones), so moving a block up or down can change what a list with few keys ends up
// with.
void CCommonPrintMessage::ReadSettings() {
  auto get = [this](const char* key, int32_t* value) { GetSetupInt(value, key); };
  auto getN = [this](const char* format, int32_t n, int32_t* value) {
    GetSetupInt(value, Numbered(format, n).c_str());
  };

  // The reveal effect's colour goes to the renderer's effect values at once.
  int32_t effect[4] = {255, 255, 255, 100};
  get("effectFontColorR", &effect[0]);
  get("effectFontColorG", &effect[1]);
  get("effectFontColorB", &effect[2]);
  get("effectFontColorA", &effect[3]);
  CTextRenderer* renderer = game_ ? game_->GetTextRenderer() : nullptr;
  if (renderer && renderer->glyphCache) {
    renderer->glyphCache->effectColorR = effect[0];
    renderer->glyphCache->effectColorG = effect[1];
    renderer->glyphCache->effectColorB = effect[2];
    renderer->glyphCache->effectOpacity = effect[3];
  }

  fontSize = 24;
  get("fontSize", &fontSize);
  // Capped before nextY is derived below, so the default line step follows the size really used.
  fontSize = std::min(fontSize, kMostFontSize);
  printX = printY = 100;
  get("printX", &printX);
  get("printY", &printY);
  nextX = 0;
  // The default line step is the glyph size plus 6 pixels: size 24 gives 30, and a size capped to
  // 72 gives 78.
  nextY = fontSize + 6;
  get("nextX", &nextX);
  get("nextY", &nextY);
  space = 1;
  get("space", &space);
  lPrintX = lPrintY = 100;
  get("LPrintX", &lPrintX);
  get("LPrintY", &lPrintY);
  // The full-screen page inherits the window's steps as read from the list, not the built-in
  // defaults; a list that sets nextY to 40 and no LNextY gives 40 for both.
  lNextX = nextX;
  lNextY = nextY;
  get("LNextX", &lNextX);
  get("LNextY", &lNextY);
  // Print overwrites the working positions from the type tables when there is more than one type,
  // so these copies keep what the list gave.
  basePrintX = printX;
  basePrintY = printY;
  baseNextX = nextX;
  baseNextY = nextY;
  baseSpace = space;

  int32_t types = 0;
  get("fontSizeTypeNumber", &types);
  // Limited before the addition and the allocations below, so a negative number gives no extra
  // types and a huge one stops at 255.
  types = std::clamp(types, 0, kMostFontSizeTypes);
  // One more than the list names, because entry 0 stands for the base settings: a number of 3
  // gives four entries, 0 to 3.
  fontSizeTypeCount = types + 1;
  // The tables are plain arrays from new[], so old ones must go before the pointers are
  // overwritten.
  FreeTypeTables();
  typeFontSize = new int32_t[fontSizeTypeCount];
  typePrintX = new int32_t[fontSizeTypeCount];
  typePrintY = new int32_t[fontSizeTypeCount];
  typeNextX = new int32_t[fontSizeTypeCount];
  typeNextY = new int32_t[fontSizeTypeCount];
  typeSpace = new int32_t[fontSizeTypeCount];
  typeNameX = new int32_t[fontSizeTypeCount];
  typeNameY = new int32_t[fontSizeTypeCount];
  typeNameSpace = new int32_t[fontSizeTypeCount];
  // Every entry starts as a copy of the base values, so a type may name just the keys in which it
  // differs. The name columns are filled in a later loop, once the name settings have been read.
  for (int32_t t = 0; t < fontSizeTypeCount; ++t) {
    typeFontSize[t] = fontSize;
    typePrintX[t] = printX;
    typePrintY[t] = printY;
    typeNextX[t] = nextX;
    typeNextY[t] = nextY;
    typeSpace[t] = space;
    // Type 0 is the base layout and has no numbered keys; those begin with 1.
    if (t == 0) continue;
    getN("fontSizeByFontSizeType%d", t, &typeFontSize[t]);
    typeFontSize[t] = std::min(typeFontSize[t], kMostFontSize);
    getN("printXByFontSizeType%d", t, &typePrintX[t]);
    getN("printYByFontSizeType%d", t, &typePrintY[t]);
    getN("nextXByFontSizeType%d", t, &typeNextX[t]);
    getN("nextYByFontSizeType%d", t, &typeNextY[t]);
    getN("spaceByFontSizeType%d", t, &typeSpace[t]);
  }

  drawWindowWithMessageFlag = 0;
  get("drawWindowWithMessageFlag", &drawWindowWithMessageFlag);
  wheelDownIsClick = 0;
  get("wheelDownIsClick", &wheelDownIsClick);
  int32_t noVoiceIsDefaultWait = 0;
  get("noVoiceIsDefaultWait", &noVoiceIsDefaultWait);
  if (game_) game_->SetNoVoiceIsDefaultWait(noVoiceIsDefaultWait);

  colorCustomFlag = 0;
  get("colorCustomFlag", &colorCustomFlag);
  colorR = colorG = colorB = 255;
  int32_t shade[3] = {0, 0, 0};
  // Without the custom flag any colour keys in the list are ignored, and the text stays white with
  // a black shade.
  if (colorCustomFlag) {
    get("colorR", &colorR);
    get("colorG", &colorG);
    get("colorB", &colorB);
    get("shadeColorR", &shade[0]);
    get("shadeColorG", &shade[1]);
    get("shadeColorB", &shade[2]);
  }
  // Packed as 0xRRGGBB: 16, 32, 48 give 0x102030. The masks keep a value outside 0 to 255 from
  // spilling into its neighbour, so 256 counts as 0.
  shadeColor = (shade[0] & 0xFF) << 16 | (shade[1] & 0xFF) << 8 | (shade[2] & 0xFF);

  autoNameWindowFlag = 0;
  get("autoNameWindowFlag", &autoNameWindowFlag);
  autoMessageWaitVoiceFlag = 0;
  get("autoMessageWaitVoiceFlag", &autoMessageWaitVoiceFlag);
  windowMessageNumber = 4;
  get("windowMessageNumber", &windowMessageNumber);
  // A line step of 0 (or less) gives no line count to divide by: the page's
  // own limit stands then.
  const int32_t screenHeight = game_ ? game_->GameScreenHeight() : 0;
  // Lines that fit below the start position, less one. With a screen height of 600, lPrintY 100
  // and lNextY 30 this is 500 / 30 = 16, then 15. The list can still override it.
  fullMessageNumber = lNextY > 0 ? (screenHeight - lPrintY) / lNextY - 1 : kPageLines;
  get("fullMessageNumber", &fullMessageNumber);

  nameFlag = 1;
  get("nameFlag", &nameFlag);
  // The default name position is one step back from the text: with printX 100, nextX 0, printY 100
  // and nextY 30 the name goes to 100, 70, one line above the first.
  nameX = printX - nextX;
  nameY = printY - nextY;
  nameCenterFlag = 1;
  nameLengthMax = 5;
  nameFontSize = 20;
  nameSpace = 1;
  nameColorR = nameColorG = nameColorB = 255;
  int32_t nameShade[3] = {0, 0, 0};
  if (nameFlag) {
    get("nameX", &nameX);
    get("nameY", &nameY);
    get("nameCenterFlag", &nameCenterFlag);
    get("nameLengthMax", &nameLengthMax);
    get("nameFontSize", &nameFontSize);
    get("nameSpace", &nameSpace);
    if (colorCustomFlag) {
      get("nameColorR", &nameColorR);
      get("nameColorG", &nameColorG);
      get("nameColorB", &nameColorB);
      get("nameShadeColorR", &nameShade[0]);
      get("nameShadeColorG", &nameShade[1]);
      get("nameShadeColorB", &nameShade[2]);
    }
  }
  nameShadeColor = (nameShade[0] & 0xFF) << 16 | (nameShade[1] & 0xFF) << 8 | (nameShade[2] & 0xFF);
  baseNameX = nameX;
  baseNameY = nameY;
  baseNameSpace = nameSpace;
  // Second pass over the type tables. A type without its own name keys takes the base name
  // position, even if its printX or printY differs from the base.
  for (int32_t t = 0; t < fontSizeTypeCount; ++t) {
    typeNameX[t] = nameX;
    typeNameY[t] = nameY;
    typeNameSpace[t] = nameSpace;
    if (t == 0 || !nameFlag) continue;
    getN("nameXByFontSizeType%d", t, &typeNameX[t]);
    getN("nameYByFontSizeType%d", t, &typeNameY[t]);
    getN("nameSpaceByFontSizeType%d", t, &typeNameSpace[t]);
  }

  lPrintBGMode = 0;
  get("LPrintBGMode", &lPrintBGMode);
  lPrintBGFileName = "ta_fullMessageWindow";
  lPrintBGPrintX = lPrintBGPrintY = 0;
  // The mode is a set of bits: 1 asks for a background picture, 2 for the colour and clip values
  // below, and 3 for both.
  if (lPrintBGMode & 1) {
    const char* name = nullptr;
    if (GetSetupString(&name, "lprintBGFileName") && name) lPrintBGFileName = name;
    get("LPrintBGPrintX", &lPrintBGPrintX);
    get("LPrintBGPrintY", &lPrintBGPrintY);
  }
  const int32_t screenWidth = game_ ? game_->GameScreenWidth() : 0;
  lPrintBGDelta[0] = lPrintBGDelta[1] = lPrintBGDelta[2] = 0;
  lPrintBGMulti[0] = lPrintBGMulti[1] = lPrintBGMulti[2] = 100;
  lPrintBGNega = lPrintBGGrey = 0;
  lPrintBGClip = SRect{0, 0, screenWidth, screenHeight};
  if (lPrintBGMode & 2) {
    get("lprintBGDeltaR", &lPrintBGDelta[0]);
    // Each channel defaults to the one before it as just read, so the reads must stay in the order
    // R, G, B. A list with lprintBGDeltaR 20 alone gives 20, 20, 20; adding lprintBGDeltaG 5 gives
    // 20, 5, 5.
    lPrintBGDelta[1] = lPrintBGDelta[0];
    get("lprintBGDeltaG", &lPrintBGDelta[1]);
    lPrintBGDelta[2] = lPrintBGDelta[1];
    get("lprintBGDeltaB", &lPrintBGDelta[2]);
    get("lprintBGMultiR", &lPrintBGMulti[0]);
    lPrintBGMulti[1] = lPrintBGMulti[0];
    get("lprintBGMultiG", &lPrintBGMulti[1]);
    lPrintBGMulti[2] = lPrintBGMulti[1];
    get("lprintBGMultiB", &lPrintBGMulti[2]);
    get("lprintBGScreenEffectNega", &lPrintBGNega);
    get("lprintBGScreenEffectGrey", &lPrintBGGrey);
    get("lprintBGClipX", &lPrintBGClip.x);
    get("lprintBGClipY", &lPrintBGClip.y);
    get("lprintBGClipSizeX", &lPrintBGClip.width);
    get("lprintBGClipSizeY", &lPrintBGClip.height);
  }
  // Reads the clip of a single effect, starting from the general clip, which therefore has to be
  // complete by now. A prefix with just its SizeX key in the list keeps x, y and height of the
  // general clip. Without bit 2 the general clip is taken as it is.
  auto readClip = [&](const char* prefix, SRect* rect) {
    *rect = lPrintBGClip;
    if (!(lPrintBGMode & 2)) return;
    const std::string p = prefix;
    get((p + "X").c_str(), &rect->x);
    get((p + "Y").c_str(), &rect->y);
    get((p + "SizeX").c_str(), &rect->width);
    get((p + "SizeY").c_str(), &rect->height);
  };
  readClip("lprintBGGreyClip", &lPrintBGGreyClip);
  readClip("lprintBGNegaClip", &lPrintBGNegaClip);
  readClip("lprintBGAddSubClip", &lPrintBGAddSubClip);
  readClip("lprintBGMultiClip", &lPrintBGMultiClip);

  drawOverrapOptionFlag = 1;
  get("drawOverrapOptionFlag", &drawOverrapOptionFlag);
  rightSkipOffIsClick = 0;
  get("rightSkipOffIsClick", &rightSkipOffIsClick);
  voiceLastWait = 500;
  get("voiceLastWait", &voiceLastWait);
  autoMessageVoiceLastWait = voiceLastWait;
  get("autoMessageVoiceLastWait", &autoMessageVoiceLastWait);
  noVoiceLastWait = 2000;
  get("noVoiceLastWait", &noVoiceLastWait);
  // Waits by speed step. The keys count from 1 while the tables count from 0, so voiceLastWait1
  // fills entry 0; a step without a key keeps the common wait.
  for (int32_t i = 0; i < kSpeedCount; ++i) {
    voiceLastWaitTable[i] = voiceLastWait;
    noVoiceLastWaitTable[i] = noVoiceLastWait;
    getN("voiceLastWait%d", i + 1, &voiceLastWaitTable[i]);
    getN("noVoiceLastWait%d", i + 1, &noVoiceLastWaitTable[i]);
  }

  nameColorChangeFlag = 1;
  get("nameColorChangeFlag", &nameColorChangeFlag);
  const char* nameColorFile = "spt\\namecol.xtx";
  {
    const char* name = nullptr;
    if (GetSetupString(&name, "nameColorFileName") && name) nameColorFile = name;
  }
  // Dropped before the flags are looked at, so a repeated read with both flags off does not leave
  // the earlier list in use.
  ReleaseAndDelete(nameColorList);
  // A game without the list has no known speakers; it is not told about it.
  if ((nameColorChangeFlag || autoNameWindowFlag) && GameFilePresent(nameColorFile)) {
    nameColorList = new CNameColorList();
    nameColorList->Load(nameColorFile);
  }

  const int32_t defaultSpeeds[kSpeedCount] = {20, 40, 60, 120, 10000};
  int32_t custom = 0;
  get("customMessageSpeed", &custom);
  // The numbered speeds count only with customMessageSpeed set; otherwise the built-in row stands
  // even if the list has such keys.
  for (int32_t i = 0; i < kSpeedCount; ++i) {
    messageSpeed[i] = defaultSpeeds[i];
    if (custom) getN("messageSpeed%d", i + 1, &messageSpeed[i]);
  }
  int32_t customAuto = 0;
  get("customAutoMessageSpeed", &customAuto);
  // Automatic mode starts from the speeds settled above: a custom messageSpeed2 of 50 also gives
  // 50 to the second automatic step unless customAutoMessageSpeed is set and autoMessageSpeed2
  // says otherwise.
  for (int32_t i = 0; i < kSpeedCount; ++i) {
    autoMessageSpeed[i] = messageSpeed[i];
    if (customAuto) getN("autoMessageSpeed%d", i + 1, &autoMessageSpeed[i]);
  }
  useAutoModeWait = 0;
  get("useAutoModeWait", &useAutoModeWait);
  // The same fallback for the waits: without useAutoModeWait, automatic mode uses the final normal
  // waits, including their numbered overrides.
  for (int32_t i = 0; i < kSpeedCount; ++i) {
    voiceLastWaitAutoTable[i] = voiceLastWaitTable[i];
    noVoiceLastWaitAutoTable[i] = noVoiceLastWaitTable[i];
    if (!useAutoModeWait) continue;
    getN("voiceLastWaitAuto%d", i + 1, &voiceLastWaitAutoTable[i]);
    getN("noVoiceLastWaitAuto%d", i + 1, &noVoiceLastWaitAutoTable[i]);
  }

  if (useCutin) {
    int32_t slots = 4;
    get("cutinWindowBufferNumber", &slots);
    const char* stem = "ta_cutinwindow";
    const char* name = nullptr;
    if (GetSetupString(&name, "filenameCutin") && name) stem = name;
    // Unlike the name colour list, existing cut-in objects are kept when the settings are read
    // again, so a changed slot count or file stem takes effect only after End has released them.
    if (!cutinList) cutinList = new CCutinCharaList();
    if (!cutinWindows) {
      cutinWindows = new CCutinWindowSet(slots);
      cutinWindows->SetStem(stem);
    }
  }
  cutinNamePrintFlag = 0;
  get("cutinNamePrintFlag", &cutinNamePrintFlag);
  autoMessageLastWait = 2000;
  get("autoMessageLastWait", &autoMessageLastWait);

  namePicFlag = 0;
  get("namePicFlag", &namePicFlag);
  // Borrowed from the game, as is lPrintBGPicture below: End does not release either of them.
  namePicture = nullptr;
  namePicSizeX = 64;
  namePicSizeY = 16;
  namePicDeltaX = namePicDeltaY = 0;
  if (namePicFlag) {
    const char* file = "ta_namepic";
    const char* name = nullptr;
    if (GetSetupString(&name, "filenameNamePic") && name) file = name;
    if (game_) namePicture = game_->GetSystemPicture(file, 0);
  }
  get("namePicSizeX", &namePicSizeX);
  get("namePicSizeY", &namePicSizeY);
  get("namePicDeltaX", &namePicDeltaX);
  get("namePicDeltaY", &namePicDeltaY);
  lPrintBGPicture = (lPrintBGMode & 1) && game_ ? game_->GetSystemPicture(lPrintBGFileName, 0) : nullptr;

  autoAnimePrintFlag = 0;
  get("autoAnimePrintFlag", &autoAnimePrintFlag);
  skipAnimePrintFlag = 0;
  get("skipAnimePrintFlag", &skipAnimePrintFlag);
  // The anime layers are given this buffer as well as the setup list, so both must be available
  // before the layers are built. Layers that already exist are kept.
  CLayerSaveBuffer* saveBuffer = game_ ? game_->GetLayerSaveBuffer() : nullptr;
  if (autoAnimePrintFlag && !autoAnime) {
    autoAnime = new CAnimeLayer(setupList_, "autoAnime", nullptr, 1, saveBuffer, 30);
  }
  if (skipAnimePrintFlag && !skipAnime) {
    skipAnime = new CAnimeLayer(setupList_, "skipAnime", nullptr, 1, saveBuffer, 31);
  }
  // The game date over the story ("gameDateLayerPrintFlag").
  ReadGameDateLayerSetup();
  // The base's enter and exit fades come after the anime layers.
  ReadFadeSetup();
}

// Walks over the addresses of the members, so that the pointers themselves become null and not
// just copies. Deleting null does nothing, which lets ReadSettings and End both call this whether
// or not tables exist. A new table has to be added to this list.
void CCommonPrintMessage::FreeTypeTables() {
  for (int32_t** table : {&typeFontSize, &typePrintX, &typePrintY, &typeNextX, &typeNextY, &typeSpace, &typeNameX,
                          &typeNameY, &typeNameSpace}) {
    delete[] *table;
    *table = nullptr;
  }
}

// Releases what the mode owns; pictures borrowed from the game are left alone. With more than one
// font-size type Print reads the type tables, so it must not run after this until ReadSettings has
// built them again.
void CCommonPrintMessage::End() {
  ReleaseAndDelete(autoAnime);
  ReleaseAndDelete(skipAnime);
  FreeTypeTables();
  ReleaseAndDelete(cutinWindows);
  ReleaseAndDelete(cutinList);
  ReleaseAndDelete(nameColorList);
  DeletePrintWork(printer);
  printer = nullptr;
}

// Resets the counts and the state of each line but leaves the text bytes in place; lineCount is
// what says how many lines belong to the page.
void CCommonPrintMessage::ClearPage() {
  lineCount = 0;
  currentLine = 0;
  for (int32_t i = 0; i < kPageLines; ++i) {
    revealed[i] = 0;
    lineLength[i] = -1;
    cutinChara[i] = 0;
    cutinPosition[i] = 0;
  }
}

// Needs both the game's general cut-in flag, taken at construction, and the script's present
// setting. The latter can change while the mode lives, so the answer is worked out on every call.
int CCommonPrintMessage::CutinMode() {
  return useCutin && game_ && game_->ScriptCommandState().cutinSetting != 0 ? 1 : 0;
}

int32_t CCommonPrintMessage::FrameDuration() { return game_ ? game_->GetFrameElapsedTime() : 0; }

int CCommonPrintMessage::AutoModeOn() { return game_ && game_->GetSystemParam(6) != 0 ? 1 : 0; }

// --- entry ---------------------------------------------------------------------------------

int CCommonPrintMessage::Init() {
  // Without a game nothing is reset; the caller gets the same -1 as after a full entry.
  if (!game_) return -1;
  skipAll = game_->IsSkipAll() != 0 ? 1 : 0;
  growFlags = pendingGrowFlags = pendingSpeedOverride = speedOverride = 0;
  game_->ScriptCommandState().messageModeValues[0] = 0;
  game_->ScriptCommandState().messageModeValues[1] = 0;
  revealCarry = 0;
  // The stored setting is used as a table index, so it is forced into range: a negative value
  // picks the first speed, one that is too large the last.
  speedIndex = std::clamp(game_->GetSystemParam(105), 0, kSpeedCount - 1);
  // Automatic mode shares the normal speed unless the game has a separate slider for it, in which
  // case the next line takes parameter 107.
  autoSpeedIndex = speedIndex;
  if (game_->HasAutoSpeedSlider()) autoSpeedIndex = std::clamp(game_->GetSystemParam(107), 0, kSpeedCount - 1);
  skippingNow = skippingBefore = 0;
  game_->InitGameButtons();
  game_->InitSceneSkipButton();
  game_->RestartSound();
  if (game_->Config().autoDebugMode) {
    // Automatic debug play passes over every message as a fast-forward does.
    CGameCallBack::SScriptSkipFlags& skip = game_->SkipFlags();
    skip.fastForward = 1;
    skip.companion = 1;
    skip.stopAtUnread = 0;
    game_->SetScriptRun(1);
  }
  return -1;
}

// --- drawing order -------------------------------------------------------------------------

int CCommonPrintMessage::Print() {
  if (!game_) return -1;
  // With type 0 alone the working values from ReadSettings already hold. Otherwise they are copied
  // again on every call, so a type chosen by the script applies at the next drawing and a direct
  // change to fontSize or printX would not last.
  if (fontSizeTypeCount > 1) {
    // The script's value is limited to the tables: with four entries a request for 7 uses entry 3.
    const int32_t t = std::clamp(game_->ScriptCommandState().fontSizeType, 0, fontSizeTypeCount - 1);
    fontSize = typeFontSize[t];
    printX = typePrintX[t];
    printY = typePrintY[t];
    nextX = typeNextX[t];
    nextY = typeNextY[t];
    space = typeSpace[t];
    nameX = typeNameX[t];
    nameY = typeNameY[t];
    nameSpace = typeNameSpace[t];
  }
  if (CutinMode()) SetAllPrintFlag();
  // The game date belongs to the page: it is drawn with the window and goes
  // when the player hides it. A new date is drawn over a fresh frame.
  const bool dateShown = !windowHidden;
  if (dateShown && GameDateChanged()) DirtyRectList.fullRedraw = 1;
  // A wipe takes the place of the whole message path, so neither the effect layers nor the date
  // are drawn and the effect is not advanced.
  if (currentKind == kKindWipe) {
    DrawWipe();
  } else {
    // A complete page with its name drawn draws nothing under the top layer
    // unless the frame is drawn whole.
    if (!revealing && (nameDrawn || !nameFlag) && !CutinMode()) game_->NothingUnderTopLayer();
    game_->PrintEffect(0);
    // gameLayerFirst_ chooses between this call, which puts the date beneath the page, and the one
    // after the second effect pass, which puts it on top. The conditions are opposites, so the
    // date is not drawn twice.
    if (dateShown && gameLayerFirst_) PrintGameDate();
    if (currentKind == kKindWait) {
      DrawWaitWindow();
    } else {
      DrawMessage(0);
    }
    game_->PrintEffect(1);
    if (dateShown && !gameLayerFirst_) PrintGameDate();
    game_->AdvanceEffect(frameSteps);
  }
  // Gate for the option button: a script message that advances by itself or a script that has
  // switched the button off keeps it from being requested.
  const bool scriptAllows = game_->GetAutoMessageFlag() <= 0 && !game_->GetButtonOffFlag();
  if (scriptAllows) {
    // Waiting and wiping pages have their own rule, the overlap setting and no click-to-title; the
    // other kinds ask for the button as long as the window is not hidden.
    if (currentKind == kKindWait || currentKind == kKindWipe) {
      if (drawOverrapOptionFlag && !game_->GetClickToTitleFlag()) game_->RequestOptionButton();
    } else if (!windowHidden) {
      game_->RequestOptionButton();
    }
  }
  if (autoAnimePrintFlag && autoAnime && AutoModeOn()) autoAnime->Print(1, 0, autoAnime->printX, autoAnime->printY);
  // Skip mode alone is not enough: the mark stays away while a script-driven automatic message
  // runs or skipping is forbidden.
  if (skipAnimePrintFlag && skipAnime && game_->GetSkipMode() && game_->GetAutoMessageFlag() <= 0 &&
      !game_->GetCannotSkipFlag()) {
    skipAnime->Print(1, 0, skipAnime->printX, skipAnime->printY);
  }
  game_->RequestSceneSkip();
  return -1;
}

// --- restart, scene exit, saved state ------------------------------------------------------

void CCommonPrintMessage::OnRestart() {
  // The texts, lineCount and the page kind are kept, since the same page is shown again; just the
  // reveal progress is set back.
  currentLine = 1;
  for (int32_t i = 0; i < kPageLines; ++i) {
    revealed[i] = 0;
    lineLength[i] = -1;
  }
  // The page is drawn again from its first character, so it is being revealed
  // again: the click-wait mark waits for its end, and a click shows it whole
  // before the next one ends it, as on a page that has just arrived.
  if (currentKind == kKindWindow || currentKind == kKindFull || currentKind == kKindContinue) revealing = 1;
}

// Does nothing unless an exit screen is wanted. Layer buffer 0 is put back before the exit screen
// is made, so the two calls must keep this order.
void CCommonPrintMessage::PrepareSceneExit() {
  if (!createExitScreenFlag_ || !game_) return;
  game_->RestoreLayerBuffer0();
  CreateExitScreen();
}

// Copies every line slot in full, including slots past lineCount, so each text row of the record
// must have room for kLineBytes. How far the page had been revealed is not stored.
void CCommonPrintMessage::SaveStoryState(CGameCallBack::SStorySaveState* state) const {
  if (!state) return;
  state->messageTextCount = lineCount;
  state->messageState = currentKind;
  for (int32_t i = 0; i < kPageLines; ++i) std::memcpy(state->texts[i], lines[i], kLineBytes);
}

// The values come from a saved game, so count and kind are checked before use. The kind test needs
// the constants from kKindWindow to kKindWipe to stay one unbroken range. Reveal progress is not
// touched here; OnRestart resets it.
void CCommonPrintMessage::LoadStoryState(const CGameCallBack::SStorySaveState& state) {
  lineCount = std::clamp(state.messageTextCount, 0, kPageLines);
  // Only the kinds the mode knows; anything else from a file is a window page.
  currentKind = state.messageState >= kKindWindow && state.messageState <= kKindWipe ? state.messageState
                                                                                      : kKindWindow;
  for (int32_t i = 0; i < kPageLines; ++i) {
    CopyCp932Cut(lines[i], kLineBytes, state.texts[i], kLineTextBytes);
    // Two zero bytes, because a CP932 character may take two: should a lead byte stand just before
    // them, it uses up the first zero and the second still ends the text.
    lines[i][kLineBytes - 1] = 0;
    lines[i][kLineBytes - 2] = 0;
  }
}

}  // namespace tsumugi
