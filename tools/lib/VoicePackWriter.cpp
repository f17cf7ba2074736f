/*
 * Builds a voice pack's table and data side by side in memory, then writes them as two files.
 * BuildVoicePack keeps the entries in the caller's order, and each start is the data size reached
 * so far. WriteVoicePack creates the folder first and reports failures through its result and the
 * optional error text.
 */
#include "lib/VoicePackWriter.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "lib/ToolFiles.h"

namespace tsumugi::tools {

namespace {

void PutEntry(std::vector<uint8_t>& table, const std::string& name, int32_t start) {
  uint8_t entry[12] = {};
  // Shorter names keep the zeros of the cleared entry; a name of 8 characters or more has no
  // terminator.
  std::memcpy(entry, name.data(), std::min<size_t>(name.size(), 8));
  const auto u = static_cast<uint32_t>(start);
  for (int i = 0; i < 4; ++i) entry[8 + i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
  table.insert(table.end(), entry, entry + 12);
}

}  // namespace

SVoicePack BuildVoicePack(const std::vector<SVoicePackEntry>& entries) {
  SVoicePack pack;
  for (const auto& entry : entries) {
    if (entry.absent) {
      PutEntry(pack.table, entry.name, -1);
      continue;
    }
    PutEntry(pack.table, entry.name, static_cast<int32_t>(pack.data.size()));
    pack.data.insert(pack.data.end(), entry.image.begin(), entry.image.end());
  }
  // The closing entry lets the last image's length be found: images of 100 and 50 bytes with an
  // absent voice between them give starts 0, -1, 100 and 150.
  PutEntry(pack.table, std::string(), static_cast<int32_t>(pack.data.size()));
  return pack;
}

bool WriteVoicePack(const std::filesystem::path& gameFolder, const std::string& prefix,
                    const std::vector<SVoicePackEntry>& entries, std::string* error) {
  const SVoicePack pack = BuildVoicePack(entries);
  const std::filesystem::path folder = gameFolder / "cdvaw";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    if (error) *error = "cannot make " + folder.string() + ": " + ec.message();
    return false;
  }
  const std::string table = (folder / (prefix + ".vtb")).string();
  const std::string data = (folder / (prefix + ".vpk")).string();
  if (!WriteWholeFile(table, pack.table) || !WriteWholeFile(data, pack.data)) {
    if (error) *error = "cannot write the voice pack " + prefix;
    return false;
  }
  return true;
}

}  // namespace tsumugi::tools
