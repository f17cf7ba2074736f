// Mode 12, "config": the configuration screen, laid out entirely by the setup
// list "Config". It shows on one or more pages up to nine slider rows (message
// speed, music, sound, voice, movie, sound-voice, window transparency, auto
// speed, total volume) with an on/off switch beside each volume row, the radio
// groups for screen mode, skip mode and auto mode, the auto-at-choices check
// button, per-character voice on/off buttons (optionally with a volume slider
// each), extra radio groups and check buttons whose values the game defines,
// plain click buttons (the first restores the defaults) and a preview of the
// message window whose design a click cycles.
//
// Every change is written at once through the game's settings; the screen
// never saves the system file itself. Controls on different pages share
// picture objects (borrowed layer pictures first, then shared pictures), so a
// page's images are loaded again whenever the page is shown. Leaving always
// goes to the return mode and has the story's layers reloaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CCommonButton;
class CCommonCheckButton;
class CCommonMultiStateButton;
class CCommonRadioButtonGroup;
class CMessagePrinter;
class CNameList;
class CPicture;
class CSliderPart;

class CCommonConfig : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 12;
  static constexpr int32_t kRowCount = 9;
  static constexpr int32_t kGroupCount = 3;
  static constexpr int32_t kSoundRecordSize = 16;
  static constexpr int32_t kLayerSlots = 16;  // layer pictures a page may borrow
  static constexpr int32_t kFirstSharedSlot = 3;  // shared pictures 0-2 are the back and page buttons'
  static constexpr int32_t kNoLock = -1;
  static constexpr int32_t kBackPressedLock = -2;

  enum ERow {
    kRowMessageSpeed,
    kRowMusic,
    kRowSound,
    kRowVoice,
    kRowMovie,
    kRowSoundVoice,
    kRowWindowPercent,
    kRowAutoSpeed,
    kRowTotal
  };
  enum EGroup { kGroupScreen, kGroupSkip, kGroupAuto };

  // One slider row of the fixed row table.
  struct SRow {
    int32_t exists = 0;
    int32_t page = 1;  // from 1
    int32_t steps = 1;
    CSliderPart* slider = nullptr;             // owned; none when the row does not exist
    CCommonCheckButton* switchButton = nullptr;  // owned; rows with a switch only
    int32_t realMin = 80;
    int32_t realMax = 100;
    int32_t sampleNumber = -1;  // from 0, -1 none
    int32_t sampleDivisions = 0;
    int32_t isVoice = 0;
    int32_t initVolume = -1;
    int32_t initSwitch = -1;
  };
  // One fixed radio group ("screen", "skip", "auto").
  struct SGroup {
    int32_t exists = 1;
    int32_t page = 1;
    CCommonRadioButtonGroup* group = nullptr;  // owned
  };
  // One voice cut button (two states: 0 voice off, 1 voice on).
  struct SVoiceButton {
    CCommonCheckButton* button = nullptr;  // owned
    CSliderPart* slider = nullptr;         // owned; with the character voice volume only
    int32_t nameChangeVar = -1;
    int32_t voiceChangeVar = -1;
    // [0..3] off state's own click, refused, enter, exit; [4..7] the on
    // state's own; [8..11] the substitutes of the off state; [12..15] of the on state.
    int32_t sounds[kSoundRecordSize] = {};
    int32_t hasList = 0;
    std::vector<int32_t> characters;  // the character list (with the custom flag)
  };
  struct SExpRadio {
    int32_t page = 1;
    int32_t count = 2;
    CCommonRadioButtonGroup* group = nullptr;  // owned
  };
  struct SExpCheck {
    int32_t page = 1;
    CCommonCheckButton* button = nullptr;  // owned
  };
  struct SClick {
    int32_t page = 1;
    CCommonButton* button = nullptr;  // owned
  };

  explicit CCommonConfig(CGameCallBack* game);
  ~CCommonConfig() override;

  int Calcu() override;
  int Print() override;
  int Init() override;
  void BeforeInit() override;
  // Print alone: unlike the base, no full redraw is requested.
  int PrintAll() override;
  void End() override;

  // The voice setting number (from 1) of a character: with character lists,
  // n + 1 for the first button n whose list holds the character; otherwise
  // the character number unchanged.
  int32_t GetVoiceButtonNumber(int32_t character) const;
  // The "screen" group follows the screen-mode setting (code 4); its images
  // are reloaded when it is on the current page.
  void UpdateScreenModeButton();
  // Applies the "init..." keys (-1 keeps a setting).
  void RestoreDefaults();
  // The picture a control of page p (from 1; -1 for a control on every page)
  // draws from.
  CPicture* GetPagePicture(int32_t page);
  void LoadPagePictures();
  void LoadTabPictures();
  void LoadVoiceButtonPicture(int32_t k);
  void LoadModeButtonPictures(int32_t g);
  void LoadExpRadioPictures(int32_t k);
  // Asks the game to reload the story's layers and leaves to the return mode.
  int ExitConfig();

  // --- state for the game and for tests ------------------------------------------------
  int32_t RowNumber() const { return volumeNumber_; }
  const SRow& Row(int32_t i) const { return rows_[i < 0 || i >= kRowCount ? 0 : i]; }
  const SGroup& Group(int32_t g) const { return groups_[g < 0 || g >= kGroupCount ? 0 : g]; }
  CCommonCheckButton* AutoContinueButton() const { return autoContinue_; }
  int32_t VoiceButtonCount() const { return static_cast<int32_t>(voiceButtons_.size()); }
  const SVoiceButton* VoiceButton(int32_t k) const {
    return k >= 0 && k < VoiceButtonCount() ? &voiceButtons_[static_cast<size_t>(k)] : nullptr;
  }
  int32_t ExpRadioCount() const { return static_cast<int32_t>(expRadios_.size()); }
  const SExpRadio* ExpRadio(int32_t k) const {
    return k >= 0 && k < ExpRadioCount() ? &expRadios_[static_cast<size_t>(k)] : nullptr;
  }
  int32_t ExpCheckCount() const { return static_cast<int32_t>(expChecks_.size()); }
  const SExpCheck* ExpCheck(int32_t k) const {
    return k >= 0 && k < ExpCheckCount() ? &expChecks_[static_cast<size_t>(k)] : nullptr;
  }
  int32_t ClickCount() const { return static_cast<int32_t>(clicks_.size()); }
  const SClick* Click(int32_t k) const {
    return k >= 0 && k < ClickCount() ? &clicks_[static_cast<size_t>(k)] : nullptr;
  }
  CCommonRadioButtonGroup* TabGroup() const { return tabGroup_; }
  int32_t CurrentPage() const { return currentPage_; }  // from 0
  int32_t PageCount() const { return modePageMax_; }
  int32_t PageMode() const { return pageMode_; }
  const std::string& BackgroundName(int32_t page) const;  // page from 0
  int32_t PressedLock() const { return pressedLock_; }
  int32_t PageRequested() const { return pageChangeRequest_; }
  int32_t RequestedPage() const { return requestedPage_; }
  int32_t WindowDesignCount() const { return windowDesignCount_; }
  int32_t WindowPrintFlag() const { return windowPrintFlag_; }
  int32_t SampleCount() const { return sampleCount_; }
  // The sample a row plays for a final position p (-1 none).
  int32_t SampleFor(int32_t row, int32_t p) const;
  int32_t PageVariable() const { return pageVar_; }

 private:
  struct SPageSlots {
    int32_t layer = 0;
    int32_t shared = kFirstSharedSlot;
  };

  bool OnPage(int32_t page) const { return page - 1 == currentPage_; }
  // The image of a two-state control's shown state loaded into its sheet.
  static void LoadShownImage(CCommonMultiStateButton* control);
  static void LoadButtonImage(CCommonButton* button, int32_t variant);
  void LoadGroupImages(CCommonRadioButtonGroup* group);
  void LoadPageBackground();
  void WritePageVariable();
  // Row i's stored setting and the slider position it shows.
  int32_t RowPosition(int32_t i) const;
  // The setting a row's slider position writes; false for no setting.
  void WriteRowValue(int32_t i, int32_t p);
  void PlaySample(int32_t i, int32_t p);
  static int32_t SwitchCode(int32_t i);
  void RequestPage(int32_t page);
  void ChangePage();
  void StepBackAndPages(int* leave, int32_t* result);
  void SetSwitchState(int32_t i, int32_t state, bool reload);
  void SetVoiceState(int32_t k, int32_t state, bool reload);
  void ApplyVoiceChangeSounds(int32_t k);

  CMessagePrinter* printer_ = nullptr;  // the game's
  CPicture* controlBack_ = nullptr;     // the screen picture, or none

  // Pages.
  int32_t modePageMax_ = 1;
  int32_t pageMode_ = 0;
  int32_t mustStartPage1Flag_ = 0;
  int32_t pageNumberSetFlag_ = 0;
  int32_t pageVar_ = -1;
  int32_t changePageRestartScriptFlag_ = 0;
  std::vector<std::string> backgrounds_;
  std::vector<SPageSlots> pageSlots_;
  int32_t currentPage_ = 0;
  int32_t requestedPage_ = 0;
  int32_t pageChangeRequest_ = 0;
  int32_t pressedLock_ = kNoLock;
  CCommonRadioButtonGroup* tabGroup_ = nullptr;  // owned

  // Rows and fixed controls.
  int32_t volumeNumber_ = 6;
  SRow rows_[kRowCount];
  SGroup groups_[kGroupCount];
  CCommonCheckButton* autoContinue_ = nullptr;  // owned
  int32_t autoContinueExists_ = 0;
  int32_t autoContinuePage_ = 1;

  // Voice cut buttons.
  int32_t voiceCutButtonFlag_ = 1;
  int32_t voicePrintPage_ = 1;
  int32_t voiceCheckAppearFlag_ = 0;
  int32_t voiceCustomFlag_ = 0;
  int32_t voiceNameChangeFlag_ = 0;
  int32_t voiceVoiceChangeFlag_ = 0;
  int32_t charaVoiceVolumeFlag_ = 0;
  int32_t charaVoiceVolumeMin_ = -15;
  int32_t charaVoiceVolumeMax_ = 15;
  std::vector<SVoiceButton> voiceButtons_;

  // Extra controls.
  std::vector<SExpRadio> expRadios_;
  std::vector<SExpCheck> expChecks_;
  std::vector<SClick> clicks_;

  // Window preview.
  int32_t windowDesignCount_ = 1;
  int32_t windowPrintFlag_ = 0;
  int32_t windowPrintPage_ = 1;
  int32_t shownPreview_[2] = {-1, -1};  // the translucency and design the preview was drawn with
  int32_t windowPrintX_ = 0;
  int32_t windowPrintY_ = 0;
  std::vector<std::string> windowMessages_;
  int32_t messagePrintX_ = 0, messagePrintY_ = 0, messageNextX_ = 0, messageNextY_ = 20;
  int32_t messageFontSize_ = 24;
  int32_t messageColor_[3] = {255, 255, 255};
  std::string nameMessage_;
  int32_t namePrintX_ = 0, namePrintY_ = 0;
  int32_t nameFontSize_ = 24;
  int32_t nameColor_[3] = {255, 255, 255};

  // Sample sounds.
  int32_t extSeFlag_ = 0;
  CNameList* sampleList_ = nullptr;  // owned
  int32_t sampleCount_ = 0;
  int32_t voiceSameBufferFlag_ = 0;

  // Defaults.
  int32_t initWindowPercent_ = -1;
  int32_t initWindowNumber_ = -1;
  int32_t initTotalVolume_ = -1;
  int32_t initSkipMode_ = -1;
  int32_t initMessageSpeed_ = -1;
  int32_t initAutoSpeed_ = -1;
  int32_t initCharaVoiceVolume_ = -1;
  int32_t initCharaVoiceOff_ = -1;
  int32_t initAnimeSwitch_ = -1;
};

}  // namespace tsumugi
