// The movie player on the headless host: movies made by ffmpeg from plain
// colours and a tone, decoded into the window's frames against the virtual
// clock, the sound through the headless mixer, the end notification, the
// renderer choices and their fallbacks, damaged files, playlists that name
// other files, and the window switch.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowMessages.h"
#include "core/CGameCallBack.h"
#include "host/Host.h"
#include "lib/DemoMovie.h"
#include "platform/CMoviePlayer.h"
#include "support/AudioLevels.h"
#include "support/RunWithDeadline.h"
#include "support/TempGameFolder.h"
#include "unit/app/GameOnWindow.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;
using testing::RunWithDeadline;

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;

// Loosely the colour: the codec blurs and shifts plain colours a little.
bool Near(uint32_t pixel, uint32_t colour) {
  for (int shift : {16, 8, 0}) {
    const int a = int((pixel >> shift) & 0xFF);
    const int b = int((colour >> shift) & 0xFF);
    if (std::abs(a - b) > 48) return false;
  }
  return (pixel >> 24) == 0;
}

// Writes a fixture movie under movie/ in the test's game folder.
bool WriteMovie(const CTempGameFolder& f, const std::string& file, const tools::SMovieFixture& movie = {}) {
  std::string error;
  const bool ok = tools::WriteMovieFixture(f.Path() + "/movie/" + file, movie, &error);
  EXPECT_TRUE(ok) << error;
  return ok;
}

#define SKIP_WITHOUT_FFMPEG()                                            \
  if (!tools::HaveMovieEncoder()) GTEST_SKIP() << "ffmpeg is not installed"

// A game folder with a 320 x 240 headless window.
struct SMovieRig {
  CTempGameFolder f;
  CHeadlessWindow* window = nullptr;
  SMovieRig() {
    SWindowSettings settings;
    settings.clientWidth = 320;
    settings.clientHeight = 240;
    f.host.windows.CreateGameWindow(settings);
    window = f.host.windows.Window();
    window->KeepFrames(1);
    ResetFixedMovieSize();
  }
  // One frame of 50 ms: the clock moves, the mixer plays, the player draws,
  // and a posted notification goes to the player as the window procedure
  // hands it on. Returns the notifications taken.
  int Step(CMoviePlayer& player, bool mixSound = true) {
    f.host.clock.Advance(50);
    if (mixSound) f.host.audio.RenderMilliseconds(50);
    player.Advance();
    int notified = 0;
    SWindowEvent e;
    while (window->PollEvent(&e)) {
      if (e.type != EWindowEvent::kMovieNotify) continue;
      ++notified;
      player.HandleNotify();
    }
    return notified;
  }
  uint32_t Centre() const { return window->LastFrame() ? window->LastFrame()->At(160, 120) : 0xFFFFFFFFu; }
};

TEST(MoviePlayer, AspectFit) {
  struct {
    int32_t sw, sh, pw, ph, dw, dh;
    SMovieRect source, destination;
  } cases[] = {
      // The picture area larger than the display both ways: the source is cut.
      {640, 480, 1024, 768, 800, 600, {70, 52, 500, 375}, {0, 0, 800, 600}},
      // A picture area that fits: the whole source, centred on the display.
      {640, 480, 960, 720, 1280, 720, {0, 0, 640, 480}, {160, 0, 960, 720}},
      // Only the width too large.
      {640, 480, 1000, 500, 800, 600, {64, 0, 512, 480}, {0, 50, 800, 500}},
      {320, 240, 800, 600, 800, 600, {0, 0, 320, 240}, {0, 0, 800, 600}},
  };
  for (const auto& c : cases) {
    SMovieRect source, destination;
    FitMovieAspect(c.sw, c.sh, c.pw, c.ph, c.dw, c.dh, &source, &destination);
    EXPECT_EQ(source, c.source) << c.pw << "x" << c.ph << " on " << c.dw << "x" << c.dh;
    EXPECT_EQ(destination, c.destination) << c.pw << "x" << c.ph << " on " << c.dw << "x" << c.dh;
  }
}

TEST(MoviePlayer, PlaysPicturesAndSoundAndNotifiesTheEndOnce) {
  SKIP_WITHOUT_FFMPEG();
  SMovieRig rig;
  ASSERT_TRUE(WriteMovie(rig.f, "Colours.wmv"));
  CMoviePlayer player(rig.window, CMoviePlayer::kNotifyMessage, 0);
  player.SetPictureSize(320, 240);
  // The name is matched without regard to case.
  ASSERT_EQ(player.Play("movie\\COLOURS.WMV"), 1);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_FALSE(player.IsFinished());
  // The video window covers the picture area (the whole client area here).
  EXPECT_EQ(player.VideoWindow(), (SMovieRect{0, 0, 320, 240}));
  EXPECT_FALSE(rig.window->cursorShown);

  int notified = 0;
  uint32_t endTime = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    const int n = rig.Step(player);
    if (n && !endTime) endTime = rig.f.host.clock.Ticks();
    notified += n;
    if (frame == 10) {
      EXPECT_TRUE(Near(rig.Centre(), kRed)) << std::hex << rig.Centre();  // 0.5 s
    }
    if (frame == 30) {
      EXPECT_TRUE(Near(rig.Centre(), kBlue)) << std::hex << rig.Centre();  // 1.5 s
    }
  }
  // Two seconds of pictures and sound, the end posted once a little after.
  EXPECT_EQ(notified, 1);
  EXPECT_GE(endTime, 2000u);
  EXPECT_LE(endTime, 2300u);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(player.IsFinished());
  EXPECT_EQ(player.Movie(), nullptr);
  EXPECT_TRUE(rig.window->cursorShown);

  // The tone went through the mixer at the movie volume (90 %: -10 dB) and
  // stopped with the movie.
  const std::vector<int16_t>& mixed = rig.f.host.audio.Recorded();
  const size_t second = 44100;
  const int peak = testing::PeakLevel(mixed, testing::kLeft, second / 5, second);
  EXPECT_GT(peak, 600);
  EXPECT_LT(peak, 2500);
  EXPECT_GT(testing::RisingZeroCrossings(mixed, testing::kRight, second / 5, second), 400);
  EXPECT_EQ(testing::PeakLevel(mixed, testing::kLeft, second * 5 / 2, second / 2), 0);
}

// The clock keeps the movie's time: a device that takes none of the sound
// neither holds the end back nor makes it come early.
TEST(MoviePlayer, EndsOnTimeWhenTheDeviceTakesNoSound) {
  SKIP_WITHOUT_FFMPEG();
  SMovieRig rig;
  tools::SMovieFixture movie;
  movie.colours = {kRed, kBlue, kRed};  // 3 s
  ASSERT_TRUE(WriteMovie(rig.f, "long.wmv", movie));
  CMoviePlayer player(rig.window, CMoviePlayer::kNotifyMessage, 0);
  ASSERT_EQ(player.Play("movie\\long.wmv"), 1);
  ASSERT_TRUE(player.Movie()->Streams().soundRouted);
  uint32_t endTime = 0;
  for (int frame = 0; frame < 80 && !endTime; ++frame) {
    if (rig.Step(player, /*mixSound=*/false)) endTime = rig.f.host.clock.Ticks();
  }
  EXPECT_GE(endTime, 3000u);
  EXPECT_LE(endTime, 3300u);
}

TEST(MoviePlayer, WindowlessVideoIsFittedIntoTheDisplay) {
  SKIP_WITHOUT_FFMPEG();
  SMovieRig rig;
  tools::SMovieFixture movie;
  movie.colours = {kRed};
  ASSERT_TRUE(WriteMovie(rig.f, "red.wmv", movie));
  CMoviePlayer player(rig.window, CMoviePlayer::kNotifyMessage, 1);
  player.SetDisplaySize(320, 240);
  player.SetPictureSize(240, 180);
  ASSERT_EQ(player.BuildGraph("movie\\red.wmv"), CMoviePlayer::kBuildFirstChoice);
  player.ReleaseGraph();
  ASSERT_EQ(player.Play("movie\\red.wmv"), 1);
  EXPECT_EQ(player.VideoSource(), (SMovieRect{0, 0, 64, 48}));
  EXPECT_EQ(player.VideoDestination(), (SMovieRect{40, 30, 240, 180}));
  rig.Step(player);
  const SCapturedFrame* frame = rig.window->LastFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(Near(frame->At(160, 120), kRed));
  EXPECT_EQ(frame->At(20, 120), 0u);  // the border outside the destination
  EXPECT_EQ(frame->At(160, 10), 0u);

  // A fixed movie size inside the video takes that part of it as the source;
  // one larger than the video cannot be the source, and the whole video is.
  SetFixedMovieSize(32, 24);
  ASSERT_EQ(player.Play("movie\\red.wmv"), 1);
  EXPECT_EQ(player.VideoSource(), (SMovieRect{0, 0, 32, 24}));
  SetFixedMovieSize(640, 480);
  ASSERT_EQ(player.Play("movie\\red.wmv"), 1);
  EXPECT_EQ(player.VideoSource(), (SMovieRect{0, 0, 64, 48}));
  ResetFixedMovieSize();
}

TEST(MoviePlayer, RendererChoicesFallBackForGood) {
  SKIP_WITHOUT_FFMPEG();
  SMovieRig rig;
  tools::SMovieFixture silent;
  silent.sound = false;
  tools::SMovieFixture soundOnly;
  soundOnly.video = false;
  ASSERT_TRUE(WriteMovie(rig.f, "both.wmv"));
  ASSERT_TRUE(WriteMovie(rig.f, "silent.wmv", silent));
  ASSERT_TRUE(WriteMovie(rig.f, "tone.wmv", soundOnly));

  struct SBuild {
    const char* name;
    bool soundDevice;
    int code;
    int32_t windowless, soundFirst, fallback;  // the player's choices afterwards
  };
  struct {
    const char* what;
    int32_t windowless;
    std::vector<SBuild> builds;
  } cases[] = {
      {"windowless, all plays",
       1,
       {{"movie\\both.wmv", true, 4, 1, 1, 0}, {"movie\\silent.wmv", true, 4, 1, 1, 0}}},
      // The first movie's sound has no device: the first choice fails, then the
      // windowless way; later movies use the video window at once.
      {"windowless, no sound device first",
       1,
       {{"movie\\both.wmv", false, 2, 0, 0, 1}, {"movie\\both.wmv", true, 3, 0, 0, 1},
        {"movie\\silent.wmv", true, 3, 0, 0, 1}}},
      // Sound only: nothing for the windowless renderer to draw.
      {"windowless, sound only", 1, {{"movie\\tone.wmv", true, 3, 0, 0, 1}}},
      {"video window", 0, {{"movie\\both.wmv", true, 4, 0, 1, 0}, {"movie\\both.wmv", false, 2, 0, 1, 0}}},
      {"missing file", 0, {{"movie\\none.wmv", true, 0, 0, 1, 0}}},
  };
  for (const auto& c : cases) {
    CMoviePlayer player(rig.window, CMoviePlayer::kNotifyMessage, c.windowless);
    int step = 0;
    for (const SBuild& b : c.builds) {
      rig.f.host.audio.Close();
      rig.f.host.audio.SetAvailable(b.soundDevice);
      EXPECT_EQ(player.BuildGraph(b.name), b.code) << c.what << " build " << step;
      EXPECT_EQ(player.WindowlessMode(), b.windowless) << c.what << " build " << step;
      EXPECT_EQ(player.SoundRendererFirst(), b.soundFirst) << c.what << " build " << step;
      EXPECT_EQ(player.FallbackTaken(), b.fallback) << c.what << " build " << step;
      player.ReleaseGraph();
      ++step;
    }
  }
}

TEST(MoviePlayer, DamagedFilesFailOrEndCleanly) {
  SKIP_WITHOUT_FFMPEG();
  SMovieRig rig;
  ASSERT_TRUE(WriteMovie(rig.f, "good.wmv"));
  const std::string good = rig.f.Read("movie/good.wmv");
  ASSERT_GT(good.size(), 4000u);
  std::string scrambled = good;
  for (size_t i = 3000; i < scrambled.size(); i += 7) scrambled[i] = char(scrambled[i] ^ 0x5A);

  struct {
    const char* what;
    std::string bytes;
    bool plays;  // opened and played to a clean end
  } cases[] = {
      {"empty", "", false},
      {"not a movie", std::string(5000, 'x'), false},
      {"header cut short", good.substr(0, 200), false},
      {"cut in the middle", good.substr(0, good.size() / 2), true},
      {"scrambled body", scrambled, true},
  };
  for (const auto& c : cases) {
    rig.f.Write("movie/bad.wmv", c.bytes);
    std::string error;
    auto movie = rig.f.host.movies.Open(rig.f.Path() + "/movie/bad.wmv", &error);
    EXPECT_EQ(movie != nullptr, c.plays) << c.what;
    if (!c.plays) {
      EXPECT_NE(error.find("cannot play the movie"), std::string::npos) << c.what << ": " << error;
    }
    movie.reset();

    CMoviePlayer player(rig.window, CMoviePlayer::kNotifyMessage, 0);
    ASSERT_EQ(player.Play("movie\\bad.wmv"), c.plays ? 1 : 0) << c.what;
    if (!c.plays) {
      EXPECT_FALSE(player.IsPlaying()) << c.what;
      continue;
    }
    int notified = 0;
    for (int frame = 0; frame < 60; ++frame) notified += rig.Step(player);
    EXPECT_EQ(notified, 1) << c.what;
    EXPECT_TRUE(player.IsFinished()) << c.what;
  }
}

// A movie file is read as one file. A playlist or a stream index in the
// movie's place (text files FFmpeg reads as containers naming other files and
// URLs) opens nothing it names and fails as a damaged movie does, with the
// same line. Each play runs in a child process with a deadline, so one that
// waits on a FIFO or on a server fails its case instead of hanging the tests.
TEST(MoviePlayer, APlaylistInTheMoviesPlaceOpensNothingItNames) {
  SKIP_WITHOUT_FFMPEG();
  SMovieRig rig;
  ASSERT_TRUE(WriteMovie(rig.f, "other.wmv"));
  rig.f.Write("elsewhere/tone.wav", "RIFF");
  const std::string elsewhere = rig.f.Path() + "/elsewhere/";
  ASSERT_EQ(mkfifo((rig.f.Path() + "/movie/pipe.wmv").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((elsewhere + "pipe.wav").c_str(), 0644), 0);
  // A server on the loopback that takes connections and answers none.
  const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(server, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(server, 4), 0);
  ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/tone.wav";
  auto index = [](const std::string& segment) {
    return "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + segment + "\n#EXT-X-ENDLIST\n";
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a concatenation naming a movie beside it", "ffconcat version 1.0\nfile other.wmv\n"},
      {"a concatenation naming a FIFO beside it", "ffconcat version 1.0\nfile pipe.wmv\n"},
      {"a stream index naming a file elsewhere", index(elsewhere + "tone.wav")},
      {"a stream index naming a FIFO", index(elsewhere + "pipe.wav")},
      {"a stream index naming a URL", index(url)},
  };
  // What the player gives and writes for the movie now at movie/default.wmv.
  auto play = [&] {
    return RunWithDeadline([&] {
      ::testing::internal::CaptureStderr();
      CMoviePlayer player(rig.window, CMoviePlayer::kNotifyMessage, 0);
      const int played = player.Play("movie\\default.wmv");
      return std::to_string(played) + " " + ::testing::internal::GetCapturedStderr();
    });
  };
  rig.f.Write("movie/default.wmv", std::string(5000, 'x'));
  const std::optional<std::string> damaged = play();
  ASSERT_TRUE(damaged);
  ASSERT_NE(damaged->find("cannot play the movie"), std::string::npos) << *damaged;

  const int opens = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(opens, 0);
  for (const std::string& named : {rig.f.Path() + "/movie/other.wmv", elsewhere + "tone.wav"}) {
    ASSERT_GE(inotify_add_watch(opens, named.c_str(), IN_OPEN), 0);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rig.f.Write("movie/default.wmv", c.text);
    const std::optional<std::string> outcome = play();
    EXPECT_EQ(outcome.value_or("the open did not end"), *damaged);
    char events[4096];
    EXPECT_LT(read(opens, events, sizeof events), 0) << "a file it names was opened";
    pollfd waiting{server, POLLIN, 0};
    if (poll(&waiting, 1, 0) != 0) {
      ADD_FAILURE() << "it connected to the URL";
      close(accept(server, nullptr, nullptr));
    }
  }
  close(opens);
  close(server);
}

TEST(MoviePlayer, SuspendAndResumeKeepThePosition) {
  SKIP_WITHOUT_FFMPEG();
  SMovieRig rig;
  ASSERT_TRUE(WriteMovie(rig.f, "colours.wmv"));
  CMoviePlayer player(rig.window, CMoviePlayer::kNotifyMessage, 0);
  player.SetPictureSize(320, 240);
  EXPECT_EQ(player.Resume(), 0);  // nothing was suspended
  ASSERT_EQ(player.Play("movie\\colours.wmv"), 1);
  for (int frame = 0; frame < 24; ++frame) rig.Step(player);  // 1.2 s: blue
  EXPECT_EQ(player.Suspend(), 1);
  EXPECT_EQ(player.SavedPosition(), 1200 * 10000);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Movie(), nullptr);

  ASSERT_EQ(player.Resume(), 1);
  EXPECT_TRUE(player.IsPlaying());
  rig.Step(player);
  EXPECT_TRUE(Near(rig.Centre(), kBlue)) << std::hex << rig.Centre();
  int notified = 0;
  int frames = 0;
  while (!notified && frames < 60) {
    notified += rig.Step(player);
    ++frames;
  }
  // The rest of the movie: about 0.9 s.
  EXPECT_EQ(notified, 1);
  EXPECT_GE(frames, 14);
  EXPECT_LE(frames, 22);

  // A movie that had ended is not played again.
  player.Suspend();
  EXPECT_EQ(player.Resume(), 0);
}

TEST(MoviePlayer, TheGamePlaysItsMovieThroughFramesAndTheWindowProcedure) {
  SKIP_WITHOUT_FFMPEG();
  testing::CGameOnWindow g("windowSizeX 320\r\nwindowSizeY 240\r\n", "");
  ASSERT_TRUE(WriteMovie(g.folder, "colours.wmv"));
  CMoviePlayer* player = g.gameObject->GetMoviePlayer();
  ASSERT_NE(player, nullptr);
  g.gameObject->SetCurrentModeNumber(27);
  g.gameObject->SetMovieOn(1);  // as the movie screen sets it while its movie plays
  ASSERT_EQ(player->Play("movie\\colours.wmv"), 1);

  int notified = 0;
  for (int frame = 1; frame <= 60 && !player->IsFinished(); ++frame) {
    g.folder.host.clock.Advance(50);
    g.gameObject->Frame(50);
    if (frame == 30) {
      // The movie drew itself: the game screen was not presented over it.
      ASSERT_NE(g.headless->LastFrame(), nullptr);
      EXPECT_TRUE(Near(g.headless->LastFrame()->At(160, 120), kBlue));
      // The window switch in the movie mode keeps the movie going.
      g.gameObject->ToggleScreenMode(1);
      EXPECT_TRUE(player->IsPlaying());
      ASSERT_NE(player->Movie(), nullptr);
      EXPECT_GE(player->Movie()->PositionMilliseconds(), 1500);
    }
    SWindowEvent e;
    while (g.headless->PollEvent(&e)) {
      if (e.type != EWindowEvent::kMovieNotify) continue;
      ++notified;
      g.Send(WM_MOVIE_NOTIFY);
    }
  }
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(player->IsFinished());
  EXPECT_FALSE(player->IsPlaying());
}

TEST(MoviePlayer, TheDemoMovieHasPictureAndSound) {
  SKIP_WITHOUT_FFMPEG();
  CTempGameFolder f;
  std::string error;
  ASSERT_TRUE(tools::WriteDemoMovie(f.Path(), &error)) << error;
  auto movie = f.host.movies.Open(f.Path() + "/movie/" + tools::kDemoMovieName, &error);
  ASSERT_NE(movie, nullptr) << error;
  const SMovieStreams s = movie->Streams();
  EXPECT_TRUE(s.videoDecodable && s.soundDecodable && s.soundRouted);
  EXPECT_EQ(movie->Width(), 320);
  EXPECT_EQ(movie->Height(), 240);
  EXPECT_NEAR(double(movie->DurationMilliseconds()), 4000.0, 200.0);
}

}  // namespace
}  // namespace tsumugi
