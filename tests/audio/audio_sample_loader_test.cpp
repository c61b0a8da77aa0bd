#include "audio/audio_sample_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exceptions.h"
#include "tests/support/memory_stream.h"

namespace {

// Answers URLs "mem::..." with the stream the test put in place.
class MemoryFactory : public TStreamFactory {
 public:
  TRef<TStream> TryOpen(const TRef<TObject>&, const TString& protocol, const TString&, int,
                        int) override {
    return protocol == u"mem" ? stream : nullptr;
  }
  TRef<TMemoryStream> stream;
};

// Reads a one-byte tag and accepts the stream when it matches; records the position it saw.
class TagLoader : public TAudioSampleLoader {
 public:
  explicit TagLoader(uint8_t tag) : tag_(tag) {}
  TRef<TAudioSample> TryLoad(const TRef<TStream>& stream) override {
    seen.push_back(stream->Position());
    const int32_t byte = stream->ReadUInt8();
    // These four bytes are consumed whether or not the tag matches, so the next loader sees the
    // right start only if the caller seeks back.
    stream->ReadInt32();
    if (byte != tag_) return nullptr;
    // The sample rate tells the test which loader answered: tag 2 gives 1002.
    return AllocAudioSample(1, 1000 + tag_, AUDIOFMT_MONO_U8);
  }
  std::vector<int32_t> seen;

 private:
  uint8_t tag_;
};

// Loaders stay registered for good; this one fails only in the test that made it, and reads
// nothing in the tests after it.
class ThrowingLoader : public TAudioSampleLoader {
 public:
  explicit ThrowingLoader(bool streamError) : streamError_(streamError) {}
  TRef<TAudioSample> TryLoad(const TRef<TStream>&) override {
    // Without this check the loader would go on throwing in later tests, since it is newer than
    // the loaders registered before it.
    if (testing::UnitTest::GetInstance()->current_test_info() != owner_) return nullptr;
    if (streamError_) throw TStreamReadException();
    throw TRuntimeException(Str("broken decoder"));
  }

 private:
  bool streamError_;
  // Taken at construction, so the loader must be made inside the test that is meant to see it
  // fail.
  const testing::TestInfo* owner_ = testing::UnitTest::GetInstance()->current_test_info();
};

TRef<MemoryFactory> InstallFactory(std::vector<uint8_t> bytes, bool seekable = true) {
  auto factory = MakeRef<MemoryFactory>();
  factory->stream = MakeRef<TMemoryStream>(std::move(bytes), seekable);
  return factory;
}

}  // namespace

TEST(AudioSampleLoader, NewestLoaderIsAskedFirstAndEveryOneFromTheSameStart) {
  auto older = MakeRef<TagLoader>(2);
  auto newer = MakeRef<TagLoader>(1);
  EXPECT_EQ(FirstAudioSampleLoader(), newer);
  EXPECT_EQ(newer->Next(), older);

  auto stream = MakeRef<TMemoryStream>(std::vector<uint8_t>{9, 9, 9, 2, 0, 0, 0, 0, 0});
  stream->SeekTo(3);
  auto sample = LoadAudioSampleFrom(TRef<TObject>(stream));
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->sampleRate, 1002);
  EXPECT_EQ(newer->seen, std::vector<int32_t>{3});
  EXPECT_EQ(older->seen, std::vector<int32_t>{3});
  // Closing the wrapper made for a stream URL leaves the caller's stream open.
  EXPECT_EQ(stream->closes, 0);
}

TEST(AudioSampleLoader, StreamErrorsCountAsNotMineOtherErrorsPassAndTheStreamIsClosed) {
  auto factory = InstallFactory({5, 0, 0, 0, 0});
  auto reader = MakeRef<TagLoader>(5);
  // Made after the reader so that it is asked first; its stream error must be swallowed for the
  // reader to get its turn.
  auto failing = MakeRef<ThrowingLoader>(true);
  auto sample = LoadAudioSampleFrom(Str("mem::a"));
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->sampleRate, 1005);
  EXPECT_EQ(factory->stream->closes, 1);

  auto broken = MakeRef<ThrowingLoader>(false);
  try {
    LoadAudioSampleFrom(Str("mem::a"));
    ADD_FAILURE();
  } catch (const TRuntimeException& e) {
    EXPECT_EQ(e.Message(), Str("broken decoder"));
  }
  // The same stream served both loads, so the count rises from 1 to 2: it is closed on the
  // exception path too.
  EXPECT_EQ(factory->stream->closes, 2);
}

TEST(AudioSampleLoader, NullWhenNoLoaderReadsIt) {
  // The tag 7 must differ from that of every loader made in this program, because the earlier ones
  // with tags 1, 2 and 5 may still be asked.
  auto factory = InstallFactory({7, 0, 0, 0, 0});
  auto reader = MakeRef<TagLoader>(5);
  EXPECT_EQ(LoadAudioSampleFrom(Str("mem::a")), nullptr);
  EXPECT_EQ(factory->stream->closes, 1);
  EXPECT_EQ(LoadAudioSampleFrom(Str("no-such-dir/no-such-file.ogg")), nullptr);
}

TEST(AudioSampleLoader, UnseekableStreamRaisesEvenIfALoaderCouldReadIt) {
  auto factory = InstallFactory({5, 0, 0, 0, 0}, false);
  auto reader = MakeRef<TagLoader>(5);
  try {
    LoadAudioSampleFrom(Str("mem::a"));
    ADD_FAILURE();
  } catch (const TRuntimeException& e) {
    EXPECT_EQ(e.Message(), Str("Stream is not seekable"));
  }
  // The bytes do match this loader's tag; the empty record shows that the seekable check comes
  // before any loader is asked.
  EXPECT_TRUE(reader->seen.empty());
  EXPECT_EQ(factory->stream->closes, 1);
}
