#pragma once

#include <cstdint>

#include "core/data.h"
#include "pixmap/pixel_format.h"

// A rectangle of pixels in memory, in one pixel format, with an explicit row pitch. Row y starts
// at pixels + y * pitch; bytes between the end of a row's pixels and the next row mean nothing.
// Size and format never change once made; only the pixel bytes do. The operations check no
// coordinates: callers keep them inside the pixmap.
class TPixmap : public TData {
 public:
  TPixmap() = default;
  TPixmap(const TPixmap&) = delete;
  TPixmap& operator=(const TPixmap&) = delete;
  // Frees the pixel memory when this pixmap owns it (capacity 0 or more).
  ~TPixmap() override;

  // The pixmap data type registered at start-up.
  TRef<TDataType> GetDataType() const override;
  // Address of pixel (x, y).
  virtual uint8_t* PixelAddress(int x, int y) const;
  // A pixmap viewing a rectangle of this one: it shares the memory, and keeps this pixmap alive.
  virtual TRef<TPixmap> SubWindow(int x, int y, int w, int h);
  // A deep copy whose rows are aligned to 4 bytes, whatever the pitch of this one.
  virtual TRef<TPixmap> Duplicate();
  // Copies source into this pixmap with its top-left at (x, y), converting its format.
  virtual void PasteFrom(const TRef<TPixmap>& source, int x, int y);
  // A copy in another format, rows aligned to 4 bytes.
  virtual TRef<TPixmap> ToFormat(int newFormat);
  // Pixel (x, y) as a 32-bit ARGB colour, and its store.
  virtual uint32_t GetPixel(int x, int y);
  virtual void SetPixel(int x, int y, uint32_t argb);
  // A pixmap owning uninitialised memory; each row is padded to a multiple of align bytes (at
  // least 1).
  static TRef<TPixmap> Allocate(int w, int h, int fmt, int align);
  // A pixmap over memory the caller keeps and frees; nothing is copied.
  static TRef<TPixmap> WrapMemory(void* memory, int w, int h, int rowPitch, int fmt);
  // Every pixel set to argb. Colour 0 clears each row's pixel bytes, and no more.
  virtual void FillPixels(uint32_t argb);

  uint8_t* pixels = nullptr;  // pixel (0, 0)
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;     // bytes from the start of one row to the start of the next
  int32_t format = 0;    // PIXFMT_*
  int32_t capacity = 0;  // bytes owned at pixels; -1 when the memory belongs to someone else
  TRef<TObject> parent;  // the owner of the memory a window views; null otherwise

 private:
  void PasteRows(const TPixmap& source, int x, int y);
  int32_t RowBytes() const { return width * PIXFMT_BYTES[format]; }
};

// The operations above as free functions taking the pixmap first.
TRef<TPixmap> AllocPixmap(int width, int height, int format, int align);
TRef<TPixmap> WrapPixmapMemory(void* pixels, int width, int height, int pitch, int format);
TRef<TPixmap> DuplicatePixmap(const TRef<TPixmap>& pixmap);
TRef<TPixmap> ConvertPixmapFormat(const TRef<TPixmap>& pixmap, int format);
int GetPixmapWidth(const TRef<TPixmap>& pixmap);
int GetPixmapHeight(const TRef<TPixmap>& pixmap);
int GetPixmapPitch(const TRef<TPixmap>& pixmap);
int GetPixmapFormat(const TRef<TPixmap>& pixmap);
uint8_t* PixmapPixelAddress(const TRef<TPixmap>& pixmap, int x, int y);
TRef<TPixmap> PixmapSubWindow(const TRef<TPixmap>& pixmap, int x, int y, int w, int h);
uint32_t GetPixmapPixel(const TRef<TPixmap>& pixmap, int x, int y);
void SetPixmapPixel(const TRef<TPixmap>& pixmap, int x, int y, uint32_t argb);
void FillPixmap(const TRef<TPixmap>& pixmap, uint32_t argb);
