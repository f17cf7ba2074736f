// Whole-file helpers for the tools that write the game's file formats.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tsumugi::tools {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& hostPath);
// Writes through a temporary file in the same folder and renames it over the target.
bool WriteWholeFile(const std::string& hostPath, const std::vector<uint8_t>& bytes);

}  // namespace tsumugi::tools
