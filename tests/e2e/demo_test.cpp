// The demo game as the build writes it, loose and packed, started and ended
// on the headless host.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Entry.h"
#include "base/ByteOrder.h"
#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "lib/DemoSystemFile.h"
#include "support/TempGameFolder.h"
#include "unit/app/GameRun.h"

namespace tsumugi {
namespace {

namespace fs = std::filesystem;
using testing::CTempGameFolder;

class DemoGame : public ::testing::TestWithParam<const char*> {};

TEST_P(DemoGame, StartsAndWritesTheSystemFile) {
  CTempGameFolder f;
  fs::copy(fs::path(TSUMUGI_BUILD_DIR) / GetParam(), f.Path() + "/game", fs::copy_options::recursive);
  const std::string game = f.Path() + "/game";
  const std::string sysfile = game + "/sav/sysfile2.sav";
  testing::CFrameProbe probe({}, 3);

  ASSERT_EQ(RunGame(game.c_str()), 0);
  EXPECT_EQ(fs::current_path().string(), f.Path());
  ASSERT_TRUE(fs::exists(sysfile));
  EXPECT_EQ(fs::file_size(sysfile), 142272u);
  // The first start found the shipped default (loose, or inside the pack):
  // no box.
  EXPECT_TRUE(f.host.messageBoxes.Shown().empty());
  // It found the shipped result table too (read from the save folder only,
  // so the packed game carries it beside the pack), and nothing changed it:
  // the player has no table of their own yet.
  EXPECT_FALSE(fs::exists(game + "/sav/result.sav"));

  // The second start reads it back, counts its saves and shows nothing.
  f.host.messageBoxes.Clear();
  std::string first = f.Read("game/sav/sysfile2.sav");
  ASSERT_EQ(RunGame(game.c_str()), 0);
  std::string second = f.Read("game/sav/sysfile2.sav");
  ASSERT_EQ(second.size(), 142272u);
  EXPECT_TRUE(f.host.messageBoxes.Shown().empty());
  auto counter = [](const std::string& s) {
    return static_cast<uint8_t>(s[64 + 92]) | static_cast<uint8_t>(s[64 + 93]) << 8;
  };
  // A normal end saves once, when the message loop ends.
  EXPECT_EQ(counter(second), counter(first) + 1);
  // Nothing but the save time and the counter changed.
  EXPECT_EQ(first.substr(64 + 96), second.substr(64 + 96));
}

TEST_P(DemoGame, RunsInItsWindowUntilClosed) {
  CTempGameFolder f;
  fs::copy(fs::path(TSUMUGI_BUILD_DIR) / GetParam(), f.Path() + "/game", fs::copy_options::recursive);
  const std::string game = f.Path() + "/game";
  auto push = [&](EWindowEvent type, int32_t key = 0, int32_t x = 0, int32_t y = 0) {
    SWindowEvent e;
    e.type = type;
    e.key = key;
    e.x = x;
    e.y = y;
    f.host.windows.Window()->PushEvent(e);
  };

  // F9 ends the first run; the window is titled and of the configured size.
  std::string title;
  int32_t width = 0, height = 0;
  {
    testing::CFrameProbe probe(
        [&](CGameCallBack&, int frame) {
          CHeadlessWindow* w = f.host.windows.Window();
          title = w->title;
          width = w->clientWidth;
          height = w->clientHeight;
          if (frame == 4) push(EWindowEvent::kKeyDown, 0x78);
        },
        50);
    ASSERT_EQ(RunGame(game.c_str()), 0);
    EXPECT_EQ(probe.Frames(), 4);
    const std::vector<uint32_t>& t = probe.Ticks();
    for (size_t i = 1; i < t.size(); ++i) EXPECT_EQ(t[i] - t[i - 1], 50u) << i;  // "frameTime" 50
  }
  EXPECT_NE(title.find(" Ver1.10"), std::string::npos) << title;
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);

  // A posted close ends the second run; the moved window's position is kept.
  {
    testing::CFrameProbe probe(
        [&](CGameCallBack& g, int frame) {
          if (frame != 2) return;
          push(EWindowEvent::kMoved, 0, 200, 150);
          SWindowEvent close;
          close.type = EWindowEvent::kClose;
          g.GetWindowHandle()->PostEvent(close);
        },
        50);
    ASSERT_EQ(RunGame(game.c_str()), 0);
    EXPECT_EQ(probe.Frames(), 2);
  }
  const std::string file = f.Read("game/sav/sysfile2.sav");
  ASSERT_EQ(file.size(), 142272u);
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
  EXPECT_EQ(ReadLE32(bytes + 64 + 64), 200);
  EXPECT_EQ(ReadLE32(bytes + 64 + 68), 150);

  // The next start opens the window where it was left.
  int32_t x = -1, y = -1;
  {
    testing::CFrameProbe probe(
        [&](CGameCallBack&, int) {
          x = f.host.windows.Window()->x;
          y = f.host.windows.Window()->y;
        },
        1);
    ASSERT_EQ(RunGame(game.c_str()), 0);
  }
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 150);
}

// The shipped default is byte for byte the fresh system file the engine
// writes when it finds none (the save time aside) with the extras' and the
// galleries' starting data put in, and without it the first start says so in
// its box.
TEST(DemoSystemFile, ShippedDefaultIsTheFreshFile) {
  CTempGameFolder f;
  fs::copy(fs::path(TSUMUGI_BUILD_DIR) / "demo", f.Path() + "/game", fs::copy_options::recursive);
  const std::string shipped = f.Read("game/sav/sysfile2.org");
  ASSERT_EQ(shipped.size(), 142272u);
  fs::remove(f.Path() + "/game/sav/sysfile2.org");

  fs::current_path(f.Path() + "/game");
  testing::ResetProcessFileState();
  {
    CCommonSystemFile fresh("sysfile2");
    EXPECT_EQ(fresh.Load(0), 0);
  }
  fs::current_path(f.Path());
  std::string written = f.Read("game/sav/sysfile2.sav");
  ASSERT_EQ(written.size(), shipped.size());
  {
    CCommonSystemFile seeded("sysfile2");
    seeded.SetDefault();
    seeded.SetFlagSizes(64, 2, 2);  // the demo's two CG lists
    tools::SeedDemoExtras(seeded);
    tools::SeedDemoGalleries(seeded);
    for (auto s : {CCommonSystemFile::kSystemVar, CCommonSystemFile::kAchievement, CCommonSystemFile::kTerm,
                   CCommonSystemFile::kCgFlag}) {
      const auto& layout = CCommonSystemFile::kLayout[s];
      const auto body = static_cast<size_t>(layout.offset + CCommonSystemFile::kHeaderSize);
      const auto bytes = static_cast<size_t>(layout.size - CCommonSystemFile::kHeaderSize);
      written.replace(body, bytes, reinterpret_cast<const char*>(seeded.Image()) + body, bytes);
    }
  }
  constexpr size_t kTime = 64 + 32, kTimeSize = 32;  // "SYSTEM DATA": eight int32 of the save time
  EXPECT_EQ(written.substr(0, kTime), shipped.substr(0, kTime));
  EXPECT_EQ(written.substr(kTime + kTimeSize), shipped.substr(kTime + kTimeSize));
  EXPECT_EQ(shipped.substr(kTime, kTimeSize), std::string(kTimeSize, '\0'));

  fs::remove(f.Path() + "/game/sav/sysfile2.sav");
  testing::CFrameProbe probe({}, 3);
  ASSERT_EQ(RunGame((f.Path() + "/game").c_str()), 0);
  ASSERT_EQ(f.host.messageBoxes.Shown().size(), 1u);
  EXPECT_EQ(f.host.messageBoxes.Shown()[0].caption, "Error");
  EXPECT_TRUE(f.Exists("game/sav/sysfile2.sav"));
}

INSTANTIATE_TEST_SUITE_P(LooseAndPacked, DemoGame, ::testing::Values("demo", "demo-packed"),
                         [](const auto& info) { return std::string(info.param) == "demo" ? "Loose" : "Packed"; });

}  // namespace
}  // namespace tsumugi

#include "data/PackArchive.h"
#include "graphics/CPicture.h"
#include "graphics/PicturePacks.h"
#include "graphics/PictureSettings.h"

namespace tsumugi {
namespace {

TEST_P(DemoGame, EveryPictureLoads) {
  CTempGameFolder f;
  fs::copy(fs::path(TSUMUGI_BUILD_DIR) / GetParam(), f.Path(), fs::copy_options::recursive);
  testing::ResetProcessFileState();
  LoadPackIndex();
  SetDwqPackLevel(1);
  OpenPicturePacks();
  struct {
    const char* name;
    int32_t width, height;
    int32_t hasMask, indexed;
  } pictures[] = {{"bg\\bg01", 800, 600, 0, 0},
                  {"bg\\bg02", 800, 600, 0, 0},  // only in the picture pack
                  {"ta\\ta01", 320, 560, 1, 0},
                  {"ev\\ev01a", 400, 300, 1, 0},
                  {"sys\\window", 760, 160, 1, 0}};
  for (auto& p : pictures) {
    CPicture picture(p.name);
    EXPECT_EQ(picture.loaded, 1) << p.name;
    EXPECT_EQ(picture.width, p.width) << p.name;
    EXPECT_EQ(picture.height, p.height) << p.name;
    EXPECT_EQ(picture.hasMask, p.hasMask) << p.name;
  }
  CPicture fromPack("bg\\bg02");
  EXPECT_EQ(fromPack.fromPack, 1);
  ReleasePicturePacks();
}

}  // namespace
}  // namespace tsumugi
