// The route chart's construction (its setup list "selectchart", the layouts,
// the progress tables and their files, the pictures and parts, the script
// functions), its entry and the set-up of the displayed chart.
#include <algorithm>
#include <cstdio>
#include <string>

#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "data/CChartSlotFile.h"
#include "data/HostPath.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "graphics/ScreenPixels.h"
#include "host/Host.h"
#include "modes/gamesystem/CCommonChartMenu.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CAnimePart.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"
#include "ui/CCommonRadioButton.h"
#include "ui/CCommonRadioButtonGroup.h"
#include "ui/CNumberPrint.h"

namespace tsumugi {
namespace {

// Limits chartListNumber. ReadSettings also keeps the count at 1 or more, and code that reads
// charts_[0] without a test relies on that.
constexpr int32_t kMaxCharts = 100;
// Caps the backs of one chart, whether the setup gives them as a count or as a height in pixels.
constexpr int32_t kMaxBackPictures = 64;
constexpr int32_t kLayerSlots = 4;  // back slots taken from layers 0-3

// The result is cut at 159 characters. A format with one placeholder ignores b, while
// Numbered("grow%dButton%dPrintX", 2, 1) gives "grow2Button1PrintX".
std::string Numbered(const char* format, int32_t a, int32_t b = 0) {
  char key[160];
  std::snprintf(key, sizeof key, format, a, b);
  return key;
}

// "sys\<name>".
std::string SysName(const char* name) { return std::string("sys\\") + (name ? name : ""); }

// "sys\<tag><a>_<b>", or "sys\<tag><a>" without b.
std::string PictureName(const char* tag, int32_t a, int32_t b = 0) {
  // PictureName("chart_back", 3, 2) gives "sys\chart_back3_2" and PictureName("ta_chart_center",
  // 3) gives "sys\ta_chart_center3". As 0 means that b is absent, callers count b from 1.
  std::string name = SysName(tag) + std::to_string(a);
  if (b > 0) {
    name += '_';
    name += std::to_string(b);
  }
  return name;
}

// A null or unloaded picture measures 0, so the positions and sizes that default to a picture's
// measure still get a value.
int32_t Width(const std::unique_ptr<CPicture>& p) { return p && p->loaded ? p->width : 0; }
int32_t Height(const std::unique_ptr<CPicture>& p) { return p && p->loaded ? p->height : 0; }

}  // namespace

// The order of the steps matters. The setup list comes first because every setting is read from
// it, then the settings, which fix chartCount_ and the cell size, then the layouts, then the
// charts' own settings. MeasureCells needs all of these, and the back slots need the backCount of
// each chart.
CCommonChartMenu::CCommonChartMenu(CGameCallBack* game) : CCommonGeneral(game) {
  // Mode number, setup list and back script.
  modeNumber_ = kModeNumber;
  // Composed by its changes: see the drawing.
  drawsByDirtyRects_ = 1;
  LoadSetupListIfShipped(this, "selectchart", 64);
  ReadBackScriptSetup();
  // The settings, and a folder for each chart's slot files.
  ReadSettings();
  for (int32_t c = 0; c < chartCount_; ++c) MakeGameFolder(CChartSlotFile::FolderName(c), EPathUse::kPlayerData);
  // The layouts, and their labels as variables.
  layouts_.clear();
  for (int32_t c = 0; c < chartCount_; ++c) {
    auto layout = std::make_unique<CChartData>();
    layout->Load(c, chartAngouFlag_, descMax_);
    for (int32_t b = 0; game_ && b < layout->BlockCount(); ++b) {
      const char* label = layout->LabelText(b);
      if (!label) continue;
      // GetVarNumber answers -1 for a label that names no variable. The block then keeps the
      // variable its layout gave it.
      const int32_t var = game_->GetVarNumber(label);
      if (var != -1) layout->Block(b).variable = var;
    }
    layouts_.push_back(std::move(layout));
  }
  // Each chart's settings, and the cells' sizes.
  ReadChartSetups();
  MeasureCells();
  // The tabs, one shared picture each.
  tabs_ = std::make_unique<CCommonRadioButtonGroup>(setupList_, "grow", nullptr, chartCount_);
  // The tabs take the common pictures from number 2 on, because the dialog's two buttons take 0
  // and 1. Chart 1's tab has picture 2, chart 2's has picture 3.
  for (int32_t c = 0; c < chartCount_; ++c) tabs_->SetPicture(GetCommonPicture(c + 2), c, -1);
  // Both lists start with every tab on. UpdateTabs puts in the real states at each entry.
  tabShown_.assign(static_cast<size_t>(chartCount_), 1);
  tabEnabled_.assign(static_cast<size_t>(chartCount_), 1);
  // The progress tables and the player's two files.
  std::vector<const CChartData*> layouts;
  // These are borrowed pointers in chart order. The layouts themselves stay owned by layouts_.
  for (const auto& layout : layouts_) layouts.push_back(layout.get());
  progress_.Create(layouts, blockSize_);
  LoadSeenFile();
  LoadPassedFile();
  UpdatePercent();
  // The back slots and the centre tile.
  CAllEffectHolder* holder = game_ ? game_->GetEffectHolder() : nullptr;
  CAllEffect* manager = holder ? holder->manager : nullptr;
  // One set of slots serves all charts, so it is as long as the largest backCount and never
  // shorter than the four layers. SetupChart refills it for the chart being shown.
  int32_t slots = kLayerSlots;
  for (const SChart& chart : charts_) slots = std::max(slots, chart.backCount);
  backs_.assign(static_cast<size_t>(slots), nullptr);
  for (int32_t i = 0; i < slots; ++i) {
    // The first four slots borrow the effect manager's layer pictures. Later slots, and any layer
    // that can't be had, get a picture owned by ownBacks_, so no entry of backs_ stays null and
    // SetupChart can load into them without a test.
    CPicture* layer = i < kLayerSlots && manager ? manager->GetLayerPicture(i) : nullptr;
    if (!layer) {
      ownBacks_.push_back(std::make_unique<CPicture>());
      layer = ownBacks_.back().get();
    }
    backs_[static_cast<size_t>(i)] = layer;
  }
  // This picture is borrowed too, and it is null without an effect manager. The default layer 5
  // lies outside layers 0-3, which the backs take.
  centre_ = manager ? manager->GetLayerPicture(std::clamp(centerPicLayer_, 0, 31)) : nullptr;
  // The variables the chart hands its results in, and the message printer.
  if (game_) {
    slotVar_ = game_->GetVarNumber(SetupTextOr(this, "slotVarName", FixedText(EFixedText::kChartSlotVarName).c_str()));
    workVar_ = game_->GetVarNumber(SetupTextOr(this, "workVarName", FixedText(EFixedText::kChartWorkVarName).c_str()));
    if (savePrintChartFlag_)
      workVar2_ =
          game_->GetVarNumber(SetupTextOr(this, "workVarName2", FixedText(EFixedText::kChartWorkVarName2).c_str()));
    printer_ = game_->GetMessagePrinter();
  }
  // The edit mode's backups of every layout.
  if (editMode_ == 2) {
    MakeGameFolder("chart\\bak", EPathUse::kGameData);
    SLocalTime now;
    // Without a host clock the backups are made with a default SLocalTime.
    if (Host().clock) now = Host().clock->LocalTime();
    for (const auto& layout : layouts_) layout->Backup(now);
  }
  // The pictures.
  CreatePictures();
  // The chart's share of a save slot.
  if (game_) game_->SetChartAutoExtData(kModeNumber, progress_.ExtDataSize());
  // The script functions, and the music, fade and button keys.
  RegisterFunctions();
  ReadBGMSetup();
  ReadFadeSetup();
  ReadDisableQuickButton();
}

// The player's progress is written before the parts are released. The call names this class's End
// outright, since a virtual call from a destructor would not reach a derived class either.
CCommonChartMenu::~CCommonChartMenu() {
  SaveProgressFiles();
  CCommonChartMenu::End();
}

// A second call finds null pointers and empty lists and does nothing, which matters because the
// destructor calls this again after any earlier End.
void CCommonChartMenu::End() {
  if (tabs_) tabs_->Release();
  tabs_.reset();
  if (dialog_) dialog_->Release();
  dialog_.reset();
  newMark_.reset();
  percentPrinter_.reset();
  sheets_.clear();
  // backs_ mixes borrowed layer pictures with pointers into ownBacks_. It is emptied before
  // ownBacks_ frees its pictures, so no dangling pointer is left in it.
  backs_.clear();
  ownBacks_.clear();
  centre_ = nullptr;
}

// A key missing from the setup list takes the default given here. Some defaults use settings read
// just before, so the order counts: chartCount_ before basicChartCount_, the slot area's start
// before its size, the font size before the line step.
void CCommonChartMenu::ReadSettings() {
  // Used only for the default size of the slot area, when the screen size is not yet positive.
  const int32_t w = ScreenPixels.width > 0 ? ScreenPixels.width : 800;
  const int32_t h = ScreenPixels.height > 0 ? ScreenPixels.height : 600;
  auto get = [this](const char* key, int32_t def) { return SetupIntOr(this, key, def); };
  chartAngouFlag_ = get("chartAngouFlag", 0);
  chartCount_ = std::clamp(get("chartListNumber", 1), 1, kMaxCharts);
  descMax_ = std::clamp(get("chartDescMax", 3), 0, 100);
  basicChartCount_ = std::clamp(get("basicChartNumber", chartCount_), 0, chartCount_);
  // The variable is looked up only if some charts are not basic ones. A negative chartOpenVar_
  // makes UpdateTabs treat every chart as available.
  if (game_ && basicChartCount_ < chartCount_)
    chartOpenVar_ =
        game_->GetVarNumber(SetupTextOr(this, "chartOpenVar", FixedText(EFixedText::kChartOpenVarName).c_str()));
  // The layouts fix the span of a chart's ids at 1000; another value would
  // put blocks into charts the layouts do not give them.
  const int32_t blockSize = get("chartBlockSize", CChartData::kIdSpan);
  if (blockSize != CChartData::kIdSpan)
    std::fprintf(stderr, "selectchart: chartBlockSize %d is not supported; 1000 is used\n", blockSize);
  blockSize_ = CChartData::kIdSpan;
  // Read only when there is a back script. If the flag is on, SetupChart leaves the backs and the
  // centre tile unloaded.
  if (backScriptFlag_) picLoadBackScript_ = get("picLoadBackScript", 0);
  editMode_ = get("editMode", 0);
  savePrintChartFlag_ = get("savePrintChartFlag", 0);
  newMarkPrintFlag_ = get("newMarkPrintFlag", 0);
  if (game_ && newMarkPrintFlag_) newMarkVar_ = game_->GetVarNumber(SetupTextOr(this, "newMarkVarName", "newchartflag"));
  newMarkPrintX_ = get("newMarkPrintX", 0);
  newMarkPrintY_ = get("newMarkPrintY", 0);
  tagNameChartSlot_ = SetupTextOr(this, "tagNameChartSlot", "ta_chart_button");
  tagNameBack_ = SetupTextOr(this, "tagNameBack", "chart_back");
  tagNameCenter_ = SetupTextOr(this, "tagNameCenter", "ta_chart_center");
  centerPicLayer_ = get("centerPicLayer", 5);
  centerMulti_ = get("centerMulti", 200);
  // Both cell sizes are at least 1 because MeasureCells divides by them.
  slotSizeX_ = std::max(get("slotSizeX", 200), 1);
  slotSizeY_ = std::max(get("slotSizeY", 50), 1);
  slotAreaStartX_ = get("slotAreaStartX", 200);
  slotAreaStartY_ = get("slotAreaStartY", 0);
  // By default the area reaches the right edge of the screen: at a width of 800 and a start of 200
  // it is 600 wide. The height works the same way.
  slotAreaSizeX_ = std::max(get("slotAreaSizeX", w - slotAreaStartX_), 1);
  slotAreaSizeY_ = std::max(get("slotAreaSizeY", h - slotAreaStartY_), 1);
  bottomSpace_ = std::clamp(get("bottomSpace", 60), 0, CChartData::kCoordinateLimit);
  selectSlotTransPercent_ = get("selectSlotTransPercent", 80);
  selectOkSlotTransPercent_ = get("selectOkSlotTransPercent", 80);
  buttonMulti_ = std::clamp(get("buttonMulti", 140), 1, 1000);
  buttonMultiCount_ = std::max(get("buttonMultiCount", 40), 1);
  selectButtonMulti_ = std::clamp(get("selectButtonMulti", 140), 1, 1000);
  selectButtonMulti2_ = std::clamp(get("selectButtonMulti2", 120), 1, 1000);
  allClickOk_ = get("allClickOk", 1);
  dontRightMove_ = get("dontRightMove", 0);
  mainCaptureOk_ = get("mainCaptureOk", 1);
  captureReverse_ = get("captureReverse", 0);
  scrollSpeed_ = get("scrollSpeed", 20);
  autoNextOn_ = get("autoNextOn", 0);
  autoJumpMiniWindow_ = get("autoJumpMiniWindow", 1);
  eraseButtonBack_ = get("eraseButtonBack", 1);
  debugDontPrintButton_ = get("debugDontPrintButton", 0);
  compPrintX_ = get("compPrintX", 60);
  compPrintY_ = get("compPrintY", 5);
  compPercent_ = get("compPercent", 20);
  tasseidoBaseX_ = get("tasseidoBaseX", 0);
  tasseidoBaseY_ = get("tasseidoBaseY", 0);
  tasseidoX_ = get("tasseidoX", 80);
  tasseidoY_ = get("tasseidoY", 34);
  totalTasseidoX_ = get("totalTasseidoX", 80);
  totalTasseidoY_ = get("totalTasseidoY", 20);
  for (int32_t k = 0; k < 5; ++k) {
    // The keys count from 1 and the table from 0, so "lineColorR1" fills entry 0. A missing key
    // keeps the colour the table already holds, cut to 0-255.
    lineColour_[k][0] = std::clamp(get(Numbered("lineColorR%d", k + 1).c_str(), lineColour_[k][0]), 0, 255);
    lineColour_[k][1] = std::clamp(get(Numbered("lineColorG%d", k + 1).c_str(), lineColour_[k][1]), 0, 255);
    lineColour_[k][2] = std::clamp(get(Numbered("lineColorB%d", k + 1).c_str(), lineColour_[k][2]), 0, 255);
  }
  lineColorCount_ = std::max(get("lineColorCount", 20), 1);
  descPrintX_ = get("descPrintX", 32);
  descPrintY_ = get("descPrintY", 16);
  descFontSize_ = std::clamp(get("descFontSize", 20), 1, 72);
  // The default step leaves 8 pixels between lines: a font size of 20 gives 28.
  descNextY_ = get("descNextY", descFontSize_ + 8);
  descColour_[0] = get("descColorR", 255);
  descColour_[1] = get("descColorG", 255);
  descColour_[2] = get("descColorB", 255);
  miniButtonSizeX_ = std::max(get("miniMapButtonSizeX", 12), 1);
  miniButtonSizeY_ = std::max(get("miniMapButtonSizeY", 3), 1);
  miniButtonTime_ = std::max(get("miniButtonTime", 10), 1);
  miniWindowUp_ = std::max(get("miniMapWindowUpSize", 15), 0);
  miniWindowDown_ = std::max(get("miniMapWindowDownSize", 15), 0);
  miniWindowTime_ = std::max(get("miniWindowTime", 30), 1);
  miniWindowPercent1_ = get("miniWindowPercent1", 30);
  miniWindowPercent2_ = get("miniWindowPercent2", 90);
  selectSound_ = get("selectSound", -1);
  overSound_ = get("overSound", -1);
  warningPrintFlag_ = get("warningPrintFlag", 1);
  dialogFileName_ = SetupTextOr(this, "fileNameDialog", "ta_dialog_4");
  dialogX_ = get("dialogX", 236);
  dialogY_ = get("dialogY", 160);
}

// Each value is looked for in three stages: the chart's own numbered key, then the key common to
// all charts, then the number written here. Needs chartCount_ from ReadSettings.
void CCommonChartMenu::ReadChartSetups() {
  // Kept at 1 or more, as the back count below is found by dividing by it.
  const int32_t h = std::max(ScreenPixels.height, 1);
  auto get = [this](const std::string& key, int32_t def) { return SetupIntOr(this, key.c_str(), def); };
  const int32_t common = get("backPicNumberCommon", 2);
  const int32_t commonHeight = get("backPicSizeY", common * h);
  const char* baseName = SetupTextOr(this, "filenameMiniMapBase", "ta_chart_minimap02");
  SChart defaults;
  defaults.basePrintX = get("miniMapBasePrintX", 10);
  defaults.basePrintY = get("miniMapBasePrintY", 300);
  defaults.mapSizeX = get("miniMapSizeX", 120);
  defaults.mapSizeY = get("miniMapSizeY", 180);
  defaults.mapPrintX = get("miniMapPrintX", 0);
  defaults.mapPrintY = get("miniMapPrintY", 30);
  charts_.assign(static_cast<size_t>(chartCount_), defaults);
  for (int32_t c = 0; c < chartCount_; ++c) {
    SChart& chart = charts_[static_cast<size_t>(c)];
    const int32_t n = c + 1;
    int32_t count = 0;
    // A picture count given for the chart wins over any height, and the height follows from it: 3
    // pictures on a 600-pixel screen make 1800.
    if (GetSetupInt(&count, Numbered("backPicNumber%d", n).c_str())) {
      chart.backCount = std::clamp(count, 1, kMaxBackPictures);
      chart.backHeight = chart.backCount * h;
    } else {
      chart.backHeight = std::clamp(get(Numbered("backPicSizeY%d", n), commonHeight), 0, kMaxBackPictures * h);
      // Rounded up, so that a last, partly used picture is counted: a height of 1300 on a
      // 600-pixel screen gives (1300 + 599) / 600 = 3. A height of 0 gives no backs.
      chart.backCount = (chart.backHeight + h - 1) / h;
    }
    chart.miniMapBaseName = SetupTextOr(this, Numbered("filenameMiniMapBase%d", n).c_str(), baseName);
    chart.basePrintX = get(Numbered("miniMapBasePrintX%d", n), defaults.basePrintX);
    chart.basePrintY = get(Numbered("miniMapBasePrintY%d", n), defaults.basePrintY);
    chart.mapSizeX = std::max(get(Numbered("miniMapSizeX%d", n), defaults.mapSizeX), 1);
    chart.mapSizeY = std::max(get(Numbered("miniMapSizeY%d", n), defaults.mapSizeY), 1);
    chart.mapPrintX = get(Numbered("miniMapPrintX%d", n), defaults.mapPrintX);
    chart.mapPrintY = get(Numbered("miniMapPrintY%d", n), defaults.mapPrintY);
    chart.driftSpeed = get(Numbered("scrollSpeedX%d", n), -1);
    for (int32_t s = 0; s < 2; ++s) {
      // Chart number and marker number both count from 1 in the key: chart 2's first marker reads
      // "grow2Button1PrintX".
      chart.markerX[s] = get(Numbered("grow%dButton%dPrintX", n, s + 1), 0);
      chart.markerY[s] = get(Numbered("grow%dButton%dPrintY", n, s + 1), 0);
    }
  }
}

void CCommonChartMenu::MeasureCells() {
  // The cells are measured on chart 1's first sheet. Without it there are no
  // cells: no block sheets are made and blocks show as not yet seen.
  cellsPerRow_ = rowsPerSheet_ = cellsPerSheet_ = 0;
  CPicture probe;
  // The shared work picture is used if there is one, and what it held is replaced. Otherwise the
  // local probe is loaded and freed on return.
  CPicture* sheet = workPicture_ ? workPicture_ : &probe;
  if (sheet->LoadDWQ(PictureName(tagNameChartSlot_, 1, 1).c_str()) && sheet->loaded) {
    // Strips too narrow or too low for a whole cell are dropped. An 800x600 sheet with cells of
    // 200x50 gives 4 per row, 12 rows and 48 cells.
    cellsPerRow_ = sheet->width / slotSizeX_;
    rowsPerSheet_ = sheet->height / slotSizeY_;
    cellsPerSheet_ = cellsPerRow_ * rowsPerSheet_;
  }
  int32_t most = 0;
  for (int32_t c = 0; c < chartCount_; ++c) {
    SChart& chart = charts_[static_cast<size_t>(c)];
    const CChartData& layout = *layouts_[static_cast<size_t>(c)];
    // The ids of chart c count from c * 1000, so the highest one, less that base, tells which
    // sheet is the last needed. With 48 cells a sheet, a highest id of 1050 in the second chart
    // gives 50 / 48 + 1 = 2 sheets. The test also prevents a division by zero when a sheet is
    // smaller than one cell.
    chart.sheetCount = cellsPerSheet_ > 0 ? (layout.MaxId() - c * blockSize_) / cellsPerSheet_ + 1 : 0;
    most = std::max(most, chart.sheetCount);
  }
  sheets_.clear();
  // The sheets are shared by all charts, enough for the one that needs the most. SetupChart loads
  // the shown chart's pictures into the first of them.
  for (int32_t i = 0; i < most; ++i) sheets_.push_back(std::make_unique<CPicture>());
}

// The caller owns the picture returned. It is returned even if the load fails, so callers get an
// object but must look at loaded, as Width and Height do. The text passed out through nameOut is
// not copied.
CPicture* CCommonChartMenu::LoadOwnPicture(const char* key, const char* def, const char** nameOut) {
  const char* name = SetupTextOr(this, key, def);
  if (nameOut) *nameOut = name;
  auto* picture = new CPicture();
  picture->LoadDWQ(SysName(name).c_str());
  return picture;
}

void CCommonChartMenu::CreatePictures() {
  const int32_t w = ScreenPixels.width;
  const int32_t h = ScreenPixels.height;
  auto get = [this](const char* key, int32_t def) { return SetupIntOr(this, key, def); };
  notSeen_.reset(LoadOwnPicture("filenameNotLook", "ta_chart_button0"));
  cursor_.reset(LoadOwnPicture("filenameButtonCursor", "ta_chart_buttoncur"));
  compMark_.reset(LoadOwnPicture("fileNameComp", "ta_compmark"));
  // The mark must be loaded by now, since its own size is the default. compNextX_ then defaults to
  // that width, which puts a following mark right beside the last.
  compSizeX_ = get("compSizeX", Width(compMark_));
  compSizeY_ = get("compSizeY", Height(compMark_));
  compNextX_ = get("compNextX", compSizeX_);
  compNextY_ = get("compNextY", 0);
  nowChart_.reset(LoadOwnPicture("filenameNowChart", "ta_chartmap_cur01"));
  tasseido_.reset(LoadOwnPicture("filenameTasseido", "ta_chart_comp"));
  // The percentages: a digit strip of the system picture cache, three places.
  percentPrinter_ = std::make_unique<CNumberPrint>();
  const int32_t fontX = get("chartFontSizeX", 11);
  CPicture* strip = game_ ? game_->GetSystemPicture(SetupTextOr(this, "filenameChartFont", "ta_chart_font01"), 0)
                          : nullptr;
  percentPrinter_->Set(strip, fontX, get("chartFontSizeY", 18), 3, get("chartFontNextX", fontX),
                       get("chartFontUpZeroFlag", 0), get("chartFontLeftFlag", 0));
  // The description window.
  descWindow_.reset(LoadOwnPicture("filenameDescWindow", "ta_chart_meswin1"));
  const int32_t dw = Width(descWindow_), dh = Height(descWindow_);
  upperDescX_ = get("upperDescWindowPrintX", (w - dw) / 2);
  // Centres the window in the upper half, and the lower one mirrors it. With a screen height of
  // 600 and a window of 100 the upper sits at (300 - 100) / 2 = 100 and the lower at 600 - 100 -
  // 100 = 400.
  upperDescY_ = get("upperDescWindowPrintY", (h / 2 - dh) / 2);
  lowerDescX_ = get("lowerDescWindowPrintX", (w - dw) / 2);
  lowerDescY_ = get("lowerDescWindowPrintY", h - (h / 2 - dh) / 2 - dh);
  ReadMiniMapSetup();
  if (mainCaptureOk_) {
    const char* name = nullptr;
    capture_.reset(LoadOwnPicture("filenameCapturePic", "ta_capture", &name));
    capturePrintX_ = get("capturePrintX", 0);
    capturePrintY_ = get("capturePrintY", 0);
  }
  // The confirmation dialog: two buttons placed relative to it.
  static const char* const kDialogNames[2] = {"dialogOk", "dialogCancel"};
  dialog_ = std::make_unique<CCommonButtonGroup>(setupList_, 2, nullptr, nullptr, kDialogNames);
  for (int32_t i = 0; i < dialog_->Count(); ++i) {
    CCommonButton* button = dialog_->Button(i);
    if (!button) continue;
    // The setup gives the buttons' places relative to the dialog. The offset is added in place, so
    // this must run once per button group or the buttons would move again.
    button->printX += dialogX_;
    button->printY += dialogY_;
    // Only the picture object is assigned here. Init loads the button's file into it, and only if
    // the warning is switched on.
    button->picture = GetCommonPicture(i);
  }
  if (newMarkPrintFlag_) newMark_ = std::make_unique<CAnimePart>(setupList_, "newmark");
}

void CCommonChartMenu::ReadMiniMapSetup() {
  auto get = [this](const char* key, int32_t def) { return SetupIntOr(this, key, def); };
  miniDots_.reset(LoadOwnPicture("filenameMiniMapButton", "ta_chart_minimap01"));
  // Left empty here because the base differs from chart to chart. SetupChart loads it.
  miniBase_ = std::make_unique<CPicture>();
  miniWindow_.reset(LoadOwnPicture("filenameMiniMapWindow", "ta_chart_minimap03"));
  miniWindowSizeX_ = get("miniMapWindowSizeX", Width(miniWindow_));
  // Centred on the width of chart 1's mini-map and then used for all charts: a map 120 wide and a
  // window picture 100 wide give 10.
  miniWindowPrintX_ = get("miniMapWindowPrintX", (charts_[0].mapSizeX - Width(miniWindow_)) / 2);
  miniWindowPrintY_ = get("miniMapWindowPrintY", -miniWindowUp_);
}

void CCommonChartMenu::RegisterFunctions() {
  struct SFunction {
    const char* useKey;
    int32_t useDefault;
    const char* nameKey;
    const char* name;
  };
  // A row's place in the table is the number its function is registered under, and rows 1 and 2
  // are also picked out by number below. Changing the order changes what those numbers mean. The
  // first four functions are on by default, the last two only if the setup asks for them.
  static const SFunction kFunctions[kFunctionCount] = {
      {"useSetRouteFunction", 1, "setRouteFunctionName", "setroute"},
      {"useGetChartPercentFunction", 1, "getChartPercentFunctionName", "getchartpercent"},
      {"useCheckCompSlotFunction", 1, "checkCompSlotFunctionName", "checkcompslot"},
      {"useOpenChartFunction", 1, "openChartFunctionName", "openchart"},
      {"useSlotOnFunction", 0, "slotOnFunctionName", "sloton"},
      {"useSlotOpenFunction", 0, "slotOpenFunctionName", "slotopen"},
  };
  if (!game_) return;
  for (int32_t i = 0; i < kFunctionCount; ++i) {
    const SFunction& f = kFunctions[i];
    // A function switched off is not registered, and its result variable is not looked up either.
    if (SetupIntOr(this, f.useKey, f.useDefault) == 0) continue;
    game_->RegisterUserFunction(kModeNumber, SetupTextOr(this, f.nameKey, f.name), i);
    if (i == 1) percentVar_ = game_->GetVarNumber(SetupTextOr(this, "chartPercentVarName", "answer"));
    if (i == 2) checkCompVar_ = game_->GetVarNumber(SetupTextOr(this, "checkCompVarName", "answer"));
  }
}

// --- entry -------------------------------------------------------------------------------------

int CCommonChartMenu::Init() {
  // No dialog, drag or choice; the dialog's pictures.
  dialogOpen_ = 0;
  leave_ = 0;
  dragState_ = 0;
  blockDrag_ = editDrag_ = -1;
  chosen_ = -1;
  if (warningPrintFlag_ && dialog_) {
    // This overwrites whatever the work picture held, including the sheet measured by
    // MeasureCells.
    if (workPicture_) workPicture_->LoadDWQ(SysName(dialogFileName_).c_str());
    for (int32_t i = 0; i < dialog_->Count(); ++i) {
      CCommonButton* button = dialog_->Button(i);
      if (button && button->picture && button->pictureName) button->picture->LoadDWQ(SysName(button->pictureName).c_str());
    }
  }
  if (dialog_) dialog_->Init();
  // The block the chart is entered from.
  entryBlock_ = GetCurrentBlock();
  OnRestart();
  // The in-game buttons.
  if (game_) game_->InitGameButtons();
  // The new marks and the tabs.
  newMarkBits_ = 0;
  if (newMarkPrintFlag_) {
    // Without a variable the value is -1, which has every bit set, so UpdateTabs finds no chart to
    // mark as new. It has to be read before UpdateTabs runs.
    newMarkValue_ = newMarkVar_ >= 0 ? ReadVar(newMarkVar_) : -1;
    if (newMark_) newMark_->counter = 0;
  }
  UpdateTabs();
  // The shown chart, centred on the current block when it holds it.
  SetupChart();
  // This follows SetupChart, which has by then brought displayedChart_ into range and set the
  // height of the map.
  if (displayedChart_ == currentChart_) CentreOnCurrentBlock();
  // Nothing hovered or described.
  hovered_ = described_ = previousHovered_ = -1;
  return -1;
}

// A tab is shown if its chart is available, and enabled if the chart also has a block the player
// can get to. New-mark bits are only added here, so Init clears them beforehand.
void CCommonChartMenu::UpdateTabs() {
  const uint32_t open = chartOpenVar_ >= 0 ? static_cast<uint32_t>(ReadVar(chartOpenVar_)) : 0;
  for (int32_t c = 0; c < chartCount_; ++c) {
    const int32_t k = c - basicChartCount_;
    // Each chart after the basic ones has a bit in the variable, counted from 0. With 3 basic
    // charts, index 4 gives k = 1 and is opened by the value 2. Basic charts pass before the
    // shift, so k is never negative there, and beyond 32 such charts no bit is left.
    const bool available = c < basicChartCount_ || chartOpenVar_ < 0 || (k < 32 && ((open >> k) & 1u));
    bool enabled = false;
    const CChartData& layout = *layouts_[static_cast<size_t>(c)];
    // The search stops at the first block that is either next, or open with some seen bits. It is
    // skipped for an unavailable chart, whose tab thus stays disabled.
    for (int32_t b = 0; available && !enabled && b < layout.BlockCount(); ++b) {
      const int32_t id = layout.Block(b).id;
      enabled = IsNextBlock(id) || (IsBlockOpen(id) && progress_.SeenBits(id) != 0);
    }
    tabShown_[static_cast<size_t>(c)] = available ? 1 : 0;
    tabEnabled_[static_cast<size_t>(c)] = enabled ? 1 : 0;
    if (CCommonRadioButton* member = tabs_ ? tabs_->Member(c) : nullptr) {
      member->active = available ? 1 : 0;
      member->SetEnable(enabled ? 1 : 0);
    }
    // A chart is marked as new while its tab is enabled and its bit in the saved value is still 0.
    // Only the first 32 charts have a bit; later ones are never marked.
    const bool clear = c >= 32 || !((static_cast<uint32_t>(newMarkValue_) >> c) & 1u);
    if (newMarkPrintFlag_ && enabled && clear && c < 32) newMarkBits_ |= 1 << c;
  }
}

int CCommonChartMenu::TabShown(int32_t c) const {
  return c >= 0 && c < chartCount_ ? tabShown_[static_cast<size_t>(c)] : 0;
}
int CCommonChartMenu::TabEnabled(int32_t c) const {
  return c >= 0 && c < chartCount_ ? tabEnabled_[static_cast<size_t>(c)] : 0;
}

// The layout stays owned by layouts_. An index outside the list gives null.
CChartData* CCommonChartMenu::Layout(int32_t c) const {
  return c >= 0 && c < static_cast<int32_t>(layouts_.size()) ? layouts_[static_cast<size_t>(c)].get() : nullptr;
}

// Loads only the picture for each tab's current button, so SetupChart calls it after setting the
// selection.
void CCommonChartMenu::LoadTabPictures() {
  for (int32_t c = 0; tabs_ && c < tabs_->Count(); ++c) {
    CCommonRadioButton* member = tabs_->Member(c);
    CCommonButton* button = member ? member->CurrentButton() : nullptr;
    if (button && button->picture && button->pictureName) button->picture->LoadDWQ(SysName(button->pictureName).c_str());
  }
}

void CCommonChartMenu::SetupChart() {
  // Brings an out-of-range chart number to the nearest chart and stores it back, so the lists
  // below can be indexed by it directly.
  const int32_t c = std::clamp(displayedChart_, 0, chartCount_ - 1);
  displayedChart_ = c;
  const SChart& chart = charts_[static_cast<size_t>(c)];
  // The backs and the centre tile, unless the back script loads them.
  if (!picLoadBackScript_) {
    // The list's own length is tested as well because End empties it. File names count from 1: the
    // first chart's first back is "sys\chart_back1_1" under the default tag.
    for (int32_t i = 0; i < chart.backCount && i < static_cast<int32_t>(backs_.size()); ++i)
      backs_[static_cast<size_t>(i)]->LoadDWQ(PictureName(tagNameBack_, c + 1, i + 1).c_str());
    if (centre_) centre_->LoadDWQ(PictureName(tagNameCenter_, c + 1).c_str());
  }
  // The block sheets.
  for (int32_t i = 0; i < chart.sheetCount && i < static_cast<int32_t>(sheets_.size()); ++i)
    sheets_[static_cast<size_t>(i)]->LoadDWQ(PictureName(tagNameChartSlot_, c + 1, i + 1).c_str());
  // The mini-map's base.
  if (miniBase_) miniBase_->LoadDWQ(SysName(chart.miniMapBaseName).c_str());
  // The chart's tab.
  if (tabs_) tabs_->SetSelect(c);
  LoadTabPictures();
  // The map's height, the scroll and the mini-map window.
  mapHeight_ = layouts_[static_cast<size_t>(c)]->Height() + bottomSpace_;
  ClampScroll();
  // The window is to the mini-map what the screen is to the whole map: 600 * 180 / 1800 = 60. The
  // product is made in 64 bits so that it can't overflow, and the divisor is at least 1.
  windowHeight_ = static_cast<int32_t>(int64_t{ScreenPixels.height} * chart.mapSizeY / std::max(mapHeight_, 1));
  ScrollChanged();
  // No drag; the saved message gone.
  previousHovered_ = -1;
  editDrag_ = -1;
  saveCountdown_ = 0;
  // The shown chart's completion bits.
  UpdateCompleteBits();
}

}  // namespace tsumugi
