// Mode 7, "backlog": the history of the story (message lines, choice lines,
// separators and the voice spoken with a line) and the screen that shows it a
// page at a time, scrolled with the wheel, keys or arrow marks; a click on a
// line's voice mark plays its voice again.
//
// The history is a ring of 256 lines, each a text of at most 254 bytes (two
// zero bytes after it), a 0x00RRGGBB colour and a voice name of at most 14
// bytes. Only the newest 226 lines can be shown. The object lives from the
// start of the game to its end, so the history survives while the player moves
// between screens; other parts write it only through the game's backlog
// operations.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CGameCallBack;
class CMessagePrinter;
class CPicture;

// One animation record of the marks: the counter and the frames it shows.
struct SBackLogAnime {
  int32_t enabled = 0;
  int32_t counter = 0;
  int32_t type = 1;
  int32_t speed = 1;
  int32_t pattern = 1;
  int32_t frame = 0;
  int32_t next = 0;
  int32_t blend = 100;
};
// One frame of a mark animation: the counter moves on (when enabled) and the
// frames and blend follow it.
void StepBackLogAnime(SBackLogAnime* anime);

class CCommonBackLog : public CCommonGeneral {
 public:
  static constexpr int32_t kSlots = 256;
  static constexpr int32_t kTextBytes = 256;
  static constexpr int32_t kTextLimit = 254;
  static constexpr int32_t kVoiceBytes = 16;
  static constexpr int32_t kVoiceLimit = 14;
  static constexpr int32_t kShownLimit = 226;
  static constexpr int32_t kFirstMessageBytes = 512;

  // Reads the setup list "BackLog" (keys, lines of its own, pictures), makes
  // the ring and clears it.
  explicit CCommonBackLog(CGameCallBack* game);
  ~CCommonBackLog() override;

  int Calcu() override;
  int Print() override;
  int Init() override;
  // After leaving: the story is put back from the snapshot its opener took.
  void ReturnResult() override;
  // Frees the pictures, the ring, the own printer and the separator lines.
  void End() override;

  // --- the ring ------------------------------------------------------------------
  // Appends a line (cut to 254 bytes at a character boundary); null adds nothing.
  void AddMessage(const char* text, int32_t r, int32_t g, int32_t b);
  // Empties the ring and adds the first message and the bar line.
  void Clear();
  // The line back from the write index (1 = the newest) takes the colour.
  void SetLineColor(int32_t back, int32_t r, int32_t g, int32_t b);
  // The voice of the line the next AddMessage writes (at most 14 bytes).
  void SetLineVoice(const char* name);
  // Adds the "addSeparator" lines in the separator colour.
  void AddSeparators();

  // --- the page ------------------------------------------------------------------
  int CanScrollUp() const;
  int CanScrollDown() const;
  // Moves the page n lines towards the older (up) or newer (down) lines while
  // it can; the number of lines moved.
  int32_t ScrollUp(int32_t n);
  int32_t ScrollDown(int32_t n);
  // Stops the sounds, plays the return sound and leaves to the return mode.
  int Leave();
  void StepVoiceMarkAnime();
  void StepArrowAnime();
  // Draws the up (which 0) or down (1) mark picture.
  void PrintArrow(int32_t which, int32_t x, int32_t y, int32_t pressed);

  // --- what the ring holds ---------------------------------------------------------
  // Slot texts, colours and voices (slot taken mod 256); empty texts after End.
  const char* LineText(int32_t slot) const;
  uint32_t LineColour(int32_t slot) const;
  const char* LineVoice(int32_t slot) const;
  int32_t WriteIndex() const { return writeIndex_; }
  int32_t StoredCount() const { return storedCount_; }
  int32_t TopIndex() const { return topIndex_; }
  int32_t PrintLines() const { return printLines_; }
  int32_t HoveredVoiceLine() const { return hoveredVoice_; }
  int32_t UpPressed() const { return upPressed_; }
  int32_t DownPressed() const { return downPressed_; }
  int32_t SeparatorCount() const { return static_cast<int32_t>(separators_.size()); }
  const char* SeparatorLine(int32_t i) const;
  const char* FirstMessage() const { return firstMessage_; }
  const char* BarMessage() const { return barMessage_.c_str(); }
  const char* TitleMessage() const { return titleMessage_.c_str(); }
  const SBackLogAnime& VoiceAnime() const { return voiceAnime_; }
  const SBackLogAnime& ArrowAnime() const { return arrowAnime_; }

 private:
  void ReadSettings();
  void BuildFirstMessage();
  void BuildSeparators();
  int32_t Setting(const char* key, int32_t def) const;
  std::string SettingText(const char* key, const char* def) const;
  int32_t ShownOnPage() const;
  // The own printer, made on first use once the game has its text renderer.
  bool EnsurePrinter();
  void PrintLineText(const char* text, int32_t x, int32_t y, int32_t r, int32_t g, int32_t b);
  void PutAnimatedCell(CPicture* picture, int32_t x, int32_t y, int32_t srcX, int32_t w, int32_t h,
                       const SBackLogAnime& anime);
  void PrintTitlePicture();

  // The ring: 256 texts of 256 bytes, 256 colours, 256 voices of 16 bytes.
  std::unique_ptr<char[]> texts_;
  std::unique_ptr<uint32_t[]> colours_;
  std::unique_ptr<char[]> voices_;
  int32_t writeIndex_ = 0;
  int32_t storedCount_ = 0;
  int32_t topIndex_ = 0;

  // Lines the ring adds itself.
  char firstMessage_[kFirstMessageBytes] = {};
  std::string barMessage_;
  std::vector<std::string> separators_;
  int32_t separatorColour_[3] = {255, 255, 255};

  // Input and animation state.
  int32_t inputWait_ = 1;
  int32_t hoveredVoice_ = -1;
  int32_t upPressed_ = 0;
  int32_t downPressed_ = 0;
  SBackLogAnime voiceAnime_;
  SBackLogAnime arrowAnime_;
  // What the page showed when it was last drawn: a frame that would show the
  // same draws nothing, any other is drawn whole.
  std::array<int32_t, 14> shownLook_{};
  std::array<int32_t, 14> Look() const;

  // Own printer and pictures.
  CMessagePrinter* printer_ = nullptr;  // owned
  std::unique_ptr<CPicture> titlePicture_;
  std::unique_ptr<CPicture> voicePicture_;
  std::unique_ptr<CPicture> arrowPicture_;
  std::unique_ptr<CPicture> upArrowPicture_;
  std::unique_ptr<CPicture> downArrowPicture_;

  // Settings.
  int32_t bgMode_ = 0;
  int32_t backColour_[3] = {0, 0, 0};
  int32_t returnSoundNumber_ = -1;
  std::string bgFileName_ = "bg_backlog";
  int32_t backDelta_[3] = {0, 0, 0};
  int32_t backMulti_[3] = {100, 100, 100};
  int32_t backNega_ = 0;
  int32_t backGrey_ = 0;
  int32_t fontSize_ = 24;
  int32_t space_ = 1;
  int32_t printLines_ = 15;
  int32_t printX_ = 110;
  int32_t printY_ = 32;
  int32_t nextY_ = 24;
  int32_t upArrowX_ = 0, upArrowY_ = 0, downArrowX_ = 0, downArrowY_ = 0;
  int32_t arrowSizeX_ = 24, arrowSizeY_ = 24;
  int32_t titleX_ = 0, titleY_ = 0;
  int32_t titlePrintFlag_ = 1;
  int32_t titlePicPrintFlag_ = 0;
  std::string titlePicFileName_ = "ta_backlog_title";
  int32_t titlePicX_ = 0, titlePicY_ = 0;
  int32_t titlePicUpperFlag_ = 0;
  int32_t arrowPicFlag_ = 0;
  int32_t arrowAnimeFlag_ = 0;
  int32_t voicePicFlag_ = 0;
  int32_t voicePicAnimeFlag_ = 0;
  std::string titleMessage_;
  std::string upArrowMessage_;
  std::string downArrowMessage_;
  std::string voiceMessage_;
  int32_t voicePrintX_ = -24, voicePrintY_ = 0;
  int32_t voiceSizeX_ = 24, voiceSizeY_ = 24;
};

}  // namespace tsumugi
