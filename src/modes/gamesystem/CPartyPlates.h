// The older plate layout of the party screen ("oldVersion"): a fixed number
// of print slots, each showing one party member (a plate, the member's picture
// and a row of status fields: numbers from variables or replacement strings),
// and free-standing extra number fields. It reads the party screen's own list
// and has no buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tsumugi {

class CGameCallBack;
class CMessagePrinter;
class CNameList;
class CNumberPrint;
class CPicture;

class CPartyPlates {
 public:
  static constexpr int32_t kMaxCount = 64;  // slots, statuses, members, extra fields
  static constexpr int32_t kNumberType = 1;
  static constexpr int32_t kUserStringType = 2;
  static constexpr int32_t kSystemStringType = 3;

  struct SStatus {
    int32_t type = kNumberType;
    int32_t x = 0, y = 0;
    std::unique_ptr<CNumberPrint> printer;  // number statuses
    int32_t fontSize = 24;
    int32_t colour[3] = {255, 255, 255};
  };
  struct SMember {
    CPicture* picture = nullptr;  // the system-picture cache's
    std::vector<int32_t> values;  // per status 0 ... S: text number or variable value
    std::vector<int32_t> vars;    // per status, -1 none
  };
  struct SExtra {
    int32_t x = 0, y = 0;
    std::unique_ptr<CNumberPrint> printer;
    int32_t var = -1, value = 0;
  };

  CPartyPlates();
  ~CPartyPlates();
  CPartyPlates(const CPartyPlates&) = delete;
  CPartyPlates& operator=(const CPartyPlates&) = delete;

  // Reads the keys from the party screen's list (kept, not owned).
  void Load(const CNameList* list, CMessagePrinter* printer);
  // Resolves the variable names of the plates from the same list.
  void ResolveVars(CGameCallBack* game);
  // Member values of number statuses, extra fields and print orders from their variables.
  void Refresh(CGameCallBack* game);
  // Draws; the percent is kept only.
  void Print(int32_t percent);
  void Release();

  int32_t MemberCount() const { return static_cast<int32_t>(members.size()); }
  int32_t StatusCount() const { return statusCount; }
  int32_t PrintCount() const { return static_cast<int32_t>(order.size()); }
  int32_t ExtraCount() const { return static_cast<int32_t>(extras.size()); }

  int32_t statusCount = 1;                 // statuses 1 ... S; status 0 places the member picture
  std::vector<int32_t> order;              // per print slot: the member shown (1 ... count)
  std::vector<int32_t> printVars;          // per print slot, -1 none
  int32_t areaSizeX = 400, areaSizeY = 150;
  std::vector<int32_t> printX, printY;     // per print slot
  std::vector<SStatus> statuses;           // 0 ... S
  std::vector<SMember> members;
  std::vector<SExtra> extras;
  int32_t printByVar = 0;
  CPicture* plate = nullptr;  // the system-picture cache's
  int32_t percent = 100;
  const CNameList* setupList = nullptr;  // not owned
  CMessagePrinter* printer = nullptr;    // the game's
};

}  // namespace tsumugi
