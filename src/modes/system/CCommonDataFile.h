// One save slot as the save and load screens show it: the cell position, the
// header part of the slot's file (INFO, GAMESTATUS, thumbnail and, when the
// layout shows a game date, the variables) kept to draw the slot without
// loading the game, the version check, the write and the load of the whole
// game. The file itself is CSaveSlotFile's: written through a temporary file,
// read whole and checked before anything of it is used.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tsumugi {

class CDataFileLayout;
class CGameCallBack;
class CPicture;

class CCommonDataFile {
 public:
  static constexpr int32_t kInfoSize = 64;
  static constexpr int32_t kGameStatusSize = 7088;
  static constexpr int32_t kGameVarSize = 8928;

  // The cell at (x, y) with the layout's cell size; background (may be null)
  // is the picture whose part under the cell is put back before each drawing.
  CCommonDataFile(CGameCallBack* game, int32_t x, int32_t y, CPicture* background);
  virtual ~CCommonDataFile();
  CCommonDataFile(const CCommonDataFile&) = delete;
  CCommonDataFile& operator=(const CCommonDataFile&) = delete;
  virtual void Release();

  // Reads slot n's header part: 1 when the slot holds a sound save, else 0
  // (missing, damaged or foreign files hold none).
  int LoadHeader(int32_t slot);
  // Writes slot n from the game's current state: 0 written, -1 not written (the
  // old file, if any, is kept; LastProblem and LastCause tell why). A failure
  // that shows only once the file goes to the disk, after 0 was returned, goes
  // to onLateFailure with the same two texts. kKeptUnreadable: a file stands
  // in the slot's place but cannot be read; it is left as it is, nothing is
  // written, and the player has been told (TellKeptUnreadable).
  static constexpr int kKeptUnreadable = -2;
  using SaveFailure = std::function<void(const std::string& problem, const std::string& cause)>;
  int Save(int32_t slot, SaveFailure onLateFailure = {});
  // Tells the player with the box of every player's file that stands but
  // cannot be read that slot n's file (error: why) is left as it is. False,
  // telling nothing, for error 0 and that of a missing file.
  bool TellKeptUnreadable(int32_t slot, int error);
  // Reads slot n whole, checks it against the running game and only then puts
  // every chunk into the game: the saved mode number, or -1 with the running
  // game untouched.
  int Load(int32_t slot);
  // -1 newer program, 0 same, 1 older but loadable, 2 cannot be loaded; of the
  // header last read (2 when it holds no save).
  int CheckVersion() const;
  // Draws the cell: kind 0 plain, 1 save cursor, 2 load cursor, 3 overwrite
  // cursor; blink 0 or frames since the choice + 1; shown slot number; 1 on
  // the save screen; 1 with the last-save mark.
  void Print(int32_t kind, int32_t blink, int32_t slot, int32_t saveScreen, int32_t lastSave);
  void ResetAnimeCount();

  // The comment line k (0-3) of the header last read; empty outside.
  const char* CommentLine(int32_t k) const;
  int32_t GameStatusInt(int32_t offset) const;
  const std::string& LastProblem() const { return problem_; }
  // The cause alone of the last failed Save, as a box tells it (Japanese, code page 932).
  const std::string& LastCause() const { return cause_; }

  int32_t x = 0, y = 0, w = 132, h = 100;
  int32_t exists = 0;        // the last LoadHeader found a sound save
  int32_t refused = 0;       // it found a file it could not take (the reason in LastProblem)
  int32_t readError = 0;     // that file stands there but could not be read: the errno, else 0
  int32_t slotNumber = -1;   // of the last LoadHeader
  int32_t animeCount[3][2] = {};  // by cursor kind - 1 and column
  int32_t picPrintType = 0;
  int32_t quickSaveEnable = 0, quickLoadEnable = 0;
  CPicture* thumbnail = nullptr;  // owned
  uint8_t info[kInfoSize] = {};
  uint8_t gameStatus[kGameStatusSize] = {};
  std::unique_ptr<uint8_t[]> gameVar;  // made when the layout shows a game date

 private:
  void PrintCursor(int32_t kind, int32_t blink);
  CGameCallBack* game_ = nullptr;
  const CDataFileLayout* layout_ = nullptr;
  CPicture* background_ = nullptr;
  int32_t yearVar_ = -1, dateVar_ = -1;
  std::string problem_;
  std::string cause_;
};

}  // namespace tsumugi
