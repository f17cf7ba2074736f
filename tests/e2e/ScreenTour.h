// The tours of the hostile runs over the demo game: where a run takes the game
// after its start (the title, the story, a system screen over it, a gallery,
// a selection screen opened from the story, a mini-game from its start
// button), the story each tour plays, and the screen it is for. The pointer
// sweeps the screen and clicks as it goes; only the last frame is kept.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/CCGList.h"
#include "e2e/DemoPlay.h"
#include "graphics/FullRedraw.h"

namespace tsumugi::testing {

// Where a case takes the game after its start.
enum class ETour {
  kStart,      // the first frames as they come: the empty mode, the logo
  kTitle,      // the title
  kStory,      // the story: pages of the message window, a choice, answers
  kMenu,       // the system menu over the story
  kBackLog,    // the backlog over the story
  kSave,       // the save screen over the story
  kLoad,       // the load screen over the title
  kConfig,     // the configuration screen over the title
  kNameEntry,  // the name entry over the story
  kExtras,     // the extras menu over the title
  kSettings,   // the configuration screen over the title, then the story
  // The screens of the extras and of the game systems: the story first marks
  // every CG and scene seen, or sets the variables a selection screen reads
  // and opens it by its user command.
  kCGChara,    // the CG gallery's character selection
  kCGGrid,     // the CG gallery's grid of the first character
  kCGViewer,   // the CG viewer on the first picture
  kSceneChara,  // the scene gallery's character selection
  kSceneGrid,  // the scene gallery's grid
  kHeroin,     // the heroine selection, from the story
  kPlace,      // the map, from the story
  kObject,     // the desk with its objects, from the story
  kShop,       // the shop, from the story
  kItems,      // the owned items, from the story
  kMiniGame,   // a mini-game from its start button on the title or the extras menu
  kStatus,     // the status screen, from the story with the party's stats set
  kParty,      // the party screen, likewise
  kCards,      // the card screen over the story, its first cards played
  // The extras screens, each entered over the extras menu.
  kMusicRoom, kMovie, kVoiceLibrary, kHints, kHintPage, kPictureBook, kAchievements, kResults, kGlossary,
  kChart,      // the route chart, from the story after the morning's choice
};

inline constexpr int32_t kConfigMode = 12, kExtrasMode = 15, kNameEntryMode = 29;
inline constexpr int32_t kCGCharaMode = 16, kCGGridMode = 17, kSceneGridMode = 18, kSceneCharaMode = 20, kViewerMode = 23;
inline constexpr int32_t kHeroinMode = 31, kPlaceMode = 22, kObjectMode = 41, kShopMode = 48, kItemsMode = 47;
inline constexpr int32_t kMiniGameMode = 40, kStatusMode = 38, kPartyMode = 49, kCardsMode = 45;
inline constexpr int32_t kMusicRoomMode = 8, kPictureBookMode = 24, kMovieMode = 27, kResultsMode = 33;
inline constexpr int32_t kHintsMode = 36, kHintPageMode = 39, kAchievementsMode = 42, kGlossaryMode = 43;
inline constexpr int32_t kVoiceLibraryMode = 44, kChartMode = 34;
// The mini-games' areas ("miniGame"): the first starts from the title, the
// others from a column on the extras menu.
inline constexpr int32_t kMiniGameAreas = 10;
// Frames a case runs: the story's tour reads two pages to the choice; a
// mini-game waits for its start button, then clicks its description away.
inline int TourFrames(ETour tour) {
  return tour == ETour::kStory ? 14 : tour == ETour::kMiniGame ? 16 : 10;
}
// The runs of a tour that every key at once is given: one for each mini-game.
inline int TourVariants(ETour tour) { return tour == ETour::kMiniGame ? kMiniGameAreas : 1; }

// The story the sweep plays: two pages under a speaker's name, a choice and
// its answer, at once from the first frame.
inline constexpr const char* kStoryScript = R"(.var answer = 102
start:
  msg "ひかり\r\n「おはよう。今日はいい天気だね」"
  msg "近くの小川から、水の音が聞こえてくる。"
  choice "「そうだね」", "「少し寒いかな」"
  {
    case 1 {
      answer = 1
      msg "ひかり\r\n「でしょう？　散歩に行こうよ」"
    }
    case 2 {
      answer = 2
      msg "ひかり\r\n「じゃあ、上着を取ってこよう」"
    }
  }
  endcall
)";

// The story of the gallery tours: every CG and scene of the demo marked seen.
inline constexpr const char* kSeenEverything = R"(start:
  cgflag 1, 1
  cgflag 1, 2
  cgflag 1, 3
  cgflag 1, 4
  cgflag 1, 5
  cgflag 2, 1
  cgflag 2, 2
  filmflag 1
  filmflag 2
  filmflag 3
  msg "ひかり\r\n「おはよう。今日はいい天気だね」"
  endcall
)";

// The stories of the selection screens: the variables of the demo's detour
// (demo/game/spt/select.sps) set, then the screen opened by its user command.
inline constexpr const char* kSelectionVars = R"(.var date = 103
.var year = 104
.var heroin1 = 110
.var heroin2 = 111
.var heroin3 = 112
.var heroinNext = 113
.var placeOpen = 116
.var placeSea = 117
.var charaPark = 118
.var charaStreet = 119
.var objectType = 121
.var ribbonOn = 124
.var points = 125
.var teaSale = 126
.var teaOwned = 127
.var bouquetSale = 128
.var mapSale = 130
.var charmSale = 132
.var charmOwned = 133
.var letterLevel = 135
start:
  year = 2025
  date = 401
  heroin1 = 1
  heroin2 = 1
  heroin3 = 1
  heroinNext = 1
  placeOpen = 1
  charaPark = 1
  charaStreet = 2
  objectType = 1
  ribbonOn = 3
  points = 100
  teaSale = 1
  bouquetSale = 1
  mapSale = 1
  charmSale = 1
  teaOwned = 2
  charmOwned = 1
  letterLevel = 1
)";

// The story of the status tours: the party's stats of the demo's stretch
// (demo/game/spt/party.sps), shown over the message screen, and the screens'
// own switches, orders and layouts.
inline constexpr const char* kPartyVars = R"(.var date = 103
.var year = 104
.var courage = 150
.var wisdom = 151
.var bond = 152
.var partyShow = 158
.var plate1 = 159
.var plate2 = 160
.var plate3 = 161
.var hp1 = 162
.var hp2 = 163
.var hp3 = 164
.var hpmax = 165
.var level1 = 166
.var level2 = 167
.var level3 = 168
.var gold = 169
.var statusSet1 = 153
.var statusSet2 = 154
.var statusSet3 = 155
.var statusSet4 = 156
.var statusLayout = 157
.var partySlot1 = 170
.var partySlot2 = 171
.var partySlot3 = 172
.var partyLayout = 173
.var faceOff = 174
.var goldOff = 178
start:
  year = 2025
  date = 401
  courage = 40
  wisdom = 34
  bond = 25
  partyShow = 1
  plate1 = 1
  plate2 = 2
  plate3 = 3
  hpmax = 100
  hp1 = 80
  hp2 = 55
  hp3 = 100
  level1 = 5
  level2 = 3
  level3 = 7
  gold = 120
  statusSet1 = 1
  statusSet2 = 2
  statusSet3 = 3
  statusSet4 = 4
  statusLayout = 1
  partySlot1 = 1
  partySlot2 = 2
  partySlot3 = 3
  partyLayout = 1
  faceOff = 0
  goldOff = 0
)";

// The story of the chart's tour: the morning's choice answered, its route
// opened, the chart opened by its user command.
inline constexpr const char* kChartStory = R"(.var chartshow = 143
.var chartwalk = 144
.var chartcoat = 145
start:
  chartshow = 1
  chartwalk = 1
  chartcoat = 0
  usercmd 9
  msg "ひかり\r\n「散歩に行こうよ」"
  endcall
)";

inline std::string StoryFor(ETour tour) {
  const char* command = tour == ETour::kHeroin   ? "usercmd 2"
                        : tour == ETour::kPlace  ? "usercmd 3"
                        : tour == ETour::kObject ? "usercmd 4 1"
                        : tour == ETour::kShop   ? "usercmd 5"
                        : tour == ETour::kItems  ? "usercmd 6"
                                                 : nullptr;
  if (command) return std::string(kSelectionVars) + "  " + command + "\n  msg \"一日が過ぎた。\"\n  endcall\n";
  if (tour == ETour::kStatus || tour == ETour::kParty) {
    // As in the demo, the party's plates stand over the story only from the
    // party screen on.
    return std::string(kPartyVars) + (tour == ETour::kStatus ? "  partyShow = 0\n  usercmd 7" : "  usercmd 8") +
           "\n  msg \"一枚目のカードが場に出た。\"\n  endcall\n";
  }
  if (tour == ETour::kChart) return kChartStory;
  if (tour == ETour::kCards) {
    return std::string(kPartyVars) + "  msg \"カードを並べた。\"\n  userfn 8 1\n  userfn 9 1\n  userfn 10 1\n"
           "  userfn 8 2\n  msg \"一枚目のカードが場に出た。\"\n  endcall\n";
  }
  switch (tour) {
    case ETour::kCGChara:
    case ETour::kCGGrid:
    case ETour::kCGViewer:
    case ETour::kSceneChara:
    case ETour::kSceneGrid:
      return kSeenEverything;
    default:
      return kStoryScript;
  }
}

inline int32_t TargetMode(ETour tour);

// One frame of the way to the tour's screen: true while the screen the tour
// is for is not there yet (the pointer should not click then).
inline bool TourOpen(CDemoPlay& play, CGameCallBack& g, ETour tour, int frame, int variant = 0) {
    const int32_t mode = g.CurrentModeNumber();
    auto enter = [&g](int32_t next) {
      g.SetNextMode(next);
      g.ApplyModeChange();
      SetAllPrintFlag();
    };
    auto story = [&g] {
      g.StartGame(0, 0, -1, 0);
      g.SetScriptRun(1);
    };
    // The tour's opening in its first frame and, two frames on, the screen it
    // is for entered over it (none: the story opens it); true while that
    // screen is not there yet, so the pointer does not click.
    auto over = [frame](const std::function<void()>& open, const std::function<void()>& target) {
      if (frame == 1) open();
      if (frame == 3 && target) target();
      return frame < 4;
    };
    switch (tour) {
      case ETour::kStart:
        return false;
      case ETour::kTitle:
      case ETour::kExtras:
        if (frame == 1) enter(TargetMode(tour));
        break;
      case ETour::kStory:
        if (frame == 1) story();
        break;
      case ETour::kMenu:
      case ETour::kBackLog:
      case ETour::kSave:
        // Variant 1: the title first, as a player starts the game (its picture
        // is the last one the shared screen picture held).
        if (variant == 1) {
          if (frame == 1) enter(kTitle);
          if (frame == 3) story();
          if (frame == 5) enter(g.OpenSystemMode(TargetMode(tour), kMessage));
          return frame < 6;
        }
        if (over(story, [&] { enter(g.OpenSystemMode(TargetMode(tour), kMessage)); })) return true;
        break;
      case ETour::kNameEntry:
      case ETour::kCards:
        if (over(story, [&] { enter(TargetMode(tour)); })) return true;
        break;
      case ETour::kLoad:
      case ETour::kConfig:
        if (frame == 1) enter(g.OpenSystemMode(TargetMode(tour), kTitle));
        break;
      case ETour::kSettings:
        if (frame == 1) enter(g.OpenSystemMode(kConfigMode, kTitle));
        if (frame == 8) story();
        break;
      case ETour::kCGChara:
      case ETour::kCGGrid:
      case ETour::kCGViewer:
      case ETour::kSceneChara:
      case ETour::kSceneGrid: {
        auto gallery = [&] {
          if (CCGList* cgs = g.GetCGList()) {
            cgs->SetCurrentChara(0);
            cgs->SetCurrentCG(0);
          }
          enter(TargetMode(tour));
        };
        if (over(story, gallery)) return true;
        break;
      }
      case ETour::kHeroin:
      case ETour::kPlace:
      case ETour::kObject:
      case ETour::kShop:
      case ETour::kItems:
      case ETour::kStatus:
      case ETour::kParty:
      case ETour::kChart:
        if (over(story, nullptr)) return true;
        break;
      case ETour::kMovie:
        // Variant 1: the movie cannot be played, the screen shows its still picture.
        if (frame == 1 && variant == 1) std::filesystem::remove(play.folder.Path() + "/movie/default.wmv");
        [[fallthrough]];
      case ETour::kMusicRoom:
      case ETour::kVoiceLibrary:
      case ETour::kHints:
      case ETour::kHintPage:
      case ETour::kPictureBook:
      case ETour::kAchievements:
      case ETour::kResults:
      case ETour::kGlossary:
        if (over([&] { enter(kExtrasMode); }, [&] { enter(TargetMode(tour)); })) return true;
        break;
      case ETour::kMiniGame: {
        // The start button is pointed at and clicked until the game starts;
        // then the description pages are clicked away and the game clicked at.
        const bool onTitle = variant == 0;
        if (frame == 1) enter(onTitle ? kTitle : kExtrasMode);
        if (mode != kMiniGameMode) {
          if (frame > 1) play.Click(670, onTitle ? 550 : 110 + 48 * (variant - 1));
          return true;
        }
        break;
      }
    }
    return false;
}

// Takes the game to the tour's screen and moves the pointer over it.
inline void Tour(CDemoPlay& play, CGameCallBack& g, ETour tour, int frame, std::vector<int32_t>& modes, int variant = 0) {
    const int32_t mode = g.CurrentModeNumber();
    if (modes.empty() || modes.back() != mode) modes.push_back(mode);
    // Only the last frame is kept of what the window shows.
    if (frame == 1) play.folder.host.windows.Window()->KeepFrames(1);
    // The pointer sweeps the screen, clicking every third frame.
    const int32_t x = 40 + (frame * 157) % 720, y = 30 + (frame * 113) % 540;
    play.Point(x, y);
    if (TourOpen(play, g, tour, frame, variant)) return;
    if (frame % 3 == 0) play.Click(x, y);
}

// The screen the tour is for.
inline int32_t TargetMode(ETour tour) {
    switch (tour) {
      case ETour::kStart: return 2;
      case ETour::kTitle: return kTitle;
      case ETour::kStory: return kChoice;
      case ETour::kMenu: return kMenu;
      case ETour::kBackLog: return kBackLog;
      case ETour::kSave: return kSave;
      case ETour::kLoad: return kLoad;
      case ETour::kConfig: return kConfigMode;
      case ETour::kNameEntry: return kNameEntryMode;
      case ETour::kExtras: return kExtrasMode;
      case ETour::kSettings: return kMessage;
      case ETour::kCGChara: return kCGCharaMode;
      case ETour::kCGGrid: return kCGGridMode;
      case ETour::kCGViewer: return kViewerMode;
      case ETour::kSceneChara: return kSceneCharaMode;
      case ETour::kSceneGrid: return kSceneGridMode;
      case ETour::kHeroin: return kHeroinMode;
      case ETour::kPlace: return kPlaceMode;
      case ETour::kObject: return kObjectMode;
      case ETour::kShop: return kShopMode;
      case ETour::kItems: return kItemsMode;
      case ETour::kMiniGame: return kMiniGameMode;
      case ETour::kStatus: return kStatusMode;
      case ETour::kParty: return kPartyMode;
      case ETour::kCards: return kCardsMode;
      case ETour::kMusicRoom: return kMusicRoomMode;
      case ETour::kMovie: return kMovieMode;
      case ETour::kVoiceLibrary: return kVoiceLibraryMode;
      case ETour::kHints: return kHintsMode;
      case ETour::kHintPage: return kHintPageMode;
      case ETour::kPictureBook: return kPictureBookMode;
      case ETour::kAchievements: return kAchievementsMode;
      case ETour::kResults: return kResultsMode;
      case ETour::kGlossary: return kGlossaryMode;
      case ETour::kChart: return kChartMode;
    }
    return 0;
}


// One run of the tour from the system file given, with no boxes shown yet:
// the frames it ran, and the modes it passed through in *modes.
inline int RunTour(CDemoPlay& play, ETour tour, const std::string& systemFile, std::vector<int32_t>& modes,
                   int variant = 0) {
  play.folder.Write("sav/sysfile2.sav", systemFile);
  play.folder.host.messageBoxes.Clear();
  ResetProcessFileState();
  int frames = 0;
  modes.clear();
  play.Run(
      [&](CGameCallBack& g, int frame) {
        frames = frame;
        Tour(play, g, tour, frame, modes, variant);
      },
      TourFrames(tour));
  return frames;
}

}  // namespace tsumugi::testing
