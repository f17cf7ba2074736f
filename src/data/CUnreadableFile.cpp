#include "data/CUnreadableFile.h"

#include <cstdio>

#include "base/Cp932.h"
#include "base/ErrorReport.h"
#include "base/FixedTexts.h"
#include "base/RegularFile.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"

namespace tsumugi {
namespace {

// The fixed text with its two "%s" replaced in turn.
std::string Filled(const std::string& text, std::string_view first, std::string_view second) {
  std::string out;
  size_t from = 0;
  for (std::string_view value : {first, second}) {
    const size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    out.append(text, from, at - from);
    out += value;
    from = at + 2;
  }
  out.append(text, from, std::string::npos);
  return out;
}

}  // namespace

bool CUnreadableFile::Note(std::string_view nameCp932, int error, bool tellPlayer) {
  name_ = NameForMessages(nameCp932);
  error_ = error == 0 || IsMissingFileError(error) ? 0 : error;
  if (error_ == 0) return false;
  // The system's text is ASCII in the C locale; another locale's text that
  // has no code page 932 form is shown as the errno.
  std::optional<std::string> why = Utf8ToCp932(OpenErrorText(error_));
  const std::string text = Filled(FixedText(EFixedText::kPlayerFileUnreadable), name_,
                                  why ? *why : "errno " + std::to_string(error_));
  if (tellPlayer) {
    ReportError(text, "Error", EErrorReportIcon::kWarning);
  } else {
    WriteErrorReportLine(text, "Error");
  }
  return true;
}

bool CUnreadableFile::LeaveOutSave() const {
  if (error_ == 0) return false;
  std::fprintf(stderr, "%s is not saved: it could not be read (%s), and it is left as it is\n",
               Cp932ToUtf8Lossy(name_).c_str(), OpenErrorText(error_));
  return true;
}

}  // namespace tsumugi
