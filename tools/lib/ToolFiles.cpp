/*
 * Reads and writes whole files in one call. A failed read gives nothing rather than part of the
 * file, and a failed write or rename removes the temporary file.
 */
#include "lib/ToolFiles.h"

#include <cstdio>

#include "base/RegularFile.h"

namespace tsumugi::tools {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& hostPath) {
  FILE* f = OpenRegularFile(hostPath.c_str(), "rb");
  if (!f) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (!ok) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
  std::string temp = hostPath + ".tmp";
  FILE* f = CreateNewRegularFile(temp.c_str());
  if (!f) return false;
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fflush(f) == 0) && ok;
  // fclose stands left of && so that it runs even after a failed write; its own failure also keeps
  // the rename from happening.
  ok = (std::fclose(f) == 0) && ok;
  if (ok) ok = std::rename(temp.c_str(), hostPath.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace tsumugi::tools
