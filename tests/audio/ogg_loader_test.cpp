/*
 * Encodes short Ogg Vorbis files, often damages or rewrites them page by page, and checks what the
 * Ogg loader makes of the bytes. The expected PCM comes from an independent plain decode of the
 * same file, so most tests run encode, edit, load, compare. A load can end in three ways, which
 * the tests keep apart: a sample, null, or a TStreamFormatException. An in-memory stream stands
 * between file and loader, so that read errors can be injected and the reach of the reads
 * measured.
 */
#include "audio/ogg_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>

#include "core/stream.h"
#include "core/tc_stream.h"
#include "ogg_test_support.h"
#include "tests/support/engine_path.h"

using namespace oggtest;

namespace {

// A stream over bytes in memory that counts its closes and can fail from a given offset on.
class memory_stream : public TStream {
 public:
  explicit memory_stream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int32_t Position() override { return pos_; }
  int32_t Length() override { return static_cast<int32_t>(bytes_.size()); }
  // The position just past the last byte is accepted, as a decoder seeks there to learn the
  // length. A refused seek leaves the position as it was.
  int32_t SeekTo(int32_t pos) override {
    if (pos < 0 || pos > Length()) return -1;
    pos_ = pos;
    return pos_;
  }
  // The read is counted before either failure check, so the first read is number 1. Both checks
  // come before the copy, so a throwing read moves nothing. The offset check uses the count asked
  // for, not what is left: at position 0 with fail_from 1000, a request for 4096 bytes throws even
  // if the stream holds only 500.
  int32_t ReadSome(void* buf, int32_t count) override {
    ++reads;
    if (fail_from >= 0 && pos_ + count > fail_from) throw TStreamReadException();
    if (fail_at_read >= 0 && reads >= fail_at_read) throw TStreamReadException();
    // Near the end this gives a short read, and at the end 0. SeekTo keeps the position within the
    // length, so the remainder is not negative.
    const int32_t n = std::min(count, Length() - pos_);
    if (n > 0) std::memcpy(buf, bytes_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    furthest = std::max(furthest, pos_);
    return n;
  }
  void CloseIO() override { ++closes; }

  int closes = 0;
  // An offset in bytes; a negative value turns the failure off.
  int32_t fail_from = -1;
  int reads = 0;
  // The number of the first read to fail, counted from 1. Later reads fail too, and a negative
  // value turns this off.
  int fail_at_read = -1;
  int32_t furthest = 0;  // the furthest any read reached

 private:
  std::vector<uint8_t> bytes_;
  int32_t pos_ = 0;
};

class OggLoader : public testing::Test {
 protected:
  void SetUp() override { folder = temp.File(""); }
  // Each call copies the bytes into a fresh stream at position 0, so one test can load the same
  // vector repeatedly. Exceptions of the loader pass through to the test.
  TRef<TAudioSample> load(const std::vector<uint8_t>& bytes) {
    auto stream = MakeRef<memory_stream>(bytes);
    return loader->TryLoad(stream);
  }
  TRef<TAudioSample> load_file(const std::string& path) { return load(read_file(path)); }

  TTempFolder temp{"audio"};
  std::string folder;
  TRef<TAudioSampleLoaderOGG> loader = MakeRef<TAudioSampleLoaderOGG>();
};

// The byte count comes from the frame count and the size of a frame in the sample's format: 12000
// frames of 16-bit mono make 24000 bytes.
std::vector<uint8_t> pcm_of(const TRef<TAudioSample>& sample) {
  const size_t bytes =
      static_cast<size_t>(sample->frameCount) * AUDIOFMT_BYTES[sample->sampleFormat];
  return std::vector<uint8_t>(sample->pcm, sample->pcm + bytes);
}

TEST_F(OggLoader, MonoLoadsItsExactLengthAndThePcmOfAPlainDecode) {
  const std::string path = folder + "mono.ogg";
  // An odd length cannot end on a block boundary, so the exact count only comes out if the padding
  // of the last block is cut off.
  ASSERT_TRUE(encode(path, 30001, 1, 22050));
  const decoded plain = plain_decode(path);
  ASSERT_TRUE(plain.opened);
  const auto sample = load_file(path);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->sampleFormat, AUDIOFMT_MONO_S16_LE);
  EXPECT_EQ(sample->sampleRate, 22050);
  EXPECT_EQ(sample->frameCount, 30001);
  EXPECT_EQ(plain.first_length, 30001);
  EXPECT_EQ(sample->ownedBytes, 2 * 30001);
  EXPECT_EQ(pcm_of(sample), plain.pcm);
}

TEST_F(OggLoader, StereoLoadsAsStereoLittleEndian) {
  const std::string path = folder + "stereo.ogg";
  ASSERT_TRUE(encode(path, 44100, 2, 44100));
  const auto sample = load_file(path);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->sampleFormat, AUDIOFMT_STEREO_S16_LE);
  EXPECT_EQ(sample->sampleRate, 44100);
  EXPECT_EQ(sample->frameCount, 44100);
  EXPECT_EQ(pcm_of(sample), plain_decode(path).pcm);
}

TEST_F(OggLoader, ChainedFileGivesTheFirstStreamOnly) {
  ASSERT_TRUE(encode(folder + "a.ogg", 12000, 1, 22050, 1));
  // The second part differs in channels and rate as well as in serial number. A sample has one
  // format and one rate, so a loader that ran on into this part would show it in the frame count,
  // 32000 instead of 12000, or in the format.
  ASSERT_TRUE(encode(folder + "b.ogg", 20000, 2, 44100, 2));
  auto chained = read_file(folder + "a.ogg");
  const auto second = read_file(folder + "b.ogg");
  chained.insert(chained.end(), second.begin(), second.end());
  write_file(folder + "chained.ogg", chained);
  const auto sample = load(chained);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->frameCount, 12000);
  EXPECT_EQ(sample->sampleFormat, AUDIOFMT_MONO_S16_LE);
  EXPECT_EQ(pcm_of(sample), plain_decode(folder + "a.ogg").pcm);
}

TEST_F(OggLoader, WhatIsNotMonoOrStereoOggVorbisGivesNull) {
  ASSERT_TRUE(encode(folder + "three.ogg", 5000, 3, 22050));
  const std::string text = "This is not an Ogg Vorbis file.\nJust text.\n";
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"text", std::vector<uint8_t>(text.begin(), text.end())},
      {"empty", {}},
      {"three channels", read_file(folder + "three.ogg")},
      {"Ogg header only", std::vector<uint8_t>{'O', 'g', 'g', 'S', 0, 2}},
  };
  // Here null must come without an exception, unlike the refused rates further down, which throw.
  for (const auto& c : cases) {
    TRef<TAudioSample> sample;
    EXPECT_NO_THROW(sample = load(c.bytes)) << c.name;
    EXPECT_EQ(sample, nullptr) << c.name;
  }
}

TEST_F(OggLoader, GapInThePageSequenceGivesNull) {
  const std::string path = folder + "gap.ogg";
  ASSERT_TRUE(encode(path, 200000, 1, 22050));
  auto pages = split_pages(read_file(path));
  ASSERT_GT(pages.size(), 6u);
  // With at least seven pages the middle one is neither the first nor the last, so the file still
  // starts and ends properly and only the jump in the page numbers tells of the loss.
  pages.erase(pages.begin() + static_cast<long>(pages.size() / 2));
  EXPECT_EQ(load(join_pages(pages)), nullptr);
}

// A last page that claims more frames than the pages hold, or no position at all, does not
// say where the padding of the last block starts: the padding stays, at most one block more.
// Claims of more frames than fit the stream or 32 bits allocate nothing for them.
TEST_F(OggLoader, LengthComesFromWhatDecodesNotFromTheLastGranule) {
  const std::string path = folder + "short.ogg";
  ASSERT_TRUE(encode(path, 100000, 1, 22050));
  const decoded plain = plain_decode(path);
  auto pages = split_pages(read_file(path));
  ASSERT_LT(join_pages(pages).size(), 65536u);
  const int64_t length = page_granule(pages.back());
  ASSERT_EQ(length, 100000);
  // The large claims aim at size arithmetic: 2^30 mono frames need 2^31 bytes, one more than a
  // signed 32-bit size can hold, and 2^32 + 100 cut to 32 bits would pass for 100 frames.
  for (const int64_t claimed : {length + 50000, int64_t{-1}, int64_t{1} << 28, int64_t{1} << 30,
                                (int64_t{1} << 32) + 100}) {
    set_page_granule(pages.back(), claimed);
    const auto sample = load(join_pages(pages));
    ASSERT_NE(sample, nullptr) << claimed;
    EXPECT_GE(sample->frameCount, length) << claimed;
    EXPECT_LE(sample->frameCount, length + 4096) << claimed;
    const auto got = pcm_of(sample);
    // Compares only as far as the plain decode goes, since the loaded sample may carry padding
    // after it.
    EXPECT_TRUE(std::equal(plain.pcm.begin(), plain.pcm.end(), got.begin())) << claimed;
  }
  // What a plain decode that trusts the last page makes of the claims.
  set_page_granule(pages.back(), length + 50000);
  write_file(folder + "claims_more.ogg", join_pages(pages));
  EXPECT_EQ(plain_decode(folder + "claims_more.ogg").first_length, length + 50000);
}

TEST_F(OggLoader, FileCutAfterACompletePageLoadsWhatItsPagesHold) {
  const std::string path = folder + "whole.ogg";
  ASSERT_TRUE(encode(path, 200000, 1, 22050));
  auto pages = split_pages(read_file(path));
  ASSERT_GT(pages.size(), 6u);
  pages.resize(pages.size() / 2);
  // The granule position of a page counts the frames finished by its end, so the last page kept
  // tells how many frames the cut file can give.
  const int64_t announced = page_granule(pages.back());
  write_file(folder + "cut.ogg", join_pages(pages));
  const decoded plain = plain_decode(folder + "cut.ogg");
  ASSERT_EQ(plain.first_length, announced);
  const auto sample = load(join_pages(pages));
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->frameCount, announced);
  EXPECT_EQ(pcm_of(sample),
            std::vector<uint8_t>(plain.pcm.begin(), plain.pcm.begin() + announced * 2));
}

TEST_F(OggLoader, FileCutInsideAPageLoadsItsCompletePages) {
  const std::string path = folder + "whole.ogg";
  ASSERT_TRUE(encode(path, 200000, 1, 22050));
  const auto file = read_file(path);
  auto pages = split_pages(file);
  pages.resize(pages.size() / 2);
  const size_t complete = join_pages(pages).size();
  // The 100 bytes after the complete pages begin a page that never ends. They must neither fail
  // the load nor add frames.
  const auto sample =
      load(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<long>(complete) + 100));
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->frameCount, page_granule(pages.back()));
}

TEST_F(OggLoader, StreamIsLeftOpenAndStreamErrorsGiveNull) {
  const std::string path = folder + "open.ogg";
  ASSERT_TRUE(encode(path, 30000, 2, 44100));
  auto stream = MakeRef<memory_stream>(read_file(path));
  ASSERT_NE(loader->TryLoad(stream), nullptr);
  // Closing is left to the caller, after a success as after the failures below.
  EXPECT_EQ(stream->closes, 0);
  EXPECT_GT(stream->Position(), 0);

  // Failing once decoding has begun: the first read that the load above did not need to open.
  auto late = MakeRef<memory_stream>(read_file(path));
  // If the full load took 10 reads, the ninth and those after it throw.
  late->fail_at_read = stream->reads - 1;
  EXPECT_EQ(loader->TryLoad(late), nullptr);

  // Failing from the first byte, from halfway and from near the end.
  for (const int part : {1, 2, 8}) {
    auto failing = MakeRef<memory_stream>(read_file(path));
    // For a file of 8000 bytes the parts 1, 2 and 8 give the offsets 1, 4001 and 7001.
    failing->fail_from = failing->Length() - failing->Length() / part + 1;
    TRef<TAudioSample> sample;
    EXPECT_NO_THROW(sample = loader->TryLoad(failing)) << part;
    EXPECT_EQ(sample, nullptr) << part;
    EXPECT_EQ(failing->closes, 0);
  }
}

TEST_F(OggLoader, NothingAfterTheEndOfTheAudioIsRead) {
  const std::string path = folder + "padded.ogg";
  ASSERT_TRUE(encode(path, 30000, 2, 44100));
  const auto ogg = read_file(path);
  const std::vector<uint8_t> expected = plain_decode(path).pcm;
  // The fixed seed gives the same junk in each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<uint8_t> junk(4 << 20);
  for (auto& b : junk) b = static_cast<uint8_t>(random());
  // Junk that looks like the start of pages, for a decoder that searches it for one.
  for (size_t at = 0; at + 4 < junk.size(); at += 1000) std::memcpy(&junk[at], "OggS", 4);
  const struct {
    const char* name;
    std::vector<uint8_t> after;
  } cases[] = {
      {"random junk", junk},
      {"zeros", std::vector<uint8_t>(4 << 20, 0)},
      {"a second file", ogg},
  };
  for (const auto& c : cases) {
    auto bytes = ogg;
    bytes.insert(bytes.end(), c.after.begin(), c.after.end());
    auto stream = MakeRef<memory_stream>(bytes);
    const auto sample = loader->TryLoad(stream);
    ASSERT_NE(sample, nullptr) << c.name;
    EXPECT_EQ(pcm_of(sample), expected) << c.name;
    // The decoder reads in pieces of a few kilobytes.
    EXPECT_LE(stream->furthest, static_cast<int32_t>(ogg.size()) + 65536) << c.name;
  }
}

TEST_F(OggLoader, TwoGigabytesOfZerosAfterTheAudioAreNotRead) {
  const std::string path = folder + "zeros.ogg";
  ASSERT_TRUE(encode(path, 20000, 1, 22050));
  // The grown file must stay below 2^31 bytes, as streams give lengths and positions in 32 bits;
  // 2,000,000,000 leaves about 147 million for the audio.
  const auto size = static_cast<int64_t>(read_file(path).size());
  // Sparse where the file system can: the zeros take no room on disk.
  std::filesystem::resize_file(SystemPath(path), size + 2'000'000'000);
  auto stream = TCStream::OpenPath(StringFromBytes(path), 1, 0);
  ASSERT_NE(stream, nullptr);
  const auto sample = loader->TryLoad(stream);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->frameCount, 20000);
  EXPECT_LE(stream->Position(), size + 65536);
  stream->CloseIO();
}

TEST_F(OggLoader, RatesOutsideAThousandTo384000HzAreRefused) {
  ASSERT_TRUE(encode(folder + "rate.ogg", 8000, 1, 22050));
  const auto file = read_file(folder + "rate.ogg");
  for (const uint32_t rate : {1u, 999u, 384001u}) {
    EXPECT_THROW(load(with_header(file, 1, rate)), TStreamFormatException) << rate;
  }
  // The decoder keeps the rate in a long: where that has 32 bits (Windows), the largest rate
  // reads as negative, and the decoder itself takes the header for damaged, as it does a rate of 0.
  if constexpr (sizeof(long) > 4) {
    EXPECT_THROW(load(with_header(file, 1, 0xFFFFFFFFu)), TStreamFormatException);
  } else {
    EXPECT_EQ(load(with_header(file, 1, 0xFFFFFFFFu)), nullptr);
  }
  EXPECT_EQ(load(with_header(file, 1, 0)), nullptr);
  // Both limits belong to the accepted range. The rate only labels the data, so the 8000 frames
  // come out unchanged.
  for (const uint32_t rate : {1000u, 384000u}) {
    const auto sample = load(with_header(file, 1, rate));
    ASSERT_NE(sample, nullptr) << rate;
    EXPECT_EQ(sample->sampleRate, static_cast<int32_t>(rate));
    EXPECT_EQ(sample->frameCount, 8000);
  }
}

TEST_F(OggLoader, DataNotMatchingTheHeadersChannelCountIsRefused) {
  ASSERT_TRUE(encode(folder + "mono.ogg", 44100, 1, 44100));
  ASSERT_TRUE(encode(folder + "stereo.ogg", 44100, 2, 44100));
  // Mono data under a stereo header decodes without an error from the decoder.
  const auto mono_as_stereo = with_header(read_file(folder + "mono.ogg"), 2, 44100);
  write_file(folder + "mono_as_stereo.ogg", mono_as_stereo);
  // The plain decoder has to accept this file and give PCM; otherwise the exception below would
  // not show that the loader itself notices the mismatch.
  ASSERT_EQ(plain_decode(folder + "mono_as_stereo.ogg").channels, 2);
  ASSERT_FALSE(plain_decode(folder + "mono_as_stereo.ogg").pcm.empty());
  EXPECT_THROW(load(mono_as_stereo), TStreamFormatException);
  TRef<TAudioSample> sample;
  // The opposite mismatch ends in null, not in an exception.
  EXPECT_NO_THROW(sample = load(with_header(read_file(folder + "stereo.ogg"), 1, 44100)));
  EXPECT_EQ(sample, nullptr);
}

// Guards the check tested above against false alarms, over 32 combinations of quality, rate and
// channels. Very low and very high qualities matter because they change how much data a block
// takes.
TEST_F(OggLoader, FilesOfManyQualitiesAndRatesAreNotTakenForAChannelMismatch) {
  for (const int quality : {-1, 0, 5, 10}) {
    for (const int rate : {8000, 22050, 48000, 96000}) {
      for (const int channels : {1, 2}) {
        const std::string path = folder + "q.ogg";
        ASSERT_TRUE(encode(path, 20000, channels, rate, 1, quality));
        TRef<TAudioSample> sample;
        EXPECT_NO_THROW(sample = load_file(path)) << quality << " " << rate << " " << channels;
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->frameCount, 20000);
      }
    }
  }
}

TEST_F(OggLoader, ARefusedFileIsNamedInAWarning) {
  ASSERT_TRUE(encode(folder + "rate.ogg", 8000, 1, 22050));
  const std::string path = folder + "one_hertz.ogg";
  write_file(path, with_header(read_file(folder + "rate.ogg"), 1, 1));
  testing::internal::CaptureStderr();
  // Goes through the general loading function instead of TryLoad: there the refusal becomes null
  // and a warning on stderr.
  const auto sample = LoadAudioSampleFrom(StringFromBytes(path));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sample, nullptr);
  EXPECT_NE(said.find(path), std::string::npos) << said;
  EXPECT_NE(said.find("1 Hz"), std::string::npos) << said;
  // One line break means one warning for the file, not one from each step that saw the error.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
