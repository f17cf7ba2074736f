/*
 * Shows character plates with a face, texts, numbers and bars, and free-standing extras, with
 * values brought in from script variables by the caller. The constructor reads the layout and
 * sizes the arrays, and BuildWalk then lists where the number and the value of each variable are
 * kept. The caller goes through that list once with NextVarName and SetVarNumber to resolve names,
 * and again with NextVarNumber and SetValue to bring in values, rewinding with BeginVarNames
 * between the passes. Print draws from the stored values, so the second pass has to come before
 * it.
 */
#include "modes/gamesystem/CPrintPlayerStatus.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "data/CBasicSetup.h"
#include "data/CNameList.h"
#include "graphics/CPicture.h"
#include "graphics/CSavedScreenRects.h"
#include "text/CMessagePrinter.h"
#include "text/COkikaeData.h"
#include "ui/CAnimePart.h"
#include "ui/CNumberPrint.h"
#include "ui/SetupRead.h"
#include "modes/gamesystem/SetupKeys.h"

namespace tsumugi {
namespace {

constexpr int32_t kListSlots = 1000;

// "sys\<name>" loaded into a new picture; none without a name.
std::unique_ptr<CPicture> LoadSystemPicture(const char* name) {
  if (!name || !name[0]) return nullptr;
  auto picture = std::make_unique<CPicture>();
  picture->LoadDWQ((std::string("sys\\") + name).c_str(), 0);
  return picture;
}

std::unique_ptr<CNumberPrint> LoadPrinter(const CNameList* list, const std::string& prefix) {
  auto printer = std::make_unique<CNumberPrint>();
  printer->Load(list, prefix.c_str());
  return printer;
}

// Half the 32-bit range on each side, so that the sum of two clamped values, such as x plus width,
// still fits: twice 1073741823 is 2147483646.
int32_t Clamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min() / 2,
                                                  std::numeric_limits<int32_t>::max() / 2));
}

}  // namespace

CPrintPlayerStatus::CPrintPlayerStatus(CMessagePrinter* printer) : printer_(printer) {
  list_ = std::make_unique<CNameList>(0);
  list_->ExpandWork(kListSlots);
  // Without the list the reads below give their defaults: one character, one plate type, and no
  // texts, numbers, bars or extras.
  if (SetupListPresent("faceStatusList")) list_->LoadSetupFile("faceStatusList");
  const CNameList* l = list_.get();
  auto read = [l](const std::string& key, int32_t def) { return ReadSetupInt(l, key, def); };
  auto count = [&](const char* key, int32_t def, int32_t most) { return std::clamp(read(key, def), 0, most); };

  plateSizeX_ = read("plateSizeX", 100);
  plateSizeY_ = read("plateSizeY", 60);
  faceX_ = read("facePrintX", 0);
  faceY_ = read("facePrintY", 0);
  const int32_t etcCount = count("etcNumber", 0, kMaxElements);
  const int32_t plateTypes = count("plateTypeNumber", 1, kMaxElements);
  // Six numbers per type in one flat array: with f counted from 0, field f of type p stands at (p
  // - 1) * 6 + f, so the NextX of type 2 is entry 8.
  for (int32_t p = 1; p <= plateTypes; ++p) {
    plateTypes_.push_back(read(SetupKey("plate%dNumX", p), 5));
    plateTypes_.push_back(read(SetupKey("plate%dNumY", p), 2));
    plateTypes_.push_back(read(SetupKey("plate%dNextX", p), 100));
    plateTypes_.push_back(read(SetupKey("plate%dNextY", p), 60));
    plateTypes_.push_back(read(SetupKey("plate%dPrintX", p), 100));
    plateTypes_.push_back(read(SetupKey("plate%dPrintY", p), 50));
  }
  charaNumber_ = count("charaNumber", 1, kMaxCharas);
  const size_t charas = static_cast<size_t>(charaNumber_);
  texts_.resize(static_cast<size_t>(count("textNumber", 0, kMaxElements)));
  numbers_.resize(static_cast<size_t>(count("suujiNumber", 0, kMaxElements)));
  bars_.resize(static_cast<size_t>(count("barNumber", 0, kMaxElements)));

  for (size_t t = 0; t < texts_.size(); ++t) {
    SText& text = texts_[t];
    const int32_t n = static_cast<int32_t>(t) + 1;
    text.x = read(SetupKey("text%dPrintX", n), 0);
    text.y = read(SetupKey("text%dPrintY", n), 0);
    text.fontSize = read(SetupKey("text%dFontSize", n), 16);
    text.colour[0] = read(SetupKey("text%dColorR", n), 255);
    text.colour[1] = read(SetupKey("text%dColorG", n), 255);
    text.colour[2] = read(SetupKey("text%dColorB", n), 255);
    text.type = read(SetupKey("text%dType", n), 0);
    text.messageCount = std::clamp(read(SetupKey("text%dMessageNumber", n), 1), 0, kMaxMessages);
    text.messages.assign(charas * static_cast<size_t>(text.messageCount), nullptr);
    // One row of messageCount entries per character, both counted from 1 in the keys: with 3
    // messages, message 1 of character 2 stands at entry 3. TextFor uses the same formula, so both
    // must change together.
    for (int32_t k = 1; k <= charaNumber_; ++k)
      for (int32_t m = 1; m <= text.messageCount; ++m)
        text.messages[static_cast<size_t>(k - 1) * static_cast<size_t>(text.messageCount) + static_cast<size_t>(m - 1)] =
            ReadSetupText(l, SetupKey("text%dMessage%d_%d", n, k, m), nullptr);
    text.vars.assign(charas, -1);
    text.values.assign(charas, 0);
  }
  for (size_t i = 0; i < numbers_.size(); ++i) {
    SNumber& number = numbers_[i];
    const int32_t n = static_cast<int32_t>(i) + 1;
    number.x = read(SetupKey("suuji%dPrintX", n), 0);
    number.y = read(SetupKey("suuji%dPrintY", n), 0);
    number.printer = LoadPrinter(l, SetupKey("suuji%d", n));
    number.vars.assign(charas, -1);
    number.values.assign(charas, 0);
  }
  for (size_t i = 0; i < bars_.size(); ++i) {
    SBar& bar = bars_[i];
    const int32_t n = static_cast<int32_t>(i) + 1;
    bar.baseX = read(SetupKey("bar%dBasePrintX", n), 0);
    bar.baseY = read(SetupKey("bar%dBasePrintY", n), 0);
    bar.barX = read(SetupKey("bar%dPrintX", n), 2);
    bar.barY = read(SetupKey("bar%dPrintY", n), 2);
    bar.width = read(SetupKey("bar%dSizeX", n), 50);
    bar.height = read(SetupKey("bar%dSizeY", n), 10);
    bar.base = LoadSystemPicture(ReadSetupText(l, SetupKey("bar%dBaseFilename", n), nullptr));
    bar.bar = LoadSystemPicture(ReadSetupText(l, SetupKey("bar%dFilename", n), nullptr));
    bar.vars.assign(charas, -1);
    bar.maxVars.assign(charas, -1);
    bar.values.assign(charas, 0);
    // The maximum starts at 100, so until SetValue replaces it a value counts as a percentage: 50
    // with a width of 50 gives 25 pixels.
    bar.maxima.assign(charas, 100);
  }
  for (int32_t k = 1; k <= charaNumber_; ++k) {
    auto face = std::make_unique<CAnimePart>();
    face->Load(SetupKey("face%d_%d", k, 1).c_str(), l);
    faces_.push_back(std::move(face));
  }
  extras_.resize(static_cast<size_t>(etcCount));
  for (size_t e = 0; e < extras_.size(); ++e) {
    SExtra& extra = extras_[e];
    const int32_t n = static_cast<int32_t>(e) + 1;
    extra.plate = LoadSystemPicture(ReadSetupText(l, SetupKey("etc%dPlateFilename", n), nullptr));
    extra.offsetX = read(SetupKey("etc%dPrintX", n), e > 0 ? extras_[e - 1].offsetX : 0);
    extra.offsetY = read(SetupKey("etc%dPrintY", n), e > 0 ? extras_[e - 1].offsetY : 0);
    extra.printer = LoadPrinter(l, SetupKey("etc%dsuuji", n));
  }
  plate_ = LoadSystemPicture(ReadSetupText(l, "plateFilename", nullptr));
  statusVars_.assign(charas + 1, -1);
  statusValues_.assign(charas + 1, 0);
  charaVars_.assign(charas, -1);
  charaValues_.assign(charas, 0);
  // Comes last because the walk stores addresses of array elements; resizing one of these arrays
  // later would leave them dangling.
  BuildWalk();
}

CPrintPlayerStatus::~CPrintPlayerStatus() { CPrintPlayerStatus::Release(); }

// The walk goes first, since its entries point into the arrays cleared below, and the list last,
// since the texts hold pointers obtained from it. Later walk calls stop at the empty walk and do
// not reach the null list.
void CPrintPlayerStatus::Release() {
  walk_.clear();
  walkLast_ = nullptr;
  texts_.clear();
  numbers_.clear();
  bars_.clear();
  faces_.clear();
  extras_.clear();
  plate_.reset();
  list_.reset();
}

// Each entry joins a key with the places of its variable number and value. With 2 characters, 1
// text, 1 bar and nothing else, that makes 1 + 2 + 1 + 2 + 2 + 4 = 12 entries.
void CPrintPlayerStatus::BuildWalk() {
  walk_.clear();
  walk_.push_back({"statusPrintVarName", &statusVars_[0], &statusValues_[0]});
  for (int32_t k = 1; k <= charaNumber_; ++k)
    walk_.push_back({SetupKey("status%dPlayerVarName", k), &statusVars_[static_cast<size_t>(k)],
                     &statusValues_[static_cast<size_t>(k)]});
  walk_.push_back({"placeTypeVarName", &placeTypeVar_, &placeTypeValue_});
  for (int32_t k = 1; k <= charaNumber_; ++k)
    walk_.push_back({SetupKey("chara%dVarName", k), &charaVars_[static_cast<size_t>(k - 1)],
                     &charaValues_[static_cast<size_t>(k - 1)]});
  for (size_t t = 0; t < texts_.size(); ++t)
    for (int32_t k = 1; k <= charaNumber_; ++k)
      walk_.push_back({SetupKey("text%d_%dVarName", static_cast<int32_t>(t) + 1, k),
                       &texts_[t].vars[static_cast<size_t>(k - 1)], &texts_[t].values[static_cast<size_t>(k - 1)]});
  for (size_t i = 0; i < numbers_.size(); ++i)
    for (int32_t k = 1; k <= charaNumber_; ++k)
      walk_.push_back({SetupKey("data%d_%dVarName", static_cast<int32_t>(i) + 1, k),
                       &numbers_[i].vars[static_cast<size_t>(k - 1)], &numbers_[i].values[static_cast<size_t>(k - 1)]});
  for (size_t b = 0; b < bars_.size(); ++b)
    for (int32_t j = 0; j < 2 * charaNumber_; ++j) {
      // Value and maximum alternate per character: for the first bar, j 2 is the value of
      // character 2 and j 3 its maximum, with k 1 and the key bar1_2MaxVarName.
      const size_t k = static_cast<size_t>(j / 2);
      const int32_t n = static_cast<int32_t>(b) + 1;
      if (j % 2 == 0) {
        walk_.push_back({SetupKey("bar%d_%dVarName", n, j / 2 + 1), &bars_[b].vars[k], &bars_[b].values[k]});
      } else {
        walk_.push_back({SetupKey("bar%d_%dMaxVarName", n, j / 2 + 1), &bars_[b].maxVars[k], &bars_[b].maxima[k]});
      }
    }
  for (size_t e = 0; e < extras_.size(); ++e)
    walk_.push_back({SetupKey("etc%dVarName", static_cast<int32_t>(e) + 1), &extras_[e].var, &extras_[e].value});
  walkNext_ = 0;
}

// Both passes move the same position, so each needs this rewind. Until the next entry is fetched,
// SetVarNumber and SetValue do nothing.
void CPrintPlayerStatus::BeginVarNames() {
  walkNext_ = 0;
  walkLast_ = nullptr;
}

// The result tells whether more entries follow, so the last name comes together with false: three
// entries give true, true, false. A caller has to use the name before it tests the result. A null
// name does not mark the end, since a key absent from the list gives one too.
bool CPrintPlayerStatus::NextVarName(const char** name) {
  *name = nullptr;
  if (walkNext_ >= walk_.size()) return false;
  walkLast_ = &walk_[walkNext_++];
  *name = ReadSetupText(list_.get(), walkLast_->key, nullptr);
  return walkNext_ < walk_.size();
}

// Writes to the entry handed out last, so it has to be called before the next one is fetched.
void CPrintPlayerStatus::SetVarNumber(int32_t number) {
  if (walkLast_) *walkLast_->var = number;
}

// Follows the same rule as NextVarName: the last number comes together with false. Past the end
// the number is -1.
bool CPrintPlayerStatus::NextVarNumber(int32_t* number) {
  *number = -1;
  if (walkNext_ >= walk_.size()) return false;
  walkLast_ = &walk_[walkNext_++];
  *number = *walkLast_->var;
  return walkNext_ < walk_.size();
}

void CPrintPlayerStatus::SetValue(int32_t value) {
  if (walkLast_) *walkLast_->value = value;
}

// Takes a plate number from 1 and returns the raw variable value, which may itself be no valid
// character, so Print checks it again.
int32_t CPrintPlayerStatus::PlateCharacter(int32_t k) const {
  return k >= 1 && k <= charaNumber_ ? statusValues_[static_cast<size_t>(k)] : 0;
}

// Counts characters from 0, unlike PlateCharacter, so Print passes k - 1.
CAnimePart* CPrintPlayerStatus::Face(int32_t chara) const {
  return chara >= 0 && chara < static_cast<int32_t>(faces_.size()) ? faces_[static_cast<size_t>(chara)].get() : nullptr;
}

// Works in 64 bits because value times width can pass the 32-bit range. The division drops the
// remainder: over a width of 50, 30 of 100 gives 15 and 1 of 100 gives 0, which draws no bar.
int64_t CPrintPlayerStatus::BarWidth(int64_t value, int64_t width, int64_t maximum) {
  if (maximum <= 0) return 0;
  return value * width / maximum;
}

const char* CPrintPlayerStatus::TextFor(int32_t t, int32_t k, int32_t n) const {
  if (t < 0 || t >= TextNumber() || k < 1 || k > charaNumber_ || n < 0) return nullptr;
  const SText& text = texts_[static_cast<size_t>(t)];
  // Types 2 and 3 look n up as a replacement string first and fall back to the list's own messages
  // when that gives null.
  if ((text.type == 2 || text.type == 3) && OkikaeData) {
    const char* replacement = text.type == 2 ? OkikaeData->GetUserString(n) : OkikaeData->GetSystemString(n);
    if (replacement) return replacement;
  }
  if (n > text.messageCount || text.messageCount == 0) return nullptr;
  // 0 and 1 both mean the first message. For character 2 with 3 messages, n 0 and 1 give entry 3,
  // n 3 gives entry 5, and n 4 has already returned null.
  const int32_t m = std::max(n, 1);
  return text.messages[static_cast<size_t>(k - 1) * static_cast<size_t>(text.messageCount) + static_cast<size_t>(m - 1)];
}

// The switches form one row: the face at 0, then texts, numbers and bars. With 2 texts and 3
// numbers, text 1 is entry 1, number 1 entry 3 and bar 1 entry 6. The array's length is not
// passed, so it must cover them all. With all set, switches and show are not read; otherwise a
// null array hides what it controls.
void CPrintPlayerStatus::Print(int32_t slotCount, bool all, const int32_t* switches, const int32_t* show,
                               const SPoint* slots, const int32_t* extraSwitches, const SPoint* extras,
                               CSavedScreenRects* keepUnder) {
  if (DisplaySwitch() == 0) return;
  const int32_t textCount = TextNumber();
  const int32_t numberCount = SuujiNumber();
  auto on = [&](int32_t element) { return all || (switches && switches[element] != 0); };
  // Each thing is kept under just before it draws, over what drew before it.
  auto keep = [&](int64_t x, int64_t y, int64_t w, int64_t h) {
    if (keepUnder) keepUnder->Save(Clamp32(x), Clamp32(y), Clamp32(w), Clamp32(h));
  };
  auto putWhole = [&](CPicture* picture, int32_t x, int32_t y) {
    keep(x, y, picture->width, picture->height);
    picture->PutAll(x, y, 1);
  };
  for (int32_t s = 0; s < slotCount && s < charaNumber_; ++s) {
    if (!all && !(show && show[s] > 0)) continue;
    const int32_t px = slots ? slots[s].x : 0;
    const int32_t py = slots ? slots[s].y : 0;
    // The plate comes before the character test, so a shown slot without a valid character still
    // gets an empty plate.
    if (plate_) putWhole(plate_.get(), px, py);
    const int32_t k = PlateCharacter(s + 1);
    if (k < 1 || k > charaNumber_) continue;
    const size_t c = static_cast<size_t>(k - 1);
    if (CAnimePart* face = Face(k - 1); face && on(0)) {
      const int32_t fx = Clamp32(int64_t{px} + faceX_), fy = Clamp32(int64_t{py} + faceY_);
      keep(fx, fy, face->sizeX, face->sizeY);
      face->Print(fx, fy);
    }
    for (int32_t t = 0; t < textCount; ++t) {
      if (!on(1 + t)) continue;
      const SText& text = texts_[static_cast<size_t>(t)];
      const char* shown = TextFor(t, k, text.values[c]);
      if (shown && shown[0] && printer_) {
        // The printer comes from outside, so keepUnder is lent for this one call and taken back;
        // left set, it would still apply to messages printed later by others.
        printer_->keepUnder = keepUnder;
        printer_->PrintMessageSized(px + text.x, py + text.y, shown, text.fontSize, text.colour[0], text.colour[1],
                                    text.colour[2], 1, -1, -1);
        printer_->keepUnder = nullptr;
      }
    }
    for (int32_t n = 0; n < numberCount; ++n) {
      if (!on(1 + textCount + n)) continue;
      const SNumber& number = numbers_[static_cast<size_t>(n)];
      if (!number.printer) continue;
      number.printer->KeepUnder(keepUnder, px + number.x, py + number.y);
      number.printer->Print(px + number.x, py + number.y, number.values[c]);
    }
    for (int32_t b = 0; b < BarNumber(); ++b) {
      if (!on(1 + textCount + numberCount + b)) continue;
      const SBar& bar = bars_[static_cast<size_t>(b)];
      const int32_t bx = px + bar.baseX, by = py + bar.baseY;
      if (bar.base) putWhole(bar.base.get(), bx, by);
      const int32_t width = Clamp32(BarWidth(bar.values[c], bar.width, bar.maxima[c]));
      // A width of 0 or less neither saves nor draws; otherwise just the filled part is saved,
      // over the base already drawn.
      if (bar.bar && width > 0) {
        keep(int64_t{bx} + bar.barX, int64_t{by} + bar.barY, width, bar.height);
        bar.bar->Put(bx + bar.barX, by + bar.barY, 0, 0, width, bar.height, 1);
      }
    }
  }
  // Extras come after the plates and so lie on top. They depend on no slot or character;
  // extraSwitches and extras, when given, need one entry per extra, counted from 0.
  for (size_t e = 0; e < extras_.size(); ++e) {
    if (!all && !(extraSwitches && extraSwitches[e] != 0)) continue;
    const SExtra& extra = extras_[e];
    const int32_t ex = extras ? extras[e].x : 0;
    const int32_t ey = extras ? extras[e].y : 0;
    if (extra.plate) putWhole(extra.plate.get(), ex, ey);
    if (!extra.printer) continue;
    extra.printer->KeepUnder(keepUnder, ex + extra.offsetX, ey + extra.offsetY);
    extra.printer->Print(ex + extra.offsetX, ey + extra.offsetY, extra.value);
  }
}

}  // namespace tsumugi
