/*
 * Encodes a LoopBuffer as Ogg Vorbis: samples become analysis blocks, blocks become packets, and
 * packets are gathered into pages that go to the file. The encoder must be started, then write its
 * headers, then take the sound in chunks, and finally get one empty chunk that ends the stream.
 * The caller receives an empty string on success and a message otherwise.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>

namespace {

// Tells logical streams within one Ogg file apart; there is just one here, so a constant will do
// and keeps the output repeatable.
constexpr int kSerialNumber = 0x51564F47;
constexpr int64_t kChunkFrames = 4096;

// The encoder's state, released in reverse order of creation.
class VorbisEncoder {
 public:
  VorbisEncoder() {
    vorbis_info_init(&info_);
    vorbis_comment_init(&comment_);
  }
  // The block refers to the DSP state and that to info_, so info_ goes last. The flags skip
  // whatever Start did not get to set up.
  ~VorbisEncoder() {
    if (streamReady_) ogg_stream_clear(&stream_);
    if (blockReady_) vorbis_block_clear(&block_);
    if (dspReady_) vorbis_dsp_clear(&dsp_);
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }
  // The library structs hold raw pointers, also to each other, so a copy would free the same
  // memory twice.
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;

  bool Start(int channels, float quality) {
    if (vorbis_encode_init_vbr(&info_, channels, kSampleRate, quality) != 0) return false;
    vorbis_comment_add_tag(&comment_, "ENCODER", "quorvex sound_generator");
    dspReady_ = vorbis_analysis_init(&dsp_, &info_) == 0;
    blockReady_ = dspReady_ && vorbis_block_init(&dsp_, &block_) == 0;
    streamReady_ = blockReady_ && ogg_stream_init(&stream_, kSerialNumber) == 0;
    return streamReady_;
  }

  // The three header packets, each on a page of its own as decoders expect.
  bool WriteHeaders(std::FILE* file) {
    ogg_packet identification, comments, codebooks;
    if (vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks) != 0) {
      return false;
    }
    ogg_stream_packetin(&stream_, &identification);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    ogg_page page;
    // Flushing until nothing is left closes the last header page even when it is not full, so
    // audio starts on a fresh page.
    while (ogg_stream_flush(&stream_, &page) != 0) {
      if (!WritePage(file, page)) return false;
    }
    return true;
  }

  // Encodes the frames [first, first + count); a count of 0 marks the end of the stream.
  bool Encode(std::FILE* file, const LoopBuffer& sound, int64_t first, int64_t count) {
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
      for (int channel = 0; channel < sound.Channels(); ++channel) {
        for (int64_t i = 0; i < count; ++i) buffer[channel][i] = sound.At(first + i, channel);
      }
    }
    // A count of 0 tells the library that no more samples follow, so it must be passed only once,
    // at the end.
    vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        // Yields only pages that are due; a partly filled one waits in stream_ for later calls
        // until the last packet forces it out.
        while (ogg_stream_pageout(&stream_, &page) != 0) {
          if (!WritePage(file, page)) return false;
        }
      }
    }
    return true;
  }

 private:
  static bool WritePage(std::FILE* file, const ogg_page& page) {
    return std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), file) ==
               static_cast<size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), file) ==
               static_cast<size_t>(page.body_len);
  }

  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  ogg_stream_state stream_;
  bool dspReady_ = false;
  bool blockReady_ = false;
  bool streamReady_ = false;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::string WriteOggVorbis(const std::string& path, const LoopBuffer& sound, float quality) {
  VorbisEncoder encoder;
  if (!encoder.Start(sound.Channels(), quality)) return "the Vorbis encoder cannot start";
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return "cannot create " + path;
  bool written = encoder.WriteHeaders(file.get());
  // The 1209600 frames of the music loop make 295 full chunks and one of 1280.
  for (int64_t first = 0; written && first < sound.Frames(); first += kChunkFrames) {
    const int64_t count =
        sound.Frames() - first < kChunkFrames ? sound.Frames() - first : kChunkFrames;
    written = encoder.Encode(file.get(), sound, first, count);
  }
  written = written && encoder.Encode(file.get(), sound, 0, 0);
  // Closed by hand because buffered data may fail to reach the disk only now; release() keeps the
  // deleter from closing it again.
  if (std::fclose(file.release()) != 0) written = false;
  if (written) return std::string();
  std::remove(path.c_str());
  return "cannot write " + path;
}
