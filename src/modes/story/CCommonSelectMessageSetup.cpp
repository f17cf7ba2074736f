// The choice mode's construction and settings, the filling of a choice, its
// entry and the hand-over of its state to and from a saved game.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/FixedTexts.h"
#include "base/TextCut.h"
#include "core/CGameCallBack.h"
#include "data/CBasicSetup.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "graphics/filters/CFillScreen.h"
#include "modes/story/CCommonSelectMessage.h"
#include "text/TextSettings.h"
#include "ui/CCommonButton.h"
#include "ui/CNumberPrint.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {

namespace {

// Each special table holds N x N positions: more layouts than this only cost memory.
constexpr int32_t kMostSpecialLayouts = CCommonSelectMessage::kTextSlots;
// Frames per animation step and the like are held to sane sizes.
constexpr int32_t kMostCount = 1000000;

// Surplus arguments to snprintf are ignored, so a format with a single %d can be used with b left
// at 0. The result is cut at 95 characters, so long formats cannot run past the buffer.
std::string Numbered(const char* format, int32_t a, int32_t b = 0) {
  char key[96];
  std::snprintf(key, sizeof key, format, a, b);
  return key;
}

}  // namespace

// The steps build on each other: the setup list is loaded before ReadSettings() looks its keys up,
// and the back log flag and the page buttons depend on the settings read there. With no
// "SelectMessage" list nothing is loaded, and ReadSettings() still runs to derive the values that
// follow from others.
CCommonSelectMessage::CCommonSelectMessage(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  drawsByDirtyRects_ = 1;
  if (SetupListPresent("SelectMessage")) LoadSetupList("SelectMessage", 128);
  ReadSettings();
  // Then the base's tables of disabled in-game buttons and its fades.
  ReadDisableQuickButton();
  ReadDisableFreeButton();
  ReadFadeSetup();
  if (game_) {
    windowOffMouseButton = game_->Config().windowOffMouseButton;
    // Reads backLogOk after ReadSettings() may have forced it on through optionOk.
    if (settings.backLogOk) game_->SetBackLogModeFlag(kModeNumber, 1);
  }
  if (settings.useScrollFlag) {
    CreateUpDownButton();
    // The mode draws the whole screen itself: the page buttons put nothing back.
    if (pager_) {
      for (CCommonButton* button : pager_->buttons) {
        if (button) button->backPicture = nullptr;
      }
    }
  }
  // The mode draws itself whole whenever what it shows changes, and nothing
  // while it stands still, whatever "mustAllPrintFlag" says.
  mustAllPrintFlag_ = 0;
  appearCounter = 0;
}

// End() may already have run by the time of destruction; it nulls what it frees, so running it
// again does nothing more.
CCommonSelectMessage::~CCommonSelectMessage() { End(); }

// Frees what ReadSettings() allocated: the timer picture and the two time counters, which go
// through their own Delete(). The cursor and window pictures that Init() gets from the game are
// not touched here.
void CCommonSelectMessage::End() {
  delete timerPicture;
  timerPicture = nullptr;
  // The loop variable is a reference to the pointer, so setting it to null clears the array
  // element itself and not a copy.
  for (CNumberPrint*& numbers : timeNumbers) {
    if (numbers) numbers->Delete();
    numbers = nullptr;
  }
  specialX.clear();
  specialY.clear();
  specialVars.clear();
}

// Reads top to bottom, and the order is part of the meaning: a field gets its default first, often
// from a field read earlier, and the list may then replace it. Moving a block above the one it
// copies from would give it stale defaults. It allocates timerPicture and timeNumbers without
// looking at old values, so End() has to come between two runs.
void CCommonSelectMessage::ReadSettings() {
  SSelectMessageSettings& s = settings;
  auto get = [this](const char* key, int32_t* value) { GetSetupInt(value, key); };
  auto text = [this](const char* key, std::string* value) {
    const char* t = nullptr;
    // The text is copied into the setting's own string; a key that is absent leaves the default in
    // place.
    if (GetSetupString(&t, key) && t) *value = t;
  };
  auto colour = [&](const char* r, const char* g, const char* b, int32_t* c) {
    get(r, &c[0]);
    get(g, &c[1]);
    get(b, &c[2]);
  };
  auto window = [&](const char* prefix, SSelectMessageSettings::SWindow* w) {
    const std::string p = prefix;
    get((p + "PrintFlag").c_str(), &w->printFlag);
    // A window that is switched off keeps whatever its other fields held, since their keys are not
    // read at all.
    if (!w->printFlag) return;
    text((p + "FileName").c_str(), &w->fileName);
    get((p + "PrintX").c_str(), &w->printX);
    get((p + "PrintY").c_str(), &w->printY);
    get((p + "SizeX").c_str(), &w->sizeX);
    get((p + "SizeY").c_str(), &w->sizeY);
  };
  auto anime = [&](const char* prefix, SSelectMessageSettings::SAnime* a) {
    const std::string p = prefix;
    get((p + "PatternNumber").c_str(), &a->patternNumber);
    get((p + "Frame").c_str(), &a->frame);
    get((p + "Reverse").c_str(), &a->reverse);
    get((p + "PrintType").c_str(), &a->printType);
    // Zero or negative counts become 1, so an animation has at least one pattern and lasts at
    // least one frame.
    a->patternNumber = std::clamp(a->patternNumber, 1, kMostCount);
    a->frame = std::clamp(a->frame, 1, kMostCount);
  };

  get("useScrollFlag", &s.useScrollFlag);
  get("optionOk", &s.optionOk);
  get("backLogOk", &s.backLogOk);
  // Done after both keys are read, so optionOk wins even over an explicit backLogOk of 0.
  if (s.optionOk) s.backLogOk = 1;
  window("window", &s.window);
  // The time-limit window starts as a full copy of the ordinary one, print flag included, so the
  // list needs to name only the keys in which the two differ.
  s.timeLimitWindow = s.window;
  window("timeLimitWindow", &s.timeLimitWindow);
  get("backPrintMode", &s.backPrintMode);
  if (s.backPrintMode == 0) {
    colour("backColorR", "backColorG", "backColorB", s.backColor);
    // A green of -1 takes the red value, then a blue of -1 takes the green as it stands by then.
    // So 40, -1, -1 becomes 40, 40, 40, and 40, 80, -1 becomes 40, 80, 80. Swapping the two lines
    // would let -1 through to blue.
    if (s.backColor[1] == -1) s.backColor[1] = s.backColor[0];
    if (s.backColor[2] == -1) s.backColor[2] = s.backColor[1];
  } else if (s.backPrintMode == 1) {
    text("backFileName", &s.backFileName);
  }

  get("messagePrintX", &s.messagePrintX);
  get("messagePrintY", &s.messagePrintY);
  get("messageNextY", &s.messageNextY);
  get("messagePrintGyo", &s.messagePrintGyo);
  // There are never more visible rows than text slots to fill them.
  s.messagePrintGyo = std::clamp(s.messagePrintGyo, 0, kTextSlots);
  get("fontSize", &s.fontSize);
  text("cursorFileName", &s.cursorFileName);
  get("cursorSizeX", &s.cursorSizeX);
  get("cursorSizeY", &s.cursorSizeY);
  get("cursorDeltaX", &s.cursorDeltaX);
  get("cursorDeltaY", &s.cursorDeltaY);
  anime("anime", &s.anime);
  get("firstAppearType", &s.firstAppearType);
  if (s.firstAppearType != 0) get("firstAppearTime", &s.firstAppearTime);
  get("clickingTime", &s.clickingTime);

  // The default heading depends on the text mode and is set first, so that a "backlogMessage"
  // entry can still replace it.
  s.backlogMessage = TextSettings.DoubleByte() ? FixedText(EFixedText::kChoiceBackLogHeading) : "#fselect";
  text("backlogMessage", &s.backlogMessage);
  colour("backlogMessageColorR", "backlogMessageColorG", "backlogMessageColorB", s.backlogMessageColor);
  colour("backlogSelectColorR", "backlogSelectColorG", "backlogSelectColorB", s.backlogSelectColor);
  get("windowOffSound", &s.windowOffSound);
  get("windowOnSound", &s.windowOnSound);
  get("selectSound", &s.selectSound);
  get("backlogSound", &s.backlogSound);

  get("timeLimitOptionOk", &s.timeLimitOptionOk);
  get("timerPrintType", &s.timerPrintType);
  // Type 1 needs two colours and a size from the list; types 2 to 4 work from a picture, whose own
  // size serves as the default.
  if (s.timerPrintType == 1) {
    colour("timerColorR1", "timerColorG1", "timerColorB1", s.timerColor1);
    colour("timerColorR2", "timerColorG2", "timerColorB2", s.timerColor2);
    get("timerPicSizeX", &s.timerPicSizeX);
    get("timerPicSizeY", &s.timerPicSizeY);
  } else if (s.timerPrintType >= 2 && s.timerPrintType <= 4) {
    text("fileNameTimer", &s.fileNameTimer);
    if (!s.fileNameTimer.empty()) {
      timerPicture = new CPicture();
      // A failed load keeps the object but marks it as not loaded, which makes the default sizes
      // below 0.
      if (!timerPicture->LoadDWQ(("sys\\" + s.fileNameTimer).c_str())) timerPicture->loaded = 0;
    }
    // Must come before the two size keys are read, or the picture's size would overwrite what the
    // list asks for.
    s.timerPicSizeX = timerPicture && timerPicture->loaded ? timerPicture->width : 0;
    s.timerPicSizeY = timerPicture && timerPicture->loaded ? timerPicture->height : 0;
    get("timerPicSizeX", &s.timerPicSizeX);
    get("timerPicSizeY", &s.timerPicSizeY);
    get("timerPicNumber", &s.timerPicNumber);
    s.timerPicNumber = std::clamp(s.timerPicNumber, 1, kMostCount);
  }
  if (s.timerPrintType >= 1 && s.timerPrintType <= 4) {
    get("timerPrintX", &s.timerPrintX);
    get("timerPrintY", &s.timerPrintY);
  }
  get("timerBarHoukou", &s.timerBarHoukou);
  get("timerTimePrintFlag", &s.timerTimePrintFlag);
  // Any flag other than 0 creates the first counter; 3 and above add a second one beside it.
  if (s.timerTimePrintFlag != 0) {
    int32_t sizeX = 16, sizeY = 16, keta = 3, nextX = CNumberPrint::kStepIsWidth, left = 0, zero = 0;
    std::string strip;
    get("timerTimeFontSizeX", &sizeX);
    get("timerTimeFontSizeY", &sizeY);
    text("fileNameTimerTime", &strip);
    get("timerTimeKeta", &keta);
    get("timerTimeFontNextX", &nextX);
    get("timerTimeLeftFlag", &left);
    get("timerTimeUpzeroFlag", &zero);
    get("timerTimePrintX", &s.timerTimePrintX);
    get("timerTimePrintY", &s.timerTimePrintY);
    // Ten digits are enough for any 32-bit value.
    keta = std::clamp(keta, 0, 10);
    // The special step value is resolved only after the list is read, so it means the digit width
    // whether it came from the default or from the list, and it follows a changed
    // timerTimeFontSizeX.
    if (nextX == CNumberPrint::kStepIsWidth) nextX = sizeX;
    CPicture* picture = game_ && !strip.empty() ? game_->GetSystemPicture(strip.c_str(), 0) : nullptr;
    timeNumbers[0] = new CNumberPrint();
    timeNumbers[0]->Set(picture, sizeX, sizeY, keta, nextX, zero, left);
    // The flag also sets the second counter's default digit count, as flag minus 2: 3 gives one
    // digit, 4 gives two. The key timerTimeKeta2 can override it.
    if (s.timerTimePrintFlag >= 3) {
      int32_t sizeX2 = sizeX, sizeY2 = sizeY, keta2 = s.timerTimePrintFlag - 2, left2 = 0, zero2 = 0;
      std::string strip2;
      get("timerTimeFontSizeX2", &sizeX2);
      get("timerTimeFontSizeY2", &sizeY2);
      text("fileNameTimerTime2", &strip2);
      get("timerTimeKeta2", &keta2);
      // Declared only after timerTimeFontSizeX2 is read, so that the default step follows the
      // final width.
      int32_t nextX2 = sizeX2;
      get("timerTimeFontNextX2", &nextX2);
      if (nextX2 == CNumberPrint::kStepIsWidth) nextX2 = sizeX2;
      get("timerTimeLeftFlag2", &left2);
      get("timerTimeUpzeroFlag2", &zero2);
      // By default the second counter starts where the first one's digits end: at x 100 with 3
      // digits of width 16 it begins at 100 + 3 * 16 = 148, on the same line.
      s.timerTimePrintX2 = s.timerTimePrintX + keta * sizeX;
      s.timerTimePrintY2 = s.timerTimePrintY;
      get("timerTimePrintX2", &s.timerTimePrintX2);
      get("timerTimePrintY2", &s.timerTimePrintY2);
      keta2 = std::clamp(keta2, 0, 10);
      CPicture* picture2 = game_ && !strip2.empty() ? game_->GetSystemPicture(strip2.c_str(), 0) : nullptr;
      timeNumbers[1] = new CNumberPrint();
      timeNumbers[1]->Set(picture2, sizeX2, sizeY2, keta2, nextX2, zero2, left2);
    }
  }

  get("useSpecialNumber", &s.useSpecialNumber);
  s.useSpecialNumber = std::clamp(s.useSpecialNumber, 0, kMostSpecialLayouts);
  // The special layout inherits from the ordinary settings, so these copies have to stay below the
  // code that reads those and above the special keys that may override them.
  s.specialAnime = s.anime;
  s.specialFontSize = s.fontSize;
  s.specialCursorDeltaX = s.cursorDeltaX;
  s.specialCursorDeltaY = s.cursorDeltaY;
  s.specialCursorSizeX = s.cursorSizeX;
  s.specialCursorSizeY = s.cursorSizeY;
  const int32_t n = s.useSpecialNumber;
  if (n > 0) {
    text("filenameSpecialWindow", &s.filenameSpecialWindow);
    get("specialWindowSizeX", &s.specialWindowSizeX);
    get("specialWindowSizeY", &s.specialWindowSizeY);
    get("centeringFlag", &s.centeringFlag);
    // Centring uses the window's width unless centring is on and the list names another area.
    s.centerAreaSizeX = s.specialWindowSizeX;
    if (s.centeringFlag) get("centerAreaSizeX", &s.centerAreaSizeX);
    specialX.assign(static_cast<size_t>(n) * n, 0);
    specialY.assign(static_cast<size_t>(n) * n, 0);
    // Positions lie in an n by n table, one row for each count, with entry j of that row at (count
    // - 1) * n + (j - 1). With n = 4, the key "specialWindow3printX2" goes to index 2 * 4 + 1 = 9.
    // Only j up to count is filled; the rest of each row stays 0.
    for (int32_t count = 1; count <= n; ++count) {
      for (int32_t j = 1; j <= count; ++j) {
        const size_t at = static_cast<size_t>(count - 1) * n + (j - 1);
        specialY[at] = s.specialWindowSizeY * (count - 1);
        get(Numbered("specialWindow%dprintX%d", count, j).c_str(), &specialX[at]);
        get(Numbered("specialWindow%dprintY%d", count, j).c_str(), &specialY[at]);
      }
    }
    // -1 means that the window has no variable. It stays when the name is absent or empty, or when
    // there is no game to look it up in.
    specialVars.assign(static_cast<size_t>(n), -1);
    for (int32_t j = 1; j <= n; ++j) {
      const char* name = nullptr;
      if (GetSetupString(&name, Numbered("specialWindowVarName%d", j).c_str()) && name && name[0] && game_) {
        specialVars[j - 1] = game_->GetVarNumber(name);
      }
    }
    anime("specialAnime", &s.specialAnime);
    // Without a cursor file of its own the special layout uses the ordinary cursor's file.
    s.filenameSpecialCursor = s.cursorFileName;
    text("filenameSpecialCursor", &s.filenameSpecialCursor);
    get("specialmessagePrintX", &s.specialMessagePrintX);
    get("specialmessagePrintY", &s.specialMessagePrintY);
    get("specialFontSize", &s.specialFontSize);
    get("specialCursorDeltaX", &s.specialCursorDeltaX);
    get("specialCursorDeltaY", &s.specialCursorDeltaY);
    get("specialCursorSizeX", &s.specialCursorSizeX);
    get("specialCursorSizeY", &s.specialCursorSizeY);
  }

  // The mode base's key movement switches.
  keyMoveEnable_ = keyMoveUpDownEnable_ = keyMoveLeftRightEnable_ = 1;
  get("keyMoveEnable", &keyMoveEnable_);
  get("keyMoveUpDownEnable", &keyMoveUpDownEnable_);
  get("keyMoveLeftRightEnable", &keyMoveLeftRightEnable_);
}

// --- filling -----------------------------------------------------------------------------

void CCommonSelectMessage::AddBacklogHeader() {
  if (!game_) return;
  // A line of a single space goes in ahead of the heading and sets this choice apart from what the
  // log already holds. In double-byte mode the space is a full-width one.
  const std::string blank = TextSettings.DoubleByte() ? FixedText(EFixedText::kFullWidthSpace) : " ";
  game_->AddBackLog(blank.c_str(), 255, 255, 255);
  const int32_t* c = settings.backlogMessageColor;
  game_->AddBackLog(settings.backlogMessage.c_str(), c[0], c[1], c[2]);
}

// The texts arrive as one list, headers first and answers after them: with 1 header and 3 answers,
// texts[0] is the header and texts[1] to texts[3] are the answers. Entries missing from the list
// become empty strings, and surplus ones are ignored.
void CCommonSelectMessage::SetChoices(int32_t answers, int32_t headers, const std::vector<std::string>& given,
                                      int32_t layout) {
  headerCount = std::clamp(headers, 0, kTextSlots);
  // Headers claim their slots first and answers get what is left, so the two together never exceed
  // kTextSlots.
  choiceCount = std::clamp(answers, 0, kTextSlots - headerCount);
  layoutValue = layout;
  std::memset(texts, 0, sizeof texts);
  // In special layout 2 the headers are still stored in texts but are not written to the back log.
  const bool headersOutOfBacklog = settings.useSpecialNumber > 0 && layout == 2;
  for (int32_t i = 0; i < headerCount + choiceCount; ++i) {
    const char* t = static_cast<size_t>(i) < given.size() ? given[static_cast<size_t>(i)].c_str() : "";
    CopyCp932Cut(texts[i], kTextBytes, t, kTextLimit);
    // The log receives the cut copy, so it holds the same text as the slot.
    if (game_ && !(i < headerCount && headersOutOfBacklog)) game_->AddBackLog(texts[i], 255, 255, 255);
  }
  appearCounter = 0;
  resultReady = 0;
  exited = 0;
}

// --- entry -------------------------------------------------------------------------------

int CCommonSelectMessage::Init() {
  // -1 stands for no row under the mouse.
  hoveredRow = previousHoveredRow = -1;
  decided = 0;
  exited = 0;
  entryDelay = kEntryDelay;
  autoWalkCountdown = game_ ? game_->Config().autoDebugWait : 0;
  // hideOnEntry works once: it is taken over here and cleared, so the next entry starts with the
  // window visible unless someone sets it again.
  windowHidden = hideOnEntry;
  hideOnEntry = 0;
  animeCounter = animeFrameNow = animeNext = 0;
  animeBlend = 100;
  if (game_) game_->InitGameButtons();

  if (settings.useScrollFlag) {
    scrollOffset = 0;
    // Counted again at each entry and given to the pager before its Init(), which therefore starts
    // on page 0 with this choice's page count.
    scrollPositions = ScrollPositions();
    if (pager_) {
      pager_->page = 0;
      pager_->pageCount = scrollPositions;
      pager_->Init();
    }
    ReloadUpDownButtonPicture();
  } else {
    scrollOffset = 0;
  }

  // The pictures are fetched at the first entry and the pointers kept, so later entries skip the
  // lookup.
  if (game_ && !cursorPicture) cursorPicture = game_->GetSystemPicture(settings.cursorFileName.c_str(), 0);
  if (settings.useSpecialNumber > 0 && game_) {
    if (!specialCursorPicture) {
      specialCursorPicture = game_->GetSystemPicture(settings.filenameSpecialCursor.c_str(), 0);
    }
    if (!specialWindowPicture && !settings.filenameSpecialWindow.empty()) {
      specialWindowPicture = game_->GetSystemPicture(settings.filenameSpecialWindow.c_str(), 0);
    }
  }

  // The window picture of this choice: the time-limit window while a limit runs.
  windowLoaded = 0;
  // timeLimit has to be set before Init() runs, because the window is picked here once for the
  // whole choice.
  const SSelectMessageSettings::SWindow& w = timeLimit > 0 ? settings.timeLimitWindow : settings.window;
  if (w.printFlag && workPicture_) {
    // windowLoaded stays 0 when the window is switched off or its file fails to load.
    windowLoaded = workPicture_->LoadDWQ(("sys\\" + w.fileName).c_str()) ? 1 : 0;
  }

  // The background, then the snapshot of the screen that every frame puts back.
  if (settings.backPrintMode == 0) {
    if (TheFillScreen) TheFillScreen->Apply(settings.backColor[0], settings.backColor[1], settings.backColor[2]);
  } else if (settings.backPrintMode == 1 && screenPicture_) {
    // screenPicture_ does double duty: it first holds the background file while that is put on the
    // screen, then takes the snapshot below. If the file fails to load, the screen stays as it was
    // and that is what gets captured.
    if (screenPicture_->LoadDWQ(("sys\\" + settings.backFileName).c_str())) screenPicture_->PutAll(0, 0, 0);
  }
  if (screenPicture_) {
    // Brought to screen size before the capture, whatever size the background file had.
    screenPicture_->Resize(ScreenPixels.width, ScreenPixels.height);
    screenPicture_->GetScreen();
  }
  if (game_) game_->RestartSound();
  keyCursorRow = -1;
  return -1;
}

// --- what a saved game carries --------------------------------------------------------------

void CCommonSelectMessage::SaveStoryState(CGameCallBack::SStorySaveState* state) const {
  // LoadStoryState() reads these fields back by position, so a change to the order of choiceValues
  // must be made in both methods and alters the meaning of existing saves.
  if (!state) return;
  state->choiceTextCount = choiceCount;
  state->choiceSecondCount = headerCount;
  state->choiceValues[0] = timeLimit;
  state->choiceValues[1] = timeoutChoice;
  state->choiceValues[2] = remainingTime;
  state->choiceValues[3] = layoutValue;
  // The copy below takes the size of texts, so a change of slot count or slot size on one side
  // only has to stop the build.
  static_assert(sizeof state->texts == sizeof texts, "the record holds the choice texts");
  std::memcpy(state->texts, texts, sizeof texts);
}

// Restores the choice under the same limits as SetChoices(), with headers clamped first and
// answers to the remaining slots, but writes nothing to the back log.
void CCommonSelectMessage::LoadStoryState(const CGameCallBack::SStorySaveState& state) {
  headerCount = std::clamp(state.choiceSecondCount, 0, kTextSlots);
  choiceCount = std::clamp(state.choiceTextCount, 0, kTextSlots - headerCount);
  // All slots are copied, including those beyond the counts, and each passes the same length cut
  // as in SetChoices().
  for (int32_t i = 0; i < kTextSlots; ++i) CopyCp932Cut(texts[i], kTextBytes, state.texts[i], kTextLimit);
  // The limit was stored as milliseconds; a value from a damaged file never
  // names a variable.
  SetTimeLimit(std::max(0, state.choiceValues[0]), state.choiceValues[1]);
  // Has to follow SetTimeLimit(), since the upper bound is this choice's limit. With a limit of
  // 5000, a stored 7200 becomes 5000 and a negative value becomes 0; without a limit the result is
  // 0.
  remainingTime = std::clamp(state.choiceValues[2], 0, timeLimit);
  layoutValue = state.choiceValues[3];
  appearCounter = 0;
  decided = 0;
  resultReady = 0;
  exited = 0;
}

}  // namespace tsumugi
