// Streamed music: music.ogg, made by the build, plays from its file as it goes, looping, rather
// than decoded whole first. Up and Down change its volume, Space pauses or continues it. The
// light is green while it plays. Escape ends the program.
#include <quorvex/quorvex.h>

#include <algorithm>
#include <cmath>

void Music() {
  SetApplicationTitle(Str("music example"));
  if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  const TRef<TSound> music = OpenMusicStream(Str("music.ogg"), SOUNDFLAG_LOOP);
  if (music == nullptr) ThrowText(Str("music.ogg did not open"));
  float volume = 0.6f;
  bool paused = false;
  // Cued paused, given its volume, then continued: it never plays louder than asked.
  const TRef<TChannel> channel = CueSoundOn(music, nullptr);
  SetChannelGain(channel, volume);
  ContinueChannel(channel);

  while (!KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested()) {
    const int32_t steps = KeyWasHit(KEY_UP) - KeyWasHit(KEY_DOWN);
    if (steps != 0) {
      volume = std::clamp(volume + 0.1f * steps, 0.0f, 1.0f);
      SetChannelGain(channel, volume);
    }
    if (KeyWasHit(KEY_SPACE)) {
      paused = !paused;
      if (paused)
        HoldChannel(channel);
      else
        ContinueChannel(channel);
    }

    ClearGraphics();
    SetDrawColor(255, 255, 255);
    DrawString(Str("Up/Down volume, Space pause, Escape quit"), 8, 10);
    DrawString(Str(paused ? "music.ogg, paused" : "music.ogg, streamed and looping"), 40, 80);
    DrawString(Str("volume ") + StringFromInt(std::lround(volume * 100)) + Str("%"), 40, 200);
    DrawString(Str("underruns ") + StringFromInt(static_cast<int32_t>(MusicStreamUnderruns())), 40,
               300);
    // The light is the mixer's own answer: green while the music plays.
    if (ChannelActive(channel))
      SetDrawColor(0, 255, 0);
    else
      SetDrawColor(90, 90, 90);
    DrawFilledOval(8, 80, 16, 16);
    // Volume: a bar 400 pixels long at full volume.
    SetDrawColor(0, 160, 255);
    DrawFilledRect(120, 196, 400 * volume, 24);
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Music);
}
