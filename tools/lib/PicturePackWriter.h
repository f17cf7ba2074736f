// Writing picture packs: an index "<prefix><level>.gtb" and a data file
// "<prefix><level>.gpk" holding DWQ files one after another (the layout is in
// graphics/PicturePacks.h). Names are stored with ASCII letters made small
// (code page 932 aware) and sorted bytewise; the data follows the same order,
// so each entry's size is the distance to the next entry's offset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tsumugi::tools {

struct SPicturePackEntry {
  std::string name;  // code page 932, the picture's file name without folder
  std::vector<uint8_t> dwq;
};

struct SPicturePackOptions {
  // Adds the 64-bit offset trailer ("over2G!") even when the data file is
  // small; it is always added when the data reaches 2 GiB.
  bool largeTrailer = false;
};

struct SPicturePackFiles {
  std::vector<uint8_t> index;
  std::vector<uint8_t> data;
};

// False, with the reason, for an empty or duplicate name (after making letters
// small) or a name holding '\' or a zero byte.
bool BuildPicturePack(const std::vector<SPicturePackEntry>& entries, const SPicturePackOptions& options,
                      SPicturePackFiles* files, std::string* error = nullptr);

// Writes "<folder>/<prefix><level>.gtb" and ".gpk" atomically (folder is a host path).
bool WritePicturePack(const std::string& folderHostPath, const std::string& prefix, int level,
                      const std::vector<SPicturePackEntry>& entries, const SPicturePackOptions& options = {},
                      std::string* error = nullptr);

}  // namespace tsumugi::tools
