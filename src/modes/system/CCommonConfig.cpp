// The configuration screen's construction, its picture slots and its release.
#include "modes/system/CCommonConfig.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <string>

#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "data/CNameList.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "modes/system/CCommonConfigTables.h"
#include "modes/system/SystemModeSetup.h"
#include "text/CCommonMessageWindow.h"
#include "ui/CButtonSetup.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonCheckButton.h"
#include "ui/CCommonRadioButton.h"
#include "ui/CCommonRadioButtonGroup.h"
#include "ui/CSliderPart.h"

namespace tsumugi {

namespace config_detail {

// Builds a setup key or path from a printf format. Text beyond 255 characters is cut off, not
// written past the buffer. The result is a temporary string, so a c_str() taken from it inside a
// call lasts only until that full statement ends.
std::string Key(const char* format, ...) {
  char buffer[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

}  // namespace config_detail

namespace {

using config_detail::Key;
using config_detail::kRowTable;

// Bounds that keep the tables of a damaged setup list to sizes the screen can hold.
constexpr int32_t kMaxPages = 64;
constexpr int32_t kMaxVoiceButtons = 256;
constexpr int32_t kMaxListEntries = 256;
constexpr int32_t kMaxExtraControls = 64;
constexpr int32_t kMaxRadioMembers = 64;
constexpr int32_t kMaxSampleLines = 64;

}  // namespace

// The order of the blocks matters. Tabs, voice buttons, row switches, fixed groups, the check
// button and the extra controls each take the next free picture slot of their page, so moving a
// block changes which picture the later controls draw from. A control that cannot be allocated
// stays null and the build goes on, so code using these pointers has to test them.
CCommonConfig::CCommonConfig(CGameCallBack* game) : CCommonGeneral(game) {
  // The base, the list and the control background.
  modeNumber_ = kModeNumber;
  // Every control puts back what lies under it before it draws.
  drawsByDirtyRects_ = 1;
  LoadSetupListIfShipped(this, "Config", 1024);
  if (game_) printer_ = game_->GetMessagePrinter();
  ReadBackScriptSetup();
  ReadMustAllPrintFlag();
  // Null when the whole screen is drawn anew, by flag or by back script. It has to be settled
  // before the first control is made, because each one is handed this pointer when it is built.
  controlBack_ = mustAllPrintFlag_ || backScriptFlag_ ? nullptr : screenPicture_;
  const auto I = [this](const std::string& key, int32_t def) { return SetupIntOr(this, key.c_str(), def); };
  const auto T = [this](const std::string& key, const char* def) { return SetupTextOr(this, key.c_str(), def); };

  // Pages and their backgrounds.
  modePageMax_ = std::clamp(I("modePageMax", 1), 1, kMaxPages);
  // Mode 1 builds the up and down buttons near the end of the constructor, mode 2 builds the tabs,
  // and 0 builds neither. With several pages and no key the mode is 1; with a single page it is 0.
  pageMode_ = std::clamp(I("pageMode", modePageMax_ > 1 ? 1 : 0), 0, 2);
  mustStartPage1Flag_ = I("mustStartPage1Flag", 0);
  pageNumberSetFlag_ = I("pageNumberSetFlag", 0);
  if (pageNumberSetFlag_ && game_) {
    const char* name = T("pageNumberVarName", FixedText(EFixedText::kConfigPageVarName).c_str());
    pageVar_ = game_->GetVarNumber(name);
  }
  changePageRestartScriptFlag_ = I("changePageRestartScriptFlag", 0);
  backgrounds_.resize(static_cast<size_t>(modePageMax_));
  // Page 1 tries "filenameBG1", then "filenameBG", then "bg_config", and every later page falls
  // back to the page before it. With three pages and only "filenameBG2" set to "b", the names are
  // "bg_config", "b", "b". The page count is at least 1, so entry 0 exists.
  backgrounds_[0] = T("filenameBG1", T("filenameBG", "bg_config"));
  for (int32_t n = 2; n <= modePageMax_; ++n) {
    backgrounds_[static_cast<size_t>(n - 1)] = T(Key("filenameBG%d", n), backgrounds_[static_cast<size_t>(n - 2)].c_str());
  }

  // Picture slots; a back script keeps the layers for itself.
  pageSlots_.assign(static_cast<size_t>(modePageMax_), SPageSlots{backScriptFlag_ ? kLayerSlots : 0, kFirstSharedSlot});

  // The tabs, each on a slot of every page.
  if (pageMode_ == 2) {
    // The tabs come before the controls that belong to single pages. GetPagePicture(-1) picks a
    // slot by page 1's counters alone, and that slot is free on the other pages only while their
    // counters have not moved differently.
    tabGroup_ = new (std::nothrow) CCommonRadioButtonGroup(setupList_, "tab", controlBack_, modePageMax_);
    if (tabGroup_) {
      for (int32_t i = 0; i < tabGroup_->Count(); ++i) tabGroup_->SetPicture(GetPagePicture(-1), i, -1);
    }
  }

  // Rows, sample texts, pages of the fixed controls.
  volumeNumber_ = std::clamp(I("volumeNumber", 6), 0, kRowCount);
  const int32_t volumeMin = I("volumeMin", 80);
  const int32_t volumeMax = I("volumeMax", 100);
  for (int32_t i = 0; i < kRowCount; ++i) {
    rows_[i].sampleNumber = -1;
    // Read for every row, even those that turn out not to exist, so the step count is filled in
    // whether or not a slider is made.
    rows_[i].steps = I(Key("%sVolumeDevide", kRowTable[i].name), kRowTable[i].steps);
  }
  const int32_t lines = std::clamp(I("windowMessageNumber", 0), 0, kMaxSampleLines);
  windowMessages_.resize(static_cast<size_t>(lines));
  for (int32_t n = 1; n <= lines; ++n) {
    const char* text = nullptr;
    // A line missing from the list stays an empty string, so the lines after it keep their
    // numbers.
    if (GetSetupString(&text, Key("windowMessage%d", n).c_str()) && text) windowMessages_[static_cast<size_t>(n - 1)] = text;
  }
  messagePrintX_ = I("messagePrintX", 0);
  messagePrintY_ = I("messagePrintY", 0);
  messageNextX_ = I("messageNextX", 0);
  messageNextY_ = I("messageNextY", 20);
  messageFontSize_ = I("messageFontSize", 24);
  messageColor_[0] = I("messageColorR", 255);
  messageColor_[1] = I("messageColorG", 255);
  messageColor_[2] = I("messageColorB", 255);
  nameMessage_ = T("nameWindowMessage", "");
  namePrintX_ = I("namePrintX", 0);
  namePrintY_ = I("namePrintY", 0);
  // The name's size and colours default to the message values, so they must be read after them.
  nameFontSize_ = I("nameFontSize", messageFontSize_);
  nameColor_[0] = I("nameColorR", messageColor_[0]);
  nameColor_[1] = I("nameColorG", messageColor_[1]);
  nameColor_[2] = I("nameColorB", messageColor_[2]);
  for (int32_t i = 0; i < kRowCount; ++i) {
    // Rows past the volume number are off whatever their own flag says: with a number of 6, rows 0
    // to 5 read their flag and row 6 onwards gets 0.
    rows_[i].exists = i < volumeNumber_ ? I(Key("%sVolumeExistFlag", kRowTable[i].name), kRowTable[i].exists) : 0;
    rows_[i].page = I(Key("%sVolumePrintPage", kRowTable[i].name), 1);
  }
  for (int32_t g = 0; g < kGroupCount; ++g) {
    groups_[g].exists = I(Key("%sModeButtonExistFlag", config_detail::kGroupNames[g]), 1);
    groups_[g].page = I(Key("%sModeButtonPrintPage", config_detail::kGroupNames[g]), 1);
  }
  autoContinuePage_ = I("autoContinueCheckButtonPrintPage", 1);
  voicePrintPage_ = I("voicePrintPage", 1);

  // Voice cut buttons.
  voiceCutButtonFlag_ = I("voiceCutButtonFlag", 1);
  int32_t voiceCount = 0;
  if (voiceCutButtonFlag_) {
    voiceCount = std::clamp(I("voiceCutButtonNumber", 0), 0, kMaxVoiceButtons);
    // A count of 0 switches the whole feature off, so the sounds, buttons, sliders and character
    // lists below are all skipped.
    if (voiceCount == 0) voiceCutButtonFlag_ = 0;
  }
  charaVoiceVolumeFlag_ = I("charaVoiceVolumeFlag", 0);
  charaVoiceVolumeMin_ = std::clamp(I("charaVoiceVolumeMin", -15), -15, 15);
  charaVoiceVolumeMax_ = std::clamp(I("charaVoiceVolumeMax", 15), -15, 15);
  // Keeps the range from turning over: a minimum of 10 with a maximum of -5 becomes 10 to 10.
  charaVoiceVolumeMax_ = std::max(charaVoiceVolumeMax_, charaVoiceVolumeMin_);
  if (voiceCutButtonFlag_) {
    voiceButtons_.resize(static_cast<size_t>(voiceCount));
    // The variables that choose image variants and substitute sounds.
    voiceNameChangeFlag_ = I("voiceNameChangeFlag", 0);
    voiceVoiceChangeFlag_ = I("voiceVoiceChangeFlag", 0);
    // The order is off then on, and within each state click, cannot, enter, exit. It must match
    // the order in which the buttons' own sounds are copied further down, because both are
    // addressed by the same 4 * state + sound index; the substitutes sit 8 places higher.
    static constexpr const char* kSoundKeys[8] = {
        "voiceVoiceChangeVoiceOffClick%d", "voiceVoiceChangeVoiceOffCannot%d", "voiceVoiceChangeVoiceOffEnter%d",
        "voiceVoiceChangeVoiceOffExit%d",  "voiceVoiceChangeVoiceOnClick%d",   "voiceVoiceChangeVoiceOnCannot%d",
        "voiceVoiceChangeVoiceOnEnter%d",  "voiceVoiceChangeVoiceOnExit%d"};
    for (int32_t n = 1; n <= voiceCount; ++n) {
      SVoiceButton& vb = voiceButtons_[static_cast<size_t>(n - 1)];
      if (voiceNameChangeFlag_ && game_) {
        if (const char* name = T(Key("voiceNameChangeVar%d", n), nullptr)) vb.nameChangeVar = game_->GetVarNumber(name);
      }
      if (!voiceVoiceChangeFlag_) continue;
      bool any = false;
      for (int32_t j = 0; j < 8; ++j) {
        vb.sounds[8 + j] = I(Key(kSoundKeys[j], n), 0);
        any = any || vb.sounds[8 + j] > 0;
      }
      // Without at least one substitute sound above 0 the button gets no sound variable here. With
      // one, the image variable serves as the default when image changes are on, and a variable
      // named for this button's sounds replaces it.
      if (!any) continue;
      vb.voiceChangeVar = voiceNameChangeFlag_ ? vb.nameChangeVar : -1;
      if (const char* name = T(Key("voiceVoiceChangeVar%d", n), nullptr)) {
        if (game_) vb.voiceChangeVar = game_->GetVarNumber(name);
      }
    }
    voiceCheckAppearFlag_ = I("voiceCutButtonCheckAppearFlag", 0);
    const int32_t autoLine = I("voiceAutoLineSetFlag", 0);
    const int32_t lineX = I("voiceAutoLinePrintX", 0);
    const int32_t lineY = I("voiceAutoLinePrintY", 0);
    const int32_t nextX = I("voiceAutoLineNextX", 100);
    const int32_t nextY = I("voiceAutoLineNextY", 30);
    const int32_t numberX = I("voiceAutoLineNumberX", 5);
    const int32_t numberY = I("voiceAutoLineNumberY", 0);
    const char* barName = T("filenameCharaVoiceVolume", "ta_opt_bar");
    const int32_t volumeX = I("charaVolumePrintX", 0);
    const int32_t volumeY = I("charaVolumePrintY", 30);
    const int32_t volumeW = I("charaVolumeSizeX", 200);
    const int32_t volumeH = I("charaVolumeSizeY", 20);
    // The buttons, each taking the one before as its template.
    for (int32_t n = 1; n <= voiceCount; ++n) {
      SVoiceButton& vb = voiceButtons_[static_cast<size_t>(n - 1)];
      const CButtonSetup* previous = n > 1 && voiceButtons_[static_cast<size_t>(n - 2)].button
                                         ? voiceButtons_[static_cast<size_t>(n - 2)].button->Setup(1)
                                         : nullptr;
      vb.button = new (std::nothrow)
          CCommonCheckButton(setupList_, controlBack_, Key("voice%dButton", n).c_str(), nullptr, previous);
      if (!vb.button) continue;
      if (autoLine) {
        const int32_t k = n - 1;
        // A non-zero numberY fills columns downwards and wins over numberX, which fills rows
        // across. For the seventh button, k = 6, the default steps of 100 and 30 with numberX 5
        // give an offset of (100, 30); numberY 3 gives (200, 0). When both are 0 the button keeps
        // its own position and no division by zero takes place.
        if (numberY != 0) {
          vb.button->SetPrintPos(nextX * (k / numberY) + lineX, nextY * (k % numberY) + lineY);
        } else if (numberX != 0) {
          vb.button->SetPrintPos(nextX * (k % numberX) + lineX, nextY * (k / numberX) + lineY);
        }
      }
      CCommonButton* off = vb.button->Button(0);
      CCommonButton* on = vb.button->Button(1);
      if (charaVoiceVolumeFlag_) {
        vb.slider = new (std::nothrow) CSliderPart;
        if (vb.slider) {
          vb.slider->barPicture = game_ ? game_->GetSystemPicture(barName, 0) : nullptr;
          // The slider hangs off the off button's position, read after the automatic layout above
          // so that it follows a button placed there.
          vb.slider->printX = (off ? off->printX : 0) + volumeX;
          vb.slider->printY = (off ? off->printY : 0) + volumeY;
          vb.slider->width = std::max(volumeW, 1);
          vb.slider->height = volumeH;
          // The slider's span is the width of the volume range: -15 to 15 gives 30. Equal limits
          // would give 0, so the maximum is held at 1 or more.
          vb.slider->maximum = std::max(charaVoiceVolumeMax_ - charaVoiceVolumeMin_, 1);
          vb.slider->barTransFlag = 1;
          vb.slider->knobFlag = 0;
          vb.slider->backPicture = controlBack_;
        }
      }
      // One slot serves the whole check button. Off and on share the picture, so it can hold the
      // image of just one state at a time.
      CPicture* sheet = GetPagePicture(voicePrintPage_);
      if (off) off->picture = sheet;
      if (on) on->picture = sheet;
      // The record keeps each state's own sounds; a missing substitute is the own sound.
      const CCommonButton* own[2] = {off, on};
      for (int32_t s = 0; s < 2; ++s) {
        const CCommonButton* b = own[s];
        const int32_t values[4] = {b ? b->clickSound : 0, b ? b->badSound : 0, b ? b->enterSound : 0,
                                   b ? b->exitSound : 0};
        for (int32_t j = 0; j < 4; ++j) {
          vb.sounds[4 * s + j] = values[j];
          // Runs after the own sounds are known, so each gap can be filled. For the on state's
          // enter sound, s = 1 and j = 2, the own sound is in sounds[6] and the substitute in
          // sounds[14]; a substitute of 0 becomes a copy of sounds[6].
          if (vb.sounds[8 + 4 * s + j] < 1) vb.sounds[8 + 4 * s + j] = values[j];
        }
      }
    }
    // The character lists.
    voiceCustomFlag_ = I("voiceCutButtonCustomFlag", 0);
    if (voiceCustomFlag_) {
      int32_t running = 0;
      for (int32_t n = 1; n <= voiceCount; ++n) {
        SVoiceButton& vb = voiceButtons_[static_cast<size_t>(n - 1)];
        const int32_t count = std::clamp(I(Key("voiceOffNumberByButton%d", n), 1), 0, kMaxListEntries);
        vb.hasList = 1;
        vb.characters.clear();
        for (int32_t j = 1; j <= count; ++j) {
          // The number runs on across buttons and restarts from any value given. If button 1 has
          // two characters without keys it gets 1 and 2; if button 2 has two and its first is set
          // to 10, it gets 10 and 11, and button 3 starts at 12.
          running = I(Key("voiceOffButton%dchara%d", n, j), running + 1);
          vb.characters.push_back(running);
        }
      }
    }
  }

  // The rows' sliders and switches.
  for (int32_t i = 0; i < kRowCount; ++i) {
    rows_[i].realMin = I(Key("%sRealVolumeMin", kRowTable[i].name), volumeMin);
    rows_[i].realMax = I(Key("%sRealVolumeMax", kRowTable[i].name), volumeMax);
  }
  const int32_t pitch = I("volumeSizeY", 19);
  int32_t sizeX = I("volumeSizeX", 338);
  int32_t sizeY = pitch;
  const CCommonCheckButton* lastSwitch = nullptr;
  for (int32_t i = 0; i < kRowCount; ++i) {
    SRow& row = rows_[i];
    if (!row.exists) continue;
    const char* name = kRowTable[i].name;
    // These size keys use the row's number, not its name. A size carries over to the following
    // rows until another key changes it; rows that do not exist are passed over, and their size
    // keys are not read.
    sizeX = I(Key("volumeSizeX%d", i + 1), sizeX);
    sizeY = I(Key("volumeSizeY%d", i + 1), sizeY);
    if (kRowTable[i].switchCode >= 0) {
      // The last switch that was really made is the template, so rows without a switch in between
      // do not break the chain.
      row.switchButton = new (std::nothrow) CCommonCheckButton(setupList_, controlBack_, Key("%sButton", name).c_str(),
                                                               nullptr, lastSwitch ? lastSwitch->Setup(1) : nullptr);
      if (row.switchButton) {
        CPicture* sheet = GetPagePicture(row.page);
        for (CCommonButton* b : row.switchButton->buttons) {
          if (b) b->picture = sheet;
        }
        lastSwitch = row.switchButton;
      }
    }
    row.slider = new (std::nothrow) CSliderPart;
    if (row.slider) {
      CSliderPart& s = *row.slider;
      s.printX = I(Key("%sVolumePrintX", name), 0);
      // The default height counts by row index, so a row that does not exist leaves a gap: at a
      // pitch of 19, row 2 stands at y = 38 even if row 1 is absent.
      s.printY = I(Key("%sVolumePrintY", name), pitch * i);
      s.barPicture = game_ ? game_->GetSystemPicture(T(Key("%sBarFileName", name), "ta_opt_bar"), 0) : nullptr;
      s.barSourceX = s.barSourceY = 0;
      s.barTransFlag = I(Key("%sVolumeTransFlag", name), 1);
      s.maximum = std::max(row.steps, 1);
      s.width = std::max(sizeX, 1);
      s.height = sizeY;
      s.knobFlag = 0;
      s.backPicture = controlBack_;
      // A value of 0 leaves the slider's own bucketFlag as it was constructed.
      if (const int32_t digital = I(Key("%sVolumeDigitalFlag", name), 0)) s.bucketFlag = digital;
    }
    if (row.switchButton) {
      const CCommonButton* off = row.switchButton->Button(0);
      const int32_t sx = row.slider ? row.slider->printX : 0;
      const int32_t sy = row.slider ? row.slider->printY : 0;
      // By default the switch stands directly left of its slider, which is why the slider is built
      // first. A slider at x = 200 and an off button 60 wide put the switch at x = 140.
      row.switchButton->SetPrintPos(I(Key("%sButtonPrintX", name), sx - (off ? off->sizeX : 0)),
                                    I(Key("%sButtonPrintY", name), sy));
    }
  }

  // The fixed groups and the check button.
  for (int32_t g = 0; g < kGroupCount; ++g) {
    if (!groups_[g].exists) continue;
    groups_[g].group = new (std::nothrow) CCommonRadioButtonGroup(setupList_, config_detail::kGroupNames[g], controlBack_, 2);
    if (!groups_[g].group) continue;
    for (int32_t m = 0; m < groups_[g].group->Count(); ++m) groups_[g].group->SetPicture(GetPagePicture(groups_[g].page), m, -1);
  }
  autoContinueExists_ = I("autoContinueCheckButtonExistFlag", 0);
  if (autoContinueExists_) {
    autoContinue_ = new (std::nothrow) CCommonCheckButton(setupList_, controlBack_, "autoContinueCheckButton");
    if (autoContinue_) {
      CPicture* sheet = GetPagePicture(autoContinuePage_);
      for (CCommonButton* b : autoContinue_->buttons) {
        if (b) b->picture = sheet;
      }
    }
  }

  // The extra controls.
  const int32_t radios = std::clamp(I("expRadioNumber", 0), 0, kMaxExtraControls);
  expRadios_.resize(static_cast<size_t>(radios));
  for (int32_t n = 1; n <= radios; ++n) {
    SExpRadio& r = expRadios_[static_cast<size_t>(n - 1)];
    r.page = I(Key("exp%dRadioPrintPage", n), 1);
    // The key that names the group also holds its member count, at least 1 and at most 64.
    r.count = std::clamp(I(Key("exp%dRadio", n), 2), 1, kMaxRadioMembers);
    r.group = new (std::nothrow) CCommonRadioButtonGroup(setupList_, Key("exp%dRadio", n).c_str(), controlBack_, r.count);
    if (!r.group) continue;
    for (int32_t m = 0; m < r.group->Count(); ++m) r.group->SetPicture(GetPagePicture(r.page), m, -1);
  }
  const int32_t checks = std::clamp(I("expCheckNumber", 0), 0, kMaxExtraControls);
  expChecks_.resize(static_cast<size_t>(checks));
  for (int32_t n = 1; n <= checks; ++n) {
    SExpCheck& c = expChecks_[static_cast<size_t>(n - 1)];
    c.page = I(Key("exp%dCheckPrintPage", n), 1);
    c.button = new (std::nothrow) CCommonCheckButton(setupList_, controlBack_, Key("exp%dCheck", n).c_str());
    if (!c.button) continue;
    CPicture* sheet = GetPagePicture(c.page);
    for (CCommonButton* b : c.button->buttons) {
      if (b) b->picture = sheet;
    }
  }
  const int32_t clicks = std::clamp(I("clickNumber", 0), 0, kMaxExtraControls);
  clicks_.resize(static_cast<size_t>(clicks));
  for (int32_t n = 1; n <= clicks; ++n) {
    SClick& c = clicks_[static_cast<size_t>(n - 1)];
    c.page = I(Key("click%dPrintPage", n), 1);
    c.button = new (std::nothrow) CCommonButton(setupList_, Key("click%d", n).c_str(), controlBack_);
    if (c.button) c.button->picture = GetPagePicture(c.page);
  }

  // The window preview.
  CCommonMessageWindow* window = game_ ? game_->GetMessageWindow() : nullptr;
  windowDesignCount_ = window ? std::max(window->configCount, 1) : 1;
  // The default depends on the number of window designs: one design gives 0 and no preview, three
  // give 2, which counts as on. The list can override either.
  windowPrintFlag_ = I("windowPrintFlag", windowDesignCount_ - 1);
  if (windowPrintFlag_) {
    windowPrintPage_ = I("windowPrintPage", 1);
    windowPrintX_ = I("windowPrintX", 0);
    windowPrintY_ = I("windowPrintY", 0);
  }

  // The sample sounds.
  extSeFlag_ = I("extSeFlag", 0);
  if (extSeFlag_) {
    sampleList_ = new (std::nothrow) CNameList();
    if (sampleList_) {
      sampleList_->LoadFile("zuq\\configSe.xtx", 0, 0);
      // Two list entries make one sample, so 10 entries give 5 samples and an odd last entry is
      // not counted.
      sampleCount_ = sampleList_->Count() / 2;
    }
    for (int32_t i = 0; i < kRowCount; ++i) {
      const char* name = kRowTable[i].name;
      SRow& row = rows_[i];
      row.sampleDivisions = I(Key("%sSeBunkatsu", name), kRowTable[i].divisions);
      int32_t isVoice = kRowTable[i].isVoice;
      int32_t number = 0;
      // The message speed row has two extra keys. They only change the defaults, so the row's own
      // "IsVoice" and "SeNumber" keys still win.
      if (i == kRowMessageSpeed) {
        isVoice = I("messageIsVoice", isVoice);
        number = I("messageSeNumber", number);
      }
      row.isVoice = I(Key("%sIsVoice", name), isVoice);
      // The list counts samples from 1 and the field from 0. A number of 0 becomes -1, the same
      // value the rows hold when sample sounds are off.
      row.sampleNumber = I(Key("%sSeNumber", name), number) - 1;
    }
  }

  // The defaults.
  initWindowPercent_ = I("initWindowPercent", -1);
  initWindowNumber_ = I("initWindowNumber", -1);
  initTotalVolume_ = I("initTotalVolume", -1);
  initSkipMode_ = I("initSkipMode", -1);
  initMessageSpeed_ = I("initMessageSpeed", -1);
  initAutoSpeed_ = I("initAutoSpeed", -1);
  initCharaVoiceVolume_ = I("initCharaVoiceVolume", -1);
  initCharaVoiceOff_ = I("initCharaVoiceOff", -1);
  initAnimeSwitch_ = I("initAnimeSwitch", -1);
  for (int32_t i = 0; i < kRowCount; ++i) {
    if (kRowTable[i].switchCode < 0) continue;
    // The total row's volume was already read as "initTotalVolume", so only its switch is read
    // here.
    if (i != kRowTotal) rows_[i].initVolume = I(Key("init%sVolume", kRowTable[i].name), -1);
    rows_[i].initSwitch = I(Key("init%sVolumeSwitch", kRowTable[i].name), -1);
  }

  // The base's buttons, music, fades and voices; the special exit is the title's.
  voiceSameBufferFlag_ = I("voiceSameBufferFlag", 0);
  CreateBackButton();
  if (pageMode_ == 1) {
    CreateUpDownButton();
    CreateUpDownBack();
  }
  ReadBGMSetup();
  specialExitMode_ = 4;
  ReadFadeSetup();
  ReadEnterExitVoiceSetup();
}

CCommonConfig::~CCommonConfig() { End(); }

// Releases each control before deleting it. Pointers are set to null and the vectors cleared, so a
// second call, such as the destructor's after an explicit End, finds nothing left to free. The
// rows and groups stay in place as entries and rely on their null pointers for this.
void CCommonConfig::End() {
  const auto freeGroup = [](CCommonRadioButtonGroup*& group) {
    if (!group) return;
    group->Release();
    delete group;
    group = nullptr;
  };
  const auto freeControl = [](CCommonCheckButton*& control) {
    if (!control) return;
    control->Release();
    delete control;
    control = nullptr;
  };
  backgrounds_.clear();
  freeGroup(tabGroup_);
  windowMessages_.clear();
  pageSlots_.clear();
  delete sampleList_;
  sampleList_ = nullptr;
  sampleCount_ = 0;
  for (SClick& c : clicks_) {
    if (!c.button) continue;
    c.button->Release();
    delete c.button;
    c.button = nullptr;
  }
  clicks_.clear();
  for (SExpCheck& c : expChecks_) freeControl(c.button);
  expChecks_.clear();
  for (SExpRadio& r : expRadios_) freeGroup(r.group);
  expRadios_.clear();
  freeControl(autoContinue_);
  for (SGroup& g : groups_) freeGroup(g.group);
  for (SRow& row : rows_) freeControl(row.switchButton);
  for (SVoiceButton& vb : voiceButtons_) {
    freeControl(vb.button);
    delete vb.slider;
    vb.slider = nullptr;
  }
  voiceButtons_.clear();
  for (SRow& row : rows_) {
    delete row.slider;
    row.slider = nullptr;
  }
}

// --- picture slots --------------------------------------------------------------------------

CPicture* CCommonConfig::GetPagePicture(int32_t page) {
  // End empties the slot table; a call after that gets the first shared picture.
  if (pageSlots_.empty()) return GetCommonPicture(kFirstSharedSlot);
  // A control placed on a page the screen does not have is never shown; it
  // takes the slots of the nearest page that exists.
  const int32_t index = page == -1 ? 0 : std::clamp(page - 1, 0, static_cast<int32_t>(pageSlots_.size()) - 1);
  SPageSlots& slots = pageSlots_[static_cast<size_t>(index)];
  CPicture* picture = nullptr;
  CAllEffectHolder* holder = game_ ? game_->GetEffectHolder() : nullptr;
  // Each page hands out effect layers first and common pictures once those run out or there is no
  // manager. The counters are separate for each page, so controls on different pages can receive
  // the same picture, and its image has to be loaded again when another page is shown.
  if (slots.layer < kLayerSlots && holder && holder->manager) {
    picture = holder->manager->GetLayerPicture(slots.layer++);
  } else {
    // Once a page has fallen back to the common pictures its layer counter is pushed to the limit,
    // so it does not return to layers later.
    slots.layer = std::max(slots.layer, kLayerSlots);
    picture = GetCommonPicture(slots.shared++);
  }
  if (page == -1) {
    // A control on every page keeps its slot on every page.
    for (size_t i = 1; i < pageSlots_.size(); ++i) {
      // Both counters move although page 1 used only one of them. This may skip a number on the
      // other pages, but it keeps them from handing out the tab's slot again.
      ++pageSlots_[i].layer;
      ++pageSlots_[i].shared;
    }
  }
  return picture;
}

// Pages count from 0 here, while GetPagePicture counts from 1. A page out of range gives a static
// empty string, so the returned reference is valid in that case too; a reference to a real name
// ends when End clears the list.
const std::string& CCommonConfig::BackgroundName(int32_t page) const {
  static const std::string kNone;
  if (page < 0 || page >= static_cast<int32_t>(backgrounds_.size())) return kNone;
  return backgrounds_[static_cast<size_t>(page)];
}

void CCommonConfig::LoadButtonImage(CCommonButton* button, int32_t variant) {
  if (!button || !button->picture || !button->pictureName || !button->pictureName[0]) return;
  // Variant 2 of "voice" loads "sys\voice_2"; a variant of 0 or less loads "sys\voice". A button
  // without a picture or a name has returned above, leaving the picture's contents alone.
  const std::string path = variant > 0 ? Key("sys\\%s_%d", button->pictureName, variant)
                                       : std::string("sys\\") + button->pictureName;
  button->picture->LoadDWQ(path.c_str(), 0);
}

// Loads the plain image of the current state only. As the states share one picture, it has to be
// called again after the state changes.
void CCommonConfig::LoadShownImage(CCommonMultiStateButton* control) {
  if (control) LoadButtonImage(control->CurrentButton(), 0);
}

}  // namespace tsumugi
