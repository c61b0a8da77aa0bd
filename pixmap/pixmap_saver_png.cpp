#include "pixmap/pixmap_saver_png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "core/text.h"
#include "core/warning.h"
#include "pixmap/pixel_conversion.h"

namespace {

// What the writing steps share with libpng's callbacks. libpng reports errors by longjmp, so
// this lives in the caller's frame and the function that calls setjmp holds nothing with a
// destructor.
struct PngWrite {
  TStream* stream = nullptr;
  // An error other than a stream failure, raised again once libpng has been left.
  std::exception_ptr error;
  std::string reason;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* write = static_cast<PngWrite*>(png_get_io_ptr(png));
  if (write && write->reason.empty()) write->reason = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng's write callback. No exception may cross libpng, so failures become png_error once
// the handler has finished.
void WriteToStream(png_structp png, png_bytep data, size_t length) {
  auto* write = static_cast<PngWrite*>(png_get_io_ptr(png));
  bool complete = false;
  try {
    size_t done = 0;
    while (done < length) {
      const auto n = static_cast<int32_t>(std::min<size_t>(length - done, 1 << 30));
      write->stream->WriteBlock(data + done, n);
      done += static_cast<size_t>(n);
    }
    complete = true;
  } catch (const TStreamException&) {
    complete = false;
  } catch (...) {
    write->error = std::current_exception();
  }
  if (!complete) {
    write->reason = "write failed";
    png_error(png, "write failed");
  }
}

void FlushStream(png_structp png) {
  auto* write = static_cast<PngWrite*>(png_get_io_ptr(png));
  try {
    write->stream->FlushWrites();
  } catch (const TStreamException&) {
    write->reason = "write failed";
  } catch (...) {
    write->error = std::current_exception();
  }
  if (!write->reason.empty() || write->error) png_error(png, "write failed");
}

// The PNG colour type that holds every pixel of a format without loss.
int ColourTypeFor(int format) {
  switch (format) {
    case PIXFMT_I8:
    case PIXFMT_LUMINANCE8:
      return PNG_COLOR_TYPE_GRAY;
    case PIXFMT_A8:
    case PIXFMT_ALPHA8:
    case PIXFMT_INTENSITY8:
      return PNG_COLOR_TYPE_GRAY_ALPHA;
    case PIXFMT_RGBA8888:
    case PIXFMT_BGRA8888:
      return PNG_COLOR_TYPE_RGB_ALPHA;
    default:
      return PNG_COLOR_TYPE_RGB;
  }
}

// One row of the pixmap in the PNG's layout, through RGBA so every format takes one path.
void PackRow(const TPixmap& pixmap, int y, int colourType, uint8_t* rgba, uint8_t* out) {
  ExpandToRGBA(pixmap.PixelAddress(0, y), rgba, pixmap.format, pixmap.width);
  const int n = pixmap.width;
  switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
      for (int i = 0; i < n; ++i) out[i] = rgba[4 * i];
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      for (int i = 0; i < n; ++i) {
        out[2 * i] = rgba[4 * i];
        out[2 * i + 1] = rgba[4 * i + 3];
      }
      break;
    case PNG_COLOR_TYPE_RGB:
      for (int i = 0; i < n; ++i) {
        out[3 * i] = rgba[4 * i];
        out[3 * i + 1] = rgba[4 * i + 1];
        out[3 * i + 2] = rgba[4 * i + 2];
      }
      break;
    default:
      std::memcpy(out, rgba, static_cast<size_t>(n) * 4);
      break;
  }
}

// Header, rows and end. rgba and row hold one row each. False on any libpng error.
bool WriteImage(png_structp png, png_infop info, const TPixmap& pixmap, int compression,
                uint8_t* rgba, uint8_t* row) {
  if (setjmp(png_jmpbuf(png))) return false;
  const int colourType = ColourTypeFor(pixmap.format);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixmap.width),
               static_cast<png_uint_32>(pixmap.height), 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (compression >= 0 && compression <= 9) png_set_compression_level(png, compression);
  png_write_info(png, info);
  for (int y = 0; y < pixmap.height; ++y) {
    PackRow(pixmap, y, colourType, rgba, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  return true;
}

// Owns libpng's write and info structures.
class PngEncoder {
 public:
  PngEncoder() {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png_) info_ = png_create_info_struct(png_);
  }
  ~PngEncoder() { png_destroy_write_struct(&png_, &info_); }
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

int Fail(const TRef<TObject>& url, const char* reason) {
  std::string name = url ? StringToBytes(url->ToString()) : std::string("(null)");
  // A hostile name cannot flood the terminal.
  if (name.size() > 300) name = name.substr(0, 300) + "...";
  WriteWarning("cannot save picture \"" + name + "\": " + reason);
  return 0;
}

}  // namespace

int SavePixmapPNG(const TRef<TPixmap>& pixmap, const TRef<TObject>& url, int compression) {
  if (!pixmap) return Fail(url, "no pixmap");
  if (pixmap->format < 1 || pixmap->format > 12 || pixmap->width < 1 || pixmap->height < 1) {
    return Fail(url, "the pixmap has no pixels");
  }
  TRef<TStream> stream = OpenForWriting(url);
  if (!stream) return Fail(url, "it does not open for writing");

  PngWrite write;
  write.stream = stream.Get();
  bool written = false;
  {
    PngEncoder encoder;
    if (encoder.info()) {
      png_set_write_fn(encoder.png(), &write, WriteToStream, FlushStream);
      std::vector<uint8_t> rgba(static_cast<size_t>(pixmap->width) * 4);
      std::vector<uint8_t> row(static_cast<size_t>(pixmap->width) * 4);
      written =
          WriteImage(encoder.png(), encoder.info(), *pixmap, compression, rgba.data(), row.data());
    } else {
      write.reason = "out of memory";
    }
  }
  try {
    stream->CloseIO();
  } catch (const TStreamException&) {
    if (written) write.reason = "closing the stream failed";
    written = false;
  }
  if (write.error) std::rethrow_exception(write.error);
  if (!written) return Fail(url, write.reason.empty() ? "write failed" : write.reason.c_str());
  return 1;
}

int SavePixmapPNG(const TRef<TPixmap>& pixmap, const TString& url, int compression) {
  return SavePixmapPNG(pixmap, MakeRef<TStringObject>(url), compression);
}
