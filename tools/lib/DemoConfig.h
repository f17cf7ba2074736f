// The demo game's configuration screen and name entry, drawn by the build:
// the configuration backdrop with a groove under every slider, the slider bar,
// the on/off switches, the window/full-screen buttons and the back button; the
// name entry's dialog and its OK and cancel buttons.
#pragma once

#include <filesystem>
#include <string>

namespace tsumugi::tools {

// Sizes the setup lists "Config" and "nameInput" of demo/game/init rely on.
inline constexpr int kDemoSliderW = 300;  // "Config": volumeSizeX, the width of "ta_opt_bar"
inline constexpr int kDemoSliderH = 20;   // volumeSizeY
inline constexpr int kDemoDialogW = 400;  // "nameInput": dialogSizeX of "ni_dialog"
inline constexpr int kDemoDialogH = 160;

// Writes the pictures under gameFolder/dwq/sys. False, with the reason in
// *error, when one cannot be written.
bool WriteDemoConfigPictures(const std::filesystem::path& gameFolder, std::string* error);

}  // namespace tsumugi::tools
