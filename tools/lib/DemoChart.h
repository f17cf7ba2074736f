// The demo game's route chart pictures (mode 34, "selectchart"): the two back
// pictures and the drifting centre tile, the sheet of block cells with their
// names, the not-yet-seen cell and the cursor, the part mark, the description
// window, the mini map's base, dots and window, the achievement label with
// its digits, the chart tab and its marker, the drag picture, and the
// dialog that asks before the story goes back to a block.
#pragma once

#include <filesystem>
#include <string>

namespace tsumugi::tools {

// The chart's cells are 160 x 48 (the setup's "slotSizeX", "slotSizeY").
inline constexpr int kDemoChartCellW = 160, kDemoChartCellH = 48;

// Writes the pictures under gameFolder/dwq/sys; false with the reason in *error.
bool WriteDemoChartPictures(const std::filesystem::path& gameFolder, std::string* error);

}  // namespace tsumugi::tools
