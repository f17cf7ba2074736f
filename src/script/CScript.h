// The script machine: executes one compiled script (".spt", see ScriptFormat.h)
// straight from its word array. Control flow, blocks, gosubs and expressions run
// here; every other instruction goes to the owner through CScriptCallBack. A
// machine runs until an instruction yields, the code ends, or an error stops it.
//
// Every position, label, table index and text a script names is checked against
// the loaded words before it is used: a damaged script records an error in the
// machine's error ring and Exec returns -1, and nothing is ever read outside the
// loaded code. Nothing is allocated while the machine runs; only loading a script
// larger than the buffer grows it.
//
// The machine is split over three files: loading, tables, errors and accessors
// (CScript.cpp), execution and the case search (CScriptExec.cpp), operands and
// expressions (CScriptCalc.cpp).
#pragma once

#include <cstdint>

#include "script/ScriptFormat.h"

namespace tsumugi {

class CScriptCallBack;
enum class EFixedText;

class CScript {
 public:
  static constexpr int32_t kMaxDepth = spt::kMaxGosubDepth;  // gosub levels 0 .. 249
  static constexpr int32_t kReturnSlots = 256;
  static constexpr int32_t kLastScriptCallSlot = 253;   // return-position slot of the last call-site id
  static constexpr int32_t kLastUserCommandSlot = 254;  // return-position slot of the last user-command id
  static constexpr int32_t kStackEntries = spt::kStackSize;
  static constexpr int32_t kMaxStackItems = kStackEntries - 1;
  static constexpr int32_t kErrorSlots = 16;
  static constexpr int32_t kMaxErrorCount = 15;
  static constexpr int32_t kErrorTextSize = 256;
  static constexpr int32_t kNameSize = 256;
  // The capacity a machine made with -1 words gets.
  static constexpr int32_t kDefaultCapacity = 0x40000;
  // A script file larger than this is refused rather than buffered.
  static constexpr int64_t kMaxFileBytes = 256LL * 1024 * 1024;
  // Instructions one Exec runs without a yield before it yields by itself (a
  // script that loops without yielding must not hold the frame forever).
  static constexpr int32_t kDefaultInstructionBudget = 1000000;
  // The most words of strings a choice record carries.
  static constexpr int32_t kMaxChoiceWords = 256;

  // An empty machine: nothing loaded, a code buffer of capacityWords words
  // (-1: kDefaultCapacity; below -1: none until a script is loaded).
  CScript(CScriptCallBack* callback, int32_t capacityWords);
  ~CScript();
  CScript(const CScript&) = delete;
  CScript& operator=(const CScript&) = delete;
  // Frees the code buffer; the machine is then empty.
  void Release();

  // Loads a compiled script file (a game file name such as "spt\sys.spt")
  // through the game's file layer, pack archive included. 1 on
  // success or when that script (letter case aside) is already loaded, 0 when
  // the name is null or the file is missing, too large or cannot be read whole.
  // Position and depth become 0 in every case. A missing file
  // keeps the previous script, its name and loaded flag; a file that could not
  // be read whole leaves the machine empty, so a half-read script never runs.
  int LoadScript(const char* name);
  // Forgets the loaded script: the machine is empty (Exec returns -1) and the
  // next LoadScript of any name reads its file.
  void Unload();

  // Runs from start (-1: the current position) until a yield, the end of the
  // code or an error. Returns the yield code, 10 at the end, -1 on an error or
  // when nothing is loaded. After the instruction budget the machine yields
  // 0x5556000E by itself with the position at the next instruction to run.
  int Exec(int32_t start = -1);
  // The position of the body of the case label whose value matches value's low
  // 16 bits, searched from the current position into a '{' block: -1 when
  // nothing is loaded (or the code there is damaged), else the position found,
  // 0 or the position of the first instruction that is no case label (each with
  // an error recorded) when no label matches.
  int32_t SearchCase(int32_t value);
  // The value of the operand at position; *words (when given) gets the words it
  // occupies. Errors record their text and give 0.
  int32_t Calc(int32_t position, int32_t* words = nullptr);
  // The value of one expression item (variable, number, constant, temporary).
  int32_t CalcExpression(int32_t item);
  // Records an error: sets the error flag and keeps the text (at most 255 bytes,
  // cut at a character boundary) in the 16-slot ring.
  void AddError(const char* text);
  // After the owner has put back the depth and every open level's call-site id:
  // each level's return position becomes the position after the gosub that the
  // gosub-site table names for its id. 0 when nothing is loaded, or (with an
  // error recorded and the return positions unchanged) when an id does not name
  // a gosub of this script; else 1.
  int RestoreCallStack();

  // --- state the runner and the save glue read and set -----------------------------
  int IsLoaded() const { return loaded_; }
  const char* Name() const { return name_; }
  int32_t CodeLength() const { return length_; }
  // The loaded words (CodeLength of them); pointers handed to the owner point here.
  const uint32_t* Code() const { return code_; }
  int32_t Capacity() const { return capacity_; }
  int32_t Position() const { return position_; }
  void SetPosition(int32_t position) { position_ = position; }
  int32_t Depth() const { return depth_; }
  // 0 .. 249; 0 (nothing changed) for any other depth.
  int SetDepth(int32_t depth);
  // Return-position slot n (0 .. 255): levels 0 .. 249, then 253 and 254 (the
  // last script-call and user-command ids). Outside the slots: 0, nothing set.
  int32_t ReturnPosition(int32_t n) const;
  void SetReturnPosition(int32_t n, int32_t value);
  int32_t CallSiteId(int32_t level) const;
  void SetCallSiteId(int32_t level, int32_t id);
  int32_t LastScriptCallId() const { return returnPositions_[kLastScriptCallSlot]; }
  int32_t LastUserCommandId() const { return returnPositions_[kLastUserCommandSlot]; }

  // Where a machine resumes after a saved game: the position after the
  // user-command instruction (or script-call instruction) whose id the resume
  // table names. -1, with an error recorded, when the id names none.
  int32_t UserCommandResumePosition(int32_t id);
  int32_t ScriptCallResumePosition(int32_t id);

  // --- tables and texts, checked ---------------------------------------------------
  // The position of label k, or -1 when the script has no such label.
  int32_t LabelPosition(int32_t k) const;
  int32_t LabelCount() const { return labelCount_; }
  // The NUL-terminated text of string (message) k, or null when the table has no
  // such entry or the text does not end inside the code.
  const char* GetString(int32_t k) const;
  const char* GetMessage(int32_t k) const;
  // Constant k of the constant table; false when there is no such entry.
  bool GetConstant(int32_t k, int32_t* value) const;

  // Header words kept at load (0 for tables the header does not hold).
  int32_t HeaderKept4() const { return header4_; }
  int32_t HeaderKept6() const { return header6_; }
  int32_t MessageTable() const { return messageTable_; }
  int32_t StringTable() const { return stringTable_; }
  int32_t ConstantTable() const { return constantTable_; }
  int32_t FirstSceneLabel() const { return firstSceneLabel_; }
  int32_t GosubSiteTable() const { return gosubSiteTable_; }
  int32_t UserCommandResumeTable() const { return userCommandResumeTable_; }
  int32_t ScriptCallResumeTable() const { return scriptCallResumeTable_; }

  // --- the error ring ----------------------------------------------------------------
  int ErrorFlag() const { return errorFlag_; }
  void ClearErrorFlag() { errorFlag_ = 0; }
  int32_t ErrorCount() const { return errorCount_; }
  // Error i of the ring, 0 the oldest kept; null outside 0 .. count - 1.
  const char* GetError(int32_t i) const;
  // Every error recorded since the machine was made, also those the ring has
  // dropped: the game reports the new ones after each frame.
  int64_t ErrorTotal() const { return errorTotal_; }

  // --- the instruction budget -----------------------------------------------------
  void SetInstructionBudget(int32_t instructions) { budget_ = instructions > 0 ? instructions : 1; }
  int32_t InstructionBudget() const { return budget_; }
  // 1 when the last Exec yielded because its budget was spent, not because the
  // script yielded; the runner then ends the frame's stepping.
  int BudgetSpent() const { return budgetSpent_; }

 private:
  // Exec's step of one instruction: kGoOn or the result Exec returns.
  static constexpr int32_t kGoOn = INT32_MIN;
  int32_t Step();
  int32_t StepControl(int32_t pc, int32_t len);
  int32_t StepUser(int32_t pc, int32_t len, bool command);
  int32_t StepMessage(int32_t pc, int32_t len);
  int32_t StepSystem(int32_t pc, int32_t len);
  // The length of the instruction at pc (which is below the code length): false
  // (error recorded) when it runs past the end of the code.
  bool InstructionAt(int32_t pc, int32_t* len);
  // The position after the body that starts at pos (a '{' block or one
  // instruction); false (error recorded) when it runs past the end.
  bool BodyEnd(int32_t pos, int32_t* end);
  bool IsControl(int32_t pc, int32_t len, uint32_t code) const;
  // The operand at word index of the instruction at pc, evaluated inside it.
  int32_t OperandAt(int32_t pc, int32_t len, int32_t index);
  // Records an error formatted into the work text, puts the position back to pc
  // and gives -1.
  int32_t Fail(int32_t pc, const char* format, int32_t value);
  void AddErrorFormat(const char* format, int32_t value);
  int32_t Clamp(int32_t count, int32_t most) const;

  // The text whose position table entry k of table names, or null.
  const char* TextAt(int32_t table, int32_t k) const;
  // Entry k of a table, or -1 when the table or the entry is outside the code.
  int32_t TableEntry(int32_t table, int32_t k) const;
  int32_t ResumePosition(int32_t table, int32_t id, bool userCommand);

  // Operands bounded by limit (the end of their instruction).
  int32_t CalcIn(int32_t position, int32_t limit, int32_t* words);
  int32_t Evaluate(int32_t first, int32_t count);
  bool Operate(uint32_t op, int32_t* items);
  bool ArithmeticOperate(uint32_t op, int32_t* items);
  bool CompoundOperate(uint32_t op, int32_t* items);
  bool CompareOperate(uint32_t group, uint32_t op, int32_t* items);
  int32_t Value(uint32_t item);
  uint32_t StoreResult(int32_t value, int32_t index);
  bool CalcError(EFixedText text);

  CScriptCallBack* callback_ = nullptr;  // not owned
  int32_t depth_ = 0;
  int32_t returnPositions_[kReturnSlots] = {};
  int32_t callSiteIds_[kReturnSlots] = {};
  char name_[kNameSize] = {};
  uint32_t* code_ = nullptr;  // owned
  int32_t capacity_ = 0;
  int32_t length_ = 0;
  int32_t position_ = 0;
  int32_t messageTable_ = 0;
  int32_t stringTable_ = 0;
  int32_t constantTable_ = 0;
  int32_t header4_ = 0;
  int32_t header6_ = 0;
  int32_t firstSceneLabel_ = 0;
  int32_t gosubSiteTable_ = 0;
  int32_t userCommandResumeTable_ = 0;
  int32_t scriptCallResumeTable_ = 0;
  int32_t labelCount_ = 0;
  int32_t labelTable_ = 0;
  int loaded_ = 0;
  int errorFlag_ = 0;
  char errors_[kErrorSlots][kErrorTextSize] = {};
  int32_t errorWrite_ = 0;
  int32_t errorCount_ = 0;
  int64_t errorTotal_ = 0;
  int32_t stack_[kStackEntries] = {};
  int32_t temporaries_[kStackEntries] = {};
  char work_[kErrorTextSize] = {};

  // Run state of this program's own: the instruction budget, whether the last
  // Exec spent it, a structural fault met inside an operand, an evaluation error
  // that ends the expression, and the argument buffers handed to the owner.
  int32_t budget_ = kDefaultInstructionBudget;
  int budgetSpent_ = 0;
  int fault_ = 0;
  int calcFailed_ = 0;
  uint32_t generation_ = 0;  // counts the loads and unloads, so a step sees its code replaced
  int32_t values_[spt::kMaxCommandArgs] = {};
  int32_t choiceRecord_[kMaxChoiceWords + 5] = {};
};

}  // namespace tsumugi
