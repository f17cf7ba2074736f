// Mode 9, "selectmessage": the screen on which the story stops for a choice.
// It draws over the story a window picture, optional header lines (the
// question) and one row per choice with an animated cursor under the row the
// mouse or the keys point at. The game fills the choices in directly when the
// script asks for one (CGameCallBack::StartSelectMessage) and switches here;
// a decided choice goes back to the script as the number of the case block in
// which it continues. A time limit, the in-game button bar, hiding the window,
// the backlog by wheel and the automatic choice walk of "autoDebugMode" work
// here too.
//
// The operations are spread over files by topic: construction, settings,
// filling, entry and the save-state hand-over (CCommonSelectMessageSetup.cpp);
// layout and drawing with the time-limit display (CCommonSelectMessageDraw.cpp);
// the per-frame input, the time limit and the result (CCommonSelectMessageCalcu.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"

namespace tsumugi {

class CNumberPrint;
class CPicture;
class CUpDownPager;

// The cell (column, row) of a frame in a picture cut into cells of
// cellWidth x cellHeight: cols = max(1, width / max(1, cellWidth)), rows =
// max(1, height / max(1, cellHeight)), column = frame mod cols, row =
// min(frame / rows, rows - 1). A null picture counts as one cell.
struct SStripCell {
  int32_t column = 0;
  int32_t row = 0;
};
SStripCell GetStripCell(int32_t frame, const CPicture* picture, int32_t cellWidth, int32_t cellHeight);

// The settings of the setup list "SelectMessage", read once at construction.
struct SSelectMessageSettings {
  int32_t useScrollFlag = 0;
  int32_t optionOk = 0;
  int32_t backLogOk = 1;
  // The window while no time limit runs, and the one while a limit runs.
  struct SWindow {
    int32_t printFlag = 1;
    std::string fileName = "ta_win_select";
    int32_t printX = 0, printY = 400;
    int32_t sizeX = 800, sizeY = 200;
  };
  SWindow window;
  SWindow timeLimitWindow;
  int32_t backPrintMode = 0;  // 0 fill, 1 picture, 2 the story layers, other: left as it is
  int32_t backColor[3] = {0, 0, 0};
  std::string backFileName = "sel_bg";

  int32_t messagePrintX = 66;
  int32_t messagePrintY = 383;
  int32_t messageNextY = 30;
  int32_t messagePrintGyo = 4;
  int32_t fontSize = 24;
  std::string cursorFileName = "ta_select01";
  int32_t cursorSizeX = 469, cursorSizeY = 27;
  int32_t cursorDeltaX = -8, cursorDeltaY = -2;
  // The cursor animation: pattern count, frames per pattern, forth and back, cross-fade.
  struct SAnime {
    int32_t patternNumber = 8;
    int32_t frame = 1;
    int32_t reverse = 0;
    int32_t printType = 0;
  };
  SAnime anime;
  int32_t firstAppearType = 0;
  int32_t firstAppearTime = 10;
  int32_t clickingTime = 5;

  std::string backlogMessage;  // "#足選択肢" / "#fselect" by the text setting
  int32_t backlogMessageColor[3] = {64, 192, 255};
  int32_t backlogSelectColor[3] = {192, 232, 255};
  int32_t windowOffSound = -1;
  int32_t windowOnSound = -1;
  int32_t selectSound = 0;
  int32_t backlogSound = -1;

  int32_t timeLimitOptionOk = 0;
  int32_t timerPrintType = 1;  // 0 none, 1 colour bar, 2 picture bar, 3 frames, 4 cross-faded frames
  int32_t timerColor1[3] = {0, 255, 0};
  int32_t timerColor2[3] = {255, 0, 0};
  int32_t timerPicSizeX = 100, timerPicSizeY = 32;
  std::string fileNameTimer;
  int32_t timerPicNumber = 1;
  int32_t timerPrintX = 0, timerPrintY = 0;
  int32_t timerBarHoukou = 1;
  int32_t timerTimePrintFlag = 0;
  int32_t timerTimePrintX = 0, timerTimePrintY = 0;
  int32_t timerTimePrintX2 = 0, timerTimePrintY2 = 0;

  // The special layout: window cells at free positions for 1 .. useSpecialNumber choices.
  int32_t useSpecialNumber = 0;
  std::string filenameSpecialWindow;
  int32_t specialWindowSizeX = 800, specialWindowSizeY = 60;
  int32_t centeringFlag = 0;
  int32_t centerAreaSizeX = 800;
  SAnime specialAnime;
  std::string filenameSpecialCursor;
  int32_t specialMessagePrintX = 0, specialMessagePrintY = 0;
  int32_t specialFontSize = 24;
  int32_t specialCursorDeltaX = -8, specialCursorDeltaY = -2;
  int32_t specialCursorSizeX = 469, specialCursorSizeY = 27;
};

class CCommonSelectMessage : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 9;
  static constexpr int32_t kTextSlots = 64;
  static constexpr int32_t kTextBytes = 256;
  static constexpr int32_t kTextLimit = 254;
  static constexpr int32_t kEntryDelay = 3;

  // Reads the setup list "SelectMessage"; with "useScrollFlag" builds the page
  // buttons; every frame of the mode is drawn whole.
  explicit CCommonSelectMessage(CGameCallBack* game);
  ~CCommonSelectMessage() override;

  // --- overridden mode operations -------------------------------------------------
  int Calcu() override;
  int Print() override;
  int Init() override;
  // The overlays of other screens go with the window the player hid.
  bool HidesFreePrints() const override { return windowHidden != 0; }
  // Resumes the script in the case block of the result when the result is ready.
  void ReturnResult() override;
  // The screen row under the point (HitTest).
  int GetOnButton(int32_t x, int32_t y) override;
  // Moves the system pointer onto the centre of the row's cursor box.
  void MoveMouseToItem(int32_t row) override;
  // Frees the timer picture, the number displays and the special-layout tables.
  void End() override;
  // A blank line in white and the "backlogMessage" line in its colour.
  virtual void AddBacklogHeader();

  // --- filling (the game's side of the script's choice request) -------------------
  // Takes answers choices after headers header lines (texts: headers first, as
  // the slots keep them: each cut to 254 bytes); every text also goes to the
  // backlog in white, except the header lines of layout 2 in the special
  // layout. Counts are held so that headers + answers never exceed the 64
  // slots (the excess is dropped). The appear counter starts again. The
  // caller runs AddBacklogHeader first and SetTimeLimit after.
  void SetChoices(int32_t answers, int32_t headers, const std::vector<std::string>& texts, int32_t layout);
  // A negative limit names variable -limit (a negative value there: no limit);
  // the remaining time becomes the limit.
  void SetTimeLimit(int32_t limit, int32_t timeoutChoice);

  // --- layout ------------------------------------------------------------------------
  // 1 while the special layout applies: "useSpecialNumber" above 0, a nonzero
  // layout value and no more choices than the special tables hold.
  bool IsSpecialLayout() const;
  // Screen rows that can show a choice (K in the special layout, else
  // "messagePrintGyo" - H, at least 0).
  int32_t RowCount() const;
  // The scroll positions of the normal layout: max(1, K + H + 1 - messagePrintGyo).
  int32_t ScrollPositions() const;
  // Text position of screen row `row` of choices.
  SScreenPoint GetRowPosition(int32_t row) const;
  // The screen row whose cursor box holds the point, or -1.
  int32_t HitTest(int32_t x, int32_t y) const;
  // One header line (header nonzero: row is the header index) or one choice
  // row (row on screen, textRow the choice index).
  void PrintRow(int32_t row, int32_t textRow, int32_t header);
  void StepCursorAnime();
  // Auto mode off when the setting "auto ends at a choice" (210) is on.
  void StopAutoAtChoice();

  // --- what a saved game carries ------------------------------------------------------
  // Both counts, the four values (time limit, timeout choice, remaining time,
  // layout value) and the texts into and out of the game's record.
  // The next entry (the return from the system menu) shows the choice with its
  // window hidden, as the menu's "hide window" asks; any click shows it again.
  void HideWindowOnEntry() { hideOnEntry = 1; }
  void SaveStoryState(CGameCallBack::SStorySaveState* state) const;
  void LoadStoryState(const CGameCallBack::SStorySaveState& state);

  // The page buttons of the scrolling layout, null without them.
  CUpDownPager* Pager() const { return pager_; }

  // --- state (read by the game and its save glue) --------------------------------------
  SSelectMessageSettings settings;
  int32_t choiceCount = 0;   // K
  int32_t headerCount = 0;   // H
  int32_t layoutValue = 0;
  char texts[kTextSlots][kTextBytes] = {};

  int32_t hoveredRow = -1;
  int32_t previousHoveredRow = -1;
  int32_t keyCursorRow = -1;
  int32_t scrollOffset = 0;
  int32_t scrollPositions = 1;

  int32_t decided = 0;
  int32_t decisionCountdown = 0;
  int32_t result = 0;
  int32_t resultReady = 0;

  int32_t windowHidden = 0;
  int32_t hideOnEntry = 0;
  int32_t entryDelay = kEntryDelay;
  int32_t appearCounter = 0;

  int32_t animeCounter = 0;
  int32_t animeFrameNow = 0;
  int32_t animeNext = 0;
  int32_t animeBlend = 100;

  int32_t timeLimit = 0;       // milliseconds, 0 none
  int32_t timeoutChoice = 0;   // 1-based; may exceed K
  int32_t remainingTime = 0;   // milliseconds
  int32_t autoWalkCountdown = 0;
  int32_t windowOffMouseButton = 1;

  // What the choice showed when it was last drawn, and what lies under the
  // rows' cursor boxes (kept by the last whole frame).
  std::array<int32_t, 11> shownLook_{};
  std::array<int32_t, 11> Look() const;
  struct SRowBox {
    int32_t x = 0, y = 0, w = 0, h = 0;
    size_t at = 0;  // where its pixels start in underRows_
  };
  std::vector<SRowBox> rowBoxes_;
  std::vector<uint32_t> underRows_;
  bool rowsSaved_ = false;
  void PrintRows();
  bool TopLayerShown() const;
  void SaveUnderRows();
  void RedrawRow(int32_t row);

  int32_t exited = 0;          // the mode has left with its result; it waits for the next screen
  // The window picture is the base's second picture and the snapshot its
  // screen picture (both loaded on entry); windowLoaded: the window is there.
  int32_t windowLoaded = 0;
  CPicture* timerPicture = nullptr;       // owned: timer types 2-4
  CNumberPrint* timeNumbers[2] = {};      // owned, on cached strips
  // Borrowed from the game's system-picture cache.
  CPicture* cursorPicture = nullptr;
  CPicture* specialCursorPicture = nullptr;
  CPicture* specialWindowPicture = nullptr;
  // The special layout's tables: N x N positions (choice count n, choice j at
  // (n - 1) * N + j) and N variable numbers (-1 none).
  std::vector<int32_t> specialX;
  std::vector<int32_t> specialY;
  std::vector<int32_t> specialVars;

 protected:
  void ReadSettings();
  // Rows appearing: "firstAppearType" nonzero and the counter below "firstAppearTime".
  bool Appearing() const;
  // The settings of the layout in use.
  const SSelectMessageSettings::SAnime& Anime() const;
  int32_t TextSize() const;
  // The cursor box of screen row `row`: x, y, width, height.
  void CursorBox(int32_t row, int32_t* x, int32_t* y, int32_t* w, int32_t* h) const;
  // The last row the keys may reach.
  int32_t LastMovableRow() const;
  // The system sound of a "...Sound" value (sound value - 1; -1 none).
  void PlaySound(int32_t value);
  // Parts of Calcu.
  int KeyMovement();
  void HideWindow(bool fromBar);
  void Decide(int32_t k);
  int TimeOut();
  int LeaveForScreen(int32_t mode);
  // One step of the automatic choice walk: the chosen index.
  int32_t NextWalkChoice();
  // The dot lines after a decision.
  void AddDecisionLines();
  // Drawing parts.
  void PrintWindow();
  void PrintSpecialWindows();
  void PrintTimeLimit();
};

}  // namespace tsumugi
