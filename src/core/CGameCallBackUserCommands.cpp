// User commands and user functions: names from "spt\command.xtx" and
// "spt\function.xtx" that the modes register for themselves. A user command
// switches to the mode that registered it (the script waits); a user function
// runs at once, first among the game's built-in functions, then in every mode
// that registered it.
#include <cstring>

#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"
#include "core/OptionalModes.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "data/CResultData.h"
#include "ui/CNotice.h"

namespace tsumugi {

namespace {

// The names of the built-in functions, in the order of their table.
constexpr const char* kBuiltInNames[CGameCallBack::kBuiltInFunctionCount] = {
    "adjustdate", "setscene", "stopf5", "savesystemfile", "layer", "notice",
    "getresult",  "setresult", "setachievement", "check", "checksys",
};

// The highest achievement index that setachievement accepts is therefore 1023.
constexpr int32_t kAchievementCount = 1024;

}  // namespace

// The variable tables must exist first, because GetVarNumber gives -1 without the name index. Each
// result variable is looked up only while it is still -1, so a number found earlier survives a
// second call. With noScriptFlag both lists are made but no file is loaded into them.
void CGameCallBack::CreateUserCommandLists() {
  ReleaseUserCommandLists();
  const bool scripts = !config_.noScriptFlag;
  functionList_ = new CNameList();
  commandList_ = new CNameList();
  if (scripts) {
    functionList_->LoadFile("spt\\function.xtx", 0, 0);
    commandList_->LoadFile("spt\\command.xtx", 0, 0);
  }
  if (compareResultVar_ == -1 && config_.compareResultVarName) {
    compareResultVar_ = GetVarNumber(config_.compareResultVarName);
  }
  if (getResultVar_ == -1 && config_.resultFlag && config_.getResultVarName) {
    getResultVar_ = GetVarNumber(config_.getResultVarName);
  }
  // The index f serves both kBuiltInNames and EBuiltInFunction, so the two orders must stay the
  // same.
  for (int32_t f = 0; f < kBuiltInFunctionCount; ++f) {
    builtInFunctions_[f] = functionList_->GetPairNumber(kBuiltInNames[f], 0);
  }
  // An entry of -1 switches a built-in off: RunBuiltInFunction refuses negative numbers, so it
  // can't match, and a call by that name goes on to the modes that registered it. getresult also
  // needs a variable to write its answer to.
  if (!config_.noticeFlag) builtInFunctions_[kFunctionNotice] = -1;
  if (!config_.resultFlag) builtInFunctions_[kFunctionSetResult] = -1;
  if (!config_.resultFlag || getResultVar_ == -1) builtInFunctions_[kFunctionGetResult] = -1;
}

void CGameCallBack::ReleaseUserCommandLists() {
  delete functionList_;
  functionList_ = nullptr;
  delete commandList_;
  commandList_ = nullptr;
  for (int32_t& f : builtInFunctions_) f = -1;
}

// Returns 1 when the entry is stored, and 0 for a full table, a disabled mode, a missing list, a
// null name or a name the list lacks.
int CGameCallBack::RegisterUserCommand(int32_t mode, const char* name) {
  if (userCommandCount_ >= kUserEntryLimit || IsModeDisabled(mode)) return 0;
  if (!commandList_ || !name) return 0;
  const int slot = commandList_->SearchAll(name);
  if (slot < 0) return 0;
  // Halving turns a list slot into a command number: slots 6 and 7 both give command 3.
  userCommands_[userCommandCount_++] = SUserCommandEntry{slot / 2, mode};
  return 1;
}

void CGameCallBack::RegisterOptionalModeCommands() {
  // The mode tables (the optional screens' availability and the class-disable
  // keys) are settled first, so that a screen switched off gets no command.
  PrepareModeTables();
  for (int32_t row = 0; row < CountOptionalModes(); ++row) {
    const int32_t mode = GetOptionalModeNumber(row);
    if (!config_.optionalModeIsDefault[row] || IsModeDisabled(mode)) continue;
    RegisterUserCommand(mode, GetOptionalModeName(row));
  }
}

// The value is handed back as the first argument of the mode's UserFunction, so one mode can
// register several names and tell them apart. Modes numbered 50 and above skip the disabled check.
int CGameCallBack::RegisterUserFunction(int32_t mode, const char* name, int32_t value) {
  if (userFunctionCount_ >= kUserEntryLimit) return 0;
  if (mode < 50 && IsModeDisabled(mode)) return 0;
  if (!functionList_ || !name) return 0;
  const int number = functionList_->GetPairNumber(name, 0);
  if (number < 0) return 0;
  userFunctions_[userFunctionCount_++] = SUserFunctionEntry{mode, number, value};
  return 1;
}

// The first registered entry whose mode object exists takes the command; later entries for the
// same number are not tried. The skip flags are cleared even when no mode takes it.
void CGameCallBack::UserCommand(int32_t number, int32_t count, const int32_t* values) {
  skipFlags_.stopAtUnread = 0;
  skipFlags_.fastForward = 0;
  skipFlags_.companion = 0;
  skipFlags_.filmSkip = 0;
  for (int32_t i = 0; i < userCommandCount_; ++i) {
    const SUserCommandEntry& entry = userCommands_[i];
    if (entry.command != number) continue;
    CCommonGeneral* mode = GetModeObject(entry.mode);
    if (!mode) continue;
    RestoreScreen();
    // The mode has its mark and arguments before the switch to it is requested.
    mode->SetUserCommandMark(1);
    mode->UserCommand(count, values);
    SetNextMode(entry.mode);
    return;
  }
  DefaultUserCommand(number, count, values);
}

int CGameCallBack::UserFunction(int32_t number, int32_t count, const int32_t* values) {
  // With the count forced to 0, the built-ins never read through a null values pointer, since each
  // read is guarded by the count.
  if (count < 0 || !values) count = 0;
  if (RunBuiltInFunction(number, count, values)) return 0;
  bool served = false;
  for (int32_t i = 0; i < userFunctionCount_; ++i) {
    const SUserFunctionEntry& entry = userFunctions_[i];
    if (entry.function != number || entry.mode <= 0) continue;
    CCommonGeneral* mode = GetModeObject(entry.mode);
    if (!mode) continue;
    mode->UserFunction(entry.value, count, values);
    served = true;
  }
  if (!served) DefaultUserFunction(number, count, values);
  return 0;
}

// Returns 1 once the number belongs to a built-in, even if its arguments were unusable, and the
// modes then don't see the call.
int CGameCallBack::RunBuiltInFunction(int32_t number, int32_t count, const int32_t* values) {
  if (number < 0 || !functionList_) return 0;
  auto arg = [&](int32_t i, int32_t fallback) { return i < count ? values[i] : fallback; };
  auto is = [&](EBuiltInFunction f) { return builtInFunctions_[f] == number; };

  if (is(kFunctionStopF5)) {
    skipFlags_.stopAtUnread = 0;
    skipFlags_.fastForward = 0;
    skipFlags_.companion = 0;
    skipFlags_.filmSkip = 0;
    return 1;
  }
  if (is(kFunctionSaveSystemFile)) {
    SaveSystemData();
    return 1;
  }
  if (is(kFunctionLayer)) {
    // Layers 0 to 31 only: any other number would reach outside the shown
    // flags and shift the 32-bit mask by nothing sensible.
    const int32_t p = arg(0, -1);
    if (count >= 1 && p >= 0 && p < kLayerCount) {
      // A missing second argument shows the layer. The mask holds the hidden layers: arguments 3,
      // 0 set bit 3 (value 8), and 3, 1 clear it.
      const int32_t q = arg(1, 1);
      SetLayerShown(p, q);
      uint32_t mask = static_cast<uint32_t>(layerOffMask_);
      const uint32_t bit = uint32_t{1} << p;
      mask = q != 0 ? (mask & ~bit) : (mask | bit);
      layerOffMask_ = static_cast<int32_t>(mask);
    }
    return 1;
  }
  if (is(kFunctionNotice)) {
    // Scripts count notices from 1, so argument 1 pushes index 0.
    if (count >= 1 && notice_) notice_->Push(values[0] - 1);
    return 1;
  }
  if (is(kFunctionSetAchievement)) {
    const int32_t p = arg(0, 0);
    const int32_t q = arg(1, 100);
    if (systemFile_) {
      // Index -1 resets the whole range to 0 and ignores the second argument. Without arguments,
      // achievement 0 is set to 100.
      if (p == -1) {
        for (int32_t i = 0; i < kAchievementCount; ++i) systemFile_->SetAchievement(i, 0);
      } else if (p >= 0 && p < kAchievementCount) {
        systemFile_->SetAchievement(p, q);
      }
    }
    return 1;
  }
  if (is(kFunctionSetResult)) {
    // Only a result still at 0 is written, so a nonzero one is neither replaced nor announced
    // again.
    if (count >= 1 && resultData_ && resultData_->Get(values[0]) == 0) {
      const int32_t p = values[0];
      resultData_->Set(p, arg(1, 1));
      // Both numbers count from 1, hence the 2: result 1 with autoResultNotice 5 pushes index 4,
      // the same as notice 5, and result 2 pushes index 5.
      if (config_.autoResultNotice > 0 && notice_) notice_->Push(p + config_.autoResultNotice - 2);
    }
    return 1;
  }
  if (is(kFunctionGetResult)) {
    if (count >= 1 && resultData_ && getResultVar_ != -1) {
      // The variable receives 1 when the stored result reaches the second argument, or 1 if that
      // is omitted.
      SetVar(getResultVar_, resultData_->Get(values[0]) >= arg(1, 1) ? 1 : 0);
    }
    return 1;
  }
  if (is(kFunctionCheck) || is(kFunctionCheckSys)) {
    int32_t d = 0;
    int32_t e = -1;
    // One argument is the answer alone, checked against replacement 0; with two, the replacement
    // comes first. So 3 gives d 0 and e 2, while 2, 3 gives d 2 and e 2. Without arguments e stays
    // -1 and the comparison yields 0.
    if (count == 1) {
      e = values[0] - 1;
    } else if (count >= 2) {
      d = values[0];
      e = values[1] - 1;
    }
    const int32_t result = CompareAnswer(d, e, is(kFunctionCheckSys));
    if (compareResultVar_ != -1) SetVar(compareResultVar_, result);
    return 1;
  }
  return 0;
}

int32_t CGameCallBack::CompareAnswer(int32_t replacement, int32_t answer, bool system) {
  // The configured count and the actual list size are both checked, because the count alone
  // doesn't prove that the string exists.
  if (answer < 0 || answer >= config_.answerStringNumber ||
      answer >= static_cast<int32_t>(config_.answerString.size()))
    return 0;
  const char* text = ReplacementString(replacement, system);
  if (!text) return 0;
  // The match is exact, byte for byte, so case and spaces count.
  return std::strcmp(text, config_.answerString[static_cast<size_t>(answer)].c_str()) == 0 ? 1 : 0;
}

}  // namespace tsumugi
