#pragma once

#include <memory>
#include <string>

#include "audio/mixer/music_feed.h"
#include "core/object.h"

namespace sonvra {

// Opens an Ogg Vorbis file for streaming: mono or stereo, at 1,000 to 384,000 Hz, played through
// its chained links of the same shape. Null when it is not such a file: why is then empty when
// the file is not Ogg Vorbis (or its headers are damaged), else the reason.
std::unique_ptr<music_decoder> open_ogg_music(const TRef<TObject>& url, std::string& why);

}  // namespace sonvra
