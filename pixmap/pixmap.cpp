/*
 * Manages the memory behind pixmaps: allocating or wrapping it, addressing pixels in it, and
 * copying, converting and filling them. Duplicates and format changes both go through ToFormat,
 * which allocates a new pixmap and has PasteRows convert into it. The sign of capacity records who
 * owns the memory, and the destructor acts on it. The free functions at the end forward to the
 * methods or read the fields.
 */
#include "pixmap/pixmap.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "pixmap/pixel_conversion.h"

// A default-made pixmap has capacity 0 and null pixels, which free accepts; wrapped memory carries
// -1 and is left to its owner.
TPixmap::~TPixmap() {
  if (capacity >= 0) std::free(pixels);
}

// With a pitch of 16 and 3 bytes per pixel, (2, 1) lies 16 + 6 = 22 bytes in.
uint8_t* TPixmap::PixelAddress(int x, int y) const {
  return pixels + static_cast<ptrdiff_t>(y) * pitch +
         static_cast<ptrdiff_t>(x) * PIXFMT_BYTES[format];
}

TRef<TPixmap> TPixmap::SubWindow(int x, int y, int w, int h) {
  // Keeping this pixmap's pitch makes each row step skip the pixels outside the window.
  TRef<TPixmap> window = WrapMemory(PixelAddress(x, y), w, h, pitch, format);
  window->parent = TRef<TObject>(this);
  return window;
}

TRef<TPixmap> TPixmap::Duplicate() {
  return ToFormat(format);
}

void TPixmap::PasteFrom(const TRef<TPixmap>& source, int x, int y) {
  PasteRows(*source, x, y);
}

void TPixmap::PasteRows(const TPixmap& source, int x, int y) {
  // Goes row by row because the two pitches may differ. Nothing is clipped, so the source must fit
  // at (x, y).
  for (int i = 0; i < source.height; ++i) {
    ConvertPixelRun(source.PixelAddress(0, i), source.format, PixelAddress(x, y + i), format,
                    source.width);
  }
}

TRef<TPixmap> TPixmap::ToFormat(int newFormat) {
  TRef<TPixmap> copy = Allocate(width, height, newFormat, 4);
  copy->PasteRows(*this, 0, 0);
  return copy;
}

uint32_t TPixmap::GetPixel(int x, int y) {
  return LoadPixelColour(PixelAddress(x, y), format);
}

void TPixmap::SetPixel(int x, int y, uint32_t argb) {
  StorePixelColour(PixelAddress(x, y), format, argb);
}

TRef<TPixmap> TPixmap::Allocate(int w, int h, int fmt, int align) {
  auto pixmap = MakeRef<TPixmap>();
  pixmap->width = w;
  pixmap->height = h;
  pixmap->format = fmt;
  // Rounds up to a multiple of align: 5 pixels of 3 bytes take 15 bytes, and (15 + 3) / 4 * 4
  // gives 16.
  pixmap->pitch = (w * PIXFMT_BYTES[fmt] + align - 1) / align * align;
  const size_t bytes = static_cast<size_t>(pixmap->pitch) * h;
  pixmap->pixels = static_cast<uint8_t*>(std::malloc(bytes));
  // malloc may return null for zero bytes, so null is a failure only when bytes were asked for.
  if (!pixmap->pixels && bytes > 0) throw std::bad_alloc();
  pixmap->capacity = static_cast<int32_t>(bytes);
  return pixmap;
}

TRef<TPixmap> TPixmap::WrapMemory(void* memory, int w, int h, int rowPitch, int fmt) {
  auto pixmap = MakeRef<TPixmap>();
  pixmap->pixels = static_cast<uint8_t*>(memory);
  pixmap->width = w;
  pixmap->height = h;
  pixmap->pitch = rowPitch;
  pixmap->format = fmt;
  pixmap->capacity = -1;
  return pixmap;
}

void TPixmap::FillPixels(uint32_t argb) {
  const int32_t rowBytes = RowBytes();
  if (height <= 0 || rowBytes <= 0) return;
  // Without padding the rows form one block. A window narrower than its parent has a larger pitch,
  // and a single memset there would clear its neighbours' pixels.
  if (argb == 0 && rowBytes == pitch) {
    std::memset(pixels, 0, static_cast<size_t>(pitch) * height);
    return;
  }
  if (argb == 0) {
    for (int y = 0; y < height; ++y) std::memset(PixelAddress(0, y), 0, rowBytes);
    return;
  }
  // The single-channel formats take no colour.
  if (format > PIXFMT_RGBA8888) return;
  // The first row pixel by pixel, the others copied from it.
  const int bpp = PIXFMT_BYTES[format];
  uint8_t pixel[4];
  StorePixelColour(pixel, format, argb);
  for (int x = 0; x < width; ++x) std::memcpy(pixels + x * bpp, pixel, bpp);
  // Copies rowBytes, not pitch, so padding or a parent's pixels beside a window stay untouched.
  for (int y = 1; y < height; ++y) std::memcpy(PixelAddress(0, y), pixels, rowBytes);
}

TRef<TPixmap> AllocPixmap(int width, int height, int format, int align) {
  return TPixmap::Allocate(width, height, format, align);
}

TRef<TPixmap> WrapPixmapMemory(void* pixels, int width, int height, int pitch, int format) {
  return TPixmap::WrapMemory(pixels, width, height, pitch, format);
}

// Duplicate is virtual, so a subclass's override decides how the copy is made.
TRef<TPixmap> DuplicatePixmap(const TRef<TPixmap>& pixmap) {
  return pixmap->Duplicate();
}

TRef<TPixmap> ConvertPixmapFormat(const TRef<TPixmap>& pixmap, int format) {
  return pixmap->ToFormat(format);
}

int GetPixmapWidth(const TRef<TPixmap>& pixmap) {
  return pixmap->width;
}

int GetPixmapHeight(const TRef<TPixmap>& pixmap) {
  return pixmap->height;
}

int GetPixmapPitch(const TRef<TPixmap>& pixmap) {
  return pixmap->pitch;
}

int GetPixmapFormat(const TRef<TPixmap>& pixmap) {
  return pixmap->format;
}

uint8_t* PixmapPixelAddress(const TRef<TPixmap>& pixmap, int x, int y) {
  return pixmap->PixelAddress(x, y);
}

TRef<TPixmap> PixmapSubWindow(const TRef<TPixmap>& pixmap, int x, int y, int w, int h) {
  return pixmap->SubWindow(x, y, w, h);
}

uint32_t GetPixmapPixel(const TRef<TPixmap>& pixmap, int x, int y) {
  return pixmap->GetPixel(x, y);
}

void SetPixmapPixel(const TRef<TPixmap>& pixmap, int x, int y, uint32_t argb) {
  pixmap->SetPixel(x, y, argb);
}

void FillPixmap(const TRef<TPixmap>& pixmap, uint32_t argb) {
  pixmap->FillPixels(argb);
}
