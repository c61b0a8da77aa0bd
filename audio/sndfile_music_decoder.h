#pragma once

#include <memory>
#include <string>

#include "audio/mixer/music_feed.h"
#include "core/object.h"

namespace sonvra {

// Opens a WAV, AIFF or FLAC file for streaming through libsndfile: mono or stereo, at 1,000 to
// 384,000 Hz, every depth given as 16-bit frames (8-bit ones shifted up, which the mixer plays
// exactly as it plays them at 8 bits; floats scaled and clipped as the loader does). Null when it
// is not such a file: why is then empty when the file is in none of those formats, else the
// reason.
std::unique_ptr<music_decoder> open_sndfile_music(const TRef<TObject>& url, std::string& why);

}  // namespace sonvra
