// The script machine: construction, loading, tables and texts, the error ring
// and the state the runner and the save glue read and set.
#include "script/CScript.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/ByteOrder.h"
#include "base/Cp932.h"
#include "base/TextCut.h"
#include "data/FileOpen.h"
#include "script/CScriptCallBack.h"

namespace tsumugi {

CScript::CScript(CScriptCallBack* callback, int32_t capacityWords) : callback_(callback) {
  if (capacityWords == -1) capacityWords = kDefaultCapacity;
  if (capacityWords > 0) {
    code_ = new (std::nothrow) uint32_t[static_cast<size_t>(capacityWords)];
    capacity_ = code_ ? capacityWords : 0;
  }
}

CScript::~CScript() { Release(); }

void CScript::Release() {
  delete[] code_;
  code_ = nullptr;
  capacity_ = 0;
  Unload();
}

void CScript::Unload() {
  ++generation_;
  loaded_ = 0;
  length_ = 0;
  position_ = 0;
  depth_ = 0;
  name_[0] = '\0';
  messageTable_ = stringTable_ = constantTable_ = 0;
  header4_ = header6_ = firstSceneLabel_ = 0;
  gosubSiteTable_ = userCommandResumeTable_ = scriptCallResumeTable_ = 0;
  labelCount_ = labelTable_ = 0;
}

int CScript::LoadScript(const char* name) {
  position_ = 0;
  depth_ = 0;
  if (!name) return 0;
  if (loaded_ && Cp932EqualsNoCase(name, name_)) return 1;

  int64_t size = -1;
  UniqueFile file(OpenPackedFile(name, "rb", &size));
  if (!file) {
    std::snprintf(work_, sizeof work_, "Script File not found:%s", name);
    AddError(work_);
    return 0;
  }
  if (size < 0 || size > kMaxFileBytes) {
    std::snprintf(work_, sizeof work_, "Script File too large:%s", name);
    AddError(work_);
    return 0;
  }
  // The buffer grows when the file's bytes outnumber its words, with room to
  // spare, and never shrinks.
  if (size > capacity_) {
    const int64_t words = ((size + 3) / 4 + 2047) / 1024 * 1024;
    uint32_t* grown = new (std::nothrow) uint32_t[static_cast<size_t>(words)];
    if (!grown) {
      std::snprintf(work_, sizeof work_, "Script memory error:%s", name);
      AddError(work_);
      return 0;
    }
    delete[] code_;
    code_ = grown;
    capacity_ = static_cast<int32_t>(words);
    Unload();  // the old code is gone with its buffer
  }
  const int32_t length = static_cast<int32_t>((size + 3) / 4);
  if (length > 0) code_[length - 1] = 0;  // the bytes past the file's end read as 0
  const size_t got = size > 0 ? std::fread(code_, 1, static_cast<size_t>(size), file.get()) : 0;
  file.reset();
  if (got != static_cast<size_t>(size)) {
    Unload();
    std::snprintf(work_, sizeof work_, "Script File read error:%s", name);
    AddError(work_);
    return 0;
  }
  if constexpr (std::endian::native != std::endian::little) {
    for (int32_t i = 0; i < length; ++i) {
      code_[i] = static_cast<uint32_t>(ReadLE32(reinterpret_cast<const uint8_t*>(code_ + i)));
    }
  }
  spt::UnscrambleWords(code_, static_cast<size_t>(length));

  ++generation_;
  length_ = length;
  loaded_ = 1;
  position_ = 0;
  depth_ = 0;
  CopyCp932Cut(name_, sizeof name_, name, sizeof name_ - 1);
  // An empty file loads as a script that ends at once; a file cut to nothing
  // on the disk is said so, or the story would end without a word.
  if (length_ == 0) {
    std::snprintf(work_, sizeof work_, "Script File is empty:%s", name);
    AddError(work_);
  }
  // Header words beyond a short file read as 0; a header shorter than 32 words
  // holds none of the gosub-site and resume tables.
  auto word = [&](int32_t i) { return i < length_ ? static_cast<int32_t>(code_[i]) : 0; };
  const bool withTables = length_ > 0 && word(spt::kHeaderLength) >= spt::kHeaderWithTables;
  header4_ = word(spt::kHeaderKept4);
  messageTable_ = word(spt::kMessageTable);
  header6_ = word(spt::kHeaderKept6);
  stringTable_ = word(spt::kStringTable);
  labelCount_ = word(spt::kLabelCount);
  labelTable_ = word(spt::kLabelTable);
  firstSceneLabel_ = word(spt::kFirstSceneLabel);
  constantTable_ = word(spt::kConstantTable);
  gosubSiteTable_ = withTables ? word(spt::kGosubSiteTable) : 0;
  userCommandResumeTable_ = withTables ? word(spt::kUserCommandResumeTable) : 0;
  scriptCallResumeTable_ = withTables ? word(spt::kScriptCallResumeTable) : 0;
  return 1;
}

// --- tables and texts ---------------------------------------------------------------------

int32_t CScript::TableEntry(int32_t table, int32_t k) const {
  // A table at position 0 is one the script does not have.
  if (!loaded_ || table <= 0 || k < 0 || table >= length_ || k >= length_ - table) return -1;
  return static_cast<int32_t>(code_[table + k]);
}

const char* CScript::TextAt(int32_t table, int32_t k) const {
  const int32_t at = TableEntry(table, k);
  if (at < 0 || at >= length_) return nullptr;
  const char* text = reinterpret_cast<const char*>(code_ + at);
  const size_t room = static_cast<size_t>(length_ - at) * 4;
  return std::memchr(text, '\0', room) ? text : nullptr;
}

const char* CScript::GetString(int32_t k) const { return TextAt(stringTable_, k); }
const char* CScript::GetMessage(int32_t k) const { return TextAt(messageTable_, k); }

bool CScript::GetConstant(int32_t k, int32_t* value) const {
  if (!loaded_ || constantTable_ <= 0 || k < 0 || constantTable_ >= length_ || k >= length_ - constantTable_) {
    return false;
  }
  *value = static_cast<int32_t>(code_[constantTable_ + k]);
  return true;
}

int32_t CScript::LabelPosition(int32_t k) const {
  if (k < 0 || k >= labelCount_) return -1;
  const int32_t at = TableEntry(labelTable_, k);
  return at >= 0 && at <= length_ ? at : -1;
}

// --- call stack and resume positions -------------------------------------------------------

int CScript::SetDepth(int32_t depth) {
  if (depth < 0 || depth >= kMaxDepth) return 0;
  depth_ = depth;
  return 1;
}

int32_t CScript::ReturnPosition(int32_t n) const { return n >= 0 && n < kReturnSlots ? returnPositions_[n] : 0; }

void CScript::SetReturnPosition(int32_t n, int32_t value) {
  if (n >= 0 && n < kReturnSlots) returnPositions_[n] = value;
}

int32_t CScript::CallSiteId(int32_t level) const {
  return level >= 0 && level < kReturnSlots ? callSiteIds_[level] : 0;
}

void CScript::SetCallSiteId(int32_t level, int32_t id) {
  if (level >= 0 && level < kReturnSlots) callSiteIds_[level] = id;
}

int32_t CScript::ResumePosition(int32_t table, int32_t id, bool userCommand) {
  // The table names the instruction; it must be one of the right kind that
  // carries the same id (the last word of a user command, word 4 of a call).
  const int32_t at = TableEntry(table, id);
  int32_t len = 0;
  if (at >= 0 && at < length_ && InstructionAt(at, &len)) {
    const uint32_t* w = code_ + at;
    if (userCommand && len >= 4 && w[1] == spt::kKindUserCommand && static_cast<int32_t>(w[len - 1]) == id) {
      return at + len;
    }
    if (!userCommand && len >= 5 && (IsControl(at, len, spt::kCtrlCallScript) || IsControl(at, len, spt::kCtrlCallScript2)) &&
        static_cast<int32_t>(w[4]) == id) {
      return at + len;
    }
  }
  AddErrorFormat("Script call-site id not found:%d", id);
  return -1;
}

int32_t CScript::UserCommandResumePosition(int32_t id) { return ResumePosition(userCommandResumeTable_, id, true); }

int32_t CScript::ScriptCallResumePosition(int32_t id) { return ResumePosition(scriptCallResumeTable_, id, false); }

int CScript::RestoreCallStack() {
  if (!loaded_) return 0;
  int32_t positions[kMaxDepth];
  for (int32_t d = 0; d < depth_; ++d) {
    const int32_t site = TableEntry(gosubSiteTable_, callSiteIds_[d]);
    int32_t len = 0;
    if (site < 0 || site >= length_ || !InstructionAt(site, &len) || !IsControl(site, len, spt::kCtrlGosub)) {
      AddErrorFormat("Script call-site id not found:%d", callSiteIds_[d]);
      return 0;
    }
    positions[d] = site + len;
  }
  for (int32_t d = 0; d < depth_; ++d) returnPositions_[d] = positions[d];
  return 1;
}

// --- errors -------------------------------------------------------------------------------

void CScript::AddError(const char* text) {
  errorFlag_ = 1;
  CopyCp932Cut(errors_[errorWrite_], kErrorTextSize, text, kErrorTextSize - 1);
  if (errorCount_ < kMaxErrorCount) ++errorCount_;
  errorWrite_ = (errorWrite_ + 1) % kErrorSlots;
  ++errorTotal_;
}

void CScript::AddErrorFormat(const char* format, int32_t value) {
  std::snprintf(work_, sizeof work_, format, value);
  AddError(work_);
}

const char* CScript::GetError(int32_t i) const {
  if (i < 0 || i >= errorCount_) return nullptr;
  return errors_[(errorWrite_ - errorCount_ + i + kErrorSlots) % kErrorSlots];
}

}  // namespace tsumugi
