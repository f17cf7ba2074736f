// The system's own Japanese texts (message boxes, default settings), written in
// UTF-8 here and handed out as code page 932 bytes, converted once.
#pragma once

#include <string>

namespace tsumugi {

enum class EFixedText {
  kOutOfMemory,          // the text list's out-of-memory box
  kTokenTooLong,         // a text-list token of 128 bytes or more
  kSystemFileNotFound,   // "%s" is the save folder name
  kSystemFileNotSaved,   // "%s" is the save folder name
  kDefaultFontFace,      // the font face a new system file names
  kMmxErrorMessage,      // start-up checks: no MMX
  kWarningCaption,
  kBppErrorMessage,      // "%d": the needed colour depth
  kWindowSizeErrorMessage,  // "%d", "%d": the window size
  kMutexErrorMessage,    // a second copy is running
  kDefaultWindowTitle,
  kSystemPictureNameTooLong,  // debug output: a system-picture name cut to 62 bytes
  kErrorName,            // a default player name the setup list lacks
  kSpecialNumberVarName, // the default variable shown with each save slot
  kOptionOffVarName,     // the default option-off variable
  kFullScreenFailed,     // the window could not be made full screen
  kWindowScreenFailed,   // the window could not leave full screen
  kFullScreenLostTrace,  // trace line: full screen was found lost
  kCount
};

// The code page 932 form of a fixed text.
const std::string& FixedText(EFixedText id);
// The UTF-8 source form, for tests and tools.
const char* FixedTextUtf8(EFixedText id);

}  // namespace tsumugi
