/*
 * Keeps the story's lines in a ring of 256 slots and runs the screen that pages through them. The
 * constructor reads the setup, prepares the first message and the separators, and ends with Clear,
 * which writes the opening lines. Text enters through AddMessage, which fills the slot at
 * writeIndex_ and moves the index on, so SetLineVoice must come before the AddMessage of its line
 * and SetLineColor after it. On entry Init sets topIndex_ so that the page ends at the newest
 * line; then Calcu turns input into scrolling, leaving or voice playback, and Print draws the page
 * from topIndex_. Calcu and Print work out the same rows and mark positions separately, so a
 * change to one must be made in the other.
 */
#include "modes/story/CCommonBackLog.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "base/Cp932.h"
#include "base/FixedTexts.h"
#include "base/TextCut.h"
#include "core/CGameCallBack.h"
#include "data/CBasicSetup.h"
#include "graphics/CPicture.h"
#include "graphics/FullRedraw.h"
#include "graphics/ScreenPixels.h"
#include "graphics/filters/CAddSub.h"
#include "graphics/filters/CFillScreen.h"
#include "graphics/filters/CGrey.h"
#include "graphics/filters/CMulti.h"
#include "graphics/filters/CNega.h"
#include "script/CBackScript.h"
#include "text/CMessagePrinter.h"
#include "text/CTextRenderer.h"
#include "text/TextSettings.h"
#include "ui/CMouseState.h"

namespace tsumugi {
namespace {

// Works as a mask because kSlots is a power of two; another size would need a real modulo in Ring.
constexpr int32_t kRingMask = CCommonBackLog::kSlots - 1;
// The most separator lines and first-message pieces read: the ring holds no more lines.
constexpr int32_t kMaxSeparators = CCommonBackLog::kSlots;
// Empty pieces never fill the 512-byte buffer, so this count is what ends the loop for a huge
// "firstMessageNumber".
constexpr int32_t kMaxFirstMessagePieces = 1024;
// A separator line is kept in 256 bytes: at most 255 bytes of text.
constexpr size_t kSeparatorBytes = 255;

// Wraps negative values too: Ring(256) is 0 and Ring(-1) is 255.
int32_t Ring(int32_t i) { return i & kRingMask; }

bool DoubleByteText() { return TextSettings.DoubleByte(); }

// Loads "sys\name" into the picture (made when missing); an empty name loads nothing.
void LoadSystemPicture(std::unique_ptr<CPicture>& picture, const std::string& name) {
  // A failed allocation leaves the pointer null, which the drawing code tests before use.
  if (!picture) picture.reset(new (std::nothrow) CPicture());
  if (!picture || name.empty()) return;
  const std::string path = "sys\\" + name;
  picture->LoadDWQ(path.c_str());
}

// Every single-byte character equal to c becomes a space. In double-byte text
// the trail byte of a two-byte character is never touched, so a replacement
// character that is also a valid trail byte cannot break a kanji.
void ReplaceChara(char* text, size_t size, char c) {
  if (!text || c == 0) return;
  const bool doubleByte = DoubleByteText();
  for (size_t i = 0; i < size && text[i];) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    // A lead byte with nothing after it, at the end of the buffer or the text, is not skipped as a
    // pair but handled as a single byte.
    if (doubleByte && IsCp932LeadByte(b) && i + 1 < size && text[i + 1]) {
      i += 2;
      continue;
    }
    if (text[i] == c) text[i] = ' ';
    ++i;
  }
}

// One byte replaces one byte, so the string's length stays as it is.
void ReplaceChara(std::string* text, char c) {
  if (text->empty()) return;
  ReplaceChara(text->data(), text->size(), c);
}

// The left and top edges count as inside, the right and bottom edges do not; a zero or negative
// size contains no point.
bool Inside(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h) {
  return px - x >= 0 && px - x < w && py - y >= 0 && py - y < h;
}

}  // namespace

// Types 1 to 4 switch frames hard, 5 to 8 cross-fade; even types run once and stop, odd ones loop;
// 3, 4, 7 and 8 play forwards and then back. Any other type acts as 1, and a speed or pattern
// below 1 counts as 1, which also keeps the divisions below from dividing by zero.
void StepBackLogAnime(SBackLogAnime* a) {
  if (!a) return;
  const int32_t t = a->type >= 1 && a->type <= 8 ? a->type : 1;
  const int32_t s = std::max(1, a->speed);
  const int32_t p = std::max(1, a->pattern);
  const bool backForth = t == 3 || t == 4 || t == 7 || t == 8;
  const bool once = t == 2 || t == 4 || t == 6 || t == 8;
  // Back and forth does not repeat the end cells: pattern 3 gives 2 * 3 - 2 = 4 steps, shown as 0,
  // 1, 2, 1.
  const int32_t length = backForth ? std::max(1, 2 * p - 2) : p;
  const int32_t total = length * s;
  // A disabled record keeps its counter, but its frame, next and blend are still worked out below.
  if (a->enabled) {
    const int32_t counter = a->counter + 1;
    // A run-once animation holds its counter at total; a loop goes back to 0 there.
    a->counter = once ? std::min(counter, total) : counter % total;
  }
  int32_t frame = a->counter / s;
  int32_t next = frame + 1;
  if (once) {
    // A finished back-and-forth run rests on step length, which the fold below turns into cell 0:
    // with pattern 3, step 4 becomes 2 * 3 - 4 - 2 = 0. A finished forward run rests on its last
    // cell.
    const int32_t last = backForth ? length : length - 1;
    if (frame >= length) frame = last;
    if (next >= length) next = last;
  }
  next %= length;
  if (backForth) {
    if (frame >= p) frame = 2 * p - frame - 2;
    if (next >= p) next = 2 * p - next - 2;
  }
  // With pattern 1 the fold can give -1 (step 1: 2 - 1 - 2), so the result is held at 0.
  a->frame = std::max(0, frame);
  a->next = std::max(0, next);
  // The share of the current frame in percent, the rest going to next. With speed 10 and counter
  // 13, frame is 1 and blend is (10 - 3) * 100 / 10 = 70.
  a->blend = t <= 4 ? 100 : (s - a->counter % s) * 100 / s;
}

CCommonBackLog::CCommonBackLog(CGameCallBack* game) : CCommonGeneral(game) {
  modeNumber_ = 7;
  drawsByDirtyRects_ = 1;
  // The setup list is read only when the game has one: every key has a default.
  if (SetupListPresent("BackLog")) LoadSetupList("BackLog", 32);
  // Has to stay ahead of ReadSettings, which looks at backScriptFlag_ to choose the background
  // mode.
  ReadBackScriptSetup();
  ReadFadeSetup();
  // The trailing parentheses zero the memory. A failed allocation gives null, and the ring methods
  // test for that instead of using the buffer.
  texts_.reset(new (std::nothrow) char[size_t{kSlots} * kTextBytes]());
  colours_.reset(new (std::nothrow) uint32_t[kSlots]());
  voices_.reset(new (std::nothrow) char[size_t{kSlots} * kVoiceBytes]());
  // The order from here on matters: BuildFirstMessage also edits the title and bar texts that
  // ReadSettings loads, and Clear needs the finished messages, the three buffers and printLines_.
  ReadSettings();
  BuildFirstMessage();
  BuildSeparators();
  // The text renderer may not exist yet at this point; EnsurePrinter then makes the printer on
  // first use.
  if (game_ && game_->GetTextRenderer()) printer_ = new (std::nothrow) CMessagePrinter(game_->GetTextRenderer());
  Clear();
}

// End leaves its pointers null, so it finds nothing left to free when it has already run.
CCommonBackLog::~CCommonBackLog() { End(); }

// The default goes in first and stands unless GetSetupInt overwrites it.
int32_t CCommonBackLog::Setting(const char* key, int32_t def) const {
  int32_t value = def;
  GetSetupInt(&value, key);
  return value;
}

// Returns a copy, so the caller does not depend on how long the setup's own string lives. A null
// default gives an empty text.
std::string CCommonBackLog::SettingText(const char* key, const char* def) const {
  const char* text = nullptr;
  if (GetSetupString(&text, key) && text) return text;
  return def ? def : "";
}

void CCommonBackLog::ReadSettings() {
  const bool twoByte = DoubleByteText();
  const int32_t width = ScreenPixels.width;
  bgMode_ = Setting("bgMode", 0);
  // A back script wins over the "bgMode" key, so the keys for modes 1 and 2 below are then not
  // read.
  if (backScriptFlag_) bgMode_ = 3;
  backColour_[0] = Setting("backColorR", 0);
  backColour_[1] = Setting("backColorG", 0);
  backColour_[2] = Setting("backColorB", 0);
  returnSoundNumber_ = Setting("returnSoundNumber", -1);
  if (bgMode_ == 1) bgFileName_ = SettingText("backlogBGFileName", "bg_backlog");
  if (bgMode_ == 2) {
    backDelta_[0] = Setting("backDeltaR", 0);
    // Each channel falls back to the one before it, so setting only "backDeltaR" to -40 darkens
    // all three by 40; the multipliers work the same way.
    backDelta_[1] = Setting("backDeltaG", backDelta_[0]);
    backDelta_[2] = Setting("backDeltaB", backDelta_[1]);
    backMulti_[0] = Setting("backMultiR", 100);
    backMulti_[1] = Setting("backMultiG", backMulti_[0]);
    backMulti_[2] = Setting("backMultiB", backMulti_[1]);
    backNega_ = Setting("backScreenEffectNega", 0);
    backGrey_ = Setting("backScreenEffectGrey", 0);
  }
  fontSize_ = Setting("fontSize", 24);
  const int32_t fs = fontSize_;
  space_ = Setting("space", 1);
  // A page shows at least one line.
  printLines_ = std::clamp(Setting("printLines", 15), 1, kShownLimit);
  // The rows hang on printY_ and nextY_. With the defaults 32 and 24 and 15 lines, the up mark is
  // at 80, the text lines run from 104 to 440 and the down mark is at 464, just below the last
  // line.
  printX_ = Setting("printX", 110);
  printY_ = Setting("printY", 32);
  nextY_ = Setting("nextY", fs);
  // Centres a mark one character wide; the title's default further down allows for six characters.
  upArrowX_ = Setting("upArrowPrintX", width / 2 - fs / 2);
  upArrowY_ = Setting("upArrowPrintY", printY_ + 2 * nextY_);
  downArrowX_ = Setting("downArrowPrintX", width / 2 - fs / 2);
  downArrowY_ = Setting("downArrowPrintY", printY_ + (printLines_ + 3) * nextY_);
  arrowSizeX_ = Setting("updownArrowSizeX", fs);
  arrowSizeY_ = Setting("updownArrowSizeY", fs);
  titleX_ = Setting("titlePrintX", width / 2 - 3 * fs);
  titleY_ = Setting("titlePrintY", printY_);
  titlePrintFlag_ = Setting("titlePrintFlag", 1);
  titlePicPrintFlag_ = Setting("titlePicPrintFlag", 0);
  if (titlePicPrintFlag_) {
    titlePicFileName_ = SettingText("titlePicFileName", "ta_backlog_title");
    titlePicX_ = Setting("titlePicPrintX", 0);
    titlePicY_ = Setting("titlePicPrintY", 0);
    titlePicUpperFlag_ = Setting("titlePicUpperFlag", 0);
  }
  arrowPicFlag_ = Setting("updownArrowPicFlag", 0);
  if (arrowPicFlag_) {
    arrowAnimeFlag_ = Setting("updownArrowAnimeFlag", 0);
    if (!arrowAnimeFlag_) {
      LoadSystemPicture(arrowPicture_, SettingText("filenameUpdownArrow", "ta_backlog_updown"));
    } else {
      LoadSystemPicture(upArrowPicture_, SettingText("upArrowFileName", "ta_backlog_up"));
      LoadSystemPicture(downArrowPicture_, SettingText("downArrowFileName", "ta_backlog_down"));
    }
    // The animated defaults give two cells that cross-fade in a loop, 10 frames each; the still
    // ones give a single cell that does not move.
    arrowAnime_.pattern = Setting("updownArrowAnimePattern", arrowAnimeFlag_ ? 2 : 1);
    arrowAnime_.type = Setting("updownArrowAnimeType", arrowAnimeFlag_ ? 5 : 1);
    arrowAnime_.speed = Setting("updownArrowANimeSpeed", arrowAnimeFlag_ ? 10 : 1);
    arrowAnime_.enabled = arrowAnimeFlag_ ? 1 : 0;
  }
  voicePicFlag_ = Setting("voicePicFlag", 0);
  if (voicePicFlag_) {
    LoadSystemPicture(voicePicture_, SettingText("filenameVoice", ""));
    voicePicAnimeFlag_ = Setting("voicePicAnimeFlag", 0);
    voiceAnime_.pattern = Setting("voicePicAnimePattern", voicePicAnimeFlag_ ? 2 : 1);
    voiceAnime_.speed = Setting("voicePicAnimeSpeed", voicePicAnimeFlag_ ? 10 : 1);
    voiceAnime_.type = Setting("voicePicAnimeType", voicePicAnimeFlag_ ? 5 : 1);
    voiceAnime_.enabled = voicePicAnimeFlag_ ? 1 : 0;
  }
  // A step fills frame, next and blend from the settings just read. It also moves an enabled
  // counter on, so the counter is put back to 0 afterwards.
  StepBackLogAnime(&voiceAnime_);
  voiceAnime_.counter = 0;
  StepBackLogAnime(&arrowAnime_);
  arrowAnime_.counter = 0;
  // SettingText copies the default into its result before the full expression ends, so the pointer
  // from c_str() is not used after that.
  titleMessage_ = SettingText("titleMessage", twoByte ? FixedText(EFixedText::kBackLogTitle).c_str()
                                                      : "#RRecollection...");
  upArrowMessage_ =
      SettingText("upArrowMessage", twoByte ? FixedText(EFixedText::kBackLogUpMark).c_str() : "#C^^");
  downArrowMessage_ =
      SettingText("downArrowMessage", twoByte ? FixedText(EFixedText::kBackLogDownMark).c_str() : "#Cvv");
  voiceMessage_ =
      SettingText("voiceMessage", twoByte ? FixedText(EFixedText::kBackLogVoiceMark).c_str() : "SD");
  // By default the voice mark stands one character to the left of its line.
  voicePrintX_ = Setting("voicePrintX", -fs);
  voicePrintY_ = Setting("voicePrintY", 0);
  voiceSizeX_ = Setting("voiceSizeX", fs);
  voiceSizeY_ = Setting("voiceSizeY", fs);
  barMessage_ = SettingText("barMessage", FixedText(EFixedText::kBackLogBarRule).c_str());
}

// A count of 0 gives the default text, a positive count joins that many pieces, and a negative
// count leaves the message empty. The buffer holds 511 bytes, but AddMessage keeps at most 254 of
// them in the ring.
void CCommonBackLog::BuildFirstMessage() {
  const bool twoByte = DoubleByteText();
  const std::string defaultText =
      twoByte ? FixedText(EFixedText::kBackLogFirstMessage) : std::string("#R#c#W start #R#c");
  std::memset(firstMessage_, 0, sizeof firstMessage_);
  const int32_t pieces = Setting("firstMessageNumber", 0);
  if (pieces == 0) {
    CopyCp932Cut(firstMessage_, sizeof firstMessage_, defaultText.c_str(), sizeof firstMessage_ - 1);
  } else if (pieces > 0) {
    // A missing piece repeats the piece appended last (the default text for the first).
    std::string joined;
    std::string last = defaultText;
    for (int32_t i = 1; i <= std::min(pieces, kMaxFirstMessagePieces); ++i) {
      const std::string key = "firstMessage" + std::to_string(i);
      const char* text = nullptr;
      // With a count of 3 and only pieces 1 and 3 set to A and C, the message becomes A, A, C.
      if (GetSetupString(&text, key.c_str()) && text) last = text;
      joined += last;
      // The buffer is full, so further pieces would be cut off anyway.
      if (joined.size() >= sizeof firstMessage_ - 1) break;
    }
    CopyCp932Cut(firstMessage_, sizeof firstMessage_, joined.c_str(), sizeof firstMessage_ - 1);
  }
  const std::string replace = SettingText("messageReplaceChara", "");
  // Only the first byte of the setting is used. The replacement must happen before Clear copies
  // the first message and the bar into the ring.
  if (!replace.empty()) {
    ReplaceChara(firstMessage_, sizeof firstMessage_, replace[0]);
    ReplaceChara(&titleMessage_, replace[0]);
    ReplaceChara(&barMessage_, replace[0]);
  }
}

void CCommonBackLog::BuildSeparators() {
  separators_.clear();
  // Also turns a negative count into 0, so no separators are made.
  const int32_t count = std::clamp(Setting("addSeparator", 0), 0, kMaxSeparators);
  const int32_t length = Setting("separatorLength", 32);
  const bool twoByte = DoubleByteText();
  const std::string blank = twoByte ? FixedText(EFixedText::kFullWidthSpace) : std::string(" ");
  const std::string rule = twoByte ? FixedText(EFixedText::kHorizontalRule) : std::string("-");
  const std::string star = twoByte ? FixedText(EFixedText::kBackLogStar) : std::string("*");
  for (int32_t k = 1; k <= count; ++k) {
    const int32_t type = Setting(("separatorType" + std::to_string(k)).c_str(), 0);
    std::string line;
    // The type's sign picks the line: negative a star, 0 a blank, positive a rule. A rule of zero
    // or negative length stays empty but still takes up a line of the history.
    if (type < 0) {
      line = star;
    } else if (type == 0) {
      line = blank;
    } else {
      // As many rules as asked for, as far as the line's buffer holds them.
      for (int32_t i = 0; i < length && line.size() + rule.size() <= kSeparatorBytes; ++i) line += rule;
    }
    separators_.push_back(std::move(line));
  }
  separatorColour_[0] = Setting("separatorColorR", 255);
  separatorColour_[1] = Setting("separatorColorG", 255);
  separatorColour_[2] = Setting("separatorColorB", 255);
}

// --- the ring --------------------------------------------------------------------------------

void CCommonBackLog::AddMessage(const char* text, int32_t r, int32_t g, int32_t b) {
  // Nothing is written unless all three buffers exist, so a slot's text, colour and voice stay in
  // step.
  if (!text || !texts_ || !colours_ || !voices_) return;
  char* slot = texts_.get() + size_t(writeIndex_) * kTextBytes;
  // At most 254 bytes, never ending inside a two-byte character; the rest of
  // the slot (at least two bytes) is zero.
  CopyCp932Cut(slot, kTextBytes, text, kTextLimit);
  // Red 255, green 128 and blue 0 pack to 0x00FF8000. The channels are not masked, so values
  // outside 0 to 255 would spill into their neighbours.
  colours_[writeIndex_] = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
  // The voices of the lines a page further on belong to no line of this
  // history any more; the written line keeps its own.
  const int32_t clear = std::min(printLines_, kSlots - 4);
  // A zero first byte is enough, since an empty name means no voice. With 15 lines a page, writing
  // slot 20 clears slots 24 to 38, while the oldest of 226 kept lines is in slot 51.
  for (int32_t i = 0; i < clear; ++i) voices_[size_t(Ring(writeIndex_ + 4 + i)) * kVoiceBytes] = 0;
  writeIndex_ = Ring(writeIndex_ + 1);
  // Counting stops at 226 though the ring goes on turning; from then on each new line pushes the
  // oldest one out of reach.
  if (storedCount_ < kShownLimit) ++storedCount_;
}

// Old texts and colours may stay, because storedCount_ keeps them out of reach until they are
// overwritten. Voices must be wiped, since AddMessage leaves the voice of its slot alone and would
// otherwise inherit an old one.
void CCommonBackLog::Clear() {
  storedCount_ = writeIndex_ = topIndex_ = 0;
  if (voices_) std::memset(voices_.get(), 0, size_t{kSlots} * kVoiceBytes);
  AddMessage(firstMessage_, 255, 255, 255);
  AddMessage(barMessage_.c_str(), 255, 255, 255);
}

void CCommonBackLog::SetLineColor(int32_t back, int32_t r, int32_t g, int32_t b) {
  if (!colours_) return;
  // The second modulo brings a negative remainder back into range: with writeIndex_ 0 and back 1,
  // -1 becomes slot 255.
  const int32_t slot = ((writeIndex_ - back) % kSlots + kSlots) % kSlots;
  colours_[slot] = (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

// Writes to the slot the next AddMessage will fill, so a call after the line was added would give
// the voice to the following line. A null name removes the voice.
void CCommonBackLog::SetLineVoice(const char* name) {
  if (!voices_) return;
  char* record = voices_.get() + size_t(writeIndex_) * kVoiceBytes;
  std::memset(record, 0, kVoiceBytes);
  if (name) CopyCp932Cut(record, kVoiceBytes, name, kVoiceLimit);
  const int32_t clear = std::min(printLines_, kSlots);
  // Starts at 1 to spare the name just stored.
  for (int32_t i = 1; i < clear; ++i) voices_[size_t(Ring(writeIndex_ + i)) * kVoiceBytes] = 0;
}

void CCommonBackLog::AddSeparators() {
  for (const std::string& line : separators_) {
    AddMessage(line.c_str(), separatorColour_[0], separatorColour_[1], separatorColour_[2]);
  }
}

// The pointer leads into the ring: its text changes when the slot is written again, and it dangles
// after End.
const char* CCommonBackLog::LineText(int32_t slot) const {
  return texts_ ? texts_.get() + size_t(Ring(slot)) * kTextBytes : "";
}

uint32_t CCommonBackLog::LineColour(int32_t slot) const { return colours_ ? colours_[Ring(slot)] : 0; }

const char* CCommonBackLog::LineVoice(int32_t slot) const {
  return voices_ ? voices_.get() + size_t(Ring(slot)) * kVoiceBytes : "";
}

const char* CCommonBackLog::SeparatorLine(int32_t i) const {
  return i >= 0 && i < SeparatorCount() ? separators_[size_t(i)].c_str() : nullptr;
}

// --- the page ---------------------------------------------------------------------------------

int CCommonBackLog::CanScrollUp() const {
  // The page is at the oldest line when topIndex_ plus the stored count reaches the write index.
  // With 40 lines stored in slots 0 to 39, scrolling up stops at topIndex_ 0. A history that fits
  // on one page does not scroll.
  return storedCount_ > printLines_ && Ring(topIndex_ + storedCount_) != writeIndex_ ? 1 : 0;
}

int CCommonBackLog::CanScrollDown() const {
  // The page ends at the newest line when the slot after it is the write index: with 40 lines and
  // 15 a page, that is topIndex_ 25.
  return storedCount_ > printLines_ && Ring(topIndex_ + printLines_) != writeIndex_ ? 1 : 0;
}

int32_t CCommonBackLog::ScrollUp(int32_t n) {
  int32_t moved = 0;
  // Adding 255 and wrapping is one step back. The test before each step stops the page at the
  // oldest line, so a request for 10 may move fewer.
  for (int32_t i = 0; i < n && CanScrollUp(); ++i, ++moved) topIndex_ = Ring(topIndex_ + kSlots - 1);
  if (moved > 0) SetAllPrintFlag();
  return moved;
}

int32_t CCommonBackLog::ScrollDown(int32_t n) {
  int32_t moved = 0;
  for (int32_t i = 0; i < n && CanScrollDown(); ++i, ++moved) topIndex_ = Ring(topIndex_ + 1);
  if (moved > 0) SetAllPrintFlag();
  return moved;
}

// Since printLines_ is at least 1, this is 0 only for an empty history.
int32_t CCommonBackLog::ShownOnPage() const { return std::min(printLines_, storedCount_); }

int CCommonBackLog::Leave() {
  if (game_) {
    // The sounds are stopped first, or the return sound would be cut off with them. The setting
    // counts from 1: 1 plays system sound 0, while 0 and -1 play none.
    game_->StopAllSound();
    if (returnSoundNumber_ > 0) game_->PlaySystemSound(returnSoundNumber_ - 1, 0);
  }
  return ExitToMode(returnMode_);
}

void CCommonBackLog::StepVoiceMarkAnime() { StepBackLogAnime(&voiceAnime_); }

void CCommonBackLog::StepArrowAnime() { StepBackLogAnime(&arrowAnime_); }

// --- the mode -----------------------------------------------------------------------------------

int CCommonBackLog::Init() {
  if (game_) game_->StopAllSound();
  voiceAnime_.counter = 0;
  arrowAnime_.counter = 0;
  hoveredVoice_ = -1;
  upPressed_ = downPressed_ = 0;
  const int32_t n = ShownOnPage();
  // Without lines there is no page to place, and the background and title picture are not loaded
  // either.
  if (n == 0) {
    topIndex_ = 0;
    return -1;
  }
  // Adding two ring lengths keeps the sum positive. With writeIndex_ 5 and 15 lines shown, 502
  // wraps to 246, and the page covers slots 246 to 255 and 0 to 4.
  topIndex_ = Ring(writeIndex_ - n + 2 * kSlots);
  // The next two calls of Calcu only count this down, so input still active from opening the
  // screen is not acted on.
  inputWait_ = 2;
  if (bgMode_ == 1 && screenPicture_) {
    const std::string path = "sys\\" + bgFileName_;
    screenPicture_->LoadDWQ(path.c_str());
  } else if (bgMode_ == 2 && game_) {
    // The story as it stands, filtered once; every frame puts it back.
    game_->RestoreLayerBuffers();
    SetAllPrintFlag();
    game_->PrintEffect(0);
    game_->PrintEffect(1);
    // The filters build on each other, so their order shapes the picture, and the screen must be
    // grabbed after the last of them.
    if (backNega_ && TheNega) TheNega->Apply();
    if (backGrey_ && TheGrey) TheGrey->Apply();
    if (TheMulti) TheMulti->Apply(backMulti_[0], backMulti_[1], backMulti_[2]);
    if (TheAddSub) TheAddSub->Apply(backDelta_[0], backDelta_[1], backDelta_[2]);
    if (screenPicture_) {
      screenPicture_->Resize(ScreenPixels.width, ScreenPixels.height);
      screenPicture_->GetScreen();
    }
  }
  if (titlePicPrintFlag_) LoadSystemPicture(titlePicture_, titlePicFileName_);
  return -1;
}

int CCommonBackLog::Calcu() {
  const CMouseState* mouse = game_ ? game_->GetMouseState() : mouse_;
  // No input is looked at while the wait runs.
  if (inputWait_ > 0) {
    --inputWait_;
    return -1;
  }
  auto key = [this](int32_t code) { return game_ && game_->CheckKey(code); };
  const int32_t wheel = mouse ? mouse->wheel : 0;
  // At the oldest line nothing moves, and the other inputs still get their turn in this frame.
  if (wheel > 0 && ScrollUp(2) > 0) return -1;
  if (wheel < 0) {
    // Moving down from the newest page leaves the screen; keys 29 and 26 below do the same.
    if (!CanScrollDown()) return Leave();
    if (ScrollDown(2) > 0) return -1;
  }
  if (key(29)) {
    if (!CanScrollDown()) return Leave();
    if (ScrollDown(5) > 0) return -1;
  }
  if (key(28) && ScrollUp(5) > 0) return -1;
  if (key(26)) {
    if (!CanScrollDown()) return Leave();
    if (ScrollDown(10) > 0) return -1;
  }
  if (key(27) && ScrollUp(10) > 0) return -1;
  if (mouse && mouse->rightClicked) return Leave();

  // Without a mouse the point lies far off the screen, so it hits neither marks nor voices.
  const int32_t mx = mouse ? mouse->x : -100000;
  const int32_t my = mouse ? mouse->y : -100000;
  hoveredVoice_ = -1;
  const int32_t n = ShownOnPage();
  for (int32_t k = 0; k < n; ++k) {
    const int32_t slot = Ring(topIndex_ + k);
    if (!LineVoice(slot)[0]) continue;
    // Must match the mark's place in Print, where line k also stands k + 3 rows below printY_. The
    // first hit wins if marks overlap.
    if (Inside(mx, my, printX_ + voicePrintX_, printY_ + (k + 3) * nextY_ + voicePrintY_, voiceSizeX_, voiceSizeY_)) {
      // Holds the ring slot, not the row on the page.
      hoveredVoice_ = slot;
      break;
    }
  }
  upPressed_ = downPressed_ = 0;
  if (mouse && mouse->leftClicked) {
    // The arrow marks come before the voice marks, and their areas take the click even when the
    // page cannot move that way.
    if (Inside(mx, my, upArrowX_, upArrowY_, arrowSizeX_, arrowSizeY_)) {
      upPressed_ = 1;
      if (CanScrollUp()) ScrollUp(1);
    } else if (Inside(mx, my, downArrowX_, downArrowY_, arrowSizeX_, arrowSizeY_)) {
      downPressed_ = 1;
      if (CanScrollDown()) ScrollDown(1);
    } else if (hoveredVoice_ >= 0 && LineVoice(hoveredVoice_)[0] && game_) {
      game_->PlaySystemVoice(LineVoice(hoveredVoice_));
    }
  }
  return -1;
}

void CCommonBackLog::ReturnResult() {
  if (game_) game_->ReloadAfterLoad();
}

bool CCommonBackLog::EnsurePrinter() {
  if (!printer_ && game_ && game_->GetTextRenderer()) {
    printer_ = new (std::nothrow) CMessagePrinter(game_->GetTextRenderer());
  }
  return printer_ && printer_->renderer;
}

void CCommonBackLog::PrintLineText(const char* text, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b) {
  // Blank lines end here and leave their row empty.
  if (!text || !text[0] || !EnsurePrinter()) return;
  // Every line is printed at the backlog's own size, whatever the screen before selected.
  printer_->renderer->SetFontSize(fontSize_);
  printer_->PrintMessage(0, kPrintAll, x, y, text, fontSize_, r, g, b, space_, nextY_, 0, -1, 0);
}

void CCommonBackLog::PutAnimatedCell(CPicture* picture, int32_t x, int32_t y, int32_t srcX, int32_t w, int32_t h,
                                     const SBackLogAnime& anime) {
  if (!picture || !picture->loaded) return;
  // The cells of an animation lie below one another, h apart, and srcX selects the column. Between
  // 0 and 100 the two cells are mixed by weight, for example 70 of frame and 30 of next.
  if (anime.blend >= 100) {
    picture->Put(x, y, srcX, anime.frame * h, w, h, 1);
  } else if (anime.blend <= 0) {
    picture->Put(x, y, srcX, anime.next * h, w, h, 1);
  } else {
    picture->ChangeTransPut(x, y, srcX, anime.frame * h, w, h, anime.blend, 100 - anime.blend, picture, srcX,
                            anime.next * h);
  }
}

void CCommonBackLog::PrintArrow(int32_t which, int32_t x, int32_t y, int32_t pressed) {
  if (!arrowAnimeFlag_) {
    // A fresh record has frame 0 and blend 100, so the top left cell is drawn unmixed.
    SBackLogAnime still;
    PutAnimatedCell(arrowPicture_.get(), x, y, 0, arrowSizeX_, arrowSizeY_, still);
    return;
  }
  CPicture* picture = which == 0 ? upArrowPicture_.get() : downArrowPicture_.get();
  // The second column of the picture holds the pressed look.
  PutAnimatedCell(picture, x, y, (pressed ? 1 : 0) * arrowSizeX_, arrowSizeX_, arrowSizeY_, arrowAnime_);
}

void CCommonBackLog::PrintTitlePicture() {
  if (titlePicture_ && titlePicture_->loaded) titlePicture_->PutAll(titlePicX_, titlePicY_, 1);
}

std::array<int32_t, 14> CCommonBackLog::Look() const {
  // Whatever changes what the page shows must be listed here, or Print may skip the frame. Blend
  // stays below 1000, so next 1 with blend 70 packs to 1070 without clashing. The closing 1 sets a
  // real look apart from the all-zero start value, so the first Print draws.
  return {topIndex_,          ShownOnPage(),      writeIndex_,        storedCount_,     hoveredVoice_,
          upPressed_,         downPressed_,       CanScrollUp(),      CanScrollDown(),  voiceAnime_.frame,
          voiceAnime_.next * 1000 + voiceAnime_.blend, arrowAnime_.frame, arrowAnime_.next * 1000 + arrowAnime_.blend,
          1};
}

int CCommonBackLog::Print() {
  // The marks are stepped before the early return, so they keep running through frames that draw
  // nothing, and a changed cell shows up in Look.
  StepVoiceMarkAnime();
  StepArrowAnime();
  // A page standing still draws nothing; a page that changes, or one over a
  // back script, is drawn whole.
  const std::array<int32_t, 14> look = Look();
  if (bgMode_ == 3 || backScriptFlag_ || look != shownLook_) DirtyRectList.fullRedraw = 1;
  if (!DirtyRectList.fullRedraw && !FullRedraw.alwaysFull) return 0;
  // Kept only when the page is drawn, so it describes what is really on the screen.
  shownLook_ = look;
  if (bgMode_ == 0) {
    if (TheFillScreen) TheFillScreen->Apply(backColour_[0], backColour_[1], backColour_[2]);
  } else if (bgMode_ == 3 || backScriptFlag_) {
    if (game_ && game_->GetBackScript()) game_->GetBackScript()->Print();
  } else if (screenPicture_ && DirtyRectList.fullRedraw) {
    screenPicture_->Put(0, 0, 0, 0, screenPicture_->width, screenPicture_->height, 0);
  }
  const int32_t n = ShownOnPage();
  // The flag sets the title picture's layer: 0 below the texts, 2 above the lines but below the
  // arrow marks, 1 on top of everything. Other values draw no picture.
  if (titlePicPrintFlag_ && titlePicUpperFlag_ == 0) PrintTitlePicture();
  if (titlePrintFlag_ && EnsurePrinter()) {
    printer_->PrintMessageSized(titleX_, titleY_, titleMessage_.c_str(), fontSize_, 255, 255, 255, space_, nextY_, 0);
  }
  for (int32_t k = 0; k < n; ++k) {
    const int32_t slot = Ring(topIndex_ + k);
    // The three rows above the first line leave room for the title and the up mark.
    const int32_t y = printY_ + (k + 3) * nextY_;
    if (LineVoice(slot)[0]) {
      const int32_t vx = printX_ + voicePrintX_;
      const int32_t vy = y + voicePrintY_;
      if (!voicePicFlag_) {
        PrintLineText(voiceMessage_.c_str(), vx, vy, 255, 255, 255);
      } else {
        // The second column is the hovered look, used only with an animated mark.
        const int32_t srcX = voicePicAnimeFlag_ && slot == hoveredVoice_ ? voiceSizeX_ : 0;
        PutAnimatedCell(voicePicture_.get(), vx, vy, srcX, voiceSizeX_, voiceSizeY_, voiceAnime_);
      }
    }
    const uint32_t colour = LineColour(slot);
    PrintLineText(LineText(slot), printX_, y, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
  }
  if (titlePicPrintFlag_ && titlePicUpperFlag_ == 2) PrintTitlePicture();
  // The marks appear only while the page can move their way, so they also tell the player that
  // more lines follow.
  if (CanScrollUp()) {
    if (!arrowPicFlag_) {
      PrintLineText(upArrowMessage_.c_str(), upArrowX_, upArrowY_, 255, 255, 255);
    } else {
      PrintArrow(0, upArrowX_, upArrowY_, upPressed_);
    }
  }
  if (CanScrollDown()) {
    if (!arrowPicFlag_) {
      PrintLineText(downArrowMessage_.c_str(), downArrowX_, downArrowY_, 255, 255, 255);
    } else {
      PrintArrow(1, downArrowX_, downArrowY_, downPressed_);
    }
  }
  if (titlePicPrintFlag_ && titlePicUpperFlag_ == 1) PrintTitlePicture();
  return 0;
}

void CCommonBackLog::End() {
  titlePicture_.reset();
  voicePicture_.reset();
  arrowPicture_.reset();
  upArrowPicture_.reset();
  downArrowPicture_.reset();
  texts_.reset();
  colours_.reset();
  voices_.reset();
  if (printer_) {
    // The printer is a raw owned pointer; setting it to null keeps a second End, such as the
    // destructor's, from freeing it again.
    DeletePrintWork(printer_);
    printer_ = nullptr;
  }
  separators_.clear();
}

}  // namespace tsumugi
