#include "support/FailingAllocations.h"

#include <dirent.h>
#include <dlfcn.h>

#include <cstdlib>
#include <new>

namespace {

// Calls of operator new on this thread before the failing one; 0: none fails.
thread_local int t_left = 0;
thread_local bool t_failed = false;

using NewFunction = void* (*)(std::size_t);

// The operator of the library this program's replaces (the sanitizer's, when
// there is one, so that its checks of new against delete stay whole).
NewFunction Next(const char* symbol) {
  void* next = dlsym(RTLD_NEXT, symbol);
  if (!next) std::abort();
  return reinterpret_cast<NewFunction>(next);
}

void FailHere() {
  if (t_left > 0 && --t_left == 0) {
    t_failed = true;
    throw std::bad_alloc();
  }
}

}  // namespace

void* operator new(std::size_t size) {
  FailHere();
  static const NewFunction next = Next("_Znwm");
  return next(size);
}

void* operator new[](std::size_t size) {
  FailHere();
  static const NewFunction next = Next("_Znam");
  return next(size);
}

namespace tsumugi::testing {

CFailingAllocation::CFailingAllocation(int nth) {
  t_failed = false;
  t_left = nth;
}

CFailingAllocation::~CFailingAllocation() { t_left = 0; }

bool CFailingAllocation::Failed() const { return t_failed; }

int ForEachFailingAllocation(const std::function<void()>& step, const std::function<void(int nth)>& check) {
  for (int nth = 1;; ++nth) {
    bool failed = false;
    {
      CFailingAllocation failing(nth);
      try {
        step();
      } catch (const std::bad_alloc&) {
      }
      failed = failing.Failed();
    }
    if (!failed) return nth - 1;
    check(nth);
  }
}

int OpenDescriptors() {
  DIR* folder = opendir("/proc/self/fd");
  if (!folder) return -1;
  int count = 0;
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(folder);
  // The listing's own descriptor is not counted.
  return count - 1;
}

}  // namespace tsumugi::testing
