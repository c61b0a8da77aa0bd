/*
 * Covers the pixmap itself: how rows are laid out, who owns the pixel memory, and how filling,
 * pasting, copying and converting treat it. A pixmap either owns its buffer or borrows it, from
 * wrapped memory or from a parent it keeps alive, and then has a capacity of -1. Many tests work
 * on a window narrower than its parent and check the bytes around it, since an operation that took
 * the pitch for the width would damage them. The free functions are exercised next to the methods
 * they correspond to.
 */
#include "pixmap/pixmap.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "core/exceptions.h"
#include "tests/pixmap/pixmap_compare.h"

namespace {

TEST(Pixmap, FreshPixmapHasEveryFieldZero) {
  TPixmap pixmap;
  EXPECT_EQ(pixmap.pixels, nullptr);
  // The OR of the fields is zero only if each of them is.
  EXPECT_EQ(pixmap.width | pixmap.height | pixmap.pitch | pixmap.format | pixmap.capacity, 0);
  EXPECT_TRUE(pixmap.parent == nullptr);
}

TEST(Pixmap, AllocateRoundsEachRowUpToTheAlignment) {
  struct Case {
    int width, height, format, align, pitch;
  };
  // Five RGB pixels take 15 bytes, which alignment 4 raises to 16 and alignment 1 leaves alone;
  // three RGBA pixels take 12, raised to 16 by alignment 8. A width of 0 is allowed and gives a
  // pitch and capacity of 0.
  const Case cases[] = {
      {5, 2, PIXFMT_RGB888, 4, 16}, {5, 2, PIXFMT_RGB888, 1, 15},   {3, 3, PIXFMT_I8, 4, 4},
      {4, 1, PIXFMT_I8, 4, 4},      {3, 2, PIXFMT_RGBA8888, 8, 16}, {0, 5, PIXFMT_RGBA8888, 4, 0},
  };
  for (const Case& c : cases) {
    auto p = AllocPixmap(c.width, c.height, c.format, c.align);
    EXPECT_EQ(p->pitch, c.pitch) << c.width << " " << c.format << " " << c.align;
    EXPECT_EQ(p->capacity, c.pitch * c.height);
    EXPECT_EQ(p->width, c.width);
    EXPECT_EQ(p->height, c.height);
    EXPECT_EQ(p->format, c.format);
    EXPECT_TRUE(p->parent == nullptr);
  }
}

TEST(Pixmap, WrappedMemoryIsUsedInPlaceAndNeverFreed) {
  std::vector<uint8_t> memory(6 * 2, 0);
  {
    auto p = WrapPixmapMemory(memory.data(), 2, 2, 6, PIXFMT_RGB888);
    EXPECT_EQ(p->capacity, -1);
    EXPECT_EQ(p->pixels, memory.data());
    p->SetPixel(1, 1, 0xFF102030);
  }
  // Pixel (1, 1) starts at 1 * 6 + 1 * 3 = 9 and is stored red first. The pixmap is already gone
  // here, so the block before also shows that its release left the memory alone.
  EXPECT_EQ(memory[9], 0x10);
  EXPECT_EQ(memory[10], 0x20);
  EXPECT_EQ(memory[11], 0x30);
}

TEST(Pixmap, PixelAddressFollowsPitchAndPixelSize) {
  auto p = AllocPixmap(5, 3, PIXFMT_RGB888, 4);
  // Row 1 starts after a pitch of 16, not after 15 bytes of pixels, and two pixels of 3 bytes make
  // 6.
  EXPECT_EQ(p->PixelAddress(2, 1), p->pixels + 16 + 6);
  EXPECT_EQ(PixmapPixelAddress(p, 4, 2), p->pixels + 32 + 12);
  EXPECT_EQ(GetPixmapWidth(p), 5);
  EXPECT_EQ(GetPixmapHeight(p), 3);
  EXPECT_EQ(GetPixmapPitch(p), 16);
  EXPECT_EQ(GetPixmapFormat(p), PIXFMT_RGB888);
}

TEST(Pixmap, WindowSharesMemoryAndKeepsItsParentAlive) {
  auto parent = AllocPixmap(4, 4, PIXFMT_RGBA8888, 4);
  parent->FillPixels(0xFF000000);
  // A plain pointer adds no reference, so the count can be read after the parent variable has let
  // go.
  TPixmap* raw = parent.Get();
  auto window = PixmapSubWindow(parent, 1, 2, 2, 2);
  EXPECT_EQ(window->capacity, -1);
  EXPECT_EQ(window->pitch, parent->pitch);
  EXPECT_EQ(window->pixels, parent->PixelAddress(1, 2));
  EXPECT_TRUE(window->parent == parent);

  window->SetPixel(1, 1, 0xFFABCDEF);
  // (1, 1) in the window is (1 + 1, 2 + 1) in the parent.
  EXPECT_EQ(parent->GetPixel(2, 3), 0xFFABCDEFu);

  // Releasing a window frees nothing: the parent's pixels stay usable.
  { auto whole = PixmapSubWindow(parent, 0, 0, 4, 4); }
  EXPECT_EQ(parent->GetPixel(2, 3), 0xFFABCDEFu);

  parent = nullptr;
  EXPECT_EQ(raw->RefCount(), 1);  // held by the window alone
  window->SetPixel(0, 0, 0xFF010203);
  EXPECT_EQ(raw->GetPixel(1, 2), 0xFF010203u);
}

TEST(Pixmap, DuplicateOfANarrowWindowUsesTheFourByteRule) {
  std::vector<uint8_t> memory(100 * 3);
  // The values wrap to 0 after 255, which does no harm because the copy is compared with this same
  // memory.
  std::iota(memory.begin(), memory.end(), 0);
  auto wide = WrapPixmapMemory(memory.data(), 100, 3, 100, PIXFMT_I8);
  auto copy = DuplicatePixmap(wide->SubWindow(10, 0, 3, 3));
  // The copy does not inherit the pitch of 100. Its 3-byte rows are rounded up to 4, and three of
  // them make 12.
  EXPECT_EQ(copy->pitch, 4);
  EXPECT_EQ(copy->capacity, 12);
  EXPECT_TRUE(copy->parent == nullptr);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(*copy->PixelAddress(x, y), memory[y * 100 + 10 + x]);
  }
}

TEST(Pixmap, FillWithZeroOnANarrowWindowLeavesTheBytesBesideIt) {
  for (int format : {PIXFMT_I8, PIXFMT_RGB888, PIXFMT_RGBA8888}) {
    auto parent = AllocPixmap(6, 3, format, 4);
    std::fill(parent->pixels, parent->pixels + parent->capacity, 0x77);
    PixmapSubWindow(parent, 2, 1, 3, 2)->FillPixels(0);
    const int bpp = PIXFMT_BYTES[format];
    for (int y = 0; y < 3; ++y) {
      for (int i = 0; i < parent->pitch; ++i) {
        // The window covers columns 2 to 4 of rows 1 and 2. In RGB888 that is bytes 6 to 14 of a
        // 20-byte row. i runs over the whole pitch, so the padding is checked as well.
        const bool inside = y >= 1 && i >= 2 * bpp && i < 5 * bpp;
        EXPECT_EQ(parent->pixels[y * parent->pitch + i], inside ? 0 : 0x77)
            << "format " << format << " row " << y << " byte " << i;
      }
    }
  }
}

TEST(Pixmap, FillWithZeroClearsAContiguousPixmapCompletely) {
  // Four pixels of 4 bytes fill the pitch of 16 exactly, so the rows join without gaps and the
  // whole buffer has to become zero.
  auto p = AllocPixmap(4, 3, PIXFMT_BGRA8888, 4);
  std::fill(p->pixels, p->pixels + p->capacity, 0x55);
  FillPixmap(p, 0);
  EXPECT_TRUE(std::all_of(p->pixels, p->pixels + p->capacity, [](uint8_t b) { return b == 0; }));
}

TEST(Pixmap, FillWithAColourStoresItInEveryPixelOfEveryFormat) {
  struct Case {
    int format;
    uint32_t readBack;
  };
  // I8 stores the average of the channels: (0x10 + 0xA0 + 0x60) / 3 = 90.67, cut to 0x5A. A8 keeps
  // only alpha and reads back white, and the 24-bit formats read back opaque.
  const Case cases[] = {
      {PIXFMT_I8, 0xFF5A5A5A},     {PIXFMT_A8, 0x80FFFFFF},       {PIXFMT_BGR888, 0xFF10A060},
      {PIXFMT_RGB888, 0xFF10A060}, {PIXFMT_BGRA8888, 0x8010A060}, {PIXFMT_RGBA8888, 0x8010A060},
  };
  for (const Case& c : cases) {
    auto parent = AllocPixmap(7, 4, c.format, 4);
    std::fill(parent->pixels, parent->pixels + parent->capacity, 0x33);
    auto window = parent->SubWindow(1, 1, 5, 2);
    window->FillPixels(0x8010A060);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 7; ++x) {
        const bool inside = x >= 1 && x < 6 && y >= 1 && y < 3;
        const uint32_t untouched = parent->GetPixel(x, y);
        if (inside) {
          EXPECT_EQ(parent->GetPixel(x, y), c.readBack) << c.format << " " << x << "," << y;
        } else {
          // Four bytes are enough for the widest format in the table. Reading them through the
          // same format gives the colour an untouched pixel must still have.
          uint8_t filler[4] = {0x33, 0x33, 0x33, 0x33};
          EXPECT_EQ(untouched, LoadPixelColour(filler, c.format)) << c.format;
        }
      }
    }
  }
  // Filling these formats with a nonzero colour is expected to leave their bytes as they were. The
  // loop needs their constants to be consecutive.
  for (int format = PIXFMT_RED8; format <= PIXFMT_LUMINANCE8; ++format) {
    auto p = AllocPixmap(3, 2, format, 4);
    std::fill(p->pixels, p->pixels + p->capacity, 0x33);
    p->FillPixels(0xFFFFFFFF);
    EXPECT_TRUE(std::all_of(p->pixels, p->pixels + p->capacity, [](uint8_t b) {
      return b == 0x33;
    })) << format;
  }
}

TEST(Pixmap, PasteConvertsIntoTheTargetAtAnOffset) {
  auto target = AllocPixmap(4, 3, PIXFMT_BGR888, 4);
  target->FillPixels(0xFF000000);
  auto source = PixmapFromRGBA(2, 2, PIXFMT_I8,
                               {10, 10, 10, 255, 20, 20, 20, 255,  //
                                30, 30, 30, 255, 40, 40, 40, 255});
  // The source ends exactly at the target's right and bottom edges, columns 2 to 3 and rows 1 to
  // 2. Each grey value is spread over all three channels on the way.
  target->PasteFrom(source, 2, 1);
  auto expected = PixmapFromRGBA(4, 3, PIXFMT_RGBA8888,
                                 {0, 0, 0, 255, 0, 0, 0, 255, 0,  0,  0,  255, 0,  0,  0,  255,
                                  0, 0, 0, 255, 0, 0, 0, 255, 10, 10, 10, 255, 20, 20, 20, 255,
                                  0, 0, 0, 255, 0, 0, 0, 255, 30, 30, 30, 255, 40, 40, 40, 255});
  EXPECT_TRUE(SamePixels(target, expected, "paste"));
}

TEST(Pixmap, ToFormatConvertsEveryRowIntoAFreshAlignedPixmap) {
  std::vector<uint8_t> memory(3 * 10, 0);
  // Rows use 9 of 10 bytes, a pitch that AllocPixmap with alignment 4 would not produce, so the
  // conversion has to step source and target separately.
  auto source = WrapPixmapMemory(memory.data(), 3, 3, 10, PIXFMT_RGB888);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) source->SetPixel(x, y, 0xFF000000u | (x * 40 + y) << 16 | 0x0807);
  }
  auto converted = ConvertPixmapFormat(source, PIXFMT_BGRA8888);
  EXPECT_EQ(converted->format, PIXFMT_BGRA8888);
  EXPECT_EQ(converted->pitch, 12);
  EXPECT_TRUE(SamePixels(converted, source, "to-format"));
  auto same = source->ToFormat(PIXFMT_RGB888);
  // Converting to the same format still gives a fresh layout: 9 bytes are rounded up to 12 and the
  // source's pitch of 10 is not kept.
  EXPECT_EQ(same->pitch, 12);
  EXPECT_TRUE(SamePixels(same, source, "to-same-format"));
}

TEST(Pixmap, FreeFunctionsRaiseOnANullPixmap) {
  TRef<TPixmap> none;
  EXPECT_THROW(GetPixmapWidth(none), TRuntimeException);
  EXPECT_THROW(DuplicatePixmap(none), TRuntimeException);
  auto p = AllocPixmap(1, 1, PIXFMT_I8, 4);
  // Here the target exists and the source is null, which must raise the same exception.
  EXPECT_THROW(p->PasteFrom(none, 0, 0), TRuntimeException);
}

}  // namespace
