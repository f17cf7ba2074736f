#include "data/PackArchive.h"

#include <memory>

#include "data/FileOpen.h"
#include "data/HostPath.h"

namespace tsumugi {
namespace {

constexpr const char* kPackFileName = "iospack.zuq";

struct SPackState {
  std::unique_ptr<CPackIndex> index;
  std::string hostPath;
};

SPackState& PackState() {
  static SPackState state;
  return state;
}

}  // namespace

bool LoadPackIndex() {
  ReleasePackIndex();
  auto path = ResolveHostPath(kPackFileName, EPathUse::kGameData, EPathMode::kExisting);
  if (!path) return false;
  UniqueFile stream(OpenHostFile(*path, "rb"));
  if (!stream) return false;
  auto index = std::make_unique<CPackIndex>();
  std::string error;
  if (!index->Read(stream.get(), &error)) {
    std::fprintf(stderr, "%s: the pack index is damaged (%s); the game runs without the pack\n", kPackFileName,
                 error.c_str());
    return false;
  }
  PackState().index = std::move(index);
  PackState().hostPath = *path;
  return true;
}

void ReleasePackIndex() {
  SPackState& state = PackState();
  if (state.index) state.index->Release();
  state.index.reset();
  state.hostPath.clear();
}

bool IsPackMode() { return PackState().index != nullptr; }

const CPackIndex* PackIndex() { return PackState().index.get(); }

const std::string& PackHostPath() { return PackState().hostPath; }

int CheckPackedCgVoice() {
  int64_t position = 0, size = 0;
  return IsPackMode() && PackIndex()->Locate("spt\\cgvoice.xtx", &position, &size) ? 1 : 0;
}

}  // namespace tsumugi
