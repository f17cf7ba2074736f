// The game's creation sequence and its teardown on the headless host: which
// parts exist after each step, the two sound waits, creation with the scripts
// switched off, the window position pulled inside the desktop, the persistent
// variables read back, and the start-up notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/CStartUp.h"
#include "base/ByteOrder.h"
#include "core/CGame.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "data/ListScramble.h"
#include "effects/CAllEffectHolder.h"
#include "platform/CSoundEffectChannels.h"
#include "host/Host.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

namespace fs = std::filesystem;
using testing::CTempGameFolder;

// The using-declarations make inherited members public, so the tests and the parts table can read
// or patch game state directly. Nothing is overridden, so the creation and teardown under test are
// those of CGame itself.
class CCreationGame : public CGame {
 public:
  using CGame::CGame;
  using CGameCallBack::commonPictures_;
  using CGameCallBack::config_;
  using CGameCallBack::dateVar_;
  using CGameCallBack::directDraw_;
  using CGameCallBack::gameList_;
  using CGameCallBack::mixer_;
  using CGameCallBack::screenBuffer_;
  using CGameCallBack::soundEffectChannels_;
  using CGameCallBack::systemVars_;
  using CGameCallBack::varNameIndex_;
  using CGameCallBack::vars_;
  using CGameCallBack::windowX_;
  using CGameCallBack::windowY_;
  using CGameCallBack::yearVar_;
  // These index systemVars_; the entry there is the number of the script variable bound to that
  // system value, or -1 when no variable is bound.
  static constexpr int32_t kMouseX = kSysMouseX;
  static constexpr int32_t kMouseY = kSysMouseY;
};

// A game part, the creation step after which it first exists and the teardown
// step after which it is gone.
struct SPart {
  const char* name;
  // Called from inside the probe while the game is half built or half torn down, so it may do no
  // more than compare a pointer with null.
  std::function<bool(CCreationGame&)> present;
  int32_t created;
  int32_t freed;
};

// The position of a part in this table is also its position in SStepView::present, so the tests
// use one index p for both. For example, the screen picture, with 29 and 11, must be missing after
// creation steps 1 to 28, there from step 29 on, still there after teardown step 10 and gone after
// step 11. Adding or moving a step in the game's sequence shifts the numbers of the steps behind
// it here.
const std::vector<SPart>& Parts() {
  static const std::vector<SPart> parts = {
      {"game setup list", [](CCreationGame& g) { return g.gameList_ != nullptr; }, 2, 36},
      {"screen buffer", [](CCreationGame& g) { return g.screenBuffer_ != nullptr; }, 11, 30},
      {"choice recorder", [](CCreationGame& g) { return g.GetChoiceRecorder() != nullptr; }, 14, 23},
      {"common pictures", [](CCreationGame& g) { return g.commonPictures_ != nullptr; }, 17, 34},
      {"CG lists", [](CCreationGame& g) { return g.GetCGList() != nullptr; }, 23, 22},
      {"display wrapper", [](CCreationGame& g) { return g.directDraw_ != nullptr; }, 28, 30},
      {"screen picture", [](CCreationGame& g) { return g.GetScreenPicture() != nullptr; }, 29, 11},
      {"work buffer", [](CCreationGame& g) { return g.GetScreenWorkBuffer() != nullptr; }, 29, 29},
      {"scene table", [](CCreationGame& g) { return g.GetSceneList() != nullptr; }, 29, 13},
      {"effect holder", [](CCreationGame& g) { return g.GetEffectHolder() != nullptr; }, 29, 28},
      {"fade picture 1", [](CCreationGame& g) { return g.GetFadePicture(1) != nullptr; }, 29, 28},
      {"variable names", [](CCreationGame& g) { return g.varNameIndex_ != nullptr; }, 30, 27},
      {"holiday table", [](CCreationGame& g) { return g.GetHolidayList() != nullptr; }, 30, 27},
      {"project list", [](CCreationGame& g) { return g.GetProjectList() != nullptr; }, 29, 26},
      {"control machine", [](CCreationGame& g) { return g.GetScriptMachine(0) != nullptr; }, 29, 10},
      {"sub-sub machine", [](CCreationGame& g) { return g.GetScriptMachine(3) != nullptr; }, 29, 10},
      {"back-script runner", [](CCreationGame& g) { return g.GetBackScript() != nullptr; }, 31, 28},
      {"scene voices", [](CCreationGame& g) { return g.GetSceneVoiceList() != nullptr; }, 32, 25},
      {"frame-skip record", [](CCreationGame& g) { return g.GetFrameSkipState() != nullptr; }, 32, 25},
      {"mixer", [](CCreationGame& g) { return g.mixer_ != nullptr; }, 33, 20},
      {"movie player", [](CCreationGame& g) { return g.GetMoviePlayer() != nullptr; }, 33, 21},
      {"sound device", [](CCreationGame& g) { return g.GetDirectSound() != nullptr; }, 33, 21},
      {"music pair", [](CCreationGame& g) { return g.GetMusicPlayer() != nullptr; }, 34, 5},
      {"system-sound buffer", [](CCreationGame& g) { return g.GetSystemSoundBuffer(1) != nullptr; }, 34, 4},
      {"voice channels", [](CCreationGame& g) { return g.GetVoiceChannels() != nullptr; }, 34, 3},
      {"sound-effect channels", [](CCreationGame& g) { return g.GetSoundEffectChannels() != nullptr; }, 34, 3},
      {"result table", [](CCreationGame& g) { return g.GetResultData() != nullptr; }, 39, 14},
      {"mouse record", [](CCreationGame& g) { return g.GetMouseState() != nullptr; }, 40, 14},
      {"key table", [](CCreationGame& g) { return g.GetKeyStatus() != nullptr; }, 40, 14},
  };
  return parts;
}

// What the probe saw after one step.
struct SStepView {
  // 0 for a creation step, 1 for a teardown step.
  int32_t phase = 0;
  int32_t step = 0;
  // Host clock at the moment of the probe call; the difference between two views shows how long
  // the steps between them waited.
  uint32_t ticks = 0;
  // One flag for each entry of Parts(), in the same order.
  std::vector<bool> present;
};

// Each test fills the folder, calls Construct() and then runs creation or teardown itself. Watch()
// goes in before the sequence that is to be recorded. Between Construct() and GeneralCreate() a
// test may still change the system file that creation will read.
class GameCreation : public ::testing::Test {
 protected:
  // The probe is static and its callback captures this fixture, so it is removed before anything
  // else goes. The game holds plain pointers to the window and to the start-up object, so it is
  // destroyed ahead of both.
  ~GameCreation() override {
    CGameCallBack::SetLifecycleProbe({});
    game.reset();
    folder.host.windows.DestroyGameWindow();
    startUp.reset();
  }

  // The demo as the build writes it, with extra setup keys appended.
  void UseDemo(const std::string& extraKeys = {}) {
    fs::copy(fs::path(TSUMUGI_BUILD_DIR) / "demo", folder.Path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The line break in front keeps the first extra key off the demo's last line, even if that
    // file does not end in one.
    folder.Write("init/game.xtx", folder.Read("init/game.xtx") + "\r\n" + extraKeys);
  }
  // A small game folder: the setup list "game", a project list and a variable
  // list naming "date", "year" and "mousex".
  void UseSmallGame(const std::string& game) {
    folder.Write("init/mainControl.xtx", "");
    folder.Write("init/game.xtx", game);
    folder.Write("spt/project.xtx", "a\r\nb\r\n");
    std::string names;
    // A name's place in the list is its variable number, so "date" is variable 7, "year" 8 and
    // "mousex" 9; later tests rely on these three. The other entries are fillers such as "v10".
    for (int i = 0; i < 2200; ++i) {
      names += i == 7 ? "date" : i == 8 ? "year" : i == 9 ? "mousex" : "v" + std::to_string(i);
      names += "\r\n";
    }
    // The list is stored scrambled, so the bytes are changed in place once all names are joined
    // and just before the file is written.
    ScrambleListBytes(reinterpret_cast<uint8_t*>(names.data()), names.size());
    folder.Write("spt/var2.fxf", names);
  }
  // The game object on the folder, not yet created.
  void Construct() {
    // Assigning here destroys an earlier start-up object, so a test that constructs twice must
    // first reset the game that still points to it.
    startUp = std::make_unique<CStartUp>();
    startUp->CheckSystem();
    window = startUp->CreateGameWindow(nullptr, nullptr);
    game = std::make_unique<CCreationGame>(window, nullptr, startUp->SystemFile(), startUp->GameWidth(),
                                           startUp->GameHeight(), startUp->DesktopBitsPerPixel());
    game->SetStartUp(startUp.get());
  }
  // Replaces the probe set before but keeps the views already collected; a test that wants a fresh
  // record clears them itself.
  void Watch() {
    CGameCallBack::SetLifecycleProbe([this](CGameCallBack& g, int32_t phase, int32_t step) {
      SStepView view{phase, step, Host().clock->Ticks(), {}};
      // The cast holds because the fixture builds its game as a CCreationGame.
      for (const SPart& part : Parts()) view.present.push_back(part.present(static_cast<CCreationGame&>(g)));
      views.push_back(view);
    });
  }
  // Keeps the order in which the steps were reported.
  std::vector<SStepView> Phase(int32_t phase) const {
    std::vector<SStepView> out;
    for (const SStepView& v : views) {
      if (v.phase == phase) out.push_back(v);
    }
    return out;
  }
  static std::vector<int32_t> Numbers(const std::vector<SStepView>& steps) {
    std::vector<int32_t> out;
    for (const SStepView& v : steps) out.push_back(v.step);
    return out;
  }
  // Comparing Numbers() with this list catches a step that is missing, repeated or out of order in
  // one check.
  static std::vector<int32_t> OneTo(int32_t n) {
    std::vector<int32_t> out;
    for (int32_t i = 1; i <= n; ++i) out.push_back(i);
    return out;
  }

  CTempGameFolder folder;
  std::unique_ptr<CStartUp> startUp;
  // Not owned: the window is destroyed through the host, after which this pointer is stale until
  // the next Construct().
  IWindow* window = nullptr;
  std::unique_ptr<CCreationGame> game;
  std::vector<SStepView> views;
};

TEST_F(GameCreation, EveryPartIsMadeAtItsStepAndFreedAtItsTeardownStep) {
  UseDemo("autoDebugMode 1\r\nresultFlag 1\r\n");
  Construct();
  Watch();
  game->GeneralCreate();
  const std::vector<SStepView> creation = Phase(0);
  ASSERT_EQ(Numbers(creation), OneTo(46));
  for (size_t p = 0; p < Parts().size(); ++p) {
    const SPart& part = Parts()[p];
    for (const SStepView& v : creation) {
      // A part must appear exactly at its step and stay to the end of creation: the mixer, with
      // 33, is false after step 32 and true from 33 to 46.
      EXPECT_EQ(v.present[p], v.step >= part.created) << part.name << " after creation step " << v.step;
    }
  }
  // The demo's tables, lists, channels and music pair are in place.
  EXPECT_GT(game->GetBGMCount(), 0);
  EXPECT_GT(game->GetProjectList()->Count(), 0);
  EXPECT_EQ(game->GetEffectHolder()->scriptLayerCount, game->config_.layerExpand);

  game->GeneralFinal();
  const std::vector<SStepView> teardown = Phase(1);
  ASSERT_EQ(Numbers(teardown), OneTo(38));
  for (size_t p = 0; p < Parts().size(); ++p) {
    const SPart& part = Parts()[p];
    for (const SStepView& v : teardown) {
      // The comparison is strict because the view is taken after the step has run: the mixer,
      // freed at 20, is still there after step 19 and gone after step 20.
      EXPECT_EQ(v.present[p], v.step < part.freed) << part.name << " after teardown step " << v.step;
    }
  }
  // A second teardown finds nothing to do.
  views.clear();
  game->GeneralFinal();
  EXPECT_TRUE(views.empty());
}

TEST_F(GameCreation, ACreationThatMemoryCutsShortIsTornDownAsAWholeOne) {
  // Memory runs out after step 34: the music pair, its workers and the sound
  // channels exist, the text renderer does not yet.
  UseSmallGame("");
  Construct();
  CGameCallBack::SetLifecycleProbe([this](CGameCallBack& g, int32_t phase, int32_t step) {
    SStepView view{phase, step, Host().clock->Ticks(), {}};
    for (const SPart& part : Parts()) view.present.push_back(part.present(static_cast<CCreationGame&>(g)));
    views.push_back(view);
    // The view is stored before the throw, so step 34 itself is recorded. The phase test matters
    // because this probe stays installed for the teardown, which has a step 34 of its own.
    if (phase == 0 && step == 34) throw std::bad_alloc();
  });
  EXPECT_THROW(game->GeneralCreate(), std::bad_alloc);
  // The exception leaves the finished parts in place; freeing them is left to GeneralFinal().
  ASSERT_NE(game->GetMusicPlayer(), nullptr);
  game->GeneralFinal();
  const std::vector<SStepView> teardown = Phase(1);
  ASSERT_EQ(Numbers(teardown), OneTo(38));
  EXPECT_EQ(game->GetMusicPlayer(), nullptr);
  EXPECT_EQ(game->GetDirectSound(), nullptr);
  // This also covers parts that were never made, such as the result table of step 39.
  for (const bool present : teardown.back().present) EXPECT_FALSE(present);
}

TEST_F(GameCreation, TeardownWaitsAfterTheMusicStopsAndAfterTheSoundIsFreed) {
  struct SCase {
    bool withSoundEffectChannels;
    uint32_t firstWait;
  };
  for (const SCase& c : {SCase{true, 300}, SCase{false, 0}}) {
    SCOPED_TRACE(c.withSoundEffectChannels);
    views.clear();
    UseSmallGame("");
    Construct();
    game->GeneralCreate();
    if (!c.withSoundEffectChannels) {
      game->soundEffectChannels_->Release();
      delete game->soundEffectChannels_;
      // Teardown must meet a null pointer here, both to skip the first wait and to avoid freeing
      // the channels a second time.
      game->soundEffectChannels_ = nullptr;
    }
    Watch();
    game->GeneralFinal();
    CGameCallBack::SetLifecycleProbe({});
    const std::vector<SStepView> t = Phase(1);
    ASSERT_EQ(t.size(), 38u);
    // Views are indexed from 0, so t[n] is the state after step n + 1.
    EXPECT_EQ(t[1].ticks - t[0].ticks, c.firstWait);  // steps 1 to 2
    EXPECT_EQ(t[6].ticks - t[5].ticks, 300u);         // steps 6 to 7
    EXPECT_EQ(t[37].ticks - t[6].ticks, 0u);          // nothing else waits
    // Same order as in the fixture's destructor, needed before the next round's Construct()
    // replaces the start-up object.
    game.reset();
    folder.host.windows.DestroyGameWindow();
    startUp.reset();
  }
}

TEST_F(GameCreation, AGameNeverCreatedTearsDownNothing) {
  UseSmallGame("");
  Construct();
  Watch();
  // Construction alone does not count as creation, so this call returns without reporting a single
  // step.
  game->GeneralFinal();
  game.reset();
  EXPECT_TRUE(views.empty());
}

TEST_F(GameCreation, ScriptsOffLeaveTheScriptListsAndSystemVariablesOut) {
  for (int32_t noScript : {0, 1}) {
    SCOPED_TRACE(noScript);
    UseSmallGame("noScriptFlag\r\n" + std::to_string(noScript) + "\r\n");
    Construct();
    game->GeneralCreate();
    if (noScript) {
      EXPECT_EQ(game->GetProjectList(), nullptr);
      EXPECT_EQ(game->GetSceneVoiceList(), nullptr);
      EXPECT_EQ(game->GetVarNumber("date"), -1);
      for (int32_t k = 0; k < CCreationGame::kSystemVarCount; ++k) {
        // With no names loaded nothing is bound and the entries stay at -1, except the mouse Y
        // entry, which holds 1.
        EXPECT_EQ(game->systemVars_[k], k == CCreationGame::kMouseY ? 1 : -1) << k;
      }
      // Setting "date" and "year" changed no variable.
      for (int32_t v = 0; v < CCreationGame::kVarCount; ++v) ASSERT_EQ(game->vars_[v], 0) << v;
    } else {
      ASSERT_NE(game->GetProjectList(), nullptr);
      EXPECT_EQ(game->systemVars_[CCreationGame::kMouseX], 9);
      // Stops the test if "date" is not bound to variable 7, since the next two checks read fixed
      // variable numbers.
      ASSERT_EQ(game->dateVar_, 7);
      EXPECT_EQ(game->vars_[7], 101);
      EXPECT_EQ(game->vars_[8], 2000);
    }
    // The sound side is there either way.
    EXPECT_NE(game->GetMusicPlayer(), nullptr);
    EXPECT_NE(game->GetVoiceChannels(), nullptr);
    game.reset();
    folder.host.windows.DestroyGameWindow();
    startUp.reset();
  }
}

TEST_F(GameCreation, TheStoredWindowPositionIsPulledInsideTheDesktop) {
  // The headless desktop is 1920 x 1080 at (0, 0); the game is 800 x 600.
  struct SCase {
    int32_t adjust, x, y, wantX, wantY;
  };
  // The largest allowed position is desktop minus game size: 1920 - 800 = 1120 and 1080 - 600 =
  // 480. Negative values become 0, positions already inside stay as they are, and with the flag at
  // 0 even 5000 is kept.
  const SCase cases[] = {
      {1, 5000, 5000, 1120, 480}, {1, -40, -7, 0, 0}, {1, 100, 200, 100, 200},
      {1, 1120, 479, 1120, 479},  {0, 5000, 5000, 5000, 5000},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.adjust << " " << c.x << "," << c.y);
    UseSmallGame("windowAdjustFlag\r\n" + std::to_string(c.adjust) + "\r\n");
    Construct();
    ASSERT_EQ(startUp->GameWidth(), 800);
    ASSERT_EQ(startUp->GameHeight(), 600);
    CCommonSystemFile* sys = startUp->SystemFile();
    // Set after Construct(), which makes the system file available, and before GeneralCreate(),
    // which reads the position.
    sys->SetInt(CCommonSystemFile::kWindowXOffset, c.x);
    sys->SetInt(CCommonSystemFile::kWindowYOffset, c.y);
    game->GeneralCreate();
    EXPECT_EQ(game->windowX_, c.wantX);
    EXPECT_EQ(game->windowY_, c.wantY);
    // The corrected position is also written back to the system file, not just kept in the game.
    EXPECT_EQ(sys->GetInt(CCommonSystemFile::kWindowXOffset), c.wantX);
    EXPECT_EQ(sys->GetInt(CCommonSystemFile::kWindowYOffset), c.wantY);
    game.reset();
    folder.host.windows.DestroyGameWindow();
    startUp.reset();
  }
}

TEST_F(GameCreation, ThePersistentVariablesComeBackFromTheSystemFile) {
  UseSmallGame("");
  Construct();
  // The values follow the section's header as 4-byte little-endian numbers, slot n holding
  // variable 200 + n.
  uint8_t* body = startUp->SystemFile()->Section(CCommonSystemFile::kSystemVar) + CCommonSystemFile::kHeaderSize;
  WriteLE32(body + 4 * 0, 77);             // variable 200
  WriteLE32(body + 4 * 999, 0xFFFFFFFFu);  // variable 1199
  game->GeneralCreate();
  // Variables 199 and 1200 lie just outside the stored range of 200 to 1199 and must stay 0, which
  // catches a range shifted or widened by one. The stored 0xFFFFFFFF comes back as the signed
  // value -1.
  EXPECT_EQ(game->vars_[199], 0);
  EXPECT_EQ(game->vars_[200], 77);
  EXPECT_EQ(game->vars_[1199], -1);
  EXPECT_EQ(game->vars_[1200], 0);
}

TEST_F(GameCreation, TheModesBringUpTheStartNoticeWhenAskedFor) {
  for (int32_t flag : {1, 0}) {
    SCOPED_TRACE(flag);
    UseSmallGame("startMessageFlag\r\n" + std::to_string(flag) + "\r\n");
    Construct();
    game->GeneralCreate();
    // Taken after creation, so that only what CreateAllModes() presents is counted: one picture
    // with the flag at 1, none at 0.
    const uint64_t before = folder.host.windows.Window()->PresentCount();
    game->CreateAllModes();
    EXPECT_EQ(folder.host.windows.Window()->PresentCount() - before, uint64_t(flag));
    game.reset();
    folder.host.windows.DestroyGameWindow();
    startUp.reset();
  }
}

}  // namespace
}  // namespace tsumugi
