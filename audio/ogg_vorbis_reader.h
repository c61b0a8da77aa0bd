#pragma once

#include <cstdint>
#include <memory>

#include "core/stream.h"

struct OggVorbis_File;

// Decodes the first logical bitstream of an Ogg Vorbis stream from front to back, as 16-bit
// little-endian interleaved PCM. It never seeks: opening reads only the headers, and the work
// is linear in the bytes up to the end of the audio, whatever follows it (junk, another
// chained stream). How much audio there is comes from what decodes, not from the granule
// positions of the pages. The stream belongs to the caller and is left where reading stopped.
class TOggVorbisReader {
 public:
  explicit TOggVorbisReader(TStream& stream);
  TOggVorbisReader(const TOggVorbisReader&) = delete;
  TOggVorbisReader& operator=(const TOggVorbisReader&) = delete;
  ~TOggVorbisReader();

  // False when the stream is not Ogg Vorbis, its headers are damaged, or the stream fails.
  bool Open();
  // From the identification header; the rate as the header has it (up to 2^32 - 1).
  int Channels() const { return channels_; }
  int64_t Rate() const { return rate_; }

  // Decodes up to bytes bytes (rounded down to whole frames) into dst. Returns the bytes
  // written, 0 once the first bitstream has ended, or -1 when the data is damaged or the stream
  // failed. The end comes before any data of a following bitstream is read.
  int32_t Read(uint8_t* dst, int32_t bytes);

  // From now on Read goes on through the links chained after the first bitstream, as long as
  // each has the first one's channel count and rate; a link of another shape ends the audio.
  // Reading on through the links reads whatever follows the audio, up to the end of the stream.
  void FollowChain() { followChain_ = true; }

  // True when the packets decoded so far plainly do not fit the header's channel count (judged
  // from 16 packets on: a shorter stream is never taken for a mismatch).
  bool ChannelsMismatch() const;

  // What the callbacks see; public for them only.
  struct TSource {
    TStream& stream;
    bool failed = false;
  };

 private:
  bool FirstStreamEnded() const;
  void CheckLastPacket();

  TSource source_;
  std::unique_ptr<OggVorbis_File> file_;
  bool open_ = false;
  bool ended_ = false;
  bool followChain_ = false;
  int link_ = 0;
  int channels_ = 0;
  int64_t rate_ = 0;
  int64_t lastPacket_ = -1;
  int64_t packets_ = 0;
  int64_t packetsWithoutPadding_ = 0;
};
