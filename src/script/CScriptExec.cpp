// The script machine: execution of instructions and the case search.
//
// An instruction is [length, kind, code, operands...]. Every instruction is
// checked to lie inside the code before any of its words is read, and every
// word an instruction form needs must lie inside the instruction; a damaged one
// stops Exec with -1 and an error, the position left at it. Before an
// instruction hands work to the owner the position already stands after it, so
// an owner that moves the machine (or loads a new script into it) during the
// call keeps that move.
#include <cstdio>

#include "base/FixedTexts.h"
#include "script/CScript.h"
#include "script/CScriptCallBack.h"

namespace tsumugi {

using namespace spt;

namespace {

// Runs the loaded words one instruction at a time: Exec loops over Step, which picks a handler by
// the instruction's kind. A handler returns kGoOn to continue or the value Exec must return.
// Operands are evaluated through CalcIn, and fault_ has to be looked at after each one before its
// value is used. Handlers check everything first, then move position_, then call the owner; after
// that call the code words may have been replaced and must not be read again without a check.
const char* Text(EFixedText id) { return FixedText(id).c_str(); }

// Hands raw code words to the owner through the text parameter. They are not NUL-terminated; the
// count passed along says how many words there are.
const char* AsText(const uint32_t* words) { return reinterpret_cast<const char*>(words); }

}  // namespace

// pc must already be inside the code. With 100 words loaded and pc 96, a length of 4 is accepted
// and 5 refused. A length of 0 passes, so a caller that loops must handle it or it would never
// advance.
bool CScript::InstructionAt(int32_t pc, int32_t* len) {
  const uint32_t n = code_[pc];
  if (n > static_cast<uint32_t>(length_ - pc)) {
    AddErrorFormat("Script instruction past the end of the code:%d", pc);
    return false;
  }
  *len = static_cast<int32_t>(n);
  return true;
}

// The length test comes first so that the kind and code words are read only when the instruction
// has them.
bool CScript::IsControl(int32_t pc, int32_t len, uint32_t code) const {
  return len >= 3 && code_[pc + 1] == kKindControl && code_[pc + 2] == code;
}

bool CScript::BodyEnd(int32_t pos, int32_t* end) {
  *end = pos;
  // Nothing follows, so the body is empty and ends where it starts.
  if (pos >= length_) return true;
  int32_t len = 0;
  if (!InstructionAt(pos, &len)) return false;
  if (len >= 4 && IsControl(pos, len, kBlockOpen)) {
    // Word 3 of a block counts from the block-open instruction itself: a block at 40 with 12 there
    // ends at 52.
    const uint32_t words = code_[pos + 3];
    if (words > static_cast<uint32_t>(length_ - pos)) {
      AddErrorFormat("Script block past the end of the code:%d", pos);
      return false;
    }
    *end = pos + static_cast<int32_t>(words);
    return true;
  }
  *end = pos + len;
  return true;
}

// A null format means that the callee has already recorded the error, so it is not reported twice.
int32_t CScript::Fail(int32_t pc, const char* format, int32_t value) {
  if (format) AddErrorFormat(format, value);
  position_ = pc;
  return kExecError;
}

// most must not be negative; callers that pass len - 4 have checked len >= 4 before.
int32_t CScript::Clamp(int32_t count, int32_t most) const {
  if (count < 0) return 0;
  return count > most ? most : count;
}

// index counts from the length word, so 3 is the first word after length, kind and code. The
// operand's size is not needed, since the instruction's own length gives the next position.
int32_t CScript::OperandAt(int32_t pc, int32_t len, int32_t index) {
  if (len <= index) {
    fault_ = 1;
    AddErrorFormat("Script instruction too short:%d", pc);
    return 0;
  }
  int32_t words = 0;
  return CalcIn(pc + index, pc + len, &words);
}

int CScript::Exec(int32_t start) {
  budgetSpent_ = 0;
  if (!loaded_) return kExecError;
  const int32_t from = start == -1 ? position_ : start;
  if (from < 0) {
    AddErrorFormat("Script position outside the code:%d", from);
    return kExecError;
  }
  if (from >= length_) return kExecEnd;
  position_ = from;
  // The budget is copied, so a new one set by the owner during a call counts from the next Exec.
  int32_t left = budget_;
  // Both conditions are read again after each step because the owner may unload, replace or move
  // the script during a call.
  while (loaded_ && position_ < length_) {
    // With a budget of 1 one instruction runs, and the yield comes before the second. If the code
    // ends there, the loop condition is met first and the end is reported instead.
    if (left-- <= 0) {
      budgetSpent_ = 1;
      return static_cast<int32_t>(kCtrlYield);
    }
    // Calc can be called from outside a step and leave fault_ set, and that must not fail the next
    // instruction.
    fault_ = 0;
    const int32_t result = Step();
    if (result != kGoOn) return result;
  }
  // An owner that emptied the machine during a call stops it.
  return loaded_ ? kExecEnd : kExecError;
}

int32_t CScript::Step() {
  const int32_t pc = position_;
  // SetPosition does not check its argument, so an owner can leave a negative position behind
  // during a call.
  if (pc < 0) return Fail(pc, "Script position outside the code:%d", pc);
  int32_t len = 0;
  if (!InstructionAt(pc, &len)) return Fail(pc, nullptr, 0);
  // A zero length cannot be stepped over and would keep the loop in place. It ends the run as the
  // end of the code, with an error recorded.
  if (len == 0) {
    AddError(Text(EFixedText::kScriptNoMoreScript));
    return kExecEnd;
  }
  // Too short to have a kind and a code: stepped over like an unknown kind.
  if (len < 3) {
    position_ = pc + len;
    return kGoOn;
  }
  switch (code_[pc + 1]) {
    case kKindControl:
      return StepControl(pc, len);
    case kKindUserCommand:
      return StepUser(pc, len, true);
    case kKindUserFunction:
      return StepUser(pc, len, false);
    case kKindExpression:
      // The value is dropped; the instruction runs for the assignments that its operators make.
      OperandAt(pc, len, 3);
      if (fault_) return Fail(pc, nullptr, 0);
      position_ = pc + len;
      return kGoOn;
    case kKindMessage:
      return StepMessage(pc, len);
    case kKindSystemCommand:
      return StepSystem(pc, len);
    default:
      position_ = pc + len;
      return kGoOn;
  }
}

int32_t CScript::StepControl(int32_t pc, int32_t len) {
  const uint32_t code = code_[pc + 2];
  const int32_t next = pc + len;
  auto needs = [&](int32_t words) { return len >= words; };
  int32_t end = 0;
  switch (code) {
    case kCtrlIf:
    case kCtrlWhen: {
      const int32_t value = OperandAt(pc, len, 3);
      if (fault_) return Fail(pc, nullptr, 0);
      // Only a positive value is true, so -1 skips the body just as 0 does. After a true test the
      // body simply runs in sequence, and the else branches behind it are skipped when they are
      // reached.
      if (value > 0) {
        position_ = next;
        return kGoOn;
      }
      if (!BodyEnd(next, &end)) return Fail(pc, nullptr, 0);
      // An if's else chain (a when has none): an else runs its body; an elsif
      // tests its operand and runs its body or steps over it and looks again;
      // anything else runs.
      while (code == kCtrlIf && end < length_) {
        // Example: an if at 10 of length 5 is false and its block at 15 spans 12 words, so end is
        // 27. An elsif there, also of length 5 and with a test of 1, makes the machine continue at
        // 32.
        int32_t l = 0;
        if (!InstructionAt(end, &l)) return Fail(pc, nullptr, 0);
        if (IsControl(end, l, kCtrlElse)) {
          end += l;
          break;
        }
        if (!IsControl(end, l, kCtrlElsif)) break;
        const int32_t test = OperandAt(end, l, 3);
        if (fault_) return Fail(pc, nullptr, 0);
        if (test > 0) {
          end += l;
          break;
        }
        if (!BodyEnd(end + l, &end)) return Fail(pc, nullptr, 0);
      }
      position_ = end;
      return kGoOn;
    }
    // The operand of an elsif is not evaluated here. A case body is skipped too; SearchCase
    // returns the position behind the case header, so a chosen body starts without meeting it.
    case kCtrlElsif:
    case kCtrlElse:
    case kCtrlCase:
      // Reached in sequence: the branch before ran (or a case body ended).
      if (!BodyEnd(next, &end)) return Fail(pc, nullptr, 0);
      position_ = end;
      return kGoOn;
    case kCtrlJump: {
      if (!needs(4)) return Fail(pc, "Script instruction too short:%d", pc);
      const int32_t target = static_cast<int32_t>(code_[pc + 3]);
      // The target is a word position, not a label number. One equal to length_ is allowed and
      // ends the run.
      if (target < 0 || target > length_) return Fail(pc, "Script jump outside the code:%d", target);
      position_ = target;
      return kGoOn;
    }
    case kCtrlGosub: {
      if (!needs(5)) return Fail(pc, "Script instruction too short:%d", pc);
      const int32_t label = static_cast<int32_t>(code_[pc + 3]);
      // The level's slots are filled before the checks. depth_ is at most 249 here, so the write
      // stays below slots 253 and 254, which hold the last ids.
      returnPositions_[depth_] = next;
      callSiteIds_[depth_] = static_cast<int32_t>(code_[pc + 4]);
      ++depth_;
      // At depth 249 another gosub would make 250 and is refused. The depth is put back, as it is
      // for an unknown label, so a failed gosub opens no level.
      if (depth_ >= kMaxDepth) {
        AddError(Text(EFixedText::kScriptGosubTooDeep));
        --depth_;
        return Fail(pc, nullptr, 0);
      }
      const int32_t target = LabelPosition(label);
      if (target < 0) {
        --depth_;
        return Fail(pc, "Script label not found:%d", label);
      }
      position_ = target;
      return kGoOn;
    }
    case kCtrlReturn: {
      if (depth_ <= 0) {
        AddError(Text(EFixedText::kScriptReturnWithoutGosub));
        return Fail(pc, nullptr, 0);
      }
      const int32_t back = returnPositions_[depth_ - 1];
      // The owner can set these slots when it restores a saved state, so the value is checked
      // again. The level is closed only after the check.
      if (back < 0 || back > length_) return Fail(pc, "Script return outside the code:%d", back);
      --depth_;
      position_ = back;
      return kGoOn;
    }
    // The position stays on the instruction, so the caller has to move the machine: another Exec
    // from here would return the same code again.
    case kCtrlRestart:
    case kCtrlEndCall:
      return static_cast<int32_t>(code);
    case kCtrlEndGame:
    case kCtrlNextScene:
    case kCtrlYield:
    case kCtrlYield2:
      position_ = next;
      return static_cast<int32_t>(code);
    case kCtrlCallScript:
    case kCtrlCallScript2:
    case kCtrlChangeScript: {
      // Both call forms carry an id in word 4 that is kept for resuming; a script change has none
      // and may be one word shorter.
      const bool call = code != kCtrlChangeScript;
      if (!needs(call ? 5 : 4)) return Fail(pc, "Script instruction too short:%d", pc);
      const int32_t string = static_cast<int32_t>(code_[pc + 3]);
      const char* name = GetString(string);
      if (!name) return Fail(pc, "Script string not found:%d", string);
      // Stored before the owner is called, because that call may load another script and the words
      // of this instruction would be gone.
      if (call) returnPositions_[kLastScriptCallSlot] = static_cast<int32_t>(code_[pc + 4]);
      position_ = next;
      callback_->SystemCommand(static_cast<int32_t>(code), 0, name, 0);
      return static_cast<int32_t>(code);
    }
    default:
      // 0x55560001, the block markers and codes without a meaning.
      position_ = next;
      return kGoOn;
  }
}

// The layout is length, kind, number, count, then the operands, with the id of a command in the
// last word. A command yields after the call; a function goes on in the same Exec and its result
// is dropped.
int32_t CScript::StepUser(int32_t pc, int32_t len, bool command) {
  if (len < 4) return Fail(pc, "Script instruction too short:%d", pc);
  const int32_t number = static_cast<int32_t>(code_[pc + 2]);
  // The limit is the size of values_. Operands beyond it are not evaluated.
  const int32_t count = Clamp(static_cast<int32_t>(code_[pc + 3]), kMaxCommandArgs);
  int32_t at = pc + 4;
  for (int32_t i = 0; i < count; ++i) {
    int32_t words = 0;
    values_[i] = CalcIn(at, pc + len, &words);
    if (fault_) return Fail(pc, nullptr, 0);
    // Operands differ in size: one word for a plain one, count + 2 for an expression. A count
    // larger than the operands present runs into the instruction's end and faults, or reads the
    // trailing words as operands.
    at += words;
  }
  position_ = pc + len;
  if (command) {
    returnPositions_[kLastUserCommandSlot] = static_cast<int32_t>(code_[pc + len - 1]);
    // values_ is filled anew by the next user command or function, so the owner can rely on it
    // only during the call.
    callback_->UserCommand(number, count, values_);
    return kYieldUserCommand;
  }
  callback_->UserFunction(number, count, values_);
  return kGoOn;
}

int32_t CScript::StepMessage(int32_t pc, int32_t len) {
  const uint32_t code = code_[pc + 2];
  const uint32_t* w = code_ + pc;
  const int32_t next = pc + len;
  switch (code) {
    case kMsgPrint:
    case kMsgPrintPlain:
    case kMsgPrintKeep: {
      if (len < 5) return Fail(pc, "Script instruction too short:%d", pc);
      const int32_t number = static_cast<int32_t>(w[3]);
      const char* text = GetMessage(number);
      if (!text) return Fail(pc, "Script message not found:%d", number);
      const int32_t id = static_cast<int32_t>(w[4]);
      // The sixth word is optional; a five-word instruction gives 0.
      const int32_t extra = len >= 6 ? static_cast<int32_t>(w[5]) : 0;
      position_ = next;
      callback_->SystemCommand(static_cast<int32_t>(code), id, text, extra);
      // The owner receives the exact print code, while the caller of Exec sees the same yield for
      // all three.
      return static_cast<int32_t>(kMsgPrint);
    }
    case kMsgWait: {
      if (len < 5) return Fail(pc, "Script instruction too short:%d", pc);
      // Copied before the call, since w points into code that the owner may replace. A wait of 0
      // still reaches the owner but does not yield.
      const uint32_t frames = w[4];
      position_ = next;
      callback_->SystemCommand(static_cast<int32_t>(code), 1, AsText(w + 4), 0);
      return frames != 0 ? static_cast<int32_t>(kMsgWait) : kGoOn;
    }
    case kMsgTransition: {
      if (len < 4) return Fail(pc, "Script instruction too short:%d", pc);
      // Limits the count to the words behind the header: with a length of 9 and a count of 20, 5
      // are passed.
      const int32_t count = Clamp(static_cast<int32_t>(w[3]), len - 4);
      position_ = next;
      callback_->SystemCommand(static_cast<int32_t>(code), count, AsText(w + 4), 0);
      return static_cast<int32_t>(kMsgTransition);
    }
    case kMsgChoice: {
      // [n, x, the m = n + x string numbers, A, B, C]: x, A, B and C come from
      // the end of the instruction when it is long enough to hold them.
      if (len < 4) return Fail(pc, "Script instruction too short:%d", pc);
      // 64-bit, so that the sum of two damaged 32-bit counts cannot wrap and slip through the
      // checks below.
      const int64_t n = static_cast<int32_t>(w[3]);
      const int64_t x = len != n + 5 ? static_cast<int32_t>(w[len - 1]) : 0;
      const int64_t m = n + x;
      // m is bounded twice: by the record's size for writing and by the instruction's length for
      // reading.
      if (n < 0 || x < 0 || m > kMaxChoiceWords || 4 + m > len) return Fail(pc, "Script choice damaged:%d", pc);
      const int32_t words = static_cast<int32_t>(m);
      int32_t* record = choiceRecord_;
      record[0] = static_cast<int32_t>(n);
      record[1] = static_cast<int32_t>(x);
      for (int32_t i = 0; i < words; ++i) record[2 + i] = static_cast<int32_t>(w[4 + i]);
      // With n 2, x 1 and length 11, m is 3: the string numbers are words 4 to 6, x is word 10,
      // and the record ends with words 9, 8 and 7. With n 3 and length 8 there is no x, and all
      // three are 0.
      record[2 + words] = len > m + 5 ? static_cast<int32_t>(w[len - 2]) : 0;
      record[3 + words] = len > m + 5 ? static_cast<int32_t>(w[len - 3]) : 0;
      record[4 + words] = len > m + 6 ? static_cast<int32_t>(w[len - 4]) : 0;
      position_ = next;
      // The record belongs to the machine and is overwritten by the next choice.
      callback_->SystemCommand(static_cast<int32_t>(code), words + 4, reinterpret_cast<const char*>(record), 0);
      return static_cast<int32_t>(kMsgChoice);
    }
    default:
      position_ = next;
      return kGoOn;
  }
}

int32_t CScript::StepSystem(int32_t pc, int32_t len) {
  const uint32_t code = code_[pc + 2];
  const uint32_t* w = code_ + pc;
  const int32_t c = static_cast<int32_t>(code);
  const int32_t next = pc + len;
  const ESystemForm form = SystemCommandForm(code);
  // The words each form reads: a count (word 3), a name or a value (word 4).
  int32_t needed = 3;
  switch (form) {
    case ESystemForm::kCounted:
    case ESystemForm::kMessageText:
      needed = 4;
      break;
    case ESystemForm::kNamed:
    case ESystemForm::kOneWord:
    case ESystemForm::kNamedOne:
    case ESystemForm::kValue:
    case ESystemForm::kVoice:
      needed = 5;
      break;
    default:
      break;
  }
  // Lengths and texts are checked before the position moves or the owner is called, so a damaged
  // command has no partial effect. A code without a form needs no operands and is stepped over.
  if (form != ESystemForm::kNone && len < needed) return Fail(pc, "Script instruction too short:%d", pc);
  const char* text = nullptr;
  if (form == ESystemForm::kNamed || form == ESystemForm::kNamedOne ||
      (form == ESystemForm::kVoice && static_cast<int32_t>(w[4]) != -1)) {
    text = GetString(static_cast<int32_t>(w[4]));
    if (!text) return Fail(pc, "Script string not found:%d", static_cast<int32_t>(w[4]));
  } else if (form == ESystemForm::kMessageText) {
    text = GetMessage(static_cast<int32_t>(w[3]));
    if (!text) return Fail(pc, "Script message not found:%d", static_cast<int32_t>(w[3]));
  }
  position_ = next;
  switch (form) {
    case ESystemForm::kNone:
      break;
    case ESystemForm::kCounted:
      // The count never reaches past the instruction's own words.
      callback_->SystemCommand(c, Clamp(static_cast<int32_t>(w[3]), len - 4), AsText(w + 4), 0);
      break;
    case ESystemForm::kNamed:
      callback_->SystemCommand(c, static_cast<int32_t>(w[3]), text, 0);
      break;
    case ESystemForm::kOneWord:
      callback_->SystemCommand(c, 1, AsText(w + 4), 0);
      break;
    case ESystemForm::kNamedOne:
    case ESystemForm::kMessageText:
      callback_->SystemCommand(c, 1, text, 0);
      break;
    case ESystemForm::kValue:
      callback_->SystemCommand(c, static_cast<int32_t>(w[4]), nullptr, 0);
      break;
    case ESystemForm::kBare:
      callback_->SystemCommand(c, 0, nullptr, 0);
      break;
    case ESystemForm::kVoice: {
      const int32_t count = Clamp(static_cast<int32_t>(w[3]), len - 4);
      // The extra word follows the counted ones: with a length of 8 and a count of 3 it is word 7,
      // with a length of 7 it is 0. It must be read before SetCommandString, which may replace the
      // code.
      const int32_t extra = count + 4 < len ? static_cast<int32_t>(w[count + 4]) : 0;
      const uint32_t generation = generation_;
      callback_->SetCommandString(c, 1, text);
      // An owner that loaded another script meanwhile gets no words of the old one.
      if (generation == generation_) callback_->SystemCommand(c, count, AsText(w + 4), extra);
      break;
    }
  }
  return kGoOn;
}

// Walks the headers and skips each body that does not match. position_ is not moved; the caller
// has to start the machine at the result.
int32_t CScript::SearchCase(int32_t value) {
  if (!loaded_) return -1;
  int32_t p = position_;
  if (p < 0) {
    AddErrorFormat("Script position outside the code:%d", p);
    return -1;
  }
  if (p >= length_) return 0;
  int32_t len = 0;
  if (!InstructionAt(p, &len)) return -1;
  // Steps over the opening marker only and so enters the block, where BodyEnd would pass all of
  // it.
  if (len >= 4 && IsControl(p, len, kBlockOpen)) p += len;
  while (p < length_) {
    if (!InstructionAt(p, &len)) return -1;
    if (len == 0) {
      AddError(Text(EFixedText::kScriptNoMoreScript));
      return 0;
    }
    if (len < 4 || !IsControl(p, len, kCtrlCase)) {
      AddError(Text(EFixedText::kScriptNotCase));
      return p;
    }
    const uint16_t label = static_cast<uint16_t>(code_[p + 3]);
    // Now p is at the body: a matching case at 50 of length 4 gives 54. Only 16 bits are compared,
    // so 0x10005 matches label 5 and -1 matches 0xFFFF.
    p += len;
    if (static_cast<uint16_t>(value) == label) return p;
    if (p >= length_) break;
    int32_t body = 0;
    if (!InstructionAt(p, &body)) return -1;
    if (body == 0) {
      AddError(Text(EFixedText::kScriptCaseNotFoundA));
      return 0;
    }
    if (body >= 4 && IsControl(p, body, kBlockOpen)) {
      // BodyEnd takes its start by value, so p can be both start and result.
      if (!BodyEnd(p, &p)) return -1;
      int32_t close = 0;
      if (p < length_) {
        if (!InstructionAt(p, &close)) return -1;
        // A block's word count may stop in front of its closing marker. Left in place, the marker
        // would be taken for the next header and end the search.
        if (close > 0 && IsControl(p, close, kBlockClose)) p += close;
      }
    } else {
      p += body;
    }
  }
  AddError(Text(EFixedText::kScriptCaseNotFoundB));
  return 0;
}

}  // namespace tsumugi
