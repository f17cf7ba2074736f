// The start-up environment: everything that must exist before the game object —
// the setup lists "mainControl" and "game", the pack index, the save folders, the
// system file, the desktop metrics, the single-instance lock and the window-size
// record. Built first and torn down last, each in a fixed order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/InstanceLock.h"
#include "platform/CWindowSizeInfo.h"

namespace tsumugi {

class CNameList;
class CCommonSystemFile;
class IWindow;

// Counts found at start-up and handed to the parts that size their tables by them.
struct SStartUpCounts {
  int32_t cgListCount = 0;       // 0..256
  int32_t cgFlagRowCount = 20;   // rows of the system file's CG flags
  int32_t movieFlagRowCount = 20;
  int32_t scriptCount = 64;      // rows of the read marks and film flags
};
SStartUpCounts& StartUpCounts();

class CStartUp {
 public:
  // The largest side of the game screen and of the window: what every screen
  // buffer (the screen, the display's back surface, screen-sized pictures)
  // can take. A larger size is refused by the window-size check.
  static constexpr int32_t kMaxScreenSide = 16384;

  CStartUp();
  ~CStartUp();
  // The teardown, T1 to T8 (the system file saved unless the checks failed
  // or it was saved at the end already); the destructor runs it when it has
  // not run. The program runs it apart from the destructor, so that memory
  // that runs out in it can be answered.
  void Release();
  CStartUp(const CStartUp&) = delete;
  CStartUp& operator=(const CStartUp&) = delete;

  // The machine checks, the single-instance check and the random seed: true
  // when start-up may go on.
  bool CheckSystem();
  bool CheckMMX();
  bool CheckWindowSize();
  bool CheckMutex();
  // Reads "highVersion", "middleVersion" and "lowVersion" of the list "game".
  void ReadVersion();
  // The window text: "windowTitle", with the version appended by the rules of
  // "addVersionToWindowTitleFlag" and the two not-print switches.
  std::string MakeWindowTitle();
  // Creates the game window (client size from the window-size record, position
  // from the system file pulled inside the desktop, full screen when the system
  // file says so), fills it with the start colour, shows it and stores it.
  // instance and icon are kept for the interface only (null on this system).
  IWindow* CreateGameWindow(void* instance, void* icon);
  // Gives the window the picture "iconName" names as its icon, when the key is
  // there; a picture the game lacks leaves the desktop's own icon. The game's
  // pictures can be read once the game has made its screen, so the message
  // loop calls this after the game's creation.
  void LoadWindowIcon(IWindow* window) const;

  // When "mainControl" holds key, stores its value in *text and returns 1.
  int GetMainControlText(const char** text, const char* key) const;
  // The integer value of key in list, or the default when absent; held to the
  // range of every setup number (kSetupNumberLimit).
  static int32_t ReadInt(const CNameList* list, const char* key, int32_t defaultValue);
  // The same over the whole 32-bit range: the random seed, and the game size
  // that the window-size check refuses as written.
  static int32_t ReadWholeInt(const CNameList* list, const char* key, int32_t defaultValue);

  CCommonSystemFile* SystemFile() const { return systemFile_; }
  // The save at the end of the game, with error messages. The system file is
  // saved once at the end: after this the teardown saves it no more.
  void SaveSystemFileAtEnd();
  CNameList* MainControlList() const { return mainControl_.get(); }
  CNameList* GameList() const { return game_.get(); }
  CWindowSizeInfo* WindowSize() const { return windowSize_.get(); }
  IWindow* Window() const { return window_; }
  // The colour the new window was filled with (0x00RRGGBB); false when the
  // start fill is off ("fillStartWindowFlag" 0).
  bool StartFillColour(uint32_t* colour) const {
    *colour = startFillColour_;
    return startFill_;
  }
  bool ChecksPassed() const { return checksPassed_; }
  int32_t GameWidth() const { return gameWidth_; }
  int32_t GameHeight() const { return gameHeight_; }
  int32_t OldUseGeneralFlag() const { return oldUseGeneralFlag_; }
  int32_t DesktopBitsPerPixel() const { return desktopBpp_; }
  int32_t DesktopWidth() const { return desktopWidth_; }
  int32_t DesktopHeight() const { return desktopHeight_; }
  int32_t DesktopLeft() const { return desktopLeft_; }
  int32_t DesktopTop() const { return desktopTop_; }
  int32_t DesktopRight() const { return desktopRight_; }
  int32_t DesktopBottom() const { return desktopBottom_; }

  // The environment while it exists (from the start of its construction to the
  // end of its destruction), else null.
  static CStartUp* Current();

 private:
  // Shows a failed check's box: with mustAbort an OK box and the check fails;
  // otherwise Yes ends the program and No goes on.
  bool AskToGoOn(const char* text, const char* caption, int32_t mustAbort);
  // S3 to S14.
  void Build();
  void CountCgLists();
  void CountScripts();
  void SetUpSaveFolders();
  void ReadDesktopMetrics();
  // "className", else the built-in class name.
  const char* WindowClassName() const;

  struct SPackToken {};
  std::unique_ptr<SPackToken> packToken_;
  CCommonSystemFile* systemFile_ = nullptr;
  std::unique_ptr<CWindowSizeInfo> windowSize_;
  bool ownsSystemFile_ = false;
  bool ownsWheelToken_ = false;
  int32_t gameWidth_ = 800;
  int32_t gameHeight_ = 600;
  int32_t randomSeed_ = -1;
  int32_t needBpp_ = 16;
  int32_t highVersion_ = 0;
  int32_t middleVersion_ = 0;
  int32_t lowVersion_ = 0;
  std::string windowTitle_;
  IWindow* window_ = nullptr;
  bool startFill_ = false;
  uint32_t startFillColour_ = 0;
  std::unique_ptr<IInstanceLock> mutex_;
  int32_t desktopBpp_ = 0;
  int32_t desktopWidth_ = 0;
  int32_t desktopHeight_ = 0;
  int32_t desktopLeft_ = 0;
  int32_t desktopTop_ = 0;
  int32_t desktopRight_ = 0;
  int32_t desktopBottom_ = 0;
  std::unique_ptr<CNameList> mainControl_;
  std::unique_ptr<CNameList> game_;
  std::string windowSizeMessage_;
  std::string bppMessage_;
  int32_t oldUseGeneralFlag_ = 1;
  bool checksPassed_ = false;
  bool savedAtEnd_ = false;
  bool listsCut_ = false;
  bool released_ = false;
};

}  // namespace tsumugi
