/*
 * Lists voice entries by character and page, and plays the one clicked. The constructor reads
 * every character's list once into charas_; Init then decides which entries are unlocked, so
 * progress made since the last visit counts. Each frame, Calcu handles the page buttons, the
 * hovered row, a click and the tabs, in that order. Print draws from the chara_, page_ and hover_
 * that Calcu left, and repeats the full drawing only when one of these changes what is seen.
 */
#include "modes/extras/CCommonListenVoice.h"

#include <algorithm>
#include <cstdio>

#include "base/FixedTexts.h"
#include "base/Text.h"
#include "core/CGameCallBack.h"
#include "data/CCommonSystemFile.h"
#include "data/CNameList.h"
#include "graphics/CAllGeo.h"
#include "graphics/FullRedraw.h"
#include "host/Host.h"
#include "modes/extras/ExtrasScreens.h"
#include "modes/extras/GalleryDrawing.h"
#include "modes/system/SystemModeSetup.h"
#include "text/TextSettings.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

constexpr int32_t kExtrasMode = 15;
constexpr int32_t kMaxCharas = 100;
constexpr int32_t kMaxPerPage = 100;
constexpr int32_t kHoverColour[3] = {120, 192, 64};
constexpr int32_t kHoverPercent = 50;

bool StartsWithDigit(const char* text) { return text && text[0] >= '0' && text[0] <= '9'; }

}  // namespace

// An incomplete triple at the end is dropped: a list of 8 names gives 2 entries. Reports count
// entries from 1. The unlocked flags stay false here and are settled by Init.
std::vector<CCommonListenVoice::SEntry> CCommonListenVoice::ReadEntries(const CNameList& list,
                                                                       const CVoiceFlagTable& table,
                                                                       const Resolver& varNumber,
                                                                       const Reporter& report) {
  std::vector<SEntry> entries(static_cast<size_t>(list.Count() / 3));
  for (size_t k = 0; k < entries.size(); ++k) {
    SEntry& e = entries[k];
    const char* control = list.GetName(static_cast<int>(3 * k));
    const char* voice = list.GetName(static_cast<int>(3 * k + 1));
    const char* label = list.GetName(static_cast<int>(3 * k + 2));
    e.voice = voice ? voice : "";
    e.label = label ? label : "";
    // Only the first character decides, so "12" is taken as the number 12, while "-1" or a null
    // control goes to the resolver as a name. The voice is looked up for any number, even 0, so a
    // missing voice is reported for entries that need no unlocking too.
    if (StartsWithDigit(control)) {
      e.control = TextToInt(control);
      const int32_t at = table.Search(e.voice.c_str());
      if (at >= 0) {
        e.found = true;
        table.Run(at, &e.first, &e.last);
      } else if (report) {
        report(EProblem::kVoiceNotFound, e.voice.c_str(), static_cast<int32_t>(k) + 1);
      }
    } else {
      e.control = varNumber ? varNumber(control ? control : "") : -1;
      // -1 is the resolver's answer for an unknown name. It stays in control, where Init counts it
      // with the values below 1.
      if (e.control == -1 && report) report(EProblem::kControlVarNotFound, control ? control : "", static_cast<int32_t>(k) + 1);
    }
  }
  return entries;
}

CCommonListenVoice::CCommonListenVoice(CGameCallBack* game) : CCommonExtrasList(game) {
  modeNumber_ = kModeNumber;
  LoadSetupListIfShipped(this, "ListenVoice", 256);
  ReadBackScriptSetup();
  // The table must be loaded before the lists are read, because ReadEntries searches it for each
  // voice.
  table_.Load("spt\\voiceflag.tbl");
  filenameBG_ = SetupTextOr(this, "filenameBG", nullptr);
  const int32_t count = std::clamp(SetupIntOr(this, "voiceCharaNumber", 1), 0, kMaxCharas);
  unknownText_ = SetupTextOr(this, "unknownVoice", UnknownEntryText());
  const bool doubleByte = TextSettings.DoubleByte();
  // Counts over all characters together, so a setup with many bad entries shows at most
  // kMaxErrorBoxes boxes in all, not that many per list.
  int32_t boxes = 0;
  charas_.resize(static_cast<size_t>(count));
  for (int32_t c = 0; c < count; ++c) {
    char name[64];
    std::snprintf(name, sizeof name, "zuq\\charaVoiceList%d.xtx", c + 1);
    CNameList list(1000);
    list.LoadFile(name, 0, 1);  // a missing list: no entries
    const auto report = [&](EProblem problem, const char* token, int32_t entry) {
      if (boxes >= kMaxErrorBoxes) return;
      ++boxes;
      const bool voice = problem == EProblem::kVoiceNotFound;
      const std::string& format =
          doubleByte ? FixedText(voice ? EFixedText::kVoiceFileNotFound : EFixedText::kVoiceControlVarNotFound)
                     : std::string(voice ? "voicefile(%s)not found.\nvoiceCharaNumber=%d\nvoiceNumber%d"
                                         : "voiceControlVar(%s)not found.\nvoiceCharaNumber=%d\nvoiceNumber%d");
      // The token is put in as text: it never reaches the formatter.
      const size_t at = format.find("%s");
      const std::string text = format.substr(0, at) + token + FormatNumbers(format.substr(at + 2), {c + 1, entry});
      ShowMessageBox(text, "ERROR", EMessageBoxButtons::kOk, EMessageBoxIcon::kWarning);
    };
    charas_[static_cast<size_t>(c)] =
        ReadEntries(list, table_, [this](const char* n) { return ScreenVarNumber(game_, n); }, report);
  }
  perPage_ = std::clamp(SetupIntOr(this, "voicePerPage", 10), 1, kMaxPerPage);
  CreateBackButton();
  CreateUpDownButton();
  CreateUpDownBack();
  CreateTabs("voiceChara", count);
  ReadScreenBaseSetup(this);
  // The list is drawn whole when what it shows changed; its buttons put back
  // what lies under them.
  drawsByDirtyRects_ = 1;
}

CCommonListenVoice::~CCommonListenVoice() { CCommonListenVoice::End(); }

void CCommonListenVoice::End() {
  charas_.clear();
  table_.Clear();
  CCommonExtrasList::End();
}

// Null when chara_ has no list, which happens when voiceCharaNumber is 0 and Init still selects
// character 0. The pointer is into charas_ and lasts only until End clears it.
const std::vector<CCommonListenVoice::SEntry>* CCommonListenVoice::CurrentEntries() const {
  return chara_ >= 0 && chara_ < CharaCount() ? &charas_[static_cast<size_t>(chara_)] : nullptr;
}

// chara_ has to be set first, since CurrentEntries reads it and the page count comes from that
// list. The page goes back to 0 because the new list may have fewer pages.
void CCommonListenVoice::ShowChara(int32_t chara) {
  chara_ = chara;
  const auto* entries = CurrentEntries();
  page_ = 0;
  pageCount_ = PagesOf(entries ? static_cast<int32_t>(entries->size()) : 0, perPage_);
  ResetPageButtons();
  SelectTab(chara);
}

int CCommonListenVoice::Init() {
  chara_ = 0;
  if (!backScriptFlag_) LoadNamedPicture(screenPicture_, "sys\\", filenameBG_);
  const CCommonSystemFile* file = game_ ? game_->SystemFileObject() : nullptr;
  for (auto& entries : charas_) {
    for (SEntry& e : entries) {
      if (e.control < 1) {
        e.unlocked = true;
      } else if (e.control == 1) {
        e.unlocked = false;
        // One heard record in the run, last included, is enough: with first 4, last 6 and only
        // record 5 heard, it reads 4 and 5 and stops. Without the test of found, an unknown voice
        // would be judged by record 0, which belongs to another voice. With no system file the
        // entry stays locked.
        for (int32_t k = e.first; e.found && file && k <= e.last && !e.unlocked; ++k) {
          e.unlocked = file->CheckCharaVoiceFlag(table_.Record(k).bit) != 0;
        }
      } else {
        // From 2 upwards control is itself the variable's number, whether it was written as digits
        // or resolved from a name.
        e.unlocked = ReadScreenVar(game_, e.control) != 0;
      }
    }
  }
  hover_ = -1;
  ShowChara(0);
  if (game_) game_->ModeHook();
  return 0;
}

int CCommonListenVoice::Calcu() {
  const int step = StepPageButtons();
  // Leaving here skips the rest of the frame, so the same click cannot also play a voice or change
  // the tab.
  if (step == 0) return ExitToMode(kExtrasMode);
  const auto* entries = CurrentEntries();
  const int32_t count = entries ? static_cast<int32_t>(entries->size()) : 0;
  FindHover(count, perPage_);
  if (hover_ >= 0 && mouse_ && mouse_->leftClicked && game_) {
    // With 10 entries a page, page 2 and row 3 give entry 23. The index relies on FindHover
    // setting hover_ only for rows that hold an entry, which is why it is given the count.
    const SEntry& e = (*entries)[static_cast<size_t>(perPage_ * page_ + hover_)];
    if (e.unlocked) game_->PlaySystemVoice(e.voice.c_str());
  }
  // Tabs come after the click, so the click is matched with the list that was on screen, not the
  // one just chosen.
  const int32_t tab = StepTabs(CharaCount());
  if (tab >= 0) ShowChara(tab);
  return -1;
}

int CCommonListenVoice::Print() {
  const auto* entries = CurrentEntries();
  const int64_t first = int64_t{perPage_} * page_;
  // The range is tested again because a tab change in Calcu leaves hover_ from the old list: row 7
  // is past the end of a new list of 3 entries.
  const bool lit = entries && hover_ >= 0 && first + hover_ < static_cast<int64_t>(entries->size()) &&
                   (*entries)[static_cast<size_t>(first + hover_)].unlocked;
  // A locked row under the mouse counts as -1, so moving over locked rows causes no full redraw.
  DrawWholeIfChanged({chara_, page_, lit ? hover_ : -1});
  if (!FullRedrawPending()) {
    PrintButtons();
    return -1;
  }
  FillWholeScreen(0, 0, 0);
  PrintBackground();
  PrintButtons();
  for (int32_t i = 0; entries && i < perPage_ && first + i < static_cast<int64_t>(entries->size()); ++i) {
    const SEntry& e = (*entries)[static_cast<size_t>(first + i)];
    if (!e.unlocked) {
      PrintListText(printer_, ListBoxX(i), ListBoxY(i), unknownText_);
      continue;
    }
    PrintListText(printer_, ListBoxX(i), ListBoxY(i), e.label.c_str());
    // Locked rows have already been skipped, so only a playable row is tinted. The tint goes on
    // after the label and covers it.
    if (i == hover_) {
      TransBoxFill(ListBoxX(i), ListBoxY(i), kListBoxW, kListBoxH, kHoverColour[0], kHoverColour[1], kHoverColour[2],
                   kHoverPercent);
    }
  }
  return -1;
}

}  // namespace tsumugi
