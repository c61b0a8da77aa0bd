// Synthesises the game's sounds and writes them as Ogg Vorbis files into the given directory:
// "1.ogg" (touching a green item), "2.ogg" (touching a red one) and "m.ogg" (the music loop).
// Usage: sound_generator DIRECTORY

#include <iostream>
#include <string>

#include "hit_sounds.h"
#include "music_loop.h"
#include "ogg_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: sound_generator DIRECTORY\n";
    return 1;
  }
  const std::string directory = argv[1];
  struct Output {
    const char* name;
    LoopBuffer (*make)();
    float quality;
  };
  const Output outputs[] = {
      {"1.ogg", MakeBlip, 0.6f}, {"2.ogg", MakeBuzz, 0.6f}, {"m.ogg", MakeMusicLoop, 0.5f}};
  for (const Output& output : outputs) {
    const std::string error =
        WriteOggVorbis(directory + "/" + output.name, output.make(), output.quality);
    if (!error.empty()) {
      std::cerr << "sound_generator: " << error << '\n';
      return 1;
    }
  }
  return 0;
}
