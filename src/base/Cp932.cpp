#include "base/Cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tsumugi {
namespace {

// One converter per direction and thread; iconv descriptors are not thread-safe.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // replacement 0: fail on the first bad sequence; otherwise write it and skip one byte.
  std::optional<std::string> Run(std::string_view in, char replacement) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    size_t used = 0;
    while (true) {
      char* dst = out.data() + used;
      size_t dstLeft = out.size() - used;
      size_t r = iconv(cd_, srcLeft ? &src : nullptr, &srcLeft, &dst, &dstLeft);
      used = out.size() - dstLeft;
      if (r != static_cast<size_t>(-1)) {
        if (srcLeft == 0) break;
        continue;
      }
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      if (replacement == 0) return std::nullopt;
      // EILSEQ or EINVAL: skip one byte of input and mark it.
      if (used >= out.size()) out.resize(out.size() * 2);
      out[used++] = replacement;
      ++src;
      --srcLeft;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      if (srcLeft == 0) break;
    }
    out.resize(used);
    return out;
  }

 private:
  iconv_t cd_;
};

Converter& ToUtf8() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}
Converter& FromUtf8() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view cp932) {
  return ToUtf8().Run(cp932, 0);
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  return FromUtf8().Run(utf8, 0);
}

std::string Cp932ToUtf8Lossy(std::string_view cp932) {
  auto r = ToUtf8().Run(cp932, '?');
  return r ? *r : std::string();
}

std::string Cp932AsciiLower(std::string_view cp932) {
  std::string out(cp932);
  for (size_t i = 0; i < out.size(); ++i) {
    uint8_t b = static_cast<uint8_t>(out[i]);
    if (IsCp932LeadByte(b)) {
      ++i;  // the trail byte stays
    } else if (b >= 'A' && b <= 'Z') {
      out[i] = static_cast<char>(b + ('a' - 'A'));
    }
  }
  return out;
}

int Cp932CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  bool trail = false;  // the byte is the second of a double-byte character (in both texts alike)
  for (size_t i = 0; i < n; ++i) {
    uint8_t x = static_cast<uint8_t>(a[i]);
    uint8_t y = static_cast<uint8_t>(b[i]);
    if (!trail) {
      if (x >= 'A' && x <= 'Z') x = static_cast<uint8_t>(x + ('a' - 'A'));
      if (y >= 'A' && y <= 'Z') y = static_cast<uint8_t>(y + ('a' - 'A'));
    }
    if (x != y) return x < y ? -1 : 1;
    trail = !trail && IsCp932LeadByte(x);
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

uint64_t Cp932NoCaseHash(std::string_view cp932, const SHashKey& key) {
  // The folded bytes: letters small at character starts, the two bytes of a
  // double-byte character as they are. They are folded into a buffer a part
  // at a time and hashed a word at a time.
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  CKeyedHash hash(key);
  char folded[128];
  size_t n = 0;
  for (size_t i = 0; i < cp932.size();) {
    if (n > sizeof folded - 8) {
      hash.Add(std::string_view(folded, n));
      n = 0;
    }
    // Eight single-byte characters at once: each byte from 'A' to 'Z' gains 0x20.
    uint64_t word = kHighBits;
    if (cp932.size() - i >= 8) std::memcpy(&word, cp932.data() + i, 8);
    if ((word & kHighBits) == 0) {
      const uint64_t fromA = word + 0x3F3F3F3F3F3F3F3Full;   // the high bit set where the byte is 'A' or above
      const uint64_t pastZ = word + 0x2525252525252525ull;   // ... where it is above 'Z'
      word |= (fromA & ~pastZ & kHighBits) >> 2;
      std::memcpy(folded + n, &word, 8);
      n += 8;
      i += 8;
      continue;
    }
    uint8_t x = static_cast<uint8_t>(cp932[i++]);
    if (IsCp932LeadByte(x) && i < cp932.size()) {
      folded[n++] = static_cast<char>(x);
      x = static_cast<uint8_t>(cp932[i++]);
    } else if (x >= 'A' && x <= 'Z') {
      x = static_cast<uint8_t>(x + ('a' - 'A'));
    }
    folded[n++] = static_cast<char>(x);
  }
  hash.Add(std::string_view(folded, n));
  return hash.Finish();
}

bool Cp932EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    uint8_t x = static_cast<uint8_t>(a[i]);
    uint8_t y = static_cast<uint8_t>(b[i]);
    if (IsCp932LeadByte(x)) {
      // A double-byte character matches only byte for byte.
      if (x != y) return false;
      if (i + 1 < a.size() && a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (x >= 'A' && x <= 'Z') x = static_cast<uint8_t>(x + ('a' - 'A'));
    if (y >= 'A' && y <= 'Z') y = static_cast<uint8_t>(y + ('a' - 'A'));
    if (x != y) return false;
  }
  return true;
}

}  // namespace tsumugi
