// The route chart's side of the script: the user command that records the
// block the story entered, the six script functions, the game's reset,
// restart and return-to-title hooks, the progress tests and the chart files
// (slot files, the two progress files, the save slot's extension chunk).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/FixedTexts.h"
#include "base/RegularFile.h"
#include "core/CGameCallBack.h"
#include "data/CChartSlotFile.h"
#include "data/FileOpen.h"
#include "data/GameStatusLayout.h"
#include "host/Clock.h"
#include "host/Host.h"
#include "modes/gamesystem/CCommonChartMenu.h"
#include "modes/system/SystemModeSetup.h"
#include "ui/CCommonButtonGroup.h"

namespace tsumugi {

// --- variables ------------------------------------------------------------------------------

int32_t CCommonChartMenu::ReadVar(int32_t var) const {
  // An unknown name (-1) reads 0: the script machine would read -1 as the
  // literal 32767.
  return var >= 0 && game_ ? game_->GetVar(var) : 0;
}

void CCommonChartMenu::WriteVar(int32_t var, int32_t value) {
  if (var >= 0 && game_) game_->SetVar(var, value);
}

int32_t CCommonChartMenu::GetCurrentBlock() const { return ReadVar(slotVar_); }
int32_t CCommonChartMenu::GetPreviousBlock() const { return ReadVar(workVar_); }

int32_t CCommonChartMenu::FindLink(int32_t block, int32_t target) const {
  int32_t b = -1;
  const CChartData* chart = progress_.FindBlock(block, &b);
  return chart ? chart->FindLink(b, target) : -1;
}

void CCommonChartMenu::RecordRoute(int32_t from, int32_t to) {
  const int32_t k = FindLink(from, to);
  if (k >= 0) progress_.SetRoute(from, static_cast<uint8_t>(std::min(k + 1, 255)));
}

void CCommonChartMenu::SetDisplayedChartVar() {
  if (savePrintChartFlag_) WriteVar(workVar2_, displayedChart_);
}

// --- progress ---------------------------------------------------------------------------------

int CCommonChartMenu::IsBlockOpen(int32_t id) const {
  if (!progress_.OpenBit(id)) return 0;
  int32_t b = -1;
  const CChartData* chart = progress_.FindBlock(id, &b);
  if (!chart || chart->Block(b).variable == -1) return 1;
  return ReadVar(chart->Block(b).variable) != 0 ? 1 : 0;
}

int CCommonChartMenu::IsNextBlock(int32_t id) const {
  if (!IsBlockOpen(id)) return 0;
  return FindLink(GetCurrentBlock(), id) >= 0 ? 1 : 0;
}

void CCommonChartMenu::MarkSeen(int32_t id, int32_t part) { progress_.MarkSeen(id, part); }
void CCommonChartMenu::UpdatePercent() { progress_.UpdatePercent(); }
void CCommonChartMenu::UpdateCompleteBits() { progress_.UpdateCompleteBits(Layout(displayedChart_)); }
void CCommonChartMenu::LoadSeenFile() { progress_.LoadSeenFile(); }
void CCommonChartMenu::LoadPassedFile() { progress_.LoadPassedFile(); }
void CCommonChartMenu::SaveProgressFiles() { progress_.SaveProgressFiles(); }

// --- slot files ----------------------------------------------------------------------------------

int CCommonChartMenu::SaveSlotFile(int32_t returnToChart) {
  // A block outside every chart has no folder to keep a file in.
  if (!game_ || progress_.ChartOf(GetCurrentBlock()) < 0) return 0;
  // The mode a load returns to, and the game's state as it stands.
  game_->SetSystemReturnMode(returnToChart ? kModeNumber : 4);
  game_->SnapshotForSave();
  // The game fills the status block; the file's writer sets its header,
  // the time of writing and the save counter.
  std::vector<uint8_t> status(static_cast<size_t>(game_status::kSize), 0);
  game_->PutGameStatus(status.data());
  SLocalTime now;
  if (Host().clock) now = Host().clock->LocalTime();
  const int32_t fields[] = {now.year, now.month, now.day, now.dayOfWeek, now.hour, now.minute, now.second,
                            now.milliseconds};
  for (int32_t i = 0; i < 8; ++i) WriteLE32(status.data() + game_status::kSaveTime + 4 * i, fields[i]);
  const uint32_t counter = static_cast<uint32_t>(ReadLE32(status.data() + game_status::kSaveCounter));
  WriteLE32(status.data() + game_status::kSaveCounter, static_cast<int32_t>(counter + 1u));
  // The variables, the routes and the open words.
  std::vector<int32_t> vars(CChartSlotFile::kVarCount);
  for (int32_t j = 0; j < CChartSlotFile::kVarCount; ++j) vars[static_cast<size_t>(j)] = game_->GetVar(j);
  const auto bytes = CChartSlotFile::Build(status.data(), vars.data(), progress_.Routes(), progress_.OpenWords());
  // Written whole through a temporary file.
  return CChartSlotFile::Write(CChartSlotFile::FileName(GetCurrentBlock(), blockSize_), bytes) ? 1 : 0;
}

namespace {

// A block's slot file as read: its contents, and the route table and open
// words as they would stand after it.
struct SSlotRead {
  CChartSlotFile::SContents contents;
  std::vector<uint8_t> routes;
  std::vector<int32_t> open;
};

CCommonChartMenu::ESlotFile ReadSlot(CGameCallBack* game, const std::string& name, const CChartProgress& progress,
                                     SSlotRead* read, std::string* problem) {
  std::vector<uint8_t> bytes;
  int error = 0;
  if (!game) return CCommonChartMenu::kSlotMissing;
  const bool readable = CChartSlotFile::ReadBytes(name, &bytes, &error);
  if (!readable && IsMissingFileError(error)) return CCommonChartMenu::kSlotMissing;
  read->routes = progress.Routes();
  read->open = progress.OpenWords();
  std::string why;
  if (!readable) {
    why = std::string("it could not be read: ") + OpenErrorText(error);
  } else if (!CChartSlotFile::Parse(bytes, &read->contents, &read->routes, &read->open)) {
    why = "it is cut short or not a chart slot file";
  } else if (!game->CheckGameStatus(read->contents.status.data(), &why)) {
    why = "its game status cannot be restored: " + why;
  }
  if (why.empty()) return CCommonChartMenu::kSlotRestorable;
  if (problem) *problem = "chart slot file " + name + " refused: " + why;
  return CCommonChartMenu::kSlotRefused;
}

}  // namespace

CCommonChartMenu::ESlotFile CCommonChartMenu::CheckSlotFile(int32_t id, std::string* problem) const {
  SSlotRead read;
  return ReadSlot(game_, CChartSlotFile::FileName(id, blockSize_), progress_, &read, problem);
}

CCommonChartMenu::ESlotFile CCommonChartMenu::LoadSlotFile(int32_t id) {
  // The file is read and checked whole before anything of it is applied.
  SSlotRead read;
  std::string problem;
  const ESlotFile found = ReadSlot(game_, CChartSlotFile::FileName(id, blockSize_), progress_, &read, &problem);
  if (found == kSlotRefused) game_->AddErrorLine(problem.c_str());
  if (found != kSlotRestorable) return found;
  game_->GetGameStatus(read.contents.status.data());
  for (size_t j = 0; j < read.contents.varCount; ++j) {
    if (j >= 200 && j <= 299) continue;  // the system's own variables keep their values
    game_->SetVar(static_cast<int32_t>(j), read.contents.vars[j]);
  }
  // The routes and open words as the slot's block knew them.
  progress_.Routes() = std::move(read.routes);
  progress_.OpenWords() = std::move(read.open);
  return kSlotRestorable;
}

bool CCommonChartMenu::RefuseUnrestorableJump() {
  std::string problem;
  if (CheckSlotFile(chosen_, &problem) != kSlotRefused) return false;
  game_->AddErrorLine(problem.c_str());
  ShowMessageBox(FixedText(EFixedText::kSaveSlotLoadRefused), "Error", EMessageBoxButtons::kOk,
                 EMessageBoxIcon::kWarning);
  dialogOpen_ = 0;
  return true;
}

void CCommonChartMenu::WriteExtData(uint8_t* buffer, int32_t) { progress_.WriteExtData(buffer); }

void CCommonChartMenu::ReadExtData(const uint8_t* buffer, int32_t) {
  progress_.ReadExtData(buffer);
  dialogOpen_ = 0;
}

// --- the script's requests -------------------------------------------------------------------

void CCommonChartMenu::UserCommand(int32_t, const int32_t*) {
  // The block the story has reached.
  const int32_t b = GetCurrentBlock();
  if (b == 0) {
    // The story's first block.
    WriteVar(slotVar_, 1);
    MarkSeen(1, 0);
  } else {
    // Another block: the route to it, and the block seen unless it has parts.
    RecordRoute(GetPreviousBlock(), b);
    int32_t index = -1;
    const CChartData* chart = progress_.FindBlock(b, &index);
    if (!chart || chart->Block(index).parts <= 1) MarkSeen(b, 0);
  }
  // The block to its variable, and its slot file.
  WriteVar(workVar_, b);
  SaveSlotFile(1);
  // A block whose one link leads into another chart moves on at once.
  if (!autoNextOn_ || b == 0) return;
  int32_t index = -1;
  const CChartData* chart = progress_.FindBlock(b, &index);
  if (!chart || chart->Block(index).linkCount != 1) return;
  const int32_t t = chart->Links(index)[0];
  if (t < 0 || t / blockSize_ == b / blockSize_) return;
  WriteVar(slotVar_, t);
  RecordRoute(b, t);
  MarkSeen(t, 0);
  WriteVar(workVar_, t);
  displayedChart_ = std::clamp(t / blockSize_, 0, chartCount_ - 1);
  SetDisplayedChartVar();
  SaveSlotFile(1);
}

int CCommonChartMenu::UserFunction(int32_t type, int32_t argc, const int32_t* argv) {
  SystemScreenTrace(game_, FixedText(EFixedText::kChartFunctionTrace).c_str());
  auto arg = [&](int32_t i, int32_t fallback) { return argv && i < argc ? argv[i] : fallback; };
  const int32_t a = arg(0, 0);
  switch (type) {
    case 0:  // setroute
      MarkSeen(GetCurrentBlock(), a);
      break;
    case 1: {  // getchartpercent
      // A chart number outside the chart list has no percentage: the
      // variable keeps its value.
      int32_t percent = -1;
      if (a == -1) {
        percent = progress_.OverallPercent();
      } else if (a == 0) {
        int32_t seen = 0, parts = 0;
        for (int32_t c = 0; c < chartCount_; ++c) {
          seen += progress_.ChartSeen(c);
          parts += progress_.ChartParts(c);
        }
        percent = CChartProgress::Percent(seen, parts);
      } else if (a >= 1 && a <= chartCount_) {
        percent = progress_.ChartPercent(a - 1);
      }
      if (percent >= 0) WriteVar(percentVar_, percent);
      break;
    }
    case 2: {  // checkcompslot
      const int32_t b = GetCurrentBlock();
      int32_t index = -1;
      const CChartData* chart = progress_.FindBlock(b, &index);
      // A block that stands in no layout has no part left unseen.
      const bool complete = !chart || progress_.IsComplete(*chart, index);
      WriteVar(checkCompVar_, complete ? 1 : 0);
      break;
    }
    case 3: {  // openchart
      const int32_t k = a - basicChartCount_;
      if (k >= 1 && k <= 31 && chartOpenVar_ >= 0 && game_) {
        const uint32_t bits = static_cast<uint32_t>(ReadVar(chartOpenVar_)) | (1u << (k - 1));
        WriteVar(chartOpenVar_, static_cast<int32_t>(bits));
        game_->SaveSystemData();
      }
      break;
    }
    case 4:  // sloton
      progress_.SetOpenBit(a, false);
      if (arg(1, 1) != 0) progress_.SetOpenBit(a, true);
      break;
    case 5: {  // slotopen
      const int32_t kept = GetPreviousBlock();
      WriteVar(workVar_, a);
      MarkSeen(a, 0);
      SaveSlotFile(1);
      WriteVar(workVar_, kept);
      break;
    }
    default:
      break;
  }
  return 0;
}

void CCommonChartMenu::ResetModeData() {
  displayedChart_ = 0;
  progress_.ClearRoutes();
}

void CCommonChartMenu::OnRestart() {
  currentChart_ = std::clamp(GetCurrentBlock() / blockSize_, 0, chartCount_ - 1);
  displayedChart_ = currentChart_;
  if (savePrintChartFlag_ && workVar2_ >= 0) displayedChart_ = std::clamp(ReadVar(workVar2_), 0, chartCount_ - 1);
}

void CCommonChartMenu::ExitGame() {
  SystemScreenTrace(game_, FixedText(EFixedText::kChartExitGameTrace).c_str());
  const int32_t b = GetCurrentBlock();
  if (b == 0) return;
  RecordRoute(GetPreviousBlock(), b);
  int32_t index = -1;
  const CChartData* chart = progress_.FindBlock(b, &index);
  if (!chart || chart->Block(index).parts <= 1) MarkSeen(b, 0);
  WriteVar(workVar_, b);
  SaveSlotFile(0);
}

}  // namespace tsumugi
