/*
 * Turns a set of named DWQ files into the two byte images of a picture pack and can put them on
 * disk. The builder makes the lookup keys, refuses bad or repeated ones and sorts by key, then
 * lays out data and index in that one order, so position i means the same picture in every table.
 * The writer runs the builder first and touches the disk only when it has succeeded.
 */
#include "lib/PicturePackWriter.h"

#include <algorithm>
#include <cstring>

#include "base/ByteOrder.h"
#include "graphics/PicturePacks.h"
#include "lib/ToolFiles.h"

namespace tsumugi::tools {
namespace {

constexpr int64_t kLargeDataBytes = int64_t{1} << 31;
constexpr char kLargeMark[8] = {'o', 'v', 'e', 'r', '2', 'G', '!', '\0'};

// Comparing as unsigned bytes puts code page 932 lead bytes (0x81 and up) after ASCII, whether or
// not plain char is signed.
bool UnsignedLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

}  // namespace

bool BuildPicturePack(const std::vector<SPicturePackEntry>& entries, const SPicturePackOptions& options,
                      SPicturePackFiles* files, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  struct SItem {
    std::string key;
    const std::vector<uint8_t>* dwq;
  };
  std::vector<SItem> items;
  for (const auto& e : entries) {
    // The key the engine looks the name up under; it keeps the whole name
    // unless the name holds a folder, a zero byte or more than 254 bytes.
    std::string key = PicturePackKey(e.name);
    if (e.name.empty() || key.size() != e.name.size() || key.find('\0') != std::string::npos)
      return fail("bad picture name: " + e.name);
    items.push_back({key, &e.dwq});
  }
  std::sort(items.begin(), items.end(),
            [](const SItem& a, const SItem& b) { return UnsignedLess(a.key, b.key); });
  // Sorting has made equal keys neighbours, so one pass over adjacent pairs finds a repeat.
  for (size_t i = 1; i < items.size(); ++i) {
    if (items[i].key == items[i - 1].key) return fail("two pictures named " + items[i].key);
  }
  const int64_t n = static_cast<int64_t>(items.size());
  std::vector<int64_t> offsets;
  // The output is first touched here, after the last check that can fail; a refused entry leaves
  // the caller's old contents alone.
  files->data.clear();
  for (const auto& item : items) {
    offsets.push_back(static_cast<int64_t>(files->data.size()));
    files->data.insert(files->data.end(), item.dwq->begin(), item.dwq->end());
  }
  const bool large = options.largeTrailer || static_cast<int64_t>(files->data.size()) >= kLargeDataBytes;

  std::vector<uint8_t>& index = files->index;
  // Count, n name offsets, n data offsets, then the names: with n = 2 the names begin at byte 20.
  index.assign(static_cast<size_t>(4 + 8 * n), 0);
  WriteLE32(index.data(), static_cast<int32_t>(n));
  int64_t nameAt = 0;
  for (int64_t i = 0; i < n; ++i) {
    // Counted from the start of the name area, terminators included: keys of 5 and 7 bytes get 0
    // and 6.
    WriteLE32(index.data() + 4 + 4 * i, static_cast<int32_t>(nameAt));
    // Only the low 31 bits fit here: offset 0x80000010 is stored as 0x10, and the trailer holds it
    // whole.
    WriteLE32(index.data() + 4 + 4 * n + 4 * i, static_cast<int32_t>(offsets[i] & 0x7FFFFFFF));
    nameAt += static_cast<int64_t>(items[i].key.size()) + 1;
  }
  for (const auto& item : items)
    index.insert(index.end(), item.key.c_str(), item.key.c_str() + item.key.size() + 1);
  if (large) {
    size_t at = index.size();
    // The trailer is n 64-bit offsets, eight zero bytes, then the mark as the file's last eight
    // bytes.
    index.resize(at + static_cast<size_t>(8 * n) + 16, 0);
    for (int64_t i = 0; i < n; ++i) WriteLE64(index.data() + at + 8 * i, offsets[i]);
    std::memcpy(index.data() + index.size() - 8, kLargeMark, 8);
  }
  return true;
}

bool WritePicturePack(const std::string& folderHostPath, const std::string& prefix, int level,
                      const std::vector<SPicturePackEntry>& entries, const SPicturePackOptions& options,
                      std::string* error) {
  SPicturePackFiles files;
  if (!BuildPicturePack(entries, options, &files, error)) return false;
  std::string base = folderHostPath + "/" + prefix + std::to_string(level);
  if (!WriteWholeFile(base + ".gpk", files.data) || !WriteWholeFile(base + ".gtb", files.index)) {
    if (error) *error = "cannot write " + base + ".gtb/.gpk";
    return false;
  }
  return true;
}

}  // namespace tsumugi::tools
