#include "host/CloseRequest.h"

#include <atomic>

namespace tsumugi {
namespace {
// Lock-free, so the signal handler may set it.
std::atomic<int> g_closeRequested{0};
static_assert(std::atomic<int>::is_always_lock_free);
}  // namespace

void RequestClose() { g_closeRequested.store(1); }
bool CloseRequested() { return g_closeRequested.load() != 0; }
void ClearCloseRequest() { g_closeRequested.store(0); }

}  // namespace tsumugi
