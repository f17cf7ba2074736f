// The party screen's status plates, one per party slot: each shows one
// character's face, text labels, numbers and bars from script variables, and a
// row of free-standing extra number fields follows. Everything comes from the
// setup list "faceStatusList". The owner resolves the variable names through a
// walk over the keys that name them, refreshes the values through the same
// walk, and draws the plates at the positions it gives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tsumugi {

class CAnimePart;
class CMessagePrinter;
class CNameList;
class CNumberPrint;
class CPicture;
class CSavedScreenRects;

class CPrintPlayerStatus {
 public:
  // Held limits of the list's counts.
  static constexpr int32_t kMaxCharas = 64;
  static constexpr int32_t kMaxElements = 32;
  static constexpr int32_t kMaxMessages = 64;

  struct SText {
    int32_t x = 0, y = 0, fontSize = 16;
    int32_t colour[3] = {255, 255, 255};
    int32_t messageCount = 1;
    int32_t type = 0;  // 2 user replacement string, 3 system replacement string, else messages
    std::vector<const char*> messages;  // chara x messageCount, texts inside the list (null: none)
    std::vector<int32_t> vars, values;  // per chara
  };
  struct SNumber {
    int32_t x = 0, y = 0;
    std::unique_ptr<CNumberPrint> printer;
    std::vector<int32_t> vars, values;
  };
  struct SBar {
    int32_t baseX = 0, baseY = 0, barX = 2, barY = 2, width = 50, height = 10;
    std::unique_ptr<CPicture> base, bar;  // null when not named
    std::vector<int32_t> vars, maxVars, values, maxima;  // per chara
  };
  struct SExtra {
    std::unique_ptr<CPicture> plate;
    int32_t offsetX = 0, offsetY = 0;
    std::unique_ptr<CNumberPrint> printer;
    int32_t var = -1, value = 0;
  };
  struct SPoint {
    int32_t x = 0, y = 0;
  };

  explicit CPrintPlayerStatus(CMessagePrinter* printer);
  virtual ~CPrintPlayerStatus();
  CPrintPlayerStatus(const CPrintPlayerStatus&) = delete;
  CPrintPlayerStatus& operator=(const CPrintPlayerStatus&) = delete;

  // The walk over the variable-name keys: status switch and slots, place
  // type, characters, texts, number fields, bars (value and maximum by turns)
  // and extra fields, each family over its members.
  void BeginVarNames();
  // The next key's value text (null when the list lacks the key); true while
  // keys follow, false with the last one.
  bool NextVarName(const char** name);
  // The number for the element of the key NextVarName gave last.
  void SetVarNumber(int32_t number);
  // The same walk over the stored numbers (-1 for none); true while numbers follow.
  bool NextVarNumber(int32_t* number);
  // The value for the element NextVarNumber gave last.
  void SetValue(int32_t value);

  // Draws: nothing while the display switch is 0. switches: one per element
  // (0 the face, then the texts, numbers and bars); show: one per slot (a slot
  // is drawn when above 0, or always with all); positions per slot and per
  // extra field. With keepUnder, what lies under each thing drawn is kept
  // there just before it draws (for another screen drawn over).
  void Print(int32_t slotCount, bool all, const int32_t* switches, const int32_t* show, const SPoint* slots,
             const int32_t* extraSwitches, const SPoint* extras, CSavedScreenRects* keepUnder = nullptr);
  void Release();

  int32_t CharaNumber() const { return charaNumber_; }
  int32_t TextNumber() const { return static_cast<int32_t>(texts_.size()); }
  int32_t SuujiNumber() const { return static_cast<int32_t>(numbers_.size()); }
  int32_t BarNumber() const { return static_cast<int32_t>(bars_.size()); }
  int32_t EtcNumber() const { return static_cast<int32_t>(extras_.size()); }
  // The display switch and the character of plate k (1 ... charaNumber).
  int32_t DisplaySwitch() const { return statusValues_.empty() ? 0 : statusValues_[0]; }
  int32_t PlateCharacter(int32_t k) const;
  CAnimePart* Face(int32_t chara) const;
  const SBar* Bar(int32_t b) const { return b >= 0 && b < BarNumber() ? &bars_[static_cast<size_t>(b)] : nullptr; }

  // The text shown for text t of character k (from 1) at value n, or null.
  const char* TextFor(int32_t t, int32_t k, int32_t n) const;
  // A bar's width: value x width / maximum; 0 without a maximum above 0.
  static int64_t BarWidth(int64_t value, int64_t width, int64_t maximum);

 private:
  struct SWalkEntry {
    std::string key;
    int32_t* var;
    int32_t* value;
  };
  void BuildWalk();

  CMessagePrinter* printer_ = nullptr;  // the game's
  std::unique_ptr<CNameList> list_;
  std::vector<SWalkEntry> walk_;
  size_t walkNext_ = 0;
  SWalkEntry* walkLast_ = nullptr;
  int32_t plateSizeX_ = 100, plateSizeY_ = 60;
  std::vector<int32_t> plateTypes_;  // six integers per plate type, kept only
  std::vector<SText> texts_;
  std::vector<SNumber> numbers_;
  std::vector<SBar> bars_;
  int32_t faceX_ = 0, faceY_ = 0;
  int32_t charaNumber_ = 1;
  std::vector<std::unique_ptr<CAnimePart>> faces_;
  std::vector<int32_t> statusVars_, statusValues_;  // charaNumber + 1
  int32_t placeTypeVar_ = -1, placeTypeValue_ = 0;
  std::vector<int32_t> charaVars_, charaValues_;
  std::unique_ptr<CPicture> plate_;
  std::vector<SExtra> extras_;
};

}  // namespace tsumugi
