// The game's side of a save slot: each chunk filled from the game (mostly from
// the snapshot taken when the story was left for a system screen) and taken
// back into the live game on a load, the checks a slot must pass against the
// running scripts before anything of it is applied, and the save thumbnail.
//
// Every value a slot brings is bounded where it is used, so the load operations
// stay safe also when called on their own with a chunk nobody checked.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/ByteOrder.h"
#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"
#include "core/COmakeClassTable.h"
#include "core/PlayerNames.h"
#include "data/CAutoSaveSubData.h"
#include "data/CNameList.h"
#include "data/CSaveSlotFile.h"
#include "data/GameStatusLayout.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "effects/CLayerRecord.h"
#include "graphics/CMiniCGMaker.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "host/Host.h"
#include "platform/CMusicPlayer.h"
#include "platform/CSoundEffectChannels.h"
#include "platform/CVoiceChannels.h"
#include "script/CScript.h"
#include "script/ScriptFormat.h"
#include "ui/CGameMouse.h"

namespace tsumugi {

namespace gs = game_status;

namespace {

constexpr int32_t kMessageCodes[3] = {0x22220001, 0x22220002, 0x22220003};
constexpr int32_t kChoiceCode = 0x22220006;

int32_t Word(const uint8_t* chunk, int offset) { return ReadLE32(chunk + offset); }
void SetWord(uint8_t* chunk, int offset, int32_t value) { WriteLE32(chunk + offset, value); }

// A text copied into a field of size bytes, at most size - 2 bytes of it, the rest zero.
void PutText(uint8_t* field, int size, const char* text) {
  std::memset(field, 0, size);
  if (!text) return;
  const size_t n = std::min(std::strlen(text), static_cast<size_t>(size - 2));
  std::memcpy(field, text, n);
}
// A player name into its 16-byte field: at most 15 bytes and a zero byte.
void PutName(uint8_t* field, const char* name) {
  std::memset(field, 0, gs::kNameSize);
  const size_t n = strnlen(name, gs::kNameSize - 1);
  std::memcpy(field, name, n);
}
// A stored text into a buffer of size bytes, always ended inside it.
void GetText(char* out, int size, const uint8_t* field, int fieldSize) {
  const int n = std::min(size - 1, fieldSize);
  std::memcpy(out, field, n);
  out[n] = 0;
  out[size - 1] = 0;
}

int32_t LayerCount(const CGameConfig& config) { return std::clamp(config.layerExpand, 1, CGameCallBack::kLayerCount); }

CAllEffect* Manager(CAllEffectHolder* holder) { return holder ? holder->manager : nullptr; }

// The channel records of a set as the slot keeps them: up to 8 records of 16 words.
void PutRecords(uint8_t* chunk, int offset, CSoundChannelSet* set) {
  if (!set || !set->GetRecords()) return;
  const int32_t n = std::min(set->RecordCount(), gs::kChannelRecordCount);
  const int32_t* words = set->GetRecords();
  for (int32_t i = 0; i < n * CSoundChannelSet::kRecordWords; ++i) SetWord(chunk, offset + 4 * i, words[i]);
}
void GetRecords(const uint8_t* chunk, int offset, CSoundChannelSet* set) {
  if (!set || !set->GetRecords()) return;
  const int32_t n = std::min(set->RecordCount(), gs::kChannelRecordCount);
  int32_t* words = set->GetRecords();
  for (int32_t i = 0; i < n * CSoundChannelSet::kRecordWords; ++i) words[i] = Word(chunk, offset + 4 * i);
}

// The position after the first instruction of kind 0x66660006 from the code's
// start that the test accepts, or -1. Instructions are walked by their
// lengths; one that runs past the code ends the search.
template <typename Accept>
int32_t SearchMessageInstruction(const CScript& machine, Accept accept) {
  const uint32_t* code = machine.Code();
  const int32_t length = machine.CodeLength();
  if (!code || length <= 0) return -1;
  int32_t pc = std::clamp(static_cast<int32_t>(code[0]), 1, length);
  while (pc < length) {
    const int32_t len = static_cast<int32_t>(code[pc]);
    if (len <= 0 || len > length - pc) return -1;
    if (len >= 3 && code[pc + 1] == spt::kKindMessage && accept(code + pc, len)) return pc + len;
    pc += len;
  }
  return -1;
}

}  // namespace

// --- small services ----------------------------------------------------------------------

int32_t CGameCallBack::GetSpecialNumberForSave() {
  if (!config_.specialNumberForSaveSetFlag || specialNumberVar_ < 0) return 0;
  return GetVar(specialNumberVar_);
}

int32_t* CGameCallBack::SnapshotWords(int32_t buffer) {
  if (buffer < 0 || buffer >= kGameStateBufferCount) return nullptr;
  std::unique_ptr<uint8_t[]>& b = gameStateBuffers_[buffer];
  if (!b) {
    b = std::make_unique<uint8_t[]>(kGameStateBufferSize);
    std::memset(b.get(), 0, kGameStateBufferSize);
  }
  return reinterpret_cast<int32_t*>(b.get());
}

int CGameCallBack::LoadMachineScript(int32_t m, int32_t scriptNumber) {
  CScript* machine = GetScriptMachine(m);
  if (!machine || !projectList_) return 0;
  if (scriptNumber < 0 || scriptNumber >= projectList_->Count()) return 0;
  const char* name = projectList_->GetName(scriptNumber);
  if (!name) return 0;
  char path[CScript::kNameSize];
  std::snprintf(path, sizeof path, "spt\\%s.spt", name);
  return machine->LoadScript(path);
}

void CGameCallBack::LoadLayerPictureByName(int32_t layer, const char* name) {
  CAllEffect* manager = Manager(effectHolder_);
  if (!manager || layer < 0 || layer >= kLayerCount || !name || !*name) return;
  CPicture* picture = manager->GetLayerPicture(layer);
  if (picture && picture->LoadDWQ(name)) return;
  ShowMessageBox(name, "LOADDWQ ERROR", EMessageBoxButtons::kOk, EMessageBoxIcon::kWarning);
}

// --- dispatch ------------------------------------------------------------------------------

void CGameCallBack::PutSaveBlock(uint8_t* buffer, int32_t chunkId) {
  if (!buffer) return;
  const int32_t h = CSaveSlotFile::kHeaderSize;
  switch (chunkId) {
    case CSaveSlotFile::kGameStatus: PutGameStatus(buffer); break;
    case CSaveSlotFile::kMiniCG: PutMiniCG(buffer); break;
    case CSaveSlotFile::kGameVar: PutGameVar(buffer + h); break;
    case CSaveSlotFile::kEffect: PutEffect(buffer + h); break;
    case CSaveSlotFile::kEffectFileName: PutEffectFileName(buffer + h); break;
    case CSaveSlotFile::kMessage: PutMessage(buffer + h); break;
    case CSaveSlotFile::kCutin: PutCutin(buffer); break;
    default: break;
  }
}

int CGameCallBack::GetSaveBlock(const uint8_t* buffer, int32_t chunkId) {
  if (!buffer) return 0;
  const int32_t h = CSaveSlotFile::kHeaderSize;
  switch (chunkId) {
    case CSaveSlotFile::kInfo: return GetSaveHeader(buffer);
    case CSaveSlotFile::kGameStatus: return GetGameStatus(buffer);
    case CSaveSlotFile::kGameVar: return GetGameVar(buffer + h);
    case CSaveSlotFile::kEffect: return GetEffect(buffer + h);
    case CSaveSlotFile::kEffectFileName: return GetEffectFileName(buffer + h);
    case CSaveSlotFile::kMessage: return GetMessage(buffer + h);
    case CSaveSlotFile::kCutin: return GetCutin(buffer);
    default: return 0;
  }
}

// --- GAMESTATUS ------------------------------------------------------------------------------

void CGameCallBack::PutGameStatus(uint8_t* chunk) {
  if (!chunk) return;
  const int32_t layers = LayerCount(config_);
  SetWord(chunk, gs::kLayerOffMask, layerOffMask_);
  for (int32_t m = 0; m < gs::kMachineCount; ++m) SetWord(chunk, gs::MachinePosition(m), snapshot_.positions[m]);
  SetWord(chunk, gs::kConfigValue, commandState_.secondAuto);
  SetWord(chunk, gs::kScriptDepth, snapshot_.depth);
  const int32_t mode = systemReturnMode_;
  SetWord(chunk, gs::kSavedMode, mode);
  for (int32_t i = 0; i < gs::kChoiceValueCount; ++i)
    SetWord(chunk, gs::kChoiceValues + 4 * i, mode == 9 ? storySave_.choiceValues[i] : 0);
  for (int32_t d = 1; d <= 3; ++d) SetWord(chunk, gs::ScriptNumberOfDepth(d), snapshot_.scripts[d]);
  SetWord(chunk, gs::kChoiceTextCount, storySave_.choiceTextCount);
  SetWord(chunk, gs::kChoiceSecondCount, storySave_.choiceSecondCount);
  SetWord(chunk, gs::kMessageTextCount, storySave_.messageTextCount);
  SetWord(chunk, gs::kMessageState, storySave_.messageState);
  SetWord(chunk, gs::kMessageWindowActive, snapshot_.windowActive);
  SetWord(chunk, gs::kMessageFontSizeType, commandState_.fontSizeType);
  SetWord(chunk, gs::kMessageWindowValue, commandState_.windowDesign);
  SetWord(chunk, gs::kMouseCursorValue, commandState_.mouseCursorValue);
  SetWord(chunk, gs::kMessageCursorValue, commandState_.messageCursorValue);
  SetWord(chunk, gs::kMessageFlags + 0, autoMessageFlag_);
  SetWord(chunk, gs::kMessageFlags + 4, noClickFlag_);
  SetWord(chunk, gs::kMessageFlags + 8, cannotSkipFlag_);
  SetWord(chunk, gs::kLayerRenameMask, commandState_.layerRenameMask);
  gs::PutPictureVariantNumbers(chunk, savedLayerSwitches_, layers);
  SetWord(chunk, gs::kFrameTime, GetFrameTime());
  SetWord(chunk, gs::kSelectedHeroine, storySave_.selectedHeroine);
  SetWord(chunk, gs::kSceneSkipFlag, skipFlags_.sceneSkip);
  PutText(chunk + gs::kCaption, gs::kCaptionSize, GetSaveCaption());
  for (int32_t i = 0; i < gs::kCommentLineCount; ++i)
    PutText(chunk + gs::kCommentLines + gs::kCommentLineSize * i, gs::kCommentLineSize, storySave_.comments[i]);
  PutName(chunk + gs::kFamilyName, PlayerFamilyName);
  PutName(chunk + gs::kGivenName, PlayerGivenName);
  if (config_.specialNumberForSaveSetFlag) savedSpecialNumber_ = GetSpecialNumberForSave();
  SetWord(chunk, gs::kSpecialNumber, savedSpecialNumber_);
  SetWord(chunk, gs::kMessageNumber, savedMessageNumber_);
  SetWord(chunk, gs::kChoiceNumber, savedChoiceNumber_);
  SetWord(chunk, gs::kMusicNumber, currentMusic_);
  SetWord(chunk, gs::kMusicParameter, currentMusicParam_);
  SetWord(chunk, gs::kMusicVolume, musicPlayer_ ? musicPlayer_->lastVolume : 0);
  PutRecords(chunk, gs::kSoundEffectRecords, soundEffectChannels_);
  PutRecords(chunk, gs::kVoiceRecords, voiceChannels_);
  for (int32_t i = 0; i < 4; ++i)
    PutText(chunk + gs::kVoiceFileNames + gs::kVoiceFileNameSize * i, gs::kVoiceFileNameSize,
            commandState_.channelVoiceNames[i]);
  const int32_t date = dateVar_ >= 0 ? GetVar(dateVar_) : 0;
  SetWord(chunk, gs::kGameMonth, date / 100);
  SetWord(chunk, gs::kGameDay, date % 100);
  SetWord(chunk, gs::kGameWeekday, GetWeekday(date));
  const CScript* control = GetScriptMachine(0);
  const int32_t form = control && control->CodeLength() > 0 && control->Code()[0] >= 32 ? 1 : 0;
  SetWord(chunk, gs::kCallStackForm, form);
  for (int32_t m = 0; m < gs::kMachineCount; ++m) {
    const CScript* machine = GetScriptMachine(m);
    const int32_t gosubDepth = m == 0 || !machine ? snapshot_.gosubDepths[m] : machine->Depth();
    SetWord(chunk, gs::MachineBlock(m), gosubDepth);
    const int32_t* returns = SnapshotWords(m);
    const int32_t* ids = SnapshotWords(4 + m);
    for (int32_t w = 0; w < gs::kCallStackWords; ++w) {
      const int32_t value = form == 1 && w < gs::kCallSiteIdWords ? ids[w] : returns[w];
      SetWord(chunk, gs::CallStackWord(m, w), value);
    }
  }
}

int CGameCallBack::GetGameStatus(const uint8_t* chunk) {
  if (!chunk) return 0;
  const int32_t layers = LayerCount(config_);
  // The depth and the scripts of depths 1 to it.
  const int32_t depth = std::clamp(Word(chunk, gs::kScriptDepth), 0, 3);
  SetCallDepth(depth);
  storySave_.selectedHeroine = Word(chunk, gs::kSelectedHeroine);
  for (int32_t d = 1; d <= depth; ++d) {
    const int32_t number = Word(chunk, gs::ScriptNumberOfDepth(d));
    LoadMachineScript(d, number);
    SetDepthScript(d, number);
  }
  // The layers' shown flags from the off mask.
  layerOffMask_ = Word(chunk, gs::kLayerOffMask);
  for (int32_t n = 0; n < layers; ++n) SetLayerShown(n, (layerOffMask_ >> n) & 1 ? 0 : 1);
  // The channel records and voice names.
  GetRecords(chunk, gs::kSoundEffectRecords, soundEffectChannels_);
  GetRecords(chunk, gs::kVoiceRecords, voiceChannels_);
  for (int32_t i = 0; i < 4; ++i)
    GetText(commandState_.channelVoiceNames[i], sizeof commandState_.channelVoiceNames[i],
            chunk + gs::kVoiceFileNames + gs::kVoiceFileNameSize * i, gs::kVoiceFileNameSize - 1);
  // The script's display values.
  // A damaged negative lock word reads as no lock, as the script command would leave it.
  commandState_.secondAuto = std::max(Word(chunk, gs::kConfigValue), 0);
  messageWindowActive_ = Word(chunk, gs::kMessageWindowActive);
  commandState_.fontSizeType = Word(chunk, gs::kMessageFontSizeType);
  commandState_.windowDesign = Word(chunk, gs::kMessageWindowValue);
  commandState_.mouseCursorValue = Word(chunk, gs::kMouseCursorValue);
  // The drawn cursor takes the saved design at once (the message window and
  // the click-wait cursor take theirs when they are next drawn).
  if (gameMouse_) gameMouse_->scriptValue = commandState_.mouseCursorValue;
  commandState_.messageCursorValue = Word(chunk, gs::kMessageCursorValue);
  autoMessageFlag_ = Word(chunk, gs::kMessageFlags + 0);
  noClickFlag_ = Word(chunk, gs::kMessageFlags + 4);
  cannotSkipFlag_ = Word(chunk, gs::kMessageFlags + 8);
  commandState_.layerRenameMask = Word(chunk, gs::kLayerRenameMask);
  // The picture-variant numbers.
  gs::GetPictureVariantNumbers(chunk, layerSwitches_, layers);
  // Positions and call stacks.
  const int32_t form = Word(chunk, gs::kCallStackForm) == 1 ? 1 : 0;
  for (int32_t m = 0; m < gs::kMachineCount; ++m) {
    CScript* machine = GetScriptMachine(m);
    if (!machine) continue;
    machine->SetPosition(std::clamp(Word(chunk, gs::MachinePosition(m)), 0, std::max(machine->CodeLength(), 0)));
    machine->SetDepth(std::clamp(Word(chunk, gs::MachineBlock(m)), 0, CScript::kMaxDepth - 1));
    for (int32_t w = 0; w < gs::kCallStackWords; ++w) {
      const int32_t value = Word(chunk, gs::CallStackWord(m, w));
      if (form == 1 && w < gs::kCallSiteIdWords) machine->SetCallSiteId(w, value);
      else machine->SetReturnPosition(w, value);
    }
  }
  // With call-site ids, the return positions from this build's tables, and
  // each machine below the current depth after its script call.
  if (form == 1) {
    for (int32_t m = 0; m <= depth; ++m)
      if (CScript* machine = GetScriptMachine(m)) machine->RestoreCallStack();
    for (int32_t m = 0; m < depth; ++m) {
      CScript* machine = GetScriptMachine(m);
      if (!machine) continue;
      const int32_t p = machine->ScriptCallResumePosition(machine->ReturnPosition(CScript::kLastScriptCallSlot));
      if (p >= 0) machine->SetPosition(p);
    }
  }
  // The modes' counts and the special number.
  storySave_.messageTextCount = std::clamp(Word(chunk, gs::kMessageTextCount), 0, gs::kTextAreaLimit);
  storySave_.messageState = Word(chunk, gs::kMessageState);
  // The choice mode's header count goes with its choice count: together they fill at most the text area.
  storySave_.choiceSecondCount = std::clamp(Word(chunk, gs::kChoiceSecondCount), 0, gs::kTextAreaLimit);
  storySave_.choiceTextCount =
      std::clamp(Word(chunk, gs::kChoiceTextCount), 0, gs::kTextAreaLimit - storySave_.choiceSecondCount);
  savedSpecialNumber_ = Word(chunk, gs::kSpecialNumber);
  // Auto and skip off after a load when the game wants it.
  if (config_.clearAutoAfterLoad) {
    SetSystemParam(6, 0);
    SetSkipMode(0);
  }
  // The music as it was.
  const int32_t music = Word(chunk, gs::kMusicNumber);
  if (music == -1) {
    StopBGM(-1);
  } else {
    // The saved volume is a percent and the music plays at it: a damaged word
    // is held to the percents first, and the offset from the setting is taken
    // in a type that holds any difference of two words.
    const int64_t volume = std::clamp<int64_t>(Word(chunk, gs::kMusicVolume), 1, 100);
    const int64_t offset = std::clamp<int64_t>(volume - GetSystemParam(100), INT32_MIN, INT32_MAX);
    PlayBGM(music, Word(chunk, gs::kMusicParameter), static_cast<int32_t>(offset), -1, -1);
  }
  // Scene skip.
  skipFlags_.sceneSkip = Word(chunk, gs::kSceneSkipFlag);
  if (skipFlags_.sceneSkip) InitSceneSkipButton();
  // The numbers of the resume search and the mode.
  savedMessageNumber_ = Word(chunk, gs::kMessageNumber);
  savedChoiceNumber_ = Word(chunk, gs::kChoiceNumber);
  const int32_t mode = Word(chunk, gs::kSavedMode);
  if (mode >= 1 && mode < kModeCount) SetCurrentMode(mode);
  for (int32_t i = 0; i < gs::kChoiceValueCount; ++i)
    storySave_.choiceValues[i] = mode == 9 ? Word(chunk, gs::kChoiceValues + 4 * i) : 0;
  // Where the machine of the current depth resumes.
  if (CScript* machine = GetScriptMachine(depth)) {
    const bool newer = version_ > loadedVersion_;
    int32_t p = -1;
    if (mode == 10) {
      if (newer && savedMessageNumber_ >= 0) {
        const int32_t wanted = savedMessageNumber_;
        p = SearchMessageInstruction(*machine, [wanted](const uint32_t* ins, int32_t len) {
          const int32_t code = static_cast<int32_t>(ins[2]);
          const bool message = code == kMessageCodes[0] || code == kMessageCodes[1] || code == kMessageCodes[2];
          return message && len > 4 && static_cast<int32_t>(ins[4]) == wanted;
        });
      }
    } else if (mode == 9) {
      if (newer && savedChoiceNumber_ >= 0) {
        const int32_t wanted = savedChoiceNumber_;
        p = SearchMessageInstruction(*machine, [wanted](const uint32_t* ins, int32_t len) {
          if (static_cast<int32_t>(ins[2]) != kChoiceCode || len < 4) return false;
          const int64_t w = static_cast<int32_t>(ins[3]);
          if (w < 0 || w + 4 >= len) return false;
          int64_t number = static_cast<int32_t>(ins[w + 4]);
          if (len != w + 5) number += static_cast<int32_t>(ins[len - 1]);
          return static_cast<int32_t>(number) == wanted;
        });
      }
    } else if (mode != 4 && form == 1) {
      p = machine->UserCommandResumePosition(machine->ReturnPosition(CScript::kLastUserCommandSlot));
    }
    if (p >= 0) machine->SetPosition(p);
  }
  // Last, the names and the frame time.
  char family[gs::kNameSize + 1];
  char given[gs::kNameSize + 1];
  GetText(family, sizeof family, chunk + gs::kFamilyName, gs::kNameSize);
  GetText(given, sizeof given, chunk + gs::kGivenName, gs::kNameSize);
  SetPlayerName(family, given);
  const int32_t frameTime = Word(chunk, gs::kFrameTime);
  if (frameTime > 0) SetFrameTime(frameTime);
  return 1;
}

// --- the other chunks ---------------------------------------------------------------------

void CGameCallBack::PutGameVar(uint8_t* body) {
  if (!body) return;
  for (int32_t i = 0; i < kVarCount; ++i) SetWord(body, 4 * i, vars_[i]);
}

int CGameCallBack::GetGameVar(const uint8_t* body) {
  if (!body) return 0;
  // Variables 0-99 and the persistent ones 200-1199 belong to the running game.
  for (int32_t i = 100; i < 200; ++i) vars_[i] = Word(body, 4 * i);
  for (int32_t i = 1200; i < kVarCount; ++i) vars_[i] = Word(body, 4 * i);
  return 1;
}

void CGameCallBack::PutEffect(uint8_t* body) {
  CAllEffect* manager = Manager(effectHolder_);
  if (!body || !manager) return;
  const int32_t layers = LayerCount(config_);
  for (int32_t n = 0; n < layers; ++n) WriteLayerRecord(manager->snapshot[n], body + CLayerRecord::kByteSize * n);
}

int CGameCallBack::GetEffect(const uint8_t* body) {
  CAllEffect* manager = Manager(effectHolder_);
  if (!body || !manager) return 0;
  const int32_t layers = LayerCount(config_);
  for (int32_t n = 0; n < layers; ++n) ReadLayerRecord(body + CLayerRecord::kByteSize * n, &manager->records[n]);
  return 1;
}

void CGameCallBack::PutEffectFileName(uint8_t* body) {
  if (!body) return;
  const int32_t layers = LayerCount(config_);
  for (int32_t n = 0; n < layers; ++n)
    PutText(body + CSaveSlotFile::kPictureNameSize * n, CSaveSlotFile::kPictureNameSize, savedLayerNames_[n]);
}

int CGameCallBack::GetEffectFileName(const uint8_t* body) {
  CAllEffect* manager = Manager(effectHolder_);
  if (!body || !manager) return 0;
  const int32_t layers = LayerCount(config_);
  for (int32_t n = 0; n < layers; ++n) {
    char name[CSaveSlotFile::kPictureNameSize];
    GetText(name, sizeof name, body + CSaveSlotFile::kPictureNameSize * n, CSaveSlotFile::kPictureNameSize - 2);
    std::memcpy(savedLayerNames_[n], name, sizeof name);
    if (manager->records[n].active && name[0]) LoadLayerPictureByName(n, name);
  }
  return 1;
}

void CGameCallBack::PutMessage(uint8_t* body) {
  if (!body) return;
  for (int32_t i = 0; i < CSaveSlotFile::kMessageTextCount; ++i)
    PutText(body + CSaveSlotFile::kMessageTextSize * i, CSaveSlotFile::kMessageTextSize, storySave_.texts[i]);
}

int CGameCallBack::GetMessage(const uint8_t* body) {
  if (!body) return 0;
  for (int32_t i = 0; i < CSaveSlotFile::kMessageTextCount; ++i)
    GetText(storySave_.texts[i], sizeof storySave_.texts[i], body + CSaveSlotFile::kMessageTextSize * i,
            CSaveSlotFile::kMessageTextSize - 2);
  return 1;
}

void CGameCallBack::PutOmakeClass(uint8_t* body) {
  if (!body || !companionTable_) return;
  for (int32_t r = 0; r < COmakeClassTable::kRows; ++r)
    for (int32_t e = 0; e < COmakeClassTable::kEntriesPerRow; ++e)
      SetWord(body, 4 * (r * COmakeClassTable::kEntriesPerRow + e), companionTable_->entries[r][e]);
}

int CGameCallBack::GetOmakeClass(const uint8_t* body) {
  if (!body || !companionTable_) return 0;
  for (int32_t r = 0; r < COmakeClassTable::kRows; ++r)
    for (int32_t e = 0; e < COmakeClassTable::kEntriesPerRow; ++e)
      companionTable_->entries[r][e] = Word(body, 4 * (r * COmakeClassTable::kEntriesPerRow + e));
  return 1;
}

void CGameCallBack::PutCutin(uint8_t* chunk) {
  if (!chunk) return;
  uint8_t* body = chunk + CSaveSlotFile::kHeaderSize;
  for (int32_t i = 0; i < 128; ++i) SetWord(body, 4 * i, storySave_.cutin[i]);
  SetWord(body, 1020, commandState_.cutinSetting);
}

int CGameCallBack::GetCutin(const uint8_t* chunk) {
  if (!chunk) return 0;
  const uint8_t* body = chunk + CSaveSlotFile::kHeaderSize;
  for (int32_t i = 0; i < 128; ++i) storySave_.cutin[i] = Word(body, 4 * i);
  commandState_.cutinSetting = Word(body, 1020);
  return 1;
}

int CGameCallBack::GetSaveHeader(const uint8_t* chunk) {
  if (!chunk) return 0;
  loadedVersion_ = Word(chunk, CSaveSlotFile::kInfoVersion);
  return 1;
}

// --- the thumbnail in the slot ------------------------------------------------------------

void CGameCallBack::PutMiniCG(uint8_t* chunk) {
  if (!chunk || !miniCG_ || !miniCGMaker_) return;
  uint32_t* pixels = reinterpret_cast<uint32_t*>(chunk + CSaveSlotFile::kMiniCGPixels);
  // The chunk's head gives the size it was made for; a size other than this
  // game's thumbnail is filled row by row as far as both reach.
  const int32_t w = Word(chunk, CSaveSlotFile::kMiniCGWidth);
  const int32_t h = Word(chunk, CSaveSlotFile::kMiniCGHeight);
  if (w == miniCGMaker_->thumbnailWidth && h == miniCGMaker_->thumbnailHeight) {
    MakeMiniCG(pixels, -2, 132, 100);
  } else {
    CopyThumbnailPixels(pixels, w, h, miniCG_.get(), miniCGMaker_->thumbnailWidth, miniCGMaker_->thumbnailHeight);
  }
}

void CGameCallBack::MakeMiniCG(uint32_t* destination, int32_t kind, int32_t width, int32_t height) {
  if (!destination || !miniCG_ || !miniCGMaker_) return;
  // The destination is a slot's thumbnail of this game's size; never more than
  // the thumbnail holds is copied.
  const int32_t w = miniCGMaker_->thumbnailWidth;
  const int32_t h = miniCGMaker_->thumbnailHeight;
  const int64_t count = MiniCGCopyCount(kind, width, height, w, h, static_cast<int64_t>(w) * h);
  if (count <= 0) return;
  std::memcpy(destination, miniCG_.get(), static_cast<size_t>(count) * 4);
}

// --- extension chunks ----------------------------------------------------------------------

// The object bound to extension n when n is an automatic sub-object entry of a
// known kind; null otherwise.
CAutoSaveSubData* CGameCallBack::AutoExtSubObject(int32_t n) const {
  const int32_t i = n - autoExtModeCount_;
  if (i < 0 || i >= autoExtSubCount_ || !autoExtSubs_ || !autoExtSubObjects_) return nullptr;
  CAutoSaveSubData* object = autoExtSubs_[i] > 0 ? autoExtSubObjects_[i] : nullptr;
  // The chunk must hold the whole block; before its size is set up it holds nothing.
  const int32_t size = extDataSizes_ ? extDataSizes_[n] : 0;
  return object && object->dataSize >= 0 && object->dataSize <= size ? object : nullptr;
}

void CGameCallBack::WriteExtData(uint8_t* body, int32_t n) {
  if (!body) return;
  if (n >= 0 && n < autoExtModeCount_ && autoExtModes_) {
    const int32_t mode = autoExtModes_[n];
    if (mode > 0 && mode < kModeCount && modes_[mode]) modes_[mode]->WriteExtData(body, n);
    return;
  }
  if (CAutoSaveSubData* object = AutoExtSubObject(n)) {
    object->SaveTo(body, n);
    return;
  }
  if (n >= autoExtModeCount_ && n < autoExtModeCount_ + autoExtSubCount_) return;
  WriteExtDataOther(body, n);
}

void CGameCallBack::ReadExtData(const uint8_t* body, int32_t n) {
  if (!body) return;
  if (n >= 0 && n < autoExtModeCount_ && autoExtModes_) {
    const int32_t mode = autoExtModes_[n];
    if (mode > 0 && mode < kModeCount && modes_[mode]) modes_[mode]->ReadExtData(body, n);
    return;
  }
  if (CAutoSaveSubData* object = AutoExtSubObject(n)) {
    object->LoadFrom(body, n);
    return;
  }
  if (n >= autoExtModeCount_ && n < autoExtModeCount_ + autoExtSubCount_) return;
  ReadExtDataOther(body, n);
}

// --- the whole slot -----------------------------------------------------------------------

void CGameCallBack::FillSaveSlotShape(SSaveSlotShape* shape) {
  if (!shape) return;
  shape->headerName = GetSaveHeaderName() ? GetSaveHeaderName() : "SAVEDATA";
  shape->version = version_;
  shape->thumbnailWidth = miniCGMaker_ ? miniCGMaker_->thumbnailWidth : 132;
  shape->thumbnailHeight = miniCGMaker_ ? miniCGMaker_->thumbnailHeight : 100;
  shape->withCompanionTable = companionTable_ != nullptr;
  shape->withCutin = config_.useCutinFlag != 0;
  shape->extensionSizes.clear();
  const int32_t count = GetExtDataCount();
  for (int32_t n = 0; n < count; ++n) shape->extensionSizes.push_back(GetExtDataSize(n));
}

void CGameCallBack::FillSaveSlotFacts(SSaveSlotGameFacts* facts) {
  if (!facts) return;
  facts->headerName = GetSaveHeaderName() ? GetSaveHeaderName() : "";
  facts->scriptCount = projectList_ ? projectList_->Count() : -1;
  facts->modesWithObject.reset();
  for (int32_t n = 1; n < kModeCount; ++n)
    if (modes_[n]) facts->modesWithObject.set(n);
  const CScript* control = GetScriptMachine(0);
  facts->controlCodeWords = control && control->IsLoaded() ? control->CodeLength() : -1;
  facts->scriptCodeWords = [this](int32_t number) -> int32_t {
    if (!projectList_ || number < 0 || number >= projectList_->Count() || !projectList_->GetName(number)) return -1;
    CScript probe(this, -2);
    char path[CScript::kNameSize];
    std::snprintf(path, sizeof path, "spt\\%s.spt", projectList_->GetName(number));
    return probe.LoadScript(path) && probe.IsLoaded() ? probe.CodeLength() : -1;
  };
  facts->extensionsKnown = true;
  facts->extensionSizes.clear();
  const int32_t count = GetExtDataCount();
  for (int32_t n = 0; n < count; ++n) facts->extensionSizes.push_back(GetExtDataSize(n));
}

void CGameCallBack::SaveToSlot(CSaveSlotFile* slot) {
  if (!slot) return;
  for (int32_t id = CSaveSlotFile::kGameStatus; id < CSaveSlotFile::kFixedChunkCount; ++id) {
    if (id == CSaveSlotFile::kOmakeClass) {
      PutOmakeClass(slot->Body(id));
      continue;
    }
    PutSaveBlock(slot->Chunk(id), id);
  }
  for (int32_t n = 0; n < slot->ExtensionCount(); ++n)
    if (uint8_t* body = slot->ExtensionBody(n)) WriteExtData(body, n);
}

int CGameCallBack::CheckGameStatus(const uint8_t* status, std::string* problem) {
  auto refuse = [problem](const std::string& why) {
    if (problem) *problem = why;
    return 0;
  };
  if (!status) return refuse("there is no game status");
  // The ranges, the mode, the scripts and the positions.
  SSaveSlotGameFacts facts;
  FillSaveSlotFacts(&facts);
  if (std::string why = CheckSavedGameStatus(status, &facts); !why.empty()) return refuse(why);
  if (Word(status, gs::kCallStackForm) != 1) return 1;
  // With call-site ids, each open gosub level must name a gosub of this build
  // of its script: the control script as it runs, the deeper ones loaded into
  // probes, so the running machines stay as they are.
  const int32_t depth = Word(status, gs::kScriptDepth);
  for (int32_t m = 0; m <= depth; ++m) {
    const int32_t gosubDepth = Word(status, gs::MachineBlock(m));
    if (gosubDepth == 0) continue;
    CScript probe(this, -2);
    if (m == 0) {
      const CScript* control = GetScriptMachine(0);
      if (!control || !control->IsLoaded() || !probe.LoadScript(control->Name())) continue;
    } else {
      char path[CScript::kNameSize];
      std::snprintf(path, sizeof path, "spt\\%s.spt", projectList_->GetName(Word(status, gs::ScriptNumberOfDepth(m))));
      if (!probe.LoadScript(path)) return refuse("a script of the game status cannot be loaded");
    }
    probe.SetDepth(gosubDepth);
    for (int32_t w = 0; w < gs::kCallSiteIdWords; ++w) probe.SetCallSiteId(w, Word(status, gs::CallStackWord(m, w)));
    if (probe.RestoreCallStack() != 1)
      return refuse("machine " + std::to_string(m) + "'s call stack does not match this build of its script");
    // A script-call or user-command id the resume tables do not know leaves the
    // machine at its saved position (checked above), so it does not refuse the status.
  }
  return 1;
}

int CGameCallBack::CheckSlotForGame(const CSaveSlotFile& slot, std::string* problem) {
  auto refuse = [problem](const std::string& why) {
    if (problem) *problem = why;
    return 0;
  };
  const uint8_t* status = slot.Chunk(CSaveSlotFile::kGameStatus);
  if (!CheckGameStatus(status, problem)) return 0;
  const int32_t version =
      CheckSaveVersion(slot.SavedVersion(), version_, Word(status, gs::kSavedMode), Word(status, gs::kScriptDepth));
  if (version != 0 && version != 1) return refuse("the slot was saved by a version of the game this one cannot load");
  // Layer records: picture and effect numbers the manager knows.
  if (const uint8_t* effect = slot.Body(CSaveSlotFile::kEffect)) {
    for (int32_t n = 0; n < kLayerCount; ++n) {
      CLayerRecord record;
      ReadLayerRecord(effect + CLayerRecord::kByteSize * n, &record);
      if (record.active != 0 && record.active != 1) return refuse("a layer record of the slot is damaged");
      if (record.effect < -1 || record.effect >= CAllEffect::kTableSize) return refuse("a layer record of the slot is damaged");
      if (record.picture < -1 || record.picture >= kLayerCount) return refuse("a layer record of the slot is damaged");
      if (record.frame < 0 || record.total < 0) return refuse("a layer record of the slot is damaged");
    }
  }
  return 1;
}

int CGameCallBack::LoadFromSlot(const CSaveSlotFile& slot, std::string* problem) {
  if (!CheckSlotForGame(slot, problem)) return 0;
  GetSaveBlock(slot.Chunk(CSaveSlotFile::kInfo), CSaveSlotFile::kInfo);
  GetSaveBlock(slot.Chunk(CSaveSlotFile::kGameStatus), CSaveSlotFile::kGameStatus);
  GetSaveBlock(slot.Chunk(CSaveSlotFile::kGameVar), CSaveSlotFile::kGameVar);
  GetSaveBlock(slot.Chunk(CSaveSlotFile::kEffect), CSaveSlotFile::kEffect);
  GetSaveBlock(slot.Chunk(CSaveSlotFile::kEffectFileName), CSaveSlotFile::kEffectFileName);
  GetSaveBlock(slot.Chunk(CSaveSlotFile::kMessage), CSaveSlotFile::kMessage);
  if (const uint8_t* body = slot.Body(CSaveSlotFile::kOmakeClass)) GetOmakeClass(body);
  GetSaveBlock(slot.Chunk(CSaveSlotFile::kCutin), CSaveSlotFile::kCutin);
  for (int32_t n = 0; n < slot.ExtensionCount(); ++n)
    if (const uint8_t* body = slot.ExtensionBody(n)) ReadExtData(body, n);
  return 1;
}

}  // namespace tsumugi
