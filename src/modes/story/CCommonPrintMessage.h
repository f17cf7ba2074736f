// Mode 10, "printmessage": the screen on which the story is read. It takes the
// script's messages into a page of up to 64 lines, reveals them at the reader's
// message speed through its own message printer, waits for a click, the auto
// wait or skip, marks the message read and lets the script run again. Timed
// waits and screen wipes of the script also run here.
//
// The operations are spread over files by topic: construction, settings, Init,
// Print order and the save-state hand-over (CCommonPrintMessageSetup.cpp);
// taking a message into the page (CCommonPrintMessageMessage.cpp); the
// per-frame logic (CCommonPrintMessageCalcu.cpp); the page drawing
// (CCommonPrintMessageDraw.cpp).
#pragma once

#include <cstdint>

#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"

namespace tsumugi {

class CAnimeLayer;
class CCutinCharaList;
class CCutinWindowSet;
class CMessagePrinter;
class CNameColorList;
class CPicture;

class CCommonPrintMessage : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 10;
  static constexpr int32_t kPageLines = 64;
  static constexpr int32_t kLineBytes = 256;
  static constexpr int32_t kLineTextBytes = 254;
  static constexpr int32_t kSpeedCount = 5;
  static constexpr int32_t kWholePage = 10000;  // a reveal budget that shows everything
  // The message kinds (the code of the script's message instruction).
  static constexpr int32_t kKindWindow = 0x22220001;
  static constexpr int32_t kKindFull = 0x22220002;
  static constexpr int32_t kKindContinue = 0x22220003;
  static constexpr int32_t kKindWait = 0x22220004;
  static constexpr int32_t kKindWipe = 0x22220005;

  // Reads the setup list "PrintMessage" and prepares an empty page.
  explicit CCommonPrintMessage(CGameCallBack* game);
  ~CCommonPrintMessage() override;

  // --- overridden mode operations -------------------------------------------------
  // After a load: the page is drawn again from its first character.
  void OnRestart() override;
  int Calcu() override;
  int Print() override;
  int Init() override;
  void End() override;
  // The overlays of other screens go with the window the player hid.
  bool HidesFreePrints() const override { return windowHidden != 0; }

  // --- the mode's own operations, in their fixed order ----------------------------
  // A scene replay reached its end: the exit screen is captured.
  virtual void PrepareSceneExit();
  // The page between the lower layers and the top layer; asWindow 1 draws it as
  // a window page without asking for the wait cursor (timed waits). -1.
  virtual int DrawMessage(int32_t asWindow);
  // The drawing of a timed wait. -1.
  virtual int DrawWaitWindow();
  // One step of the screen wipe at the current wipe frame, drawn whole.
  virtual void DrawWipe();
  virtual int IsWipeDone();
  // While the click-to-title flag is set: 4 once a mouse button is held, else -1.
  virtual int CalcuClickToTitle();
  virtual int CalcuWait(int32_t barResult);
  virtual int CalcuWipe(int32_t barResult);
  virtual int CalcuMessage(int32_t barResult);

  // --- taking a message -------------------------------------------------------------
  // kind 0x22220001 (window page), 0x22220002 (full-screen page) or 0x22220003
  // (continuation); id (script number << 16 | message number), -1 for no read
  // mark; text CR LF separated; cutin the cut-in character number (0 none).
  int SetMessage(int32_t kind, int32_t id, const char* text, int32_t cutin);
  // Drops page line 0; the rest moves up one place.
  void ScrollPage();
  // 1 when page line 0 is a known speaker name.
  int IsNameLine() const;

  // --- the game's requests ------------------------------------------------------------
  // A timed wait of frames frames (kind := timed wait).
  void SetWaitRequest(int32_t frames);
  // A wipe of length frames from frame 0 (kind := wipe).
  void SetWipeRequest(int32_t length);
  // The window-hidden flag from outside (the system menu); a change redraws whole.
  void SetWindowHidden(int32_t hidden);

  // --- the per-frame logic's parts ------------------------------------------------------
  void CalcuReveal();
  void MarkRead();
  int IsRead();
  int CanToggleWindow();
  int IsClickInput();
  int IsForwardInput();
  int CanUseKeys();
  // The full-screen background: its screen filters, then its picture.
  void PutLPrintBGEffect();

  // --- what a saved game carries ------------------------------------------------------
  // The page text, line count and current kind into and out of the game's record.
  void SaveStoryState(CGameCallBack::SStorySaveState* state) const;
  void LoadStoryState(const CGameCallBack::SStorySaveState& state);

  // --- state (the game's save glue and the frame read parts of it) --------------------
  CMessagePrinter* printer = nullptr;  // owned, on the game's text renderer
  int32_t waitFramesLeft = 1;
  int32_t lineCount = 0;
  int32_t revealed[kPageLines] = {};
  int32_t lineLength[kPageLines] = {};  // display characters, -1 not yet measured
  char lines[kPageLines][kLineBytes] = {};
  int32_t cutinChara[kPageLines] = {};     // cut-in character of the line, 0 none
  int32_t cutinPosition[kPageLines] = {};  // 1 = last line of its message's block
  int32_t windowHidden = 0;
  int32_t currentLine = 0;
  int32_t currentKind = kKindWindow;
  int32_t revealing = 0;
  int32_t speedIndex = 2;
  int32_t autoSpeedIndex = 2;
  int32_t nameDrawn = 0;
  int32_t revealBudget = 1;
  int32_t messageSpeed[kSpeedCount] = {20, 40, 60, 120, 10000};
  int32_t autoMessageSpeed[kSpeedCount] = {20, 40, 60, 120, 10000};
  int32_t messageId = -1;
  int32_t skippingNow = 0;
  int32_t skippingBefore = 0;
  int32_t skipAll = 0;
  int32_t autoWaitLeft = 1;

  // Layout of the text. Entry 0 of the per-type tables holds the base values.
  int32_t fontSizeTypeCount = 1;
  int32_t fontSize = 24;
  int32_t printX = 100, printY = 100, nextX = 0, nextY = 30;
  int32_t basePrintX = 100, basePrintY = 100, baseNextX = 0, baseNextY = 30;
  int32_t lPrintX = 100, lPrintY = 100, lNextX = 0, lNextY = 30;
  int32_t space = 1, baseSpace = 1;
  int32_t colorR = 255, colorG = 255, colorB = 255;
  int32_t shadeColor = 0;  // 0x00RRGGBB
  int32_t* typeFontSize = nullptr;  // fontSizeTypeCount entries each, owned
  int32_t* typePrintX = nullptr;
  int32_t* typePrintY = nullptr;
  int32_t* typeNextX = nullptr;
  int32_t* typeNextY = nullptr;
  int32_t* typeSpace = nullptr;
  int32_t* typeNameX = nullptr;
  int32_t* typeNameY = nullptr;
  int32_t* typeNameSpace = nullptr;

  // The speaker name.
  int32_t nameX = 100, nameY = 70, baseNameX = 100, baseNameY = 70;
  int32_t nameFontSize = 20;
  int32_t nameCenterFlag = 1;
  int32_t nameLengthMax = 5;
  int32_t nameFlag = 1;
  int32_t nameColorChangeFlag = 1;
  int32_t nameColorR = 255, nameColorG = 255, nameColorB = 255;
  int32_t nameShadeColor = 0;
  int32_t colorCustomFlag = 0;
  int32_t nameSpace = 1, baseNameSpace = 1;

  int32_t drawOverrapOptionFlag = 1;
  CNameColorList* nameColorList = nullptr;  // owned
  int32_t windowMessageNumber = 4;
  int32_t fullMessageNumber = 0;
  int32_t autoNameWindowFlag = 0;
  int32_t backlogSound = -1;
  int32_t frameSteps = 1;
  int32_t wipeLength = 0;
  int32_t wipeFrame = 0;
  int32_t revealCarry = 0;  // thousandths of a character
  int32_t windowOffMouseButton = 1;
  int32_t timeShown = 0;
  int32_t autoMessageLastWait = 2000;
  int32_t noVoiceLastWait = 2000;
  int32_t voiceLastWait = 500;
  int32_t autoMessageVoiceLastWait = 500;
  int32_t noVoiceLastWaitTable[kSpeedCount] = {};
  int32_t voiceLastWaitTable[kSpeedCount] = {};
  int32_t noVoiceLastWaitAutoTable[kSpeedCount] = {};
  int32_t voiceLastWaitAutoTable[kSpeedCount] = {};
  int32_t wheelDownIsClick = 0;
  int32_t useAutoModeWait = 0;
  int32_t useCutin = 0;
  CCutinCharaList* cutinList = nullptr;      // owned
  int32_t cutinNamePrintFlag = 0;
  CCutinWindowSet* cutinWindows = nullptr;   // owned
  int32_t voiceWaitLeft = 1;
  int32_t autoMessageWaitVoiceFlag = 0;
  int32_t rightSkipOffIsClick = 0;

  CPicture* namePicture = nullptr;  // from the system picture cache, not owned
  int32_t namePicFlag = 0;
  int32_t namePicSizeX = 64, namePicSizeY = 16;
  int32_t namePicDeltaX = 0, namePicDeltaY = 0;

  int32_t drawWindowWithMessageFlag = 0;
  int32_t lPrintBGMode = 0;  // 1 picture, 2 screen filters, 3 both
  const char* lPrintBGFileName = nullptr;  // inside the setup list or a fixed text
  CPicture* lPrintBGPicture = nullptr;     // from the system picture cache, not owned
  int32_t lPrintBGDelta[3] = {};
  int32_t lPrintBGMulti[3] = {100, 100, 100};
  int32_t lPrintBGNega = 0, lPrintBGGrey = 0;
  int32_t lPrintBGPrintX = 0, lPrintBGPrintY = 0;
  struct SRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
  };
  SRect lPrintBGClip, lPrintBGNegaClip, lPrintBGGreyClip, lPrintBGMultiClip, lPrintBGAddSubClip;

  int32_t autoAnimePrintFlag = 0;
  int32_t skipAnimePrintFlag = 0;
  CAnimeLayer* autoAnime = nullptr;  // owned
  CAnimeLayer* skipAnime = nullptr;  // owned

  int32_t growFlags = 0;
  int32_t pendingGrowFlags = 0;
  int32_t pendingSpeedOverride = 0;
  int32_t speedOverride = 0;  // 1..5, 0 none

  // 1 while cut-in mode is on (the script's cut-in setting, only with cut-ins).
  int CutinMode();
  // The frame duration of this frame in milliseconds, never negative.
  int32_t FrameDuration();
  // Auto mode (configuration value 6) is on.
  int AutoModeOn();

 private:
  void ReadSettings();
  void ClearPage();
  // Every line shown complete; the last one measured again; the current line back one.
  void StartJoin();
  // The name-colour list's colour of text (0x00RRGGBB), white when not listed.
  int32_t NameColour(const char* text) const;
  void FreeTypeTables();
  // One text line with the reveal rule; *budget what is left of this frame's.
  // false when the loop over the lines ends.
  bool RevealLine(int32_t line, int32_t x, int32_t y, int32_t size, int32_t* budget, bool full);
  void DrawCutinBlock(int32_t chara, int32_t top, int32_t count);
  // The wait cursor request of a complete page.
  void RequestCursor(int32_t kind);
};

}  // namespace tsumugi
