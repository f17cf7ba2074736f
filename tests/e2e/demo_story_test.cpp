// The demo game's story played from the title to its end and back, on the
// headless host through the real entry point: what each page shows in the
// message and name windows, the choice screen and its cursor, a transition
// caught halfway, the history opened by the wheel, the layers and their effects, the music, the chime, the
// voice and the looping brook on the sound device, and what reaches the
// system file on disk. Each way through the story after its choice reads true
// to who came along, and its day to the text and the sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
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

// The ways through the story after its choice: the first two answers go on
// with hikari, the third takes the detour alone or with one of the three girls
// on the heroine circle ("ひとりで", "ok" on hikari in front, or a turn of the
// circle first: the left arrow brings akane to the front, the right one
// shizuku).
struct SRoute {
  const char* name;
  int32_t answerY;      // "SelectMessage": the answer's row
  int32_t turnX;        // "SelectHeroin": the arrow clicked before "ok" (0: none)
  bool alone;           // "ひとりで" on the circle
  const char* speaker;  // the one who speaks after the choice (none alone)
  int32_t leader;       // the party's first plate (0: no party)
  uint32_t face;        // her face on the party screen (tools/lib/DemoStatus.cpp)
  std::vector<std::string> pages;  // from the choice to the end
  // The detour's map: the coats of the figures out in the town, and hers
  // (0: nobody came), which is not among them (tools/lib/DemoSelect.cpp).
  std::vector<uint32_t> onMap;
  uint32_t notOnMap;
};

void PrintTo(const SRoute& route, std::ostream* os) { *os << route.name; }

constexpr int32_t kAnswerX = 300, kHeroinOkX = 400, kHeroinOkY = 562, kHeroinNextX = 694, kHeroinNextY = 38;
constexpr int32_t kPlate1 = 159;                  // spt\party.sps: the first plate's character
constexpr uint32_t kHikariFace = 0xFAC896;        // "pt_face1"
constexpr uint32_t kHikariCoat = 0xEB9678, kAkaneCoat = 0xC83C46, kShizukuCoat = 0x5078D2;
constexpr const char* kEvening = "いつの間にか、夕方になっていた。";
constexpr const char* kDayPassed = "そうして、一日が過ぎた。";

// The detour's pages, the girl's (or going alone's) lines after the circle
// and on the next day, as PassDetourScreens plays it: the street, the flower
// through its ribbon, out of the shop without buying (and the story says so)
// and out of the owned items.
std::vector<std::string> Detour(std::vector<std::string> company, const char* nextDay) {
  std::vector<std::string> pages = {"少し寄り道をしていくことにした。"};
  pages.insert(pages.end(), company.begin(), company.end());
  for (const char* page :
       {"地図を広げた。海辺へは、今日は行けないようだ。", "商店街は、買い物客でにぎわっていた。",
        "机の上に、いくつかの品物が並んでいる。", "リボンの結ばれた花を手に取った。",
        "小さなお店に入った。店のポイントカードには100ポイント。", "何も買わずに、店を出た。", kDayPassed, nextDay,
        kEvening})
    pages.push_back(page);
  return pages;
}
std::vector<std::string> Then(std::vector<std::string> pages, std::vector<std::string> more) {
  pages.insert(pages.end(), more.begin(), more.end());
  return pages;
}
// The party's stretch with her lines, then the card.
std::vector<std::string> Party(const char* speaker, const char* look, const char* faces, const char* shown) {
  const std::string who = std::string(speaker) + "\n";
  return {who + look, who + faces, who + shown, "一枚目のカードが場に出た。"};
}
const std::vector<std::string> kHikariParty =
    Party("ひかり", "「ねえ、今の私たちの様子を見てみようよ」", "「次は、みんなの顔ぶれだね」",
          "「みんなの様子は、しばらく画面に出しておくね」");

const SRoute kRoutes[] = {
    {"Walk", 450, 0, false, "ひかり", 1, kHikariFace,
     Then({"ひかり\n「でしょう？　散歩に行こうよ」", kEvening, "二人は並んで歩き出した。"}, kHikariParty), {}, 0},
    {"Coat", 492, 0, false, "ひかり", 1, kHikariFace,
     Then({"ひかり\n「じゃあ、上着を取ってこよう」", "ひかり\n「風が冷たいね。急いで戻ろう」", kEvening,
           "少し遅れて、ひかりの後を追った。"},
          kHikariParty),
     {}, 0},
    {"DetourAlone", 538, 0, true, nullptr, 0, 0,
     Then(Detour({"ひかりと別れて、ひとりで歩くことにした。", "たまには、足の向くままに歩くのも悪くない。"},
                 "次の日も、ひとりで出かけた。"),
          {"ひとりで、家路についた。", "夕焼けの道に、自分の影だけが長く伸びていた。"}),
     {kHikariCoat, kShizukuCoat}, 0},
    {"DetourHikari", 538, 0, false, "ひかり", 1, kHikariFace,
     Then(Then(Detour({"ひかりと並んで歩くことにした。"}, "次の日も、ひかりと出かけた。"), {"ひかりと並んで歩き出した。"}),
          kHikariParty),
     {kAkaneCoat, kShizukuCoat}, kHikariCoat},
    {"DetourAkane", 538, 56, false, "あかね", 4, 0xFAAAA0,
     Then(Then(Detour({"あかね\n「わたし？　いいよ、行こう」"}, "次の日も、あかねと出かけた。"), {"あかねと並んで歩き出した。"}),
          Party("あかね", "「ねえねえ、今のわたしたちの様子を見てみようよ」", "「次は、みんなの顔ぶれね」",
                "「みんなの様子、しばらく画面に出しておくね！」")),
     {kHikariCoat, kShizukuCoat}, kAkaneCoat},
    {"DetourShizuku", 538, 744, false, "しずく", 5, 0xC8BEFA,
     Then(Then(Detour({"しずく\n「……うん。ついていく」"}, "次の日も、しずくと出かけた。"), {"しずくと並んで歩き出した。"}),
          Party("しずく", "「……今のわたしたちの様子、見てみる？」", "「……次は、みんなの顔ぶれ」",
                "「……みんなの様子、しばらく出しておくね」")),
     {kHikariCoat, kAkaneCoat}, kShizukuCoat},
};

// A page as the reader saw it, with the day and the sky under it.
struct SRoutePage {
  std::string text;
  int32_t date = -1;
  std::string sky;  // layer 0's picture, empty while the layer is off
};

class DemoStoryRoutes : public ::testing::TestWithParam<SRoute> {};

// Each route's pages after the choice name the one who came: only she speaks
// and she leads the party (her face on its screen, hikari's not when she
// stayed behind); going alone has no speaker, no status or party screen. The
// day agrees with the text: the first answers stay on 04/01; the detour's day
// passes on a dark screen, the next page stands on 04/02 under the morning
// sky, and that day's evening follows.
TEST_P(DemoStoryRoutes, TheLinesAfterTheChoiceFitWhoCame) {
  const SRoute& route = GetParam();
  CDemoPlay play;
  std::vector<int32_t> modes;
  std::vector<SRoutePage> pages;
  bool chosen = false, ended = false;
  int32_t leader = -1;
  int leaderFace = -1, hikariFace = -1;
  std::map<uint32_t, int> mapCoats;  // the coats' pixels on the map
  play.Run(
      [&](CGameCallBack& g, int) {
        const int32_t mode = g.CurrentModeNumber();
        if (chosen && (modes.empty() || modes.back() != mode)) modes.push_back(mode);
        if (mode == kPartyScreen && play.FramesInMode() == 6) {
          leader = g.GetVar(kPlate1);
          leaderFace = route.face ? CountColour(play.Shown(), SRect{0, 0, 800, 600}, route.face) : 0;
          hikariFace = CountColour(play.Shown(), SRect{0, 0, 800, 600}, kHikariFace);
        }
        if (mode == kPlaceScreen && play.FramesInMode() == 6) {
          for (uint32_t coat : {kHikariCoat, kAkaneCoat, kShizukuCoat})
            mapCoats[coat] = CountColour(play.Shown(), SRect{0, 0, 800, 600}, coat);
        }
        if (play.AnswerNameEntry() || play.AnswerChart() || play.LeaveStatusScreens()) return;
        if (mode == kHeroinScreen) {
          const int frames = play.FramesInMode();
          if (route.alone && frames == 8) play.Click(kHeroinNextX, kHeroinNextY);
          if (!route.alone && route.turnX && frames == 8) play.Click(route.turnX, 300);
          if (!route.alone && frames == (route.turnX ? 30 : 8)) play.Click(kHeroinOkX, kHeroinOkY);
          return;
        }
        if (play.PassDetourScreens()) return;
        if (mode == kTitle) {
          if (!chosen && play.FramesInMode() == 25) play.Click(kStartButtonX, kStartButtonY);
          if (chosen && !ended) {
            ended = true;
            play.Stop();
          }
          return;
        }
        if (mode == kChoice) {
          if (play.FramesInMode() == 8) {
            play.Click(kAnswerX, route.answerY);
            chosen = true;
          }
          return;
        }
        const std::string& page = play.UpdateWaitingPage();
        if (page.empty()) return;
        if (play.Waited() == 0) play.Point(400, 300);
        if (play.Waited() != 2) return;
        if (chosen && (pages.empty() || pages.back().text != page))
          pages.push_back({page, g.GetVar(kDateVar), play.Layer(0).active ? play.LayerPicture(0) : std::string()});
        play.Click(400, 300);
      },
      6000);

  ASSERT_TRUE(ended) << ::testing::PrintToString(modes);
  std::vector<std::string> texts;
  for (const SRoutePage& p : pages) texts.push_back(p.text);
  EXPECT_EQ(texts, route.pages);
  // Who speaks: the girl who came, and nobody when the hero went alone.
  for (const std::string& text : texts) {
    const size_t nl = text.find('\n');
    if (nl == std::string::npos) continue;
    EXPECT_TRUE(route.speaker && text.substr(0, nl) == route.speaker) << text;
  }
  // Who is in the party.
  const bool partyShown = std::count(modes.begin(), modes.end(), kPartyScreen) > 0;
  EXPECT_EQ(partyShown, route.leader != 0);
  EXPECT_EQ(std::count(modes.begin(), modes.end(), kStatusScreen) > 0, route.leader != 0);
  if (route.leader) {
    EXPECT_EQ(leader, route.leader);
    EXPECT_GT(leaderFace, 1000) << "her face on the first plate";
    if (route.face != kHikariFace) {
      EXPECT_EQ(hikariFace, 0) << "hikari is not in the party";
    }
  }
  // Out in the town on the map: the girls who did not come.
  for (uint32_t coat : route.onMap) EXPECT_GT(mapCoats[coat], 20) << std::hex << coat;
  if (route.notOnMap) {
    EXPECT_EQ(mapCoats[route.notOnMap], 0) << "the one who came stands on the map";
  }
  // The day under the pages.
  ASSERT_FALSE(pages.empty());
  const bool detour = route.answerY == 538;
  for (size_t i = 0; i < pages.size(); ++i) {
    const SRoutePage& p = pages[i];
    if (p.text == kEvening) {
      EXPECT_EQ(p.date, detour ? 402 : 401) << "the evening's day";
      EXPECT_EQ(p.sky, "bg\\bg02");
    }
    if (p.text == kDayPassed) {
      EXPECT_EQ(p.date, 402);
      EXPECT_EQ(p.sky, "") << "night over the screen";
      ASSERT_LT(i + 1, pages.size());
      EXPECT_EQ(pages[i + 1].date, 402);
      EXPECT_EQ(pages[i + 1].sky, "bg\\bg01") << "the next morning";
    }
    if (i + 1 < pages.size() && pages[i + 1].text == kDayPassed) {
      EXPECT_EQ(p.date, 401) << "the detour's own day";
      EXPECT_EQ(p.sky, "bg\\bg01");
    }
  }
  EXPECT_EQ(pages.back().date, detour ? 402 : 401);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoStoryRoutes, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tsumugi
