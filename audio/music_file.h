#pragma once

#include <cstdint>
#include <string>

#include "core/object.h"
#include "core/stream.h"

namespace sonvra {

// Opens url for a music decoder and reads the position its music starts at, which a loop goes
// back to. Null, with why, when it does not open or has no position.
TRef<TStream> open_music_file(const TRef<TObject>& url, int32_t& start, std::string& why);

// Closes a decoder's stream as the decoder goes.
void close_music_file(TStream& stream);

// Whether channels and rate are music the mixer streams: mono or stereo, at 1,000 to 384,000 Hz.
// When not, why says what is wrong.
bool music_shape_fits(int64_t channels, int64_t rate, std::string& why);

}  // namespace sonvra
