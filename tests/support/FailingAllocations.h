// Memory that runs out at a chosen allocation, for tests of what short memory
// leaves behind. The test program's operator new and operator new[] (their
// throwing forms) count the calls made on a thread that armed them and throw
// std::bad_alloc at the chosen one; every other call, and every call on other
// threads, is the library's own.
#pragma once

#include <functional>

namespace tsumugi::testing {

class CFailingAllocation {
 public:
  // The nth operator new on this thread from now on (1: the next one) throws.
  explicit CFailingAllocation(int nth);
  ~CFailingAllocation();
  CFailingAllocation(const CFailingAllocation&) = delete;
  CFailingAllocation& operator=(const CFailingAllocation&) = delete;

  // Whether the chosen call came (and threw).
  bool Failed() const;
};

// Runs step with its first allocation failing, then with its second, and so
// on, until a run in which step makes fewer allocations than that; a
// std::bad_alloc step lets out is caught. After each run in which an
// allocation failed, check(nth) runs (with nothing failing). The number of
// runs in which one failed.
int ForEachFailingAllocation(const std::function<void()>& step, const std::function<void(int nth)>& check);

// The file descriptors this process has open now.
int OpenDescriptors();

}  // namespace tsumugi::testing
