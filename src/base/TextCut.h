// Copying code page 932 text into fixed buffers: the copy is cut so that it
// never ends inside a double-byte character (a lead byte whose trail byte did
// not fit, or that has none, is dropped), and the buffer is always terminated.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tsumugi {

// The length of the longest start of text that holds at most maxBytes bytes and
// ends at a character boundary.
size_t Cp932CutLength(std::string_view text, size_t maxBytes);

// The start of text cut as above.
std::string CutCp932(std::string_view text, size_t maxBytes);

// Copies at most maxBytes bytes of text (and never more than capacity - 1) into
// dst, cut as above, and fills the rest of dst with NUL bytes. A null text
// copies nothing. Returns the number of text bytes copied. capacity 0 does nothing.
size_t CopyCp932Cut(char* dst, size_t capacity, const char* text, size_t maxBytes);

}  // namespace tsumugi
