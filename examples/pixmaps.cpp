// Pixmaps: a PNG loaded from the program's folder, then changed in memory: scaled, a colour
// masked out, mirrored both ways and a part cut out. Each result becomes an image to draw.
// Escape ends the program.
#include <quorvex/quorvex.h>

#include <vector>

struct Shown {
  TRef<TImage> image;
  const char* label;
  float x, y;
};

// Flags 0: no mask colour of its own and no smoothing, so each pixel shows as it is.
Shown Show(const TRef<TPixmap>& pixmap, const char* label, float x, float y) {
  return {LoadImageFile(pixmap, 0), label, x, y};
}

void Pixmaps() {
  SetApplicationTitle(Str("pixmaps example"));
  if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  SetClearColor(40, 40, 40);
  // Relative paths start in the program's folder, where the build put the picture.
  TRef<TPixmap> picture = LoadPixmapFrom(Str("picture.png"));
  if (picture == nullptr) ThrowText(Str("picture.png did not load"));
  const int32_t w = GetPixmapWidth(picture), h = GetPixmapHeight(picture);
  TRef<TPixmap> big = ScalePixmap(picture, w * 8, h * 8);
  // Magenta becomes fully transparent: the default cutout blend leaves those pixels out.
  TRef<TPixmap> masked = MaskPixmapColour(big, 255, 0, 255);
  TRef<TPixmap> mirroredX = MirrorPixmapX(masked);
  TRef<TPixmap> mirroredY = MirrorPixmapY(masked);
  // A window onto the top right quarter: it shares the pixels, so the copy is taken first.
  TRef<TPixmap> corner = DuplicatePixmap(PixmapSubWindow(big, w * 4, 0, w * 4, h * 4));
  const std::vector<Shown> shown = {
      Show(picture, "Loaded", 40, 60),
      Show(big, "Scaled x8", 120, 60),
      Show(masked, "Magenta masked", 280, 60),
      Show(mirroredX, "Mirrored in x", 440, 60),
      Show(mirroredY, "Mirrored in y", 120, 260),
      Show(corner, "Top right part", 280, 260),
  };

  while (!KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested()) {
    ClearGraphics();
    SetDrawColor(255, 255, 255);
    for (const Shown& s : shown) {
      DrawImageFrame(s.image, s.x, s.y, 0);
      DrawString(Str(s.label), s.x, s.y - 20);
    }
    DrawString(Str("picture.png is ") + StringFromInt(w) + Str(" by ") + StringFromInt(h), 40, 440);
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Pixmaps);
}
