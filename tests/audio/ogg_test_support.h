#pragma once

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace oggtest {

inline std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// frames frames of a chord with some noise, 16-bit little-endian, interleaved.
inline std::vector<uint8_t> test_pcm(int frames, int channels, int rate) {
  std::vector<uint8_t> pcm;
  uint32_t noise = 12345;
  for (int k = 0; k < frames; ++k) {
    for (int c = 0; c < channels; ++c) {
      noise = noise * 1664525u + 1013904223u;
      const double t = static_cast<double>(k) / rate;
      const double v = 9000 * std::sin(2 * std::numbers::pi * (330 + 110 * c) * t) +
                       5000 * std::sin(2 * std::numbers::pi * 1234 * t) +
                       static_cast<int>(noise >> 22) - 512;
      const auto s = static_cast<int16_t>(v);
      pcm.push_back(static_cast<uint8_t>(s & 0xFF));
      pcm.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
    }
  }
  return pcm;
}

// Encodes frames of test PCM into path with libvorbisenc, the encoder that oggenc uses, at a
// quality from -1 to 10 as oggenc counts it; false when the encoder failed.
inline bool encode(const std::string& path, int frames, int channels, int rate, int serial = 1,
                   int quality = 3) {
  const std::vector<uint8_t> pcm = test_pcm(frames, channels, rate);
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, static_cast<float>(quality) / 10) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  std::vector<uint8_t> file;
  ogg_page page;
  auto keep = [&] {
    file.insert(file.end(), page.header, page.header + page.header_len);
    file.insert(file.end(), page.body, page.body + page.body_len);
  };
  ogg_packet id, comments, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &codebooks);
  // The audio starts on a page of its own, as every Vorbis file has it.
  while (ogg_stream_flush(&stream, &page) != 0) keep();

  constexpr int kChunk = 1024;
  for (int done = 0;;) {
    const int n = std::min(kChunk, frames - done);
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, n);
      for (int k = 0; k < n; ++k) {
        for (int c = 0; c < channels; ++c) {
          const size_t at = (static_cast<size_t>(done + k) * channels + c) * 2;
          buffer[c][k] = static_cast<int16_t>(pcm[at] | pcm[at + 1] << 8) / 32768.0f;
        }
      }
      done += n;
    }
    // No more input is said by writing none.
    vorbis_analysis_wrote(&dsp, n > 0 ? n : 0);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) keep();
      }
    }
    if (n <= 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) keep();

  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  write_file(path, file);
  return std::ifstream(path, std::ios::binary).good();
}

// What a plain libvorbisfile decode of the whole file gives.
struct decoded {
  bool opened = false;
  int64_t first_length = -1;  // ov_pcm_total of the first bitstream
  int channels = 0;
  long rate = 0;
  std::vector<uint8_t> pcm;  // the first bitstream's PCM, 16-bit little-endian
};

inline decoded plain_decode(const std::string& path) {
  decoded d;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return d;
  d.opened = true;
  d.first_length = ov_pcm_total(&vf, 0);
  const vorbis_info* info = ov_info(&vf, 0);
  d.channels = info->channels;
  d.rate = info->rate;
  std::vector<char> buffer(4096);
  int bitstream = 0;
  for (;;) {
    const long n =
        ov_read(&vf, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &bitstream);
    if (n <= 0 || bitstream != 0) break;
    d.pcm.insert(d.pcm.end(), buffer.begin(), buffer.begin() + n);
  }
  ov_clear(&vf);
  return d;
}

// The pages of an Ogg file, each as its bytes.
inline std::vector<std::vector<uint8_t>> split_pages(const std::vector<uint8_t>& file) {
  std::vector<std::vector<uint8_t>> pages;
  size_t at = 0;
  while (at + 27 <= file.size()) {
    const size_t segments = file[at + 26];
    size_t size = 27 + segments;
    if (at + size > file.size()) break;
    for (size_t i = 0; i < segments; ++i) size += file[at + 27 + i];
    if (at + size > file.size()) break;
    pages.emplace_back(file.begin() + static_cast<long>(at),
                       file.begin() + static_cast<long>(at + size));
    at += size;
  }
  return pages;
}

inline std::vector<uint8_t> join_pages(const std::vector<std::vector<uint8_t>>& pages) {
  std::vector<uint8_t> out;
  for (const auto& p : pages) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline int64_t page_granule(const std::vector<uint8_t>& page) {
  int64_t g = 0;
  for (int i = 7; i >= 0; --i) g = (g << 8) | page[6 + i];
  return g;
}

// Sets a page's checksum right for its bytes.
inline void mend_checksum(std::vector<uint8_t>& page) {
  for (int i = 0; i < 4; ++i) page[22 + i] = 0;
  uint32_t crc = 0;
  for (uint8_t byte : page) {
    crc ^= static_cast<uint32_t>(byte) << 24;
    for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<uint8_t>(crc >> (8 * i));
}

// Rewrites a page's granule position and mends its checksum.
inline void set_page_granule(std::vector<uint8_t>& page, int64_t granule) {
  for (int i = 0; i < 8; ++i) page[6 + i] = static_cast<uint8_t>(granule >> (8 * i));
  mend_checksum(page);
}

// Rewrites the channel count and the sample rate in a file's identification header, leaving
// the audio data as it was.
inline std::vector<uint8_t> with_header(const std::vector<uint8_t>& file, int channels,
                                        uint32_t rate) {
  auto pages = split_pages(file);
  auto& first = pages.front();
  // The identification packet follows the page header and its segment table: type byte,
  // "vorbis", a 32-bit version, then the channel count and the rate.
  const size_t packet = 27 + first[26];
  first[packet + 11] = static_cast<uint8_t>(channels);
  for (int i = 0; i < 4; ++i) first[packet + 12 + i] = static_cast<uint8_t>(rate >> (8 * i));
  mend_checksum(first);
  return join_pages(pages);
}

}  // namespace oggtest
