// Reads arbitrary bytes as the pack archive "iospack.zuq", then opens a few
// names through it and reads what each stream hands back, up to its size.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/FileOpen.h"
#include "data/HostPath.h"
#include "data/PackArchive.h"

namespace {

bool MakeWorkingFolder() {
  char pattern[] = "/tmp/tsumugi-fuzz-pack-XXXXXX";
  if (!mkdtemp(pattern) || chdir(pattern) != 0) return false;
  // Names missing from the pack are reported on stdout; keep the fuzzer's output readable.
  return std::freopen("/dev/null", "w", stdout) != nullptr;
}

void ReadUpTo(FILE* f, int64_t size) {
  char buffer[4096];
  while (size > 0) {
    size_t want = size < static_cast<int64_t>(sizeof buffer) ? static_cast<size_t>(size) : sizeof buffer;
    size_t got = std::fread(buffer, 1, want, f);
    if (got == 0) break;
    size -= static_cast<int64_t>(got);
  }
}

void Open(const std::string& name) {
  int64_t size = 0;
  tsumugi::UniqueFile f(tsumugi::OpenPackedFile(name.c_str(), "rb", &size));
  if (f) ReadUpTo(f.get(), size < (1 << 20) ? size : (1 << 20));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = MakeWorkingFolder();
  if (!ready) std::abort();

  FILE* out = std::fopen("iospack.zuq", "wb");
  if (!out) std::abort();
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);
  tsumugi::ForgetFolderListings();

  if (tsumugi::LoadPackIndex()) {
    for (const char* name : {"spt\\sys.spt", "SPT\\CGVOICE.XTX", "vaw\\se\\a.vaw", "a", "\\a", "\x95\x5C\\a"}) {
      Open(name);
    }
    tsumugi::CheckPackedCgVoice();
    // Every file the index names, in its folder, the way the game would ask.
    const tsumugi::CPackIndex* index = tsumugi::PackIndex();
    int opened = 0;
    for (int64_t j = 0; j < index->FolderCount() && opened < 64; ++j) {
      const tsumugi::CPackFolder& folder = index->Folder(j);
      for (int64_t k = 0; k < folder.FileCount() && opened < 64; ++k, ++opened) {
        Open(std::string(folder.Name()) + "\\" + std::string(folder.FileName(k)));
      }
    }
  }
  tsumugi::ReleasePackIndex();
  return 0;
}
