/*
 * Lets libsndfile read a TStream and turns what it decodes into 16-bit frames. The callbacks
 * translate between the library's offsets and stream positions by adding or subtracting base. They
 * catch exceptions and set failed, which stays set and makes Read return 0 from then on, so
 * callers must test it after library calls. The TSndFileSource must outlive the handle, which
 * keeps its address.
 */
#include "audio/sndfile_source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

sf_count_t FileLength(void* user) {
  auto* s = static_cast<TSndFileSource*>(user);
  try {
    const int32_t length = s->stream.Length();
    // With base 100 and a stream of 1,100 bytes the library sees 1,000; a stream that ends before
    // base counts as empty.
    return length < s->base ? 0 : length - s->base;
  } catch (...) {
    s->failed = true;
    return 0;
  }
}

sf_count_t Tell(void* user) {
  auto* s = static_cast<TSndFileSource*>(user);
  try {
    return s->stream.Position() - s->base;
  } catch (...) {
    s->failed = true;
    return -1;
  }
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* s = static_cast<TSndFileSource*>(user);
  try {
    sf_count_t to = offset;
    if (whence == SEEK_CUR) to += s->stream.Position() - s->base;
    // If the length cannot be had, FileLength gives 0 and sets failed, so the seek goes on but the
    // failure stays on record.
    if (whence == SEEK_END) to += FileLength(user);
    // Stream positions are 32-bit, so to + base must fit: with base 100 the largest offset is
    // 2,147,483,547. The subtraction is done in 64 bits.
    if (to < 0 || to > INT32_MAX - int64_t{s->base}) return -1;
    const int32_t at = s->stream.SeekTo(static_cast<int32_t>(to + s->base));
    return at < 0 ? -1 : at - s->base;
  } catch (...) {
    s->failed = true;
    return -1;
  }
}

sf_count_t Read(void* buffer, sf_count_t count, void* user) {
  auto* s = static_cast<TSndFileSource*>(user);
  if (s->failed || count <= 0) return 0;
  try {
    const auto wanted = static_cast<int32_t>(std::min<sf_count_t>(count, INT32_MAX));
    const int32_t got = s->stream.ReadSome(buffer, wanted);
    return got > 0 ? got : 0;
  } catch (...) {
    s->failed = true;
    return 0;
  }
}

// Only fills its place in the callback table; files are opened with SFM_READ.
sf_count_t Write(const void*, sf_count_t, void*) {
  return 0;
}

}  // namespace

TSndFileHandle OpenSndFile(TSndFileSource& source, SF_INFO& info) {
  SF_VIRTUAL_IO io = {&FileLength, &Seek, &Read, &Write, &Tell};
  // libsndfile expects a cleared format field when it opens a file for reading.
  info = SF_INFO{};
  return TSndFileHandle(sf_open_virtual(&io, SFM_READ, &info, &source));
}

bool IsSndFileContainer(int format) {
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_AIFF:
    case SF_FORMAT_FLAC:
      return true;
    default:
      return false;
  }
}

bool IsEightBitSndFile(int format) {
  const int sub = format & SF_FORMAT_SUBMASK;
  return sub == SF_FORMAT_PCM_U8 || sub == SF_FORMAT_PCM_S8;
}

int64_t ReadSndFileFrames(SNDFILE* file, int format, int16_t* to, int64_t frames, int channels,
                          std::vector<float>& scratch) {
  const int sub = format & SF_FORMAT_SUBMASK;
  if (sub != SF_FORMAT_FLOAT && sub != SF_FORMAT_DOUBLE) return sf_readf_short(file, to, frames);
  // The buffer belongs to the caller, so repeated reads reuse its memory.
  scratch.resize(static_cast<size_t>(frames * channels));
  const sf_count_t got = sf_readf_float(file, scratch.data(), frames);
  for (sf_count_t i = 0; i < got * channels; ++i) {
    // Clipping comes before scaling so that the result fits 16 bits: 1.5 becomes 1 and gives
    // 32767, while -1 gives -32767.
    const float v = std::clamp(scratch[static_cast<size_t>(i)], -1.0f, 1.0f);
    to[i] = static_cast<int16_t>(std::lrint(v * 32767.0f));
  }
  return got;
}
