#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/Events.h"

namespace {
// Set in a forked child: its exit checks for no leaks, as the memory of the
// threads it did not inherit only looks lost.
bool g_forkedChild = false;
}  // namespace
#if defined(__SANITIZE_ADDRESS__)
extern "C" int __lsan_is_turned_off() { return g_forkedChild ? 1 : 0; }
#endif

namespace tsumugi {
namespace {

using Clock = std::chrono::steady_clock;

TEST(HostEvents, AutoResetEventsCountOnceAndManualOnesStaySet) {
  CHostEvent autoEvent(false);
  CHostEvent manualEvent(true);
  CHostEvent* both[] = {&autoEvent, &manualEvent};
  EXPECT_EQ(WaitForEvents(both, 2, 0), kWaitTimeout);

  autoEvent.Set();
  autoEvent.Set();  // a second set before the wait adds nothing
  EXPECT_EQ(WaitForEvents(both, 2, 0), 0);
  EXPECT_FALSE(autoEvent.IsSet());
  EXPECT_EQ(WaitForEvents(both, 2, 0), kWaitTimeout);

  manualEvent.Set();
  EXPECT_EQ(WaitForEvents(both, 2, 0), 1);
  EXPECT_EQ(WaitForEvents(both, 2, 0), 1);
  manualEvent.Reset();
  EXPECT_EQ(WaitForEvents(both, 2, 0), kWaitTimeout);

  CHostEvent initially(false, true);
  EXPECT_TRUE(WaitForEvent(initially, 0));
  EXPECT_FALSE(WaitForEvent(initially, 0));
}

TEST(HostEvents, TheLowestSignalledIndexComesFirst) {
  CHostEvent e[15] = {CHostEvent(false), CHostEvent(false), CHostEvent(false), CHostEvent(false), CHostEvent(false),
                      CHostEvent(false), CHostEvent(false), CHostEvent(false), CHostEvent(false), CHostEvent(false),
                      CHostEvent(false), CHostEvent(false), CHostEvent(false), CHostEvent(false), CHostEvent(false)};
  CHostEvent* all[15];
  for (int i = 0; i < 15; ++i) all[i] = &e[i];
  for (int i : {12, 3, 0, 7}) e[i].Set();
  for (int expected : {0, 3, 7, 12}) EXPECT_EQ(WaitForEvents(all, 15, 100), expected);
  EXPECT_EQ(WaitForEvents(all, 15, 0), kWaitTimeout);
  // A missing entry is never signalled.
  CHostEvent* gap[] = {nullptr, &e[1]};
  e[1].Set();
  EXPECT_EQ(WaitForEvents(gap, 2, 0), 1);
}

TEST(HostEvents, AWaitEndsWithItsTimeOutOrWithASetFromAnotherThread) {
  CHostEvent event(false);
  const auto start = Clock::now();
  EXPECT_EQ(WaitForEvents(std::array<CHostEvent*, 1>{&event}.data(), 1, 30), kWaitTimeout);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));

  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    event.Set();
  });
  EXPECT_TRUE(WaitForEvent(event, kWaitForever));
  setter.join();
}

TEST(HostEvents, ASetReleasesOneWaiterOfAnAutoEventAndEveryWaiterOfAManualOne) {
  for (bool manual : {false, true}) {
    CHostEvent event(manual);
    std::atomic<int> woken{0}, started{0};
    std::thread waiters[3];
    for (auto& t : waiters) {
      t = std::thread([&] {
        ++started;
        if (WaitForEvent(event, 300)) ++woken;
      });
    }
    while (started < 3) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    event.Set();
    for (auto& t : waiters) t.join();
    EXPECT_EQ(woken, manual ? 3 : 1) << manual;
  }
}

TEST(HostThread, ItsEndCanBeAwaitedWithATimeOut) {
  CHostEvent release(false);
  std::atomic<bool> ran{false};
  {
    CHostThread thread;
    EXPECT_TRUE(thread.WaitForEnd(0));  // nothing runs
    ASSERT_TRUE(thread.Start([&] {
      WaitForEvent(release, kWaitForever);
      ran = true;
    }));
    EXPECT_TRUE(thread.IsStarted());
    EXPECT_FALSE(thread.Start([] {}));
    EXPECT_FALSE(thread.IsCurrent());
    EXPECT_FALSE(thread.WaitForEnd(20));
    release.Set();
    EXPECT_TRUE(thread.WaitForEnd(5000));
    EXPECT_TRUE(ran);
    thread.Join();
    EXPECT_FALSE(thread.IsStarted());
    // Started again after the join; the destructor waits for this one.
    ASSERT_TRUE(thread.Start([&] { ran = false; }));
  }
  EXPECT_FALSE(ran);
}

// A thread given a name shows it to the system (cut to the 15 bytes kept);
// one without keeps the name it inherits.
TEST(HostThread, ANameIsWhatTheSystemShowsForTheThread) {
  char inherited[16] = {};
  pthread_getname_np(pthread_self(), inherited, sizeof inherited);
  const std::pair<const char*, std::string> cases[] = {
      {"music 1", "music 1"}, {"a name of twenty bytes", "a name of twent"}, {nullptr, inherited}};
  for (const auto& [name, shown] : cases) {
    std::string seen;
    CHostThread thread;
    ASSERT_TRUE(thread.Start(
        [&seen] {
          char n[16] = {};
          pthread_getname_np(pthread_self(), n, sizeof n);
          seen = n;
        },
        name));
    thread.Join();
    EXPECT_EQ(seen, shown);
  }
}

// A process forked while a thread waits on an event (a library's helper
// process) ends through its exit handlers: no handler waits on the events'
// shared condition for the waiter the child does not have.
TEST(HostEvents, AForkedChildEndsWhileAThreadWaits) {
  CHostEvent release(false);
  CHostThread waiter;
  ASSERT_TRUE(waiter.Start([&] { WaitForEvent(release, kWaitForever); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    g_forkedChild = true;
    std::exit(0);
  }
  int status = 0;
  pid_t ended = 0;
  for (int i = 0; i < 500 && ended == 0; ++i) {
    ended = waitpid(child, &status, WNOHANG);
    if (ended == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  EXPECT_EQ(ended, child) << "the child is stuck in its exit handlers";
  release.Set();
  waiter.Join();
}

}  // namespace
}  // namespace tsumugi
