/*
 * Plays one movie at a time, either windowless, scaled into a display rectangle, or in a video
 * window centred in or filling the client area. Play tears down the previous movie, lets
 * BuildGraph try the renderers in turn, places the video and starts it. Advance, called while it
 * plays, updates the movie and presents its picture. The end arrives in two steps: the movie's
 * callback sets a flag and posts an event, and HandleNotify does the teardown. ReleaseGraph is the
 * common teardown, also used by Suspend, which keeps name and position for Resume.
 */
#include "platform/CMoviePlayer.h"

#include <cstdio>
#include <cstring>

#include "base/Cp932.h"
#include "data/HostPath.h"
#include "host/Host.h"
#include "platform/CMyDirectDraw.h"

namespace tsumugi {
namespace {

struct SFixedMovieSize {
  bool set = false;
  int32_t width = 0;
  int32_t height = 0;
};
// One setting for the whole process, so it applies to every player that places a windowless movie
// after it is set.
SFixedMovieSize g_fixedMovieSize;

// The player's diagnostics.
void DebugLine(const std::string& text) { std::fprintf(stderr, "tsumugi: %s\n", text.c_str()); }

// A source rectangle is good when it lies inside the video.
bool SourceFits(const SMovieRect& r, int32_t videoW, int32_t videoH) {
  // The sums are taken in 64 bits, so a huge offset plus width cannot overflow and pass as
  // fitting.
  return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && int64_t{r.x} + r.width <= videoW &&
         int64_t{r.y} + r.height <= videoH;
}

SRect ToRect(const SMovieRect& r) { return SRect{r.x, r.y, r.x + r.width, r.y + r.height}; }

}  // namespace

void FitMovieAspect(int32_t sourceW, int32_t sourceH, int32_t pictureW, int32_t pictureH, int32_t displayW,
                    int32_t displayH, SMovieRect* source, SMovieRect* destination) {
  int64_t w = sourceW;
  int64_t h = sourceH;
  int32_t outW = pictureW;
  int32_t outH = pictureH;
  *source = SMovieRect{0, 0, sourceW, sourceH};
  // Each axis the display is too small for is cropped by itself, and the source is cut in the same
  // proportion. Source 640x480, picture 800x600 and display 640x600 give a source of 512x480 at x
  // 64 and a destination of 640x600 at (0, 0). When the picture fits, the source stays whole and
  // the picture is centred: 640x480 in 800x600 lands at (80, 60).
  if (displayW < pictureW || displayH < pictureH) {
    if (displayW < pictureW) {
      outW = displayW;
      w = int64_t{displayW} * sourceW / pictureW;
    }
    if (displayH < pictureH) {
      outH = displayH;
      h = int64_t{sourceH} * displayH / pictureH;
    }
    *source = SMovieRect{static_cast<int32_t>((sourceW - w) / 2), static_cast<int32_t>((sourceH - h) / 2),
                         static_cast<int32_t>(w), static_cast<int32_t>(h)};
  }
  *destination = SMovieRect{(displayW - outW) / 2, (displayH - outH) / 2, outW, outH};
}

void SetFixedMovieSize(int32_t width, int32_t height) { g_fixedMovieSize = SFixedMovieSize{true, width, height}; }

bool GetFixedMovieSize(int32_t* width, int32_t* height) {
  // The outputs stay as they were when no size is set; PlaceVideo relies on this and passes the
  // movie's own size in.
  if (!g_fixedMovieSize.set) return false;
  *width = g_fixedMovieSize.width;
  *height = g_fixedMovieSize.height;
  return true;
}

void ResetFixedMovieSize() { g_fixedMovieSize = SFixedMovieSize{}; }

// The end of a movie reaches the window as its own event kind, so the message
// number the caller names has nothing left to carry.
CMoviePlayer::CMoviePlayer(IWindow* window, uint32_t /*notifyMessage*/, int32_t windowlessMode)
    : window_(window), windowlessMode_(windowlessMode) {}

CMoviePlayer::~CMoviePlayer() { End(); }

void CMoviePlayer::SetDisplaySize(int32_t width, int32_t height) {
  displayWidth_ = width;
  displayHeight_ = height;
}

void CMoviePlayer::SetPictureSize(int32_t width, int32_t height) {
  pictureWidth_ = width;
  pictureHeight_ = height;
}

// --- the graph -------------------------------------------------------------------------------

bool CMoviePlayer::MakeRenderer() {
  if (rendererMade_) return true;
  // The windowless renderer draws into the game window; without one it cannot
  // be made.
  if (!window_) return false;
  // The renderer is no more than this flag: making it checks for a window, and releasing it clears
  // the flag.
  rendererMade_ = true;
  return true;
}

void CMoviePlayer::ReleaseRenderer() { rendererMade_ = false; }

bool CMoviePlayer::OpenMovie(const char* name, const std::optional<std::string>& path, std::string* error) {
  movie_.reset();
  // An end flagged by the previous movie must not count for the one about to be opened.
  completePending_ = false;
  if (!path) {
    *error = "cannot play the movie " + Cp932ToUtf8Lossy(name ? name : "") + ": the file is not there";
    return false;
  }
  if (!Host().movies) {
    *error = "cannot play the movie " + *path + ": this host plays no movies";
    return false;
  }
  movie_ = Host().movies->Open(*path, error);
  return movie_ != nullptr;
}

// Everything of the movie plays: the video is drawn, and its sound, when it
// has one, goes into the sound device.
bool CMoviePlayer::RendersWhole() const {
  if (!movie_) return false;
  const SMovieStreams s = movie_->Streams();
  // A movie without a sound stream counts as whole; one with sound needs it both decodable and
  // routed.
  return s.videoDecodable && (!s.soundStream || (s.soundDecodable && s.soundRouted));
}

void CMoviePlayer::AttachNotify() {
  if (!movie_) return;
  // The callback captures this, so ReleaseGraph has to detach it before letting the movie go. It
  // only sets the flag and posts: releasing the movie here would destroy it inside its own
  // callback.
  movie_->SetEndNotify([this] {
    completePending_ = true;
    if (window_) {
      SWindowEvent event;
      event.type = EWindowEvent::kMovieNotify;
      window_->PostEvent(event);
    }
  });
}

// Tries up to three ways in falling order of preference, opening the movie afresh each time. A
// failed way clears windowlessMode_ or soundRendererFirst_, and nothing here sets them again, so
// the next Play starts from the reduced state. The result tells the first choice, a fallback, a
// partial movie, missing sound and failure apart.
int CMoviePlayer::BuildGraph(const char* name) {
  // The windowless renderer.
  if (windowlessMode_ && !MakeRenderer()) {
    ReleaseRenderer();
    fallback_ = 1;
    windowlessMode_ = 0;
  }
  // The game name to a file of the game folder.
  std::optional<std::string> path;
  if (name) path = ResolveHostPath(name, EPathUse::kGameData, EPathMode::kExisting);
  std::string error;

  // The first choice: windowless, the sound into the sound device.
  if (windowlessMode_ && soundRendererFirst_) {
    if (OpenMovie(name, path, &error) && RendersWhole()) {
      AttachNotify();
      return kBuildFirstChoice;
    }
    // fallback_ makes a later success report kBuildFallback. The renderer is released and made
    // anew before the second try; if that fails, only the video window is left.
    soundRendererFirst_ = 0;
    fallback_ = 1;
    movie_.reset();
    ReleaseRenderer();
    if (!MakeRenderer()) windowlessMode_ = 0;
  }
  // Windowless, rendered whole.
  if (windowlessMode_) {
    if (OpenMovie(name, path, &error) && RendersWhole()) {
      AttachNotify();
      return kBuildFallback;
    }
    ReleaseGraph();
    windowlessMode_ = 0;
  }
  // The video window.
  if (!OpenMovie(name, path, &error)) {
    DebugLine(error);
    return kBuildFailed;
  }
  const SMovieStreams s = movie_->Streams();
  // Unlike the windowless tries, the video window accepts a movie that plays in part. Sound that
  // decodes but is not routed gives kBuildNoSound beside a good picture, but kBuildFailed without
  // one.
  const bool soundPlays = s.soundDecodable && s.soundRouted;
  int code;
  if (!s.videoDecodable && !soundPlays) {
    // Tested first, because a movie with neither picture nor sound would otherwise match the
    // partial case below.
    code = kBuildFailed;
  } else if ((s.videoStream && !s.videoDecodable) || (s.soundStream && !s.soundDecodable)) {
    code = kBuildPartial;
  } else if (s.soundStream && !s.soundRouted) {
    code = kBuildNoSound;
  } else {
    code = fallback_ ? kBuildFallback : kBuildFirstChoice;
  }
  if (code == kBuildFailed) {
    DebugLine("cannot play the movie " + Cp932ToUtf8Lossy(name ? name : "") +
              ": neither its picture nor its sound plays");
    ReleaseGraph();
    return code;
  }
  AttachNotify();
  return code;
}

void CMoviePlayer::ReleaseGraph() {
  if (movie_) {
    // Detached before Stop, so that stopping cannot be reported as the movie's own end.
    movie_->SetEndNotify({});
    movie_->Stop();
  }
  movie_.reset();
  // An end event already posted may still arrive; with the flag cleared, HandleNotify ignores it.
  completePending_ = false;
  ReleaseRenderer();
  // The cursor is shown again only if PlaceVideo hid it for the video window. Clearing
  // videoWindow_ afterwards keeps repeated releases from showing it again.
  if (videoWindow_ && window_) window_->ShowSystemCursor(true);
  videoWindow_ = false;
  havePicture_ = false;
}

void CMoviePlayer::WaitState(int32_t) {}

// --- playing -----------------------------------------------------------------------------------

int CMoviePlayer::Play(const char* name) {
  // The name kept (up to 255 bytes); a movie that plays is stopped.
  name_.assign(name ? name : "", name ? strnlen(name, 255) : 0);
  resumePending_ = false;
  if (playing_) {
    if (movie_) movie_->Stop();
    ReleaseGraph();
    playing_ = 0;
  }
  // Also needed when playing_ is 0, since a movie or renderer could still be held.
  ReleaseGraph();
  // The movie opened on the first renderer that plays it.
  if (BuildGraph(name_.c_str()) == kBuildFailed) return 0;
  // Where the video goes.
  PlaceVideo();
  // The volume, in hundredths of a decibel below full.
  movie_->SetVolume(volume_ * 100 - 10000);
  // Playing from the start.
  finished_ = 0;
  // Started last, when the rectangles and the volume are in place. A volume_ of 100 has given 0,
  // full volume, and 75 has given -2500.
  movie_->Play();
  playing_ = 1;
  return 1;
}

void CMoviePlayer::PlaceVideo() {
  videoSource_ = videoDestination_ = videoWindowRect_ = SMovieRect{};
  if (windowlessMode_) {
    int32_t sourceW = movie_->Width();
    int32_t sourceH = movie_->Height();
    if (!movie_->Streams().videoDecodable) DebugLine("error IVMRWindowlessControl9::GetNativeVideoSize");
    // A fixed size replaces the movie's own size in the fitting. If it is larger than the video,
    // say 1280x720 over 640x480, an uncropped source fails the check below and the whole video is
    // shown instead.
    GetFixedMovieSize(&sourceW, &sourceH);
    SMovieRect source{0, 0, sourceW, sourceH};
    SMovieRect destination{0, 0, displayWidth_, displayHeight_};
    if (aspectFit_) {
      FitMovieAspect(sourceW, sourceH, pictureWidth_, pictureHeight_, displayWidth_, displayHeight_, &source,
                     &destination);
    }
    // The source must lie inside the video; else the whole video is taken.
    if (!SourceFits(source, movie_->Width(), movie_->Height())) {
      DebugLine("error IVMRWindowlessControl9::SetVideoPosition");
      source = SMovieRect{0, 0, movie_->Width(), movie_->Height()};
      if (destination.width < 0 || destination.height < 0) {
        DebugLine("error IVMRWindowlessControl9::SetVideoPosition NULL,dst");
      }
    }
    videoSource_ = source;
    videoDestination_ = destination;
    return;
  }
  // The video window in the game window, the system cursor hidden over it.
  videoWindow_ = true;
  if (window_) window_->ShowSystemCursor(false);
  int32_t w = 0;
  int32_t h = 0;
  if (window_) window_->GetClientSize(&w, &h);
  if (aspectFit_) {
    // A client area smaller than the picture gives a negative offset: width 640 with picture width
    // 800 starts at -80, so the picture overhangs equally on both sides.
    videoWindowRect_ = SMovieRect{(w - pictureWidth_) / 2, (h - pictureHeight_) / 2, pictureWidth_, pictureHeight_};
  } else {
    videoWindowRect_ = SMovieRect{0, 0, w, h};
  }
}

int CMoviePlayer::StopIfPlaying() {
  if (!playing_) return 0;
  if (movie_) movie_->Stop();
  ReleaseGraph();
  playing_ = 0;
  return 1;
}

void CMoviePlayer::End() {
  // Unlike StopIfPlaying, this goes on to ReleaseGraph even when nothing plays, as the destructor
  // needs.
  if (playing_ && movie_) movie_->Stop();
  playing_ = 0;
  ReleaseGraph();
}

int CMoviePlayer::Suspend() {
  // Read before the release below drops the movie. Milliseconds are stored times 10000, so 1500
  // becomes 15000000, and Resume divides again; -1 means there was no movie.
  savedPosition_ = movie_ ? movie_->PositionMilliseconds() * 10000 : -1;
  // Taken before playing_ is cleared, so Resume restarts only a movie that was really playing.
  resumePending_ = playing_ != 0;
  if (playing_) {
    if (movie_) movie_->Stop();
    ReleaseGraph();
    playing_ = 0;
  }
  ReleaseRenderer();
  return 1;
}

int CMoviePlayer::Resume() {
  if (!resumePending_) return 0;
  const int64_t position = savedPosition_;
  // Play rewrites name_, so it is given a copy rather than a pointer into the string it is
  // changing.
  const std::string name = name_;
  if (!Play(name.c_str())) return 0;
  // Play starts from the beginning, so the seek has to follow it. A position of 0 or -1 needs
  // none.
  if (position > 0 && movie_) movie_->Seek(position / 10000);
  return 1;
}

int CMoviePlayer::DisplayModeChanged() {
  // The windowless renderer draws every frame anew; nothing to tell it.
  return 1;
}

// --- window and frame side ---------------------------------------------------------------------

int CMoviePlayer::HandleNotify() {
  if (!movie_) return 0;
  // The flag decides, not the event: a late event from a movie already released, or a second one
  // for the same end, finds it clear and returns 0.
  const bool completed = completePending_;
  completePending_ = false;
  if (!completed) return 0;
  movie_->Stop();
  finished_ = 1;
  ReleaseGraph();
  playing_ = 0;
  return 1;
}

void CMoviePlayer::Advance() {
  if (!movie_ || !playing_) return;
  // If the end is reported during this update, movie_ is still there for DrawVideo, because the
  // teardown waits for HandleNotify.
  movie_->Update();
  DrawVideo();
}

void CMoviePlayer::RepaintVideo() {
  if (movie_ && playing_) DrawVideo();
}

void CMoviePlayer::DrawVideo() {
  if (!window_ || !movie_ || !movie_->Streams().videoDecodable) return;
  const int32_t w = movie_->Width();
  const int32_t h = movie_->Height();
  if (w <= 0 || h <= 0) return;
  // The frame is copied only when its number or the size has changed, so RepaintVideo can present
  // the kept pixels again. A failed copy leaves havePicture_ false, and the next call tries again.
  if (!havePicture_ || shownFrame_ != movie_->FrameNumber() || w != pixelsWidth_ || h != pixelsHeight_) {
    pixels_.assign(size_t(w) * size_t(h), 0);
    pixelsWidth_ = w;
    pixelsHeight_ = h;
    havePicture_ = movie_->CopyFrame(pixels_.data(), w, h, w);
    shownFrame_ = movie_->FrameNumber();
  }
  if (!havePicture_) return;
  const uint32_t border = OuterFillColor();
  if (windowlessMode_) {
    SMovieRect s = videoSource_;
    // Checked again against the size just copied, because the offset below would otherwise point
    // outside pixels_.
    if (!SourceFits(s, w, h)) s = SMovieRect{0, 0, w, h};
    // Starts at the first pixel of the source rectangle but keeps the full width w as the row
    // step: a source at (64, 0) in a 640-wide frame starts 64 pixels in and still advances 640 per
    // row.
    window_->Present(pixels_.data() + size_t(s.y) * size_t(w) + size_t(s.x), s.width, s.height, w,
                     ToRect(videoDestination_), border, false);
  } else {
    window_->Present(pixels_.data(), w, h, w, ToRect(videoWindowRect_), border, false);
  }
}

}  // namespace tsumugi
