#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image_display_fixture.h"
#include "pixmap/pixmap_loader.h"
#include "pixmap/pixmap_saver_png.h"
#include "render2d/image_functions.h"
#include "tests/support/engine_path.h"
#include "tests/support/image_magick.h"
#include "tests/support/temp_folder.h"

namespace {

// With flags left at 0 the image is neither keyed nor smoothed, so the pixels drawn can be
// predicted one for one.
TRef<TImage> SolidImage(int w, int h, uint32_t rgb, int32_t flags = 0) {
  return TImage::FromSource(SolidPicture(w, h, rgb), flags, 0, 0, 0);
}

TEST_P(ImageDisplay, ACentredImageCoversItsSizeAroundThePositionAndTurnsAboutIt) {
  TRef<TImage> image = SolidImage(64, 32, 0xFF0000);
  CentreImageHandle(image);
  DrawImageFrame(image, 100, 100, 0);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 68, 84, 64, 32, 0xFF0000);  // x 68..132, y 84..116
  EXPECT_TRUE(SamePicture("image-centred", Read(), expected));

  ClearGraphics();
  SetDrawRotation(90);
  DrawImageFrame(image, 100, 100, 0);
  expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 84, 68, 32, 64, 0xFF0000);  // x 84..116, y 68..132
  EXPECT_TRUE(SamePicture("image-rotated", Read(), expected));

  // Stretched to 20 by 10 before a scale of 2, the handle left where it was.
  ClearGraphics();
  SetDrawRotationScale(0, 2, 2);
  DrawImageFrameSized(image, 100, 100, 20, 10, 0);
  expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 36, 68, 40, 20, 0xFF0000);
  EXPECT_TRUE(SamePicture("image-sized", Read(), expected));
}

TEST_P(ImageDisplay, TilesStartAlignedToThePositionBeforeTheViewport) {
  // A red tile with a green top-left pixel: the green pixels mark where tiles begin.
  TRef<TPixmap> picture = SolidPicture(32, 32, 0xFF0000);
  PaintRect(picture, 0, 0, 1, 1, 0x00FF00);
  TRef<TImage> tile = TImage::FromSource(picture, 0, 0, 0, 0);
  SetDrawRotationScale(30, 3, 3);  // ignored by tiling
  DrawImageTiled(tile, -40, 5, 0);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0xFF0000);
  for (int y = -27; y < kHeight; y += 32) {
    for (int x = -8; x < kWidth; x += 32) {
      if (x >= 0 && y >= 0) PaintRect(expected, x, y, 1, 1, 0x00FF00);
    }
  }
  EXPECT_TRUE(SamePicture("tiled", Read(), expected));

  // The matrix is back: a rectangle is turned and scaled again.
  ClearGraphics();
  SetDrawRotationScale(90, 2, 1);
  DrawFilledRect(50, 50, 10, 5);
  expected = SolidPicture(kWidth, kHeight, 0);
  PaintRect(expected, 45, 50, 5, 20, 0xFFFFFF);
  EXPECT_TRUE(SamePicture("after-tiling", Read(), expected));
}

TEST_P(ImageDisplay, WritingThroughALockShowsOnTheNextDrawAndReadingDoesNot) {
  TRef<TImage> image = SolidImage(8, 8, 0xFF0000);
  DrawImageFrame(image, 10, 10, 0);
  TRef<TPixmap> red = SolidPicture(8, 8, 0xFF0000);
  EXPECT_TRUE(SamePicture("lock-before", Read(10, 10, 8, 8), red));

  // Locked for reading: the pixels change but the driver frame drawn is the old one.
  FillPixmap(LockImagePixels(image, 0, 1, 0), 0xFF0000FFu);
  UnlockImagePixels(image, 0);
  DrawImageFrame(image, 10, 10, 0);
  EXPECT_TRUE(SamePicture("lock-read", Read(10, 10, 8, 8), red));

  TRef<TPixmap> pixels = LockImagePixels(image, 0, 1, 1);
  PaintRect(pixels, 0, 0, 4, 8, 0x00FF00);
  UnlockImagePixels(image, 0);
  DrawImageFrame(image, 10, 10, 0);
  TRef<TPixmap> expected = SolidPicture(8, 8, 0x0000FF);
  PaintRect(expected, 0, 0, 4, 8, 0x00FF00);
  EXPECT_TRUE(SamePicture("lock-write", Read(10, 10, 8, 8), expected));
}

TEST_P(ImageDisplay, ImagesSurviveClosingAndReopeningTheDisplay) {
  TRef<TPixmap> picture = SolidPicture(16, 8, 0x00FFFF);
  PaintRect(picture, 4, 2, 3, 3, 0xFF00FF);
  TRef<TImage> image = TImage::FromSource(picture, 0, 0, 0, 0);
  DrawImageFrame(image, 30, 40, 0);
  EXPECT_TRUE(SamePicture("before-reopen", Read(30, 40, 16, 8), picture));
  const int32_t built = image->FrameSeqs[0];

  CloseGraphics();
  Open(kWidth, kHeight);
  DrawImageFrame(image, 30, 40, 0);
  EXPECT_TRUE(SamePicture("after-reopen", Read(30, 40, 16, 8), picture));
  EXPECT_NE(image->FrameSeqs[0], built);
  EXPECT_EQ(image->FrameSeqs[0], ContextGeneration());
}

TEST_P(ImageDisplay, CapturedScreenPixelsBecomeTheFrameWithTheMaskColourKeyedOut) {
  ClearGraphics();
  DrawFilledRect(20, 20, 4, 4);  // white on black
  TRef<TImage> image = NewImage(8, 8, 1, IMAGE_KEYED);
  CaptureImage(image, 18, 18, 0);
  TRef<TPixmap> captured = image->Pixmaps[0];
  ASSERT_EQ(captured->width, 8);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool white = x >= 2 && x < 6 && y >= 2 && y < 6;
      EXPECT_EQ(captured->GetPixel(x, y) >> 24, white ? 255u : 0u) << x << "," << y;
      if (white) {
        EXPECT_EQ(captured->GetPixel(x, y), 0xFFFFFFFFu);
      }
    }
  }
  // Drawn elsewhere over blue, the black part is gone.
  SetClearColor(0, 0, 255);
  ClearGraphics();
  DrawImageFrame(image, 100, 100, 0);
  TRef<TPixmap> expected = SolidPicture(8, 8, 0x0000FF);
  PaintRect(expected, 2, 2, 4, 4, 0xFFFFFF);
  EXPECT_TRUE(SamePicture("captured", Read(100, 100, 8, 8), expected));
}

TEST_P(ImageDisplay, PixmapsGoToTheScreenAndComeBackUnchanged) {
  TRef<TPixmap> picture = SolidPicture(6, 4, 0x123456);
  PaintRect(picture, 1, 1, 2, 2, 0xABCDEF);
  SetDrawBlend(BLEND_ADDITIVE);
  SetDrawRotationScale(45, 2, 2);
  PutPixmap(picture, 50, 60);
  EXPECT_TRUE(SamePicture("put-pixmap", CapturePixmap(50, 60, 6, 4), picture));
  EXPECT_EQ(PixelRgb(CapturePixmap(49, 59, 1, 1), 0, 0), 0u);
}

// Pictures in a folder of the test's own: written by ImageMagick at test time, or saved by the
// engine and read back.
class ImageFiles : public ImageDisplay {
 protected:
  // The pictures that ImageMagick writes; the tests that need them run where it does.
  void Convert(const std::vector<std::string>& args) const {
    // ImageMagick runs inside the test's folder, so the arguments can use bare file names. A
    // failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ChildResult r = RunImageMagick(args, EnginePath(folder_.Path()));
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }

  TString Path(const std::string& name) const { return Str(folder_.File(name)); }

  TTempFolder folder_{"image_files"};
};
TEST_P(ImageFiles, AKeyedPictureWithoutAlphaShowsTheMaskColourTransparent) {
  if (!ImageMagickRunsHere()) GTEST_SKIP() << "the pictures are written by ImageMagick";
  // Red with a black square at (2, 2); 24-bit, no alpha channel.
  ASSERT_NO_FATAL_FAILURE(Convert({"-size", "8x8", "xc:red", "-fill", "black", "-draw",
                                   "rectangle 2,2 5,5", "PNG24:keyed.png"}));
  TRef<TImage> image = LoadImageFile(Path("keyed.png"), -1);
  ASSERT_FALSE(image == nullptr);
  EXPECT_EQ(image->Flags, IMAGE_KEYED | IMAGE_SMOOTH);
  EXPECT_EQ(image->Width, 8);
  SetClearColor(0, 0, 255);
  ClearGraphics();
  DrawImageFrame(image, 10, 10, 0);
  TRef<TPixmap> expected = SolidPicture(8, 8, 0xFF0000);
  PaintRect(expected, 2, 2, 4, 4, 0x0000FF);
  EXPECT_TRUE(SamePicture("keyed-24bit", Read(10, 10, 8, 8), expected));

  // With a mask colour of red instead, the black square stays and the rest goes.
  SetImageMaskColor(255, 0, 0);
  TRef<TImage> redKeyed = LoadImageFile(Path("keyed.png"), IMAGE_KEYED);
  SetImageMaskColor(0, 0, 0);
  DrawImageFrame(redKeyed, 30, 10, 0);
  expected = SolidPicture(8, 8, 0x0000FF);
  PaintRect(expected, 2, 2, 4, 4, 0x000000);
  EXPECT_TRUE(SamePicture("keyed-red", Read(30, 10, 8, 8), expected));
}

TEST_P(ImageFiles, APictureWithAlphaKeepsItsOwnAndIgnoresTheMaskColour) {
  if (!ImageMagickRunsHere()) GTEST_SKIP() << "the picture is written by ImageMagick";
  // Opaque black with a transparent square at (2, 2); 32-bit.
  ASSERT_NO_FATAL_FAILURE(
      Convert({"-size", "8x8", "xc:black", "-size", "4x4", "xc:none", "-geometry", "+2+2",
               "-compose", "copy", "-composite", "PNG32:alpha.png"}));
  TRef<TImage> image = LoadImageFile(Path("alpha.png"), -1);
  ASSERT_FALSE(image == nullptr);
  SetClearColor(0, 0, 255);
  ClearGraphics();
  DrawImageFrame(image, 10, 10, 0);
  TRef<TPixmap> expected = SolidPicture(8, 8, 0x000000);
  PaintRect(expected, 2, 2, 4, 4, 0x0000FF);
  EXPECT_TRUE(SamePicture("keyed-32bit", Read(10, 10, 8, 8), expected));
}

TEST_P(ImageFiles, GrabScreenGivesTheWholeBackBufferTopRowFirstAndSavesAsPNG) {
  SetClearColor(0, 0, 255);
  ClearGraphics();
  SetDrawColor(255, 0, 0);
  DrawFilledRect(0, 0, 10, 5);
  SetDrawColor(0, 255, 0);
  DrawFilledRect(kWidth - 7, kHeight - 3, 7, 3);
  TRef<TPixmap> expected = SolidPicture(kWidth, kHeight, 0x0000FF);
  PaintRect(expected, 0, 0, 10, 5, 0xFF0000);
  PaintRect(expected, kWidth - 7, kHeight - 3, 7, 3, 0x00FF00);

  TRef<TPixmap> shot = GrabScreen();
  ASSERT_FALSE(shot == nullptr);
  EXPECT_EQ(shot->format, PIXFMT_RGB888);
  EXPECT_TRUE(SamePicture("grab-screen", shot, expected));

  ASSERT_EQ(SavePixmapPNG(shot, Path("shot.png")), 1);
  TRef<TPixmap> loaded = LoadPixmapFrom(Path("shot.png"));
  ASSERT_FALSE(loaded == nullptr);
  EXPECT_TRUE(SamePicture("grab-screen-png", loaded, expected));
  // ImageMagick reads the same picture from the file.
  if (!ImageMagickRunsHere()) return;
  ASSERT_NO_FATAL_FAILURE(Convert({"shot.png", "-depth", "8", "rgb:shot.rgb"}));
  std::ifstream in(folder_.Path() / "shot.rgb", std::ios::binary);
  std::vector<uint8_t> rgb{std::istreambuf_iterator<char>(in), {}};
  ASSERT_EQ(rgb.size(), size_t{kWidth * kHeight * 3});
  EXPECT_TRUE(SamePicture("grab-screen-magick",
                          WrapPixmapMemory(rgb.data(), kWidth, kHeight, kWidth * 3, PIXFMT_RGB888),
                          expected));
}

INSTANTIATE_TEST_SUITE_P(BothDrivers, ImageDisplay, ::testing::ValuesIn(kEachDrawDriver),
                         DrawDriverCaseName);
INSTANTIATE_TEST_SUITE_P(BothDrivers, ImageFiles, ::testing::ValuesIn(kEachDrawDriver),
                         DrawDriverCaseName);

}  // namespace
