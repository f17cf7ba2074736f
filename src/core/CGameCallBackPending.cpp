// The game's services whose parts are not part of the program yet. Each body
// gives the value that stands for "nothing there" (0, -1 or null) and does
// nothing else, so callers see an empty game rather than a pretended one.
#include "core/CGameCallBack.h"

namespace tsumugi {

// Script machine callbacks: filled when the script engine lands.
int CGameCallBack::SystemCommand(int32_t, int32_t, const char*, int32_t) { return 0; }
void CGameCallBack::SetCommandString(int32_t, int32_t, const char*) {}
void CGameCallBack::UserCommand(int32_t, int32_t, const int32_t*) {}
int CGameCallBack::UserFunction(int32_t, int32_t, const int32_t*) { return 0; }
int32_t CGameCallBack::GetVar(int32_t) { return 0; }
int32_t CGameCallBack::GetSystemVar(int32_t) { return 0; }
void CGameCallBack::SetVar(int32_t, int32_t) {}
void CGameCallBack::BindSystemVarNames() {}
int CGameCallBack::RegisterUserFunction(int32_t, const char*, int32_t) { return 0; }
int CGameCallBack::RegisterUserCommand(int32_t, const char*) { return 0; }

// Script runner: filled when the script runner lands.
int CGameCallBack::JumpScript(int32_t) { return -1; }
int CGameCallBack::StartGame(int32_t, int32_t, int32_t, int32_t) { return -1; }
int CGameCallBack::ResetGame(int32_t, int32_t) { return 0; }
void CGameCallBack::SetAutoVar(int32_t) {}
void CGameCallBack::ResetSkipState() {}
int CGameCallBack::StepScript(int32_t) { return 0; }

// Back scripts: filled when the back-script runner lands.
int CGameCallBack::IsBackScriptMode() { return 0; }
void CGameCallBack::RestartBackScript() {}
int CGameCallBack::LoadBackScript(const char*) { return 0; }
int CGameCallBack::CallBackScript(int32_t, int32_t) { return 0; }
void CGameCallBack::DrawBackScript() {}
void CGameCallBack::PrintBackScript(int32_t, int32_t) {}

// Scene replay: filled when the scene replay lands.
int CGameCallBack::StepScene() { return 0; }
int CGameCallBack::StartScene() { return 0; }

// Composition and presentation: filled when the display services land.
void CGameCallBack::RestoreLayerBuffer0() {}

// Layers, effects, wipes, backlog and debug views: filled when the effect services land.
void CGameCallBack::CalcuEffect() {}
void CGameCallBack::AdvanceEffect(int32_t) {}
void CGameCallBack::FinishAllEffects() {}
void CGameCallBack::PrintEffect(int32_t) {}
void CGameCallBack::PrintLayerRange(int32_t, int32_t) {}
void CGameCallBack::PrintWipe(int32_t) {}
void CGameCallBack::PrintWipeWith(CPicture*, CPicture*, int32_t, int32_t, int32_t) {}
void CGameCallBack::PrintFadeWipe(int32_t, int32_t, int32_t) {}
void CGameCallBack::RestoreLayerBuffers() {}
void CGameCallBack::DiscardLayerBuffers() {}
void CGameCallBack::RestoreScreen() {}
CPicture* CGameCallBack::GetSystemPicture(const char*, int32_t) { return nullptr; }
void CGameCallBack::AddBackLog(const char*, int32_t, int32_t, int32_t) {}
void CGameCallBack::AddBackLogSeparator() {}
void CGameCallBack::SetBackLogColor(int32_t, int32_t, int32_t, int32_t) {}
void CGameCallBack::PrintDebugParam() {}
void CGameCallBack::PrintDebugBox() {}

// System parameters and the system file: filled when the settings services land.
int CGameCallBack::IsSkipAll() { return 0; }
int CGameCallBack::IsSystemFlagOff(int32_t) { return 0; }
int CGameCallBack::IsSystemFileFlag(int32_t) { return 0; }
void CGameCallBack::SetSystemFlagBit(int32_t, int32_t) {}
void CGameCallBack::SetMessageRead(int32_t, int32_t) {}
int CGameCallBack::IsMessageRead(int32_t, int32_t) { return 0; }
int CGameCallBack::IsNoFrameSkip() { return 0; }
int32_t CGameCallBack::GetSystemParam(int32_t) { return 0; }
void CGameCallBack::SetSystemParam(int32_t, int32_t) {}
void CGameCallBack::CloseGame() {}
int32_t CGameCallBack::GetSystemFileValue() { return 0; }
void CGameCallBack::SaveSystemData() {}
void CGameCallBack::ApplyExpRadio(int32_t, int32_t) {}

// Sound, voice, music and movie: filled when the sound services land.
void CGameCallBack::PlaySystemVoice(const char*) {}
void CGameCallBack::PlaySystemSoundNumber(int32_t) {}
int CGameCallBack::PlaySystemSound(int32_t, int32_t) { return 0; }
int CGameCallBack::PlaySystemSoundFile(const char*, int32_t) { return 0; }
int CGameCallBack::PlaySystemSoundFile2(const char*, int32_t, int32_t) { return 0; }
const char* CGameCallBack::GetBGMKey(int32_t) { return nullptr; }
const char* CGameCallBack::GetBGMValue(int32_t) { return nullptr; }
int CGameCallBack::CheckVolumeSetting(int32_t) { return 0; }
int CGameCallBack::IsCharaVoiceOff(const char*) { return 0; }
int32_t CGameCallBack::GetCharaVoiceVolume(const char*) { return 0; }
void CGameCallBack::StartMusic(const char*, int32_t, int32_t, int32_t, int32_t) {}
void CGameCallBack::PlayBGM(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void CGameCallBack::StopBGM(int32_t) {}
int32_t CGameCallBack::CheckMovieCodec() { return -1; }

// Save glue, snapshot and thumbnail: filled when the save services land.
void CGameCallBack::PutSaveBlock(uint8_t*, int32_t) {}
void CGameCallBack::PutGameStatus(uint8_t*) {}
void CGameCallBack::PutMiniCG(uint8_t*) {}
void CGameCallBack::PutGameVar(uint8_t*) {}
void CGameCallBack::PutEffect(uint8_t*) {}
void CGameCallBack::PutEffectFileName(uint8_t*) {}
void CGameCallBack::PutMessage(uint8_t*) {}
void CGameCallBack::PutOmakeClass(uint8_t*) {}
void CGameCallBack::PutCutin(uint8_t*) {}
int CGameCallBack::GetSaveBlock(const uint8_t*, int32_t) { return 0; }
int CGameCallBack::GetSaveHeader(const uint8_t*) { return 0; }
int CGameCallBack::GetGameStatus(const uint8_t*) { return 0; }
int CGameCallBack::GetGameVar(const uint8_t*) { return 0; }
int CGameCallBack::GetEffect(const uint8_t*) { return 0; }
int CGameCallBack::GetEffectFileName(const uint8_t*) { return 0; }
int CGameCallBack::GetMessage(const uint8_t*) { return 0; }
int CGameCallBack::GetOmakeClass(const uint8_t*) { return 0; }
int CGameCallBack::GetCutin(const uint8_t*) { return 0; }
void CGameCallBack::WriteExtData(uint8_t*, int32_t) {}
void CGameCallBack::ReadExtData(const uint8_t*, int32_t) {}
void CGameCallBack::MakeMiniCG(uint32_t*, int32_t, int32_t, int32_t) {}
void CGameCallBack::MakeSaveThumbnail() {}
void CGameCallBack::SnapshotForSave() {}
void CGameCallBack::ReloadAfterLoad() {}
void CGameCallBack::RestartMode() {}

// In-game buttons, quick save and load, shortcut keys: filled when the in-game button services land.
int32_t CGameCallBack::CheckShortcutKeys(int32_t) { return -1; }
int32_t CGameCallBack::CalcuGameButtons() { return -1; }
int32_t CGameCallBack::CalcuSceneButton() { return -1; }
int CGameCallBack::CalcuSceneSkipButton() { return 0; }
int CGameCallBack::CalcuFreeButton(CSceneOptionButton*, int32_t, int32_t, int32_t*, int32_t*) { return 0; }
void CGameCallBack::InitGameButtons() {}
void CGameCallBack::InitFreeButton(CSceneOptionButton*, int32_t) {}
void CGameCallBack::InitSceneButton() {}
void CGameCallBack::InitSceneSkipButton() {}
void CGameCallBack::RequestOptionButton() {}
void CGameCallBack::RequestSceneButton() {}
void CGameCallBack::RequestSceneSkip() {}
void CGameCallBack::DoOptionButton() {}
void CGameCallBack::DoSceneButton() {}
void CGameCallBack::DoSceneSkipButton() {}
void CGameCallBack::PrintFreeButton(CSceneOptionButton*, int32_t) {}
int32_t CGameCallBack::OpenSystemMode(int32_t, int32_t) { return -1; }
void CGameCallBack::ResetSkipAuto() {}

// Calendar, modes and keys, message window and cursor, other game services:
// filled when the game services land.
int CGameCallBack::GetWeekday(int32_t) { return 0; }
int CGameCallBack::IsHoliday(int32_t, int32_t, int32_t) { return 0; }
void CGameCallBack::PlayScaleNote(int32_t) {}
int CGameCallBack::CheckKey(int32_t) { return 0; }
void CGameCallBack::SetSceneMode(int32_t) {}
void CGameCallBack::SetModeReturnMode(int32_t, int32_t) {}
int CGameCallBack::CheckMiniGameButton(int32_t) { return 0; }
int32_t CGameCallBack::GetVarNumber(const char*) { return -1; }
int32_t CGameCallBack::GetCGBlockIndex(int32_t, int32_t) { return 0; }
void CGameCallBack::DrawMessageWindow(int32_t, int32_t, int32_t) {}
void CGameCallBack::DrawMessageWindowAt(int32_t, int32_t, SScreenPoint) {}
void CGameCallBack::MessageWindowCall(int32_t, int32_t, int32_t) {}
void CGameCallBack::ShowMessageWindow(int32_t) {}
void CGameCallBack::SetMessageCursorKind(int32_t) {}
void CGameCallBack::SetMessageCursorPos(int32_t, int32_t, int32_t) {}
void CGameCallBack::SetOptionOffVar(int32_t) {}
int32_t CGameCallBack::GetUnusedSetting() { return 0; }
int32_t CGameCallBack::StoreValueList(int32_t, const int32_t*) { return 0; }
void CGameCallBack::PrintStartMessage() {}

}  // namespace tsumugi
