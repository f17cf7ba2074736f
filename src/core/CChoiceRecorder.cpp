#include "core/CChoiceRecorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/FixedTexts.h"
#include "data/CPendingWrites.h"
#include "data/FileOpen.h"
#include "host/Host.h"

namespace tsumugi {

CChoiceRecorder::CChoiceRecorder() {
  firstTable = new int32_t[kCapacity]();
  secondTable = new int32_t[kCapacity]();
  // Without a clock there is no time to stamp; the tables are still usable.
  if (IClock* clock = Host().clock) AppendToLog(kChoiceLogName, ChoiceLogDateLine(clock->LocalTime()));
}

CChoiceRecorder::~CChoiceRecorder() { Release(); }

void CChoiceRecorder::Release() {
  delete[] secondTable;
  secondTable = nullptr;
  delete[] firstTable;
  firstTable = nullptr;
}

int CChoiceRecorder::Record(int32_t firstValue, int32_t choice) {
  // The count is a public field the choice screen may also move: never trust it
  // as an index.
  if (!firstTable || !secondTable || count < 0 || count >= kCapacity || count >= capacity) return 0;
  firstTable[count] = firstValue;
  secondTable[count] = choice;
  ++count;
  return 1;
}

bool CChoiceRecorder::WriteChoices() const {
  std::string text = "\r\nSELECT:";
  const int32_t n = secondTable ? (count < 0 ? 0 : (count > kCapacity ? kCapacity : count)) : 0;
  for (int32_t i = 0; i < n; ++i) {
    char item[24];
    std::snprintf(item, sizeof item, "-[%d] ", static_cast<int>(static_cast<int64_t>(secondTable[i]) + 1));
    text += item;
  }
  return AppendToLog(kChoiceLogName, text);
}

std::string ChoiceLogDateLine(const SLocalTime& time) {
  char line[128];
  const int n = std::snprintf(line, sizeof line, FixedText(EFixedText::kChoiceLogDate).c_str(), time.year,
                              time.month, time.day, time.hour, time.minute, time.second);
  return n > 0 ? std::string(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1)
               : std::string();
}

bool AppendToLog(const char* nameCp932, const std::string& bytes) {
  if (!nameCp932) return false;
  // Opened in its held folder; a link at the name, a file with other names
  // (hard links) and a read-only file are refused, and said so.
  UniqueFile f(OpenFile(nameCp932, "ab"));
  if (!f) return false;
  const int fd = fileno(f.get());
  struct stat st {};
  const bool measured = fstat(fd, &st) == 0;
  // Straight to the descriptor: nothing is left in a stream's buffer to be
  // written after a failure has been taken back.
  for (size_t at = 0; at < bytes.size();) {
    const ssize_t wrote = write(fd, bytes.data() + at, bytes.size() - at);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      const int error = wrote < 0 ? errno : EIO;
      // A full disk or a size limit part way: the log is cut back to its old
      // end rather than left with half a line.
      if (measured) (void)ftruncate(fd, st.st_size);
      CPendingWrites::SayFailed(nameCp932, "appending", error);
      return false;
    }
    at += static_cast<size_t>(wrote);
  }
  return true;
}

}  // namespace tsumugi
