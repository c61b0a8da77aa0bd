#include "audio/ogg_vorbis_reader.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <limits>

namespace {

// Holes in a row that a followed chain may report before the data counts as damaged.
constexpr int MAX_HOLES = 4;

// An exception from the stream never crosses the decoder: the callback reports the end of the
// data and notes the failure, since the decoder would take the short read for the end of the
// stream and answer as if all were well.
size_t ReadCallback(void* buffer, size_t size, size_t count, void* source) {
  auto* from = static_cast<TOggVorbisReader::TSource*>(source);
  if (size == 0 || from->failed) return 0;
  const size_t wanted = std::min<size_t>(size * count, std::numeric_limits<int32_t>::max());
  try {
    const int32_t got = from->stream.ReadSome(buffer, static_cast<int32_t>(wanted));
    return got > 0 ? static_cast<size_t>(got) / size : 0;
  } catch (...) {
    from->failed = true;
    return 0;
  }
}

}  // namespace

TOggVorbisReader::TOggVorbisReader(TStream& stream) : source_{stream} {}

TOggVorbisReader::~TOggVorbisReader() {
  if (open_) ov_clear(file_.get());
}

bool TOggVorbisReader::Open() {
  if (open_) return true;
  // Without a seek function the decoder takes the stream as unseekable: it reads the headers
  // and nothing else, where a seekable open would scan back from the end of the stream for
  // the last page, which takes time quadratic in the bytes after the audio. No close function:
  // the stream is the caller's.
  const ov_callbacks callbacks = {&ReadCallback, nullptr, nullptr, nullptr};
  file_ = std::make_unique<OggVorbis_File>();
  // A failed open has already released what the decoder held.
  if (ov_open_callbacks(&source_, file_.get(), nullptr, 0, callbacks) < 0) {
    file_.reset();
    return false;
  }
  open_ = true;
  if (source_.failed) return false;
  if (const vorbis_info* info = ov_info(file_.get(), -1)) {
    channels_ = info->channels;
    rate_ = static_cast<uint32_t>(info->rate);
  }
  return true;
}

bool TOggVorbisReader::FirstStreamEnded() const {
  // The decoder only notices the end of a bitstream when it reads the page after it, which
  // means reading everything that follows the audio when that is not Ogg. The end is plain
  // before that: the end-of-stream page is in, its packets are taken and their samples given.
  OggVorbis_File& f = *file_;
  return f.ready_state == INITSET && f.os.e_o_s != 0 &&
         ogg_stream_packetpeek(&f.os, nullptr) == 0 && vorbis_synthesis_pcmout(&f.vd, nullptr) == 0;
}

void TOggVorbisReader::CheckLastPacket() {
  const vorbis_block& block = file_->vb;
  if (block.sequence == lastPacket_) return;
  lastPacket_ = block.sequence;
  ++packets_;
  const oggpack_buffer& bits = block.opb;
  const int64_t left = int64_t{bits.storage} * 8 - (int64_t{bits.endbyte} * 8 + bits.endbit);
  if (left <= 0 || left >= 8) ++packetsWithoutPadding_;
}

bool TOggVorbisReader::ChannelsMismatch() const {
  // A packet decoded with the right channel count ends in the 1 to 7 bits that pad it to a
  // byte, or, about one time in eight, exactly at its end. Audio of another channel count runs
  // into the end of the packet in the middle of a code, or stops on an invalid code with bytes
  // left over, in nearly every packet. Enough packets make a chance match of the first kind
  // negligible.
  return packets_ >= 16 && packetsWithoutPadding_ * 4 > packets_ * 3;
}

int32_t TOggVorbisReader::Read(uint8_t* dst, int32_t bytes) {
  if (!open_ || source_.failed) return -1;
  const int32_t frame = 2 * channels_;
  const int32_t wanted = frame > 0 ? bytes / frame * frame : 0;
  if (ended_ || wanted <= 0) return 0;
  if (!followChain_ && FirstStreamEnded()) {
    ended_ = true;
    return 0;
  }
  int bitstream = 0;
  long n = ov_read(file_.get(), reinterpret_cast<char*>(dst), wanted, 0, 2, 1, &bitstream);
  // Crossing into the next link of a chain, the decoder reports a hole once before it goes on.
  for (int holes = 0; followChain_ && n == OV_HOLE && holes < MAX_HOLES; ++holes)
    n = ov_read(file_.get(), reinterpret_cast<char*>(dst), wanted, 0, 2, 1, &bitstream);
  if (source_.failed || n < 0) return -1;
  if (n == 0) {
    ended_ = true;
    return 0;
  }
  // Samples of a following bitstream (one whose first page came without an end-of-stream page
  // before it) are not this stream's, unless the chain is followed and the link has the shape of
  // the first.
  if (bitstream != link_) {
    const vorbis_info* info = ov_info(file_.get(), -1);
    if (!followChain_ || !info || info->channels != channels_ ||
        static_cast<uint32_t>(info->rate) != rate_) {
      ended_ = true;
      return 0;
    }
    link_ = bitstream;
  }
  CheckLastPacket();
  return static_cast<int32_t>(n);
}
