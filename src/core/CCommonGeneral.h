// The base of every screen (mode). A screen supplies Init, Calcu and Print; the
// game drives the current mode only through the three fixed drivers ClassInit
// (entry), ClassCalcu (logic step) and ClassPrint (drawing step), which run the
// fades, voices, music, back script, key cursor and mini-game check around the
// screen's own operations. Companion modes are driven through Init, Calcu and
// Print directly.
//
// Every virtual operation below keeps its place; a screen overrides what it
// needs. The fades, music and button services are driven from here; their
// drawing and playing live with the mode-base services.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/CSavedScreenRects.h"

namespace tsumugi {

class CAnimeLayer;
class CCommonBackButton;
class CCommonButton;
class CCommonUpdownBack;
class CGameCallBack;
class CGameDatePrint;
class CInputStatus;
class CMouseState;
class CNameList;
class CPicture;
class CUpDownPager;

// Sets every pixel of a 32-bit picture to 0x00RRGGBB (each channel held to 0-255).
void FillPictureColor(CPicture* picture, int32_t r, int32_t g, int32_t b);

class CCommonGeneral {
 public:
  explicit CCommonGeneral(CGameCallBack* game);
  virtual ~CCommonGeneral();
  CCommonGeneral(const CCommonGeneral&) = delete;
  CCommonGeneral& operator=(const CCommonGeneral&) = delete;

  // --- virtual operations, in their fixed order ----------------------------------
  virtual int EnterMode();  // runs ClassInit
  virtual void SetReturnMode(int32_t mode);
  virtual int32_t GetReturnMode();
  virtual void ResetModeData();
  virtual void OnRestart();
  virtual void CreateExitScreen();
  virtual void UserCommand(int32_t argc, const int32_t* argv);
  virtual void WriteExtData(uint8_t* buffer, int32_t index);
  virtual void ReadExtData(const uint8_t* buffer, int32_t index);
  virtual int UserFunction(int32_t type, int32_t argc, const int32_t* argv);
  virtual void ExitGame();
  virtual int GetDisableButton(int32_t index, int32_t kind, int32_t ignored);
  virtual int FreePrintCheck(int32_t mode);
  virtual int PrintFree(int32_t mode);
  // Whether this screen's free print draws over the screen `mode` and leaves
  // what lay under it unknown (checked before the frame draws): a frame drawn
  // by its changes would draw it over itself, so such a frame is drawn whole.
  bool FreePrintOverdraws(int32_t mode);
  // Whether this screen's free print runs over the screen `mode`.
  bool FreePrintRuns(int32_t mode) const;
  // A free print that keeps what lies under it: PrintFree keeps each rectangle
  // it is about to draw in (KeepUnderFreePrint), and the next frame of the same
  // screen puts them back before it draws (PutBackUnderFreePrint), so the
  // print goes onto the pixels it first went onto.
  virtual bool FreePrintKeepsUnder() const { return false; }
  // True while this screen, the current one, shows no other screen's free
  // print over it: a story screen whose window the player hid shows the
  // picture alone.
  virtual bool HidesFreePrints() const { return false; }
  // Puts back what the free print of the frame before kept when the screen is
  // still mode (the first frame of another screen is drawn whole over what
  // stands); forgets it either way.
  void PutBackUnderFreePrint(int32_t mode);
  virtual int Calcu() = 0;  // the next mode, or -1 to stay
  virtual int Print() = 0;
  virtual int Init() = 0;
  virtual int ExitMode();
  virtual void ReturnResult();
  virtual void ExitDone();
  virtual void BeforeInit();
  virtual void AfterInit();
  virtual void BeforeCalcu();
  virtual void AfterCalcu();
  virtual void BeforePrint();
  virtual void AfterPrint();
  virtual void StartModeBGM();
  virtual int PrintEnterFade();
  virtual int PrintExitFade();
  virtual void PrintForExitScreen();
  virtual void StartEnterFade();
  virtual int PrintAll();
  virtual int ReadMustAllPrintFlag();
  virtual int ExitToMode(int32_t mode);
  virtual CCommonButton* CreateBackButton();
  virtual void CreateUpDownButton();
  virtual CCommonUpdownBack* CreateUpDownBack();
  virtual void FillExitScreen();
  virtual void SetBackButtonOffset();
  virtual void PlayButtonSound(CCommonButton* button, int32_t result);
  virtual int DecodeButtonResult(int32_t result);
  virtual int DecodeButtonResult2(int32_t result);
  virtual int DecodeButtonResult3(int32_t result);
  virtual int CheckMiniGame();
  virtual void SetExitDone();
  virtual void ClearKeyLatch();
  virtual int KeyMove();
  virtual int GetOnButton(int32_t x, int32_t y);
  virtual void MoveMouseToItem(int32_t item);
  virtual int MoveCursorByKey(int32_t d1, int32_t d2, int32_t d3);
  virtual void PrintGameDate();
  virtual void CalcuAnimeLayer();
  // The first operation every screen adds: frees what the screen owns.
  virtual void End();

  // True for a screen whose drawing notes every rectangle it changes and
  // draws whole on request: its frames need not be drawn whole every time.
  bool DrawsByDirtyRects() const { return drawsByDirtyRects_ != 0; }
  // True when the date display would show another date than it last drew.
  bool GameDateChanged() const;

  // --- the drivers (not virtual) ---------------------------------------------------
  // Entering the mode; gives Init's result.
  int ClassInit();
  // The logic step: the next mode, or -1 to stay.
  int ClassCalcu();
  // The drawing step, by the fade phase this frame's logic step set.
  int ClassPrint();
  // Frees what the base owns; every pointer null afterwards.
  void ReleaseBase();

  // --- setup list ------------------------------------------------------------------
  // Makes the mode's list with room for 2 * pairs slots when it has none, then
  // appends the setup list name to it; the load's result.
  int LoadSetupList(const char* name, int32_t pairs);
  // The key's value as a decimal number (*out) or as text inside the list (*out);
  // 1 when the key is there, else 0 and *out unchanged.
  int GetSetupInt(int32_t* out, const char* key) const;
  int GetSetupString(const char** out, const char* key) const;
  // "backScriptFlag" (0); when on, "backScriptName" and "backScriptLoopFlag" (1).
  void ReadBackScriptSetup();

  // --- the readers of the key families every screen understands ----------------------
  // Each reader keeps a field as it is when its key is absent; where a reader's
  // default differs from the constructor's it sets that default first. So a
  // screen may set a field before the reader to give the key its own default
  // (the title's music number, the load screen's special exit).
  //
  // "enterExitVoiceFlag" (0); when on, "enterVoiceFileName", "exitVoiceFileName",
  // "enterVoiceWaitTime" (20), "exitVoiceWaitTime" (5). Nothing without a list.
  void ReadEnterExitVoiceSetup();
  // "dialogVoiceFlag" (0); when on, "dialogVoiceFileName", "dialogVoiceWaitTime"
  // (10), "dialogYesVoiceFileName", "dialogNoVoiceFileName". Nothing without a list.
  void ReadDialogVoiceSetup();
  // The enter fade ("enterFadeInType", "enterFadeInTime", "enterFadeInColorR/G/B"),
  // the exit fade ("exitFadeOutType", "exitFadeOutTime", "exitFadeOutColorR/G/B",
  // "fillExitScreenFlag" 1 with a fade), "createExitScreenFlag" (1) and the
  // special exit for one target mode ("exitFadeOutSpecialMode" and the keys
  // ending in "Special").
  void ReadFadeSetup();
  // "bgmNumber" (1-based, -1 none), "bgmRestartFlag", "bgmVolume", "bgmLoop",
  // "bgmFadeInTime" (the game's default music fade-in).
  void ReadBGMSetup();
  // "freePrintFlag" (0); when on, "<mode name>IsFreePrint" for every named mode:
  // the modes this screen draws itself over (PrintFree).
  void ReadFreePrintSetup();
  // "disableQuick<name>Button" for save, load, config and backlog, stored at the
  // name's mode number. The table is made once.
  void ReadDisableQuickButton();
  // "disableFree<name>Button": save and load at their mode numbers; auto, skip
  // and windowOff at 256, 257 and 258 (auto and skip default to 2 in the
  // choice mode). The table is made once.
  void ReadDisableFreeButton();
  // "keyMoveEnable" (1), "keyMoveCannotSelectOk" (0), "keyMoveUpDownEnable" (1),
  // "keyMoveLeftRightEnable" (1), "keyMoveTateYoko" (0).
  void ReadKeyMoveSetup();
  // "gameDateLayerPrintFlag" (0); when on, the date layer from the mode's list
  // (prefix "game"), the variables "year" and "date", and "gameLayerFirst" (1).
  void ReadGameDateLayerSetup();
  // "animeLayerNumber" (0); when above 0 the layers "animeLayer1".. are made
  // once, each on its sheet from the system pictures and its "%sVarName"
  // variable, then "animeLayerFirst" (1). The message mode draws every frame whole.
  void CreateAnimeLayer();
  // The readers a screen of the extras and the game system takes after its
  // own keys, in this order: the quick buttons it disables, its music, its
  // fades, its entry and exit voices, the game date layer, its anime layers.
  void ReadCommonSetup();

  // The screen's background: the back script's frame (with a full redraw,
  // unless the screen keeps it), or the screen picture at (0, 0) when this
  // frame is drawn whole.
  void PrintBackground();

  // --- state the game reads ------------------------------------------------------------
  int32_t ModeNumber() const { return modeNumber_; }
  int32_t FadePhase() const { return fadePhase_; }
  // 1 while the enter fade or the exit fade runs.
  int IsFading() const { return enterCounter_ > 0 || exitCounter_ > 0 ? 1 : 0; }
  int ExitDoneMark() const { return exitDoneMark_; }
  void ClearExitDoneMark() { exitDoneMark_ = 0; }
  // 1 once a script user command opened the mode; a screen that lets the
  // script run again clears it.
  int32_t UserCommandMark() const { return userCommandMark_; }
  void SetUserCommandMark(int32_t mark) { userCommandMark_ = mark; }
  int32_t ExitTarget() const { return exitTarget_; }
  int BackScriptFlag() const { return backScriptFlag_; }
  const CNameList* SetupList() const { return setupList_; }

 protected:
  // Keeps the screen under a rectangle the free print is about to draw in.
  void KeepUnderFreePrint(int32_t x, int32_t y, int32_t w, int32_t h) { underFreePrint_.Save(x, y, w, h); }
  // Where the free print keeps it, for parts that keep as they draw.
  CSavedScreenRects* UnderFreePrint() { return &underFreePrint_; }
  // 1 when the special exit set applies to the current exit target.
  bool SpecialExitApplies() const { return specialExitMode_ >= 0 && specialExitMode_ == exitTarget_; }
  // The fades' drawing: one step between the fade pictures (type -1 cross-fade
  // at percent, type n >= 1 wipe kind n - 1 at frame of total), and a fade
  // picture (0 or 1) filled with a colour (r, g, b, each held to 0-255).
  void DrawFadeStep(int32_t type, int32_t percent, int32_t frame, int32_t total);
  void FillFadePicture(int32_t which, const int32_t* colour);
  // A left or right click this frame.
  bool ClickedThisFrame() const;
  // The page buttons' pictures loaded again ("sys\%s" with each button's picture name).
  void ReloadUpDownButtonPicture();
  // The background the mode's back and page buttons put back under themselves
  // (the backdrop; none when useKey is present and 0).
  CPicture* ButtonBackground(const char* useKey) const;
  // What lies under the screen's own drawing: the screen picture, or with a
  // back script the back script's frame when the screen keeps it (else none).
  CPicture* Backdrop() const;
  // A screen over a back script that draws by its changes keeps the back
  // script's frame each time it is drawn whole, for its controls to put back
  // (set before the controls are made); the back script then draws again only
  // when its layers change.
  void KeepBackScriptFrame() { backScriptFrameKept_ = 1; }
  // The frame is drawn whole when what the screen shows besides its controls
  // (page, lit rows, animation frames: any numbers) differs from what it
  // showed the frame before, or a back script behind it may move. Called
  // before the screen draws anything.
  void DrawWholeIfChanged(const std::vector<int64_t>& shown);
  // key read from the common list when it holds it, then from the mode's list.
  void ReadCommonThenOwn(const CNameList* common, const char* key, int32_t* value) const;
  // Every frame of the screen is drawn whole.
  static void RequestFullRedraw();
  // For a screen drawn by its changes: `look` is a digest of all that its own
  // picture (what its controls cannot put back under themselves) depends on.
  // A look other than the one last drawn turns this frame into a whole one.
  // True when the frame is drawn whole: the screen then draws its picture and
  // the look is taken as shown.
  bool DrawsWholeFor(uint64_t look);
  // Puts the pointer over a point of the game screen (for a MoveMouseToItem of
  // a screen): the window's pointer through the window scaling, and the
  // frame's mouse position at once.
  void MoveMouseToPoint(int32_t x, int32_t y);
  // The exit voice of the screen: counted down from its wait while an exit
  // fade runs, played at once when there is none; never lost at the exit's end.
  void StartExitVoice(bool fadeRuns);
  void FlushExitVoice();

  CPicture* screenPicture_ = nullptr;  // not owned
  CPicture* workPicture_ = nullptr;    // not owned
  CGameCallBack* game_ = nullptr;
  CMouseState* mouse_ = nullptr;       // not owned
  CInputStatus* input_ = nullptr;      // not owned
  CNameList* setupList_ = nullptr;     // owned
  int32_t returnMode_ = 0;
  int32_t modeNumber_ = -1;
  CCommonButton* backButton_ = nullptr;        // in use: own or the game's
  CCommonBackButton* ownBackButton_ = nullptr;  // owned
  CUpDownPager* pager_ = nullptr;               // in use
  CUpDownPager* ownPager_ = nullptr;            // owned
  CCommonUpdownBack* upDownBack_ = nullptr;     // owned
  int32_t enterExitVoiceFlag_ = 0;
  const char* enterVoiceName_ = nullptr;
  const char* exitVoiceName_ = nullptr;
  int32_t dialogVoiceFlag_ = 0;
  const char* dialogVoiceName_ = nullptr;
  const char* dialogYesVoiceName_ = nullptr;
  const char* dialogNoVoiceName_ = nullptr;
  int32_t dialogVoiceWait_ = 20;
  int32_t enterVoiceWait_ = 20;
  int32_t exitVoiceWait_ = 20;
  int32_t screenWord_ = 0;
  int32_t enterVoiceCountdown_ = 0;
  int32_t exitVoiceCountdown_ = 0;
  int32_t specialExitMode_ = -2;
  int32_t enterFadeType_ = 0;
  int32_t exitFadeType_ = 0;
  int32_t specialExitFadeType_ = 0;
  int32_t enterCounter_ = 0;
  int32_t exitCounter_ = 0;
  int32_t enterTime_ = 10;
  int32_t exitTime_ = 10;
  int32_t specialExitTime_ = 10;
  int32_t enterClickSkip_ = 1;
  int32_t exitClickSkip_ = 1;
  int32_t specialExitClickSkip_ = 1;
  int32_t enterColour_[3] = {};
  int32_t exitColour_[3] = {};
  int32_t specialExitColour_[3] = {};
  int32_t fadePhase_ = 0;  // 0 none, 1 enter fade, 2 exit fade
  CPicture* fadePictures_[2] = {};  // not owned
  int32_t createExitScreenFlag_ = 1;
  int32_t fillExitScreenFlag_ = 0;
  int32_t createExitScreenFlagSpecial_ = 0;
  int32_t fillExitScreenFlagSpecial_ = 0;
  int32_t backPrintX_ = 0;
  int32_t backPrintY_ = 0;
  int32_t backButtonType_ = 0;
  int32_t updownButtonType_ = 0;
  int32_t upPrintX_ = 0, upPrintY_ = 0, downPrintX_ = 0, downPrintY_ = 0;
  int32_t bgmNumber_ = -1;
  int32_t bgmRestartFlag_ = 0;
  int32_t bgmLoop_ = 0;
  int32_t bgmVolume_ = 0;
  int32_t bgmFadeInTime_ = -1;
  int32_t backScriptFlag_ = 0;
  const char* backScriptName_ = nullptr;
  int32_t backScriptResult_ = 0;
  int32_t backScriptLoopFlag_ = 1;
  int32_t mustAllPrintFlag_ = 0;
  int32_t drawsByDirtyRects_ = 0;
  uint64_t shownDigest_ = 0;  // the look last drawn whole (DrawsWholeFor)
  int32_t backScriptFrameKept_ = 0;
  int32_t dateShown_ = 0, shownYear_ = 0, shownDate_ = 0;
  int32_t miniGameFlag_ = 0;
  int32_t keyMoveEnable_ = 0;
  int32_t keyMoveUpDownEnable_ = 0;
  int32_t keyMoveLeftRightEnable_ = 0;
  int32_t keyMoveCannotSelectOk_ = 0;
  int32_t keyMoveTateYoko_ = 0;
  int32_t currentItem_ = -1;
  CGameDatePrint* gameDate_ = nullptr;  // owned
  int32_t gameDateLayerPrintFlag_ = 0;
  int32_t yearVar_ = -1;
  int32_t dateVar_ = -1;
  int32_t animeLayerCount_ = 0;
  CAnimeLayer** animeLayers_ = nullptr;  // owned, each owned
  int32_t gameLayerFirst_ = 1;
  int32_t animeLayerFirst_ = 1;
  int32_t* quickDisable_ = nullptr;  // 256 entries, owned
  int32_t* freeDisable_ = nullptr;   // 512 entries, owned
  int32_t screenWords_[3] = {};
  int32_t freePrintFlag_ = 0;
  int32_t* freePrint_ = nullptr;  // 256 entries, owned
  CSavedScreenRects underFreePrint_;  // what the free print drew over
  int32_t underFreePrintMode_ = -1;   // the screen it drew over
  int32_t exitTarget_ = -1;
  int32_t exitDoneMark_ = 0;
  int32_t userCommandMark_ = 0;
};

}  // namespace tsumugi
