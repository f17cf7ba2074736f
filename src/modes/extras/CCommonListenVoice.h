// Mode 44, "listenvoice": the voice library. For each character it lists the
// voice entries of "zuq\charaVoiceList%d.xtx" (triples: control, voice file,
// label) a page at a time; an unlocked entry shows its label and plays its
// voice on a click, a locked one shows a placeholder text. An entry is
// unlocked always (control 0 or below), once the story has played its voice
// (control 1, through the voice flag table "spt\voiceflag.tbl" and the system
// file's voice-heard bits), or while a variable is not 0 (control 2 or above,
// or a variable name). With more than one character a tab row chooses the
// character. The back button returns to the extras menu. Setup list
// "ListenVoice".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "modes/extras/CCommonExtrasList.h"
#include "modes/extras/CVoiceFlagTable.h"

namespace tsumugi {

class CNameList;

class CCommonListenVoice : public CCommonExtrasList {
 public:
  static constexpr int32_t kModeNumber = 44;
  static constexpr int32_t kMaxErrorBoxes = 3;

  struct SEntry {
    int32_t control = 0;
    std::string voice;
    std::string label;
    int32_t first = 0;  // the voice's run of heard-bit records
    int32_t last = 0;
    bool found = false;  // the voice is in the voice flag table
    bool unlocked = false;
  };
  // What reading a voice list can report: a voice file not in the table, or a
  // control variable that is not known.
  enum class EProblem { kVoiceNotFound, kControlVarNotFound };
  using Resolver = std::function<int32_t(const char* name)>;
  using Reporter = std::function<void(EProblem, const char* token, int32_t entry)>;
  // The entries of one voice list: whole triples only, controls read or
  // resolved, voices looked up in the table.
  static std::vector<SEntry> ReadEntries(const CNameList& list, const CVoiceFlagTable& table,
                                         const Resolver& varNumber, const Reporter& report);

  explicit CCommonListenVoice(CGameCallBack* game);
  ~CCommonListenVoice() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  void End() override;

  int32_t CharaCount() const { return static_cast<int32_t>(charas_.size()); }
  int32_t CurrentChara() const { return chara_; }
  const std::vector<SEntry>& Entries(int32_t chara) const { return charas_[static_cast<size_t>(chara)]; }
  const CVoiceFlagTable& Table() const { return table_; }

 private:
  void ShowChara(int32_t chara);
  const std::vector<SEntry>* CurrentEntries() const;

  CVoiceFlagTable table_;
  const char* filenameBG_ = nullptr;
  const char* unknownText_ = nullptr;
  int32_t perPage_ = 10;
  std::vector<std::vector<SEntry>> charas_;
  int32_t chara_ = 0;
};

}  // namespace tsumugi
