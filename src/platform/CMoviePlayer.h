// The movie player: plays one movie file ("movie\%s", found in the game folder
// itself, never in the pack archive) in the game window through the host's
// movies (Host().movies).
//
// Two ways of showing the video, chosen by the renderer switch the game hands
// over at creation:
// - windowless (switch on): the video is drawn into a destination rectangle
//   of the window, from a source rectangle of the video, both fitted to the
//   display and picture sizes (aspect fit below);
// - video window (switch off, and after the windowless way failed once): the
//   whole video is shown in a rectangle of the client area, the picture area
//   centred when aspect fit is on, the whole client area otherwise.
// The sound plays through the host's sound device at volume percent
// x 100 - 10000 hundredths of a decibel.
//
// The player draws the video itself: the game calls Advance once per frame,
// and the frame routine presents nothing else while the movie screen runs.
// When the movie has played to its end, the window gets the notify message
// (the host delivers it as WM_APP + 1); the window procedure then calls
// HandleNotify, which stops and releases the movie and marks it finished.
//
// The renderer choices only ever degrade during a run: once the first choice
// (windowless, with the sound into the sound device) fails, later movies start
// with the fallback at once; once the windowless way fails, the video window
// is used for good.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Movies.h"

namespace tsumugi {

class IWindow;

// A rectangle as position and size.
struct SMovieRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const SMovieRect&) const = default;
};

// Aspect fit of the windowless way (integer arithmetic): a source of
// sourceW x sourceH, a picture area of pictureW x pictureH on a display of
// displayW x displayH. Where the picture area is larger than the display, the
// source is cut to its centred part in proportion and the output to the
// display; the destination is the output centred on the display.
void FitMovieAspect(int32_t sourceW, int32_t sourceH, int32_t pictureW, int32_t pictureH, int32_t displayW,
                    int32_t displayH, SMovieRect* source, SMovieRect* destination);

// The process-wide fixed movie size: when set, the windowless way takes it in
// place of the video's own size as its source size. Set by the movie screen;
// nothing clears it during the run (Reset is for tests).
void SetFixedMovieSize(int32_t width, int32_t height);
bool GetFixedMovieSize(int32_t* width, int32_t* height);
void ResetFixedMovieSize();

class CMoviePlayer {
 public:
  // The message the window gets when the movie has ended.
  static constexpr uint32_t kNotifyMessage = 0x8001;  // WM_APP + 1
  // What BuildGraph gives.
  enum : int {
    kBuildFailed = 0,
    kBuildPartial = 1,      // the video, or a stream, cannot be shown
    kBuildNoSound = 2,      // the sound cannot be played
    kBuildFallback = 3,     // everything plays, after a fallback
    kBuildFirstChoice = 4,  // everything plays on the first choice
  };

  CMoviePlayer(IWindow* window, uint32_t notifyMessage, int32_t windowlessMode);
  virtual ~CMoviePlayer();
  CMoviePlayer(const CMoviePlayer&) = delete;
  CMoviePlayer& operator=(const CMoviePlayer&) = delete;

  // Plays a movie (a game name, code page 932); 1 when it plays, 0 when no way
  // of playing it was found.
  virtual int Play(const char* name);
  // When playing: stops, releases the movie, 1; else 0.
  virtual int StopIfPlaying();
  // Stops when playing, then releases the movie.
  virtual void End();
  // Remembers the position (-1 without a movie), stops and releases the movie
  // when playing and the windowless renderer; 1.
  virtual int Suspend();
  // Plays the movie Suspend stopped again, from the remembered position; 0
  // when Suspend stopped none.
  virtual int Resume();
  virtual int DisplayModeChanged();
  // Opens the movie with the renderer choices above; one of the kBuild codes.
  virtual int BuildGraph(const char* name);
  virtual void ReleaseGraph();
  // Waits for a state change of the movie to settle; changes settle at once
  // on this host.
  virtual void WaitState(int32_t milliseconds);

  // Window side: the notify message arrived. Returns 1 when the movie was seen
  // complete (it is then released, the playing flag cleared, the finished flag set).
  int HandleNotify();
  // Frame side: decodes up to the movie's position and draws the current
  // picture into the window.
  void Advance();
  // Draws the current picture again (the window lost its content).
  void RepaintVideo();

  void SetDisplaySize(int32_t width, int32_t height);
  void SetPictureSize(int32_t width, int32_t height);
  void SetAspectFit(int32_t on) { aspectFit_ = on; }
  // Volume in percent for the next Play.
  void SetVolume(int32_t percent) { volume_ = percent; }

  int32_t IsPlaying() const { return playing_; }
  int32_t IsFinished() const { return finished_; }
  int32_t GetVolume() const { return volume_; }
  int32_t WindowlessMode() const { return windowlessMode_; }
  int32_t SoundRendererFirst() const { return soundRendererFirst_; }
  int32_t FallbackTaken() const { return fallback_; }
  const std::string& LastName() const { return name_; }
  // In 100-ns units, -1 when unknown.
  int64_t SavedPosition() const { return savedPosition_; }
  // Where the video goes: the windowless source and destination, or the video
  // window's rectangle in the client area.
  const SMovieRect& VideoSource() const { return videoSource_; }
  const SMovieRect& VideoDestination() const { return videoDestination_; }
  const SMovieRect& VideoWindow() const { return videoWindowRect_; }
  bool HasVideoWindow() const { return videoWindow_; }
  // The movie while one is open, for the host side of tests.
  IMovie* Movie() const { return movie_.get(); }

 private:
  bool MakeRenderer();
  void ReleaseRenderer();
  bool OpenMovie(const char* name, const std::optional<std::string>& path, std::string* error);
  bool RendersWhole() const;
  void AttachNotify();
  void PlaceVideo();
  void DrawVideo();

  IWindow* window_ = nullptr;
  std::unique_ptr<IMovie> movie_;  // the open movie stands for the graph
  bool rendererMade_ = false;      // the windowless renderer
  int32_t playing_ = 0;
  int32_t finished_ = 0;
  int32_t volume_ = 90;
  bool videoWindow_ = false;
  int64_t savedPosition_ = -1;
  int32_t windowlessMode_ = 0;
  int32_t soundRendererFirst_ = 1;
  std::string name_;
  int32_t fallback_ = 0;
  int32_t displayWidth_ = 800;
  int32_t displayHeight_ = 600;
  int32_t pictureWidth_ = 800;
  int32_t pictureHeight_ = 600;
  int32_t aspectFit_ = 1;

  bool completePending_ = false;  // the movie's event queue: its completion
  bool resumePending_ = false;
  SMovieRect videoSource_;
  SMovieRect videoDestination_;
  SMovieRect videoWindowRect_;
  std::vector<uint32_t> pixels_;  // the current picture at the video's size
  int32_t pixelsWidth_ = 0;
  int32_t pixelsHeight_ = 0;
  uint64_t shownFrame_ = 0;
  bool havePicture_ = false;
};

}  // namespace tsumugi
