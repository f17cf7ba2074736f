/*
 * Remembers why a player's file must not be overwritten, and turns that into messages and a veto
 * on saving. Note records the outcome of a read, NoteNotKept a copy that failed, and LeaveOutSave
 * is asked before a save and returns true while a mark stands. The three marks (error, read-only,
 * copy not kept) share one name, the one noted last.
 */
#include "data/CUnreadableFile.h"

#include <cerrno>
#include <cstdio>

#include "base/Cp932.h"
#include "base/ErrorReport.h"
#include "base/FixedTexts.h"
#include "base/RegularFile.h"
#include "base/Text.h"
#include "data/AtomicFile.h"
#include "data/FileOpen.h"
#include "data/HostPath.h"
#include "data/SaveFolder.h"

namespace tsumugi {
namespace {

std::string ReadOnlyText(const std::string& name) {
  return FillTexts(FixedText(EFixedText::kPlayerFileReadOnly), {name});
}

}  // namespace

bool CUnreadableFile::Note(std::string_view nameCp932, int error, bool tellPlayer, bool tellReadOnlyNow) {
  name_ = NameForMessages(nameCp932);
  // A new read outcome replaces a mark set by NoteNotKept.
  notKept_ = false;
  error_ = error == 0 || IsMissingFileError(error) ? 0 : error;
  readOnly_ = error == 0 && IsReadOnlyPlayerFile(std::string(nameCp932).c_str());
  // False for a read-only file not announced now, which leaves the message to the first
  // LeaveOutSave.
  readOnlyTold_ = readOnly_ && tellReadOnlyNow;
  std::string text;
  if (readOnly_) {
    if (!tellReadOnlyNow) return true;
    text = ReadOnlyText(name_);
  } else if (error_ != 0) {
    text = FillTexts(FixedText(EFixedText::kPlayerFileUnreadable), {name_, FileErrorCause(error_)});
  } else {
    return false;
  }
  // A player told at start that the save folder leads out of the game folder
  // knows that nothing in it is read or saved: its files are not told one by one.
  const std::string saveFolder = std::string(GetSaveFolderName()) + '\\';
  // The prefix includes the backslash, so a folder whose name merely starts like the save folder's
  // does not match. Only the box is dropped; the report line is still written.
  if (error_ == EXDEV && SaveFolderLeadsOutside() && nameCp932.substr(0, saveFolder.size()) == saveFolder) {
    tellPlayer = false;
  }
  if (tellPlayer) {
    ReportError(text, "Error", EErrorReportIcon::kWarning);
  } else {
    WriteErrorReportLine(text, "Error");
  }
  return true;
}

void CUnreadableFile::NoteNotKept(std::string_view nameCp932, std::string_view copyCp932, const SWriteCause& cause) {
  name_ = NameForMessages(nameCp932);
  notKept_ = true;
  const std::string copy = NameForMessages(copyCp932);
  std::fprintf(stderr, "no whole copy of %s could be kept as %s (%s): it is left as it is, and not saved\n",
               Cp932ToUtf8Lossy(name_).c_str(), Cp932ToUtf8Lossy(copy).c_str(), cause.text.c_str());
  ReportError(FillTexts(FixedText(EFixedText::kPlayerFileNotKept), {name_, copy, cause.told}), "Error",
              EErrorReportIcon::kWarning);
}

bool CUnreadableFile::LeaveOutSave() const {
  // Read-only is tested first, so it gives the reason when several marks are set. The box appears
  // once, the stderr line at each save left out.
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
