/*
 * Converts the parts of a save chunk that cannot be copied as plain int32 fields. The Put and Get
 * pair must be called with the same layer count, because the count alone selects the stored form
 * and nothing in the chunk records it. TerminateTexts works in place on the whole chunk.
 */
#include "data/GameStatusLayout.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/TextCut.h"

namespace tsumugi::game_status {
namespace {

constexpr int kSmallLayerLimit = 16;

void PutInt16(uint8_t* p, int16_t v) {
  uint16_t u = static_cast<uint16_t>(v);
  p[0] = static_cast<uint8_t>(u);
  p[1] = static_cast<uint8_t>(u >> 8);
}

int16_t GetInt16(const uint8_t* p) { return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8)); }

// Zeroes the last `zeros` bytes of each of count fields of size bytes.
void EndFields(uint8_t* at, int count, int size, int zeros) {
  for (int k = 0; k < count; ++k) std::memset(at + k * size + size - zeros, 0, static_cast<size_t>(zeros));
}

void EndName(uint8_t* at) {
  const char* text = reinterpret_cast<const char*>(at);
  // strnlen stops at the field's end when no zero byte is there; everything after the kept text is
  // then zeroed.
  size_t keep = Cp932CutLength(std::string_view(text, strnlen(text, kNameSize)), kNameSize - 1);
  std::memset(at + keep, 0, static_cast<size_t>(kNameSize) - keep);
}

}  // namespace

void PutPictureVariantNumbers(uint8_t* chunk, const int16_t* numbers, int layerCount) {
  const int count = std::clamp(layerCount, 0, kLayerLimit);
  uint8_t* at = chunk + kPictureVariantNumbers;
  // Clears the slots of layers beyond the count, which the loops below do not write.
  std::memset(at, 0, kPictureVariantNumbersSize);
  if (count <= kSmallLayerLimit) {
    for (int n = 0; n < count; ++n) PutInt16(at + 2 * n, numbers[n]);
    return;
  }
  for (int n = 0; n < count; ++n) {
    const int word = n % kSmallLayerLimit;
    const int byte = n < kSmallLayerLimit ? 0 : 1;
    // With 20 layers, layer 18 goes to word 2, byte 1, so at[5]. Only the low byte is stored:
    // values outside -128 to 127 do not come back unchanged.
    at[2 * word + byte] = static_cast<uint8_t>(numbers[n]);
  }
}

void GetPictureVariantNumbers(const uint8_t* chunk, int16_t* numbers, int layerCount) {
  const int count = std::clamp(layerCount, 0, kLayerLimit);
  const uint8_t* at = chunk + kPictureVariantNumbers;
  if (count <= kSmallLayerLimit) {
    for (int n = 0; n < count; ++n) numbers[n] = GetInt16(at + 2 * n);
    return;
  }
  for (int n = 0; n < count; ++n) {
    const int word = n % kSmallLayerLimit;
    const int byte = n < kSmallLayerLimit ? 0 : 1;
    numbers[n] = static_cast<int8_t>(at[2 * word + byte]);
  }
}

void TerminateTexts(uint8_t* chunk) {
  EndFields(chunk + kVoiceFileNames, kChannelRecordCount, kVoiceFileNameSize, 1);
  EndFields(chunk + kCaption, 1, kCaptionSize, 2);
  EndFields(chunk + kCommentLines, kCommentLineCount, kCommentLineSize, 2);
  EndName(chunk + kFamilyName);
  EndName(chunk + kGivenName);
}

}  // namespace tsumugi::game_status
