/*
 * Draws a synthetic picture, encodes pixels to JPEG in memory and decodes streams back, all
 * through libjpeg. The public functions prepare buffers and call EncodeRaw or DecodeRaw, which
 * hold the library's struct and error manager around the functions that call setjmp. A fatal
 * library error jumps to that setjmp and reaches the caller as an empty vector, nullopt or false.
 * Decoding has one path for two uses: without a pixel buffer it reports the size, with one it also
 * demands an exact size match.
 */
#include "lib/JpegFixtures.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h expects FILE and size_t declared first.
#include <jpeglib.h>

namespace tsumugi::tools {
namespace {

// mgr has to stay the first member: the library holds only a pointer to it, and ErrorExit casts
// that pointer back to the whole struct to reach jump.
struct SErrorExit {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

// libjpeg requires that error_exit does not return. The jump lands in the setjmp of the
// EncodeWithJump or DecodeWithJump still running, which then returns false.
void ErrorExit(j_common_ptr info) {
  auto* e = reinterpret_cast<SErrorExit*>(info->err);
  std::longjmp(e->jump, 1);
}

// Drops warnings too, so damage that libjpeg only warns about leaves no trace here: decoding goes
// on and can still succeed.
void Silent(j_common_ptr) {}

// The jump targets below are the frames that call setjmp: each works through
// the library's struct held by its caller and changes none of its own locals
// that an error jump would read, and owns nothing with a destructor. The
// caller, outside the jump's frame, destroys the struct either way.

// The encoder's work. On success *out holds a malloc'ed stream.
bool EncodeWithJump(jpeg_compress_struct* info, SErrorExit* err, int32_t width, int32_t height, const uint8_t* rgb,
                    int components, const SJpegFixtureOptions& o, unsigned char** out, unsigned long* outSize) {
  if (setjmp(err->jump)) return false;
  jpeg_create_compress(info);
  jpeg_mem_dest(info, out, outSize);
  info->image_width = static_cast<JDIMENSION>(width);
  info->image_height = static_cast<JDIMENSION>(height);
  info->input_components = components;
  info->in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // Reads the colour space and component count set above and resets the other parameters, so the
  // overrides below must come after it.
  jpeg_set_defaults(info);
  jpeg_set_quality(info, o.quality, TRUE);
  if (components == 3) {
    info->comp_info[0].h_samp_factor = o.lumaH;
    info->comp_info[0].v_samp_factor = o.lumaV;
    for (int c = 1; c < 3; ++c) {
      info->comp_info[c].h_samp_factor = 1;
      info->comp_info[c].v_samp_factor = 1;
    }
  }
  info->restart_interval = static_cast<unsigned int>(o.restartInterval);
  info->optimize_coding = o.optimizeCoding ? TRUE : FALSE;
  info->arith_code = o.arithmetic ? TRUE : FALSE;
  info->dct_method = JDCT_ISLOW;
  if (o.progressive) jpeg_simple_progression(info);
  jpeg_start_compress(info, TRUE);
  // libjpeg takes extra markers only between jpeg_start_compress and the first scanline.
  if (!o.comment.empty()) {
    jpeg_write_marker(info, JPEG_COM, reinterpret_cast<const JOCTET*>(o.comment.data()),
                      static_cast<unsigned int>(o.comment.size()));
  }
  const size_t stride = static_cast<size_t>(width) * components;
  while (info->next_scanline < info->image_height) {
    // jpeg_write_scanlines advances next_scanline, which selects the row: 5 RGB pixels give a
    // stride of 15, and row 2 starts at byte 30.
    JSAMPROW row = const_cast<JSAMPROW>(rgb + stride * info->next_scanline);
    jpeg_write_scanlines(info, &row, 1);
  }
  jpeg_finish_compress(info);
  return true;
}

// The decoder's work: the size into *width and *height, then, with out given
// and the size the one wanted, the pixels.
bool DecodeWithJump(jpeg_decompress_struct* info, SErrorExit* err, const uint8_t* data, size_t size,
                    EJpegReferenceDct dct, int32_t* width, int32_t* height, uint32_t* out, int32_t wantW,
                    int32_t wantH) {
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(info);
  jpeg_mem_src(info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
  // jpeg_read_header sets default decoding parameters, so these choices must follow it and precede
  // jpeg_start_decompress. The bytes B, G, R, X read as 0xXXRRGGBB in a little-endian uint32_t.
  info->out_color_space = JCS_EXT_BGRX;
  info->dct_method = dct == EJpegReferenceDct::kFast ? JDCT_IFAST : JDCT_FLOAT;
  info->do_fancy_upsampling = FALSE;
  info->do_block_smoothing = FALSE;
  jpeg_start_decompress(info);
  *width = static_cast<int32_t>(info->output_width);
  *height = static_cast<int32_t>(info->output_height);
  // Without a buffer this was a size query and counts as success; with one, a different size fails
  // before a pixel is written. The destroy call in DecodeRaw releases the unfinished decode.
  if (!out || *width != wantW || *height != wantH) return out == nullptr;
  JSAMPROW rows[16];
  while (info->output_scanline < info->output_height) {
    // The last batch is cut so that no row pointer passes the buffer's end: at height 40 and
    // scanline 32 it is 8. The library may deliver fewer rows than asked, so the pointers are
    // rebuilt from output_scanline.
    JDIMENSION n = std::min<JDIMENSION>(16, info->output_height - info->output_scanline);
    for (JDIMENSION i = 0; i < n; ++i) {
      rows[i] = reinterpret_cast<JSAMPROW>(out + static_cast<size_t>(info->output_scanline + i) * wantW);
    }
    jpeg_read_scanlines(info, rows, n);
  }
  jpeg_finish_decompress(info);
  return true;
}

// The error manager that jumps back instead of ending the process. The
// library's struct starts zeroed, so destroying it is safe even when an error
// came before it was created.
jpeg_error_mgr* QuietErrors(SErrorExit* err) {
  jpeg_error_mgr* mgr = jpeg_std_error(&err->mgr);
  mgr->error_exit = ErrorExit;
  mgr->output_message = Silent;
  return mgr;
}

bool EncodeRaw(int32_t width, int32_t height, const uint8_t* rgb, int components, const SJpegFixtureOptions& o,
               unsigned char** out, unsigned long* outSize) {
  jpeg_compress_struct info{};
  SErrorExit err{};
  info.err = QuietErrors(&err);
  const bool ok = EncodeWithJump(&info, &err, width, height, rgb, components, o, out, outSize);
  jpeg_destroy_compress(&info);
  return ok;
}

bool DecodeRaw(const uint8_t* data, size_t size, EJpegReferenceDct dct, int32_t* width, int32_t* height,
               uint32_t* out, int32_t wantW, int32_t wantH) {
  jpeg_decompress_struct info{};
  SErrorExit err{};
  info.err = QuietErrors(&err);
  const bool ok = DecodeWithJump(&info, &err, data, size, dct, width, height, out, wantW, wantH);
  jpeg_destroy_decompress(&info);
  return ok;
}

}  // namespace

std::vector<uint32_t> MakeJpegTestImage(int32_t width, int32_t height, uint32_t seed) {
  std::vector<uint32_t> px(static_cast<size_t>(width) * height);
  uint32_t state = seed * 2654435761u + 12345u;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      state = state * 1103515245u + 12345u;
      // Five bits of the generator, shifted to -16..15. The state runs on from pixel to pixel, so
      // another loop order or width changes the noise.
      int32_t noise = static_cast<int32_t>((state >> 16) & 31) - 16;
      int32_t r = x * 255 / std::max(1, width - 1);
      int32_t g = y * 255 / std::max(1, height - 1);
      int32_t b = ((x / 7 + y / 5) & 1) ? 220 : 30;  // hard edges
      if ((x / 3) % 5 == 0) g = 255 - g;              // fine stripes
      int32_t cx = x - width / 2;
      int32_t cy = y - height / 2;
      // The radius is a quarter of the square root of the area: at 64 x 64 the limit is 256, so 16
      // pixels.
      if (cx * cx + cy * cy < (width * height) / 16) {  // a saturated disc
        r = 250;
        b = 5;
      }
      r = std::clamp(r + noise, 0, 255);
      g = std::clamp(g + noise / 2, 0, 255);
      b = std::clamp(b - noise, 0, 255);
      px[static_cast<size_t>(y) * width + x] =
          (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
    }
  }
  return px;
}

std::vector<uint8_t> EncodeJpeg(int32_t width, int32_t height, const uint32_t* pixels,
                                const SJpegFixtureOptions& options) {
  if (width <= 0 || height <= 0 || !pixels) return {};
  const int components = options.grayscale ? 1 : 3;
  std::vector<uint8_t> samples(static_cast<size_t>(width) * height * components);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
    uint32_t p = pixels[i];
    if (components == 1) {
      // The grey sample is the green channel alone, not a weighted sum of the three.
      samples[i] = static_cast<uint8_t>((p >> 8) & 0xFF);
    } else {
      samples[3 * i] = static_cast<uint8_t>(p >> 16);
      samples[3 * i + 1] = static_cast<uint8_t>(p >> 8);
      samples[3 * i + 2] = static_cast<uint8_t>(p);
    }
  }
  // Null and 0 make jpeg_mem_dest allocate the buffer itself.
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  bool ok = EncodeRaw(width, height, samples.data(), components, options, &out, &outSize);
  std::vector<uint8_t> stream;
  if (ok && out) stream.assign(out, out + outSize);
  std::free(out);
  return stream;
}

std::optional<SJpegReference> ReferenceDecodeJpeg(const uint8_t* data, size_t size, EJpegReferenceDct dct) {
  SJpegReference ref;
  // The first pass only asks for the size, so that the second can decode into a buffer that fits.
  if (!DecodeRaw(data, size, dct, &ref.width, &ref.height, nullptr, 0, 0)) return std::nullopt;
  if (ref.width <= 0 || ref.height <= 0) return std::nullopt;
  ref.pixels.assign(static_cast<size_t>(ref.width) * ref.height, 0);
  int32_t w = 0;
  int32_t h = 0;
  if (!DecodeRaw(data, size, dct, &w, &h, ref.pixels.data(), ref.width, ref.height)) return std::nullopt;
  // Clears the X byte, which the library fills: 0xFF102030 becomes 0x00102030.
  for (uint32_t& p : ref.pixels) p &= 0x00FFFFFFu;
  return ref;
}

bool ReferenceDecodeJpegInto(const uint8_t* data, size_t size, EJpegReferenceDct dct, int32_t width,
                             int32_t height, uint32_t* out) {
  int32_t w = 0;
  int32_t h = 0;
  // A null out must be refused here, since DecodeRaw would take it for a size query and return
  // true.
  return out && DecodeRaw(data, size, dct, &w, &h, out, width, height);
}

}  // namespace tsumugi::tools
