// The regular-file open: C modes become the matching open flags, the stream
// is close-on-exec and blocking again, and only regular files are taken.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "base/RegularFile.h"
#include "data/FileOpen.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

using testing::CTempGameFolder;

TEST(RegularFile, OpensInEveryModeNotInheritedAndBlockingAgain) {
  CTempGameFolder folder;
  struct {
    const char* mode;
    const char* write;
    const char* after;
  } cases[] = {
      {"rb", nullptr, "abc"}, {"r+b", "X", "Xbc"}, {"ab", "d", "abcd"}, {"a+b", "d", "abcd"}, {"wb", "n", "n"},
      {"w+b", "n", "n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    folder.Write("a.txt", "abc");
    UniqueFile f(OpenRegularFile("a.txt", c.mode));
    ASSERT_TRUE(f);
    EXPECT_EQ(fcntl(fileno(f.get()), F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fileno(f.get()), F_GETFD) & FD_CLOEXEC, 0);
    if (c.write) {
      EXPECT_GE(std::fputs(c.write, f.get()), 0);
    }
    f.reset();
    EXPECT_EQ(folder.Read("a.txt"), c.after);
  }
  UniqueFile fresh(OpenRegularFile("new.txt", "wxb"));
  EXPECT_TRUE(fresh);
  errno = 0;
  EXPECT_FALSE(UniqueFile(OpenRegularFile("new.txt", "wxb")));
  EXPECT_EQ(errno, EEXIST);
  folder.MakeFolder("folder");
  EXPECT_FALSE(UniqueFile(OpenRegularFile("folder", "rb")));
  EXPECT_EQ(errno, EISDIR);
  ASSERT_EQ(mkfifo("fifo", 0644), 0);
  EXPECT_FALSE(UniqueFile(OpenRegularFile("fifo", "rb")));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_FALSE(UniqueFile(OpenRegularFile("a.txt", "q")));
  EXPECT_EQ(errno, EINVAL);
}

}  // namespace
}  // namespace tsumugi
