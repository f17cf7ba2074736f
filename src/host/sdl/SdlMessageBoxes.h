// Message boxes of the program: drawn by the engine (CMessageBoxDialog) with
// the engine's fonts in an SDL window of their own, so Japanese reads on every
// desktop, whatever fonts its X server has. The box runs its own wait for
// input in this process (nothing is forked) and closes as soon as the program
// is asked to end (CloseRequested). Every box's text also goes to stderr; that
// line is all there is where no player could see a box (no display, SDL's
// dummy and offscreen drivers, no Japanese font) or when the box is asked for
// on another thread than the one that made the boxes.
//
// A box opens centred on the game window while there is one (as the display
// shows it), else on the screen, and always wholly on the screen.
//
// A box made ready (Prepare) keeps its picture, its window title and its
// stderr line from then on; it is shown with the out-of-memory end's reserve
// released for its window (when that reserve is held), which is taken back
// after; a reserve that cannot be taken back means memory is short.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/CMessageBoxDialog.h"
#include "host/Fonts.h"
#include "host/MessageBoxes.h"
#include "host/Window.h"

namespace tsumugi {

class CSdlWindowSystem;

// Where a box's window of width x height opens on the desktop (right and
// bottom exclusive): centred on over (the game window's client area) when
// given, else on screen, then moved as little as it takes to lie inside screen
// (with its top-left corner inside when it is the larger).
SRect PlaceMessageBox(int32_t width, int32_t height, const SRect* over, const SRect& screen);

class CSdlMessageBoxes final : public IMessageBoxes {
 public:
  explicit CSdlMessageBoxes(IFonts* fonts);
  ~CSdlMessageBoxes() override;

  EMessageBoxAnswer Show(std::string_view text, std::string_view caption, EMessageBoxButtons buttons,
                         EMessageBoxIcon icon) override;
  void Prepare(std::string_view text, std::string_view caption, EMessageBoxButtons buttons,
               EMessageBoxIcon icon) override;
  // Boxes open over the game window of windows from now on.
  void OpenOver(const CSdlWindowSystem* windows) { windows_ = windows; }

  // For tests: boxes open on SDL's dummy and offscreen drivers too, and
  // opened(windowId) runs once the box's window shows.
  void SetTestHooks(bool openWithoutDisplay, std::function<void(uint32_t windowId)> opened) {
    openWithoutDisplay_ = openWithoutDisplay;
    opened_ = std::move(opened);
  }

 private:
  struct SPrepared {
    std::string text;  // code page 932, as asked
    std::string caption;
    EMessageBoxButtons buttons;
    EMessageBoxIcon icon;
    std::string line;   // the stderr line, UTF-8
    std::string title;  // the window's title, UTF-8
    std::unique_ptr<CMessageBoxDialog> dialog;
  };
  SPrepared* FindPrepared(std::string_view text, std::string_view caption, EMessageBoxButtons buttons,
                          EMessageBoxIcon icon);
  EMessageBoxAnswer ShowInWindow(CMessageBoxDialog& dialog, const char* titleUtf8);

  IFonts* fonts_;
  const CSdlWindowSystem* windows_ = nullptr;
  std::vector<SPrepared> prepared_;
  std::thread::id thread_;
  bool openWithoutDisplay_ = false;
  std::function<void(uint32_t)> opened_;
};

}  // namespace tsumugi
