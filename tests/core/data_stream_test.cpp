/*
 * Tests the object encoding that data streams write and read, byte for byte and as round trips. An
 * object is a tag byte, an identifier line when its type is new to the stream, and a body written
 * by the type; tag 0 is null and tag 255 leads a back-reference to an object's number. The small
 * types defined here supply bodies that are easy to predict, and the fixture's helpers build
 * streams over banks so that the bytes can be compared or forged. Types must be registered before
 * decoding, which SetUp does for the common ones. The last tests feed the reader malformed,
 * oversized and randomly damaged input.
 */
#include "core/data_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/bank.h"
#include "core/bank_stream.h"
#include "core/list.h"
#include "core/modules.h"

namespace {

// Stands in for a pixmap: same identifier, a body of one int32.
class FakePixmap : public TData {
 public:
  explicit FakePixmap(int32_t value) : value_(value) {}
  TRef<TDataType> GetDataType() const override;
  int32_t value_;
};

class FakePixmapType : public TDataType {
 public:
  TString TypeId() const override { return Str("QVX.Pixmap.TPixmap"); }
  // Reads exactly what WriteBody wrote. The stream has dealt with the tag and the identifier line
  // by then, so both methods handle the body alone and must agree on its length.
  TRef<TObject> ReadNew(TStream& stream) override {
    return MakeRef<FakePixmap>(stream.ReadInt32());
  }
  void WriteBody(const TRef<TObject>& object, TStream& stream) override {
    stream.WriteInt32(object.As<FakePixmap>()->value_);
  }
};

// Making a data type registers it, so the first call is what lets the decoder find FakePixmap. The
// static reference keeps one instance alive for the whole process, and all FakePixmap objects
// report that same one.
TRef<TDataType>& FakePixmapTypeInstance() {
  static TRef<TDataType> type = MakeRef<FakePixmapType>();
  return type;
}

TRef<TDataType> FakePixmap::GetDataType() const {
  return FakePixmapTypeInstance();
}

// A data type with a chosen identifier and an empty body.
class NamedType : public TDataType {
 public:
  // Making one registers the identifier, which lets a test create as many distinct types as it
  // likes.
  explicit NamedType(std::string id) : id_(std::move(id)) {}
  TString TypeId() const override { return Str(id_); }
  TRef<TObject> ReadNew(TStream&) override;
  void WriteBody(const TRef<TObject>&, TStream&) override {}
  std::string id_;
};

class Named : public TData {
 public:
  explicit Named(TRef<TDataType> type) : type_(std::move(type)) {}
  TRef<TDataType> GetDataType() const override { return type_; }
  TRef<TDataType> type_;
};

// The decoded object refers back to the type that read it, so a test can tell which registered
// type the decoder picked. It stands below Named because it needs that class complete.
TRef<TObject> NamedType::ReadNew(TStream&) {
  return MakeRef<Named>(TRef<TDataType>(this));
}

// Reads from memory but reports no position, as a pipe would.
class Unseekable : public TStream {
 public:
  explicit Unseekable(std::string bytes) : bytes_(std::move(bytes)) {}
  // Gives at most what is left: a request past the end is cut short, and the next one returns 0.
  int32_t ReadSome(void* buf, int32_t count) override {
    size_t n = std::min(static_cast<size_t>(count), bytes_.size() - at_);
    std::copy_n(bytes_.data() + at_, n, static_cast<char*>(buf));
    at_ += n;
    return static_cast<int32_t>(n);
  }

 private:
  std::string bytes_;
  size_t at_ = 0;
};
class DataStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitBankStreamModule();
    InitListModule();
    FakePixmapTypeInstance();
  }
  // A data stream writing into (or reading from) the bank.
  static TRef<TDataStream> Over(const TRef<TBank>& bank) {
    // Each call starts a new data stream at the beginning of the bank, with no types or objects
    // known yet. Reading back through a second call therefore relies on the bytes alone.
    return TDataStream::FromStream(TBankStream::FromBank(bank));
  }
  static std::string Bytes(const TRef<TBank>& bank) {
    return std::string(reinterpret_cast<const char*>(bank->BufferAddress()),
                       static_cast<size_t>(bank->ByteSize()));
  }
  static TRef<TBank> BankOf(const std::string& bytes) {
    auto bank = TBank::Allocate(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), bank->BufferAddress());
    return bank;
  }
  static std::string Int32(int32_t v) {
    std::string s(4, '\0');
    // Low byte first, as the stream stores integers: 1 becomes 01 00 00 00.
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return s;
  }
};

}  // namespace

TEST_F(DataStreamTest, NullAndForeignObjectsAreOneZeroByte) {
  auto bank = TBank::Allocate(0);
  auto out = Over(bank);
  out->EncodeObject(nullptr);
  // A boxed string is an object but not a TData, so it has no data type to write it. It is stored
  // as null rather than refused, and its content is lost.
  out->EncodeObject(BoxString(u"not data"));
  EXPECT_EQ(Bytes(bank), std::string(2, '\0'));
  auto in = Over(bank);
  EXPECT_EQ(in->DecodeObject(), nullptr);
  EXPECT_EQ(in->DecodeObject(), nullptr);
}

TEST_F(DataStreamTest, SameObjectTwiceBecomesBackReference) {
  auto bank = TBank::Allocate(0);
  auto out = Over(bank);
  TRef<TObject> pixmap = MakeRef<FakePixmap>(0x01020304);
  out->EncodeObject(pixmap);
  out->EncodeObject(pixmap);
  // Objects are numbered from 1 in the order they are first met. The second time, 0xff and the
  // number 1 replace the whole object, and decoding must return the very same object, not an equal
  // copy.
  EXPECT_EQ(Bytes(bank), "\x01QVX.Pixmap.TPixmap\r\n" + Int32(0x01020304) + "\xff" + Int32(1));
  auto in = Over(bank);
  TRef<TObject> first = in->DecodeObject();
  ASSERT_TRUE(first.Is<FakePixmap>());
  EXPECT_EQ(first.As<FakePixmap>()->value_, 0x01020304);
  EXPECT_EQ(in->DecodeObject(), first);
}

TEST_F(DataStreamTest, TypesGetTagsInOrderOfFirstUse) {
  auto bank = TBank::Allocate(0);
  auto out = Over(bank);
  auto small = TBank::Allocate(1);
  small->SetUInt8(0, 9);
  out->EncodeObject(MakeRef<FakePixmap>(1));
  out->EncodeObject(small);
  out->EncodeObject(MakeRef<FakePixmap>(2));
  // The third object uses tag 1 again without an identifier line, since the stream has seen that
  // type. A bank's body is its size followed by its bytes, here 1 and 9.
  EXPECT_EQ(Bytes(bank), "\x01QVX.Pixmap.TPixmap\r\n" + Int32(1) + "\x02QVX.Bank.TBank\r\n" +
                             Int32(1) + "\x09" + "\x01" + Int32(2));
  auto in = Over(bank);
  EXPECT_EQ(in->DecodeObject().As<FakePixmap>()->value_, 1);
  EXPECT_EQ(in->DecodeObject().As<TBank>()->GetUInt8(0), 9);
  EXPECT_EQ(in->DecodeObject().As<FakePixmap>()->value_, 2);
}

TEST_F(DataStreamTest, SelfContainingListDecodesWithNullItem) {
  auto list = MakeRef<TList>();
  list->AddLast(list);
  auto bank = TBank::Allocate(0);
  Over(bank)->EncodeObject(list);
  list->Clear();  // break the cycle so the list can be destroyed
  // The list gets its number before its items are written; otherwise encoding a list inside itself
  // would never end.
  EXPECT_EQ(Bytes(bank), "\x01QVX.LinkedList.TList\r\n" + Int32(1) + "\xff" + Int32(1));
  TRef<TList> back = Over(bank)->DecodeObject().As<TList>();
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Count(), 1);
  // While the list is still being read its number is taken but there is no finished object to hand
  // out, so the reference yields null instead of an error.
  EXPECT_EQ(back->ItemAt(0), nullptr);
}

TEST_F(DataStreamTest, SharedItemsInNestedListsKeepTheirIdentity) {
  auto shared = MakeRef<FakePixmap>(5);
  auto inner = MakeRef<TList>();
  inner->AddLast(shared);
  auto outer = MakeRef<TList>();
  outer->AddLast(inner);
  outer->AddLast(shared);
  outer->AddLast(nullptr);
  auto bank = TBank::Allocate(0);
  // The outer list is object 1, the inner one 2 and the pixmap 3. The pixmap is written in full
  // inside the inner list, and the outer list's second item is a reference to 3.
  Over(bank)->EncodeObject(outer);
  TRef<TList> back = Over(bank)->DecodeObject().As<TList>();
  ASSERT_EQ(back->Count(), 3);
  TRef<TList> backInner = back->ItemAt(0).As<TList>();
  ASSERT_TRUE(backInner);
  EXPECT_EQ(backInner->ItemAt(0), back->ItemAt(1));
  EXPECT_EQ(back->ItemAt(2), nullptr);
}

TEST_F(DataStreamTest, TwoHundredFiftyFifthTypeIsRefused) {
  auto bank = TBank::Allocate(0);
  auto out = Over(bank);
  std::vector<TRef<TDataType>> types;
  for (int i = 0; i < 256; ++i)
    types.push_back(MakeRef<NamedType>("Test.Type" + std::to_string(i)));
  // Tags 1 to 254 are free for types, as 0 means null and 255 a back-reference. These 254 types
  // use them all up.
  for (int i = 0; i < 254; ++i) out->EncodeObject(MakeRef<Named>(types[static_cast<size_t>(i)]));
  std::string bytes = Bytes(bank);
  const std::string last = "Test.Type253\r\n";
  // Named objects have empty bodies, so the bytes end with the last type's identifier line, and
  // the byte just before it is that type's tag.
  EXPECT_EQ(bytes.substr(bytes.size() - last.size()), last);
  EXPECT_EQ(static_cast<uint8_t>(bytes[bytes.size() - last.size() - 1]), 254);
  for (int i = 254; i < 256; ++i) {
    try {
      out->EncodeObject(MakeRef<Named>(types[static_cast<size_t>(i)]));
      FAIL() << "type " << i << " accepted";
    } catch (const TStringObject& e) {
      EXPECT_EQ(e.Text(), u"Too many DataTypes");
    }
  }
  // Known types still encode after the refusal.
  out->EncodeObject(MakeRef<Named>(types[3]));
  // types[3] was the fourth type used and so has tag 4. With a known type and an empty body, that
  // tag is the only byte added.
  EXPECT_EQ(static_cast<uint8_t>(Bytes(bank).back()), 4);
  auto in = Over(bank);
  for (int i = 0; i < 254; ++i)
    EXPECT_EQ(in->DecodeObject().As<Named>()->type_, types[static_cast<size_t>(i)]);
}

TEST_F(DataStreamTest, ManyObjectsGrowTheTableWithoutLosingNumbers) {
  auto list = MakeRef<TList>();
  std::vector<TRef<TObject>> items;
  for (int i = 0; i < 700; ++i) items.push_back(MakeRef<FakePixmap>(i));
  for (auto& item : items) list->AddLast(item);
  // The list is object 1 and item i is object i + 2, so this second pass is stored as 700
  // back-references, the last of them to object 701.
  for (auto& item : items) list->AddLast(item);
  auto bank = TBank::Allocate(0);
  Over(bank)->EncodeObject(list);
  TRef<TList> back = Over(bank)->DecodeObject().As<TList>();
  ASSERT_EQ(back->Count(), 1400);
  for (int i = 0; i < 700; ++i) {
    EXPECT_EQ(back->ItemAt(i).As<FakePixmap>()->value_, i);
    EXPECT_EQ(back->ItemAt(i + 700), back->ItemAt(i));
  }
}

TEST_F(DataStreamTest, UnknownIdentifierIsReported) {
  struct Case {
    const char* name;
    std::string bytes;
    const char16_t* text;
  };
  // All three cases throw a string object with the identifier that was read. An empty line and a
  // missing one both give an empty identifier.
  const Case cases[] = {
      {"unknown identifier", "\x01No.Such.Type\r\n", u"Unrecognized DataType: No.Such.Type"},
      {"empty identifier line", "\x02\r\n", u"Unrecognized DataType: "},
      {"tag at the end, no identifier line", "\x03", u"Unrecognized DataType: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Over(BankOf(c.bytes))->DecodeObject();
      ADD_FAILURE() << "no error";
    } catch (const TStringObject& e) {
      EXPECT_EQ(e.Text(), c.text);
    } catch (const TStreamException&) {
      ADD_FAILURE() << "a stream exception instead of the unknown identifier's text";
    }
  }
}

// Reads at the end of a stream yield zeros, so the tag read where no object begins is the null
// tag; only a stream that ends inside an object's body is malformed.
TEST_F(DataStreamTest, TheEndOfTheStreamDecodesAsNull) {
  EXPECT_EQ(Over(BankOf(""))->DecodeObject(), nullptr);

  auto bank = TBank::Allocate(0);
  Over(bank)->EncodeObject(MakeRef<FakePixmap>(9));
  auto in = Over(bank);
  ASSERT_TRUE(in->DecodeObject().Is<FakePixmap>());
  EXPECT_EQ(in->DecodeObject(), nullptr);
  EXPECT_EQ(in->DecodeObject(), nullptr);

  // A stream that cannot tell its length must give the same answer as an empty bank.
  EXPECT_EQ(TDataStream::FromStream(MakeRef<Unseekable>(""))->DecodeObject(), nullptr);

  std::string path = ::testing::TempDir() + "empty_object_file_" + std::to_string(::getpid());
  // Leaves a file of no bytes at the path; loading an object from it gives null, not an error.
  std::fclose(std::fopen(path.c_str(), "wb"));
  EXPECT_EQ(LoadObjectFile(Str("data::") + StringFromBytes(path)), nullptr);
  std::remove(path.c_str());
}

TEST_F(DataStreamTest, AHugeUnknownIdentifierIsCutInTheReport) {
  const std::string name(10'000'000, 'N');
  try {
    Over(BankOf("\x01" + name + "\r\n"))->DecodeObject();
    FAIL();
  } catch (const TStringObject& e) {
    // The report quotes the first 200 characters and states the full length, so hostile or broken
    // input cannot produce a message as long as itself.
    const TString start = Str("Unrecognized DataType: ") + Str(name.substr(0, 200));
    EXPECT_EQ(e.Text().substr(0, start.size()), start);
    EXPECT_LT(e.Text().size(), 300u);
    EXPECT_NE(e.Text().find(u"10000000 characters"), TString::npos);
  }
}

TEST_F(DataStreamTest, DataProtocolOpensObjectStreams) {
  std::string path = ::testing::TempDir() + "data_stream_" + std::to_string(::getpid());
  TString url = Str("data::") + StringFromBytes(path);
  auto bank = TBank::Allocate(3);
  bank->SetUInt8(0, 1);
  bank->SetUInt8(1, 2);
  bank->SetUInt8(2, 3);
  SaveObjectFile(bank, url);
  TRef<TBank> back = LoadObjectFile(url).As<TBank>();
  ASSERT_TRUE(back);
  EXPECT_EQ(Bytes(back), "\x01\x02\x03");
  EXPECT_EQ(back->ByteCapacity(), 3);

  // Protocol names ignore case, and each prefix adds a layer: the outer data stream reads from an
  // inner one, which reads from the file.
  auto nested = OpenForReading(Str("DATA::data::") + StringFromBytes(path));
  ASSERT_TRUE(nested.Is<TDataStream>());
  EXPECT_TRUE(nested.As<TDataStream>()->Inner().Is<TDataStream>());
  nested->CloseIO();
  std::remove(path.c_str());

  try {
    // Asking to read and write at once throws even though the file is gone; a missing file opened
    // for reading gives null instead.
    OpenUrlStream(url, 1, 1);
    FAIL();
  } catch (const TStringObject& e) {
    EXPECT_EQ(e.Text(), u"DataStreams can not be both readable and writeable");
  }
  EXPECT_FALSE(OpenForReading(Str("data::/no/such/file")));
  EXPECT_FALSE(LoadObjectFile(Str("data::/no/such/file")));
}

namespace {
struct MalformedCase {
  const char* name;
  std::string bytes;
  const char* message;  // part of the error text
};

}  // namespace

TEST_F(DataStreamTest, MalformedStreamsGiveClearErrors) {
  const std::string list = "\x01QVX.LinkedList.TList\r\n";
  const std::string bank = "\x01QVX.Bank.TBank\r\n";
  std::string deep;
  // 2000 lists, each the single item of the one before. Just the first carries the identifier
  // line; the others need tag 1 alone. This passes the limit of 1000 levels, which stops decoding
  // before the nesting can use up the stack.
  for (int i = 0; i < 2000; ++i) deep += (i == 0 ? list : std::string("\x01")) + Int32(1);
  // Object numbers start at 1, so 0 and -1 can never be valid. In "reference ahead" the list
  // itself is object 1 and number 2 has not been given out. A bank can tell how many bytes remain,
  // so sizes and counts larger than that are refused before they are used.
  const MalformedCase cases[] = {
      {"reference before any object", "\xff" + Int32(5), "back-reference to object 5"},
      {"reference to number 0", "\xff" + Int32(0), "back-reference to object 0"},
      {"negative reference", "\xff" + Int32(-1), "back-reference to object -1"},
      {"reference ahead", list + Int32(1) + "\xff" + Int32(2), "back-reference to object 2"},
      {"reference cut short", std::string("\xff\x01", 2), "ends inside a back-reference"},
      {"negative list count", list + Int32(-1), "negative size"},
      {"list count beyond the stream", list + Int32(0x7fffffff), "more than the"},
      {"list ends early", list + Int32(2) + "\x02QVX.Bank.TBank\r\n" + Int32(0),
       "ends where an object should begin"},
      {"negative bank size", bank + Int32(-4), "negative size"},
      {"bank size beyond the stream", bank + Int32(1 << 30) + "abc", "more than the"},
      {"nesting too deep", deep, "nested more than 1000 deep"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Over(BankOf(c.bytes))->DecodeObject();
      ADD_FAILURE() << "no error";
    } catch (const TStreamFormatException& e) {
      EXPECT_NE(StringToBytes(e.Message()).find(c.message), std::string::npos)
          << StringToBytes(e.Message());
    }
  }
}

TEST_F(DataStreamTest, UnseekableStreamCannotMakeTheReaderAllocateWhatItClaims) {
  const std::string bank = "\x01QVX.Bank.TBank\r\n";
  // The size claims almost 2 GB while three bytes follow. With no length to compare it with, the
  // reader finds out when the data runs out, which gives a different message from the one for a
  // bank.
  auto in = TDataStream::FromStream(MakeRef<Unseekable>(bank + Int32(0x7ffffff0) + "abc"));
  try {
    in->DecodeObject();
    FAIL();
  } catch (const TStreamFormatException& e) {
    EXPECT_NE(StringToBytes(e.Message()).find("ends early"), std::string::npos);
  }
  // A list that claims more items than follow: the stream ending inside it is refused rather
  // than read as two billion nulls.
  const std::string list = "\x01QVX.LinkedList.TList\r\n";
  auto items = TDataStream::FromStream(MakeRef<Unseekable>(list + Int32(0x7fffffff) + "\0"));
  try {
    items->DecodeObject();
    FAIL();
  } catch (const TStreamFormatException& e) {
    EXPECT_NE(StringToBytes(e.Message()).find("ends where an object should begin"),
              std::string::npos);
  }
  // An honest size from the same kind of stream still decodes.
  auto ok = TDataStream::FromStream(MakeRef<Unseekable>(bank + Int32(3) + "abc"));
  EXPECT_EQ(Bytes(ok->DecodeObject().As<TBank>()), "abc");
}

TEST(CoreModules, StartUpRegistersFactoriesAndDataTypes) {
  InitBankStreamModule();
  InitListModule();
  // Tests register factories of their own, in an order that differs between systems; start-up
  // registered the data factory first and the bank factory after it, once each.
  std::vector<std::string> startUp;
  // The chain runs from the newest registration to the oldest, so the order found is the reverse
  // of the order of registration.
  for (TRef<TStreamFactory> f = FirstStreamFactory(); f; f = f->Next()) {
    if (f.Is<TBankStreamFactory>()) startUp.push_back("bank");
    if (f.Is<TDataStreamFactory>()) startUp.push_back("data");
  }
  EXPECT_EQ(startUp, (std::vector<std::string>{"bank", "data"}));
  EXPECT_EQ(FindDataType(u"QVX.Bank.TBank"), BankDataType());
  EXPECT_EQ(FindDataType(u"QVX.LinkedList.TList"), ListDataType());
  // Tests register data types of their own; of the two start-up registered, the list came last.
  std::vector<TRef<TDataType>> registered;
  for (TRef<TDataType> type = FirstDataType(); type; type = type->Next())
    if (type == ListDataType() || type == BankDataType()) registered.push_back(type);
  EXPECT_EQ(registered, (std::vector<TRef<TDataType>>{ListDataType(), BankDataType()}));
  // Identifiers, unlike protocol names, must match in case.
  EXPECT_EQ(FindDataType(u"qvx.bank.tbank"), nullptr);
  EXPECT_EQ(MakeRef<TList>()->GetDataType(), ListDataType());
  EXPECT_EQ(TBank::Allocate(0)->GetDataType(), BankDataType());
}

TEST_F(DataStreamTest, DamagedEncodingsFailCleanly) {
  // The sample mixes nested lists, a bank used twice, a null and an empty bank, so damage can
  // strike tags, identifier lines, sizes, counts and references.
  auto shared = TBank::Allocate(5);
  for (int i = 0; i < 5; ++i) shared->SetUInt8(i, 'a' + i);
  auto inner = MakeRef<TList>();
  inner->AddLast(shared);
  inner->AddLast(MakeRef<FakePixmap>(77));
  auto outer = MakeRef<TList>();
  outer->AddLast(inner);
  outer->AddLast(shared);
  outer->AddLast(nullptr);
  outer->AddLast(TBank::Allocate(0));
  auto bank = TBank::Allocate(0);
  Over(bank)->EncodeObject(outer);
  const std::string valid = Bytes(bank);

  uint32_t seed = 12345;
  // A fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same sequence on each
  // run, so a failing round can be repeated.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  int decoded = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string damaged = valid;
    // Every third round cuts the stream to a shorter length, possibly to nothing; the others
    // overwrite one to three bytes at random places.
    if (round % 3 == 0) {
      damaged.resize(next() % valid.size());
    } else {
      for (uint32_t flips = 1 + next() % 3; flips > 0; --flips)
        damaged[next() % damaged.size()] = static_cast<char>(next() >> 24);
    }
    try {
      // Either of the two exception types caught below is an accepted refusal. Anything else, such
      // as a failed allocation, escapes the loop and fails the test.
      Over(BankOf(damaged))->DecodeObject();
      ++decoded;
    } catch (const TStreamException&) {
    } catch (const TStringObject&) {
    }
  }
  // Some damage leaves a decodable stream; most of it must be refused.
  EXPECT_LT(decoded, 3000);
}
