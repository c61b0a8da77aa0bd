#include "pixmap/pixmap_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/exceptions.h"
#include "tests/support/memory_stream.h"

namespace {

// Answers "mem::<anything>" with the stream it was given, so tests can see what the loader
// did to it.
class TOneStreamFactory : public TStreamFactory {
 public:
  explicit TOneStreamFactory(TRef<TMemoryStream> stream) : stream_(std::move(stream)) {}
  // Null says that this factory does not serve the protocol. A match returns the same stream
  // object each time, whatever its position or state.
  TRef<TStream> TryOpen(const TRef<TObject>&, const TString& protocol, const TString&, int,
                        int) override {
    return protocol == u"mem" ? stream_ : nullptr;
  }

 private:
  TRef<TMemoryStream> stream_;
};

TRef<TMemoryStream> ServeStream(std::vector<uint8_t> bytes, bool seekable = true) {
  auto stream = MakeRef<TMemoryStream>(std::move(bytes), seekable);
  MakeRef<TOneStreamFactory>(stream);
  return stream;
}

// Reads two bytes, records them and what it was asked, then answers as told.
class TScriptedLoader : public TPixmapLoader {
 public:
  // kNull and kStreamError both let the search go on to the next loader; kOtherError ends it.
  enum Answer { kNull, kPixmap, kStreamError, kOtherError };
  TScriptedLoader(std::string name, Answer answer, std::string* log)
      : name_(std::move(name)), answer_(answer), log_(log) {}

  TRef<TPixmap> TryLoad(const TRef<TStream>& stream) override {
    // The two declarations run in order, so first really is the byte read first. As arguments of
    // one call the reads could happen in either order.
    const int first = stream->ReadUInt8(), second = stream->ReadUInt8();
    *log_ += name_ + ":" + std::to_string(first) + "," + std::to_string(second) + " ";
    switch (answer_) {
      case kPixmap:
        // The bytes become the size, so a test can tell from the pixmap what was read: {3, 2, ...}
        // gives 3 by 2.
        return AllocPixmap(first, second, PIXFMT_I8, 4);
      case kStreamError:
        throw TStreamReadException();
      case kOtherError:
        throw TRuntimeException(Str("decoder broke"));
      case kNull:
        break;
    }
    return nullptr;
  }

 private:
  std::string name_;
  Answer answer_;
  // Points to a string owned by the test, which has to live as long as the loader can be called.
  std::string* log_;
};

TEST(LoadPixmapFrom, WithoutLoadersGivesNullAndClosesTheStream) {
  auto stream = ServeStream({1, 2, 3});
  EXPECT_TRUE(LoadPixmapFrom(Str("mem::a")) == nullptr);
  EXPECT_GT(stream->closes, 0);
}

TEST(LoadPixmapFrom, AUrlThatDoesNotOpenGivesNull) {
  std::string log;
  MakeRef<TScriptedLoader>("a", TScriptedLoader::kPixmap, &log);
  EXPECT_TRUE(LoadPixmapFrom(Str("no/such/file.png")) == nullptr);
  EXPECT_TRUE(LoadPixmapFrom(Str("nobody::answers")) == nullptr);
  // An empty log shows that loaders are not consulted when nothing could be opened.
  EXPECT_EQ(log, "");
}

TEST(LoadPixmapFrom, AsksNewestFirstFromTheStartUntilOneSucceeds) {
  std::string log;
  MakeRef<TScriptedLoader>("oldest", TScriptedLoader::kPixmap, &log);
  MakeRef<TScriptedLoader>("found", TScriptedLoader::kPixmap, &log);
  MakeRef<TScriptedLoader>("failing", TScriptedLoader::kStreamError, &log);
  MakeRef<TScriptedLoader>("newest", TScriptedLoader::kNull, &log);
  auto stream = ServeStream({3, 2, 9, 9});

  auto pixmap = LoadPixmapFrom(Str("mem::picture"));
  ASSERT_FALSE(pixmap == nullptr);
  EXPECT_EQ(pixmap->width, 3);
  EXPECT_EQ(pixmap->height, 2);
  EXPECT_EQ(log, "newest:3,2 failing:3,2 found:3,2 ");
  EXPECT_GT(stream->closes, 0);
}

TEST(LoadPixmapFrom, AStreamWithoutPositionIsNotDecodedAndIsClosed) {
  std::string log;
  MakeRef<TScriptedLoader>("a", TScriptedLoader::kPixmap, &log);
  auto stream = ServeStream({1, 1}, false);
  EXPECT_TRUE(LoadPixmapFrom(Str("mem::x")) == nullptr);
  EXPECT_EQ(log, "");
  EXPECT_GT(stream->closes, 0);
}

TEST(LoadPixmapFrom, OtherErrorsReachTheCallerAfterTheStreamIsClosed) {
  std::string log;
  MakeRef<TScriptedLoader>("never", TScriptedLoader::kPixmap, &log);
  MakeRef<TScriptedLoader>("broken", TScriptedLoader::kOtherError, &log);
  auto stream = ServeStream({1, 1});
  EXPECT_THROW(LoadPixmapFrom(Str("mem::x")), TRuntimeException);
  EXPECT_GT(stream->closes, 0);
  EXPECT_EQ(log, "broken:1,1 ");
}

TEST(LoadPixmapFrom, AStreamGivenAsTheUrlStaysOpen) {
  std::string log;
  MakeRef<TScriptedLoader>("a", TScriptedLoader::kPixmap, &log);
  auto stream = MakeRef<TMemoryStream>(std::vector<uint8_t>{4, 5});
  auto pixmap = LoadPixmapFrom(TRef<TObject>(stream));
  ASSERT_FALSE(pixmap == nullptr);
  EXPECT_EQ(pixmap->width, 4);
  EXPECT_EQ(stream->closes, 0);
}

}  // namespace
