// The demo game's story played from the title to its end and back, on the
// headless host through the real entry point: what each page shows in the
// message and name windows, the choice screen and its cursor, a transition
// caught halfway, the history opened by the wheel, the layers and their effects, the music, the chime, the
// voice and the looping brook on the sound device, and what reaches the
// system file on disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "data/CCommonSystemFile.h"
#include "e2e/DemoPlay.h"
#include "support/AudioLevels.h"

namespace tsumugi {
namespace {

using namespace testing;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kHikariName = 0xFFC896;     // spt\namecol.xtx: 255 200 150
constexpr uint32_t kWaitCursor = 0xFAE678;     // the inside of "mes_cur"
constexpr uint32_t kChoiceCursor = 0xFFE696;   // the border of "sel_cursor"
constexpr SRect kWaitCursorArea{740, 556, 764, 580};
constexpr SRect kChoiceRow0{80, 435, 680, 469};
constexpr SRect kBackLogArea{80, 40, 780, 520};  // "BackLog": 15 lines of 22 pixels from (80, 40)
constexpr size_t kStepFrames = 4410;           // sound rendered every second frame (100 ms)

struct SPage {
  std::string text;
  int frame = 0;
  int textPixels = 0, namePixels = 0, cursorPixels = 0;
};

// Characters of the page's text lines (the speaker line not counted).
int TextCharacters(const std::string& page) {
  std::string text = page;
  if (size_t nl = text.find('\n'); nl != std::string::npos) text = text.substr(nl + 1);
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

bool Close(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 24) return false;
  }
  return true;
}

// Sky pixels of a that are close to b.
int CloseSkyPixels(const SCapturedFrame& a, const SCapturedFrame& b) {
  int n = 0;
  for (int32_t y = kSkyArea.top; y < kSkyArea.bottom; y += 2)
    for (int32_t x = kSkyArea.left; x < kSkyArea.right; x += 2) n += Close(a.At(x, y), b.At(x, y));
  return n;
}
constexpr int kSkySamples = 400 * 190;

double Rms(const std::vector<int16_t>& audio, size_t firstFrame, size_t frames) {
  return RmsLevel(audio, kLeft, firstFrame, frames);
}
size_t AudioAt(int frame) { return size_t(frame / 2) * kStepFrames; }

class DemoStory : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoStory, PlaysFromTheTitleToTheEndAndBackToTheTitle) {
  CDemoPlay play(GetParam());
  std::vector<int32_t> modes;
  std::vector<SPage> pages;
  int titleFrames = 0, waited = 0, choiceFrames = 0, wipeFrames = 0, titleAgain = 0, backlogFrames = 0;
  int backlogTextPixels = 0;
  std::string lastPage;
  int choiceCursorPixels = 0;
  SCapturedFrame beforeWipe, chartShown, midWipe, afterWipe, afterChart;
  struct {
    int32_t effect5 = -1, effect0 = -1, active5 = -1;
    std::string picture0, picture5;
    int32_t loop = -1, number = -1;
    bool brookPlaying = false;
    int32_t music = -1;
  } brook, evening;
  int32_t chapter = -1, kindness = -1, answer = -1;
  bool brookPlayingAtEnd = true;

  play.Run(
      [&](CGameCallBack& g, int frame) {
        const int32_t mode = g.CurrentModeNumber();
        if (modes.empty() || modes.back() != mode) modes.push_back(mode);
        if (play.AnswerNameEntry() || play.LeaveStatusScreens()) return;
        // The route chart after the choice: the screen the evening's transition starts from.
        if (mode == kChart && pages.size() == 5) chartShown = play.Shown();
        if (play.AnswerChart()) return;
        if (mode == kTitle) {
          if (pages.empty() && ++titleFrames == 25) play.Click(kStartButtonX, kStartButtonY);
          // Three seconds on the title after the end: the music's fade runs out.
          if (!pages.empty() && ++titleAgain == 60) {
            brookPlayingAtEnd = play.SoundPlaying(2);
            play.Stop();
          }
          return;
        }
        if (mode == kChoice) {
          ++choiceFrames;
          if (choiceFrames == 4) play.Point(300, 450);  // onto the first answer
          if (choiceFrames == 8) {
            choiceCursorPixels = CountColour(play.Shown(), kChoiceRow0, kChoiceCursor);
            play.Click(300, 450);
          }
          return;
        }
        if (play.Wiping() && pages.size() == 5) {
          if (++wipeFrames == 20) midWipe = play.Shown();
        }
        if (mode == kBackLog) {
          lastPage.clear();
          // The wheel opened the history over the story; a right click closes it.
          if (++backlogFrames == 10) {
            backlogTextPixels = CountColour(play.Shown(), kBackLogArea, kWhite);
            play.RightClick();
          }
          return;
        }
        // Frames the same page has waited for the reader.
        const std::string page = play.PageWaiting() ? play.Page() : std::string();
        waited = page.empty() || page != lastPage ? 0 : waited + 1;
        lastPage = page;
        if (page.empty()) return;
        if (pages.empty() || pages.back().text != page) pages.push_back({page, frame});
        // The pointer leaves the text (it may rest on the choice's first answer).
        if (waited == 0) play.Point(400, 300);
        if (waited != 2) return;
        // The frame shown is the page complete, with the cursor asking for a click.
        SPage& p = pages.back();
        const SCapturedFrame& shown = play.Shown();
        p.textPixels = CountColour(shown, kTextArea, kWhite);
        p.namePixels = CountColour(shown, kNameArea, kHikariName);
        p.cursorPixels = CountColour(shown, kWaitCursorArea, kWaitCursor);
        auto layers = [&](auto& into) {
          into.effect0 = play.Layer(0).effect;
          into.effect5 = play.Layer(5).effect;
          into.active5 = play.Layer(5).active;
          into.picture0 = play.LayerPicture(0);
          into.picture5 = play.LayerPicture(5);
          into.loop = play.SoundRecord(2)[CSoundChannelSet::kLoopWord];
          into.number = play.SoundRecord(2)[CSoundChannelSet::kNumberWord];
          into.brookPlaying = play.SoundPlaying(2);
          into.music = g.CurrentMusic();
        };
        if (pages.size() == 4) layers(brook);
        if (pages.size() == 5) beforeWipe = shown;
        if (pages.size() == 6) {
          layers(evening);
          afterWipe = shown;
        }
        if (pages.size() == 7) {
          afterChart = shown;
          chapter = g.GetVar(100);
          kindness = g.GetVar(101);
          answer = g.GetVar(102);
        }
        if (pages.size() == 4 && backlogFrames == 0) {
          play.Wheel(1);
          return;
        }
        play.Click(400, 300);
      },
      2500);

  // Logo, title, the name entry, the story with its choice and the route
  // chart after it and after the evening, the status and party screens, the
  // title again.
  const std::vector<int32_t> expectedModes = {1,        2,        kTitle,   kNameEntry,    kMessage, kBackLog,
                                              kMessage, kChoice,  kMessage, kChart,        kMessage, kChart,
                                              kMessage, kStatusScreen,      kMessage,      kPartyScreen,
                                              kMessage, kTitle};
  EXPECT_EQ(modes, expectedModes);

  const std::vector<std::string> expected = {
      "#名さん、紬デモへようこそ。",  // "#名": the name typed into the name entry
      "ここはスクリプトが最初に見せる、朝の空です。",
      "ひかり\n「おはよう、#名さん。今日はいい天気だね」",
      "近くの小川から、水の音が聞こえてくる。",
      "ひかり\n「でしょう？　散歩に行こうよ」",
      "いつの間にか、夕方になっていた。",
      "二人は並んで歩き出した。",
      "ひかり\n「ねえ、今の私たちの様子を見てみようよ」",
      "ひかり\n「次は、みんなの顔ぶれだね」",
      "ひかり\n「みんなの様子は、しばらく画面に出しておくね」",
      "一枚目のカードが場に出た。"};
  ASSERT_EQ(pages.size(), expected.size());
  for (size_t i = 0; i < pages.size(); ++i) {
    const SPage& p = pages[i];
    EXPECT_EQ(p.text, expected[i]);
    // Every character is a solid box of the test font (20 x 20 at size 22).
    EXPECT_GE(p.textPixels, TextCharacters(p.text) * 300) << p.text;
    EXPECT_LE(p.textPixels, TextCharacters(p.text) * 400) << p.text;
    // The name window shows the speaker's name in her colour, and only on her pages.
    if (p.text.rfind("ひかり\n", 0) == 0) {
      EXPECT_GE(p.namePixels, 3 * 250) << p.text;
    } else {
      EXPECT_EQ(p.namePixels, 0) << p.text;
    }
    EXPECT_GT(p.cursorPixels, 40) << p.text;
  }
  EXPECT_GT(choiceCursorPixels, 1000) << "the choice cursor under the first answer";
  // The history shows the four pages read so far (about 60 characters).
  EXPECT_GE(backlogTextPixels, 50 * 300);

  // The evening transition halfway: part of the screen is still the route
  // chart it starts from, part already the evening; the two skies differ
  // everywhere, and the chart differs from the evening almost everywhere.
  ASSERT_GT(midWipe.width, 0);
  ASSERT_GT(afterWipe.width, 0);
  ASSERT_GT(chartShown.width, 0);
  EXPECT_LT(CloseSkyPixels(beforeWipe, afterWipe), kSkySamples / 50);
  EXPECT_LT(CloseSkyPixels(chartShown, afterWipe), kSkySamples / 10);
  const int asChart = CloseSkyPixels(midWipe, chartShown), asEvening = CloseSkyPixels(midWipe, afterWipe);
  EXPECT_GT(asChart, kSkySamples / 10);
  EXPECT_GT(asEvening, kSkySamples / 10);
  EXPECT_GT(asChart + asEvening, kSkySamples * 8 / 10);
  // After the chart that follows the evening, the evening sky is back (the
  // chart's back pictures took the story's layers while it showed).
  ASSERT_GT(afterChart.width, 0);
  EXPECT_GT(CloseSkyPixels(afterChart, afterWipe), kSkySamples * 9 / 10);

  // The layers and their effects.
  EXPECT_EQ(brook.picture0, "bg\\bg01");
  EXPECT_EQ(brook.picture5, "ta\\ta01");
  EXPECT_EQ(brook.effect5, 127) << "the sepia tint on her";
  EXPECT_EQ(evening.picture0, "bg\\bg02");
  EXPECT_EQ(evening.effect0, 126) << "the blurred evening sky";
  EXPECT_EQ(evening.active5, 0) << "her layer cleared";

  // Sound: the brook loops on channel 2 from its page until the evening; the
  // first music plays in the morning, the second in the evening, which fades
  // out at the end; the title plays its own.
  EXPECT_EQ(brook.loop, 1);
  EXPECT_EQ(brook.number, 2);
  EXPECT_TRUE(brook.brookPlaying);
  EXPECT_FALSE(evening.brookPlaying);
  EXPECT_EQ(brook.music, 0) << "the first track of spt\\bgmlist.xtx";
  EXPECT_EQ(evening.music, 1) << "the second track";
  const std::vector<int16_t>& audio = play.Audio();
  ASSERT_GE(audio.size() / 2, AudioAt(pages.back().frame) + 44100);
  const double firstPage = Rms(audio, AudioAt(pages[0].frame), 22050);
  // A second into the brook's page, past her voice, with the history open over it.
  const double brookPage = Rms(audio, AudioAt(pages[3].frame) + 44100, 22050);
  const double lastHalfSecond = Rms(audio, audio.size() / 2 - 22050, 22050);
  double quietest = 1e9;
  for (size_t a = AudioAt(pages.back().frame); a + 4410 <= audio.size() / 2; a += 4410)
    quietest = std::min(quietest, Rms(audio, a, 4410));
  EXPECT_GT(firstPage, 300) << "the music";
  EXPECT_GT(brookPage, firstPage) << "the brook on top of the music";
  EXPECT_LT(quietest, brookPage / 4) << "the music faded at the end";
  EXPECT_GT(lastHalfSecond, 300) << "the title's music";
  EXPECT_FALSE(brookPlayingAtEnd);

  // The variables of the choice and the system file on disk: one game ended,
  // the ten pages read.
  EXPECT_EQ(chapter, 2);
  EXPECT_EQ(kindness, 10);
  EXPECT_EQ(answer, 1);
  const std::string sys = play.folder.Read("sav/sysfile2.sav");
  ASSERT_EQ(sys.size(), size_t(CCommonSystemFile::kFileSize));
  const auto* bytes = reinterpret_cast<const uint8_t*>(sys.data());
  const auto& vars = CCommonSystemFile::kLayout[CCommonSystemFile::kSystemVar];
  EXPECT_EQ(ReadLE32(bytes + vars.offset + CCommonSystemFile::kHeaderSize + 4 * (200 - 200)), 1) << "gamesEnded";
  const auto& marks = CCommonSystemFile::kLayout[CCommonSystemFile::kMesFlag];
  int read = 0;
  for (int i = CCommonSystemFile::kHeaderSize; i < marks.size; ++i) read += __builtin_popcount(bytes[marks.offset + i]);
  EXPECT_EQ(read, 11);
}

INSTANTIATE_TEST_SUITE_P(LooseAndPacked, DemoStory, ::testing::Values("demo", "demo-packed"),
                         [](const auto& info) { return std::string(info.param) == "demo" ? "Loose" : "Packed"; });

}  // namespace
}  // namespace tsumugi
