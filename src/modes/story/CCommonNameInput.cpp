#include "modes/story/CCommonNameInput.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/FixedTexts.h"
#include "base/TextCut.h"
#include "core/CGameCallBack.h"
#include "core/CGameConfig.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "modes/system/SystemModeSetup.h"
#include "text/CGlyphCache.h"
#include "text/CMessagePrinter.h"
#include "text/CTextRenderer.h"
#include "text/CTextInput.h"
#include "ui/ButtonResult.h"
#include "ui/CCommonButton.h"

namespace tsumugi {
namespace {

constexpr int32_t kFrameCountCap = 9999;

void CopyName(char* dst, const char* src) {
  CopyCp932Cut(dst, CCommonNameInput::kNameBufferSize, src ? src : "", CCommonNameInput::kNameBufferSize - 2);
}

}  // namespace

CCommonNameInput::CCommonNameInput(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = 29;
  // The frames that show the same names draw only the dialog again (see Print).
  drawsByDirtyRects_ = 1;
  LoadSetupListIfShipped(this, "nameInput", 128);
  if (game_) {
    printer_ = game_->GetMessagePrinter();
    box_ = game_->GetTextInput();
  }
  auto get = [this](const char* key, int32_t def) { return SetupIntOr(this, key, def); };
  mustAllPrintFlag_ = get("mustAllPrintFlag", 0);
  useDefaultName_ = get("useDefaultName", 0);
  askFlag_[0] = get("seiFlag", 1);
  askFlag_[1] = get("meiFlag", 1);
  reverse_ = get("seimeiReverse", 0) != 0 ? 1 : 0;
  maxChars_[0] = get("seiMax", 4);
  maxChars_[1] = get("MeiMax", 4);
  fixFlag_[0] = get("seiFixFlag", 0);
  fixFlag_[1] = get("meiFixFlag", 0);
  fixData_[0] = SetupTextOr(this, "seiFixData", FixedText(EFixedText::kNameEntryFamilyName).c_str());
  fixData_[1] = SetupTextOr(this, "meiFixData", FixedText(EFixedText::kNameEntryGivenName).c_str());
  dontPrint_[0] = get("seiDontPrint", 0);
  dontPrint_[1] = get("meiDontPrint", 1);
  fieldX_[0] = get("seiPrintX", 0);
  fieldY_[0] = get("seiPrintY", 0);
  fieldX_[1] = get("meiPrintX", fieldX_[0]);
  fieldY_[1] = get("meiPrintY", fieldY_[0]);
  align_[0] = get("seiAlignMode", 0);
  align_[1] = get("meiAlignMode", 0);
  static const char* const kFix[2][3] = {{"seiFixColorR", "seiFixColorG", "seiFixColorB"},
                                         {"meiFixColorR", "meiFixColorG", "meiFixColorB"}};
  for (int c = 0; c < 3; ++c) {
    fixColour_[0][c] = get(kFix[0][c], 255);
    fixColour_[1][c] = get(kFix[1][c], fixColour_[0][c]);
  }
  dialogName_[0] = SetupTextOr(this, "seiDialogFileName", "ta_sei_dialog");
  dialogName_[1] = SetupTextOr(this, "meiDialogFileName", "ta_mei_dialog");
  dialogX_ = get("dialogPrintX", 300);
  dialogY_ = get("dialogPrintY", 250);
  dialogW_ = get("dialogSizeX", 200);
  dialogH_ = get("dialogSizeY", 100);
  fontSize_[0] = get("seiFontSize", 24);
  fontSpacing_[0] = get("seiFontSukima", 1);
  fontSize_[1] = get("meiFontSize", fontSize_[0]);
  fontSpacing_[1] = get("meiFontSukima", fontSpacing_[0]);
  returnOk_ = get("returnOk", 1);
  nullNameOk_ = get("nullNameOk", 0);
  if (game_) {
    if (const char* name = SetupTextOr(this, "statusVarName", nullptr)) statusVar_ = game_->GetVarNumber(name);
    if (const char* name = SetupTextOr(this, "timeVarName", nullptr)) timeVar_ = game_->GetVarNumber(name);
  }
  // The box's slots 0 and 1: the unprefixed keys as common values, the
  // prefixed ones over them.
  if (box_) {
    box_->SetSetupList(setupList_);
    box_->LoadSetup("", 0);
    box_->LoadSetup("sei", 0);
    box_->LoadSetup("", 1);
    box_->LoadSetup("mei", 1);
  }
  // The fields asked, in their order.
  fieldCount_ = 0;
  for (int32_t candidate : {reverse_, 1 - reverse_}) {
    if (askFlag_[candidate]) order_[fieldCount_++] = candidate;
  }
  if (fieldCount_ == 1) order_[1] = 1 - order_[0];
  if (fieldCount_ == 0) order_[0] = 0, order_[1] = 1;
  for (char*& name : names_) name = new char[kNameBufferSize]();
  // The buttons put nothing back under themselves: every frame draws the
  // background whole and the dialog over it before them, and the screen
  // picture they would put back holds what lies behind the dialog, which
  // showed through the rectangles round them.
  ok_ = new CCommonButton(setupList_, "ok", nullptr);
  cancel_ = new CCommonButton(setupList_, "cancel", nullptr);
  ok_->picture = GetCommonPicture(0);
  cancel_->picture = GetCommonPicture(1);
  // The mode base's back script, music, fades and enter and exit voices.
  ReadBackScriptSetup();
  ReadBGMSetup();
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
}

CCommonNameInput::~CCommonNameInput() { End(); }

void CCommonNameInput::End() {
  for (char*& name : names_) {
    delete[] name;
    name = nullptr;
  }
  for (CCommonButton** button : {&ok_, &cancel_}) {
    if (!*button) continue;
    (*button)->Release();
    delete *button;
    *button = nullptr;
  }
}

int32_t CCommonNameInput::CurrentField() const { return fieldCount_ > 0 ? order_[std::clamp(step_, 0, 1)] : -1; }

void CCommonNameInput::SetupField(int32_t field) {
  if (field < 0 || !box_ || !names_[field & 1]) return;
  box_->SelectSlot(field);
  CTextInput::SSlot& slot = box_->slots[box_->CurrentSlot()];
  slot.x = dialogX_ + fieldX_[field & 1];
  slot.y = dialogY_ + fieldY_[field & 1];
  box_->Clear();
  box_->SetText(names_[field & 1]);
}

void CCommonNameInput::GoToStep(int32_t step) {
  step_ = step;
  if (box_) box_->Clear();
  SetupField(CurrentField());
  LoadFieldDialog(CurrentField());
}

void CCommonNameInput::LoadFieldDialog(int32_t field) {
  if (field < 0 || !workPicture_ || !dialogName_[field & 1]) return;
  const std::string name = std::string("sys\\") + dialogName_[field & 1];
  workPicture_->LoadDWQ(name.c_str());
}

void CCommonNameInput::UpdateButtons() {
  const bool empty = !box_ || box_->text[0] == '\0';
  const int32_t okOn = empty && nullNameOk_ == 0 ? 0 : 1;
  const int32_t cancelOn = step_ != 0 || returnOk_ ? 1 : 0;
  if (ok_ && okOn != okShownEnabled_) {
    okShownEnabled_ = okOn;
    ok_->SetEnabled(okOn);
    ok_->Init();
  }
  if (cancel_ && cancelOn != cancelShownEnabled_) {
    cancelShownEnabled_ = cancelOn;
    cancel_->SetEnabled(cancelOn);
    cancel_->Init();
  }
}

void CCommonNameInput::InitButtons() {
  if (ok_) ok_->Init();
  if (cancel_) cancel_->Init();
}

int CCommonNameInput::Init() {
  // The first field asked for.
  step_ = 0;
  frameCount_ = 0;
  // With no field asked, nothing can be edited: the screen accepts at once
  // (the fixed names then take effect) rather than waiting for an OK that
  // could never finish.
  const int32_t first = fieldCount_ > 0 ? order_[0] : -1;
  if (box_ && first >= 0) box_->SelectSlot(first);
  SetupField(first);
  // The names to start from: the defaults or the player's names.
  if (game_) {
    const char* family = useDefaultName_ ? game_->GetDefaultFamilyName() : game_->GetFamilyNameBuffer();
    const char* given = useDefaultName_ ? game_->GetDefaultGivenName() : game_->GetGivenNameBuffer();
    CopyName(names_[0], family);
    CopyName(names_[1], given);
  }
  // A field not asked for takes its fixed name.
  for (int32_t f = 0; f < 2; ++f) {
    if (!askFlag_[f] && fixFlag_[f]) CopyName(names_[f], fixData_[f]);
  }
  // The field's dialog and an empty text box.
  LoadFieldDialog(first);
  if (box_) {
    box_->OpenIme();
    box_->Clear();
  }
  // The OK and cancel buttons' pictures.
  for (int32_t i = 0; i < 2; ++i) {
    CCommonButton* button = i == 0 ? ok_ : cancel_;
    if (!button) continue;
    // A button whose picture the game does not name (or that cannot be read)
    // is not drawn: its shared picture holds what another screen left there.
    buttonDrawn_[i] = 0;
    if (button->pictureName && button->pictureName[0] && button->picture) {
      const std::string name = std::string("sys\\") + button->pictureName;
      buttonDrawn_[i] = button->picture->LoadDWQ(name.c_str()) ? 1 : 0;
    }
    button->SetEnabled(1);
  }
  okShownEnabled_ = cancelShownEnabled_ = 1;
  // The box shows the field's name; the buttons as they stand.
  if (box_ && first >= 0) box_->SetText(names_[first]);
  UpdateButtons();
  InitButtons();
  accepted_ = 0;
  done_ = 0;
  if (first < 0) {
    accepted_ = 1;
    return Leave();
  }
  return -1;
}

const char* CCommonNameInput::EmptyNameDefault(int32_t field) const {
  if (!game_) return FixedText(EFixedText::kErrorName).c_str();
  if (useDefaultName_) return game_->GetDefaultName(field);
  const char* text = nullptr;
  if (game_->GetInitGameString(&text, field == 0 ? "seiInitData" : "meiInitData") && text) return text;
  return FixedText(EFixedText::kErrorName).c_str();
}

int32_t CCommonNameInput::Leave() {
  done_ = 1;
  if (box_) box_->CloseIme();
  return ExitToMode(-1);
}

int CCommonNameInput::Calcu() {
  // Nothing once the screen has left; the frame counted.
  if (done_) return -1;
  frameCount_ = std::min(frameCount_ + 1, kFrameCountCap);
  const int32_t field = CurrentField();
  if (field < 0) return -1;
  // The OK button (always decided in the automatic debug mode).
  ButtonResult okResult = ok_ ? ok_->Calcu(input_) : kButtonNothing;
  if (game_ && game_->Config().autoDebugMode) okResult = static_cast<ButtonResult>(0xF0000080u);
  // OK keeps the name (an empty one only when allowed) and goes to the next
  // field, or accepts after the last.
  if (okResult != kButtonNothing && DecodeButtonResult(okResult) >= 0) {
    const char* name = box_ ? box_->text : "";
    if (name[0] == '\0') {
      if (nullNameOk_ == 0) {
        UpdateButtons();
        InitButtons();
        return -1;
      }
      name = EmptyNameDefault(field);
    }
    CopyName(names_[field], name);
    if (step_ + 1 >= fieldCount_) {
      accepted_ = 1;
      return Leave();
    }
    GoToStep(step_ + 1);
    UpdateButtons();
    InitButtons();
    return -1;
  }
  // Cancel leaves from the first field when the game allows it, else goes
  // back to the first field.
  const ButtonResult cancelResult = cancel_ ? cancel_->Calcu(input_) : kButtonNothing;
  if (cancelResult == kButtonNothing || DecodeButtonResult(cancelResult) < 0) {
    UpdateButtons();
    return -1;
  }
  if (step_ == 0) {
    if (returnOk_) return Leave();
  } else {
    GoToStep(0);
  }
  // The buttons as they stand after the cancel.
  UpdateButtons();
  InitButtons();
  return -1;
}

// While the names, the text and the cursor's place stand, a frame puts back
// what lies under the dialog, its buttons and the cursor and draws them again
// there alone; a frame that shows any other text is drawn whole.
int CCommonNameInput::Print() {
  std::string look = std::to_string(step_) + '\n' + std::to_string(CurrentField());
  if (box_) {
    const STextInputPoint c = box_->DrawnCursorPoint();
    look += '\n' + std::to_string(c.x) + ',' + std::to_string(c.y) + '\n' + box_->text + '\n' + box_->Composed();
  }
  for (const char* name : names_) look += '\n' + std::string(name ? name : "");
  if (backScriptFlag_ || look != shownLook_ || under_.Empty()) DirtyRectList.fullRedraw = 1;
  if (!DirtyRectList.fullRedraw && !FullRedraw.alwaysFull) {
    under_.PutBack();
    const SClipWindow clip = ClipWindow;
    ClipWindow.left = std::max(clip.left, redrawn_.left);
    ClipWindow.top = std::max(clip.top, redrawn_.top);
    ClipWindow.right = std::min(clip.right, redrawn_.right);
    ClipWindow.bottom = std::min(clip.bottom, redrawn_.bottom);
    PrintDialog();
    ClipWindow = clip;
    return -1;
  }
  shownLook_ = look;
  PrintBackground();
  // The area drawn again: the dialog, the buttons and the cursor.
  redrawn_ = {dialogX_, dialogY_, dialogX_ + dialogW_, dialogY_ + dialogH_};
  auto cover = [this](int32_t x, int32_t y, int32_t w, int32_t h) {
    if (w <= 0 || h <= 0) return;
    redrawn_.left = std::min(redrawn_.left, x);
    redrawn_.top = std::min(redrawn_.top, y);
    redrawn_.right = std::max(redrawn_.right, x + w);
    redrawn_.bottom = std::max(redrawn_.bottom, y + h);
  };
  for (int32_t i = 0; i < 2; ++i) {
    const CCommonButton* b = i == 0 ? ok_ : cancel_;
    if (b && buttonDrawn_[i]) cover(b->printX, b->printY, b->sizeX, b->sizeY);
  }
  if (box_) {
    const CTextInput::SSlot& slot = box_->slots[box_->CurrentSlot()];
    const STextInputPoint c = box_->DrawnCursorPoint();
    cover(c.x, c.y, slot.cursorWidth, slot.cursorHeight);
  }
  under_.Clear();
  under_.Save(redrawn_.left, redrawn_.top, redrawn_.right - redrawn_.left, redrawn_.bottom - redrawn_.top);
  PrintDialog();
  return -1;
}

void CCommonNameInput::PrintDialog() {
  if (workPicture_) workPicture_->Put(dialogX_, dialogY_, 0, 0, dialogW_, dialogH_, 1);
  // The dialog with the names and the blinking cursor changes from frame to frame.
  AddDirtyRect(dialogX_, dialogY_, dialogW_, dialogH_);
  const int32_t current = CurrentField();
  for (int32_t f = 0; f < 2; ++f) {
    if (f == current || dontPrint_[f] || !box_ || !printer_ || !names_[f] || !names_[f][0]) continue;
    const STextInputPoint o =
        box_->GetTextOrigin(dialogX_ + fieldX_[f], dialogY_ + fieldY_[f], names_[f], maxChars_[f] * 2, align_[f]);
    printer_->PrintMessageSized(o.x, o.y, names_[f], fontSize_[f], fixColour_[f][0], fixColour_[f][1],
                                fixColour_[f][2], fontSpacing_[f], -1, -1);
  }
  if (box_) box_->Draw();
  if (ok_ && buttonDrawn_[0]) ok_->Print();
  if (cancel_ && buttonDrawn_[1]) cancel_->Print();
}

void CCommonNameInput::ReturnResult() {
  if (!game_) return;
  if (accepted_) {
    game_->SetPlayerName(names_[0], names_[1]);
    if (statusVar_ >= 0) game_->SetVar(statusVar_, 1);
  } else if (statusVar_ >= 0) {
    game_->SetVar(statusVar_, 0);
  }
  if (timeVar_ >= 0) game_->SetVar(timeVar_, frameCount_);
  // Texts inserted by the markup changed: the cached lines go.
  if (CTextRenderer* renderer = game_->GetTextRenderer(); renderer && renderer->glyphCache) renderer->glyphCache->Clear();
  game_->SetScriptRun(1);
}

}  // namespace tsumugi
