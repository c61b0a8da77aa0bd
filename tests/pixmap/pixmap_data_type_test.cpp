#include "pixmap/pixmap_data_type.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/data_stream.h"
#include "pixmap/modules.h"
#include "pixmap/pixmap.h"
#include "tests/pixmap/pixmap_compare.h"
#include "tests/support/memory_stream.h"
#include "tests/support/temp_folder.h"

namespace {

using Bytes = std::vector<uint8_t>;

class PixmapDataTypeTest : public testing::Test {
 protected:
  void SetUp() override { InitPixmapModule(); }

  Bytes FileBytes() const {
    std::ifstream in(SystemPath(path_), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  // Must be declared before path_, whose initializer calls it; members are initialized in order of
  // declaration.
  TTempFolder temp_{"pixmap_record"};
  std::string path_ = temp_.File("record.bin");
};

// Appends the lowest byte first, so 5 becomes 5, 0, 0, 0. The cast to unsigned keeps the shifts
// well defined for negative sizes.
void PutInt32(Bytes& out, int32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// One encoded pixmap object: tag 1, the identifier line, then the given record.
Bytes Encoded(int32_t width, int32_t height, int32_t format, size_t pixelBytes) {
  // The hex escape ends at Q because Q is not a hex digit; an identifier beginning with A to F
  // would be swallowed into it.
  const std::string head = "\x01QVX.Pixmap.TPixmap\r\n";
  Bytes out(head.begin(), head.end());
  PutInt32(out, width);
  PutInt32(out, height);
  PutInt32(out, format);
  // A simple pattern that wraps at 256, so shifted or swapped rows show up.
  for (size_t i = 0; i < pixelBytes; ++i) out.push_back(static_cast<uint8_t>(i * 7));
  return out;
}

TRef<TObject> Decode(const Bytes& bytes, bool seekable = true) {
  return TDataStream::FromStream(MakeRef<TMemoryStream>(bytes, seekable))->DecodeObject();
}

TEST_F(PixmapDataTypeTest, IsRegisteredUnderItsIdentifier) {
  auto pixmap = AllocPixmap(1, 1, PIXFMT_I8, 4);
  ASSERT_FALSE(pixmap->GetDataType() == nullptr);
  EXPECT_TRUE(pixmap->GetDataType() == PixmapDataType());
  EXPECT_EQ(pixmap->GetDataType()->TypeId(), u"QVX.Pixmap.TPixmap");
  EXPECT_TRUE(FindDataType(u"QVX.Pixmap.TPixmap") == PixmapDataType());
}

// A window with padded rows goes out as tightly packed rows and comes back with the same size,
// format and pixels, its rows aligned to 4 bytes.
TEST_F(PixmapDataTypeTest, RoundTripThroughAnObjectFileKeepsSizeFormatAndPixels) {
  auto whole = AllocPixmap(9, 4, PIXFMT_RGB888, 8);
  for (int i = 0; i < whole->capacity; ++i) whole->pixels[i] = static_cast<uint8_t>(i * 13 + 1);
  // The window shares the rows of the larger pixmap: its own 15 bytes per row are followed by
  // bytes that must not reach the file.
  auto window = whole->SubWindow(2, 1, 5, 3);

  SaveObjectFile(window, Str("data::" + path_));
  const Bytes file = FileBytes();
  Bytes expected = Encoded(5, 3, PIXFMT_RGB888, 0);
  // PixelAddress(5, y) is one past the last pixel of the row and serves as the end of the range.
  for (int y = 0; y < 3; ++y)
    expected.insert(expected.end(), window->PixelAddress(0, y), window->PixelAddress(5, y));
  EXPECT_EQ(file, expected);

  auto back = LoadObjectFile(Str("data::" + path_)).As<TPixmap>();
  ASSERT_FALSE(back == nullptr);
  EXPECT_EQ(back->width, 5);
  EXPECT_EQ(back->height, 3);
  EXPECT_EQ(back->format, PIXFMT_RGB888);
  // 5 pixels of 3 bytes make 15, rounded up to 16; three such rows make the capacity of 48.
  EXPECT_EQ(back->pitch, 16);
  EXPECT_EQ(back->capacity, 48);
  for (int y = 0; y < 3; ++y) {
    EXPECT_TRUE(std::equal(window->PixelAddress(0, y), window->PixelAddress(5, y),
                           back->PixelAddress(0, y)))
        << y;
  }
}

TEST_F(PixmapDataTypeTest, TheSamePixmapTwiceIsABackReference) {
  auto pixmap = AllocPixmap(1, 1, PIXFMT_RGBA8888, 4);
  pixmap->SetPixel(0, 0, 0x11223344);
  // Saved and read before the same file is opened again for the two objects.
  const Bytes once = [&] {
    SaveObjectFile(pixmap, Str("data::" + path_));
    return FileBytes();
  }();
  auto stream = OpenForWriting(Str("data::" + path_));
  stream->EncodeObject(pixmap);
  stream->EncodeObject(pixmap);
  stream->CloseIO();
  Bytes twice = once;
  // The second object takes five bytes: the tag 255 and the int32 1, which refers back to the
  // first. The record is not repeated.
  twice.insert(twice.end(), {255, 1, 0, 0, 0});
  EXPECT_EQ(FileBytes(), twice);
}

TEST_F(PixmapDataTypeTest, AStreamWithoutALengthIsReadRowByRow) {
  const Bytes bytes = Encoded(3, 2, PIXFMT_BGRA8888, 24);
  auto pixmap = Decode(bytes, false).As<TPixmap>();
  ASSERT_FALSE(pixmap == nullptr);
  // 3 pixels of 4 bytes already end on a multiple of 4, so no padding is added.
  EXPECT_EQ(pixmap->pitch, 12);
  const size_t start = bytes.size() - 24;
  for (int y = 0; y < 2; ++y) {
    EXPECT_TRUE(std::equal(bytes.begin() + start + y * 12, bytes.begin() + start + y * 12 + 12,
                           pixmap->PixelAddress(0, y)));
  }
  // A width of 0 needs no pixel bytes, so a million rows are accepted although the stream ends
  // after the header.
  auto empty = Decode(Encoded(0, 1000000, PIXFMT_RGBA8888, 0)).As<TPixmap>();
  ASSERT_FALSE(empty == nullptr);
  EXPECT_EQ(empty->width, 0);
}

// Records that cannot be pixmaps are refused before anything is allocated for them.
TEST_F(PixmapDataTypeTest, MalformedRecordsAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool seekable;
  };
  // The sizes are picked around int32. (1 << 30) * 4 is 2^32, too wide even with no rows, and
  // 16384 * 65536 * 4 is 2^32 as well. 16000 * 16000 * 4 = 1024000000 does fit, so it must be
  // refused because the stream holds just 100 bytes. A 3x3 RGB888 image needs 27 bytes, one more
  // than the 26 given.
  const Case cases[] = {
      {"format 0", Encoded(1, 1, 0, 4), true},
      {"format 13", Encoded(1, 1, 13, 4), true},
      {"negative width", Encoded(-1, 1, PIXFMT_I8, 4), true},
      {"negative height", Encoded(1, -5, PIXFMT_I8, 4), true},
      {"rows wider than int32", Encoded(1 << 30, 0, PIXFMT_RGBA8888, 0), true},
      {"more than int32 bytes", Encoded(16384, 65536, PIXFMT_RGBA8888, 0), false},
      {"more than the stream holds", Encoded(16000, 16000, PIXFMT_RGBA8888, 100), true},
      {"cut short, length unknown", Encoded(16000, 16000, PIXFMT_RGBA8888, 100), false},
      {"last row cut short", Encoded(3, 3, PIXFMT_RGB888, 26), false},
      {"header cut short",
       [] {
         Bytes b = Encoded(3, 3, PIXFMT_RGB888, 0);
         // With no pixel bytes the format comes last, so this cuts that int32 in half.
         b.resize(b.size() - 2);
         return b;
       }(),
       true},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(Decode(c.bytes, c.seekable), TStreamFormatException) << c.what;
  }
}

}  // namespace
