/*
 * Keeps the one pack of the process: its index and the host path of its file, in a single state
 * that the query functions read. LoadPackIndex empties that state first and fills it only after
 * the whole index was read, so a failed load leaves the pack off. Whether an index is held is what
 * decides pack mode. Pointers and references handed out look into this state, so none may be used
 * across a load or release.
 */
#include "data/PackArchive.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "base/RegularFile.h"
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
  // A game without the pack is a loose one: no word of it. Something that
  // stands at the pack's name but cannot be read is named, with why.
  auto unread = [](int error) {
    if (error != 0 && !IsMissingFileError(error))
      std::fprintf(stderr, "%s: the pack cannot be read (%s); the game runs without the pack\n", kPackFileName,
                   OpenErrorText(error));
    return false;
  };
  // Both steps report through errno, so it is passed on straight after the failing call, before
  // anything can overwrite it.
  auto path = ResolveHostPath(kPackFileName, EPathUse::kGameData, EPathMode::kExisting);
  if (!path) return unread(errno);
  UniqueFile stream(OpenHostFile(*path, "rb"));
  if (!stream) return unread(errno);
  auto index = std::make_unique<CPackIndex>();
  std::string error;
  if (!index->Read(stream.get(), &error)) {
    std::fprintf(stderr, "%s: the pack index is damaged (%s); the game runs without the pack\n", kPackFileName,
                 error.c_str());
    return false;
  }
  // Index and path are set together, so the path is never empty while pack mode is on.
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
  // Locate needs somewhere to put the place and length, but only its answer counts here.
  int64_t position = 0, size = 0;
  return IsPackMode() && PackIndex()->Locate("spt\\cgvoice.xtx", &position, &size) ? 1 : 0;
}

}  // namespace tsumugi
