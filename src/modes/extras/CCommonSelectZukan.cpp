/*
 * Runs the picture book as a screen with two states, told apart by selected_: the grid at -1, an
 * opened entry otherwise. The constructor resolves the names of the script variables to numbers,
 * and Init copies the flag values from them, so that Calcu and Print work on one snapshot for the
 * whole visit. Calcu moves between the states by writing the return variable and then running the
 * back script. Print redraws the grid only when the selection, the hovered entry or the cursor's
 * frame has changed.
 */
#include "modes/extras/CCommonSelectZukan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "effects/SavedScreen.h"
#include "graphics/CPicture.h"
#include "modes/extras/ExtrasScreens.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CAnimePart.h"
#include "ui/CCommonButton.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

constexpr int32_t kExtrasMode = 15;
// Entries are held to a count whose flag variables stay within the variables.
constexpr int32_t kMaxEntries = 2200 * CCommonSelectZukan::kEntriesPerVar;

int32_t Held(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

CCommonSelectZukan::CCommonSelectZukan(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "selectzukan", 128);
  ReadBackScriptSetup();
  seatName_ = SetupTextOr(this, "filenameSeat", nullptr);
  GetSetupInt(&printX_, "zukanPrintX");
  GetSetupInt(&printY_, "zukanPrintY");
  GetSetupInt(&sizeX_, "zukanSizeX");
  GetSetupInt(&sizeY_, "zukanSizeY");
  // The steps default to the cell size, which sets the cells edge to edge, so the sizes have to be
  // read first.
  nextX_ = SetupIntOr(this, "zukanNextX", sizeX_);
  nextY_ = SetupIntOr(this, "zukanNextY", sizeY_);
  GetSetupInt(&numberX_, "zukanNumberX");
  GetSetupInt(&numberY_, "zukanNumberY");
  count_ = std::clamp(SetupIntOr(this, "zukanNumber", 1), 0, kMaxEntries);
  // Rounds up, so 30 entries need one variable and 31 need two; no entries need none.
  const int32_t vars = (count_ + kEntriesPerVar - 1) / kEntriesPerVar;
  const char* standard = FixedText(EFixedText::kZukanFlagVarName).c_str();
  const char* first = SetupTextOr(this, "appearVarName", standard);
  flagVars_.assign(static_cast<size_t>(vars), -1);
  // Each name is looked up once, so that an unknown name is reported once.
  const char* lastName = nullptr;
  int32_t lastNumber = -1;
  for (int32_t k = 0; k < vars; ++k) {
    char key[32];
    std::snprintf(key, sizeof key, "appearVarName%d", k + 1);
    // The first variable tries appearVarName1, then appearVarName, then the standard name. Later
    // ones go from their numbered key straight to the standard name.
    const char* name = SetupTextOr(this, key, k == 0 ? first : standard);
    // Only neighbouring equal names share a lookup: the names A, A, B, A are looked up three
    // times.
    if (!lastName || std::strcmp(name, lastName) != 0) {
      lastName = name;
      lastNumber = ScreenVarNumber(game_, name);
    }
    flagVars_[static_cast<size_t>(k)] = lastNumber;
  }
  flagValues_.assign(flagVars_.size(), 0);
  returnVar_ = ScreenVarNumber(game_, SetupTextOr(this, "returnVarName", FixedText(EFixedText::kZukanNumberVarName).c_str()));
  cursor_ = std::make_unique<CAnimePart>();
  cursor_->Load("zukanCursor", setupList_);
  ReadMustAllPrintFlag();
  // The special exit goes to the extras menu and captures the screen, unless the keys say otherwise.
  specialExitMode_ = kExtrasMode;
  createExitScreenFlagSpecial_ = 1;
  ReadFadeSetup();
  ReadBGMSetup();
  // Drawn whole when an entry opens or closes, or the cursor moves or changes
  // its frame; else by the back button, which puts back what lies under it.
  drawsByDirtyRects_ = 1;
  KeepBackScriptFrame();
  CreateBackButton();
  if (game_) game_->RegisterUserFunction(kModeNumber, "zukanon", 0);
}

CCommonSelectZukan::~CCommonSelectZukan() { CCommonSelectZukan::End(); }

// Init makes the seat again, but the cursor and the flag variables come from the constructor
// alone. With the flag lists empty, Seen is false for any entry and UserFunction refuses any
// number.
void CCommonSelectZukan::End() {
  seat_.reset();
  cursor_.reset();
  flagVars_.clear();
  flagValues_.clear();
}

int32_t CCommonSelectZukan::FlagVar(int32_t k) const {
  return k >= 0 && k < FlagVarCount() ? flagVars_[static_cast<size_t>(k)] : -1;
}

// Entry 34 is bit 4 of the second value, since 34 / 30 is 1 with 4 left over.
bool CCommonSelectZukan::Seen(int32_t i) const {
  if (i < 0 || i >= count_) return false;
  const size_t k = static_cast<size_t>(i / kEntriesPerVar);
  return k < flagValues_.size() && (static_cast<uint32_t>(flagValues_[k]) >> (i % kEntriesPerVar) & 1u) != 0;
}

void CCommonSelectZukan::BeforeInit() {
  selected_ = -1;
  // Entries are written counting from 1, so 0 tells the script that none is open. It is written
  // before the restart so that the script starts from the new value.
  WriteScreenVar(game_, returnVar_, 0);
  if (game_) game_->RestartBackScript();
}

int CCommonSelectZukan::Init() {
  if (!seat_) seat_ = std::make_unique<CPicture>();
  LoadNamedPicture(seat_.get(), "sys\\", seatName_);
  // Partial columns are dropped: a sheet 100 wide with cells of 16 has 6. A missing sheet or a
  // width of zero gives 0, which makes Print skip the pictures and avoids a division by zero.
  sheetColumns_ = sizeX_ > 0 && seat_->loaded ? seat_->width / sizeX_ : 0;
  // Flags set after this point show up only at the next Init.
  for (size_t k = 0; k < flagVars_.size(); ++k) flagValues_[k] = ReadScreenVar(game_, flagVars_[k]);
  ReloadButtonSheet(backButton_);
  SetBackButtonOffset();
  if (backButton_) backButton_->Init();
  if (cursor_) cursor_->counter = 0;
  hover_ = prevHover_ = -1;
  if (game_) game_->ModeHook();
  return 0;
}

int32_t CCommonSelectZukan::EntryAt(int32_t x, int32_t y) const {
  const int32_t cell = GridCellAt(Held(int64_t{x} - printX_), Held(int64_t{y} - printY_), numberX_, numberY_, nextX_,
                                  nextY_, sizeX_, sizeY_);
  // The grid may have more cells than entries: with 18 entries in 5 by 4 cells, cells 18 and 19
  // give -1.
  return cell >= 0 && cell < count_ ? cell : -1;
}

int CCommonSelectZukan::Calcu() {
  if (!game_) return -1;
  if (selected_ != -1) {
    // The button's result is dropped while an entry is open, so the screen cannot be left from
    // there; a click goes to closing the entry.
    if (backButton_) backButton_->Calcu(nullptr);
    if (mouse_ && (mouse_->leftClicked || mouse_->rightClicked || mouse_->middleClicked)) {
      prevHover_ = hover_ = -1;
      selected_ = -1;
      WriteScreenVar(game_, returnVar_, 0);
      game_->RestartBackScript();
      game_->CallBackScript(0, 1);
    }
    return -1;
  }
  // Tested before the entries, so a click on the button does not also open an entry beneath it.
  if (backButton_ && DecodeButtonResult(backButton_->Calcu(input_)) >= 0) {
    game_->RequestReloadAfterLoad();
    return ExitToMode(ReturnModeOrExtras(returnMode_));
  }
  const int32_t under = mouse_ ? EntryAt(mouse_->x, mouse_->y) : -1;
  // An unseen entry counts as no hover, which keeps it from showing the cursor and from being
  // opened.
  hover_ = Seen(under) ? under : -1;
  // The cursor animation restarts only when the mouse arrives from no entry; going straight from
  // one seen entry to another lets it run on.
  if (hover_ >= 0 && prevHover_ == -1 && cursor_) cursor_->counter = 0;
  prevHover_ = hover_;
  if (hover_ >= 0 && mouse_ && mouse_->leftClicked) {
    if (backButton_) backButton_->Init();
    selected_ = hover_;
    // The number has to be in the variable before the script runs below, as the script picks the
    // entry to show by it.
    WriteScreenVar(game_, returnVar_, hover_ + 1);
    game_->RestoreLayerBuffers();
    SaveScreen();
    game_->RestartBackScript();
    game_->CallBackScript(0, 1);
  }
  return -1;
}

int CCommonSelectZukan::Print() {
  // Without a hovered entry the frame is a constant, so an idle cursor causes no redraw.
  const SAnimeFrame f = hover_ >= 0 && cursor_ ? cursor_->Frame() : SAnimeFrame{-1, -1, -1};
  DrawWholeIfChanged({selected_, hover_, f.current, f.next, f.percent});
  PrintBackground();
  if (selected_ != -1) return -1;
  // The count must go on even when nothing is redrawn, or the cursor would never reach the frame
  // that triggers the next redraw.
  if (!FullRedrawPending()) {
    // The cursor keeps counting while its frame stands.
    if (hover_ >= 0 && cursor_) cursor_->Advance();
    if (backButton_) backButton_->Print();
    return -1;
  }
  const int32_t columns = std::max(numberX_, 1);
  for (int32_t i = 0; seat_ && sheetColumns_ > 0 && i < count_; ++i) {
    if (!Seen(i)) continue;
    // Sheet and screen wrap at different widths. With 10 sheet columns, 5 grid columns and both
    // steps at 16, entry 7 is cut from (112, 0) and lands at (32, 16) from the grid's origin.
    const int64_t sx = int64_t{i % sheetColumns_} * sizeX_, sy = int64_t{i / sheetColumns_} * sizeY_;
    const int64_t x = printX_ + int64_t{i % columns} * nextX_, y = printY_ + int64_t{i / columns} * nextY_;
    seat_->Put(Held(x), Held(y), Held(sx), Held(sy), sizeX_, sizeY_, 1);
  }
  // Drawn after the pictures, so that the cursor lies over its entry and any neighbour it
  // overlaps.
  if (hover_ >= 0 && cursor_) {
    const int64_t x = printX_ + int64_t{hover_ % columns} * nextX_, y = printY_ + int64_t{hover_ / columns} * nextY_;
    cursor_->Print(Held(x), Held(y));
    cursor_->Advance();
  }
  if (backButton_) backButton_->Print();
  return -1;
}

int CCommonSelectZukan::UserFunction(int32_t, int32_t argc, const int32_t* argv) {
  if (argc < 1 || !argv) return 0;
  const int32_t n = argv[0];
  // The limit is the room in the flag variables, not the entry count: with 20 entries, numbers up
  // to 30 are accepted.
  if (n < 1 || int64_t{n} > int64_t{kEntriesPerVar} * FlagVarCount()) return 0;
  const int32_t var = FlagVar((n - 1) / kEntriesPerVar);
  if (var < 0 || !game_) return 0;
  // Number 31 sets bit 0 of the second variable. The highest bit used is 29, so the sign bit is
  // never set here, and the other bits of the variable are kept.
  const uint32_t bit = 1u << ((n - 1) % kEntriesPerVar);
  game_->SetVar(var, static_cast<int32_t>(static_cast<uint32_t>(game_->GetVar(var)) | bit));
  return 0;
}

}  // namespace tsumugi
