#include "data/FileOpen.h"

#include "data/HostPath.h"

namespace tsumugi {
namespace {

bool WritingMode(const char* mode) { return mode[0] == 'w' || mode[0] == 'a'; }

FILE* OpenHost(const char* name, const char* mode, int64_t* size, EPathUse use) {
  auto path = ResolveHostPath(name, use, WritingMode(mode) ? EPathMode::kCreate : EPathMode::kExisting);
  if (!path) return nullptr;
  FILE* f = std::fopen(path->c_str(), mode);
  if (f && size) {
    fseeko(f, 0, SEEK_END);
    *size = static_cast<int64_t>(ftello(f));
    fseeko(f, 0, SEEK_SET);
  }
  return f;
}

}  // namespace

FILE* OpenPackedFile(const char* name, const char* mode, int64_t* size) {
  return OpenHost(name, mode, size, EPathUse::kGameData);
}

FILE* OpenFile(const char* name, const char* mode, int64_t* size) {
  FILE* f = OpenHost(name, mode, size, EPathUse::kPlayerData);
  if (!f) std::fprintf(stderr, "open error:%s\n", name);
  return f;
}

}  // namespace tsumugi
