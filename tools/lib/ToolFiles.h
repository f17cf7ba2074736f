// Whole-file helpers for the tools that write the game's file formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsumugi::tools {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& hostPath);
// Writes through a temporary file in the same folder and renames it over the
// target. The temporary file is always made anew (whatever is left at its name
// is removed first), and a link at the target's name is replaced, never
// written through.
bool WriteWholeFile(const std::string& hostPath, const std::vector<uint8_t>& bytes);

}  // namespace tsumugi::tools
