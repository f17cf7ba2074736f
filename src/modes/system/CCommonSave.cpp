#include "modes/system/CCommonSave.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/FixedTexts.h"
#include "base/SystemRandom.h"
#include "base/TextCut.h"
#include "core/CGameCallBack.h"
#include "graphics/CPicture.h"
#include "graphics/CommonPictures.h"
#include "host/Clock.h"
#include "host/Host.h"
#include "modes/system/CCommonDataFile.h"
#include "modes/system/CDataFileLayout.h"
#include "text/CTextInput.h"
#include "ui/CCommonButton.h"
#include "ui/CCommonButtonGroup.h"

namespace tsumugi {
namespace {

// The text box's field of the save comment.
constexpr int32_t kCommentField = 2;

// A save that failed, on the save screen or as a quick save, is told with an
// error line that names the file and the cause and with a box that says the
// old save is kept and why the new one could not be written. The cause is
// ASCII, so it stands in the code page 932 box as it is.
void TellSaveFailed(CGameCallBack* game, const std::string& problem, const std::string& cause) {
  if (game) game->AddErrorLine(problem.c_str());
  std::string text = FixedText(EFixedText::kSaveSlotWriteFailed);
  if (!cause.empty()) text += "\n" + cause;
  ShowMessageBox(text, "Error", EMessageBoxButtons::kOk, EMessageBoxIcon::kWarning);
}

// A dialog's two buttons, moved by the dialog position and drawn from the
// shared pictures firstPicture and firstPicture + 1 (loaded on every entry);
// the second also answers the cancel click.
CCommonButtonGroup* MakeDialogButtons(const CNameList* list, const char* ok, const char* cancel, int32_t x,
                                      int32_t y, int32_t firstPicture) {
  auto* group = new CCommonButtonGroup();
  for (const char* name : {ok, cancel}) {
    auto* button = new CCommonButton(list, name, nullptr);
    button->printX += x;
    button->printY += y;
    button->picture = GetCommonPicture(firstPicture + static_cast<int32_t>(group->buttons.size()));
    group->buttons.push_back(button);
  }
  group->buttons[0]->id = 0;
  group->buttons[1]->id = 1;
  group->buttons[1]->cancelFlag = 1;
  return group;
}

}  // namespace

CCommonSave::CCommonSave(CGameCallBack* game) : CCommonLoadSave(game, "save") {
  modeNumber_ = 6;
  auto readInt = [this](const char* key, int32_t value) {
    GetSetupInt(&value, key);
    return value;
  };
  auto readText = [this](const char* key, const char* value) {
    const char* text = nullptr;
    return GetSetupString(&text, key) && text ? text : value;
  };
  miniCGPrintFlag_ = readInt("miniCGPrintFlag", 0);
  if (miniCGPrintFlag_) miniCG_ = new CPicture(thumbnailWidth_, thumbnailHeight_, 0, 0);
  miniCGPrintX_ = readInt("miniCGPrintX", 0);
  miniCGPrintY_ = readInt("miniCGPrintY", 0);
  warningPrintFlag_ = readInt("warningPrintFlag", 0);
  if (warningPrintFlag_) {
    warningDialogName_ = readText("fileNameDialog", "ta_dialog_4");
    dialogX_ = readInt("dialogX", 236);
    dialogY_ = readInt("dialogY", 160);
    dialogSizeX_ = readInt("dialogSizeX", 340);
    dialogSizeY_ = readInt("dialogSizeY", 145);
    warningButtons_ = MakeDialogButtons(setupList_, "dialogOk", "dialogCancel", dialogX_, dialogY_, 3);
  }
  commentInputFlag_ = readInt("commentInputFlag", 0);
  specialLimit_ = readInt("textBoxSpecialNumberPrintLimit", -1);
  if (commentInputFlag_) {
    commentDialogName_ = readText("fileNameDialog2", "ta_dialog_4");
    commentDialogPicture_ = new CPicture();
    commentDialogPicture_->LoadDWQ((std::string("sys\\") + commentDialogName_).c_str());
    dialogX2_ = readInt("dialogX2", 236);
    dialogY2_ = readInt("dialogY2", 160);
    dialogSizeX2_ = readInt("dialogSizeX2", 340);
    dialogSizeY2_ = readInt("dialogSizeY2", 145);
    commentNullOk_ = readInt("commentNullOk", 1);
    textBoxPrintX_ = readInt("textBoxPrintX", 0);
    textBoxPrintY_ = readInt("textBoxPrintY", 0);
    commentLineIndex_ = readInt("saveCommentLineNumber", 1) - 1;
    commentButtons_ = MakeDialogButtons(setupList_, "dialogOk2", "dialogCancel2", dialogX2_, dialogY2_, 5);
    // The game's one text box; a box of the screen's own only when the game has none.
    textInput_ = game_ ? game_->GetTextInput() : nullptr;
    if (!textInput_) {
      ownTextInput_ = std::make_unique<CTextInput>();
      textInput_ = ownTextInput_.get();
    }
    textInput_->SetSetupList(setupList_);
    textInput_->noControlIme = readInt("notControlIME", textInput_->noControlIme);
    textInput_->LoadSetup("", kCommentField);
    textInput_->LoadSetup("textInput", kCommentField);
    ReadCommentBoxSetup();
  }
  saveSound_ = readInt("saveSound", 1);
  warningSound_ = readInt("warningSound", -1);
  auto readVoices = [&](const char* countKey, const char* format, std::vector<std::string>* out) {
    const int32_t count = std::clamp(readInt(countKey, 0), 0, 256);
    for (int32_t i = 1; i <= count; ++i) {
      char key[48];
      std::snprintf(key, sizeof key, format, i);
      out->push_back(readText(key, ""));
    }
  };
  readVoices("saveVoiceNumber", "saveVoice%d", &saveVoices_);
  readVoices("warningVoiceNumber", "warningVoice%d", &warningVoices_);
  if (game_) {
    if (const char* name = readText("saveVoiceFixVar", nullptr); name && name[0]) saveVoiceFixVar_ = game_->GetVarNumber(name);
    if (const char* name = readText("warningVoiceFixVar", nullptr); name && name[0])
      warningVoiceFixVar_ = game_->GetVarNumber(name);
  }
  quickSaveSelectOk_ = readInt("quickSaveSelectOk", 0);
  quickSetLastFlag_ = readInt("quickSetLastFlag", 0);
}

CCommonSave::~CCommonSave() { CCommonSave::End(); }

CPicture* CCommonSave::SystemStrip(const char* key, CPicture* fallback) {
  const char* name = nullptr;
  if (!GetSetupString(&name, key) || !name || !name[0]) return fallback;
  return game_ ? game_->GetSystemPicture(name, 0) : fallback;
}

CCommonSave::SDigits CCommonSave::ReadDigits(const std::string& name, const char* stripKey, const SDigits& base) {
  auto readInt = [this](const std::string& key, int32_t value) {
    GetSetupInt(&value, key.c_str());
    return value;
  };
  const std::string key = "textBox" + name;
  SDigits d;
  d.flag = readInt(key + "PrintFlag", 0);
  d.x = readInt(key + "PrintX", base.x);
  d.y = readInt(key + "PrintY", base.y);
  d.strip = SystemStrip(stripKey, base.strip);
  d.sizeX = readInt(key + "FontSizeX", base.sizeX);
  d.sizeY = readInt(key + "FontSizeY", base.sizeY);
  return d;
}

void CCommonSave::ReadCommentBoxSetup() {
  auto readInt = [this](const char* key, int32_t value) {
    GetSetupInt(&value, key);
    return value;
  };
  // The time now.
  date_ = ReadDigits("Date", "filenameTextBoxDate", SDigits());
  date_.nextX = readInt("textBoxDateFontNextX", date_.sizeX);
  const int32_t dateZeros = readInt("textBoxDateUpZeroFlag", 1);
  dateYear_.Set(date_.strip, date_.sizeX, date_.sizeY, 4, date_.nextX, 1, 0);
  dateTwoDigits_.Set(date_.strip, date_.sizeX, date_.sizeY, 2, date_.nextX, dateZeros, 0);
  // The game year; its settings count only while it is shown.
  gameYear_ = ReadDigits("GameYear", "filenameTextBoxGameYear", SDigits());
  if (!gameYear_.flag) gameYear_ = SDigits();
  gameYear_.nextX = readInt("textBoxGameyearFontNextX", gameYear_.sizeX);
  gameYearPrint_.Set(gameYear_.strip, gameYear_.sizeX, gameYear_.sizeY, 4, gameYear_.nextX, 0, 0);
  // The game date, month and day, by default right of the year in its strip and size.
  SDigits afterYear = gameYear_;
  afterYear.x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{gameYear_.x} + 5 * int64_t{gameYear_.nextX},
                                                         INT32_MIN, INT32_MAX));
  if (!gameYear_.flag) afterYear.sizeX = afterYear.sizeY = 0;
  gameDate_ = ReadDigits("GameDate", "filenameTextBoxGameDate", afterYear);
  gameDate_.nextX = readInt("textBoxGameDateFontNextX", gameDate_.sizeX);
  const int32_t monthZeros = readInt("textBoxGameDateUpZeroFlag", 0);
  const int32_t monthLeft = readInt("textBoxGameDateLeftFlag", 0);
  const int32_t dayZeros = readInt("textBoxGameDateUpZeroFlag2", monthZeros);
  const int32_t dayLeft = readInt("textBoxGameDateLeftFlag2", monthLeft);
  // The variables are looked up only for a dialog that shows them (a game
  // without them is told so once, by the lookup's box).
  if ((gameYear_.flag || gameDate_.flag) && game_) {
    yearVar_ = game_->GetVarNumber("year");
    dateVar_ = game_->GetVarNumber("date");
  }
  gameMonthPrint_.Set(gameDate_.strip, gameDate_.sizeX, gameDate_.sizeY, 2, gameDate_.nextX, monthZeros, monthLeft);
  gameDayPrint_.Set(gameDate_.strip, gameDate_.sizeX, gameDate_.sizeY, 2, gameDate_.nextX, dayZeros, dayLeft);
  // A cell of an extra picture.
  addPicFlag_ = readInt("textBoxAddPicPrintFlag", 0);
  addPic_ = SystemStrip("filenameTextBoxAddPic", nullptr);
  addPicWithSpecial_ = readInt("textBoxAddPicWithSpecialFlag", 0);
  addPicX_ = readInt("textBoxAddPicPrintX", 0);
  addPicY_ = readInt("textBoxAddPicPrintY", 0);
  addPicSizeX_ = readInt("textBoxAddPicSizeX", 16);
  addPicSizeY_ = readInt("textBoxAddPicSizeY", 16);
  addPicMulti_ = readInt("textBoxAddPicMultiFlag", 0);
  addPicPerRow_ = readInt("textBoxAddPicMultiNumberX", 1);
  // The special number.
  SDigits sixteen;
  sixteen.sizeX = sixteen.sizeY = 16;
  special_ = ReadDigits("SpecialNumber", "filenameTextBoxSpecialNumberFont", sixteen);
  special_.nextX = readInt("textBoxSpecialNumberFontNextX", special_.sizeX);
  const int32_t digits = std::clamp(readInt("textBoxSpecialNumberKeta", 2), 1, 10);
  specialPrint_.Set(special_.strip, special_.sizeX, special_.sizeY, digits, special_.nextX, 0, 0);
}

void CCommonSave::End() {
  if (ownTextInput_ && game_ && game_->ActiveTextInput() == textInput_) game_->SetActiveTextInput(nullptr);
  textInput_ = nullptr;
  ownTextInput_.reset();
  delete miniCG_;
  miniCG_ = nullptr;
  saveVoices_.clear();
  warningVoices_.clear();
  CCommonLoadSave::End();
}

int CCommonSave::PrintAll() { return Print(); }

// --- feedback -------------------------------------------------------------------------------

void CCommonSave::PlayVoiceFrom(const std::vector<std::string>& names, int32_t fixVar) {
  const int32_t k = static_cast<int32_t>(names.size());
  if (k <= 0 || !game_) return;
  int32_t r = SystemRandom().Next() % k;
  // A fixing variable picks the voice; a value beyond the table keeps the random one.
  if (fixVar >= 0) {
    const int32_t v = game_->GetVar(fixVar);
    if (v > 0 && v <= k) r = v - 1;
  }
  const std::string& name = names[static_cast<size_t>(r)];
  if (!name.empty()) game_->PlaySystemVoice(name.c_str());
}

void CCommonSave::PlaySaveVoice() { PlayVoiceFrom(saveVoices_, saveVoiceFixVar_); }
void CCommonSave::PlayWarningVoice() { PlayVoiceFrom(warningVoices_, warningVoiceFixVar_); }

void CCommonSave::OpenWarning() {
  dialogState_ = 1;
  if (warningButtons_)
    for (CCommonButton* b : warningButtons_->buttons) b->Init();
  if (warningButtons_) warningButtons_->locked = 0, warningButtons_->pressedIndex = -1;
  if (warningSound_ != -1 && game_) game_->PlaySystemSound(warningSound_ - 1, 0);
  PlayWarningVoice();
  RequestFullRedraw();
}

void CCommonSave::StartClickWait() {
  decisionCounter_ = 0;
  decided_ = 1;
  if (saveSound_ != -1 && game_) game_->PlaySystemSound(saveSound_ - 1, 0);
  PlaySaveVoice();
}

// --- slot hooks -----------------------------------------------------------------------------

int CCommonSave::OnDataSlotClicked(int32_t cell) {
  overwrite_ = 1;
  if (commentInputFlag_) {
    chosen_ = cell;
    OpenCommentEntry(SlotOfCell(cell));
    return -1;
  }
  if (warningPrintFlag_) {
    chosen_ = cell;
    OpenWarning();
    return -1;
  }
  chosen_ = cell;
  StartClickWait();
  return -1;
}

int CCommonSave::OnOtherSlotClicked(int32_t cell) {
  // A slot whose file stands there but cannot be read is not written: the
  // player is told so at once, and the screen goes on browsing.
  if (CCommonDataFile* slot = Cell(cell); slot && slot->readError) {
    slot->TellKeptUnreadable(SlotOfCell(cell), slot->readError);
    return -1;
  }
  overwrite_ = 0;
  chosen_ = cell;
  if (commentInputFlag_) {
    OpenCommentEntry(-1);
    return -1;
  }
  StartClickWait();
  return -1;
}

void CCommonSave::OpenCommentEntry(int32_t prefill) {
  dialogState_ = 2;
  if (commentButtons_) {
    for (CCommonButton* b : commentButtons_->buttons) b->Init();
    commentButtons_->locked = 0;
    commentButtons_->pressedIndex = -1;
  }
  if (!textInput_) return;
  textInput_->SelectSlot(kCommentField);
  textInput_->slots[kCommentField].x = dialogX2_ + textBoxPrintX_;
  textInput_->slots[kCommentField].y = dialogY2_ + textBoxPrintY_;
  if (ownTextInput_ && game_) game_->SetActiveTextInput(textInput_);
  textInput_->OpenIme();
  textInput_->Clear();
  textInput_->SetImeWindow();
  if (prefill >= 0) {
    const CCommonDataFile* slot = Cell(chosen_);
    const int32_t line = commentLineIndex_ >= 0 && commentLineIndex_ < 4 ? commentLineIndex_ : 0;
    char stored[256] = {};
    CopyCp932Cut(stored, sizeof stored, slot ? slot->CommentLine(line) : "", 254);
    textInput_->SetText(stored);
  }
  textInput_->SetImeWindow();
  if (miniCG_ && miniCG_->HasPixels() && game_) game_->MakeMiniCG(miniCG_->WritePixels32(), -1, miniCG_->width, miniCG_->height);
}

int CCommonSave::OnCommentDialog() {
  if (!commentButtons_) {
    dialogState_ = 0;
    return -1;
  }
  const int id = DecodeButtonResult2(commentButtons_->CalcuIfEnabled(input_));
  auto closeBox = [this] {
    if (textInput_) textInput_->CloseIme();
    if (ownTextInput_ && game_ && game_->ActiveTextInput() == textInput_) game_->SetActiveTextInput(nullptr);
  };
  if (id == 0) {
    closeBox();
    if (overwrite_ && warningPrintFlag_) {
      OpenWarning();
    } else {
      dialogState_ = 0;
      StartClickWait();
    }
  } else if (id == 1) {
    closeBox();
    dialogState_ = 0;
    ResetPageControls();
    ResetSlotAnimations();
    RequestFullRedraw();
  }
  return -1;
}

int CCommonSave::OnWarningDialog() {
  if (!warningButtons_) {
    dialogState_ = 0;
    return -1;
  }
  const int id = DecodeButtonResult2(warningButtons_->CalcuIfEnabled(input_));
  if (id == 0) {
    SaveToChosenSlot();
    decided_ = 0;
  }
  if (id == 0 || id == 1) {
    dialogState_ = 0;
    ResetPageControls();
    ResetSlotAnimations();
    RequestFullRedraw();
  }
  return -1;
}

int CCommonSave::OnSlotDecided(int32_t) {
  SaveToChosenSlot();
  decided_ = 0;
  ResetPageControls();
  ResetSlotAnimations();
  RequestFullRedraw();
  return -1;
}

void CCommonSave::ResetPageControls() { ResetPageControlsBase(); }

// --- writing --------------------------------------------------------------------------------

int CCommonSave::SaveToChosenSlot() {
  CCommonDataFile* cell = Cell(chosen_);
  if (!cell || !game_) return 0;
  const int32_t s = SlotOfCell(chosen_);
  if (commentInputFlag_ && textInput_ && commentLineIndex_ >= 0 && commentLineIndex_ < 4) {
    char* line = game_->StorySaveState().comments[commentLineIndex_];
    std::memset(line, 0, 256);
    CopyCp932Cut(line, 256, textInput_->text, 254);
  }
  // A save that fails only on its way to the disk is told a frame or two
  // later (the game outlives every pending write: it waits for them when it
  // ends).
  const auto tell = [game = game_](const std::string& problem, const std::string& cause) {
    TellSaveFailed(game, problem, cause);
  };
  const int saved = cell->Save(s, tell);
  const bool written = saved == 0;
  // The header read next forgets why the save failed.
  const std::string problem = cell->LastProblem(), cause = cell->LastCause();
  cell->LoadHeader(s);
  lastSaveFailed_ = written ? 0 : 1;
  // The last-saved slot changes only with a written slot, and before the
  // system file is written, so the file holds it.
  if (written) SetLastSavedSlot(s + 1);
  game_->SaveSystemData();
  // A file kept because it cannot be read has been told of already.
  if (!written && saved != CCommonDataFile::kKeptUnreadable) TellSaveFailed(game_, problem, cause);
  return written ? 1 : 0;
}

int CCommonSave::QuickSave() {
  if (!quickSlot_) return 0;
  const int32_t q = saveQuickSlot_;
  // A failed quick save is told as a failed save on the screen is, also one
  // that fails only on its way to the disk.
  const auto tell = [game = game_](const std::string& problem, const std::string& cause) {
    TellSaveFailed(game, problem, cause);
  };
  const int saved = quickSlot_->Save(q, tell);
  const bool written = saved == 0;
  const std::string problem = quickSlot_->LastProblem(), cause = quickSlot_->LastCause();
  quickSlot_->LoadHeader(q);
  lastSaveFailed_ = written ? 0 : 1;
  if (!written) {
    if (saved != CCommonDataFile::kKeptUnreadable) TellSaveFailed(game_, problem, cause);
    return 0;
  }
  if (quickSetLastFlag_ == -1) SetLastSavedSlot(0);
  else if (quickSetLastFlag_ != 0) SetLastSavedSlot(q + 1);
  return 1;
}

// --- the comment dialog's content -------------------------------------------------------------

void CCommonSave::PrintCommentBox() {
  const int32_t x = dialogX2_, y = dialogY2_;
  if (miniCGPrintFlag_ && miniCG_) miniCG_->Put(x + miniCGPrintX_, y + miniCGPrintY_, 0, 0, miniCG_->width, miniCG_->height, 0);
  // The local date and time now.
  if (date_.flag) {
    SLocalTime now;
    if (Host().clock) now = Host().clock->LocalTime();
    const int32_t fields[5] = {now.year, now.month, now.day, now.hour, now.minute};
    PrintDateTime(&dateYear_, &dateTwoDigits_, date_.strip, x + date_.x, y + date_.y, date_.nextX, date_.sizeX,
                  date_.sizeY, fields);
  }
  // The game's year and date, with a slash between them when both show.
  auto slash = [](const SDigits& d, int32_t px, int32_t py) {
    if (d.strip && d.strip->loaded && d.sizeX > 0 && d.sizeY > 0)
      d.strip->Put(px, py, 11 * d.sizeX, 0, d.sizeX, d.sizeY, 1);
  };
  if (gameYear_.flag && game_) {
    gameYearPrint_.Print(x + gameYear_.x, y + gameYear_.y, yearVar_ >= 0 ? game_->GetVar(yearVar_) : 0);
    if (gameDate_.flag) slash(gameYear_, x + gameYear_.x + 4 * gameYear_.sizeX, y + gameYear_.y);
  }
  if (gameDate_.flag && game_) {
    const int32_t d = dateVar_ >= 0 ? game_->GetVar(dateVar_) : 0;
    const int32_t dx = x + gameDate_.x, dy = y + gameDate_.y, m = gameDate_.nextX;
    gameMonthPrint_.Print(dx, dy, d / 100);
    slash(gameDate_, dx + 2 * m, dy);
    gameDayPrint_.Print(dx + 3 * m, dy, d % 100);
  }
  // The special number and the extra picture's cell it picks.
  const int32_t special = game_ ? game_->GetSpecialNumberForSave() : 0;
  if (addPicFlag_ && !(addPicWithSpecial_ && special < specialLimit_))
    PutSpecialCell(addPic_, x + addPicX_, y + addPicY_, addPicSizeX_, addPicSizeY_, addPicMulti_, addPicPerRow_, special);
  if (special_.flag && special >= specialLimit_) specialPrint_.Print(x + special_.x, y + special_.y, special);
}

}  // namespace tsumugi
