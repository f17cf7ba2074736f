/*
 * Keeps a copy of a save slot's header, draws it as a cell and moves whole games between the
 * slot's file and the running game. LoadHeader fills the copies and sets exists, refused and
 * readError; Print, CheckVersion and CommentLine then work from memory without touching the file.
 * Save and Load open the file anew and leave the info and gameStatus copies alone, so LoadHeader
 * must run again before the cell shows a new save. The layout comes from the game and supplies
 * positions, pictures and flags; without one, Print restores the background and marks the cell for
 * presentation, nothing more.
 */
#include "modes/system/CCommonDataFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/ByteOrder.h"
#include "base/FixedTexts.h"
#include "core/CGameCallBack.h"
#include "data/CSaveSlotFile.h"
#include "data/CUnreadableFile.h"
#include "data/GameStatusLayout.h"
#include "graphics/CAllGeo.h"
#include "graphics/CPicture.h"
#include "graphics/ScreenPixels.h"
#include "graphics/blitters/CYUVChangeBlt.h"
#include "modes/gamesystem/CGameDatePrint.h"
#include "modes/system/CDataFileLayout.h"
#include "text/CMessagePrinter.h"
#include "ui/CAnimePart.h"
#include "ui/CNumberPrint.h"

namespace tsumugi {
namespace gs = game_status;

namespace {

// A picture put that does nothing for a missing picture.
void PutPart(CPicture* picture, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h, int trans) {
  if (picture && picture->loaded && w > 0 && h > 0) picture->Put(x, y, sx, sy, w, h, trans);
}

// The luminance of the thumbnail over the colour beneath, clipped to the
// screen and to the picture first.
void PutLuminance(const CPicture& picture, int32_t x, int32_t y, int32_t w, int32_t h) {
  if (!TheYUVChangeBlt || !picture.Pixels32() || picture.indexed) return;
  int32_t sx = 0, sy = 0;
  w = std::min(w, picture.width);
  h = std::min(h, picture.height);
  // The source start moves by the part cut off: x -10 with w 132 gives sx 10, w 122 and x 0. x is
  // zeroed last because both other values are worked out from it.
  if (x < 0) { sx -= x; w += x; x = 0; }
  if (y < 0) { sy -= y; h += y; y = 0; }
  w = std::min(w, ScreenPixels.width - x);
  h = std::min(h, ScreenPixels.height - y);
  if (w <= 0 || h <= 0) return;
  TheYUVChangeBlt->Blt(picture.Pixels32(), nullptr, 0, 0, x, y, sx, sy, w, h, picture.width, picture.height);
}

// The frame, the next frame and the percent of the frame for counter c of an
// animation of n frames, type t and w frames per pattern; then the counter's step.
struct SCursorFrame {
  // The defaults are the answer for fewer than two patterns: pattern 0 at full strength. percent
  // is the share of frame; next gets the rest.
  int32_t frame = 0, next = 0, percent = 100;
};
// Each call with two or more patterns advances the counter by one, so it should be called once per
// drawn frame. Types 3, 4, 7 and 8 run back and forth, the even types from 2 to 8 stop at the end,
// and types above 4 fade from pattern to pattern.
SCursorFrame CursorFrame(int32_t* counter, const SSlotCursorAnime& a) {
  SCursorFrame f;
  const int32_t n = a.pattern;
  if (n < 2) return f;
  const int32_t t = a.type;
  const int32_t w = std::max(a.speed, 1);
  const bool backAndForth = t == 3 || t == 4 || t == 7 || t == 8;
  const bool stops = t == 2 || t == 4 || t == 6 || t == 8;
  // Back and forth does not show the end patterns twice: four patterns make six steps, 0 1 2 3 2
  // 1.
  const int32_t steps = std::max(backAndForth ? 2 * n - 2 : n, 1);
  const int32_t c = std::max(*counter, 0);
  int32_t frame = c / w;
  int32_t next = frame + 1;
  if (stops) {
    // A one-way run rests on its last pattern. Back and forth may reach steps itself, which the
    // modulo below turns into 0, so it comes to rest on the first pattern.
    const int32_t last = backAndForth ? steps : steps - 1;
    frame = std::min(frame, last);
    next = std::min(next, last);
  }
  frame %= steps;
  next %= steps;
  if (backAndForth) {
    // Folds the way back onto real patterns: with n at 4, step 4 becomes 2 and step 5 becomes 1.
    if (frame >= n) frame = 2 * n - frame - 2;
    if (next >= n) next = 2 * n - next - 2;
  }
  f.frame = std::clamp(frame, 0, n - 1);
  f.next = std::clamp(next, 0, n - 1);
  // With w at 4 the share falls 100, 75, 50, 25 and is 100 again at the next pattern. The 64-bit
  // product keeps a large counter from overflowing.
  f.percent = t > 4 ? static_cast<int32_t>((int64_t{c / w + 1} * w - c) * 100 / w) : 100;
  // A stopping counter is held at total, a multiple of w, so the fade rests at 100 percent; a
  // looping one wraps to 0. Neither grows without limit.
  const int32_t total = steps * w;
  *counter = stops ? std::min(c + 1, total) : (c + 1) % total;
  return f;
}

}  // namespace

// Without a layout the cell keeps its default size of 132 by 100 and the thumbnail gets the same
// size.
CCommonDataFile::CCommonDataFile(CGameCallBack* game, int32_t cellX, int32_t cellY, CPicture* background)
    : x(cellX), y(cellY), game_(game), background_(background) {
  layout_ = game_ ? game_->GetDataFileLayout() : nullptr;
  if (layout_) {
    w = layout_->areaSizeX;
    h = layout_->areaSizeY;
    picPrintType = layout_->GetInt("picPrintType", 0);
  }
  const int32_t tw = layout_ ? layout_->picSizeX : 132;
  const int32_t th = layout_ ? layout_->picSizeY : 100;
  thumbnail = new CPicture(tw, th, 0, 0);
  // Whether gameVar exists later serves as the switch: LoadHeader copies the variables and Print
  // reads them only if the buffer was made here.
  if (layout_ && (layout_->gameYearPrintFlag || layout_->gameDatePrintFlag) && game_) {
    gameVar = std::make_unique<uint8_t[]>(kGameVarSize);
    std::memset(gameVar.get(), 0, kGameVarSize);
    yearVar_ = game_->GetVarNumber("year");
    dateVar_ = game_->GetVarNumber("date");
  }
}

CCommonDataFile::~CCommonDataFile() { Release(); }

// May run more than once, as the destructor calls it too; the pointer is therefore cleared after
// the delete. The game, layout and background are borrowed and not freed.
void CCommonDataFile::Release() {
  gameVar.reset();
  delete thumbnail;
  thumbnail = nullptr;
}

int32_t CCommonDataFile::GameStatusInt(int32_t offset) const {
  // The last offset that fits four bytes is 7084; outside the range the answer is 0. exists is not
  // checked, so callers must do that first, or they may get values of a slot read earlier.
  if (offset < 0 || offset > kGameStatusSize - 4) return 0;
  return ReadLE32(gameStatus + offset);
}

const char* CCommonDataFile::CommentLine(int32_t k) const {
  if (!exists || k < 0 || k >= gs::kCommentLineCount) return "";
  // The read slot ends every text inside its field.
  return reinterpret_cast<const char*>(gameStatus + gs::kCommentLines + gs::kCommentLineSize * k);
}

int CCommonDataFile::LoadHeader(int32_t slot) {
  slotNumber = slot;
  // Cleared before anything can fail, so a negative slot or a failed read leaves no save on show.
  // The copied bytes themselves are not wiped, which is why exists has to be asked before they are
  // used.
  exists = 0;
  refused = 0;
  readError = 0;
  problem_.clear();
  CSaveSlotFile file;
  SSaveSlotGameFacts facts;
  if (game_ && game_->GetSaveHeaderName()) facts.headerName = game_->GetSaveHeaderName();
  bool absent = false;
  int error = 0;
  if (slot < 0) return 0;
  if (!file.ReadSlot(slot, &facts, &problem_, &absent, &error)) {
    // A missing file is an ordinary empty slot and sets neither flag. For a file that is there but
    // was not taken, refused is 1, and readError is nonzero only if an error code came back; Print
    // puts the bad mark on a slot without a save only in that second case.
    refused = absent ? 0 : 1;
    readError = absent ? 0 : error;
    return 0;
  }
  if (const uint8_t* c = file.Chunk(CSaveSlotFile::kInfo)) std::memcpy(info, c, kInfoSize);
  if (const uint8_t* c = file.Chunk(CSaveSlotFile::kGameStatus)) std::memcpy(gameStatus, c, kGameStatusSize);
  if (thumbnail && thumbnail->HasPixels()) {
    // Both sizes are passed because the picture in the file need not have the size this layout
    // asks for.
    CopyThumbnailPixels(thumbnail->WritePixels32(), thumbnail->width, thumbnail->height, file.ThumbnailPixels(),
                        file.Shape().thumbnailWidth, file.Shape().thumbnailHeight);
    // PutPart skips a picture whose loaded flag is 0.
    thumbnail->loaded = 1;
  }
  if (gameVar) {
    if (const uint8_t* c = file.Chunk(CSaveSlotFile::kGameVar)) std::memcpy(gameVar.get(), c, kGameVarSize);
  }
  exists = 1;
  return 1;
}

int CCommonDataFile::CheckVersion() const {
  // Without a save the header copies mean nothing, so they are not compared.
  if (!exists) return 2;
  const int32_t running = game_ ? game_->GetVersion() : 0;
  return CheckSaveVersion(ReadLE32(info + CSaveSlotFile::kInfoVersion), running, GameStatusInt(gs::kSavedMode),
                          GameStatusInt(gs::kScriptDepth));
}

int CCommonDataFile::Save(int32_t slot, SaveFailure onLateFailure) {
  problem_.clear();
  cause_.clear();
  if (!game_ || slot < 0) {
    problem_ = "no save slot to write";
    cause_ = FixedText(EFixedText::kSaveSlotMissing);
    return -1;
  }
  // The counter goes on from the one the slot's file holds now. A file that
  // stands there but cannot be read is the player's and stays as it is; a
  // damaged one that was read is written over, its counter starting anew.
  CSaveSlotFile old;
  std::string why;
  int error = 0;
  // Read without the game's facts, since only the old counter and the error code are wanted from
  // this file.
  const bool readOld = old.ReadSlot(slot, nullptr, &why, nullptr, &error);
  if (!readOld && TellKeptUnreadable(slot, error)) {
    problem_ = why + "; it is left as it is and nothing is saved";
    cause_ = FileErrorCause(error);
    return kKeptUnreadable;
  }
  SSaveSlotShape shape;
  game_->FillSaveSlotShape(&shape);
  CSaveSlotFile file(shape);
  game_->SaveToSlot(&file);
  // Has to follow SaveToSlot, which fills the new file from the game and could otherwise replace
  // the counter carried over.
  if (readOld) file.SetGameStatusInt(gs::kSaveCounter, old.GameStatusInt(gs::kSaveCounter));
  // The callback may run after this function has returned, so whatever it captures must live on
  // beyond the call.
  return file.WriteSlot(slot, &problem_, std::move(onLateFailure), &cause_) ? 0 : -1;
}

bool CCommonDataFile::TellKeptUnreadable(int32_t slot, int error) {
  if (slot < 0) return false;
  CUnreadableFile kept;
  // Note decides whether the error means a file that must be kept. Save relies on the answer: true
  // ends it before anything is written, false lets it go on.
  if (!kept.Note(SaveSlotFileName(slot), error)) return false;
  kept.LeaveOutSave();
  return true;
}

int CCommonDataFile::Load(int32_t slot) {
  problem_.clear();
  if (!game_ || slot < 0) return -1;
  SSaveSlotGameFacts facts;
  game_->FillSaveSlotFacts(&facts);
  CSaveSlotFile file;
  // The file is read and checked against the game's facts before LoadFromSlot sees it, so a file
  // refused here changes nothing in the game.
  if (!file.ReadSlot(slot, &facts, &problem_)) return -1;
  if (!game_->LoadFromSlot(file, &problem_)) return -1;
  if (thumbnail && thumbnail->HasPixels())
    CopyThumbnailPixels(thumbnail->WritePixels32(), thumbnail->width, thumbnail->height, file.ThumbnailPixels(),
                        file.Shape().thumbnailWidth, file.Shape().thumbnailHeight);
  return file.SavedMode();
}

void CCommonDataFile::ResetAnimeCount() {
  // Starts the cursor animations from their first pattern again; those of a stopping type would
  // otherwise stay at their end.
  for (auto& kind : animeCount) kind[0] = kind[1] = 0;
}

// Paints from back to front: background, base picture, the save's parts, version mark, cursor. The
// background comes first to wipe the last drawing, and its source position equals the cell's
// position because that picture is laid out in screen coordinates.
void CCommonDataFile::Print(int32_t kind, int32_t blink, int32_t slot, int32_t saveScreen, int32_t lastSave) {
  const CDataFileLayout* L = layout_;
  // What lies under the cell.
  if (background_) background_->Put(x, y, x, y, w, h, 0);
  if (L) {
    // The base picture, the quick slot's own on the quick slot.
    if (L->basePrintFlag) {
      // The quick slot gets its own base only while the flag for the current screen, save or load,
      // is set; otherwise it looks like the rest.
      const bool quick = slot == L->quickSlotNumber && (saveScreen ? quickSaveEnable : quickLoadEnable);
      CPicture* base = saveScreen ? (quick ? L->quickSaveBase : L->saveBase) : (quick ? L->quickLoadBase : L->loadBase);
      if (base) PutPart(base, x, y, 0, 0, base->width, base->height, 1);
    }
    // The save's parts, for a slot that holds a save.
    if (exists) {
      if (thumbnail) {
        if (picPrintType == 1) PutLuminance(*thumbnail, x + L->picPrintX, y + L->picPrintY, L->picSizeX, L->picSizeY);
        else PutPart(thumbnail, x + L->picPrintX, y + L->picPrintY, 0, 0, L->picSizeX, L->picSizeY, 0);
      }
      // The number is the slot as passed in, the serial below it one more: slot 0 prints 0 and 1.
      if (L->numberPrintFlag && L->numberPrint) L->numberPrint->Print(x + L->numberPrintX, y + L->numberPrintY, slot);
      if (L->serialPrintFlag && L->serialPrint) L->serialPrint->Print(x + L->serialPrintX, y + L->serialPrintY, slot + 1);
      if (L->kazariPrintFlag) PutPart(L->kazari, x + L->kazariPrintX, y + L->kazariPrintY, 0, 0, L->kazariSizeX, L->kazariSizeY, 1);
      const int32_t special = GameStatusInt(gs::kSpecialNumber);
      // The limit holds this picture back only if addPicWithSpecialFlag is set, whereas the
      // special number below always obeys it.
      if (L->addPicPrintFlag && !(L->addPicWithSpecialFlag && special < L->specialNumberPrintLimit)) {
        PutSpecialCell(L->addPic, x + L->addPicPrintX, y + L->addPicPrintY, L->addPicSizeX, L->addPicSizeY,
                       L->addPicMultiFlag, L->addPicMultiNumberX, special);
      }
      if (L->specialNumberPrintFlag && special >= L->specialNumberPrintLimit && L->specialNumberPrint)
        L->specialNumberPrint->Print(x + L->specialNumberPrintX, y + L->specialNumberPrintY, special);
      if (L->saveTimePrintFlag) {
        const int32_t fields[5] = {GameStatusInt(gs::kSaveTime + 0), GameStatusInt(gs::kSaveTime + 4),
                                   GameStatusInt(gs::kSaveTime + 8), GameStatusInt(gs::kSaveTime + 16),
                                   GameStatusInt(gs::kSaveTime + 20)};
        PrintDateTime(L->yearPrint, L->twoDigitPrint, L->saveTimeFont, x + L->saveTimePrintX, y + L->saveTimePrintY,
                      L->saveTimeFontNextX, L->saveTimeFontSizeX, L->saveTimeFontSizeY, fields);
      }
      if (L->gameDate && gameVar) {
        // Variables are four-byte values behind the first 32 bytes. The highest, 2199, ends at
        // byte 8832, within the 8928 of the buffer. A number outside the range, such as the
        // initial -1, reads as 0.
        auto var = [this](int32_t v) { return v >= 0 && v < 2200 ? static_cast<int32_t>(ReadLE32(gameVar.get() + 32 + 4 * v)) : 0; };
        // Month and day share one number: 1225 splits into 12 and 25.
        const int32_t date = var(dateVar_);
        L->gameDate->Print(var(yearVar_), date / 100, date % 100, x + L->gameDate->datePrintX,
                           y + L->gameDate->datePrintY);
      }
      // The caption and the comment lines through the game's printer.
      if (CMessagePrinter* printer = game_ ? game_->GetMessagePrinter() : nullptr) {
        if (L->commentPrintFlag) {
          const char* caption = reinterpret_cast<const char*>(gameStatus + gs::kCaption);
          if (caption[0])
            printer->PrintMessageSized(x + L->commentPrintX, y + L->commentPrintY, caption, L->commentFontSize,
                                       L->commentColorR, L->commentColorG, L->commentColorB, L->commentSpaceX, -1,
                                       L->commentColorShade ? 0 : -1);
        }
        if (L->textPrintFlag) {
          for (int32_t k = 0; k < L->textPrintNumber; ++k) {
            const char* line = CommentLine(k < gs::kCommentLineCount ? k : 0);
            if (!line[0]) continue;
            printer->PrintMessageSized(x + L->textPrintX, y + L->textPrintY + k * L->textNextY, line, L->textFontSize,
                                       L->textColorR, L->textColorG, L->textColorB, L->textSpaceX, -1,
                                       L->textColorShade ? 0 : -1);
          }
        }
      }
      if (lastSave && L->lastSaveMarker) L->lastSaveMarker->Print(x + L->lastSaveMarker->printX, y + L->lastSaveMarker->printY);
      // Result 0 draws no mark. For a save from a newer program the error mark is preferred, with
      // the bad mark standing in if the layout has none.
      switch (CheckVersion()) {
        case -1:
          if (L->errorMark) PutPart(L->errorMark, x + L->errorPrintX, y + L->errorPrintY, 0, 0, L->errorMark->width, L->errorMark->height, 1);
          else if (L->badMark) PutPart(L->badMark, x + L->badPrintX, y + L->badPrintY, 0, 0, L->badMark->width, L->badMark->height, 1);
          break;
        case 2:
          if (L->badMark) PutPart(L->badMark, x + L->badPrintX, y + L->badPrintY, 0, 0, L->badMark->width, L->badMark->height, 1);
          break;
        case 1:
          if (L->oldMark) PutPart(L->oldMark, x + L->oldPrintX, y + L->oldPrintY, 0, 0, L->oldMark->width, L->oldMark->height, 1);
          break;
        default: break;
      }
    } else if (readError) {
      // A file the slot cannot be read from, kept as it is: marked as a slot
      // that cannot be loaded, not shown as an empty one.
      if (L->badMark) PutPart(L->badMark, x + L->badPrintX, y + L->badPrintY, 0, 0, L->badMark->width, L->badMark->height, 1);
    }
    // The cursor.
    if (kind > 0) PrintCursor(kind, blink);
  }
  // The cell marked for presentation.
  AddDirtyRect(x, y, w, h);
}

// The layout is used unchecked here, so this may be called only where Print has found one.
void CCommonDataFile::PrintCursor(int32_t kind, int32_t blink) {
  const CDataFileLayout* L = layout_;
  const int32_t cx = x + L->selectPrintX, cy = y + L->selectPrintY;
  switch (L->selectPrintMode) {
    case 0:
      // Even values draw and odd ones leave out, so blink 0 gives a steady cursor and the rising
      // count after a choice makes it flash.
      if (blink % 2 == 0) TransBoxFill(cx, cy, L->selectSizeX, L->selectSizeY, L->selectColorR, L->selectColorG, L->selectColorB, L->selectPercent);
      break;
    case 1:
      if (blink % 2 == 0 && L->selectPicture) PutPart(L->selectPicture, cx, cy, 0, 0, L->selectSizeX, L->selectSizeY, 1);
      break;
    case 2: {
      // Kinds 1 to 3 become indexes 0 to 2 for the picture, the animation and its counter; a
      // higher kind uses the third.
      const int32_t k = std::clamp(kind, 1, 3) - 1;
      // The sheet has two columns, at rest on the left and chosen on the right, with the patterns
      // running downwards. Each column has a counter of its own.
      const int32_t column = blink > 0 ? 1 : 0;
      CPicture* picture = L->cursorPicture[k];
      // Called before the picture is checked, so the animation keeps time even while there is
      // nothing to draw.
      const SCursorFrame f = CursorFrame(&animeCount[k][column], L->cursorAnime[k][column]);
      if (!picture || !picture->loaded) break;
      const int32_t sx = column * L->selectSizeX;
      if (f.percent >= 100) {
        PutPart(picture, cx, cy, sx, f.frame * L->selectSizeY, L->selectSizeX, L->selectSizeY, 1);
      } else if (f.percent <= 0) {
        PutPart(picture, cx, cy, sx, f.next * L->selectSizeY, L->selectSizeX, L->selectSizeY, 1);
      } else {
        // Blends two patterns of the same sheet with shares that add up to 100, for example 75 of
        // the current and 25 of the next.
        picture->ChangeTransPut(cx, cy, sx, f.frame * L->selectSizeY, L->selectSizeX, L->selectSizeY, f.percent,
                                100 - f.percent, picture, sx, f.next * L->selectSizeY);
      }
      break;
    }
    default: break;
  }
}

}  // namespace tsumugi
