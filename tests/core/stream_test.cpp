#include "core/stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "core/exceptions.h"
#include "core/tc_stream.h"
#include "tests/core/system_calls.h"
#include "tests/support/memory_stream.h"

namespace {

// Never at its end, never delivers: a read failure in the middle of a stream.
class BrokenStream : public TStream {
 public:
  // A 0 from a stream that is not at its end has to be taken as an error by the block calls;
  // trying again would loop for good.
  int32_t ReadSome(void*, int32_t) override { return 0; }
  int32_t WriteSome(const void*, int32_t) override { return 0; }
};

class FileStream : public ::testing::Test {
 protected:
  void SetUp() override {
    start_ = std::filesystem::current_path();
    // Process id and test name together keep test processes that run side by side out of each
    // other's folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("core_stream_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder of the same name may be left from a run that was cut
    // short; the test must start with an empty one.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  // Out of the folder first: neither system lets a test that runs later find its way back, and
  // Windows does not remove a working directory.
  void TearDown() override {
    std::filesystem::current_path(start_);
    std::filesystem::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Goes through the standard library rather than the streams under test, and in binary so that
  // line ends and zero bytes arrive unchanged.
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary ofstream is closed at the end of this statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::filesystem::path start_;
  std::filesystem::path dir_;
};

}  // namespace

TEST(Stream, TextLinesSplitOnLfAndDropCr) {
  auto s = MakeRef<TMemoryStream>("ab\r\ncd");
  EXPECT_EQ(s->ReadTextLine(), u"ab");
  EXPECT_EQ(s->ReadTextLine(), u"cd");
  EXPECT_EQ(s->ReadTextLine(), u"");
  auto zero = MakeRef<TMemoryStream>(std::string("x\0y", 3));
  EXPECT_EQ(zero->ReadTextLine(), u"x");
  EXPECT_EQ(zero->ReadTextLine(), u"y");
}

TEST(Stream, LongLineComesBackWhole) {
  std::string line;
  for (int i = 0; i < 3000; ++i) line += static_cast<char>('a' + i % 26);
  auto s = MakeRef<TMemoryStream>(line + "\nnext");
  EXPECT_EQ(StringToBytes(s->ReadTextLine()), line);
  EXPECT_EQ(s->ReadTextLine(), u"next");
}

TEST(Stream, WriteTextLineEndsWithCrLfAndKeepsLow8Bits) {
  auto s = MakeRef<TMemoryStream>();
  EXPECT_EQ(s->WriteTextLine(u"x"), 1);
  EXPECT_EQ(s->Text(), std::string("x\r\n"));
  auto t = MakeRef<TMemoryStream>();
  t->WriteChars(TString(1, char16_t(0x1241)));
  EXPECT_EQ(t->Text(), std::string("\x41"));
}

TEST(Stream, TypedValuesAreLittleEndian) {
  auto s = MakeRef<TMemoryStream>();
  s->WriteInt32(258);
  EXPECT_EQ(s->Text(), std::string("\x02\x01\x00\x00", 4));
  s->WriteUInt16(-1);
  s->WriteUInt8(0x1ff);
  s->WriteInt64(-2);
  s->WriteFloat32(1.5f);
  s->WriteFloat64(-0.25);
  s->SeekTo(0);
  EXPECT_EQ(s->ReadInt32(), 258);
  EXPECT_EQ(s->ReadUInt16(), 65535);
  EXPECT_EQ(s->ReadUInt8(), 255);
  EXPECT_EQ(s->ReadInt64(), -2);
  EXPECT_EQ(s->ReadFloat32(), 1.5f);
  EXPECT_EQ(s->ReadFloat64(), -0.25);
  EXPECT_TRUE(s->AtEnd());
  EXPECT_EQ(s->ReadInt32(), 0);
}

TEST(Stream, ShortTypedReadFillsLowBytesOnly) {
  auto s = MakeRef<TMemoryStream>("\x34\x12");
  EXPECT_EQ(s->ReadInt32(), 0x1234);
  auto t = MakeRef<TMemoryStream>("ab");
  char buf[8] = {};
  EXPECT_EQ(t->ReadBlock(buf, 8), 8);
  EXPECT_STREQ(buf, "ab");
}

TEST(Stream, ReadBlockGathersPartialReads) {
  auto s = MakeRef<TMemoryStream>("0123456789");
  s->CapReads(3);
  char buf[10];
  EXPECT_EQ(s->ReadBlock(buf, 10), 10);
  EXPECT_EQ(std::string(buf, 10), "0123456789");
}

TEST(Stream, ReadCharsPadsWithZeroAndIgnoresNegativeCounts) {
  auto s = MakeRef<TMemoryStream>("ab");
  EXPECT_EQ(s->ReadChars(4), TString(u"ab\0\0", 4));
  EXPECT_EQ(s->ReadChars(-5), u"");
}

TEST(Stream, SkipAheadStopsAtTheEnd) {
  auto s = MakeRef<TMemoryStream>(std::string(3000, 'x') + "y");
  s->CapReads(700);
  EXPECT_EQ(s->SkipAhead(3000), 3000);
  EXPECT_EQ(s->ReadUInt8(), 'y');
  EXPECT_EQ(s->SkipAhead(50), 50);
  EXPECT_TRUE(s->AtEnd());
}

TEST(Stream, FailuresRaiseStreamExceptions) {
  auto broken = MakeRef<BrokenStream>();
  char buf[4];
  EXPECT_THROW(broken->ReadBlock(buf, 4), TStreamReadException);
  EXPECT_THROW(broken->SkipAhead(4), TStreamReadException);
  EXPECT_THROW(broken->WriteBlock(buf, 4), TStreamWriteException);
  // The line writer reports a failed write through its result, 0 instead of 1, where WriteBlock
  // throws.
  EXPECT_EQ(broken->WriteTextLine(u"x"), 0);
  try {
    broken->ReadInt32();
    FAIL() << "ReadInt32 on a failing stream did not throw";
  } catch (const TStreamException& e) {
    EXPECT_EQ(e.ToString(), u"Error reading from stream");
  }
  EXPECT_EQ(TStreamWriteException().ToString(), u"Error writing to stream");
}

TEST(Stream, BaseStreamCannotReadWriteOrCarryObjects) {
  struct Plain : TStream {};
  auto s = MakeRef<Plain>();
  char buf[1];
  try {
    s->ReadSome(buf, 1);
    FAIL();
  } catch (const TRuntimeException& e) {
    EXPECT_EQ(e.Message(), u"Stream is not readable");
  }
  try {
    s->WriteSome(buf, 1);
    FAIL();
  } catch (const TRuntimeException& e) {
    EXPECT_EQ(e.Message(), u"Stream is not writeable");
  }
  EXPECT_EQ(s->Position(), -1);
  EXPECT_EQ(s->SeekTo(3), -1);
  try {
    // The object calls throw a TStringObject carrying the text, so the handler differs from the
    // TRuntimeException one used for the byte calls above.
    s->DecodeObject();
    FAIL();
  } catch (const TStringObject& e) {
    EXPECT_EQ(e.Text(), u"Unable to read object");
  }
  try {
    s->EncodeObject(nullptr);
    FAIL();
  } catch (const TStringObject& e) {
    EXPECT_EQ(e.Text(), u"Unable to write object");
  }
}

TEST(Stream, StreamUrlIsWrappedAndClosingLeavesItOpen) {
  auto inner = MakeRef<TMemoryStream>("abcd");
  TRef<TStream> s = OpenForReading(TRef<TObject>(inner));
  ASSERT_TRUE(s);
  EXPECT_TRUE(s.Is<TStreamStream>());
  EXPECT_EQ(s->ReadUInt8(), 'a');
  s->CloseIO();
  EXPECT_EQ(inner->ReadUInt8(), 'b');
  EXPECT_THROW(s->ReadUInt8(), TRuntimeException);
}

namespace {
struct Asked {
  TString protocol, path;
  // -1 differs from the 0 and 1 that callers pass, so a check cannot succeed by accident when the
  // factory was not asked.
  int readable = -1, writeable = -1;
};
// Factories stay registered for the rest of the program, so the test factories keep what they
// record themselves and answer only protocols no other test uses.
class RecordingFactory : public TStreamFactory {
 public:
  TRef<TStream> TryOpen(const TRef<TObject>&, const TString& protocol, const TString& path,
                        int readable, int writeable) override {
    asked = {protocol, path, readable, writeable};
    // Null means "not mine": the search goes on to the older factories, and the opener returns
    // null when none of them answers.
    return nullptr;
  }
  Asked asked;
};
}  // namespace

TEST(Stream, UrlProtocolIsLoweredAndSplitAtFirstSeparator) {
  auto factory = MakeRef<RecordingFactory>();
  const Asked& asked = factory->asked;
  // Creating a factory is enough to put it at the head of the list; there is no separate call to
  // register it.
  EXPECT_EQ(FirstStreamFactory(), factory);
  EXPECT_FALSE(OpenUrlStream(Str("DATA::file.bin"), 1, 0));
  EXPECT_EQ(asked.protocol, u"data");
  EXPECT_EQ(asked.path, u"file.bin");
  EXPECT_EQ(asked.readable, 1);
  // The split is at the first "::", so later ones stay in the path: "a::b::c" gives "a" and
  // "b::c".
  EXPECT_FALSE(OpenForWriting(Str("a::b::c")));
  EXPECT_EQ(asked.protocol, u"a");
  EXPECT_EQ(asked.path, u"b::c");
  EXPECT_EQ(asked.writeable, 1);
  // Clears the record, so the checks below see what the next call leaves and not the values of the
  // last one.
  factory->asked = {};
  // A null URL still reaches the factories, with an empty protocol.
  EXPECT_FALSE(OpenForReading(TRef<TObject>()));
  EXPECT_EQ(asked.protocol, u"");
  EXPECT_EQ(asked.readable, 1);
}

TEST(Stream, NewestFactoryIsAskedFirst) {
  struct Answers : TStreamFactory {
    explicit Answers(char c) : c_(c) {}
    TRef<TStream> TryOpen(const TRef<TObject>&, const TString& protocol, const TString&, int,
                          int) override {
      if (protocol != u"x") return nullptr;
      return MakeRef<TMemoryStream>(std::string(1, c_));
    }
    char c_;
  };
  MakeRef<Answers>('o');
  MakeRef<Answers>('n');
  EXPECT_EQ(OpenForReading(Str("x::y"))->ReadUInt8(), 'n');
}

TEST_F(FileStream, PathWithoutProtocolOpensFileWithBackslashes) {
  WriteFile(Path("save.dat"), "hello");
  std::string windowsStyle = Path("save.dat");
  for (auto& c : windowsStyle)
    if (c == '/') c = '\\';
  auto s = OpenForReading(StringFromBytes(windowsStyle));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->ReadChars(5), u"hello");
  s->CloseIO();
  EXPECT_FALSE(OpenForReading(StringFromBytes(Path("missing"))));
}

TEST_F(FileStream, OpenModes) {
  std::string path = Path("f.bin");
  WriteFile(path, "12345");
  // With both flags 0 the file is opened for reading.
  auto neither = TCStream::OpenPath(StringFromBytes(path), 0, 0);
  ASSERT_TRUE(neither);
  EXPECT_EQ(neither->Mode(), STREAM_MODE_READ);
  EXPECT_EQ(neither->Length(), 5);
  EXPECT_EQ(neither->ReadUInt8(), '1');
  neither->CloseIO();
  // After closing, position and length answer 0 and do not raise.
  EXPECT_EQ(neither->Position(), 0);
  EXPECT_EQ(neither->Length(), 0);

  // Opening for both keeps the content. '1' is read, 'X' replaces '2', '3' is read, and "67" is
  // added at 5, so the file ends as the 7 bytes "1X34567".
  auto both = TCStream::OpenPath(StringFromBytes(path), 1, 1);
  ASSERT_TRUE(both);
  EXPECT_EQ(both->Mode(), STREAM_MODE_READWRITE);
  EXPECT_EQ(both->ReadUInt8(), '1');
  both->WriteUInt8('X');  // a write straight after a read lands at the read position
  // C stdio wants a flush or a positioning call between a write and a following read. The test
  // makes none, so the stream has to see to it.
  EXPECT_EQ(both->ReadUInt8(), '3');
  both->SeekTo(5);
  both->WriteChars(u"67");
  EXPECT_EQ(both->Length(), 7);
  both->CloseIO();
  EXPECT_EQ(ReadFile(path), "1X34567");

  // Writing alone empties the file at the open, before a byte is written, which is why the length
  // is 0 here.
  auto writeOnly = OpenUrlStream(StringFromBytes(path), 0, 1);
  ASSERT_TRUE(writeOnly);
  EXPECT_EQ(writeOnly.As<TCStream>()->Mode(), STREAM_MODE_WRITE);
  EXPECT_EQ(writeOnly->Length(), 0);
  writeOnly->CloseIO();
  EXPECT_EQ(ReadFile(path), "");
}

TEST_F(FileStream, SeekPastTheEndReportsTheLibraryOffset) {
  WriteFile(Path("f"), "abc");
  auto s = TCStream::OpenPath(StringFromBytes(Path("f")), 1, 0);
  EXPECT_EQ(s->SeekTo(10), 10);
  EXPECT_EQ(s->Position(), 10);
  // Past the end is not the same as at the end: position 10 against 3 bytes gives false. What
  // shows that nothing is left is the 0 from ReadSome.
  EXPECT_FALSE(s->AtEnd());
  char buf[4];
  EXPECT_EQ(s->ReadSome(buf, 4), 0);
  s->CloseIO();
  // A closed file stream answers -1 and 0 here without raising, unlike the closed wrapper stream
  // tested above.
  EXPECT_EQ(s->SeekTo(0), -1);
  EXPECT_EQ(s->ReadSome(buf, 4), 0);
}

TEST_F(FileStream, DestroyingAnOpenFileStreamFlushesAndClosesIt) {
  {
    auto s = OpenForWriting(StringFromBytes(Path("f")));
    // There is no CloseIO: the end of the block drops the last reference, and the text must be in
    // the file by then.
    s->WriteChars(u"kept");
  }
  EXPECT_EQ(ReadFile(Path("f")), "kept");
}

TEST_F(FileStream, NameWithZeroCharacterOpensNothing) {
  WriteFile(Path("a"), "x");
  // Taken as a C string, this name would end at the zero and open the existing file "a". The open
  // has to fail instead.
  TString name = StringFromBytes(Path("a")) + TString(1, u'\0') + u"b";
  EXPECT_FALSE(TCStream::OpenPath(name, 1, 0));
}

TEST_F(FileStream, WholeFileHelpers) {
  std::string big(5000, '\0');
  // 7 and 256 share no factor, so i * 7 cut to a byte runs through all 256 values, zero, CR and LF
  // among them. A conversion of line ends on the way would show.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  std::vector<uint8_t> bytes(big.begin(), big.end());
  SaveBytes(bytes, StringFromBytes(Path("b")));
  EXPECT_EQ(ReadFile(Path("b")), big);
  EXPECT_EQ(LoadBytes(StringFromBytes(Path("b"))), TByteArray(bytes.begin(), bytes.end()));
  SaveText(u"t\xe9xt", StringFromBytes(Path("t")));
  EXPECT_EQ(ReadFile(Path("t")), "t\xe9xt");
  EXPECT_EQ(LoadText(StringFromBytes(Path("t"))), u"t\xe9xt");
  // The loader without a fallback throws when the file does not open, where OpenForReading returns
  // null.
  EXPECT_THROW(LoadBytes(StringFromBytes(Path("none"))), TStreamReadException);
  EXPECT_THROW(SaveText(u"x", StringFromBytes(Path("no/such/dir"))), TStreamWriteException);
}

TEST_F(FileStream, LoadTextWithFallbackAnswersTheFallbackSilentlyWhenTheFileDoesNotRead) {
  WriteFile(Path("score"), "4500\n");
  WriteFile(Path("empty"), "");
  std::filesystem::create_directories(Path("folder"));
  struct Case {
    std::string path;
    const char16_t* expected;
  };
  const Case cases[] = {
      {Path("score"), u"4500\n"}, {Path("empty"), u""},  // an empty file is text, not a missing one
      {Path("missing"), u"none"}, {Path("missing/deeper"), u"none"},
      {Path("folder"), u"none"},  {"", u"none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Captured per case, to show that answering the fallback also prints nothing.
    testing::internal::CaptureStderr();
    TString text;
    EXPECT_NO_THROW(text = LoadText(StringFromBytes(c.path), u"none"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(text, c.expected);
  }
  // The overload that takes an object treats a boxed string as a path, with the same fallback.
  EXPECT_EQ(LoadText(BoxString(StringFromBytes(Path("score"))), u"none"), u"4500\n");
  EXPECT_EQ(LoadText(BoxString(StringFromBytes(Path("missing"))), u"none"), u"none");
}

TEST(Stream, LoadTextWithFallbackAnswersTheFallbackForAStreamThatFailsMidway) {
  struct Failing : TMemoryStream {
    Failing() : TMemoryStream("abc") { CapReads(1); }
    int32_t ReadSome(void* buf, int32_t count) override {
      if (Position() >= 2) throw TStreamReadException();
      return TMemoryStream::ReadSome(buf, count);
    }
  };
  TRef<TObject> stream = MakeRef<Failing>();
  EXPECT_EQ(LoadText(stream, u"fallback"), u"fallback");
}

TEST(Stream, LoadBytesGrowsOverAStreamOfUnknownLength) {
  struct Unsized : TMemoryStream {
    using TMemoryStream::TMemoryStream;
    int32_t Position() override { return -1; }
    int AtEnd() override { return 0; }
  };
  std::string data(100000, 'q');
  data[99999] = 'z';
  auto s = MakeRef<Unsized>(data);
  s->CapReads(777);
  TByteArray got = LoadBytes(TRef<TObject>(s));
  ASSERT_EQ(got.size(), data.size());
  EXPECT_EQ(got.back(), 'z');
}

TEST(Stream, ObjectFilesNeedAnObjectStream) {
  auto s = MakeRef<TMemoryStream>("x");
  try {
    LoadObjectFile(TRef<TObject>(s));
    FAIL();
  } catch (const TStringObject& e) {
    EXPECT_EQ(e.Text(), u"Unable to read object");
  }
  EXPECT_FALSE(LoadObjectFile(Str("/nonexistent/dir/file")));
}

TEST(Stream, PumpCopiesStreams) {
  std::string data(10000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i % 251);
  auto from = MakeRef<TMemoryStream>(data);
  from->CapReads(1000);
  auto to = MakeRef<TMemoryStream>();
  PumpStream(from, to, 4096);
  EXPECT_EQ(to->Text(), data);
  from->SeekTo(0);
  auto part = MakeRef<TMemoryStream>();
  PumpBytes(from, part, 5000, 64);
  EXPECT_EQ(part->Text(), data.substr(0, 5000));
  EXPECT_EQ(from->Position(), 5000);
  auto few = MakeRef<TMemoryStream>();
  PumpBytes(from, few, 3, 0);  // a zero chunk still makes progress
  EXPECT_EQ(few->Text(), data.substr(5000, 3));
}

TEST(Stream, SizeGuardsRejectWhatTheStreamCannotHold) {
  auto s = MakeRef<TMemoryStream>("12345678");
  s->SeekTo(2);
  EXPECT_NO_THROW(CheckStreamCanHold(*s, 6));
  EXPECT_THROW(CheckStreamCanHold(*s, 7), TStreamFormatException);
  EXPECT_THROW(CheckStreamCanHold(*s, -1), TStreamFormatException);
  try {
    CheckStreamCanHold(*s, 1LL << 40);
    FAIL();
  } catch (const TStreamException& e) {
    EXPECT_NE(StringToBytes(e.ToString()).find("Malformed stream"), std::string::npos);
  }
  char buf[8];
  ReadBlockExactly(*s, buf, 6);
  EXPECT_EQ(std::string(buf, 6), "345678");
  s->SeekTo(6);
  EXPECT_THROW(ReadBlockExactly(*s, buf, 3), TStreamFormatException);
}

TEST_F(FileStream, MatchFileCaseFindsTheSpellingOnDisk) {
  std::filesystem::create_directories(dir_ / "Sub" / "Deeper");
  WriteFile(Path("ReadMe.txt"), "");
  WriteFile(Path("Sub/Deeper/File.DAT"), "");
  // Relative names are looked up from the working directory, so the test has to move into its
  // folder.
  std::filesystem::current_path(dir_);
  EXPECT_EQ(MatchFileCase(u"readme.TXT"), u"ReadMe.txt");
  EXPECT_EQ(MatchFileCase(u"ReadMe.txt"), u"ReadMe.txt");
  // The folders in a path are matched as well as the file name, each to its own spelling on disk.
  EXPECT_EQ(MatchFileCase(u"sub/deeper/file.dat"), u"Sub/Deeper/File.DAT");
  // No match gives empty text, not the name that was passed in.
  EXPECT_EQ(MatchFileCase(u"nothing.txt"), u"");
  EXPECT_EQ(MatchFileCase(u"nope/file.dat"), u"");
  TString absolute = StringFromBytes(dir_.string()) + u"/SUB/deeper";
  EXPECT_EQ(MatchFileCase(absolute), StringFromBytes(dir_.string()) + u"/Sub/Deeper");
}

TEST_F(FileStream, FilesOf2GiBOrMoreAreRefusedAtOpenWithAWarning) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "Emscripten's file system makes no file of 2 GiB or more: its truncate takes "
                  "31 bits";
#endif
  // Sparse files: the sizes take no room on disk.
  for (const std::uintmax_t size : {std::uintmax_t{1} << 31, (std::uintmax_t{1} << 32) + 64}) {
    const std::string path = Path("big");
    WriteFile(path, "");
    std::filesystem::resize_file(path, size);
    const TString name = StringFromBytes(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(OpenForReading(name), nullptr) << size;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(path), std::string::npos) << said;
    EXPECT_NE(said.find(std::to_string(size)), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    testing::internal::CaptureStderr();
    EXPECT_EQ(TCStream::OpenPath(name, 1, 1), nullptr) << size;
    EXPECT_THROW(LoadBytes(name), TStreamReadException) << size;
    testing::internal::GetCapturedStderr();
    // A load that does not open says why.
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadObjectFile(name), nullptr) << size;
    const std::string load = testing::internal::GetCapturedStderr();
    EXPECT_NE(load.find("2 GiB or more"), std::string::npos) << load;
    EXPECT_EQ(TCStream::FromHandle(std::fopen(path.c_str(), "rb"), STREAM_MODE_READ), nullptr);
    EXPECT_EQ(std::filesystem::file_size(path), size);
  }
}

TEST_F(FileStream, AFileJustUnder2GiBReadsAndWritesToItsLastByteAndNoFurther) {
  constexpr int32_t kLast = std::numeric_limits<int32_t>::max();
  const std::string path = Path("edge");
  WriteFile(path, "");
  std::filesystem::resize_file(path, kLast);
  auto s = TCStream::OpenPath(StringFromBytes(path), 1, 1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Length(), kLast);
  EXPECT_EQ(s->SeekTo(kLast - 3), kLast - 3);
  char buf[10] = {};
  // Three bytes remain before the end, so a request for 10 gives 3 and the next one 0.
  EXPECT_EQ(s->ReadSome(buf, 10), 3);
  EXPECT_EQ(s->ReadSome(buf, 10), 0);
  EXPECT_EQ(s->Position(), kLast);
  EXPECT_TRUE(s->AtEnd());
  // A write that would take the file past the last position fails instead of wrapping round.
  EXPECT_EQ(s->SeekTo(kLast - 2), kLast - 2);
  // Two of the eight bytes fit and are written before the failure, so the position afterwards is
  // kLast and not the place where the write began.
  EXPECT_THROW(s->WriteBlock("abcdefgh", 8), TStreamWriteException);
  EXPECT_EQ(s->Position(), kLast);
  EXPECT_EQ(s->Length(), kLast);
  s->CloseIO();
  EXPECT_EQ(std::filesystem::file_size(path), static_cast<std::uintmax_t>(kLast));
}

TEST(Stream, PipeStreamCannotSeekButReadsToItsEnd) {
  int fds[2];
  ASSERT_EQ(MakePipe(fds), 0);
  // The write end is closed right after this. While it stayed open, a reader that had emptied the
  // pipe would wait for more instead of reaching the end.
  ASSERT_EQ(::write(fds[1], "abcde", 5), 5);
  ::close(fds[1]);
  auto s = TCStream::FromHandle(::fdopen(fds[0], "rb"), STREAM_MODE_READ);
  EXPECT_EQ(s->Position(), -1);
  // With no position to compare, the stream cannot say that it is at its end; LoadBytes below
  // finds the end by reading.
  EXPECT_FALSE(s->AtEnd());
  EXPECT_EQ(s->SeekTo(0), -1);
  EXPECT_EQ(s->ReadChars(2), u"ab");
  EXPECT_EQ(s->Position(), -1);
  TByteArray rest = LoadBytes(TRef<TObject>(s));
  EXPECT_EQ(std::string(rest.begin(), rest.end()), "cde");
  s->CloseIO();
}
