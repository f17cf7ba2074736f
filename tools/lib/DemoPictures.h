// The demo game's pictures, drawn by the build from simple shapes and written in
// every body kind the loader reads: a JPEG background, a masked character in a
// 24-bit BMP body, an event picture in a PNG body with alpha, an 8-bit packed
// window frame, and a second background inside a picture pack.
#pragma once

#include <cstdint>
#include <string>

namespace tsumugi::tools {

// Writes the pictures under gameFolder/dwq (host path). False, with the reason
// in *error, when one cannot be written.
bool WriteDemoPictures(const std::string& gameFolder, std::string* error);

// Writes the two backgrounds alone (the morning sky and the evening sky of the
// picture pack) at another screen size, over the ones WriteDemoPictures wrote.
bool WriteDemoBackgrounds(const std::string& gameFolder, int32_t width, int32_t height, std::string* error);

}  // namespace tsumugi::tools
