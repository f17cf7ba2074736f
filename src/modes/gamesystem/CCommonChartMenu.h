// Mode 34, the route chart ("selectchart"): the story as a map of blocks
// joined by links, one chart at a time. The player scrolls and drags the map,
// changes charts through the tabs, chooses the next block (the story goes on
// there) or jumps back to a block seen before (the story restarts from that
// block's slot file). The script keeps the chart up to date: its user command
// for this mode records the block the story entered and opens the screen; six
// script functions mark parts seen, ask for percentages, unlock charts and
// open or close blocks without showing it.
//
// The object is split by concern: construction, entry and the displayed
// chart's set-up (CCommonChartMenuSetup.cpp); drawing
// (CCommonChartMenuPrint.cpp); input, leaving and the edit mode
// (CCommonChartMenuCalcu.cpp); the script interface, the game's hooks and the
// slot files (CCommonChartMenuScript.cpp). The layouts are CChartData, the
// progress tables CChartProgress, the slot files CChartSlotFile.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CCommonGeneral.h"
#include "data/CChartData.h"
#include "data/CChartProgress.h"

namespace tsumugi {

class CAnimePart;
class CCommonButtonGroup;
class CCommonRadioButtonGroup;
class CMessagePrinter;
class CNumberPrint;
class CPicture;

class CCommonChartMenu : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 34;
  static constexpr int32_t kFunctionCount = 6;
  // The frames the edit mode's save message stays.
  static constexpr int32_t kSaveMessageFrames = 70;

  // Block states for drawing and input.
  enum EBlockState {
    kUnseen = -1,
    kSeen = 0,
    kHovered = 1,
    kNextBlock = 2,
    kCurrent = 3,
    kCurrentHovered = 4,
    kClosed = 5,
  };

  // Per chart: what the setup list gives it.
  struct SChart {
    int32_t backCount = 2;
    int32_t backHeight = 0;
    int32_t sheetCount = 0;
    const char* miniMapBaseName = nullptr;
    int32_t basePrintX = 10, basePrintY = 300;
    int32_t mapPrintX = 0, mapPrintY = 30;
    int32_t mapSizeX = 120, mapSizeY = 180;
    int32_t driftSpeed = -1;
    int32_t markerX[2] = {}, markerY[2] = {};  // tab marker, states 1 and 2
  };

  explicit CCommonChartMenu(CGameCallBack* game);
  ~CCommonChartMenu() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  void ReturnResult() override;
  void End() override;
  void UserCommand(int32_t argc, const int32_t* argv) override;
  int UserFunction(int32_t type, int32_t argc, const int32_t* argv) override;
  void ResetModeData() override;
  void OnRestart() override;
  void ExitGame() override;
  void WriteExtData(uint8_t* buffer, int32_t index) override;
  void ReadExtData(const uint8_t* buffer, int32_t index) override;

  // --- set-up ----------------------------------------------------------------------
  // Loads and sets up the displayed chart.
  void SetupChart();

  // --- progress (the tables of CChartProgress, read through the script) ----------------
  int IsBlockOpen(int32_t id) const;
  int IsNextBlock(int32_t id) const;
  void MarkSeen(int32_t id, int32_t part);
  void UpdatePercent();
  void UpdateCompleteBits();
  // The slot file of the current block; 0 when it cannot be written (or
  // stands there and cannot be read, and is left as it is).
  int SaveSlotFile(int32_t returnToChart);
  // What the slot file of a block offers to a jump.
  enum ESlotFile { kSlotMissing, kSlotRefused, kSlotRestorable };
  // Reads the slot file of the block and checks it whole as the game would
  // restore it (CGameCallBack::CheckGameStatus); nothing is applied. A file
  // that is there but cannot be read, is cut short, is not a slot file or is
  // not restorable is refused, with the reason in *problem.
  ESlotFile CheckSlotFile(int32_t id, std::string* problem) const;
  // Restores the story from the slot file of the block: the game status, then
  // the variables, the route table and the open bits. A missing or refused
  // file changes nothing; kSlotRestorable when it was restored.
  ESlotFile LoadSlotFile(int32_t id);
  // A jump whose slot file is refused: the reason on the error lines, the
  // refusal box, the dialog closed; the chart stays. False when it may go.
  bool RefuseUnrestorableJump();
  void LoadSeenFile();
  void LoadPassedFile();
  // "mita.dat" and "tsuka.dat" written whole (at exit and with the system file).
  void SaveProgressFiles();

  // --- the script's blocks ---------------------------------------------------------------
  int32_t GetCurrentBlock() const;
  int32_t GetPreviousBlock() const;
  // The position of target among the links of block, -1 when it is none.
  int32_t FindLink(int32_t block, int32_t target) const;

  // --- hit tests (screen points) -----------------------------------------------------------
  int32_t HitChoice(int32_t x, int32_t y);
  int32_t HitDescription(int32_t x, int32_t y) const;
  int32_t HitAnyBlock(int32_t x, int32_t y) const;
  int32_t HitMiniMap(int32_t x, int32_t y) const;
  int EditCalcu();

  // --- state, for the game and the tests ---------------------------------------------------
  int32_t DisplayedChart() const { return displayedChart_; }
  int32_t EntryBlock() const { return entryBlock_; }
  int32_t HoveredBlock() const { return hovered_; }
  int32_t DescribedBlock() const { return described_; }
  int32_t DescriptionSide() const { return descSide_; }
  int32_t ChosenBlock() const { return chosen_; }
  int32_t Scroll() const { return scroll_; }
  int32_t MapHeight() const { return mapHeight_; }
  int32_t WindowPosition() const { return windowPosition_; }
  int32_t WindowHeight() const { return windowHeight_; }
  int32_t DragState() const { return dragState_; }
  int DialogOpen() const { return dialogOpen_; }
  int Leaving() const { return leave_; }
  int32_t PulseSize() const { return pulseSize_; }
  int32_t SaveMessageCountdown() const { return saveCountdown_; }
  int32_t ChartCount() const { return chartCount_; }
  int32_t BlockSize() const { return blockSize_; }
  int32_t NewMarkBits() const { return newMarkBits_; }
  // The tab of chart c: shown (available) and enabled.
  int TabShown(int32_t c) const;
  int TabEnabled(int32_t c) const;
  int32_t CellsPerRow() const { return cellsPerRow_; }
  int32_t CellsPerSheet() const { return cellsPerSheet_; }
  const SChart& ChartSetup(int32_t c) const { return charts_[static_cast<size_t>(c)]; }
  CChartData* Layout(int32_t c) const;
  CChartProgress& Progress() { return progress_; }
  const CChartProgress& Progress() const { return progress_; }
  // The drawing state of block b of the displayed chart (hovered: the hovered block).
  int32_t BlockState(int32_t b) const;
  // The screen centre of a block at map point (x, y).
  int32_t ScreenX(int32_t x) const { return x + slotAreaStartX_; }
  int32_t ScreenY(int32_t y) const { return y + slotAreaStartY_ - scroll_; }
  // The variable numbers the setup names (-1 when unknown or not used).
  int32_t SlotVar() const { return slotVar_; }
  int32_t WorkVar() const { return workVar_; }

 private:
  // --- set-up (CCommonChartMenuSetup.cpp) ---------------------------------------------------
  void ReadSettings();
  void ReadChartSetups();
  void MeasureCells();
  void CreatePictures();
  void ReadMiniMapSetup();
  void RegisterFunctions();
  void LoadTabPictures();
  void UpdateTabs();
  // A picture of its own: "sys\<name>" from the key, or the default name.
  CPicture* LoadOwnPicture(const char* key, const char* def, const char** nameOut = nullptr);

  // --- drawing (CCommonChartMenuPrint.cpp) -----------------------------------------------------
  void PrintBack();
  void PrintCentreTiles();
  void PrintLinks();
  void PrintMiniMap();
  void PrintBlockBacks();
  void PrintBlocks();
  void PrintBlock(int32_t b, int32_t state);
  void PrintPartMarks(int32_t b, int32_t state, int32_t sx, int32_t sy);
  void PrintDescription();
  void PrintEditInfo();
  // The stretch percent a block of that state is drawn at (100: unstretched).
  int32_t StatePercent(int32_t state) const;
  // The source offset into the stacked back pictures for the scroll.
  int32_t BackShift() const;
  // Whether the back pictures, stacked at the scroll, cover every pixel of the
  // screen: elsewhere what the chart draws goes over what it drew before.
  bool BacksCoverScreen() const;
  // The block's cell in the sheets: sheet index and source point; false without one.
  bool CellOf(int32_t id, CPicture** sheet, int32_t* sx, int32_t* sy) const;
  bool Visible(int32_t sx, int32_t sy) const;
  // A digest of what the chart shows beyond the parts that move of themselves.
  uint64_t Look() const;
  // The rectangles of the parts that move of themselves, listed as changed.
  void MarkMovingParts();
  // The centre tiles' vertical offset for the scroll.
  int32_t CentreOffset() const;
  // The runs of rows of the centre tile that show anything (centreRows_),
  // measured again when the tile's picture changed.
  void MeasureCentreRows();

  // --- input (CCommonChartMenuCalcu.cpp) ---------------------------------------------------------
  void ClampScroll();
  void ScrollChanged();
  void WindowChanged();
  void CentreOnCurrentBlock();
  bool InMapArea(int32_t x, int32_t y) const;
  bool OnBlock(int32_t b, int32_t px, int32_t py) const;
  int32_t Leave();
  int StepTabs(bool centre);
  int StepDrags();
  bool StartMiniMapDrag(int32_t y);

  // --- script (CCommonChartMenuScript.cpp) ----------------------------------------------------
  // The variable's value; 0 for an unknown variable (-1).
  int32_t ReadVar(int32_t var) const;
  void WriteVar(int32_t var, int32_t value);
  // The route byte of from for its link to `to`, when `to` is one of them.
  void RecordRoute(int32_t from, int32_t to);
  void SetDisplayedChartVar();

  // --- settings -----------------------------------------------------------------------------
  int32_t chartAngouFlag_ = 0;
  int32_t chartCount_ = 1;
  int32_t descMax_ = 3;
  int32_t basicChartCount_ = 1;
  int32_t blockSize_ = 1000;
  int32_t picLoadBackScript_ = 0;
  int32_t editMode_ = 0;
  int32_t savePrintChartFlag_ = 0;
  int32_t newMarkPrintFlag_ = 0;
  int32_t newMarkPrintX_ = 0, newMarkPrintY_ = 0;
  const char* tagNameChartSlot_ = nullptr;
  const char* tagNameBack_ = nullptr;
  const char* tagNameCenter_ = nullptr;
  int32_t centerPicLayer_ = 5;
  int32_t centerMulti_ = 200;
  int32_t slotSizeX_ = 200, slotSizeY_ = 50;
  int32_t slotAreaStartX_ = 200, slotAreaStartY_ = 0;
  int32_t slotAreaSizeX_ = 0, slotAreaSizeY_ = 0;
  int32_t bottomSpace_ = 60;
  int32_t selectSlotTransPercent_ = 80;
  int32_t selectOkSlotTransPercent_ = 80;
  int32_t buttonMulti_ = 140, buttonMultiCount_ = 40;
  int32_t selectButtonMulti_ = 140, selectButtonMulti2_ = 120;
  int32_t allClickOk_ = 1;
  int32_t dontRightMove_ = 0;
  int32_t mainCaptureOk_ = 1;
  int32_t capturePrintX_ = 0, capturePrintY_ = 0;
  int32_t captureReverse_ = 0;
  int32_t scrollSpeed_ = 20;
  int32_t autoNextOn_ = 0;
  int32_t autoJumpMiniWindow_ = 1;
  int32_t eraseButtonBack_ = 1;
  int32_t debugDontPrintButton_ = 0;
  int32_t compPrintX_ = 60, compPrintY_ = 5;
  int32_t compSizeX_ = 0, compSizeY_ = 0;
  int32_t compNextX_ = 0, compNextY_ = 0;
  int32_t compPercent_ = 20;
  int32_t tasseidoBaseX_ = 0, tasseidoBaseY_ = 0;
  int32_t tasseidoX_ = 80, tasseidoY_ = 34;
  int32_t totalTasseidoX_ = 80, totalTasseidoY_ = 20;
  int32_t lineColour_[5][3] = {{128, 180, 255}, {36, 99, 192}, {62, 85, 101}, {191, 217, 255}, {72, 148, 255}};
  int32_t lineColorCount_ = 20;
  int32_t upperDescX_ = 0, upperDescY_ = 0, lowerDescX_ = 0, lowerDescY_ = 0;
  int32_t descPrintX_ = 32, descPrintY_ = 16;
  int32_t descFontSize_ = 20, descNextY_ = 28;
  int32_t descColour_[3] = {255, 255, 255};
  int32_t miniButtonSizeX_ = 12, miniButtonSizeY_ = 3;
  int32_t miniButtonTime_ = 10;
  int32_t miniWindowUp_ = 15, miniWindowDown_ = 15;
  int32_t miniWindowSizeX_ = 0;
  int32_t miniWindowPrintX_ = 0, miniWindowPrintY_ = -15;
  int32_t miniWindowTime_ = 30, miniWindowPercent1_ = 30, miniWindowPercent2_ = 90;
  int32_t selectSound_ = -1, overSound_ = -1;
  int32_t warningPrintFlag_ = 1;
  const char* dialogFileName_ = nullptr;
  int32_t dialogX_ = 236, dialogY_ = 160;
  std::vector<SChart> charts_;

  // --- variables (-1: unknown or not used) ----------------------------------------------------
  int32_t slotVar_ = -1;
  int32_t workVar_ = -1;
  int32_t workVar2_ = -1;
  int32_t chartOpenVar_ = -1;
  int32_t newMarkVar_ = -1;
  int32_t percentVar_ = -1;
  int32_t checkCompVar_ = -1;

  // --- the charts and the progress ----------------------------------------------------------
  std::vector<std::unique_ptr<CChartData>> layouts_;
  CChartProgress progress_;
  int32_t cellsPerRow_ = 0, rowsPerSheet_ = 0, cellsPerSheet_ = 0;

  // --- pictures -----------------------------------------------------------------------------------
  std::vector<CPicture*> backs_;                  // slots 0-3: layers 0-3 (not owned); the rest owned
  std::vector<std::unique_ptr<CPicture>> ownBacks_;
  CPicture* centre_ = nullptr;                    // the centre layer's picture (not owned)
  std::vector<std::unique_ptr<CPicture>> sheets_;
  std::unique_ptr<CPicture> notSeen_, cursor_, compMark_, descWindow_, nowChart_, tasseido_;
  std::unique_ptr<CPicture> miniDots_, miniBase_, miniWindow_, capture_;
  std::unique_ptr<CNumberPrint> percentPrinter_;
  struct SMeasuredPicture {
    const CPicture* picture = nullptr;
    int32_t width = 0, height = 0;
    std::string name;
  } measuredCentre_;
  std::vector<std::pair<int32_t, int32_t>> centreRows_;  // first row, row count
  CMessagePrinter* printer_ = nullptr;  // the game's

  // --- parts ----------------------------------------------------------------------------------------
  std::unique_ptr<CCommonRadioButtonGroup> tabs_;
  std::unique_ptr<CCommonButtonGroup> dialog_;
  std::unique_ptr<CAnimePart> newMark_;
  std::vector<uint8_t> tabShown_, tabEnabled_;

  // --- screen state ------------------------------------------------------------------------------
  int32_t displayedChart_ = 0;
  int32_t currentChart_ = 0;
  int32_t entryBlock_ = 0;
  int32_t hovered_ = -1, previousHovered_ = -1;
  int32_t described_ = -1;
  int32_t descSide_ = 0;
  int32_t scroll_ = 0;
  int32_t mapHeight_ = 1860;
  int32_t drift_ = 0;
  int32_t windowHeight_ = 0, windowPosition_ = 0;
  int32_t dragState_ = 0;
  int32_t dragStartY_ = 0, dragStartScroll_ = 0, dragStartWindow_ = 0;
  int32_t blockDrag_ = -1, blockDragX_ = 0, blockDragY_ = 0, blockDragPointerX_ = 0, blockDragPointerY_ = 0;
  int32_t editDrag_ = -1, editDragX_ = 0, editDragY_ = 0, editDragPointerX_ = 0, editDragPointerY_ = 0;
  int32_t chosen_ = -1;
  int leave_ = 0;
  int dialogOpen_ = 0;
  int32_t saveCountdown_ = 0, savedChart_ = 0;
  int32_t pulseCounter_ = 0, pulseSize_ = 100, lineCounter_ = 0;
  int32_t blinkCounter_ = 0, blinkPhase_ = 0;
  int32_t miniWindowCounter_ = 0;
  int32_t newMarkBits_ = 0;
  int32_t newMarkValue_ = -1;
};

}  // namespace tsumugi
