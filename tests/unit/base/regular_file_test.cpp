// The regular-file open: C modes become the matching open flags, the stream
// is close-on-exec and blocking again, and only regular files are taken; a
// file is never written through a symbolic link, and a new file is made anew
// at its name whatever was left there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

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

TEST(RegularFile, WritesNeverGoThroughALink) {
  CTempGameFolder folder;
  folder.Write("target.txt", "kept");
  ASSERT_EQ(symlink("target.txt", "link.txt"), 0);
  ASSERT_EQ(symlink("missing.txt", "dangling.txt"), 0);
  for (const char* mode : {"wb", "ab", "r+b", "w+b", "wxb"}) {
    for (const char* name : {"link.txt", "dangling.txt"}) {
      SCOPED_TRACE(std::string(mode) + " on " + name);
      errno = 0;
      EXPECT_FALSE(UniqueFile(OpenRegularFile(name, mode)));
      EXPECT_NE(errno, 0);
    }
  }
  EXPECT_EQ(folder.Read("target.txt"), "kept");
  EXPECT_FALSE(folder.Exists("missing.txt"));
  // Reading still follows a link.
  EXPECT_TRUE(UniqueFile(OpenRegularFile("link.txt", "rb")));
}

TEST(RegularFile, ANewFileReplacesWhateverWasLeftAtItsName) {
  CTempGameFolder folder;
  folder.Write("target.txt", "kept");
  folder.Write("old.tmp", "left over");
  ASSERT_EQ(symlink("target.txt", "link.tmp"), 0);
  ASSERT_EQ(symlink("missing.txt", "dangling.tmp"), 0);
  ASSERT_EQ(mkfifo("fifo.tmp", 0644), 0);
  for (const char* name : {"old.tmp", "link.tmp", "dangling.tmp", "fifo.tmp", "new.tmp"}) {
    SCOPED_TRACE(name);
    UniqueFile f(CreateNewRegularFile(name));
    ASSERT_TRUE(f);
    EXPECT_GE(std::fputs("new", f.get()), 0);
    f.reset();
    struct stat st {};
    ASSERT_EQ(lstat(name, &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(folder.Read(name), "new");
  }
  EXPECT_EQ(folder.Read("target.txt"), "kept");
  EXPECT_FALSE(folder.Exists("missing.txt"));
  // A folder is not taken away.
  folder.MakeFolder("folder.tmp/inside");
  errno = 0;
  EXPECT_FALSE(UniqueFile(CreateNewRegularFile("folder.tmp")));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(folder.Exists("folder.tmp/inside"));
}

// A file with another name (a hard link) is neither cut nor written through
// when the open asks for the file's only name; a file with one name opens in
// every mode, and a new one is made.
TEST(RegularFile, AnOpenForTheOnlyNameRefusesAFileWithOthers) {
  CTempGameFolder folder;
  for (const char* mode : {"wb", "ab", "r+b", "w+b"}) {
    SCOPED_TRACE(mode);
    folder.Write("file.txt", "kept");
    ASSERT_EQ(link("file.txt", "other.txt"), 0);
    errno = 0;
    EXPECT_FALSE(UniqueFile(OpenRegularFileAt(AT_FDCWD, "file.txt", mode, true)));
    EXPECT_EQ(errno, EMLINK);
    EXPECT_EQ(folder.Read("other.txt"), "kept");
    ASSERT_EQ(unlink("other.txt"), 0);
    UniqueFile alone(OpenRegularFileAt(AT_FDCWD, "file.txt", mode, true));
    EXPECT_TRUE(alone);
  }
  EXPECT_TRUE(UniqueFile(OpenRegularFileAt(AT_FDCWD, "new.txt", "wb", true)));
}

}  // namespace
}  // namespace tsumugi
