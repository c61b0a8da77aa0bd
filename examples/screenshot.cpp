// Screenshots: F12 or S takes what has been drawn so far this frame with GrabScreen and saves it
// with SavePixmapPNG as shot-1.png, shot-2.png, ... in the player's data folder. The last shot
// is loaded back from its file and shown small in the corner. Escape ends the program.
#include <quorvex/quorvex.h>

void Screenshot() {
  SetApplicationTitle(Str("screenshot example"));
  if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  SetClearColor(20, 30, 60);
  const TString folder = UserDataDirectory(Str("quorvex-screenshot-example"));
  int32_t shots = 0;
  TString message = Str("F12 or S saves a screenshot");
  TRef<TImage> lastShot;

  while (!KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested()) {
    ClearGraphics();
    // The scene: three coloured bars on a white card.
    SetDrawColor(255, 255, 255);
    DrawFilledRect(30, 50, 420, 220);
    SetDrawColor(255, 0, 0);
    DrawFilledRect(40, 60, 120, 200);
    SetDrawColor(0, 255, 0);
    DrawFilledRect(180, 60, 120, 200);
    SetDrawColor(0, 0, 255);
    DrawFilledRect(320, 60, 120, 200);

    // Hits are counted, so two quick presses make two shots.
    const int32_t wanted = KeyWasHit(KEY_F12) + KeyWasHit(KEY_S);
    if (wanted > 0) {
      // The back buffer holds the scene but not yet the text drawn below: that stays out of
      // the picture. GrabScreen's pixmap is RGB, top row first, as a PNG wants it.
      TRef<TPixmap> screen = GrabScreen();
      for (int32_t i = 0; i < wanted; ++i) {
        const TString file = folder + Str("/shot-") + StringFromInt(++shots) + Str(".png");
        if (SavePixmapPNG(screen, file, 6) == 1) {
          message = Str("Saved ") + file;
        } else {
          message = Str("Could not save ") + file;
        }
      }
      // Loaded back from the file, so what shows in the corner is what was written.
      TRef<TPixmap> saved =
          LoadPixmapFrom(folder + Str("/shot-") + StringFromInt(shots) + Str(".png"));
      lastShot = saved != nullptr ? LoadImageFile(ScalePixmap(saved, 160, 120), 0) : nullptr;
    }

    SetDrawColor(255, 255, 255);
    DrawString(message, 20, 20);
    DrawString(Str("Shots saved: ") + StringFromInt(shots), 20, 300);
    if (lastShot != nullptr) {
      DrawString(Str("Last shot"), 460, 330);
      DrawImageFrame(lastShot, 460, 350, 0);
    }
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Screenshot);
}
