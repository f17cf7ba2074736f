#include "data/CUnreadableFile.h"

#include <cstdio>

#include "base/Cp932.h"
#include "base/ErrorReport.h"
#include "base/FixedTexts.h"
#include "base/RegularFile.h"
#include "base/Text.h"
#include "data/AtomicFile.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"

namespace tsumugi {
namespace {

std::string ReadOnlyText(const std::string& name) {
  return FillTexts(FixedText(EFixedText::kPlayerFileReadOnly), {name});
}

}  // namespace

bool CUnreadableFile::Note(std::string_view nameCp932, int error, bool tellPlayer, bool tellReadOnlyNow) {
  name_ = NameForMessages(nameCp932);
  notKept_ = false;
  error_ = error == 0 || IsMissingFileError(error) ? 0 : error;
  readOnly_ = error == 0 && IsReadOnlyPlayerFile(std::string(nameCp932).c_str());
  readOnlyTold_ = readOnly_ && tellReadOnlyNow;
  std::string text;
  if (readOnly_) {
    if (!tellReadOnlyNow) return true;
    text = ReadOnlyText(name_);
  } else if (error_ != 0) {
    // The system's text is ASCII in the C locale; another locale's text that
    // has no code page 932 form is shown as the errno.
    std::optional<std::string> why = Utf8ToCp932(OpenErrorText(error_));
    const std::string reason = why ? *why : "errno " + std::to_string(error_);
    text = FillTexts(FixedText(EFixedText::kPlayerFileUnreadable), {name_, reason});
  } else {
    return false;
  }
  if (tellPlayer) {
    ReportError(text, "Error", EErrorReportIcon::kWarning);
  } else {
    WriteErrorReportLine(text, "Error");
  }
  return true;
}

void CUnreadableFile::NoteNotKept(std::string_view nameCp932, std::string_view copyCp932, const std::string& cause) {
  name_ = NameForMessages(nameCp932);
  notKept_ = true;
  const std::string copy = NameForMessages(copyCp932);
  std::fprintf(stderr, "no whole copy of %s could be kept as %s (%s): it is left as it is, and not saved\n",
               Cp932ToUtf8Lossy(name_).c_str(), Cp932ToUtf8Lossy(copy).c_str(), cause.c_str());
  ReportError(FillTexts(FixedText(EFixedText::kPlayerFileNotKept), {name_, copy}), "Error",
              EErrorReportIcon::kWarning);
}

bool CUnreadableFile::LeaveOutSave() const {
  if (readOnly_) {
    if (!readOnlyTold_) {
      readOnlyTold_ = true;
      ReportError(ReadOnlyText(name_), "Error", EErrorReportIcon::kWarning);
    }
    std::fprintf(stderr, "%s is not saved: it is read-only, and it is left as it is\n",
                 Cp932ToUtf8Lossy(name_).c_str());
    return true;
  }
  if (notKept_) {
    std::fprintf(stderr, "%s is not saved: no whole copy of it could be kept, and it is left as it is\n",
                 Cp932ToUtf8Lossy(name_).c_str());
    return true;
  }
  if (error_ == 0) return false;
  std::fprintf(stderr, "%s is not saved: it could not be read (%s), and it is left as it is\n",
               Cp932ToUtf8Lossy(name_).c_str(), OpenErrorText(error_));
  return true;
}

}  // namespace tsumugi
