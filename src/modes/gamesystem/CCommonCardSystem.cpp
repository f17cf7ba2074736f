/*
 * Runs a card screen that shows up to four sample cards over a striped background and lets scripts
 * set or clear a bit per card in script variables. The constructor reads the set-up list,
 * registers the script functions, fills the style tables and then builds the cards, power marks,
 * bars and OK button from them. Script calls arrive in UserFunction, which changes the variables
 * and not the drawing. Print goes through PrintCard, which puts the card first and its power marks
 * over it.
 */
#include "modes/gamesystem/CCommonCardSystem.h"

#include <algorithm>
#include <cstdio>

#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/gamesystem/CCardBarPrint.h"
#include "modes/gamesystem/ScriptVars.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CCommonButton.h"
#include "modes/gamesystem/SetupKeys.h"

namespace tsumugi {
namespace {

constexpr int32_t kSampleStyles = 7;
// Key values, kept minus 1 in styles_. By default index 0 is thus plain, 1 to 4 get the effects of
// their index (added colour, translucent, grey, red), and 5 and 6 are plain again.
constexpr int32_t kDefaultPrintTypes[kSampleStyles] = {1, 2, 3, 4, 5, 1, 1};

struct SControl {
  const char* flagKey;
  const char* functionKey;
  const char* functionDefault;
  const char* varKey;
  EFixedText varDefault;
};
// The place in this table is the function's type: it is registered with the function, comes back
// as type in UserFunction and indexes flags_ and vars_. The order of the rows must stay the same
// in all three uses.
constexpr SControl kControls[3] = {
    {"appearControlFlag", "appearFunctionName", "appearcard", "appearVar", EFixedText::kCardAppearVarName},
    {"enableControlFlag", "enableFunctionName", "enablecard", "enableVar", EFixedText::kCardEnableVarName},
    {"onOkControlFlag", "onokFunctionName", "onokcard", "onOkVar", EFixedText::kCardOnOkVarName},
};

}  // namespace

CCommonCardSystem::CCommonCardSystem(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = kModeNumber;
  drawsByDirtyRects_ = 1;
  // The list has to be there before the first key is read, as the values below come from it.
  LoadSetupListIfShipped(this, "cardSystem", 256);
  const int32_t count = std::clamp(SetupIntOr(this, "cardNumber", 1), 0, kMaxCards);
  const int32_t levelMax = SetupIntOr(this, "cardLevelMax", 1);
  for (int32_t f = 0; f < 3; ++f) {
    const SControl& c = kControls[f];
    flags_[f] = SetupIntOr(this, c.flagKey, 0);
    // A control that is switched off registers no function and looks up no variable.
    if (!flags_[f] || !game_) continue;
    game_->RegisterUserFunction(kModeNumber, SetupTextOr(this, c.functionKey, c.functionDefault), f);
    vars_[f] = ScriptVarNumber(game_, SetupTextOr(this, c.varKey, FixedText(c.varDefault).c_str()));
  }
  const int32_t width = SetupIntOr(this, "cardSizeX", 100);
  const int32_t height = SetupIntOr(this, "cardSizeY", 200);
  for (int32_t k = 0; k < CCardPrint::kStyles; ++k) {
    const bool sample = k < kSampleStyles;
    // The indices past the samples have no keys here and become plain cards from column 0; the
    // power marks may still give them styles of their own.
    styles_.printType[k] = sample ? SetupIntOr(this, SetupKey("cardPrintType%d", k + 1).c_str(), kDefaultPrintTypes[k]) - 1 : 0;
    styles_.seat[k] = sample ? SetupIntOr(this, SetupKey("cardSeatTable%d", k + 1).c_str(), 1) - 1 : 0;
  }
  styles_.addColour[0] = SetupIntOr(this, "cardAddColorR", 64);
  styles_.addColour[1] = SetupIntOr(this, "cardAddColorG", 96);
  styles_.addColour[2] = SetupIntOr(this, "cardAddColorB", 32);
  styles_.transPercent = SetupIntOr(this, "cardTransPercent", 50);
  // Card n owns bit n - 1, so card 1 has mask 1 and card 3 has mask 4.
  for (int32_t n = 0; n < kCardsWithBits; ++n) masks_[n] = uint32_t{1} << n;
  const char* tag = SetupTextOr(this, "tagNameCard", "ta_cardseat");
  cards_.resize(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    SCard& card = cards_[static_cast<size_t>(k)];
    card.width = width;
    card.height = height;
    card.name = std::string(tag) + std::to_string(k + 1);
    // With more than one level the file name gets "_1" added when the card is drawn, such as
    // "ta_cardseat3_1" for the third card.
    card.levelPicture = levelMax > 1 ? 1 : 0;
    card.picture = std::make_unique<CPicture>();
  }
  power_ = std::make_unique<CCardPrint>();
  // Comes after styles_ is complete, since the marks take their defaults from it.
  power_->Init(setupList_, count, styles_);
  bars_ = std::make_unique<CCardBarPrint>();
  bars_->Init(setupList_);
  ok_ = new CCommonButton(setupList_, "ok", nullptr);
  ok_->picture = GetCommonPicture(0);
}

CCommonCardSystem::~CCommonCardSystem() {
  // The objects built from the set-up list go before the base is released. Naming the class makes
  // plain that this End runs, as a derived part is already gone here.
  CCommonCardSystem::End();
  ReleaseBase();
}

void CCommonCardSystem::End() {
  if (ok_) ok_->Release();
  delete ok_;
  // Set to null so that a second End, such as the destructor's after an earlier call, does not
  // delete the button twice, and Init skips it.
  ok_ = nullptr;
  bars_.reset();
  power_.reset();
  cards_.clear();
}

// argv[0] is the card number from 1, argv[1] asks to clear the bit when not 0. A missing card
// number counts as 0 and is refused, as is a card beyond the bits of one variable; the result is 0
// either way.
int CCommonCardSystem::UserFunction(int32_t type, int32_t argc, const int32_t* argv) {
  const int32_t card = argc >= 1 && argv ? argv[0] : 0;
  const int32_t clear = argc >= 2 && argv ? argv[1] : 0;
  if (type < 0 || type > 2 || !flags_[type] || vars_[type] < 0) return 0;
  if (card < 1 || card > CardCount() || card > kCardsWithBits) return 0;
  const uint32_t bit = masks_[card - 1];
  const uint32_t value = static_cast<uint32_t>(ReadScriptVar(game_, vars_[type]));
  // For card 3 the mask is 4: a value of 9 becomes 13 when set, and 13 goes back to 9 when
  // cleared. The other cards' bits stay, and unsigned arithmetic keeps the top bit usable.
  WriteScriptVar(game_, vars_[type], static_cast<int32_t>(clear ? value & ~bit : value | bit));
  return 0;
}

int CCommonCardSystem::Init() {
  if (ok_) {
    // The button's picture is common picture 0, so this loads the sheet into that picture rather
    // than into one of the button's own.
    ReloadButtonSheet(ok_);
    ok_->Init();
  }
  return 0;
}

int CCommonCardSystem::Calcu() { return -1; }

void CCommonCardSystem::PrintCard(int32_t k, int32_t style, int32_t x, int32_t y) {
  if (k < 0 || k >= CardCount() || style < 0 || style >= CCardPrint::kStyles) return;
  SCard& card = cards_[static_cast<size_t>(k)];
  // The constructor made just an empty picture; the file is loaded here, at each draw of the card.
  card.picture->LoadDWQ(("sys\\" + card.name + (card.levelPicture ? "_1" : "")).c_str(), 0);
  // Columns are one card wide: seat 3 at width 100 starts at 300. A start outside int32 skips the
  // marks too.
  const int64_t srcX = int64_t{styles_.seat[style]} * card.width;
  if (srcX < INT32_MIN || srcX > INT32_MAX) return;
  CCardPrint::PutInStyle(card.picture.get(), style, styles_.printType[style], styles_.addColour,
                         styles_.transPercent, x, y, static_cast<int32_t>(srcX), 0, card.width, card.height);
  if (power_) power_->Print(style, x, y);
}

int CCommonCardSystem::Print() {
  // The cards show the same at every frame: a frame not drawn whole keeps them.
  if (!DirtyRectList.fullRedraw && !FullRedraw.alwaysFull) return -1;
  // Twenty strips of 30 fill the 800 x 600 area. The last, b = 19, starts at y 570 with colour
  // 200, 145, 107.
  for (int32_t b = 0; b < 20; ++b) BoxFill(0, 30 * b, 800, 30, 10 + 10 * b, 240 - 5 * b, (73 * b) % 256);
  static constexpr int32_t kPlaces[4][2] = {{200, 50}, {600, 50}, {200, 350}, {600, 350}};
  for (int32_t k = 0; k < 4; ++k) {
    if (k >= CardCount()) continue;
    // Card k is shown in style k, so the four places show four different styles, with one to four
    // power marks.
    PrintCard(k, k, kPlaces[k][0], kPlaces[k][1]);
  }
  return -1;
}

}  // namespace tsumugi
