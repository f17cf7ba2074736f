/*
 * Translates between screen names and mode numbers, and holds the number of the current mode for
 * the whole process. Both lookups read one table indexed by number, which is built from the sparse
 * list on first use. The current number is a plain global that the picture code reads through a
 * hook.
 */
#include "core/ModeNames.h"

#include "base/Cp932.h"
#include "base/Text.h"
#include "graphics/PictureSettings.h"

namespace tsumugi {
namespace {

struct SModeName {
  int32_t number;
  const char* name;
};

constexpr SModeName kModeNames[] = {
    {1, "nothing"},          {2, "logo"},              {3, "opening"},        {4, "title"},
    {5, "load"},             {6, "save"},              {7, "backlog"},        {8, "listenbgm"},
    {9, "selectmessage"},    {10, "printmessage"},     {11, "draw"},          {12, "config"},
    {13, "systemmenu"},      {14, "printoverrap"},     {15, "omake"},         {16, "selectcgchara"},
    {17, "selectcg"},        {18, "selectscene"},      {20, "selectscenechara"}, {22, "selectplace"},
    {23, "printcg"},         {24, "selectzukan"},      {25, "selectmoviechara"}, {26, "selectmovie"},
    {27, "printmovie"},      {29, "nameinput"},        {30, "printcalendar"}, {31, "selectheroin"},
    {32, "codecerror"},      {33, "printresult"},      {34, "selectchart"},   {35, "selectplace2"},
    {36, "selecthint"},      {38, "printstatus"},      {39, "printhint"},     {40, "minigame"},
    {41, "selectobject"},    {42, "printachievement"}, {43, "printterm"},     {44, "listenvoice"},
    {45, "cardsystem"},      {46, "kanjiinput"},       {47, "printitem"},     {48, "shop"},
    {49, "printparty"},
};

// The table by number, built once from the list above.
struct SModeNameTable {
  // Zero-filled, so numbers missing from the list, such as 19, keep an empty name.
  char names[kModeNumberCount][kModeNameSize] = {};
  SModeNameTable() {
    for (const SModeName& entry : kModeNames) {
      std::string_view name(entry.name);
      // The copy adds no terminator; stopping one byte short leaves the zero fill to end the name.
      name.copy(names[entry.number], kModeNameSize - 1);
    }
  }
};

const SModeNameTable& Table() {
  static const SModeNameTable table;
  return table;
}

int32_t g_processModeNumber = 0;

int ProcessModeNumberHook() { return g_processModeNumber; }

}  // namespace

int32_t GetModeNumber(std::string_view text) {
  const SModeNameTable& table = Table();
  for (int32_t n = 1; n < kModeNumberCount; ++n) {
    // Unnamed numbers are passed over, so empty text cannot match one of them.
    if (table.names[n][0] != '\0' && Cp932EqualsNoCase(text, table.names[n])) return n;
  }
  // The number is not checked against the table: "250" gives 250, so a caller that indexes by it
  // must check the range.
  return TextToInt(text);
}

const char* GetModeName(int32_t n) { return n >= 0 && n < kModeNumberCount ? Table().names[n] : ""; }

int32_t ProcessModeNumber() { return g_processModeNumber; }

void SetProcessModeNumber(int32_t n) {
  g_processModeNumber = n;
  // Set again on every call; the number is stored first, so the hook finds it ready.
  SetCurrentModeNumberHook(&ProcessModeNumberHook);
}

}  // namespace tsumugi
