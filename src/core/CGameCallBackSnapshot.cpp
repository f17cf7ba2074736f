// The snapshot of the story taken when it is left for a system screen (the
// screens draw with the same layers and machines), putting it back when a
// screen returns, re-entering the loaded mode after a load, and the save
// thumbnail made from the screen at the moment the story is left.
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <memory>

#include "core/CCommonGeneral.h"
#include "core/CGameCallBack.h"
#include "core/COmakeClassTable.h"
#include "data/CNameList.h"
#include "effects/CAllEffect.h"
#include "effects/CAllEffectHolder.h"
#include "effects/CCommonEffect.h"
#include "graphics/CMiniCGMaker.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "modes/story/CCommonPrintMessage.h"
#include "modes/story/CCommonSelectMessage.h"
#include "platform/CSoundEffectChannels.h"
#include "platform/CVoiceChannels.h"
#include "script/CScript.h"

namespace tsumugi {

namespace {

// The clamp keeps the loops over the layers inside the fixed arrays of kLayerCount entries: a
// configured 0 counts as 1 layer, a figure above the array size as kLayerCount.
int32_t LayerCount(const CGameConfig& config) { return std::clamp(config.layerExpand, 1, CGameCallBack::kLayerCount); }

// Restore on every active layer whose effect exists.
void RestoreLayerEffects(CAllEffect* manager) {
  if (!manager) return;
  for (int32_t n = 0; n < CAllEffect::kLayerCount; ++n) {
    CLayerRecord& record = manager->records[n];
    if (!record.active || record.effect == -1) continue;
    if (CCommonEffect* effect = manager->GetEffect(record.effect)) effect->Restore(record, n);
  }
}

}  // namespace

// The counterpart of ReloadAfterLoad: what is copied out here is put back there, so a value added
// to one needs its line in the other. The effect records are copied as a whole array, while the
// switches and picture names stop at the configured layer count.
void CGameCallBack::SnapshotForSave() {
  const int32_t layers = LayerCount(config_);
  CAllEffect* manager = effectHolder_ ? effectHolder_->manager : nullptr;
  if (manager) std::copy(std::begin(manager->records), std::end(manager->records), std::begin(manager->snapshot));
  for (int32_t n = 0; n < layers; ++n) savedLayerSwitches_[n] = layerSwitches_[n];
  snapshot_.windowActive = messageWindowActive_;
  // The page on show goes with a saved game.
  if (CurrentModeNumber() == 10) {
    if (CCommonPrintMessage* message = GetPrintMessageMode()) message->SaveStoryState(&storySave_);
  }
  // The choice on show, with its time limit, likewise.
  if (CurrentModeNumber() == 9) {
    if (CCommonSelectMessage* select = GetSelectMessageMode()) select->SaveStoryState(&storySave_);
  }
  for (int32_t n = 0; n < layers; ++n) {
    // The block is zeroed first, so a layer without a picture ends with an empty name, which
    // ReloadAfterLoad takes as nothing to load.
    std::memset(savedLayerNames_[n], 0, sizeof savedLayerNames_[n]);
    const CPicture* picture = manager ? manager->pictures[n] : nullptr;
    if (picture) {
      // The cut at size - 2 leaves at least two zero bytes behind the name, so it stays terminated
      // however long the picture's name is.
      const size_t len = strnlen(picture->name, sizeof savedLayerNames_[n] - 2);
      std::memcpy(savedLayerNames_[n], picture->name, len);
    }
  }
  snapshot_.depth = CallDepth();
  for (int32_t d = 0; d < 4; ++d) snapshot_.scripts[d] = DepthScript(d);
  for (int32_t m = 0; m < 4; ++m) {
    const CScript* machine = GetScriptMachine(m);
    // Blocks 0-3 hold return positions and blocks 4-7 call-site ids: machine 2 uses blocks 2 and
    // 6. ReloadAfterLoad relies on the same numbering.
    int32_t* returns = SnapshotWords(m);
    int32_t* ids = SnapshotWords(4 + m);
    if (!machine) continue;
    snapshot_.positions[m] = machine->Position();
    snapshot_.gosubDepths[m] = machine->Depth();
    for (int32_t w = 0; w < 255; ++w) {
      returns[w] = machine->ReturnPosition(w);
      ids[w] = machine->CallSiteId(w);
    }
  }
}

// The layers come back before the scripts and the positions last, because a position means
// something only once its script is loaded. Entering the mode and starting the sounds is left to
// RestartMode.
void CGameCallBack::ReloadAfterLoad() {
  const int32_t layers = LayerCount(config_);
  messageWindowActive_ = snapshot_.windowActive;
  CAllEffect* manager = effectHolder_ ? effectHolder_->manager : nullptr;
  if (manager) {
    // Restore is handed the live records, so these must be overwritten from the snapshot first.
    std::copy(std::begin(manager->snapshot), std::end(manager->snapshot), std::begin(manager->records));
    RestoreLayerEffects(manager);
  }
  for (int32_t n = 0; n < layers; ++n) layerSwitches_[n] = savedLayerSwitches_[n];
  for (int32_t n = 0; n < layers; ++n)
    if (savedLayerNames_[n][0]) LoadLayerPictureByName(n, savedLayerNames_[n]);
  SetCallDepth(snapshot_.depth);
  for (int32_t d = 0; d < 4; ++d) SetDepthScript(d, snapshot_.scripts[d]);
  // Depth 0 only gets its script number above. At depth 2, machines 1 and 2 are loaded and 3 is
  // left alone; the test d <= 3 holds a larger depth to the four machines.
  for (int32_t d = 1; d <= 3 && d <= snapshot_.depth; ++d) LoadMachineScript(d, snapshot_.scripts[d]);
  for (int32_t m = 0; m < 4; ++m) {
    CScript* machine = GetScriptMachine(m);
    if (!machine) continue;
    machine->SetPosition(snapshot_.positions[m]);
    machine->SetDepth(snapshot_.gosubDepths[m]);
    const int32_t* returns = SnapshotWords(m);
    const int32_t* ids = SnapshotWords(4 + m);
    for (int32_t w = 0; w < 255; ++w) {
      machine->SetReturnPosition(w, returns[w]);
      machine->SetCallSiteId(w, ids[w]);
    }
  }
}

// Starts again the channels whose loop word is set; StopAllSound leaves that word alone for this
// purpose. A starter installed in channelStarter_ takes the place of both StartSE and StartVoice
// and tells them apart by kind, 0 for effects and 1 for voices.
void CGameCallBack::RestartSound() {
  auto start = [this](int32_t kind, int32_t channel) {
    if (channelStarter_) return channelStarter_(kind, channel);
    return kind == 0 ? StartSE(channel) : StartVoice(channel);
  };
  CSoundChannelSet* sets[2] = {soundEffectChannels_, voiceChannels_};
  const int32_t channels[2] = {8, 4};
  for (int32_t kind = 0; kind < 2; ++kind) {
    if (!sets[kind]) continue;
    for (int32_t c = 0; c < channels[kind]; ++c) {
      const int32_t* record = sets[kind]->GetRecord(c);
      if (record && record[CSoundChannelSet::kLoopWord]) start(kind, c);
    }
  }
}

// The saved page or choice is handed to its mode object before OnRestart and EnterMode, so that
// both find it in place. A mode number out of range leaves object null: the calls on it are
// skipped, but effects and sounds are still started.
void CGameCallBack::RestartMode() {
  SetAutoVar(0);
  SetSceneMode(0);
  SetBackScriptMode(0);
  ClearTextCache();
  // The loaded game's player name is checked against the special voice names again.
  MarkSpecialVoiceUnchecked();
  skipFlags_.fastForward = 0;
  skipFlags_.companion = 0;
  skipFlags_.filmSkip = 0;
  const int32_t mode = CurrentModeNumber();
  CCommonGeneral* object = mode >= 1 && mode < kModeCount ? modes_[mode] : nullptr;
  // A loaded page is drawn again from its first character.
  if (mode == 10) {
    if (CCommonPrintMessage* message = GetPrintMessageMode()) message->LoadStoryState(storySave_);
  }
  if (mode == 9) {
    if (CCommonSelectMessage* select = GetSelectMessageMode()) select->LoadStoryState(storySave_);
  }
  if (object) object->OnRestart();
  // Cleared a second time, so that mode 10 is entered with 0 whatever OnRestart has set.
  if (mode == 10) SetBackScriptMode(0);
  if (object) object->EnterMode();
  if (companionTable_ && companionTable_->useExtClass) StartCompanionModes();
  RestoreLayerEffects(effectHolder_ ? effectHolder_->manager : nullptr);
  RestartSound();
}

// --- the save thumbnail ---------------------------------------------------------------------

void CGameCallBack::CreateSaveThumbnailServices() {
  // Releasing first lets this be called again without leaking the earlier objects.
  ReleaseSaveThumbnailServices();
  miniCGMaker_ = new CMiniCGMaker();
  miniCGMaker_->screenWidth = gameWidth_ > 0 ? gameWidth_ : ScreenPixels.width;
  miniCGMaker_->screenHeight = gameHeight_ > 0 ? gameHeight_ : ScreenPixels.height;
  // With both sides held to 1-2048 the buffer has at least one pixel and at most 4,194,304.
  miniCGMaker_->thumbnailWidth = std::clamp(config_.miniCGSizeX, 1, 2048);
  miniCGMaker_->thumbnailHeight = std::clamp(config_.miniCGSizeY, 1, 2048);
  miniCGMaker_->SetFactor(config_.miniCGReduce);
  const size_t pixels = static_cast<size_t>(miniCGMaker_->thumbnailWidth) * miniCGMaker_->thumbnailHeight;
  miniCG_ = std::make_unique<uint32_t[]>(pixels);
  std::fill_n(miniCG_.get(), pixels, 0u);
  saveMaskPicture_ = new CPicture();
  if (config_.useHsaveMask) {
    saveMaskList_ = new CNameList();
    if (!saveMaskList_->LoadFile("zuq\\savemasklist.xtx", 0, 1)) {
      // Without the list MakeSaveThumbnail still makes the picture and only leaves out the mask.
      delete saveMaskList_;
      saveMaskList_ = nullptr;
    }
  }
}

void CGameCallBack::ReleaseSaveThumbnailServices() {
  delete saveMaskList_;
  saveMaskList_ = nullptr;
  delete saveMaskPicture_;
  saveMaskPicture_ = nullptr;
  delete miniCGMaker_;
  miniCGMaker_ = nullptr;
  miniCG_.reset();
}

void CGameCallBack::MakeSaveThumbnail() {
  RestoreLayerBuffers();
  if (!miniCGMaker_ || !miniCG_) return;
  // The maker reads a screen of its own size: only a screen that large is used.
  if (ScreenPixels.pixels && ScreenPixels.width >= miniCGMaker_->screenWidth &&
      ScreenPixels.height >= miniCGMaker_->screenHeight && ScreenPixels.width == miniCGMaker_->screenWidth) {
    // The width must be equal, while extra rows are accepted: a maker of 800 x 600 takes a screen
    // of 800 x 700 but not one of 1024 x 600. When the screen is refused, this step leaves the
    // thumbnail's former pixels.
    miniCGMaker_->Make(ScreenPixels.pixels, miniCG_.get());
  }
  if (!config_.useHsaveMask || !saveMaskList_ || !saveMaskPicture_) return;
  CAllEffect* manager = effectHolder_ ? effectHolder_->manager : nullptr;
  if (!manager) return;
  const int32_t pairs = saveMaskList_->Count() / 2;
  // Pair 0 is skipped. With 6 tokens there are 3 pairs, and k = 1 and 2 read tokens 2/3 and 4/5; a
  // single token left at the end is dropped by the division.
  for (int32_t k = 1; k < pairs; ++k) {
    const char* key = saveMaskList_->GetName(2 * k);
    const char* mask = saveMaskList_->GetName(2 * k + 1);
    if (!key || !mask) continue;
    const std::string path = SaveMaskPictureName(key);
    if (path.empty()) continue;
    for (int32_t n = 0; n < 16; ++n) {
      const CLayerRecord& record = manager->records[n];
      const CPicture* picture = manager->pictures[n];
      if (!record.active || record.effect == -1 || record.picture == -1 || !picture) continue;
      if (strcasecmp(picture->name, path.c_str()) != 0) continue;
      std::string file = std::string("sys\\") + mask;
      if (saveMaskPicture_->LoadDWQ(file.c_str(), 0)) miniCGMaker_->BlendPicture(miniCG_.get(), *saveMaskPicture_);
      // The first matching layer ends the search even if its mask picture could not be loaded, so
      // at most one mask is blended.
      return;
    }
  }
}

}  // namespace tsumugi
