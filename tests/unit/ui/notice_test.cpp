/*
 * Checks the notice queue by itself: which pushes are ignored, wait, or push out the front. The
 * setup list is written before each notice is made, since its limits come from there. No sheet is
 * provided, so only queue contents, phase and returned sounds are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/CLayerSaveBuffer.h"
#include "support/TempGameFolder.h"
#include "ui/CNotice.h"

namespace tsumugi {
namespace {

// One run of pushes on a fresh notice, with the queue expected after the last of them.
struct SPushCase {
  const char* name;
  const char* list;  // the "notice" setup list
  std::vector<int32_t> pushes;
  std::vector<int32_t> queue;  // front first
  bool lastStartsFront;        // the last push started a new front
};

TEST(InterfacePartsNotice, PushFollowsTheQueueRules) {
  const SPushCase cases[] = {
      {"default queue of one: a new notice replaces the shown one", "noticeNumber 3\nsameDontSetFlag 0\n", {0, 2},
       {2}, true},
      {"kinds outside the range are ignored", "noticeNumber 3\nbufferMax 4\n", {-1, 3, 1, 99}, {1}, false},
      {"a second notice waits its turn", "noticeNumber 3\nbufferMax 3\n", {0, 1}, {0, 1}, false},
      {"sameDontSetFlag (default on) ignores a queued kind", "noticeNumber 3\nbufferMax 3\n", {1, 2, 1}, {1, 2},
       false},
      {"sameDontSetFlag off queues it again", "noticeNumber 3\nbufferMax 3\nsameDontSetFlag 0\n", {1, 2, 1},
       {1, 2, 1}, false},
      {"a full queue drops its front and starts the next", "noticeNumber 4\nbufferMax 2\n", {0, 1, 2}, {1, 2}, true},
      {"the same kind as the shown one with sameDontSetFlag on", "noticeNumber 2\n", {1, 1}, {1}, false},
      {"noticeNumber and bufferMax below 1 count as 1", "noticeNumber 0\nbufferMax -5\n", {1, 0}, {0}, true},
  };
  for (const SPushCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::CTempGameFolder folder;
    folder.Write("init/notice.xtx", c.list);
    CNotice notice(nullptr, 32);
    for (size_t i = 0; i < c.pushes.size(); ++i) {
      // Phase 2 and counter 7 act as markers: starting a new front sets both to 0, while a push
      // that only waits or is ignored leaves them. With bufferMax 2, pushing 0, 1, 2 drops kind 0
      // and starts kind 1, so the markers vanish.
      if (i + 1 == c.pushes.size()) {  // mark a front in progress before the last push
        notice.phase = 2;
        notice.counter = 7;
      }
      notice.Push(c.pushes[i]);
    }
    ASSERT_EQ(notice.length, static_cast<int32_t>(c.queue.size()));
    for (size_t i = 0; i < c.queue.size(); ++i) EXPECT_EQ(notice.Queued(static_cast<int32_t>(i)), c.queue[i]);
    // One place past the end answers -1.
    EXPECT_EQ(notice.Queued(notice.length), -1);
    EXPECT_EQ(notice.phase == 0 && notice.counter == 0, c.lastStartsFront);
    EXPECT_TRUE(folder.host.messageBoxes.Shown().empty());
  }
}

TEST(InterfacePartsNotice, ClearEmptiesAndTheQueueIsUsableAfter) {
  testing::CTempGameFolder folder;
  folder.Write("init/notice.xtx", "noticeNumber 3\nbufferMax 2\n");
  CNotice notice(TheLayerSaveBuffer, 32);
  EXPECT_EQ(notice.firstSlot, 32);
  notice.Push(0);
  notice.Push(1);
  // Puts the front in progress, so Clear is tested on a running notice and the next Print must
  // find nothing.
  EXPECT_EQ(notice.Print(1), 0);  // the front's start sound (none)
  notice.Clear();
  EXPECT_EQ(notice.length, 0);
  EXPECT_EQ(notice.Print(1), -1);
  notice.Push(1);  // no longer queued, so not a duplicate
  EXPECT_EQ(notice.length, 1);
  EXPECT_EQ(notice.Queued(0), 1);
}

}  // namespace
}  // namespace tsumugi
