/*
 * Serves a fixed list of mode numbers and names by row, closed by a row with mode -1. The count is
 * found by walking to that end row, while the two getters check against the constant.
 */
#include "core/OptionalModes.h"

namespace tsumugi {
namespace {

struct SOptionalMode {
  int32_t mode;  // -1 ends the table
  char name[64];
};

constexpr SOptionalMode kOptionalModes[] = {
    {22, "selectplace"},  {31, "selectheroin"},    {27, "printmovie"}, {30, "printcalendar"},
    {33, "printresult"},  {34, "selectchart"},     {29, "nameinput"},  {35, "selectplace2"},
    {24, "selectzukan"},  {45, "cardsystem"},      {41, "selectobject"}, {42, "printachievement"},
    {43, "printterm"},    {46, "kanjiinput"},      {47, "printitem"},  {48, "shop"},
    {38, "printstatus"},  {39, "printhint"},       {36, "selecthint"}, {44, "listenvoice"},
    {49, "printparty"},   {-1, ""},
};

}  // namespace

int32_t CountOptionalModes() {
  int32_t count = 0;
  while (kOptionalModes[count].mode != -1) ++count;
  return count;
}

int32_t GetOptionalModeNumber(int32_t row) {
  // A row added to the table needs kOptionalModeRows raised too, or the getters refuse the last
  // row.
  return row >= 0 && row < kOptionalModeRows ? kOptionalModes[row].mode : 0;
}

const char* GetOptionalModeName(int32_t row) {
  return row >= 0 && row < kOptionalModeRows ? kOptionalModes[row].name : nullptr;
}

}  // namespace tsumugi
