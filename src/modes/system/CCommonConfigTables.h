// The configuration screen's fixed tables: its nine slider rows (key prefix,
// the setting each writes, its switch setting, and the defaults of the row's
// keys) and the names of its three fixed radio groups. Shared by the files of
// the screen only.
#pragma once

#include <cstdint>
#include <string>

namespace tsumugi::config_detail {

struct SRowSpec {
  const char* name;
  int32_t code;        // the setting the slider writes
  int32_t switchCode;  // the switch's setting, -1 none
  int32_t steps;
  int32_t exists;
  int32_t divisions;
  int32_t isVoice;
};

inline constexpr SRowSpec kRowTable[9] = {
    {"messageSpeed", 105, -1, 4, 1, 3, 1},  {"music", 100, 200, 100, 1, 0, 0},
    {"sound", 101, 201, 100, 1, 0, 0},      {"voice", 102, 202, 100, 1, 9, 0},
    {"movie", 103, 203, 100, 1, 0, 0},      {"soundvoice", 104, 204, 100, 1, 0, 0},
    {"windowPercent", 106, -1, 100, 0, 0, 0}, {"autoSpeed", 107, -1, 4, 0, 3, 1},
    {"total", 108, 208, 100, 0, 4, 1},
};

inline constexpr const char* kGroupNames[3] = {"screen", "skip", "auto"};
inline constexpr int32_t kGroupCodes[3] = {4, 2, 6};

// A key formed like printf.
std::string Key(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tsumugi::config_detail
