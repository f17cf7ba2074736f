// The host of tests and tools: a clock that moves only when told (or slept on),
// message boxes recorded with their pictures and scripted answers, folders
// chosen by the test, instance locks held inside this process, and a window that
// keeps its frames in memory and plays back scripted events. No display, no
// sound card.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/CMessageBoxDialog.h"
#include "host/Host.h"
#include "host/ffmpeg/FfmpegMovies.h"
#include "host/headless/CHeadlessAudioDevice.h"
#include "host/headless/HeadlessFonts.h"
#include "host/headless/HeadlessTextInput.h"
#include "host/headless/HeadlessWindowSystem.h"
#include "host/headless/InProcessSystemVolume.h"

namespace tsumugi {

class CVirtualClock final : public IClock {
 public:
  uint32_t Ticks() override { return ticks_.load(); }
  // Sleeping moves the virtual time, so waiting loops make progress.
  void Sleep(uint32_t milliseconds) override { ticks_ += milliseconds; }
  SLocalTime LocalTime() override { return localTime_; }
  int64_t UnixSeconds() override { return unixSeconds_; }

  void Advance(uint32_t milliseconds) { ticks_ += milliseconds; }
  void SetTicks(uint32_t ticks) { ticks_ = ticks; }
  void SetLocalTime(const SLocalTime& t) { localTime_ = t; }
  void SetUnixSeconds(int64_t s) { unixSeconds_ = s; }

 private:
  std::atomic<uint32_t> ticks_{0};  // read by the music workers' threads
  SLocalTime localTime_{2026, 4, 1, 3, 12, 0, 0, 0};
  int64_t unixSeconds_ = 1775044800;
};

struct SRecordedMessageBox {
  std::string text;     // code page 932, as the engine passed it
  std::string caption;
  EMessageBoxButtons buttons;
  EMessageBoxIcon icon;
  // The box's picture as the program's box draws it (CMessageBoxDialog), with
  // the recorder's fonts: width x height pixels 0x00RRGGBB.
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> picture;
};

class CRecordingMessageBoxes final : public IMessageBoxes {
 public:
  EMessageBoxAnswer Show(std::string_view text, std::string_view caption, EMessageBoxButtons buttons,
                         EMessageBoxIcon icon) override;
  // As the program's boxes: a box made ready is drawn now, and showing it
  // later records that picture without drawing anew.
  void Prepare(std::string_view text, std::string_view caption, EMessageBoxButtons buttons,
               EMessageBoxIcon icon) override;

  // The next boxes answer these in order; after them an OK box answers OK and
  // a Yes/No box answers No.
  void ScriptAnswers(std::initializer_list<EMessageBoxAnswer> answers) {
    answers_.insert(answers_.end(), answers);
  }
  const std::vector<SRecordedMessageBox>& Shown() const { return shown_; }
  void Clear() { shown_.clear(); answers_.clear(); }
  // The fonts the pictures are drawn with: by default the headless fonts' known
  // shapes, a face of the recorder's own (so the game's font opens stay as they were).
  void SetFonts(IFonts* fonts) { fonts_ = fonts; }
  // Runs while each box is open (after it is recorded), as a player or the
  // system would act on the program then.
  std::function<void(const SRecordedMessageBox&)> whileOpen;

 private:
  CHeadlessFonts ownFonts_;
  IFonts* fonts_ = &ownFonts_;
  std::vector<SRecordedMessageBox> shown_;
  std::deque<EMessageBoxAnswer> answers_;
  struct SPrepared {
    std::string text;
    std::string caption;
    EMessageBoxButtons buttons;
    EMessageBoxIcon icon;
    std::unique_ptr<CMessageBoxDialog> dialog;
  };
  std::vector<SPrepared> prepared_;
};

class CHeadlessFolders final : public IFolders {
 public:
  std::optional<std::string> ExecutableFolder() override { return executable; }
  std::optional<std::string> DocumentsFolder() override { return documents; }
  std::optional<std::string> AppDataFolder() override { return appData; }

  std::optional<std::string> executable;
  std::optional<std::string> documents;
  std::optional<std::string> appData;
};

class CInProcessInstanceLocks final : public IInstanceLocks {
 public:
  std::unique_ptr<IInstanceLock> Acquire(std::string_view name, ELockResult* result) override;

 private:
  friend class CInProcessLock;
  std::set<std::string> held_;
};

class CHeadlessHost {
 public:
  CHeadlessHost();
  CHeadlessHost(const CHeadlessHost&) = delete;
  CHeadlessHost& operator=(const CHeadlessHost&) = delete;

  const SHost& Seam() const { return seam_; }
  // Makes this the process's host.
  void Install() { SetHost(seam_); }

  CVirtualClock clock;
  CRecordingMessageBoxes messageBoxes;
  CHeadlessFolders folders;
  CInProcessInstanceLocks locks;
  CHeadlessWindowSystem windows;
  CHeadlessAudioDevice audio;
  CFfmpegMovies movies;
  CInProcessSystemVolume systemVolume;
  CHeadlessFonts fonts;
  CHeadlessTextInput textInput;

 private:
  SHost seam_;
};

}  // namespace tsumugi
