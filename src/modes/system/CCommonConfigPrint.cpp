// The configuration screen's drawing, its page change and the loading of
// control images into the shared picture slots.
#include <algorithm>
#include <string>

#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "modes/system/CCommonConfig.h"
#include "modes/system/CCommonConfigTables.h"
#include "modes/system/SystemModeSetup.h"
#include "text/CCommonMessageWindow.h"
#include "text/CMessagePrinter.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonCheckButton.h"
#include "ui/CCommonRadioButton.h"
#include "ui/CCommonRadioButtonGroup.h"
#include "ui/CCommonUpdownBack.h"
#include "ui/CSliderPart.h"
#include "ui/CUpDownPager.h"

namespace tsumugi {

namespace {

// Draws nothing for a null or inactive control, a hidden state or a state without a button. The
// range check must stay ahead of the lookups, because s indexes both shown and buttons.
void PrintShown(const CCommonMultiStateButton* control) {
  if (!control || !control->active) return;
  const int32_t s = control->state;
  if (s < 0 || s >= CCommonMultiStateButton::kCount || !control->shown[s]) return;
  if (CCommonButton* button = control->buttons[s]) button->Print();
}

}  // namespace

// --- images ---------------------------------------------------------------------------------------

void CCommonConfig::LoadPageBackground() {
  // With backScriptFlag_ set no picture is loaded here; ChangePage then writes the page variable
  // instead and may restart the back script.
  if (backScriptFlag_ || !screenPicture_) return;
  const std::string& name = BackgroundName(currentPage_);
  screenPicture_->LoadDWQ((std::string("sys\\") + name).c_str(), 0);
}

void CCommonConfig::LoadGroupImages(CCommonRadioButtonGroup* group) {
  if (!group) return;
  for (int32_t m = 0; m < group->Count(); ++m) {
    CCommonRadioButton* member = group->Member(m);
    // A member is loaded with the button it shows now: with selected at 2 in a group of four,
    // member 2 takes Button(1) and the others Button(0). If selected matches no member, they all
    // take Button(0).
    if (member) LoadButtonImage(member->Button(m == group->selected ? 1 : 0), 0);
  }
}

void CCommonConfig::LoadTabPictures() {
  if (pageMode_ != 2 || !tabGroup_) return;
  for (int32_t m = 0; m < tabGroup_->Count(); ++m) {
    CCommonRadioButton* member = tabGroup_->Member(m);
    // Compared with currentPage_ and not with the group's own selection, because ChangePage calls
    // this before SetSelect has moved that selection to the new page.
    if (member) LoadButtonImage(member->Button(m == currentPage_ ? 1 : 0), 0);
  }
}

void CCommonConfig::LoadVoiceButtonPicture(int32_t k) {
  if (k < 0 || k >= VoiceButtonCount()) return;
  const SVoiceButton& vb = voiceButtons_[static_cast<size_t>(k)];
  if (!vb.button) return;
  int32_t variant = 0;
  // The variant stays 0 unless name changes are on, the button has a variable and there is a game;
  // a negative value is raised to 0 as well.
  if (voiceNameChangeFlag_ && vb.nameChangeVar >= 0 && game_) variant = std::max(game_->GetVar(vb.nameChangeVar), 0);
  LoadButtonImage(vb.button->CurrentButton(), variant);
}

void CCommonConfig::LoadModeButtonPictures(int32_t g) {
  // The group's page is not checked here, unlike in LoadPagePictures, so the caller must know that
  // the group is on show.
  if (g >= 0 && g < kGroupCount) LoadGroupImages(groups_[g].group);
}

void CCommonConfig::LoadExpRadioPictures(int32_t k) {
  if (k >= 0 && k < ExpRadioCount()) LoadGroupImages(expRadios_[static_cast<size_t>(k)].group);
}

// Loads images for the controls of the page on show and passes over the others, so currentPage_
// must already be the new page when this runs. The tabs are not covered; LoadTabPictures does
// those.
void CCommonConfig::LoadPagePictures() {
  if (OnPage(voicePrintPage_)) {
    for (int32_t k = 0; k < VoiceButtonCount(); ++k) LoadVoiceButtonPicture(k);
  }
  for (const SRow& row : rows_) {
    if (row.exists && row.switchButton && OnPage(row.page)) LoadShownImage(row.switchButton);
  }
  for (const SGroup& g : groups_) {
    if (g.exists && g.group && OnPage(g.page)) LoadGroupImages(g.group);
  }
  if (autoContinue_ && OnPage(autoContinuePage_)) LoadShownImage(autoContinue_);
  for (const SExpRadio& r : expRadios_) {
    if (r.group && OnPage(r.page)) LoadGroupImages(r.group);
  }
  for (const SExpCheck& c : expChecks_) {
    if (c.button && OnPage(c.page)) LoadShownImage(c.button);
  }
  for (const SClick& c : clicks_) {
    if (c.button && OnPage(c.page)) LoadButtonImage(c.button, 0);
  }
}

// --- drawing --------------------------------------------------------------------------------------

int CCommonConfig::PrintAll() { return Print(); }

// Draws from back to front, so the order of the blocks decides what covers what. A requested page
// change waits until the end: the frame is finished with the old page's images before ChangePage
// puts others into the shared slots, and the new page appears with the next call.
int CCommonConfig::Print() {
  // The window preview shows the window's design and translucency as they
  // stand: when either changed, the frame is drawn whole.
  if (windowPrintFlag_ && OnPage(windowPrintPage_) && game_) {
    const CCommonMessageWindow* window = game_->GetMessageWindow();
    const int32_t look[2] = {game_->GetSystemParam(106), window ? window->configDesign : -1};
    // Asked for before FullRedrawPending is read below, so that a changed look can count in this
    // same frame and not one later.
    if (look[0] != shownPreview_[0] || look[1] != shownPreview_[1]) RequestFullRedraw();
    shownPreview_[0] = look[0];
    shownPreview_[1] = look[1];
  }
  // The background.
  const bool full = FullRedrawPending() != 0;
  // The full flag was read before this call and is kept for the preview further down, which thus
  // goes by the state at the start of the frame.
  PrintBackground();
  // Voice cut buttons and their sliders.
  if (OnPage(voicePrintPage_)) {
    for (const SVoiceButton& vb : voiceButtons_) {
      // Skipping here leaves out the button's volume slider too.
      if (!vb.button || !vb.button->active) continue;
      PrintShown(vb.button);
      if (charaVoiceVolumeFlag_ && vb.slider) vb.slider->Print(0);
    }
  }
  // The groups, the check button, the click buttons and the extra controls.
  for (const SGroup& g : groups_) {
    if (g.exists && g.group && OnPage(g.page)) g.group->Print();
  }
  if (autoContinue_ && OnPage(autoContinuePage_)) PrintShown(autoContinue_);
  for (const SClick& c : clicks_) {
    if (c.button && OnPage(c.page)) c.button->Print();
  }
  for (const SExpRadio& r : expRadios_) {
    if (r.group && OnPage(r.page)) r.group->Print();
  }
  for (const SExpCheck& c : expChecks_) {
    if (c.button && OnPage(c.page)) PrintShown(c.button);
  }
  // Rows; a row whose switch is off is drawn dimmed.
  for (int32_t i = 0; i < kRowCount; ++i) {
    const SRow& row = rows_[i];
    if (!row.exists || !OnPage(row.page)) continue;
    const int32_t code = SwitchCode(i);
    // A negative code means the row has no switch and is not dimmed. With code 200, a setting 200
    // of zero gives dim 1. The value goes to the slider alone; the switch button is drawn as
    // usual.
    const int32_t dim = code >= 0 && game_ && game_->GetSystemParam(code) == 0 ? 1 : 0;
    if (row.slider) row.slider->Print(dim);
    if (row.switchButton) PrintShown(row.switchButton);
  }
  // The window preview, on frames drawn whole.
  if (windowPrintFlag_ && OnPage(windowPrintPage_) && full && game_) {
    game_->DrawMessageWindowAt(1, 1, SScreenPoint{windowPrintX_, windowPrintY_});
    if (printer_) {
      for (size_t n = 0; n < windowMessages_.size(); ++n) {
        const std::string& text = windowMessages_[n];
        // A skipped line still keeps its place, since n goes on counting: with messageNextY_ at 30
        // the third text stands 60 below the first even if the second is empty.
        if (text.empty() || text[0] == '@') continue;
        const int32_t step = static_cast<int32_t>(n);
        printer_->PrintMessageSized(windowPrintX_ + messagePrintX_ + step * messageNextX_,
                                    windowPrintY_ + messagePrintY_ + step * messageNextY_, text.c_str(),
                                    messageFontSize_, messageColor_[0], messageColor_[1], messageColor_[2], 0, -1, -1);
      }
      if (!nameMessage_.empty()) {
        printer_->PrintMessageSized(windowPrintX_ + namePrintX_, windowPrintY_ + namePrintY_, nameMessage_.c_str(),
                                    nameFontSize_, nameColor_[0], nameColor_[1], nameColor_[2], 0, -1, -1);
      }
    }
  }
  // The page controls.
  if (pageMode_ == 1 && pager_) pager_->Print();
  if (backButton_) backButton_->Print();
  if (pageMode_ == 2 && tabGroup_) tabGroup_->Print();
  // Last, a page change asked for this frame.
  if (pageChangeRequest_) ChangePage();
  return 0;
}

// Order matters: currentPage_ is set first because the loaders below read it, and the redraw is
// requested once the new state is complete.
void CCommonConfig::ChangePage() {
  // A request outside the pages lands on the nearest one: with three pages, 5 becomes 2 and -1
  // becomes 0. std::clamp needs modePageMax_ to be at least 1.
  currentPage_ = std::clamp(requestedPage_, 0, modePageMax_ - 1);
  pageChangeRequest_ = 0;
  LoadPageBackground();
  if (backButton_) backButton_->Init();
  if (pageMode_ == 2) {
    LoadTabPictures();
    if (tabGroup_) tabGroup_->SetSelect(currentPage_);
  }
  LoadPagePictures();
  if (pageMode_ == 1) {
    if (upDownBack_) {
      upDownBack_->SetPage(currentPage_);
      upDownBack_->pressedPart = -1;
    }
    if (pager_) pager_->Init();
  }
  for (const SVoiceButton& vb : voiceButtons_) {
    if (vb.button) vb.button->Init();
  }
  // Dropped together with pressedPart above, so that a press begun on the old page does not carry
  // over to a control of the new one.
  pressedLock_ = kNoLock;
  if (backScriptFlag_) {
    // Written before the restart, so that the script starts with the new page number in place.
    WritePageVariable();
    if (changePageRestartScriptFlag_ && game_) game_->RestartBackScript();
  }
  // What stands on the screen belongs to the old page, and the window preview is drawn on full
  // frames only.
  RequestFullRedraw();
}

}  // namespace tsumugi
