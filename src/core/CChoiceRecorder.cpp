#include "core/CChoiceRecorder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "base/FixedTexts.h"
#include "data/AtomicFile.h"
#include "data/CPendingWrites.h"
#include "data/HostPath.h"
#include "host/Host.h"

namespace tsumugi {

CChoiceRecorder::CChoiceRecorder() {
  firstTable = new int32_t[kCapacity]();
  secondTable = new int32_t[kCapacity]();
  // Without a clock there is no time to stamp; the tables are still usable.
  if (IClock* clock = Host().clock) AppendFileAtomically(kChoiceLogName, ChoiceLogDateLine(clock->LocalTime()));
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
  return AppendFileAtomically(kChoiceLogName, text);
}

std::string ChoiceLogDateLine(const SLocalTime& time) {
  char line[128];
  const int n = std::snprintf(line, sizeof line, FixedText(EFixedText::kChoiceLogDate).c_str(), time.year,
                              time.month, time.day, time.hour, time.minute, time.second);
  return n > 0 ? std::string(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1)
               : std::string();
}

bool AppendFileAtomically(const char* nameCp932, const std::string& bytes) {
  if (!nameCp932) return false;
  std::string contents;
  // A missing file is a new, empty log; an existing one that cannot be read
  // whole is kept as it is rather than replaced by a shorter one. A link at
  // the name is never read through: what it points to is no log of the game's
  // and must not be copied into the folder. Nor is a file with other names
  // (hard links), which may be anyone's file anywhere on the disk.
  if (std::optional<std::string> path = ResolveHostPath(nameCp932, EPathUse::kPlayerData, EPathMode::kExisting)) {
    FILE* f = OpenHostFileToCopy(*path, false);
    if (!f) {
      if (errno == ELOOP) CPendingWrites::SayFailed(nameCp932, "reading the old contents", ELOOP);
      return false;
    }
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || st.st_nlink > 1) {
      std::fclose(f);
      SayHasOtherNames(*path);
      return false;
    }
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) contents.append(buffer, got);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return false;
  }
  contents += bytes;
  return WriteFileAtomically(nameCp932, contents.data(), contents.size());
}

}  // namespace tsumugi
