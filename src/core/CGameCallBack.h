// The game object's service interface: the one object that owns a running game
// (script machines, variables, modes, effects, sound, text, lists and settings).
// Modes and the script engine reach the game only through these virtual
// operations, declared here in their fixed order.
//
// The members are spread over several files by concern: construction, the
// accessors and setters and the shared empty hooks (CGameCallBack.cpp); the
// setup lists, the boss-coming screen, the optional displays, the error lines
// and the debug file (CGameCallBackSetup.cpp); window and full-screen switching
// (CGameCallBackScreenMode.cpp); the mini-game start check
// (CGameCallBackMiniGame.cpp).
//
// Every owned object is reached through a pointer that is null until the object
// exists and null again once it is freed. Settings read from the setup list
// "game" live in config_ (CGameConfig), read once during creation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CErrorLines.h"
#include "core/CGameConfig.h"
#include "graphics/CFrameOverlaySave.h"
#include "graphics/CUnderTopFrame.h"
#include "script/CBackScriptCallBack.h"
#include "script/CScriptCallBack.h"

namespace tsumugi {

class CAllEffectHolder;
class CMiniGameStartAreas;
class CAutoSaveNameLookup;
class CAutoSaveSubData;
class CBackScript;
class CButtonSetup;
class CCGList;
class CChoiceRecorder;
class CCommonBackButton;
class CCommonBackLog;
class CCommonGeneral;
class CCommonMessageWindow;
class CCommonPrintMessage;
class CCommonPictureHolder;
class CCommonSelectMessage;
class CCommonSystemFile;
class CDataFileLayout;
class CFaceControl;
class CFpsPrint;
class CFrameSkipState;
class CFukaPrint;
class CGameMouse;
class CHolidayList;
class CInputStatus;
class CLayerSaveBuffer;
class CMessageCursor;
class CMessagePrinter;
class CMiniCGMaker;
class CMixerControl;
class CModeNameTable;
class CMouseState;
class CMoviePlayer;
class CMusicPlayer;
class CMyDirectDraw;
class CMyDirectSound;
class CMyDirectSoundBuffer;
class CMyKeyStatus;
class CNameList;
class CNotice;
class COkikaeData;
class COmakeClassTable;
class CPicture;
class CPrintDebugParam;
class CResultData;
class CSaveSlotFile;
class CSceneCompletion;
class CSceneList;
class CSceneOptionButton;
class CSceneVoiceList;
class CScreenBuffer;
class CScreenConverter;
class CScript;
class CSoundEffectChannels;
class CStartUp;
class CSystemPictureCache;
class CTextInput;
class CTextRenderer;
class CVarNameList;
class CVoiceChannels;
class CWaveBuffer;
class IWindow;
struct CWindowSizeInfo;
struct SSaveSlotGameFacts;
struct SSaveSlotShape;

struct SScreenPoint {
  int32_t x = 0;
  int32_t y = 0;
};

struct SMiniCGSize {
  int32_t width = 0;
  int32_t height = 0;
};

// The desktop colour depth the game object was made with (bits per pixel),
// published for the parts that read it directly; 0 before.
int32_t DesktopColourDepth();

// The size the game screen is shown at in the window (the fit size of the
// window-size record): the game size, or with keep-aspect on and a window larger
// both ways, the largest size of the game's aspect ratio inside the window.
void FitAspect(const CWindowSizeInfo& record, int32_t* width, int32_t* height);

class CGameCallBack : public CScriptCallBack, public CBackScriptCallBack {
 public:
  static constexpr int32_t kModeCount = 100;
  static constexpr int32_t kNestLevels = 16;
  static constexpr int32_t kVarCount = 2200;
  static constexpr int32_t kMinScreenWorkPixels = 480000;
  static constexpr int32_t kLayerCount = 32;
  static constexpr int32_t kGameStateBufferCount = 8;
  static constexpr int32_t kGameStateBufferSize = 1024;
  static constexpr int32_t kAutoExtDataTableSize = 256;

  // The in-game buttons, in the order of their table.
  enum EGameButton {
    kSceneButton,
    kOptionButton,
    kSkipFilmButton,
    kQuickSaveButton,
    kQuickLoadButton,
    kQuickConfigButton,
    kQuickBacklogButton,
    kFreeSaveButton,
    kFreeLoadButton,
    kFreeAutoButton,
    kFreeSkipButton,
    kFreeWindowOffButton,
    kGameButtonCount
  };
  // The built-in user functions, in the order of their table.
  enum EBuiltInFunction {
    kFunctionAdjustDate,
    kFunctionSetScene,
    kFunctionStopF5,
    kFunctionSaveSystemFile,
    kFunctionLayer,
    kFunctionNotice,
    kFunctionGetResult,
    kFunctionSetResult,
    kFunctionSetAchievement,
    kFunctionCheck,
    kFunctionCheckSys,
    kBuiltInFunctionCount
  };
  // The system variables, in the order of their table.
  enum ESystemVar {
    kSysYear, kSysMonth, kSysDay, kSysHour, kSysMinute, kSysSecond, kSysWeek, kSysMillisecond,
    kSysMode, kSysDirect3D, kSysPixelShader, kSysVertexShader, kSysMouseX, kSysMouseY,
    kSysTrig1, kSysTrig2, kSysTrig3, kSysClick1, kSysClick2, kSysClick3, kSysWheel,
    kSysListenBgmNumber, kSysListenBgmMode, kSysCgPercent, kSysScenePercent,
    kSystemVarCount
  };

  // Stores its arguments and sets the constructor defaults; reads the desktop
  // size from the host and publishes the colour depth. The instance is kept
  // for the interface only (null on this system).
  CGameCallBack(IWindow* window, void* instance, CCommonSystemFile* systemFile, int32_t gameWidth,
                int32_t gameHeight, int32_t desktopColourDepth);

  // --- destruction and the script machine's callbacks -------------------------
  ~CGameCallBack() override;
  int SystemCommand(int32_t code, int32_t value, const char* text, int32_t extra) override;
  void SetCommandString(int32_t code, int32_t value, const char* text) override;
  void UserCommand(int32_t number, int32_t count, const int32_t* values) override;
  int UserFunction(int32_t number, int32_t count, const int32_t* values) override;
  int32_t GetVar(int32_t number) override;
  int32_t GetSystemVar(int32_t number) override;
  void SetVar(int32_t number, int32_t value) override;

  // --- user-command defaults, pictures, input, text, script run ----------------
  virtual void DefaultUserCommand(int32_t number, int32_t count, const int32_t* values);
  virtual void DefaultUserFunction(int32_t number, int32_t count, const int32_t* values);
  virtual CPicture* GetScreenPicture();
  virtual CPicture* GetWorkPicture();
  // The back script's frame as it was last drawn whole, kept by the screens
  // over it that draw by their changes: their controls put back what lies
  // under them from it.
  CPicture* BackScriptFrame() { return backScriptFrame_; }
  virtual CMouseState* GetMouseState();
  virtual CInputStatus* GetInputStatus();
  virtual CTextRenderer* GetTextRenderer();
  virtual CMessagePrinter* GetMessagePrinter();
  virtual void SetScriptWait();
  virtual void SetScriptRun(int32_t value);
  // --- keys and modes -------------------------------------------------------------
  virtual int CheckKey(int32_t code);
  virtual void SetSceneMode(int32_t value);
  virtual void SetModeReturnMode(int32_t mode, int32_t returnMode);
  // --- window and full screen ------------------------------------------------------
  virtual int ChangeToWindow(int32_t quiet);
  virtual int ChangeToFullScreen(int32_t quiet);
  virtual void ToWindowScreen();
  virtual void ToFullScreen();
  // --- message skip -------------------------------------------------------------------
  virtual int GetSkipMode();
  virtual void SetSkipMode(int32_t value);
  // --- effects and layers ---------------------------------------------------------------
  void CalcuEffect() override;
  void AdvanceEffect(int32_t frames) override;
  virtual void ModeHook();
  virtual void FinishAllEffects();
  void PrintEffect(int32_t onlyTop) override;
  // Called by a screen's drawing step just before PrintEffect(0) when, unless
  // the frame is drawn whole, it draws nothing between PrintEffect(0) and
  // PrintEffect(1): a top layer that stands still then leaves the frame to
  // be drawn by its changes. Holds for that one call.
  void NothingUnderTopLayer() { nothingUnderTopFrame_ = int64_t{frameCount_}; }
  // Gives the screen back what a drawing step drew under the top layer when it
  // left that drawing open (no PrintEffect(1) after its PrintEffect(0)); the
  // frame is then drawn whole.
  void CloseUnderTop();
  virtual void PrintLayerRange(int32_t first, int32_t last);
  virtual uint32_t* GetScreenWorkBuffer();
  virtual int JumpScript(int32_t value);
  virtual CPicture* GetFadePicture(int32_t which);
  virtual int32_t GetWipeKind();
  virtual int32_t GetWipeFrameCount();
  // --- system parameters and the system file -----------------------------------
  virtual int IsSkipAll();
  virtual int IsSystemFlagOff(int32_t n);
  virtual int IsSystemFileFlag(int32_t n);
  virtual void SetSystemFlagBit(int32_t n, int32_t clear);
  virtual void SetSystemReturnMode(int32_t mode);
  void PrintWipe(int32_t frame) override;
  virtual int SpareReturnsZero();
  virtual void AddBackLog(const char* text, int32_t r, int32_t g, int32_t b);
  virtual int HasMessageVoice();
  virtual int32_t GetMessageVoiceLength();
  virtual void SetMessageRead(int32_t message, int32_t script);
  virtual int IsMessageRead(int32_t message, int32_t script);
  virtual void SetBackLogColor(int32_t n, int32_t r, int32_t g, int32_t b);
  virtual int32_t GetCatchUpTime();
  virtual int IsNoFrameSkip();
  virtual int IsSceneMode();
  // --- message window -----------------------------------------------------------------
  virtual void DrawMessageWindow(int32_t a, int32_t b, int32_t c);
  virtual void DrawMessageWindowAt(int32_t a, int32_t b, SScreenPoint point);
  virtual void MessageWindowCall(int32_t a, int32_t b, int32_t c);
  virtual CPicture* GetSystemPicture(const char* name, int32_t flag);
  virtual int32_t GetSystemParam(int32_t code);
  virtual void SetSystemParam(int32_t code, int32_t value);
  virtual void CloseGame();
  virtual CCommonBackButton* GetCommonBackButton();
  virtual CButtonSetup* GetCommonButtonSetup2();
  virtual CButtonSetup* GetCommonButtonSetup3();
  virtual void PlaySystemVoice(const char* name);
  virtual void SetResetMarkA(int32_t value);
  virtual void SetResetMarkB(int32_t value);
  virtual void OnModeEnter(int32_t mode);
  // --- save glue ----------------------------------------------------------------------
  virtual void PutSaveBlock(uint8_t* buffer, int32_t chunkId);
  virtual void PutGameStatus(uint8_t* chunk);
  virtual void PutMiniCG(uint8_t* chunk);
  virtual void PutGameVar(uint8_t* body);
  virtual void PutEffect(uint8_t* body);
  virtual void PutEffectFileName(uint8_t* body);
  virtual void PutMessage(uint8_t* body);
  virtual void PutOmakeClass(uint8_t* body);
  virtual void PutCutin(uint8_t* chunk);
  virtual int GetSaveBlock(const uint8_t* buffer, int32_t chunkId);
  virtual int GetSaveHeader(const uint8_t* chunk);
  virtual int GetGameStatus(const uint8_t* chunk);
  virtual int GetGameVar(const uint8_t* body);
  virtual int GetEffect(const uint8_t* body);
  virtual int GetEffectFileName(const uint8_t* body);
  virtual int GetMessage(const uint8_t* body);
  virtual int GetOmakeClass(const uint8_t* body);
  virtual int GetCutin(const uint8_t* chunk);
  // --- calendar, sounds, thumbnail, story start ------------------------------------
  virtual int GetWeekday(int32_t date);
  virtual void PlaySystemSoundNumber(int32_t n);
  virtual int32_t GetSystemFileValue();
  virtual void MakeSaveThumbnail();
  virtual int StartGame(int32_t unused, int32_t flag, int32_t varNumber, int32_t value);
  virtual void RestartMode();
  virtual int ResetGame(int32_t varNumber, int32_t value);
  virtual void StartCompanionModes();
  virtual void SetAutoVar(int32_t state);
  virtual void ResetSkipState();
  // --- frame, window messages and repaint ------------------------------------------
  virtual void UpdateFrameTime(int32_t elapsed);
  virtual void UpdateMouseState();
  virtual intptr_t OnWindowMessage(IWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);
  virtual void ClearKeyStatus();
  virtual void ToggleScreenMode(int32_t quiet);
  virtual void SaveNamesToSystemFile();
  virtual void AddRepaintRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  virtual void FlushRepaintRects();
  virtual int IsHoliday(int32_t year, int32_t month, int32_t day);
  virtual void BindSystemVarNames();
  virtual void PrintStartMessage();
  virtual int CanStart();
  // --- scene replay ---------------------------------------------------------------------
  virtual int StepScene();
  virtual int StartScene();
  // --- display size and clip -------------------------------------------------------------
  virtual void SetDisplaySize(int32_t width, int32_t height);
  virtual void SetWindowClipOrigin(int32_t left, int32_t top);
  virtual void SetWindowClipEnd(int32_t right, int32_t bottom);
  virtual void RestoreLayerBuffers();
  virtual void DiscardLayerBuffers();
  virtual int32_t GetVarNumber(const char* name);
  virtual void OnNewGame(int32_t a, int32_t b);
  virtual void RestartModeHook();
  virtual CButtonSetup* GetCommonUpDownButton();
  virtual void SaveSystemData();
  virtual void SpareHookOneArg(int32_t a);
  // --- message cursor, devices, boss switch --------------------------------------------
  virtual void SetMessageCursorKind(int32_t kind);
  virtual void SetMessageCursorPos(int32_t x, int32_t y, int32_t kind);
  virtual int32_t GetUnusedSetting();
  virtual CMyDirectSound* GetDirectSound();
  virtual CMoviePlayer* GetMoviePlayer();
  virtual int32_t GetBossComing();
  virtual void SetBossComing(int32_t value);
  virtual void SetOptionOffVar(int32_t shown);
  virtual void ShowMessageWindow(int32_t show);
  virtual int PlaySystemSound(int32_t n, int32_t volumeType);
  virtual int PlaySystemSoundFile(const char* name, int32_t volumeOffset);
  // --- extension chunks and version -----------------------------------------------------
  virtual int32_t GetExtDataCount();
  virtual int32_t GetExtDataSize(int32_t n);
  virtual void WriteExtData(uint8_t* body, int32_t n);
  virtual void ReadExtData(const uint8_t* body, int32_t n);
  virtual void WriteExtDataOther(uint8_t* body, int32_t n);
  virtual void ReadExtDataOther(const uint8_t* body, int32_t n);
  // The size of a mode's extension chunk (the route chart, mode 34, declares
  // its own at construction); a warning box when the game's setup lists no
  // save data for that mode.
  virtual void SetChartAutoExtData(int32_t mode, int32_t size);
  virtual int32_t GetVersion();
  virtual void SetVersion(int32_t major, int32_t minor, int32_t patch);
  // --- music list and volumes --------------------------------------------------------------
  virtual int32_t GetBGMCount();
  virtual const char* GetBGMKey(int32_t n);
  virtual const char* GetBGMValue(int32_t n);
  virtual int PlaySystemSoundFile2(const char* name, int32_t ignored, int32_t reuse);
  virtual int CheckVolumeSetting(int32_t code);
  virtual IWindow* GetWindowHandle();
  virtual void PrintDebugParam();
  virtual void PrintDebugBox();
  virtual void ScriptEndHook();
  virtual int IsCharaVoiceOff(const char* name);
  virtual int32_t GetCharaVoiceVolume(const char* name);
  virtual int32_t StoreValueList(int32_t count, const int32_t* values);
  // --- composition and presentation -----------------------------------------------------
  virtual int ComposeScreen();
  // Composes screen rows top .. top + rows - 1 onto the back surface.
  int ComposeScreenRows(int32_t top, int32_t rows);
  // Composes the screen rectangle (x, y, w, h) onto the back surface.
  int ComposeScreenArea(int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void PresentScreen();
  virtual int IsVoiceTimerRunning();
  virtual const char* GetSaveHeaderName();
  virtual void RestoreLayerBuffer0();
  virtual void PrintWipeWith(CPicture* from, CPicture* to, int32_t frame, int32_t total, int32_t kind);
  virtual void PrintFadeWipe(int32_t frame, int32_t total, int32_t kind);
  // The item of the CG grid (mode 17) holding cell value of CG list row; 0 when none.
  virtual int32_t GetCGBlockIndex(int32_t row, int32_t value);
  // --- frame time and frame hooks ---------------------------------------------------------
  virtual int32_t GetFrameTime();
  virtual int32_t GetDefaultFrameTime();
  virtual SMiniCGSize GetMiniCGSize();
  virtual void RestoreFrameTime();
  virtual CDataFileLayout* GetDataFileLayout();
  virtual int FrameHook(int32_t elapsed);
  virtual void SpareUnreachedA();
  virtual void SpareUnreachedB();
  virtual void FrameStepHook1(int32_t a);
  virtual void FrameStepHook2();
  virtual void FrameStepHook3();
  virtual void FrameStepHook4();
  virtual void FrameStepHook5();
  virtual void FrameStepHook6();
  virtual void FrameStepHook7();
  virtual void FrameStepHook8();
  virtual void FrameStepHook9();
  virtual void FrameStepHook10();
  virtual void FrameStepHook11();
  virtual void FrameStepHook12();
  virtual void FrameStepHook13();
  virtual void FrameStepHook14();
  virtual void FrameStepHook15();
  // The game's frame time; at most kMaxFrameTime, so that a frame time from a
  // script, a slot or the setup list never stops the frames.
  virtual void SetFrameTime(int32_t ms);
  static constexpr int32_t kMaxFrameTime = 1000;
  virtual void OnModeExit(int32_t target);
  virtual const char* GetSaveCaption();
  virtual int32_t GetClickToTitleFlag();
  virtual void SetClickToTitleFlag(int32_t value);
  virtual CNameList* GetCharaNameList();
  virtual void SetBackScriptMode(int32_t value);
  // --- back scripts -------------------------------------------------------------------------
  virtual int IsBackScriptMode();
  virtual void RestartBackScript();
  CNameList* GetProjectList() override;
  // The back script's error lines and catch-up frames: AddErrorLine, UseSkipFrame.
  void AddBackScriptErrorLine(const char* text) override { AddErrorLine(text); }
  int32_t UseBackScriptSkipFrame(int32_t n) override { return UseSkipFrame(n); }
  virtual int LoadBackScript(const char* name);
  virtual int CallBackScript(int32_t unused, int32_t loop);
  virtual void DrawBackScript();
  // True when the back script waits in layer mode and none of its layers runs
  // an effect or moves, nor stands on the top layer: its frame is the one it
  // drew last.
  bool BackScriptStandsStill() const;
  virtual void PrintBackScript(int32_t first, int32_t last);
  virtual int SpareReturnsMinusOneA(int32_t a);
  virtual void SpareHookFourArgsA(int32_t a, int32_t b, int32_t c, int32_t d);
  virtual int SpareReturnsMinusOneB(int32_t a);
  virtual void SpareHookFourArgsB(int32_t a, int32_t b, int32_t c, int32_t d);
  virtual void SpareHookA();
  virtual void PlayScaleNote(int32_t n);
  // --- boss-coming screen ----------------------------------------------------------------
  virtual void PrintBossScreen();
  virtual void OnBossComing();
  virtual void SpareHookTwoArgs(int32_t a, int32_t b);
  virtual int SpareReturnsZeroOneArg(int32_t a);
  // --- script runner, snapshot, shortcut keys, music ----------------------------------
  virtual int StepScript(int32_t start);
  virtual void SnapshotForSave();
  virtual void ReloadAfterLoad();
  virtual int32_t CheckShortcutKeys(int32_t mode);
  virtual void StartMusic(const char* name, int32_t loops, int32_t volumeOffset, int32_t fadeIn, int32_t fadeOut);
  virtual void PlayBGM(int32_t n, int32_t loops, int32_t volumeOffset, int32_t fadeIn, int32_t fadeOut);
  virtual void StopBGM(int32_t fade);
  virtual void RestoreScreen();
  virtual CMusicPlayer* GetMusicPlayer();
  // --- in-game buttons ---------------------------------------------------------------------
  virtual int32_t CalcuGameButtons();
  virtual int32_t CalcuSceneButton();
  virtual int CalcuSceneSkipButton();
  virtual int CalcuFreeButton(CSceneOptionButton* button, int32_t result, int32_t kind, int32_t* outResult,
                              int32_t* outSound);
  virtual void InitGameButtons();
  virtual void InitFreeButton(CSceneOptionButton* button, int32_t kind);
  virtual void InitSceneButton();
  virtual void InitSceneSkipButton();
  virtual void RequestOptionButton();
  virtual void RequestSceneButton();
  virtual void RequestSceneSkip();
  virtual void DoOptionButton();
  virtual void DoSceneButton();
  virtual void DoSceneSkipButton();
  virtual void PrintFreeButton(CSceneOptionButton* button, int32_t kind);
  virtual int32_t CheckMovieCodec();
  virtual int32_t OpenSystemMode(int32_t mode, int32_t returnMode);
  virtual void SpareUnreachedC();
  virtual void SpareUnreachedD();
  virtual void SpareUnreachedE();
  virtual void SpareUnreachedF();
  // --- script flags, skip and auto, mini-game button ----------------------------------
  virtual int32_t GetAutoMessageFlag();
  virtual int32_t GetNoClickFlag();
  virtual int32_t GetCannotSkipFlag();
  virtual int32_t GetButtonOffFlag();
  virtual void ResetSkipAuto();
  // 1 when a mini-game start area of `mode` was chosen this frame (its index is
  // then the current mini-game); a live area under the pointer also sets the
  // area-hover switch, which shows the drawn cursor in its pointing form.
  virtual int CheckMiniGameButton(int32_t mode);
  virtual int TrueHookA(int32_t x);
  virtual void SpareHookB();
  virtual int TrueHookB(int32_t x);
  virtual void SpareHookC();
  // --- modes and screen switching hooks -------------------------------------------------
  virtual void CreateAllModes();
  virtual void BeforeScreenSwitchHook();
  virtual void AfterScreenSwitchHook();
  virtual void ScreenSwitchStartHook();
  virtual void ScreenSwitchEndHook();
  virtual void NotifyScreenSwitchStart();
  virtual void NotifyScreenSwitchEnd();
  // --- player names -------------------------------------------------------------------------
  virtual char* GetFamilyNameBuffer();
  virtual char* GetGivenNameBuffer();
  virtual const char* GetDefaultFamilyName();
  virtual const char* GetDefaultGivenName();
  virtual void SetPlayerName(const char* family, const char* given);
  virtual int OtherCommandHook(int32_t command);
  virtual void MakeMiniCG(uint32_t* destination, int32_t kind, int32_t width, int32_t height);
  virtual int32_t GetUseCutinFlag();
  virtual void ScriptCommandHook(int32_t command);
  // --- user functions and commands, extra settings, backlog ----------------------------
  virtual int RegisterUserFunction(int32_t mode, const char* name, int32_t value);
  virtual void ApplyExpRadio(int32_t code, int32_t value);
  virtual int OnExpCheckChanged(int32_t code, int32_t value);
  virtual int OnExpRadioChanged(int32_t code, int32_t value);
  virtual void AddBackLogSeparator();
  virtual void BeforeSaveSystemDataHook();
  virtual void AfterSaveSystemDataHook();
  virtual void KeyHook(int32_t key);
  virtual int RegisterUserCommand(int32_t mode, const char* name);
  // Creation: a user command for each optional screen whose "%sIsDefault" is on
  // and which is not switched off, named after the screen.
  void RegisterOptionalModeCommands();
  // --- set-up of the boss screen, displays and back button; the debug file -----------
  virtual void LoadBossComingSetup();
  virtual void CreateFukaPrint();
  virtual void CreateFpsPrint();
  virtual void ReadBackButtonSetup();
  virtual void CreateCommonBackButton();
  virtual int HasDebugFile();

  // --- setup lists (not virtual) --------------------------------------------------------
  // When the game setup list holds key (with a value): *value := the value read
  // as a decimal number (or *text := the value text, owned by the list) and 1.
  // Otherwise 0 and the output is left as it was.
  int GetInitGameInt(int32_t* value, const char* key) const;
  int GetInitGameString(const char** text, const char* key) const;
  // The same on the mini-game setup list; 0 while that list does not exist.
  int GetInitMiniGameInt(int32_t* value, const char* key) const;
  // Makes the game setup list (512 slots) when it does not exist, loads the
  // setup list "game" into it and returns the load's result. The arguments are
  // not used: the list is always "game".
  int LoadGameSetupList(const char* name, int32_t size);
  // The same for the setup list "miniGame" (1024 slots).
  int LoadMiniGameSetupList(const char* name, int32_t size);
  // Reads the game's settings from the two setup lists and hands the
  // program-wide ones to their owners.
  void ReadGameConfig();
  const CGameConfig& Config() const { return config_; }

  // --- error lines (not virtual) ----------------------------------------------------------
  void AddErrorLine(const char* text);
  // The four build-stamp lines of the engine and the libraries it is built on.
  void PrintLibraryStamps();
  const CErrorLines& ErrorLines() const { return errorLines_; }

  // --- trace texts, debug lines and error reports (CGameCallBackTrace.cpp) ---------------
  // With the trace switch: the skip counter's lag and the back-script switch,
  // drawn into the frame after the free prints.
  void PrintTraceLines();
  // With "debugMusicNumberPrintFlag": the current music and the music to
  // restore, drawn into the frame after the companions' drawing.
  void PrintMusicNumbers();
  // Texts for the window alone, drawn over the composed frame and gone from
  // the screen buffer once it is presented: in debug mode the debug variable
  // view's texts, with the trace switch the debug lines (the current script
  // and label, then the newest error lines that fit).
  void PrintWindowTexts();
  void EndWindowTexts();
  // In debug mode the window title names the current script with the
  // script's two title texts; it is set again only when it changes.
  void UpdateDebugTitle();
  // Errors the script machines recorded since the last report become error
  // lines (and so reach the terminal), each with its script's name.
  void ReportScriptErrors();
  // The debug line of the current script: its name, the last label at or
  // before the machine's position, the position and the call depth.
  std::string DebugScriptLine() const;

  // --- quick save and load, save and load screens (CGameCallBackQuickSave.cpp) ---------
  // Command 6, quick save: -1 when done as asked (also when quick save is off or
  // there is no save screen), -2 when the slot could not be written (no notice
  // then). Command 5, quick load: 0 when the quick slot was loaded and its mode
  // re-entered, -1 when nothing was loaded (no notice then). Other commands:
  // OtherCommandHook.
  virtual int QuickSaveLoad(int32_t command);
  // 1 when quick load is on, the load screen exists and the quick slot holds a save.
  virtual int HasQuickSave();
  virtual int IsQuickLoadAvailable();
  // A quick load asked for and not to be had: "quickLoadErrorSound", and when
  // the quick slot's file is there but cannot be loaded, the refusal box.
  void RefuseQuickLoad();
  // Binds the object to every automatic save-data entry of that kind (1 face, 2 okikae).
  void SetAutoSaveObject(int32_t kind, CAutoSaveSubData* object);
  CAutoSaveSubData* AutoExtSubObject(int32_t n) const;
  // The slot layout and the automatic save-data tables, made at creation, and
  // their release at teardown.
  void CreateSaveLoadTables();
  void ReleaseAutoExtTables();
  void ReleaseDataFileLayout();
  CCommonSystemFile* SystemFileObject() const { return systemFile_; }
  CNotice* GetNotice() const { return notice_; }

  // --- in-game buttons and shortcut keys (CGameCallBackGameButtons.cpp) ------------------
  // The twelve in-game buttons, each made on the layer save buffer when its
  // "%sCreateFlag" of the list "game" is on at creation, and freed again.
  void CreateSceneOptionButtons();
  void ReleaseSceneOptionButtons();
  // The quick-load button enabled (and reset) while a quick load is available,
  // else disabled.
  void UpdateQuickLoadButton();
  // 1 unless "expModeCheckByVar..." ties the mode to a variable whose value is 0.
  int IsModeEnabledByVar(int32_t mode);
  // The setup list "game" (null before creation), for the parts the mode base
  // builds from the common settings ("useCommonBackSetup", "useCommonUpDownSetup").
  const CNameList* GameSetupList() const { return gameList_; }

  // --- title, start-up modes and system menu (CGameCallBackSystemScreens.cpp) -----------
  // The codec state the start-up mode forces (Shift and Ctrl held at start).
  void ForceCodecState(int32_t state) { codecState_ = state; }
  int32_t DebugModeOn() const { return debugMode_; }
  // The system file's title-entry count; 0 without a system file.
  int32_t TitleEntryCount() const;
  // The first call of a run raises the title-entry count by 1 (at most
  // 2147483646); later calls do nothing.
  void CountTitleEntry();
  int32_t TitleEnteredThisRun() const { return titleEnteredThisRun_; }
  // The special-voice name match is checked again at the next voice.
  void MarkSpecialVoiceUnchecked() { specialVoiceIndex_ = -1; }
  // Layer n below the script's layer count is shown when bit n of mask is 0,
  // hidden otherwise; the layer-off mask becomes mask.
  void SetLayerOnMask(int32_t mask);
  // The modes that may open the backlog (the in-game bar, the system menu).
  void SetBackLogModeFlag(int32_t mode, int32_t on) {
    if (mode >= 0 && mode < 256) backLogModeTable_[mode] = on ? 1 : 0;
  }
  // The message mode (10) always may.
  int32_t IsBackLogModeFlag(int32_t mode) const {
    return mode == 10 ? 1 : mode >= 0 && mode < 256 ? backLogModeTable_[mode] : 0;
  }
  // A quick load to run when the frame acts on it ("quickLoadDelay").
  void SetQuickLoadPending() { quickLoadPending_ = 1; }
  int32_t QuickLoadPending() const { return quickLoadPending_; }

  // The auto-picture flag word of story layer n (0-31): with bit 0 set the
  // script's picture loads leave that layer's picture alone, while a selection
  // screen loads pictures into it itself. Other layers have none.
  void SetAutoPictureFlag(int32_t layer, int32_t value) {
    if (layer >= 0 && layer < 32) autoPictureFlags_[layer] = value;
  }
  int32_t AutoPictureFlag(int32_t layer) const { return layer >= 0 && layer < 32 ? autoPictureFlags_[layer] : 0; }

 protected:
  int32_t titleEnteredThisRun_ = 0;
  int32_t backLogModeTable_[256] = {};
  int32_t autoPictureFlags_[32] = {};

 public:
  // --- debug variable overlay and codec error screen (CGameCallBackDebugView.cpp) -----------
  // At creation, the overlay made with its highlight flag from "vistaDebug"
  // and its cursor on variable 1200; teardown frees it with the message window.
  void CreateDebugView();
  void ReleaseDebugView();
  CPrintDebugParam* GetDebugView() const { return debugParam_; }
  // The variable-name list (one slot per variable number), null before creation.
  const CNameList* GetVarNameList() const { return varNameList_; }
  // The overlay's background box (the frame calls it before composition).
  void PrintDebugBack() { PrintDebugBox(); }
  // The overlay's keys, from the key-down handler: the cursor and value keys
  // while the overlay is shown, keypad + at any time.
  void OnDebugViewKey(int32_t key);
  // Set by the codec error screen's "no movies" answer; the movie screens then
  // play no movie. Lasts for the run, never stored.
  void SetNoMovieFlag(int32_t on) { noMovieFlag_ = on ? 1 : 0; }
  int32_t NoMovieFlag() const { return noMovieFlag_; }

 protected:
  int32_t noMovieFlag_ = 0;

 public:
  // --- what the extras screens share with the game ------------------------------------------
  // The group the hint selection chose (0 at start); the hint page reads it on entry.
  void SetHintGroup(int32_t group) { hintGroup_ = group; }
  int32_t HintGroup() const { return hintGroup_; }
  // Set by the movie screen while its movie plays: the frame then presents
  // nothing (the player draws the window) and window repaints go to the player.
  void SetMovieOn(int32_t on) { movieOn_ = on ? 1 : 0; }
  int32_t MovieOn() const { return movieOn_; }
  // The drawn mouse cursor is left out of this frame.
  void HideCursorThisFrame() { hideCursor_ = 1; }
  // The display wrapper (the movie screen has it re-apply its display mode).
  CMyDirectDraw* GetDirectDraw() const { return directDraw_; }
  // The music list "spt\bgmlist.xtx" (music names at its even tokens); null before creation.
  const CNameList* GetMusicList() const { return bgmList_; }
  // The numbers of the variables "listenbgmmode" and "listenbgmnumber", -1
  // when the variable list lacks them (storing to -1 does nothing).
  int32_t ListenBgmModeVar() const { return systemVars_[kSysListenBgmMode]; }
  int32_t ListenBgmNumberVar() const { return systemVars_[kSysListenBgmNumber]; }

 protected:
  int32_t hintGroup_ = 0;
  int32_t movieOn_ = 0;

 public:
  // --- creation, the frame and teardown (not virtual) ---------------------------------
  // Turns the constructed game into a running one, once (CGameCallBackCreate.cpp):
  // the setup list "game" and the configuration, the screen buffer, the data
  // tables, the display wrapper and converter, the pictures and the effect
  // manager, the script machines, the variable and script lists, the movie
  // player, the sound device, the music pair, the channels and the wave
  // loaders, the input records; the created switch is set last.
  void GeneralCreate();
  // The extension-chunk bindings made after the modes exist.
  void SetupAutoExtData();
  // Frees what GeneralCreate made, in teardown order (CGameCallBackTeardown.cpp):
  // the sound first, with a 300 ms wait after the music stops and another
  // after the music pair and the channels are gone, then pictures, modes,
  // lists, the display wrapper and last the display mode. Does nothing before
  // the created switch is set, so a second call does nothing. Also run by the
  // destructor.
  void GeneralFinal();
  // Called after each numbered step of creation (phase 0, steps 1-46) and of
  // teardown (phase 1, steps 1-38); for tests that watch the order. Empty: none.
  static void SetLifecycleProbe(std::function<void(CGameCallBack&, int32_t phase, int32_t step)> probe);
  // One frame, elapsed milliseconds after the previous one, in its fixed order:
  // time and input bookkeeping and the skip counter, the logic step, the
  // drawing, the overlays, composition and presentation, the script step and,
  // last, the mode change the logic step asked for. Nothing once the game is closing.
  int Frame(int32_t elapsed);
  // The call through which a mode takes its catch-up frames: n frames at most
  // (0: the default limit, "maxSkipFrameBackScript" while a back script runs,
  // else "maxSkipFrame"); returns the frames to step now. n below 0 gives up
  // the catch-up (lag and count cleared) and returns -1.
  int32_t UseSkipFrame(int32_t n);
  CFrameSkipState* GetFrameSkipState() const { return frameSkip_; }
  // The time bookkeeping's lag in milliseconds (beside the skip counter's).
  int32_t FrameLag() const { return frameLag_; }
  int32_t TotalFrameTime() const { return totalTime_; }
  // Frames run since the last mode change.
  int32_t FramesSinceModeChange() const { return framesSinceModeChange_; }
  // A reload of the layer pictures after a load, done once the frame has presented.
  void RequestReloadAfterLoad() { reloadAfterLoadRequest_ = 1; }
  // The message mode asks for the message cursor to be stepped and drawn this frame.
  void RequestMessageCursor() { messageCursorRequest_ = 1; }
  void SetStartUp(CStartUp* startUp) { startUp_ = startUp; }
  CMyKeyStatus* GetKeyStatus() const { return keyStatus_; }
  // 1 once the close request was handled; frames then do nothing.
  int IsClosing() const { return closing_; }
  // The number of the mode that runs.
  int32_t CurrentModeNumber() const { return currentMode_[nestLevel_ & (kNestLevels - 1)]; }
  void SetCurrentModeNumber(int32_t mode) { currentMode_[nestLevel_ & (kNestLevels - 1)] = mode; }
  int32_t GetWheelValue() const { return wheelValue_; }
  void SetWheelIgnoreCount(int32_t frames) { wheelIgnoreCount_ = frames; }
  // Called by Frame where the mode's logic step runs, with the frame's input
  // in place; for tools and tests that watch or drive a running game. Empty: none.
  static void SetLogicStepProbe(std::function<void(CGameCallBack&)> probe);
  // The text box typed characters go to (the one a screen shows), null for none.
  void SetActiveTextInput(CTextInput* box) { textInput_ = box; }
  CTextInput* ActiveTextInput() const { return textInput_; }
  // --- text input (CGameCallBackTextInput.cpp) -------------------------------------------
  // The game's one text box (made at creation with the window, the
  // message printer and the window-size record, its input-method switches from
  // "imeAutoOpenFlag" and "imeAutoCloseFlag"), released and deleted at teardown
  // with the scene tables. Typed characters go to it while no other box is active.
  CTextInput* GetTextInput() const { return gameTextInput_; }
  void CreateTextInput();
  void ReleaseTextInput();
  CTextInput* gameTextInput_ = nullptr;
  // The full-screen loss check of the frame: while the screen-mode setting says
  // full screen but the window has dropped out of it, counts 5 frames down and
  // then goes back to the window. The host's desktop full screen keeps the
  // display mode, so a window that is still full screen is never lost.
  void CheckFullScreenLost();

  // --- the mode machine (CGameCallBackModes.cpp) ---------------------------------------
  // The disable switches, the mode objects, the current mode and the companion
  // modes. Mode numbers outside 1-99 name no object and no table row.
  // The optional modes disabled unless "%sIsDefault", then the "%sClassDisable"
  // keys, and the companion table made (with "useExtClass") and cleared; done
  // once, before the first mode object is made.
  void PrepareModeTables();
  void ReadClassDisable();
  // Makes the object of mode n: 1 when it made one, 0 when n has no class, is
  // disabled, is outside 1-99 or has its object already.
  int CreateModeObject(int32_t n);
  void CreateAllModeObjects();
  // Frees every mode object (the screen's own release first) and the companion table.
  void ReleaseAllModes();
  CCommonGeneral* GetModeObject(int32_t n) const;
  // Replaces the object of mode n (1-99), freeing the old one; the game owns
  // the new one. For tools and tests that drive their own screens.
  void SetModeObject(int32_t n, CCommonGeneral* mode);
  int IsModeDisabled(int32_t n) const;
  COmakeClassTable* GetCompanionTable() const { return companionTable_; }
  void SetCurrentMode(int32_t n);
  void EndOldCompanionModes(int32_t oldMode, int32_t newMode);
  void StartNewCompanionModes(int32_t oldMode, int32_t newMode);
  int32_t LastStoryMode() const { return lastStoryMode_; }
  // The frame's mode steps, in the order the frame calls them: the logic step
  // (next mode := the current mode's ClassCalcu, then the companions' logic;
  // returns next mode), the drawing step (ClassPrint, the free prints, the
  // companions' drawing), the finished exit (ExitDone and ReturnResult once the
  // exit-done mark is set) and, last, the mode change when next mode is above 0.
  int32_t RunModeLogic();
  void RunModePrint();
  // Whether any screen's free print draws over the screen `current` without
  // keeping what lies under it.
  bool AnyFreePrintOverdraws(int32_t current);
  // What the free prints drew over last frame put back, the last drawn first.
  void PutBackUnderFreePrints(int32_t current);
  void FinishModeExit();
  void ApplyModeChange();
  int32_t NextMode() const { return nextMode_[nestLevel_ & (kNestLevels - 1)]; }
  void SetNextMode(int32_t mode) { nextMode_[nestLevel_ & (kNestLevels - 1)] = mode; }
  // Drops the latched presses of the arrow keys, Return and Space, so that a
  // key pressed before a mode is entered does not act in it.
  void DropKeyLatches();
  // The mini-game screen shows no start areas (mode entry).
  void HideMiniGameStartAreas();
  // The mini-game screen's start areas, null without that screen.
  CMiniGameStartAreas* GetMiniGameStartAreas() const;

  // --- the effect manager (CGameCallBackEffects.cpp) ---------------------------------------
  // The owner of the layers and effects, with fade pictures 0 and 1: made for the
  // screen in GeneralCreate right after the screen buffer (script layers from
  // "layerExpand"), freed in GeneralFinal; null before and after.
  CAllEffectHolder* GetEffectHolder() const { return effectHolder_; }
  void CreateEffectServices();
  void ReleaseEffectServices();
  // The end of every effect whose frames have run (after the top layer pass,
  // after a layer range reaching layer 31 and when all effects are finished):
  // End on each, start rectangles moved to the end ones, a full redraw when an
  // End asks for it.
  void FinishEndedEffects();

  // --- the data tables (CGameCallBackTables.cpp) ------------------------------------------
  // The tables the game owns, each made by its creation step and freed by its
  // teardown step; every Create frees an earlier table of its kind first, every
  // Release skips a table that is not there. The common pictures' holder (an
  // empty table of 200 shared pictures); the CG lists over the system file
  // (the list count of the start-up); with "noSceneListFlag" off the scene
  // table and its completion checker; with "useSaijistu" the holiday table;
  // with scripts on the scene-voice list; with "resultFlag" the result table
  // (saved when changed at its release).
  void CreateCommonPictureHolder();
  void ReleaseCommonPictureHolder();
  void CreateCGList();
  void ReleaseCGList();
  void CreateSceneTables();
  void ReleaseSceneTables();
  void CreateHolidayList();
  void ReleaseHolidayList();
  void CreateSceneVoiceList();
  void ReleaseSceneVoiceList();
  void CreateResultData();
  void ReleaseResultData();
  // Every table above, in teardown order (the destructor's safety net).
  void ReleaseDataTables();
  CSceneList* GetSceneList() const { return sceneList_; }
  CSceneCompletion* GetSceneCompletion() const { return sceneCompletion_; }
  CCGList* GetCGList() const { return cgList_; }
  CSceneVoiceList* GetSceneVoiceList() const { return sceneVoiceList_; }
  CHolidayList* GetHolidayList() const { return holidayList_; }
  CResultData* GetResultData() const { return resultData_; }
  // The system variables "cgpercent" and "scenepercent": the CG and scene
  // completion percents, 0 without the CG lists or the scene checker.
  int32_t CGPercent() const;
  int32_t ScenePercent() const;

  // --- variables and their names (CGameCallBackVars.cpp) ------------------------------------
  // The creation steps of the variables: the variable-to-layer table (all -1),
  // the initial-value list (with "varInitFlag"), the variable-name list (2201
  // slots; "spt\var2.fxf" when scripts are on) and its index, and with scripts
  // on the names "rnd", "date", "year", "holiday" and "week" bound.
  void CreateVariableTables();
  // Entry v of the variable-to-layer table := j for every "layerOffVar%d" (j =
  // 0 ... layer count - 1) that names a known variable v.
  void BindLayerOffVars();
  // The numbers of the named system variables: all -1 (the mouse-y number 1)
  // and, with scripts on, each resolved in the variable-name list (names the
  // list lacks stay -1 without a message box).
  void BindSystemVarNumbers();
  // Frees the variable-name index and the lists CreateVariableTables made.
  void ReleaseVariableTables();
  // The persistent variables 200-1199 from the system file's variable section,
  // and back into it.
  void LoadSystemVars();
  void StoreSystemVars();
  // The layer-off mask: bit n set while layer n is hidden by its variable.
  int32_t LayerOffMask() const { return layerOffMask_; }

  // --- small game services (CGameCallBackServices.cpp) ---------------------------------------
  // kind 0: the default family name; 1: the default given name; any other kind:
  // the fixed error-name text.
  const char* GetDefaultName(int32_t kind);
  // The script's auto setting := value, then auto mode set through setting 6.
  void SetAutoMode(int32_t value);
  int32_t ScriptAutoSetting() const { return scriptAutoSetting_; }
  // The message-cursor request of this frame and what it asked for.
  int32_t MessageCursorRequest() const { return messageCursorRequest_; }
  int32_t MessageCursorKind() const { return messageCursorKind_; }
  int32_t MessageCursorX() const { return messageCursorX_; }
  int32_t MessageCursorY() const { return messageCursorY_; }
  // The value list StoreValueList keeps (count at most kValueListSize).
  static constexpr int32_t kValueListSize = 256;
  int32_t ValueListCount() const { return valueListCount_; }
  const int32_t* ValueList() const { return valueList_; }
  // The choice recorder of the automatic debug mode, null without it. The game
  // owns it; MakeChoiceRecorder frees an earlier one and makes a new one (which
  // appends a date line to the choice log), ReleaseChoiceRecorder frees it.
  CChoiceRecorder* GetChoiceRecorder() const { return choiceRecorder_; }
  void MakeChoiceRecorder();
  void ReleaseChoiceRecorder();
  // The mini-game start buttons' state: the hover switch the frame shows the
  // pointing cursor for, and the button chosen.
  int32_t MiniGameHover() const { return miniGameHover_; }
  void ClearMiniGameHover() { miniGameHover_ = 0; }
  int32_t MiniGameHitIndex() const { return miniGameHitIndex_; }
  // The start-up notice with a given text: the game area of the window filled
  // with the window background, the text drawn at (0, 0), shown at once.
  void PaintStartNotice(const char* text);
 protected:
  // Parts of OnWindowMessage: a key going down, a typed character byte.
  void OnKeyDown(IWindow* window, int32_t key);
  void OnCharacter(int32_t code);

 public:

 protected:
  // Frees what the setup services made (the setup lists and the boss picture).
  void ReleaseSetupObjects();
  // Parts of the screen switch (CGameCallBackScreenMode.cpp): the screen-mode
  // setting (code 4) as the system file holds it; the display wrapper freed and
  // made again for the window's client size; the movie of mode 27 stopped and
  // played again around the switch.
  int32_t ScreenModeSetting() const;
  void SetScreenModeSetting(int32_t value);
  // Steps shared by ChangeToWindow and ChangeToFullScreen once the setting
  // differs: hooks, movie, the switch itself, full redraw and the wheel pause.
  int SwitchScreenMode(int32_t quiet, int32_t fullScreen);
  void ReleaseDisplayWrapper();
  void MakeDisplayWrapper(int32_t width, int32_t height, int32_t originFlag);
  void SuspendMovie();
  void ResumeMovie();

  // Common pictures and the mode machine.
  CCommonPictureHolder* commonPictures_ = nullptr;
  CCommonGeneral* modes_[kModeCount] = {};
  int32_t nextMode_[kNestLevels] = {};
  int32_t currentMode_[kNestLevels] = {};
  int32_t nestLevel_ = 0;
  IWindow* window_ = nullptr;
  void* instance_ = nullptr;
  int32_t gameWidth_ = 0;
  int32_t gameHeight_ = 0;
  int32_t desktopColourDepth_ = 0;
  int32_t floatingLayerFlash_ = 0;
  // Text and message voice.
  CTextRenderer* textRenderer_ = nullptr;
  CMessagePrinter* messagePrinter_ = nullptr;
  int32_t messageVoiceFlag_ = 0;
  int32_t messageVoiceLength_ = 0;
  int32_t lastVoiceLength_ = 0;
  // The three common-button fields, never set.
  CCommonBackButton* commonBackButton_ = nullptr;
  CButtonSetup* commonButtonSetup2_ = nullptr;
  CButtonSetup* commonButtonSetup3_ = nullptr;
  // Script flags and the window-message handler's input state.
  int32_t scriptContinue_ = 0;
  int32_t scriptFlag2_ = 0;
  int32_t scriptRun_ = 0;
  int32_t scriptFlag3_ = 0;
  int32_t scriptWord_ = 0;
  int32_t shiftDown_ = 0;
  int32_t ctrlDown_ = 0;
  int32_t pendingLeftClick_ = 0;
  int32_t pendingRightClick_ = 0;
  int32_t pendingMiddleClick_ = 0;
  int32_t wheelValue_ = 0;
  int32_t pendingWheelSwitch_ = 0;
  int32_t pendingWheelDelta_ = 0;
  int32_t spaceLatch_ = 0;
  int32_t returnLatch_ = 0;
  int32_t sceneMode_ = 0;
  CMyDirectDraw* directDraw_ = nullptr;
  CScreenConverter* screenConverter_ = nullptr;
  CMoviePlayer* moviePlayer_ = nullptr;
  int32_t windowX_ = 0;
  int32_t windowY_ = 0;
  int32_t skipMode_ = 0;
  CCommonSystemFile* systemFile_ = nullptr;     // not owned
  CWindowSizeInfo* windowSizeInfo_ = nullptr;   // not owned
  // Effects, scenes, CG lists, work buffer, script machines.
  CAllEffectHolder* effectHolder_ = nullptr;
  CSceneList* sceneList_ = nullptr;
  CSceneCompletion* sceneCompletion_ = nullptr;
  CCGList* cgList_ = nullptr;
  std::unique_ptr<uint32_t[]> screenWorkBuffer_;
  CScript* scripts_[4] = {};  // control, exec, sub, sub-sub
  int32_t wipeKind_ = 0;
  int32_t wipeFrameCount_ = 0;
  CPicture* fadePictures_[2] = {};
  int32_t systemReturnMode_ = 0;
  // Variable names and the script's text lists.
  CVarNameList* varNameIndex_ = nullptr;
  CNameList* systemSoundList_ = nullptr;
  CNameList* bgmList_ = nullptr;
  CNameList* projectList_ = nullptr;
  CNameList* varNameList_ = nullptr;
  CNameList* soundEffectList_ = nullptr;
  CNameList* charaNameList_ = nullptr;
  CNameList* faceList_ = nullptr;
  CNameList* functionList_ = nullptr;
  CNameList* commandList_ = nullptr;
  CNameList* unusedList_ = nullptr;
  CNameList* movieList_ = nullptr;
  CNameList* varInitList_ = nullptr;
  int32_t catchUpTime_ = 0;
  CCommonMessageWindow* messageWindow_ = nullptr;
  int32_t messageWindowActive_ = 0;
  int32_t messageWindowState_ = 0;
  CSystemPictureCache* systemPictureCache_ = nullptr;
  CMixerControl* mixer_ = nullptr;
  CMyDirectSound* directSound_ = nullptr;
  int32_t lastSoundEffectVolume_ = 0;
  int32_t resetMarkA_ = 0;
  int32_t resetMarkB_ = 0;
  CSceneOptionButton* gameButtons_[kGameButtonCount] = {};
  int32_t optionOffVar_ = -1;
  int32_t savedMessageNumber_ = 0;
  int32_t savedChoiceNumber_ = 0;
  int32_t savedSpecialNumber_ = 0;
  // Variables and the save thumbnail.
  int32_t vars_[kVarCount] = {};
  int32_t dateVar_ = -1;
  int32_t yearVar_ = -1;
  std::unique_ptr<uint32_t[]> miniCG_;
  CMouseState* mouseState_ = nullptr;
  CMyKeyStatus* keyStatus_ = nullptr;
  CInputStatus* inputStatus_ = nullptr;
  int32_t debugMode_ = 0;
  int32_t debugTrace_ = 0;
  // The always-full switch as it stood before a screen drawing by its dirty
  // rectangles turned it off; put back when another screen runs.
  int32_t standingAlwaysFull_ = -1;
  int32_t lastFrameMode_ = -1;  // the screen the last frame ran
  int32_t varCount_ = 0;
  CPicture* screenPicture_ = nullptr;
  CPicture* workPicture_ = nullptr;
  CPicture* backScriptFrame_ = nullptr;
  int32_t rndVar_ = -1;
  int32_t weekVar_ = -1;
  int32_t holidayVar_ = -1;
  int32_t builtInFunctions_[kBuiltInFunctionCount] = {};
  int32_t compareResultVar_ = -1;
  int32_t answerStringCount_ = 0;
  std::unique_ptr<char[]> answerStrings_;  // 128-byte slots
  CHolidayList* holidayList_ = nullptr;
  CLayerSaveBuffer* layerSaveBuffer_ = nullptr;
  CButtonSetup* commonUpDownButton_ = nullptr;
  CMiniCGMaker* miniCGMaker_ = nullptr;
  CWaveBuffer** systemSoundLoaders_ = nullptr;
  // The boss-coming screen.
  int32_t bossComing_ = 0;
  int32_t bossComingType_ = 0;
  int32_t bossColorR_ = 0;
  int32_t bossColorG_ = 0;
  int32_t bossColorB_ = 0;
  CPicture* bossPicture_ = nullptr;
  int32_t systemSoundLoaderCount_ = 0;
  int32_t version_ = 0;
  int32_t bgmCount_ = 0;
  CPrintDebugParam* debugParam_ = nullptr;
  CNameList* gameList_ = nullptr;
  CNameList* reservedList_ = nullptr;
  CNameList* miniGameList_ = nullptr;
  CMessageCursor* messageCursor_ = nullptr;
  CGameMouse* gameMouse_ = nullptr;
  int32_t voiceTimerRunning_ = 0;
  int32_t voiceTimerLeft_ = 0;
  std::unique_ptr<int32_t[]> extDataSizes_;  // modes, sub-objects, extra chunks
  int32_t backButtonFlag_ = 0;
  int32_t backButtonLayout_ = 0;
  int32_t frameTime_ = 50;
  int32_t defaultFrameTime_ = 50;
  int32_t specialNumberVar_ = -1;
  int32_t currentScript_ = 0;
  CDataFileLayout* dataFileLayout_ = nullptr;
  CStartUp* startUp_ = nullptr;  // not owned
  int32_t clickToTitle_ = 0;
  int32_t backScriptMode_ = 0;
  CBackScript* backScript_ = nullptr;
  CButtonSetup* buttonSetups_[3] = {};
  CFukaPrint* fukaPrint_ = nullptr;
  CFpsPrint* fpsPrint_ = nullptr;
  int32_t fukaPrintFlag_ = 0;
  int32_t fpsPrintFlag_ = 0;
  int32_t backButtonStateWord_ = 0;
  CScreenBuffer* screenBuffer_ = nullptr;
  CErrorLines errorLines_;
  // Errors of the four story machines and the back script's already reported,
  // and the last line each gave.
  int64_t reportedScriptErrors_[5] = {};
  std::string lastScriptError_[5];
  std::string debugTitle_;
  CFrameOverlaySave windowTextsSave_;
  int32_t modeDisabled_[kModeCount] = {};
  char savedLayerNames_[kLayerCount][256] = {};
  std::unique_ptr<uint8_t[]> gameStateBuffers_[kGameStateBufferCount];
  int32_t systemVars_[kSystemVarCount] = {};
  int32_t currentMusic_ = -1;
  int32_t nextMusic_ = -1;
  CMyDirectSoundBuffer* systemSoundBuffers_[2] = {};
  CMusicPlayer* musicPlayer_ = nullptr;
  CSceneVoiceList* sceneVoiceList_ = nullptr;
  int32_t desktopWidth_ = 0;
  int32_t desktopHeight_ = 0;
  int32_t desktopRefresh_ = 0;  // 0 unknown; -1 after teardown
  char commandTexts_[2][64] = {};
  int32_t expModeVars_[16] = {};
  int32_t expModeVarCount_ = 16;
  int32_t expCheckVars_[16] = {};
  int32_t expCheckVarCount_ = 16;
  CFrameSkipState* frameSkip_ = nullptr;
  int32_t lastStoryMode_ = 10;
  int32_t autoMessageFlag_ = 0;
  int32_t noClickFlag_ = 0;
  int32_t cannotSkipFlag_ = 0;
  int32_t buttonOffFlag_ = 0;
  int32_t miniGameCheckWork_[2] = {};
  int32_t noPresent_ = 0;
  CWaveBuffer* generalWave_ = nullptr;
  int32_t hideCursor_ = 0;
  int32_t movieRepaint_ = 1;
  int32_t layerValues_[kLayerCount] = {};
  int32_t fullScreenAtStart_ = 0;
  CTextInput* textInput_ = nullptr;
  int32_t firstExtraMenuEntry_ = 9;
  int32_t extraEntryCount_ = 0;
  std::unique_ptr<int32_t[]> extraEntryModes_;
  std::unique_ptr<int32_t[]> extraEntryActions_;
  std::unique_ptr<int32_t[]> extraEntryKeys_;
  std::unique_ptr<int32_t[]> extraEntrySounds_;
  CNotice* notice_ = nullptr;
  CResultData* resultData_ = nullptr;
  int32_t gameStateTextCount_ = 0;
  int32_t gameStateTextSize_ = 0;
  std::unique_ptr<char[]> gameStateTexts_;
  int32_t getResultVar_ = -1;
  int32_t autoExtModeCount_ = 0;
  std::unique_ptr<int32_t[]> autoExtModes_;
  int32_t autoExtSubCount_ = 0;
  std::unique_ptr<int32_t[]> autoExtSubs_;
  std::unique_ptr<CAutoSaveSubData*[]> autoExtSubObjects_;
  COmakeClassTable* companionTable_ = nullptr;
  std::unique_ptr<int32_t[]> gameButtonTable_;       // 256 entries
  std::unique_ptr<int32_t[]> expModeAvailability_;   // 256 variable numbers
  CModeNameTable* modeNames_ = nullptr;
  int32_t optionalModeRowCount_ = 0;
  std::unique_ptr<int32_t[]> varToLayer_;  // kVarCount entries, -1 or a layer
  int32_t quickLoadPending_ = 0;
  int32_t backLogCheckWork_[2] = {};
  CSoundEffectChannels* soundEffectChannels_ = nullptr;
  CVoiceChannels* voiceChannels_ = nullptr;
  int32_t renameLayerVarNumber_ = -1;
  int32_t renameTagCount_ = 0;
  std::unique_ptr<char[]> renameTags_;  // 64-byte slots
  int16_t layerSwitches_[kLayerCount] = {};
  int16_t savedLayerSwitches_[kLayerCount] = {};
  CFaceControl* faceControl_ = nullptr;
  COkikaeData* okikae_ = nullptr;
  CAutoSaveNameLookup* autoSaveNames_ = nullptr;
  int32_t layerCount_ = 16;
  int32_t layerCountCopy_ = 16;
  CNameList* saveMaskList_ = nullptr;
  CPicture* saveMaskPicture_ = nullptr;
  CChoiceRecorder* choiceRecorder_ = nullptr;
  int32_t displayModeChanged_ = 0;
  int32_t specialVoiceCount_ = 0;
  std::unique_ptr<char[]> specialVoiceNames_;  // 64-byte slots
  int32_t specialVoiceIndex_ = -1;
  int32_t created_ = 0;
  // Parts of creation and teardown: the lifecycle probe's call; the stored
  // window position pulled back inside the desktop ("windowAdjustFlag"); the
  // screen work buffer with the screen and work pictures, and their release.
  void LifecycleStep(int32_t phase, int32_t step);
  void AdjustWindowPosition();
  void CreateScreenPictures();
  void ReleaseScreenPictures();

  // The variables' further state: the layer-off mask; the shown flag of a layer
  // handed to the effect manager when a layer-off variable changes.
  int32_t layerOffMask_ = 0;
  void SetLayerShown(int32_t layer, int32_t shown);
  // Every system-variable number -1: nothing is bound before creation.
  void ClearSystemVarNumbers();

  // The window-message handler's further state.
  int32_t closing_ = 0;
  int32_t wheelIgnoreCount_ = 0;   // frames left in which the wheel is ignored
  int32_t fullScreenLostCountdown_ = 0;  // frames left before a lost full screen returns to the window
  int32_t backLogWheelGuard_ = 0;  // not 0: the wheel is ignored
  static constexpr int32_t kRepaintCapacity = 100;
  int32_t repaintRects_[kRepaintCapacity][4] = {};  // x, y, width, height
  int32_t repaintCount_ = 0;
  int32_t pendingLeadByte_ = 0;   // a typed double-byte character's first byte, 0 none
  int32_t lastElapsed_ = 0;
  uint32_t frameCount_ = 0;
  int64_t nothingUnderTopFrame_ = -1;  // the frame of NothingUnderTopLayer, -1 none
  // What lies under the top layer, for frames that draw their changes under
  // it: the changes go there, and the top layer is drawn again over them.
  CUnderTopFrame underTop_;
  bool carryUnderTop_ = false;  // this frame draws nothing under a standing top layer

  // The frame routine's further state (CGameCallBackWindow.cpp).
  int32_t totalTime_ = 0;             // milliseconds of all frames
  int32_t frameLag_ = 0;              // milliseconds the frames are behind
  int32_t frameLagGrace_ = 0;         // frames in which the lag is kept below one frame time
  int32_t framesSinceModeChange_ = 0;
  int32_t sceneButtonRequest_ = 0;    // the per-frame requests of the in-game buttons
  int32_t optionButtonRequest_ = 0;
  int32_t sceneSkipRequest_ = 0;
  int32_t messageCursorRequest_ = 0;
  int32_t cursorExtraStep_ = 0;       // the drawn cursor steps once more this frame
  int32_t reloadAfterLoadRequest_ = 0;
  uint32_t frameStartTicks_ = 0;      // with the load display on: the clock at the frame's start
  int32_t frameProcessTime_ = 0;      // with the load display on: the last frame's milliseconds
  // Parts of the frame: the sound-effect and voice fades advanced by elapsed
  // milliseconds; the wheel guard against a frame that comes seconds late.
  void AdvanceSoundFades(int32_t elapsed);
  void CheckBackLogWheelGuard();

  // The small game services' state.
  int32_t scriptAutoSetting_ = 0;
  int32_t messageCursorKind_ = 0;
  int32_t messageCursorX_ = 0;
  int32_t messageCursorY_ = 0;
  int32_t valueListCount_ = 0;
  int32_t valueList_[kValueListSize] = {};
  int32_t miniGameHitIndex_ = 0;
  int32_t miniGameHover_ = 0;

 public:
  // --- the message mode's reads of the game (CGameCallBackMessageMode.cpp) ---------------
  // The milliseconds since the previous frame, never negative.
  int32_t GetFrameElapsedTime() const { return lastElapsed_ < 0 ? 0 : lastElapsed_; }
  // Non-zero while the backlog lock-out runs: the wheel does not open the backlog.
  int IsBackLogLocked() const { return backLogWheelGuard_; }
  CLayerSaveBuffer* GetLayerSaveBuffer() const { return layerSaveBuffer_; }
  int32_t GameScreenWidth() const { return gameWidth_; }
  int32_t GameScreenHeight() const { return gameHeight_; }
  // In-game button b, null when the game has none.
  CSceneOptionButton* GetGameButton(int32_t b) const {
    return b >= 0 && b < kGameButtonCount ? gameButtons_[b] : nullptr;
  }
  // Marks mode n as one that shows the in-game button bar.
  void RegisterButtonBarMode(int32_t n);
  // The message mode (mode 10), null when it is not made.
  CCommonPrintMessage* GetPrintMessageMode() const;
  // The message mode's "noVoiceIsDefaultWait", kept for the voice start.
  void SetNoVoiceIsDefaultWait(int32_t value) { noVoiceIsDefaultWait_ = value; }
  int32_t NoVoiceIsDefaultWait() const { return noVoiceIsDefaultWait_; }
  // 1 when the configuration screen has a slider for the auto speed (the auto
  // speed index then follows setting 107 instead of 105).
  int HasAutoSpeedSlider() const;
  // The system menu opened from a scene replay is asked to offer the scene's end.
  void RequestSystemMenuSceneMode();
  // The names the screens use for services the game offers under its own names.
  // Puts back the background saved under floating-layer slot 0 (the drawn cursor's).
  void ClearLayerBuffer0() { RestoreLayerBuffer0(); }
  // Forgets every saved floating-layer background without drawing it.
  void DropLayerBuffers() { DiscardLayerBuffers(); }
  // The second screen-sized picture, shared by every mode.
  CPicture* GetScreenPicture2() { return GetWorkPicture(); }
  // The start-area check of the mode base and the menus.
  int CheckMiniGameArea(int32_t mode) { return CheckMiniGameButton(mode); }
  // The musical-scale hover sound of the galleries.
  void PlayPianoNote(int32_t n) { PlayScaleNote(n); }
  // "windowOffMouseButton": 0 left, 1 right, 2 middle button hides the window.
  int32_t GetWindowOffMouseButton() const { return config_.windowOffMouseButton; }
  // The message window frame while the game's message-window flag is on.
  void MessageWindowCheck(int32_t show, int32_t showName, int32_t shift) { DrawMessageWindow(show, showName, shift); }
  // The message and name window with the window's top-left at the point.
  void PrintMessageWindowAt(int32_t show, int32_t showName, SScreenPoint point) {
    DrawMessageWindowAt(show, showName, point);
  }
  // The automatic choice walk's record while "autoDebugMode" is on, else none.
  CChoiceRecorder* GetAutoSelectRoute() const { return config_.autoDebugMode ? choiceRecorder_ : nullptr; }

  // --- the choice mode (CGameCallBackChoice.cpp) -----------------------------------------
  // The choice mode (mode 9), null when it is not made.
  CCommonSelectMessage* GetSelectMessageMode() const;
  // The script's choice request [K, H, the H + K string numbers of the current
  // script, time limit, timeout choice, layout value] (count words): the texts
  // into the choice mode and the backlog, the time limit set, the skip flags
  // cleared and mode 9 next. A record too short for its counts does nothing.
  void StartSelectMessage(const int32_t* words, int32_t count);
  // Moves the system pointer to a point of the game screen, through the
  // window's scaling.
  void WarpMouseToGamePoint(int32_t x, int32_t y);

 protected:
  int32_t noVoiceIsDefaultWait_ = 0;


 public:
  // --- save glue, snapshot and save thumbnail (CGameCallBackSave.cpp, CGameCallBackSnapshot.cpp)
  // The state of the message and choice modes a saved game carries; kept by the
  // game so a load can hand it to those modes when they re-enter.
  struct SStorySaveState {
    int32_t messageTextCount = 0;   // 0..64
    int32_t messageState = 0;
    int32_t choiceTextCount = 0;    // the choice mode's choice count K
    int32_t choiceSecondCount = 0;  // and its header count H; H + K at most 64
    int32_t choiceValues[4] = {};
    int32_t cutin[128] = {};        // the message mode's cut-in state
    char texts[64][256] = {};       // the message mode's (or in mode 9 the choice mode's) texts
    int32_t selectedHeroine = 0;    // set by the heroine-selection screen
    char comments[4][256] = {};     // the save screen's comment lines for the next save
  };
  SStorySaveState& StorySaveState() { return storySave_; }
  // Script machine m (0 control, 1 exec, 2 sub, 3 subsub), null when not made.
  CScript* GetScriptMachine(int32_t m) const { return m >= 0 && m < 4 ? scripts_[m] : nullptr; }
  // The version a loaded slot was saved with (INFO), the running one until a load.
  int32_t LoadedVersion() const { return loadedVersion_; }
  // The thumbnail maker and buffer ("miniCGSizeX" x "miniCGSizeY", "miniCGReduce")
  // and the save-mask list and picture (with "useHsaveMask"): made by the
  // creation sequence, freed by the teardown; each call frees what is there first.
  void CreateSaveThumbnailServices();
  void ReleaseSaveThumbnailServices();
  CMiniCGMaker* GetMiniCGMaker() const { return miniCGMaker_; }
  const uint32_t* SaveThumbnail() const { return miniCG_.get(); }
  // The value of the "specialNumberForSave" variable when that switch is on, else 0.
  int32_t GetSpecialNumberForSave();
  // What a slot needs from the running game to be checked for it, and the shape
  // of the slot this game writes.
  void FillSaveSlotFacts(SSaveSlotGameFacts* facts);
  void FillSaveSlotShape(SSaveSlotShape* shape);
  // Every chunk of the slot filled from the game (the snapshot where the glue
  // takes it). The slot must have this game's shape.
  void SaveToSlot(CSaveSlotFile* slot);
  // Whether a saved game status (7,088 bytes from its header, from a save slot
  // or a chart slot) can be restored into this game: the checks of
  // CheckSavedGameStatus with this game's facts, and with call-site ids every
  // open gosub level naming a gosub of this build of its script. 1 when it
  // can; else 0 and the reason in *problem. Nothing is changed either way;
  // every path that restores a machine state runs it before applying anything.
  int CheckGameStatus(const uint8_t* status, std::string* problem);
  // The checks of a read slot that need the running game (its game status as
  // above, the version, the layer records): 1 when the slot can be applied;
  // else 0 and the reason in *problem, nothing changed.
  int CheckSlotForGame(const CSaveSlotFile& slot, std::string* problem);
  // CheckSlotForGame, then every chunk into the game in the load order. 0 with
  // the reason in *problem, and the running game untouched, when it is refused.
  int LoadFromSlot(const CSaveSlotFile& slot, std::string* problem);
  // Starts every sound-effect and voice channel again whose record has its loop
  // word set, through the starter (channel kind 0 sound effect, 1 voice); the
  // game's own channel starts when none is given.
  void RestartSound();
  void SetChannelStarter(std::function<int(int32_t kind, int32_t channel)> starter) {
    channelStarter_ = std::move(starter);
  }

 protected:
  // The snapshot of the story taken when it is left for a system screen.
  struct SStorySnapshot {
    int32_t windowActive = 0;
    int32_t depth = 0;
    int32_t scripts[4] = {};
    int32_t positions[4] = {};
    int32_t gosubDepths[4] = {};
  };
  SStorySnapshot snapshot_;
  SStorySaveState storySave_;
  int32_t loadedVersion_ = 0;
  std::function<int(int32_t kind, int32_t channel)> channelStarter_;
  // The copies of return positions (buffers 0-3) and call-site ids (4-7), made on first use.
  int32_t* SnapshotWords(int32_t buffer);
  // Loads "spt\%s.spt" with the project-list name of script number into machine m.
  int LoadMachineScript(int32_t m, int32_t scriptNumber);
  // Loads a layer's picture by name; the "LOADDWQ ERROR" box when it fails.
  void LoadLayerPictureByName(int32_t layer, const char* name);

 public:
  // --- message window, face window, wait cursor and backlog (CGameCallBackMessageParts.cpp) ---
  // The face window for the speaker (a full redraw is requested); nothing
  // without a face control.
  void SetFace(const char* speaker);
  CCommonMessageWindow* GetMessageWindow() const { return messageWindow_; }
  CMessageCursor* GetMessageCursor() const { return messageCursor_; }
  CFaceControl* GetFaceControl() const { return faceControl_; }
  const CNameList* GetFaceList() const { return faceList_; }
  // The backlog: the mode object of number 7, null when that mode is missing.
  CCommonBackLog* GetBackLog() const;
  // The message-window flag: 1 while story text shows in the window.
  int32_t MessageWindowActive() const { return messageWindowActive_; }
  void SetMessageWindowActive(int32_t value) { messageWindowActive_ = value; }
  // The voice command of voice channels 0 and 1: the next backlog line's voice.
  void SetBackLogLineVoice(const char* name);
  // The script's face commands: the face window reset (message declaration),
  // a face and its type (0x33330064), the face positions (0x33330065).
  void ResetFaceWindow();
  void ScriptSetFace(int32_t face, int32_t type);
  void ScriptSetFacePosition(int32_t value);
  // Creation: the face list and, with "facePrintMode", the face control (after
  // the script lists); the message cursor (after the layer save buffer) and the
  // message window with their stored settings applied. Release: each freed.
  void CreateFaceControl();
  void ReleaseFaceControl();
  void CreateMessageWindowAndCursor();
  void ReleaseMessageWindow();
  void ReleaseMessageCursor();
  // The frame's message-cursor step: when requested, kind by auto mode and the
  // message mode's page kind, one animation step, drawn with its background
  // saved; the request is used up.
  void PrintMessageCursor();

  // --- settings over the system file (CGameCallBackSystemParams.cpp) ---------------------
  // The message window's opacity from the window-percent setting (code 106):
  // clamp(100 - value, 0, 100); nothing without a message window.
  void ApplyWindowPercent();
  // Each value stored in the system file (window setting, mouse-cursor kind,
  // message-cursor kind) and handed to the part that shows it, when it exists.
  void SetMessageWindowSetting(int32_t value);
  void SetMouseKind(int32_t value);
  void SetMessageCursorKindSetting(int32_t value);
  // The call depth of the script runner (0-3) and the script number running at
  // each depth; a read mark asked for with script -1 uses the current depth's.
  int32_t CallDepth() const { return callDepth_; }
  void SetCallDepth(int32_t depth) { callDepth_ = depth & 3; }
  int32_t DepthScript(int32_t depth) const { return depthScripts_[depth & 3]; }
  void SetDepthScript(int32_t depth, int32_t script) { depthScripts_[depth & 3] = script; }

  // --- sound, voice, music and movie (CGameCallBackSound.cpp) ---------------------------
  // The number of the first pair of the character-name list (from pair 1 on)
  // whose key starts with the same two bytes as name, letters compared without
  // regard to case; -1 for a null name, no list or no match.
  int32_t GetCharaNumber(const char* name);
  // Stops every sound-effect and voice channel at once (fade ended, playing
  // word cleared); the loop words stay for the restart after a load.
  void StopAllSound();
  // The key of entry n (from 1) of the movie list; null for n 0 or below,
  // beyond the list or without one.
  const char* GetMovieFileName(int32_t n);
  // Creation steps: the sound lists (music, system sounds, movies, character
  // names); after the sound device, the music pair with its default fade
  // times and the two system-sound buffers; after the channels and the
  // general-use wave loader, the preloaded system sounds. The release steps
  // free them again; each does nothing for what is not there.
  void LoadSoundLists();
  void ReleaseSoundLists();
  void CreateMusicAndSystemSounds();
  void ReleaseSystemSoundBuffers();
  void ReleaseMusicPlayer();
  void PreloadSystemSounds();
  void ReleaseSystemSoundPreloads();
  // The movie the codec check builds its trial graph for (the movie screen's
  // codec-check movie); empty: no trial, and the codec state becomes 0.
  void SetCodecCheckMovie(const char* name) { codecCheckMovie_ = name ? name : ""; }
  CSoundEffectChannels* GetSoundEffectChannels() const { return soundEffectChannels_; }
  CVoiceChannels* GetVoiceChannels() const { return voiceChannels_; }
  CMyDirectSoundBuffer* GetSystemSoundBuffer(int32_t i) const {
    return i == 0 || i == 1 ? systemSoundBuffers_[i] : nullptr;
  }
  int32_t LastSystemSoundBuffer() const { return systemSoundIndex_; }
  int32_t CurrentMusic() const { return currentMusic_; }
  int32_t MusicToRestore() const { return nextMusic_; }
  int32_t CurrentMusicParam() const { return currentMusicParam_; }
  int32_t SystemSoundPreloadCount() const { return systemSoundLoaderCount_; }

 protected:
  // 1 when sounds of the switch's kind may play: the switch (201 sound
  // effects, 202 voices) is on and, with total volume in use, 208 too.
  int SoundGate(int32_t switchCode);
  // The system-sound buffer to play on, stopped: the other one than the one
  // used last, or with reuse the one used last again. With stopLast the one
  // used last is stopped first unless "systemSoundMulti" is on. Null when the
  // buffers do not exist.
  CMyDirectSoundBuffer* TakeSystemSoundBuffer(int32_t stopLast, int32_t reuse);
  // Stops the current music piece with the default fade; the numbers stay.
  void StopMusicKeepNumber();
  // Code 200 or 208 switched: 0 stops the music, 1 plays the kept one again.
  void ApplyMusicSwitch(int32_t value);

  int32_t callDepth_ = 0;
  int32_t depthScripts_[4] = {};
  int32_t systemSoundIndex_ = 0;
  int32_t currentMusicParam_ = 0;
  int32_t codecState_ = -1;
  int32_t lastVoiceVolumeSeen_ = 101;  // a value no setting has
  std::string codecCheckMovie_;
  int32_t ownsSoundLists_ = 0;  // bit per list this object loaded

 public:
  // --- the script's system commands (CGameCallBackSystemCommand.cpp) --------------------
  // The skip state the runner, the skip keys, the skip-film button and the
  // script share: fast-forward (waiting yields do not stop the runner), its
  // companion (captures, transitions, picture loads, effect starts and music
  // counts are skipped too), film skip, stop at unread text, scene skip.
  struct SScriptSkipFlags {
    int32_t fastForward = 0;
    int32_t companion = 0;
    int32_t filmSkip = 0;
    int32_t stopAtUnread = 0;
    int32_t sceneSkip = 0;
  };
  SScriptSkipFlags& SkipFlags() { return skipFlags_; }
  // The settings the script's system commands keep in the game (the saved ones
  // travel with a saved game). The current message number and choice id are
  // savedMessageNumber_ and savedChoiceNumber_, the debug title texts
  // commandTexts_, the per-layer variable words layerSwitches_.
  struct SScriptCommandState {
    int32_t messageKind = 0;        // 1: the message window keeps its full-message kind
    int32_t kindOverride = -1;      // the next message's kind, -1 for none
    int32_t messageLayoutMode = 3;  // 0: the transition checks the window; 1, 2: full-message background
    int32_t choiceIgnore = 0;
    // System command 0x33330053: the option lock word the configuration screen
    // reads (bits 0-7 lock extra radio groups 1-8, bits 8-15 extra checks 1-8);
    // saved with the game status.
    int32_t secondAuto = 0;
    int32_t windowDesign = 0;
    int32_t mouseCursorValue = 0;
    int32_t messageCursorValue = 0;
    int32_t cutinSetting = 0;       // system command 0x3333005B; saved in the cut-in chunk
    int32_t cutinShow = 0;
    int32_t fontSizeType = 0;
    int32_t layerRenameMask = 0;
    int32_t messageModeValues[2] = {};
    int32_t faceValues[3] = {};     // the face window's three values
    int32_t face[2] = {};           // the face last set (0x33330064)
    int32_t pendingSoundFade = 0;   // frames of the next sound-effect change
    int32_t pendingVoiceFade = 0;   // frames of the next voice change
    char voiceName[256] = {};       // the name handed over for the next voice command
    char channelVoiceNames[4][64] = {};
    int32_t lastVoiceLength = 0;    // milliseconds of the voice StartVoice loaded last
  };
  SScriptCommandState& ScriptCommandState() { return commandState_; }
  // What the message and choice modes are asked to do: the request the last
  // message, wait, transition or choice left for them (kind 0 for none).
  struct SScriptRequest {
    int32_t code = 0;        // 0x22220001-0x22220006, 0 none
    int32_t mark = 0;        // script number x 65536 + (id & 0xFFFF) of a message
    int32_t extra = 0;
    std::string text;        // the message text
    int32_t frames = 0;      // a wait's or a transition's frames
    int32_t wipeKind = 0;
    int32_t answers = 0;     // a choice: answers, extra entries, display setting,
    int32_t extraEntries = 0;  // time limit and timeout answer
    int32_t display = 0;
    int32_t timeLimit = 0;
    int32_t timeoutAnswer = 0;
    std::vector<std::string> choices;  // extra entries first
  };
  const SScriptRequest& ScriptRequest() const { return scriptRequest_; }
  void ClearScriptRequest() { scriptRequest_ = SScriptRequest{}; }
  // One system command as the dispatcher received it: the integer argument,
  // the word arguments its form carries and its text (empty when none).
  struct SSystemCommandRecord {
    int32_t code = 0;
    int32_t value = 0;
    int32_t extra = 0;
    std::vector<int32_t> words;
    std::string text;
  };
  // Every command reaching SystemCommand is handed to the sink first (empty: none).
  void SetSystemCommandTrace(std::function<void(const SSystemCommandRecord&)> sink) {
    systemCommandTrace_ = std::move(sink);
  }
  // The lists the script commands read: "spt\project.xtx" (script numbers) and
  // "spt\selist.xtx" (sound-effect names); each loaded when it is not there yet
  // and freed again by the release when this object loaded it. The load also
  // binds the "renameLayerVar" variable (after the variable names exist).
  void LoadScriptCommandLists();
  void ReleaseScriptCommandLists();
  // The sound commands' channel starts: load and play the channel's sound
  // effect or voice from its record; 0 when the file could not be loaded.
  int StartSE(int32_t channel);
  int StartVoice(int32_t channel);

 protected:
  // The command groups of the dispatcher.
  void ScriptMessage(int32_t code, int32_t id, const char* text, int32_t extra);
  void ScriptWait(int32_t frames);
  void ScriptTransition(int32_t kind, int32_t frames);
  void ScriptChoice(const int32_t* record, int32_t count);
  void ScriptCall(int32_t code, const char* name);
  void ScriptSetCG(int32_t row, int32_t column, int32_t layer, bool hasLayer);
  void ScriptMusicCommand(const int32_t* words, int32_t count);
  void ScriptVoiceCommand(const int32_t* words, int32_t count, int32_t extra);
  void ScriptSoundCommand(const int32_t* words, int32_t count);
  void ScriptVolumeCommand(int32_t code, const int32_t* words, int32_t count);
  void ScriptStartEffect(const int32_t* words, int32_t count);
  void ScriptClearLayer(int32_t layer);
  void ScriptLoadPicture(int32_t layer, const char* name, bool preload);
  void ScriptLayerRects(const int32_t* words, int32_t count);
  bool IsFastForwardWithCompanion() const { return skipFlags_.fastForward && skipFlags_.companion; }

  SScriptSkipFlags skipFlags_;
  SScriptCommandState commandState_;
  SScriptRequest scriptRequest_;
  std::function<void(const SSystemCommandRecord&)> systemCommandTrace_;
  int32_t ownsScriptCommandLists_ = 0;  // bit 0 project list, bit 1 sound-effect list

 public:
  // --- the script runner, user commands and back scripts (CGameCallBackScript.cpp,
  // CGameCallBackUserCommands.cpp) -----------------------------------------------------------
  // The four machines (control, exec, sub, sub-sub) with the game as their
  // owner and "controlScriptSize", "execScriptSize", "subScriptSize",
  // "subSubScriptSize" x 256 code words; "spt\sys.spt" loaded into the control
  // machine. Nothing with "noScriptFlag". Release frees sub-sub, sub, exec and
  // control in that order.
  void CreateScriptMachines();
  void ReleaseScriptMachines();
  // The machine of a call depth (0 control, 2 sub, 3 sub-sub, any other exec); null when none.
  CScript* DepthMachine(int32_t depth) const;
  // The function and command lists ("spt\function.xtx", "spt\command.xtx",
  // read when scripts are on) and the numbers of the built-in functions found
  // in the function list; the release frees both lists.
  void CreateUserCommandLists();
  void ReleaseUserCommandLists();
  // The back-script runner, made once with the game and freed at teardown.
  void CreateBackScript();
  void ReleaseBackScript();
  CBackScript* GetBackScript() const { return backScript_; }
  // The frame's script step: steps the machine of the current call depth while
  // the run flag is set, acting on every yield. At most kRunnerStepLimit steps
  // run in one frame, and a machine that spent its instruction budget ends the
  // frame's stepping: a script that loops while skipping cannot hold the frame.
  static constexpr int32_t kRunnerStepLimit = 10000;
  void RunScript();
  int32_t ScriptRunFlag() const { return scriptRun_; }
  // The registered user commands and functions.
  static constexpr int32_t kUserEntryLimit = 50;
  struct SUserCommandEntry {
    int32_t command = 0;
    int32_t mode = 0;
  };
  struct SUserFunctionEntry {
    int32_t mode = 0;
    int32_t function = 0;
    int32_t value = 0;
  };
  int32_t UserCommandCount() const { return userCommandCount_; }
  int32_t UserFunctionCount() const { return userFunctionCount_; }
  const SUserCommandEntry& UserCommandEntry(int32_t i) const { return userCommands_[i < 0 || i >= kUserEntryLimit ? 0 : i]; }
  const SUserFunctionEntry& UserFunctionEntry(int32_t i) const { return userFunctions_[i < 0 || i >= kUserEntryLimit ? 0 : i]; }
  int32_t BuiltInFunctionNumber(EBuiltInFunction f) const { return builtInFunctions_[f]; }
  int32_t AutoState() const { return autoState_; }

  // --- floating layers, the drawn cursor, notices and the two diagnostic displays
  // (CGameCallBackOverlays.cpp) -------------------------------------------------------------
  // Creation: the layer save buffer (published as TheLayerSaveBuffer), then the
  // drawn cursor ("gameMouseCreateFlag") and the notices ("noticeFlag") on it.
  // The other floating parts are made on the buffer after this call.
  void CreateOverlayParts();
  // Frees the displays, the notices, the drawn cursor and the save buffer; a
  // second call finds nothing to do.
  void ReleaseOverlayParts();
  // The frame's steps of the load display (start and end stamps) and the
  // drawing of the load and frame-rate displays.
  void StampFrameStart();
  void StampFrameEnd();
  void PrintLoadDisplays();
  CGameMouse* GetGameMouse() const { return gameMouse_; }
  CFukaPrint* GetFukaPrint() const { return fukaPrint_; }
  CFpsPrint* GetFpsPrint() const { return fpsPrint_; }

  // --- screen services the modes use (CGameCallBackScreenServices.cpp) --------------------
  // The system-picture cache: made at creation (sound step) and published as
  // TheSystemPictureCache; released at teardown (after the text renderer).
  void CreateSystemPictureCache();
  void ReleaseSystemPictureCache();
  // Puts the window's pointer over a point of the game screen, through the
  // window scaling, and sets the frame's mouse position to it.
  void MoveMouseToGamePoint(int32_t x, int32_t y);
  // Composes and presents the screen at once (the movie screen).
  void PrintAndFlip();
  // The script values of the message-window design, the mouse cursor, the
  // message cursor and the message font size back to 0, with the copies the
  // parts keep.
  void ResetWindowScriptValues();

  // --- story resets, the delayed quick load, the shortcut tables (CGameCallBackStoryReset.cpp)
  // The frame's quick load: when quick load is on and one is pending, the
  // pending mark is cleared and the quick load runs; "quickLoadSound" follows a
  // load, "quickLoadErrorSound" a quick load that loaded nothing.
  void RunPendingQuickLoad();
  // The shortcut tables from the system menu's entries after the nine fixed
  // ones (target mode, command, key, sound per entry), made once the modes
  // exist; nothing without a system menu or without extra entries.
  void SetupShortcutTables();
  // Frees the four shortcut tables (teardown).
  void ReleaseShortcutTables();
  int32_t ShortcutEntryCount() const { return extraEntryCount_; }

 protected:
  // The end of the game (yield 0x5556000B).
  void EndOfGame();
  // The built-in user functions: 1 when number names one (it has then run).
  int RunBuiltInFunction(int32_t number, int32_t count, const int32_t* values);
  int32_t CompareAnswer(int32_t replacement, int32_t answer, bool system);
  // Replacement string n (user or system) of the replacement-strings object; null when there is none.
  const char* ReplacementString(int32_t n, bool system) const;
  // Replacement strings: made at creation (the system file's system strings
  // copied in, published as OkikaeData), released at teardown.
  void CreateOkikae();
  void ReleaseOkikae();
  // Text renderer (CGameCallBackText.cpp): the program-wide text settings, the
  // renderer on the window, the game's message printer on it and the user fonts
  // at creation; the printer, then the renderer, at teardown.
  void SetupTextSettings();
  void CreateTextRenderer();
  void CreateMessagePrinter();
  void LoadUserFonts();
  void ReleaseTextRenderer();
  // Forgets every line in the text renderer's glyph cache.
  void ClearTextCache();

  SUserCommandEntry userCommands_[kUserEntryLimit] = {};
  int32_t userCommandCount_ = 0;
  SUserFunctionEntry userFunctions_[kUserEntryLimit] = {};
  int32_t userFunctionCount_ = 0;
  int32_t autoState_ = 0;
  int32_t autoVar_ = -1;  // the variable that follows the auto state, -1 none

  CGameConfig config_;
};

}  // namespace tsumugi
