/*
 * Turns a kana reading into a list of distinct candidate texts through one anthy context per
 * converter. The context is created on the first Available or Convert call and kept until
 * destruction, while the library itself is started by the first converter and ended with the last,
 * under startLock.
 */
#include "host/anthy/AnthyConverter.h"

#include <anthy/anthy.h>

#include <algorithm>
#include <mutex>

namespace tsumugi {
namespace {

// The library's start and end are process-wide: counted over every converter.
std::mutex startLock;
int startCount = 0;

bool StartLibrary() {
  std::lock_guard<std::mutex> hold(startLock);
  // A failed start leaves the count at 0, so another converter may try again.
  if (startCount == 0 && anthy_init() != 0) return false;
  ++startCount;
  return true;
}

void EndLibrary() {
  std::lock_guard<std::mutex> hold(startLock);
  if (startCount > 0 && --startCount == 0) anthy_quit();
}

std::string Segment(anthy_context_t ac, int segment, int candidate) {
  char buffer[1024];
  const int n = anthy_get_segment(ac, segment, candidate, buffer, sizeof buffer);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<size_t>(std::min<int>(n, sizeof buffer - 1)));
}

void AddOnce(std::vector<std::string>* out, std::string text) {
  if (text.empty()) return;
  if (std::find(out->begin(), out->end(), text) == out->end()) out->push_back(std::move(text));
}

}  // namespace

CAnthyConverter::~CAnthyConverter() {
  // The context goes before EndLibrary, which may shut the library down.
  if (context_) anthy_release_context(static_cast<anthy_context_t>(context_));
  if (started_) EndLibrary();
}

bool CAnthyConverter::Available() {
  // A failed first attempt is final for this converter.
  if (tried_) return context_ != nullptr;
  tried_ = true;
  started_ = StartLibrary();
  if (!started_) return false;
  anthy_context_t ac = anthy_create_context();
  if (!ac) return false;
  anthy_context_set_encoding(ac, ANTHY_UTF8_ENCODING);
  context_ = ac;
  return true;
}

bool CAnthyConverter::Convert(std::string_view readingUtf8, std::vector<std::string>* candidatesUtf8) {
  candidatesUtf8->clear();
  if (!Available() || readingUtf8.empty()) return false;
  anthy_context_t ac = static_cast<anthy_context_t>(context_);
  // A string_view need not end in a null, which anthy_set_string requires.
  const std::string reading(readingUtf8);
  if (anthy_set_string(ac, reading.c_str()) != 0) return false;
  anthy_conv_stat stat{};
  if (anthy_get_stat(ac, &stat) != 0 || stat.nr_segment <= 0) return false;
  // The library's own division, first candidates joined.
  std::string joined;
  int total = 0;
  for (int s = 0; s < stat.nr_segment; ++s) {
    joined += Segment(ac, s, 0);
    anthy_segment_stat seg{};
    if (anthy_get_segment_stat(ac, s, &seg) == 0) total += seg.seg_len;
  }
  AddOnce(candidatesUtf8, joined);
  // The whole reading as one segment.
  anthy_segment_stat first{};
  // Growing the first segment by the length of the rest swallows them: with lengths 2, 3 and 1,
  // total is 6 and it grows by 4.
  if (stat.nr_segment > 1 && anthy_get_segment_stat(ac, 0, &first) == 0 && total > first.seg_len) {
    anthy_resize_segment(ac, 0, total - first.seg_len);
  }
  // Read again, because resizing changes the segment's candidates.
  if (anthy_get_segment_stat(ac, 0, &first) == 0) {
    for (int c = 0; c < first.nr_candidate; ++c) AddOnce(candidatesUtf8, Segment(ac, 0, c));
  }
  AddOnce(candidatesUtf8, reading);
  anthy_reset_context(ac);
  return true;
}

}  // namespace tsumugi
