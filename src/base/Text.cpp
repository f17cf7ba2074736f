/*
 * Reads decimal numbers from list text and fills the fields of messages, checking each index
 * against the view's size because a string_view need not end in NUL. SetupTextToInt narrows what
 * TextToInt returns, so a number past 32 bits is warned about before the tighter limit applies.
 * Both fillers go through their format once, left to right, and never rescan what they insert.
 */
#include "base/Text.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "base/ErrorReport.h"

namespace tsumugi {

int32_t TextToInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                             text[i] == '\v' || text[i] == '\f'))
    ++i;
  const size_t start = i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Past the 32-bit range the digits only tell that it was passed.
  constexpr int64_t kMost = std::numeric_limits<int32_t>::max(), kLeast = std::numeric_limits<int32_t>::min();
  int64_t value = 0;
  // The cap is kMost + 2 so that a negated value can still fall below kLeast: -2147483648 passes
  // without a warning, while -2147483649 and beyond stop at -2147483649 and are reported. It also
  // keeps value * 10 from overflowing on long digit runs.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min(value * 10 + (text[i] - '0'), kMost + 2);
  if (negative) value = -value;
  const int64_t held = std::clamp(value, kLeast, kMost);
  if (held != value) {
    const std::string number(text.substr(start, std::min<size_t>(i - start, 64)));
    WriteErrorReportLine("number " + number + " is beyond the 32-bit range: read as " + std::to_string(held),
                         "warning");
  }
  return static_cast<int32_t>(held);
}

int32_t SetupTextToInt(std::string_view text) {
  const int32_t value = TextToInt(text);
  return value > kSetupNumberLimit ? kSetupNumberLimit : value < -kSetupNumberLimit ? -kSetupNumberLimit : value;
}

std::string FormatNumbers(std::string_view format, std::initializer_list<int32_t> numbers) {
  std::string out;
  auto next = numbers.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // %[-+ 0#]*[0-9]*d
    size_t j = i + 1;
    while (j < format.size() && (format[j] == '-' || format[j] == '+' || format[j] == ' ' || format[j] == '0' ||
                                 format[j] == '#'))
      ++j;
    size_t widthStart = j;
    while (j < format.size() && j - widthStart < 3 && format[j] >= '0' && format[j] <= '9') ++j;
    if (j < format.size() && format[j] == 'd') {
      std::string spec(format.substr(i, j - i + 1));
      // A field past the last number prints 0.
      int32_t value = next != numbers.end() ? *next++ : 0;
      char buffer[64];
      // The width may be up to 999, so snprintf cuts the field to 63 characters here.
      std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
      out += buffer;
      i = j;
    } else {
      // Only the '%' is copied and the scan goes on right after it, so "%5s" comes out unchanged.
      out += '%';
    }
  }
  return out;
}

std::string FillTexts(std::string_view format, std::initializer_list<std::string_view> texts) {
  std::string out;
  size_t from = 0;
  for (std::string_view text : texts) {
    const size_t at = format.find("%s", from);
    if (at == std::string_view::npos) break;
    out.append(format, from, at - from);
    out += text;
    from = at + 2;
  }
  out.append(format, from, std::string_view::npos);
  return out;
}

}  // namespace tsumugi
