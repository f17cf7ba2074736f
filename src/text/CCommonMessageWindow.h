// The frame behind the story text (the message window) and the small frame
// behind the speaker's name (the name window), read from the setup list
// "messageWindow". Several designs can be prepared: one chosen by the player in
// the configuration (config design), one by the script (script design), each
// once per font-size type. A window picture is a column of frames each one
// window high: frame 0 the body, frame 1 the overlay or underlay, and with both
// kept opaque frame 1 the overlay and frame 2 the underlay. The pictures of a
// design are loaded on the first draw after the design changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/CBasicSetup.h"

namespace tsumugi {

class CPicture;

class CCommonMessageWindow : public CBasicSetup {
 public:
  // Reads "messageWindow", builds the picture-name tables and loads design (0, 0, 0).
  CCommonMessageWindow();
  ~CCommonMessageWindow() override;

  // Frees the name tables and both pictures.
  void Release() override;
  // Draws nothing when show is 0; else the window at its rectangle moved by
  // (dx, dy) and, when showName is not 0 and the name window exists, the name
  // window moved the same way.
  virtual void Print(int32_t show, int32_t showName, int32_t dx = 0, int32_t dy = 0);
  // Print with the window's top-left corner on (x, y).
  virtual void PrintAt(int32_t show, int32_t showName, int32_t x, int32_t y);

  // Loads the picture of the current design into the window (name window)
  // picture and records the design as loaded.
  void LoadWindowPicture();
  void LoadNameWindowPicture();

  // The key that names the picture of design (config c, script s, both from 0;
  // font-size type t) with the stem "filenameWindow" or "filenameNameWindow".
  static std::string DesignKey(const char* stem, int32_t c, int32_t s, int32_t t, int32_t configCount,
                               int32_t scriptCount);
  // The table index of design (c, s, t); the numbers are held inside their counts.
  int32_t DesignIndex(int32_t c, int32_t s, int32_t t) const;
  // The current design as drawn: the three numbers held inside their counts.
  void CurrentDesign(int32_t* c, int32_t* s, int32_t* t) const;

  // Window rectangle and name-window rectangle.
  int32_t printX = 0, printY = 300, sizeX = 640, sizeY = 180;
  int32_t namePrintX = 0, namePrintY = 200, nameSizeX = 640, nameSizeY = 100;
  std::unique_ptr<CPicture> windowPicture;
  std::unique_ptr<CPicture> namePicture;
  int32_t nameWindowFlag = 0;
  // Current design: set directly by the game (config from the configuration,
  // script from the script's window-design command, font-size type limited to
  // the type count - 1).
  int32_t configDesign = 0;
  int32_t scriptDesign = 0;
  int32_t fontSizeType = 0;
  // The design whose picture is loaded (config, script, type); -1 before the first load.
  int32_t loadedWindow[3] = {-1, -1, -1};
  int32_t loadedName[3] = {-1, -1, -1};
  // Bit 0: an opaque overlay over the frame; bit 1: an opaque underlay below it.
  int32_t notTransWindowUse = 0;
  int32_t notTransNameWindowUse = 0;
  int32_t configCount = 1;
  int32_t scriptCount = 1;
  int32_t typeCount = 1;
  std::vector<std::string> windowNames;
  std::vector<std::string> nameWindowNames;
  // 100 - the window transparency setting, 0..100.
  int32_t opacity = 100;

 private:
  void DrawFrame(CPicture* picture, int32_t flags, int32_t x, int32_t y, int32_t w, int32_t h);
};

}  // namespace tsumugi
