/*
 * Runs a screen on which the player builds a short text on a soft keyboard, then writes it to the
 * target the script chose. The constructors read the layout, colours and limits once; UserCommand
 * must set the target before Init, because Init picks the text limits by target kind. Each frame
 * Calcu feeds the input to the keyboard, and a decided text goes through Store before the mode
 * exits. ReturnResult then drops cached text lines and restarts the script.
 */
#include "modes/story/CCommonKanjiInput.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/FixedTexts.h"
#include "base/TextCut.h"
#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "graphics/CAllGeo.h"
#include "graphics/FullRedraw.h"
#include "host/Host.h"
#include "modes/story/CSoftKeyboard.h"
#include "modes/system/SystemModeSetup.h"
#include "text/CGlyphCache.h"
#include "text/CMessagePrinter.h"
#include "text/CTextRenderer.h"
#include "text/COkikaeData.h"

namespace tsumugi {
namespace {

// A replacement string keeps 32 bytes of text and two zero bytes.
constexpr size_t kOkikaeTextLimit = 32;

// The whole slot is zeroed first, so a shorter text leaves no tail of the old one. The slot must
// hold at least 34 bytes: 32 of text and the two zeros.
void StoreOkikae(char* slot, const char* text) {
  std::memset(slot, 0, COkikaeData::kSlotSize);
  CopyCp932Cut(slot, kOkikaeTextLimit + 2, text, kOkikaeTextLimit);
}

}  // namespace

CCommonKanjiInput::CCommonKanjiInput(CGameCallBack* game) : CCommonGeneral(game) { Construct(nullptr, true); }

CCommonKanjiInput::CCommonKanjiInput(CGameCallBack* game, ITextInput* host) : CCommonGeneral(game) {
  Construct(host, false);
}

// useHost, not a null test on host, picks the keyboard's constructor, so a null host from the
// second constructor is still passed on as given. The setup list has to be loaded before the reads
// below, which fall back to their defaults for absent keys.
void CCommonKanjiInput::Construct(ITextInput* host, bool useHost) {
  modeNumber_ = 46;
  LoadSetupListIfShipped(this, "kanjiInput", 128);
  if (game_) printer_ = game_->GetMessagePrinter();
  keyboard_ = useHost ? new CSoftKeyboard(printer_) : new CSoftKeyboard(printer_, host);
  ReadBackScriptSetup();
  auto get = [this](const char* key, int32_t def) { return SetupIntOr(this, key, def); };
  fontSize_ = get("fontSize", 24);
  textX_ = get("printX", 300);
  textY_ = get("printY", 50);
  int32_t font[3];
  static const char* const kFont[3] = {"fontColorR", "fontColorG", "fontColorB"};
  static const char* const kCommitted[3] = {"kakuteiFontColorR", "kakuteiFontColorG", "kakuteiFontColorB"};
  static const char* const kConverting[3] = {"henkanFontColorR", "henkanFontColorG", "henkanFontColorB"};
  static const char* const kInput[3] = {"inputFontColorR", "inputFontColorG", "inputFontColorB"};
  // The plain font colour is read first because it is the default for the three text colours: with
  // fontColorR 200 and no kakuteiFontColorR, committed text gets red 200.
  for (int c = 0; c < 3; ++c) font[c] = get(kFont[c], 255);
  for (int c = 0; c < 3; ++c) committedColour_[c] = get(kCommitted[c], font[c]);
  for (int c = 0; c < 3; ++c) convertingColour_[c] = get(kConverting[c], font[c]);
  for (int c = 0; c < 3; ++c) inputColour_[c] = get(kInput[c], font[c]);
  static const char* const kConvBox[4] = {"henkanSelectColorR", "henkanSelectColorG", "henkanSelectColorB",
                                          "henkanSelectColorA"};
  static const char* const kInputBox[4] = {"inputSelectColorR", "inputSelectColorG", "inputSelectColorB",
                                           "inputSelectColorA"};
  static const int32_t kBoxDefaults[4] = {0, 0, 255, 50};
  for (int c = 0; c < 4; ++c) convertingBox_[c] = get(kConvBox[c], kBoxDefaults[c]);
  for (int c = 0; c < 4; ++c) inputBox_[c] = get(kInputBox[c], kBoxDefaults[c]);
  static const char* const kLimitKeys[3] = {"kakuteiTextMax%d", "henkanTextMax%d", "inputTextMax%d"};
  // Kinds count from 0 but their keys from 1, so kind 0 reads kakuteiTextMax1 and kind 3 reads
  // kakuteiTextMax4.
  for (int32_t kind = 0; kind < kKinds; ++kind) {
    for (int t = 0; t < 3; ++t) {
      char key[32];
      std::snprintf(key, sizeof key, kLimitKeys[t], kind + 1);
      kindLimits_[kind][t] = get(key, 0);
    }
  }
  debugPrint_ = get("debugPrintFlag", 0);
  debugFontSize_ = get("debugFontSize", 16);
  debugX_ = get("debugPrintX", 300);
  debugY_ = get("debugPrintY", 500);
  debugNextY_ = get("debugNextY", 20);
  // The mode base's disabled quick buttons, music, fades and voices (the back
  // button is never shown here).
  ReadDisableQuickButton();
  ReadBGMSetup();
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
  // Every frame is drawn whole, whatever the list says.
  mustAllPrintFlag_ = 1;
}

CCommonKanjiInput::~CCommonKanjiInput() { End(); }

// Clearing the pointer lets End run twice, as it does when the destructor follows an explicit
// call. Init and Calcu then return early.
void CCommonKanjiInput::End() {
  if (!keyboard_) return;
  keyboard_->Release();
  delete keyboard_;
  keyboard_ = nullptr;
}

// Missing arguments become 0, so a bare command targets user string 0. Values are kept unchecked
// here; Init and Store test the ranges.
void CCommonKanjiInput::UserCommand(int32_t argc, const int32_t* argv) {
  targetIndex_ = argc >= 1 && argv ? argv[0] : 0;
  targetKind_ = argc >= 2 && argv ? argv[1] : 0;
}

int CCommonKanjiInput::Init() {
  if (!keyboard_) return -1;
  // A kind outside 0-3 leaves the keyboard's limits as they were.
  if (targetKind_ >= 0 && targetKind_ < kKinds) {
    // Back to the defaults first, or limits from an earlier kind would survive wherever this
    // kind's setting is 0.
    keyboard_->RestoreDefaultLimits();
    // 127 two-byte characters fill the same 254 bytes as 254 single-byte ones. A setting of 200 is
    // thus cut to 127 in double-byte mode.
    const int32_t most = keyboard_->doubleByte ? 127 : 254;
    for (int t = 0; t < 3; ++t) {
      if (kindLimits_[targetKind_][t] > 0) keyboard_->textLimits[t] = std::min(kindLimits_[targetKind_][t], most);
    }
  }
  // The keyboard starts empty.
  keyboard_->Reset();
  return -1;
}

// A target outside its range is dropped without a message, and the mode still exits.
void CCommonKanjiInput::Store(const char* text) {
  switch (targetKind_) {
    case 0:
      // The index must lie below both the count in use and the table's capacity.
      if (OkikaeData && targetIndex_ >= 0 && targetIndex_ < OkikaeData->userCount &&
          targetIndex_ < COkikaeData::kMaxStrings) {
        StoreOkikae(OkikaeData->userStrings[targetIndex_], text);
      }
      break;
    case 1:
      // The system file and the table in memory have separate bounds: index 99 with a systemCount
      // of 10 reaches only the file.
      if (targetIndex_ >= 0 && targetIndex_ < 100 && game_ && game_->SystemFileObject()) {
        game_->SystemFileObject()->SetOkikae(targetIndex_, CutCp932(text ? text : "", kOkikaeTextLimit).c_str());
      }
      if (OkikaeData && targetIndex_ >= 0 && targetIndex_ < OkikaeData->systemCount &&
          targetIndex_ < COkikaeData::kMaxStrings) {
        StoreOkikae(OkikaeData->systemStrings[targetIndex_], text);
      }
      break;
    case 2:
      if (game_) game_->SetPlayerName(text, nullptr);
      break;
    case 3:
      if (game_) game_->SetPlayerName(nullptr, text);
      break;
    default:
      break;
  }
}

int CCommonKanjiInput::Calcu() {
  if (!keyboard_) return -1;
  // Zero and negative results both keep the mode running.
  if (keyboard_->Calcu(input_) <= 0) return -1;
  // Only the committed text is stored; characters still being typed or converted are not included.
  Store(keyboard_->Text(CSoftKeyboard::kCommitted));
  return ExitToMode(-1);
}

// Draws one run and moves *x past it, so the next run follows on. Each of the length cells is size
// + 1 wide: size 24 and length 3 advance x by 75. An empty text leaves *x alone and so makes no
// gap.
void CCommonKanjiInput::PrintText(int32_t* x, int32_t y, const char* text, int32_t length, int32_t size,
                                  const int32_t* colour, const int32_t* box) {
  if (!text || !text[0] || !printer_) return;
  printer_->PrintMessageSized(*x, y, text, size, colour[0], colour[1], colour[2], 1, -1, -1);
  const int32_t step = size + 1;
  // The box goes over the text already drawn, and a fourth value of 0 turns it off.
  if (box && box[3] > 0) TransBoxFill(*x, y, step * length, step, box[0], box[1], box[2], box[3]);
  *x += step * length;
}

int CCommonKanjiInput::Print() {
  // The whole frame, from the background.
  SetAllPrintFlag();
  PrintBackground();
  if (!keyboard_) return -1;
  // The keyboard.
  keyboard_->Print();
  // The committed, converting and typed texts in one row.
  const CSoftKeyboard& k = *keyboard_;
  // A local copy, since PrintText advances it. From 300 at size 24, two committed cells put the
  // converting text at 350.
  int32_t x = textX_;
  PrintText(&x, textY_, k.Text(CSoftKeyboard::kCommitted), k.textLengths[CSoftKeyboard::kCommitted], fontSize_,
            committedColour_, nullptr);
  PrintText(&x, textY_, k.Text(CSoftKeyboard::kConverting), k.textLengths[CSoftKeyboard::kConverting], fontSize_,
            convertingColour_, convertingBox_);
  PrintText(&x, textY_, k.Text(CSoftKeyboard::kInput), k.textLengths[CSoftKeyboard::kInput], fontSize_,
            inputColour_, inputBox_);
  // The debug overlay.
  if (debugPrint_ && printer_) {
    static const int32_t kWhite[3] = {255, 255, 255};
    constexpr int32_t kLabelSize = 16;
    int32_t dy = debugY_;
    auto label = [&](EFixedText text, int32_t y) {
      printer_->PrintMessageSized(debugX_, y, FixedText(text).c_str(), kLabelSize, kWhite[0], kWhite[1], kWhite[2], 1,
                                  -1, -1);
    };
    label(EFixedText::kKanjiEntryDebugTitle, dy);
    // Values start six debug cells right of the labels: 300 + 17 * 6 = 402 with the defaults.
    const int32_t valueX = debugX_ + (debugFontSize_ + 1) * 6;
    const EFixedText labels[3] = {EFixedText::kKanjiEntryDebugCommitted, EFixedText::kKanjiEntryDebugConverting,
                                  EFixedText::kKanjiEntryDebugInput};
    const int32_t* colours[3] = {committedColour_, convertingColour_, inputColour_};
    const int32_t* boxes[3] = {nullptr, convertingBox_, inputBox_};
    // The three tables above must keep the order of the keyboard's text indices. By default the
    // title is at 500 and the rows at 520, 540 and 560.
    for (int t = 0; t < 3; ++t) {
      dy += debugNextY_;
      label(labels[t], dy);
      int32_t vx = valueX;
      PrintText(&vx, dy, k.Text(t), k.textLengths[t], debugFontSize_, colours[t], boxes[t]);
    }
  }
  return -1;
}

void CCommonKanjiInput::ReturnResult() {
  if (!game_) return;
  // Texts inserted by the markup changed: the cached lines go.
  if (CTextRenderer* renderer = game_->GetTextRenderer(); renderer && renderer->glyphCache) renderer->glyphCache->Clear();
  // Comes last, after the cache is cleared, so the script's next messages are laid out with the
  // new text.
  game_->SetScriptRun(1);
}

}  // namespace tsumugi
