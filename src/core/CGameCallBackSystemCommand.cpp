// The game's side of every message, choice, system command and script call a
// script machine hands over: each code becomes work for the message and choice
// modes (as the request they find), the layers and effects, sound and music,
// the system file and the game's own settings. The sound commands live in
// CGameCallBackScriptSound.cpp, the layer and picture commands in
// CGameCallBackScriptLayers.cpp.
//
// The word arguments come straight from the script's code: every count has
// been bounded by the machine to the instruction's own words, and every value
// is checked here before it indexes anything.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/FixedTexts.h"
#include "base/TextCut.h"
#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "host/Host.h"
#include "script/CBackScript.h"
#include "script/CScript.h"
#include "script/ScriptFormat.h"
#include "ui/CGameMouse.h"

namespace tsumugi {

namespace {

// Depths run from 0 to 3. ScriptCall raises the depth only while it is below this, so a machine
// slot past 3 is never picked.
constexpr int32_t kDeepestCall = 3;
constexpr size_t kDebugTitleBytes = 62;

const int32_t* Words(const char* pointer) { return reinterpret_cast<const int32_t*>(pointer); }

// Word i of a counted argument, or fallback when the command carries fewer.
int32_t WordOr(const int32_t* words, int32_t count, int32_t i, int32_t fallback) {
  // Only the upper end is tested, so i must not be negative. With a count of 2, words 0 and 1 are
  // read and word 2 gives the fallback.
  return words && i < count ? words[i] : fallback;
}

// -1 stands for "off" in the script's flag commands.
int32_t FlagValue(int32_t v) { return v == -1 ? 0 : v; }

// The record of one command for the trace: its words by the argument form.
CGameCallBack::SSystemCommandRecord RecordOf(int32_t code, int32_t value, const char* text, int32_t extra) {
  // The record copies text and words, so it stays valid after the script's code behind the pointer
  // is gone.
  CGameCallBack::SSystemCommandRecord r;
  r.code = code;
  r.value = value;
  r.extra = extra;
  auto take = [&](int32_t n) {
    if (text && n > 0) r.words.assign(Words(text), Words(text) + n);
  };
  const uint32_t c = static_cast<uint32_t>(code);
  switch (c) {
    case spt::kMsgPrint:
    case spt::kMsgPrintPlain:
    case spt::kMsgPrintKeep:
    case spt::kCtrlCallScript:
    case spt::kCtrlCallScript2:
    case spt::kCtrlChangeScript:
      if (text) r.text = text;
      return r;
    // The wait carries one word whatever value says; value is not a count here.
    case spt::kMsgWait:
      take(1);
      return r;
    case spt::kMsgTransition:
      take(value);
      return r;
    case spt::kMsgChoice:
      take(value + 1);  // the record is one word longer than its count
      return r;
    default:
      break;
  }
  // For the remaining codes the argument form tells whether the pointer holds words or a name.
  // Reading a name as words would run past its end, so other forms record only code, value and
  // extra.
  switch (spt::SystemCommandForm(c)) {
    case spt::ESystemForm::kCounted:
    case spt::ESystemForm::kVoice:
      take(value);
      break;
    case spt::ESystemForm::kOneWord:
      take(1);
      break;
    case spt::ESystemForm::kNamed:
    case spt::ESystemForm::kNamedOne:
    case spt::ESystemForm::kMessageText:
      if (text) r.text = text;
      break;
    default:
      break;
  }
  return r;
}

}  // namespace

// Works in two steps: message and control codes are handed on and return at once, then the 0x3333
// codes are matched. Some commands take value as a count of words, others as the argument itself.
// An unknown code does nothing, and the result is 0 on every path.
int CGameCallBack::SystemCommand(int32_t code, int32_t value, const char* text, int32_t extra) {
  // The trace runs before the command, so it also shows commands that a check below then drops.
  if (systemCommandTrace_) systemCommandTrace_(RecordOf(code, value, text, extra));
  const int32_t* w = Words(text);
  const int32_t n = text ? value : 0;  // words of the counted forms
  // A missing word reads as 0. A command that must tell a missing word from a real 0 has to test n
  // as well.
  auto a = [&](int32_t i) { return WordOr(w, n, i, 0); };
  SScriptCommandState& s = commandState_;
  switch (static_cast<uint32_t>(code)) {
    case spt::kMsgPrint:
    case spt::kMsgPrintPlain:
    case spt::kMsgPrintKeep:
      ScriptMessage(code, value, text, extra);
      return 0;
    case spt::kMsgWait:
      ScriptWait(text ? w[0] : 0);
      return 0;
    case spt::kMsgTransition:
      ScriptTransition(a(0), a(1));
      return 0;
    case spt::kMsgChoice:
      ScriptChoice(w, n);
      return 0;
    case spt::kCtrlCallScript:
    case spt::kCtrlCallScript2:
    case spt::kCtrlChangeScript:
      ScriptCall(code, text);
      return 0;
    default:
      break;
  }
  switch (code) {
    case 0x33330007:
      ScriptMusicCommand(w, n);
      break;
    case 0x33330008:
      ScriptVoiceCommand(w, n, extra);
      break;
    case 0x33330009:
      ScriptSoundCommand(w, n);
      break;
    case 0x33330011:
      if (IsFastForwardWithCompanion()) break;
      RestoreLayerBuffers();
      if (fadePictures_[0]) fadePictures_[0]->GetScreen();
      break;
    case 0x33330012:
      // Without an effect manager the layer words and the cut-in state are still cleared.
      if (effectHolder_ && effectHolder_->manager) effectHolder_->manager->ResetAll();
      for (int16_t& word : layerSwitches_) word = 0;
      s.cutinShow = 0;
      break;
    case 0x33330013:
      ScriptStartEffect(w, n);
      break;
    case 0x33330014:
      ScriptClearLayer(a(0));
      break;
    case 0x33330015:
      ScriptLoadPicture(value, text, false);
      break;
    case 0x3333001F:
      ScriptLoadPicture(value, text, true);
      break;
    case 0x33330016:
      ScriptLayerRects(w, n);
      break;
    case 0x33330017:
      s.messageKind = 1;
      break;
    case 0x33330018:
      // The last argument says whether a layer word was given, because a missing one reads as 0,
      // which is also a layer number.
      ScriptSetCG(a(0), a(1), a(2), n >= 3);
      break;
    case 0x3333001A: {
      // Films count from 1 within the script running at the current depth, while the flags count
      // from 0: film 1 sets column 0. A missing word gives film 0, which the range check drops.
      const int32_t film = a(0);
      if (IsBackScriptMode() && !config_.backScriptSetCGOkFlag) break;
      if (skipFlags_.fastForward && !config_.mustSetFilmFlag) break;
      const int32_t script = DepthScript(CallDepth());
      if (systemFile_ && script >= 0 && script < systemFile_->ScriptCount() && film >= 1 &&
          film <= systemFile_->FilmWidth()) {
        systemFile_->SetFilmFlag(script, film - 1);
      }
      break;
    }
    case 0x3333001B: {
      const int32_t id = a(0);
      if (id >= 0) savedMessageNumber_ = id;
      // An id of -1 skips the unread test. For any other id, an unread message ends fast forward
      // and its companion flag together; the -1 passed on means the current script.
      if (id != -1 && skipFlags_.fastForward && skipFlags_.stopAtUnread && IsMessageRead(id, -1) == 0) {
        skipFlags_.fastForward = 0;
        skipFlags_.companion = 0;
      }
      // Modes 0, 1 and 2 become overrides -1, 0 and 1, and a missing word counts as mode 0. Any
      // other mode leaves the override as it was.
      const int32_t mode = n >= 2 ? a(1) : 0;
      if (mode == 0) s.kindOverride = -1;
      if (mode == 1) s.kindOverride = 0;
      if (mode == 2) s.kindOverride = 1;
      s.choiceIgnore = 0;
      break;
    }
    case 0x3333001C: {
      // The face window is reset before the word count is looked at, so a command without words
      // still clears it.
      ResetFaceWindow();
      if (n < 1) break;
      const int32_t id = a(0);
      const int32_t layout = n >= 2 ? a(1) : 3;
      const int32_t override = n >= 3 ? a(2) : -1;
      // Unlike 0x3333001B, an unread message here drops only the companion flag; fast forward
      // itself goes on.
      if (id != -1 && skipFlags_.fastForward && skipFlags_.stopAtUnread && skipFlags_.companion &&
          IsMessageRead(id, -1) == 0) {
        skipFlags_.companion = 0;
      }
      s.messageLayoutMode = layout;
      s.kindOverride = override;
      // Override 2 gives kind 1 for any layout, and override 1 gives kind 0. Otherwise the layout
      // decides: layout 0 gives 1, the default layout 3 gives 0.
      s.messageKind = (override == 2 || (layout == 0 && override != 1)) ? 1 : 0;
      break;
    }
    case 0x3333001E:
      SetAutoMode(value == 2 ? 0 : value);
      break;
    case 0x33330028:
      // Zero, a negative number or a missing word goes back to the normal frame time, as
      // 0x33330029 does.
      if (a(0) > 0) {
        SetFrameTime(a(0));
      } else {
        RestoreFrameTime();
      }
      break;
    case 0x33330029:
      RestoreFrameTime();
      break;
    case 0x33330042:
      if (debugMode_ && text) AddErrorLine(text);
      break;
    case 0x33330050:
    case 0x33330051:
      CopyCp932Cut(commandTexts_[code - 0x33330050], sizeof commandTexts_[0], text ? text : "", kDebugTitleBytes);
      break;
    case 0x33330053:
      // Zero changes nothing; only a negative value clears the setting.
      if (value > 0) s.secondAuto = value;
      if (value < 0) s.secondAuto = 0;
      break;
    case 0x33330054:
      s.windowDesign = value;
      break;
    case 0x33330055:
      s.mouseCursorValue = value;
      if (gameMouse_) gameMouse_->scriptValue = value;
      break;
    case 0x33330056:
      s.messageCursorValue = value;
      break;
    case 0x33330057:
      // Only -1 is turned into 0. Skipping ends just for a flag above 0, and only if the
      // configuration asks for it.
      autoMessageFlag_ = FlagValue(value);
      if (autoMessageFlag_ > 0 && config_.autoMessageCheckKillShift) SetSkipMode(0);
      break;
    case 0x33330058:
      noClickFlag_ = FlagValue(value);
      break;
    case 0x33330059:
      cannotSkipFlag_ = FlagValue(value);
      if (cannotSkipFlag_ > 0 && config_.cannotSkipCheckKillShift) SetSkipMode(0);
      break;
    case 0x3333005A:
      buttonOffFlag_ = FlagValue(value);
      break;
    case 0x3333005B:
      s.cutinSetting = value;
      break;
    case 0x3333005C:
      // Other values do not clear the state; 0x33330012 does that.
      if (value == 1) s.cutinShow = 1;
      break;
    case 0x3333005D:
      if (value == 1) skipFlags_.sceneSkip = 1;
      break;
    case 0x3333005E:
      ScriptCommandHook(value);
      break;
    case 0x3333005F:
      s.fontSizeType = value;
      break;
    case 0x33330060:
      s.layerRenameMask = value;
      break;
    case 0x33330061: {
      // With e 0 or 1 the flag is set for either value of the variable.
      const int32_t e = a(4);
      // With e 5 the variable must be 5. With e 0, a variable of 0 or 1 sets the flag and 2 does
      // not.
      const int32_t v = GetVar(a(3));
      if ((e != 0 && e != 1) ? v == e : (v == 0 || v == 1)) ScriptSetCG(a(0), a(1), a(2), true);
      break;
    }
    case 0x33330062:
      SetVar(a(0), a(1));
      break;
    case 0x33330063:
      // The index is checked before the write. The word keeps 16 bits, so 65537 is stored as 1.
      if (a(0) >= 0 && a(0) < kLayerCount && (!effectHolder_ || effectHolder_->IsScriptLayer(a(0)))) {
        layerSwitches_[a(0)] = static_cast<int16_t>(a(1));
      }
      break;
    case 0x33330064:
      s.face[0] = a(0);
      s.face[1] = a(1) < 0 ? 0 : a(1);
      ScriptSetFace(s.face[0], s.face[1]);
      break;
    case 0x33330065: {
      // Two 16-bit halves: 0x00020005 stores 5 and 2 and sets the third value to 1. Zero clears
      // only the first value. The unsigned copy keeps the sign bit from spreading in the shift.
      const uint32_t packed = static_cast<uint32_t>(a(0));
      s.faceValues[0] = static_cast<int32_t>(packed & 0xFFFF);
      if (packed != 0) {
        s.faceValues[1] = static_cast<int32_t>(packed >> 16);
        if (s.faceValues[1] != 0) s.faceValues[2] = 1;
      }
      ScriptSetFacePosition(a(0));
      break;
    }
    case 0x33330066:
    case 0x33330067:
    case 0x33330068:
    case 0x33330069:
    case 0x3333006A:
      ScriptVolumeCommand(code, w, n);
      break;
    case 0x3333006C:
      if (systemFile_ && a(0) >= 0 && a(0) <= 0x7FFFF) systemFile_->SetCharaVoiceFlag(a(0), 1);
      break;
    case 0x3333006D:
      if (systemFile_ && a(0) >= 0 && a(0) <= 1023) systemFile_->SetTermFlag(a(0), 1);
      break;
    case 0x3333006E:
    case 0x3333006F:
      s.messageModeValues[code - 0x3333006E] = a(0);
      break;
    default:
      break;
  }
  return 0;
}

// Only the voice command's name is kept, cut to leave room for the terminator; a null text counts
// as an empty name.
void CGameCallBack::SetCommandString(int32_t code, int32_t, const char* text) {
  if (code != 0x33330008) return;
  CopyCp932Cut(commandState_.voiceName, sizeof commandState_.voiceName, text ? text : "",
               sizeof commandState_.voiceName - 1);
}

// ScriptMessage, ScriptWait and ScriptTransition are in CGameCallBackMessageMode.cpp.

// ScriptChoice is in CGameCallBackChoice.cpp.

void CGameCallBack::ScriptCall(int32_t code, const char* name) {
  if (!name) return;
  char path[CScript::kNameSize];
  std::snprintf(path, sizeof path, "spt\\%s.spt", name);
  int32_t depth = CallDepth();
  if (code != static_cast<int32_t>(spt::kCtrlChangeScript)) {
    if (depth < kDeepestCall) {
      ++depth;
    } else {
      // At depth 3 the call is reported but still carried out, in the machine of depth 3 itself.
      ShowMessageBox(path, FixedText(EFixedText::kScriptCallTooDeep));
    }
  }
  // A name that is not in the project list counts as script 0.
  int32_t number = projectList_ ? projectList_->SearchAll(name) : -1;
  if (number < 0) number = 0;
  // Depth and script number are set before the load and stay set when it fails.
  SetCallDepth(depth);
  SetDepthScript(depth, number);
  CScript* machine = scripts_[depth];
  if (!machine) {
    AddErrorLine((std::string("Err LoadScript:") + path).c_str());
    return;
  }
  if (!machine->LoadScript(path)) {
    // The code the machine held before must never run in the called one's place.
    machine->Unload();
    AddErrorLine((std::string("Err LoadScript:") + path).c_str());
    return;
  }
  machine->SetPosition(0);
}

void CGameCallBack::ScriptSetCG(int32_t row, int32_t column, int32_t layer, bool hasLayer) {
  if (IsBackScriptMode() && !config_.backScriptSetCGOkFlag) return;
  if (skipFlags_.fastForward && !config_.mustSetCGFlag) return;
  if (config_.offLayerDontSetCG && hasLayer) {
    const int32_t bit = layer <= 0 ? 0 : layer;
    // A set bit means the layer is hidden, as SetLayerOnMask stores it: with mask 0x20, a picture
    // on layer 5 is not recorded. Negative layers use bit 0, and layers from 32 up are not tested,
    // which also keeps the shift in range.
    if (bit < 32 && (static_cast<uint32_t>(layerOffMask_) >> bit & 1u)) return;
  }
  if (!systemFile_) return;
  // Rows and columns count from 1 in scripts and from 0 in the file: row 3, column 1 sets flag (2,
  // 0).
  if (row < 1 || row > systemFile_->CgRowCount() || column < 1 || column > systemFile_->CgWidth()) return;
  systemFile_->SetCGFlag(row - 1, column - 1);
}

// Loads only the lists that are not there yet and notes each one it made, bit 1 for the project
// list and bit 2 for the sound-effect list. A failed load leaves the pointer null, so a later call
// tries again.
void CGameCallBack::LoadScriptCommandLists() {
  auto load = [](const char* name) -> CNameList* {
    auto* list = new CNameList();
    if (!list->LoadFile(name, 0, 1)) {
      delete list;
      return nullptr;
    }
    return list;
  };
  if (!projectList_) {
    projectList_ = load("spt\\project.xtx");
    if (projectList_) ownsScriptCommandLists_ |= 1;
  }
  if (!soundEffectList_) {
    soundEffectList_ = load("spt\\selist.xtx");
    if (soundEffectList_) ownsScriptCommandLists_ |= 2;
  }
  // The variable whose value picks the renamed pictures of the layers.
  if (config_.renameLayerVar && config_.renameLayerVar[0]) renameLayerVarNumber_ = GetVarNumber(config_.renameLayerVar);
}

// Deletes only lists whose ownership bit is set; a list supplied from elsewhere keeps its pointer
// and belongs to its owner.
void CGameCallBack::ReleaseScriptCommandLists() {
  if (ownsScriptCommandLists_ & 1) {
    delete projectList_;
    projectList_ = nullptr;
  }
  if (ownsScriptCommandLists_ & 2) {
    delete soundEffectList_;
    soundEffectList_ = nullptr;
  }
  // With the bits cleared, a second release deletes nothing.
  ownsScriptCommandLists_ = 0;
}

}  // namespace tsumugi
