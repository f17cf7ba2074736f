// The game's replacement strings: made during creation with the user strings
// of the built-in values (or "zuq\okikae.xtx" with "useDefaultOkikae") and the
// system strings the system file keeps, published for the message printer, and
// compared by the script functions "check" and "checksys".
#include <cstring>

#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "text/COkikaeData.h"
#include "text/TextSettings.h"

namespace tsumugi {

void CGameCallBack::CreateOkikae() {
  ReleaseOkikae();
  // The built-in strings follow the text code, which is program-wide from the
  // reading of the setup list "game" on.
  TextSettings.codeByte = config_.textEncoding;
  okikae_ = new COkikaeData(COkikaeData::kMaxStrings, COkikaeData::kMaxStrings, config_.useDefaultOkikae);
  if (systemFile_) {
    for (int32_t n = 0; n < COkikaeData::kMaxStrings && n < okikae_->systemCount; ++n) {
      const char* stored = systemFile_->GetOkikae(n);
      if (!stored) continue;
      // The entry is 64 bytes; one from a damaged file may lack its terminator.
      char text[COkikaeData::kSlotSize];
      std::memcpy(text, stored, sizeof text);
      text[sizeof text - 1] = '\0';
      okikae_->SetSystemString(n, text);
    }
  }
  OkikaeData = okikae_;
}

void CGameCallBack::ReleaseOkikae() {
  if (!okikae_) return;
  if (OkikaeData == okikae_) OkikaeData = nullptr;
  okikae_->Release();
  delete okikae_;
  okikae_ = nullptr;
}

const char* CGameCallBack::ReplacementString(int32_t n, bool system) const {
  if (!okikae_) return nullptr;
  return system ? okikae_->GetSystemString(n) : okikae_->GetUserString(n);
}

}  // namespace tsumugi
