// Where a picture of the game's own naming is looked up: a path formed with
// "__\" in front, whose first two bytes are then replaced by the name's first
// two, so a name beginning with two letters stands in the folder of those
// letters ("bg01" in "bg\", "ta_chara" in "ta\").
#pragma once

#include <string>

namespace tsumugi {

// formatted: the path formed from a "__\..." pattern with the name.
std::string PicturePath(const char* name, const std::string& formatted);

}  // namespace tsumugi
