/*
 * Tests how images are cut from pictures, given flags, mask colours and handles, turned into
 * driver frames, drawn and saved. PositionPicture makes pixels that name their own coordinates, so
 * a wrong cell or offset shows in one pixel comparison. Drawing is watched through the fixture's
 * FrameDriver: its log holds the calls and framesMade counts the frames built. An image holds
 * pixmaps, driver frames and sequence numbers side by side, and the tests follow how writing
 * pixels or reopening the display makes a frame be built again. The record tests go through a
 * temporary file, with bytes either saved from an image or put together by hand.
 */
#include "render2d/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "graphics/open_graphics.h"
#include "image_test_support.h"
#include "render2d/draw_state.h"
#include "render2d/image_drawing.h"
#include "render2d/image_functions.h"
#include "tests/support/temp_folder.h"

namespace {

using Log = std::vector<std::string>;

// A picture whose every pixel tells where it is: red x, green y, opaque.
TRef<TPixmap> PositionPicture(int w, int h, int format = PIXFMT_RGBA8888) {
  TRef<TPixmap> p = TPixmap::Allocate(w, h, format, 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixel (32, 16) becomes 0xFF201000. A coordinate has eight bits, so positions stay distinct
      // only in pictures up to 256 by 256.
      p->SetPixel(x, y,
                  0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8);
    }
  }
  return p;
}

using Images = FrameDriverTest;

// Three columns of 32 fit into 100 and three rows of 16 into 50; the last 4 columns and 2 rows of
// pixels belong to no cell. Starting at cell 2, seven frames take cells 2 to 8 and so end exactly
// on the last cell.
TEST_F(Images, StripsAreCutLeftToRightThenTopToBottom) {
  TRef<TPixmap> picture = PositionPicture(100, 50);  // 3 by 3 cells of 32 by 16
  TRef<TImage> strip = TImage::FromStrip(picture, 32, 16, 2, 7, 0, 0, 0, 0);
  ASSERT_FALSE(strip == nullptr);
  EXPECT_EQ(strip->Pixmaps.size(), 7u);
  EXPECT_EQ(strip->Frames.size(), 7u);
  EXPECT_EQ(strip->FrameSeqs, std::vector<int32_t>(7, 0));
  EXPECT_EQ(strip->Width, 32);
  EXPECT_EQ(strip->Height, 16);
  // One cell further on, the seventh frame would be cell 9, one past the end; the whole strip is
  // refused rather than cut short.
  EXPECT_TRUE(TImage::FromStrip(picture, 32, 16, 3, 7, 0, 0, 0, 0) == nullptr);

  TRef<TImage> all = LoadImageStrip(picture, 32, 16, 0, 9, 0);
  ASSERT_FALSE(all == nullptr);
  // The source corner of the nine cells in frame order: frame 4 starts at (32, 16), the middle
  // cell. Checking the first and last pixel of a cell pins down both its place and its size.
  const int cellX[] = {0, 32, 64, 0, 32, 64, 0, 32, 64};
  const int cellY[] = {0, 0, 0, 16, 16, 16, 32, 32, 32};
  for (int i = 0; i < 9; ++i) {
    const TRef<TPixmap>& cell = all->Pixmaps[static_cast<size_t>(i)];
    EXPECT_EQ(cell->width, 32);
    EXPECT_EQ(cell->GetPixel(0, 0), picture->GetPixel(cellX[i], cellY[i])) << i;
    EXPECT_EQ(cell->GetPixel(31, 15), picture->GetPixel(cellX[i] + 31, cellY[i] + 15)) << i;
  }
  // Frames are copies: the picture can change afterwards.
  picture->SetPixel(32, 16, 0);
  EXPECT_EQ(all->Pixmaps[4]->GetPixel(0, 0), 0xFF201000u);
  EXPECT_EQ(strip->Pixmaps[2]->GetPixel(0, 0), 0xFF201000u);  // cell 4 is frame 2 from cell 2

  // Cells without area and ranges outside the picture give null rather than failing.
  EXPECT_TRUE(TImage::FromStrip(picture, 0, 16, 0, 1, 0, 0, 0, 0) == nullptr);
  EXPECT_TRUE(TImage::FromStrip(picture, 32, 0, 0, 1, 0, 0, 0, 0) == nullptr);
  EXPECT_TRUE(TImage::FromStrip(picture, 32, 16, -1, 2, 0, 0, 0, 0) == nullptr);
  // A cell of 200 fits zero times into a width of 100, so even cell 0 does not exist.
  EXPECT_TRUE(TImage::FromStrip(picture, 200, 16, 0, 1, 0, 0, 0, 0) == nullptr);
  EXPECT_TRUE(LoadImageStrip(Str("/nonexistent/strip.png"), 32, 16, 0, 1, -1) == nullptr);
  EXPECT_TRUE(LoadImageFile(Str("/nonexistent/picture.png"), -1) == nullptr);
}

// A flags argument of -1 stands for the current default, while any other value used here is taken
// as given. NewImage adds IMAGE_BLANK on top in both cases; loading a picture does not.
TEST_F(Images, DefaultFlagsMaskColourAndAutoCentring) {
  // After setting -1 the default in force is 3, as the loaded picture shows; the blank image has 3
  // | 8 = 11.
  SetDefaultImageFlags(-1);
  EXPECT_EQ(NewImage(16, 16, 1, -1)->Flags, 11);  // keyed, smooth, blank
  EXPECT_EQ(NewImage(16, 16, 1, IMAGE_MIPCHAIN)->Flags, IMAGE_MIPCHAIN | IMAGE_BLANK);
  EXPECT_EQ(LoadImageFile(PositionPicture(4, 4), -1)->Flags, 3);
  SetDefaultImageFlags(0);
  EXPECT_EQ(NewImage(16, 16, 1, -1)->Flags, IMAGE_BLANK);

  SetImageMaskColor(10, 20, 30);
  int32_t r = 0, g = 0, b = 0;
  GetImageMaskColor(r, g, b);
  EXPECT_EQ(std::vector<int32_t>({r, g, b}), std::vector<int32_t>({10, 20, 30}));
  TRef<TImage> blank = NewImage(6, 4, 2, -1);
  // A new image carries the mask colour that is set when it is made, in its own three fields.
  EXPECT_EQ(std::vector<int32_t>({blank->MaskRed, blank->MaskGreen, blank->MaskBlue}),
            std::vector<int32_t>({10, 20, 30}));
  EXPECT_EQ(blank->Pixmaps.size(), 2u);
  EXPECT_EQ(blank->HandleX, 0);

  SetAutoCentreHandles(1);
  // The centre is not rounded to whole pixels: 6 by 5 gives (3, 2.5).
  TRef<TImage> centred = NewImage(6, 5, 1, -1);
  EXPECT_EQ(centred->HandleX, 3);
  EXPECT_EQ(centred->HandleY, 2.5f);
  EXPECT_EQ(LoadImageFile(PositionPicture(8, 2), 0)->HandleX, 4);
  // A strip is centred on its cell, not on the picture it was cut from: 4 / 2 = 2, where the
  // picture would give 4.
  EXPECT_EQ(LoadImageStrip(PositionPicture(8, 2), 4, 2, 0, 2, 0)->HandleX, 2);
  SetAutoCentreHandles(0);
  EXPECT_EQ(NewImage(6, 5, 1, -1)->HandleX, 0);

  // The handle is not clamped to the image: here it lies left of it and below its height of 5.
  PlaceImageHandle(centred, -1.5f, 7);
  EXPECT_EQ(centred->HandleX, -1.5f);
  EXPECT_EQ(centred->HandleY, 7);
  EXPECT_EQ(GetImageWidth(centred), 6);
  EXPECT_EQ(GetImageHeight(centred), 5);
  // These settings belong to no single image, so the test ends by setting plain values instead of
  // leaving its own in force.
  SetDefaultImageFlags(3);
  SetImageMaskColor(0, 0, 0);
}

// Keying needs an alpha channel to write to, so an RGB888 source is stored as a converted RGBA8888
// pixmap. Pixels that do not match the mask colour come out opaque with their colour unchanged.
TEST_F(Images, KeyedImagesTurnTheMaskColourTransparentInPicturesWithoutAlpha) {
  TRef<TPixmap> rgb = PositionPicture(3, 1, PIXFMT_RGB888);  // (0,0) is black
  TRef<TImage> keyed = TImage::FromSource(rgb, IMAGE_KEYED, 0, 0, 0);
  const TRef<TPixmap>& stored = keyed->Pixmaps[0];
  EXPECT_EQ(stored->format, PIXFMT_RGBA8888);
  // Only the alpha is checked; the colour left under a transparent pixel is not part of the rule.
  EXPECT_EQ(stored->GetPixel(0, 0) >> 24, 0u);
  EXPECT_EQ(stored->GetPixel(1, 0), 0xFF010000u);
  EXPECT_EQ(stored->GetPixel(2, 0), 0xFF020000u);

  // With the mask (1, 0, 0) the pixel at x = 1 matches instead, and the black one stays opaque.
  TRef<TImage> otherKey = TImage::FromSource(rgb, IMAGE_KEYED, 1, 0, 0);
  EXPECT_EQ(otherKey->Pixmaps[0]->GetPixel(0, 0), 0xFF000000u);
  EXPECT_EQ(otherKey->Pixmaps[0]->GetPixel(1, 0) >> 24, 0u);

  // A picture with alpha keeps its own, and is held as it is.
  TRef<TPixmap> rgba = PositionPicture(3, 1);
  // A half transparent pixel marks the picture as having alpha of its own. The black pixel at (0,
  // 0) equals the mask colour and must still stay opaque.
  rgba->SetPixel(2, 0, 0x80FFFFFFu);
  TRef<TImage> withAlpha = TImage::FromSource(rgba, IMAGE_KEYED, 0, 0, 0);
  EXPECT_TRUE(withAlpha->Pixmaps[0] == rgba);
  EXPECT_EQ(withAlpha->Pixmaps[0]->GetPixel(0, 0), 0xFF000000u);
  // Without the flag nothing is keyed.
  EXPECT_TRUE(TImage::FromSource(rgb, 0, 0, 0, 0)->Pixmaps[0] == rgb);
}

// ResolveFrame stores the context generation next to the frame it gets from the driver. While that
// number equals ContextGeneration() the same frame is handed out again; framesMade shows each
// rebuild, going from 1 to 4 through the test.
TEST_F(Images, DriverFramesAreBuiltOncePerDisplayAndAfterWrites) {
  OpenGraphics(320, 200, 0, 0, 0);
  TRef<TImage> image = TImage::FromSource(PositionPicture(4, 4), IMAGE_SMOOTH, 0, 0, 0);
  TRef<TImageFrame> first = image->ResolveFrame(0);
  ASSERT_FALSE(first == nullptr);
  EXPECT_EQ(driver->framesMade, 1);
  EXPECT_TRUE(driver->lastPixmap == image->Pixmaps[0]);
  EXPECT_EQ(driver->lastFlags, IMAGE_SMOOTH);
  EXPECT_EQ(image->FrameSeqs[0], ContextGeneration());
  EXPECT_TRUE(image->ResolveFrame(0) == first);

  // Reading leaves the frame; writing drops it, and the next draw rebuilds it.
  EXPECT_TRUE(LockImagePixels(image, 0, 1, 0) == image->Pixmaps[0]);
  UnlockImagePixels(image, 0);
  EXPECT_TRUE(image->ResolveFrame(0) == first);
  // The last argument asks for write access. The frame is dropped at the lock itself, before a
  // pixel has changed, and its sequence number goes back to 0, the value for no frame.
  LockImagePixels(image, 0, 1, 1);
  EXPECT_TRUE(image->Frames[0] == nullptr);
  EXPECT_EQ(image->FrameSeqs[0], 0);
  // The reference in first keeps the old frame alive, so the new one cannot happen to get the same
  // address and pass for it.
  EXPECT_FALSE(image->ResolveFrame(0) == first);
  EXPECT_EQ(driver->framesMade, 2);

  // Reopening the display makes every frame stale.
  const int32_t before = ContextGeneration();
  // Closing and opening changes the generation, so the stored number no longer matches although
  // the pixels are the same.
  CloseGraphics();
  OpenGraphics(320, 200, 0, 0, 0);
  EXPECT_NE(ContextGeneration(), before);
  image->ResolveFrame(0);
  EXPECT_EQ(driver->framesMade, 3);
  EXPECT_EQ(image->FrameSeqs[0], ContextGeneration());

  // Assigning pixels drops the frame as well.
  image->AssignPixmap(0, PositionPicture(4, 4));
  EXPECT_TRUE(image->Frames[0] == nullptr);
  image->ResolveFrame(0);
  EXPECT_EQ(driver->framesMade, 4);
  CloseGraphics();
}

// A null from the driver must not be remembered as a finished frame: the sequence number stays 0,
// so the next draw asks again. Until then drawing does nothing and raises nothing.
TEST_F(Images, AFrameTheDriverCannotMakeIsRetriedOnTheNextDraw) {
  TRef<TImage> image = TImage::FromSource(PositionPicture(4, 4), 0, 0, 0, 0);
  driver->makeNull = true;
  DrawImageFrame(image, 10, 10, 0);
  EXPECT_TRUE(image->ResolveFrame(0) == nullptr);
  EXPECT_EQ(image->FrameSeqs[0], 0);
  EXPECT_TRUE(driver->log.empty());
  driver->makeNull = false;
  DrawImageFrame(image, 10, 10, 0);
  // The failed attempts did not count, so this is frame 1: corners (0, 0) and (4, 4), drawn at
  // (10, 10).
  EXPECT_EQ(driver->log, Log({"frame 1 0 0 4 4 10 10"}));
}

// NewImage leaves its frames without pixmaps. Locking one creates a zeroed pixmap of the image's
// size and stores it in the image, and the other frame stays null. With two frames the valid
// indices are 0 and 1.
TEST_F(Images, LockingAFrameWithoutPixelsAllocatesThemAndBadIndicesRaise) {
  TRef<TImage> image = NewImage(5, 3, 2, 0);
  TRef<TPixmap> pixels = LockImagePixels(image, 1, 0, 1);
  EXPECT_EQ(pixels->width, 5);
  EXPECT_EQ(pixels->height, 3);
  EXPECT_EQ(pixels->format, PIXFMT_RGBA8888);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(pixels->GetPixel(x, y), 0u);
  }
  EXPECT_TRUE(image->Pixmaps[1] == pixels);
  EXPECT_TRUE(image->Pixmaps[0] == nullptr);
  EXPECT_THROW(image->LockPixmap(2, 1, 0), TRuntimeException);
  EXPECT_THROW(image->ResolveFrame(-1), TRuntimeException);
  EXPECT_THROW(DrawImageFrame(image, 0, 0, 5), TRuntimeException);
}

// The handle becomes (32, 16), half of 64 by 32, so the corners run from (-32, -16) to (32, 16).
// The origin (1, 2) is added to the position, and the drawing handle (5, 5) leaves no trace. In
// the sized draw the handle is not scaled: -32 + 10 = -22 and -16 + 20 = 4.
TEST_F(Images, FramesAreDrawnAroundTheImageHandleNotTheDrawingHandle) {
  TRef<TImage> image = TImage::FromSource(PositionPicture(64, 32), 0, 0, 0, 0);
  CentreImageHandle(image);
  SetDrawHandle(5, 5);
  SetDrawOrigin(1, 2);
  DrawImageFrame(image, 100, 100, 0);
  DrawImageFrameSized(image, 50, 60, 10, 20, 0);
  EXPECT_EQ(driver->log, Log({"frame 1 -32 -16 32 16 101 102", "frame 1 -32 -16 -22 4 51 62"}));
}

// Tiling ignores the drawing rotation and scale: the transform is set to identity first and put
// back at the end. For 45 degrees and scale 2 the restored entries are 2 * cos 45 = 1.41421.
TEST_F(Images, TilesFillTheViewportAlignedToThePosition) {
  TRef<TImage> tile = TImage::FromSource(PositionPicture(32, 32), 0, 0, 0, 0);
  SetViewportRect(0, 0, 100, 100);
  SetDrawRotationScale(45, 2, 2);
  auto tiles = [&](float x, float y) {
    // Drops the entries of the setup and of the previous call, so the log holds one tiling.
    driver->log.clear();
    DrawImageTiled(tile, x, y, 0);
    return driver->log;
  };
  auto expected = [](std::vector<float> xs, std::vector<float> ys) {
    Log log = {"transform 1 0 0 1"};
    for (float y : ys) {
      for (float x : xs) {
        std::ostringstream out;
        out << "frame 1 0 0 32 32 " << x << ' ' << y;
        log.push_back(out.str());
      }
    }
    log.push_back("transform 1.41421 -1.41421 1.41421 1.41421");
    return log;
  };
  EXPECT_EQ(tiles(0, 0), expected({0, 32, 64, 96}, {0, 32, 64, 96}));
  // Position -40 moves right by one tile to -8, the first that reaches into the viewport; 5 moves
  // left to -27. The last tiles start below 100: 88 and 69.
  EXPECT_EQ(tiles(-40, 5), expected({-8, 24, 56, 88}, {-27, 5, 37, 69}));
  // The fraction is kept in the tiles: 32.5 less one tile is 0.5.
  EXPECT_EQ(tiles(0.25f, 32.5f),
            expected({0.25f, 32.25f, 64.25f, 96.25f}, {0.5f, 32.5f, 64.5f, 96.5f}));

  // The image handle and the origin shift the pattern; the viewport bounds it.
  PlaceImageHandle(tile, 2, 0);
  SetDrawOrigin(0, 1);
  SetViewportRect(10, 20, 30, 10);
  // The handle moves x to 0 - 2 = -2 and the origin moves y to 1. The viewport covers x 10 to 40,
  // reached by tiles at -2 and 30, and y 20 to 30, which lies inside the row from 1 to 33.
  EXPECT_EQ(tiles(0, 0), expected({-2, 30}, {1}));
}

// Gives a test a file in a temporary folder, reachable both as raw bytes and through the URL that
// the object functions take.
class ImageRecords : public Images {
 protected:
  std::vector<uint8_t> FileBytes() const {
    std::ifstream in(SystemPath(path_), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  TString Url() const { return Str("data::" + path_); }
  TTempFolder temp_{"image_record"};
  // Built from temp_, so it must stay declared after it: members are initialised in the order of
  // declaration.
  std::string path_ = temp_.File("record.bin");
};

// Checks the saved bytes as well as the loaded image, so that a change to the format made in both
// saving and loading alike is still noticed.
TEST_F(ImageRecords, AnImageRoundTripsWithANullFrameKeptNull) {
  TRef<TImage> image = NewImage(3, 2, 2, 5);
  image->MaskRed = 7;
  image->MaskGreen = 8;
  image->MaskBlue = 9;
  PlaceImageHandle(image, 1.5f, -2);
  TRef<TPixmap> pixels = LockImagePixels(image, 0, 0, 1);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x)
      pixels->SetPixel(x, y, 0x11223344u * static_cast<uint32_t>(x + 3 * y + 1));
  }
  // Gives frame 0 a driver frame before saving. It must not end up in the record: the loaded image
  // starts with null frames and sequence numbers of 0.
  image->ResolveFrame(0);
  SaveObjectFile(image, Url());

  const std::vector<uint8_t> bytes = FileBytes();
  const std::string head = "\x01qvx.vell2d.TImage\r\n";
  // Guards the ranges below, which reach 36 bytes past the head.
  ASSERT_GT(bytes.size(), head.size() + 36);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(head.size())), head);
  const std::vector<uint8_t> body(bytes.begin() + static_cast<ptrdiff_t>(head.size()),
                                  bytes.begin() + static_cast<ptrdiff_t>(head.size()) + 36);
  // Nine values of four bytes, low byte first: width, height, flags, the three mask parts, the
  // handle as two floats, and the frame count. The flags are 5 | 8 = 13 because NewImage added
  // IMAGE_BLANK.
  EXPECT_EQ(body,
            std::vector<uint8_t>({3, 0, 0, 0, 2, 0, 0, 0, 13,   0,    0, 0, 7, 0,    0, 0, 8, 0,
                                  0, 0, 9, 0, 0, 0, 0, 0, 0xC0, 0x3F, 0, 0, 0, 0xC0, 2, 0, 0, 0}));
  EXPECT_EQ(bytes.back(), 0);  // frame 1: the null object

  TRef<TImage> back = LoadObjectFile(Url()).As<TImage>();
  ASSERT_FALSE(back == nullptr);
  EXPECT_EQ(std::vector<int32_t>({back->Width, back->Height, back->Flags, back->MaskRed,
                                  back->MaskGreen, back->MaskBlue}),
            std::vector<int32_t>({3, 2, 13, 7, 8, 9}));
  EXPECT_EQ(back->HandleX, 1.5f);
  EXPECT_EQ(back->HandleY, -2);
  ASSERT_EQ(back->Pixmaps.size(), 2u);
  EXPECT_TRUE(back->Pixmaps[1] == nullptr);
  ASSERT_FALSE(back->Pixmaps[0] == nullptr);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(back->Pixmaps[0]->GetPixel(x, y), pixels->GetPixel(x, y));
  }
  EXPECT_EQ(back->Frames, std::vector<TRef<TImageFrame>>(2));
  EXPECT_EQ(back->FrameSeqs, std::vector<int32_t>(2, 0));
  EXPECT_TRUE(back->GetDataType() == image->GetDataType());
  EXPECT_TRUE(FindDataType(u"qvx.vell2d.TImage") == image->GetDataType());
}

TEST_F(ImageRecords, MalformedRecordsAreRejected) {
  // Builds a record by hand in the same layout, with flags, mask and handle zero. Each extra zero
  // byte is one null frame, so a count of 3 with 3 extra bytes is complete.
  auto record = [](int32_t width, int32_t height, int32_t count, int extraBytes) {
    std::string out = "\x01qvx.vell2d.TImage\r\n";
    auto put = [&](int32_t v) {
      for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    put(width);
    put(height);
    for (int i = 0; i < 6; ++i) put(0);
    put(count);
    out.append(static_cast<size_t>(extraBytes), '\0');
    return out;
  };
  // Sizes are refused when negative or too large, even with no frames to follow. At four bytes a
  // pixel, a width of 0x1FFFFFFF needs 0x7FFFFFFC bytes, which still fits a signed 32-bit number;
  // 0x20000000 needs 0x80000000, which does not. A count of a million with ten bytes behind it
  // must fail too.
  const struct {
    std::string bytes;
    bool ok;
  } cases[] = {
      {record(2, 2, 3, 3), true},
      {record(2, 2, -1, 0), false},
      {record(2, 2, 1000000, 10), false},
      {record(-2, 2, 0, 0), false},
      {record(2, -2, 0, 0), false},
      {record(100000, 100000, 0, 0), false},
      {record(0x7FFFFFFF, 0x7FFFFFFF, 0, 0), false},
      {record(0x20000000, 1, 0, 0), false},
      {record(0x1FFFFFFF, 1, 3, 3), true},
  };
  for (const auto& c : cases) {
    {
      // The inner block closes the stream, so the bytes are in the file before it is loaded.
      std::ofstream out(path_, std::ios::binary);
      out << c.bytes;
    }
    if (c.ok) {
      TRef<TImage> image = LoadObjectFile(Url()).As<TImage>();
      ASSERT_FALSE(image == nullptr);
      EXPECT_EQ(image->Pixmaps.size(), 3u);
    } else {
      EXPECT_THROW(LoadObjectFile(Url()), TStreamFormatException) << c.bytes.size();
    }
  }
}

}  // namespace
