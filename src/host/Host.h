// The host seam: everything the engine takes from the operating system is
// reached through these interfaces. A backend (SDL for the program, headless for
// tests and tools) fills the set; concerns a backend does not offer stay null.
#pragma once

#include "host/AudioDevice.h"
#include "host/Clock.h"
#include "host/Folders.h"
#include "host/Fonts.h"
#include "host/InstanceLock.h"
#include "host/MessageBoxes.h"
#include "host/Movies.h"
#include "host/SystemVolume.h"
#include "host/TextInput.h"
#include "host/Window.h"

namespace tsumugi {

struct SHost {
  IClock* clock = nullptr;
  IMessageBoxes* messageBoxes = nullptr;
  IFolders* folders = nullptr;
  IInstanceLocks* locks = nullptr;
  IWindowSystem* windows = nullptr;
  IAudioDevice* audio = nullptr;
  IFonts* fonts = nullptr;
  IMovies* movies = nullptr;
  ISystemVolume* systemVolume = nullptr;
  ITextInput* textInput = nullptr;
};

// The host the process runs on. Set once by the program's entry (or a test
// fixture) before any engine code runs.
SHost& Host();
void SetHost(const SHost& host);

// Shows a message box through the host. Without one, and once the program is
// asked to end (CloseRequested), the text goes to stderr and the answer is the
// one Escape gives (OK, or No of a Yes/No box).
EMessageBoxAnswer ShowMessageBox(std::string_view textCp932, std::string_view captionCp932,
                                 EMessageBoxButtons buttons = EMessageBoxButtons::kOk,
                                 EMessageBoxIcon icon = EMessageBoxIcon::kNone);

}  // namespace tsumugi
