#pragma once

#include <cstdint>

#include "audio/sound.h"

// Music played from its file as it goes rather than decoded whole: only a ring of less than a
// second of decoded frames is in memory, whatever the length. Each start plays the file from
// its beginning on a voice of its own, with every channel control of a loaded sound. With
// SOUNDFLAG_LOOP it goes round without a gap. Letting go of the sound does not stop what plays.
//
// Opens url (a file name or anything a stream opens from) as streamed music, mono or stereo: Ogg
// Vorbis, its chained links played one after the other while they keep the first one's channel
// count and rate, or WAV, AIFF or FLAC of any depth the loader reads. flags: SOUNDFLAG_LOOP.
// Null, with a warning naming the url and why, when it does not open as music.
TRef<TSound> OpenMusicStream(const TRef<TObject>& url, int32_t flags);
TRef<TSound> OpenMusicStream(const TString& url, int32_t flags);
// Times a streamed voice found its ring empty and played silence until the decoder caught up,
// counted over the whole process.
int64_t MusicStreamUnderruns();
