#include "pixmap/pixmap_saver_png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/bank_stream.h"
#include "pixmap/modules.h"
#include "pixmap/pixmap_loader_png.h"
#include "tests/pixmap/pixmap_compare.h"
#include "tests/support/image_magick.h"
#include "tests/support/memory_stream.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Odd sizes leave padding in the rows: seven RGB pixels take 21 bytes of a 24-byte pitch, so a
// saver that ignored the pitch would shift every row after the first.
constexpr int kWidth = 7, kHeight = 5;

// Every byte of every pixel different from its neighbours, whatever the format.
TRef<TPixmap> Pattern(int format, int width = kWidth, int height = kHeight) {
  auto pixmap = AllocPixmap(width, height, format, 4);
  for (int y = 0; y < height; ++y) {
    uint8_t* row = pixmap->PixelAddress(0, y);
    // i counts bytes, not pixels, and stops before the row padding. In RGB888 the second pixel of
    // row 0 holds 116, 153, 190.
    for (int i = 0; i < width * PIXFMT_BYTES[format]; ++i) row[i] = uint8_t(i * 37 + y * 101 + 5);
  }
  return pixmap;
}

// The PNG loader asked directly: other tests in this binary register loaders of their own that
// come first in the loader list.
TRef<TPixmap> LoadPng(const TRef<TObject>& url) {
  static const TRef<TPixmapLoaderPNG> loader = MakeRef<TPixmapLoaderPNG>();
  TRef<TStream> stream = OpenForReading(url);
  if (!stream) return nullptr;
  // The stream is read from where it stands, as nothing here rewinds it. A caller that has just
  // written to a stream has to seek back first.
  TRef<TPixmap> pixmap = loader->TryLoad(stream);
  stream->CloseIO();
  return pixmap;
}
TRef<TPixmap> LoadPng(const std::string& path) {
  return LoadPng(MakeRef<TStringObject>(Str(path)));
}

// A stream that accepts limit bytes and then refuses every write.
class TFailingStream : public TStream {
 public:
  explicit TFailingStream(int32_t limit) : limit_(limit) {}
  int32_t WriteSome(const void*, int32_t count) override {
    // written_ never exceeds limit_. With a limit of 5, an 8-byte write is accepted for 5 bytes,
    // and each later one answers 0. The data itself is thrown away.
    const int32_t n = std::min(count, limit_ - written_);
    written_ += n;
    return n;
  }
  void CloseIO() override { closed = true; }
  bool closed = false;

 private:
  int32_t limit_;
  int32_t written_ = 0;
};

class PngSaverTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InitPixmapModule(); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  Bytes Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  // Runs ImageMagick's convert in the fixture folder.
  void Convert(const std::vector<std::string>& args) const {
    ChildResult r = RunImageMagick(args, dir_.string());
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

  TTempFolder temp_{"pixmap_png_save"};
  fs::path dir_ = temp_.Path();
};

// Bit depth and colour type from a PNG's header.
std::string HeaderOf(const Bytes& png) {
  // Reading index 25 needs 26 bytes. A shorter file gives a text that matches no expected header,
  // so the test fails with a readable message.
  if (png.size() < 26) return "short";
  return std::to_string(png[24]) + "/" + std::to_string(png[25]);
}

// The tests with ImageMagick, on the systems where it runs.
class PngSaverImageMagickTest : public PngSaverTest {
 protected:
  void SetUp() override {
    if (!ImageMagickRunsHere()) GTEST_SKIP() << "ImageMagick's convert runs on Linux only";
  }
};

TEST_F(PngSaverImageMagickTest, EveryFormatRoundTripsAndImageMagickReadsTheSamePixels) {
  struct Case {
    int format;
    const char* header;  // bit depth / PNG colour type
  };
  // Plain grey formats become colour type 0, and those carrying alpha or intensity become grey
  // with alpha, type 4. RED8, GREEN8 and BLUE8 need full RGB, because PNG has no type for a single
  // colour channel.
  const Case cases[] = {
      {PIXFMT_I8, "8/0"},     {PIXFMT_A8, "8/4"},         {PIXFMT_BGR888, "8/2"},
      {PIXFMT_RGB888, "8/2"}, {PIXFMT_BGRA8888, "8/6"},   {PIXFMT_RGBA8888, "8/6"},
      {PIXFMT_RED8, "8/2"},   {PIXFMT_GREEN8, "8/2"},     {PIXFMT_BLUE8, "8/2"},
      {PIXFMT_ALPHA8, "8/4"}, {PIXFMT_INTENSITY8, "8/4"}, {PIXFMT_LUMINANCE8, "8/0"},
  };
  for (const Case& c : cases) {
    const std::string name = "format" + std::to_string(c.format);
    SCOPED_TRACE(name);
    auto original = Pattern(c.format);
    // Converted before the save, so a save that changed its input would show up as a difference.
    const auto expected = ConvertPixmapFormat(original, PIXFMT_RGBA8888);
    ASSERT_EQ(SavePixmapPNG(original, Str(Path(name + ".png")), 6), 1);
    EXPECT_EQ(HeaderOf(Read(name + ".png")), c.header);

    auto loaded = LoadPng(Path(name + ".png"));
    ASSERT_FALSE(loaded == nullptr);
    EXPECT_TRUE(
        SamePixels(ConvertPixmapFormat(loaded, PIXFMT_RGBA8888), expected, "png-save-" + name));

    // ImageMagick decodes the file on its own; it must see the same RGBA bytes.
    ASSERT_NO_FATAL_FAILURE(Convert({name + ".png", "-depth", "8", "rgba:" + name + ".rgba"}));
    Bytes theirs = Read(name + ".rgba");
    // 7 * 5 * 4 = 140 bytes. The check comes first because the wrapper below trusts the size it is
    // given and would read past a shorter buffer.
    ASSERT_EQ(theirs.size(), size_t{kWidth * kHeight * 4});
    auto decoded = WrapPixmapMemory(theirs.data(), kWidth, kHeight, kWidth * 4, PIXFMT_RGBA8888);
    EXPECT_TRUE(SamePixels(decoded, expected, "png-save-magick-" + name));
  }
}

TEST_F(PngSaverTest, SavesOnlyTheRectangleOfASubWindow) {
  auto whole = Pattern(PIXFMT_RGB888, 20, 9);
  // Each row of the window is 33 bytes inside a parent pitch of 60, starting 9 bytes in. The saver
  // has to take the width from the window and the step from the pitch.
  auto window = PixmapSubWindow(whole, 3, 2, 11, 4);
  ASSERT_EQ(SavePixmapPNG(window, Str(Path("window.png"))), 1);
  auto loaded = LoadPng(Path("window.png"));
  ASSERT_FALSE(loaded == nullptr);
  EXPECT_TRUE(SamePixels(loaded, window, "png-save-window"));
}

TEST_F(PngSaverTest, CompressionLevelChangesTheSizeNotThePixels) {
  // Smooth gradients compress well, so level 0 (stored) is clearly bigger than level 9.
  auto pixmap = AllocPixmap(64, 64, PIXFMT_RGBA8888, 4);
  for (int y = 0; y < 64; ++y) {
    // Green reaches 63 * 4 = 252 and blue 63, so neither spills into the next channel.
    for (int x = 0; x < 64; ++x) pixmap->SetPixel(x, y, 0xFF000000u | uint32_t(x * 4) << 8 | y);
  }
  ASSERT_EQ(SavePixmapPNG(pixmap, Str(Path("stored.png")), 0), 1);
  ASSERT_EQ(SavePixmapPNG(pixmap, Str(Path("small.png")), 9), 1);
  ASSERT_EQ(SavePixmapPNG(pixmap, Str(Path("default.png")), -1), 1);
  // Level 0 stores the 16384 pixel bytes as they are, and the filter bytes and chunk headers come
  // on top.
  EXPECT_GT(Read("stored.png").size(), size_t{64 * 64 * 4});
  EXPECT_LT(Read("small.png").size(), Read("stored.png").size() / 4);
  for (const char* name : {"stored.png", "small.png", "default.png"}) {
    auto loaded = LoadPng(Path(name));
    ASSERT_FALSE(loaded == nullptr) << name;
    EXPECT_TRUE(SamePixels(loaded, pixmap, std::string("png-save-level-") + name));
  }
}

TEST_F(PngSaverTest, WritesToAStreamGivenAsTheUrlAndLeavesItOpen) {
  auto stream = OpenBankStream(nullptr);
  auto pixmap = Pattern(PIXFMT_BGRA8888);
  ASSERT_EQ(SavePixmapPNG(pixmap, TRef<TObject>(stream)), 1);
  ASSERT_GT(stream->Length(), 8);
  // More can follow on the same stream, which the save did not close.
  stream->WriteInt32(0x12345678);
  // The write above left the position behind the PNG. The extra integer stays after IEND, and the
  // loader must not be disturbed by it.
  stream->SeekTo(0);
  auto loaded = LoadPng(TRef<TObject>(stream));
  ASSERT_FALSE(loaded == nullptr);
  EXPECT_TRUE(SamePixels(loaded, pixmap, "png-save-stream"));
}

TEST_F(PngSaverTest, ShortWritesAreRetriedUntilTheWholeFileIsWritten) {
  auto pixmap = Pattern(PIXFMT_RGBA8888, 64, 64);
  auto whole = MakeRef<TMemoryStream>();
  ASSERT_EQ(SavePixmapPNG(pixmap, TRef<TObject>(whole), 6), 1);
  ASSERT_GT(whole->Length(), 64);
  // A stream that takes one byte at a time, one that splits libpng's chunks, and one that
  // splits only the pixel data.
  for (int32_t cap : {1, 7, 1000}) {
    SCOPED_TRACE(cap);
    auto capped = MakeRef<TMemoryStream>();
    capped->CapWrites(cap);
    ASSERT_EQ(SavePixmapPNG(pixmap, TRef<TObject>(capped), 6), 1);
    EXPECT_EQ(capped->Contents(), whole->Contents());
  }
}

TEST_F(PngSaverTest, FailuresAnswerZeroWithAWarningNamingTheFile) {
  const std::string missing = Path("no/such/folder/shot.png");
  testing::internal::CaptureStderr();
  EXPECT_EQ(SavePixmapPNG(Pattern(PIXFMT_RGB888), Str(missing)), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(missing), std::string::npos) << err;
  // The save must not create the folders of the path itself.
  EXPECT_FALSE(fs::exists(missing));

  testing::internal::CaptureStderr();
  EXPECT_EQ(SavePixmapPNG(nullptr, Str(Path("null.png"))), 0);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("null.png"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(Path("null.png")));

  testing::internal::CaptureStderr();
  EXPECT_EQ(SavePixmapPNG(AllocPixmap(0, 3, PIXFMT_RGB888, 4), Str(Path("empty.png"))), 0);
  // Every capture has to be ended before the next can start, even when its text is not looked at.
  testing::internal::GetCapturedStderr();

  // A stream that fills up part way: in the signature, in the header and in the pixel data.
  for (int32_t limit : {0, 5, 40, 300}) {
    SCOPED_TRACE(limit);
    auto full = MakeRef<TFailingStream>(limit);
    testing::internal::CaptureStderr();
    // At level 0 the 64 x 64 picture needs more than 16384 bytes, so the largest limit, 300, still
    // runs out in the pixel data. With compression a small picture might fit.
    EXPECT_EQ(SavePixmapPNG(Pattern(PIXFMT_RGBA8888, 64, 64), TRef<TObject>(full), 0), 0);
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("write failed"), std::string::npos) << err;
    // A failed save leaves the caller's stream open, just as a successful one does.
    EXPECT_FALSE(full->closed);
  }
}

}  // namespace
