#include "pixmap/pixmap_loader_png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <exception>
#include <vector>

namespace {

// Larger pictures are refused before anything is allocated for them, so a small file that
// claims a huge size cannot exhaust memory.
constexpr png_uint_32 kMaxSide = 16384;

// What the decoding steps share with libpng's callbacks. libpng reports errors by longjmp, so
// this lives in the caller's frame and the functions that call setjmp hold nothing with a
// destructor.
struct PngRead {
  TStream* stream = nullptr;
  // An error other than a stream failure, raised again once libpng has been left.
  std::exception_ptr error;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int format = 0;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng's read callback: exactly length bytes, or a libpng error. No exception may cross
// libpng, so failures are turned into png_error once the handler has finished.
void ReadFromStream(png_structp png, png_bytep data, size_t length) {
  auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
  bool complete = false;
  try {
    size_t done = 0;
    while (done < length && !read->stream->AtEnd()) {
      const auto want = static_cast<int32_t>(std::min<size_t>(length - done, 1 << 30));
      const int32_t n = read->stream->ReadSome(data + done, want);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    complete = done == length;
  } catch (const TStreamException&) {
    complete = false;
  } catch (...) {
    read->error = std::current_exception();
  }
  if (!complete) png_error(png, "read failed");
}

// Reads the header and asks libpng for 8-bit RGB or RGBA rows. False on any libpng error.
bool ReadHeader(png_structp png, png_infop info, PngRead* read) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_sig_bytes(png, 8);
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  const int colourType = png_get_color_type(png, info);
  const bool alpha =
      (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  // Palette to RGB, grey below 8 bits to 8, a transparent colour to an alpha channel.
  png_set_expand(png);
  png_set_scale_16(png);
  if ((colourType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  read->width = png_get_image_width(png, info);
  read->height = png_get_image_height(png, info);
  read->format = alpha ? PIXFMT_RGBA8888 : PIXFMT_RGB888;
  return png_get_rowbytes(png, info) == size_t{read->width} * PIXFMT_BYTES[read->format];
}

// Decodes every row into place and reads up to the end of the file. False on any libpng error.
bool ReadRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  return true;
}

// Owns libpng's read and info structures.
class PngDecoder {
 public:
  PngDecoder() {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~PngDecoder() { png_destroy_read_struct(&png_, &info_, nullptr); }
  PngDecoder(const PngDecoder&) = delete;
  PngDecoder& operator=(const PngDecoder&) = delete;

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

}  // namespace

TRef<TPixmap> TPixmapLoaderPNG::TryLoad(const TRef<TStream>& stream) {
  png_byte signature[8] = {};
  stream->ReadBlock(signature, 8);
  if (png_sig_cmp(signature, 0, 8) != 0) return nullptr;

  PngDecoder decoder;
  if (!decoder.info()) return nullptr;
  PngRead read;
  read.stream = stream.Get();
  png_set_read_fn(decoder.png(), &read, ReadFromStream);

  TRef<TPixmap> pixmap;
  if (ReadHeader(decoder.png(), decoder.info(), &read)) {
    pixmap = TPixmap::Allocate(static_cast<int>(read.width), static_cast<int>(read.height),
                               read.format, 4);
    std::vector<png_bytep> rows(read.height);
    for (png_uint_32 y = 0; y < read.height; ++y) rows[y] = pixmap->PixelAddress(0, y);
    if (!ReadRows(decoder.png(), rows.data())) pixmap = nullptr;
  }
  if (read.error) std::rethrow_exception(read.error);
  return pixmap;
}
