// The configuration screen on a whole headless game: slider rows and their
// stored ranges, switches that dim and hold their rows, sample sounds at the
// end of a drag, the option lock, restoring defaults, the shared picture
// slots across pages, voice cut buttons with character lists, the back
// button's press lock, and settings reaching the system file on disk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/CStartUp.h"
#include "core/CGame.h"
#include "data/CCommonSystemFile.h"
#include "data/ListScramble.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "graphics/ScreenPixels.h"
#include "lib/DwqWriter.h"
#include "modes/system/CCommonConfig.h"
#include "text/CCommonMessageWindow.h"
#include "support/HeadlessGame.h"
#include "support/SolidPicture.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonCheckButton.h"
#include "ui/CCommonRadioButton.h"
#include "ui/CCommonRadioButtonGroup.h"
#include "ui/CMouseState.h"
#include "ui/CSliderPart.h"

namespace tsumugi {
namespace {

using SF = CCommonSystemFile;

struct SSampleCall {
  std::string name;
  int32_t value;  // the volume difference, or the same-buffer flag of a voice
  bool voice;
  bool operator==(const SSampleCall&) const = default;
};

class CConfigGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::reloadAfterLoadRequest_;

  void SetSystemParam(int32_t code, int32_t value) override {
    writes.emplace_back(code, value);
    CGame::SetSystemParam(code, value);
  }
  int PlaySystemSoundFile(const char* name, int32_t difference) override {
    samples.push_back({name ? name : "", difference, false});
    return 1;
  }
  int PlaySystemSoundFile2(const char* name, int32_t, int32_t reuse) override {
    samples.push_back({name ? name : "", reuse, true});
    return 1;
  }
  int Written(int32_t code) const {
    int n = 0;
    for (const auto& [c, v] : writes) n += c == code ? 1 : 0;
    return n;
  }

  std::vector<std::pair<int32_t, int32_t>> writes;
  std::vector<SSampleCall> samples;
};

void WriteSolid(testing::CTempGameFolder& folder, const std::string& name, int32_t w, int32_t h, uint32_t colour) {
  testing::WriteSolidSystemPicture(folder, name, w, h, colour);
}

// A rectangle-hit button of 40 x 20 at (x, y) deciding on the click.
std::string PlainButton(const std::string& name, int32_t x, int32_t y) {
  return name + "PrintX " + std::to_string(x) + "\r\n" + name + "PrintY " + std::to_string(y) + "\r\n" + name +
         "SizeX 40\r\n" + name + "SizeY 20\r\n" + name + "PrintMode 0\r\n" + name + "ClickTime 0\r\n";
}

class ConfigScreen : public ::testing::Test {
 protected:
  void Open(const std::string& config, const std::function<void(testing::CTempGameFolder&)>& more = {}) {
    // One game at a time: the previous one goes first.
    rig_.reset();
    rig_ = std::make_unique<testing::CHeadlessGame<CConfigGame>>();
    rig_->Open("", "sys\r\nstart\r\n", [&](testing::CTempGameFolder& folder) {
      folder.Write("init/Config.xtx", config);
      if (more) more(folder);
    });
    rig_->FitToDesktop();
    Game().CreateAllModes();
    ASSERT_NE(Screen(), nullptr);
  }
  CConfigGame& Game() { return *rig_->game_; }
  CCommonConfig* Screen() { return dynamic_cast<CCommonConfig*>(Game().GetModeObject(12)); }
  CMouseState& Mouse() { return *Game().GetMouseState(); }
  int32_t Param(int32_t code) { return Game().GetSystemParam(code); }
  CCommonSystemFile& SystemFileObject() { return *Game().SystemFileObject(); }
  void Enter() {
    Screen()->SetReturnMode(4);
    Screen()->ClassInit();
    Game().writes.clear();
  }
  // One logic step with the pointer at (x, y): a fresh left click, the button
  // held, or released.
  int Step(int32_t x, int32_t y, bool click, bool down) {
    Mouse().x = x;
    Mouse().y = y;
    Mouse().leftClicked = click ? 1 : 0;
    Mouse().leftDown = down ? 1 : 0;
    const int result = Screen()->Calcu();
    Mouse().leftClicked = 0;
    Mouse().rightClicked = 0;
    return result;
  }
  // Press at (x, y) and let go there in the next frame.
  void ClickAt(int32_t x, int32_t y) {
    Step(x, y, true, true);
    Step(x, y, false, false);
  }
  CPicture* Layer(int32_t n) { return Game().GetEffectHolder()->manager->GetLayerPicture(n); }

  std::unique_ptr<testing::CHeadlessGame<CConfigGame>> rig_;
};

// Rows sit at y = 19 x row, 338 pixels wide; the middle of row i is 19 i + 9.
constexpr int32_t RowY(int32_t row) { return 19 * row + 9; }

TEST_F(ConfigScreen, MusicRowMapsPositionsOntoItsRealRange) {
  Open("");
  Game().SetSystemParam(200, 1);
  Game().SetSystemParam(100, 70);
  Enter();
  const CSliderPart* slider = Screen()->Row(CCommonConfig::kRowMusic).slider;
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->maximum, 100);
  // A stored volume below the range shows at the first position.
  EXPECT_EQ(slider->value, 0);
  struct Case {
    int32_t x;
    int32_t position;
    int32_t stored;
  };
  for (const Case& c : {Case{169, 50, 90}, Case{0, 0, 80}, Case{338, 100, 100}}) {
    Step(c.x, RowY(1), true, true);
    // Every frame of a drag writes the setting.
    EXPECT_EQ(Param(100), c.stored) << c.x;
    Step(c.x, RowY(1), false, false);
    EXPECT_EQ(slider->value, c.position) << c.x;
    EXPECT_EQ(Param(100), c.stored) << c.x;
  }
  // Entering again shows the stored value; 90 is the middle of 80..100.
  Game().SetSystemParam(100, 90);
  Enter();
  EXPECT_EQ(slider->value, 50);
}

TEST_F(ConfigScreen, WindowTransparencyRowShowsTheOpacity) {
  Open("volumeNumber 9\r\nwindowPercentVolumeExistFlag 1\r\n");
  Game().SetSystemParam(106, 30);
  Enter();
  const CSliderPart* slider = Screen()->Row(CCommonConfig::kRowWindowPercent).slider;
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->value, 70);
  ClickAt(338, RowY(6));
  EXPECT_EQ(Param(106), 0);
  ClickAt(0, RowY(6));
  EXPECT_EQ(Param(106), 100);
  // Rows beyond the known number have no slider; more than nine rows are nine.
  Open("volumeNumber 40\r\nautoSpeedVolumeExistFlag 1\r\n");
  EXPECT_EQ(Screen()->RowNumber(), 9);
  EXPECT_NE(Screen()->Row(CCommonConfig::kRowAutoSpeed).slider, nullptr);
  Open("volumeNumber 2\r\nautoSpeedVolumeExistFlag 1\r\n");
  EXPECT_EQ(Screen()->Row(CCommonConfig::kRowAutoSpeed).slider, nullptr);
  EXPECT_EQ(Screen()->Row(CCommonConfig::kRowSound).slider, nullptr);
}

TEST_F(ConfigScreen, SwitchedOffRowIsDimmedAndIgnoresDrags) {
  Open(PlainButton("musicButton1", 0, 0) + "musicButtonPrintX 400\r\nmusicButtonPrintY 19\r\n", [](testing::CTempGameFolder& folder) {
    WriteSolid(folder, "ta_opt_bar", 338, 19, 0xFF0000);
    WriteSolid(folder, "bg_config", 800, 600, 0x000000);
  });
  Game().SetSystemParam(100, 100);
  Game().SetSystemParam(101, 100);
  Game().SetSystemParam(200, 0);
  Game().SetSystemParam(201, 1);
  Enter();
  const CCommonConfig::SRow& music = Screen()->Row(CCommonConfig::kRowMusic);
  ASSERT_NE(music.switchButton, nullptr);
  EXPECT_EQ(music.switchButton->state, 0);
  Screen()->PrintAll();
  const auto pixel = [](int32_t x, int32_t y) { return ScreenPixels.pixels[y * ScreenPixels.width + x]; };
  // The music bar at half strength over the black page, the sound bar whole.
  EXPECT_EQ(pixel(5, RowY(2)), 0xFF0000u);
  EXPECT_NE(pixel(5, RowY(1)), 0xFF0000u);
  EXPECT_NEAR(static_cast<int>(pixel(5, RowY(1)) >> 16), 0x80, 2);
  EXPECT_EQ(pixel(5, RowY(1)) & 0xFFFFu, 0u);
  // Dragging the music bar changes nothing while its switch is off.
  ClickAt(0, RowY(1));
  EXPECT_EQ(Param(100), 100);
  EXPECT_EQ(Game().Written(100), 0);
  // The switch turns it on; the bar then follows the pointer and is drawn whole.
  ClickAt(405, 25);
  EXPECT_EQ(Param(200), 1);
  EXPECT_EQ(music.switchButton->state, 1);
  ClickAt(169, RowY(1));
  EXPECT_EQ(Param(100), 90);
  ClickAt(338, RowY(1));
  Screen()->PrintAll();
  EXPECT_EQ(pixel(5, RowY(1)), 0xFF0000u);
}

TEST_F(ConfigScreen, SliderSamplesPlayOnceAtRelease) {
  std::string pairs;
  for (int i = 0; i < 12; ++i) pairs += "s" + std::to_string(i) + " x\r\n";
  Open("extSeFlag 1\r\nmessageSeNumber 2\r\nvoiceSeNumber 1\r\nvoiceSameBufferFlag 1\r\n",
       [&](testing::CTempGameFolder& folder) { folder.Write("zuq/configSe.xtx", pairs); });
  Game().SetSystemParam(202, 1);
  Game().SetSystemParam(101, 80);
  Game().SetSystemParam(102, 60);
  Enter();
  EXPECT_EQ(Screen()->SampleCount(), 12);
  // Message speed: 4 steps, 3 divisions, first sample 1 (s1).
  Step(169, RowY(0), true, true);
  Step(200, RowY(0), false, true);
  EXPECT_TRUE(Game().samples.empty());
  Step(169, RowY(0), false, false);
  EXPECT_EQ(Param(105), 2);
  EXPECT_EQ(Game().samples, (std::vector<SSampleCall>{{"s3", 1, true}}));
  Game().samples.clear();
  ClickAt(338, RowY(0));
  ClickAt(0, RowY(0));
  EXPECT_EQ(Game().samples, (std::vector<SSampleCall>{{"s5", 1, true}, {"s1", 1, true}}));
  // The voice row (9 divisions) is heard as a sound effect at the voice
  // volume it has just set (100, then 90), the sound volume being 80.
  Game().samples.clear();
  ClickAt(338, RowY(3));
  ClickAt(169, RowY(3));
  EXPECT_EQ(Game().samples, (std::vector<SSampleCall>{{"s10", 20, false}, {"s5", 10, false}}));
  // The sample arithmetic: a divided row has a sample for each end and each division.
  EXPECT_EQ(Screen()->SampleFor(0, 1), 2);
  EXPECT_EQ(Screen()->SampleFor(0, 3), 4);
  EXPECT_EQ(Screen()->SampleFor(3, 11), 1);
  EXPECT_EQ(Screen()->SampleFor(3, 12), 2);
  EXPECT_EQ(Screen()->SampleFor(1, 50), -1);  // music: no sample number
}

TEST_F(ConfigScreen, OptionLockDisablesExtraGroupsOneToEightAndChecks) {
  std::string config = "expRadioNumber 9\r\nexpCheckNumber 2\r\n";
  for (int n = 1; n <= 9; ++n) config += PlainButton("exp" + std::to_string(n) + "Radio1Button1", 400, 300);
  config += PlainButton("exp1Check1", 600, 300) + PlainButton("exp2Check1", 600, 340);
  Open(config);
  Game().ScriptCommandState().secondAuto = 0x1FF;  // groups 1-8 and check 1
  Enter();
  for (int32_t k = 0; k < 9; ++k) {
    const CCommonRadioButton* member = Screen()->ExpRadio(k)->group->Member(1);
    EXPECT_EQ(member->Button(0)->enabled, k < 8 ? 0 : 1) << k;
  }
  // The second member of every group lies at (440, 300).
  ClickAt(445, 305);
  for (int32_t k = 0; k < 8; ++k) EXPECT_EQ(Param(300 + k), 0) << k;
  EXPECT_EQ(Param(308), 1);
  EXPECT_EQ(Screen()->ExpRadio(8)->group->selected, 1);
  ClickAt(605, 305);
  ClickAt(605, 345);
  EXPECT_EQ(Param(400), 0);
  EXPECT_EQ(Param(401), 1);
  EXPECT_EQ(Screen()->ExpCheck(1)->button->state, 1);
  // Without the lock every control takes clicks again.
  Game().ScriptCommandState().secondAuto = 0;
  Enter();
  ClickAt(445, 305);
  ClickAt(605, 305);
  EXPECT_EQ(Param(300), 1);
  EXPECT_EQ(Param(400), 1);
}

TEST_F(ConfigScreen, RestoreDefaultsLeavesAnUnchangedMusicSwitchAlone) {
  const std::string config = "clickNumber 1\r\n" + PlainButton("click1", 500, 400) +
                             "initmusicVolumeSwitch 1\r\ninitsoundVolumeSwitch 1\r\ninitmusicVolume 50\r\n"
                             "initWindowPercent 20\r\ninitSkipMode 1\r\ninitMessageSpeed 3\r\n"
                             "voiceCutButtonNumber 1\r\ninitCharaVoiceOff 1\r\n";
  for (const int32_t musicBefore : {1, 0}) {
    Open(config);
    Game().SetSystemParam(200, musicBefore);
    Game().SetSystemParam(201, 0);
    Game().SetSystemParam(2, 0);
    Enter();
    ClickAt(505, 405);
    EXPECT_EQ(Game().Written(200), musicBefore == 1 ? 0 : 1) << musicBefore;
    EXPECT_EQ(Param(200), 1);
    EXPECT_EQ(Param(201), 1);
    EXPECT_EQ(Screen()->Row(CCommonConfig::kRowSound).switchButton->state, 1);
    EXPECT_EQ(Param(100), 90);
    EXPECT_EQ(Screen()->Row(CCommonConfig::kRowMusic).slider->value, 50);
    EXPECT_EQ(Param(106), 80);
    EXPECT_EQ(Param(105), 3);
    EXPECT_EQ(Screen()->Row(CCommonConfig::kRowMessageSpeed).slider->value, 3);
    EXPECT_EQ(Param(2), 1);
    EXPECT_EQ(Screen()->Group(CCommonConfig::kGroupSkip).group->selected, 1);
    // The voices are left alone without the character volume sliders.
    EXPECT_EQ(Game().IsSystemFlagOff(0), 1);
    // Keys left at -1 keep their settings.
    EXPECT_EQ(Game().Written(108), 0);
    EXPECT_EQ(Game().Written(107), 0);
  }
}

TEST_F(ConfigScreen, PagesShareTheirPictureSlots) {
  // Only click buttons: 17 on page 1, 10 on page 2, each with its own image.
  std::string config = "modePageMax 2\r\nvolumeNumber 0\r\nscreenModeButtonExistFlag 0\r\n"
                       "skipModeButtonExistFlag 0\r\nautoModeButtonExistFlag 0\r\nclickNumber 27\r\n"
                       "filenameBG2 second\r\nupPrintX 700\r\nupPrintY 450\r\nupSizeX 40\r\nupSizeY 40\r\n"
                       "upPrintMode 0\r\nupClickTime 0\r\ndownPrintX 700\r\ndownPrintY 500\r\n";
  for (int n = 18; n <= 27; ++n) config += "click" + std::to_string(n) + "PrintPage 2\r\n";
  config += "click1Filename first\r\nclick18Filename other\r\n";
  Open(config, [](testing::CTempGameFolder& folder) {
    WriteSolid(folder, "first", 10, 10, 0x00FF00);
    WriteSolid(folder, "other", 20, 20, 0x0000FF);
  });
  CCommonConfig* s = Screen();
  EXPECT_EQ(s->PageMode(), 1);
  EXPECT_EQ(s->BackgroundName(0), "bg_config");
  EXPECT_EQ(s->BackgroundName(1), "second");
  for (int32_t k = 0; k < 10; ++k) {
    EXPECT_EQ(s->Click(k)->button->picture, Layer(k)) << k;
    EXPECT_EQ(s->Click(17 + k)->button->picture, Layer(k)) << k;
  }
  EXPECT_EQ(s->Click(15)->button->picture, Layer(15));
  EXPECT_EQ(s->Click(16)->button->picture, GetCommonPicture(3));
  // The shared sheet shows the image of the page shown, after every change.
  Enter();
  CPicture* sheet = s->Click(0)->button->picture;
  EXPECT_EQ(sheet->width, 10);
  for (int32_t page : {1, 0, 1}) {
    // The down button turns to page 2, the up button back to page 1.
    ClickAt(705, page == 1 ? 505 : 455);
    EXPECT_EQ(s->PageRequested(), 1) << page;
    s->Print();
    EXPECT_EQ(s->CurrentPage(), page);
    EXPECT_EQ(sheet->width, page == 1 ? 20 : 10) << page;
  }
  // The page shown at the end of a visit is shown on the next one.
  Enter();
  EXPECT_EQ(s->CurrentPage(), 1);
  EXPECT_EQ(sheet->width, 20);
}

TEST_F(ConfigScreen, TabsAndBackScriptsKeepTheirSlots) {
  // A back script keeps the layers: every image goes to shared pictures, and
  // each tab takes one slot on every page.
  Open("backScriptFlag 1\r\nbackScriptName bs\r\nmodePageMax 2\r\npageMode 2\r\nvolumeNumber 0\r\n"
       "screenModeButtonExistFlag 0\r\nskipModeButtonExistFlag 0\r\nautoModeButtonExistFlag 0\r\n"
       "clickNumber 2\r\nclick2PrintPage 2\r\n");
  CCommonConfig* s = Screen();
  ASSERT_NE(s->TabGroup(), nullptr);
  EXPECT_EQ(s->TabGroup()->Member(0)->Button(0)->picture, GetCommonPicture(3));
  EXPECT_EQ(s->TabGroup()->Member(1)->Button(1)->picture, GetCommonPicture(4));
  EXPECT_EQ(s->Click(0)->button->picture, GetCommonPicture(5));
  EXPECT_EQ(s->Click(1)->button->picture, GetCommonPicture(5));
  // Without a back script the tabs borrow the first layers.
  Open("modePageMax 2\r\npageMode 2\r\nvolumeNumber 0\r\nscreenModeButtonExistFlag 0\r\n"
       "skipModeButtonExistFlag 0\r\nautoModeButtonExistFlag 0\r\nclickNumber 2\r\nclick2PrintPage 2\r\n");
  s = Screen();
  EXPECT_EQ(s->TabGroup()->Member(1)->Button(0)->picture, Layer(1));
  EXPECT_EQ(s->Click(0)->button->picture, Layer(2));
  EXPECT_EQ(s->Click(1)->button->picture, Layer(2));
}

TEST_F(ConfigScreen, VoiceCutButtonsAndCharacterLists) {
  std::string config =
      "voiceCutButtonNumber 4\r\nvoiceCutButtonCustomFlag 1\r\nvoiceOffNumberByButton1 2\r\n"
      "voiceAutoLineSetFlag 1\r\nvoiceAutoLinePrintX 400\r\nvoiceAutoLinePrintY 300\r\nvoiceAutoLineNumberY 3\r\n"
      "charaVoiceVolumeFlag 1\r\ncharaVoiceVolumeMin 20\r\ncharaVoiceVolumeMax -20\r\ncharaVolumePrintY 200\r\n";
  config += PlainButton("voice1Button1", 0, 0);
  Open(config, [](testing::CTempGameFolder& folder) {
    folder.Write("spt/charaname.xtx", "none 0\r\naa 1\r\nbb 2\r\ncc 3\r\ndd 4\r\n");
  });
  CCommonConfig* s = Screen();
  ASSERT_EQ(s->VoiceButtonCount(), 4);
  // Button 1 holds characters 1 and 2, then the running numbers go on.
  EXPECT_EQ(s->VoiceButton(0)->characters, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(s->VoiceButton(1)->characters, (std::vector<int32_t>{3}));
  EXPECT_EQ(s->VoiceButton(3)->characters, (std::vector<int32_t>{5}));
  EXPECT_EQ(s->GetVoiceButtonNumber(2), 1);
  EXPECT_EQ(s->GetVoiceButtonNumber(3), 2);
  EXPECT_EQ(s->GetVoiceButtonNumber(40), 40);
  // Three to a column: button 4 heads the second column.
  EXPECT_EQ(s->VoiceButton(1)->button->Button(0)->printY, 330);
  EXPECT_EQ(s->VoiceButton(3)->button->Button(0)->printX, 500);
  EXPECT_EQ(s->VoiceButton(3)->button->Button(1)->printY, 300);
  // The character volume range 20..-20 is held to 15..15: one step.
  EXPECT_EQ(s->VoiceButton(0)->slider->maximum, 1);
  Enter();
  EXPECT_EQ(s->VoiceButton(1)->button->state, 1);
  // Button 2 (character 3, "cc") switches its voice off; the game's lookup of
  // that speaker hits the button's flag.
  ClickAt(405, 335);
  EXPECT_EQ(s->VoiceButton(1)->button->state, 0);
  EXPECT_EQ(Game().IsSystemFlagOff(1), 0);
  EXPECT_EQ(Game().IsCharaVoiceOff("cc001"), 1);
  EXPECT_EQ(Game().IsCharaVoiceOff("bb001"), 0);
  ClickAt(405, 335);
  EXPECT_EQ(Game().IsCharaVoiceOff("cc001"), 0);
  // Without the number no button is made.
  Open("voiceCutButtonFlag 1\r\n");
  EXPECT_EQ(Screen()->VoiceButtonCount(), 0);
}

TEST_F(ConfigScreen, ClicksOnThePreviewCycleTheWindowDesign) {
  // The window (640 x 180 at 0, 300) is previewed at (100, 100); its name
  // window (200 x 40 at 0, 250) then lies at (100, 50).
  Open("windowPrintX 100\r\nwindowPrintY 100\r\n", [](testing::CTempGameFolder& folder) {
    folder.Write("init/messageWindow.xtx",
                 "windowNumberConfig 3\r\nprintX 0\r\nprintY 300\r\nsizeX 640\r\nsizeY 180\r\n"
                 "nameWindowFlag 1\r\nnamePrintX 0\r\nnamePrintY 250\r\nnameSizeX 200\r\nnameSizeY 40\r\n");
  });
  CCommonMessageWindow* window = Game().GetMessageWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Screen()->WindowDesignCount(), 3);
  EXPECT_EQ(Screen()->WindowPrintFlag(), 2);
  Enter();
  std::vector<int32_t> designs;
  for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{
           {105, 105}, {739, 279}, {150, 60}, {99, 105}, {105, 280}, {301, 60}, {105, 105}}) {
    ClickAt(x, y);
    designs.push_back(window->configDesign);
  }
  EXPECT_EQ(designs, (std::vector<int32_t>{1, 2, 0, 0, 0, 0, 1}));
  EXPECT_EQ(SystemFileObject().GetInt(SF::kMessageWindowSettingOffset), 1);
  // One design: no preview unless asked for.
  Open("");
  EXPECT_EQ(Screen()->WindowPrintFlag(), 0);
  // The screen group follows a switch made elsewhere.
  Enter();
  Game().SetSystemParam(4, 1);
  Screen()->UpdateScreenModeButton();
  EXPECT_EQ(Screen()->Group(CCommonConfig::kGroupScreen).group->selected, 1);
}

TEST_F(ConfigScreen, VoiceButtonImageAndSoundsFollowTheirVariables) {
  Open("voiceCutButtonNumber 1\r\nvoiceNameChangeFlag 1\r\nvoiceNameChangeVar1 v1300\r\n"
       "voiceVoiceChangeFlag 1\r\nvoiceVoiceChangeVoiceOffClick1 7\r\nvoice1Button1Filename vb\r\n"
       "voice1Button1ClickSound 3\r\n" + PlainButton("voice1Button1", 400, 300),
       [](testing::CTempGameFolder& folder) {
         std::string names;
         for (int i = 0; i < 2200; ++i) names += "v" + std::to_string(i) + "\r\n";
         ScrambleListBytes(reinterpret_cast<uint8_t*>(names.data()), names.size());
         folder.Write("spt/var2.fxf", names);
         WriteSolid(folder, "vb", 10, 10, 0x00FF00);
         WriteSolid(folder, "vb_2", 30, 30, 0x0000FF);
       });
  const CCommonConfig::SVoiceButton* vb = Screen()->VoiceButton(0);
  ASSERT_NE(vb, nullptr);
  EXPECT_EQ(vb->nameChangeVar, 1300);
  // The sound substitution follows the image variable when it has none of its own.
  EXPECT_EQ(vb->voiceChangeVar, 1300);
  // Own click sounds of both states, the off substitute, and the on state's
  // substitute taken from its own sound.
  EXPECT_EQ(vb->sounds[0], 3);
  EXPECT_EQ(vb->sounds[4], 3);
  EXPECT_EQ(vb->sounds[8], 7);
  EXPECT_EQ(vb->sounds[12], 3);
  struct Case {
    int32_t var;
    int32_t offClick;
    int32_t width;
  };
  for (const Case& c : {Case{0, 3, 10}, Case{2, 7, 30}, Case{0, 3, 10}}) {
    Game().SetVar(1300, c.var);
    Enter();
    EXPECT_EQ(vb->button->Button(0)->clickSound, c.offClick) << c.var;
    EXPECT_EQ(vb->button->CurrentButton()->picture->width, c.width) << c.var;
  }
}

TEST_F(ConfigScreen, BackButtonPressLocksButtonsButNotSliders) {
  Open("backClickTime 10\r\nclickNumber 1\r\n" + PlainButton("click1", 500, 400) + "initSkipMode 1\r\n");
  Game().SetSystemParam(200, 1);
  Game().SetSystemParam(2, 0);
  Enter();
  // A right click triggers the back button; the press locks the screen.
  Mouse().rightClicked = 1;
  EXPECT_EQ(Step(0, 500, false, false), -1);
  EXPECT_EQ(Screen()->PressedLock(), CCommonConfig::kBackPressedLock);
  // The click button is held, the music slider still follows the pointer.
  ClickAt(505, 405);
  EXPECT_EQ(Param(2), 0);
  Step(338, RowY(1), true, true);
  EXPECT_EQ(Param(100), 100);
  int result = -1;
  for (int i = 0; i < 12 && result == -1; ++i) result = Step(0, 500, false, false);
  EXPECT_EQ(result, 4);
  EXPECT_EQ(Game().reloadAfterLoadRequest_, 1);
  Enter();
  EXPECT_EQ(Screen()->PressedLock(), CCommonConfig::kNoLock);
}

TEST_F(ConfigScreen, SettingsReachTheSystemFileAtTheNextSystemSave) {
  Open("");
  Game().SetSystemParam(200, 1);
  Game().SetSystemParam(100, 80);
  Game().SetSystemParam(105, 3);
  Game().SaveSystemData();
  Enter();
  ClickAt(338, RowY(1));
  ClickAt(0, RowY(0));
  const auto stored = [](int offset) {
    CCommonSystemFile disk("sysfile2");
    const SStartUpCounts& counts = StartUpCounts();
    disk.SetFlagSizes(counts.scriptCount, counts.cgFlagRowCount, counts.movieFlagRowCount);
    EXPECT_EQ(disk.Load(0), 1);
    return disk.GetInt(offset);
  };
  // The screen itself writes nothing to disk.
  EXPECT_EQ(stored(SF::kMusicVolumeOffset), 80);
  EXPECT_EQ(stored(SF::kMessageSpeedOffset), 3);
  Game().SaveSystemData();
  EXPECT_EQ(stored(SF::kMusicVolumeOffset), 100);
  EXPECT_EQ(stored(SF::kMessageSpeedOffset), 0);
}

}  // namespace
}  // namespace tsumugi
