#include "graphics/PngBody.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tsumugi {
namespace {

SPngWorkArea* Area = nullptr;
char LastError[160] = "";

void SetLastError(const char* text) {
  std::strncpy(LastError, text ? text : "", sizeof LastError - 1);
  LastError[sizeof LastError - 1] = '\0';
}

// The stream as libpng sees it: the open file, bounded by the budget.
struct SPngSource {
  FILE* file;
  int64_t budget;  // negative: no limit
  int64_t used;
};

// libpng reports through these two. An error leaves through libpng's jump
// buffer back into ReadWithJump; warnings (odd ancillary chunks and the like)
// change nothing in the image and are dropped.
void OnPngError(png_structp png, png_const_charp message) {
  SetLastError(message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromSource(png_structp png, png_bytep out, size_t n) {
  auto* source = static_cast<SPngSource*>(png_get_io_ptr(png));
  if (source->budget >= 0 && static_cast<int64_t>(n) > source->budget - source->used) {
    png_error(png, "the PNG body runs past the end of its entry");
  }
  size_t got = std::fread(out, 1, n, source->file);
  source->used += static_cast<int64_t>(got);
  if (got != n) png_error(png, "the PNG body is truncated");
}

// Replaces the row buffer by one of at least `bytes`, rounded up to the growth step.
bool GrowRowBuffer(SPngWorkArea& area, int64_t bytes) {
  if (area.rowBuffer && area.rowBufferCapacity >= bytes) return true;
  int64_t capacity = (bytes + SPngWorkArea::kRowBufferStep - 1) / SPngWorkArea::kRowBufferStep *
                     SPngWorkArea::kRowBufferStep;
  area.rowBuffer.reset();
  area.rowBufferCapacity = 0;
  area.rowBuffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(capacity + SPngWorkArea::kRowBufferSlack)]);
  if (!area.rowBuffer) return false;
  area.rowBufferCapacity = capacity;
  return true;
}

bool GrowRowPointers(SPngWorkArea& area, int64_t rows) {
  if (area.rowPointers && area.rowPointerCapacity >= rows) return true;
  area.rowPointers.reset();
  area.rowPointerCapacity = 0;
  area.rowPointers.reset(new (std::nothrow) uint8_t*[static_cast<size_t>(rows)]);
  if (!area.rowPointers) return false;
  area.rowPointerCapacity = rows;
  return true;
}

// Everything between the header and the end of the stream. Errors leave through
// png_error; nothing here owns memory across a libpng call.
void ReadImage(png_structp png, png_infop info, SPngWorkArea& area) {
  png_read_info(png, info);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
  int32_t samples = PngSamplesPerPixel(colourType);
  if (samples == 0) png_error(png, "the PNG body has an unknown colour type");
  if (width == 0 || height == 0 || int64_t{width} * height > kPngMaxPixels) {
    png_error(png, "the PNG body's image is empty or too large");
  }
  const int64_t rowBytes = (int64_t{width} * samples * bitDepth + 31) / 32 * 4;
  // libpng writes its own row length into each row; ours is never shorter.
  if (static_cast<int64_t>(png_get_rowbytes(png, info)) > rowBytes) png_error(png, "unexpected PNG row length");
  if (!GrowRowBuffer(area, rowBytes * height) || !GrowRowPointers(area, height)) {
    png_error(png, "no memory for the PNG body's rows");
  }
  area.width = static_cast<int32_t>(width);
  area.height = static_cast<int32_t>(height);
  area.bitDepth = bitDepth;
  area.colourType = colourType;
  area.samplesPerPixel = samples;
  area.alpha = (colourType & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
  area.rowBytes = rowBytes;
  area.transparency = 0;
  for (int64_t i = 0; i < height; ++i) area.rowPointers[i] = area.rowBuffer.get() + i * rowBytes;

  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp entries = nullptr;
    int count = 0;
    if (!png_get_PLTE(png, info, &entries, &count) || !entries) count = 0;
    if (count > 256) count = 256;
    for (int i = 0; i < 256; ++i) {
      area.palette[i] = i < count ? (uint32_t{entries[i].red} << 16) | (uint32_t{entries[i].green} << 8) |
                                        entries[i].blue
                                  : 0;
    }
  }
  png_read_image(png, area.rowPointers.get());
  png_read_end(png, nullptr);
}

// The one frame that holds libpng's jump target; it keeps no objects with
// destructors and changes none of its locals after setjmp.
int ReadWithJump(png_structp png, png_infop info, SPngWorkArea* area) {
  if (setjmp(png_jmpbuf(png))) return 0;
  ReadImage(png, info, *area);
  return 1;
}

int HoldsImage(const SPngWorkArea* area) {
  return area && area->valid ? 1 : 0;
}

// Unpacks the samples of a row of 1-, 2- or 4-bit samples, most significant bits first.
template <typename Emit>
void UnpackRow(const uint8_t* row, int32_t width, int32_t depth, Emit emit) {
  const int32_t perByte = 8 / depth;
  const uint32_t low = (1u << depth) - 1;
  for (int32_t x = 0; x < width; ++x) {
    int32_t shift = 8 - depth * (x % perByte + 1);
    emit(x, (uint32_t{row[x / perByte]} >> shift) & low);
  }
}

}  // namespace

int PngSamplesPerPixel(int colourType) {
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
      return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      return 2;
    case PNG_COLOR_TYPE_RGB:
      return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      return 4;
    default:
      return 0;
  }
}

int CreatePngWorkArea() {
  if (Area) return 1;
  auto* area = new (std::nothrow) SPngWorkArea();
  if (!area) return 0;
  if (!GrowRowBuffer(*area, SPngWorkArea::kInitialRowBufferBytes) ||
      !GrowRowPointers(*area, SPngWorkArea::kInitialRowPointers)) {
    delete area;
    return 0;
  }
  for (uint32_t i = 0; i < 256; ++i) area->palette[i] = i * 0x010101u;
  Area = area;
  return 1;
}

void ReleasePngWorkArea() {
  delete Area;
  Area = nullptr;
}

const SPngWorkArea* PngWorkArea() { return Area; }

// The library's own allocations are bounded: a damaged chunk length (a text
// chunk claiming gigabytes, say) must not make it allocate that much before
// the read finds the body too short. The library treats a refused allocation
// as a damaged chunk. Rows and decoder state of real pictures stay far below.
namespace {

constexpr png_alloc_size_t kLibraryAllocLimit = 64 * 1024 * 1024;

png_voidp BoundedPngAlloc(png_structp, png_alloc_size_t size) {
  return size <= kLibraryAllocLimit ? std::malloc(size) : nullptr;
}

void BoundedPngFree(png_structp, png_voidp memory) { std::free(memory); }

}  // namespace

int ReadPngBody(FILE* file, int64_t budget) {
  SetLastError("");
  if (!Area) {
    SetLastError("the PNG work area does not exist");
    return 0;
  }
  Area->valid = 0;
  Area->bytesRead = 0;
  Area->outputPlane = nullptr;
  if (!file) {
    SetLastError("no file");
    return 0;
  }
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning, nullptr,
                                             BoundedPngAlloc, BoundedPngFree);
  if (!png) {
    SetLastError("cannot create the PNG read structure");
    return 0;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    SetLastError("cannot create the PNG info structure");
    return 0;
  }
  SPngSource source{file, budget, 0};
  png_set_read_fn(png, &source, ReadFromSource);
  // Chunks the picture does not use are skipped, never kept.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  int ok = ReadWithJump(png, info, Area);
  png_destroy_read_struct(&png, &info, nullptr);
  Area->bytesRead = source.used;
  Area->valid = ok;
  return ok;
}

int PngImageWidth() { return HoldsImage(Area) ? Area->width : 0; }
int PngImageHeight() { return HoldsImage(Area) ? Area->height : 0; }
int PngHasAlpha() { return HoldsImage(Area) ? Area->alpha : 0; }

int PngIsPalette8() {
  return HoldsImage(Area) && Area->colourType == PNG_COLOR_TYPE_PALETTE && Area->bitDepth == 8 ? 1 : 0;
}

int64_t PngBytesRead() { return Area ? Area->bytesRead : 0; }
const char* PngLastError() { return LastError; }

int PngRowsToPixels(uint32_t* plane, int64_t capacityBytes) {
  if (!HoldsImage(Area) || !plane) return 0;
  const SPngWorkArea& a = *Area;
  const int32_t w = a.width;
  if (int64_t{w} * a.height * 4 > capacityBytes) return 0;
  const int32_t depth = a.bitDepth;
  const int32_t step = a.samplesPerPixel * (depth == 16 ? 2 : 1);  // bytes per pixel at depths 8 and 16
  const int32_t sampleBytes = depth == 16 ? 2 : 1;
  for (int32_t y = 0; y < a.height; ++y) {
    const uint8_t* row = a.rowPointers[y];
    uint32_t* out = plane + int64_t{y} * w;
    switch (a.colourType) {
      case PNG_COLOR_TYPE_PALETTE:
        if (depth == 8) {
          for (int32_t x = 0; x < w; ++x) out[x] = a.palette[row[x]];
        } else {
          UnpackRow(row, w, depth, [&](int32_t x, uint32_t v) { out[x] = a.palette[v]; });
        }
        break;
      case PNG_COLOR_TYPE_GRAY:
      case PNG_COLOR_TYPE_GRAY_ALPHA:
        if (depth >= 8) {
          for (int32_t x = 0; x < w; ++x) out[x] = row[int64_t{x} * step] * 0x010101u;
        } else {
          // 1-, 2- and 4-bit grey levels stretched to 0..255 (255 / (2^depth - 1) per step).
          const uint32_t scale = 255u / ((1u << depth) - 1);
          UnpackRow(row, w, depth, [&](int32_t x, uint32_t v) { out[x] = v * scale * 0x010101u; });
        }
        break;
      default:  // RGB and RGB with alpha, 8 or 16 bits: the high byte of each sample
        for (int32_t x = 0; x < w; ++x) {
          const uint8_t* p = row + int64_t{x} * step;
          out[x] = (uint32_t{p[0]} << 16) | (uint32_t{p[sampleBytes]} << 8) | p[2 * sampleBytes];
        }
        break;
    }
  }
  Area->outputPlane = plane;
  return 1;
}

int PngAlphaToMask(uint8_t* mask, int64_t capacity) {
  if (!HoldsImage(Area) || !mask || !Area->alpha) return 0;
  const SPngWorkArea& a = *Area;
  const int32_t w = a.width;
  if (int64_t{w} * a.height > capacity) return 0;
  const int32_t sampleBytes = a.bitDepth == 16 ? 2 : 1;
  const int32_t step = a.samplesPerPixel * sampleBytes;
  const int32_t at = (a.samplesPerPixel - 1) * sampleBytes;
  for (int32_t y = 0; y < a.height; ++y) {
    const uint8_t* row = a.rowPointers[y] + at;
    uint8_t* out = mask + int64_t{y} * w;
    for (int32_t x = 0; x < w; ++x) out[x] = row[int64_t{x} * step];
  }
  return 1;
}

int PngPaletteToIndices(uint8_t* plane, int64_t capacity, uint32_t* palette) {
  if (!PngIsPalette8() || !plane) return 0;
  const SPngWorkArea& a = *Area;
  if (int64_t{a.width} * a.height > capacity) return 0;
  for (int32_t y = 0; y < a.height; ++y) {
    std::memcpy(plane + int64_t{y} * a.width, a.rowPointers[y], static_cast<size_t>(a.width));
  }
  if (palette) std::memcpy(palette, a.palette, sizeof a.palette);
  return 1;
}

void ReleasePngBody() {
  if (!Area) return;
  Area->valid = 0;
  Area->outputPlane = nullptr;
}

}  // namespace tsumugi
