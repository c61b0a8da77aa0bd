#include "pixmap/pixmap_loader_png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "pixmap/modules.h"
#include "tests/pixmap/pixmap_compare.h"
#include "tests/support/image_magick.h"
#include "tests/support/memory_stream.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// The PAM headers in the tests below spell out 5 and 3 as text, and the alpha table lists five
// values, so a change here has to be made there too.
constexpr int kWidth = 5, kHeight = 3;

// The test picture: every pixel different, alpha varying by column.
Bytes PatternRGBA() {
  Bytes rgba;
  const uint8_t alphas[kWidth] = {0, 255, 128, 64, 255};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The largest values are 4 * 50 + 3 = 203 and 2 * 100 + 7 = 207, so red and green never
      // wrap. Blue does: pixel (4, 2) gives 4 * 2 * 37 = 296, stored as 40.
      rgba.insert(rgba.end(), {uint8_t(x * 50 + 3), uint8_t(y * 100 + 7), uint8_t(x * y * 37 % 256),
                               alphas[x]});
    }
  }
  return rgba;
}

class PngLoaderTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  void Write(const std::string& name, const std::string& header, const Bytes& body) const {
    // Binary mode keeps newline bytes in the header and in the pixels from being translated on
    // some platforms. The body follows the header directly, because in these formats the raster
    // starts right after the header's last newline.
    std::ofstream out(Path(name), std::ios::binary);
    out << header;
    out.write(reinterpret_cast<const char*>(body.data()),
              static_cast<std::streamsize>(body.size()));
  }

  Bytes Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    // A file that could not be opened gives an empty vector rather than an error; HeaderOf then
    // throws from at().
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  // Runs ImageMagick's convert in the fixture folder.
  void Convert(const std::vector<std::string>& args) const {
    ChildResult r = RunImageMagick(args, dir_.string());
    // A fatal assertion leaves only this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

  // Bit depth, colour type and interlace method from the file's header.
  static std::string HeaderOf(const Bytes& png) {
    // The signature takes 8 bytes, the IHDR length and type 8 more, and width and height another
    // 8, which puts bit depth at 24 and colour type at 25. Compression and filter methods at 26
    // and 27 are skipped. at() throws on a file too short to hold these bytes.
    return std::to_string(png.at(24)) + "/" + std::to_string(png.at(25)) + "/" +
           std::to_string(png.at(28));
  }

  static TRef<TPixmapLoaderPNG> Loader() {
    // Creating a loader also registers it with LoadPixmapFrom, as the fallback test below relies
    // on. One static instance keeps repeated decodes from adding more.
    static const TRef<TPixmapLoaderPNG> loader = MakeRef<TPixmapLoaderPNG>();
    return loader;
  }

  static TRef<TPixmap> Decode(const Bytes& bytes) {
    return Loader()->TryLoad(MakeRef<TMemoryStream>(bytes));
  }

  TTempFolder temp_{"pixmap_png"};
  // Initialised from temp_, so it has to stay declared after it.
  fs::path dir_ = temp_.Path();
};

// The tests with ImageMagick, on the systems where it runs.
class PngLoaderImageMagickTest : public PngLoaderTest {
 protected:
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running at all.
    if (!ImageMagickRunsHere()) GTEST_SKIP() << "ImageMagick's convert runs on Linux only";
  }
};

TEST_F(PngLoaderImageMagickTest, ReadsPicturesWrittenByImageMagick) {
  const Bytes rgba = PatternRGBA();
  Bytes rgb, grey;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    // The grey picture reuses the red channel, so its values differ by column only.
    grey.push_back(rgba[i]);
  }
  const std::string size = std::to_string(kWidth) + " " + std::to_string(kHeight);
  Write("rgba.pam", "P7\nWIDTH 5\nHEIGHT 3\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
        rgba);
  Write("rgb.ppm", "P6\n" + size + "\n255\n", rgb);
  Write("grey.pgm", "P5\n" + size + "\n255\n", grey);

  auto opaque = [](Bytes pixels) {
    // Sources without alpha are expected back as opaque, so every fourth byte of the RGBA
    // reference becomes 255.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
  };
  Bytes greyRGBA;
  for (uint8_t v : grey) greyRGBA.insert(greyRGBA.end(), {v, v, v, 255});

  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string header;  // bit depth / colour type / interlace
    int format;
    Bytes expected;
  };
  // The PNG24, PNG32 and PNG64 prefixes and the png: defines pin the colour type and depth that
  // ImageMagick would otherwise choose from the pixels. In the 16-bit case each sample is widened
  // by repeating its byte, 203 becoming 0xCBCB, so going back to 8 bits loses nothing and the same
  // reference serves. The interlaced case must give the same pixels as the plain one.
  const Case cases[] = {
      {"rgba8", {"rgba.pam", "PNG32:rgba8.png"}, "8/6/0", PIXFMT_RGBA8888, rgba},
      {"rgb8", {"rgb.ppm", "PNG24:rgb8.png"}, "8/2/0", PIXFMT_RGB888, opaque(rgba)},
      {"grey8",
       {"grey.pgm", "-define", "png:color-type=0", "-define", "png:bit-depth=8", "grey8.png"},
       "8/0/0",
       PIXFMT_RGB888,
       greyRGBA},
      {"rgba16", {"rgba.pam", "-depth", "16", "PNG64:rgba16.png"}, "16/6/0", PIXFMT_RGBA8888, rgba},
      {"interlaced",
       {"rgba.pam", "-interlace", "PNG", "PNG32:interlaced.png"},
       "8/6/1",
       PIXFMT_RGBA8888,
       rgba},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Convert(c.args));
    const Bytes file = Read(c.name + ".png");
    ASSERT_EQ(HeaderOf(file), c.header) << "ImageMagick wrote another kind of PNG";
    auto pixmap = Decode(file);
    ASSERT_FALSE(pixmap == nullptr);
    EXPECT_EQ(pixmap->format, c.format);
    // The wrapper takes a non-const pointer and uses the bytes where they are, hence the cast;
    // c.expected has to outlive it.
    auto expected = WrapPixmapMemory(const_cast<uint8_t*>(c.expected.data()), kWidth, kHeight,
                                     kWidth * 4, PIXFMT_RGBA8888);
    EXPECT_TRUE(SamePixels(pixmap, expected, "png-" + c.name));
  }
}

TEST_F(PngLoaderImageMagickTest, ExpandsLowBitDepthsPalettesAndGreyWithAlpha) {
  // Black and white at one bit per pixel.
  Bytes bw;
  // Only 0 and 255 occur, which one bit holds exactly. Five pixels leave each packed row ending
  // part way through a byte, so a decoder that ran on into the next row without skipping the spare
  // bits would fail.
  for (int i = 0; i < kWidth * kHeight; ++i) bw.push_back(i % 3 == 0 ? 255 : 0);
  Write("bw.pgm", "P5\n5 3\n255\n", bw);
  ASSERT_NO_FATAL_FAILURE(
      Convert({"bw.pgm", "-define", "png:color-type=0", "-define", "png:bit-depth=1", "bw.png"}));
  ASSERT_EQ(HeaderOf(Read("bw.png")), "1/0/0");
  auto pixmap = Decode(Read("bw.png"));
  ASSERT_FALSE(pixmap == nullptr);
  EXPECT_EQ(pixmap->format, PIXFMT_RGB888);
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const uint32_t v = bw[i];
    // GetPixel answers with alpha in the top byte, then red, green and blue: 255 is expected as
    // 0xFFFFFFFF and 0 as 0xFF000000. Index 7 is pixel (2, 1).
    EXPECT_EQ(pixmap->GetPixel(i % kWidth, i / kWidth), 0xFF000000u | v << 16 | v << 8 | v) << i;
  }

  // A palette of four colours, one of them fully transparent (a tRNS entry).
  const uint8_t colours[4][4] = {
      {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 0}, {10, 200, 30, 255}};
  Bytes paletted;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      paletted.insert(paletted.end(), colours[(x + y) % 4], colours[(x + y) % 4] + 4);
  }
  Write("pal.pam", "P7\nWIDTH 5\nHEIGHT 3\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
        paletted);
  ASSERT_NO_FATAL_FAILURE(Convert({"pal.pam", "PNG8:pal.png"}));
  const Bytes palFile = Read("pal.png");
  // Four colours fit several bit depths, so the depth is left to ImageMagick and its digit cut off
  // before comparing. One digit is enough, since a palette PNG has at most 8 bits.
  ASSERT_EQ(HeaderOf(palFile).substr(1), "/3/0");
  pixmap = Decode(palFile);
  ASSERT_FALSE(pixmap == nullptr);
  EXPECT_EQ(pixmap->format, PIXFMT_RGBA8888);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* want = colours[(x + y) % 4];
      const uint8_t* got = pixmap->PixelAddress(x, y);
      EXPECT_EQ(got[3], want[3]) << x << "," << y;
      // A fully transparent pixel's colour carries no meaning.
      if (want[3] != 0) {
        EXPECT_TRUE(std::equal(want, want + 3, got)) << x << "," << y;
      }
    }
  }

  // Grey with an alpha channel.
  Bytes greyAlpha, expected;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    // The last index is 14, giving grey 238 and alpha 31. Nothing wraps, and alpha never reaches
    // 0, so every colour here is meaningful and can be compared exactly.
    const uint8_t v = uint8_t(i * 17), a = uint8_t(255 - i * 16);
    greyAlpha.insert(greyAlpha.end(), {v, a});
    expected.insert(expected.end(), {v, v, v, a});
  }
  Write("ga.pam", "P7\nWIDTH 5\nHEIGHT 3\nDEPTH 2\nMAXVAL 255\nTUPLTYPE GRAYSCALE_ALPHA\nENDHDR\n",
        greyAlpha);
  ASSERT_NO_FATAL_FAILURE(Convert({"ga.pam", "-define", "png:color-type=4", "ga.png"}));
  ASSERT_EQ(HeaderOf(Read("ga.png")), "8/4/0");
  pixmap = Decode(Read("ga.png"));
  ASSERT_FALSE(pixmap == nullptr);
  EXPECT_EQ(pixmap->format, PIXFMT_RGBA8888);
  EXPECT_TRUE(SamePixels(
      pixmap, WrapPixmapMemory(expected.data(), kWidth, kHeight, kWidth * 4, PIXFMT_RGBA8888),
      "png-grey-alpha"));
}

TEST_F(PngLoaderImageMagickTest, TruncatedOrDamagedFilesGiveNull) {
  Write("rgba.pam", "P7\nWIDTH 5\nHEIGHT 3\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
        PatternRGBA());
  ASSERT_NO_FATAL_FAILURE(Convert({"rgba.pam", "PNG32:good.png"}));
  const Bytes good = Read("good.png");
  ASSERT_FALSE(Decode(good) == nullptr);

  // The lengths cut inside the signature (7), right after it (8), inside IHDR (20) and right after
  // IHDR (33). The last two drop the whole 12-byte IEND chunk and the final byte of its checksum,
  // so a picture whose pixel data is complete must still be refused when its end is absent.
  for (size_t length : {size_t{0}, size_t{7}, size_t{8}, size_t{20}, size_t{33}, good.size() / 2,
                        good.size() - 12, good.size() - 1}) {
    EXPECT_TRUE(Decode(Bytes(good.begin(), good.begin() + length)) == nullptr) << length;
  }
  // Every byte after the signature spoilt in turn: never a crash, and a broken critical chunk
  // (its checksum no longer matches) is refused.
  for (size_t i = 8; i < good.size(); ++i) {
    Bytes damaged = good;
    // XOR with a nonzero value changes the byte whatever it held.
    damaged[i] ^= 0x5A;
    auto pixmap = Decode(damaged);
    // Bytes 8 to 32 are the IHDR chunk: length, type, 13 data bytes and checksum. Later bytes may
    // belong to optional chunks that a decoder can skip, so no particular answer is demanded for
    // them.
    if (i < 33) {
      EXPECT_TRUE(pixmap == nullptr) << "header byte " << i;
    }
  }
}

TEST_F(PngLoaderImageMagickTest, AnythingElseGivesNullSoTheNextLoaderIsAsked) {
  EXPECT_TRUE(Decode({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}) == nullptr);
  EXPECT_TRUE(Decode({}) == nullptr);

  // Through the registry: an older loader gets the stream from its start.
  class TFallback : public TPixmapLoader {
   public:
    TRef<TPixmap> TryLoad(const TRef<TStream>& stream) override {
      // Sees 'B' only if the stream was rewound after an earlier loader had read from it. It
      // returns null for a PNG, whose first byte is 0x89.
      return stream->ReadUInt8() == 'B' ? AllocPixmap(1, 1, PIXFMT_I8, 4) : nullptr;
    }
  };
  // Loaders are asked newest first, so this one, created before InitPixmapModule, comes after any
  // loader that call adds. The registry keeps it alive once the returned reference is dropped.
  MakeRef<TFallback>();
  InitPixmapModule();
  Write("picture.bmp", "BM not a png at all", {});
  EXPECT_FALSE(LoadPixmapFrom(Str(Path("picture.bmp"))) == nullptr);
  ASSERT_NO_FATAL_FAILURE(Convert({"-size", "2x2", "xc:blue", "PNG24:blue.png"}));
  auto pixmap = LoadPixmapFrom(Str(Path("blue.png")));
  ASSERT_FALSE(pixmap == nullptr);
  EXPECT_EQ(pixmap->width, 2);
  EXPECT_EQ(pixmap->GetPixel(1, 1), 0xFF0000FFu);
}

// A minimal encoder (stored deflate blocks) for sizes ImageMagick refuses to make.
uint32_t Crc32(const uint8_t* p, size_t n) {
  // The checksum a PNG chunk ends with, computed bit by bit without a table. It starts from all
  // ones and is inverted at the end, so empty input gives 0.
  uint32_t c = 0xFFFFFFFF;
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, which applies the XOR
    // without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
  }
  return ~c;
}

void PutBE(Bytes& out, uint32_t v) {
  // PNG stores numbers with the highest byte first: 16385 becomes 00 00 40 01.
  out.insert(out.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
}

// The length counts the data alone, while the checksum covers type and data but not the length. An
// empty IEND therefore takes 4 + 4 + 0 + 4 = 12 bytes. Type must have at least four characters.
void PutChunk(Bytes& out, const char* type, const Bytes& data) {
  PutBE(out, static_cast<uint32_t>(data.size()));
  Bytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutBE(out, Crc32(body.data(), body.size()));
}

// Builds the raw rows, wraps them in a zlib stream of uncompressed blocks and puts that into a
// single IDAT chunk. A 1 x 16384 picture has 16384 rows of 4 bytes, 65536 in all, so it needs two
// blocks, of 65535 bytes and 1 byte.
Bytes BlackRgbPng(uint32_t width, uint32_t height) {
  Bytes raw;
  for (uint32_t y = 0; y < height; ++y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), size_t{width} * 3, 0);
  }
  Bytes z = {0x78, 0x01};
  // The at == 0 part lets an empty picture through once, as the stream needs a final block even
  // without data. The break then ends the loop, since at would stay 0.
  for (size_t at = 0; at < raw.size() || at == 0;) {
    const size_t n = std::min<size_t>(raw.size() - at, 65535);
    const bool last = at + n == raw.size();
    // A stored block opens with the final-block flag, then its length and the complement of that
    // length, low byte first. For n = 1 the bytes are 01 01 00 FE FF. The length field has 16
    // bits, hence the limit of 65535 above.
    z.insert(z.end(), {uint8_t(last), uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
    at += n;
    if (last) break;
  }
  uint32_t a = 1, b = 0;
  // The Adler-32 checksum of the uncompressed bytes, reduced at each step so the sums cannot
  // overflow. With all-zero rows a stays 1 and b counts bytes: a 40 x 40 picture has 40 * 121 =
  // 4840.
  for (uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  PutBE(z, b << 16 | a);

  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutBE(header, width);
  PutBE(header, height);
  // 8 bits per sample, colour type 2 (RGB), then the standard compression and filter methods and
  // no interlacing. With the two sizes this makes the 13 bytes IHDR must have.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", z);
  PutChunk(png, "IEND", {});
  return png;
}

TEST_F(PngLoaderTest, RefusesPicturesOverSixteenThousandPixelsOnASide) {
  // The limit is inclusive: 16384 decodes and 16385 does not, in width and in height. Keeping the
  // other side at 1 makes the pictures small, so a refusal comes from the side length and not from
  // the total size.
  auto widest = Decode(BlackRgbPng(16384, 1));
  ASSERT_FALSE(widest == nullptr);
  EXPECT_EQ(widest->width, 16384);
  EXPECT_EQ(widest->GetPixel(16383, 0), 0xFF000000u);
  EXPECT_FALSE(Decode(BlackRgbPng(1, 16384)) == nullptr);
  EXPECT_TRUE(Decode(BlackRgbPng(16385, 1)) == nullptr);
  EXPECT_TRUE(Decode(BlackRgbPng(1, 16385)) == nullptr);
}

// A stream that fails in the middle of the picture data counts as a failed decode; other
// errors from the stream reach the caller.
class TFailingStream : public TMemoryStream {
 public:
  TFailingStream(Bytes bytes, size_t failAt, bool streamError)
      : TMemoryStream(std::move(bytes)), failAt_(failAt), streamError_(streamError) {}
  int32_t ReadSome(void* buf, int32_t count) override {
    // The position is checked before reading, so a read that starts below failAt_ may still run up
    // to 15 bytes past it. The failure comes with the next read.
    if (static_cast<size_t>(Position()) >= failAt_) {
      if (streamError_) throw TStreamReadException();
      throw TRuntimeException(Str("device gone"));
    }
    // Handing out at most 16 bytes at a time makes the decoder come back often, so the failure
    // strikes while it is decoding and not before or after one large read. It also shows that
    // short reads are put together correctly.
    return TMemoryStream::ReadSome(buf, std::min<int32_t>(count, 16));
  }

 private:
  size_t failAt_;
  bool streamError_;
};

TEST_F(PngLoaderTest, StreamFailuresInsideTheDecoderAreHandled) {
  const Bytes png = BlackRgbPng(40, 40);
  // The file is 8 + 25 + 4863 + 12 = 4908 bytes long, so half of it lies well inside the IDAT
  // chunk.
  EXPECT_TRUE(Loader()->TryLoad(MakeRef<TFailingStream>(png, png.size() / 2, true)) == nullptr);
  EXPECT_THROW(Loader()->TryLoad(MakeRef<TFailingStream>(png, png.size() / 2, false)),
               TRuntimeException);
  // With failAt at the full size the stream throws only when it is read at its end, so a decode
  // that asked for bytes beyond IEND would run into the exception.
  EXPECT_FALSE(Loader()->TryLoad(MakeRef<TFailingStream>(png, png.size(), true)) == nullptr);
}

}  // namespace
