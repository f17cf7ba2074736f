// A FIFO or a device in place of a file the game reads (a loose game file, a
// player file, the pack, the system file, a save slot, a movie) is refused at
// once; a game file reads as missing, a player's file as one that stands there
// but cannot be read, which no save writes over (a link to a device at a
// player's file's name leads out of the game folder and is not followed). One in place of a file the
// game writes is neither waited on nor written through. Every open runs in a
// child process with a deadline, so an open that blocks fails its case instead
// of hanging the tests. A symbolic link at the name of a file the game writes,
// or at its temporary file's name, never sends a write out of the game folder,
// nor does a folder on its way that is a link leading out of it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "base/RegularFile.h"
#include "core/CChoiceRecorder.h"
#include "core/WindowLog.h"
#include "data/AtomicFile.h"
#include "data/CChartData.h"
#include "data/CChartProgress.h"
#include "data/CChartSlotFile.h"
#include "data/CCommonSystemFile.h"
#include "data/CResultData.h"
#include "data/CSaveSlotFile.h"
#include "data/FileOpen.h"
#include "data/GameStatusLayout.h"
#include "data/HostPath.h"
#include "data/PackArchive.h"
#include "data/SaveFolder.h"
#include "host/Host.h"
#include "lib/PackWriter.h"
#include "platform/CMyDirectDraw.h"
#include "lib/ToolFiles.h"
#include "support/FolderSwapper.h"
#include "support/RunWithDeadline.h"
#include "support/StandingEntries.h"
#include "support/TempGameFolder.h"

namespace tsumugi {
namespace {

namespace fs = std::filesystem;
using testing::CTempGameFolder;
using testing::EntrySnapshot;
using testing::RunWithDeadline;
using testing::WithOutput;

// What stands in place of the file.
enum class EKind { kMissing, kFifo, kDeviceLink, kDeviceNode, kFolder, kLinkLoop, kNoPermission };

const char* Named(EKind kind) {
  switch (kind) {
    case EKind::kMissing:
      return "missing";
    case EKind::kFifo:
      return "a FIFO";
    case EKind::kDeviceLink:
      return "a link to /dev/zero";
    case EKind::kDeviceNode:
      return "a character device";
    case EKind::kFolder:
      return "a folder";
    case EKind::kLinkLoop:
      return "a link to itself";
    case EKind::kNoPermission:
      return "a file without read permission";
  }
  return "?";
}

// Puts the kind at the host path (a missing file: nothing); false when it
// cannot be made here.
bool Place(EKind kind, const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  std::error_code ignored;
  if (!parent.empty()) fs::create_directories(parent, ignored);
  fs::remove(path, ignored);
  switch (kind) {
    case EKind::kMissing:
      return true;
    case EKind::kFifo:
      return mkfifo(path.c_str(), 0644) == 0;
    case EKind::kDeviceLink:
      return symlink("/dev/zero", path.c_str()) == 0;
    case EKind::kDeviceNode:
      // Only the superuser makes device nodes; this one is /dev/zero's twin.
      return mknod(path.c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0;
    case EKind::kFolder:
      return fs::create_directory(path, ignored) && fs::create_directory(path + "/inside", ignored);
    case EKind::kLinkLoop:
      return symlink(fs::path(path).filename().c_str(), path.c_str()) == 0;
    case EKind::kNoPermission:
      return testing::WriteFileWithoutReadPermission(path);
  }
  return false;
}

// The kinds this machine can make, after the missing file.
std::vector<EKind> Kinds() {
  std::vector<EKind> kinds = {EKind::kMissing, EKind::kFifo, EKind::kDeviceLink};
  CTempGameFolder probe;
  if (Place(EKind::kDeviceNode, "node")) kinds.push_back(EKind::kDeviceNode);
  return kinds;
}

std::string Kind(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return "absent";
  if (S_ISREG(st.st_mode)) return "a file of " + std::to_string(st.st_size) + " bytes";
  return S_ISFIFO(st.st_mode) ? "a FIFO" : "something else";
}

std::string Opened(bool opened) { return opened ? "opened" : "refused"; }

std::unique_ptr<CCommonSystemFile> MakeSystemFile() {
  auto f = std::make_unique<CCommonSystemFile>("sysfile2");
  f->SetFlagSizes(64, 20, 20);
  return f;
}

std::vector<uint8_t> Bytes(std::string_view s) { return std::vector<uint8_t>(s.begin(), s.end()); }

struct SReadCase {
  const char* what;
  const char* path;  // the host path the FIFO or device takes
  std::function<void(CTempGameFolder&)> prepare;
  std::function<std::string(CTempGameFolder&)> open;
  // Null: a FIFO or a device reads as a missing file. Else what every kind
  // gives instead: a player's file that stands there but cannot be read is no
  // missing one, and a pack that stands there is named.
  const char* unreadable = nullptr;
  // A player's file: what the link to the device gives instead. It leads out
  // of the game folder and is never followed, so the device is not reached.
  const char* linkedOut = nullptr;
};

// What stands at the path now: "left as it was" when that is what stood there before.
std::string Afterwards(const std::string& path, const std::string& before) {
  const std::string now = Kind(path);
  return now == before ? "left as it was" : "afterwards " + now;
}

TEST(NotRegularFiles, AreRefusedAtOnce) {
  const SReadCase cases[] = {
      {"a loose game file", "spt/sys.spt", {},
       [](CTempGameFolder&) {
         int64_t size = -1;
         UniqueFile f(OpenPackedFile("spt\\SYS.SPT", "rb", &size));
         return Opened(f != nullptr) + ", size " + std::to_string(size);
       }},
      {"a player file", "sav/result.sav", {},
       [](CTempGameFolder&) { return Opened(UniqueFile(OpenFile("sav\\result.sav", "rb")) != nullptr); }, nullptr,
       "refused | stdout:  | stderr: open error:sav\\result.sav (sav/result.sav is a link that leads out of the game "
       "folder)\n"},
      {"the pack", "iospack.zuq", [](CTempGameFolder& folder) { folder.Write("spt/sys.spt", "loose"); },
       [](CTempGameFolder&) {
         const bool pack = LoadPackIndex();
         int64_t size = 0;
         UniqueFile f(OpenPackedFile("spt\\sys.spt", "rb", &size));
         return std::string(pack ? "pack" : "no pack") + ", the script " + Opened(f != nullptr) + ", size " +
                std::to_string(size);
       },
       // Unlike a missing pack, the one that stands there is named.
       "no pack, the script opened, size 5 | stdout:  | stderr: iospack.zuq: the pack cannot be read (it is not a "
       "regular file); the game runs without the pack\n"},
      {"the pack at a lookup", "iospack.zuq",
       [](CTempGameFolder& folder) {
         folder.Write("iospack.zuq", tools::BuildPackArchive({{"spt", "sys.spt", Bytes("packed")}}));
         if (!LoadPackIndex()) std::abort();
       },
       [](CTempGameFolder&) { return Opened(UniqueFile(OpenPackedFile("spt\\sys.spt", "rb")) != nullptr); }},
      {"the system file", "sav/sysfile2.sav", {},
       [](CTempGameFolder& folder) {
         const std::string before = Kind("sav/sysfile2.sav");
         auto f = MakeSystemFile();
         std::string outcome = "load " + std::to_string(f->Load(1));
         outcome += ", save " + std::to_string(f->Save(1));
         for (const auto& box : folder.host.messageBoxes.Shown()) outcome += ", box " + Cp932ToUtf8Lossy(box.text);
         return outcome + ", " + Afterwards("sav/sysfile2.sav", before);
       },
       "load 0, save 0, box sav\\sysfile2.savを読み込めませんでした(通常のファイルではありません)\n"
       "このファイルには書き込まず、そのまま残します, left as it was | stdout:  | stderr: open error:sav\\sysfile2.sav\n"
       "sav\\sysfile2.sav is not saved: it could not be read (it is not a regular file), and it is left as it is\n",
       "load 0, save 0, box sav\\sysfile2.savを読み込めませんでした(ゲームフォルダの外へ通じるリンクの先にあります)\n"
       "このファイルには書き込まず、そのまま残します, left as it was | stdout:  | stderr: open "
       "error:sav\\sysfile2.sav (sav/sysfile2.sav is a link that leads out of the game folder)\nsav\\sysfile2.sav is "
       "not saved: it could not be read (it lies behind a link that leads out of the game folder), and it is left as "
       "it is\n"},
      {"the system file with a shipped default", "sav/sysfile2.sav",
       [](CTempGameFolder&) {
         auto shipped = MakeSystemFile();
         shipped->SetDefault();
         shipped->SetInt(CCommonSystemFile::kMusicVolumeOffset, 11);
         if (shipped->Save(0) != 1 || std::rename("sav/sysfile2.sav", "sav/sysfile2.org") != 0) std::abort();
       },
       [](CTempGameFolder& folder) {
         auto f = MakeSystemFile();
         std::string outcome = "load " + std::to_string(f->Load(1));
         outcome += ", music volume " + std::to_string(f->GetInt(CCommonSystemFile::kMusicVolumeOffset));
         return outcome + ", boxes " + std::to_string(folder.host.messageBoxes.Shown().size());
       },
       // The shipped copy stands in, and the player is told of the file.
       "load 1, music volume 11, boxes 1 | stdout:  | stderr: open error:sav\\sysfile2.sav\n",
       "load 1, music volume 11, boxes 1 | stdout:  | stderr: open error:sav\\sysfile2.sav (sav/sysfile2.sav is a "
       "link that leads out of the game folder)\n"},
      {"a save slot", "sav/data1.sav", {},
       [](CTempGameFolder&) {
         CSaveSlotFile slot;
         std::string problem;
         bool absent = false;
         const bool read = slot.Read("sav\\data1.sav", nullptr, &problem, nullptr, &absent);
         return std::string(read ? "read" : "refused") + (absent ? ", absent: " : ", present: ") + problem;
       },
       "refused, present: sav\\data1.sav could not be read: it is not a regular file | stdout:  | stderr: ",
       "refused, present: sav\\data1.sav could not be read: it lies behind a link that leads out of the game folder | "
       "stdout:  | stderr: "},
      {"a movie", "mov/op.mpg", {},
       [](CTempGameFolder&) {
         std::string error;
         return Opened(Host().movies->Open("mov/op.mpg", &error) != nullptr);
       }},
  };
  const std::vector<EKind> kinds = Kinds();
  for (const SReadCase& c : cases) {
    std::string missing;
    for (EKind kind : kinds) {
      SCOPED_TRACE(std::string(c.what) + " as " + Named(kind));
      CTempGameFolder folder;
      folder.MakeFolder("sav");
      std::optional<std::string> outcome = RunWithDeadline([&] {
        if (c.prepare) c.prepare(folder);
        if (!Place(kind, c.path)) return std::string("not placed");
        return WithOutput([&] { return c.open(folder); });
      });
      ASSERT_TRUE(outcome) << "the open did not end";
      if (kind == EKind::kMissing) {
        missing = *outcome;
      } else if (kind == EKind::kDeviceLink && c.linkedOut) {
        EXPECT_EQ(*outcome, c.linkedOut);
      } else {
        EXPECT_EQ(*outcome, c.unreadable ? c.unreadable : missing);
      }
    }
  }
}

TEST(NotRegularFiles, AreNeitherWaitedOnNorWrittenThrough) {
  struct SWriteCase {
    const char* what;
    const char* path;
    std::function<std::string()> write;
    const char* expected;
    const char* afterwards;  // what then stands at the path
  } cases[] = {
      {"a log appended to", "dxerrorlog.txt",
       [] { return Opened(UniqueFile(OpenFile("dxerrorlog.txt", "ab")) != nullptr); }, "refused", nullptr},
      {"a game-folder file made anew", "made.dat",
       [] { return Opened(UniqueFile(OpenPackedFile("made.dat", "wb")) != nullptr); }, "refused", nullptr},
      // The atomic write renames its temporary file over whatever stood there.
      {"an atomic write's target", "sav/x.sav",
       [] { return std::string(WriteFileAtomically("sav\\x.sav", "new", 3) ? "written" : "failed"); }, "written",
       "a file of 3 bytes"},
      // What is left at the temporary file's name is removed unopened; the
      // file is made anew there and renamed away.
      {"an atomic write's temporary file", "sav/x.sav.tmp",
       [] { return std::string(WriteFileAtomically("sav\\x.sav", "new", 3) ? "written" : "failed"); }, "written",
       "absent"},
  };
  const std::vector<EKind> kinds = Kinds();
  for (const SWriteCase& c : cases) {
    for (EKind kind : kinds) {
      if (kind == EKind::kMissing) continue;
      SCOPED_TRACE(std::string(c.what) + " as " + Named(kind));
      CTempGameFolder folder;
      folder.MakeFolder("sav");
      ASSERT_TRUE(Place(kind, c.path));
      std::optional<std::string> outcome = RunWithDeadline([&] {
        const std::string result = c.write();
        return result + ", " + Kind(c.path);
      });
      ASSERT_TRUE(outcome) << "the open did not end";
      const std::string before = kind == EKind::kFifo ? "a FIFO" : "something else";
      EXPECT_EQ(*outcome, std::string(c.expected) + ", " + (c.afterwards ? c.afterwards : before));
    }
  }
}

// A folder outside the game folder with one file of the player's in it.
class COutside {
 public:
  COutside() {
    char pattern[] = "/tmp/tsumugi-outside-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    path_ = pattern;
    std::FILE* f = std::fopen(Kept().c_str(), "wb");
    if (!f || std::fputs(kKept, f) < 0 || std::fclose(f) != 0) std::abort();
  }
  ~COutside() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  COutside(const COutside&) = delete;
  COutside& operator=(const COutside&) = delete;

  static constexpr const char* kKept = "the player's own file";
  const std::string& Path() const { return path_; }
  std::string Kept() const { return path_ + "/kept"; }
  std::string Missing() const { return path_ + "/made"; }
  // The names in the folder and in the folders below it, each file's with its bytes.
  std::string State() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(path_)) {
      std::string& bytes = entries[entry.path().lexically_relative(path_).string()];
      std::FILE* f = entry.is_regular_file() ? std::fopen(entry.path().c_str(), "rb") : nullptr;
      char buffer[64] = {};
      if (f) {
        bytes = std::string(buffer, std::fread(buffer, 1, sizeof buffer, f));
        std::fclose(f);
      }
    }
    std::string state;
    for (const auto& [name, bytes] : entries) state += name + (bytes.empty() ? " " : " (" + bytes + ") ");
    return state;
  }

 private:
  std::string path_;
};

std::string EntryKind(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return "absent";
  if (S_ISLNK(st.st_mode)) return "a link";
  return S_ISREG(st.st_mode) ? "a file" : "something else";
}

// The files the game writes, each with the write that makes it.
struct SWriter {
  const char* what;
  const char* path;  // the host path of the file written
  std::function<bool()> write;
  // An atomic write replaces a link at its name with the new file; a log,
  // which keeps what it held, refuses to write through one.
  bool replacesLink;
  // A file of the game's, which keeps a read-only file at its name (a tool
  // writes where its user tells it to).
  bool gamesFile = true;
  // The writer reads what stands at the name first and keeps a file there
  // that cannot be read, as one behind a link leading out of the game folder
  // is (such a link is never followed).
  bool readsFirst = false;
};

std::vector<SWriter> Writers() {
  const auto saveProgress = [] {
    CChartData chart;
    CChartProgress progress;
    progress.Create({&chart}, 1000);
    return progress.SaveProgressFiles();
  };
  return {
      {"the system file", "sav/sysfile2.sav",
       [] {
         auto systemFile = MakeSystemFile();
         systemFile->SetDefault();
         return systemFile->Save(0) == 1;
       },
       true},
      {"a save slot", "sav/data3.sav", [] { return CSaveSlotFile().WriteSlot(3); }, true},
      {"the quick slot", "sav/data0.sav", [] { return CSaveSlotFile().WriteSlot(0); }, true},
      {"a chart slot", "sav/chart1/slot5.dat",
       [] {
         return CChartSlotFile::Write(CChartSlotFile::FileName(5, 1000), CChartSlotFile::Build(nullptr, nullptr, {}, {}));
       },
       true, true, true},
      {"the seen table", "sav/mita.dat", saveProgress, true},
      {"the passed table", "sav/tsuka.dat", saveProgress, true},
      {"the result table", "sav/result.sav",
       [] {
         CResultData results;
         results.Load();
         return results.Save() == 1;
       },
       true, true, true},
      {"a chart layout", "chart/chart1.xtx",
       [] {
         CChartData chart;
         return chart.Save();
       },
       true},
      {"a chart layout's backup", "chart/bak/chart1_20250304_050000.bak",
       [] {
         SLocalTime backupTime;
         backupTime.year = 2025, backupTime.month = 3, backupTime.day = 4, backupTime.hour = 5;
         CChartData chart;
         chart.Load(0, 0, 3);
         return chart.Backup(backupTime);
       },
       true},
      {"the choice log", "selectlog.txt", [] { return AppendToLog(kChoiceLogName, "SELECT"); }, false},
      {"the window trace", "wmlog.txt",
       [] {
         AppendWindowLog("trace\n");
         return EntryKind("wmlog.txt") == "a file";
       },
       false},
      {"a tool's output file", "out.bin", [] { return tools::WriteWholeFile("out.bin", {1, 2, 3}); }, true, false},
      {"the display error log", "dxerrorlog.txt",
       [] { return UniqueFile(OpenFile("dxerrorlog.txt", "ab")) != nullptr; }, false},
  };
}

// The entries (of a table of files, each with its host path) of the files in the save folder.
template <typename T>
std::vector<T> InTheSaveFolder(std::vector<T> all) {
  std::erase_if(all, [](const T& entry) { return std::string_view(entry.path).substr(0, 4) != "sav/"; });
  return all;
}

TEST(NotRegularFiles, LinksAtTheNamesTheGameWritesLeadNowhere) {
  struct SPlace {
    const char* what;
    const char* suffix;  // after the file's name
    bool dangling;
  } places[] = {
      {"a link to a file outside at the temporary name", ".tmp", false},
      {"a dangling link at the temporary name", ".tmp", true},
      {"a link to a file outside at the name", "", false},
      {"a dangling link at the name", "", true},
  };
  for (const SWriter& w : Writers()) {
    for (const SPlace& place : places) {
      const std::string link = std::string(w.path) + place.suffix;
      const bool atTemporaryName = *place.suffix != 0;
      if (atTemporaryName && !w.replacesLink) continue;  // an appended log has no temporary file
      SCOPED_TRACE(std::string(w.what) + " with " + place.what);
      COutside outside;
      const std::string before = outside.State();
      CTempGameFolder folder;
      for (const char* made : {"sav/chart1", "chart/bak"}) folder.MakeFolder(made);
      if (std::string(w.path) != "chart/chart1.xtx") folder.Write("chart/chart1.xtx", "1800 @1 1 0 0");
      ASSERT_EQ(symlink((place.dangling ? outside.Missing() : outside.Kept()).c_str(), link.c_str()), 0);

      ::testing::internal::CaptureStderr();
      const bool written = w.write();
      const std::string err = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(outside.State(), before) << "written outside the game folder";
      const bool keepsLink = !w.replacesLink || (w.readsFirst && !atTemporaryName);
      EXPECT_EQ(written, !keepsLink || atTemporaryName) << err;
      EXPECT_EQ(EntryKind(w.path), keepsLink ? "a link" : "a file");
      EXPECT_EQ(EntryKind(std::string(w.path) + ".tmp"), "absent");
    }
  }
}

// A log the game appends to (the window trace, the display error log, the
// choice log), its name a hard link to a file of the player's outside the game
// folder: nothing is written to that file nor copied from it, the log stays as
// it was, and stderr tells why once however often the game writes.
TEST(NotRegularFiles, LogsWithOtherNamesAreNotWritten) {
  const struct {
    const char* what;
    const char* path;
    std::function<void()> append;
  } logs[] = {
      {"the window trace", "wmlog.txt", [] { AppendWindowLog("trace\n"); }},
      {"the display error log", "dxerrorlog.txt", [] { CMyDirectDraw(nullptr, nullptr, 8, 8, 32).WriteErrorLog("error"); }},
      {"the choice log", "selectlog.txt", [] { AppendToLog(kChoiceLogName, "SELECT"); }},
  };
  for (const auto& log : logs) {
    SCOPED_TRACE(log.what);
    COutside outside;
    const std::string before = outside.State();
    CTempGameFolder folder;
    ASSERT_EQ(link(outside.Kept().c_str(), log.path), 0);
    ::testing::internal::CaptureStderr();
    log.append();
    log.append();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(outside.State(), before);
    EXPECT_EQ(folder.Read(log.path), COutside::kKept);
    const std::string told = std::string(log.path) + " is not written: the file has other names (hard links)";
    const size_t first = err.find(told);
    EXPECT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find(told, first + 1), std::string::npos) << "told more than once: " << err;
  }
}

// A folder on the way to the files the game writes, made a symbolic link: one
// that leads out of the game folder takes no write and no new folder, and the
// write fails naming the link; one to another folder inside the game folder,
// by a relative path or by an absolute one, serves as the folder would. So it
// is with the kernel's open beneath the game folder and with the walk that
// stands in for it where the kernel lacks it.
TEST(NotRegularFiles, FolderLinksOutOfTheGameFolderTakeNoWrite) {
  enum class ELink { kOut, kInsideRelative, kInsideAbsolute };
  struct SRestore {
    ~SRestore() { SetKernelBeneathOpen(true); }
  } restore;
  for (const bool kernel : {true, false}) {
    SetKernelBeneathOpen(kernel);
    const std::string how = kernel ? ", the kernel's open" : ", the walk";
    for (const std::string linked : {"sav", "chart", "chart/bak", "sav/chart1"}) {
      for (const ELink link : {ELink::kOut, ELink::kInsideRelative, ELink::kInsideAbsolute}) {
        const bool leadsOut = link == ELink::kOut;
        const std::string where = (leadsOut                          ? " leading out"
                                   : link == ELink::kInsideRelative ? " leading inside"
                                                                    : " leading inside by an absolute path") +
                                  how;
        const auto setUp = [&](COutside& outside, CTempGameFolder& folder) {
          for (const char* made : {"sav/chart1", "chart/bak"}) folder.MakeFolder(made);
          folder.Write("chart/chart1.xtx", "1800 @1 1 0 0");
          // The folder itself moves to where its link leads, all it holds with it.
          const std::string moved = leadsOut ? outside.Path() + "/moved" : "moved";
          std::string target = link == ELink::kInsideAbsolute ? folder.Path() + "/moved" : moved;
          if (link == ELink::kInsideRelative) {
            for (char c : linked) target = c == '/' ? "../" + target : target;
          }
          fs::rename(linked, moved);
          return symlink(target.c_str(), linked.c_str()) == 0;
        };
        const std::string why = linked + " is a link that leads out of the game folder";
        {
          SCOPED_TRACE(linked + where + ", folders made");
          COutside outside;
          CTempGameFolder folder;
          ASSERT_TRUE(setUp(outside, folder));
          const std::string before = outside.State();
          errno = 0;
          EXPECT_EQ(MakeGameFolder(linked), !leadsOut);
          if (leadsOut) {
            EXPECT_EQ(errno, EXDEV);
          }
          EXPECT_EQ(MakeGameFolder(linked + "/new"), !leadsOut);
          EXPECT_EQ(outside.State(), before);
        }
        for (const SWriter& w : Writers()) {
          if (std::string_view(w.path).substr(0, linked.size() + 1) != linked + "/") continue;
          SCOPED_TRACE(std::string(w.what) + " with " + linked + where);
          COutside outside;
          CTempGameFolder folder;
          ASSERT_TRUE(setUp(outside, folder));
          const std::string before = outside.State();
          ::testing::internal::CaptureStderr();
          const bool written = w.write();
          const std::string err = ::testing::internal::GetCapturedStderr();
          EXPECT_EQ(outside.State(), before) << "written outside the game folder";
          EXPECT_EQ(written, !leadsOut) << err;
          EXPECT_EQ(err.find(why) != std::string::npos, leadsOut) << err;
          if (!leadsOut) {
            EXPECT_EQ(EntryKind(w.path), "a file");
          }
        }
      }
    }
  }
}

// The save folder swapped again and again with a link to a folder outside the
// game folder while the game writes in it (each file's last steps on the
// writer thread) and makes folders there: whatever moment a swap falls on, the
// folder outside, which holds files of the same names, takes no write, no new
// entry and no removal. Both ways of opening the folder are tried, the
// kernel's and the walk. The rounds go on until the swaps have fallen between
// the writes many times over, however fast either side runs.
TEST(NotRegularFiles, AFolderSwappedForALinkMidWriteTakesNoWriteOutside) {
  constexpr int kRounds = 100;
  constexpr long kSwaps = 20000;
  struct SBackgroundWrites {
    SBackgroundWrites() { SetBackgroundWrites(true); }
    ~SBackgroundWrites() {
      FinishPendingWrites();
      SetBackgroundWrites(false);
      SetKernelBeneathOpen(true);
    }
  } background;
  const std::vector<SWriter> writers = InTheSaveFolder(Writers());
  for (const bool kernel : {true, false}) {
    SCOPED_TRACE(kernel ? "the kernel's open" : "the walk");
    SetKernelBeneathOpen(kernel);
    COutside outside;
    for (const SWriter& w : writers) {
      const fs::path file = fs::path(outside.Path()) / std::string_view(w.path).substr(4);
      fs::create_directories(file.parent_path());
      std::FILE* f = std::fopen(file.c_str(), "wb");
      ASSERT_TRUE(f && std::fputs(COutside::kKept, f) >= 0 && std::fclose(f) == 0);
    }
    const std::string before = outside.State();
    CTempGameFolder folder;
    folder.MakeFolder("sav/chart1");
    ASSERT_EQ(symlink(outside.Path().c_str(), "swap"), 0);
    testing::CFolderSwapper swapper(folder.Path() + "/sav", folder.Path() + "/swap");
    ::testing::internal::CaptureStderr();
    int rounds = 0;
    for (; rounds < kRounds || swapper.Swaps() < kSwaps; ++rounds) {
      for (const SWriter& w : writers) w.write();
      MakeGameFolder("sav\\made" + std::to_string(rounds % 8));
    }
    // The renames still on their way face the swaps as well.
    FinishPendingWrites();
    swapper.Stop();
    ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(swapper.Works()) << "the file system cannot exchange two names";
    EXPECT_EQ(outside.State(), before) << "after " << rounds << " rounds and " << swapper.Swaps() << " swaps";
  }
}

// A player's file whose bytes are kept aside before it is written over (a
// damaged system file, a chart layout backed up), made a symbolic link to a
// file outside the game folder: that file is neither read nor copied, and
// that is said; the link is kept as it stands, and the file outside stays as
// it was. A link to a file inside the game folder is copied as the file would
// be.
TEST(NotRegularFiles, CopiesTakeNoFileFromOutsideTheGameFolder) {
  const std::string damaged(100, 'x');
  struct SCase {
    const char* what;
    const char* path;  // the file copied
    const char* copy;  // where its copy goes
    std::function<bool()> write;  // reads the file, copies it and writes it anew
    const char* saidOutside;      // on stderr, when no copy is made
  } cases[] = {
      {"a damaged system file", "sav/sysfile2.sav", "sav/sysfile2.sav.bad",
       [] {
         auto f = MakeSystemFile();
         return f->Load(0) == 1 && f->Save(0) == 1;
       },
       "open error:sav\\sysfile2.sav (sav/sysfile2.sav is a link that leads out of the game folder)"},
      {"a chart layout backed up", "chart/chart1.xtx", "chart/bak/chart1_20250304_050000.bak",
       [] {
         SLocalTime backupTime;
         backupTime.year = 2025, backupTime.month = 3, backupTime.day = 4, backupTime.hour = 5;
         CChartData chart;
         chart.Load(0, 0, 3);
         chart.Backup(backupTime);
         return chart.Save();
       },
       "chart layout chart\\chart1.xtx is not backed up: chart/chart1.xtx is a link that leads out of the game folder"},
  };
  for (const SCase& c : cases) {
    for (const bool leadsOut : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (leadsOut ? ", a link leading out" : ", a link leading inside"));
      COutside outside;
      CTempGameFolder folder;
      for (const char* made : {"sav", "chart/bak"}) folder.MakeFolder(made);
      const std::string file = leadsOut ? outside.Path() + "/damaged" : folder.Path() + "/damaged";
      std::FILE* f = std::fopen(file.c_str(), "wb");
      ASSERT_TRUE(f && std::fputs(damaged.c_str(), f) >= 0 && std::fclose(f) == 0);
      ASSERT_EQ(symlink(file.c_str(), c.path), 0);
      const std::string before = outside.State();
      ::testing::internal::CaptureStderr();
      const bool written = c.write();
      const std::string err = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(outside.State(), before);
      EXPECT_EQ(written, !leadsOut) << err;
      if (leadsOut) {
        EXPECT_FALSE(folder.Exists(c.copy));
        EXPECT_NE(err.find(c.saidOutside), std::string::npos) << err;
        EXPECT_EQ(EntryKind(c.path), "a link");
      } else {
        EXPECT_EQ(folder.Read(c.copy), damaged) << err;
      }
    }
  }
}

// The chart's progress tables loaded, a part seen and both saved: whether the
// save went whole, and what then stands at the other table's name (the one of
// the seen parts, or of the passed links).
std::string LoadAndSaveProgress(bool seen) {
  CChartProgress p;
  p.Create({nullptr}, 1000);
  p.LoadSeenFile();
  p.LoadPassedFile();
  p.MarkSeen(3, 0);
  const std::string other = seen ? "sav/tsuka.dat" : "sav/mita.dat";
  const bool saved = p.SaveProgressFiles();
  return "saved " + std::to_string(saved) + ", " + other + " " + Kind(other);
}

// Each player's file the game reads and writes again, with something in its
// place that stands there but cannot be read: a start that reads it and a
// save afterwards leave it exactly as it was, the player is told which file
// could not be read and why (files read at start in a box; a save slot and a
// chart slot, read when the player picks them, refuse the load with the
// reason), and the owner's other file still saves.
void ExpectNeverWrittenOver(const std::vector<EKind>& kinds) {
  struct SCase {
    const char* what;
    const char* path;  // the host path
    const char* name;  // as boxes name it
    std::function<std::string()> startAndSave;
    const char* outcome;  // "%s": why the file could not be read
    bool box;
  };
  const SCase cases[] = {
      {"the system file", "sav/sysfile2.sav", "sav\\sysfile2.sav",
       [] {
         auto f = MakeSystemFile();
         const int load = f->Load(1);
         f->SetInt(CCommonSystemFile::kMusicVolumeOffset, 11);
         return "load " + std::to_string(load) + ", save " + std::to_string(f->Save(1)) + ", music volume " +
                std::to_string(f->GetInt(CCommonSystemFile::kMusicVolumeOffset));
       },
       "load 0, save 0, music volume 11", true},
      {"the seen parts", "sav/mita.dat", "sav\\mita.dat", [] { return LoadAndSaveProgress(true); },
       "saved 0, sav/tsuka.dat a file of 1000 bytes", true},
      {"the passed links", "sav/tsuka.dat", "sav\\tsuka.dat", [] { return LoadAndSaveProgress(false); },
       "saved 0, sav/mita.dat a file of 1000 bytes", true},
      {"the result table", "sav/result.sav", "sav\\result.sav",
       [] {
         CResultData r;
         r.Load();
         r.Set(0, 7);
         const int saved = r.Save();
         r.Release();
         return "save " + std::to_string(saved);
       },
       "save 0", true},
      {"a chart layout", "chart/chart1.xtx", "chart\\chart1.xtx",
       [] {
         CChartData chart;
         chart.Load(0, 0, 3);
         return "blocks " + std::to_string(chart.BlockCount()) + ", save " + std::to_string(chart.Save());
       },
       "blocks 0, save 0", true},
      {"a chart slot", "sav/chart1/slot5.dat", nullptr,
       [] {
         const std::string name = CChartSlotFile::FileName(5, 1000);
         std::vector<uint8_t> bytes;
         int error = 0;
         const bool read = CChartSlotFile::ReadBytes(name, &bytes, &error);
         const bool written = CChartSlotFile::Write(name, CChartSlotFile::Build(nullptr, nullptr, {}, {}));
         return "read " + std::to_string(read) + " (" + OpenErrorText(error) + "), write " + std::to_string(written);
       },
       "read 0 (%s), write 0", false},
      {"a save slot", "sav/data1.sav", nullptr,
       [] {
         CSaveSlotFile slot;
         std::string problem;
         bool absent = false;
         const bool read = slot.ReadSlot(1, nullptr, &problem, &absent);
         return std::string(read ? "read" : "refused") + (absent ? ", absent: " : ", present: ") + problem;
       },
       "refused, present: sav\\data1.sav could not be read: %s", false},
  };
  for (const SCase& c : cases) {
    for (EKind kind : kinds) {
      SCOPED_TRACE(std::string(c.what) + " as " + Named(kind));
      CTempGameFolder folder;
      folder.MakeFolder("sav");
      folder.MakeFolder("chart");
      ASSERT_TRUE(Place(kind, c.path));
      const std::string before = EntrySnapshot(c.path);
      std::optional<std::string> outcome = RunWithDeadline([&] {
        ::testing::internal::CaptureStderr();
        std::string result = c.startAndSave();
        ::testing::internal::GetCapturedStderr();
        for (const auto& box : folder.host.messageBoxes.Shown()) result += ", box " + Cp932ToUtf8Lossy(box.text);
        return result;
      });
      ASSERT_TRUE(outcome) << "the start did not end";
      const int error = kind == EKind::kFolder         ? EISDIR
                        : kind == EKind::kLinkLoop     ? ELOOP
                        : kind == EKind::kNoPermission ? EACCES
                        : kind == EKind::kDeviceLink   ? EXDEV
                                                       : EINVAL;
      std::string expected = c.outcome;
      if (const size_t at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, OpenErrorText(error));
      if (c.box) expected += ", box " + std::string(c.name) + "を読み込めませんでした(" +
                             Cp932ToUtf8Lossy(FileErrorCause(error)) + ")\nこのファイルには書き込まず、そのまま残します";
      EXPECT_EQ(*outcome, expected);
      EXPECT_EQ(EntrySnapshot(c.path), before);
      EXPECT_FALSE(folder.Exists(std::string(c.path) + ".bad"));
    }
  }
}

TEST(UnreadablePlayerFiles, AreNeverWrittenOver) {
  std::vector<EKind> kinds = Kinds();
  kinds.erase(kinds.begin());  // the missing file
  kinds.push_back(EKind::kFolder);
  kinds.push_back(EKind::kLinkLoop);
  ExpectNeverWrittenOver(kinds);
}

TEST(UnreadablePlayerFiles, WithoutReadPermissionAreNeverWrittenOver) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads a file without read permission";
  ExpectNeverWrittenOver({EKind::kNoPermission});
}

// The player's files the game reads, each read as the game reads it and
// saved again where the game saves it. The outcome names what was read: a
// value the file holds, or the default the game starts from without it.
struct SPlayerFile {
  const char* what;
  const char* path;    // its host path
  const char* folder;  // the folder on its way that a folder link replaces
  const char* name;    // as its box names it; null: no box (a save slot's reader refuses it with the reason)
  std::function<void(CTempGameFolder&)> make;  // puts the file at its path
  std::function<std::string()> readAndSave;
  const char* asRead;   // the outcome when the file is read
  const char* notRead;  // the outcome when it is not
};

std::string SaveSlotRead(int slot) {
  CSaveSlotFile file;
  std::string problem;
  if (!file.ReadSlot(slot, nullptr, &problem)) return "refused: " + problem;
  return "read, number " + std::to_string(file.GameStatusInt(game_status::kSpecialNumber));
}

void MakeSaveSlot(int slot) {
  CSaveSlotFile file;
  file.SetGameStatusInt(game_status::kSavedMode, 1);
  file.SetGameStatusInt(game_status::kSpecialNumber, 7);
  if (!file.WriteSlot(slot)) std::abort();
}

std::string ProgressReadAndSave(bool seen) {
  CChartProgress p;
  p.Create({nullptr}, 1000);
  p.LoadSeenFile();
  p.LoadPassedFile();
  const int first = seen ? p.Seen()[0] : p.Passed()[0];
  return (seen ? "seen " : "passed ") + std::to_string(first) + ", save " + std::to_string(p.SaveProgressFiles());
}

std::vector<SPlayerFile> PlayerFiles() {
  const auto systemFile = [](CTempGameFolder&) {
    auto f = MakeSystemFile();
    f->SetDefault();
    f->SetInt(CCommonSystemFile::kMusicVolumeOffset, 11);
    if (f->Save(0) != 1) std::abort();
  };
  const auto musicVolume = [](bool save) {
    auto f = MakeSystemFile();
    f->Load(1);
    std::string outcome = "music volume " + std::to_string(f->GetInt(CCommonSystemFile::kMusicVolumeOffset));
    return save ? outcome + ", save " + std::to_string(f->Save(1)) : outcome;
  };
  std::vector<SPlayerFile> files = {
      {"the system file", "sav/sysfile2.sav", "sav", "sav\\sysfile2.sav", systemFile,
       [=] { return musicVolume(true); }, "music volume 11, save 1", "music volume 90, save 0"},
      {"the shipped system file", "sav/sysfile2.org", "sav", nullptr,
       [=](CTempGameFolder& folder) {
         systemFile(folder);
         std::filesystem::rename("sav/sysfile2.sav", "sav/sysfile2.org");
       },
       [=] { return musicVolume(false); }, "music volume 11", "music volume 90"},
      {"a save slot", "sav/data1.sav", "sav", nullptr, [](CTempGameFolder&) { MakeSaveSlot(1); },
       [] { return SaveSlotRead(1); }, "read, number 7",
       "refused: sav\\data1.sav could not be read: it lies behind a link that leads out of the game folder"},
      {"the quick slot", "sav/data0.sav", "sav", nullptr, [](CTempGameFolder&) { MakeSaveSlot(0); },
       [] { return SaveSlotRead(0); }, "read, number 7",
       "refused: sav\\data0.sav could not be read: it lies behind a link that leads out of the game folder"},
      {"the seen parts", "sav/mita.dat", "sav", "sav\\mita.dat",
       [](CTempGameFolder& folder) { folder.Write("sav/mita.dat", std::string(1000, '\1')); },
       [] { return ProgressReadAndSave(true); }, "seen 1, save 1", "seen 0, save 0"},
      {"the passed links", "sav/tsuka.dat", "sav", "sav\\tsuka.dat",
       [](CTempGameFolder& folder) { folder.Write("sav/tsuka.dat", std::string(1000, '\1')); },
       [] { return ProgressReadAndSave(false); }, "passed 1, save 1", "passed 0, save 0"},
      {"the result table", "sav/result.sav", "sav", "sav\\result.sav",
       [](CTempGameFolder& folder) { folder.Write("sav/result.sav", std::string(4096, '\2')); },
       [] {
         CResultData r;
         r.Load();
         return "result " + std::to_string(r.Get(0)) + ", save " + std::to_string(r.Save());
       },
       "result 33686018, save 1", "result 0, save 0"},
      {"a chart slot", "sav/chart1/slot5.dat", "sav/chart1", nullptr,
       [](CTempGameFolder& folder) { folder.Write("sav/chart1/slot5.dat", "slot bytes"); },
       [] {
         const std::string name = CChartSlotFile::FileName(5, 1000);
         std::vector<uint8_t> bytes;
         const bool read = CChartSlotFile::ReadBytes(name, &bytes);
         const bool written = CChartSlotFile::Write(name, CChartSlotFile::Build(nullptr, nullptr, {}, {}));
         return "read " + std::to_string(read) + ", " + std::to_string(bytes.size()) + " bytes, save " +
                std::to_string(written);
       },
       "read 1, 10 bytes, save 1", "read 0, 0 bytes, save 0"},
      {"a chart layout", "chart/chart1.xtx", "chart", "chart\\chart1.xtx",
       [](CTempGameFolder& folder) { folder.Write("chart/chart1.xtx", "1800 @1 1 0 0"); },
       [] {
         CChartData chart;
         chart.Load(0, 0, 3);
         return "blocks " + std::to_string(chart.BlockCount()) + ", save " + std::to_string(chart.Save());
       },
       "blocks 1, save 1", "blocks 0, save 0"},
  };
  return files;
}

// Each player's file the game reads, behind a symbolic link at its name or at
// a folder on its way: one that leads out of the game folder (by an absolute
// path or a relative one that climbs out) is not followed, so nothing of the
// file there is read, parsed or copied in; the player is told which file
// could not be read and why, the link is kept as it stands and the file
// outside stays as it was. A link to another folder of the game folder, by a
// relative or an absolute path, reads as the file itself would.
TEST(UnreadablePlayerFiles, BehindALinkLeadingOutAreNotRead) {
  enum class ELink { kOutAbsolute, kOutRelative, kInsideRelative, kInsideAbsolute };
  const std::string why = Cp932ToUtf8Lossy(FileErrorCause(EXDEV));
  for (const SPlayerFile& file : PlayerFiles()) {
    for (const bool atFolder : {false, true}) {
      for (const ELink how : {ELink::kOutAbsolute, ELink::kOutRelative, ELink::kInsideRelative, ELink::kInsideAbsolute}) {
        const bool leadsOut = how == ELink::kOutAbsolute || how == ELink::kOutRelative;
        const bool relative = how == ELink::kOutRelative || how == ELink::kInsideRelative;
        const std::string linked = atFolder ? file.folder : file.path;
        SCOPED_TRACE(std::string(file.what) + ", a link at " + linked + (leadsOut ? " leading out" : " leading inside") +
                     (relative ? " by a relative path" : " by an absolute path"));
        COutside outside;
        CTempGameFolder folder;
        for (const char* made : {"sav/chart1", "chart", "elsewhere"}) folder.MakeFolder(made);
        file.make(folder);
        const fs::path target = fs::path(leadsOut ? outside.Path() : folder.Path() + "/elsewhere") /
                                fs::path(linked).filename();
        fs::rename(linked, target);
        const fs::path linkFolder = fs::absolute(linked).parent_path();
        ASSERT_EQ(symlink((relative ? fs::relative(target, linkFolder) : target).c_str(), linked.c_str()), 0);
        const std::string before = outside.State();
        ::testing::internal::CaptureStderr();
        const std::string outcome = file.readAndSave();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(outcome, leadsOut ? file.notRead : file.asRead) << err;
        EXPECT_EQ(outside.State(), before);
        if (!leadsOut) continue;
        EXPECT_EQ(EntryKind(linked), "a link");
        if (!file.name) continue;
        const std::string told = std::string(file.name) + "を読み込めませんでした(" + why +
                                 ")\nこのファイルには書き込まず、そのまま残します";
        std::string boxes;
        for (const auto& box : folder.host.messageBoxes.Shown()) boxes += Cp932ToUtf8Lossy(box.text) + "|";
        EXPECT_EQ(boxes, told + "|");
      }
    }
  }
}

// The player's own save folder, under the documents folder, is the player's
// to arrange: a link at a file's name there is read wherever it leads.
TEST(UnreadablePlayerFiles, UnderThePlayersOwnFolderAreReadThroughAnyLink) {
  COutside outside;
  CTempGameFolder folder;
  folder.host.folders.documents = folder.Path() + "/docs";
  SetSaveFolderType(1);
  MakeSaveFolderName();
  CreateSaveFolders();
  auto written = MakeSystemFile();
  written->SetDefault();
  written->SetInt(CCommonSystemFile::kMusicVolumeOffset, 11);
  ASSERT_EQ(written->Save(0), 1);
  const std::string own = folder.Path() + "/docs/sav/sysfile2.sav", elsewhere = outside.Path() + "/sysfile2.sav";
  fs::rename(own, elsewhere);
  ASSERT_EQ(symlink(elsewhere.c_str(), own.c_str()), 0);
  auto read = MakeSystemFile();
  EXPECT_EQ(read->Load(1), 1);
  EXPECT_EQ(read->GetInt(CCommonSystemFile::kMusicVolumeOffset), 11);
  EXPECT_TRUE(folder.host.messageBoxes.Shown().empty());
}

// What an outcome of SPlayerFile::readAndSave says was read.
std::string ReadPart(const std::string& outcome) { return outcome.substr(0, outcome.find(", save")); }

// The save folder swapped again and again with a link to a folder outside the
// game folder while the game reads the player's files in it (and saves them
// again): whatever moment a swap falls on, nothing of the files outside,
// which have the same names and hold values of their own, is read. Each round
// starts with the game's own save folder empty, so that every file (the
// shipped system file too) is looked for anew. Both ways of opening the
// folder are tried, the kernel's and the walk. The rounds go on until the
// swaps have fallen between the reads many times over, however fast either
// side runs.
TEST(UnreadablePlayerFiles, AFolderSwappedForALinkMidReadGivesNothingOfItsFiles) {
  constexpr int kRounds = 40;
  constexpr long kSwaps = 20000;
  struct SRestore {
    ~SRestore() { SetKernelBeneathOpen(true); }
  } restore;
  const std::vector<SPlayerFile> files = InTheSaveFolder(PlayerFiles());
  for (const bool kernel : {true, false}) {
    SCOPED_TRACE(kernel ? "the kernel's open" : "the walk");
    SetKernelBeneathOpen(kernel);
    COutside outside;
    CTempGameFolder folder;
    folder.MakeFolder("sav/chart1");
    // The files outside are written as the game writes them, then moved
    // there; the shipped system file first, as its making takes the name of
    // the system file.
    for (auto file = files.rbegin(); file != files.rend(); ++file) file->make(folder);
    fs::rename("sav", outside.Path() + "/sav");
    folder.MakeFolder("sav/chart1");
    ASSERT_EQ(symlink((outside.Path() + "/sav").c_str(), "swap"), 0);
    // The game's own save folder, wherever the swaps put its name.
    const int own = open("sav", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(own, 0);
    const fs::path ownPath = "/proc/self/fd/" + std::to_string(own);
    testing::CFolderSwapper swapper(folder.Path() + "/sav", folder.Path() + "/swap");
    ::testing::internal::CaptureStderr();
    std::map<std::string, int> taken;
    int rounds = 0;
    for (; rounds < kRounds || swapper.Swaps() < kSwaps; ++rounds) {
      for (const fs::path& made : {ownPath, ownPath / "chart1"}) {
        for (const auto& entry : fs::directory_iterator(made)) {
          if (!entry.is_directory()) fs::remove(entry.path());
        }
      }
      for (const SPlayerFile& file : files) {
        if (ReadPart(file.readAndSave()) == ReadPart(file.asRead)) ++taken[file.what];
      }
    }
    swapper.Stop();
    ::testing::internal::GetCapturedStderr();
    close(own);
    ASSERT_TRUE(swapper.Works()) << "the file system cannot exchange two names";
    std::string read;
    for (const auto& [what, count] : taken) read += what + " " + std::to_string(count) + " times; ";
    EXPECT_EQ(read, "") << "after " << rounds << " rounds and " << swapper.Swaps() << " swaps";
  }
}

// A file at the name of one the game writes that its owner may not write (the
// player made it read-only, mode 0444): no writer of the game replaces it or
// writes into it, whoever runs the game (the superuser too), and it keeps its
// bytes and its mode.
TEST(ReadOnlyPlayerFiles, NoWriterReplacesOne) {
  for (const SWriter& w : Writers()) {
    if (!w.gamesFile) continue;
    SCOPED_TRACE(w.what);
    CTempGameFolder folder;
    for (const char* made : {"sav/chart1", "chart/bak"}) folder.MakeFolder(made);
    if (std::string(w.path) != "chart/chart1.xtx") folder.Write("chart/chart1.xtx", "1800 @1 1 0 0");
    folder.Write(w.path, COutside::kKept);
    ASSERT_EQ(chmod(w.path, 0444), 0);
    ::testing::internal::CaptureStderr();
    const bool written = w.write();
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (w.replacesLink) {
      EXPECT_FALSE(written);
    }
    EXPECT_EQ(folder.Read(w.path), COutside::kKept) << err;
    struct stat st {};
    ASSERT_EQ(lstat(w.path, &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(EntryKind(std::string(w.path) + ".tmp"), "absent");
  }
}

// Each player's file the game reads and writes again, made read-only by the
// player: it is read as it stands, the player is told once that it is kept
// as it is (files read at start in a box), no save of the session writes over
// it, and the owner's other file still saves. A save slot's write fails with
// the cause, which the save screens show.
TEST(ReadOnlyPlayerFiles, AreReadToldOnceAndKept) {
  const auto systemFile = [] {
    auto f = MakeSystemFile();
    f->SetDefault();
    f->SetInt(CCommonSystemFile::kMusicVolumeOffset, 11);
    f->Save(0);
  };
  const struct {
    const char* what;
    const char* path;
    const char* name;  // as boxes name it; null: no box
    std::function<void(CTempGameFolder&)> prepare;
    std::function<std::string()> startAndSave;
    const char* outcome;
  } cases[] = {
      {"the system file", "sav/sysfile2.sav", "sav\\sysfile2.sav", [&](CTempGameFolder&) { systemFile(); },
       [] {
         auto f = MakeSystemFile();
         const int load = f->Load(1);
         const int32_t read = f->GetInt(CCommonSystemFile::kMusicVolumeOffset);
         f->SetInt(CCommonSystemFile::kMusicVolumeOffset, 12);
         return "load " + std::to_string(load) + ", music volume " + std::to_string(read) + ", save " +
                std::to_string(f->Save(1));
       },
       "load 1, music volume 11, save 0"},
      {"the seen parts", "sav/mita.dat", "sav\\mita.dat",
       [](CTempGameFolder& folder) { folder.Write("sav/mita.dat", std::string(1000, '\1')); },
       [] { return LoadAndSaveProgress(true); }, "saved 0, sav/tsuka.dat a file of 1000 bytes"},
      {"the passed links", "sav/tsuka.dat", "sav\\tsuka.dat",
       [](CTempGameFolder& folder) { folder.Write("sav/tsuka.dat", std::string(1000, '\1')); },
       [] { return LoadAndSaveProgress(false); }, "saved 0, sav/mita.dat a file of 1000 bytes"},
      {"the result table", "sav/result.sav", "sav\\result.sav",
       [](CTempGameFolder& folder) { folder.Write("sav/result.sav", std::string(4096, '\2')); },
       [] {
         CResultData r;
         r.Load();
         const int32_t read = r.Get(0);
         r.Set(0, 7);
         const int saved = r.Save();
         r.Release();
         return "result " + std::to_string(read) + ", save " + std::to_string(saved);
       },
       "result 33686018, save 0"},
      {"a chart layout", "chart/chart1.xtx", "chart\\chart1.xtx",
       [](CTempGameFolder& folder) { folder.Write("chart/chart1.xtx", "1800 @1 1 0 0"); },
       [] {
         CChartData chart;
         chart.Load(0, 0, 3);
         return "blocks " + std::to_string(chart.BlockCount()) + ", save " + std::to_string(chart.Save());
       },
       "blocks 1, save 0"},
      {"a chart slot", "sav/chart1/slot5.dat", nullptr,
       [](CTempGameFolder&) {
         CChartSlotFile::Write(CChartSlotFile::FileName(5, 1000), CChartSlotFile::Build(nullptr, nullptr, {}, {}));
       },
       [] {
         const std::string name = CChartSlotFile::FileName(5, 1000);
         std::vector<uint8_t> bytes;
         int error = 0;
         const bool read = CChartSlotFile::ReadBytes(name, &bytes, &error);
         const bool written = CChartSlotFile::Write(name, CChartSlotFile::Build(nullptr, nullptr, {}, {}));
         return "read " + std::to_string(read) + ", write " + std::to_string(written);
       },
       "read 1, write 0"},
      {"a save slot", "sav/data1.sav", nullptr, [](CTempGameFolder&) { CSaveSlotFile().WriteSlot(1); },
       [] {
         std::string cause;
         const bool written = CSaveSlotFile().WriteSlot(1, nullptr, {}, &cause);
         return "write " + std::to_string(written) + " (" + Cp932ToUtf8Lossy(cause) + ")";
       },
       "write 0 (前のファイルを置き換えられませんでした(ファイルが読み取り専用です))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTempGameFolder folder;
    for (const char* made : {"sav/chart1", "chart"}) folder.MakeFolder(made);
    c.prepare(folder);
    ASSERT_EQ(chmod(c.path, 0444), 0);
    const std::string before = EntrySnapshot(c.path);
    ::testing::internal::CaptureStderr();
    std::string outcome = c.startAndSave();
    ::testing::internal::GetCapturedStderr();
    for (const auto& box : folder.host.messageBoxes.Shown()) outcome += ", box " + Cp932ToUtf8Lossy(box.text);
    std::string expected = c.outcome;
    if (c.name) expected += ", box " + std::string(c.name) + "は読み取り専用です\nこのファイルには書き込まず、そのまま残します";
    EXPECT_EQ(outcome, expected);
    EXPECT_EQ(EntrySnapshot(c.path), before);
    EXPECT_FALSE(folder.Exists(std::string(c.path) + ".bad"));
  }
}

// A chart layout is written only from the edit mode: a read-only one (a game
// copied read-only from its disc) is read without a word and told once, when
// the edit mode would save it.
TEST(ReadOnlyPlayerFiles, AChartLayoutIsToldWhenTheEditModeWouldSaveIt) {
  CTempGameFolder folder;
  folder.MakeFolder("chart");
  folder.Write("chart/chart1.xtx", "1800 @1 1 0 0");
  ASSERT_EQ(chmod("chart/chart1.xtx", 0444), 0);
  const auto& boxes = folder.host.messageBoxes.Shown();
  ::testing::internal::CaptureStderr();
  CChartData chart;
  chart.Load(0, 0, 3);
  EXPECT_EQ(chart.BlockCount(), 1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(chart.Save());
  EXPECT_FALSE(chart.Save());
  ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(Cp932ToUtf8Lossy(boxes[0].text), "chart\\chart1.xtxは読み取り専用です\nこのファイルには書き込まず、そのまま残します");
  EXPECT_EQ(folder.Read("chart/chart1.xtx"), "1800 @1 1 0 0");
}

}  // namespace
}  // namespace tsumugi
