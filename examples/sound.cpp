// Sounds on channels: three tones made in code loop on channels of their own, each with its pan,
// volume and speed. 1, 2 and 3 pick a channel; Left and Right pan it, Up and Down change its
// volume, A and Z its speed, and Space pauses or continues it. Escape ends the program.
#include <quorvex/quorvex.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// One second of a sine tone at the given pitch, 16-bit mono at 44100 frames a second. Whole
// cycles only, so that it loops without a click.
TRef<TSound> MakeTone(int32_t hertz) {
  const int32_t rate = 44100;
  TRef<TAudioSample> sample = AllocAudioSample(rate, rate, AUDIOFMT_MONO_S16_LE);
  for (int32_t i = 0; i < rate; ++i) {
    const auto value = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * hertz * i / rate));
    std::memcpy(sample->pcm + 2 * i, &value, 2);
  }
  return LoadSoundFile(sample, SOUNDFLAG_LOOP);
}

struct Voice {
  TRef<TChannel> channel;
  float pan, volume, speed;
  bool paused = false;
  void Apply() const {
    SetChannelBalance(channel, pan);
    SetChannelGain(channel, volume);
    SetChannelSpeed(channel, speed);
  }
};

void Sound() {
  SetApplicationTitle(Str("sound example"));
  if (OpenGraphics(640, 480, 0, 60, 0) == nullptr) ThrowText(Str("Cannot open a window"));
  Voice voices[3] = {{nullptr, -0.8f, 0.6f, 1}, {nullptr, 0.8f, 0.3f, 1}, {nullptr, 0, 0.9f, 1.5f}};
  const int32_t pitches[3] = {220, 330, 440};
  for (int32_t i = 0; i < 3; ++i) {
    // Cued paused, set up, then continued: the tone never plays with the wrong settings.
    voices[i].channel = CueSoundOn(MakeTone(pitches[i]), nullptr);
    voices[i].Apply();
    ContinueChannel(voices[i].channel);
  }
  int32_t selected = 0;

  while (!KeyWasHit(KEY_ESCAPE) && !AppTerminateRequested()) {
    for (int32_t i = 0; i < 3; ++i)
      if (KeyWasHit(KEY_1 + i)) selected = i;
    Voice& v = voices[selected];
    v.pan = std::clamp(v.pan + 0.1f * (KeyWasHit(KEY_RIGHT) - KeyWasHit(KEY_LEFT)), -1.0f, 1.0f);
    v.volume = std::clamp(v.volume + 0.1f * (KeyWasHit(KEY_UP) - KeyWasHit(KEY_DOWN)), 0.0f, 1.0f);
    v.speed = std::clamp(v.speed + 0.25f * (KeyWasHit(KEY_A) - KeyWasHit(KEY_Z)), 0.25f, 4.0f);
    v.Apply();
    if (KeyWasHit(KEY_SPACE)) {
      v.paused = !v.paused;
      if (v.paused)
        HoldChannel(v.channel);
      else
        ContinueChannel(v.channel);
    }

    ClearGraphics();
    SetDrawColor(255, 255, 255);
    DrawString(Str("1-3 channel, Left/Right pan, Up/Down volume, A/Z speed, Space pause"), 8, 10);
    for (int32_t i = 0; i < 3; ++i) {
      const Voice& voice = voices[i];
      const float y = 80 + i * 120.0f;
      SetDrawColor(255, 255, 255);
      DrawString(Str(i == selected ? "> " : "  ") + Str("Channel ") + StringFromInt(i + 1) +
                     Str(", ") + StringFromInt(pitches[i]) + Str(" Hz, speed x") +
                     StringFromInt(std::lround(voice.speed * 100)) + Str("%"),
                 40, y);
      // The light is the mixer's own answer: green while the channel plays.
      if (ChannelActive(voice.channel))
        SetDrawColor(0, 255, 0);
      else
        SetDrawColor(90, 90, 90);
      DrawFilledOval(8, y, 16, 16);
      // Pan: a marker on a track from left (-1) to right (1).
      SetDrawColor(90, 90, 90);
      DrawFilledRect(120, y + 30, 400, 4);
      SetDrawColor(255, 200, 0);
      DrawFilledRect(320 + 200 * voice.pan - 4, y + 22, 8, 20);
      // Volume: a bar 400 pixels long at full volume.
      SetDrawColor(0, 160, 255);
      DrawFilledRect(120, y + 56, 400 * voice.volume, 12);
    }
    FlipGraphics(-1);
  }
}

int main(int argc, char** argv) {
  return RunEngine(argc, argv, Sound);
}
