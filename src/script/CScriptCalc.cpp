// The script machine: operands and reverse-Polish expressions.
//
// An expression pushes variable references and numbers as they are and reads a
// variable only when an operator uses it, so an assignment leaves the reference
// on the stack and a later operator sees the new value. Results that do not fit
// a 16-bit number word go into the temporary of their stack slot. All arithmetic
// is 32-bit two's complement with wrap-around; division truncates toward zero,
// a divisor of 0 counts as 1 and the smallest int32 divided by -1 stays itself.
#include <climits>

#include "base/FixedTexts.h"
#include "script/CScript.h"
#include "script/CScriptCallBack.h"

namespace tsumugi {

using namespace spt;

namespace {

// Evaluates one operand for the execution code and hands back a plain int32. CalcIn sorts the
// operand by its top four bits and passes the long form to Evaluate, which keeps tagged words on
// stack_ and lets Operate reduce them. A tag is the upper 16 bits of a word, and Value turns a
// tagged word into its number. Two flags carry failure outward: calcFailed_ ends the expression
// with the value 0, while fault_ makes Step fail the whole instruction.
constexpr uint32_t kItemKindVariable = kVariable >> 16;
constexpr uint32_t kItemKindNumber = kNumber >> 16;
constexpr uint32_t kItemKindConstant = kConstant >> 16;
constexpr uint32_t kItemKindTemporary = kTemporary >> 16;

// The shift is done unsigned because a tagged word has its top bit set. As a signed value it would
// be sign-extended and never equal the kind.
bool IsVariableItem(int32_t item) { return static_cast<uint32_t>(item) >> 16 == kItemKindVariable; }
int32_t VariableNumber(int32_t item) { return static_cast<int32_t>(static_cast<uint32_t>(item) & 0xFFFF); }

// Binary treats every character it has no case for as '|', so callers must pass this test first.
bool IsBinary(uint32_t c) {
  switch (c) {
    case '+': case '-': case '*': case '/': case '%': case '&': case '^': case '|':
      return true;
    default:
      return false;
  }
}

// INT32_MIN / -1 has no int32 result and is undefined in C++, so it is answered before the
// division. Examples: 7 / 0 gives 7, -7 / 2 gives -3.
int32_t Divide(int32_t a, int32_t b) {
  if (b == 0) b = 1;
  if (a == INT32_MIN && b == -1) return INT32_MIN;
  return a / b;
}

// Anything modulo -1 is 0. Answering it early also keeps INT32_MIN % -1, which is undefined, from
// being computed. A divisor of 0 gives 0 as well, since a % 1 is 0, and -7 % 3 gives -1.
int32_t Remainder(int32_t a, int32_t b) {
  if (b == 0) b = 1;
  if (b == -1) return 0;
  return a % b;
}

// Sums, differences and products go through uint32_t because signed overflow is undefined in C++.
// Thus 2147483647 + 1 gives -2147483648.
int32_t Binary(uint32_t c, int32_t a, int32_t b) {
  const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
  switch (c) {
    case '+': return static_cast<int32_t>(ua + ub);
    case '-': return static_cast<int32_t>(ua - ub);
    case '*': return static_cast<int32_t>(ua * ub);
    case '/': return Divide(a, b);
    case '%': return Remainder(a, b);
    case '&': return a & b;
    case '^': return a ^ b;
    default: return a | b;
  }
}

}  // namespace

// The limit here is the end of the code, not the end of an instruction. On an error *words is
// still at least 1, so a caller that steps by it moves on.
int32_t CScript::Calc(int32_t position, int32_t* words) {
  int32_t used = 1;
  int32_t value = 0;
  if (!loaded_ || position < 0 || position >= length_) {
    AddErrorFormat("Script operand outside the code:%d", position);
  } else {
    value = CalcIn(position, length_, &used);
  }
  if (words) *words = used;
  return value;
}

// limit is the first position the operand may not touch. A structural error sets fault_, because
// the returned 0 could also be a real value.
int32_t CScript::CalcIn(int32_t position, int32_t limit, int32_t* words) {
  *words = 1;
  if (position < 0 || position >= limit) {
    fault_ = 1;
    AddErrorFormat("Script operand past its instruction:%d", position);
    return 0;
  }
  const uint32_t first = code_[position];
  switch (first >> 28) {
    // The one-word form goes to GetSystemVar whatever the number is. The split at 100 and the
    // literal bit apply only to items that pass through CalcExpression.
    case 0x8:
      return callback_->GetSystemVar(static_cast<int32_t>(first & 0xFFFF));
    case 0x9:
      // Constants and temporaries are not looked up in the one-word form.
      return static_cast<int16_t>(first & 0xFFFF);
    // The whole word is the value, tag bits included, so it comes out negative.
    case 0xC:
    case 0xD:
      return static_cast<int32_t>(first);
    default:
      break;
  }
  const uint32_t room = static_cast<uint32_t>(limit - position);
  // room < 2 must be tested first: it keeps the count word inside the limit and room - 2 from
  // wrapping. With position 10 and limit 15, room is 5 and at most 3 tokens fit. The unsigned
  // compare also refuses a count with its top bit set.
  if (room < 2 || code_[position + 1] > room - 2) {
    fault_ = 1;
    AddErrorFormat("Script operand past its instruction:%d", position);
    return 0;
  }
  const int32_t count = static_cast<int32_t>(code_[position + 1]);
  *words = count + 2;
  return Evaluate(position + 2, count);
}

// Expects first and count to be checked already. Example: the tokens variable 200, number 5 and
// compound '+' call SetVar(200, old + 5) and leave the reference to 200 as the only item, which
// the last step reads again through GetVar. Assignments made before an error are not undone.
int32_t CScript::Evaluate(int32_t first, int32_t count) {
  calcFailed_ = 0;
  int32_t items = 0;
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t token = code_[first + i];
    const uint32_t nibble = token >> 28;
    if (nibble == 0x8 || nibble == 0x9) {
      if (items >= kMaxStackItems) {
        CalcError(EFixedText::kCalcTooComplex);
        return 0;
      }
      stack_[items++] = static_cast<int32_t>(token);
      continue;
    }
    if (nibble != 0xA) {
      CalcError(EFixedText::kCalcUnusableToken);
      return 0;
    }
    if (!Operate(token, &items)) return 0;
  }
  // No tokens at all: the value is 0.
  if (items == 0) return 0;
  // Each complete expression reduces to one item, so anything left beside it means that an
  // operator is absent.
  if (items > 1) {
    CalcError(EFixedText::kCalcStackBroken);
    return 0;
  }
  // This read can fail as well: a lone token naming an unknown constant passes the loop and is
  // looked up only here.
  const int32_t value = Value(static_cast<uint32_t>(stack_[0]));
  return calcFailed_ ? 0 : value;
}

int32_t CScript::CalcExpression(int32_t item) {
  const uint32_t u = static_cast<uint32_t>(item);
  switch (u >> 16) {
    case kItemKindVariable: {
      const int32_t v = static_cast<int32_t>(u & 0xFFFF);
      // A variable word with the literal bit is no variable at all: its low 15 bits are the value.
      // Otherwise 99 goes to GetSystemVar and 100 to GetVar.
      if (v & kLiteralBit) return v & 0x7FFF;
      return v < 100 ? callback_->GetSystemVar(v) : callback_->GetVar(v);
    }
    case kItemKindNumber:
      return static_cast<int16_t>(u & 0xFFFF);
    case kItemKindConstant: {
      int32_t value = 0;
      const int32_t k = static_cast<int32_t>(u & 0xFFFF);
      if (GetConstant(k, &value)) return value;
      // Unlike the errors raised through CalcError, an unknown constant also sets fault_, so the
      // instruction fails instead of going on with 0.
      fault_ = 1;
      calcFailed_ = 1;
      AddErrorFormat("Script constant not found:%d", k);
      return 0;
    }
    case kItemKindTemporary:
      return temporaries_[u & 0xFF];
    default:
      CalcError(EFixedText::kCalcNotValue);
      return 0;
  }
}

int32_t CScript::Value(uint32_t item) { return CalcExpression(static_cast<int32_t>(item)); }

// index must be the stack slot that receives the returned word, so that two live items never share
// a temporary. With index 0, 40000 is kept in temporaries_[0] and the word returned names that
// slot; -5 fits and travels in the word itself. -32768 takes the temporary too.
uint32_t CScript::StoreResult(int32_t value, int32_t index) {
  if (value >= -32767 && value <= 32767) return kNumber | (static_cast<uint32_t>(value) & 0xFFFF);
  temporaries_[index] = value;
  return kTemporary | static_cast<uint32_t>(index);
}

// Always false, so an operator can return it directly. Only calcFailed_ is set, not fault_: the
// expression counts as 0 and the script runs on, so an if with such an operand takes its false
// branch.
bool CScript::CalcError(EFixedText text) {
  AddError(FixedText(text).c_str());
  calcFailed_ = 1;
  return false;
}

// The upper half of the token selects the group, the lower half holds the operator character. On
// true the stack holds the result; on false an error is already recorded and Evaluate stops.
bool CScript::Operate(uint32_t op, int32_t* items) {
  switch (op >> 16) {
    case kOpArith:
      return ArithmeticOperate(op, items);
    case kOpCompound:
      return CompoundOperate(op, items);
    case kOpLogical:
    case kOpLess:
    case kOpLessEq:
      return CompareOperate(op >> 16, op, items);
    default:
      return CalcError(EFixedText::kCalcNoSuchOperator);
  }
}

bool CScript::ArithmeticOperate(uint32_t op, int32_t* items) {
  const uint32_t c = op & 0xFFFF;
  int32_t& n = *items;
  if (c == '!') {
    if (n < 1) return CalcError(EFixedText::kCalcUnaryMissing);
    const int32_t top = stack_[n - 1];
    const int32_t v = Value(static_cast<uint32_t>(top));
    // Value gives 0 on failure, which looks like a real number. Without this check, here and after
    // the other reads, that 0 would be stored or computed with.
    if (calcFailed_) return false;
    const int32_t result = v == 0 ? 1 : 0;
    // On a variable the result is written back and the reference stays.
    if (IsVariableItem(top)) {
      callback_->SetVar(VariableNumber(top), result);
    } else {
      stack_[n - 1] = static_cast<int32_t>(StoreResult(result, n - 1));
    }
    return true;
  }
  if (c == '=') {
    if (n < 2) return CalcError(EFixedText::kCalcAssignMissing);
    const int32_t left = stack_[n - 2];
    if (!IsVariableItem(left)) return CalcError(EFixedText::kCalcAssignToNonVariable);
    const int32_t v = Value(static_cast<uint32_t>(stack_[n - 1]));
    if (calcFailed_) return false;
    callback_->SetVar(VariableNumber(left), v);
    // Only the right side is dropped. The reference that stays lets assignments chain: a, b, 5,
    // '=', '=' sets b to 5, then sets a from b.
    --n;
    return true;
  }
  if (!IsBinary(c)) return CalcError(EFixedText::kCalcBadOperator1);
  if (n < 2) return CalcError(EFixedText::kCalcAssignMissing);
  const int32_t a = Value(static_cast<uint32_t>(stack_[n - 2]));
  if (calcFailed_) return false;
  const int32_t b = Value(static_cast<uint32_t>(stack_[n - 1]));
  if (calcFailed_) return false;
  // The result takes the left operand's slot. Both operands were copied out before, so StoreResult
  // may overwrite the temporary the left one used.
  --n;
  stack_[n - 1] = static_cast<int32_t>(StoreResult(Binary(c, a, b), n - 1));
  return true;
}

// Applies the operator to the variable on the left and stores the result there: with variable 200
// holding 7 and 3 on top, '-' sets it to 4 and leaves the reference. '=' is the exception and is
// handled before the variable check, because equality accepts any left item.
bool CScript::CompoundOperate(uint32_t op, int32_t* items) {
  const uint32_t c = op & 0xFFFF;
  int32_t& n = *items;
  if (n < 2) return CalcError(EFixedText::kCalcAssignMissing);
  const int32_t left = stack_[n - 2];
  if (c == '=') {
    // Equality, not an assignment.
    const int32_t a = Value(static_cast<uint32_t>(left));
    if (calcFailed_) return false;
    const int32_t b = Value(static_cast<uint32_t>(stack_[n - 1]));
    if (calcFailed_) return false;
    --n;
    stack_[n - 1] = static_cast<int32_t>(StoreResult(a == b ? 1 : 0, n - 1));
    return true;
  }
  if (c != '!' && !IsBinary(c)) return CalcError(EFixedText::kCalcBadOperator2);
  if (!IsVariableItem(left)) return CalcError(EFixedText::kCalcAssignToNonVariable);
  int32_t result = 0;
  // The variable receives the negation of the right side; its own old value is not read.
  if (c == '!') {
    const int32_t b = Value(static_cast<uint32_t>(stack_[n - 1]));
    if (calcFailed_) return false;
    result = b == 0 ? 1 : 0;
  } else {
    const int32_t a = Value(static_cast<uint32_t>(left));
    if (calcFailed_) return false;
    const int32_t b = Value(static_cast<uint32_t>(stack_[n - 1]));
    if (calcFailed_) return false;
    result = Binary(c, a, b);
  }
  callback_->SetVar(VariableNumber(left), result);
  --n;
  return true;
}

// The group decides which characters are legal and which error texts apply. The result is 1 or 0
// in the left operand's slot, and no variable is written.
bool CScript::CompareOperate(uint32_t group, uint32_t op, int32_t* items) {
  const uint32_t c = op & 0xFFFF;
  int32_t& n = *items;
  EFixedText missing = EFixedText::kCalcMissing4, bad = EFixedText::kCalcBadOperator3;
  bool known = false;
  if (group == kOpLogical) {
    known = c == '&' || c == '|' || c == '^' || c == '=';
  } else if (group == kOpLess) {
    missing = EFixedText::kCalcMissing5;
    bad = EFixedText::kCalcBadOperator4;
    known = c == '<' || c == '>';
  } else {
    missing = EFixedText::kCalcMissing6;
    bad = EFixedText::kCalcBadOperator5;
    known = c == '<' || c == '>' || c == '=' || c == '!';
  }
  if (n < 2) return CalcError(missing);
  // The default branches below stand for one particular operator, which holds only because unknown
  // characters leave here.
  if (!known) return CalcError(bad);
  const int32_t a = Value(static_cast<uint32_t>(stack_[n - 2]));
  if (calcFailed_) return false;
  const int32_t b = Value(static_cast<uint32_t>(stack_[n - 1]));
  if (calcFailed_) return false;
  bool result = false;
  if (group == kOpLogical) {
    switch (c) {
      case '&': result = a != 0 && b != 0; break;
      case '|': result = a != 0 || b != 0; break;
      case '^': result = (a != 0) != (b != 0); break;
      // Compares the values, not their truth: 2 and 4 give 0 here, although both count as true for
      // '&'.
      default: result = a == b; break;
    }
  } else if (group == kOpLess) {
    result = c == '<' ? a < b : a > b;
  } else {
    switch (c) {
      case '<': result = a <= b; break;
      case '>': result = a >= b; break;
      case '=': result = a == b; break;
      default: result = a != b; break;
    }
  }
  --n;
  stack_[n - 1] = static_cast<int32_t>(StoreResult(result ? 1 : 0, n - 1));
  return true;
}

}  // namespace tsumugi
