// Mode 33, "printresult": the results (endings, titles, awards) the player has
// obtained, as plates in a paged grid. A result's state comes from the result
// table: 0 not obtained, 1 obtained and not yet announced, 2 announced.
// Results in state 1 are first announced one by one in a dialog whose OK
// writes 2 into the table. Hovering a plate shows its description (lines one
// under another, or one scrolling line) and after a wait plays its voice.
// Setup list "printResult"; descriptions from "zuq\resultDesc.xtx".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CCommonGeneral.h"

namespace tsumugi {

class CCommonButton;
class CMessagePrinter;
class CNameList;
class CPagePrint;
class CPicture;
class CResultData;

class CCommonPrintResult : public CCommonGeneral {
 public:
  static constexpr int32_t kModeNumber = 33;
  static constexpr int32_t kFirstPagePicture = 4;
  static constexpr int32_t kOkPicture = 3;
  // Characters of the scrolling line's visible part at most (its line buffer).
  static constexpr int32_t kLineCharacters = 511;

  // One result's description: the voice name ("!" none) and the lines ("@" an
  // empty line), joined without the empty ones.
  struct SDescription {
    std::string voice;
    std::vector<std::string> lines;
    std::string joined;
    int32_t length = 0;  // characters of the joined text (bytes / 2)
  };
  // The description of result i (from 0) in a description list: the block
  // starting at token 8 (i + 1), its voice at 8 i + 9 and lines from 8 i + 10.
  static SDescription ReadDescription(const CNameList& list, int32_t i, int32_t lines);
  // The part of the joined text the scrolling line shows: characters first ..
  // first + count - 1, cut on characters.
  static std::string VisiblePart(const std::string& joined, int32_t first, int32_t count);

  explicit CCommonPrintResult(CGameCallBack* game);
  ~CCommonPrintResult() override;

  int Init() override;
  int Calcu() override;
  int Print() override;
  void End() override;
  void ReturnResult() override;

  int32_t ResultCount() const { return count_; }
  int32_t PageCount() const { return pageCount_; }
  int32_t Page() const { return page_; }
  int32_t State(int32_t i) const;
  int32_t Hover() const { return hover_; }
  int32_t OpenDialog() const { return dialog_; }
  int32_t ScrollCounter() const { return scroll_; }
  int32_t ScrollEnd() const { return scrollEnd_; }
  const SDescription* Description(int32_t i) const;
  CCommonButton* OkButton() const { return ok_.get(); }
  // The scroll of the line at the current counter: pixels left (a) and
  // characters dropped (b).
  void ScrollOffsets(int32_t* shift, int32_t* dropped) const;

 private:
  int32_t PlatesPerPage() const { return numberX_ * numberY_; }
  CPicture* PagePicture(int32_t page) const;
  // Closes the open dialog (its result announced) and opens the next one.
  void NextDialog();
  void PrintDescription(const SDescription& d);

  int32_t nextMode_ = 15;
  CMessagePrinter* printer_ = nullptr;  // the game's
  CResultData* table_ = nullptr;        // the game's, or none
  int32_t descPrintType_ = 1;
  int32_t messageX_ = 56, messageY_ = 484;
  int32_t fontSize_ = 22;
  int32_t colour_[3] = {255, 247, 153};
  int32_t spacing_ = 1;
  int32_t messageLength_ = 33;
  int32_t messageNextY_ = 33;
  int32_t blockMax_ = 4;
  int32_t printX_ = 25, printY_ = 70;
  int32_t sizeX_ = 150, sizeY_ = 200;
  int32_t nextX_ = 150, nextY_ = 200;
  int32_t count_ = 20;
  int32_t numberX_ = 5, numberY_ = 2;
  const char* plateTag_ = nullptr;
  int32_t dialogFlag_ = 1;
  const char* dialogTag_ = nullptr;
  int32_t dialogX_ = 170, dialogY_ = 130;
  int32_t dialogW_ = 460, dialogH_ = 260;
  int32_t voiceFlag_ = 0;
  int32_t voiceStartWait_ = 25;
  int32_t scrollStartWait_ = 150;
  int32_t scrollSpeed_ = 3;
  std::vector<SDescription> descriptions_;
  std::vector<int32_t> states_;
  int32_t pageCount_ = 1;
  int32_t page_ = 0;
  std::unique_ptr<CPicture> dialogPicture_;
  std::unique_ptr<CCommonButton> ok_;
  int32_t okX_ = 0, okY_ = 0;
  std::unique_ptr<CPagePrint> pagePrint_;
  int32_t hover_ = -1;
  int32_t prevHover_ = -1;
  int32_t dialog_ = -1;
  int32_t voiceCountdown_ = 0;
  int32_t scroll_ = 0;
  int32_t scrollEnd_ = 0;
};

}  // namespace tsumugi
